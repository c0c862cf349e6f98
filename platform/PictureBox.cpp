#include "platform/PictureBox.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPrinter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

namespace {
int Clamp255(int v) { return std::clamp(v, 0, 255); }

int ButtonCode(Qt::MouseButtons b)
{
    int code = 0;
    if (b & Qt::LeftButton) code |= 1;
    if (b & Qt::RightButton) code |= 2;
    if (b & Qt::MiddleButton) code |= 4;
    return code;
}

QString& PrintFileSlot()
{
    static QString path;
    return path;
}
} // namespace

int RGB(int r, int g, int b) { return Clamp255(r) + 256 * Clamp255(g) + 65536 * Clamp255(b); }
int PackedRed(int packed) { return packed & 0xFF; }
int PackedGreen(int packed) { return (packed >> 8) & 0xFF; }
int PackedBlue(int packed) { return (packed >> 16) & 0xFF; }
QColor PackedToColor(int packed) { return QColor(PackedRed(packed), PackedGreen(packed), PackedBlue(packed)); }
int ColorToPacked(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

int PaletteColour(int n)
{
    static const int table[16][3] = {{0, 0, 0},     {0, 0, 128},     {0, 128, 0},   {0, 128, 128},
                                     {128, 0, 0},   {128, 0, 128},   {128, 128, 0}, {192, 192, 192},
                                     {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                                     {255, 0, 0},   {255, 0, 255},   {255, 255, 0}, {255, 255, 255}};
    if (n < 0 || n > 15) return 0;
    return RGB(table[n][0], table[n][1], table[n][2]);
}

namespace {
using LD = PictureBox::LD;
using DevPoint = PictureBox::DevPoint;
// Device pixels beyond the picture that a shape may reach before it is clipped or moved: far
// enough that nothing visible changes, near enough that the painter's fixed-point coordinates
// and every integer conversion stay in range.
constexpr double kReach = 16384;
// Round shapes up to this outer radius (device pixels) keep their masks in the cache.
constexpr double kCachedRadius = 64;
constexpr std::size_t kCacheEntries = 4096;

bool Finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }
bool Finite(const DevPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Floor of a value already known to lie within kReach of the picture.
int FloorPx(double v) { return static_cast<int>(std::floor(v)); }

// Renders the coverage of `path` (device pixels) over the block (x0, y0, w, h).
std::vector<std::uint8_t> Coverage(const QPainterPath& path, int x0, int y0, int w, int h)
{
    QImage mask(w, h, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.translate(-x0, -y0);
        p.drawPath(path);
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) std::memcpy(out.data() + static_cast<std::size_t>(y) * w, mask.constScanLine(y), w);
    return out;
}

QPainterPath Disc(const QPointF& c, double r)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

// Masks of a ring centred at (fx, fy) inside a block whose top-left pixel is (x0, y0).
PictureBox::RoundMasks RenderRound(double outer, double inner, double cx, double cy, int x0, int y0, int w, int h)
{
    PictureBox::RoundMasks m;
    m.x0 = x0;
    m.y0 = y0;
    m.w = w;
    m.h = h;
    m.outer = Coverage(Disc({cx, cy}, outer), x0, y0, w, h);
    if (inner > 0) {
        m.inner = Coverage(Disc({cx, cy}, inner), x0, y0, w, h);
        // The inside lies within the outer disc: its coverage never exceeds the outer one.
        for (std::size_t k = 0; k < m.inner.size(); ++k) m.inner[k] = std::min(m.inner[k], m.outer[k]);
    }
    m.findRuns();
    return m;
}

// Clips the segment a-b to the rectangle r (Liang-Barsky, in extended precision, where even the
// largest doubles scaled to pixels stay finite). False when nothing of it lies inside.
bool ClipSegment(DevPoint a, DevPoint b, const QRectF& r, QPointF& outA, QPointF& outB)
{
    // Measured from the end nearer the picture, the clipped ends keep their precision when the
    // other end lies far out (an atom in view bonded to one beyond the range of pixels).
    if (std::max(std::fabs(a.x), std::fabs(a.y)) > std::max(std::fabs(b.x), std::fabs(b.y)))
        return ClipSegment(b, a, r, outB, outA);
    const LD dx = b.x - a.x, dy = b.y - a.y;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    LD t0 = 0, t1 = 1;
    auto edge = [&](LD p, LD q) {
        if (p == 0) return q >= 0;
        const LD t = q / p;
        if (p < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
        return true;
    };
    if (!edge(-dx, a.x - r.left()) || !edge(dx, r.right() - a.x) || !edge(-dy, a.y - r.top()) ||
        !edge(dy, r.bottom() - a.y))
        return false;
    outA = QPointF(static_cast<double>(a.x + t0 * dx), static_cast<double>(a.y + t0 * dy));
    outB = QPointF(static_cast<double>(a.x + t1 * dx), static_cast<double>(a.y + t1 * dy));
    return true;
}
} // namespace

std::size_t PictureBox::RoundKeyHash::operator()(const RoundKey& k) const
{
    std::uint64_t h = 0;
    for (double v : {k.outer, k.inner}) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return static_cast<std::size_t>(h);
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    textFont_ = font();
    textFont_.setPointSizeF(8);
    // Labels stay crisp: at the picture's small sizes antialiased glyphs only look blurred.
    textFont_.setStyleStrategy(QFont::NoAntialias);
    dpr_ = screenRatio();
    img_ = QImage(std::max(1, qRound(width() * dpr_)), std::max(1, qRound(height() * dpr_)), QImage::Format_RGB32);
    img_.setDevicePixelRatio(dpr_);
    img_.fill(PackedToColor(backColor_));
    setScalePixels();
}

PictureBox::~PictureBox() { endDrawing(); }

void PictureBox::setPictureSize(int w, int h)
{
    resize(std::max(1, w), std::max(1, h));
    syncSize(true);
}

int PictureBox::pixelWidth() const { return std::max(1, width()); }
int PictureBox::pixelHeight() const { return std::max(1, height()); }

double PictureBox::screenRatio() const
{
    if (dprOverride_ > 0) return dprOverride_;
    const double r = devicePixelRatioF();
    return r > 0 ? r : 1.0;
}

void PictureBox::setDevicePixelRatioOverride(double ratio)
{
    dprOverride_ = ratio > 0 && std::isfinite(ratio) ? std::min(ratio, 8.0) : 0;
    syncSize(true);
}

void PictureBox::syncSize(bool askScreen)
{
    // Every drawing call passes here. What is drawn must reach the screen: a mark or a proposed
    // bond drawn after the last redisplay stayed in the image, unseen, until the next redisplay
    // had cleared it. One repaint is asked for per batch of drawing, done with the next pass of
    // the event loop.
    if (!repaintAsked_) {
        repaintAsked_ = true;
        update();
    }
    // Asking the screen costs more than a small shape: drawing calls keep the ratio found at
    // the last clear, resize or paint.
    const double ratio = askScreen ? screenRatio() : dpr_;
    const QSize want(std::max(1, qRound(std::max(1, width()) * ratio)), std::max(1, qRound(std::max(1, height()) * ratio)));
    if (img_.size() == want && dpr_ == ratio) return;
    endDrawing();
    QImage fresh(want, QImage::Format_RGB32);
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(PackedToColor(backColor_));
    {
        QPainter p(&fresh);
        p.drawImage(QPointF(0, 0), img_);
    }
    img_ = fresh;
    if (dpr_ != ratio) dropRoundCache();
    dpr_ = ratio;
    if (pixelScale_) setScalePixels();
}

void PictureBox::setScale(double x1, double y1, double x2, double y2)
{
    scaleLeft_ = x1;
    scaleTop_ = y1;
    scaleWidth_ = (x2 - x1 == 0) ? 1 : x2 - x1;
    scaleHeight_ = (y2 - y1 == 0) ? 1 : y2 - y1;
    pixelScale_ = false;
}

void PictureBox::setScalePixels()
{
    setScale(0, 0, pixelWidth(), pixelHeight());
    pixelScale_ = true;
}

double PictureBox::pixelsPerUnit() const
{
    return std::min(pixelWidth() / std::abs(scaleWidth_), pixelHeight() / std::abs(scaleHeight_));
}

QPointF PictureBox::toPixel(double x, double y) const
{
    const double s = pixelsPerUnit();
    const double sx = scaleWidth_ < 0 ? -s : s;
    const double sy = scaleHeight_ < 0 ? -s : s;
    const double cx = scaleLeft_ + scaleWidth_ / 2.0;
    const double cy = scaleTop_ + scaleHeight_ / 2.0;
    return {pixelWidth() / 2.0 + (x - cx) * sx, pixelHeight() / 2.0 + (y - cy) * sy};
}

QPointF PictureBox::toUser(double px, double py) const
{
    const double s = pixelsPerUnit();
    const double sx = scaleWidth_ < 0 ? -s : s;
    const double sy = scaleHeight_ < 0 ? -s : s;
    const double cx = scaleLeft_ + scaleWidth_ / 2.0;
    const double cy = scaleTop_ + scaleHeight_ / 2.0;
    return {cx + (px - pixelWidth() / 2.0) / sx, cy + (py - pixelHeight() / 2.0) / sy};
}

QRectF PictureBox::deviceRect() const { return QRectF(0, 0, img_.width(), img_.height()); }

void PictureBox::setBackColor(int packed)
{
    backColor_ = packed;
    clear();
}

void PictureBox::setFontSize(double points)
{
    if (points > 0) textFont_.setPointSizeF(points);
}

QPainter& PictureBox::painter()
{
    syncSize();
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&img_);
        painter_->setRenderHint(QPainter::Antialiasing, true);
        painter_->setRenderHint(QPainter::TextAntialiasing, false);
        modeApplied_ = -1;
        penColour_ = penWidth_ = penStyle_ = -1;
    }
    return *painter_;
}

void PictureBox::endDrawing()
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

void PictureBox::applyShapeMode()
{
    QPainter& p = painter();
    if (modeApplied_ == DrawCopyPen) return;
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    modeApplied_ = DrawCopyPen;
}

const QPen& PictureBox::shapePen(int colour)
{
    // Dashes and dots only exist at width 1; wider pens are drawn solid.
    const int style = drawWidth_ == 1 ? drawStyle_ : PenSolid;
    if (colour != penColour_ || drawWidth_ != penWidth_ || style != penStyle_) {
        pen_ = QPen(PackedToColor(colour));
        pen_.setWidth(drawWidth_);
        // Flat ends: a bond's ends lie under its atoms' discs, and the tapered segments of one
        // bond meet edge to edge.
        pen_.setCapStyle(Qt::FlatCap);
        pen_.setJoinStyle(Qt::RoundJoin);
        if (style == PenDash)
            pen_.setDashPattern({4, 2});
        else if (style == PenDot)
            pen_.setDashPattern({1, 1});
        else
            pen_.setStyle(Qt::SolidLine);
        penColour_ = colour;
        penWidth_ = drawWidth_;
        penStyle_ = style;
    }
    return pen_;
}

void PictureBox::clear()
{
    endDrawing();
    syncSize(true);
    img_.fill(PackedToColor(backColor_));
    curX_ = 0;
    curY_ = 0;
    update();
}

void PictureBox::line(double x1, double y1, double x2, double y2) { line(x1, y1, x2, y2, foreColor_); }

const PictureBox::DeviceMap& PictureBox::deviceMap() const
{
    DeviceMap& m = map_;
    if (m.w == pixelWidth() && m.h == pixelHeight() && m.dpr == dpr_ && m.left == scaleLeft_ && m.top == scaleTop_ &&
        m.width == scaleWidth_ && m.height == scaleHeight_)
        return m;
    m.w = pixelWidth();
    m.h = pixelHeight();
    m.dpr = dpr_;
    m.left = scaleLeft_;
    m.top = scaleTop_;
    m.width = scaleWidth_;
    m.height = scaleHeight_;
    m.perUnit = pixelsPerUnit();
    const LD s = m.perUnit;
    m.sx = scaleWidth_ < 0 ? -s : s;
    m.sy = scaleHeight_ < 0 ? -s : s;
    m.cx = scaleLeft_ + scaleWidth_ / LD(2);
    m.cy = scaleTop_ + scaleHeight_ / LD(2);
    m.halfW = m.w / LD(2);
    m.halfH = m.h / LD(2);
    return m;
}

PictureBox::DevPoint PictureBox::toDevice(double x, double y) const
{
    const DeviceMap& m = deviceMap();
    return {(m.halfW + (x - m.cx) * m.sx) * dpr_, (m.halfH + (y - m.cy) * m.sy) * dpr_};
}

void PictureBox::line(double x1, double y1, double x2, double y2, int colour)
{
    curX_ = x2;
    curY_ = y2;
    syncSize();
    const DevPoint da = toDevice(x1, y1), db = toDevice(x2, y2);
    if (!Finite(da) || !Finite(db)) return;
    const double margin = drawWidth_ * dpr_ + 2;
    QPointF a, b;
    if (!ClipSegment(da, db, deviceRect().adjusted(-margin, -margin, margin, margin), a, b)) return;
    QPen pen = shapePen(colour);
    if (drawMode_ == DrawMergePen) {
        QPainterPath path;
        path.moveTo(a);
        path.lineTo(b);
        pen.setWidthF(drawWidth_ * dpr_);
        compositePath(QPainterPathStroker(pen).createStroke(path), colour);
        return;
    }
    QPainter& p = painter();
    applyShapeMode();
    p.setPen(pen);
    p.drawLine(a / dpr_, b / dpr_);
}

void PictureBox::circle(double x, double y, double r) { circle(x, y, r, foreColor_); }

void PictureBox::RoundMasks::findRuns()
{
    runs.clear();
    spans.assign(static_cast<std::size_t>(h), Span{0, 0, 0, 0});
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* o = outer.data() + static_cast<std::size_t>(y) * w;
        const std::uint8_t* in = inner.empty() ? nullptr : inner.data() + static_cast<std::size_t>(y) * w;
        int x = 0;
        while (x < w) {
            auto kindAt = [&](int k) -> int {
                if (o[k] == 0) return -1;
                const int b = in ? in[k] : 0;
                if (o[k] == 255 && b == 0) return Ring;
                if (o[k] == 255 && b == 255) return Inside;
                return Mixed;
            };
            const int kind = kindAt(x);
            int end = x + 1;
            while (end < w && kindAt(end) == kind) ++end;
            if (kind >= 0) {
                Span& span = spans[static_cast<std::size_t>(y)];
                if (span.from == span.to) span.from = x;
                span.to = end;
                if (kind == Inside && end - x > span.holeTo - span.holeFrom) {
                    span.holeFrom = x;
                    span.holeTo = end;
                }
                runs.push_back({y, x, end, static_cast<RunKind>(kind)});
            }
            x = end;
        }
    }
}

