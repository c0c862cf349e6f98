// The energy work table and the non-bonded list: what a build writes, when a table is reused, the
// lone-pair radius, the resets, and the grid list beside the plain scan.
#include "energy/EnergyFixture.h"
#include "energy/Routes.h"
#include "energy/Terms.h"
#include "energy/TrialFlat.h"

#include "analysis/Rings.h"
#include "model/SettingsState.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace entest;

namespace {

class WorkTable : public EnergyFixture {
protected:
    // count butanes of different twists placed close together, analysed, with their work table.
    static void PutButanesSideBySide(int count)
    {
        for (int m = 0; m < count; ++m) {
            const auto pos = bondtest::FromZ(Butane(60 + 40 * m));
            for (std::size_t k = 0; k < pos.size(); ++k)
                Put(Butane(60)[k].sym, P3{pos[k].x + 2.9 * m, pos[k].y + 0.7 * (m % 2), pos[k].z - 1.1 * m});
        }
        Analyse();
        Table();
    }
};

// Both forms of the list for every atom of the molecule, held equal; the grid's lists by atom
// (slot 0 unused), the near flags counted into nearSeen.
std::vector<std::vector<int>> BothFormsAgree(int& nearSeen)
{
    std::vector<std::vector<int>> lists(static_cast<std::size_t>(qb::NumAtoms) + 1);
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        int n1 = -1, n2 = -1;
        const auto plain = qb::NonBondScan(a, 1, qb::NumAtoms, n1);
        lists[static_cast<std::size_t>(a)] = qb::NonBondFromGrid(a, 1, qb::NumAtoms, n2);
        EXPECT_EQ(plain, lists[static_cast<std::size_t>(a)]) << a;
        EXPECT_EQ(n1, n2) << a;
        nearSeen += n1;
    }
    return lists;
}

TEST_F(WorkTable, EthaneRowsHoldLigandsOrdersLengthsAndNoReferenceYet)
{
    Load(Ethane(1.542));
    const int w = qb::EngRow(1);
    ASSERT_EQ(w, 1);
    EXPECT_EQ(qb::EngTable(0, 0, 0), 1.0);
    EXPECT_EQ(qb::EngTable(w, 0, 1), 4.0);
    for (int s = 1; s <= 4; ++s) {
        const int p = static_cast<int>(qb::EngTable(w, s, 0));
        EXPECT_EQ(qb::EngTable(w, s, 1), 1.0) << s;
        EXPECT_NEAR(qb::EngTable(w, s, 2), Dist(1, p), 1e-12) << s;
        EXPECT_EQ(qb::EngTable(w, s, 3), 0.0) << s;
    }
    EXPECT_EQ(qb::EngTable(w, 0, 3), 0.0); // no ring
    EXPECT_EQ(qb::MolEngReady(1), qb::Yea);
}

// An atom's evaluation writes each bond's length at both of its ends: in its own row and in the
// partner's slot that holds it, no other.
TEST_F(WorkTable, AnEvaluationWritesEachBondLengthAtBothEnds)
{
    Load(Ethane(1.542));
    qb::AtomX(2) += 0.05;
    const int w1 = qb::EngRow(1), w2 = qb::EngRow(2);
    ASSERT_GT(w2, 0);
    std::vector<double> before;
    for (int s = 1; s <= qb::MaxLig; ++s)
        before.push_back(qb::EngTable(w2, s, 2));
    double e = 0;
    qb::AtomMoveEnergy(w1, 0.0, QStringLiteral("X"), 0, e);
    int seen = 0;
    for (int s = 1; s <= qb::MaxLig; ++s) {
        if (static_cast<int>(qb::EngTable(w1, s, 0)) == 2)
            EXPECT_NEAR(qb::EngTable(w1, s, 2), Dist(1, 2), 1e-12) << s;
        if (static_cast<int>(qb::EngTable(w2, s, 0)) == 1) {
            EXPECT_NEAR(qb::EngTable(w2, s, 2), Dist(1, 2), 1e-12) << s;
            EXPECT_NE(qb::EngTable(w2, s, 2), before[static_cast<std::size_t>(s - 1)]) << s;
            ++seen;
        } else {
            EXPECT_EQ(qb::EngTable(w2, s, 2), before[static_cast<std::size_t>(s - 1)]) << s;
        }
    }
    EXPECT_EQ(seen, 1);
}

