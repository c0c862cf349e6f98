/*
 * Runs the floating window that rotates and translates the loaded molecules. Its labels send their
 * mouse events to eventFilter, which starts or ends a held direction or calls a click method.
 * These change the state in DisplaySt().Panel, and PrepMoveStep passes it to the move routine
 * through the shared CmdArgs and XferVals. A held direction steps at once and then repeats by
 * timer. Loading pushes a command, which ExitClick takes off again. Prompts and redraws can
 * destroy the panel while its own code runs, hence the QPointer tests after them.
 */
#include "ui/MovementPanel.h"
#include "environment/WindowFit.h"
#include "ui/SubStructure.h"

#include "analysis/Measure.h"
#include "analysis/PartialBonds.h"
#include "construct/Construction.h"
#include "dialogue/Answers.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "display/AtomDraw.h"
#include "display/ImageExport.h"
#include "display/Layout.h"
#include "display/Redisplay.h"
#include "display/Rotate.h"
#include "display/Scale.h"
#include "energy/Energy.h"
#include "model/Globals.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/UiEvents.h"
#include "model/SettingsState.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace qb {

namespace {

// The state lives outside the widget, so a reference to it stays usable after the panel has been
// destroyed. Form_Load resets it for each new panel.
DisplayState::MovementPanel& P() { return DisplaySt().Panel; }
VbArray<int>& Flags() { return DisplaySt().Panel.ButtonFlags; }

constexpr int kSelected = Rgb(0, 255, 0);
constexpr int kUnselected = Rgb(255, 224, 192);
constexpr int kMoving = Rgb(192, 255, 192);
constexpr int kStatic = Rgb(255, 192, 192);  // also an idle "Pivot" or "Focus"
constexpr int kContinuous = Rgb(255, 255, 0);
constexpr int kStepwise = Rgb(255, 128, 0);
constexpr int kStrainMeasure = Rgb(255, 128, 0);
constexpr int kMeasure = Rgb(0, 255, 0);
constexpr int kCapturing = Rgb(255, 255, 0);
constexpr int kCaptureIdle = Rgb(128, 255, 128);

constexpr int kMoveWidthTwips = 3435;
constexpr int kPadLabel = 33;
constexpr int kUnitField = 29;  // the flag of the unit field Text2

// Height does more than size the control: a label higher than 300 twips also gets word wrap, so
// "Strain Energy" at 420 may break over two lines and "Rotate" at 300 may not.
struct MoveControl {
    int label;  // Label<n>; 0 for Text1, -1 for Text2
    const char* caption;
    int left, top, width, height;  // twips
};

// Places and captions of the panel's controls.
constexpr MoveControl kMoveControls[] = {
    {29, "Motion Mode", 120, 120, 3135, 300},
    {15, "xy", 480, 480, 480, 480},
    {16, "Y", 1440, 480, 480, 480},
    {9, "yx", 2400, 480, 480, 480},
    {18, "Z", 120, 1320, 420, 480},
    {14, "X", 600, 1320, 420, 480},
    {10, "X", 2400, 1320, 420, 480},
    {19, "Z", 2880, 1320, 420, 480},
    {13, "xy", 480, 2280, 480, 420},
    {12, "Y", 1440, 2280, 480, 420},
    {11, "yx", 2400, 2280, 480, 420},
    {kPadLabel, "", 1080, 960, 1215, 1215},
    {2, "Translate", 120, 2760, 1560, 300},
    {1, "Rotate", 120, 3120, 1560, 300},
    {27, "", 1800, 2760, 1455, 300},
    {26, "", 1800, 3120, 1455, 300},
    {30, "Motion Unit", 120, 3480, 1560, 240},
    {17, "Strain Energy", 1800, 3480, 1455, 420},
    {5, ".01", 120, 3720, 330, 240},
    {6, ".1", 480, 3720, 330, 240},
    {7, ".5", 840, 3720, 330, 240},
    {8, "1", 1200, 3720, 330, 240},
    {28, "5", 120, 3960, 330, 300},
    {-1, "", 480, 3960, 690, 300},
    {4, "10", 1200, 3960, 450, 300},
    {20, "A", 1800, 3960, 330, 300},
    {22, "A+B", 2160, 3960, 690, 300},
    {21, "B", 2880, 3960, 375, 300},
    {3, "Pivot", 120, 4320, 690, 300},
    {0, "", 840, 4320, 900, 300},
    {31, "", 1800, 4320, 1455, 300},
    {32, "Focus", 1200, 4680, 900, 300},
    {23, "Jump", 120, 4800, 900, 300},
    {25, "Query", 2280, 4800, 975, 300},
    {34, "cap pix", 1200, 5040, 900, 300},
    {24, "E X I T", 120, 5400, 3135, 360},
};

// The hover texts of the buttons that are not direction buttons.
constexpr std::pair<int, const char*> kHoverTexts[] = {
    {1, "Rotate"},
    {2, "Translate"},
    {3, "Select the Pivot atom"},
    {17, "Refresh Structure/Energy Data"},
    {20, "Focus on Molecule A"},
    {21, "Focus on Molecule B"},
    {22, "Focus on both Molecules"},
    {23, "Hop to Target"},
    {24, "Terminate this routine"},
    {25, "Toggle Strain Measure"},
    {26, "Stepwise Motion"},
    {27, "Continuous Motion"},
    {32, "Focus on Pivot Atom"},
    {33, "Drag Cursor to Move"},
    {34, "Capture Image (BMP)"},
};

// The sign is applied by OneStep to the size of the current unit, so the table holds directions
// and no amounts.
struct MoveStep {
    char rotAxis, transAxis;
    int sign;
};

// What a direction button does: one or two steps, each with its axis when rotating and when
// translating.
struct MoveDirection {
    int label;
    const char* word;
    MoveStep first;
    MoveStep second;  // rotAxis 0: none
};

// Right and up are positive when translating; a diagonal is its two single directions in turn.
// Up-Right, for example, translates along X and then Y, or rotates about Y and then X, both with
// sign +1.
constexpr MoveDirection kDirections[] = {
    {9, "Up-Right", {'Y', 'X', +1}, {'X', 'Y', +1}},
    {10, "Right", {'Y', 'X', +1}, {0, 0, 0}},
    {11, "Down-Right", {'Y', 'X', +1}, {'X', 'Y', -1}},
    {12, "Down", {'X', 'Y', -1}, {0, 0, 0}},
    {13, "Down-Left", {'Y', 'X', -1}, {'X', 'Y', -1}},
    {14, "Left", {'Y', 'X', -1}, {0, 0, 0}},
    {15, "Up-Left", {'Y', 'X', -1}, {'X', 'Y', +1}},
    {16, "Up", {'X', 'Y', +1}, {0, 0, 0}},
    {18, "Out", {'Z', 'Z', +1}, {0, 0, 0}},
    {19, "In", {'Z', 'Z', -1}, {0, 0, 0}},
};

// A null result also serves as the test for "not a direction button" in the event filter and in
// DirectionDown.
const MoveDirection* DirectionOf(int label)
{
    for (const MoveDirection& d : kDirections)
        if (d.label == label) return &d;
    return nullptr;
}

// The result indexes CentrePt and Elaborated and, added to 19, gives the focus button. Any name
// other than "B" and "A_+_B" counts as molecule A.
int PanelMolIndex(const QString& name)
{
    if (name == QLatin1String("B")) return 2;
    if (name == QLatin1String("A_+_B")) return 3;
    return 1;
}

// Mouse positions come in pixels, while the drag pad's remembered position is kept in twips, like
// the control table.
int Twips(int px) { return px * TwipsPerPixel; }

// A QPointer turns null by itself when the window is destroyed, so Form5 never hands out a deleted
// panel.
QPointer<QWidget>& MovePanelWindow() { return DisplaySt().movementPanel; }

} // namespace

