// The connectivity scan, the partner-table clean-up, LigandSlot and MakeBondList; and the
// neighbour grid against the plain all-pairs scan on random and real structures.
#include "BondingFixture.h"

#include "analysis/AnalysisState.h"
#include "analysis/Connectivity.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <random>
#include <set>

using namespace bondtest;

namespace {

class Connectivity : public BondingFixture {
protected:
    static int Scan(int pass = 1)
    {
        int count = pass;
        qb::ConnectByDist(0, count);
        return count;
    }
};

TEST_F(Connectivity, NoBondBetweenMolecules)
{
    Put("C", 0, 0, 0);
    Put("C", 1.54, 0, 0);
    Put("C", 0, 0, 5, true);
    Put("C", 1.5, 0, 5, true);
    Put("C", 0, 1.5, 0.0, true); // B carbon 1.5 A from A's first carbon
    qb::FirstAtomB = 3;
    Scan();
    EXPECT_EQ(Row(1), (std::vector<int>{2}));
    EXPECT_EQ(Row(3), (std::vector<int>{4}));
    EXPECT_EQ(qb::LigandSlot(5, 1), 0);
    EXPECT_EQ(qb::LigandSlot(1, 5), 0);
    EXPECT_EQ(qb::NumUnbonded, 1); // the lone B carbon
}

TEST_F(Connectivity, HydrogenInsideShortestDistanceIsErasedWhateverTheOption)
{
    for (const int option : {0, 1}) {
        SetUp();
        qb::DelTooClose = option;
        Put("C", 0, 0, 0);
        Put("C", 1.53, 0, 0);
        Put("H", 0, 0.5, 0);
        Scan();
        EXPECT_EQ(qb::AtomSym(3), QString()) << option;
        EXPECT_EQ(qb::AtomType(3), 0) << option;
        EXPECT_EQ(qb::AtomsErased, qb::Yea) << option;
        EXPECT_EQ(qb::AtomSym(1), QStringLiteral("C")) << option;
        EXPECT_EQ(Row(1), (std::vector<int>{2})) << option;
    }
}

TEST_F(Connectivity, FifteenPartnersWidenTheTable)
{
    Put("C", 0, 0, 0);
    const double pi = 3.14159265358979;
    for (int k = 0; k < 15; ++k) {
        // Partners spread over a sphere at 1.5 A, far enough from each other.
        const double t = std::acos(1 - 2 * (k + 0.5) / 15.0), p = pi * (1 + std::sqrt(5.0)) * k;
        Put("H", std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t));
        qb::AtomRad(1, qb::NumAtoms) = 0.20; // small so the partners do not bond each other
    }
    EXPECT_EQ(qb::MaxLig, 16);
    Scan();
    EXPECT_EQ(static_cast<int>(Row(1).size()), 15);
    EXPECT_EQ(qb::MaxLig, 18);
    EXPECT_EQ(qb::Ligand(0, 0), 18);
}

TEST_F(Connectivity, CentreScannedAsLaterAtomKeepsEveryPartner)
{
    // A metal sorts after its hydrogens, so every one of its bonds is entered from the partner's
    // side: its row still widens in time, and the tables indexed by slot follow it.
    const double pi = 3.14159265358979;
    for (int k = 0; k < 17; ++k) {
        const double t = std::acos(1 - 2 * (k + 0.5) / 17.0), p = pi * (1 + std::sqrt(5.0)) * k;
        Put("H", 1.5 * std::sin(t) * std::cos(p), 1.5 * std::sin(t) * std::sin(p), 1.5 * std::cos(t));
    }
    Put("Fe", 0, 0, 0);
    Scan();
    const int fe = qb::NumAtoms;
    ASSERT_EQ(qb::AtomSym(fe), QStringLiteral("Fe"));
    EXPECT_EQ(static_cast<int>(Row(fe).size()), 17);
    for (int h = 1; h < fe; ++h)
        EXPECT_EQ(Row(h), (std::vector<int>{fe})) << h;
    EXPECT_GE(qb::MaxLig, 19);
    EXPECT_GE(qb::SelAtoms.UBound(), qb::MaxLig);
    EXPECT_GE(qb::AtomNbrCache.UBound(), qb::MaxLig);
    EXPECT_GE(qb::RefAtom.UBound(1), qb::MaxLig);
    for (int s = 1; s <= qb::MaxLig; ++s)
        qb::SelAtoms(s) = qb::Ligand(fe, s); // the data alerts load a row like this
    EXPECT_EQ(qb::SelAtoms(17), qb::Ligand(fe, 17));
}

