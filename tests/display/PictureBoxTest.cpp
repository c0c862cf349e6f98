// The picture box: mapping, persistent state, primitives, image copies, files, clipboard, events.
#include "platform/PictureBox.h"

#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <numbers>

using plat::PictureBox;
using plat::RGB;

namespace {

// A level-3 picture with the model's centred scale at a factor k (half extents 4k x 3k).
struct Pic {
    PictureBox box;
    explicit Pic(double k = 8)
    {
        box.setPictureSize(867, 553);
        box.setScale(-4 * k, 3 * k, 4 * k, -3 * k);
        box.setBackColor(0);
    }
};

struct MapCase {
    double k;
};

class PictureMapping : public ::testing::TestWithParam<MapCase> {};

TEST_P(PictureMapping, OneFactorForBothAxesCentredWithYUp)
{
    const double k = GetParam().k;
    Pic p(k);
    // The vertical extent limits: 553 px over 6k units.
    const double s = 553.0 / std::abs(6 * k);
    EXPECT_DOUBLE_EQ(p.box.pixelsPerUnit(), s);
    const QPointF c = p.box.toPixel(0, 0);
    EXPECT_DOUBLE_EQ(c.x(), 867 / 2.0);
    EXPECT_DOUBLE_EQ(c.y(), 553 / 2.0);
    const QPointF a = p.box.toPixel(1, 1);
    const double sign = k < 0 ? -1 : 1;
    EXPECT_NEAR(a.x() - c.x(), sign * s, 1e-9);   // x to the right (mirrored for k < 0)
    EXPECT_NEAR(a.y() - c.y(), -sign * s, 1e-9);  // y up
    const QPointF back = p.box.toUser(a.x(), a.y());
    EXPECT_NEAR(back.x(), 1, 1e-9);
    EXPECT_NEAR(back.y(), 1, 1e-9);
    // The whole requested area is visible: its top-left corner lies inside the picture.
    const QPointF tl = p.box.toPixel(-4 * k, 3 * k);
    EXPECT_GE(tl.x(), -1e-9);
    EXPECT_NEAR(tl.y(), 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Factors, PictureMapping, ::testing::Values(MapCase{1}, MapCase{8}, MapCase{-3}));

TEST(PictureBox, FilledCircleCentreInFillColourRimInOutline)
{
    Pic p(1);
    p.box.setFillStyle(plat::FillSolid);
    p.box.setFillColor(RGB(0, 0, 255));
    p.box.circle(0, 0, 1, RGB(255, 0, 0));
    EXPECT_EQ(p.box.pixel(0, 0), RGB(0, 0, 255));
    const QPointF c = p.box.toPixel(0, 0);
    const double r = p.box.pixelsPerUnit();
    // The rim is one pixel wide and antialiased: some pixel across it holds at least half of it.
    int rim = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        const int px = p.box.pixelAt(int(c.x() + r) + dx, int(c.y()));
        rim += plat::PackedRed(px) >= 128 && plat::PackedGreen(px) == 0;
    }
    EXPECT_GE(rim, 1);
    EXPECT_EQ(p.box.pixel(1.5, 0), 0);
    // The current point is the centre afterwards; the fill colour persists.
    EXPECT_EQ(p.box.currentX(), 0);
    EXPECT_EQ(p.box.fillColor(), RGB(0, 0, 255));
}

// Round shapes are antialiased. A pixel wholly within the band of the pen's width around the
// radius shows the ring colour, one wholly inside it the fill (or what lay below when unfilled),
// one wholly beyond it stays untouched; a pixel an edge crosses mixes those colours, and the
// ring's coverage adds up to its area. The cached masks (centres moved to the nearest quarter
// pixel, hence the wider margin) and the plain ones both obey it.
TEST(PictureBox, RoundShapesAreExactAwayFromTheirEdgesAndMixOnlyAcrossThem)
{
    struct Case {
        double cx, cy, r;
        int width;
        bool filled, merge;
    };
    const Case cases[] = {
        {30.3, 29.6, 7.25, 1, true, false}, {30.3, 29.6, 7.25, 3, true, false}, {30.5, 30.5, 2.4, 1, false, false},
        {29.8, 30.2, 9.6, 4, false, false}, {30.1, 30.4, 6.7, 2, true, true},   {2.2, 57.7, 5.3, 1, true, false},
    };
    const int ring = RGB(255, 0, 0), fill = RGB(0, 0, 255), under = RGB(0, 128, 0);
    constexpr double margin = 0.9;
    for (bool cached : {true, false})
        for (const Case& c : cases) {
            PictureBox box;
            box.setPictureSize(60, 60);
            box.setScalePixels();
            box.setShapeCache(cached);
            box.setBackColor(under);
            box.setDrawWidth(c.width);
            box.setDrawMode(c.merge ? plat::DrawMergePen : plat::DrawCopyPen);
            box.setFillStyle(c.filled ? plat::FillSolid : plat::FillTransparent);
            box.setFillColor(fill);
            box.circle(c.cx, c.cy, c.r, ring);
            const double outer = c.r + c.width / 2.0, inner = c.r - c.width / 2.0;
            auto paint = [&](int v) { return c.merge ? (v | under) : v; };
            const int inside = c.filled ? paint(fill) : under;
            double ringArea = 0, wholeArea = 0;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 60; ++x) {
                    const double d = std::hypot(x + 0.5 - c.cx, y + 0.5 - c.cy);
                    const int got = box.pixelAt(x, y);
                    const std::string at = "r " + std::to_string(c.r) + " w " + std::to_string(c.width) + " at " +
                                           std::to_string(x) + "," + std::to_string(y) + (cached ? " cached" : " plain");
                    if (d <= inner - margin) {
                        ASSERT_EQ(got, inside) << at;
                    } else if (d >= inner + margin && d <= outer - margin) {
                        ASSERT_EQ(got, paint(ring)) << at;
                    } else if (d >= outer + margin) {
                        ASSERT_EQ(got, under) << at;
                    } else {
                        for (int k = 0; k < 3; ++k) {
                            auto ch = [k](int v) { return (v >> (8 * k)) & 0xFF; };
                            const int lo = std::min({ch(inside), ch(paint(ring)), ch(under)});
                            const int hi = std::max({ch(inside), ch(paint(ring)), ch(under)});
                            ASSERT_GE(ch(got), lo) << at;
                            ASSERT_LE(ch(got), hi) << at;
                        }
                    }
                    // Only the ring carries red (the fill is blue, the ground green).
                    ringArea += plat::PackedRed(got) / 255.0;
                    wholeArea += got != under;
                }
            const double pi = std::numbers::pi;
            const double want = pi * (outer * outer - (inner > 0 ? inner * inner : 0));
            const bool clipped = c.cy + outer > 60;
            if (!clipped) {
                EXPECT_NEAR(ringArea, want, want * 0.05) << c.r << " w " << c.width;
            }
            if (!clipped && (c.filled || c.merge)) {
                EXPECT_NEAR(wholeArea, pi * outer * outer, 2 * pi * outer * 1.5);
            }
        }
}

