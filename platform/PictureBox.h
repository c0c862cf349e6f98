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
#include <QFont>
#include <QImage>
#include <QPen>
#include <QString>
#include <QWidget>

#include <memory>

class QPainter;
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

    // ---- size and user scale ----
    // Resizes widget and backing image (pixels). Drawing calls also follow the widget's size.
    void setPictureSize(int w, int h);
    int pixelWidth() const;
    int pixelHeight() const;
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
    int pixel(double x, double y);          // packed colour at a user point
    int pixelAt(int px, int py);            // packed colour at a pixel

    // ---- image ----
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
    void syncSize();
    QPainter& painter();
    void applyShapeMode();
    const QPen& shapePen(int colour);
    void strokeCircle(QPainter& p, const QPointF& c, double rp, int colour);
    void fillRound(const QPointF& c, double outer, double inner, int ringColour, bool fillInside, int insideColour);

    QImage img_;
    std::unique_ptr<QPainter> painter_;
    double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 1, scaleHeight_ = 1;
    bool pixelScale_ = true;
    int backColor_ = 0, foreColor_ = 0, fillColor_ = 0;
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
