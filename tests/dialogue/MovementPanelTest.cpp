// The movement panel as the user works it: opened from the Movement menu (or after a load),
// buttons pressed and held with real mouse events, the hold's timer ticking, the drag pad, the
// pivot and jump picks in the picture, the measuring modes and every way of closing the panel.
#include "DialogueFixture.h"

#include "analysis/Measure.h"
#include "dialogue/Answers.h"
#include "display/Picking.h"
#include "display/Redisplay.h"
#include "display/Rotate.h"
#include "display/Scale.h"
#include "model/Hooks.h"
#include "platform/UiEvents.h"
#include "ui/MovementPanel.h"
#include "model/SettingsState.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

using namespace qb;

namespace {

class MovementPanelTest : public DialogueTest {
protected:
    void SetUp() override
    {
        DialogueTest::SetUp();
        Form().Picture1->setPictureSize(480, 360);
        PicHalfW = 8;
        PicHalfH = 6;
        ApplyPicScale();
        EngUnitText = QStringLiteral("kcal/mol");
        BeginnerMode = Nay;
    }
    void TearDown() override
    {
        if (QbForm5* f = Form5()) delete f;
        DialogueTest::TearDown();
    }

    // n carbons of molecule A (and m of B) spread over the picture, not in one plane.
    static void Carbons(int n, int m = 0)
    {
        SetMolecules(n, m);
        for (int i = 1; i <= n + m; ++i) {
            AtomX(i) = -3 + 0.7 * i;
            AtomY(i) = std::sin(i) * 1.5;
            AtomZ(i) = std::cos(i) * 0.8;
        }
    }

    QbForm5& OpenPanel()
    {
        Form().MenuItem(QStringLiteral("mnuMovMv"))->trigger();
        EXPECT_NE(Form5(), nullptr);
        return *Form5();
    }

