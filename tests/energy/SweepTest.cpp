// The atom sweep and the molecule energies: an evaluation sweep moves nothing, books every atom's
// share so that the seven totals add up to the energy, and gives one geometry one energy to the
// last bit; a moving sweep lowers the energy; the start row and its wrap; the unit and a rigid turn.
#include "energy/EnergyFixture.h"

#include "energy/EnergyReport.h"
#include "energy/RunObserver.h"
#include "energy/Sweep.h"
#include "energy/TrialFlat.h"
#include "ui/EnergyRunObserver.h"
#include "analysis/BondWindows.h"
#include "analysis/DataAlerts.h"
#include "analysis/Measure.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "model/RunStop.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"

#include <array>
#include <functional>
#include <set>

using namespace entest;

namespace {

// Methanol with its two lone pairs.
std::vector<Z> Methanol()
{
    return {{"C"},
            {"O", 1, 1.43},
            {"H", 2, 0.96, 1, 108.5},
            {"H", 1, 1.09, 2, 109.47, 3, 180},
            {"H", 1, 1.09, 2, 109.47, 3, 60},
            {"H", 1, 1.09, 2, 109.47, 3, -60},
            {"lp", 2, 0.88, 1, 109.5, 3, 120},
            {"lp", 2, 0.88, 1, 109.5, 3, -120}};
}

class Sweep : public SweepFixture {
protected:
    static std::array<double, 7> Totals()
    {
        const qb::EnergyState& st = qb::EnergySt();
        return {st.BondStrainE, st.AngleStrainE, st.StericDipE, st.TorsionE, st.LonePairE, st.OopStrainE, st.MdveE};
    }
};

TEST(SweepStart, StartRowsPerCount)
{
    // Every draw a single-precision generator can give, coarsely: the start rows each count can get.
    const std::vector<std::set<int>> want = {{0, 1, 2}, {1, 2}, {2}, {2, 3}, {2, 3, 4}, {2, 3, 4, 5}};
    for (int count = 1; count <= 6; ++count) {
        std::set<int> got;
        for (int k = 0; k < 1 << 16; ++k)
            got.insert(qb::SweepStartRow(count, static_cast<float>(k) / (1 << 16)));
        got.insert(qb::SweepStartRow(count, std::nextafter(1.0f, 0.0f)));
        EXPECT_EQ(got, want[count - 1]) << count;
    }
    // Halves round to even: count 4, r = 0.5 gives 2.5, so row 2.
    EXPECT_EQ(qb::SweepStartRow(4, 0.5f), 2);
}

TEST(SweepStart, DirectionSequences)
{
    const std::vector<int> sizes = {3, 7, 13};
    for (int level = 0; level <= 2; ++level)
        EXPECT_EQ(qb::SweepDirections(level), sizes[level]) << level;
    QStringList all;
    for (int k = 0; k < 13; ++k)
        all << qb::SweepDirection(k);
    EXPECT_EQ(all, QStringList({"Z", "Y", "X", "XYZ", "XYz", "XyZ", "xYZ", "XY", "xY", "YZ", "yZ", "XZ", "xZ"}));
}

TEST_F(Sweep, EvaluationMovesNothingAndRepeatsToTheLastBit)
{
    Load(Methanol());
    const std::vector<double> before = Coords();
    const double e1 = SweepOnce(0);
    const std::array<double, 7> t1 = Totals();
    EXPECT_EQ(Coords(), before);
    const double e2 = SweepOnce(0);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(Totals(), t1);
    double sum = 0;
    for (double t : t1)
        sum += t;
    EXPECT_NEAR(sum, e1, std::abs(e1) * 1e-12);
    // A second build on the same geometry (nothing cached) gives the same energy again.
    qb::StructureChanged();
    Table();
    EXPECT_EQ(SweepOnce(0), e1);
}

// The seven totals of methanol added from the term functions themselves: each bond once, each
// angle at its centre, each steric/dipolar pair once (half from either atom), each lone-pair pair
// less the part shared with a lone partner; the torsions (no double bond here, so no pi torsion or
// out-of-plane term) half from either end of the chain's middle bond, as the evaluation adds them.
std::array<double, 7> TotalsFromTerms()
{
    std::array<double, 7> t{};
    const int rows = qb::EnergySt().KeyCount;
    for (int w = 1; w <= rows; ++w) {
        const int a = static_cast<int>(qb::EngTable(w, 0, 0));
        const int n = static_cast<int>(qb::EngTable(w, 0, 1));
        for (int s = 1; s <= n; ++s) {
            double r = 0, e = 0;
            qb::BondEnergy(w, s, r, e);
            t[0] += e / 2;
        }
        const bool lone = qb::AtomSym(a) == QStringLiteral("lp");
        if (!lone && qb::AtomSym(a) != QStringLiteral("H"))
            for (int s = 1; s <= n; ++s)
                for (int u = s + 1; u <= n; ++u) {
                    double angle = 0, e = 0;
                    int want = 1, slot = 1;
                    qb::BondAngleCalc(s, w, u, angle, want, e, slot);
                    t[1] += e;
                }
        qb::EnergySt().NbOwner = 0;
        if (lone) {
            qb::LonePairInteract(a);
            t[4] += qb::EnergySt().AtLonePairE - qb::EnergySt().AtLpShareE;
        } else {
            qb::StericInteract(a);
            t[2] += qb::EnergySt().AtStericE / 2;
        }
        for (int s = 1; s <= n; ++s) {
            const int b = static_cast<int>(qb::EngTable(w, s, 0));
            if (qb::PiStatus(b) != 1)
                continue;
            double et = 0, ep = 0;
            qb::TorsionEnergy(a, b, qb::EngTable(w, s, 1), et, ep);
            t[3] += et / 2;
        }
    }
    return t;
}

// Methanol's angle total worked by hand from its Z-matrix: both centres are tetrahedral (code 41),
// so every angle bends towards 109.47122 degrees with 0.055 (lone pairs or not):
// e = 0.055 d^2 (1 + d^2 / 10000), d = 109.47122 - theta.
//   at C: O-C-H 109.470000 (x3) and H-C-H 109.472441 (x3), some 8.2e-8 each
//   at O: C-O-H 108.5 -> 0.0518846; C-O-lp 109.5 (x2) -> 4.55559e-5 each;
//         H-O-lp 109.940623 (x2) -> 0.0121189 each; lp-O-lp 109.442426 -> 4.56004e-5
//   total 0.0762597 (with 0.075 it would be 0.1040, with 90 degrees for the lone pairs thousands).
// Its lone-pair total by hand: every atom lies within two bonds of the oxygen, so only the oxygen's
// two lone pairs meet, at 0.05 kLP (kLP = 4.14401 EngScale, EngScale 25.0001) with charges -1 each
// (0.2989 x 0.61^-2.6333 = 1.099, held to 1) and radii 0.33 x 0.61 = 0.2013:
// c = 2 x 0.2013 + 2.191 = 2.5936, d = 2 x 0.88 x sin(109.442426 / 2) = 1.4367786,
// e = 0.05 x 4.14401 x 25.0001 x 1.1568214^3 = 8.019208, half counted from either side.
// Its torsion total by hand: only chains X-C-O-Y whose dihedral is below 90 degrees eclipse, each
// with e = fX fY kT cos^4(phi) / rm^2, kT = 0.140199 EngScale = 3.50498902, rm the mean of the X-Y
// and C-O (1.43) distances, f 1 for an atom on single bonds and 1.25 for a lone pair; each chain
// is counted half from either end. About the C-O axis (x) an atom stands at x and radius p:
//   H on C: x = 1.09 cos 109.47 = -0.363311, p = 1.09 sin 109.47 = 1.027670, at 180, 60, -60
//   H on O: x = 1.43 - 0.96 cos 108.5 = 1.734612, p = 0.910391, at 0
//   lp:     x = 1.43 - 0.88 cos 109.5 = 1.723750, p = 0.829525, at 120 and -120
// so two H-C-O-H and four H-C-O-lp dihedrals stand at 60 degrees (cos^4 = 0.0625), the rest at 180;
// d^2 = dx^2 + p1^2 + p2^2 - p1 p2 (the 60 degrees):
//   H-C-O-H:  d = 2.313141, rm = 1.871570, e = 3.50498902 x 0.0625 / rm^2 = 0.06253949 (x2)
//   H-C-O-lp: d = 2.290756, rm = 1.860378, e = 1.25 x 3.50498902 x 0.0625 / rm^2 = 0.07911781 (x4)
//   total 0.12507898 + 0.31647124 = 0.44155022
// Its bond total by hand: e = k (r0 - r)^2 for each bond, half counted from either end. The
// reference r0 is the sum of the radii rs (all centres pi status 1, factor 1), shortened by the
// factor 1 - e2 x 0.0248 exp(-1.2674) = 1 - 0.00698276 e2, where e2 is the mean of the two ends'
// electronegative-neighbour counts (2 for each single bond to an oxygen) less the ends' own flags:
// only C-H gets e2 = (2 + 0) / 2 = 1 (the C-O, O-H and O-lp bonds hold the oxygen itself, e2 0).
// The constant k = F / (0.19220307 rs)^2, with F = (1.532 / x) (n + 6) / 6 x 86 (1 - |x - 1.532| / 2.2),
// x = 0.96545037^n rs and n = round(ln(r / r0) / ln 0.96545037):
//   C-O  rs 1.376, r0 1.376,    r 1.43, n -1: k 1047.916434, e 3.05572432
//   C-H  rs 1.086, r0 1.078417, r 1.09, n  0: k 2220.005286, e 0.29786301 (x3)
//   O-H  rs 0.93,  r0 0.93,     r 0.96, n -1: k 2645.102679, e 2.38059241
//   O-lp rs 0.8113, r0 0.8113,  r 0.88, n -2: k 2902.076834, e 13.69690301 (x2)
//   total 3.05572432 + 0.89358903 + 2.38059241 + 27.39380602 = 33.72371178
// Its steric/dipolar total by hand rests on the partial charges. Effective electronegativities
// en = (3.44 - EN) / 2 + 0.25 from the atom data file (H 2.20, O 3.44): H 0.87, O 0.25; the
// tetrahedral carbon has 0.445 + 0.25 = 0.695 and, averaged once with its one electronegative
// ligand (a single bond, so no share), en = (0.695 + 0.25) / 2 = 0.4725 with base 0. Each ligand
// adds 0.19062 sgn(d) |d|^1.6058 (d = own en - ligand's en), a lone pair -0.1:
//   C  3 f(0.4725 - 0.87) + f(0.4725 - 0.25)   = -0.11292342
//   O  f(0.25 - 0.4725) + f(0.25 - 0.87) - 0.2  = -0.30553417
//   H on O  f(0.87 - 0.25)   = 0.08846898,  H on C  f(0.87 - 0.4725) = 0.04332954
// Every pair of atoms nearer than c = ri + 1.68 + rj (radii C 0.766, O 0.61, H 0.32) adds the
// dipolar kst qi qj 0.3 / d^2 (kst = 0.28001 EngScale = 7.00027800); only pairs more than two bonds
// apart add the steric kst (c - d)^2 d / c, here the two gauche H-C-O-H at d = 2.313141 (c 2.32):
//   C-O 1.43 0.03543303; C-H 1.09 -0.00864872 (x3); C-H(O) 1.959003 -0.00546691;
//   O-H 0.96 -0.06159492; O-H(C) 2.066899 -0.00650792 (x3); H-H on C 1.779976 0.00124445 (x3);
//   gauche H-H steric 0.00032839 + dipolar 0.00150455 (x2)
//   total steric 0.00065678 + dipolar -0.07035624 = -0.06969947
TEST_F(Sweep, MethanolTotalsAreTheTermsShares)
{
    Load(Methanol());
    const std::array<double, 7> want = TotalsFromTerms();
    qb::StructureChanged();
    Table();
    double e = 0;
    ASSERT_TRUE(qb::CalcMolEnergy(0, QStringLiteral("A"), e));
    const std::array<double, 7> got = Totals();
    const char* names[] = {"bond", "angle", "steric/dipolar", "torsion", "lone pair", "out-of-plane", "MDVE"};
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(got[k], want[k], 1e-9) << names[k];
    EXPECT_NEAR(got[1], 0.0762597, 1e-6);
    EXPECT_NEAR(got[4], 8.019208, 1e-5);
    EXPECT_NEAR(got[0], 33.72371178, 1e-7);
    EXPECT_NEAR(got[3], 0.44155022, 1e-7);
    EXPECT_NEAR(got[2], -0.06969947, 1e-7);
    EXPECT_NE(got[4], 0.0);
    const std::array<double, 8> charges = {-0.11292342, -0.30553417, 0.08846898, 0.04332954,
                                           0.04332954, 0.04332954, -1.0, -1.0};
    for (int a = 1; a <= 8; ++a)
        EXPECT_NEAR(qb::EngCharge(qb::EngRow(a)), charges[a - 1], 1e-8) << qb::AtomSym(a).toStdString() << " " << a;
    EXPECT_GT(e, 0.0);
}

TEST_F(Sweep, KilojoulesAreTheFactorTimesTheEnergyAndATurnChangesNothing)
{
    std::vector<double> energies;
    for (double unit : {1.0, 2.0}) {
        SetUp();
        qb::EngUnitFactor = unit;
        qb::LoadAtomData();
        Load(Methanol());
        energies.push_back(SweepOnce(0));
    }
    EXPECT_NEAR(energies[1] / energies[0], 4.184083, 4.184083 * 1e-9);

    // A rigid turn and shift of the whole molecule, the table built afresh on it.
    const double t = 1.1;
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        const double y = qb::AtomY(a), z = qb::AtomZ(a);
        qb::AtomY(a) = y * std::cos(t) - z * std::sin(t) - 2.0;
        qb::AtomZ(a) = y * std::sin(t) + z * std::cos(t) + 0.5;
    }
    qb::StructureChanged();
    Table();
    EXPECT_NEAR(SweepOnce(0), energies[1], 1e-4);
}