namespace {
// One pixel of the mixing rule: `a` the outer coverage, `b` the inside coverage, `d` what lies
// below.
inline std::uint32_t MixPixel(std::uint32_t d, std::uint32_t a, std::uint32_t b, std::uint32_t ringPixel,
                              std::uint32_t insidePixel, bool merge, bool fillInside)
{
    // Ring and inside colours; the merge pen ORs each with what lies below.
    const std::uint32_t R = merge ? (d | ringPixel) : ringPixel;
    const std::uint32_t F = fillInside ? (merge ? (d | insidePixel) : insidePixel) : d;
    // Red and blue side by side, then green: the weights add up to 255, so no lane
    // overflows into the next.
    const std::uint32_t na = 255 - a, ring = a - b;
    std::uint32_t rb = (d & 0xFF00FF) * na + (R & 0xFF00FF) * ring + (F & 0xFF00FF) * b + 0x800080;
    std::uint32_t g = ((d >> 8) & 0xFF) * na + ((R >> 8) & 0xFF) * ring + ((F >> 8) & 0xFF) * b + 0x80;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    g = ((g + (g >> 8)) >> 8) & 0xFF;
    return 0xFF000000u | rb | (g << 8);
}

// The mixing rule for an unfilled ring under the copy pen, the most frequent mixed pixel: what
// lies below weighs 255 - a + b, the same sums as MixPixel's in one product per lane.
inline std::uint32_t MixRingPixel(std::uint32_t d, std::uint32_t a, std::uint32_t b, std::uint32_t ringPixel)
{
    const std::uint32_t w = a - b, nw = 255 - w;
    std::uint32_t rb = (d & 0xFF00FF) * nw + (ringPixel & 0xFF00FF) * w + 0x800080;
    std::uint32_t g = ((d >> 8) & 0xFF) * nw + ((ringPixel >> 8) & 0xFF) * w + 0x80;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    g = ((g + (g >> 8)) >> 8) & 0xFF;
    return 0xFF000000u | rb | (g << 8);
}

// The runs of one shape written into the image. The pen, the filling and the presence of an
// inside are fixed for the whole shape, so each combination gets its own loop with no tests per
// pixel; every one applies the same rule.
// Fast: a shape wholly within the picture (Clip false, the usual case) needs no bounds per run,
// and an unfilled ring mixes by its shorter rule; the plain path clips every run and applies
// MixPixel to every mixed pixel.
template <bool Merge, bool FillInside, bool HasInner, bool Clip, bool Fast>
void CompositeRuns(const PictureBox::RoundMasks& m, int x0, int y0, uchar* bits, qsizetype stride, int W, int H,
                   QRgb ringPixel, QRgb insidePixel)
{
    using Masks = PictureBox::RoundMasks;
    for (const Masks::Run& run : m.runs) {
        if (!FillInside && run.kind == Masks::Inside) continue;
        const int y = y0 + run.y;
        if (Clip && (y < 0 || y >= H)) continue;
        const int from = Clip ? std::max(0, x0 + run.from) : x0 + run.from;
        const int to = Clip ? std::min(W, x0 + run.to) : x0 + run.to;
        if (Clip && from >= to) continue;
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        if (run.kind != Masks::Mixed) {
            const QRgb v = run.kind == Masks::Ring ? ringPixel : insidePixel;
            if (Merge)
                for (int x = from; x < to; ++x) row[x] |= v;
            else
                std::fill(row + from, row + to, v);
            continue;
        }
        // The masks' row, indexed from the shape's own left edge (x - x0 is never negative here).
        const std::size_t at = static_cast<std::size_t>(run.y) * m.w;
        const std::uint8_t* orow = m.outer.data() + at;
        const std::uint8_t* irow = HasInner ? m.inner.data() + at : nullptr;
        for (int x = from; x < to; ++x) {
            const int k = x - x0;
            if constexpr (Fast && !Merge && !FillInside)
                row[x] = MixRingPixel(row[x], orow[k], HasInner ? irow[k] : 0, ringPixel);
            else
                row[x] = MixPixel(row[x], orow[k], HasInner ? irow[k] : 0, ringPixel, insidePixel, Merge, FillInside);
        }
    }
}

#if defined(__SSE2__)
// MixPixel on four pixels at once, each channel in a 16-bit lane: the same sums (never above
// 255 x 255 + 128) and the same rounding, so the same pixels. `a4` and `b4` hold the four
// coverages of the outer and inside masks, one per byte.
template <bool Merge, bool FillInside, bool HasInner>
inline __m128i MixFour(__m128i d, std::uint32_t a4, std::uint32_t b4, __m128i ringv, __m128i insidev)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i R = Merge ? _mm_or_si128(d, ringv) : ringv;
    const __m128i F = FillInside ? (Merge ? _mm_or_si128(d, insidev) : insidev) : d;
    // Each pixel's coverage in the four lanes of its channels.
    auto spread = [&](std::uint32_t c4, __m128i& lo, __m128i& hi) {
        __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c4)), zero);
        c = _mm_unpacklo_epi16(c, c);
        lo = _mm_unpacklo_epi32(c, c);
        hi = _mm_unpackhi_epi32(c, c);
    };
    __m128i aLo, aHi, bLo = zero, bHi = zero;
    spread(a4, aLo, aHi);
    if (HasInner) spread(b4, bLo, bHi);
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    auto half = [&](__m128i dd, __m128i rr, __m128i ff, __m128i a, __m128i b) {
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(dd, _mm_sub_epi16(c255, a)), _mm_mullo_epi16(rr, _mm_sub_epi16(a, b)));
        if (HasInner) sum = _mm_add_epi16(sum, _mm_mullo_epi16(ff, b));
        sum = _mm_add_epi16(sum, c128);
        return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
    };
    const __m128i lo = half(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(R, zero), _mm_unpacklo_epi8(F, zero), aLo, bLo);
    const __m128i hi = half(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(R, zero), _mm_unpackhi_epi8(F, zero), aHi, bHi);
    return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

