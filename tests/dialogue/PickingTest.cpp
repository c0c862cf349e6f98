// Picking atoms in the picture with real mouse events: what the I/O BOX says of a clicked atom,
// measuring by successive clicks, turning the model by dragging, and the double click.
#include "DialogueFixture.h"

#include "dialogue/Prompt.h"
#include "analysis/Connectivity.h"
#include "analysis/PartialBonds.h"
#include "display/DisplayState.h"
#include "display/Picking.h"
#include "display/Redisplay.h"
#include "display/Scale.h"
#include "model/Hooks.h"
#include "platform/PictureBox.h"
#include "model/SettingsState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>

#include <cmath>

using namespace qb;

namespace {

class PickingTest : public DialogueTest {
protected:
    void SetUp() override
    {
        DialogueTest::SetUp();
        HooksSt().PlayEventSound = [this](const QString&) { ++beeps; };
        Form().Picture1->setPictureSize(480, 360);
        PicHalfW = 8;
        PicHalfH = 6;
        ApplyPicScale();
    }

    // Five carbons of molecule A, not in one plane.
    static void FiveCarbons()
    {
        SetMolecules(5, 0);
        const double xyz[5][3] = {{-2, -1, 0}, {-0.5, -1, 0}, {0, 0.4, 0.3}, {1.5, 0.6, -0.4}, {2.5, -1.5, 0.2}};
        for (int i = 1; i <= 5; ++i) {
            AtomX(i) = xyz[i - 1][0];
            AtomY(i) = xyz[i - 1][1];
            AtomZ(i) = xyz[i - 1][2];
        }
    }

    plat::PictureBox& Pic() { return *Form().Picture1; }

    void Send(QEvent::Type type, double x, double y, Qt::MouseButton button, Qt::MouseButtons held)
    {
        const QPointF at = Pic().toPixel(x, y);
        QMouseEvent e(type, at, Pic().mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&Pic(), &e);
    }
    void Press(double x, double y, Qt::MouseButton b = Qt::LeftButton) { Send(QEvent::MouseButtonPress, x, y, b, b); }
    void Release(double x, double y, Qt::MouseButton b = Qt::LeftButton) { Send(QEvent::MouseButtonRelease, x, y, b, Qt::NoButton); }
    void MoveHeld(double x, double y) { Send(QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton); }
    void Click(double x, double y, Qt::MouseButton b = Qt::LeftButton)
    {
        Press(x, y, b);
        Release(x, y, b);
    }
    // A click where the atom is drawn now, queued as the user's next action.
    void QueueClickOn(int atom, Qt::MouseButton b = Qt::LeftButton)
    {
        Do([this, atom, b] { Click(AtomX(atom), AtomY(atom), b); });
    }