// Drawn at a device pixel ratio of 2, the image holds twice the pixels each way and a circle's
// edge is drawn at that resolution: positions and sizes stay in logical pixels.
// The mixing rule pixel by pixel, for every pen, filling and shape with or without an inside,
// cached and plain. The coverage of a shape is read back from the picture itself (white on black
// copies the coverage into each channel), then every pixel of the shape drawn over a patterned
// ground must be what the rule gives: per channel round((d (255 - a) + R (a - b) + F b) / 255),
// d below, a the outer and b the inside coverage, R the ring and F the inside colour (what lies
// below when unfilled; each ORed with d under the merge pen).
TEST(PictureBox, RoundShapesMixEachPixelByTheRule)
{
    struct Case {
        double cx, cy, r;
        int width;
    };
    // A ring of width 1, a wide ring, and a small disc whose pen covers its inside.
    const Case cases[] = {{20.3, 19.6, 7.25, 1}, {19.8, 20.2, 9.6, 4}, {20.4, 20.1, 1.5, 4}};
    const int ring = RGB(200, 30, 90), fill = RGB(10, 180, 60);
    constexpr int size = 40;
    QImage ground(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) ground.setPixel(x, y, qRgb(x * 6 + 3, (x * 7 + y * 13) % 256, y * 5 + 40));
    for (bool cached : {true, false})
        for (const Case& c : cases) {
            auto draw = [&](const QImage& below, int mode, bool filled, int ringColour, int fillColour) {
                PictureBox box;
                box.setPictureSize(size, size);
                box.setScalePixels();
                box.setDevicePixelRatioOverride(1);
                box.setShapeCache(cached);
                box.setImage(below);
                box.setDrawWidth(c.width);
                box.setDrawMode(mode);
                box.setFillStyle(filled ? plat::FillSolid : plat::FillTransparent);
                box.setFillColor(fillColour);
                box.circle(c.cx, c.cy, c.r, ringColour);
                return box.image();
            };
            QImage black(size, size, QImage::Format_RGB32);
            black.fill(Qt::black);
            const int white = RGB(255, 255, 255);
            const QImage whole = draw(black, plat::DrawCopyPen, true, white, white);
            const QImage band = draw(black, plat::DrawCopyPen, true, white, 0);
            int mixed = 0;
            for (bool merge : {false, true})
                for (bool filled : {false, true}) {
                    const QImage got = draw(ground, merge ? plat::DrawMergePen : plat::DrawCopyPen, filled, ring, fill);
                    for (int y = 0; y < size; ++y)
                        for (int x = 0; x < size; ++x) {
                            const int a = qRed(whole.pixel(x, y)), b = a - qRed(band.pixel(x, y));
                            ASSERT_GE(b, 0);
                            if (a > 0 && a < 255) ++mixed;
                            const QRgb d = ground.pixel(x, y), out = got.pixel(x, y);
                            for (int k = 0; k < 3; ++k) {
                                auto ch = [k](unsigned v) { return static_cast<int>((v >> (8 * k)) & 0xFF); };
                                const int below = ch(d);
                                int R = ch(static_cast<unsigned>(qRgb(ring & 0xFF, (ring >> 8) & 0xFF, ring >> 16)));
                                int F = filled ? ch(static_cast<unsigned>(qRgb(fill & 0xFF, (fill >> 8) & 0xFF, fill >> 16)))
                                               : below;
                                if (merge) {
                                    R |= below;
                                    if (filled) F |= below;
                                }
                                const int sum = below * (255 - a) + R * (a - b) + F * b;
                                const int want = (2 * sum + 255) / 510;
                                ASSERT_EQ(ch(out), want)
                                    << "r " << c.r << " w " << c.width << " at " << x << "," << y << " channel " << k
                                    << (cached ? " cached" : " plain") << (merge ? " merge" : " copy")
                                    << (filled ? " filled" : " unfilled");
                            }
                        }
                }
            EXPECT_GT(mixed, 0) << "the shapes have edges that mix";
        }
}