TEST_F(WorkTable, SecondBuildKeepsCachedReferencesUntilTheStructureChanges)
{
    Load(Ethane(1.542));
    double e = 0;
    qb::AtomMoveEnergy(1, 0, QStringLiteral("X"), 0, e);
    const int s = Slot(1, 2);
    ASSERT_GT(qb::EngTable(1, s, 3), 0.0);
    qb::EngTable(1, s, 3) = 1.6; // a value only a kept table still holds
    qb::BuildEnergyTable(1, 1, qb::LastAtomA);
    EXPECT_EQ(qb::EngTable(1, s, 3), 1.6);
    // The pair key differs from molecule A's although both start at atom 1.
    qb::BuildEnergyTable(3, 1, qb::LastAtomA);
    EXPECT_EQ(qb::EngTable(1, s, 3), 0.0);
    qb::EngTable(1, s, 3) = 1.6;
    Analyse();
    qb::BuildEnergyTable(3, 1, qb::LastAtomA);
    EXPECT_EQ(qb::EngTable(1, s, 3), 0.0);
}

TEST_F(WorkTable, ElectronegativeNeighbourSumAndRingSize)
{
    // Formaldehyde: the carbonyl carbon counts its oxygen twice the bond order.
    Load({{"C"}, {"O", 1, 1.21}, {"H", 1, 1.10, 2, 121.5}, {"H", 1, 1.10, 2, 121.5, 3, 180},
          {"lp", 2, 0.88, 1, 120, 3, 0}, {"lp", 2, 0.88, 1, 120, 3, 180}});
    const int c = qb::EngRow(1);
    ASSERT_EQ(qb::EngTable(c, Slot(c, 2), 1), 2.0);
    EXPECT_EQ(qb::EngTable(c, 0, 2), 4.0);
    // Hydrogens and lone pairs always have single bonds in the table: the carbon's two H, the
    // oxygen's two lone pairs.
    const int o = qb::EngRow(2);
    int terminal = 0;
    for (const int row : {c, o})
        for (int s = 1; s <= static_cast<int>(qb::EngTable(row, 0, 1)); ++s) {
            const int p = static_cast<int>(qb::EngTable(row, s, 0));
            if (qb::AtomSym(p) == qb::LonePairSym || qb::AtomSym(p) == QStringLiteral("H")) {
                EXPECT_EQ(qb::EngTable(row, s, 1), 1.0) << p;
                ++terminal;
            }
        }
    EXPECT_EQ(terminal, 4);
    // No atom of formaldehyde lies in a ring.
    for (int a = 1; a <= qb::NumAtoms; ++a)
        EXPECT_EQ(qb::EngTable(qb::EngRow(a), 0, 3), 0.0) << a;
    // A delocalised carbonyl carbon counts its oxygen once per bond: 2.
    qb::PiSymbol(1) = 2;
    qb::StructureChanged();
    Table();
    EXPECT_EQ(qb::EngTable(qb::EngRow(1), 0, 2), 2.0);
}

TEST_F(WorkTable, CyclohexaneCarbonsHaveRingSizeSixTheirHydrogensNone)
{
    Molecule({{"C"}, {"C", 1, 1.532}, {"C", 2, 1.532, 1, 111}, {"C", 3, 1.532, 2, 111, 1, -55},
              {"C", 4, 1.532, 3, 111, 2, 55}, {"C", 5, 1.532, 4, 111, 3, -55}});
    const auto pt = [](int a) { return P3{qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)}; };
    for (int c = 1; c <= 6; ++c) {
        const P3 C = pt(c), A = pt(c == 1 ? 6 : c - 1), B = pt(c == 6 ? 1 : c + 1);
        const P3 u = bondtest::Unit(P3{2 * C.x - A.x - B.x, 2 * C.y - A.y - B.y, 2 * C.z - A.z - B.z});
        const P3 n = bondtest::Unit(bondtest::Cross(bondtest::Sub(A, C), bondtest::Sub(B, C)));
        const double ca = std::cos(54.75 * 3.14159265358979 / 180), sa = std::sin(54.75 * 3.14159265358979 / 180);
        for (double sign : {1.0, -1.0})
            Put("H", P3{C.x + 1.09 * (ca * u.x + sign * sa * n.x), C.y + 1.09 * (ca * u.y + sign * sa * n.y),
                        C.z + 1.09 * (ca * u.z + sign * sa * n.z)});
    }
    Analyse();
    Table();
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(qb::EngTable(qb::EngRow(c), 0, 3), 6.0) << c;
    for (int h = 7; h <= qb::NumAtoms; ++h)
        EXPECT_EQ(qb::EngTable(qb::EngRow(h), 0, 3), 0.0) << h;
}