    int beeps = 0;
};

TEST_F(PickingTest, ClickedAtomIsNamedInTheBoxByCommand)
{
    FiveCarbons();
    AtomX(5) = 5.0;  // well away from the others
    AtomY(5) = 3.0;
    struct Case {
        const char* cmd;
        double dx, dy;
        const char* box;
    };
    const Case cases[] = {
        {"", 0.02, 0.01, "C-5"},
        {"XX", -0.03, 0.04, " 5 C"},
        {"FND", 0.0, 0.0, "C-5 at  5,  3, 0.2"},
        {"FND", 0.0, -1.0, "Current Cursor Coordinates ->  5,  2"},
    };
    for (const Case& c : cases) {
        UpdateCmdStack(-1, QString());
        UpdateCmdStack(1, QString::fromLatin1(c.cmd));
        SetCtlText(IOCtl::Text2, QString());
        Click(5.0 + c.dx, 3.0 + c.dy);
        EXPECT_EQ(Text(IOCtl::Text2), QString::fromLatin1(c.box)) << c.cmd;
    }
    UpdateCmdStack(-1, QString());
    // The pick mark: a red ring just outside the atom's disc.
    ReDisplay();
    Click(5.0, 3.0);
    const double r = AtomRadScale * DispRad(5) + 0.005 + 0.145;
    const QPointF ring = Pic().toPixel(5.0 + r, 3.0);
    bool red = false;
    for (int dx = -2; dx <= 2; ++dx) {
        const int c = Pic().pixelAt(static_cast<int>(ring.x()) + dx, static_cast<int>(ring.y()));
        red = red || (plat::PackedRed(c) > 200 && plat::PackedGreen(c) < 60 && plat::PackedBlue(c) < 60);
    }
    EXPECT_TRUE(red);
}

TEST_F(PickingTest, SearchWindowsAndErasedAtoms)
{
    SetMolecules(3, 0);
    struct Case {
        double x2, y2, x3;
        int type3, found;
    };
    const Case cases[] = {
        {0.17, 0.10, 5, 1, 2},    // found only at the fourth window
        {0.21, 0.10, 5, 1, 0},    // beyond every window
        {0.04, 0.0, 0.03, 1, 2},  // both in the first window: the lower number
        {5, 0, 0.0, 0, 0},        // an erased slot at the origin is no atom
    };
    for (const Case& c : cases) {
        AtomX(1) = 9;
        AtomX(2) = c.x2;
        AtomY(2) = c.y2;
        AtomX(3) = c.x3;
        AtomY(3) = 0;
        AtomType(3) = c.type3;
        EXPECT_EQ(AtomNearPoint(0, 0), c.found) << c.x2 << " " << c.x3;
    }
}

// A chemist clicks five atoms in turn under the measuring command: the atom, the distance, the
// angle, the dihedral, then a new set.
TEST_F(PickingTest, SuccessiveClicksMeasure)
{
    FiveCarbons();
    UpdateCmdStack(1, QStringLiteral("QMS"));
    struct Seen {
        QString title, atoms, line2;
        int numSel;
    };
    std::vector<Seen> seen;
    auto look = [&] { seen.push_back({MeasTitle, MeasAtomsText, Text(IOCtl::Label2), NumSel}); };
    for (int atom : {1, 2, 2, 3, 4, 5}) {
        QueueClickOn(atom);
        Do(look);
    }
    Prompt(1) = QStringLiteral("Pick atoms to measure");
    Prompt(3) = QStringLiteral("Exit");
    DataIO(0, 1);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].title, "ATOM TYPE/CHARGE.  Click {OK} to resume. Or, left-click on the next atom.");
    EXPECT_EQ(seen[0].atoms, "C-1");
    EXPECT_EQ(seen[1].title, "INTER-ATOMIC DISTANCE.  Click {OK} to resume. Or, left-click on the next atom.");
    EXPECT_EQ(seen[1].atoms, "C-1 - C-2");
    EXPECT_EQ(seen[2].atoms, "C-1 - C-2") << "the same atom again adds nothing";
    EXPECT_EQ(seen[2].numSel, 2);
    EXPECT_EQ(seen[3].title, "BOND ANGLE.  Click {OK} to resume. Or, left-click on the next atom.");
    EXPECT_EQ(seen[3].atoms, "C-1 - C-2 - C-3");
    EXPECT_TRUE(seen[3].line2.startsWith("The angle is")) << seen[3].line2.toStdString();
    EXPECT_EQ(seen[4].title, "DIHEDRAL ANGLE.  Click {OK} to resume.");
    EXPECT_EQ(seen[4].atoms, "C-1 - C-2 - C-3 - C-4");
    EXPECT_TRUE(seen[4].line2.startsWith("The dihedral angle is")) << seen[4].line2.toStdString();
    // The values shown are those of the picked atoms, worked out here from the coordinates by
    // plain vector geometry: the angle to 2 decimals, the unsigned dihedral to 3.
    struct Vec {
        double x, y, z;
        Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
        double dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
        Vec cross(const Vec& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
        double len() const { return std::sqrt(dot(*this)); }
    };
    auto at = [](int i) { return Vec{AtomX(i), AtomY(i), AtomZ(i)}; };
    const double deg = 180.0 / std::acos(-1.0);
    const Vec b1 = at(1) - at(2), b3 = at(3) - at(2);
    const double angle = std::acos(b1.dot(b3) / (b1.len() * b3.len())) * deg;
    const Vec n1 = (at(2) - at(1)).cross(at(3) - at(2)), n2 = (at(3) - at(2)).cross(at(4) - at(3));
    const double dihedral = std::acos(n1.dot(n2) / (n1.len() * n2.len())) * deg;
    // The first number of a report line.
    auto shown = [](const QString& line) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(-?\\d*\\.?\\d+)")).match(line);
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    EXPECT_NEAR(shown(seen[3].line2), angle, 0.006) << seen[3].line2.toStdString();
    EXPECT_NEAR(shown(seen[4].line2), dihedral, 0.0006) << seen[4].line2.toStdString();
    EXPECT_EQ(seen[5].atoms, "C-5") << "the fifth click starts a new set";
    EXPECT_EQ(seen[5].numSel, 1);
    EXPECT_EQ(IOAnswer, "Exit");
}