// The picture `draw` makes on a square picture of `size` pixels at ratio 1, first with the cache
// of round shapes (the fast path), then without it (the plain path).
template <typename Draw>
std::array<QImage, 2> CachedAndPlain(int size, Draw draw)
{
    std::array<QImage, 2> pictures;
    for (bool cached : {true, false}) {
        PictureBox box;
        box.setPictureSize(size, size);
        box.setScalePixels();
        box.setDevicePixelRatioOverride(1);
        box.setShapeCache(cached);
        draw(box);
        pictures[cached ? 0 : 1] = box.image();
    }
    return pictures;
}

// More shapes of distinct sizes than the cache holds: it is emptied and filled again on the way,
// and the picture stays the plain one (centres on the quarter-pixel grid, where both agree).
// Each shape is smaller than the last, so every one leaves its edge in the picture.
TEST(PictureBox, ShapeCacheRefilledPastItsLimitKeepsThePlainPicture)
{
    constexpr int shapes = 4500, size = 48;
    const auto pictures = CachedAndPlain(size, [&](PictureBox& box) {
        box.setFillStyle(plat::FillSolid);
        for (int k = 0; k < shapes; ++k) {
            box.setDrawMode(k % 3 == 0 ? plat::DrawMergePen : plat::DrawCopyPen);
            box.setFillColor((k * 7919) & 0xFFFFFF);
            box.circle(20 + (k % 7) * 0.25, 21 + (k % 5) * 0.25, 1 + (shapes - k) * 0.005, (k * 104729) & 0xFFFFFF);
        }
    });
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) ASSERT_EQ(pictures[0].pixel(x, y), pictures[1].pixel(x, y)) << x << "," << y;
}

// A few sizes drawn in turn, more of them than the shapes last used that are remembered, some
// across the picture's edges, in both pens, filled and as rings: the cached picture is the plain
// one (centres on the quarter-pixel grid, where both agree).
TEST(PictureBox, ShapesOfSizesDrawnInTurnAndAcrossTheEdgesKeepThePlainPicture)
{
    constexpr int size = 64, sizes = 12, shapes = 600;
    const auto pictures = CachedAndPlain(size, [&](PictureBox& box) {
        for (int k = 0; k < shapes; ++k) {
            box.setDrawMode(k % 5 == 0 ? plat::DrawMergePen : plat::DrawCopyPen);
            box.setFillStyle(k % 3 == 0 ? plat::FillTransparent : plat::FillSolid);
            box.setDrawWidth(1 + k % 4);
            box.setFillColor((k * 7919) & 0xFFFFFF);
            // Centres from 4 px beyond one edge to 4 px beyond the other, in quarter pixels.
            const double x = -4 + ((k * 37) % ((size + 8) * 4)) * 0.25;
            const double y = -4 + ((k * 53) % ((size + 8) * 4)) * 0.25;
            box.circle(x, y, 1.5 + (k % sizes) * 0.75, (k * 104729) & 0xFFFFFF);
        }
    });
    int differ = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) differ += pictures[0].pixel(x, y) != pictures[1].pixel(x, y);
    EXPECT_EQ(differ, 0);
}