TEST_F(WorkTable, SizeLimitAndRefresh)
{
    Load(Ethane(1.532));
    qb::Elaborated(1) = qb::YeaStr;
    qb::RefreshEnergyTable(1, 1, 2049);
    EXPECT_EQ(qb::EngTableReady, 0);
    EXPECT_EQ(qb::MolEngReady(1), qb::Nay);
    qb::BuildEnergyTable(1, 1, 2049);
    EXPECT_EQ(qb::EngTableReady, 0);
    qb::Elaborated(1) = qb::NayStr;
    qb::RefreshEnergyTable(1, 1, qb::LastAtomA);
    EXPECT_EQ(qb::EngTableReady, 0);
    qb::Elaborated(1) = qb::YeaStr;
    qb::RefreshEnergyTable(1, 1, qb::LastAtomA);
    EXPECT_EQ(qb::EngTableReady, 1);
    qb::EngTableHold = 1;
    qb::BuildEnergyTable(1, 0, 0);
    qb::RefreshEnergyTable(1, 1, qb::LastAtomA);
    EXPECT_EQ(qb::EngTableReady, 0);
}

TEST_F(WorkTable, TwoThousandFortyEightAtomsGetATable)
{
    qb::DimAtomArrays(2100);
    for (int k = 0; k < 2048; ++k)
        Put("Ne", P3{(k % 16) * 3.0, ((k / 16) % 16) * 3.0, (k / 256) * 3.0});
    qb::Elaborated(1) = qb::YeaStr;
    qb::RefreshEnergyTable(1, 1, 2048);
    EXPECT_EQ(qb::EngTableReady, 1);
    EXPECT_EQ(qb::MolEngReady(1), qb::Yea);
}

TEST_F(WorkTable, SharedLonePairIsHalvedOncePerStructure)
{
    // A lone pair between two atoms that are not bonded to each other (the two hydrogens).
    Load(Water());
    const int lp = 4;
    qb::Ligand(lp, 1) = 2;
    qb::Ligand(lp, 2) = 3;
    ASSERT_EQ(qb::LigandSlot(3, 2), 0);
    const double r = qb::AtomRad(1, lp);
    for (int build = 1; build <= 3; ++build) {
        qb::BuildEnergyTable(1, 0, 0);
        qb::BuildEnergyTable(1, 1, qb::LastAtomA);
        EXPECT_EQ(qb::AtomRad(1, lp), r * 0.5) << build;
    }
}

TEST_F(WorkTable, ResetLevels)
{
    Load(Ethane(1.532));
    qb::EnergyState& st = qb::EnergySt();
    st.AtBondE = 3;
    st.BondStrainE = 4;
    st.MinModeCode = QStringLiteral("AH");
    qb::MinActive = 1;
    qb::StopReq = qb::StopRequest::Yea;
    int level = 0;
    qb::ResetEnergyTerms(level);
    EXPECT_EQ(st.AtBondE, 0.0);
    EXPECT_EQ(st.BondStrainE, 4.0);
    EXPECT_EQ(st.MinModeCode, QStringLiteral("AH"));
    EXPECT_EQ(qb::StopReq, qb::StopRequest::Yea);
    level = 1;
    qb::ResetEnergyTerms(level);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(st.BondStrainE, 0.0);
    EXPECT_EQ(qb::EngTableReady, 1);
    EXPECT_EQ(st.MinModeCode, QStringLiteral("AH"));
    qb::StopReq = qb::StopRequest::Clear;
    level = 2;
    qb::ResetEnergyTerms(level);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(qb::StopReq, qb::StopRequest::Nay);
    EXPECT_EQ(qb::EngTableReady, 0);
    EXPECT_EQ(qb::MolEngReady(1), qb::Nay);
    EXPECT_EQ(st.MinModeCode, QStringLiteral("N"));
}

