#include "harness/MainWindowView.h"

#include "app/QbForm1.h"
#include "display/Picking.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "platform/PictureBox.h"

#include <QApplication>
#include <QEvent>

#include <cmath>

namespace qtest {

QString PromptLine(int line)
{
    const qb::QbForm1* f = qb::Form1();
    if (!f) return {};
    if (line == 1) return f->Label1 ? f->Label1->text() : QString();
    if (line == 2) return f->Label2 ? f->Label2->text() : QString();
    return {};
}

QStringList AnswerLabels()
{
    const qb::QbForm1* f = qb::Form1();
    if (!f) return {};
    QStringList out;
    for (const QLabel* l : {static_cast<QLabel*>(f->Label3), static_cast<QLabel*>(f->Label4),
                            static_cast<QLabel*>(f->Label5)})
        out << (l ? l->text() : QString());
    return out;
}

QString IOBoxText()
{
    const qb::QbForm1* f = qb::Form1();
    return f && f->Text2 ? f->Text2->text() : QString();
}

QImage PictureImage()
{
    qb::QbForm1* f = qb::Form1();
    return f && f->Picture1 ? f->Picture1->image() : QImage();
}

namespace {

// Keeps the image each paint of the picture puts on the screen.
class ShownPicture : public QObject {
public:
    explicit ShownPicture(plat::PictureBox* pic) : QObject(pic) { pic->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) shown = static_cast<plat::PictureBox*>(watched)->image();
        return false;
    }
    QImage shown;
};

ShownPicture* Watcher(plat::PictureBox& pic) { return pic.findChild<ShownPicture*>(QString(), Qt::FindDirectChildrenOnly); }

// A user's event loop runs between the drawing and the look: the repaints asked for are done.
void LetThePictureRepaint(plat::PictureBox& pic)
{
    if (Watcher(pic)) QApplication::processEvents();
}

// The packed colour at a logical pixel as the user sees it (watched) or as drawn.
int PixelSeen(plat::PictureBox& pic, int px, int py)
{
    const ShownPicture* w = Watcher(pic);
    if (!w) return pic.pixelAt(px, py);
    const QImage& img = w->shown;
    const double dpr = img.devicePixelRatio() > 0 ? img.devicePixelRatio() : 1.0;
    const int dx = static_cast<int>(std::floor((px + 0.5) * dpr)), dy = static_cast<int>(std::floor((py + 0.5) * dpr));
    if (img.isNull() || dx < 0 || dy < 0 || dx >= img.width() || dy >= img.height()) return -1;
    const QColor c(img.pixel(dx, dy));
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

// Drawing is smoothed: a line's pixels blend its colour with what lies under it.
bool Near(int packed, int colour)
{
    if (packed < 0) return false;
    for (int shift : {0, 8, 16})
        if (std::abs(((packed >> shift) & 0xFF) - ((colour >> shift) & 0xFF)) > 110) return false;
    return true;
}

} // namespace

void WatchShownPicture()
{
    qb::QbForm1* f = qb::Form1();
    if (f && f->Picture1 && !Watcher(*f->Picture1)) new ShownPicture(f->Picture1);
}

namespace {

// Calls look(seen colour, picture) for each logical pixel of the disc of the radius (in model
// units) about the model point; false when there is no picture to look at.
template <class Look>
bool LookInDisc(double x, double y, double radius, Look look)
{
    qb::QbForm1* f = qb::Form1();
    if (!f || !f->Picture1) return false;
    plat::PictureBox& pic = *f->Picture1;
    LetThePictureRepaint(pic);
    const QPointF c = pic.toPixel(x, y);
    const double r = radius * pic.pixelsPerUnit();
    for (int py = static_cast<int>(c.y() - r); py <= static_cast<int>(c.y() + r) + 1; ++py)
        for (int px = static_cast<int>(c.x() - r); px <= static_cast<int>(c.x() + r) + 1; ++px)
            if ((px - c.x()) * (px - c.x()) + (py - c.y()) * (py - c.y()) <= r * r) look(PixelSeen(pic, px, py), pic);
    return true;
}

} // namespace

int PixelsNear(double x, double y, double radius, int colour)
{
    int n = 0;
    LookInDisc(x, y, radius, [&](int seen, const plat::PictureBox&) {
        if (Near(seen, colour)) ++n;
    });
    return n;
}

double CoveredNear(double x, double y, double radius)
{
    int all = 0, covered = 0;
    LookInDisc(x, y, radius, [&](int seen, const plat::PictureBox& pic) {
        ++all;
        if (seen != -1 && seen != pic.backColor()) ++covered;
    });
    return all > 0 ? static_cast<double>(covered) / all : 0;
}

int PickMarkPixels(int atom)
{
    if (atom < 1 || atom > qb::NumAtoms) return 0;
    const double ring = 0.005 + qb::AtomRadScale * qb::DispRad(atom) + 0.145;
    return PixelsNear(qb::AtomX(atom), qb::AtomY(atom), ring + 0.05, qb::PickMarkColour());
}

double PicturePixelsPerUnit()
{
    qb::QbForm1* f = qb::Form1();
    return f && f->Picture1 ? f->Picture1->pixelsPerUnit() : 0;
}

} // namespace qtest