QbForm5::QbForm5(QWidget* owner) : QWidget(nullptr, Qt::Tool), owner_(owner)
{
    // The main window owns the panel without being its parent: the error report's restart
    // replaces the main window from inside a prompt or a redraw that a panel routine is running,
    // and the panel must outlive that routine. It leaves later, without an EXIT of its own (the
    // restart has emptied the command stack already).
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] {
            // Setting exiting_ keeps closeEvent and changeEvent from running ExitClick or
            // Form_Activate on a panel that has lost its owner. The deletion is deferred so that a
            // routine of the panel still on the call stack can return first.
            orphaned_ = exiting_ = true;
            HoldTimer->stop();
            hide();
            deleteLater();
        });
    setObjectName(QStringLiteral("QbForm5"));
    setWindowTitle(QStringLiteral("Molecular Movements"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    setFocusPolicy(Qt::StrongFocus);
    // Moves over the background without a button matter too (a second molecule joins the focus).
    setMouseTracking(true);
    for (const MoveControl& c : kMoveControls) {
        const QRect place(Pixels(c.left), Pixels(c.top), Pixels(c.width), Pixels(c.height));
        if (c.label <= 0) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(c.label == 0 ? QStringLiteral("Text1") : QStringLiteral("Text2"));
            edit->setGeometry(place);
            (c.label == 0 ? Text1 : Text2) = edit;
            continue;
        }
        // Passing the panel as parent also makes it the label's event filter, through which all
        // the buttons work.
        buttons_.Add(this, c.label, QString::fromLatin1(c.caption), place, c.height > 300);
    }
    Text2->installEventFilter(this);
    // The user's own typing: a pivot number under "MVPIV", taken once it is complete (Enter or
    // leaving the box), so that numbers of more than one digit can be typed; a new free unit.
    connect(Text1, &QLineEdit::editingFinished, this, [this] { PivotTextChanged(); });
    // Signals that the user's typing raises and setText does not, so the code can fill the field
    // without selecting the free unit.
    connect(Text2, &QLineEdit::textEdited, this, [this] { UnitClick(0); });
    HoldTimer = new QTimer(this);
    HoldTimer->setObjectName(QStringLiteral("HoldTimer"));
    // Single shot, because HoldStep starts it again after each step: a slow redraw then cannot
    // pile up steps.
    HoldTimer->setSingleShot(true);
    connect(HoldTimer, &QTimer::timeout, this, [this] { HoldTick(); });
    setFixedSize(Pixels(kMoveWidthTwips), Pixels(5900));
}

QbForm5::~QbForm5()
{
    // Clears the mark for a panel that goes without ExitClick as well, as when its owner is
    // destroyed. The bounds are tested first because the array may not reach 5 by then.
    if (FormActive.InBounds(5)) FormActive(5) = 0;
}

QLabel* QbForm5::Label(int n) const { return buttons_.Label(n); }

int QbForm5::BackColour(int label) const { return buttons_.BackColour(label); }

void QbForm5::Paint(int label, int rgb)
{
    // Number 29 stands for the unit field Text2 here, not for the title Label29. Other numbers go
    // to the label of that number.
    buttons_.Paint(label == kUnitField ? static_cast<QWidget*>(Text2) : Label(label), label, rgb);
}

// ---- Painting the groups: a flag of 1 shows its button selected; the group then returns to 0.

