// The per-atom evaluation: an optional trial move of one atom (with its terminal atoms or its
// group), then every term that involves it, each counted in full.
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

namespace {


struct Shift {
    double dx = 0, dy = 0, dz = 0;
};

// The displacement along the direction at place k of the sweep's order (Z, Y, X, the space
// diagonals, the plane diagonals); any other place moves nothing.
Shift Direction(int k, double step)
{
    static const struct {
        int x, y, z, kind; // kind 1 axis, 2 plane diagonal, 3 space diagonal
    } table[] = {{0, 0, 1, 1},  {0, 1, 0, 1}, {1, 0, 0, 1},  {1, 1, 1, 3},  {1, 1, -1, 3}, {1, -1, 1, 3}, {-1, 1, 1, 3},
                 {1, 1, 0, 2}, {-1, 1, 0, 2}, {0, 1, 1, 2}, {0, -1, 1, 2}, {1, 0, 1, 2},  {-1, 0, 1, 2}};
    if (k < 0 || k >= static_cast<int>(std::size(table)))
        return {};
    // Only the division the direction needs: every trial takes one.
    const auto& t = table[k];
    const double s = t.kind == 1 ? step : t.kind == 2 ? step / Sqrt2 : step / Sqrt3;
    return {t.x * s, t.y * s, t.z * s};
}

// The place of a direction code in the sweep's order, -1 for a code that names none.
int DirectionPlace(const QString& axis)
{
    for (int k = 0; k < SweepDirections(2); ++k)
        if (axis == SweepDirection(k))
            return k;
    return -1;
}

// f(x, y, z) for the coordinates of each atom in turn, through views of the coordinate tables
// checked once for all of them. Prepared flat tables already hold a span the atoms lie in (they
// were made from the same moved atoms): the atoms are not searched for it again at every trial.
template <typename F>
void WithCoords(const std::vector<int>& atoms, const FlatTrial* flat, F&& f)
{
    if (atoms.empty())
        return;
    long lo, hi;
    if (flat != nullptr && flat->prepared && flat->movedLo <= flat->movedHi) {
        lo = flat->movedLo;
        hi = flat->movedHi;
    } else {
        const auto [l, h] = std::minmax_element(atoms.begin(), atoms.end());
        lo = *l;
        hi = *h;
    }
    const auto x = AtomX.Span(lo, hi), y = AtomY.Span(lo, hi), z = AtomZ.Span(lo, hi);
    for (const int i : atoms)
        f(x[i], y[i], z[i]);
}

void MoveBy(int atom, const Shift& m)
{
    AtomX(atom) += m.dx;
    AtomY(atom) += m.dy;
    AtomZ(atom) += m.dz;
}

// Each terminal atom of the atom: f(terminal).
template <typename F>
void ForTerminals(int atom, F&& f)
{
    for (int s = 1; s <= MaxLig; ++s) {
        const int p = Ligand(atom, s);
        if (p == 0)
            break;
        if (IsTerminal(p))
            f(p);
    }
}

// Level 3: the rest of an aromatic ring of the atom, or its multiply bonded partners, each with
// its terminal atoms: f(atom) for each.
template <typename F>
void ForGroup(int w, int a, F&& f)
{
    if (AromRingSize(a) >= 1 && PiStatus(a) >= 2 && AromIdx.size() > 0) {
        long at = -1;
        for (long k = AromIdx.LBound(); k <= AromIdx.UBound(); ++k)
            if (AromIdx(k) == a) {
                at = k;
                break;
            }
        if (at < 0)
            return;
        long marker = -1;
        for (long k = at - 1; k >= AromIdx.LBound(); --k)
            if (AromIdx(k) < 0) {
                marker = k;
                break;
            }
        if (marker < 0)
            return;
        const int size = -AromIdx(marker);
        for (long k = marker + 1; k <= marker + size && k <= AromIdx.UBound(); ++k) {
            const int r = AromIdx(k);
            if (r <= 0 || r == a)
                continue;
            f(r);
            ForTerminals(r, f);
        }
        return;
    }
    if (PiStatus(a) >= 2) {
        const int n = static_cast<int>(EngTable(w, 0, 1));
        for (int s = 1; s <= n; ++s) {
            const int p = static_cast<int>(EngTable(w, s, 0));
            if (p != 0 && EngTable(w, s, 1) > 1) {
                f(p);
                ForTerminals(p, f);
            }
        }
    }
}

// Every atom a trial of row w's atom a at this level moves, the atom first: f(atom).
template <typename F>
void ForMoved(int w, int a, int level, F&& f)
{
    f(a);
    if (level >= 2 && AtomType(a) <= LastHLpType)
        ForTerminals(a, f);
    if (level == 3 && EnergySt().MinModeCode != QLatin1String("N") && AtomType(a) <= LastHLpType)
        ForGroup(w, a, f);
}

} // namespace