TEST_F(Sweep, MovingSweepsLowerTheEnergyAndTheRestrictionHoldsTheSkeleton)
{
    struct Case {
        int xray;
        bool skeletonStays;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.xray);
        SetUp();
        plat::SeedRandom(7);
        Load(Ethane(1.532, 1.25));
        const double start = SweepOnce(0);
        qb::XrayHLpOnly = c.xray;
        const std::vector<double> before = Coords();
        SweepOnce(1);
        const double after = SweepOnce(0);
        EXPECT_LT(after, start);
        const std::vector<double> now = Coords();
        // Rows 1 and 2 are the carbons: six coordinates.
        const bool stayed = std::equal(before.begin(), before.begin() + 6, now.begin());
        EXPECT_EQ(stayed, c.skeletonStays);
        qb::XrayHLpOnly = 0;
    }
}

TEST_F(Sweep, SingleRowAndOneRowRange)
{
    Load(Methanol());
    const std::vector<double> before = Coords();
    int count = 1, start = 2, direction = 1;
    double e = 0;
    qb::MinAtomSweep(count, start, direction, e);
    const std::vector<double> now = Coords();
    const int moved = static_cast<int>(qb::EngTable(3, 0, 0));
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        if (a == moved)
            continue;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(now[3 * (a - 1) + k], before[3 * (a - 1) + k]) << a;
    }
    EXPECT_NE(e, 0.0);

    // A range of one atom: whatever the draw, that one row is treated (its start row, 0 or 2 for
    // some draws, is wrapped into the range).
    qb::MolRange(2) = qb::MolRange(1);
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        plat::SeedRandom(seed);
        int c = 0, s = 0, d = seed % 2 ? 1 : -1;
        double one = 0;
        qb::MinAtomSweep(c, s, d, one);
        ASSERT_EQ(c, 1);
        ASSERT_EQ(qb::EnergySt().RowShares.size(), 2u);
        EXPECT_NE(qb::EnergySt().RowShares[1][0], 0.0) << seed;
    }
}

