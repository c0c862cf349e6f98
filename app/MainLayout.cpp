/*
 * Lays out the main window from one setting, WinSizeLevel: the picture on top, three text rows
 * below it, and the answer labels and buttons at the right. Positions are worked out in twips and
 * turned into pixels only when a widget is placed. Fonts, picture scale and back colour follow,
 * and the window is sized last around the result.
 */
#include "app/MainLayout.h"

#include "model/Globals.h"
#include "model/SettingsState.h"
#include "app/QbForm1.h"

#include "platform/PictureBox.h"
#include "platform/Text.h"

#include <QMenuBar>

#include <algorithm>

namespace qb {

namespace {

// Halves go to the even pixel: 2.5 becomes 2 and 3.5 becomes 4.
int Px(double twips) { return static_cast<int>(plat::RoundHalfEven(twips / TwipsPerPixel)); }

void Place(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

void PaintBack(QWidget* w, int packed)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, plat::PackedToColor(packed));
    // Without auto-fill a child widget would not paint the palette's window colour.
    w->setAutoFillBackground(true);
    w->setPalette(p);
}

} // namespace

void LayoutForm1()
{
    QbForm1* f = Form1();
    if (!f) return;

    const double buttonHeight = 1050;
    // Level 5 gives (25 + 50) * 200 = 15000 twips, so the height is 11550, h is 9840 and t is
    // 13485.
    const double width = (WinSizeLevel * 5.0 + 50.0) * 200.0;
    const double height = width * 0.77;
    // The picture spans the window's client width (the window's borders are not part of it).
    const double picHeight = height - 1710;
    const double h = plat::RoundHalfEven(picHeight);
    const double t = plat::RoundHalfEven(width - 1515);

    f->Picture1->setVisible(true);
    f->Picture1->setGeometry(0, 0, Px(width), Px(picHeight));
    f->Picture1->setPictureSize(Px(width), Px(picHeight));

    Place(f->Label1, 0, h, t, 325);
    Place(f->Label2, 0, h + 325, t, 325);
    Place(f->Text2, 1205, h + 650, t - 1205, 330);
    Place(f->Label6, 0, h + 650, 1205, 330);
    Place(f->Label3, t - 15, h, 855, 325);
    Place(f->Label4, t - 15, h + 325, 855, 325);
    Place(f->Label5, t - 15, h + 650, 855, 325);
    // The buttons stand side by side over the answer labels, to the window's right edge.
    Place(f->Command1, t - 15, h, 820, buttonHeight);
    // The right edge falls at t + 1505, 10 twips inside the width.
    Place(f->Command2, t + 805, h, 700, buttonHeight);

    // Level 3 gives 8 points; from level 5 upwards the size stays at 10.
    const int fontSize = std::min(WinSizeLevel + 5, 10);
    for (QWidget* w : {static_cast<QWidget*>(f->Label1), static_cast<QWidget*>(f->Label2),
                       static_cast<QWidget*>(f->Label3), static_cast<QWidget*>(f->Label4),
                       static_cast<QWidget*>(f->Label5), static_cast<QWidget*>(f->Label6),
                       static_cast<QWidget*>(f->Text2)}) {
        QFont font = w->font();
        font.setPointSize(fontSize);
        w->setFont(font);
    }
    PaintBack(f->Label6, plat::RGB(255, 224, 192));

    // The scale follows the current zoom (PicHalfW/PicHalfH), so the next zoom step starts from
    // what is shown.
    f->Picture1->setScale(-PicHalfW, PicHalfH, PicHalfW, -PicHalfH);
    f->Picture1->setBackColor(PicGreyBack == 0 ? 0 : plat::RGB(128, 128, 128));

    const int clientHeight = Px(h + buttonHeight);
    if (QWidget* c = f->centralWidget()) c->setMinimumSize(Px(width), clientHeight);
    // The menu bar takes its height from the window, so it is added to keep the client area whole.
    f->resize(Px(width), clientHeight + f->menuBar()->sizeHint().height());
}

} // namespace qb