// The row and slot where row w's k-th bond has its length at the partner's end, as PutBondLength
// finds them ({0, 0} none).
std::array<int, 2> PartnerSlot(int w, int k, int a)
{
    const int pw = EngRow(static_cast<int>(EngTable(w, k, 0)));
    if (pw != 0)
        for (int s = 1; s <= MaxLig; ++s)
            if (static_cast<int>(EngTable(pw, s, 0)) == a)
                return {pw, s};
    return {0, 0};
}

// The bond length r of the row's k-th bond, at both of its ends in the work table.
void PutBondLength(int w, int k, int a, double r)
{
    EngTable(w, k, 2) = r;
    const std::array<int, 2> at = PartnerSlot(w, k, a);
    if (at[0] != 0)
        EngTable(at[0], at[1], 2) = r;
}

namespace {

// Bond length r written at the row's slot own and at the partner's slot other found before, where
// the partner's row (head) still heads with the partner and other still holds a: false, nothing
// written, where not.
[[gnu::always_inline]] inline bool PutAtSlotHeld(double* own, const double* head, double* other, int a, double r)
{
    if (static_cast<int>(other[0]) != a || head[0] != own[0])
        return false;
    own[2] = r;
    other[2] = r;
    return true;
}

} // namespace

// PutBondLength at the partner slot found before, where it still holds the bond (searched again
// where not).
void PutBondLengthAt(int w, int k, int a, double r, const std::array<int, 2>& slot)
{
    const int pw = slot[0], s = slot[1];
    if (pw != 0 && EngTable.InBounds(pw, s, 2) &&
        PutAtSlotHeld(&EngTable(w, k, 0), &EngTable(pw, 0, 0), &EngTable(pw, s, 0), a, r))
        return;
    PutBondLength(w, k, a, r);
}

namespace {

// PutBondLengthAt for each of row w's n bonds (lengths r, at the partner slots found before): the row's
// slots and the partners' rows read through one pointer into the table where the row lies wholly
// inside it, each partner's slot checked against the table's bounds as the checked read checks it.
void PutBondLengthsAt(int w, int a, int n, const double* r, const std::array<int, 2>* places)
{
    if (n < 1)
        return;
    if (!EngTable.InBounds(w, 0, 2) || !EngTable.InBounds(w, n, 2)) {
        for (int k = 1; k <= n; ++k)
            PutBondLengthAt(w, k, a, r[k - 1], places[k - 1]);
        return;
    }
    double* row = &EngTable(w, 0, 0);
    const std::ptrdiff_t stride = &EngTable(w, 1, 0) - row;
    const std::ptrdiff_t rowStride = (EngTable.UBound(2) - EngTable.LBound(2) + 1) * stride;
    for (int k = 1; k <= n; ++k) {
        const int pw = places[k - 1][0], s = places[k - 1][1];
        double* own = row + k * stride;
        if (pw != 0 && EngTable.InBounds(pw, s, 2)) {
            double* head = row + static_cast<std::ptrdiff_t>(pw - w) * rowStride;
            if (PutAtSlotHeld(own, head, head + s * stride, a, r[k - 1]))
                continue;
        }
        PutBondLength(w, k, a, r[k - 1]);
    }
}

// Whether the command served keeps the one-atom panel's per-term records, as it reads now.
bool RecordsNow() { return EnergySt().Caller.recordsOneAtom; }

// Whether an evaluation writes nothing beyond its terms, the bond lengths and the lists (no
// per-term record, no clashes shown, no partial bonds that may break), so it may be given again.
bool OrdinaryNow()
{
    if (RecordsNow() || ShowClashes == Yea)
        return false;
    for (int list = 1; list <= 3; ++list)
        if (TSBond.size() > 0 && TSBond.InBounds(list, 0, 0) && TSBond(list, 0, 0) != 0)
            return false;
    return true;
}

} // namespace