// The one-atom panel's per-term records (bond lengths and their energies) are kept by a sweep
// serving MINAM and by no other; the sweep reads its command once, and the next sweep reads the
// command then on top.
TEST_F(Sweep, OnlyAOneAtomMinimisationKeepsItsRecords)
{
    Load(Methanol());
    struct Case {
        const char* command;
        bool records;
    };
    for (const Case c : {Case{"MINAM", true}, Case{"MINM", false}, Case{"MINAM", true}}) {
        SCOPED_TRACE(c.command);
        qb::UpdateCmdStack(1, QString::fromLatin1(c.command));
        qb::AtomEngDetail.Fill(0);
        plat::SeedRandom(7);
        int count = 1, start = 0, direction = 1;
        double e = 0;
        qb::MinAtomSweep(count, start, direction, e);
        qb::UpdateCmdStack(0, QString());
        EXPECT_NE(e, 0.0);
        // The first bond's length, as the last evaluation measured it.
        EXPECT_EQ(qb::AtomEngDetail(1) > 0.5, c.records);
        EXPECT_FALSE(qb::KeepsRecords());
    }
}

// What a sweep reads as it begins is read again after any point where the user could have acted
// (a wait, a question, a fault told, a redraw, the panel) or the run's command or molecule changed;
// a message line only, or nothing at all, leaves the readings standing. The command served stands
// for all of them: it is changed under the hold, and each point must make the hold see it.
TEST_F(Sweep, ASweepReadsAgainWhatTheUserCouldHaveChangedWhereControlReachedThem)
{
    Load(Methanol());
    qb::MolName(1) = QStringLiteral("A");
    struct Case {
        const char* name;
        void (*reach)(const qb::RunObserver&);
        bool readAgain;
    } cases[] = {
        {"nothing", [](const qb::RunObserver&) {}, false},
        {"a message line", [](const qb::RunObserver& o) { o.Progress(2, QStringLiteral("Working")); }, false},
        {"the box's text", [](const qb::RunObserver& o) { o.Progress(3, QStringLiteral("Working")); }, false},
        {"the box's text grown", [](const qb::RunObserver& o) { o.Progress(3, QStringLiteral("."), qb::RunObserver::Show::Append); }, false},
        {"the button's caption", [](const qb::RunObserver& o) { o.Frame({.caption = QStringLiteral("TERMINATE")}); }, false},
        {"the picture fitted", [](const qb::RunObserver& o) { o.Frame({.fitTo = QStringLiteral("A")}); }, true},
        {"a pacing pause", [](const qb::RunObserver& o) { o.Pause(5); }, true},
        {"a wait", [](const qb::RunObserver& o) { o.Wait(5); }, true},
        {"a fault told", [](const qb::RunObserver& o) { o.Fault(QStringLiteral("Error"), QString()); }, true},
        {"a fault's notice", [](const qb::RunObserver& o) { o.FaultNotice(QStringLiteral("Error"), QString()); }, true},
        {"a question", [](const qb::RunObserver& o) { o.Ask({.line1 = QStringLiteral("Go on?"), .mode = -1}); }, true},
        {"the picture redrawn", [](const qb::RunObserver& o) { o.Redraw(); }, true},
        {"the molecule redrawn", [](const qb::RunObserver& o) { o.Redraw(QStringLiteral("A")); }, true},
        {"the energies shown", [](const qb::RunObserver& o) { o.Energies(1.0); }, true},
        {"the cycle's panel", [](const qb::RunObserver& o) { o.CycleEnergies(); }, true},
        {"the molecule centred", [](const qb::RunObserver&) { qb::CentreMolecule(QStringLiteral("A")); }, true},
        {"a command pushed", [](const qb::RunObserver& o) { o.RunStep(qb::RunObserver::Step::Enter, QStringLiteral("MINAM")); }, true},
    };
    for (const qb::RunObserver* o : {&qb::DialogueRunObserver(), &qb::QuietRunObserver()})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The quiet observer of an unwatched run tells and waits for nobody.
            const bool quiet = o == &qb::QuietRunObserver();
            const bool changes = std::string(c.name) == "a command pushed" || std::string(c.name) == "the molecule centred";
            qb::UpdateCmdStack(1, QStringLiteral("MINAM"));
            const int depth = qb::CmdDepth;
            {
                const qb::SweepHold readings;
                EXPECT_TRUE(qb::KeepsRecords());
                qb::UpdateCmdStack(2, QStringLiteral("MINM"));
                c.reach(*o);
                if (qb::CmdDepth > depth)
                    qb::UpdateCmdStack(0, QString());
                EXPECT_EQ(qb::KeepsRecords(), !(c.readAgain && (!quiet || changes)));
            }
            EXPECT_FALSE(qb::KeepsRecords());
            qb::UpdateCmdStack(0, QString());
        }
}

