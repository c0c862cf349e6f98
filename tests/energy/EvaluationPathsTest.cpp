// The fast forms of the evaluation beside the plain ones: the non-bonded list from the cell grid or
// from the scan of the range, the ring of a centre kept or searched afresh, an angle read back or
// taken again from its sides, angles and dihedrals by the arc cosine polynomial or the written arc
// tangent, the grid mended where a few atoms moved or made afresh, a row of an evaluation sweep
// given again from its memo (confirmed by comparing what it read, or by the marks of the atoms
// changed since the last sweep) or evaluated, a row whose atoms moved scored from the flat tables
// its last evaluation made or through the terms' own code. On a table of molecules (drawn slightly off their ideal geometry, so
// no angle is a round number) every atom's energy and every one of its terms agree to the last bit,
// and a moving sweep from one seed ends at the same coordinates with the same energy.
#include "energy/EnergyFixture.h"

#include "analysis/AnalysisState.h"
#include "dialogue/DialogueServices.h"
#include "energy/Routes.h"
#include "energy/RunObserver.h"
#include "energy/Sweep.h"
#include "ui/EnergyRunObserver.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "model/Hooks.h"
#include "model/Workers.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

using namespace entest;

namespace {

void Disturb();
void ExpectSameRecords(const std::vector<double>& fast, const std::vector<double>& plain);

struct Paths {
    const char* name;
    bool grid, rings, angles, hold, polynomial, mend, memo, stamps, rowFlat;
    // Workers of the pool: the rows an evaluation sweep must score are scored ahead on them.
    int threads = 1;
    // A row given again writes its bond lengths at the partner slots its memo found (or searches).
    bool partnerSlots = true;
    // A whole evaluation sweep loads the memos of the rows it takes next ahead.
    bool prefetch = true;
    // A row given again writes its partners' counts as its memo kept them (or as its flat tables
    // or the bonding give them).
    bool counts = true;
    // A whole evaluation sweep that finds everything the kept one read as it was is given its
    // outcome (off here unless asked: it would give the rows' memos nothing to do).
    bool again = false;
    // A row given again by the marks leaves its terms, counts, torsion atoms and transfer value
    // for the next row to overwrite or to write (or writes them).
    bool late = true;
    // Such a row leaves the lengths of its bonds to rows below to those rows (or writes them).
    bool below = true;
    // A whole evaluation's flat scoring takes a dihedral's angle back within its span (or afresh).
    bool spans = true;
};

class EvaluationPaths : public EnergyFixture {
protected:
    static void Use(const Paths& p)
    {
        qb::EnergyState& st = qb::EnergySt();
        qb::Routes& routes = qb::EngineRoutes();
        routes.grid = p.grid;
        routes.ringCache = p.rings;
        routes.angleMemo = p.angles;
        routes.gridHold = p.hold;
        routes.gridMend = p.mend;
        routes.rowMemo = p.memo;
        routes.rowStamp = p.stamps;
        routes.rowFlat = p.rowFlat;
        routes.memoSlots = p.partnerSlots;
        routes.memoPrefetch = p.prefetch;
        routes.memoCounts = p.counts;
        routes.sweepAgain = p.again;
        routes.lateScratch = p.late;
        routes.lengthsBelow = p.below;
        routes.chainSpans = p.spans;
        // Every sweep of these small molecules is spread over the workers.
        routes.rowsPerWorker = 1;
        routes.rowsAheadFrom = 1;
        routes.measuredHandOver = false;
        qb::Workers().SetThreads(p.threads);
        st.Caches().RowMemos.clear();
        st.Caches().Stamps = qb::RowStamps();
        qb::AnalysisSt().FastAngles = p.polynomial;
        st.Caches().Angles.table.clear();
        st.Caches().Grid = qb::NonBondGrid();
        st.Caches().Rings.clear();
    }
    // Anti butanes side by side (three unless said), off their places and analysed, with every fast
    // form on or every one off, as a minimisation evaluates them (no clashes shown, nothing shown).
    void Butanes(bool fast, int copies = 3)
    {
        SetUp();
        const auto pos = bondtest::FromZ(Butane(170));
        for (int k = 0; k < copies; ++k)
            for (std::size_t i = 0; i < pos.size(); ++i)
                Put(Butane(170)[i].sym, P3{pos[i].x + 4.1 * k, pos[i].y + 0.7 * (k % 2), pos[i].z - 1.6 * k});
        Disturb();
        Analyse();
        Use({"", fast, fast, fast, fast, fast, fast, fast, fast, fast});
        qb::ShowClashes = qb::Nay;
        qb::ViewMinFlag = 0;
    }
    // A run's records with every fast form off, then on (where the marks give some rows again):
    // the same to the last bit.
    void ExpectStampedAsPlain(const std::function<std::vector<double>(bool)>& run)
    {
        const std::vector<double> plain = run(false);
        const std::vector<double> fast = run(true);
        EXPECT_GT(qb::EnergySt().counters.RowStampHits, 0);
        ExpectSameRecords(fast, plain);
        qb::ShowClashes = qb::Yea;
        Use({"", true, true, true, true, true, true, true, true, true});
    }
    // One sweep of the whole table from seed 7 (direction 0 evaluates, else moves): its energy
    // and its rows' shares.
    static void SweepInto(int direction, std::vector<double>& seen)
    {
        plat::SeedRandom(7);
        int count = 0, start = 0, dir = direction;
        double e = 0;
        qb::MinAtomSweep(count, start, dir, e);
        seen.push_back(e);
        for (const auto& share : qb::EnergySt().RowShares)
            seen.insert(seen.end(), share.begin(), share.end());
        // The bond lengths its rows left at both ends of each bond in the table, whichever route
        // wrote them.
        for (int w = 1; w <= qb::EnergySt().KeyCount; ++w)
            for (int k = 1; k <= qb::MaxLig; ++k)
                seen.push_back(qb::EngTable(w, k, 2));
        // The fixed table of the list the sweep left in place, its atom, partners and count.
        for (int k = 0; k <= qb::NonBondDim; ++k)
            seen.push_back(qb::NonBondAtoms(k));
    }
    // Every atom evaluated in row order on a table built afresh, then one moving sweep: each atom's
    // energy and terms, the sweep's energy and the coordinates it ends at.
    static std::vector<double> Run()
    {
        // As a minimisation runs: no clashes shown (a run that shows them evaluates every row).
        qb::ShowClashes = qb::Nay;
        std::vector<double> seen;
        qb::StructureChanged();
        Table();
        for (int w = 1; w <= qb::LastAtomA; ++w) {
            double e = 0;
            qb::AtomMoveEnergy(w, 0.0, QStringLiteral("X"), 0, e);
            const qb::EnergyState& st = qb::EnergySt();
            seen.insert(seen.end(), {e, st.AtBondE, st.AtAngleE, st.AtEndAngleE, st.AtOopE, st.AtTorsionE,
                                     st.AtPiTorsionE, st.AtStericE, st.AtLonePairE, st.AtLpShareE, st.AtContactE});
        }
        // The sweeps show nothing and are not stopped: an evaluation sweep with every row's share,
        // then a moving one.
        qb::ViewMinFlag = 0;
        // Evaluation sweeps again at the same places, then after the first atom moved a little (the
        // rows its move cannot reach are given again where the memo is on).
        for (const int direction : {0, 0, -2, 0, 1}) {
            if (direction == -2) {
                qb::AtomX(1) += 0.013;
                qb::AtomY(1) -= 0.007;
                continue;
            }
            SweepInto(direction, seen);
        }
        for (int a = 1; a <= qb::NumAtoms; ++a)
            seen.insert(seen.end(), {qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
        return seen;
    }
};

// The bits of each number, so that two lists compare as the fast forms compare them.
std::vector<std::uint64_t> Bits(const std::vector<double>& v)
{
    std::vector<std::uint64_t> out;
    for (const double x : v)
        out.push_back(std::bit_cast<std::uint64_t>(x));
    return out;
}

// The fast route's records beside the plain route's, each to the last bit.
void ExpectSameRecords(const std::vector<double>& fast, const std::vector<double>& plain)
{
    ASSERT_EQ(fast.size(), plain.size());
    for (std::size_t k = 0; k < fast.size(); ++k)
        EXPECT_EQ(fast[k], plain[k]) << k;
}

// Atoms of the molecule moved off their places by small amounts that follow no pattern.
void Disturb()
{
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        qb::AtomX(a) += 0.013 * std::sin(1.7 * a);
        qb::AtomY(a) += 0.011 * std::cos(2.3 * a);
        qb::AtomZ(a) += 0.009 * std::sin(3.1 * a + 0.4);
    }
}

TEST_F(EvaluationPaths, FastAndPlainFormsAgreeToTheLastBit)
{
    const std::vector<Z> formaldehyde = {{"C"}, {"O", 1, 1.21}, {"H", 1, 1.10, 2, 121.5},
                                         {"H", 1, 1.10, 2, 121.5, 3, 180}, {"lp", 2, 0.88, 1, 120, 3, 0},
                                         {"lp", 2, 0.88, 1, 120, 3, 180}};
    const std::vector<Z> cyclopropane = {{"C"}, {"C", 1, 1.51}, {"C", 2, 1.51, 1, 60},
                                         {"H", 1, 1.09, 2, 118, 3, 105}, {"H", 1, 1.09, 2, 118, 3, -105},
                                         {"H", 2, 1.09, 3, 118, 1, 105}, {"H", 2, 1.09, 3, 118, 1, -105},
                                         {"H", 3, 1.09, 1, 118, 2, 105}, {"H", 3, 1.09, 1, 118, 2, -105}};
    struct Molecule {
        const char* name;
        std::vector<Z> atoms;
        int copies; // placed side by side, close enough to touch
    } molecules[] = {{"ethane", Ethane(1.552, 1.12), 1},  {"gauche butane", Butane(65), 1},
                     {"twisted ethylene", Ethylene(35), 1}, {"water", Water(), 1},
                     {"formaldehyde", formaldehyde, 1},    {"cyclopropane", cyclopropane, 1},
                     {"four butanes", Butane(170), 4}};
    const Paths plain{"plain", false, false, false, false, false, false, false, false, false};
    const Paths fast[] = {{"plain again", false, false, false, false, false, false, false, false, false},
                          {"grid", true, false, false, false, false, false, false, false, false},
                          {"held grid", true, false, false, true, false, false, false, false, false},
                          {"mended grid", true, false, false, false, false, true, false, false, false},
                          {"rings", false, true, false, false, false, false, false, false, false},
                          {"angles", false, false, true, false, false, false, false, false, false},
                          {"polynomial", false, false, false, false, true, false, false, false, false},
                          {"row memo", false, false, false, false, false, false, true, false, false},
                          {"row memo, partners searched", false, false, false, false, false, false, true, false, false, 1, false},
                          {"all fast, partners searched", true, true, true, true, true, true, true, true, true, 1, false},
                          {"all fast, nothing loaded ahead", true, true, true, true, true, true, true, true, true, 1, true, false},
                          {"stamped row memo", false, false, false, false, false, false, true, true, false},
                          {"stamped row memo, counts counted", false, false, false, false, false, false, true, true, false, 1, true, true, false},
                          {"stamped row memo, scratch written at once", false, false, false, false, false, false, true, true, false, 1, true, true, true, false, false},
                          {"all fast, scratch written at once", true, true, true, true, true, true, true, true, true, 1, true, true, true, false, false},
                          {"all fast, every length written by both rows", true, true, true, true, true, true, true, true, true, 1, true, true, true, false, true, false},
                          {"all fast, every dihedral taken afresh", true, true, true, true, true, true, true, true, true, 1, true, true, true, false, true, true, false},
                          {"all fast, counts from the flat tables", true, true, true, true, true, true, true, true, true, 1, true, true, false},
                          {"flat rows", false, false, false, false, false, false, true, false, true},
                          {"all fast", true, true, true, true, true, true, true, true, true},
                          {"flat rows, 2 threads", false, false, false, false, false, false, true, false, true, 2},
                          {"all fast, 2 threads", true, true, true, true, true, true, true, true, true, 2},
                          {"all fast, 8 threads", true, true, true, true, true, true, true, true, true, 8},
                          {"all fast, whole sweeps given again", true, true, true, true, true, true, true, true, true, 1, true, true, true, true}};
    long memoHits = 0, stampHits = 0, rowFlats = 0, rowsAhead = 0, sweepsAgain = 0, scratchLate = 0, leftBelow = 0;
    for (const Molecule& m : molecules) {
        SCOPED_TRACE(m.name);
        // Each form starts from the molecule as a load leaves it, since a sweep may change more than
        // the coordinates.
        const auto fresh = [&](const Paths& p) {
            SetUp();
            const auto pos = bondtest::FromZ(m.atoms);
            for (int c = 0; c < m.copies; ++c)
                for (std::size_t k = 0; k < pos.size(); ++k)
                    Put(m.atoms[k].sym, P3{pos[k].x + 2.9 * c, pos[k].y + 0.7 * (c % 2), pos[k].z - 1.1 * c});
            Disturb();
            Analyse();
            Use(p);
            return Run();
        };
        const std::vector<double> expected = fresh(plain);
        double total = 0;
        for (int w = 0; w < qb::LastAtomA; ++w)
            total += expected[11 * static_cast<std::size_t>(w)];
        EXPECT_GT(total, 0.0);
        for (const Paths& p : fast) {
            SCOPED_TRACE(p.name);
            const std::vector<double> seen = fresh(p);
            if (p.memo)
                memoHits += qb::EnergySt().counters.RowMemoHits;
            else
                EXPECT_EQ(qb::EnergySt().counters.RowMemoHits, 0);
            if (p.stamps)
                stampHits += qb::EnergySt().counters.RowStampHits;
            else
                EXPECT_EQ(qb::EnergySt().counters.RowStampHits, 0);
            if (p.rowFlat)
                rowFlats += qb::EnergySt().counters.RowFlats;
            else
                EXPECT_EQ(qb::EnergySt().counters.RowFlats, 0);
            if (p.threads > 1)
                rowsAhead += qb::EnergySt().counters.RowsAhead;
            else
                EXPECT_EQ(qb::EnergySt().counters.RowsAhead, 0);
            if (p.again)
                sweepsAgain += qb::EnergySt().counters.SweepsGivenAgain;
            else
                EXPECT_EQ(qb::EnergySt().counters.SweepsGivenAgain, 0);
            if (p.stamps && p.late)
                scratchLate += qb::EnergySt().counters.RowsScratchLate;
            else
                EXPECT_EQ(qb::EnergySt().counters.RowsScratchLate, 0);
            if (p.stamps && p.late && p.below)
                leftBelow += qb::EnergySt().counters.LengthsLeftBelow;
            else
                EXPECT_EQ(qb::EnergySt().counters.LengthsLeftBelow, 0);
            // (These sweeps score a row's flat tables once at most: no span is met again.)
            if (!(p.rowFlat && p.spans))
                EXPECT_EQ(qb::EnergySt().counters.ChainSpansHeld, 0);
            ASSERT_EQ(seen.size(), expected.size());
            for (std::size_t k = 0; k < seen.size(); ++k)
                EXPECT_EQ(seen[k], expected[k]) << k;
        }
    }
    EXPECT_GT(memoHits, 0);
    EXPECT_GT(stampHits, 0);
    EXPECT_GT(rowFlats, 0);
    EXPECT_GT(rowsAhead, 0);
    EXPECT_GT(sweepsAgain, 0);
    EXPECT_GT(scratchLate, 0);
    EXPECT_GT(leftBelow, 0);
    qb::ShowClashes = qb::Yea;
    // Back to the defaults: every fast form on, the pool's workers and their share as the program has them.
    Use({"", true, true, true, true, true, true, true, true, true});
    qb::EngineRoutes().rowsPerWorker = qb::Routes().rowsPerWorker;
    qb::EngineRoutes().rowsAheadFrom = qb::Routes().rowsAheadFrom;
    qb::EngineRoutes().measuredHandOver = qb::Routes().measuredHandOver;
    qb::Workers().SetThreads(plat::ThreadsFromEnvironment());
}

// A row's flat tables are kept from one evaluation sweep to the next: whatever changes between
// sweeps besides the coordinates (a radius, a list setting, the run's scale, the table built
// again) must leave them unused or made again, never give the energy of the old inputs. Each case
// is run with every fast form on and with every one off, and each sweep's energy and row shares
// must agree to the last bit. Tables that carry the number of a sweep's list settings are taken
// without comparing the settings: after every sweep, any table carrying the number of the last
// sweep's settings was made under those settings, to the last bit.
TEST_F(EvaluationPaths, FlatRowsFollowWhatChangesBetweenSweeps)
{
    long numbered = 0; // the tables found carrying the last sweep's settings number
    long radiiNumbered = 0; // and those carrying the number of its radii
    struct Case {
        const char* name;
        void (*change)();
    } cases[] = {
        {"a radius", [] { qb::AtomRad(1, 2) *= 1.07; }},
        {"the cutoff setting", [] { qb::NbCutoffAdd = 1; }},
        {"the long-range setting", [] { qb::MvlriOn = 1 - qb::MvlriOn; }},
        {"the van der Waals bound", [] { qb::VdwBound *= 1.25; }},
        {"the van der Waals bound typed", [] { qb::RunSettingCommand(QStringLiteral("~vdwb 0.75")); }},
        {"the long-range setting typed", [] { qb::RunSettingCommand(QStringLiteral("~mvlri 1")); }},
        {"the covalent radius adjustment", [] { qb::CovRadAdj += 0.01; }},
        {"the bond tolerance", [] { qb::BondTol += 0.02; }},
        {"the scale", [] { qb::EngScale = 1.5 * qb::EngScaleBase; }},
        {"the table built again", [] { Table(); }},
    };
    const auto run = [&](const Case& c, bool fast) {
        Butanes(fast);
        qb::StructureChanged();
        Table();
        std::vector<double> seen;
        const auto sweep = [&] {
            SweepInto(0, seen);
            const qb::EnergyState& st = qb::EnergySt();
            for (const qb::RowMemo& m : st.Caches().RowMemos)
                if (m.flat.made && m.flat.settingsSerial != 0 && m.flat.settingsSerial == st.Caches().Stamps.settingsSerial) {
                    ++numbered;
                    EXPECT_EQ(Bits(m.flat.settings), Bits(st.Caches().Stamps.settings)) << m.flat.a;
                }
            // Likewise the radii: a table carrying the number of the last sweep's radii was made
            // with the radii that sweep found, to the last bit.
            for (const qb::RowMemo& m : st.Caches().RowMemos)
                if (m.flat.made && m.flat.radiiSerial != 0 && m.flat.radiiSerial == st.Caches().Stamps.radiiSerial) {
                    ++radiiNumbered;
                    std::vector<double> stamped;
                    for (const int x : m.flat.tables.atoms)
                        stamped.push_back(st.Caches().Stamps.xyzr[4 * static_cast<std::size_t>(x - st.Caches().Stamps.first) + 3]);
                    EXPECT_EQ(Bits(m.flat.radii), Bits(stamped)) << m.flat.a;
                }
        };
        // The tables are made, then serve after a move; then the change, and more moves.
        sweep();
        for (int step = 0; step < 4; ++step) {
            if (step == 2)
                c.change();
            for (int a = 1; a <= qb::NumAtoms; a += 3)
                qb::AtomX(a) += 0.004 * (step + 1);
            sweep();
        }
        return seen;
    };
    const int savedMvlri = qb::MvlriOn, savedCutoff = qb::NbCutoffAdd;
    const double savedScale = qb::EngScale, savedVdw = qb::VdwBound, savedCov = qb::CovRadAdj, savedTol = qb::BondTol;
    const auto restore = [&] {
        qb::MvlriOn = savedMvlri, qb::NbCutoffAdd = savedCutoff, qb::EngScale = savedScale, qb::VdwBound = savedVdw;
        qb::CovRadAdj = savedCov, qb::BondTol = savedTol;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> plain = run(c, false);
        restore();
        const std::vector<double> fast = run(c, true);
        EXPECT_GT(qb::EnergySt().counters.RowFlats, 0);
        restore();
        ASSERT_EQ(fast.size(), plain.size());
        for (std::size_t k = 0; k < fast.size(); ++k)
            EXPECT_EQ(fast[k], plain[k]) << k;
    }
    EXPECT_GT(numbered, 0);
    EXPECT_GT(radiiNumbered, 0);
    qb::ShowClashes = qb::Yea;
    Use({"", true, true, true, true, true, true, true, true, true});
}

// A scan turns one side of the structure step by step, as one body: the rows' lists are carried
// from sweep to sweep, and a row on either side gains and loses partners across the sides as it
// turns, forward and back. A row scored from its flat tables must meet its list as it is now
// whether the kept list changed since the tables were made or not. Each sweep's energy, row shares
// and table lengths agree to the last bit with every fast form on and with every one off.
TEST_F(EvaluationPaths, RowsOfATurningSideMeetTheirListsAsTheyAre)
{
    const auto run = [&](bool fast) {
        Butanes(fast);
        qb::StructureChanged();
        Table();
        std::vector<double> seen;
        SweepInto(0, seen);
        // The first butane (atoms 1 to 14) turned about the z axis through its first atom, 25
        // degrees a step, forward and then back, another step held still.
        const double ox = qb::AtomX(1), oy = qb::AtomY(1);
        for (const double degrees : {25.0, 25.0, 25.0, 0.0, -25.0, -25.0, 25.0}) {
            const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
            for (int a = 1; a <= 14; ++a) {
                const double x = qb::AtomX(a) - ox, y = qb::AtomY(a) - oy;
                qb::AtomX(a) = ox + c * x - s * y;
                qb::AtomY(a) = oy + s * x + c * y;
            }
            SweepInto(0, seen);
        }
        return seen;
    };
    const std::vector<double> plain = run(false);
    const std::vector<double> fast = run(true);
    EXPECT_GT(qb::EnergySt().counters.RowFlats, 0);
    EXPECT_GT(qb::EnergySt().counters.ListsCarried, 0);
    ExpectSameRecords(fast, plain);
    qb::ShowClashes = qb::Yea;
    Use({"", true, true, true, true, true, true, true, true, true});
}

// A sweep reads the run factors once as it begins (the anneal phase's scale, the energy unit, the
// angle arithmetic): a change between sweeps is seen by the next sweep's every trial and row.
// Moving and evaluation sweeps through the phases of an anneal and a change of unit, with every
// fast form on and with every one off, end at the same places with the same energies.
TEST_F(EvaluationPaths, EachSweepReadsTheRunFactorsAfresh)
{
    struct Step {
        const char* mode;
        double unit;
        bool polynomial;
    } steps[] = {{"N", 1.0, true}, {"AH", 1.0, true}, {"AC", 1.0, false}, {"N", 4.184, false},
                 {"AH", 4.184, true}, {"N", 1.0, true}};
    const auto run = [&](bool fast) {
        Butanes(fast);
        qb::StructureChanged();
        Table();
        std::vector<double> seen;
        for (const Step& s : steps) {
            qb::EnergySt().MinModeCode = QString::fromLatin1(s.mode);
            qb::EngUnitFactor = s.unit;
            qb::AnalysisSt().FastAngles = s.polynomial;
            for (const int direction : {0, 1, 0})
                SweepInto(direction, seen);
        }
        for (int a = 1; a <= qb::NumAtoms; ++a)
            seen.insert(seen.end(), {qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
        return seen;
    };
    const std::vector<double> plain = run(false);
    const std::vector<double> fast = run(true);
    EXPECT_GT(qb::EnergySt().counters.RowFlats, 0);
    EXPECT_GT(qb::EnergySt().counters.FlatTrials, 0);
    ExpectSameRecords(fast, plain);
    qb::EnergySt().MinModeCode = QStringLiteral("N");
    qb::EngUnitFactor = 1.0;
    qb::ShowClashes = qb::Yea;
    Use({"", true, true, true, true, true, true, true, true, true});
}

// A whole evaluation sweep that finds everything the kept one read as it was is given that sweep's
// outcome without visiting a row; one that finds anything changed (an atom moved by the least step
// its coordinate can take, a radius, the lists' cutoff, the anneal phase, the transfer value, a
// bond's constant in the table) visits its rows. Either way each sweep's energy, shares and bond
// lengths are those of the sweeps with nothing given again, to the last bit.
TEST_F(EvaluationPaths, AWholeSweepIsGivenAgainOnlyWhereEverythingItReadIsAsItWas)
{
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"an atom moved by the least step", [] { qb::AtomZ(5) = std::nextafter(qb::AtomZ(5), 1e9); }},
        {"a radius", [] { qb::AtomRad(1, 6) *= 1.0001; }},
        {"the lists' cutoff", [] { qb::NbCutoffAdd += 1; }},
        {"the anneal phase", [] { qb::EnergySt().MinModeCode = QStringLiteral("AH"); }},
        {"the transfer value", [] { qb::XferVals(7) = 3; }},
        {"a bond's constant", [] { qb::EngTable(4, 1, 4) *= 1.5; }},
    };
    const int cutoff = qb::NbCutoffAdd;
    const double xfer = qb::XferVals(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long given = 0;
        const auto run = [&](bool fast) {
            Butanes(fast);
            qb::EngineRoutes().sweepAgain = fast;
            qb::StructureChanged();
            Table();
            // No energy yet: the first sweep is the lowest, and kept.
            qb::EnergySt().StrainE = qb::NoEnergyYet;
            std::vector<double> seen;
            SweepInto(0, seen);
            const long before = qb::EnergySt().counters.SweepsGivenAgain;
            c.change();
            SweepInto(0, seen);
            given = qb::EnergySt().counters.SweepsGivenAgain - before;
            // The sweep after it, with nothing changed again, at the same places.
            SweepInto(0, seen);
            qb::NbCutoffAdd = cutoff;
            qb::XferVals(7) = xfer;
            qb::EnergySt().MinModeCode = QStringLiteral("N");
            return seen;
        };
        const std::vector<double> plain = run(false);
        EXPECT_EQ(given, 0);
        const std::vector<double> fast = run(true);
        EXPECT_EQ(given, std::string_view(c.name) == "nothing" ? 1 : 0);
        ExpectSameRecords(fast, plain);
    }
    qb::ShowClashes = qb::Yea;
    Use({"", true, true, true, true, true, true, true, true, true});
}

// The dialogue's observer, with a user at the I/O BOX who types a setting command while a fault's
// message waits (as the program lets them: the wait runs the window's events).
class TypesAtTheFault final : public qb::RunObserver {
public:
    explicit TypesAtTheFault(QString typed) : typed_(std::move(typed)) {}
    void RunStep(Step step, const QString& code) const override { o().RunStep(step, code); }
    int Frame(const qb::RunFrame& f) const override { return o().Frame(f); }
    void Progress(int line, const QString& text, Show how) const override { o().Progress(line, text, how); }
    bool Pause(int ms) const override { return o().Pause(ms); }
    void Wait(int ms) const override { o().Wait(ms); }
    void Redraw(const std::optional<QString>& m) const override { o().Redraw(m); }
    void CycleEnergies() const override { o().CycleEnergies(); }
    void Energies(double e) const override { o().Energies(e); }
    bool Unwatched() const override { return o().Unwatched(); }
    void Fault(const QString& line1, const QString& line2) const override
    {
        if (faults == 0)
            qb::RunSettingCommand(typed_);
        ++faults;
        told << line1 + QStringLiteral("|") + line2;
        o().Fault(line1, line2);
    }
    void FaultNotice(const QString& line1, const QString& line2) const override { o().FaultNotice(line1, line2); }
    qb::RunReply Ask(const qb::RunQuestion& q) const override { return o().Ask(q); }
    mutable int faults = 0;
    mutable QStringList told;

private:
    static const qb::RunObserver& o() { return qb::DialogueRunObserver(); }
    QString typed_;
};

// Each atom in turn moved a little between two evaluation sweeps: every row that reads it (in its
// bonded terms, as a listed partner, or as a neighbour of one, however far from the row's atom)
// is evaluated again, and every other row is given from its memo. Five butanes hold more atoms
// than the marks have blocks, so a block holds two atoms and a row may read the atom beside the
// moved one without reading the moved one. Each sweep's energy, row shares and bond lengths agree
// to the last bit with the sweeps in which nothing is given again.
TEST_F(EvaluationPaths, EachAtomMovedAloneIsSeenByEveryRowThatReadsIt)
{
    const auto run = [this](bool fast) {
        Butanes(fast, 5);
        qb::StructureChanged();
        Table();
        EXPECT_GT(qb::NumAtoms, 64);
        std::vector<double> seen;
        SweepInto(0, seen);
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            qb::AtomY(a) += 0.006;
            SweepInto(0, seen);
        }
        return seen;
    };
    ExpectStampedAsPlain(run);
}

// The end butanes of nine drawn in, a step between evaluation sweeps, from both sides at once (so
// the changed atoms lie in cells apart, and the rows of the butanes between read none of them,
// some beyond the reach of a cell's atoms and some within it): a row that has never read a moved
// atom finds its list grown as one comes within reach. Each sweep's energy, row shares and bond lengths
// agree to the last bit with the sweeps in which nothing is given again.
TEST_F(EvaluationPaths, ButanesDrawnInFromBothSidesAreSeenByEveryRowTheyComeWithinReachOf)
{
    const auto run = [this](bool fast) {
        const int copies = 9;
        Butanes(fast, copies);
        const int each = qb::NumAtoms / copies;
        const auto shift = [&](double d) {
            for (int a = 1; a <= each; ++a) {
                qb::AtomX(a) -= d;
                qb::AtomX(qb::NumAtoms + 1 - a) += d;
            }
        };
        shift(6.0);
        qb::StructureChanged();
        Table();
        std::vector<double> seen;
        SweepInto(0, seen);
        SweepInto(0, seen);
        for (int step = 0; step < 24; ++step) {
            shift(-0.25);
            SweepInto(0, seen);
        }
        return seen;
    };
    ExpectStampedAsPlain(run);
}

// The transfer value a sweep hands from row to row (a whole number naming an atom, until the row
// that meets that atom among its steric pairs puts the pair's energy in its place), in the two
// places where a row may not evaluate it through the terms' own code:
// - rows given again hand it on: it reaches the first row evaluated after a run of rows given
//   again by the marks as those rows would have left it. Nine butanes, the first one's first atom
//   moved, the value naming each atom of the last butane (whose rows the sweep takes first) in
//   turn, three sweeps each, the atom moved before the third;
// - rows scored from their flat tables: the first row that meets the named atom within reach (not
//   one that lists it just beyond) puts the pair's energy in its place, and the pairs after it
//   compare against no atom. Three butanes, the first one's first atom moved before every sweep
//   (so its rows, and those within reach of it, are scored again), the value naming each atom of
//   the first two butanes in turn.
// Each sweep's energy, row shares and bond lengths, and the value each sweep ends with, agree to
// the last bit with the sweeps in which every row is evaluated through the terms' own code.
struct XferCase {
    const char* name;
    int copies;
    bool lastButane;             // the atoms named: the last butane's; else the first two butanes'
    std::vector<double> moves;   // the first atom's shift in y before each sweep of a named atom
    bool sweepFirst;             // one sweep before any atom is named
    bool eachSweepConverts;      // conversions counted at every sweep; else at each atom's last
    long (*fastWork)();          // the fast form's own work, seen at the end of its run
};

class TransferValue : public EvaluationPaths, public ::testing::WithParamInterface<XferCase> {};

TEST_P(TransferValue, ReachesTheRowsAfterAsTheTermsOwnCodeLeavesIt)
{
    const XferCase& c = GetParam();
    int converted = 0;
    long work = 0;
    const auto run = [&](bool fast) {
        Butanes(fast, c.copies);
        const int each = qb::NumAtoms / c.copies;
        qb::StructureChanged();
        Table();
        std::vector<double> seen;
        if (c.sweepFirst)
            SweepInto(0, seen);
        const int first = c.lastButane ? qb::NumAtoms - each + 1 : 1;
        const int last = c.lastButane ? qb::NumAtoms : 2 * each;
        for (int j = first; j <= last; ++j) {
            for (const double dy : c.moves) {
                if (dy != 0)
                    qb::AtomY(1) += dy;
                qb::XferVals(7) = j;
                SweepInto(0, seen);
                seen.push_back(qb::XferVals(7));
                if (c.eachSweepConverts && !fast && seen.back() != std::round(seen.back()))
                    ++converted;
            }
            if (!c.eachSweepConverts && !fast && seen.back() != std::round(seen.back()))
                ++converted;
        }
        if (fast)
            work = c.fastWork();
        return seen;
    };
    const std::vector<double> plain = run(false);
    const std::vector<double> fast = run(true);
    EXPECT_GT(converted, 0);
    EXPECT_GT(work, 0);
    ExpectSameRecords(fast, plain);
    qb::ShowClashes = qb::Yea;
    Use({"", true, true, true, true, true, true, true, true, true});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TransferValue,
    ::testing::Values(XferCase{"GivenAgainHandOn", 9, true, {0.0, 0.0, 0.006}, false, false,
                               [] { return qb::EnergySt().counters.RowsScratchLate; }},
                      XferCase{"ScoredFromTheirTablesTakeThePairsEnergy", 3, false, {0.004, -0.003}, true, true,
                               [] { return qb::EnergySt().counters.RowFlats; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Every bond length a sweep leaves in the table is written by one of the bond's two rows, whatever
// the table held before: lengths overwritten between two evaluation sweeps at which no atom moved
// (so every row but the last is given again by the marks) are those of the sweeps in which nothing
// is given again, and so are the lengths after an atom tried at another place (its bonds' lengths
// written there) is put back where it was, to the bit.
TEST_F(EvaluationPaths, EveryBondLengthIsWrittenAgainWhateverTheTableHeld)
{
    const auto run = [this](bool fast) {
        Butanes(fast, 3);
        qb::StructureChanged();
        Table();
        std::vector<double> seen;
        SweepInto(0, seen);
        SweepInto(0, seen);
        const int rows = qb::EnergySt().KeyCount;
        for (int w = 1; w <= rows; ++w)
            for (int k = 1; k <= qb::MaxLig; ++k)
                qb::EngTable(w, k, 2) = -1;
        SweepInto(0, seen);
        for (int w = 1; w <= rows; ++w) {
            const int a = static_cast<int>(qb::EngTable(w, 0, 0));
            const double x = qb::AtomX(a), y = qb::AtomY(a), z = qb::AtomZ(a);
            double e = 0;
            qb::AtomMoveEnergy(w, 0.05, QStringLiteral("XYZ"), 0, e);
            qb::AtomX(a) = x;
            qb::AtomY(a) = y;
            qb::AtomZ(a) = z;
            SweepInto(0, seen);
        }
        return seen;
    };
    ExpectStampedAsPlain(run);
}

// A fault inside an evaluation sweep tells the user and waits, and there the user may type a
// setting: the rows the sweep evaluates after it read the setting as it now is, whatever the sweep
// took as it began (its readings, its copy of the list settings, its marks of the changed atoms).
// Each sweep's energy and row shares, and the clashes marked, agree to the last bit with the sweep
// in which no fast form holds anything.
// Bonds of the table that have lost their partner: the sweep tells the fault once, naming the
// atom of the first row that met it, however many rows meet one, by either form of evaluation.
TEST_F(EvaluationPaths, ATableFaultIsToldOnceInASweep)
{
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "plain");
        Butanes(fast);
        qb::StructureChanged();
        Table();
        const TypesAtTheFault user{QString()};
        const qb::RunObserver* kept = qb::HooksSt().EnergyObserver;
        qb::HooksSt().EnergyObserver = &user;
        std::vector<double> seen;
        SweepInto(0, seen);
        ASSERT_EQ(user.faults, 0);
        // The rows are taken from the last down: the higher one meets its fault first.
        const int w1 = qb::LastAtomA - 3, w2 = qb::LastAtomA - 6;
        const double p1 = qb::EngTable(w1, 1, 0), p2 = qb::EngTable(w2, 1, 0);
        qb::EngTable(w1, 1, 0) = 0;
        qb::EngTable(w2, 1, 0) = 0;
        SweepInto(0, seen);
        qb::EngTable(w1, 1, 0) = p1;
        qb::EngTable(w2, 1, 0) = p2;
        qb::HooksSt().EnergyObserver = kept;
        EXPECT_EQ(user.faults, 1);
        ASSERT_EQ(user.told.size(), 1);
        const int a = static_cast<int>(qb::EngTable(w1, 0, 0));
        EXPECT_EQ(user.told[0], QStringLiteral("Error in Bond Energy Calculation module.|Zero or identical atoms? - ") +
                                    qb::AtomSym(a) + plat::Str(a) + QStringLiteral("    ") + qb::AtomSym(0) + plat::Str(0) +
                                    QStringLiteral("."));
    }
    qb::ShowClashes = qb::Yea;
    Use({"", true, true, true, true, true, true, true, true, true});
}

TEST_F(EvaluationPaths, ASettingTypedAtAFaultsWaitReachesTheRestOfTheSweep)
{
    // What the user types, and the close-contact band before (the wider band finds contacts, so
    // a run that shows clashes marks some).
    struct Case {
        const char* typed;
        double band;
    } cases[] = {{"~vdwb 1.5", qb::DefVdwBound}, {"~vdwi", 1.5},       {"~mvlri 1", qb::DefVdwBound},
                 {"~vdwb 0.324 ~mvlri 0", 1.5}, {"~vdwi ~vdwb 1.2", 1.5}, {"", qb::DefVdwBound}};
    const auto run = [&](const Case& c, bool fast) {
        Butanes(fast);
        qb::MvlriOn = 0;
        qb::VdwBound = c.band;
        qb::StructureChanged();
        Table();
        const TypesAtTheFault user(QString::fromLatin1(c.typed));
        const qb::RunObserver* kept = qb::HooksSt().EnergyObserver;
        qb::HooksSt().EnergyObserver = &user;
        std::vector<double> seen;
        const auto sweep = [&](int direction) {
            SweepInto(direction, seen);
            for (int a = 1; a <= qb::NumAtoms; ++a)
                seen.push_back(qb::ClashAtoms.InBounds(a) ? qb::ClashAtoms(a) : -1);
        };
        // The memos and marks are made, and serve the next sweep at the same places.
        sweep(0);
        sweep(0);
        // One row's first bond has lost its partner: its evaluation (the rows are taken from the
        // last down, so most come after it) fails and tells the user, who types the setting there.
        const int w = qb::LastAtomA - 3;
        const double partner = qb::EngTable(w, 1, 0);
        qb::EngTable(w, 1, 0) = 0;
        sweep(0);
        EXPECT_EQ(user.faults, 1);
        qb::EngTable(w, 1, 0) = partner;
        // The sweeps after it read the new setting from the start; the flat tables serve a move.
        sweep(0);
        for (int a = 1; a <= qb::NumAtoms; a += 5)
            qb::AtomX(a) += 0.004;
        sweep(0);
        sweep(1);
        sweep(0);
        qb::HooksSt().EnergyObserver = kept;
        return seen;
    };
    long stampHits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::vector<double> plain = run(c, false);
        const std::vector<double> fast = run(c, true);
        stampHits += qb::EnergySt().counters.RowStampHits;
        ASSERT_EQ(fast.size(), plain.size());
        for (std::size_t k = 0; k < fast.size(); ++k)
            EXPECT_EQ(fast[k], plain[k]) << k;
    }
    EXPECT_GT(stampHits, 0);
    qb::ShowClashes = qb::Yea;
    qb::MvlriOn = 0;
    qb::VdwBound = qb::DefVdwBound;
    Use({"", true, true, true, true, true, true, true, true, true});
}

} // namespace