bool OrdinaryEvaluation()
{
    const EnergyState& st = EnergySt();
    return st.SweepHeld() ? st.Sweep.ordinary : OrdinaryNow();
}

namespace {

// The atoms a trial of row w's atom a at this level moves, the atom first, as the plan keeps them
// (made afresh for another level, the places scored at the last one forgotten).
[[gnu::noinline]] void MakeMoved(TrialPlan& plan, int w, int a, int level)
{
    plan.moved.clear();
    plan.scoredMask = 0;
    ForMoved(w, a, level, [&](int x) { plan.moved.push_back(x); });
    plan.movedLevel = level;
}

// Asked at every trial, and made only at the first: in line.
[[gnu::always_inline]] inline const std::vector<int>& MovedAt(EnergyState& st, int w, int a, int level)
{
    TrialPlan& plan = st.Caches().Plan;
    if (plan.movedLevel != level)
        MakeMoved(plan, w, a, level);
    return plan.moved;
}

// Whether a's trials may give a score again: its plan is current and its evaluation ordinary.
bool RevisitsAllowed(const EnergyState& st, int a)
{
    if (!EngineRoutes().revisit || st.Caches().Plan.atom != a || st.Caches().Plan.gen != st.StructGen || st.Caches().Plan.keyGen != st.KeyGen)
        return false;
    return OrdinaryEvaluation();
}

std::array<double, 10> TermsOf(const EnergyState& st)
{
    std::array<double, 10> t{};
    for (std::size_t k = 0; k < t.size(); ++k)
        t[k] = st.*kAtomTerms[k];
    return t;
}

} // namespace

std::array<double, 10> TermsNow() { return TermsOf(EnergySt()); }

namespace {

void SetTerms(const std::array<double, 10>& t)
{
    EnergyState& st = EnergySt();
    for (std::size_t k = 0; k < t.size(); ++k)
        st.*kAtomTerms[k] = t[k];
}

} // namespace

// An evaluation given again: what it wrote (the bond lengths at both ends, its terms, the torsion
// atoms, the transfer value and its energy in the table) written as it wrote it.
// Tables in use (flat) know where each length goes.
// Partner slots found before (one per bond) spare the search of each partner's row.
// The part no later row overwrites: the bond lengths at both ends.
void GiveLengths(int w, int a, int n, const std::vector<double>& bondLen, const FlatTrial* flat,
                 const std::vector<std::array<int, 2>>* atPartners)
{
    if (flat != nullptr && flat->bonds.size() == static_cast<std::size_t>(n) &&
        bondLen.size() == static_cast<std::size_t>(n)) {
        PutFlatLengths(*flat, w, bondLen.data());
    } else if (atPartners != nullptr && atPartners->size() == static_cast<std::size_t>(n)) {
        PutBondLengthsAt(w, a, n, bondLen.data(), atPartners->data());
    } else {
        for (int k = 1; k <= n; ++k)
            PutBondLength(w, k, a, bondLen[static_cast<std::size_t>(k - 1)]);
    }
}

// The part every evaluation overwrites: the terms, the torsion atoms and the transfer value.
void GiveScratch(const std::array<double, 10>& terms, const std::array<int, 4>& tors, double xferAfter)
{
    SetTerms(terms);
    const auto put = TorsAtoms.Span(1, 4);
    for (int k = 0; k < 4; ++k)
        put[k + 1] = tors[static_cast<std::size_t>(k)];
    XferVals(7) = xferAfter;
}

void GiveAgain(int w, int a, int n, const std::vector<double>& bondLen, const std::array<double, 10>& terms,
               const std::array<int, 4>& tors, double xferAfter, double e, const FlatTrial* flat,
               const std::vector<std::array<int, 2>>* atPartners)
{
    GiveLengths(w, a, n, bondLen, flat, atPartners);
    GiveScratch(terms, tors, xferAfter);
    EngTable(w, 0, 4) = e;
}

