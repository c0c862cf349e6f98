#include "platform/PictureBox.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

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

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    textFont_ = font();
    textFont_.setPointSizeF(8);
    textFont_.setStyleStrategy(QFont::NoAntialias);
    img_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    img_.fill(PackedToColor(backColor_));
    setScalePixels();
}

PictureBox::~PictureBox() { endDrawing(); }

void PictureBox::setPictureSize(int w, int h)
{
    resize(std::max(1, w), std::max(1, h));
    syncSize();
}

int PictureBox::pixelWidth() const { return img_.width(); }
int PictureBox::pixelHeight() const { return img_.height(); }

void PictureBox::syncSize()
{
    const QSize want(std::max(1, width()), std::max(1, height()));
    if (img_.size() == want) return;
    endDrawing();
    QImage fresh(want, QImage::Format_RGB32);
    fresh.fill(PackedToColor(backColor_));
    {
        QPainter p(&fresh);
        p.drawImage(0, 0, img_);
    }
    img_ = fresh;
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
    setScale(0, 0, img_.width(), img_.height());
    pixelScale_ = true;
}

double PictureBox::pixelsPerUnit() const
{
    return std::min(img_.width() / std::abs(scaleWidth_), img_.height() / std::abs(scaleHeight_));
}

QPointF PictureBox::toPixel(double x, double y) const
{
    const double s = pixelsPerUnit();
    const double sx = scaleWidth_ < 0 ? -s : s;
    const double sy = scaleHeight_ < 0 ? -s : s;
    const double cx = scaleLeft_ + scaleWidth_ / 2.0;
    const double cy = scaleTop_ + scaleHeight_ / 2.0;
    return {img_.width() / 2.0 + (x - cx) * sx, img_.height() / 2.0 + (y - cy) * sy};
}

QPointF PictureBox::toUser(double px, double py) const
{
    const double s = pixelsPerUnit();
    const double sx = scaleWidth_ < 0 ? -s : s;
    const double sy = scaleHeight_ < 0 ? -s : s;
    const double cx = scaleLeft_ + scaleWidth_ / 2.0;
    const double cy = scaleTop_ + scaleHeight_ / 2.0;
    return {cx + (px - img_.width() / 2.0) / sx, cy + (py - img_.height() / 2.0) / sy};
}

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
        painter_->setRenderHint(QPainter::Antialiasing, false);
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
    if (modeApplied_ == drawMode_) return;
    p.setCompositionMode(drawMode_ == DrawMergePen ? QPainter::RasterOp_SourceOrDestination
                                                   : QPainter::CompositionMode_SourceOver);
    modeApplied_ = drawMode_;
}

