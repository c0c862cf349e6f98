/*
 * Runs the ring search on hand-made bond graphs without coordinates, so the results depend on
 * connectivity and partner order alone. A test builds its graph first, then gives RingSearch a
 * start atom and a mode; where a search is made, the mode variable comes back holding the size of
 * the ring found, or 0. The ring itself is read from shared tables such as RingAtoms. Because the
 * mode is overwritten, it must be set again before another search.
 */
#include "GraphFixture.h"

#include "analysis/Rings.h"

using namespace qb;

namespace {

class RingSearchTest : public qbtest::GraphFixture {
protected:
    // Naphthalene skeleton: 1-2-3-4-5(4a)-6-7-8-9-10(8a), fusion bond 5-10.
    void Naphthalene()
    {
        Atoms(std::vector<std::pair<QString, int>>(10, {QStringLiteral("C"), 1}));
        Bonds({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 1}, {5, 10}});
    }
    // Cell 0 of a slot is the ring size and the start atom is repeated after the last member,
    // hence the + 1: a six-ring gives seven numbers.
    std::vector<int> Slot(int k)
    {
        std::vector<int> atoms;
        for (int j = 1; j <= RingAtoms(k, 0) + 1; ++j) atoms.push_back(RingAtoms(k, j));
        return atoms;
    }
};

struct ModeCase {
    int ringSize;
    int mode;
    int expected;
};

class RingModeTest : public RingSearchTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RingModeTest, SizeClassDecidesWhichRingIsSeen)
{
    const ModeCase c = GetParam();
    CarbonRing(c.ringSize, 2);
    int mode = c.mode;
    RingSearch(1, mode);
    EXPECT_EQ(mode, c.expected);
    EXPECT_EQ(RingAtoms(1, 0), c.expected);
    if (c.expected == 0) {
        EXPECT_EQ(RingText(1), QString());
        EXPECT_EQ(RingPath(1), 0);
    }
}

// The rows bracket the reach of each mode: -2 finds sizes 3 and 4 but not 5, -1 finds 5 but not 6,
// 0 finds 6 but not 11, 1 finds 11 but not 16, and 2 finds 16.
INSTANTIATE_TEST_SUITE_P(Classes, RingModeTest,
                         ::testing::Values(ModeCase{6, -1, 0}, ModeCase{6, 0, 6}, ModeCase{6, -2, 0},
                                           ModeCase{6, 3, 6}, ModeCase{6, 1, 6}, ModeCase{6, 2, 6},
                                           ModeCase{3, -2, 3}, ModeCase{4, -2, 4}, ModeCase{5, -2, 0},
                                           ModeCase{5, -1, 5}, ModeCase{11, 0, 0}, ModeCase{11, 1, 11},
                                           ModeCase{16, 1, 0}, ModeCase{16, 2, 16}));

TEST_F(RingSearchTest, BenzeneMediumGivesTheRingFromTheStartAtom)
{
    CarbonRing(6, 1);
    int mode = 0;
    RingSearch(1, mode);
    ASSERT_EQ(mode, 6);
    // Partners are sorted by type and number, so atom 1 lists 2, 6 and then hydrogen 7, and the
    // ring is recorded in the direction of atom 2.
    EXPECT_EQ(Slot(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 1}));
    EXPECT_EQ(RingAtoms(1, 8), 0);
    EXPECT_EQ(RingSyms(1), QStringLiteral("CCCCCC"));
    EXPECT_EQ(RingPiSum(1), 6);
    EXPECT_EQ(RingAtoms(2, 0), 0); // the reverse walk is rejected
}