TEST_F(Connectivity, StrayAtomsAreErasedWhereverTheyLie)
{
    // Far from everything: an atom without symbol and a non-lone atom without radius are erased
    // on their first visit; a lone pair without radius only waits for a partner.
    Put("C", 0, 0, 0);
    Put("C", 1.53, 0, 0);
    Put("N", 40, 0, 0);
    Put("O", 0, 40, 0);
    Put("lp", 0, 0, 40);
    qb::AtomSym(3).clear();
    qb::AtomRad(1, 4) = 0.0;
    Scan();
    int left = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        if (qb::AtomSym(a).isEmpty())
            continue;
        ++left;
        EXPECT_NE(qb::AtomSym(a), QStringLiteral("N")) << a;
        EXPECT_NE(qb::AtomSym(a), QStringLiteral("O")) << a;
    }
    EXPECT_EQ(left, 3); // C, C and the lone pair
    EXPECT_EQ(qb::AtomsErased, qb::Yea);
    EXPECT_EQ(qb::NumUnbonded, 1); // the lone pair
}

TEST_F(Connectivity, UnbondedAtomsErasedByOption)
{
    struct {
        const char* sym;
        bool erased;
    } cases[] = {{"C", true}, {"O", true}, {"H", true}, {"lp", true}, {"Cl", false}, {"Fe", false}};
    for (auto c : cases) {
        SetUp();
        qb::DelUnbonded = 1;
        Put("C", 0, 0, 0);
        Put("C", 1.53, 0, 0);
        Put(c.sym, 20, 0, 0);
        qb::AtomRad(1, 3) = std::max(qb::AtomRad(1, 3), 0.3);
        Scan();
        EXPECT_EQ(qb::NumUnbonded, 1) << c.sym;
        bool found = false;
        for (int a = 1; a <= 3; ++a)
            found = found || (qb::AtomSym(a) == QString::fromLatin1(c.sym) && qb::AtomX(a) == 20.0);
        EXPECT_EQ(found, !c.erased) << c.sym;
        EXPECT_EQ(qb::AtomsErased == qb::Yea, c.erased) << c.sym;
    }
}

TEST_F(Connectivity, TooCloseVictimFollowsTerminalThenType)
{
    // Pairs inside the band between the shortest distance and window 3 (a heavy metal widens it).
    struct {
        const char* a;
        const char* b;
        double d;
        const char* erased;
    } cases[] = {
        {"Pt", "H", 1.15, "H"},  // the hydrogen is terminal
        {"C", "Pt", 1.45, "Pt"}, // neither terminal: the higher type
    };
    for (auto c : cases) {
        SetUp();
        qb::DelTooClose = 1;
        Put(c.a, 0, 0, 0);
        Put(c.b, c.d, 0, 0);
        double dmin = 0, dl = 0, ds = 0;
        qb::MinBondDist(1, 2, dmin);
        qb::BondOrdBounds(3, 1, 2, dl, ds);
        ASSERT_GT(c.d, dmin) << c.a << c.b;
        ASSERT_LT(c.d, ds) << c.a << c.b;
        Scan();
        EXPECT_EQ(qb::NumCoordErr, 1) << c.a << c.b;
        int kept = 0;
        for (int a = 1; a <= 2; ++a) {
            EXPECT_NE(qb::AtomSym(a), QString::fromLatin1(c.erased)) << c.a << c.b;
            kept += qb::AtomSym(a).isEmpty() ? 0 : 1;
        }
        EXPECT_EQ(kept, 1) << c.a << c.b;
    }
}

TEST_F(Connectivity, LongBondsCountTwoEnds)
{
    struct {
        double d;
        int ends;
    } cases[] = {{1.53, 0}, {1.67, 0}, {1.70, 2}, {1.80, 2}};
    for (auto c : cases) {
        SetUp();
        Put("C", 0, 0, 0);
        Put("C", c.d, 0, 0);
        Scan();
        EXPECT_EQ(Row(1), (std::vector<int>{2})) << c.d;
        EXPECT_EQ(qb::NumBondEnds, c.ends) << c.d; // long beyond 1.532 x (1 + 0.0961)
    }
}