const QPen& PictureBox::shapePen(int colour)
{
    // Dashes and dots only exist at width 1; wider pens are drawn solid.
    const int style = drawWidth_ == 1 ? drawStyle_ : PenSolid;
    if (colour != penColour_ || drawWidth_ != penWidth_ || style != penStyle_) {
        pen_ = QPen(PackedToColor(colour));
        pen_.setWidth(drawWidth_);
        // Round ends are added as discs by line(): flat-capped wide lines stay polygons.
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
    syncSize();
    img_.fill(PackedToColor(backColor_));
    curX_ = 0;
    curY_ = 0;
    update();
}

void PictureBox::line(double x1, double y1, double x2, double y2) { line(x1, y1, x2, y2, foreColor_); }

void PictureBox::line(double x1, double y1, double x2, double y2, int colour)
{
    QPainter& p = painter();
    applyShapeMode();
    p.setPen(shapePen(colour));
    const QPointF a = toPixel(x1, y1), b = toPixel(x2, y2);
    p.drawLine(a, b);
    if (drawWidth_ > 1) {
        // Round caps: the merge pen ORs a colour with itself unchanged, so the overlap is harmless.
        const double half = drawWidth_ / 2.0;
        fillRound(a, half, -1, colour, false, 0);
        fillRound(b, half, -1, colour, false, 0);
    }
    curX_ = x2;
    curY_ = y2;
}

void PictureBox::circle(double x, double y, double r) { circle(x, y, r, foreColor_); }

void PictureBox::fillRound(const QPointF& c, double outer, double inner, int ringColour, bool fillInside,
                           int insideColour)
{
    // Round shapes are written straight into the image row by row: a pixel belongs to the ring
    // when its centre lies within `outer` of c and beyond `inner`, to the inside when within
    // `inner`. Every point lies within 0.71 px of some pixel centre, so nothing vanishes.
    syncSize();
    outer = std::max(outer, 0.71);
    const int w = img_.width(), h = img_.height();
    const bool merge = drawMode_ == DrawMergePen;
    const QRgb ring = qRgb(PackedRed(ringColour), PackedGreen(ringColour), PackedBlue(ringColour));
    const QRgb inside = qRgb(PackedRed(insideColour), PackedGreen(insideColour), PackedBlue(insideColour));
    const int top = std::max(0, static_cast<int>(std::ceil(c.y() - outer - 0.5)));
    const int bottom = std::min(h - 1, static_cast<int>(std::floor(c.y() + outer - 0.5)));
    if (top > bottom) return;
    uchar* bits = img_.bits();
    const qsizetype stride = img_.bytesPerLine();
    auto put = [&](QRgb* row, int from, int to, QRgb v) {
        from = std::max(from, 0);
        to = std::min(to, w - 1);
        if (merge)
            for (int x = from; x <= to; ++x) row[x] |= v;
        else
            std::fill(row + from, row + std::max(from, to + 1), v);
    };
    for (int y = top; y <= bottom; ++y) {
        const double dy = y + 0.5 - c.y();
        const double o2 = outer * outer - dy * dy;
        if (o2 < 0) continue;
        const double xo = std::sqrt(o2);
        const int oL = static_cast<int>(std::ceil(c.x() - xo - 0.5));
        const int oR = static_cast<int>(std::floor(c.x() + xo - 0.5));
        if (oL > oR) continue;
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        const double i2 = inner > 0 ? inner * inner - dy * dy : -1;
        int iL = oR + 1, iR = oR;  // empty inside
        if (i2 >= 0) {
            const double xi = std::sqrt(i2);
            iL = std::max(oL, static_cast<int>(std::ceil(c.x() - xi - 0.5)));
            iR = std::min(oR, static_cast<int>(std::floor(c.x() + xi - 0.5)));
            if (iL > iR) {
                iL = oR + 1;
                iR = oR;
            }
        }
        put(row, oL, iL - 1, ring);
        if (fillInside && iL <= iR) put(row, iL, iR, inside);
        put(row, iR + 1, oR, ring);
    }
}

void PictureBox::strokeCircle(QPainter& p, const QPointF& c, double rp, int colour)
{
    const bool filled = fillStyle_ == FillSolid;
    if (drawWidth_ == 1 && drawStyle_ != PenSolid) {
        // Dashed and dotted outlines are rare; the painter draws them.
        applyShapeMode();
        p.setPen(shapePen(colour));
        if (filled)
            p.setBrush(PackedToColor(fillColor_));
        else
            p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, rp, rp);
        return;
    }
    // The outline is the band of the pen's width centred on the radius; the interior lies
    // inside it, so outline and fill never overlap (which matters under the merge pen).
    const double half = drawWidth_ / 2.0;
    fillRound(c, rp + half, rp - half, colour, filled, fillColor_);
}

void PictureBox::circle(double x, double y, double r, int colour)
{
    QPainter& p = painter();
    strokeCircle(p, toPixel(x, y), std::abs(r) * pixelsPerUnit(), colour);
    curX_ = x;
    curY_ = y;
}

void PictureBox::arc(double x, double y, double r, int colour, double start, double end)
{
    constexpr double twoPi = 2 * std::numbers::pi;
    double span = std::fmod(end - start, twoPi);
    if (span < 0) span += twoPi;
    QPainter& p = painter();
    const QPointF c = toPixel(x, y);
    const double rp = std::abs(r) * pixelsPerUnit();
    if (span == 0) {
        const int keep = fillStyle_;
        fillStyle_ = FillTransparent;
        strokeCircle(p, c, rp, colour);
        fillStyle_ = keep;
    } else {
        applyShapeMode();
        p.setPen(shapePen(colour));
        p.setBrush(Qt::NoBrush);
        const QRectF box(c.x() - rp, c.y() - rp, 2 * rp, 2 * rp);
        p.drawArc(box, static_cast<int>(std::lround(start * 180.0 / std::numbers::pi * 16)),
                  static_cast<int>(std::lround(span * 180.0 / std::numbers::pi * 16)));
    }
    curX_ = x;
    curY_ = y;
}

void PictureBox::print(const QString& text)
{
    QPainter& p = painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    modeApplied_ = -1;
    QFont f = textFont_;
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    p.setPen(PackedToColor(foreColor_));
    penColour_ = -1;
    const QFontMetricsF fm(f);
    const QPointF at = toPixel(curX_, curY_);
    p.drawText(QPointF(at.x(), at.y() + fm.ascent()), text);
    const QPointF next = toUser(at.x(), at.y() + fm.lineSpacing());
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
    if (px < 0 || py < 0 || px >= img_.width() || py >= img_.height()) return -1;
    return ColorToPacked(QColor(img_.pixel(px, py)));
}

int PictureBox::pixel(double x, double y)
{
    const QPointF p = toPixel(x, y);
    return pixelAt(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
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
    if (size() != img_.size()) resize(img_.size());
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
    syncSize();
    QPainter p(this);
    p.drawImage(0, 0, img_);
}

void PictureBox::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    syncSize();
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