// The fast path for masks read into spans: each row from its first touched pixel to its last,
// four pixels at a time. A pixel the outer mask leaves untouched mixes to what lies below, and one
// it covers wholly to its ring or inside colour, exactly as the runs write them; so a group may
// run on past the span's end while it stays within the mask and the picture. An unfilled shape
// skips the longest stretch of each row that lies wholly inside it.
template <bool Merge, bool FillInside, bool HasInner, bool Clip>
void CompositeRows(const PictureBox::RoundMasks& m, int x0, int y0, uchar* bits, qsizetype stride, int W, int H,
                   QRgb ringPixel, QRgb insidePixel)
{
    const __m128i ringv = _mm_set1_epi32(static_cast<int>(ringPixel));
    const __m128i insidev = _mm_set1_epi32(static_cast<int>(insidePixel));
    for (int my = 0; my < m.h; ++my) {
        const PictureBox::RoundMasks::Span span = m.spans[static_cast<std::size_t>(my)];
        if (span.from >= span.to) continue;
        const int y = y0 + my;
        if (Clip && (y < 0 || y >= H)) continue;
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        // The masks' row, indexed from the shape's own left edge (x - x0 is never negative here).
        const std::size_t at = static_cast<std::size_t>(my) * m.w;
        const std::uint8_t* orow = m.outer.data() + at;
        const std::uint8_t* irow = HasInner ? m.inner.data() + at : nullptr;
        const int limit = Clip ? std::min(W, x0 + m.w) : x0 + m.w;
        // The pixels [maskFrom, maskTo) of the mask's row; the last group of four may reach on
        // up to `reach` (picture pixels), never into pixels another segment writes, as a pixel
        // mixed twice would not be the same.
        auto segment = [&](int maskFrom, int maskTo, int reach) {
            const int from = Clip ? std::max(0, x0 + maskFrom) : x0 + maskFrom;
            const int to = Clip ? std::min(W, x0 + maskTo) : x0 + maskTo;
            int x = from;
            for (; x < to && x + 4 <= reach; x += 4) {
                const int k = x - x0;
                std::uint32_t a4 = 0, b4 = 0;
                std::memcpy(&a4, orow + k, 4);
                if (HasInner) std::memcpy(&b4, irow + k, 4);
                auto* p = reinterpret_cast<__m128i*>(row + x);
                _mm_storeu_si128(p, MixFour<Merge, FillInside, HasInner>(_mm_loadu_si128(p), a4, b4, ringv, insidev));
            }
            for (; x < to; ++x) {
                const int k = x - x0;
                row[x] = MixPixel(row[x], orow[k], HasInner ? irow[k] : 0, ringPixel, insidePixel, Merge, FillInside);
            }
        };
        if (!FillInside && span.holeFrom < span.holeTo) {
            // An unfilled shape's inside keeps what lies below: only the ring on either side.
            segment(span.from, span.holeFrom, std::min(limit, x0 + span.holeTo));
            segment(span.holeTo, span.to, limit);
        } else {
            segment(span.from, span.to, limit);
        }
    }
}
#endif