TEST_F(Connectivity, CleanUpShrinksTableToPartnersPlusTwo)
{
    PutSorted({{"C"}, {"H", 1, 1.09}, {"H", 1, 1.09, 2, 109.47}, {"H", 1, 1.09, 2, 109.47, 3, 120},
               {"H", 1, 1.09, 2, 109.47, 3, -120}});
    Scan();
    EXPECT_EQ(qb::MaxLig, 6); // four partners + 2
}

TEST_F(Connectivity, CrystalCoincidingHeavyAtomsAreBondedAndCounted)
{
    qb::XtalData = 1;
    Put("C", 0, 0, 0);
    Put("C", 0, 0, 0);
    Put("C", 6, 0, 0); // unbonded: the clean-up is skipped
    Scan();
    EXPECT_EQ(qb::NumCoordErr, 1);
    EXPECT_EQ(qb::NumUnbonded, 1);
    EXPECT_EQ(qb::Ligand(1, 1), 2);
    EXPECT_EQ(qb::Ligand(2, 1), 1);
    EXPECT_EQ(qb::AtomSym(2), QStringLiteral("C"));
}

TEST_F(Connectivity, TooCloseHeavyPairFollowsTheOption)
{
    // Two heavy metals reach the too-close band between the shortest distance and window 3.
    for (const int option : {0, 1}) {
        SetUp();
        qb::DelTooClose = option;
        Put("Pt", 0, 0, 0);
        Put("Pt", 1.7, 0, 0); // S = 2.6: window 3 from 1.962, dmin 0.0001 below b^14 S = 1.589
        Scan();
        EXPECT_EQ(qb::NumCoordErr, 1) << option;
        if (option == 1) {
            EXPECT_EQ(qb::AtomSym(1), QString()); // equal types: the first atom of the pair goes
            EXPECT_EQ(qb::AtomSym(2), QStringLiteral("Pt"));
            EXPECT_EQ(Row(2), std::vector<int>{});
        } else {
            EXPECT_EQ(Row(1), (std::vector<int>{2}));
        }
    }
}

TEST_F(Connectivity, HydrogenRepairCountsFirstAndMovesOnSecondPass)
{
    qb::FixHLengths = 1;
    Put("C", 0, 0, 0);
    Put("H", 0.9, 0, 0);
    EXPECT_EQ(Scan(1), 1);
    EXPECT_DOUBLE_EQ(qb::AtomX(2), 0.9);
    EXPECT_EQ(Scan(2), 1);
    EXPECT_NEAR(qb::AtomX(2), 0.97 * (0.766 + 0.330), 1e-12);
    EXPECT_EQ(Scan(2), 0); // repaired: nothing more to count
}

TEST_F(Connectivity, LonePairWithoutPartnerKeepsRadiusZero)
{
    Put("O", 0, 0, 0);
    Put("lp", 3.0, 0, 0);
    Scan();
    EXPECT_EQ(qb::AtomRad(1, 2), 0.0);
    EXPECT_EQ(qb::AtomSym(2), QStringLiteral("lp"));
    Put("lp", 0.88, 0.0, 0.0);
    Scan();
    EXPECT_NEAR(qb::AtomRad(1, 3), 0.33 * 0.664, 1e-12); // provisional radius kept once bonded
    EXPECT_EQ(Row(1), (std::vector<int>{3}));
}

TEST_F(Connectivity, RowsSortedByTypeAndSlots)
{
    // Methanol with lone pairs: the O row reads C, H, lp, lp.
    PutSorted({{"C"}, {"O", 1, 1.43}, {"H", 1, 1.09, 2, 109.5}, {"H", 1, 1.09, 2, 109.5, 3, 120},
               {"H", 1, 1.09, 2, 109.5, 3, -120}, {"H", 2, 0.96, 1, 108.5, 3, 180},
               {"lp", 2, 0.88, 1, 109.5, 6, 120}, {"lp", 2, 0.88, 1, 109.5, 6, -120}});
    Scan();
    const std::vector<int> row = Row(2);
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(qb::AtomSym(row[0]), QStringLiteral("C"));
    EXPECT_EQ(qb::AtomSym(row[1]), QStringLiteral("H"));
    EXPECT_EQ(qb::AtomSym(row[2]), QStringLiteral("lp"));
    EXPECT_EQ(qb::AtomSym(row[3]), QStringLiteral("lp"));
    EXPECT_EQ(qb::LigandSlot(6, 2), 2);
    int slot = -1;
    EXPECT_EQ(qb::LigandSlot(3, 2, slot), 0);
    EXPECT_EQ(slot, 0);
}

