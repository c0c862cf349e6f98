/*
 * Moves one atom in small steps along x, y or z from a modal window and prints its energy report.
 * A direction button goes through Click, which settles axis and sign and hands over to
 * Frm6MoveAtom; that calls MoveAtomRow, redraws the picture and fills the information page. The
 * atom's table row and number come in through XferVals(1) and XferVals(4), which must be filled
 * before the window is shown and are zeroed when it closes. FormActive(6) is 1 while the window is
 * up.
 */
#include "ui/AtomMinPanel.h"
#include "environment/WindowFit.h"

#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "display/AtomDraw.h"
#include "display/Redisplay.h"
#include "ui/AtomMin.h"
#include "ui/LabelButtons.h"
#include "environment/InfoList.h"
#include "model/Constants.h"
#include "model/Globals.h"
#include "model/Rounding.h"
#include "platform/Text.h"
#include "ui/ToolPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QPainter>

#include <cmath>

namespace qb {

namespace {

// Palette colour 12 (light red) packed as red + 256 x green + 65536 x blue.
constexpr int MarkColour = 12;
// SetAtomColour takes the palette number, DrawAtomCircle the packed value: 255 + 256 x 0 + 65536 x
// 0 is full red.
constexpr int MarkRgb = 255;

// Looks the window up by object name and type, so there is no stored pointer to reset when the
// panel goes; ShowAtomMinPanel clears the name after closing to end the match.
AtomMinPanel* FindAtomMinPanel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QbForm6"))
            if (auto* p = dynamic_cast<AtomMinPanel*>(w))
                return p;
    return nullptr;
}

} // namespace

AtomMinPanel::AtomMinPanel(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("QbForm6"));
    setWindowTitle(QStringLiteral("Minimize Atom Energy"));
    auto* grid = new QGridLayout(this);
    // The compass: +Y up, +X right, z in the middle.
    const struct {
        int n;
        const char* caption;
        int row, col;
    } buttons[] = {{7, "xy", 0, 0},     {8, "", 0, 1},       {1, "xy", 0, 2},    {6, "", 1, 0},
                   {9, "z", 1, 1},      {2, "", 1, 2},       {5, "xy", 2, 0},    {4, "", 2, 1},
                   {3, "xy", 2, 2},     {11, "--", 4, 0},    {12, "+", 4, 2},    {13, ".100", 5, 0},
                   {14, ".010", 5, 1},  {15, ".001", 5, 2},  {16, "EXIT", 6, 1}};
    // The number n is both the key in buttons_ and the value Click switches on, so a new button
    // needs a case there as well.
    for (const auto& b : buttons) {
        auto* l = new PanelButton(QString::fromLatin1(b.caption), this);
        l->setObjectName(QStringLiteral("Label%1").arg(b.n));
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumSize(36, 24);
        l->setStyleSheet(UnlitStyle);
        const int n = b.n;
        l->clicked = [this, n] { Click(n); };
        buttons_[n] = l;
        grid->addWidget(l, b.row, b.col);
    }
    auto* unit = new QLabel(QStringLiteral("Motion Unit"), this);
    unit->setObjectName(QStringLiteral("Label10"));
    unit->setAlignment(Qt::AlignCenter);
    grid->addWidget(unit, 3, 0, 1, 3);
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("Label17"));
    caption->setAlignment(Qt::AlignCenter);
    grid->addWidget(caption, 7, 0, 1, 3);
    // Key 17 is the caption, not a button; Click has no case for it.
    buttons_[17] = caption;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(12);
    adjustSize();
    // Load: every button unlit, then ".100" and "+".
    Click(13);
    // Comes after the step size, because the sign is applied to the step already set.
    Click(12);
}

AtomMinPanel::~AtomMinPanel()
{
    // Covers a panel destroyed without a close event; closeEvent clears the same flag.
    if (FormActive.InBounds(6))
        FormActive(6) = 0;
}

QLabel* AtomMinPanel::Button(int n) const
{
    const auto it = buttons_.find(n);
    return it == buttons_.end() ? nullptr : it->second;
}

// Buttons first to last act as one radio group: n is lit and the others unlit.
void AtomMinPanel::Light(int first, int last, int n)
{
    for (int k = first; k <= last; ++k)
        if (QLabel* b = Button(k))
            b->setStyleSheet(k == n ? LitStyle : UnlitStyle);
}

void AtomMinPanel::paintEvent(QPaintEvent* e)
{
    QDialog::paintEvent(e);
    // Line1 to Line8: the compass from the z button out to each direction button.
    QPainter painter(this);
    // Children paint over their parent, so the lines run beneath the buttons and show in the gaps
    // left by the grid spacing. Button is not tested for null here: the constructor has made 1 to
    // 9.
    const QPoint centre = Button(9)->geometry().center();
    for (int n = 1; n <= 8; ++n)
        painter.drawLine(centre, Button(n)->geometry().center());
}

void AtomMinPanel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActive(6) = 1;
    row = static_cast<int>(XferVals(1));
    atom = static_cast<int>(XferVals(4));
    // Step 0 makes the first Frm6MoveAtom an evaluation only, so the opening report describes the
    // atom where it stands; the step then returns to .100.
    step = 0;
    axis = QStringLiteral("X");
    // The atom by its own number: its table row differs from it in molecule B.
    Button(17)->setText(QStringLiteral("Atom -") + NumToStr(atom));
    Frm6MoveAtom(0);
}