// Unfilled rings of every width and of radii a quarter pixel apart, each alone on a picture
// whose pixels all differ: only the ring changes what lies below, once per pixel, as the plain
// path changes it (the inside, however short its stretch of a row, is left as it was). Every
// ring has an inside of at least a pixel's radius.
TEST(PictureBox, UnfilledRingsChangeOnlyTheirRingAsThePlainPathDoes)
{
    constexpr int size = 40;
    QImage ground(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) ground.setPixel(x, y, qRgb(6 * x, 6 * y, (x * y) & 0xFF));
    for (int width = 1; width <= 4; ++width)
        for (double r = 1 + width / 2.0; r <= 14; r += 0.25) {
            const auto pictures = CachedAndPlain(size, [&](PictureBox& box) {
                box.setImage(ground);
                box.setFillStyle(plat::FillTransparent);
                box.setDrawWidth(width);
                // Centres on the quarter-pixel grid, where both paths agree.
                const int q = static_cast<int>(r * 4);
                box.circle(size / 2.0 + (q % 4) * 0.25, size / 2.0 - (q / 4 % 4) * 0.25, r, RGB(250, 240, 10));
            });
            int differ = 0, changed = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    differ += pictures[0].pixel(x, y) != pictures[1].pixel(x, y);
                    changed += pictures[1].pixel(x, y) != ground.pixel(x, y);
                }
            ASSERT_EQ(differ, 0) << "width " << width << " radius " << r;
            ASSERT_GT(changed, 0) << "width " << width << " radius " << r;
        }
}

// The mapping to pixels follows every change of size, scale and ratio between two shapes: each
// disc lands where the mapping of that moment puts it, and nowhere else.
TEST(PictureBox, ShapesFollowEachChangeOfSizeScaleAndRatio)
{
    struct Case {
        int w, h;
        double x1, y1, x2, y2;
        double ratio;
    };
    const Case cases[] = {
        {80, 60, -4, 3, 4, -3, 1},   {80, 60, -8, 6, 8, -6, 1},  {120, 60, -8, 6, 8, -6, 1},
        {120, 60, -8, -6, 8, 6, 1},  {120, 60, 0, 0, 16, 12, 1}, {120, 60, 0, 0, 8, 6, 1},
        {120, 60, 0, 0, 16, 12, 2},
        {80, 60, -4, 3, 4, -3, 2},   {80, 60, -4, 3, 4, -3, 1},
    };
    PictureBox box;
    box.setBackColor(0);
    box.setFillStyle(plat::FillSolid);
    const int white = RGB(255, 255, 255);
    box.setFillColor(white);
    for (const Case& c : cases) {
        box.setPictureSize(c.w, c.h);
        box.setDevicePixelRatioOverride(c.ratio);
        box.setScale(c.x1, c.y1, c.x2, c.y2);
        box.clear();
        // A point a quarter of the way in from the top-left corner named by the scale.
        const double ux = c.x1 + (c.x2 - c.x1) / 4, uy = c.y1 + (c.y2 - c.y1) / 4;
        box.circle(ux, uy, 3 / box.pixelsPerUnit(), white);
        const QPointF at = box.toPixel(ux, uy);
        const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) + " ratio " + std::to_string(c.ratio);
        EXPECT_EQ(box.pixelAt(int(at.x()), int(at.y())), white) << where;
        // The mirror point of the picture stays dark.
        EXPECT_EQ(box.pixelAt(c.w - 1 - int(at.x()), c.h - 1 - int(at.y())), 0) << where;
    }
}