TEST_F(Connectivity, CleanUpDropsSelfErasedAndRepeatedPartners)
{
    Put("C", 0, 0, 0);
    Put("H", 1, 0, 0);
    Put("N", 2, 0, 0);
    Put("O", 3, 0, 0);
    qb::AtomType(2) = 0; // erased partner
    const int row[] = {4, 1, 2, 3, 4, 3};
    for (int s = 1; s <= 6; ++s)
        qb::Ligand(1, s) = row[s - 1];
    qb::CleanLigandTab(QStringLiteral("DZS"), 1, 1);
    EXPECT_EQ(Row(1), (std::vector<int>{3, 4})); // N (type 3) before O (type 5)
    EXPECT_EQ(qb::MaxLig, 6);
}

TEST_F(Connectivity, BondListOfEthaneAndPair)
{
    PutSorted({{"C"}, {"C", 1, 1.532}, {"H", 1, 1.09, 2, 109.47}, {"H", 1, 1.09, 2, 109.47, 3, 120},
               {"H", 1, 1.09, 2, 109.47, 3, -120}, {"H", 2, 1.09, 1, 109.47, 3, 180},
               {"H", 2, 1.09, 1, 109.47, 3, 60}, {"H", 2, 1.09, 1, 109.47, 3, -60}});
    Scan();
    qb::NumBondsAB = 99;
    plat::VbArray<int> list;
    qb::MakeBondList(list);
    EXPECT_EQ(qb::NumBondsA, 14);
    EXPECT_EQ(qb::NumBondsAB, 99);
    std::set<std::pair<int, int>> seen;
    for (int k = 1; k <= qb::NumBondsA; k += 2)
        EXPECT_TRUE(seen.insert({std::min(list(k), list(k + 1)), std::max(list(k), list(k + 1))}).second);
    EXPECT_EQ(list(15), 0);

    // A second molecule adds its bonds after A's.
    Put("C", 10, 0, 0, true);
    Put("C", 11.5, 0, 0, true);
    Scan();
    qb::MakeBondList(list);
    EXPECT_EQ(qb::NumBondsA, 14);
    EXPECT_EQ(qb::NumBondsAB, 16);
}

TEST_F(Connectivity, BondListIsSizedFromTheBonds)
{
    // A hydrogen-free cluster has more than 1.3 bonds per atom.
    const double a = 1.55;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            for (int z = 0; z < 4; ++z)
                Put("C", a * x, a * y, a * z);
    Scan();
    plat::VbArray<int> list;
    qb::MakeBondList(list);
    EXPECT_EQ(qb::NumBondsA, 2 * 144);
    EXPECT_GE(list.UBound(), qb::NumBondsA);
}

// ---- The grid gives exactly the all-pairs result ----

struct Snapshot {
    std::vector<QString> sym;
    std::vector<int> type, pi, lig;
    std::vector<double> x, y, z, rad;
    int numAtoms, maxLig, unbonded, coordErr, bondEnds, count;
    qb::YesNo erased;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(int count)
{
    Snapshot s;
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        s.sym.push_back(qb::AtomSym(a));
        s.type.push_back(qb::AtomType(a));
        s.pi.push_back(qb::PiStatus(a));
        s.x.push_back(qb::AtomX(a));
        s.y.push_back(qb::AtomY(a));
        s.z.push_back(qb::AtomZ(a));
        for (int r = 0; r <= 4; ++r)
            s.rad.push_back(qb::AtomRad(r, a));
        for (int k = 0; k <= qb::MaxLig; ++k)
            s.lig.push_back(qb::Ligand(a, k));
    }
    s.numAtoms = qb::NumAtoms;
    s.maxLig = qb::MaxLig;
    s.unbonded = qb::NumUnbonded;
    s.coordErr = qb::NumCoordErr;
    s.bondEnds = qb::NumBondEnds;
    s.count = count;
    s.erased = qb::AtomsErased;
    return s;
}

