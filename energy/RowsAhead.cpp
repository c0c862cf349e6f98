// The rows of an evaluation sweep scored from the flat tables their last plain evaluation made:
// in turn, ahead on the worker pool, and whole at a step's coordinates of their own.
#include "energy/AngleArith.h"
#include "energy/Energy.h"
#include "energy/EvaluationParts.h"
#include "energy/Routes.h"
#include "energy/RunObserver.h"
#include "energy/Sweep.h"
#include "energy/Terms.h"
#include "energy/TrialFlat.h"
#include "model/SameBits.h"
#include "model/Workers.h"

#include "analysis/AnalysisState.h"
#include "analysis/Connectivity.h"
#include "analysis/PartialBonds.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace qb {

bool RowFlatEnergy(int w, double& e, RowAhead* ahead)
{
    EnergyState& st = EnergySt();
    RowMemo* m = MemoOfRow(w);
    if (m == nullptr || !m->flat.made || !RowFlatsOn() || EngTableReady != 1 || !EngTable.InBounds(w, 0, 4))
        return false;
    RowMemo::Flat& rf = m->flat;
    const int a = static_cast<int>(EngTable(w, 0, 0));
    const int n = static_cast<int>(EngTable(w, 0, 1));
    if (rf.a != a || IsLone(a) || !OrdinaryEvaluation() || rf.scale != EngScale || rf.unitToAng != UnitToAng ||
        rf.mode != st.MinModeCode || rf.tables.upsets != st.EvalUpsets ||
        rf.tables.bonds.size() != static_cast<std::size_t>(n))
        return false;
    if (!EntriesAsKept(w, n, rf.entries, true))
        return false;
    std::vector<double>& scratch = st.Caches().RowMemoScratch;
    // A worker's list and scoring serve while nothing they read can have changed since: no upset
    // (the only way an evaluation sweep moves an atom), the same list settings and run factors.
    const bool ahead0 = ahead != nullptr && ahead->made && ahead->in.upsets == st.EvalUpsets &&
                        ahead->mvlri == MvlriOn && ahead->cutoffAdd == NbCutoffAdd;
    // Its comparisons stand while nobody can have changed a setting and no plain evaluation has
    // run since it made them.
    const bool judged = ahead0 && EngineRoutes().checksAhead && ahead->mark == st.InputsMark() &&
                        ahead->plains == st.RowsPlain;
    if (judged) {
        if (!ahead->sameRadii)
            return false;
    } else {
        // Tables made under this sweep's numbered radii or settings need no comparison of them.
        const RowStamps& stamps = st.Caches().Stamps;
        const bool radiiKnown = StampsStand(stamps) && rf.radiiSerial != 0 && rf.radiiSerial == stamps.radiiSerial;
        if (!radiiKnown) {
            RadiiOf(rf.tables.atoms, scratch);
            if (!SameBits(scratch, rf.radii))
                return false;
        }
        const bool settingsKnown =
            StampsStand(stamps) && rf.settingsSerial != 0 && rf.settingsSerial == stamps.settingsSerial;
        if (!settingsKnown && !SameBits(SettingsNow(scratch), rf.settings))
            return false;
    }

    // The tables' partners are the row's (its entries are as they were made from) and of this
    // generation's bonding (the memos of another are dropped).
    StartRow(w, a, n, {.flat = &rf.tables});
    int near = 0;
    bool adopted = false;
    if (ahead0 && ahead->haveList)
        adopted = NonBondListAdopted(a, st.KeyFirst, st.KeyFirst + st.KeyCount - 1, ahead->list, ahead->near, near);
    else
        NonBondList(a, st.KeyFirst, st.KeyFirst + st.KeyCount - 1, near);
    if (adopted && judged) {
        if (!ahead->sameList)
            return false;
        ++st.counters.RowsJudgedAhead;
    } else {
        // A kept list that has held what it holds since it was the tables' list is theirs.
        long sweep = 0, since = 0;
        const bool kept = KeptListInPlace(a, sweep, since);
        if (!(kept && rf.listSweep != 0 && since <= rf.listSweep)) {
            if (st.NbList != rf.list)
                return false;
            rf.listSweep = kept ? sweep : 0;
        }
    }
    // The kept tables score the row as they score a trial that has moved every atom.
    rf.tables.list = st.NbListsMade;
    if (ahead0 && ahead->tables == &rf.tables && ahead->verdict != FlatVerdict::Serial &&
        FlatTablesChecked(rf.tables, w, a, n) && SameFlatInputs(ahead->in, FlatInputsNow(false))) {
        if (ahead->verdict == FlatVerdict::Plain)
            return false;
        CommitFlat(rf.tables, w, a, ahead->score, st.NbNear, e);
        ++st.counters.RowsAhead;
    } else if (!FlatTablesEnergy(rf.tables, rf.steric, rf.qi, w, a, n, e, near)) {
        return false;
    }
    EngTable(w, 0, 4) = e;
    ++st.counters.RowFlats;
    return true;
}