TEST(PictureBox, DrawsAtTheDevicePixelRatio)
{
    PictureBox box;
    box.setPictureSize(60, 40);
    box.setDevicePixelRatioOverride(2);
    box.setScalePixels();
    box.setBackColor(0);
    box.setFillStyle(plat::FillSolid);
    box.setFillColor(RGB(0, 0, 255));
    box.circle(30, 20, 10, RGB(0, 0, 255));
    const QImage img = box.image();
    EXPECT_EQ(img.size(), QSize(120, 80));
    EXPECT_DOUBLE_EQ(img.devicePixelRatio(), 2.0);
    EXPECT_EQ(box.pixelWidth(), 60);
    EXPECT_EQ(box.pixel(30, 20), RGB(0, 0, 255));
    EXPECT_EQ(box.pixel(30, 8), 0);
    // The edge at x = 40.5 logical lies at device x = 81: device pixel 79 is inside, 82 beyond.
    EXPECT_EQ(plat::ColorToPacked(img.pixelColor(79, 40)), RGB(0, 0, 255));
    EXPECT_EQ(plat::ColorToPacked(img.pixelColor(82, 40)), 0);
    // Lines too: a logical width of 1 covers two device pixels.
    box.clear();
    box.setDrawWidth(1);
    box.line(0, 10, 60, 10, RGB(255, 255, 255));
    const QImage lined = box.image();
    EXPECT_EQ(plat::ColorToPacked(lined.pixelColor(50, 19)), RGB(255, 255, 255));
    EXPECT_EQ(plat::ColorToPacked(lined.pixelColor(50, 20)), RGB(255, 255, 255));
    EXPECT_EQ(plat::ColorToPacked(lined.pixelColor(50, 18)), 0);
}

TEST(PictureBox, TransparentCircleLeavesInterior)
{
    Pic p(1);
    p.box.setFillStyle(plat::FillTransparent);
    p.box.setFillColor(RGB(0, 0, 255));
    p.box.circle(0, 0, 1, RGB(255, 0, 0));
    EXPECT_EQ(p.box.pixel(0, 0), 0);
}

TEST(PictureBox, MergePenOrsOverlappingDiscs)
{
    Pic p(1);
    p.box.setFillStyle(plat::FillSolid);
    p.box.setDrawMode(plat::DrawMergePen);
    p.box.setFillColor(RGB(255, 0, 0));
    p.box.circle(-0.3, 0, 1, RGB(255, 0, 0));
    p.box.setFillColor(RGB(0, 0, 255));
    p.box.circle(0.3, 0, 1, RGB(0, 0, 255));
    EXPECT_EQ(p.box.pixel(0, 0), RGB(255, 0, 255));
    EXPECT_EQ(p.box.pixel(-1.1, 0), RGB(255, 0, 0));
    EXPECT_EQ(p.box.pixel(1.1, 0), RGB(0, 0, 255));
}

TEST(PictureBox, CopyPenPaintsOver)
{
    Pic p(1);
    p.box.setFillStyle(plat::FillSolid);
    p.box.setFillColor(RGB(255, 0, 0));
    p.box.circle(-0.3, 0, 1, RGB(255, 0, 0));
    p.box.setFillColor(RGB(0, 0, 255));
    p.box.circle(0.3, 0, 1, RGB(0, 0, 255));
    EXPECT_EQ(p.box.pixel(0, 0), RGB(0, 0, 255));
}

// Counts the paints a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// What is drawn reaches the screen with one paint, and a paint asks for no other: a picture
// nothing is drawn on is not painted again at every pass of the event loop (a long loop that
// yields to the window once per atom paid a whole-picture copy each time).
TEST(PictureBox, DrawingIsPaintedOnceAndAnIdlePictureNotAgain)
{
    Pic p(1);
    PaintCounter counter;
    p.box.installEventFilter(&counter);
    p.box.show();
    const auto settle = [] {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    };
    settle();
    const int shown = counter.paints;
    EXPECT_GE(shown, 1);
    settle();
    EXPECT_EQ(counter.paints, shown) << "an idle picture is not painted again";
    p.box.setFillStyle(plat::FillSolid);
    p.box.setFillColor(RGB(255, 0, 0));
    p.box.circle(0, 0, 1, RGB(255, 0, 0));
    p.box.setFillColor(RGB(0, 255, 0));
    p.box.circle(0.5, 0, 1, RGB(0, 255, 0));
    settle();
    EXPECT_EQ(counter.paints, shown + 1) << "one paint for a batch of drawing";
    EXPECT_EQ(p.box.grab().toImage().pixelColor(p.box.toPixel(0.5, 0).toPoint()), QColor(0, 255, 0));
}

// Counts lit pixels along row y between x0 and x1 (pixels).
int LitAlongRow(PictureBox& b, int y, int x0, int x1)
{
    int lit = 0;
    for (int x = x0; x <= x1; ++x) lit += b.pixelAt(x, y) != 0;
    return lit;
}