void Restore(const Snapshot& s)
{
    for (int a = 1; a <= s.numAtoms; ++a) {
        const size_t i = static_cast<size_t>(a - 1);
        qb::AtomSym(a) = s.sym[i];
        qb::AtomType(a) = s.type[i];
        qb::PiStatus(a) = s.pi[i];
        qb::AtomX(a) = s.x[i];
        qb::AtomY(a) = s.y[i];
        qb::AtomZ(a) = s.z[i];
        for (int r = 0; r <= 4; ++r)
            qb::AtomRad(r, a) = s.rad[i * 5 + static_cast<size_t>(r)];
    }
    qb::NumAtoms = s.numAtoms;
    qb::MaxLig = s.maxLig;
    qb::GrowLigandTab(0);
    qb::AtomsErased = s.erased;
}

// Runs both scans from the same start, `passes` times each, and compares everything they leave.
void ExpectSameAsAllPairs(int passes, int firstPass)
{
    const Snapshot start = Take(0);
    const int lastA = qb::LastAtomA, firstB = qb::FirstAtomB, lastB = qb::LastAtomB, mols = qb::NumMols;
    // The grid itself is compared: no scan here may take the plain scan's recorded result.
    qb::AnalysisSt().ReuseScans = false;
    std::vector<Snapshot> plain, grid;
    for (int run = 0; run < 2; ++run) {
        Restore(start);
        qb::LastAtomA = lastA;
        qb::FirstAtomB = firstB;
        qb::LastAtomB = lastB;
        qb::NumMols = mols;
        for (int p = 0; p < passes; ++p) {
            int count = firstPass + p;
            if (run == 0)
                qb::ConnectByDistAllPairs(0, count);
            else
                qb::ConnectByDist(0, count);
            (run == 0 ? plain : grid).push_back(Take(count));
        }
    }
    qb::AnalysisSt().ReuseScans = true;
    for (int p = 0; p < passes; ++p)
        EXPECT_TRUE(plain[static_cast<size_t>(p)] == grid[static_cast<size_t>(p)]) << "pass " << p;
}

TEST_F(Connectivity, GridMatchesAllPairsOnRandomStructures)
{
    std::mt19937 rng(12345);
    const char* syms[] = {"C", "C", "C", "N", "O", "S", "Cl", "H", "H", "H", "lp", "Fe", "Pt", "Xx", ""};
    for (int trial = 0; trial < 40; ++trial) {
        SetUp();
        const int n = 20 + static_cast<int>(rng() % 180);
        const double box = 3.0 + (rng() % 100) / 10.0;
        std::uniform_real_distribution<double> u(0.0, box);
        const bool two = (trial % 3 == 0);
        qb::DelTooClose = trial % 2;
        qb::DelUnbonded = (trial % 5 == 0) ? 1 : 0;
        qb::FixHLengths = (trial % 4 == 0) ? 1 : 0;
        qb::XtalData = (trial % 7 == 0) ? 1 : 0;
        qb::DelocDetect = (trial % 3 == 1) ? qb::DelocMode::Yea : qb::DelocMode::Nay;
        for (int k = 0; k < n; ++k) {
            const char* s = syms[rng() % (sizeof(syms) / sizeof(syms[0]))];
            const bool inB = two && k >= n / 2;
            double x = u(rng), y = u(rng), z = u(rng);
            if (k > 0 && rng() % 6 == 0) { // a near neighbour of the atom before
                x = qb::AtomX(qb::NumAtoms) + (u(rng) - box / 2) / box * 1.2;
                y = qb::AtomY(qb::NumAtoms);
                z = qb::AtomZ(qb::NumAtoms);
            }
            Put(QString::fromLatin1(s), P3{x, y, z}, inB);
            if (rng() % 25 == 0)
                qb::AtomRad(1, qb::NumAtoms) = 0.0; // no radius yet
        }
        if (two)
            qb::FirstAtomB = qb::LastAtomA + 1;
        ExpectSameAsAllPairs(3, 1);
        if (HasFailure()) {
            ADD_FAILURE() << "trial " << trial;
            return;
        }
    }
}