namespace {


// The slots of the rows scored ahead, kept from one sweep to the next so that their lists keep
// their room: a sweep takes them while it runs and gives them back as it ends (a sweep nested
// inside another finds none and makes its own).
struct RowsAheadRoom {
    std::vector<RowAhead> byRow;
};

} // namespace

void ScoreRowsAhead(int count, std::vector<RowAhead>& ahead)
{
    ahead.clear();
    EnergyState& st = EnergySt();
    plat::WorkPool& pool = Workers();
    // Whether the workers pay is asked before the rows are sought, for the most the sweep can hand
    // them (every row): seeking them goes over each row's memo as the sweep does again, which a
    // sweep kept on the owning thread must not pay.
    if (pool.Threads() <= 1 || !RowFlatsOn() || EngTableReady != 1 || count < 2 || !OrdinaryEvaluation() ||
        count < std::max(1, EngineRoutes().rowsAheadFrom) || !WorkersPayFor(count))
        return;
    // The rows whose memo cannot serve, with flat tables to score them from.
    std::vector<int>& rows = st.Caches().RowsAheadChosen;
    rows.clear();
    for (int w = 1; w <= count; ++w) {
        RowMemo* m = MemoOfRow(w);
        if (m == nullptr || !m->flat.made || !EngTable.InBounds(w, 0, 4))
            continue;
        const RowMemo::Flat& rf = m->flat;
        const int a = static_cast<int>(EngTable(w, 0, 0));
        if (rf.a != a || rf.tables.state != 1 || rf.tables.bonds.size() != static_cast<std::size_t>(EngTable(w, 0, 1)))
            continue;
        if (m->filled) {
            const StampVerdict verdict = ByStamps(*m, a);
            if (verdict == StampVerdict::Unchanged ||
                (verdict == StampVerdict::Unknown && CoordsAsKept(m->near4, m->xyz)))
                continue;
        }
        rows.push_back(w);
    }
    const std::size_t perWorker = static_cast<std::size_t>(std::max(1, EngineRoutes().rowsPerWorker));
    if (rows.size() < 2 * perWorker || rows.size() < static_cast<std::size_t>(std::max(1, EngineRoutes().rowsAheadFrom)))
        return;
    ahead.swap(ProgramState::Instance().Get<RowsAheadRoom>().byRow);
    if (ahead.size() < static_cast<std::size_t>(count) + 1)
        ahead.resize(static_cast<std::size_t>(count) + 1);
    for (RowAhead& slot : ahead)
        slot.made = slot.haveList = false;
    const int first = st.KeyFirst, last = st.KeyFirst + st.KeyCount - 1;
    const bool lists = ListsAhead(first, last);
    // Inside a sweep that carries its lists, the workers carry them too: most rows' lists are
    // then mended from the last sweep's instead of gathered afresh, as in turn.
    const bool kept = lists && EngineRoutes().keptListsAhead && KeptListsAhead(first, last);
    const FlatInputs in = FlatInputsNow(false);
    const bool memoOn = EngineRoutes().angleMemo;
    const long mark = st.InputsMark(), plains = st.RowsPlain;
    const bool stampsStand = StampsStand(st.Caches().Stamps);
    const long settingsSerial = st.Caches().Stamps.settingsSerial;
    std::vector<double> settingsRoom;
    const std::vector<double>& settings = SettingsNow(settingsRoom);
    // The rows are dealt out in runs, each with its own memo of angles, a few runs a thread (one
    // held up leaves the others to take the rest). A run holds the chosen rows of one stretch of
    // the table, the same stretch from sweep to sweep, so its memo meets the angles it met last.
    const int runs = static_cast<int>(
        std::min<std::size_t>(std::max<std::size_t>(1, static_cast<std::size_t>(count) / perWorker),
                              4 * static_cast<std::size_t>(pool.Threads())));
    std::vector<std::size_t>& bounds = st.Caches().RowsAheadBounds;
    bounds.assign(static_cast<std::size_t>(runs) + 1, rows.size());
    for (int run = 0; run < runs; ++run) {
        const int from = static_cast<int>(static_cast<long>(count) * run / runs) + 1;
        bounds[static_cast<std::size_t>(run)] =
            static_cast<std::size_t>(std::lower_bound(rows.begin(), rows.end(), from) - rows.begin());
    }
    if (st.Caches().WorkerAnglesFast != in.fast) {
        st.Caches().WorkerAngles.clear();
        st.Caches().WorkerAnglesFast = in.fast;
    }
    if (st.Caches().WorkerAngles.size() < static_cast<std::size_t>(runs))
        st.Caches().WorkerAngles.resize(static_cast<std::size_t>(runs));
    if (st.Caches().WorkerLists.size() < static_cast<std::size_t>(runs))
        st.Caches().WorkerLists.resize(static_cast<std::size_t>(runs));
    std::vector<long> carried(static_cast<std::size_t>(runs), 0);
    // Each run writes its rows' slots, the rows' own flat tables (their room for one scoring) and
    // its own memo of angles: nothing another run reads.
    pool.For(runs, [&](int run) {
        AngleMemo* memo = memoOn ? &st.Caches().WorkerAngles[static_cast<std::size_t>(run)] : nullptr;
        const std::size_t from = bounds[static_cast<std::size_t>(run)];
        const std::size_t to = bounds[static_cast<std::size_t>(run) + 1];
        for (std::size_t i = from; i < to; ++i) {
            const int w = rows[i];
            RowMemo::Flat& rf = st.Caches().RowMemos[static_cast<std::size_t>(w)].flat;
            RowAhead& slot = ahead[static_cast<std::size_t>(w)];
            slot.tables = &rf.tables;
            slot.in = in;
            slot.mvlri = MvlriOn;
            slot.cutoffAdd = NbCutoffAdd;
            bool carriedOne = false;
            if (kept)
                slot.haveList = NonBondListAheadKept(rf.a, first, last, slot.near, slot.list,
                                                     st.Caches().WorkerLists[static_cast<std::size_t>(run)], carriedOne);
            else if (lists)
                slot.haveList = NonBondListAhead(rf.a, first, last, slot.near, slot.list);
            carried[static_cast<std::size_t>(run)] += carriedOne ? 1 : 0;
            // What the sweep compares before it takes the row, and nothing it does before can
            // change but a plain evaluation or a turn of the user's.
            slot.mark = mark;
            slot.plains = plains;
            slot.sameList = slot.haveList && slot.list == rf.list;
            RadiiOf(rf.tables.atoms, slot.radii);
            slot.sameRadii = SameBits(slot.radii, rf.radii) &&
                             ((stampsStand && rf.settingsSerial != 0 && rf.settingsSerial == settingsSerial) ||
                              SameBits(settings, rf.settings));
            slot.verdict = ScoreFlat(rf.tables, rf.steric, rf.qi, rf.a, static_cast<int>(rf.tables.bonds.size()), in,
                                     memo, slot.score);
            slot.made = true;
        }
    });
    for (const long c : carried)
        st.counters.ListsCarried += c;
}