TEST_F(RingSearchTest, CyclopropaneReverseClosureEndsTheSearch)
{
    CarbonRing(3, 2);
    int mode = -2;
    RingSearch(1, mode);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(Slot(1), (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(RingAtoms(2, 0), 0);
    EXPECT_EQ(RingText(1), QStringLiteral(" 1 2 3 "));
}

TEST_F(RingSearchTest, NaphthaleneMaxFromFusionCarbonIsThePerimeter)
{
    Naphthalene();
    int mode = 2;
    RingSearch(10, mode);
    EXPECT_EQ(mode, 10);
    EXPECT_EQ(RingAtoms(1, 0), 10);
    EXPECT_EQ(RingAtoms(1, 1), 10);
    EXPECT_EQ(RingAtoms(1, 11), 10);
    // In this slot order the perimeter closes first; "min" with the full depth then accepts the
    // smaller six-ring after it and pushes the perimeter down to slot 2.
    mode = 3;
    RingSearch(10, mode);
    EXPECT_EQ(mode, 6);
    EXPECT_EQ(RingAtoms(2, 0), 10);
    EXPECT_EQ(Slot(1), (std::vector<int>{10, 1, 2, 3, 4, 5, 10}));
}

TEST_F(RingSearchTest, OneAtomLeavesModeUntouched)
{
    Atoms({{QStringLiteral("C"), 1}});
    int mode = -1;
    RingSearch(1, mode);
    // With a single atom the mode keeps its input value, unlike a search that finds no ring and
    // returns 0.
    EXPECT_EQ(mode, -1);
}

TEST_F(RingSearchTest, MetalIsWalkedOnlyAsStartAtom)
{
    // Chelate ring M-O-C-C-O-M: found from the metal, never from an O.
    Atoms({{QStringLiteral("Fe"), 60}, {QStringLiteral("O"), 5}, {QStringLiteral("C"), 1},
           {QStringLiteral("C"), 1}, {QStringLiteral("O"), 5}});
    Bonds({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}});
    int mode = -1;
    RingSearch(1, mode);
    EXPECT_EQ(mode, 5);
    // The first search left 5 in the variable.
    mode = -1;
    RingSearch(2, mode);
    EXPECT_EQ(mode, 0);
}

TEST_F(RingSearchTest, RotBondScanFindsTheFirstThreeBondChain)
{
    Atoms({{QStringLiteral("C"), 1}, {QStringLiteral("C"), 1}, {QStringLiteral("C"), 1}, {QStringLiteral("C"), 1},
           {QStringLiteral("H"), 41}});
    Bonds({{1, 2}, {2, 3}, {3, 4}, {1, 5}});
    RotBondScan = Yea;
    int mode = -1;
    RingSearch(1, mode);
    RotBondScan = Nay;
    EXPECT_EQ(SelAtoms(2), 2);
    EXPECT_EQ(SelAtoms(3), 3);
    EXPECT_EQ(SelAtoms(4), 4);
    // The chain 1-2-3-4 closes no ring, so the mode still ends at 0.
    EXPECT_EQ(mode, 0);
}

TEST_F(RingSearchTest, RingPathTextAndPosition)
{
    CarbonRing(6, 1);
    int mode = 0;
    RingSearch(2, mode);
    // Starts at -1 so that the 0 expected for an atom off the ring has to be written by the call.
    // From atom 2 the path is 2, 3, 4, 5, 6, 1, which puts atom 5 at position 4.
    int pos = -1;
    RingPathPos(5, pos);
    EXPECT_EQ(pos, 4);
    RingPathPos(7, pos); // a hydrogen
    EXPECT_EQ(pos, 0);
    RingPath(1) = 12;
    RingPath(2) = 2;
    RingPath(3) = 0;
    QString text;
    RingPathText(text, 5);
    EXPECT_EQ(text, QStringLiteral(" 12 2 "));
}

TEST_F(RingSearchTest, BondInRingForRingAndTerminalBonds)
{
    CarbonRing(6, 1);
    struct Case {
        int i, j;
        QString flag;
        QString expected;
    } cases[] = {{1, 2, QString(), YeaStr}, {1, 7, QString(), NayStr}, {2, 1, QStringLiteral("MaxRing"), YeaStr},
                 {8, 2, QString(), NayStr}};
    for (auto& c : cases) {
        // BondInRing may exchange its two atoms and overwrites the flag, so it gets copies and the
        // table stays intact for the failure message.
        int i = c.i, j = c.j;
        QString flag = c.flag;
        BondInRing(i, j, flag);
        EXPECT_EQ(flag, c.expected) << c.i << "-" << c.j;
    }
}

TEST_F(RingSearchTest, BondInRingTerminalDihedralShortcut)
{
    CarbonRing(6, 1);
    DihedTab.ReDim(1, 4, 0, 4);
    DihedTabSize = 4;
    DihedTab(1, 0) = 1;
    DihedTab(1, 1) = 7;
    DihedTab(1, 2) = 1;
    int i = 1, j = 2;
    QString flag;
    // Bond 1-2 lies in the ring and gives yes in the test above, so the no expected here can only
    // come from the dihedral table filled in before the call.
    BondInRing(i, j, flag);
    EXPECT_EQ(flag, NayStr);
    EXPECT_EQ(i, 2); // exchanged
    EXPECT_EQ(j, 1);
    DihedTabSize = 0;
}

} // namespace