void QbForm5::ShowMoveType()
{
    // Since each flag is cleared once painted, a caller sets one flag to 1 and calls this: with
    // flag 1 set, "Rotate" turns green, "Translate" turns pale, and both flags are 0 again.
    for (int n : {1, 2}) {
        Paint(n, Flags()(n) == 1 ? kSelected : kUnselected);
        Flags()(n) = 0;
    }
}

void QbForm5::ShowZButtons()
{
    for (int n : {18, 19}) {
        Paint(n, Flags()(n) == 1 ? kSelected : kUnselected);
        Flags()(n) = 0;
    }
}

void QbForm5::ShowFocusMol()
{
    for (int n : {20, 21, 22}) {
        Paint(n, Flags()(n) == 1 ? kSelected : kUnselected);
        Flags()(n) = 0;
    }
}

void QbForm5::ShowMotionUnit()
{
    for (int n : {4, 5, 6, 7, 8, 28, kUnitField}) {
        Paint(n, Flags()(n) == 1 ? kSelected : kUnselected);
        Flags()(n) = 0;
    }
}

void QbForm5::ShowDirButtons()
{
    // A flag of 2, left by DirectionDown to remember the last direction, is painted as unselected
    // and cleared too. DirectionDown must therefore set it after this call.
    for (int n = 9; n <= 16; ++n) {
        Paint(n, Flags()(n) == 1 ? kSelected : kUnselected);
        Flags()(n) = 0;
    }
}

void QbForm5::PivotIdle()
{
    Paint(3, kStatic);
}

// ---- Load, start and activation

void QbForm5::Form_Load()
{
    DisplayState::MovementPanel& p = P();
    // The reset comes first, as the values stored below would otherwise be lost. It also clears
    // the button flags, which are part of the same state.
    p = DisplayState::MovementPanel();
    p.MenusOnAtLoad = MenusOn;
    // Must be read before "MVMNT" is pushed, while the calling command is still the current one.
    // The empty command is excluded separately because every string contains the empty one.
    p.OpenedInDock = !CurCmd.isEmpty() && QStringLiteral("DOCKLinkFRLnkT").contains(CurCmd) ? 1 : 0;
    UpdateCmdStack(1, QStringLiteral("MVMNT"));
    // Beside the main window at its top for the display letter "o", inside its right edge for "i".
    if (QWidget* main = owner_.data()) {
        const QRect m = main->frameGeometry();
        const QString where = DispMode(2).right(1);
        if (where == QLatin1String("o"))
            PlaceOnScreen(this, QPoint(m.x() + m.width() + std::max(1, Pixels(WinGap)), m.y()), main);
        else if (where == QLatin1String("i"))
            PlaceOnScreen(this, QPoint(m.x() + m.width() - Pixels(kMoveWidthTwips), m.y()), main);
    }
    p.PadPrevX = 660;
    p.PadPrevY = 540;
    {
        const QSignalBlocker b1(Text1), b2(Text2);
        Text1->setText(QStringLiteral("0"));
        Text2->setText(QStringLiteral("45"));
    }
    // A panel shown for a sub-structure hit pivots on the hit's second atom.
    if (SubStrMode.size() > 1 && SubStrMatch.InBounds(2) && SubStrMatch(2) > 0 && SubStrMatch(2) <= NumAtoms) {
        const QSignalBlocker b(Text1);
        Text1->setText(QStringLiteral(" ") + LngStr(SubStrMatch(2)));
        // Marks the pivot as chosen, which keeps FocusClick from putting the centre point in its
        // place.
        p.PivotChosen = 1;
    }
    // EXIT stays disabled until the first FocusClick, reached through QueryClick during the start,
    // enables it.
    Label(24)->setEnabled(false);
    // All flags are 0 at this point, so these calls give the buttons their unselected colour.
    ShowMoveType();
    ShowZButtons();
    ShowFocusMol();
    ShowMotionUnit();
    ShowDirButtons();
    PivotIdle();
    Paint(32, kStatic);
    Paint(34, kCaptureIdle);
    // Compared in mouseMoveEvent to notice that the number of molecules has changed while the
    // panel is open.
    p.MolCountAtLoad = NumMols;
    Label(34)->setText(ImageAsBMP == 1 ? QStringLiteral("BMP PIX") : QStringLiteral("JPG PIX"));
    Label(17)->setText((DelocEngOn == 1 ? QStringLiteral("Molec. Energy") : QStringLiteral("Strain Energy"))
                       + QStringLiteral(" (") + EngUnitText.trimmed() + QStringLiteral(")"));
    if (p.PanelStarted != Yea) StartFrm5();
}

void QbForm5::StartFrm5()
{
    // A prompt below may end in the error report, whose restart unloads the panel with the main
    // window: after each one the panel goes on only while it still exists.
    QPointer<QbForm5> self(this);
    DisplayState::MovementPanel& p = P();
    Label(31)->clear();
    p.PadThreshold = 1.0;
    p.PadDeadZone = 10;
    p.HoldWait = 10;
    const bool two = NumMols > 1;
    Label(21)->setVisible(two);
    Label(22)->setVisible(two);
    QString name = two ? QStringLiteral("A_+_B") : QStringLiteral("A");
    {
        const QSignalBlocker b(Text2);
        // The free unit grows with the number of atoms: 20 atoms give 0.6 and 100 atoms give 1. It
        // replaces the value set at load, and UnitClick below reads it back as the step size.
        Text2->setText(NumToStr((NumAtoms + 100) * 0.005).trimmed());
    }
    UnitClick(0);
    p.StepSize = -std::fabs(p.StepSize);
    // ShowMotionState flips the flag, so setting 1 first makes the panel start as "Static" with
    // the flag at 0.
    Flags()(26) = 1;
    ShowMotionState();
    if (TSBond.InBounds(3, 0, 0) && TSBond(3, 0, 0) == 1) OneElecBondAsk();
    if (!self || Gone()) return;
    MolPairEnergies(1);
    QueryClick();
    if (!self || Gone()) return;
    ReDisplay(name);
    if (!self || Gone()) return;
    // MotionMode toggles, so Nay set here becomes Yea, and the start leaves ContinuousOn switched
    // on.
    p.ContinuousOn = Nay;
    MotionMode();
    NonBondMol.clear();
    PrepMoveStep();
    if (BeginnerMode == Yea)
        Ask({.line1 = QStringLiteral("If the Main Menu is disabled (grayed-out) when the MOVEMENT window is displayed,"),
             .line2 = QStringLiteral("then EXIT from the MOVEMENT window before accessing the other Main Menu options.")});
    if (!self || Gone()) return;
    // Set last: as long as this is not Yea, Form_Activate runs the start again.
    p.PanelStarted = Yea;
    if (BeginnerMode == Yea)
        SetCtlText(IOCtl::Label1, QStringLiteral("Measure/Move/translate/rotate the structure(s)") + Blank4Str + ClickOKStr);
    else
        Command2Click();
}