struct PenCase {
    int style;
    int width;
    bool gaps;
};

class PictureLines : public ::testing::TestWithParam<PenCase> {};

TEST_P(PictureLines, DashAndDotOnlyAtWidthOne)
{
    Pic p(1);
    p.box.setDrawStyle(GetParam().style);
    p.box.setDrawWidth(GetParam().width);
    p.box.line(-3, 0, 3, 0, RGB(255, 255, 255));
    const QPointF a = p.box.toPixel(-2.5, 0);
    const QPointF b = p.box.toPixel(2.5, 0);
    const int y = int(std::floor(p.box.toPixel(0, 0).y()));
    const int lit = LitAlongRow(p.box, y, int(a.x()), int(b.x()));
    const int span = int(b.x()) - int(a.x()) + 1;
    if (GetParam().gaps) {
        EXPECT_GT(lit, span / 4);
        EXPECT_LT(lit, span * 9 / 10);
    } else {
        EXPECT_EQ(lit, span);
    }
    EXPECT_EQ(p.box.currentX(), 3);
}

INSTANTIATE_TEST_SUITE_P(Pens, PictureLines,
                         ::testing::Values(PenCase{plat::PenSolid, 1, false}, PenCase{plat::PenDash, 1, true},
                                           PenCase{plat::PenDot, 1, true}, PenCase{plat::PenDash, 3, false}));

TEST(PictureBox, ArcLeavesItsGapOpenCounterClockwiseOnScreen)
{
    Pic p(1);
    // From 1.75 pi to 1.25 pi: the quarter facing straight down stays open.
    p.box.arc(0, 0, 1, RGB(255, 255, 255), 1.75 * std::numbers::pi, 1.25 * std::numbers::pi);
    const QPointF c = p.box.toPixel(0, 0);
    const int r = int(std::lround(p.box.pixelsPerUnit()));
    auto litNear = [&](int dx, int dy) {
        for (int ox = -1; ox <= 1; ++ox)
            for (int oy = -1; oy <= 1; ++oy)
                if (p.box.pixelAt(int(c.x()) + dx + ox, int(c.y()) + dy + oy) != 0) return true;
        return false;
    };
    EXPECT_TRUE(litNear(0, -r));   // top
    EXPECT_TRUE(litNear(r, 0));    // right
    EXPECT_TRUE(litNear(-r, 0));   // left
    EXPECT_FALSE(litNear(0, r));   // bottom: the gap
    // Mirroring the scale does not turn the arc round: it is defined on screen.
    Pic m(-1);
    m.box.arc(0, 0, 1, RGB(255, 255, 255), 1.75 * std::numbers::pi, 1.25 * std::numbers::pi);
    const QPointF mc = m.box.toPixel(0, 0);
    EXPECT_EQ(m.box.pixelAt(int(mc.x()), int(mc.y()) + r), 0);
}

TEST(PictureBox, TextStartsAtTheCurrentPoint)
{
    Pic p(1);
    p.box.setForeColor(RGB(255, 255, 0));
    p.box.setDrawMode(plat::DrawMergePen);  // text ignores the draw mode
    p.box.setCurrentX(0);
    p.box.setCurrentY(0);
    p.box.print(QStringLiteral("HH"));
    const QPointF at = p.box.toPixel(0, 0);
    int below = 0, aboveLeft = 0;
    for (int x = int(at.x()) - 20; x < int(at.x()) + 40; ++x)
        for (int y = int(at.y()) - 20; y < int(at.y()) + 40; ++y) {
            const int c = p.box.pixelAt(x, y);
            if (c == 0) continue;
            EXPECT_EQ(c, RGB(255, 255, 0));
            if (x >= int(at.x()) && y >= int(at.y()))
                ++below;
            else
                ++aboveLeft;
        }
    EXPECT_GT(below, 0);
    EXPECT_EQ(aboveLeft, 0);
    EXPECT_LT(p.box.currentY(), 0);  // one line lower
}

TEST(PictureBox, InvertedCopyOfBlackIsWhite)
{
    Pic p(1);
    p.box.setFillStyle(plat::FillSolid);
    p.box.setFillColor(RGB(10, 20, 30));
    p.box.circle(0, 0, 1, RGB(10, 20, 30));
    PictureBox copy;
    copy.copyFrom(p.box, plat::NotSrcCopy);
    EXPECT_EQ(copy.pixelWidth(), 867);
    EXPECT_EQ(copy.pixelAt(0, 0), RGB(255, 255, 255));
    const QPointF c = p.box.toPixel(0, 0);
    EXPECT_EQ(copy.pixelAt(int(c.x()), int(c.y())), RGB(245, 235, 225));
    copy.copyFrom(p.box, plat::SrcCopy);
    EXPECT_EQ(copy.pixelAt(0, 0), 0);
}

