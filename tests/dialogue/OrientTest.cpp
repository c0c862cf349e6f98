// Orienting a molecule on a reference bond, and the commands that place, orient, relocate and
// auto-rotate it, answered through the I/O BOX.
#include "DialogueFixture.h"

#include "dialogue/Answers.h"
#include "display/Orient.h"
#include "display/Rotate.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "model/ModelState.h"
#include "model/RunStop.h"

#include <array>
#include <cmath>

using namespace qb;

namespace {

using Point = std::array<double, 3>;

// Returns a copy, so a Point taken before an orienting call still holds the old position when it
// is compared afterwards.
Point P(int k) { return {AtomX(k), AtomY(k), AtomZ(k)}; }
// Reads the coordinates as they are at the time of the call, so the same pair can be measured
// before and after a move.
double Dist(int a, int b) { return std::hypot(AtomX(a) - AtomX(b), AtomY(a) - AtomY(b), AtomZ(a) - AtomZ(b)); }

class OrientTest : public DialogueTest {
protected:
    // Atoms 1-2-3-4 in a chain with 5 on 2; one molecule.
    void Chain(const std::array<Point, 5>& at)
    {
        SetMolecules(5, 0);
        for (int i = 1; i <= 5; ++i) {
            AtomX(i) = at[i - 1][0];
            AtomY(i) = at[i - 1][1];
            AtomZ(i) = at[i - 1][2];
            // Chain runs more than once within a test, so slots 0 to MaxLig are zeroed before Bond
            // is called and no partner of an earlier shape carries over.
            for (int s = 0; s <= MaxLig; ++s) Ligand(i, s) = 0;
        }
        // The order of these calls matters: 3 is bonded to 2 before it is bonded to 4, and a test
        // below expects 2 as the first partner of 3.
        Bond(1, 2);
        Bond(2, 3);
        Bond(3, 4);
        Bond(2, 5);
        BeginnerMode = Nay;
    }
};

TEST_F(OrientTest, OrientOnAxesLaysTheBondOnXAndTheThirdAtomInThePlane)
{
    const std::array<Point, 5> shapes[] = {
        {{{0.3, 0.2, 0.1}, {1.2, 1.1, -0.7}, {2.1, 0.4, 0.9}, {3, 1, 1}, {1, 2.2, -1}}},
        {{{-1, -2, 3}, {-2.4, -1.1, 2.2}, {-2.9, 0.3, 2.8}, {-4, 0, 2}, {-3, -2, 1}}},
        {{{0, 0, 0}, {0, 0, 1.5}, {1.4, 0, 2}, {2, 1, 2}, {-1, 0, 2}}},  // the bond along Z already
    };
    for (const auto& shape : shapes) {
        Chain(shape);
        // Three distances fix the triangle 1-2-3. If they are unchanged, the atoms were turned as
        // a rigid body and not merely written onto the axes.
        const double d12 = Dist(1, 2), d23 = Dist(2, 3), d13 = Dist(1, 3);
        const Point b = P(2);
        // The first argument is taken by reference and can be written back, so it must be a
        // variable.
        int a = 1;
        OrientOnAxes(a, 2, 3, 0);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(P(2)[c], b[c], 1e-9) << "b stays";
        EXPECT_LT(AtomX(1), AtomX(2)) << "a lies on -X of b";
        EXPECT_NEAR(AtomY(1), AtomY(2), 1e-9);
        EXPECT_NEAR(AtomZ(1), AtomZ(2), 1e-9);
        EXPECT_NEAR(AtomZ(3), AtomZ(1), 1e-9) << "c in the XY plane";
        EXPECT_NEAR(Dist(1, 2), d12, 1e-9);
        EXPECT_NEAR(Dist(2, 3), d23, 1e-9);
        EXPECT_NEAR(Dist(1, 3), d13, 1e-9);
    }
}

TEST_F(OrientTest, FirstPartnerToleranceAndLookingAlongTheBond)
{
    Chain({{{0.3, 0.2, 0.1}, {1.2, 1.1, -0.7}, {2.1, 0.4, 0.9}, {3, 1, 1}, {1, 2.2, -1}}});
    // With a = 0 the routine has to choose the other end of the bond itself. The third atom is 0
    // too, so just the bond's direction is checked.
    int a = 0;
    OrientOnAxes(a, 3, 0, 0);
    EXPECT_EQ(a, 2) << "b's first partner, handed back";
    EXPECT_NEAR(AtomY(2), AtomY(3), 1e-9);

    // c 0.5 degree out of the plane: mode 2 leaves it, mode 0 turns it in.
    Chain({{{-1, 0, 0}, {0, 0, 0}, {1, 1, -std::tan(0.5 * DegToRad)}, {2, 1, 0}, {0, 1, 0}}});
    a = 1;
    OrientOnAxes(a, 2, 3, 2);
    // Atom 3 started at Z = -tan(0.5 degree), about -0.0087, one unit off the X axis. Left alone
    // it stays well beyond 1e-3; turned into the plane it would fall below.
    EXPECT_GT(std::fabs(AtomZ(3)), 1e-3);
    OrientOnAxes(a, 2, 3, 0);
    EXPECT_NEAR(AtomZ(3), 0, 1e-9);

    // Examining a bond looks along it: the bond points into the screen.
    UpdateCmdStack(1, QStringLiteral("RB"));
    a = 1;
    OrientOnAxes(a, 2, 0, 0);
    EXPECT_NEAR(AtomX(1), AtomX(2), 1e-9);
    EXPECT_NEAR(AtomY(1), AtomY(2), 1e-9);
    // The near side has the smaller Z, so atom 1 ends up behind atom 2.
    EXPECT_GT(AtomZ(1), AtomZ(2));
}

TEST_F(OrientTest, OrientAStructureAsksNoThirdAtomWhenTheRelocatableAtomHasTwoPartners)
{
    Chain({{{0.3, 0.2, 0.1}, {1.2, 1.1, -0.7}, {2.1, 0.4, 0.9}, {3, 1, 1}, {1, 2.2, -1}}});
    UpdateCmdStack(1, QStringLiteral("OS"));
    // Answers are used in the order queued, so the list must follow the questions: reference atom,
    // relocatable atom, then the dihedral reference.
    Answer("3");
    Answer("4");  // relocatable: partners 3 and ... only one: asks the dihedral reference
    Answer("0");
    int r = 0;
    OrientStr(r);
    EXPECT_EQ(r, 3);
    // An empty queue shows that the third question was asked and took the 0.
    EXPECT_EQ(plat::PendingScriptedActions(), 0);

    Chain({{{0.3, 0.2, 0.1}, {1.2, 1.1, -0.7}, {2.1, 0.4, 0.9}, {3, 1, 1}, {1, 2.2, -1}}});
    Answer("4");
    Answer("3");  // partners 2 and 4: the dihedral reference is 2, nothing more asked
    // This answer is a probe. One Answer queues two actions, the text and its Enter, so a count of
    // 2 afterwards means neither was used.
    Answer("5");
    r = 0;
    OrientStr(r);
    EXPECT_EQ(plat::PendingScriptedActions(), 2) << "no third question: the typed 5 and its Enter are left";
    plat::ClearScriptedActions();
    EXPECT_NEAR(AtomX(4), OriginX, 1e-9) << "the reference atom on the origin point";
    EXPECT_LT(AtomX(3), AtomX(4)) << "the relocatable atom to its left";
    EXPECT_NEAR(AtomY(3), AtomY(4), 1e-9);
    EXPECT_NEAR(AtomZ(2), AtomZ(4), 1e-9) << "the dihedral reference in the XY plane";
    // The selection is left as dihedral reference first, then reference atom.
    EXPECT_EQ(SelAtoms(1), 2);
    EXPECT_EQ(SelAtoms(2), 4);
}

TEST_F(OrientTest, RelocateReportsWhereTheAtomLiesAndRefusesUnknownAtoms)
{
    Chain({{{0.3, 0.2, 0.1}, {1.2, 1.1, -0.7}, {2.1, 0.4, 0.9}, {3, 1, 1}, {1, 2.2, -1}}});
    QString refused, line1, line2;
    Answer("9");  // no such atom
    // A Do step runs as the user's next action, so it reads the refusal after 9 was entered and
    // before 2 replaces it.
    Do([&] { refused = Text(IOCtl::Label1); });
    Answer("2");
    Do([&] {
        line1 = Text(IOCtl::Label1);
        line2 = Text(IOCtl::Label2);
    });
    OK();
    Answer("0");
    RelocateAtom();
    EXPECT_TRUE(refused.startsWith("There is no atom  9.")) << refused.toStdString();
    EXPECT_EQ(line1, "Atom - C 2 is at coordinates - 0.02, -0.02, -0.02");
    EXPECT_TRUE(line2.startsWith("Bonded to Atoms -  1,  3,  5, ")) << line2.toStdString();  // then the O K hint
    EXPECT_TRUE(CurCmd.isEmpty());
}

TEST_F(OrientTest, AutoRotationTurnsUntilTerminate)
{
    Chain({{{0.3, 0.2, 0.1}, {1.2, 1.1, -0.7}, {2.1, 0.4, 0.9}, {3, 1, 1}, {1, 2.2, -1}}});
    UpdateCmdStack(1, QStringLiteral("VIEWY"));
    const double y1 = AtomY(1);
    QString caption;
    // Queued before the call because AutoRotate keeps turning until it is stopped.
    Continue();  // TERMINATE during the first pause: one 10-degree step is made
    AutoRotate();
    EXPECT_EQ(Form().Command1->text(), "TERMINATE");
    EXPECT_NEAR(AtomY(1), y1, 1e-9) << "about Y only";
    EXPECT_EQ(ModelSt().RunInProgress, nullptr) << "the turning's stop ended with it";
    EXPECT_EQ(MenusOn, 1);
    // "VIEWZ" is no auto-rotation.
    UpdateCmdStack(2, QStringLiteral("VIEWZ"));
    const double x1 = AtomX(1);
    // Nothing is queued this time, so the call has to return by itself. The comparison below is
    // exact because no rotation may touch the coordinate.
    AutoRotate();
    EXPECT_EQ(AtomX(1), x1);
}

} // namespace