void QbForm5::Form_Activate()
{
    FormActive(5) = 1;
    if (NumMols >= 1 && MolFile.InBounds(NumMols) && MolFile(NumMols).contains(QLatin1String("xxs"), Qt::CaseInsensitive))
        XrayAutoLog = QStringLiteral("AUTO");
    // Coming back to the panel while it waits for a pivot drops the wait and makes "Jump" and
    // "Query" usable again. PanelPivotPicked therefore takes its atom before it activates the
    // window.
    if (CurCmd == QLatin1String("MVPIV")) {
        UpdateCmdStack(2, QStringLiteral("MVMNT"));
        Label(23)->setEnabled(true);
        Label(25)->setEnabled(true);
        PivotIdle();
    }
    Label(29)->setText(CurCmd);
    if (P().PanelStarted != Yea) {
        QPointer<QbForm5> self(this);
        StartFrm5();
        if (!self || Gone()) return;
    }
    // Comes after the start, which makes button B visible for two molecules. For a pair opened
    // from docking, A+B is then the one focus button left.
    if (NumMols == 2 && P().OpenedInDock == 1) {
        Label(20)->setVisible(false);
        Label(21)->setVisible(false);
    }
}

// ---- Motion mode and state

void QbForm5::MotionMode()
{
    DisplayState::MovementPanel& p = P();
    const bool continuous = p.ContinuousOn != Yea;
    p.ContinuousOn = continuous ? Yea : Nay;
    for (int n : {29, kPadLabel}) Paint(n, continuous ? kContinuous : kStepwise);
    // The flag decides the caption and the unit, and SetLabels reads it later: 1 is continuous
    // with the free unit from Text2, 0 is stepwise with the "5" button.
    if (Flags()(27) == 0) {
        Flags()(27) = 1;
        Label(27)->setText(QStringLiteral("Continuous"));
        Paint(27, kContinuous);
        UnitClick(0);
    } else {
        Flags()(27) = 0;
        Label(27)->setText(QStringLiteral("Stepwise"));
        Paint(27, kStepwise);
        UnitClick(28);
    }
}

void QbForm5::ShowMotionState()
{
    // A toggle: callers first set flag 26 to the opposite of what they want. From 0 it goes to 1
    // and "Moving", from 1 to 0 and "Static". After the call, 1 means that motion is on.
    const bool moving = Flags()(26) == 0;
    Flags()(26) = moving ? 1 : 0;
    Label(26)->setText(moving ? QStringLiteral("Moving") : QStringLiteral("Static"));
    Paint(26, moving ? kMoving : kStatic);
}

void QbForm5::SetLabels()
{
    Flags()(26) = 0;
    // Stepwise, the label shows "Moving" for a moment and ends as "Static" with flag 26 at 0, so
    // HoldStep makes one step and does not start the timer. In continuous mode the single call
    // below leaves the flag at 1, and the steps repeat.
    if (Flags()(27) == 0) {
        ShowMotionState();
        plat::PauseMs(P().HoldWait);
        Flags()(26) = 1;
    }
    ShowMotionState();
}

void QbForm5::StateClick()
{
    // While moving, the click sets the flag to 0, and the next HoldTick stops the timer. While
    // static, it resumes the direction that DirectionDown marked with 2, without a button being
    // held.
    if (Flags()(26) != 0) {
        ShowMotionState();
        return;
    }
    for (int n = 9; n <= 16; ++n)
        if (Flags()(n) == 2) {
            DirectionDown(n);
            return;
        }
}

void QbForm5::BackgroundClick()
{
    Flags()(26) = 1;
    ShowMotionState();
    // Clearing the axis and repainting the direction buttons also removes the mark of 2, so
    // StateClick finds nothing to resume.
    P().MoveAxis.clear();
    ShowDirButtons();
}

// ---- Move type and unit

void QbForm5::MoveTypeClick(const QString& type)
{
    const bool rotate = type == QLatin1String("R");
    Flags()(rotate ? 1 : 2) = 1;
    ShowMoveType();
    // Buttons 18 and 19 share their place between the two move types: they turn about Z when
    // rotating and move along Z when translating.
    Label(18)->setText(rotate ? QStringLiteral("R-") : QStringLiteral("Z-"));
    Label(19)->setText(rotate ? QStringLiteral("R+") : QStringLiteral("Z+"));
    P().MoveType = rotate ? QStringLiteral("R") : QStringLiteral("T");
}

void QbForm5::UnitClick(int label)
{
    const int flag = label == 0 ? kUnitField : label;
    Flags()(flag) = 1;
    ShowMotionUnit();
    // The text of the button is its value, so a changed caption changes the step. The sign of the
    // last direction is lost here, and OneStep sets it again.
    P().StepSize = plat::Val(label == 0 ? Text2->text() : Label(label)->text());
}

