#pragma once
// The picture box: a drawing surface backed by an image, with a user scale, a drawing state that
// persists between calls (the drawing routines rely on values left by earlier ones), and a thin
// widget that shows the image and reports the mouse in user units.
//
// User scale: (x1, y1) names the top-left corner and (x2, y2) the bottom-right one. One factor
// serves both axes, chosen so that the whole requested area is visible and centred; a molecule is
// therefore never drawn stretched. A negative width or height mirrors that axis.
//
// Colours are packed as red + 256 * green + 65536 * blue.
//
// Drawing is antialiased and made at the screen's device pixel ratio: the backing image holds
// device pixels, while sizes, positions and pen widths stay in logical pixels. Round shapes are
// built from coverage masks that the painter renders (the outer disc and the inside disc of a
// ring), then written into the image by one rule for both draw modes: the copy pen mixes the
// shape's colours with what lies below by coverage, the merge pen mixes towards the OR of both.
// Masks of small round shapes are cached at quarter-pixel offsets (the fast path); the plain
// path renders each shape's masks at its exact position. On the quarter-pixel grid both give the
// same picture.
//
// Every conversion to pixels saturates: a point, line or circle far beyond the picture (even at
// 1e308 units) is clipped or moved in double precision before any painter or integer sees it.
#include <QFont>
#include <QImage>
#include <QPen>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QPainterPath;
class QPrinter;

namespace plat {

// Packs r, g, b (each clamped to 0..255) the way the model stores colours.
int RGB(int r, int g, int b);
int PackedRed(int packed);
int PackedGreen(int packed);
int PackedBlue(int packed);
QColor PackedToColor(int packed);
int ColorToPacked(const QColor& c);
// Colour n (0..15) of the standard 16-colour palette; other n give black.
int PaletteColour(int n);

enum PenStyle { PenSolid = 0, PenDash = 1, PenDot = 2 };
enum DrawModes { DrawCopyPen = 13, DrawMergePen = 15 };
enum FillStyles { FillSolid = 0, FillTransparent = 1 };
enum BlitOp { SrcCopy = 0, NotSrcCopy = 1 };

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // Device coordinates in extended precision: the largest doubles scaled to pixels stay finite.
    using LD = long double;
    struct DevPoint {
        LD x, y;
    };
    // Coverage masks of a round shape: the outer disc and, when the shape has an inside, the
    // inside disc, over a block of device pixels whose top-left corner is (x0, y0).
    struct RoundMasks {
        int x0 = 0, y0 = 0, w = 0, h = 0;
        std::vector<std::uint8_t> outer, inner;
        // The masks read as runs along each row: wholly ring, wholly inside, or mixed pixels.
        enum RunKind : std::uint8_t { Mixed, Ring, Inside };
        struct Run {
            int y, from, to; // mask coordinates, `to` exclusive
            RunKind kind;
        };
        std::vector<Run> runs;
        // Per row, the pixels from the first to the last one the outer mask touches (`to`
        // exclusive; from == to: none), and the row's longest stretch wholly inside (holeFrom ==
        // holeTo: none), which an unfilled shape leaves as it is. Empty when the masks were not
        // read into runs.
        struct Span {
            int from, to;
            int holeFrom, holeTo;
        };
        std::vector<Span> spans;
        void findRuns();
    };