// A grid made under one cutoff setting must not serve a wider one: the settings change between
// lists while the atoms stay where they are.
TEST_F(WorkTable, GridKeptAcrossSettingsStillEqualsThePlainScan)
{
    for (int m = 0; m < 3; ++m) {
        const auto pos = bondtest::FromZ(Butane(60 + 40 * m));
        for (std::size_t k = 0; k < pos.size(); ++k)
            Put(Butane(60)[k].sym, P3{pos[k].x + 4.1 * m, pos[k].y + 0.7 * (m % 2), pos[k].z - 2.3 * m});
    }
    Analyse();
    Table();
    // The delocalisation search widens the longest bonding distance by the bond tolerance.
    const qb::DelocMode keepDeloc = qb::DelocDetect;
    struct Setting {
        int add;
        double vdw, bondTol;
        qb::DelocMode deloc;
    } settings[] = {{0, 0.5022, qb::BondTol, keepDeloc}, {2, 0.5022, qb::BondTol, keepDeloc},
                    {0, 1.5, qb::BondTol, keepDeloc},    {0, 0.5022, 0.6, keepDeloc},
                    {0, 0.5022, 0.6, qb::DelocMode::Yea}, {0, 0.5022, qb::BondTol, keepDeloc}};
    const double keepTol = qb::BondTol;
    qb::EnergySt().Caches().Grid = qb::NonBondGrid();
    for (const Setting& set : settings) {
        qb::NbCutoffAdd = set.add;
        qb::VdwBound = set.vdw;
        qb::BondTol = set.bondTol;
        qb::DelocDetect = set.deloc;
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            int n1 = -1, n2 = -1;
            EXPECT_EQ(qb::NonBondScan(a, 1, qb::NumAtoms, n1), qb::NonBondFromGrid(a, 1, qb::NumAtoms, n2))
                << a << " add " << set.add << " vdw " << set.vdw;
            EXPECT_EQ(n1, n2) << a;
        }
    }
    qb::NbCutoffAdd = 0;
    qb::VdwBound = 0.5022;
    qb::BondTol = keepTol;
    qb::DelocDetect = keepDeloc;
}

// One table for both forms of the list: atoms of a few small molecules placed close together,
// under every cutoff setting.
TEST_F(WorkTable, GridListEqualsThePlainScan)
{
    PutButanesSideBySide(4);
    struct Setting {
        int mvlri, add;
        double vdw;
    } settings[] = {{0, 0, 0.5022}, {1, 0, 0.5022}, {0, 2, 0.5022}, {0, 0, 1.5}};
    int nearSeen = 0;
    for (const Setting& set : settings) {
        qb::MvlriOn = set.mvlri;
        qb::NbCutoffAdd = set.add;
        qb::VdwBound = set.vdw;
        qb::EnergySt().Caches().Grid = qb::NonBondGrid();
        BothFormsAgree(nearSeen);
    }
    EXPECT_GT(nearSeen, 0);
    qb::MvlriOn = 0;
    qb::NbCutoffAdd = 0;
}

TEST_F(WorkTable, ListCutoffAndKeptNearFlag)
{
    Put("Ne", P3{0, 0, 0});
    const double rNe = 0.58;
    const double cut = 1.68 + rNe + 0.309 + rNe;
    Put("Ne", P3{cut - 0.001, 0, 0});
    Put("Ne", P3{0, cut + 0.001, 0});
    Analyse();
    struct {
        int mvlri, add;
        std::vector<int> list;
    } cases[] = {{0, 0, {2}}, {1, 0, {}}, {0, 2, {2, 3}}};
    for (const auto& c : cases) {
        qb::MvlriOn = c.mvlri;
        qb::NbCutoffAdd = c.add;
        for (bool grid : {false, true}) {
            qb::EngineRoutes().grid = grid;
            qb::EnergySt().NbOwner = 0;
            int near = -1;
            qb::NonBondList(1, 1, 3, near);
            EXPECT_EQ(qb::NonBondAtomsList(), c.list) << c.mvlri << " " << c.add;
        }
    }
    qb::MvlriOn = 0;
    qb::NbCutoffAdd = 0;
    // A kept list hands back its own flag, whatever the caller's variable held.
    qb::VdwBound = 10;
    qb::EnergySt().NbOwner = 0;
    int near = 0;
    qb::NonBondList(1, 1, 3, near);
    ASSERT_EQ(near, 1);
    int again = 0;
    qb::NonBondList(1, 1, 3, again);
    EXPECT_EQ(again, 1);
}