    static void SendTo(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static QPointF Centre(QWidget* w) { return QPointF(w->width() / 2.0, w->height() / 2.0); }
    static void Press(QWidget* w) { SendTo(w, QEvent::MouseButtonPress, Centre(w), Qt::LeftButton, Qt::LeftButton); }
    static void Release(QWidget* w) { SendTo(w, QEvent::MouseButtonRelease, Centre(w), Qt::LeftButton, Qt::NoButton); }
    static void Click(QWidget* w)
    {
        Press(w);
        Release(w);
    }
    // A left click on the picture where the atom is drawn now.
    void ClickPicture(double x, double y)
    {
        plat::PictureBox& pic = *Form().Picture1;
        const QPointF at = pic.toPixel(x, y);
        SendTo(&pic, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        SendTo(&pic, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    static void Unload() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    struct Coords {
        std::vector<double> x, y, z;
    };
    static Coords Snapshot()
    {
        Coords c;
        for (int i = 1; i <= NumAtoms; ++i) {
            c.x.push_back(AtomX(i));
            c.y.push_back(AtomY(i));
            c.z.push_back(AtomZ(i));
        }
        return c;
    }
    // Every atom moved by (dx, dy, dz) from the snapshot.
    static void ExpectShifted(const Coords& c, double dx, double dy, double dz)
    {
        for (int i = 1; i <= NumAtoms; ++i) {
            EXPECT_NEAR(AtomX(i) - c.x[i - 1], dx, 1e-9) << "atom " << i;
            EXPECT_NEAR(AtomY(i) - c.y[i - 1], dy, 1e-9) << "atom " << i;
            EXPECT_NEAR(AtomZ(i) - c.z[i - 1], dz, 1e-9) << "atom " << i;
        }
    }
};

TEST_F(MovementPanelTest, OpensFromTheMenuUnderItsCodeWithItsStartSettings)
{
    Carbons(20);
    const std::vector<bool> menusBefore = WorkingMenusEnabled();
    QbForm5& f = OpenPanel();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Molecular Movements");
    EXPECT_EQ(CmdDepth, 1);
    EXPECT_EQ(CurCmd, "MVMS") << "not elaborated: clicks measure without strain energies";
    EXPECT_EQ(f.Text2->text(), "0.6") << "(20 + 100) x 0.005";
    EXPECT_EQ(f.Text1->text(), "C.o.M.");
    EXPECT_EQ(f.Label(27)->text(), "Continuous");
    EXPECT_EQ(f.Label(26)->text(), "Static");
    EXPECT_EQ(f.BackColour(26), Rgb(255, 192, 192));
    EXPECT_EQ(f.BackColour(27), Rgb(255, 255, 0));
    EXPECT_EQ(f.BackColour(1), Rgb(0, 255, 0)) << "Rotate selected";
    EXPECT_EQ(f.BackColour(2), Rgb(255, 224, 192));
    EXPECT_EQ(f.BackColour(25), Rgb(0, 255, 0)) << "Query in measure colour";
    EXPECT_EQ(f.Label(17)->text(), "Strain Energy (kcal/mol)");
    EXPECT_EQ(f.Label(34)->text(), "JPG PIX");
    EXPECT_EQ(f.Label(31)->text(), "Mol. Alert");
    EXPECT_TRUE(f.Label(21)->isHidden()) << "one molecule: no B";
    EXPECT_TRUE(f.Label(24)->isEnabled());
    EXPECT_EQ(WorkingMenusEnabled(), menusBefore);
}

TEST_F(MovementPanelTest, CaptionsFollowTheSettingsAtLoad)
{
    struct Case {
        int bmp, deloc;
        const char* capture;
        const char* energy;
    };
    const Case cases[] = {{0, 0, "JPG PIX", "Strain Energy (kcal/mol)"}, {1, 1, "BMP PIX", "Molec. Energy (kcal/mol)"}};
    for (const Case& c : cases) {
        Carbons(3, 2);
        ImageAsBMP = c.bmp;
        DelocEngOn = c.deloc;
        QbForm5& f = OpenPanel();
        EXPECT_EQ(f.Label(34)->text(), c.capture);
        EXPECT_EQ(f.Label(17)->text(), c.energy);
        EXPECT_FALSE(f.Label(22)->isHidden()) << "two molecules: A+B offered";
        EXPECT_EQ(DisplaySt().Panel.FocusMol, "A_+_B");
        Click(f.Label(24));
        Unload();
        EXPECT_EQ(Form5(), nullptr);
    }
}

// Continuous mode: each tick of the held button's timer is one more step, the release stops them.
TEST_F(MovementPanelTest, HeldButtonStepsOnEachTickUntilReleased)
{
    Carbons(6);
    QbForm5& f = OpenPanel();
    Click(f.Label(2));  // Translate
    Click(f.Label(7));  // unit .5: 0.05 Angstrom a step
    const Coords start = Snapshot();
    Press(f.Label(16));  // "Up"
    EXPECT_EQ(f.Label(26)->text(), "Moving");
    EXPECT_EQ(f.BackColour(26), Rgb(192, 255, 192));
    EXPECT_TRUE(f.HoldTimer->isActive());
    ExpectShifted(start, 0, 0.05, 0);  // the press makes the first step
    const int ticks = 4;
    for (int k = 0; k < ticks; ++k) f.HoldTick();
    ExpectShifted(start, 0, 0.05 * (ticks + 1), 0);
    Release(f.Label(16));
    EXPECT_EQ(f.Label(26)->text(), "Static");
    EXPECT_FALSE(f.HoldTimer->isActive());
    f.HoldTick();
    ExpectShifted(start, 0, 0.05 * (ticks + 1), 0);
}

// Stepwise mode: one press is one step, and the hold does not repeat.
TEST_F(MovementPanelTest, StepwisePressTurnsOnceByTheUnit)
{
    Carbons(6);
    QbForm5& f = OpenPanel();
    Click(f.Label(27));
    EXPECT_EQ(f.Label(27)->text(), "Stepwise");
    EXPECT_EQ(f.BackColour(28), Rgb(0, 255, 0)) << "unit 5 selected";
    const double before = PlaneAngle(QStringLiteral("XZ"), 1, 2);
    const Coords start = Snapshot();
    Press(f.Label(10));  // "Right": about Y
    EXPECT_FALSE(f.HoldTimer->isActive());
    EXPECT_EQ(f.Label(26)->text(), "Static");
    f.HoldTick();
    Release(f.Label(10));
    double turned = std::fmod(PlaneAngle(QStringLiteral("XZ"), 1, 2) - before + 720, 360);
    if (turned > 180) turned = 360 - turned;
    EXPECT_NEAR(turned, 5, 1e-6);
    for (int i = 1; i <= NumAtoms; ++i) EXPECT_NEAR(AtomY(i), start.y[i - 1], 1e-9) << "a turn about Y";
}

// Each direction button in translation, unit .01 (0.001 Angstrom): its steps along their axes.
TEST_F(MovementPanelTest, DirectionButtonsTranslateAlongTheirAxes)
{
    struct Case {
        int label;
        int dx, dy, dz;
        long redraws;
    };
    const Case cases[] = {
        {9, 1, 1, 0, 1},  {10, 1, 0, 0, 1},  {11, 1, -1, 0, 1}, {12, 0, -1, 0, 1}, {13, -1, -1, 0, 1},
        {14, -1, 0, 0, 1}, {15, -1, 1, 0, 1}, {16, 0, 1, 0, 1},  {18, 0, 0, 1, 1},  {19, 0, 0, -1, 1},
    };
    Carbons(4);
    QbForm5& f = OpenPanel();
    Click(f.Label(27));  // stepwise
    Click(f.Label(2));
    Click(f.Label(5));
    EXPECT_EQ(f.Label(18)->text(), "Z-");
    for (const Case& c : cases) {
        const Coords start = Snapshot();
        const long draws = DrawCount();
        Press(f.Label(c.label));
        Release(f.Label(c.label));
        SCOPED_TRACE(c.label);
        ExpectShifted(start, 0.001 * c.dx, 0.001 * c.dy, 0.001 * c.dz);
        EXPECT_EQ(DrawCount() - draws, c.redraws) << "two steps redraw once, after the second";
    }
    // While static, the state label repeats the last direction button pressed.
    Press(f.Label(12));
    Release(f.Label(12));
    const Coords start = Snapshot();
    Click(f.Label(26));
    ExpectShifted(start, 0, -0.001, 0);
    // A unit typed into the field is selected and used at once.
    plat::TypeText(f.Text2, QStringLiteral("2"));
    EXPECT_EQ(f.BackColour(29), Rgb(0, 255, 0));
    EXPECT_EQ(f.BackColour(5), Rgb(255, 224, 192));
    const Coords typed = Snapshot();
    Press(f.Label(10));
    Release(f.Label(10));
    ExpectShifted(typed, 0.2, 0, 0);
}

// The pad turns the model the way the pointer drags, as dragging in the picture does: the front
// atom (smaller Z) follows the pointer.
TEST_F(MovementPanelTest, PadDragTurnsTheWayOfThePointer)
{
    Carbons(5);
    AtomZ(3) = -1.5;
    QbForm5& f = OpenPanel();
    QLabel* pad = f.Label(33);
    // The pad measures a drag from its resting point (660, 540 twips) until the first move.
    const QPointF c(660.0 / 15, 540.0 / 15);
    SendTo(pad, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    const double x3 = AtomX(3), y3 = AtomY(3);
    for (int k = 1; k <= 10; ++k) SendTo(pad, QEvent::MouseMove, c + QPointF(2 * k, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.Label(29)->text(), "Drag Cursor to Move");
    EXPECT_GT(AtomX(3), x3 + 0.05) << "dragged right: the front atom moves right";
    EXPECT_NEAR(AtomY(3), y3, 1e-9) << "a level drag turns about Y only";
    const double yr = AtomY(3), xr = AtomX(3);
    const QPointF right = c + QPointF(20, 0);
    for (int k = 1; k <= 10; ++k)
        SendTo(pad, QEvent::MouseMove, right + QPointF(0, 2 * k), Qt::NoButton, Qt::LeftButton);
    EXPECT_LT(AtomY(3), yr - 0.05) << "dragged down: the front atom moves down";
    EXPECT_NEAR(AtomX(3), xr, 1e-9) << "an upright drag turns about X only";
    SendTo(pad, QEvent::MouseButtonRelease, right, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(DisplaySt().Panel.PadDragging.Text(), "NAY");
    EXPECT_EQ(f.Label(29)->text(), "Motion Mode");
    const double xs = AtomX(3);
    SendTo(pad, QEvent::MouseMove, c, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(AtomX(3), xs) << "no turn without the button";
}

// "Pivot", then a click on an atom in the picture: the atom becomes the pivot and the panel goes
// back to measuring; a pivot of 0 gives the centre point back.
TEST_F(MovementPanelTest, PivotPickedInThePicture)
{
    Carbons(3, 3);
    QbForm5& f = OpenPanel();
    Click(f.Label(3));
    EXPECT_EQ(CurCmd, "MVPIV");
    EXPECT_EQ(f.BackColour(3), Rgb(0, 255, 0));
    ClickPicture(AtomX(5), AtomY(5));
    EXPECT_EQ(f.Text1->text(), " 5");
    EXPECT_EQ(DisplaySt().Panel.PivotAtom, 5);
    EXPECT_EQ(DisplaySt().Panel.PivotChosen, 1);
    // The pick ends in the Query action: measuring again, both molecules in focus, the pivot kept.
    EXPECT_EQ(DisplaySt().Panel.FocusMol, "A_+_B");
    EXPECT_EQ(CurCmd, "MVMS");
    EXPECT_EQ(CmdDepth, 1);
    // Turning about the pivot keeps it in place.
    const double x5 = AtomX(5), y5 = AtomY(5), z5 = AtomZ(5);
    Press(f.Label(16));
    Release(f.Label(16));
    EXPECT_NEAR(AtomX(5), x5, 1e-9);
    EXPECT_NEAR(AtomY(5), y5, 1e-9);
    EXPECT_NEAR(AtomZ(5), z5, 1e-9);

    // A pivot click beside every atom gives the centre point back.
    Click(f.Label(3));
    ClickPicture(7.5, 5.5);
    EXPECT_EQ(f.Text1->text(), "C.o.M.");
    EXPECT_EQ(DisplaySt().Panel.PivotAtom, CentrePt(3));

    Click(f.Label(3));
    ClickPicture(AtomX(5), AtomY(5));
    EXPECT_EQ(f.Text1->text(), " 5");
    Click(f.Label(3));
    plat::TypeText(f.Text1, QStringLiteral("0"));
    plat::PressKey(f.Text1, Qt::Key_Return);
    EXPECT_EQ(f.Text1->text(), "C.o.M.");
    EXPECT_EQ(DisplaySt().Panel.PivotAtom, CentrePt(3));
    EXPECT_EQ(DisplaySt().Panel.FocusMol, "A_+_B");
}

// "Jump", then a click on an atom: the focus molecule moves so that its pivot lands on the atom.
TEST_F(MovementPanelTest, JumpMovesThePivotOntoTheClickedAtom)
{
    Carbons(3, 3);
    QbForm5& f = OpenPanel();
    Click(f.Label(20));  // focus A, pivot its centre point
    Click(f.Label(23));
    EXPECT_EQ(CurCmd, "MVJMP");
    EXPECT_EQ(f.BackColour(23), Rgb(0, 255, 0));
    const double x6 = AtomX(6), y6 = AtomY(6), z6 = AtomZ(6);
    const Coords start = Snapshot();
    const int centre = CentrePt(1);
    const double dx = x6 - AtomX(centre), dy = y6 - AtomY(centre), dz = z6 - AtomZ(centre);
    ClickPicture(x6, y6);
    EXPECT_NEAR(AtomX(centre), x6, 1e-9);
    EXPECT_NEAR(AtomY(centre), y6, 1e-9);
    EXPECT_NEAR(AtomZ(centre), z6, 1e-9);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(AtomX(i) - start.x[i - 1], dx, 1e-9);
    for (int i = 4; i <= 6; ++i) EXPECT_NEAR(AtomX(i), start.x[i - 1], 1e-9) << "B stays";
    EXPECT_NEAR(AtomZ(1) - start.z[0], dz, 1e-9);
    EXPECT_NEAR(AtomY(1) - start.y[0], dy, 1e-9);
}

// With an elaborated molecule Query switches between strain measures (menus off) and measures.
TEST_F(MovementPanelTest, QueryTogglesStrainMeasure)
{
    Carbons(4);
    Elaborated(1) = YeaStr;
    QbForm5& f = OpenPanel();
    EXPECT_EQ(CurCmd, "MVMSX");
    EXPECT_EQ(MenusOn, 0);
    EXPECT_EQ(f.BackColour(25), Rgb(255, 128, 0));
    Click(f.Label(25));
    EXPECT_EQ(CurCmd, "MVMS");
    EXPECT_EQ(MenusOn, 1);
    EXPECT_EQ(f.BackColour(25), Rgb(0, 255, 0));
    Click(f.Label(25));
    EXPECT_EQ(CurCmd, "MVMSX");
    EXPECT_EQ(MenusOn, 0);
    EXPECT_EQ(CmdDepth, 1);
    // The energy heading refreshes the structure and its energy, runs the Query action and redraws.
    const long draws = DrawCount();
    Click(f.Label(17));
    EXPECT_EQ(CurCmd, "MVMS");
    EXPECT_GT(DrawCount(), draws);
    EXPECT_EQ(CmdDepth, 1);
}

// EXIT, the frame's close box and EXIT during a hold all pop the panel's code, restore the menus
// as they were at load and unload the panel; a caller's code below comes back on top.
TEST_F(MovementPanelTest, EveryClosePathPopsTheCodeAndRestoresTheMenus)
{
    enum class Path { ExitButton, FrameClose, ExitWhileHeld };
    struct Case {
        Path path;
        const char* under;  // a caller's code below the panel's, or ""
        bool elaborated;    // strain measure: the panel turns the menus off
    };
    const Case cases[] = {
        {Path::ExitButton, "", false},    {Path::FrameClose, "", false}, {Path::ExitWhileHeld, "", false},
        {Path::ExitButton, "", true},     {Path::FrameClose, "", true},  {Path::FrameClose, "DOCK", false},
        {Path::ExitButton, "LnkT", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.path));
        SCOPED_TRACE(c.under);
        Carbons(4);
        Elaborated(1) = c.elaborated ? YeaStr : NayStr;
        UpdateCmdStack(-1, QString());
        EnableMenus();
        if (*c.under) UpdateCmdStack(1, QString::fromLatin1(c.under));
        ShowMovementPanel();
        QbForm5* f = Form5();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(DisplaySt().Panel.OpenedInDock, *c.under ? 1 : 0);
        EXPECT_EQ(MenusOn, c.elaborated ? 0 : 1);
        switch (c.path) {
        case Path::ExitButton: Click(f->Label(24)); break;
        case Path::FrameClose: f->close(); break;
        case Path::ExitWhileHeld:
            Press(f->Label(16));
            EXPECT_TRUE(f->HoldTimer->isActive());
            Click(f->Label(24));
            break;
        }
        Unload();
        EXPECT_EQ(Form5(), nullptr);
        EXPECT_EQ(CurCmd, QString::fromLatin1(c.under));
        EXPECT_EQ(CmdDepth, *c.under ? 1 : 0);
        EXPECT_EQ(MenusOn, 1);
        EXPECT_EQ(DisplaySt().Panel.PanelStarted.Text(), "NAY");
        EXPECT_EQ(FormActive(5), 0);
    }
}

TEST_F(MovementPanelTest, WithoutAStructureThePanelDoesNotOpen)
{
    NumMols = 1;
    Form().MenuItem(QStringLiteral("mnuMovMv"))->trigger();
    EXPECT_EQ(Form5(), nullptr);
    EXPECT_EQ(NumMols, 0);
    EXPECT_TRUE(CurCmd.isEmpty());
}

// A beginner is told how the panel and the menus go together, and the status line then says what
// to do; the Query menu's geometry row opens the same panel.
TEST_F(MovementPanelTest, BeginnerPromptsFromBothMenus)
{
    for (const char* item : {"mnuMovMv", "mnuQuerMs"}) {
        SCOPED_TRACE(item);
        Carbons(4);
        BeginnerMode = Yea;
        QString line1, line2;
        Do([&] {
            line1 = Text(IOCtl::Label1);
            line2 = Text(IOCtl::Label2);
        });
        OK();
        Form().MenuItem(QString::fromLatin1(item))->trigger();
        ASSERT_NE(Form5(), nullptr);
        EXPECT_EQ(line1, "If the Main Menu is disabled (grayed-out) when the MOVEMENT window is displayed,");
        EXPECT_TRUE(line2.startsWith("then EXIT from the MOVEMENT window before accessing the other Main Menu options."))
            << line2.toStdString();
        EXPECT_EQ(Text(IOCtl::Label1), "Measure/Move/translate/rotate the structure(s)" + Blank4Str + "Click {OK}");
        EXPECT_EQ(CurCmd, "MVMS");
        Click(Form5()->Label(24));
        Unload();
        EXPECT_TRUE(CurCmd.isEmpty());
    }
}

TEST_F(MovementPanelTest, HoverTextsNameTheButtons)
{
    struct Case {
        int label;
        const char* type;  // move type at the time, "R" or "T"
        const char* text;
    };
    const Case cases[] = {
        {9, "R", "Rotate Up-Right"},        {11, "T", "Translate Down-Right"}, {16, "T", "Translate Up"},
        {18, "T", "Translate Out"},         {19, "T", "Translate In"},         {18, "R", "Rotate Anti-Clockwise"},
        {19, "R", "Rotate Clockwise"},      {3, "R", "Select the Pivot atom"}, {24, "R", "Terminate this routine"},
        {25, "R", "Toggle Strain Measure"}, {33, "R", "Drag Cursor to Move"},  {34, "R", "Capture Image (BMP)"},
    };
    Carbons(4);
    QbForm5& f = OpenPanel();
    for (const Case& c : cases) {
        Click(f.Label(*c.type == 'R' ? 1 : 2));
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(f.Label(c.label), &enter);
        EXPECT_EQ(f.Label(29)->text(), c.text) << c.label;
    }
    // Rotate and Translate name the Z buttons.
    Click(f.Label(1));
    EXPECT_EQ(f.Label(18)->text(), "R-");
    EXPECT_EQ(f.Label(19)->text(), "R+");
}

// A typed pivot that names no atom leaves the centre point; a panel shown for a sub-structure hit
// pivots on the hit's second atom.
TEST_F(MovementPanelTest, PivotFromTheBoxAndFromASubStructureHit)
{
    Carbons(6);
    QbForm5& f = OpenPanel();
    Click(f.Label(3));
    plat::TypeText(f.Text1, QStringLiteral("99"));
    plat::PressKey(f.Text1, Qt::Key_Return);
    EXPECT_EQ(DisplaySt().Panel.PivotAtom, CentrePt(1));
    EXPECT_EQ(f.Text1->text(), "C.o.M.");
    Click(f.Label(3));
    plat::TypeText(f.Text1, QStringLiteral("4"));
    plat::PressKey(f.Text1, Qt::Key_Return);
    EXPECT_EQ(DisplaySt().Panel.PivotAtom, 4);
    EXPECT_EQ(f.Text1->text(), " 4");
    // A number of two digits is taken whole, not after its first digit.
    Carbons(12);
    Click(f.Label(3));
    plat::TypeText(f.Text1, QStringLiteral("12"));
    plat::PressKey(f.Text1, Qt::Key_Return);
    EXPECT_EQ(DisplaySt().Panel.PivotAtom, 12);
    Click(f.Label(24));
    Unload();

    SubStrMode = QStringLiteral("View");
    SubStrMatch(1) = 3;
    SubStrMatch(2) = 5;
    QbForm5& g = OpenPanel();
    EXPECT_EQ(g.Text1->text(), " 5");
    EXPECT_EQ(DisplaySt().Panel.PivotAtom, 5);
    EXPECT_EQ(DisplaySt().Panel.PivotChosen, 1);
}

// The activation turns a pending pivot choice back into the movement code, and a crystal
// structure's measurements log themselves.
TEST_F(MovementPanelTest, ActivationEndsAPivotChoice)
{
    Carbons(4);
    MolFile(1) = QStringLiteral("c:\\work\\quartz.XXS");
    QbForm5& f = OpenPanel();
    EXPECT_EQ(FormActive(5), 1);
    EXPECT_EQ(XrayAutoLog, "AUTO");
    Click(f.Label(3));
    EXPECT_EQ(CurCmd, "MVPIV");
    f.Form_Activate();
    EXPECT_EQ(CurCmd, "MVMNT");
    EXPECT_EQ(f.Label(29)->text(), "MVMNT");
    EXPECT_EQ(f.BackColour(3), Rgb(255, 192, 192));
    Click(f.Label(24));
    EXPECT_TRUE(XrayAutoLog.isEmpty());
}

// Shown modal (the builder, the fragmentation), the panel holds its caller until it is closed.
TEST_F(MovementPanelTest, ModalShowingReturnsWhenThePanelCloses)
{
    Carbons(4);
    UpdateCmdStack(1, QStringLiteral("FR"));
    bool modal = false;
    // The user closes the panel once it is up.
    std::function<void()> closeWhenShown = [&] {
        QbForm5* f = Form5();
        if (!f || !f->isVisible()) {
            QTimer::singleShot(0, closeWhenShown);
            return;
        }
        modal = f->isModal();
        EXPECT_EQ(DisplaySt().Panel.OpenedInDock, 1);
        f->close();
    };
    QTimer::singleShot(0, closeWhenShown);
    ShowMovementPanelModal();
    EXPECT_TRUE(modal);
    EXPECT_EQ(Form5(), nullptr);
    EXPECT_EQ(CurCmd, "FR");
    EXPECT_EQ(CmdDepth, 1);
}

// A click on the panel's background stops a held motion; a pointer moving over it after a second
// molecule has arrived brings that molecule into the focus.
TEST_F(MovementPanelTest, BackgroundStopsTheMotionAndTakesInASecondMolecule)
{
    Carbons(4);
    QbForm5& f = OpenPanel();
    Click(f.Label(2));
    Press(f.Label(10));
    EXPECT_TRUE(f.HoldTimer->isActive());
    SendTo(&f, QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(f.Label(26)->text(), "Static");
    EXPECT_TRUE(DisplaySt().Panel.MoveAxis.isEmpty());
    const Coords still = Snapshot();
    f.HoldTick();
    ExpectShifted(still, 0, 0, 0);
    EXPECT_FALSE(f.HoldTimer->isActive());

    Carbons(4, 3);
    SendTo(&f, QEvent::MouseMove, QPointF(3, 3), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(f.Label(22)->isHidden());
    EXPECT_EQ(DisplaySt().Panel.FocusMol, "A_+_B");
    EXPECT_EQ(MovLast, 7);
}

// "cap pix" saves the picture beside the structure while it is held down, in the capture colour.
TEST_F(MovementPanelTest, CaptureSavesThePictureBesideTheStructure)
{
    Carbons(4);
    MakeFolder(QStringLiteral("C:\\work"));
    MolFile(1) = QStringLiteral("C:\\work\\chain.sxs");
    CurMol = 1;
    QbForm5& f = OpenPanel();
    EXPECT_EQ(f.BackColour(34), Rgb(128, 255, 128));
    Press(f.Label(34));
    EXPECT_EQ(f.BackColour(34), Rgb(255, 255, 0));
    EXPECT_TRUE(Exists(QStringLiteral("C:\\work\\chain_sxs.jpg")));
    Release(f.Label(34));
    EXPECT_EQ(f.BackColour(34), Rgb(128, 255, 128));
    EXPECT_TRUE(f.Label(29)->text().isEmpty());
    EXPECT_EQ(CurCmd, "MVMS") << "the capture's own code is gone";
}

// The panel stands at the main window's top, beside it ("o") or inside its right edge ("i").
TEST_F(MovementPanelTest, PlacedByTheDisplayLetter)
{
    Form().setGeometry(100, 80, 640, 480);
    const QRect m = Form().frameGeometry();
    struct Case {
        const char* letter;
        int left;
    };
    const Case cases[] = {{"o", m.x() + m.width() + 1}, {"i", m.x() + m.width() - 3435 / 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        Carbons(4);
        DispMode(2) = QString::fromLatin1(c.letter);
        QbForm5& f = OpenPanel();
        EXPECT_EQ(f.x(), c.left);
        EXPECT_EQ(f.y(), m.y());
        EXPECT_EQ(f.width(), 3435 / 15);
        f.close();
        Unload();
    }
}

// A construction command below the panel reaches it through the hooks table: shown modeless for
// docking, it waits until its own code is on top again, which the panel's EXIT brings about.
TEST_F(MovementPanelTest, ACallerBelowWaitsForItsCodeToComeBack)
{
    Carbons(4);
    ASSERT_TRUE(HooksSt().ShowMovementPanel);
    UpdateCmdStack(1, QStringLiteral("DOCK"));
    HooksSt().ShowMovementPanel(false);
    ASSERT_NE(Form5(), nullptr);
    EXPECT_NE(CurCmd, "DOCK");
    QTimer::singleShot(0, [] { Click(Form5()->Label(24)); });
    int waits = 0;
    while (CurCmd != QLatin1String("DOCK") && waits < 1000) {
        WaitForUser(NayStr, 10);
        ++waits;
    }
    EXPECT_EQ(CurCmd, "DOCK");
    EXPECT_LT(waits, 1000);
    EXPECT_EQ(CmdDepth, 1);
}

// Memory emptied while the panel stays open: its buttons move nothing and EXIT still leaves cleanly.
TEST_F(MovementPanelTest, ButtonsOfAPanelWhoseStructureIsGoneDoNothingHarmful)
{
    Carbons(4);
    QbForm5& f = OpenPanel();
    const Coords before = Snapshot();
    NumAtoms = NumMols = LastAtomA = LastAtomB = 0;
    for (int label : {25, 20, 23, 16, 26, 17}) {
        SCOPED_TRACE(label);
        EXPECT_NO_THROW(Click(f.Label(label)));
    }
    const QPointF c = Centre(f.Label(33));
    EXPECT_NO_THROW(SendTo(f.Label(33), QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton));
    EXPECT_NO_THROW(SendTo(f.Label(33), QEvent::MouseMove, c + QPointF(9, 9), Qt::NoButton, Qt::LeftButton));
    // Nothing moved (the tables still hold the four carbons' coordinates) and nothing came back.
    EXPECT_EQ(Snapshot().x.size(), 0u);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(AtomX(i), before.x[i - 1]) << "atom " << i;
        EXPECT_EQ(AtomY(i), before.y[i - 1]) << "atom " << i;
        EXPECT_EQ(AtomZ(i), before.z[i - 1]) << "atom " << i;
    }
    EXPECT_EQ(NumMols, 0);
    EXPECT_EQ(LastAtomA, 0);
    EXPECT_EQ(LastAtomB, 0);
    // The focus is molecule A with an empty range; the panel keeps its own command and shows the
    // alert of a molecule without an energy, the pad still held.
    EXPECT_EQ(MovFirst, 1);
    EXPECT_EQ(MovLast, 0);
    EXPECT_EQ(CurCmd, "MVMS");
    EXPECT_EQ(CmdDepth, 1);
    EXPECT_EQ(f.Label(31)->text(), "Mol. Alert");
    EXPECT_EQ(f.Label(29)->text(), "Drag Cursor to Move");
    EXPECT_EQ(f.Text2->text(), "0.52") << "the step set for four atoms, (4 + 100) x 0.005";
    EXPECT_NO_THROW(Click(f.Label(24)));
    Unload();
    EXPECT_EQ(Form5(), nullptr);
    EXPECT_EQ(CmdDepth, 0);
}

// The energy field of the molecule in focus: an alert while it is not elaborated, an error after a
// failed evaluation, else its energy to 4 places in at most 12 characters.
TEST_F(MovementPanelTest, EnergyFieldOfTheFocusMolecule)
{
    struct Case {
        const char* elaborated;
        const char* error;
        double energy;
        const char* shown;
    };
    const Case cases[] = {
        {"NAY", "NAY", 5, "Mol. Alert"},
        {"YEA", "YEA", 5, "Mol. Error"},
        {"YEA", "NAY", 12.345678, "  12.3457"},
        {"YEA", "NAY", -1234567.123456, " -1234567.12"},
    };
    Carbons(4);
    QbForm5& f = OpenPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Elaborated(1) = QString::fromLatin1(c.elaborated);
        MolEngError(1) = YesNo::FromText(QString::fromLatin1(c.error));
        MolEnergyNow(1) = c.energy;
        Click(f.Label(20));
        EXPECT_EQ(f.Label(31)->text(), c.shown);
    }
}

} // namespace