TEST(PictureBox, ClearFillsWithBackColour)
{
    Pic p(1);
    p.box.line(-1, 0, 1, 0, RGB(255, 255, 255));
    p.box.setBackColor(RGB(128, 128, 128));
    p.box.clear();
    EXPECT_EQ(p.box.pixel(0, 0), RGB(128, 128, 128));
    EXPECT_EQ(p.box.pixelAt(866, 552), RGB(128, 128, 128));
}

TEST(PictureBox, BmpAndJpegRoundTrip)
{
    QTemporaryDir dir;
    Pic p(1);
    p.box.setFillStyle(plat::FillSolid);
    p.box.setFillColor(RGB(255, 0, 0));
    p.box.circle(0, 0, 3, RGB(255, 0, 0));
    const QString bmp = dir.filePath("a.bmp");
    const QString jpg50 = dir.filePath("a50.jpg");
    const QString jpg100 = dir.filePath("a100.jpg");
    ASSERT_TRUE(p.box.saveBmp(bmp));
    ASSERT_TRUE(p.box.saveJpeg(jpg50, 50));
    ASSERT_TRUE(p.box.saveJpeg(jpg100, 100));
    QImage b(bmp);
    ASSERT_EQ(b.size(), QSize(867, 553));
    const QPointF c = p.box.toPixel(0, 0);
    EXPECT_EQ(plat::ColorToPacked(QColor(b.pixel(int(c.x()), int(c.y())))), RGB(255, 0, 0));
    QImageReader r(jpg100);
    EXPECT_EQ(r.format(), "jpeg");
    QImage j = r.read();
    ASSERT_EQ(j.size(), QSize(867, 553));
    EXPECT_GT(QColor(j.pixel(int(c.x()), int(c.y()))).red(), 230);
    EXPECT_LT(QFile(jpg50).size(), QFile(jpg100).size());
    EXPECT_FALSE(p.box.saveBmp(dir.filePath("missing/folder/a.bmp")));
}

TEST(PictureBox, ClipboardHoldsTheImage)
{
    Pic p(1);
    p.box.setFillStyle(plat::FillSolid);
    p.box.setFillColor(RGB(0, 255, 0));
    p.box.circle(0, 0, 1, RGB(0, 255, 0));
    plat::SetClipboardImage(p.box.image());
    const QImage got = plat::ClipboardImage();
    ASSERT_EQ(got.size(), QSize(867, 553));
    const QPointF c = p.box.toPixel(0, 0);
    EXPECT_EQ(plat::ColorToPacked(QColor(got.pixel(int(c.x()), int(c.y())))), RGB(0, 255, 0));
}

TEST(PictureBox, PrintsToPdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("print.pdf");
    plat::SetPrintToFile(pdf);
    Pic p(1);
    EXPECT_TRUE(plat::PrintImage(p.box.image()));
    plat::SetPrintToFile({});
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(4) == "%PDF");
}