namespace {

// The bits of a place's first atom (the atom under trial) and the list it was scored with folded
// into one number: equal places with equal lists give equal keys, so a slot whose key differs is
// passed over without comparing its place. The atoms moving with it move by the same shift, so
// its own place tells the places apart; a slot whose key matches is still compared whole.
std::uint64_t PlaceKey(const std::vector<double>& at, long list)
{
    std::uint64_t h = static_cast<std::uint64_t>(list) * 0x9E3779B97F4A7C15ull;
    for (std::size_t k = 0; k < std::min<std::size_t>(at.size(), 3); ++k)
        h = std::rotl(h ^ std::bit_cast<std::uint64_t>(at[k]), 27) * 0x9E3779B97F4A7C15ull;
    return h;
}

// A trial's place with its key, folded with the list in place when it was looked up.
struct KeyedPlace {
    const std::vector<double>& at;
    std::uint64_t key = 0;
    long list = -1;
};

// The scoring of a position met before in a's trials, replayed: the same terms and energy, the
// same bond lengths written at both ends, the same torsion atoms and transfer value. Null when
// the position (or the list it was scored with) is new.
const TrialPlan::Scored* ScoredBefore(const EnergyState& st, KeyedPlace& place, int a)
{
    const std::vector<double>& at = place.at;
    place.list = st.NbListsMade;
    place.key = PlaceKey(at, place.list);
    // Only a place met before is asked whether the list in place is the atom's.
    const auto listOfAtom = [&] {
        return st.NbOwner == a && NonBondAtoms.InBounds(0) && NonBondAtoms(0) == a && st.NbFirst == st.KeyFirst &&
               st.NbLast == st.KeyFirst + st.KeyCount - 1;
    };
    // The few numbers of a place compared bit for bit in line, without a call.
    const auto samePlace = [&](const std::vector<double>& kept) {
        if (kept.size() != at.size())
            return false;
        for (std::size_t k = 0; k < at.size(); ++k)
            if (!SameBits(kept[k], at[k]))
                return false;
        return true;
    };
    // A place can stand only in the slot its key names: a new place (most are) costs one look.
    const std::uint64_t key = place.key;
    const std::size_t slot = TrialPlan::ScoredSlot(key);
    if ((st.Caches().Plan.scoredMask >> slot & 1u) == 0)
        return nullptr;
    const TrialPlan::Scored* s = &st.Caches().Plan.scored[slot];
    if (s->key == key && s->list == st.NbListsMade && s->xferBefore == XferVals(7) && samePlace(s->at))
        return listOfAtom() ? s : nullptr;
    return nullptr;
}

void Record(int base, int k, double value, double energy)
{
    if (k < 1 || k > 4 || !KeepsRecords())
        return;
    AtomEngDetail(base + 2 * k - 1) = value;
    AtomEngDetail(base + 2 * k) = energy;
    MarkAtomEngDetail();
}

// v given the n numbers from: a slot's room already holds a place's few numbers.
void CopyInto(std::vector<double>& v, const double* from, std::size_t n)
{
    if (v.size() != n)
        v.resize(n);
    std::copy_n(from, n, v.data());
}

// The scoring of a trial ends here: its energy in the table, and the place with its score to be
// kept for a later trial back on it (see KeepPending), when the scoring was an ordinary one and
// its list is still the one in place. flatLengths: the bond lengths are those the flat tables'
// room holds (the flat trial wrote them there).
void Keep(EnergyState& st, int w, int a, int n, bool revisits, long upsets, long listUsed, double xferBefore,
          const KeyedPlace& place, double e, int direction, double step, bool flatLengths = false)
{
    EngTable(w, 0, 4) = e;
    TrialPlan::Pending& p = st.Caches().Plan.pending;
    p.on = revisits && st.EvalUpsets == upsets && st.NbListsMade == listUsed && st.NbOwner == a;
    if (!p.on)
        return;
    p.w = w;
    p.n = n;
    p.upsets = upsets;
    p.direction = direction;
    p.step = step;
    p.xferBefore = xferBefore;
    p.e = e;
    p.listUsed = listUsed;
    p.keyList = place.list;
    p.key = place.key;
    p.flatLengths = flatLengths;
}

// The last scoring of the atom (see Keep) kept as the next evaluation (a trial of this direction
// and step) begins, before anything it leaves is touched: what the scoring left (its place, terms,
// torsion atoms, transfer value and lengths) is still where it left it. A trial that reverses
// along the same direction follows a rise: that place is not kept, for no step of these trials
// comes back on it (after a rise they go back past the last kept place, then onto it). Only an
// evaluation of the same row, with no upset and no list made since, keeps it.
void KeepPending(EnergyState& st, int w, int direction, double step)
{
    TrialPlan& plan = st.Caches().Plan;
    TrialPlan::Pending& p = plan.pending;
    if (!p.on)
        return;
    p.on = false;
    if (w != p.w || st.EvalUpsets != p.upsets || st.NbListsMade != p.listUsed)
        return;
    if (step != 0 && p.step != 0 && direction == p.direction && (step < 0) != (p.step < 0))
        return;
    std::vector<double>& at = plan.atNow;
    // Every member of the slot is written below: one an earlier atom left (or an older place of
    // this atom's with a key naming the same slot) serves as room.
    if (plan.scored.size() != TrialPlan::kScoredSlots)
        plan.scored.resize(TrialPlan::kScoredSlots);
    const std::uint64_t key = p.keyList == p.listUsed ? p.key : PlaceKey(at, p.listUsed);
    const std::size_t slot = TrialPlan::ScoredSlot(key);
    plan.scoredMask |= std::uint32_t{1} << slot;
    TrialPlan::Scored& kept = plan.scored[slot];
    kept.list = p.listUsed;
    kept.key = key;
    // The place changes hands: the next trial writes the room it gets whole before reading it.
    std::swap(kept.at, at);
    kept.xferBefore = p.xferBefore;
    kept.xferAfter = XferVals(7);
    kept.terms = TermsOf(st);
    const auto tors = TorsAtoms.Span(1, 4);
    for (int k = 0; k < 4; ++k)
        kept.tors[static_cast<std::size_t>(k)] = tors[k + 1];
    // The lengths as the table got them (given by the flat trial that wrote them there).
    std::vector<double>& bondLen = plan.flat.bondR;
    if (p.flatLengths && bondLen.size() == static_cast<std::size_t>(p.n)) {
        // The lengths change hands too where the slot's room is of their size: the tables' room
        // is written whole at each scoring before anything reads it, and keeps its size.
        if (kept.bondLen.size() == bondLen.size())
            std::swap(kept.bondLen, bondLen);
        else
            CopyInto(kept.bondLen, bondLen.data(), bondLen.size());
    } else {
        kept.bondLen.resize(static_cast<std::size_t>(p.n));
        for (int k = 1; k <= p.n; ++k)
            kept.bondLen[static_cast<std::size_t>(k - 1)] = EngTable(p.w, k, 2);
    }
    kept.e = p.e;
}

// The flat tables of row w's atom a while they serve its trials at this move level (made for
// them, with nothing out of the ordinary met since): what they hold of the bonding (the partners'
// partner counts, the atoms a trial moves) is what walking the bonding again would give.
const FlatTrial* CurrentFlat(const EnergyState& st, int w, int a, int level)
{
    const TrialPlan& plan = st.Caches().Plan;
    const FlatTrial& f = plan.flat;
    if (!EngineRoutes().flatTrial || plan.atom != a || plan.gen != st.StructGen || plan.keyGen != st.KeyGen || f.state != 1 ||
        f.w != w || f.level != level || f.upsets != st.EvalUpsets)
        return nullptr;
    return &f;
}

// A trial of the atom under trial moves scored from its flat tables (made at its first trial).
bool FlatTrialScored(EnergyState& st, int w, int a, int n, int level, double& e, int& near)
{
    const TrialPlan& plan = st.Caches().Plan;
    if (!EngineRoutes().flatTrial || plan.atom != a || plan.gen != st.StructGen || plan.keyGen != st.KeyGen)
        return false;
    if (plan.flat.state == 0 || plan.flat.w != w || plan.flat.level != level) {
        std::vector<int> moved;
        ForMoved(w, a, level, [&](int x) { moved.push_back(x); });
        MakeFlatTrial(w, a, n, level, moved);
    }
    return FlatTrialEnergy(w, a, n, e, near);
}

// Whether the partner counts in place are those the flat tables f of atom a (n bonds) give, and
// nothing else was written since the table was last cleared: clearing and writing them again
// would leave the table as it is.
bool CountsInPlace(const FlatTrial& f, int a, int n)
{
    if (ScratchWritten.nbrTop != n + 1 || AtomNbrCache.LBound() != 0 || AtomNbrCache.UBound() < n)
        return false;
    const int* counts = &AtomNbrCache(0);
    if (counts[0] != a)
        return false;
    for (int k = 1; k <= n; ++k)
        if (counts[k] != f.partners[static_cast<std::size_t>(k - 1)].nb)
            return false;
    return true;
}

// An atom's evaluation cleared as ResetEnergyTerms clears it, the partner counts left where
// keep says they stand as they are.
void ResetEnergyTermsKeepingCounts(int& level, bool keep)
{
    if (!keep) {
        ResetEnergyTerms(level);
        return;
    }
    long& top = ScratchWritten.nbrTop;
    const long kept = top;
    top = 0;
    ResetEnergyTerms(level);
    top = kept;
}

} // namespace