template <bool Merge, bool FillInside, bool HasInner>
void CompositeRuns(const PictureBox::RoundMasks& m, int x0, int y0, uchar* bits, qsizetype stride, int W, int H,
                   QRgb ringPixel, QRgb insidePixel, bool fast)
{
#if defined(__SSE2__)
    if (fast && !m.spans.empty()) {
        if (x0 >= 0 && y0 >= 0 && x0 + m.w <= W && y0 + m.h <= H)
            CompositeRows<Merge, FillInside, HasInner, false>(m, x0, y0, bits, stride, W, H, ringPixel, insidePixel);
        else
            CompositeRows<Merge, FillInside, HasInner, true>(m, x0, y0, bits, stride, W, H, ringPixel, insidePixel);
        return;
    }
#endif
    if (!fast)
        CompositeRuns<Merge, FillInside, HasInner, true, false>(m, x0, y0, bits, stride, W, H, ringPixel, insidePixel);
    else if (x0 >= 0 && y0 >= 0 && x0 + m.w <= W && y0 + m.h <= H)
        CompositeRuns<Merge, FillInside, HasInner, false, true>(m, x0, y0, bits, stride, W, H, ringPixel, insidePixel);
    else
        CompositeRuns<Merge, FillInside, HasInner, true, true>(m, x0, y0, bits, stride, W, H, ringPixel, insidePixel);
}