// An atom evaluation begins by clearing four scratch tables (the selected atoms, the partner
// counts, the one-atom panel's records, the measuring details), but clears only what was written
// since the last clearing: every writer marks what it wrote. Whatever wrote them before (the data
// alerts, a bond order read off a distance, a dihedral measured, a one-atom minimisation, the
// evaluation of an atom of more partners), an evaluation of a hydrogen leaves the tables as the
// clearing of all of them leaves them.
TEST_F(Sweep, AnEvaluationClearsTheScratchTablesWhateverWroteThem)
{
    Load(Butane(65));
    qb::MolName(1) = QStringLiteral("A");
    const auto evaluate = [](int w) {
        double e = 0;
        qb::AtomMoveEnergy(w, 0.0, QStringLiteral("X"), 0, e);
        EXPECT_NE(e, 0.0);
    };
    struct Case {
        const char* name;
        std::function<void()> write;
    } cases[] = {
        {"nothing", [] {}},
        {"the data alerts", [] {
             QString name = QStringLiteral("A");
             qb::DataAlerts(name);
         }},
        {"a bond order read off a distance", [] {
             double d = 0, reflen = 0, frac = 0;
             int order = 0;
             qb::BondOrdFromDist(2, 3, d, reflen, frac, order);
         }},
        {"a dihedral measured", [] {
             for (int k = 1; k <= 4; ++k)
                 qb::SelAtoms(k) = k;
             qb::MarkSelAtoms();
             double phi = 0;
             qb::MeasureDihedJ(phi);
         }},
        {"a one-atom minimisation", [&] {
             qb::UpdateCmdStack(1, QStringLiteral("MINAM"));
             evaluate(2);
             qb::UpdateCmdStack(0, QString());
         }},
        {"an atom of four partners", [&] { evaluate(3); }},
    };
    const auto tables = [] {
        std::vector<double> t;
        for (long k = qb::SelAtoms.LBound(); k <= qb::SelAtoms.UBound(); ++k)
            t.push_back(qb::SelAtoms(k));
        for (long k = qb::AtomNbrCache.LBound(); k <= qb::AtomNbrCache.UBound(); ++k)
            t.push_back(qb::AtomNbrCache(k));
        for (long k = qb::AtomEngDetail.LBound(); k <= qb::AtomEngDetail.UBound(); ++k)
            t.push_back(qb::AtomEngDetail(k));
        for (long k = qb::MeasDetail.LBound(); k <= qb::MeasDetail.UBound(); ++k)
            t.push_back(qb::MeasDetail(k));
        return t;
    };
    // Row 5 is a hydrogen: one partner.
    const int hydrogen = 5;
    ASSERT_EQ(qb::AtomSym(static_cast<int>(qb::EngTable(hydrogen, 0, 0))), QStringLiteral("H"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        evaluate(hydrogen);
        const std::vector<double> marked = tables();
        // Every table marked as written, as before the first clearing: all of them are cleared.
        qb::ModelSt().Scratch = qb::ModelState::ScratchMarks();
        c.write();
        evaluate(hydrogen);
        EXPECT_EQ(marked, tables());
        EXPECT_EQ(qb::SelAtoms(1), 0);
        EXPECT_EQ(qb::AtomNbrCache(2), 0);
    }
}

// An atom's trials scored from its flat tables find its partner counts in place from the trial
// before: they leave the counts as clearing and writing them afresh leaves them, and a count
// written over since (unmarked) is not taken for the atom's.
TEST_F(Sweep, FlatTrialsLeaveThePartnerCountsAsAFreshClearingDoes)
{
    Load(Butane(65));
    qb::MolName(1) = QStringLiteral("A");
    // Clashes shown leave every trial to the plain route.
    const qb::YesNo clashes = qb::ShowClashes;
    qb::ShowClashes = qb::Nay;
    qb::EnergyState& st = qb::EnergySt();
    // Row 3 is an atom of four partners.
    const int w = 3, a = static_cast<int>(qb::EngTable(w, 0, 0)), n = static_cast<int>(qb::EngTable(w, 0, 1));
    ASSERT_EQ(n, 4);
    st.Caches().Plan.Restart();
    st.Caches().Plan.atom = a;
    st.Caches().Plan.gen = st.StructGen;
    st.Caches().Plan.keyGen = st.KeyGen;
    double e = 0;
    qb::AtomMoveEnergyAlong(w, 0.0, 0, 1, e);
    std::vector<int> expected(static_cast<std::size_t>(qb::AtomNbrCache.UBound() + 1), 0);
    expected[0] = a;
    for (int k = 1; k <= n; ++k)
        expected[static_cast<std::size_t>(k)] = qb::PartnerCount(static_cast<int>(qb::EngTable(w, k, 0)));
    const auto counts = [] {
        std::vector<int> t;
        for (long k = qb::AtomNbrCache.LBound(); k <= qb::AtomNbrCache.UBound(); ++k)
            t.push_back(qb::AtomNbrCache(k));
        return t;
    };
    EXPECT_EQ(counts(), expected);
    const long flatBefore = st.counters.FlatTrials;
    for (int trial = 1; trial <= 6; ++trial) {
        SCOPED_TRACE(trial);
        if (trial == 4)
            qb::AtomNbrCache(2) = 99;
        qb::AtomMoveEnergyAlong(w, trial % 2 == 1 ? 0.02 : -0.01, trial % 3, 1, e);
        EXPECT_EQ(counts(), expected);
        EXPECT_EQ(qb::ModelSt().Scratch.nbrTop, n + 1);
    }
    EXPECT_EQ(st.counters.FlatTrials - flatBefore, 6);
    st.Caches().Plan = qb::TrialPlan();
    qb::ShowClashes = clashes;
}

TEST_F(Sweep, OnlyTheTablesRowsAreVisited)
{
    Load(Methanol());
    const double e = SweepOnce(0);
    // A range wider than the table (another molecule's) is cut to the table's rows.
    qb::MolRange(2) = qb::MolRange(1) + 19;
    EXPECT_EQ(SweepOnce(0), e);
    int count = 0, start = 0, direction = 0;
    double again = 0;
    qb::MinAtomSweep(count, start, direction, again);
    EXPECT_EQ(count, 8);
    // A single row beyond the table treats nothing.
    count = 1;
    start = 8;
    again = 5;
    qb::MinAtomSweep(count, start, direction, again);
    EXPECT_EQ(again, 0.0);
}

TEST_F(Sweep, AStopEndsTheSweepBeforeItStarts)
{
    Load(Methanol());
    // STOP pressed in the run the sweep belongs to.
    qb::RunStop run;
    ASSERT_TRUE(qb::StopRun());
    double e = 12.5;
    int count = 0, start = 0, direction = 1;
    const std::vector<double> before = Coords();
    qb::MinAtomSweep(count, start, direction, e);
    EXPECT_EQ(e, 12.5);
    EXPECT_EQ(Coords(), before);
}

TEST_F(Sweep, AnnealScaleTable)
{
    // Heating divides the base scale 25.0001 by the anneal factor, cooling multiplies it, mode 0
    // restores it, and any other mode leaves the scale as the row before left it.
    struct Case {
        double factor;
        int mode;
        double scale;
    };
    ASSERT_EQ(qb::EngScaleBase, 25.0001);
    for (const Case c : {Case{2.0, 1, 50.0002}, Case{2.0, 0, 25.0001}, Case{2.0, -1, 12.50005}, Case{2.0, 5, 12.50005},
                         Case{2.0, 0, 25.0001}, Case{2.0, 7, 25.0001}, Case{5.0, 1, 125.0005}, Case{5.0, -1, 5.00002},
                         Case{5.0, 7, 5.00002}, Case{5.0, 0, 25.0001}}) {
        qb::AnnealFactor = c.factor;
        int m = c.mode;
        qb::AnnealScale(m);
        EXPECT_NEAR(qb::EngScale, c.scale, 1e-12) << c.factor << " " << c.mode;
    }
    qb::AnnealFactor = 2.0;
    int m = 0;
    qb::AnnealScale(m);
}

} // namespace