// ---- Steps

QString QbForm5::TransRotStr() const
{
    return P().MoveType == QLatin1String("T") ? QStringLiteral("Translate") : QStringLiteral("Rotate");
}

void QbForm5::RefStr(const QString& name)
{
    DisplayState::MovementPanel& p = P();
    const int k = PanelMolIndex(name);
    // A pivot that is already this molecule's centre point is kept. Otherwise the number in Text1
    // decides, and for 0 StrExtents has to run before the centre point is read.
    if (p.PivotAtom != CentrePt(k)) {
        p.PivotAtom = plat::CLng(plat::Val(Text1->text()));
        // A number that names no atom leaves the centre point as the pivot.
        if (p.PivotAtom < 1 || p.PivotAtom > NumAtoms) p.PivotAtom = 0;
        if (p.PivotAtom == 0) {
            StrExtents(name, 0);
            p.PivotAtom = CentrePt(k);
        }
    }
    {
        // The text is written by the code, not by the user, so the field's signals are held back.
        const QSignalBlocker b(Text1);
        Text1->setText(p.PivotAtom == CentrePt(k) ? QStringLiteral("C.o.M.") : QStringLiteral(" ") + LngStr(p.PivotAtom));
    }
    int colour = 72;
    SetAtomColour(1, 0, colour);
    DrawAtomCircle(p.PivotAtom, 0.025, colour);
}

void QbForm5::PrepMoveStep()
{
    DisplayState::MovementPanel& p = P();
    // The colours follow the current command, so callers that change the command must do so before
    // they call this.
    Paint(25, CurCmd == QLatin1String("MVMSX") ? kStrainMeasure : CurCmd == QLatin1String("MVMS") ? kMeasure : kUnselected);
    Paint(23, CurCmd == QLatin1String("MVJMP") ? kSelected : kUnselected);
    RefStr(p.FocusMol);
    SetMoveRange(MovFirst, MovLast);
    CmdArgs(4) = p.MoveType;
    CmdArgs(5) = p.MoveAxis;
    XferVals(9) = p.PivotAtom;
    // Translation uses a tenth of the unit: the "5" button gives 5 when rotating and 0.5 when
    // translating.
    XferVals(10) = p.MoveType == QLatin1String("T") ? p.StepSize / 10 : p.StepSize;
}

void QbForm5::OneStep(const QString& axis, int sign, int redraw)
{
    DisplayState::MovementPanel& p = P();
    p.MoveAxis = axis;
    // The absolute value removes the sign of the step before. With -0.6 left over, a positive
    // direction gives 0.6 and a negative one stays at -0.6.
    p.StepSize = sign * std::fabs(p.StepSize);
    PrepMoveStep();
    MovStr(redraw);
}

void QbForm5::RunSteps(int label)
{
    const MoveDirection* d = DirectionOf(label);
    if (!d || NumAtoms < 1) return;
    const bool rotate = P().MoveType != QLatin1String("T");
    auto axisOf = [rotate](const MoveStep& s) { return QString(QLatin1Char(rotate ? s.rotAxis : s.transAxis)); };
    const bool two = d->second.rotAxis != 0;
    // For a diagonal the first step goes without a redraw and the second one draws both, so the
    // picture changes once.
    OneStep(axisOf(d->first), d->first.sign, two ? 0 : 1);
    if (two) OneStep(axisOf(d->second), d->second.sign, 1);
}

void QbForm5::DirectionDown(int label)
{
    if (!DirectionOf(label)) return;
    Flags()(label) = 1;
    // The group holding the pressed button is painted first and the other one afterwards, which
    // removes a direction remembered there.
    if (label == 18 || label == 19) {
        ShowZButtons();
        ShowDirButtons();
    } else {
        ShowDirButtons();
        ShowZButtons();
    }
    // Painting has just cleared the flag. The 2 is not a colour but the memory that StateClick
    // searches for.
    Flags()(label) = 2;
    SetLabels();
    heldLabel_ = label;
    HoldStep();
}

void QbForm5::HoldTick()
{
    // The redraw of a step runs the pending events, among them this timer: a step never starts
    // inside another, and the step running re-arms the timer when it ends.
    if (stepping_) return;
    // The first test is met after a release, the second after a click on the state label. Either
    // ends the repeat.
    if (heldLabel_ == 0 || Flags()(26) == 0) {
        HoldTimer->stop();
        return;
    }
    HoldStep();
}

void QbForm5::HoldStep()
{
    QPointer<QbForm5> self(this);
    stepping_ = true;
    RunSteps(heldLabel_);
    // The redraw may have destroyed the panel, in which case not even stepping_ may be written.
    if (!self) return;
    stepping_ = false;
    // Continuous mode repeats, a pause after each step, until the release (or a click on the
    // state label) stops it.
    if (Flags()(26) != 0 && heldLabel_ != 0) HoldTimer->start(plat::ScaledMs(P().HoldWait));
}

void QbForm5::DirectionUp()
{
    // The energies of the pair are worked out on release, not at each step of a held button.
    if (NumMols == 2) MolPairEnergies(1);
    Flags()(26) = 1;
    ShowMotionState();
    HoldTimer->stop();
    // The release can arrive while a step is still redrawing. With the label at 0, HoldStep does
    // not start the timer again when that step ends.
    heldLabel_ = 0;
}

// ---- Focus, pivot and energy