template <bool Merge, bool FillInside>
void CompositeRuns(const PictureBox::RoundMasks& m, int x0, int y0, uchar* bits, qsizetype stride, int W, int H,
                   QRgb ringPixel, QRgb insidePixel, bool fast)
{
    if (m.inner.empty())
        CompositeRuns<Merge, FillInside, false>(m, x0, y0, bits, stride, W, H, ringPixel, insidePixel, fast);
    else
        CompositeRuns<Merge, FillInside, true>(m, x0, y0, bits, stride, W, H, ringPixel, insidePixel, fast);
}
} // namespace

void PictureBox::composite(const RoundMasks& m, int x0, int y0, int ringColour, bool fillInside, int insideColour)
{
    const int W = img_.width(), H = img_.height();
    if (x0 >= W || y0 >= H || x0 + m.w <= 0 || y0 + m.h <= 0) return;
    const bool merge = drawMode_ == DrawMergePen;
    // The plain path (no shape cache) writes every shape by the general rule.
    const bool fast = shapeCache_;
    const QRgb ringPixel = qRgb(PackedRed(ringColour), PackedGreen(ringColour), PackedBlue(ringColour));
    const QRgb insidePixel = qRgb(PackedRed(insideColour), PackedGreen(insideColour), PackedBlue(insideColour));
    uchar* bits = img_.bits();
    const qsizetype stride = img_.bytesPerLine();
    if (merge) {
        if (fillInside)
            CompositeRuns<true, true>(m, x0, y0, bits, stride, W, H, ringPixel, insidePixel, fast);
        else
            CompositeRuns<true, false>(m, x0, y0, bits, stride, W, H, ringPixel, insidePixel, fast);
    } else {
        if (fillInside)
            CompositeRuns<false, true>(m, x0, y0, bits, stride, W, H, ringPixel, insidePixel, fast);
        else
            CompositeRuns<false, false>(m, x0, y0, bits, stride, W, H, ringPixel, insidePixel, fast);
    }
}