void RowsAheadDone(std::vector<RowAhead>& ahead)
{
    if (ahead.empty())
        return;
    std::vector<RowAhead>& room = ProgramState::Instance().Get<RowsAheadRoom>().byRow;
    if (room.empty())
        room.swap(ahead);
    ahead.clear();
}

bool StepInputsNow(int count, StepInputs& in)
{
    EnergyState& st = EnergySt();
    if (!RowFlatsOn() || !EngineRoutes().grid || EngTableReady != 1 || count < 1 || count > st.KeyCount ||
        !OrdinaryEvaluation() || MemoOfRow(1) == nullptr || !EngTable.InBounds(count, 0, 4))
        return false;
    // Tables made by the last sweep are prepared as their first scoring would prepare them (from
    // the bonding and the table alone, since every atom they read is read afresh).
    for (int w = 1; w <= count; ++w) {
        RowMemo& m = st.Caches().RowMemos[static_cast<std::size_t>(w)];
        if (m.flat.made)
            PrepareFlat(m.flat.tables);
    }
    in.count = count;
    in.first = st.KeyFirst;
    in.last = st.KeyFirst + st.KeyCount - 1;
    in.flat = FlatInputsNow(false);
    in.settings = ListSettings();
    in.angleMemo = EngineRoutes().angleMemo;
    return true;
}