void QbForm5::ShowEnergy(int k)
{
    QString text;
    // The order matters: a molecule that is not elaborated shows the alert, whatever its error
    // mark says, and no energy is asked for in either of the first two cases.
    if (Elaborated(k) != YeaStr) {
        text = QStringLiteral("Mol. Alert");
    } else if (MolEngError(k) == Yea) {
        text = QStringLiteral("Mol. Error");
    } else {
        double e = MolEnergyNow(k);
        RoundTo(e, 4);
        text = NumToStr(e).left(12);
    }
    Label(31)->setText(text);
}

void QbForm5::FocusClick(const QString& mol)
{
    DisplayState::MovementPanel& p = P();
    const int k = PanelMolIndex(mol);
    // B and A+B need a second molecule; without one the click changes nothing.
    if (k > 1 && NumMols < 2) return;
    const bool both = k == 3;
    if (both) Label(29)->setText(QStringLiteral("WAIT"));
    // Index 1, 2 or 3 lights button 20 (A), 21 (B) or 22 (A+B).
    Flags()(19 + k) = 1;
    ShowFocusMol();
    p.FocusMol = mol;
    // MovFirst and MovLast are the atoms that the next step moves. For both molecules they run
    // from 1 to the last atom of B.
    if (k == 1) {
        MovFirst = 1;
        MovLast = LastAtomA;
    } else if (k == 2) {
        MovFirst = FirstAtomB;
        MovLast = LastAtomB;
    } else {
        MovFirst = 1;
        MovLast = LastAtomB;
    }
    // Without a chosen pivot, the 0 makes RefStr find the centre point of the molecule now in
    // focus. A chosen pivot survives the change of focus.
    if (p.PivotChosen == 0) {
        {
            const QSignalBlocker b(Text1);
            Text1->setText(QStringLiteral("C.o.M."));
        }
        p.PivotAtom = 0;
        RefStr(mol);
    }
    ShowEnergy(k);
    // The bounds are compared first because an empty array has no last element to read.
    if (ClashAtoms.UBound() >= ClashAtoms.LBound() && ClashAtoms(ClashAtoms.UBound()) > 0) ReDisplay();
    Label(24)->setEnabled(true);
    if (both) {
        QPointer<QLabel> title = Label(29);
        QTimer::singleShot(plat::ScaledMs(100), this, [title] {
            // The title is cleared if it still reads "WAIT", so a hover text set in the meantime
            // stays.
            if (title && title->text() == QLatin1String("WAIT")) title->clear();
        });
    }
}

void QbForm5::SecondStr()
{
    P().PivotAtom = plat::CLng(plat::Val(Text1->text()));
    const bool two = NumMols > 1;
    Label(21)->setVisible(two);
    Label(22)->setVisible(two);
    FocusClick(two ? QStringLiteral("A_+_B") : QStringLiteral("A"));
}

void QbForm5::PivotClick()
{
    UpdateCmdStack(2, QStringLiteral("MVPIV"));
    Paint(3, kSelected);
    // From here the centre point counts again, until PivotTextChanged accepts an atom, typed or
    // picked in the picture.
    P().PivotChosen = 0;
}

void QbForm5::PivotTextChanged()
{
    // The field reports the end of editing whenever it loses the focus as well, so this is ignored
    // unless a pivot was asked for.
    if (CurCmd != QLatin1String("MVPIV")) return;
    DisplayState::MovementPanel& p = P();
    int atom = plat::CLng(plat::Val(Text1->text()));
    // With 20 atoms, "25" becomes 0 and is treated as no atom: the focus goes to everything
    // loaded, and the centre point is the pivot.
    if (atom < 0 || atom > NumAtoms) atom = 0;
    p.PivotAtom = atom;
    if (atom == 0) {
        FocusClick(NumMols > 1 ? QStringLiteral("A_+_B") : QStringLiteral("A"));
    } else {
        p.PivotChosen = 1;
        int sel = 0, first = -1, last = 0;
        QString name;
        SelectMolAB(sel, name, first, last, atom);
        DrawAtomCircle(atom, 0.165, -1);
        FocusClick(NumMols > 1 && atom >= FirstAtomB ? QStringLiteral("B") : QStringLiteral("A"));
    }
    // The old neighbour list is emptied in any case, so turning "Focus" off takes effect with the
    // next pivot.
    for (int i = NbrViewAtoms.LBound(); i <= NbrViewAtoms.UBound(); ++i) NbrViewAtoms(i) = 0;
    if (p.FocusOnPivot == Yea && atom > 0) {
        NbCutoffAdd = 2;
        int near = 0;
        NonBondList(atom, 1, NumAtoms, near);
        const std::vector<int>& list = NonBondAtomsList();
        NbrViewAtoms(0) = atom;
        int n = 0;
        for (int a : list) {
            // The pivot sits in slot 0, its neighbours follow from 1, and the last slot is kept
            // for their count. With NbrViewDim at 50, at most 49 neighbours are stored and slot 50
            // holds the number.
            if (a == atom || a < 1 || n >= NbrViewDim - 1) continue;
            NbrViewAtoms(++n) = a;
        }
        NbrViewAtoms(NbrViewDim) = n;
    }
    // This leaves the pivot command for "MVMS" or "MVMSX" and sets the focus on everything loaded.
    // The pivot is kept, since PivotChosen is 1 for a real atom.
    QueryClick();
}

void QbForm5::FocusOnPivotClick()
{
    DisplayState::MovementPanel& p = P();
    // Only the switch changes here; the neighbour list is filled when the next pivot is accepted.
    p.FocusOnPivot = p.FocusOnPivot == Yea ? Nay : Yea;
    Paint(32, p.FocusOnPivot == Yea ? kSelected : kStatic);
}

// ---- Query, strain and jump