void PictureBox::compositePath(const QPainterPath& path, int colour)
{
    const QRectF box = path.boundingRect().adjusted(-1, -1, 1, 1) & deviceRect();
    if (box.isEmpty()) return;
    const int x0 = FloorPx(box.left()), y0 = FloorPx(box.top());
    const int w = std::min(img_.width(), FloorPx(box.right()) + 1) - x0;
    const int h = std::min(img_.height(), FloorPx(box.bottom()) + 1) - y0;
    if (w <= 0 || h <= 0) return;
    RoundMasks m;
    m.w = w;
    m.h = h;
    m.outer = Coverage(path, x0, y0, w, h);
    m.findRuns();
    composite(m, x0, y0, colour, false, 0);
}

void PictureBox::strokePath(const QPainterPath& path, int colour)
{
    QPen pen = shapePen(colour);
    pen.setWidthF(drawWidth_ * dpr_);
    QPainterPathStroker stroker(pen);
    compositePath(stroker.createStroke(path), colour);
}

void PictureBox::dropRoundCache()
{
    roundCache_.clear();
    roundMasksCached_ = 0;
    recentRounds_.fill(nullptr);
    recentNext_ = 0;
}

const PictureBox::RoundMasks& PictureBox::cachedRound(double outer, double inner, double fx, double fy)
{
    const RoundKey key{outer, inner};
    // fx and fy are whole quarters below one.
    const std::size_t offset = static_cast<std::size_t>(fy * 4) * 4 + static_cast<std::size_t>(fx * 4);
    auto entry = [&] {
        for (int k = 0; k < kRecentRounds; ++k)
            if (recentRounds_[k] && recentKeys_[k] == key) return &(*recentRounds_[k])[offset];
        RoundOffsets* found = &roundCache_[key];
        recentKeys_[recentNext_] = key;
        recentRounds_[recentNext_] = found;
        recentNext_ = (recentNext_ + 1) % kRecentRounds;
        return &(*found)[offset];
    };
    std::unique_ptr<RoundMasks>* slot = entry();
    if (!*slot) {
        if (roundMasksCached_ >= kCacheEntries) {
            dropRoundCache();
            slot = entry();
        }
        const int reach = static_cast<int>(std::ceil(outer)) + 1;
        // Relative to the pixel that holds the centre.
        *slot = std::make_unique<RoundMasks>(RenderRound(outer, inner, fx, fy, -reach, -reach, 2 * reach + 1, 2 * reach + 1));
        ++roundMasksCached_;
    }
    return **slot;
}

bool PictureBox::saturate(DevPoint& c, LD& outer, LD& inner, int ringColour, bool fillInside, int insideColour)
{
    // Nothing of a shape that lies wholly beyond the picture is drawn; a shape far larger than
    // the picture is moved towards it along the line from its centre to the picture's centre,
    // keeping the nearest stretch of its edge in place.
    const QRectF dev = deviceRect();
    const LD ex = std::clamp<LD>(c.x, dev.left(), dev.right()), ey = std::clamp<LD>(c.y, dev.top(), dev.bottom());
    if (std::hypot(c.x - ex, c.y - ey) > outer + 1) return false;
    LD far = 0;
    for (const QPointF& k : {dev.topLeft(), dev.topRight(), dev.bottomLeft(), dev.bottomRight()})
        far = std::max(far, std::hypot(c.x - k.x(), c.y - k.y()));
    if (inner > 0 && far < inner - 1) {
        // The picture lies wholly inside.
        if (fillInside) {
            RoundMasks m;
            m.w = img_.width();
            m.h = img_.height();
            for (int y = 0; y < m.h; ++y) m.runs.push_back({y, 0, m.w, RoundMasks::Inside});
            composite(m, 0, 0, ringColour, true, insideColour);
        }
        return false;
    }
    if (outer > kReach) {
        const QPointF mid = dev.center();
        const LD vx = mid.x() - c.x, vy = mid.y() - c.y;
        const LD len = std::hypot(vx, vy);
        const LD shift = outer - kReach;
        if (len > 0) c = {c.x + vx / len * shift, c.y + vy / len * shift};
        inner -= shift;
        outer = kReach;
    }
    return true;
}