namespace {

class MolEnergies : public EnergyFixture {};

TEST(EnergyDecimalsTable, DecimalsByTheWholeNumbersLength)
{
    struct Case {
        double e;
        int n;
    };
    for (const Case c : {Case{12.3, 6}, Case{250.4, 5}, Case{-5.5, 7}, Case{0, 7}, Case{1234.5, 4}, Case{99999.5, 2},
                         Case{4606203.986, 1}, Case{123456789.0, 0}, Case{2147483647.0, 0}, Case{-3e9, 0},
                         Case{std::nan(""), 0}})
        EXPECT_EQ(qb::EnergyDecimals(c.e), c.n) << c.e;
    EXPECT_EQ(qb::ShownEnergy(12.345678), 12.3457);
    EXPECT_EQ(qb::ShownEnergy(4606203.986), 4606204.0);
}

TEST_F(MolEnergies, AromaticRingEnergyAndItsExports)
{
    // Benzene's ring with the aromatic index 1.0, and a delocalised segment of three atoms, 0.5.
    qb::AromIdx.ReDim(0, 20);
    const int ring[] = {-6, 1, 2, 3, 4, 5, 6, -10000, 0};
    for (int k = 0; k < 9; ++k)
        qb::AromIdx(k + 1) = ring[k];
    qb::DelocEngOn = 1;
    struct Case {
        double unit, e;
    };
    // 6 x 6 x 1.0 x the unit, rounded to 4 decimals (150.626988 kJ/mol shows as 150.627).
    for (const Case c : {Case{1.0, 36.0}, Case{4.184083, 150.627}}) {
        qb::EngUnitFactor = c.unit;
        double e = -1;
        qb::DelocAromEnergy(0, e);
        EXPECT_NEAR(e, c.e, 1e-9) << c.unit;
    }
    qb::EngUnitFactor = 1.0;
    qb::DelocIdx.ReDim(0, 20, 1, 2);
    const int seg[] = {7, 8, 9, -5000, 0};
    for (int k = 0; k < 5; ++k)
        qb::DelocIdx(k + 1, 1) = seg[k];
    double e = 0;
    qb::DelocAromEnergy(0, e);
    EXPECT_NEAR(e, 36.0 + 3 * 0.5 * 6, 1e-9);

    // Off: the energy is left as it was.
    qb::DelocEngOn = 0;
    e = 7;
    qb::DelocAromEnergy(0, e);
    EXPECT_EQ(e, 7.0);

    // The exports, written afresh; nothing while a start-up display runs.
    qb::LogBase = QStringLiteral("c:\\qelbrix\\data\\benzene");
    qb::DelocAromEnergy(9, e);
    const QStringList arom = plat::ReadAllLines(qb::LogBase + QStringLiteral("_AromEnergy.Dat"));
    ASSERT_EQ(arom.size(), 9);
    EXPECT_EQ(arom[0], QStringLiteral("\"Aromatic indices are non-integers\""));
    EXPECT_EQ(arom[1], QStringLiteral(" 1    -6"));
    EXPECT_EQ(arom[8], QStringLiteral(" 8    1"));
    const QStringList deloc = plat::ReadAllLines(qb::LogBase + QStringLiteral("_DelEnergy.Dat"));
    ASSERT_EQ(deloc.size(), 5);
    EXPECT_EQ(deloc[0], QStringLiteral("\"Delocalization indices are non-integers. Atoms and Links.\""));
    EXPECT_EQ(deloc[4], QStringLiteral(" 4    0.5"));
    qb::DelocAromEnergy(9, e);
    EXPECT_EQ(plat::ReadAllLines(qb::LogBase + QStringLiteral("_AromEnergy.Dat")).size(), 9);
    plat::Kill(qb::LogBase + QStringLiteral("_AromEnergy.Dat"));
    qb::LogoExt = QStringLiteral("nologo");
    qb::DelocAromEnergy(9, e);
    EXPECT_FALSE(plat::FileExists(qb::LogBase + QStringLiteral("_AromEnergy.Dat")));
    qb::LogoExt.clear();
}

TEST_F(MolEnergies, QuickEnergyOfAFaultyOrUnelaboratedMoleculeIsZero)
{
    Load(Ethane(1.532));
    qb::MolName(1) = QStringLiteral("A");
    qb::Elaborated(1) = qb::YeaStr;
    double e = 0;
    qb::MinActive = 0;
    qb::QuickMolEnergy(QStringLiteral("QME"), QStringLiteral("A"), e);
    EXPECT_GT(e, 0.0);
    EXPECT_EQ(qb::MolEnergy(1, 1), e);
    // A refresh leaves the energy command's flag as it found it.
    EXPECT_EQ(qb::MinActive, 0);
    struct Case {
        const char *elaborated, *error;
    };
    for (const Case c : {Case{"NAY", "NAY"}, Case{"YEA", "YEA"}}) {
        qb::Elaborated(1) = QString::fromLatin1(c.elaborated);
        qb::MolEngError(1) = qb::YesNo::FromText(QString::fromLatin1(c.error));
        double q = 5;
        qb::QuickMolEnergy(QStringLiteral("QME"), QStringLiteral("A"), q);
        EXPECT_EQ(q, 0.0) << c.elaborated << c.error;
        EXPECT_EQ(qb::MolEnergy(1, 1), 0.0);
    }
    qb::MolEngError(1) = qb::Nay;
}

} // namespace