// With show 1 the atom is moved but neither redrawn nor reported, which lets a diagonal click make
// its first half silently.
void AtomMinPanel::Frm6MoveAtom(int show)
{
    int colour = MarkColour;
    SetAtomColour(0, 0, colour);
    const double e = MoveAtomRow(row, step, axis);
    if (show != 1) {
        ReDisplay();
        // The rings are drawn after ReDisplay so that they lie on the fresh picture. They take the
        // atom number, while MoveAtomRow takes the table row.
        if (atom > 0) {
            DrawAtomCircle(atom, 0.1, MarkRgb);
            DrawAtomCircle(atom, 0.2, MarkRgb);
        }
        PrintInfoPage(AtomReportLines(e));
        ++reports;
    }
    // A zero step would leave later direction clicks without effect, so .100 is chosen again.
    // Click(13) sets the step without moving, so this cannot recurse.
    if (step == 0)
        Click(13);
}

// The direction decides the sign, whatever was lit before: with step 0.01 a click to the left
// gives -0.01 and lights "--". Taking fabs first keeps a step that is already negative from
// flipping back to plus.
void AtomMinPanel::Move(double sign, const QString& dir, int show)
{
    Light(11, 12, sign > 0 ? 12 : 11);
    step = sign * std::fabs(step);
    axis = dir;
    Frm6MoveAtom(show);
}

void AtomMinPanel::Click(int n)
{
    if (n >= 1 && n <= 9)
        Light(1, 9, n);
    switch (n) {
    case 1:
        // A diagonal is two full steps, X silently and then Y with the report: at .100 the atom
        // goes 0.1 along each axis, about 0.141 in all, for one report.
        Move(1, QStringLiteral("X"), 1);
        Move(1, QStringLiteral("Y"), 0);
        break;
    case 2:
        Move(1, QStringLiteral("X"), 0);
        break;
    case 3:
        Move(1, QStringLiteral("X"), 1);
        Move(-1, QStringLiteral("Y"), 0);
        break;
    case 4:
        Move(-1, QStringLiteral("Y"), 0);
        break;
    case 5:
        Move(-1, QStringLiteral("X"), 1);
        Move(-1, QStringLiteral("Y"), 0);
        break;
    case 6:
        Move(-1, QStringLiteral("X"), 0);
        break;
    case 7:
        Move(-1, QStringLiteral("X"), 1);
        Move(1, QStringLiteral("Y"), 0);
        break;
    case 8:
        Move(1, QStringLiteral("Y"), 0);
        break;
    case 9:
        // Z has a single button, so the sign is that of step as it stands.
        axis = QStringLiteral("Z");
        Frm6MoveAtom(0);
        break;
    case 11:
        Light(11, 12, 11);
        step = -std::fabs(step);
        break;
    case 12:
        Light(11, 12, 12);
        step = std::fabs(step);
        break;
    case 13:
    case 14:
    case 15:
        Light(13, 15, n);
        step = plat::Val(Button(n)->text());
        break;
    case 16:
        close();
        break;
    default:
        break;
    }
}

void AtomMinPanel::closeEvent(QCloseEvent* e)
{
    // EXIT and the close box end the window alike.
    if (!closing_) {
        // Set first, since closing the dialog below may bring control back here and the clean-up
        // must run once.
        closing_ = true;
        XferVals(1) = 0;
        XferVals(2) = 0;
        XferVals(3) = 0;
        XferVals(4) = 0;
        ReDisplay();
        EnableMenus();
        SetCtlText(IOCtl::Command1, ContinueStr);
        UnloadInfoPage();
    }
    FormActive(6) = 0;
    QDialog::closeEvent(e);
    done(0);
}

AtomMinPanel* AtomMinPanelWindow() { return FindAtomMinPanel(); }

void ShowAtomMinPanel()
{
    QWidget* anchor = IOWidget(IOCtl::Label1);
    // Lives on the stack: exec blocks until the window has closed, and the panel is destroyed when
    // this function ends. Without an anchor there is no parent, and the placing is skipped.
    AtomMinPanel panel(anchor ? anchor->window() : nullptr);
    if (QWidget* main = panel.parentWidget()) {
        // Beside the main window, below the panels that stand at its corner.
        const QRect m = main->frameGeometry();
        // right() is the last column inside the frame: with a left edge of 0 and a width of 800 it
        // is 799, so the panel starts at 801 and one pixel stays free.
        QPoint at(m.right() + 2, m.top());
        // Stepping below one window can land in another that the inner loop has already passed,
        // hence the repeats. After four passes the spot is taken even if still covered.
        for (int pass = 0; pass < 4; ++pass)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != &panel && w->isVisible() && w->frameGeometry().contains(at))
                    at = w->frameGeometry().bottomLeft() + QPoint(0, 2);
        PlaceOnScreen(&panel, at);
    }
    panel.exec();
    panel.setObjectName(QString());
}

void MinAtomManualCommand()
{
    MinAtomManual({.showPage = [](const QString& caption) { ShowInfoPage(caption); },
                   .runWindow = [] { ShowAtomMinPanel(); },
                   .unloadPage = [] { UnloadInfoPage(); }});
}

} // namespace qb