    // ---- size and user scale ----
    // Resizes widget and backing image (logical pixels). Drawing calls also follow the widget's
    // size and its screen's device pixel ratio.
    void setPictureSize(int w, int h);
    int pixelWidth() const;
    int pixelHeight() const;
    // Device pixels per logical pixel of the backing image. A ratio above 0 set here holds
    // instead of the screen's (tests, exports); 0 follows the screen again.
    double devicePixelRatio() const { return dpr_; }
    void setDevicePixelRatioOverride(double ratio);
    // The cache of round-shape masks (the fast path); off, every shape is rendered anew.
    void setShapeCache(bool on) { shapeCache_ = on; }
    bool shapeCache() const { return shapeCache_; }
    void setScale(double x1, double y1, double x2, double y2);
    void setScalePixels();
    double scaleLeft() const { return scaleLeft_; }
    double scaleTop() const { return scaleTop_; }
    double scaleWidth() const { return scaleWidth_; }
    double scaleHeight() const { return scaleHeight_; }
    // Mapping between user units and pixels (doubles, no rounding).
    QPointF toPixel(double x, double y) const;
    QPointF toUser(double px, double py) const;
    // Pixels per user unit (the one factor of both axes, always positive).
    double pixelsPerUnit() const;

    // ---- persistent drawing state ----
    void setBackColor(int packed);
    int backColor() const { return backColor_; }
    void setForeColor(int packed) { foreColor_ = packed; }
    int foreColor() const { return foreColor_; }
    void setFillColor(int packed) { fillColor_ = packed; }
    int fillColor() const { return fillColor_; }
    void setFillStyle(int style) { fillStyle_ = style; }
    int fillStyle() const { return fillStyle_; }
    void setDrawWidth(int px) { drawWidth_ = px < 1 ? 1 : px; }
    int drawWidth() const { return drawWidth_; }
    void setDrawStyle(int style) { drawStyle_ = style; }
    int drawStyle() const { return drawStyle_; }
    void setDrawMode(int mode) { drawMode_ = mode; }
    int drawMode() const { return drawMode_; }
    void setCurrentX(double x) { curX_ = x; }
    void setCurrentY(double y) { curY_ = y; }
    double currentX() const { return curX_; }
    double currentY() const { return curY_; }
    void setFontSize(double points);
    double fontSize() const { return textFont_.pointSizeF(); }
    void setTextFont(const QFont& f) { textFont_ = f; }
    const QFont& textFont() const { return textFont_; }
    // Always persistent here; kept so callers read as written.
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    bool autoRedraw() const { return autoRedraw_; }

    // ---- drawing ----
    void clear();
    void line(double x1, double y1, double x2, double y2);
    void line(double x1, double y1, double x2, double y2, int colour);
    void circle(double x, double y, double r);
    void circle(double x, double y, double r, int colour);
    // Angles in radians, 0 = east, counter-clockwise as seen on screen; start = end = 0 (or any
    // equal pair) draws the whole outline. Never filled.
    void arc(double x, double y, double r, int colour, double start, double end);
    // Text with its top-left corner at the current point; afterwards one line lower.
    void print(const QString& text);
    // Shows what has been drawn; never yields.
    void refresh();
    // Closes the painter so that the image may be read or shown (callers do this before yielding).
    void endDrawing();
    int pixel(double x, double y);          // packed colour at a user point (-1 outside)
    int pixelAt(int px, int py);            // packed colour at a logical pixel (-1 outside)