namespace {


// Row w's memo gives its evaluation at the coordinates at, with the list made for them there,
// after a row that left the transfer value xfer: its inputs are all as they were (its own
// energy, the place its last evaluation wrote, aside).
bool MemoServesAt(const RowMemo& m, int w, int a, int n, double xfer, const StepCoords& at, StepRoom& room)
{
    if (!m.filled || m.near4.empty() || m.near4.front() != a || !SameRun(m) || m.xferBefore != xfer ||
        m.bondLen.size() != static_cast<std::size_t>(n) || m.list != room.list ||
        m.xyz.size() != 4 * m.read.size())
        return false;
    FlatEntries(w, n, room.entries);
    if (room.entries.size() != m.entries.size())
        return false;
    for (std::size_t k = 0; k < m.entries.size(); ++k)
        if (k != 3 && !SameBits(room.entries[k], m.entries[k]))
            return false;
    const double* kept = m.xyz.data();
    for (const int x : m.read) {
        const std::size_t i = static_cast<std::size_t>(x);
        if (i >= at.x.size())
            return false;
        const double now[4] = {at.x[i], at.y[i], at.z[i], AtomRad(1, x)};
        if (std::memcmp(now, kept, sizeof now) != 0)
            return false;
        kept += 4;
    }
    return true;
}

// Whether the list made at the step's coordinates (room.list) gives atom a the steric pairs its
// tables were made with (kept): the same list, or one that differs only by atoms outside their
// interaction distance there, whose pairs the scoring passes over as the evaluation in turn
// passes over them (nothing else of the evaluation reads the list).
bool SameStericPartners(const std::vector<int>& kept, int a, const StepCoords& at, double unit, const StepRoom& room)
{
    if (kept == room.list)
        return true;
    const std::size_t ia = static_cast<std::size_t>(a);
    const auto outside = [&](int j) {
        if (j == a || IsLone(j))
            return true;
        const std::size_t ij = static_cast<std::size_t>(j);
        if (ij >= at.x.size())
            return false;
        // The distance as the scoring takes it, the atom first.
        const double dx = at.x[ia] - at.x[ij], dy = at.y[ia] - at.y[ij], dz = at.z[ia] - at.z[ij];
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz) * unit;
        return d >= StericPairReach(a, j) || d <= 0;
    };
    // Both lists are sorted: a walk through the two meets every atom only one of them holds.
    std::size_t p = 0, q = 0;
    const std::vector<int>& now = room.list;
    while (p < kept.size() || q < now.size()) {
        if (q == now.size() || (p < kept.size() && kept[p] < now[q])) {
            if (!outside(kept[p++]))
                return false;
        } else if (p == kept.size() || now[q] < kept[p]) {
            if (!outside(now[q++]))
                return false;
        } else {
            ++p;
            ++q;
        }
    }
    return true;
}