TEST_F(PickingTest, MissWhileMeasuringAdvisesAndARestartBeginsANewSet)
{
    FiveCarbons();
    UpdateCmdStack(1, QStringLiteral("QMS"));
    QString status, title;
    int afterRestart = -1;
    QueueClickOn(1);
    QueueClickOn(2);
    Do([this] { Click(7.5, 5.5); });
    Do([&] {
        status = Text(IOCtl::Label1);
        title = MeasTitle;
        DisplaySt().PickRestart = 1;
    });
    QueueClickOn(3);
    Do([&] { afterRestart = NumSel; });
    Prompt(1) = QStringLiteral("Pick atoms to measure");
    Prompt(3) = QStringLiteral("Exit");
    DataIO(0, 1);
    EXPECT_EQ(title, "INTER-ATOMIC DISTANCE.  Click {OK} to resume. Or, aim more carefully and left-click on the next atom.");
    EXPECT_EQ(afterRestart, 1);
    EXPECT_EQ(SelAtoms(1), 0) << "O K at the end empties the set";
}

// Pressing beside the atoms of the idle picture and dragging turns the model: the near side (smaller
// Z) follows the pointer.
TEST_F(PickingTest, DragTurnsTheModelTheWayOfThePointer)
{
    FiveCarbons();
    AtomZ(3) = -1.0;  // atom 3 in front
    const double x3 = AtomX(3), y3 = AtomY(3);
    Press(-6, 4);
    EXPECT_EQ(DisplaySt().DragRotate.Text(), "YEA");
    for (int k = 1; k <= 10; ++k) MoveHeld(-6 + 0.1 * k, 4);
    EXPECT_GT(AtomX(3), x3 + 0.05) << "dragged right: the front atom moves right";
    EXPECT_NEAR(AtomY(3), y3, 1e-9) << "a level drag turns about Y only";
    const double yr = AtomY(3);
    for (int k = 1; k <= 10; ++k) MoveHeld(-5, 4 + 0.1 * k);
    EXPECT_GT(AtomY(3), yr + 0.05) << "dragged up: the front atom moves up";
    Release(-5, 5);
    EXPECT_EQ(DisplaySt().DragRotate.Text(), "NAY");
    EXPECT_TRUE(Text(IOCtl::Label1).isEmpty());
    // Moves without the button turn nothing.
    const double xs = AtomX(3);
    MoveHeld(0, 0);
    Send(QEvent::MouseMove, 2, 2, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(AtomX(3), xs);
}

TEST_F(PickingTest, DragLimitAndTheSettingCommandBox)
{
    DimAtomArrays(MaxDragAtoms + 8);
    SetMolecules(MaxDragAtoms, 0);
    Press(-7, 5);
    EXPECT_EQ(DisplaySt().DragRotate.Text(), "YEA");
    Release(-7, 5);
    SetMolecules(MaxDragAtoms + 1, 0);
    Press(-7, 5);
    EXPECT_EQ(DisplaySt().DragRotate.Text(), "NAY");
    EXPECT_EQ(Text(IOCtl::Label1), "Structure too big to free-rotate, use the Main Menu > Movement option.");
    Release(-7, 5);

    // While a setting command is being typed, a held move turns nothing.
    SetMolecules(3, 0);
    AtomZ(2) = -1;
    Press(-7, 5);
    SetCtlText(IOCtl::Text2, QStringLiteral("~ strain"));
    const double x2 = AtomX(2);
    MoveHeld(-6, 5);
    EXPECT_EQ(AtomX(2), x2);
    Release(-6, 5);
}

// Qt delivers a double click as press, release, double click, release: one pick, and a refit that
// leaves the automatic sizing as it was.
TEST_F(PickingTest, DoubleClickPicksOnceAndRefits)
{
    FiveCarbons();
    UpdateCmdStack(1, QStringLiteral("XX"));
    const long draws = DrawCount();
    const QPointF at = Pic().toPixel(AtomX(2), AtomY(2));
    const QPointF g = Pic().mapToGlobal(at);
    QMouseEvent p1(QEvent::MouseButtonPress, at, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent r1(QEvent::MouseButtonRelease, at, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent d(QEvent::MouseButtonDblClick, at, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent r2(QEvent::MouseButtonRelease, at, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    for (QMouseEvent* e : {&p1, &r1, &d, &r2}) QApplication::sendEvent(&Pic(), e);
    EXPECT_EQ(beeps, 1) << "the second press of a double click picks nothing";
    EXPECT_EQ(Text(IOCtl::Text2), " 2 C");
    EXPECT_GE(DrawCount() - draws, 1);
    EXPECT_EQ(AutoSize, Nay);
}

TEST_F(PickingTest, RightClicks)
{
    FiveCarbons();
    int reviewed = 0;
    HooksSt().AtomStatus = [&](int& atom) { reviewed = atom; };
    // Idle: the atom status review, nothing in the box.
    SetCtlText(IOCtl::Text2, QString());
    Click(AtomX(4), AtomY(4), Qt::RightButton);
    EXPECT_EQ(reviewed, 4);
    EXPECT_TRUE(Text(IOCtl::Text2).isEmpty());
    // A movement code that is not measuring: the right click only confirms.
    reviewed = 0;
    UpdateCmdStack(1, QStringLiteral("MVMNT"));
    SetCtlText(IOCtl::Text2, QStringLiteral("keep"));
    Click(AtomX(4), AtomY(4), Qt::RightButton);
    EXPECT_EQ(reviewed, 0);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(NumSel, 0);
}

} // namespace

namespace {

// The transition-state review: a click on an end of the one partial bond offers to change its
// instruction; the list's header cells are never written by a pick of an atom on no partial bond.
TEST_F(PickingTest, TransitionStateInstructionChangesByPick)
{
    FiveCarbons();
    Ligand(1, 1) = 2;
    Ligand(2, 1) = 1;
    TSBond.ReDim(0, 3, 0, 4, 0, 1);
    TSBond(1, 0, 0) = 1;
    TSBond(1, 1, 0) = 1;
    TSBond(1, 1, 1) = 1;
    TSBond(1, 2, 0) = 2;
    TSBond(1, 2, 1) = 2;  // 1 + 2 = 3: to be broken
    NumBondEnds = 4;
    UpdateCmdStack(1, QStringLiteral("FixTS"));
    QString asked;
    Do([&] { asked = Text(IOCtl::Label1); });
    ClickLabel(1);  // the new designation
    OK();
    Click(AtomX(2), AtomY(2));
    EXPECT_EQ(asked, "The bond selected bears instructions to - Break");
    EXPECT_EQ((TSBond(1, 1, 1) + TSBond(1, 2, 1)) % 2, 0) << "now to be made";
    EXPECT_EQ(TSBond(1, 0, 1), 1) << "the pick flag";

    // An atom on no partial bond: nothing changes but the flag.
    TSBond(1, 0, 1) = 0;
    const int v1 = TSBond(1, 1, 1), v2 = TSBond(1, 2, 1);
    Click(AtomX(4), AtomY(4));
    EXPECT_EQ(TSBond(1, 0, 0), 1);
    EXPECT_EQ(TSBond(1, 1, 1), v1);
    EXPECT_EQ(TSBond(1, 2, 1), v2);
    EXPECT_EQ(TSBond(1, 0, 1), 1);
}

} // namespace
