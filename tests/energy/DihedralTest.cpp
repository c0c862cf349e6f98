// The dihedral array, the dihedral driver and its drives, on small molecules loaded with the
// installed atom data.
#include "energy/EnergyFixture.h"

#include "analysis/Measure.h"
#include "dialogue/CommandStack.h"
#include "energy/DihedArray.h"
#include "energy/DihedDriver.h"
#include "energy/Minimise.h"
#include "ui/MinQuestions.h"
#include "model/Hooks.h"
#include "platform/Random.h"

#include <array>
#include <set>

namespace {

using entest::EnergyFixture;
using Entry = std::array<int, 4>;

std::vector<Entry> Entries()
{
    std::vector<Entry> out;
    for (int e = 1; qb::DihedTab.size() > 0 && e <= qb::DihedTab.UBound(1); ++e)
        if (qb::DihedTab(e, 1) != 0)
            out.push_back({qb::DihedTab(e, 1), qb::DihedTab(e, 2), qb::DihedTab(e, 3), qb::DihedTab(e, 4)});
    return out;
}

std::vector<entest::Z> Cyclopropane()
{
    return {{"C"},
            {"C", 1, 1.51},
            {"C", 2, 1.51, 1, 60},
            {"H", 1, 1.08, 2, 118, 3, 108},
            {"H", 1, 1.08, 2, 118, 3, -108},
            {"H", 2, 1.08, 3, 118, 1, 108},
            {"H", 2, 1.08, 3, 118, 1, -108},
            {"H", 3, 1.08, 1, 118, 2, 108},
            {"H", 3, 1.08, 1, 118, 2, -108}};
}

// (E)-2-butene: C1-C2=C3-C4.
std::vector<entest::Z> Butene()
{
    return {{"C"},
            {"C", 1, 1.50},
            {"C", 2, 1.337, 1, 123},
            {"C", 3, 1.50, 2, 123, 1, 180},
            {"H", 1, 1.09, 2, 109.47, 3, 180},
            {"H", 1, 1.09, 2, 109.47, 3, 60},
            {"H", 1, 1.09, 2, 109.47, 3, -60},
            {"H", 2, 1.08, 3, 118, 1, 180},
            {"H", 3, 1.08, 2, 118, 4, 180},
            {"H", 4, 1.09, 3, 109.47, 2, 180},
            {"H", 4, 1.09, 3, 109.47, 2, 60},
            {"H", 4, 1.09, 3, 109.47, 2, -60}};
}

class DihedArrayTest : public EnergyFixture {};

// Butane's partners stand in atom order (C1: 2, 5, 6, 7; C2: 1, 3, 8, 9; C3: 2, 4, 10, 11; C4: 3,
// 12, 13, 14); hydrogens (type 41) are no non-metals here, so C1 and C4 are the terminal atoms.
// C1 gives (7,1,2,9): its last hydrogen, the bond to C2 and C2's last partner; C2 has two
// non-metal partners, so (1,2,3,4) follows. C4 gives (14,4,3,11) and (4,3,2,1), the reversal of
// (1,2,3,4), which goes. The rotatable-bond search pairs only non-metal partners: C2 gives
// (1,2,3,4) again and (3,2,1,-), C3 (2,3,4,-) and (4,3,2,1); repeats and incomplete entries go.
TEST_F(DihedArrayTest, ButaneHoldsItsThreeEntriesInSearchOrder)
{
    Load(entest::Butane(180));
    ASSERT_EQ(qb::Ligand(1, 1), 2);
    ASSERT_EQ(qb::Ligand(2, 2), 3);
    qb::SetDihedArray(QStringLiteral("All"));
    const std::vector<Entry> expected = {{7, 1, 2, 9}, {1, 2, 3, 4}, {14, 4, 3, 11}};
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(qb::NumDiheds, 3);
    EXPECT_EQ(qb::TermDihedsLoaded, 1);
    EXPECT_EQ(qb::TermDihedCount, 4);
    EXPECT_EQ(qb::AllDihedsLoaded, 1);
    EXPECT_EQ(qb::DihedSetMode, QStringLiteral("All"));
}

// Every bond of cyclopropane lies in its three-membered ring: no entry gets a fourth atom.
TEST_F(DihedArrayTest, CyclopropaneRingBondsGetNoEntry)
{
    Load(Cyclopropane());
    qb::SetDihedArray(QStringLiteral("All"));
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(qb::NumDiheds, 0);
}

// Ethane's carbons are terminal: each gives an H-C-C-H entry, the second the reversal of the first.
TEST_F(DihedArrayTest, EthaneGetsOneHCCHEntry)
{
    Load(entest::Ethane(1.532));
    qb::SetDihedArray(QStringLiteral("All"));
    const std::vector<Entry> got = Entries();
    ASSERT_FALSE(got.empty());
    std::set<std::pair<int, int>> bonds;
    std::set<Entry> keys;
    for (const Entry& e : got) {
        EXPECT_EQ(qb::AtomSym(e[0]), QStringLiteral("H"));
        EXPECT_EQ(qb::AtomSym(e[3]), QStringLiteral("H"));
        bonds.insert({std::min(e[1], e[2]), std::max(e[1], e[2])});
        EXPECT_TRUE(keys.insert(e).second);
        EXPECT_FALSE(keys.count({e[3], e[2], e[1], e[0]}) && e[0] != e[3]);
    }
    EXPECT_EQ(bonds, (std::set<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(got, (std::vector<Entry>{{5, 1, 2, 8}}));
}

struct SetCase {
    const char* name;
    bool filled;
};

class DihedSetTest : public EnergyFixture, public ::testing::WithParamInterface<SetCase> {};

// "Inter" loads what "All" loads; "none" empties; the name is kept in every case.
TEST_P(DihedSetTest, LoadsTheSetNamed)
{
    Load(entest::Butane(180));
    qb::SetDihedArray(QStringLiteral("All"));
    const std::vector<Entry> all = Entries();
    qb::SetDihedArray(QString::fromLatin1(GetParam().name));
    EXPECT_EQ(qb::DihedSetMode, QString::fromLatin1(GetParam().name));
    if (GetParam().filled)
        EXPECT_EQ(Entries(), all);
    else
        EXPECT_TRUE(Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Sets, DihedSetTest,
                         ::testing::Values(SetCase{"Inter", true}, SetCase{"All", true}, SetCase{"none", false},
                                           SetCase{"Term", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A table too small for the structure grows: neopentane's centre alone gives six pairs and their
// mirrors, none complete (its partners are terminal); the four methyl entries stay.
TEST_F(DihedArrayTest, TheTableGrowsWithTheStructure)
{
    Load({{"C"},
          {"C", 1, 1.54},
          {"C", 1, 1.54, 2, 109.47},
          {"C", 1, 1.54, 2, 109.47, 3, 120},
          {"C", 1, 1.54, 2, 109.47, 3, -120},
          {"H", 2, 1.09, 1, 109.47, 3, 180},
          {"H", 3, 1.09, 1, 109.47, 2, 180},
          {"H", 4, 1.09, 1, 109.47, 2, 180},
          {"H", 5, 1.09, 1, 109.47, 2, 180}});
    const int saved = qb::MaxAtoms;
    qb::MaxAtoms = 1;
    qb::LoadAllDiheds();
    qb::MaxAtoms = saved;
    EXPECT_GE(qb::DihedTabSize, 12);
    EXPECT_EQ(qb::NumDiheds, static_cast<int>(Entries().size()));
    EXPECT_EQ(qb::NumDiheds, 4);
}

// ---- The driver ------------------------------------------------------------------------------

class DihedDriverTest : public entest::SweepFixture {
protected:
    void SetUp() override
    {
        SweepFixture::SetUp();
        qb::ShowMinDraw = qb::Nay;
        qb::ViewMinFlag = 0;
        qb::UpdateCmdStack(-1, QString());
        saved_ = qb::HooksSt();
    }
    void TearDown() override
    {
        qb::HooksSt() = saved_;
        qb::MinSt() = qb::MinimiserState();
        qb::BatchMode = qb::Nay;
        qb::UpdateCmdStack(-1, QString());
        SweepFixture::TearDown();
    }
    static double Energy()
    {
        double e = 0;
        qb::CalcMolEnergy(0, QStringLiteral("A"), e);
        return e;
    }
    // A round's state: the best store holding the present coordinates.
    static void StartRound()
    {
        qb::UpdateCmdStack(1, QStringLiteral("MINMRB"));
        qb::MinSt().MaxMinCycles = 4;
        qb::MinSt().MinRounds = 1;
        qb::MinSt().ConvThresh = qb::TolE5;
        const double e = Energy();
        qb::MinSt().BestStrainE = e + 1;
        int n = 0, mode = 0;
        double save = e;
        qb::KeepBestCoords(n, mode, save);
    }
    // Butane's central dihedral 1-2-3-4 chosen as the panel chooses it, C2's side turning.
    static int SelectButane(double phi)
    {
        Load(entest::Butane(phi));
        qb::UpdateCmdStack(1, QStringLiteral("RB"));
        for (int k = 1; k <= 4; ++k)
            qb::DihedAtoms(k) = k;
        qb::DihedAtoms(5) = 4;
        qb::CollectDihedSide(4, 3, 2);
        int pivot = 0;
        qb::OrientDihed(QStringLiteral("A"), pivot);
        return pivot;
    }
    qb::Hooks saved_;
};

// From 150 degrees the round turns butane's central bond to anti, and the loop counts its gains.
TEST_F(DihedDriverTest, TheRoundTurnsButaneFrom150ToAnti)
{
    Load(entest::Butane(150));
    qb::SetDihedArray(QStringLiteral("All"));
    StartRound();
    const double before = qb::EnergySt().StrainE;
    qb::DihedRound(QStringLiteral("A"));
    EXPECT_GE(qb::MinSt().DihedGains, 1);
    EXPECT_NEAR(qb::DihedAngle(1, 2, 3, 4), 180.0, 2.0);
    EXPECT_LT(Energy(), before);
    EXPECT_EQ(qb::CurCmd, QStringLiteral("MINMRB"));
    EXPECT_EQ(qb::EnergySt().MinModeCode, QStringLiteral("N"));
}

// From 60 degrees a local search rightly stays in the gauche well, but it does search: the
// eclipsing strain of the drawn 60 degrees is eased by opening the dihedral a little.
TEST_F(DihedDriverTest, TheRoundKeepsGaucheButaneGauche)
{
    Load(entest::Butane(60));
    qb::SetDihedArray(QStringLiteral("All"));
    StartRound();
    const double before = qb::EnergySt().StrainE;
    qb::DihedRound(QStringLiteral("A"));
    const double phi = qb::DihedAngle(1, 2, 3, 4);
    EXPECT_GT(phi, 61.0) << "the round moved nothing";
    EXPECT_LT(phi, 100.0);
    EXPECT_LT(Energy(), before - 1e-6);
}

// A diffraction structure keeps its dihedrals as measured, whether the user kept the hydrogens-
// only restriction (1) or declined it (2): neither the round nor the driver turns a bond.
TEST_F(DihedDriverTest, ADiffractionStructuresDihedralsAreNeverDriven)
{
    for (int xray : {1, 2}) {
        SCOPED_TRACE(xray);
        Load(entest::Butane(150));
        qb::SetDihedArray(QStringLiteral("All"));
        StartRound();
        qb::XrayHLpOnly = xray;
        qb::DihedRound(QStringLiteral("A"));
        EXPECT_NEAR(qb::DihedAngle(1, 2, 3, 4), 150.0, 1e-6);
        qb::DihedDriver(QStringLiteral("A"));
        EXPECT_NEAR(qb::DihedAngle(1, 2, 3, 4), 150.0, 1e-6);
        EXPECT_EQ(qb::MinSt().DihedGains, 0);
        qb::XrayHLpOnly = 0;
        qb::UpdateCmdStack(0, QString());
    }
}

// A whole special minimisation from 150 degrees ends anti, at an energy not above the start.
TEST_F(DihedDriverTest, ASpecialRunOfButaneFrom150EndsAnti)
{
    Load(entest::Butane(150));
    qb::Elaborated(1) = qb::YeaStr;
    qb::BatchMode = qb::Yea;
    qb::CmdArgs(3) = QStringLiteral("a");
    qb::CmdArgs(4) = QStringLiteral("s");
    plat::SeedRandom(7);
    const double start = Energy();
    double e = 0;
    qb::MinimiseHere(e);
    EXPECT_NEAR(qb::DihedAngle(1, 2, 3, 4), 180.0, 2.0);
    EXPECT_LE(e, start);
    EXPECT_EQ(qb::CmdDepth, 0);
}

// The global command hands each dihedral to the panel; a double bond is not among them, and for
// the pair nothing is handed over or moved.
TEST_F(DihedDriverTest, TheGlobalModeLeavesTheDoubleBondAlone)
{
    Load(Butene());
    qb::SetDihedArray(QStringLiteral("All"));
    ASSERT_GT(qb::NumDiheds, 0);
    bool listed = false;
    for (const Entry& e : Entries())
        listed = listed || (std::min(e[1], e[2]) == 2 && std::max(e[1], e[2]) == 3);
    ASSERT_TRUE(listed);
    std::vector<std::pair<int, int>> handed;
    qb::HooksSt().ActivatAutoMin = [&](const QString&, int) { handed.push_back({qb::DihedAtoms(2), qb::DihedAtoms(3)}); };
    qb::UpdateCmdStack(1, QStringLiteral("MINMDH"));
    qb::DihedDriver(QStringLiteral("A"));
    ASSERT_FALSE(handed.empty());
    for (const auto& [b, c] : handed)
        EXPECT_FALSE(std::min(b, c) == 2 && std::max(b, c) == 3) << b << "-" << c;

    handed.clear();
    const std::vector<double> before = Coords();
    qb::DihedDriver(QStringLiteral("A_+_B"));
    EXPECT_TRUE(handed.empty());
    qb::UpdateCmdStack(0, QString());
    qb::UpdateCmdStack(1, QStringLiteral("MINMRB"));
    StartRound();
    qb::DihedDriver(QStringLiteral("A_+_B"));
    EXPECT_TRUE(handed.empty());
}

// Turning the side moves nothing off it, and no bond changes its length.
TEST_F(DihedDriverTest, ATurnMovesOnlyTheSide)
{
    EXPECT_EQ(SelectButane(60), 2);
    std::set<int> side;
    for (int k = 1; k <= qb::MovList(0); ++k)
        side.insert(qb::MovList(k));
    EXPECT_EQ(side, (std::set<int>{1, 2, 5, 6, 7, 8, 9}));
    const std::vector<double> before = Coords();
    std::vector<double> lengths;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        for (int s = 1; s <= qb::MaxLig && qb::Ligand(a, s) != 0; ++s)
            lengths.push_back(qb::AtomDist(a, qb::Ligand(a, s)));
    const double phi0 = qb::DihedAngle(1, 2, 3, 4);
    qb::TurnDihedSide(5);
    qb::TurnDihedSide(5);
    EXPECT_NEAR(std::fabs(qb::DihedAngle(1, 2, 3, 4) - phi0), 10.0, 1e-9);
    const std::vector<double> after = Coords();
    for (int a : {3, 4, 10, 11, 12, 13, 14})
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(after[3 * (a - 1) + k], before[3 * (a - 1) + k], 1e-12) << a;
    std::size_t i = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        for (int s = 1; s <= qb::MaxLig && qb::Ligand(a, s) != 0; ++s)
            EXPECT_NEAR(qb::AtomDist(a, qb::Ligand(a, s)), lengths[i++], 1e-9);
    qb::TurnDihedSide(-5);
    qb::TurnDihedSide(-5);
    EXPECT_NEAR(qb::DihedAngle(1, 2, 3, 4), phi0, 1e-9);
}

struct DriveCase {
    const char* mode;
    double target; // angle (degrees) or distance (Angstrom)
    bool reachable;
};

class DriveTest : public DihedDriverTest, public ::testing::WithParamInterface<DriveCase> {};

// The angle and distance drives end at their target, or at step 360 when rotation cannot reach it.
TEST_P(DriveTest, EndsAtTheTargetOrAfter360Steps)
{
    const int pivot = SelectButane(60);
    const bool angleMode = QString::fromLatin1(GetParam().mode) == QLatin1String("A");
    double step = 2, dist = angleMode ? 0 : GetParam().target, angle = angleMode ? GetParam().target : 0, e = 0;
    qb::DihedRotScan(QString::fromLatin1(GetParam().mode), step, QStringLiteral("N"), 1, qb::LastAtomA, pivot, dist,
                     angle, e);
    if (!GetParam().reachable) {
        EXPECT_GT(std::fabs(dist - GetParam().target), 0.5);
    } else if (angleMode) {
        // The dihedral measured on the structure, not the routine's own account of it.
        EXPECT_NEAR(std::fabs(qb::DihedAngle(1, 2, 3, 4)), GetParam().target, 0.1);
        EXPECT_NEAR(angle, GetParam().target, 0.1);
    } else {
        EXPECT_NEAR(qb::AtomDist(1, 4), GetParam().target, 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, DriveTest,
                         ::testing::Values(DriveCase{"A", 179.98, true}, DriveCase{"A", 100, true},
                                           DriveCase{"D", 3.6, true}, DriveCase{"D", 9.0, false}),
                         [](const auto& info) {
                             return std::string(info.param.mode) + std::to_string(info.index);
                         });

} // namespace