namespace {

// A point moved by the trial steps, with an energy that depends on its Z position only: the sweep's
// trial sequence, with no force field in the way.
struct Line {
    double x = 0, y = 0, z = 0;
    double minimum = 0.1;
    std::vector<std::pair<QString, double>> trials;
    double Energy() const { return (z - minimum) * (z - minimum); }
    qb::TrialEval Eval()
    {
        return [this](double step, const QString& axis) {
            trials.emplace_back(axis, step);
            if (axis == QLatin1String("Z"))
                z += step;
            else if (axis == QLatin1String("Y"))
                y += step;
            else if (axis == QLatin1String("X"))
                x += step;
            return Energy();
        };
    }
    std::vector<double> StepsAlong(const char* axis, int round) const
    {
        std::vector<double> out;
        int seen = 0;
        for (std::size_t k = 0; k < trials.size(); ++k) {
            if (trials[k].first == QLatin1String("Z") && (k == 0 || trials[k - 1].first != QLatin1String("Z")))
                ++seen;
            if (seen == round && trials[k].first == QLatin1String(axis))
                out.push_back(trials[k].second);
        }
        return out;
    }
};

class Trials : public ::testing::Test {
protected:
    void SetUp() override
    {
        qb::EnergySt() = qb::EnergyState();
        qb::EnergySt().BigStep = 0.03;
        qb::EnergySt().SmallStep = 0.003;
    }
};

TEST_F(Trials, ARiseTurnsBackTwiceThenOnceAndTheDirectionEnds)
{
    Line line;
    const double s = 0.03, ss = 0.003;
    const double last = qb::TrialMoves(line.Eval(), line.Energy(), 1);
    // Three gains to the minimum at 0.09, a rise at 0.12, -2 steps to 0.06 (a rise again), +1 step
    // back onto 0.09: no gain, the direction ends.
    EXPECT_EQ(line.StepsAlong("Z", 1), (std::vector<double>{s, s, s, s, -2 * s, s}));
    // Y and X change nothing: one trial each, with the sign the step had (it stays on the point).
    EXPECT_EQ(line.StepsAlong("Y", 1), (std::vector<double>{s}));
    EXPECT_EQ(line.StepsAlong("X", 1), (std::vector<double>{s}));
    // The second round with the small step: at 0.09 the point rises both ways, and returns.
    EXPECT_EQ(line.StepsAlong("Z", 2), (std::vector<double>{ss, ss, ss, ss, -2 * ss, ss}));
    EXPECT_NEAR(line.z, 0.099, 1e-12);
    EXPECT_EQ(last, line.Energy());
}

TEST_F(Trials, FiveGainsInARowDoubleTheStepAndTheMovesAreCapped)
{
    Line line;
    line.minimum = 10;
    qb::EnergySt().AxisMoves = 8;
    qb::TrialMoves(line.Eval(), line.Energy(), -1);
    // A first step away from the minimum rises; from then on every trial gains.
    const double s = 0.03;
    EXPECT_EQ(line.StepsAlong("Z", 1), (std::vector<double>{-s, 2 * s, s, s, s, s, 2 * s, 2 * s}));
}

TEST_F(Trials, TheAxisLevelChoosesTheDirections)
{
    struct Case {
        int level;
        int directions;
    };
    for (const Case c : {Case{0, 3}, Case{1, 7}, Case{2, 13}}) {
        Line line;
        line.minimum = line.z; // already at its minimum: one trial a direction
        qb::EnergySt().AxisLevel = c.level;
        qb::TrialMoves(line.Eval(), line.Energy(), 1);
        // Z rises both ways and returns: three trials; every other direction one, in both rounds.
        ASSERT_EQ(static_cast<int>(line.trials.size()), 2 * (3 + c.directions - 1)) << c.level;
        for (int k = 0; k < c.directions - 1; ++k)
            EXPECT_EQ(line.trials[3 + k].first, qb::SweepDirection(k + 1)) << c.level;
    }
}

} // namespace