std::vector<double> NonBondListSettings() { return ListSettings(); }

bool EvaluationsOrdinary() { return OrdinaryEvaluation(); }

bool KeepsRecords()
{
    const EnergyState& st = EnergySt();
    return st.SweepHeld() ? st.Sweep.records : RecordsNow();
}

SweepHold::SweepHold() : outer_(EnergySt().Sweep)
{
    EnergyState::SweepReadings r;
    r.records = RecordsNow();
    r.ordinary = OrdinaryNow();
    r.scale = EngScale;
    r.unit = UnitToAng;
    r.fast = AnalysisSt().FastAngles;
    const BendScale bend = BendScaleNow();
    r.bendUnit = bend.unit;
    r.bendRatio = bend.ratio;
    r.held = true;
    r.mark = EnergySt().InputsMark();
    EnergySt().Sweep = r;
}

SweepHold::~SweepHold() { EnergySt().Sweep = outer_; }

void EvaluateRowKeepingFlat(int w, int level, double& e)
{
    EnergyState& st = EnergySt();
    RowMemo* m = MemoOfRow(w);
    ++st.RowsPlain;
    if (m != nullptr)
        m->flat.made = false;
    if (m == nullptr || !RowFlatsOn() || !EngTable.InBounds(w, 0, 4)) {
        AtomMoveEnergyAlong(w, 0.0, 0, level, e);
        return;
    }
    const int a = static_cast<int>(EngTable(w, 0, 0));
    const int n = static_cast<int>(EngTable(w, 0, 1));
    // The evaluation works out its plan as the first evaluation of a moving sweep's row does.
    TrialPlan& plan = st.Caches().Plan;
    plan = TrialPlan();
    plan.atom = a;
    plan.gen = st.StructGen;
    plan.keyGen = st.KeyGen;
    const long upsets = st.EvalUpsets;
    AtomMoveEnergyAlong(w, 0.0, 0, level, e);
    if (!IsLone(a) && OrdinaryEvaluation() && st.EvalUpsets == upsets && st.NbOwner == a && st.TsBondBroken == 0 &&
        std::isfinite(e)) {
        MakeFlatTrial(w, a, n, level, {}, true);
        if (plan.flat.state == 1) {
            RowMemo::Flat& rf = m->flat;
            rf.a = a;
            rf.scale = EngScale;
            rf.unitToAng = UnitToAng;
            rf.mode = st.MinModeCode;
            FlatEntries(w, n, rf.entries);
            rf.settings = ListSettings();
            const RowStamps& stamps = st.Caches().Stamps;
            rf.settingsSerial = stamps.inSweep && SameBits(rf.settings, stamps.settings) ? stamps.settingsSerial : 0;
            RadiiOf(plan.flat.atoms, rf.radii);
            rf.radiiSerial = stamps.inSweep && RadiiAsStamped(plan.flat.atoms, rf.radii) ? stamps.radiiSerial : 0;
            rf.list = st.NbList;
            long sweep = 0, since = 0;
            rf.listSweep = KeptListInPlace(a, sweep, since) ? sweep : 0;
            rf.tables = std::move(plan.flat);
            rf.steric = std::move(plan.steric);
            rf.qi = plan.qi;
            rf.made = true;
        }
    }
    plan = TrialPlan();
}