// Row w's flat tables serve its atom a (n bonds) with the list made at the step's coordinates, as
// they serve the evaluation sweep in turn.
bool FlatServesAt(const RowMemo::Flat& rf, int w, int a, int n, const StepInputs& in, const StepCoords& at,
                  StepRoom& room)
{
    const EnergyState& st = EnergySt();
    const FlatTrial& f = rf.tables;
    if (!rf.made || rf.a != a || rf.scale != in.flat.scale || rf.unitToAng != in.flat.unit ||
        rf.mode != st.MinModeCode || f.upsets != in.flat.upsets || f.state != 1 || f.w != w || !f.prepared ||
        f.bonds.size() != static_cast<std::size_t>(n) || !SameStericPartners(rf.list, a, at, in.flat.unit, room))
        return false;
    FlatEntries(w, n, room.entries);
    if (!SameBits(room.entries, rf.entries))
        return false;
    RadiiOf(f.atoms, room.radii);
    return SameBits(room.radii, rf.radii) && SameBits(in.settings, rf.settings);
}

} // namespace

void ScoreStepSweep(const StepInputs& in, const StepCoords& at, StepRoom& room, StepScore& out)
{
    const EnergyState& st = EnergySt();
    out.ok = false;
    out.torsSet = false;
    const std::size_t rows = static_cast<std::size_t>(in.count) + 1;
    out.rowE.assign(rows, 0.0);
    out.shares.assign(rows, {});
    const std::size_t need = static_cast<std::size_t>(std::max(in.last, 0)) + 1;
    if (in.first < 1 || in.last < in.first || at.x.size() < need || at.y.size() < need || at.z.size() < need ||
        st.Caches().RowMemos.size() < rows)
        return;
    MakeNonBondGridFrom(room.grid, in.first, in.last, &at.x[static_cast<std::size_t>(in.first)],
                        &at.y[static_cast<std::size_t>(in.first)], &at.z[static_cast<std::size_t>(in.first)]);
    if (room.anglesFast != in.flat.fast) {
        room.angles = AngleMemo();
        room.anglesFast = in.flat.fast;
    }
    FlatInputs rowIn = in.flat;
    double xfer = in.flat.xferIn;
    // The rows in the order the evaluation sweep visits them: the transfer value and the torsion
    // atoms pass from one to the next.
    for (int w = in.count; w >= 1; --w) {
        const int a = static_cast<int>(EngTable(w, 0, 0));
        const int n = static_cast<int>(EngTable(w, 0, 1));
        if (a < in.first || a > in.last || n < 0 || IsLone(a))
            return;
        const std::size_t ia = static_cast<std::size_t>(a);
        int near = 0;
        if (!NonBondListAt(room.grid, a, at.x[ia], at.y[ia], at.z[ia], in.first, in.last, near, room.list) ||
            near != 0)
            return;
        const RowMemo& m = st.Caches().RowMemos[static_cast<std::size_t>(w)];
        RowTerms t;
        double e = 0;
        if (MemoServesAt(m, w, a, n, xfer, at, room)) {
            t = RowTermsOf(m.terms);
            e = m.e;
            xfer = m.xferAfter;
            out.tors = m.tors;
            out.torsSet = true;
        } else if (FlatServesAt(m.flat, w, a, n, in, at, room)) {
            // The tables and pairs are only read: the scoring may not ask, and its room is the step's.
            RowMemo::Flat& rf = const_cast<RowMemo::Flat&>(m.flat);
            rowIn.xferIn = xfer;
            FlatScore score;
            if (ScoreFlatAt(rf.tables, rf.steric, rf.qi, a, n, rowIn, in.angleMemo ? &room.angles : nullptr, at,
                            room.flat, score) != FlatVerdict::Scored)
                return;
            t = score.terms;
            e = t.Sum();
            if (!std::isfinite(e))
                return;
            xfer = score.xferOut;
            if (score.torsB >= 0) {
                out.tors = {a, score.torsB, 0, 0};
                out.torsSet = true;
            }
        } else {
            return;
        }
        out.rowE[static_cast<std::size_t>(w)] = e;
        out.shares[static_cast<std::size_t>(w)] = RowBooking(e, t);
        out.last = t;
    }
    out.sum = {};
    for (const auto& b : out.shares)
        for (std::size_t k = 0; k < out.sum.size(); ++k)
            out.sum[k] += b[k];
    out.xferOut = xfer;
    out.ok = true;
}

} // namespace qb