void PictureBox::drawRound(DevPoint c, LD outer, LD inner, int ringColour, bool fillInside, int insideColour)
{
    if (!Finite(c) || !std::isfinite(outer) || !std::isfinite(inner)) return;
    // Every point lies within 0.71 px of some pixel centre, so nothing vanishes.
    outer = std::max<LD>(outer, 0.71);
    // Ring and inside of one colour make one disc: the same picture (the mixing rule weighs
    // ring and inside alike then), with no inner edge to mix.
    if (fillInside && ringColour == insideColour) inner = 0;
    const QRectF dev = deviceRect();
    // A shape of the usual size near the picture needs no saturation.
    const bool ordinary = outer <= kCachedRadius && c.x > -kCachedRadius && c.y > -kCachedRadius &&
                          c.x < dev.right() + kCachedRadius && c.y < dev.bottom() + kCachedRadius;
    if (!ordinary && !saturate(c, outer, inner, ringColour, fillInside, insideColour)) return;
    const double cx = static_cast<double>(c.x), cy = static_cast<double>(c.y);
    const double ro = static_cast<double>(outer), ri = static_cast<double>(inner);
    if (shapeCache_ && ro <= kCachedRadius) {
        // The fast path: masks made at the nearest quarter-pixel offset.
        int bx = FloorPx(cx), by = FloorPx(cy);
        double fx = std::round((cx - bx) * 4) / 4, fy = std::round((cy - by) * 4) / 4;
        if (fx >= 1) {
            ++bx;
            fx = 0;
        }
        if (fy >= 1) {
            ++by;
            fy = 0;
        }
        const RoundMasks& m = cachedRound(ro, ri, fx, fy);
        composite(m, bx + m.x0, by + m.y0, ringColour, fillInside, insideColour);
        return;
    }
    // The plain path: the masks of this one shape, over the part of the picture it may touch.
    const QRectF box = QRectF(cx - ro - 1, cy - ro - 1, 2 * ro + 2, 2 * ro + 2) & dev;
    if (box.isEmpty()) return;
    const int x0 = FloorPx(box.left()), y0 = FloorPx(box.top());
    const int w = std::min(img_.width(), FloorPx(box.right()) + 1) - x0;
    const int h = std::min(img_.height(), FloorPx(box.bottom()) + 1) - y0;
    if (w <= 0 || h <= 0) return;
    const RoundMasks m = RenderRound(ro, ri, cx, cy, x0, y0, w, h);
    composite(m, m.x0, m.y0, ringColour, fillInside, insideColour);
}

void PictureBox::strokeCircle(DevPoint c, LD rp, int colour)
{
    const bool filled = fillStyle_ == FillSolid;
    if (drawWidth_ == 1 && drawStyle_ != PenSolid) {
        // Dashed and dotted outlines are rare: the inside first, then the outline's stroke.
        if (!Finite(c) || !std::isfinite(rp) || rp > kReach) return;
        const QRectF near = deviceRect().adjusted(-rp - 2, -rp - 2, rp + 2, rp + 2);
        if (!near.contains(QPointF(static_cast<double>(c.x), static_cast<double>(c.y)))) return;
        if (filled) drawRound(c, std::max<LD>(0, rp - dpr_ / 2), 0, fillColor_, false, 0);
        strokePath(Disc(QPointF(static_cast<double>(c.x), static_cast<double>(c.y)), static_cast<double>(rp)), colour);
        return;
    }
    // The outline is the band of the pen's width centred on the radius; the interior lies
    // inside it, so outline and fill never overlap (which matters under the merge pen).
    const LD half = drawWidth_ * dpr_ / LD(2);
    drawRound(c, rp + half, rp - half, colour, filled, fillColor_);
}

void PictureBox::circle(double x, double y, double r, int colour)
{
    syncSize();
    strokeCircle(toDevice(x, y), std::abs(LD(r)) * deviceMap().perUnit * dpr_, colour);
    curX_ = x;
    curY_ = y;
}

void PictureBox::arc(double x, double y, double r, int colour, double start, double end)
{
    constexpr double twoPi = 2 * std::numbers::pi;
    double span = std::fmod(end - start, twoPi);
    if (span < 0) span += twoPi;
    curX_ = x;
    curY_ = y;
    syncSize();
    const DevPoint c = toDevice(x, y);
    const LD rd = std::abs(LD(r)) * deviceMap().perUnit * dpr_;
    if (span == 0 || !std::isfinite(span)) {
        const int keep = fillStyle_;
        fillStyle_ = FillTransparent;
        strokeCircle(c, rd, colour);
        fillStyle_ = keep;
        return;
    }
    if (!Finite(c) || !std::isfinite(rd) || rd > kReach) return;
    const QRectF near = deviceRect().adjusted(-rd - 2, -rd - 2, rd + 2, rd + 2);
    const QPointF d(static_cast<double>(c.x), static_cast<double>(c.y));
    if (!near.contains(d)) return;
    const double rr = static_cast<double>(rd);
    const QRectF box(d.x() - rr, d.y() - rr, 2 * rr, 2 * rr);
    QPainterPath path;
    path.arcMoveTo(box, start * 180.0 / std::numbers::pi);
    path.arcTo(box, start * 180.0 / std::numbers::pi, span * 180.0 / std::numbers::pi);
    strokePath(path, colour);
}

void PictureBox::print(const QString& text)
{
    syncSize();
    const QPointF at = toPixel(curX_, curY_);
    QFont f = textFont_;
    f.setStyleStrategy(QFont::NoAntialias);
    const QFontMetricsF fm(f);
    const QPointF next = toUser(at.x(), at.y() + fm.lineSpacing());
    if (Finite(at) && std::abs(at.x()) < kReach && std::abs(at.y()) < kReach) {
        QPainter& p = painter();
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        modeApplied_ = -1;
        p.setFont(f);
        p.setPen(PackedToColor(foreColor_));
        penColour_ = -1;
        p.drawText(QPointF(at.x(), at.y() + fm.ascent()), text);
    }
    curX_ = scaleLeft_;
    curY_ = next.y();
}