int QbForm5::MvmsxChk()
{
    int result = 0;
    const int mols = std::min(NumMols, 2);
    for (int k = 1; k <= mols; ++k) {
        int sel = k, first = -1, last = 0;
        QString name = MolName(k);
        SelectMolAB(sel, name, first, last, 0);
        if (Elaborated(k) == YeaStr) result = 1;
    }
    // One elaborated molecule is enough for the result 1, but the entry for the pair is set only
    // when both are.
    if (mols == 2 && Elaborated(1) == YeaStr && Elaborated(2) == YeaStr) Elaborated(3) = YeaStr;
    return result;
}

void QbForm5::QueryClick()
{
    NumSel = 0;
    for (int i = SelAtoms.LBound(); i <= SelAtoms.UBound(); ++i) SelAtoms(i) = 0;
    // The menus are switched on first and off again in the "MVMSX" branch alone, so leaving that
    // command gives them back.
    EnableMenus();
    // The button toggles: from "MVMSX" it goes to "MVMS", and from any other command to "MVMSX" if
    // a molecule is elaborated.
    if (CurCmd == QLatin1String("MVMSX")) {
        UpdateCmdStack(2, QStringLiteral("MVMS"));
    } else if (MvmsxChk() == 1) {
        UpdateCmdStack(2, QStringLiteral("MVMSX"));
        DisableMenus();
    } else {
        UpdateCmdStack(2, QStringLiteral("MVMS"));
    }
    FocusClick(NumMols > 1 ? QStringLiteral("A_+_B") : QStringLiteral("A"));
    MoveTypeClick(QStringLiteral("R"));
    UnitClick(0);
    // Comes last, because it colours the button by the new command and hands on the focus, move
    // type and unit just set.
    PrepMoveStep();
}

void QbForm5::StrainEnergyClick()
{
    int count = 0;
    ReviewStr(count);
    MolPairEnergies(1);
    QueryClick();
    ReDisplay();
}

void QbForm5::JumpClick()
{
    UpdateCmdStack(2, QStringLiteral("MVJMP"));
    MoveTypeClick(QStringLiteral("T"));
    // Button 7 is ".5", and a translation takes a tenth of it, so 0.05 is handed on. This prepares
    // the jump; no step runs here.
    UnitClick(7);
    P().MoveType = QStringLiteral("T");
    P().MoveAxis = QStringLiteral("J");
    PrepMoveStep();
}

// ---- Drag pad and capture

void QbForm5::PadDown() { P().PadDragging = Yea; }

void QbForm5::PadMove(double x, double y, bool leftHeld)
{
    DisplayState::MovementPanel& p = P();
    Label(29)->setText(QStringLiteral("Drag Cursor to Move"));
    if (p.PadDragging != Yea || !leftHeld || NumAtoms < 1) return;
    MouseRotate(p.PadPrevX, x, p.PadPrevY, y, p.PadDeadZone, p.PadThreshold, -1);
    // The position is stored after each move, so the next one turns by the distance since this
    // event and not since the press.
    p.PadPrevX = x;
    p.PadPrevY = y;
}

void QbForm5::PadUp()
{
    DisplayState::MovementPanel& p = P();
    p.PadDragging = Nay;
    // Puts the pad back to the position set at load, so the next drag does not start from where
    // the last one ended.
    p.PadPrevX = 660;
    p.PadPrevY = 540;
    Label(29)->setText(QStringLiteral("Motion Mode"));
}

void QbForm5::CaptureDown()
{
    Paint(34, kCapturing);
    CopyPrintImage(QStringLiteral("Normal"));
}

void QbForm5::CaptureUp()
{
    QPointer<QbForm5> self(this);
    plat::PauseMs(500);
    // The panel may have gone during the pause, and its labels with it.
    if (!self) return;
    Paint(34, kCaptureIdle);
    Label(29)->clear();
}

// ---- EXIT

void QbForm5::ExitClick()
{
    if (exiting_) return;
    // Set before anything else: close() below leads to closeEvent, which would otherwise start
    // this routine again.
    exiting_ = true;
    DisplayState::MovementPanel& p = P();
    NumSel = 0;
    MeasAtomsText.clear();
    for (int i = SelAtoms.LBound(); i <= SelAtoms.UBound(); ++i) SelAtoms(i) = 0;
    if (!CtlText(IOCtl::Label1).isEmpty()) {
        TakeIOEntry(0);
        DisplaySt().DragRotate = Nay;
    }
    Flags()(26) = 1;
    ShowMotionState();
    HoldTimer->stop();
    heldLabel_ = 0;
    p.PanelStarted = Nay;
    // The neighbour list is emptied before the redraw, so the picture no longer depends on the
    // pivot's surroundings.
    for (int i = NbrViewAtoms.LBound(); i <= NbrViewAtoms.UBound(); ++i) NbrViewAtoms(i) = 0;
    QString none;
    ReDisplay(none);
    UpdateCmdStack(0, QString());
    // Restores the menus as they were at load, since QueryClick may have switched them either way.
    if (p.MenusOnAtLoad != 0) EnableMenus();
    else DisableMenus();
    FormActive(5) = 0;
    XrayAutoLog.clear();
    close();
    // A sub-structure search that was resting at an instance for a closer look goes on with its
    // question, once the panel is gone.
    if (SubStrMode.size() > 1)
        QTimer::singleShot(0, [] {
            if (SubStrMode.size() > 1 && NumAtoms > 0) SubStrSeekMenu();
        });
}

// ---- Events