TEST_F(Connectivity, GridMatchesAllPairsOnRealStructures)
{
    // Ethane, a hydrogen-rich chain with short C-H lengths to repair, and a carbon lattice.
    PutSorted({{"C"}, {"C", 1, 1.532}, {"H", 1, 1.09, 2, 109.47}, {"H", 1, 1.09, 2, 109.47, 3, 120},
               {"H", 1, 1.09, 2, 109.47, 3, -120}, {"H", 2, 1.09, 1, 109.47, 3, 180},
               {"H", 2, 1.09, 1, 109.47, 3, 60}, {"H", 2, 1.09, 1, 109.47, 3, -60}});
    ExpectSameAsAllPairs(2, 1);

    SetUp();
    qb::FixHLengths = 1;
    std::vector<Z> chain = {{"C"}, {"C", 1, 1.53}, {"C", 2, 1.53, 1, 112}};
    for (int k = 4; k <= 12; ++k)
        chain.push_back({"C", k - 1, 1.53, k - 2, 112, k - 3, 180});
    for (int k = 1; k <= 12; ++k) {
        chain.push_back({"H", k, 0.93, k == 1 ? 2 : k - 1, 109.5, k == 1 ? 3 : (k == 2 ? 3 : k - 2), 120});
        chain.push_back({"H", k, 1.09, k == 1 ? 2 : k - 1, 109.5, k == 1 ? 3 : (k == 2 ? 3 : k - 2), -120});
    }
    PutSorted(chain);
    ExpectSameAsAllPairs(3, 1);

    SetUp();
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            for (int z = 0; z < 4; ++z)
                Put("C", 1.54 * x, 1.54 * y, 1.54 * z);
    ExpectSameAsAllPairs(1, 1);
}

} // namespace

namespace {

// The partner table's resize as written: a fresh table of the new size, each atom's partners
// copied up to its first empty slot within the slots the table had, slot 0 and row 0 empty.
plat::VbArray2<int> PlainGrownLigands(const plat::VbArray2<int>& old, int ub, int maxLig)
{
    plat::VbArray2<int> grown(0, ub, 0, maxLig);
    const long oldSlots = std::min<long>(old(0, 0), old.UBound(2));
    const long keepSlots = std::min<long>(oldSlots, maxLig);
    for (long a = 1; a <= std::min<long>(old.UBound(1), ub); ++a)
        for (long s = 1; s <= keepSlots; ++s) {
            if (old(a, s) == 0) break;
            grown(a, s) = old(a, s);
        }
    grown(0, 0) = maxLig;
    return grown;
}

} // namespace

// A load sizes the partner table up for the largest structure, then trims it to the one read; the
// table is resized where it stands, and must leave exactly what the written fresh copy leaves.
TEST_F(Connectivity, PartnerTableResizedInPlaceMatchesTheFreshCopy)
{
    struct Case {
        int oldUb, oldSlots, marker, ub, maxLig;
    } cases[] = {
        {400, 16, 16, 390, 16},  // a load's trim: storage kept
        {400, 16, 16, 800, 16},  // grown
        {400, 16, 9, 300, 16},   // fewer slots in use than the table has
        {400, 16, 16, 350, 12},  // narrower
        {300, 12, 12, 320, 16},  // wider: fresh storage
        {400, 16, 16, 40, 16},   // trimmed far down: storage given back
    };
    std::mt19937 gen(11);
    for (const Case& c : cases) {
        qb::Ligand.ReDim(0, c.oldUb, 0, c.oldSlots);
        for (long a = 0; a <= c.oldUb; ++a) {
            const long used = std::uniform_int_distribution<long>(0, c.oldSlots)(gen);
            for (long s = 0; s <= c.oldSlots; ++s)
                qb::Ligand(a, s) = (s <= used || s % 5 == 0) ? std::uniform_int_distribution<int>(0, 30)(gen) : 0;
        }
        qb::Ligand(0, 0) = c.marker;
        const plat::VbArray2<int> expected = PlainGrownLigands(qb::Ligand, c.ub, c.maxLig);
        qb::MaxLig = c.maxLig;
        qb::GrowLigandTab(c.ub);
        ASSERT_EQ(qb::Ligand.UBound(1), c.ub);
        ASSERT_EQ(qb::Ligand.UBound(2), c.maxLig);
        for (long a = 0; a <= c.ub; ++a)
            for (long s = 0; s <= c.maxLig; ++s)
                ASSERT_EQ(qb::Ligand(a, s), expected(a, s)) << c.oldUb << "->" << c.ub << " atom " << a << " slot " << s;
    }
}