    // ---- image ----
    // The backing image in device pixels, its device pixel ratio set.
    QImage image();
    void setImage(const QImage& img);
    void copyFrom(PictureBox& source, int op);
    void copyFrom(const QImage& source, int op);
    bool saveBmp(const QString& hostPath);
    bool saveJpeg(const QString& hostPath, int quality);

signals:
    // button: 1 left, 2 right, 4 middle (on a move: the buttons held); shift: 1 Shift, 2 Ctrl, 4 Alt.
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);
    void dblClick();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void syncSize(bool askScreen = false);
    double screenRatio() const;
    QPainter& painter();
    void applyShapeMode();
    const QPen& shapePen(int colour);
    DevPoint toDevice(double x, double y) const;
    // The mapping from user units to device pixels, made anew only when the size, the scale or
    // the ratio differ from those it was made for (every shape drawn needs it).
    struct DeviceMap {
        int w = -1, h = -1;
        double dpr = 0, left = 0, top = 0, width = 0, height = 0;
        double perUnit = 0;
        LD sx = 0, sy = 0, cx = 0, cy = 0, halfW = 0, halfH = 0;
    };
    mutable DeviceMap map_;
    const DeviceMap& deviceMap() const;
    void strokeCircle(DevPoint c, LD rp, int colour);
    // A ring of device radii outer and inner (inner <= 0: a disc) centred at the device point c.
    void drawRound(DevPoint c, LD outer, LD inner, int ringColour, bool fillInside, int insideColour);
    // Clips or moves a shape far from the picture or far larger than it; false when nothing of
    // it is left to draw (or when it has already filled the whole picture).
    bool saturate(DevPoint& c, LD& outer, LD& inner, int ringColour, bool fillInside, int insideColour);
    const RoundMasks& cachedRound(double outer, double inner, double fx, double fy);
    // Writes coverage into the image: outside the outer mask nothing changes, between the masks
    // the ring colour, within the inner one the inside colour (or what lies below when unfilled).
    void composite(const RoundMasks& m, int x0, int y0, int ringColour, bool fillInside, int insideColour);
    // Renders the coverage of a painter path (device pixels) over the part of the image it may
    // touch and writes it in `colour` by the draw mode.
    void compositePath(const QPainterPath& path, int colour);
    void strokePath(const QPainterPath& path, int colour);
    QRectF deviceRect() const;

    QImage img_;
    double dpr_ = 1, dprOverride_ = 0;
    bool shapeCache_ = true;
    // Shapes of one size share an entry holding the masks of their sixteen quarter-pixel offsets;
    // the entries last used are remembered, as each atom draws the same few sizes in turn (its
    // disc, highlight, ring and inner disc).
    struct RoundKey {
        double outer, inner;
        bool operator==(const RoundKey&) const = default;
    };
    struct RoundKeyHash {
        std::size_t operator()(const RoundKey& k) const;
    };
    using RoundOffsets = std::array<std::unique_ptr<RoundMasks>, 16>;
    std::unordered_map<RoundKey, RoundOffsets, RoundKeyHash> roundCache_;
    std::size_t roundMasksCached_ = 0;
    static constexpr int kRecentRounds = 8;
    std::array<RoundKey, kRecentRounds> recentKeys_{};
    std::array<RoundOffsets*, kRecentRounds> recentRounds_{};
    int recentNext_ = 0;
    void dropRoundCache();
    std::unique_ptr<QPainter> painter_;
    double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 1, scaleHeight_ = 1;
    bool pixelScale_ = true;
    int backColor_ = 0, foreColor_ = 0, fillColor_ = 0;
    bool repaintAsked_ = false;  // a repaint is due for what was drawn since the last one
    int fillStyle_ = FillTransparent;
    int drawWidth_ = 1, drawStyle_ = PenSolid, drawMode_ = DrawCopyPen;
    double curX_ = 0, curY_ = 0;
    QFont textFont_;
    bool autoRedraw_ = true;
    // pen cache: rebuilt only when colour, width or style change
    QPen pen_;
    int penColour_ = -1, penWidth_ = -1, penStyle_ = -1;
    int modeApplied_ = -1;
};

// ---- free image helpers (host paths; callers map model paths first) ----
bool SaveImageBmp(const QImage& img, const QString& hostPath);
bool SaveImageJpeg(const QImage& img, const QString& hostPath, int quality);
void SetClipboardImage(const QImage& img);
QImage ClipboardImage();
void ClearClipboard();
// Landscape, a blank text line, the image at (0, 0), end of document.
bool PrintImageLandscape(const QImage& img, QPrinter& printer);
// Prints on the default printer, or into the PDF file set by SetPrintToFile (tests).
bool PrintImage(const QImage& img);
void SetPrintToFile(const QString& hostPdfPath);
QString PrintToFile();
// The shift state of mouse and key events as the event handlers number it: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftCode(Qt::KeyboardModifiers m);

} // namespace plat