TEST_F(WorkTable, RingCacheGivesTheSearchedRings)
{
    Load({{"C"}, {"C", 1, 1.51}, {"C", 2, 1.51, 1, 60}, {"H", 1, 1.09, 2, 118, 3, 105},
          {"H", 1, 1.09, 2, 118, 3, -105}, {"H", 2, 1.09, 3, 118, 1, 105}, {"H", 2, 1.09, 3, 118, 1, -105},
          {"H", 3, 1.09, 1, 118, 2, 105}, {"H", 3, 1.09, 1, 118, 2, -105}});
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        const qb::CentreRing plain = qb::CentreRingOf(a, false);
        qb::CentreRingOf(a, true);
        const qb::CentreRing kept = qb::CentreRingOf(a, true);
        EXPECT_EQ(plain.size, kept.size) << a;
        EXPECT_EQ(plain.atoms, kept.atoms) << a;
        EXPECT_EQ(plain.size, a <= 3 ? 3 : 0) << a;
    }
}

} // namespace

namespace {

// A range with one atom thrown far out, or given a coordinate that is no number (a damaged file):
// the grid stays small, lists what the plain scan lists, and the far atom lists nothing.
TEST_F(WorkTable, GridOfAFarFlungOrBrokenAtomStaysSmallAndEqualsThePlainScan)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        P3 far;
    } cases[] = {{"1e200", {1e200, 0, 0}},          {"-1e200 all axes", {-1e200, -1e200, 1e200}},
                 {"1e308 spread", {1e308, -1e308, 0}}, {"1e6", {1e6, 2e5, -3e5}},
                 {"inf", {inf, 0, 0}},                {"-inf", {0, -inf, 0}},
                 {"nan", {0, 0, nan}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qb::NumAtoms = 0;
        const auto pos = bondtest::FromZ(Butane(60));
        for (std::size_t k = 0; k < pos.size(); ++k)
            Put(Butane(60)[k].sym, pos[k]);
        const int far = Put("Ne", c.far);
        qb::EnergySt().Caches().Grid = qb::NonBondGrid();
        int nearSeen = 0;
        const auto lists = BothFormsAgree(nearSeen);
        std::size_t listed = 0;
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            const std::vector<int>& grid = lists[static_cast<std::size_t>(a)];
            EXPECT_EQ(std::count(grid.begin(), grid.end(), far), 0) << a;
            listed += grid.size();
        }
        EXPECT_TRUE(lists[static_cast<std::size_t>(far)].empty());
        EXPECT_GT(listed, 0u);
        const qb::NonBondGrid& g = qb::EnergySt().Caches().Grid;
        EXPECT_LE(g.start.size(), static_cast<std::size_t>(std::max(64, 8 * qb::NumAtoms)) + 1);
        EXPECT_GE(g.cell, g.reach);
    }
}


// The cell of a place on one axis, as the grid, the carried lists and the marks take it, is the
// floor of the place in cells held to one outside them: at the edges, a whole number of cells
// exactly, just below and just above one, far out, and no number.
TEST_F(WorkTable, ACellIsTheFloorOfThePlaceHeldToOneOutsideTheCells)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto written = [](double v, double lo, double cell, int cells) {
        const double c = std::floor((v - lo) / cell);
        return c >= cells ? cells : c >= -1 ? static_cast<int>(c) : -1;
    };
    const double los[] = {0.0, -3.25, 7.5};
    const double cells[] = {1.0, 2.75, 0.1};
    const double places[] = {0.0,   -0.0,      1e-300, -1e-300, 0.5,  -0.5, -1.0,   -1.0000001, -0.9999999, 1.0,
                             2.9999999, 3.0,   3.0000001, 4.0,  5.5, -7.0, 1e200, -1e200,     inf,        -inf,
                             nan,   0.3,       0.7,     1.2,     2.2,  -2.2, 0.1,    0.2,        33.0,       -33.0};
    for (const double lo : los)
        for (const double cell : cells)
            for (const int count : {1, 3, 4, 40})
                for (const double p : places) {
                    // The place itself, and the same place in cells from lo, so the edges fall on it.
                    for (const double v : {p, lo + p * cell}) {
                        SCOPED_TRACE(testing::Message()
                                     << "v " << v << " lo " << lo << " cell " << cell << " cells " << count);
                        EXPECT_EQ(qb::CellNear(v, lo, cell, count), written(v, lo, cell, count));
                    }
                }
}
} // namespace