namespace {

class ZeroLength : public EnergyFixture {};

// The turn is seen in the draws it takes from the one generator (the angle), and in the atoms.
int DrawsTaken(std::uint32_t seed, const std::function<void()>& action)
{
    plat::SeedRandom(seed);
    action();
    const float next = plat::Rnd();
    plat::SeedRandom(seed);
    for (int k = 0; k < 8; ++k)
        if (plat::Rnd() == next)
            return k;
    return -1;
}

TEST_F(ZeroLength, OnlyAnEnergyEvaluationTurnsTheMoleculeAndOnlyRigidly)
{
    Load(Ethane(1.532));
    qb::UpdateCmdStack(-1, QString());
    // A hydrogen drawn onto its carbon.
    qb::AtomX(3) = qb::AtomX(1);
    qb::AtomY(3) = qb::AtomY(1);
    qb::AtomZ(3) = qb::AtomZ(1);
    const double cc = Dist(1, 2), hh = Dist(5, 8);
    struct Case {
        int want, draws;
        bool turned;
    };
    for (const Case c : {Case{0, 0, false}, Case{1, 1, true}}) {
        SCOPED_TRACE(c.want);
        const std::vector<double> before = {qb::AtomX(2), qb::AtomY(2), qb::AtomZ(2)};
        double angle = -1, e = -1;
        int want = c.want, mode = 0;
        EXPECT_EQ(DrawsTaken(11, [&] { qb::BondAngleCalc(3, 1, 2, angle, want, e, mode); }), c.draws);
        EXPECT_EQ(e, 0.0);
        EXPECT_EQ((std::vector<double>{qb::AtomX(2), qb::AtomY(2), qb::AtomZ(2)}) != before, c.turned);
        EXPECT_NEAR(Dist(1, 2), cc, 1e-12);
        EXPECT_NEAR(Dist(5, 8), hh, 1e-12);
    }
    EXPECT_EQ(qb::EngTableReady, 1);
}

} // namespace