void PictureBox::refresh()
{
    endDrawing();
    update();
}

int PictureBox::pixelAt(int px, int py)
{
    endDrawing();
    syncSize();
    if (px < 0 || py < 0 || px >= pixelWidth() || py >= pixelHeight()) return -1;
    // The device pixel that holds the centre of the logical one.
    const int dx = std::min(img_.width() - 1, FloorPx((px + 0.5) * dpr_));
    const int dy = std::min(img_.height() - 1, FloorPx((py + 0.5) * dpr_));
    return ColorToPacked(QColor(img_.pixel(dx, dy)));
}

int PictureBox::pixel(double x, double y)
{
    const QPointF p = toPixel(x, y);
    if (!Finite(p) || p.x() < 0 || p.y() < 0 || p.x() >= pixelWidth() || p.y() >= pixelHeight()) return -1;
    return pixelAt(FloorPx(p.x()), FloorPx(p.y()));
}

QImage PictureBox::image()
{
    endDrawing();
    syncSize();
    return img_.copy();
}

void PictureBox::setImage(const QImage& img)
{
    endDrawing();
    img_ = img.convertToFormat(QImage::Format_RGB32);
    dpr_ = img_.devicePixelRatio() > 0 ? img_.devicePixelRatio() : 1.0;
    dprOverride_ = dpr_ != screenRatio() ? dpr_ : dprOverride_;
    const QSize logical = (QSizeF(img_.size()) / dpr_).toSize();
    if (size() != logical) resize(logical);
    if (pixelScale_) setScalePixels();
    update();
}

void PictureBox::copyFrom(PictureBox& source, int op) { copyFrom(source.image(), op); }

void PictureBox::copyFrom(const QImage& source, int op)
{
    QImage copy = source.convertToFormat(QImage::Format_RGB32);
    if (op == NotSrcCopy) copy.invertPixels(QImage::InvertRgb);
    setImage(copy);
}

bool PictureBox::saveBmp(const QString& hostPath) { return SaveImageBmp(image(), hostPath); }
bool PictureBox::saveJpeg(const QString& hostPath, int quality) { return SaveImageJpeg(image(), hostPath, quality); }

void PictureBox::paintEvent(QPaintEvent*)
{
    endDrawing();
    syncSize(true);
    // This paint shows everything drawn so far, so the repaint that drawing asked for is done:
    // cleared after the size check, which asks for one as every drawing call does, or each paint
    // would ask for the next and an idle picture would be copied to the screen at every pass of
    // the event loop.
    repaintAsked_ = false;
    QPainter p(this);
    p.drawImage(0, 0, img_);
}

void PictureBox::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    syncSize(true);
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
    const QPointF u = toUser(e->position().x(), e->position().y());
    emit mouseDown(ButtonCode(e->button()), ShiftCode(e->modifiers()), u.x(), u.y());
}

void PictureBox::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF u = toUser(e->position().x(), e->position().y());
    emit mouseMove(ButtonCode(e->buttons()), ShiftCode(e->modifiers()), u.x(), u.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    const QPointF u = toUser(e->position().x(), e->position().y());
    emit mouseUp(ButtonCode(e->button()), ShiftCode(e->modifiers()), u.x(), u.y());
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double click is not a new mouse-down.
    emit dblClick();
}

// ---------------------------------------------------------------------------------------------

bool SaveImageBmp(const QImage& img, const QString& hostPath)
{
    QImageWriter w(hostPath, "bmp");
    return w.write(img);
}

bool SaveImageJpeg(const QImage& img, const QString& hostPath, int quality)
{
    QImageWriter w(hostPath, "jpeg");
    w.setQuality(std::clamp(quality, 0, 100));
    return w.write(img);
}

void SetClipboardImage(const QImage& img)
{
    if (auto* cb = QGuiApplication::clipboard()) {
        cb->clear();
        cb->setImage(img);
    }
}

QImage ClipboardImage()
{
    if (auto* cb = QGuiApplication::clipboard()) return cb->image();
    return {};
}

void ClearClipboard()
{
    if (auto* cb = QGuiApplication::clipboard()) cb->clear();
}

bool PrintImageLandscape(const QImage& img, QPrinter& printer)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter p;
    if (!p.begin(&printer)) return false;
    p.drawText(QPointF(0, 0), QStringLiteral(" "));
    p.drawImage(0, 0, img);
    return p.end();
}

void SetPrintToFile(const QString& hostPdfPath) { PrintFileSlot() = hostPdfPath; }
QString PrintToFile() { return PrintFileSlot(); }

bool PrintImage(const QImage& img)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!PrintFileSlot().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintFileSlot());
    }
    return PrintImageLandscape(img, printer);
}

int ShiftCode(Qt::KeyboardModifiers m)
{
    int code = 0;
    if (m & Qt::ShiftModifier) code |= 1;
    if (m & Qt::ControlModifier) code |= 2;
    if (m & Qt::AltModifier) code |= 4;
    return code;
}

} // namespace plat