void AtomMoveEnergy(int w, double step, const QString& axis, int level, double& e)
{
    AtomMoveEnergyAlong(w, step, DirectionPlace(axis), level, e);
}

void AtomMoveEnergyAlong(int w, double step, int direction, int level, double& e)
{
    EnergyState& st = EnergySt();
    KeepPending(st, w, direction, step);
    int reset = 0;
    st.TsBondBroken = 0;
    e = 0;
    if (EngTableReady != 1 || !EngTable.InBounds(w, 0, 4)) {
        ResetEnergyTerms(reset);
        return;
    }
    // The row's first entries lie side by side (the last index runs fastest), all within bounds.
    const double* row = &EngTable(w, 0, 0);
    const int a = static_cast<int>(row[0]);
    const int n = static_cast<int>(row[1]);
    if (AtomNbrCache.UBound() < MaxLig)
        AtomNbrCache.ReDim(0, MaxLig);
    const FlatTrial* flat = step != 0 ? CurrentFlat(st, w, a, level) : nullptr;
    if (flat != nullptr && flat->partners.size() != static_cast<std::size_t>(n))
        flat = nullptr;
    const bool countsKept = flat != nullptr && CountsInPlace(*flat, a, n);
    // With the counts kept and no other scratch table written, clearing leaves only the terms
    // zero; a score given again or from the flat tables writes every one of them, so the clearing
    // waits for the plain route.
    const ModelState::ScratchMarks& marks = ScratchWritten;
    const bool clearLater = countsKept && !marks.detail && !marks.meas && !marks.sel;
    if (!clearLater)
        ResetEnergyTermsKeepingCounts(reset, countsKept);
    if (AtomNbrCache(0) != a) {
        AtomNbrCache(0) = a;
        for (int k = 1; k <= n; ++k)
            AtomNbrCache(k) = flat != nullptr ? flat->partners[static_cast<std::size_t>(k - 1)].nb
                                              : PartnerCount(static_cast<int>(EngTable(w, k, 0)));
        MarkAtomNbrCache(n + 1);
    }

    // Where the trial puts the atom and whatever moves with it: a place scored before in these
    // trials is given its score again.
    // Flat tables in use were made for an ordinary evaluation of the plan's atom: nothing since can
    // have made it otherwise.
    const bool revisits = flat != nullptr ? EngineRoutes().revisit : RevisitsAllowed(st, a);
    // Sized below for the atoms moved (the room of the last trial's place, the same size in a
    // row's trials), or emptied.
    std::vector<double>& at = st.Caches().Plan.atNow;
    if (!revisits)
        at.clear();
    KeyedPlace place{at};
    bool placed = false;
    if (step != 0) {
        const Shift m = Direction(direction, step);
        if (flat != nullptr) {
            // Moved and read in one pass.
            const std::vector<int>& moved = MovedAt(st, w, a, level);
            if (const std::size_t size = revisits ? 3 * moved.size() : 0; at.size() != size)
                at.resize(size);
            double* put = at.data();
            WithCoords(moved, flat, [&](double& x, double& y, double& z) {
                x += m.dx;
                y += m.dy;
                z += m.dz;
                if (revisits) {
                    put[0] = x;
                    put[1] = y;
                    put[2] = z;
                    put += 3;
                }
            });
            placed = revisits;
        } else {
            ForMoved(w, a, level, [&](int x) { MoveBy(x, m); });
        }
    }
    if (revisits) {
        if (!placed) {
            const std::vector<int>& moved = MovedAt(st, w, a, level);
            at.resize(3 * moved.size());
            double* put = at.data();
            WithCoords(moved, flat, [&](double x, double y, double z) {
                put[0] = x;
                put[1] = y;
                put[2] = z;
                put += 3;
            });
        }
        if (const TrialPlan::Scored* seen = ScoredBefore(st, place, a)) {
            ++st.counters.RevisitHits;
            GiveAgain(w, a, n, seen->bondLen, seen->terms, seen->tors, seen->xferAfter, seen->e, flat);
            e = seen->e;
            return;
        }
    }
    st.Caches().Plan.nextBend = 0;
    const long upsets = st.EvalUpsets;
    const double xferBefore = revisits ? XferVals(7) : 0.0;

    int near = 0;
    // Tables in use (flat) are those FlatTrialScored would score from.
    if (step != 0 && (flat != nullptr ? FlatTrialEnergy(w, a, n, e, near) : FlatTrialScored(st, w, a, n, level, e, near))) {
        Keep(st, w, a, n, revisits, upsets, st.NbListsMade, xferBefore, place, e, direction, step, true);
        return;
    }
    if (clearLater)
        ResetEnergyTermsKeepingCounts(reset, true);
    NonBondList(a, st.KeyFirst, st.KeyFirst + st.KeyCount - 1, near);
    const long listUsed = st.NbListsMade;

    for (int k = 1; k <= n; ++k) {
        double r = 0, eb = 0;
        BondEnergy(w, k, r, eb);
        if (st.TsBondBroken == 1) {
            // The bonding has been made again: nothing kept from the old bonding may serve.
            st.Caches().Plan = TrialPlan();
            Observer().Progress(2, QStringLiteral("Transition State bond broken"));
            e = 0;
            return;
        }
        PutBondLength(w, k, a, r);
        st.AtBondE += eb;
        Record(0, k, r, eb);
    }

    double S = 0;
    int angles = 0;
    if (!IsTerminal(a)) {
        for (int k = 1; k <= n; ++k)
            for (int m = k + 1; m <= n; ++m) {
                double ang = 0, ea = 0;
                int want = 1, slot = 1;
                BondAngleCalc(k, w, m, ang, want, ea, slot);
                st.AtAngleE += ea;
                S += ang;
                Record(8, ++angles, ang, ea);
            }
    }
    // Out-of-plane strain needs a plane: three partners. A trigonal atom read without its lone pair
    // has two, and its one angle against 360 degrees would pass for a bent-out centre.
    st.AtOopE = (PiStatus(a) == 2 && n == 3) ? OutOfPlaneEnergy(EngScale, S) : 0.0;

    int ends = 0;
    for (int k = 1; k <= n; ++k) {
        const int b = static_cast<int>(EngTable(w, k, 0));
        const int nb = AtomNbrCache(k);
        if (NoTorsionAcross(b, nb))
            continue;
        double S2 = 0;
        const int pb = PiStatus(b);
        if (pb == 1 || pb == 2) {
            double et = 0, ep = 0;
            TorsionEnergy(a, b, EngTable(w, k, 1), et, ep);
            st.AtTorsionE += et;
            if (pb == 2) {
                st.AtPiTorsionE += ep;
                for (int s = 1; s <= nb; ++s)
                    for (int t = s + 1; t <= nb; ++t) {
                        const int x = Ligand(b, s), y = Ligand(b, t);
                        if (x != a && y != a)
                            S2 += BondAngle(x, b, y);
                    }
            }
        }
        for (int s = 1; s <= nb; ++s) {
            const int x = Ligand(b, s);
            if (x == a)
                continue;
            double ang = 0, ee = 0;
            int want = 1, slot = 0;
            BondAngleCalc(x, b, a, ang, want, ee, slot);
            st.AtEndAngleE += ee;
            if (pb == 2)
                S2 += ang;
            Record(16, ++ends, ang, ee);
        }
        if (pb == 2 && nb >= 3)
            st.AtOopE += OutOfPlaneEnergy(EngScale, S2);
    }

    st.AtStericE = st.AtLonePairE = st.AtLpShareE = 0;
    if (IsLone(a))
        LonePairInteract(a);
    else
        StericInteract(a);
    e = ContactsAndSum(a, near);
    Keep(st, w, a, n, revisits, upsets, listUsed, xferBefore, place, e, direction, step);
}

} // namespace qb