TEST(PictureBox, MouseInUserUnitsAndDoubleClickSequence)
{
    Pic p(1);
    QStringList seq;
    double gx = 99, gy = 99;
    int gb = 0, gs = 0;
    QObject::connect(&p.box, &PictureBox::mouseDown, [&](int b, int s, double x, double y) {
        seq << "down";
        gb = b;
        gs = s;
        gx = x;
        gy = y;
    });
    QObject::connect(&p.box, &PictureBox::mouseUp, [&](int, int, double, double) { seq << "up"; });
    QObject::connect(&p.box, &PictureBox::dblClick, [&] { seq << "dbl"; });
    const QPointF at = p.box.toPixel(1, 2);
    const QPoint pt(int(std::lround(at.x())), int(std::lround(at.y())));
    // The event sequence the windowing system delivers for a double click.
    auto send = [&](QEvent::Type t, Qt::MouseButtons held) {
        QMouseEvent e(t, QPointF(pt), p.box.mapToGlobal(QPointF(pt)), Qt::LeftButton, held, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&p.box, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(seq, (QStringList{"down", "up", "dbl", "up"}));
    EXPECT_EQ(gb, 1);
    EXPECT_EQ(gs, 1);
    EXPECT_NEAR(gx, 1, 0.2);
    EXPECT_NEAR(gy, 2, 0.2);

    // Moves arrive with no button held too (tracking is on), with the buttons held otherwise.
    QList<int> moveButtons;
    QObject::connect(&p.box, &PictureBox::mouseMove, [&](int b, int, double x, double y) {
        moveButtons << b;
        gx = x;
        gy = y;
    });
    for (Qt::MouseButtons held : {Qt::MouseButtons(Qt::NoButton), Qt::MouseButtons(Qt::LeftButton | Qt::RightButton)}) {
        QMouseEvent e(QEvent::MouseMove, QPointF(pt), p.box.mapToGlobal(QPointF(pt)), Qt::NoButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&p.box, &e);
    }
    EXPECT_EQ(moveButtons, (QList<int>{0, 3}));
    EXPECT_NEAR(gx, 1, 0.2);
    EXPECT_TRUE(p.box.hasMouseTracking());
    EXPECT_EQ(p.box.cursor().shape(), Qt::CrossCursor);
}

TEST(PictureBox, PaletteAndPacking)
{
    EXPECT_EQ(plat::PaletteColour(0), 0);
    EXPECT_EQ(plat::PaletteColour(12), RGB(255, 0, 0));
    EXPECT_EQ(plat::PaletteColour(14), RGB(255, 255, 0));
    EXPECT_EQ(plat::PaletteColour(15), RGB(255, 255, 255));
    EXPECT_EQ(RGB(1, 2, 3), 1 + 256 * 2 + 65536 * 3);
    EXPECT_EQ(RGB(-5, 300, 0), 255 * 256);
}

} // namespace

namespace {
// Every conversion to pixels saturates: shapes at the far end of the range of numbers draw what
// of them the picture shows, and nothing else.
TEST(PictureBoxFar, ShapesFarBeyondThePictureAreClippedNotConverted)
{
    Pic p(1);
    const int white = RGB(255, 255, 255);
    p.box.setDrawWidth(3);
    // A line from the centre towards x = 1e308 runs to the right edge.
    p.box.line(0, 0, 1e308, 0, white);
    const QPointF c = p.box.toPixel(0, 0);
    EXPECT_EQ(p.box.pixelAt(int(c.x()) + 100, int(c.y())), white);
    EXPECT_EQ(p.box.pixelAt(p.box.pixelWidth() - 1, int(c.y())), white);
    EXPECT_EQ(p.box.pixelAt(int(c.x()) - 100, int(c.y())), 0);
    // From the far left end of the range to the centre: the left half. (Between two ends that
    // both lie out there the line is drawn where rounding of such numbers puts it.)
    p.box.clear();
    p.box.line(-1.7e308, 1, 0, 1, white);
    EXPECT_EQ(p.box.pixelAt(1, int(p.box.toPixel(0, 1).y())), white);
    EXPECT_EQ(p.box.pixelAt(p.box.pixelWidth() - 2, int(p.box.toPixel(0, 1).y())), 0);
    p.box.line(-1.7e308, -1.7e308, 1.7e308, 1.7e308, white);
    // A small circle out there draws nothing; a huge one whose edge passes the centre draws
    // that edge, filled towards its own centre.
    p.box.clear();
    p.box.setFillStyle(plat::FillSolid);
    p.box.setFillColor(RGB(0, 0, 255));
    p.box.circle(1e308, 1e308, 1, white);
    for (int y = 0; y < p.box.pixelHeight(); y += 7)
        for (int x = 0; x < p.box.pixelWidth(); x += 7) ASSERT_EQ(p.box.pixelAt(x, y), 0);
    p.box.setDrawWidth(1);
    p.box.circle(-1e6, 0, 1e6, white);
    EXPECT_EQ(p.box.pixel(-1, 0), RGB(0, 0, 255));
    EXPECT_EQ(p.box.pixel(1, 0), 0);
    // A circle holding the whole picture fills it; a point out there reads as outside.
    p.box.circle(0, 0, 1e300, white);
    EXPECT_EQ(p.box.pixel(2, 2), RGB(0, 0, 255));
    EXPECT_EQ(p.box.pixel(1e308, 0), -1);
    // Text and an arc out there are left out.
    p.box.setCurrentX(1e308);
    p.box.setCurrentY(-1e308);
    p.box.print(QStringLiteral("far"));
    p.box.arc(1e308, 0, 1, white, 0.5, 1.5);
    EXPECT_EQ(p.box.pixel(2, 2), RGB(0, 0, 255));
}
} // namespace
