// The Movement menu and the Construction menu's size row, chosen from the real main window.
#include "DialogueFixture.h"

#include "display/Redisplay.h"
#include "display/Scale.h"
#include "model/SettingsState.h"

#include <QAction>

using namespace qb;

namespace {

// Works the menu rows of the loaded main window. Choose triggers the row's action and returns when
// its handler is done, so answers to prompts inside the command must be queued before it.
class MovementMenuTest : public DialogueTest {
protected:
    void Choose(const char* name) { Form().MenuItem(QString::fromLatin1(name))->trigger(); }
};

TEST_F(MovementMenuTest, CaptionsInTheirOrder)
{
    struct Case {
        const char* item;
        const char* caption;
    };
    const Case cases[] = {
        {"mnuMovMv", "Move/&Query Molecular Geometry"},
        {"mnuMovPM", "&Set two molecules at default positions"},
        {"mnuMovPo", "&Position an Atom/Bond"},
        {"mnuMovOs", "&Orient a Structure"},
        {"mnuMovDockA", "Alter &Dock/Bond Distance (Man)"},
        {"mnuMovDock", "Dock &Two Structures (Auto)"},
        {"mnuMovRbnd", "Rotate/&Examine a Bond/Dihedral Angle"},
        {"mnuMovAutoX", "About &X-Axis"},
        {"mnuMovAutoY", "About &Y-Axis"},
        {"mnuConstSize", "&Change Structure Size"},
    };
    // The action's text keeps the ampersands that mark the shortcut letters, so they are part of
    // the comparison.
    for (const Case& c : cases) EXPECT_EQ(Form().MenuItem(QString::fromLatin1(c.item))->text(), c.caption) << c.item;
    EXPECT_EQ(Form().MenuItem(QStringLiteral("mnuMovAuto"))->text(), "&Auto-Rotation");
}

TEST_F(MovementMenuTest, WithoutAStructureNothingRuns)
{
    for (const char* item : {"mnuMovPo", "mnuMovOs", "mnuConstSize"}) {
        // Claims a molecule although no atoms are loaded. The command corrects the count to 0 and
        // stops, so it has to be set again for each row.
        NumMols = 1;
        Choose(item);
        EXPECT_EQ(NumMols, 0) << item;
        EXPECT_TRUE(CurCmd.isEmpty()) << item;
    }
    Choose("mnuMovAutoX");  // fewer than two atoms: the routine does nothing
    EXPECT_TRUE(CurCmd.isEmpty());
    EXPECT_EQ(MenusOn, 1);
}

TEST_F(MovementMenuTest, PositionAnAtomRunsUnderItsCodeAndLeavesTheStackAsItWas)
{
    SetMolecules(4, 0);
    QString during;
    Do([&] { during = CurCmd; });
    Answer("3");
    Choose("mnuMovPo");
    EXPECT_EQ(during, "PO");
    // Atom 3 started at (3, 0, 3), so reaching the origin on all three axes shows that it was
    // moved there.
    EXPECT_NEAR(AtomX(3), OriginX, 1e-9);
    EXPECT_NEAR(AtomY(3), OriginY, 1e-9);
    EXPECT_NEAR(AtomZ(3), OriginZ, 1e-9);
    EXPECT_TRUE(CurCmd.isEmpty());
    EXPECT_EQ(MenusOn, 1);
}

TEST_F(MovementMenuTest, AutoRotationAndSizeRows)
{
    SetMolecules(4, 0);
    // Lifts atom 2 to (2, 1, 2). A turn about Y must keep that height of 1 while its X changes.
    AtomY(2) = 1;
    const double y2 = AtomY(2), x2 = AtomX(2);
    Continue();
    Choose("mnuMovAutoY");
    EXPECT_NEAR(AtomY(2), y2, 1e-9);
    EXPECT_NE(AtomX(2), x2);
    EXPECT_TRUE(CurCmd.isEmpty());

    QString during;
    Do([&] { during = CurCmd; });
    ClickLabel(2);  // "Larger"
    OK();
    Answer("Exit");
    Choose("mnuConstSize");
    EXPECT_EQ(during, "SZ");
    EXPECT_TRUE(CurCmd.isEmpty());
    EXPECT_EQ(AutoSize, Nay);
    EXPECT_EQ(MenusOn, 1);
}

TEST_F(MovementMenuTest, TwoMoleculesAtTheirDefaultPlaces)
{
    SetMolecules(3, 2);
    const long draws = DrawCount();
    Choose("mnuMovPM");
    StrExtents(MolName(1), 0);
    // Molecule A's centre goes to X -6, and atom 4, the first of B, ends more than 6 to the right
    // of atom 3, the last of A.
    EXPECT_NEAR(AtomX(CentrePt(1)), -6, 1e-9);
    StrExtents(MolName(2), 0);
    EXPECT_GT(AtomX(4), AtomX(3) + 6);
    EXPECT_GE(DrawCount() - draws, 1);
    EXPECT_TRUE(CurCmd.isEmpty());
}

} // namespace