namespace {

// A grid held through an evaluation sweep is checked against the coordinates again after whatever
// may have moved atoms on the way, and once the hold ends.
TEST_F(WorkTable, AHeldGridIsCheckedAgainAfterWhatMayMoveAtoms)
{
    PutButanesSideBySide(3);
    struct Case {
        const char* name;
        std::function<void()> after; // runs inside the hold, after an atom was moved
        bool release;
    } cases[] = {{"table rebuilt", [] { qb::BuildEnergyTable(1, 1, qb::LastAtomA); }, false},
                 {"recheck asked", [] { qb::RecheckNonBondGrid(); }, false},
                 {"hold released", [] {}, true}};
    int shift = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qb::NonBondGridHold hold(true);
        int near = 0;
        qb::NonBondFromGrid(1, 1, qb::NumAtoms, near);
        // The first butane's far end is carried next to the third butane.
        const int moved = 4;
        qb::AtomX(moved) += 5.8 + 0.1 * ++shift;
        qb::AtomZ(moved) -= 2.2;
        c.after();
        if (c.release)
            hold.Release();
        int nearSeen = 0;
        BothFormsAgree(nearSeen);
        qb::AtomX(moved) -= 5.8 + 0.1 * shift;
        qb::AtomZ(moved) += 2.2;
        qb::RecheckNonBondGrid();
    }
    EXPECT_FALSE(qb::EnergySt().GridHeld);
}

} // namespace

namespace {

// A grid whose range moved in a few atoms is mended in place rather than made again, and every
// list it gives stays the plain scan's: the outermost atom stepped a little past the others, atoms
// stepped a little (within their cell), carried across
// cells in every direction along the order, several at once, out of the grid's box and back, and
// given a coordinate that is no number.
TEST_F(WorkTable, AMendedGridListsWhatThePlainScanLists)
{
    PutButanesSideBySide(4);
    const int n = qb::NumAtoms;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Move {
        int atom;
        P3 by;
    };
    struct Case {
        const char* name;
        std::vector<Move> moves;
        bool mended; // else made again
    };
    // Most of the range stepped at once, as a turn of a dihedral scan moves one side: drawn a
    // little towards the range's middle, so every atom stays in the grid's box.
    P3 mid{0, 0, 0};
    for (int a = 1; a <= n; ++a)
        mid = P3{mid.x + qb::AtomX(a) / n, mid.y + qb::AtomY(a) / n, mid.z + qb::AtomZ(a) / n};
    std::vector<Move> most;
    for (int a = 1; a <= n - 10; ++a)
        most.push_back({a, {0.2 * (mid.x - qb::AtomX(a)), 0.2 * (mid.y - qb::AtomY(a)), 0.2 * (mid.z - qb::AtomZ(a))}});
    // The atom farthest down the x axis: a turn that carries it a little past the others stays in
    // the grid's box.
    int lowest = 1;
    for (int a = 2; a <= n; ++a)
        if (qb::AtomX(a) < qb::AtomX(lowest))
            lowest = a;
    const Case cases[] = {
        {"the outermost atom a little past the others", {{lowest, {-0.3, 0.1, 0}}}, true},
        {"a small step", {{5, {0.01, -0.02, 0.005}}}, true},
        {"across cells up the order", {{1, {6.0, 0.4, -1.5}}}, true},
        {"across cells down the order", {{n, {-6.5, -0.3, 2.0}}}, true},
        {"several at once", {{2, {0.2, 0.1, 0}}, {n - 3, {-2.5, 0, 1.2}}, {n / 2, {0, 3.1, -0.4}}}, true},
        {"most of the range at once", most, true},
        {"out of the box", {{7, {40, 0, 0}}}, false},
        // The grid made again spans the far place too: the way back is a mend.
        {"back into it", {{7, {-40, 0, 0}}}, true},
        {"no number", {{9, {nan, 0, 0}}}, false},
    };
    qb::EnergySt().Caches().Grid = qb::NonBondGrid();
    int nearSeen = 0;
    BothFormsAgree(nearSeen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Move& m : c.moves) {
            qb::AtomX(m.atom) += m.by.x;
            qb::AtomY(m.atom) += m.by.y;
            qb::AtomZ(m.atom) += m.by.z;
        }
        const long before = qb::EnergySt().counters.GridMends;
        BothFormsAgree(nearSeen);
        EXPECT_EQ(qb::EnergySt().counters.GridMends - before, c.mended ? 1 : 0);
        if (std::isnan(qb::AtomX(9)))
            qb::AtomX(9) = 0.5;
    }
    EXPECT_GT(nearSeen, 0);
    // Off, the grid is made again each time, with the same lists.
    qb::EngineRoutes().gridMend = false;
    qb::AtomX(3) += 1.7;
    const long before = qb::EnergySt().counters.GridMends;
    BothFormsAgree(nearSeen);
    EXPECT_EQ(qb::EnergySt().counters.GridMends, before);
    qb::EngineRoutes().gridMend = true;
}

} // namespace

