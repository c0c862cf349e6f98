// The atom sweep. Evaluation sweeps keep every row's share and add the shares in row order, so the
// same geometry gives the same energy to the last bit whatever order the atoms were seen in; they
// draw no random number, since the order cannot change any atom's value. Moving sweeps start at a
// random row, as a pass must not favour the atoms at one end of the table.
#include "energy/Sweep.h"

#include "analysis/PartialBonds.h"
#include "energy/Energy.h"
#include "energy/EnergyReport.h"
#include "energy/Routes.h"
#include "energy/RunObserver.h"
#include "energy/SweepAgain.h"
#include "energy/TrialFlat.h"
#include "model/Globals.h"
#include "model/RunStop.h"
#include "model/SettingsState.h"
#include "model/Workers.h"
#include "platform/Random.h"
#include "platform/Text.h"

#include <array>
#include <chrono>
#include <cmath>

namespace qb {

namespace {

const std::array<QString, 13>& Directions()
{
    static const std::array<QString, 13> names = {
        QStringLiteral("Z"),   QStringLiteral("Y"),   QStringLiteral("X"),   QStringLiteral("XYZ"), QStringLiteral("XYz"),
        QStringLiteral("XyZ"), QStringLiteral("xYZ"), QStringLiteral("XY"),  QStringLiteral("xY"),  QStringLiteral("YZ"),
        QStringLiteral("yZ"),  QStringLiteral("XZ"),  QStringLiteral("xZ")};
    return names;
}

// H, D, lp and le: the only atoms a diffraction structure's restricted run moves.
bool MovesUnderXray(int atom) { return QStringLiteral("HDlelp").contains(AtomSym(atom)); }

int MoveLevel(int direction, int iter)
{
    if (direction == 0)
        return 0;
    if (iter == 0)
        return 1;
    if (iter % 2 == 0)
        return 2;
    return iter % 3 == 0 ? 3 : 1;
}

// The row's share from the terms of its last evaluation.
std::array<double, 8> Booking(double e) { return RowBooking(e, AtomTermsNow()); }

// The fields of a row's terms, in the order a kept scoring holds them.
constexpr std::array<double RowTerms::*, 10> kRowTerms = {
    &RowTerms::bond,    &RowTerms::angle,   &RowTerms::endAngle, &RowTerms::steric,  &RowTerms::lonePair,
    &RowTerms::lpShare, &RowTerms::contact, &RowTerms::oop,      &RowTerms::torsion, &RowTerms::piTorsion};

} // namespace

RowTerms AtomTermsNow()
{
    const EnergyState& st = EnergySt();
    RowTerms t;
    for (std::size_t k = 0; k < kRowTerms.size(); ++k)
        t.*kRowTerms[k] = st.*kAtomTerms[k];
    return t;
}

void SetAtomTerms(const RowTerms& t)
{
    EnergyState& st = EnergySt();
    for (std::size_t k = 0; k < kRowTerms.size(); ++k)
        st.*kAtomTerms[k] = t.*kRowTerms[k];
}

void SetSweepTotals(const std::array<double, 8>& sum)
{
    EnergyState& st = EnergySt();
    st.BondStrainE = sum[1];
    st.AngleStrainE = sum[2];
    st.StericDipE = sum[3];
    st.TorsionE = sum[4];
    st.LonePairE = sum[5];
    st.OopStrainE = sum[6];
    st.MdveE = sum[7];
}

void GiveSweepOutcome(const SweepOutcome& o, int count, double& e)
{
    EnergyState& st = EnergySt();
    int reset = 1;
    ResetEnergyTerms(reset);
    if (ClashAtoms.size() > 0)
        ClashAtoms.Fill(0);
    st.RowShares = o.shares;
    for (int w = 1; w <= count; ++w)
        EngTable(w, 0, 4) = o.rowE[static_cast<std::size_t>(w)];
    // No list is left in place: the next one asked for is made for the coordinates as they are.
    st.NbOwner = 0;
    st.Caches().Plan = TrialPlan();
    SetAtomTerms(o.last);
    if (o.torsSet)
        for (int k = 0; k < 4; ++k)
            TorsAtoms(k + 1) = o.tors[static_cast<std::size_t>(k)];
    XferVals(7) = o.xferOut;
    e = o.sum[0];
    SetSweepTotals(o.sum);
    if (st.MdveE <= 0.0001 && ClashAtoms.size() > 0)
        ClashAtoms.Fill(0);
    if (st.SweepShowEng != 0 || ViewMinFlag != 0)
        Observer().Energies(e);
}

RowTerms RowTermsOf(const std::array<double, 10>& kept)
{
    RowTerms t;
    for (std::size_t k = 0; k < kRowTerms.size(); ++k)
        t.*kRowTerms[k] = kept[k];
    return t;
}

std::array<double, 8> RowBooking(double e, const RowTerms& t)
{
    std::array<double, 8> b{};
    b[0] = e - t.endAngle - t.lpShare - 0.5 * t.steric - 0.5 * t.bond - 0.75 * t.oop - 0.875 * t.piTorsion -
           0.5 * t.torsion - 0.5 * t.contact;
    b[1] = 0.5 * t.bond;
    b[2] = t.angle;
    b[3] = 0.5 * t.steric;
    b[4] = 0.5 * t.torsion + 0.125 * t.piTorsion;
    b[5] = t.lonePair - t.lpShare;
    b[6] = 0.25 * t.oop;
    b[7] = 0.5 * t.contact;
    return b;
}

double TrialMoves(const TrialEval& eval, double e0, int direction)
{
    return TrialMovesAlong([&](double step, int k) { return eval(step, SweepDirection(k)); }, e0, direction);
}

void AnnealScale(int& mode)
{
    if (mode == 1)
        EngScale = AnnealFactor * EngScaleBase;
    else if (mode == 0)
        EngScale = EngScaleBase;
    else if (mode == -1)
        EngScale = EngScaleBase / AnnealFactor;
}

namespace {

// The steady clock in seconds: a sweep handed to the workers is timed as its user waits for it.
double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool WorkersPayFor(int rows)
{
    return !EngineRoutes().measuredHandOver || Workers().Pays(EnergySt().RowsAheadGauge, rows);
}

int SweepStartRow(int count, float r) { return plat::CLng((count - 3) * static_cast<double>(r) + 2); }

int SweepDirections(int axisLevel) { return axisLevel >= 2 ? 13 : axisLevel >= 1 ? 7 : 3; }

const QString& SweepDirection(int k) { return Directions().at(static_cast<std::size_t>(k)); }

void MinAtomSweep(int& count, int& start, int& direction, double& energy)
{
    EnergyState& st = EnergySt();
    if (RunStopped())
        return;
    if (st.Caller.marksPartialBonds && TSBond.size() > 0 &&
        TSBond.InBounds(1, 0, 1) && TSBond(1, 0, 0) == 1)
        TSBond(1, 0, 1) = 1;

    int scale = 0;
    if (st.MinModeCode == QLatin1String("AH"))
        scale = -1;
    else if (st.MinModeCode == QLatin1String("AC"))
        scale = 1;
    else if (direction != 0 && st.MinModeCode.contains(QLatin1Char('A')))
        scale = 2; // a moving anneal sweep keeps the scale of its phase
    AnnealScale(scale);
    // What cannot change while the sweep runs is read once, here.
    const SweepHold readings;

    energy = 0;
    int reset = 1;
    ResetEnergyTerms(reset);
    if (ClashAtoms.size() > 0)
        ClashAtoms.Fill(0);
    if (TSBond.size() > 0 && TSBond.InBounds(3, 0, 0) && TSBond(3, 0, 0) == 1)
        TSBondEngData();

    if (start == 0)
        count = MolRange(2) - MolRange(1) + 1;
    // Only the rows the table holds are visited: a range that is not the table's never reads rows
    // of an earlier, larger table.
    if (count > st.KeyCount)
        count = st.KeyCount;
    if (count < 1 || EngTableReady != 1 || start < 0 || start >= st.KeyCount)
        return;
    // A whole evaluation sweep that finds everything as the kept one read it is given that one's
    // outcome (see SweepAgain.h); one that visits its rows may be kept.
    const bool whole = direction == 0 && start == 0;
    if (whole && SweepGivenAgain(count, energy))
        return;
    const double xferIn = XferVals(7);
    const long upsetsIn = st.EvalUpsets;
    const int level = MoveLevel(direction, st.MinIter);
    const int single = start;
    // Evaluation visits the rows in order; a moving sweep starts next to a random row. A start
    // row outside 1 .. count (a one-atom range) is wrapped into it before the first step.
    int row = 0;
    const int stepRow = direction >= 0 ? -1 : 1;
    if (single == 0 && direction != 0) {
        row = SweepStartRow(count, plat::Rnd());
        row = ((row - 1) % count + count) % count + 1;
    } else if (single == 0) {
        row = count + 1; // stepping down from count + 1: rows count .. 1, booked by row anyway
    }
    const int treat = single == 0 ? count : 1;
    st.RowShares.assign(static_cast<std::size_t>(single == 0 ? count + 1 : 2), {});

    // No plan outlives the sweep, however it ends.
    struct DropPlan {
        ~DropPlan() { EnergySt().Caches().Plan = TrialPlan(); }
    } dropPlan;
    // No row's scratch is left unwritten past the sweep, however it ends.
    struct WriteLate {
        ~WriteLate()
        {
            try {
                WriteLateScratch();
            } catch (...) {
                EnergySt().Caches().Late = {};
            }
        }
    } writeLate;
    // An evaluation sweep moves no atom: its lists come from one grid, checked once.
    NonBondGridHold hold(direction == 0);
    // A whole evaluation sweep carries its rows' lists from the last one.
    struct Carried {
        Carried(bool on, int first, int last)
        {
            if (on)
                BeginKeptLists(first, last);
        }
        ~Carried() { EndKeptLists(); }
    } carried(direction == 0 && single == 0, st.KeyFirst, st.KeyFirst + st.KeyCount - 1);
    // A whole evaluation sweep knows which atoms changed since the last one.
    struct Stamped {
        explicit Stamped(bool on)
        {
            if (on)
                BeginRowStamps();
        }
        ~Stamped() { EndRowStamps(); }
    } stamped(direction == 0 && single == 0);
    // The rows of a whole evaluation sweep that must be scored are scored ahead, side by side; each
    // is taken in turn below, so the shares and everything the rows write come in row order.
    std::vector<RowAhead> ahead;
    struct GiveBack {
        std::vector<RowAhead>& ahead;
        ~GiveBack() { RowsAheadDone(ahead); }
    } giveBack{ahead};
    // A whole evaluation sweep is weighed whole, every row of it, as its user waits for it: the
    // rows the workers score are a share of it, and what the owning thread does to hand them over
    // (seeking them, taking each back with its checks) a cost of it. One handed to the workers is
    // timed on the clock, from before it sought its rows for them to after it took the last; one
    // in eight scored in turn is timed in the owning thread's processor time (reading it is a call
    // into the kernel), the time the sweep takes alone. Only where there are workers.
    const bool weighed = direction == 0 && single == 0 && Workers().Threads() > 1;
    const double sweepFrom = weighed ? WallSeconds() : 0;
    if (direction == 0 && single == 0)
        ScoreRowsAhead(count, ahead);
    const bool timedInTurn = weighed && ahead.empty() && st.RowsAheadGauge.inTurn++ % 8 == 0;
    const double inTurnFrom = timedInTurn ? plat::ThreadSeconds() : 0;
    for (int n = 0; n < treat; ++n) {
        int w;
        if (single != 0) {
            w = single + 1;
        } else {
            row += stepRow;
            if (row > count)
                row = 1;
            if (row < 1)
                row = count;
            w = row;
        }
        st.NbOwner = 0;
        st.AtTorsionE = 0;
        // A moving sweep tries this row's atom many times: its plan is made at its first
        // evaluation here and kept for its trials, and dropped before the next row. An evaluation
        // sweep's rows leave the plan as they found it (one that makes a row's flat tables clears
        // it after), so it is cleared once, before the first.
        if (direction != 0 || n == 0)
            st.Caches().Plan.Restart();
        if (direction != 0 && EngTable.InBounds(w, 0, 0)) {
            st.Caches().Plan.atom = static_cast<int>(EngTable(w, 0, 0));
            st.Caches().Plan.gen = st.StructGen;
            st.Caches().Plan.keyGen = st.KeyGen;
        }
        double e = 0;
        if (direction == 0) {
            // A row whose inputs are all as the last evaluation sweep found them is given again.
            // The last row's list stays in place as its evaluation leaves it.
            if (!RowFromMemo(w, e, single == 0 && n + 1 < treat, single == 0 ? count : 0)) {
                const long upsets = st.EvalUpsets;
                const double xfer = XferVals(7);
                if (!RowFlatEnergy(w, e, ahead.empty() ? nullptr : &ahead[static_cast<std::size_t>(w)]))
                    EvaluateRowKeepingFlat(w, level, e);
                KeepRowMemo(w, e, upsets, xfer);
            }
        } else {
            AtomMoveEnergyAlong(w, 0.0, 0, level, e);
        }
        if (direction != 0) {
            const int atom = EngTable.InBounds(w, 0, 0) ? static_cast<int>(EngTable(w, 0, 0)) : 0;
            if (XrayHLpOnly == 1 && !MovesUnderXray(atom))
                AtomMoveEnergyAlong(w, 0.0, 0, level, e);
            else
                e = TrialMovesAlong(
                    [&](double step, int k) {
                        double moved = 0;
                        AtomMoveEnergyAlong(w, step, k, level, moved);
                        return moved;
                    },
                    e, direction);
        }
        // A row whose scratch is still to be written books its share from its memo.
        st.RowShares[static_cast<std::size_t>(single != 0 ? 1 : w)] = st.Caches().Late.w == w ? LateRowBooking(w) : Booking(e);
    }
    WriteLateScratch();
    if (timedInTurn)
        plat::WorkPool::NoteInTurn(st.RowsAheadGauge, count, plat::ThreadSeconds() - inTurnFrom);
    if (weighed && !ahead.empty())
        plat::WorkPool::NoteHandedOver(st.RowsAheadGauge, count, WallSeconds() - sweepFrom);
    hold.Release();
    EndKeptLists();

    std::array<double, 8> sum{};
    for (const auto& b : st.RowShares)
        for (std::size_t k = 0; k < sum.size(); ++k)
            sum[k] += b[k];
    energy = sum[0];
    SetSweepTotals(sum);

    if (st.MdveE <= 0.0001 && ClashAtoms.size() > 0)
        ClashAtoms.Fill(0);
    if (whole)
        KeepSweepForAgain(count, energy, xferIn, upsetsIn);
    if (st.SweepShowEng != 0 || ViewMinFlag != 0)
        Observer().Energies(energy);
}

} // namespace qb