bool QbForm5::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text2) {
        if (event->type() == QEvent::MouseButtonPress) UnitClick(0);
        // The press selects the free unit and is then passed on, so the field still gets its
        // cursor.
        return QWidget::eventFilter(watched, event);
    }
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label) return QWidget::eventFilter(watched, event);
    // "Label" has five letters, so "Label27" gives 27.
    const int n = label->objectName().mid(5).toInt();
    const MoveDirection* dir = DirectionOf(n);
    switch (event->type()) {
    case QEvent::Enter:
        if (dir) {
            QString word = QString::fromLatin1(dir->word);
            if (n == 18 || n == 19) {
                const bool rotate = P().MoveType != QLatin1String("T");
                word = rotate ? (n == 18 ? QStringLiteral("Anti-Clockwise") : QStringLiteral("Clockwise"))
                              : (n == 18 ? QStringLiteral("Out") : QStringLiteral("In"));
            }
            Label(29)->setText(TransRotStr() + QStringLiteral(" ") + word);
        } else if (const auto it = std::find_if(std::begin(kHoverTexts), std::end(kHoverTexts),
                                                [n](const auto& text) { return text.first == n; });
                   it != std::end(kHoverTexts)) {
            Label(29)->setText(QString::fromLatin1(it->second));
        }
        return false;
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton) return false;
        if (dir) DirectionDown(n);
        else if (n == kPadLabel) PadDown();
        else if (n == 34) CaptureDown();
        // Reporting the press as handled keeps it from going on to the panel, where
        // mousePressEvent would take it for a click on the background and stop the motion.
        return true;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (n == kPadLabel)
            PadMove(Twips(qRound(me->position().x())), Twips(qRound(me->position().y())),
                    me->buttons().testFlag(Qt::LeftButton));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton) return false;
        // Directions, pad and capture are ended before the position is tested: a release must stop
        // them even when the cursor has left the label.
        if (dir) {
            DirectionUp();
            return true;
        }
        if (n == kPadLabel) {
            PadUp();
            return true;
        }
        if (n == 34) {
            CaptureUp();
            return true;
        }
        if (!label->rect().contains(me->position().toPoint()) || !label->isEnabled()) return true;
        // A click: press and release on the same label.
        switch (n) {
        case 1: MoveTypeClick(QStringLiteral("R")); break;
        case 2: MoveTypeClick(QStringLiteral("T")); break;
        case 3: PivotClick(); break;
        case 4: case 5: case 6: case 7: case 8: case 28: UnitClick(n); break;
        case 17: StrainEnergyClick(); break;
        case 20: FocusClick(QStringLiteral("A")); break;
        case 21: FocusClick(QStringLiteral("B")); break;
        case 22: FocusClick(QStringLiteral("A_+_B")); break;
        case 23: JumpClick(); break;
        case 24: ExitClick(); break;
        case 25: QueryClick(); break;
        case 26: StateClick(); break;
        case 27: MotionMode(); break;
        case 29:
            Label(29)->setText(QStringLiteral("Motion Mode"));
            MotionMode();
            break;
        case 32: FocusOnPivotClick(); break;
        default: break;
        }
        return true;
    }
    default: return QWidget::eventFilter(watched, event);
    }
}

void QbForm5::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The window gets this event on losing activation too, so the test lets through only the gain,
    // and not during the exit.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !exiting_) Form_Activate();
}

void QbForm5::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (CurCmd == QLatin1String("MVPIV") && !exiting_) {
        UpdateCmdStack(2, QStringLiteral("MVMNT"));
        Label(23)->setEnabled(true);
        Label(25)->setEnabled(true);
        PivotIdle();
    }
}

void QbForm5::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    BackgroundClick();
}

void QbForm5::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    if (NumMols != P().MolCountAtLoad) SecondStr();
}

void QbForm5::closeEvent(QCloseEvent* e)
{
    // The frame's close box ends the panel as EXIT does.
    if (!exiting_) ExitClick();
    e->accept();
}

// ---- Showing

QbForm5* Form5() { return qobject_cast<QbForm5*>(MovePanelWindow().data()); }

namespace {
QbForm5* LoadPanel(bool modal)
{
    if (NumAtoms < 1) {
        NumMols = 0;
        StrLoaded = 0;
        CurMol = 0;
        return nullptr;
    }
    // A panel that is already open is returned as it is, without a second load; the modal argument
    // has no effect on it.
    if (QbForm5* f = Form5()) return f;
    QWidget* main = IOWidget(IOCtl::Label1) ? IOWidget(IOCtl::Label1)->window() : nullptr;
    auto* f = new QbForm5(main);
    if (modal) f->setWindowModality(Qt::ApplicationModal);
    // Registered before Form_Load, so that code running during its prompts finds the panel through
    // Form5.
    MovePanelWindow() = f;
    f->Form_Load();
    // Looked up anew, because a prompt in Form_Load may have ended with the panel gone; the result
    // is then null.
    return Form5();
}
} // namespace

void ShowMovementPanel()
{
    QPointer<QbForm5> f = LoadPanel(false);
    if (!f) return;
    f->show();
    f->Form_Activate();
}

void ShowMovementPanelModal()
{
    QPointer<QbForm5> f = LoadPanel(true);
    if (!f) return;
    QEventLoop loop;
    QObject::connect(f, &QObject::destroyed, &loop, &QEventLoop::quit);
    f->show();
    f->Form_Activate();
    // If the panel has already gone or closed during activation, the loop must not start, as the
    // signal that ends it may have passed.
    if (f && f->isVisible()) loop.exec();
}

void PanelPivotPicked(int atom)
{
    QbForm5* f = Form5();
    if (!f) return;
    f->Text1->setText(QStringLiteral(" ") + LngStr(atom));
    // Taken while "MVPIV" is still the current command. Activating the window or giving it the
    // focus first would end that command, and the atom would be ignored.
    f->PivotTextChanged();
    SetCtlText(IOCtl::Text2, QString());
    f->activateWindow();
    f->setFocus();
}

} // namespace qb