namespace {

// One whole evaluation sweep's lists, each as the sweep gathers it (carried from the last sweep
// where it can be), held equal to the plain scan's list and flag.
void SweepListsAreThePlainScans()
{
    qb::NonBondGridHold hold(true);
    qb::BeginKeptLists(1, qb::NumAtoms);
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        qb::EnergySt().NbOwner = 0;
        int near = -1, plainNear = -1;
        qb::NonBondList(a, 1, qb::NumAtoms, near);
        const std::vector<int> plain = qb::NonBondScan(a, 1, qb::NumAtoms, plainNear);
        EXPECT_EQ(qb::NonBondAtomsList(), plain) << a;
        EXPECT_EQ(near, plainNear) << a;
    }
    qb::EndKeptLists();
}

// Atoms first .. last turned by `degrees` about the axis through atoms p and q.
void Turn(int first, int last, int p, int q, double degrees)
{
    const double ux0 = qb::AtomX(q) - qb::AtomX(p), uy0 = qb::AtomY(q) - qb::AtomY(p), uz0 = qb::AtomZ(q) - qb::AtomZ(p);
    const double len = std::sqrt(ux0 * ux0 + uy0 * uy0 + uz0 * uz0);
    const double ux = ux0 / len, uy = uy0 / len, uz = uz0 / len;
    const double t = degrees * M_PI / 180, c = std::cos(t), s = std::sin(t), k = 1 - c;
    const double ox = qb::AtomX(p), oy = qb::AtomY(p), oz = qb::AtomZ(p);
    for (int a = first; a <= last; ++a) {
        const double x = qb::AtomX(a) - ox, y = qb::AtomY(a) - oy, z = qb::AtomZ(a) - oz;
        qb::AtomX(a) = ox + (c + ux * ux * k) * x + (ux * uy * k - uz * s) * y + (ux * uz * k + uy * s) * z;
        qb::AtomY(a) = oy + (uy * ux * k + uz * s) * x + (c + uy * uy * k) * y + (uy * uz * k - ux * s) * z;
        qb::AtomZ(a) = oz + (uz * ux * k - uy * s) * x + (uz * uy * k + ux * s) * y + (c + uz * uz * k) * z;
    }
}

// The lists of whole evaluation sweeps are carried from one sweep to the next where the atoms that
// moved in between moved as one body, and every one is the plain scan's: butanes side by side with
// one turned step by step as a whole (across the others), or each turned in turn, a neon atom shifted with a butane by a
// hair while it sits on the bound of a list within the rounding of its distance, two atoms nudged
// apart (no body: every list gathered afresh), and nothing moved at all.
TEST_F(WorkTable, CarriedListsAreThePlainScansListsFromSweepToSweep)
{
    struct Case {
        const char* name;
        std::function<void(int)> move; // before sweep k (from 1)
        bool carries;
        bool crossKept = false; // some carried lists keep their pairs across untested
    } cases[] = {
        {"a butane turned as a whole", [](int) { Turn(2, 15, 16, 17, 11); }, true},
        // Turned by a hair at a time, the pairs across move too little to cross a bound in most
        // lists, but the neon lies on the bound of an end carbon's list.
        {"a butane turned a hair at a time past a neon on a list's bound",
         [](int) { Turn(2, 15, 16, 17, 2e-4); }, true, true},
        // The sides change from sweep to sweep: a list carried under the last sweep's sides must
        // drop the pairs across the new ones.
        {"two butanes turned in turn",
         [](int k) {
             if (k % 3 == 0)
                 Turn(16, 29, 2, 3, -9);
             else
                 Turn(2, 15, 16, 17, 11);
         },
         true},
        {"a neon on a list's bound shifted with its butane",
         [](int k) {
             for (int a = 1; a <= 15; ++a)
                 qb::AtomX(a) += 3e-15 * k;
         },
         true},
        {"two atoms nudged apart",
         [](int k) {
             qb::AtomX(5) += 0.01 * k;
             qb::AtomY(19) -= 0.01 * k;
         },
         false},
        {"nothing moved", [](int) {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qb::NumAtoms = 0;
        qb::EnergySt() = qb::EnergyState();
        qb::EngineRoutes() = qb::Routes();
        const int neon = Put("Ne", P3{-6, 0, 0});
        PutButanesSideBySide(2);
        // The neon beyond the first butane's end carbon, at the very distance its list reaches.
        const int end = 5;
        const double bound = qb::NonBondCutoff(false, qb::AtomRad(1, end), qb::MvlriOn, qb::NbCutoffAdd) +
                             qb::AtomRad(1, neon);
        qb::AtomX(neon) = qb::AtomX(end) - bound / qb::UnitToAng;
        qb::AtomY(neon) = qb::AtomY(end);
        qb::AtomZ(neon) = qb::AtomZ(end);
        const long carriedBefore = qb::EnergySt().counters.ListsCarried;
        const long keptBefore = qb::EnergySt().counters.ListsCrossKept;
        for (int k = 0; k <= 8; ++k) {
            if (k > 0)
                c.move(k);
            SCOPED_TRACE(k);
            SweepListsAreThePlainScans();
        }
        if (c.carries)
            EXPECT_GT(qb::EnergySt().counters.ListsCarried, carriedBefore);
        else
            EXPECT_EQ(qb::EnergySt().counters.ListsCarried, carriedBefore);
        if (c.crossKept)
            EXPECT_GT(qb::EnergySt().counters.ListsCrossKept, keptBefore);
    }
}

} // namespace

namespace {

// A list setting changed halfway through a whole evaluation sweep whose lists were being carried
// (the settings the carried lists were made under no longer hold): the rest of the sweep's lists
// are the plain scan's under the new setting, none carried.
TEST_F(WorkTable, ASettingChangedInsideASweepEndsTheCarrying)
{
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {{"the reach of the list widened", [] { qb::NbCutoffAdd = 2; }},
                 {"the list by the larger radius", [] { qb::MvlriOn = 1; }},
                 {"a wider close-contact band", [] { qb::VdwBound = 1.5; }},
                 {"covalent radii adjusted", [] { qb::CovRadAdj = 0.25; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qb::NumAtoms = 0;
        qb::EnergySt() = qb::EnergyState();
        qb::EngineRoutes() = qb::Routes();
        const int mvlri = qb::MvlriOn, add = qb::NbCutoffAdd;
        const double vdw = qb::VdwBound, cov = qb::CovRadAdj;
        PutButanesSideBySide(2);
        SweepListsAreThePlainScans();
        qb::NonBondGridHold hold(true);
        qb::BeginKeptLists(1, qb::NumAtoms);
        const long carriedBefore = qb::EnergySt().counters.ListsCarried;
        const int half = qb::NumAtoms / 2;
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            if (a == half + 1) {
                EXPECT_GT(qb::EnergySt().counters.ListsCarried, carriedBefore);
                c.change();
            }
            qb::EnergySt().NbOwner = 0;
            const long carried = qb::EnergySt().counters.ListsCarried;
            int near = -1, plainNear = -1;
            qb::NonBondList(a, 1, qb::NumAtoms, near);
            const std::vector<int> plain = qb::NonBondScan(a, 1, qb::NumAtoms, plainNear);
            EXPECT_EQ(qb::NonBondAtomsList(), plain) << a;
            EXPECT_EQ(near, plainNear) << a;
            if (a > half)
                EXPECT_EQ(qb::EnergySt().counters.ListsCarried, carried) << a;
        }
        qb::EndKeptLists();
        qb::MvlriOn = mvlri;
        qb::NbCutoffAdd = add;
        qb::VdwBound = vdw;
        qb::CovRadAdj = cov;
    }
}

} // namespace
