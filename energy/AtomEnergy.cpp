// The per-atom evaluation: an optional trial move of one atom (with its terminal atoms or its
// group), then every term that involves it, each counted in full.
#include "energy/AngleArith.h"
#include "energy/Energy.h"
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
bool RecordsNow() { return Observer().Command() == QLatin1String("MINAM"); }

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

bool OrdinaryEvaluation()
{
    const EnergyState& st = EnergySt();
    return st.SweepHeld() ? st.Sweep.ordinary : OrdinaryNow();
}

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
    TrialPlan& plan = st.Plan;
    if (plan.movedLevel != level)
        MakeMoved(plan, w, a, level);
    return plan.moved;
}

// Whether a's trials may give a score again: its plan is current and its evaluation ordinary.
bool RevisitsAllowed(const EnergyState& st, int a)
{
    if (!EngineRoutes().revisit || st.Plan.atom != a || st.Plan.gen != st.StructGen || st.Plan.keyGen != st.KeyGen)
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

std::array<double, 10> TermsNow() { return TermsOf(EnergySt()); }

void SetTerms(const std::array<double, 10>& t)
{
    EnergyState& st = EnergySt();
    for (std::size_t k = 0; k < t.size(); ++k)
        st.*kAtomTerms[k] = t[k];
}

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
               const std::array<int, 4>& tors, double xferAfter, double e, const FlatTrial* flat = nullptr,
               const std::vector<std::array<int, 2>>* atPartners = nullptr)
{
    GiveLengths(w, a, n, bondLen, flat, atPartners);
    GiveScratch(terms, tors, xferAfter);
    EngTable(w, 0, 4) = e;
}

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
    if ((st.Plan.scoredMask >> slot & 1u) == 0)
        return nullptr;
    const TrialPlan::Scored* s = &st.Plan.scored[slot];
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
    TrialPlan::Pending& p = st.Plan.pending;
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
    TrialPlan& plan = st.Plan;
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
    const TrialPlan& plan = st.Plan;
    const FlatTrial& f = plan.flat;
    if (!EngineRoutes().flatTrial || plan.atom != a || plan.gen != st.StructGen || plan.keyGen != st.KeyGen || f.state != 1 ||
        f.w != w || f.level != level || f.upsets != st.EvalUpsets)
        return nullptr;
    return &f;
}

// A trial of the atom under trial moves scored from its flat tables (made at its first trial).
bool FlatTrialScored(EnergyState& st, int w, int a, int n, int level, double& e, int& near)
{
    const TrialPlan& plan = st.Plan;
    if (!EngineRoutes().flatTrial || plan.atom != a || plan.gen != st.StructGen || plan.keyGen != st.KeyGen)
        return false;
    if (plan.flat.state == 0 || plan.flat.w != w || plan.flat.level != level) {
        std::vector<int> moved;
        ForMoved(w, a, level, [&](int x) { moved.push_back(x); });
        MakeFlatTrial(w, a, n, level, moved);
    }
    return FlatTrialEnergy(w, a, n, e, near);
}

// ---- The rows of an evaluation sweep given again ----

[[gnu::always_inline]] inline bool RowFlatsOn();

// The memo of row w of the current work table, the memos of another table dropped; null where
// none may serve (a table of an older generation, a row outside it).
// Asked up to three times for each row of every sweep: in line, the memos made afresh apart.
[[gnu::noinline]] void RenewRowMemos(EnergyState& st)
{
    st.RowMemos.assign(static_cast<std::size_t>(st.KeyCount) + 1, RowMemo());
    st.RowMemoGen = st.StructGen;
    st.RowMemoKeyFirst = st.KeyFirst;
    st.RowMemoKeyCount = st.KeyCount;
}

[[gnu::always_inline]] inline RowMemo* MemoOfRow(int w)
{
    EnergyState& st = EnergySt();
    if (!EngineRoutes().rowMemo || st.KeyGen != st.StructGen || w < 1 || w > st.KeyCount)
        return nullptr;
    if (st.RowMemoGen != st.StructGen || st.RowMemoKeyFirst != st.KeyFirst || st.RowMemoKeyCount != st.KeyCount ||
        st.RowMemos.size() != static_cast<std::size_t>(st.KeyCount) + 1) {
        // A row's scratch still to be written is written from its memo before the memos go.
        WriteLateScratch();
        RenewRowMemos(st);
    }
    return &st.RowMemos[static_cast<std::size_t>(w)];
}

// The atoms within four bonds of a (a first): every atom a torsion chain, an angle or an
// out-of-plane sum of a's evaluation can reach.
void WithinFourBonds(int a, std::vector<int>& out)
{
    out.clear();
    out.push_back(a);
    std::size_t from = 0;
    for (int depth = 0; depth < 4; ++depth) {
        const std::size_t to = out.size();
        for (std::size_t i = from; i < to; ++i)
            for (int s = 1; s <= MaxLig; ++s) {
                const int p = Ligand(out[i], s);
                if (p == 0)
                    break;
                if (std::find(out.begin(), out.end(), p) == out.end())
                    out.push_back(p);
            }
        from = to;
    }
}

// The atoms the evaluation of row w's atom reads the coordinates of, with the list it was made
// with: those within four bonds, then each listed partner and its neighbours (in the order of
// their numbers, each once: a partner's neighbour is often another partner, and every sweep
// copies or compares them all).
void AtomsRead(const RowMemo& m, const std::vector<int>& list, std::vector<int>& read)
{
    read = m.near4;
    std::vector<int> near = m.near4;
    std::sort(near.begin(), near.end());
    const std::size_t from = read.size();
    const auto add = [&](int x) {
        if (!std::binary_search(near.begin(), near.end(), x))
            read.push_back(x);
    };
    for (const int j : list) {
        add(j);
        for (int s = 1; s <= MaxLig; ++s) {
            const int p = Ligand(j, s);
            if (p == 0)
                break;
            add(p);
        }
    }
    const auto rest = read.begin() + static_cast<std::ptrdiff_t>(from);
    std::sort(rest, read.end());
    read.erase(std::unique(rest, read.end()), read.end());
}

// The range first .. first + count - 1 cut in at most 512 runs of consecutive atoms, so eight
// words tell which runs hold an atom of a set: atom x lies in block (x - first) >> StampShift(count),
// the shift worked out once for a range.
int StampShift(int count)
{
    int shift = 0;
    while (((count - 1) >> shift) >= 64 * StampBlocks::Words)
        ++shift;
    return shift;
}

// Whether four numbers are those kept, to the last bit (as memcmp finds them, in line).
[[gnu::always_inline]] inline bool SameFour(const double* x, const double* y)
{
    std::uint64_t u[4], v[4];
    std::memcpy(u, x, sizeof u);
    std::memcpy(v, y, sizeof v);
    return ((u[0] ^ v[0]) | (u[1] ^ v[1]) | (u[2] ^ v[2]) | (u[3] ^ v[3])) == 0;
}

// The blocks of the table's range holding an atom memo m reads; none where one lies outside it.
void NoteReadBlocks(RowMemo& m, int first, int count)
{
    m.readBlocks.Clear();
    m.readFirst = first;
    m.readCount = 0;
    if (count < 1)
        return;
    const int shift = StampShift(count);
    for (const int x : m.read) {
        if (x < first || x > first + count - 1)
            return;
        m.readBlocks.Set((x - first) >> shift);
    }
    m.readCount = count;
}

[[gnu::always_inline]] inline bool StampsStand(const RowStamps& s);

// The copies of the coordinates and radii the whole evaluation sweep running took as it began,
// where nothing can have moved an atom or changed a radius since: the range's atoms one after
// another, four numbers each. Null outside such a sweep.
const RowStamps* StampedCopies()
{
    const RowStamps& s = EnergySt().Stamps;
    if (!StampsStand(s) || s.count < 1 || s.xyzr.size() != 4 * static_cast<std::size_t>(s.count))
        return nullptr;
    return &s;
}

// Atom x's coordinates and radius as they are (into room).
[[gnu::noinline]] const double* CoordsRead(int x, double (&room)[4])
{
    room[0] = AtomX(x);
    room[1] = AtomY(x);
    room[2] = AtomZ(x);
    room[3] = AtomRad(1, x);
    return room;
}

// Atom x's coordinates and radius: from the sweep's copies where given and x is in their range,
// else as they are (into room). Read per atom of every memo kept or compared: the copy in line,
// the checked reads of the tables apart.
[[gnu::always_inline]] inline const double* CoordsNow(const RowStamps* s, int x, double (&room)[4])
{
    if (s != nullptr && x >= s->first && x < s->first + s->count)
        return &s->xyzr[4 * static_cast<std::size_t>(x - s->first)];
    return CoordsRead(x, room);
}

// The coordinates and radius of each atom.
void CoordsOf(const std::vector<int>& atoms, std::vector<double>& xyz)
{
    xyz.resize(4 * atoms.size());
    double* out = xyz.data();
    const RowStamps* s = StampedCopies();
    double room[4];
    for (const int x : atoms) {
        std::memcpy(out, CoordsNow(s, x, room), sizeof room);
        out += 4;
    }
}

// Whether the first atoms.size() places of xyz hold each atom's coordinates and radius as they are
// now, to the last bit: read in place, without a copy.
bool CoordsAsKept(const std::vector<int>& atoms, const std::vector<double>& xyz)
{
    if (4 * atoms.size() > xyz.size())
        return false;
    const double* kept = xyz.data();
    const RowStamps* s = StampedCopies();
    double room[4];
    for (const int x : atoms) {
        if (!SameFour(CoordsNow(s, x, room), kept))
            return false;
        kept += 4;
    }
    return true;
}

// The table entries of the row an evaluation reads (partners, orders, reference lengths and
// constants), beside the memo's copy of them.
void RowEntries(int w, int n, std::vector<double>& out)
{
    out.resize(4 * static_cast<std::size_t>(std::max(n, 0) + 1));
    // The row's entries lie in the table one partner after another, each partner's five fields
    // side by side: the first and the last place are read checked, the rest between them.
    EngTable(w, std::max(n, 0), 4);
    const double* at = &EngTable(w, 0, 0);
    const std::ptrdiff_t stride = n >= 1 ? &EngTable(w, 1, 0) - at : 0;
    double* o = out.data();
    for (int k = 0; k <= n; ++k, at += stride, o += 4) {
        o[0] = at[0];
        o[1] = at[1];
        o[2] = at[3];
        o[3] = at[4];
    }
}

// Whether kept holds the entries RowEntries gives of row w (n bonds) as the table holds them now,
// to the last bit (with the row's own energy taken as 0 where set aside, as FlatEntries gives
// them): read in place, without a copy.
bool EntriesAsKept(int w, int n, const std::vector<double>& kept, bool energyAside = false)
{
    if (kept.size() != 4 * static_cast<std::size_t>(std::max(n, 0) + 1))
        return false;
    EngTable(w, std::max(n, 0), 4);
    const double* at = &EngTable(w, 0, 0);
    const std::ptrdiff_t stride = n >= 1 ? &EngTable(w, 1, 0) - at : 0;
    const double* k = kept.data();
    if (!SameBits(at[0], k[0]) || !SameBits(at[1], k[1]) || !SameBits(at[3], k[2]) ||
        !SameBits(energyAside ? 0.0 : at[4], k[3]))
        return false;
    for (int j = 1; j <= n; ++j)
        if (!SameBits(at[j * stride], k[4 * j]) || !SameBits(at[j * stride + 1], k[4 * j + 1]) ||
            !SameBits(at[j * stride + 3], k[4 * j + 2]) || !SameBits(at[j * stride + 4], k[4 * j + 3]))
            return false;
    return true;
}

bool SameRun(const RowMemo& m)
{
    return m.scale == EngScale && m.unitToAng == UnitToAng && m.mode == EnergySt().MinModeCode;
}

// Where a row's partners' counts of partners are read: as a memo of this bonding kept them, or
// from flat tables of this bonding (the counts they were made with are those walking the bonding
// again gives); neither given (or not one a partner), by walking the bonding.
struct CountsFrom {
    const std::vector<int>* kept = nullptr;
    const FlatTrial* flat = nullptr;
};

// What an evaluation of row w's atom a (n bonds) does first: the atom's terms cleared and its
// partners' counts read.
void StartRow(int w, int a, int n, CountsFrom from)
{
    int reset = 0;
    ResetEnergyTerms(reset);
    EnergySt().TsBondBroken = 0;
    AtomNbrCache(0) = a;
    const std::vector<int>* kept = from.kept;
    if (kept != nullptr && kept->size() == static_cast<std::size_t>(n)) {
        for (int k = 1; k <= n; ++k)
            AtomNbrCache(k) = (*kept)[static_cast<std::size_t>(k - 1)];
        MarkAtomNbrCache(n + 1);
        return;
    }
    const FlatTrial* f = from.flat;
    if (f != nullptr && f->partners.size() != static_cast<std::size_t>(n))
        f = nullptr;
    for (int k = 1; k <= n; ++k)
        AtomNbrCache(k) = f != nullptr ? f->partners[static_cast<std::size_t>(k - 1)].nb
                                       : PartnerCount(static_cast<int>(EngTable(w, k, 0)));
    MarkAtomNbrCache(n + 1);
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

// Whether a whole evaluation sweep runs and what it took as it began still stands: nobody has
// had the chance to move an atom or type a setting since, and no upset has moved or rebuilt.
[[gnu::always_inline]] inline bool StampsStand(const RowStamps& s)
{
    return s.inSweep && s.mark == EnergySt().InputsMark();
}

// The flat tables of row w's memo where they were made for the partners its entries hold (those
// of the row as it is, compared before): their partners' counts are those walking the bonding
// again finds, in this generation.
const FlatTrial* FlatOfMemo(const RowMemo& m, int w, int a, int n)
{
    const FlatTrial& f = m.flat.tables;
    const std::size_t count = static_cast<std::size_t>(n);
    if (!m.flat.made || !RowFlatsOn() || m.flat.a != a || f.state != 1 || f.w != w ||
        f.partners.size() != count || m.entries.size() != 4 * (count + 1))
        return nullptr;
    for (std::size_t k = 0; k < count; ++k)
        if (f.partners[k].b != static_cast<int>(m.entries[4 * (k + 1)]))
            return nullptr;
    return &f;
}

// What row w's evaluation given again from its memo starts with: its terms cleared and its
// partners' counts read.
void StartRowOfMemo(int w, int a, int n, const RowMemo& m)
{
    if (EngineRoutes().memoCounts && m.counts.size() == static_cast<std::size_t>(n))
        StartRow(w, a, n, {.kept = &m.counts});
    else
        StartRow(w, a, n, {.flat = FlatOfMemo(m, w, a, n)});
}

// The lengths of row w's bonds (atom a) given again from its memo m, but those the sweep's rows
// below write (see Routes::lengthsBelow): the rows 1 .. sweepRows are all taken, downwards.
void GiveLengthsAbove(int w, int a, int n, const RowMemo& m, int sweepRows)
{
    const bool atSlots = EngineRoutes().memoSlots;
    for (int k = 1; k <= n; ++k) {
        const std::array<int, 2>& slot = m.partnerSlots[static_cast<std::size_t>(k - 1)];
        if (slot[0] >= 1 && slot[0] < w && slot[0] <= sweepRows) {
            ++EnergySt().LengthsLeftBelow;
            continue;
        }
        const double r = m.bondLen[static_cast<std::size_t>(k - 1)];
        if (atSlots)
            PutBondLengthAt(w, k, a, r, slot);
        else
            PutBondLength(w, k, a, r);
    }
}

// Row w's evaluation given again from its memo, as the evaluation leaves things (its list aside).
// late: its scratch is left to WriteLateScratch (see Routes::lateScratch); sweepRows: a whole
// evaluation sweep takes the rows 1 .. sweepRows after it, each (0 none known).
void Replay(int w, int a, int n, RowMemo& m, double& e, bool late = false, int sweepRows = 0)
{
    EnergyState& st = EnergySt();
    const std::vector<std::array<int, 2>>* atPartners = EngineRoutes().memoSlots ? &m.partnerSlots : nullptr;
    if (late) {
        if (sweepRows > 0 && EngineRoutes().lengthsBelow && m.partnerSlots.size() == static_cast<std::size_t>(n))
            GiveLengthsAbove(w, a, n, m, sweepRows);
        else
            GiveLengths(w, a, n, m.bondLen, nullptr, atPartners);
        EngTable(w, 0, 4) = m.e;
        st.Late = {w, a, n, &m};
        ++st.RowsScratchLate;
    } else {
        StartRowOfMemo(w, a, n, m);
        GiveAgain(w, a, n, m.bondLen, m.terms, m.tors, m.xferAfter, m.e, nullptr, atPartners);
    }
    e = m.e;
    ++st.RowMemoHits;
    // Confirmed at the coordinates this sweep's copies hold; past a point where they may have
    // moved, at none the copies hold.
    if (st.Stamps.inSweep)
        m.serial = StampsStand(st.Stamps) ? st.Stamps.serial : 0;
}

// The settings a non-bonded list reads besides the coordinates and radii.
std::vector<double> ListSettings()
{
    return {static_cast<double>(MvlriOn), static_cast<double>(NbCutoffAdd), CovRadAdj, BondTol, VdwBound,
            DelocDetect == DelocMode::Yea ? 1.0 : 0.0, UnitToAng};
}

// What the marks tell of row a's memo: whether nothing it read has changed since the sweep that
// confirmed it and no changed atom has come within the reach of a's list (so its list is the same
// too), whether something it read has changed (it cannot serve), or neither.
enum class StampVerdict { Unknown, Unchanged, Changed };

// The reach of the marks in coordinate units, widened far beyond any rounding of the distance.
double StampReach(const RowStamps& s) { return (s.reach + 0.01) / UnitToAng; }

// Bins the changed atoms in cells no narrower than the reach (a tenth wider, so no rounding of a
// cell's edge can hide an atom within reach in a cell beyond the next one), widened until their
// number is bounded by the count of changed atoms.
void BinMovedAtoms(RowStamps& s)
{
    s.loose.clear();
    s.cellAtoms.clear();
    s.nx = s.ny = s.nz = 0;
    s.cellStart.assign(1, 0);
    if (s.movedAtoms.empty() || !s.usable)
        return;
    const std::size_t count = s.movedAtoms.size();
    const double ext[3] = {s.hi[0] - s.lo[0], s.hi[1] - s.lo[1], s.hi[2] - s.lo[2]};
    double across[3];
    s.cell = CellsAcross(ext, count, StampReach(s) * 1.1, across);
    s.nx = static_cast<int>(across[0]);
    s.ny = static_cast<int>(across[1]);
    s.nz = static_cast<int>(across[2]);
    const std::size_t cells = static_cast<std::size_t>(s.nx) * s.ny * s.nz;
    std::vector<int>& cellOf = s.cellOfRoom;
    cellOf.assign(count, -1);
    s.cellStart.assign(cells + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const double* p = &s.xyzr[4 * static_cast<std::size_t>(s.movedAtoms[i] - s.first)];
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            s.loose.push_back(s.movedAtoms[i]);
            continue;
        }
        // Inside the box of the changed atoms: the floor CellNear takes, held to the cells.
        const auto axis = [&](int k, int n) { return std::clamp(CellNear(p[k], s.lo[k], s.cell, n), 0, n - 1); };
        cellOf[i] = (axis(2, s.nz) * s.ny + axis(1, s.ny)) * s.nx + axis(0, s.nx);
        ++s.cellStart[static_cast<std::size_t>(cellOf[i]) + 1];
    }
    for (std::size_t c = 1; c <= cells; ++c)
        s.cellStart[c] += s.cellStart[c - 1];
    s.cellAtoms.assign(static_cast<std::size_t>(s.cellStart[cells]), 0);
    std::vector<int>& fill = s.fillRoom;
    fill.assign(s.cellStart.begin(), s.cellStart.end() - 1);
    for (std::size_t i = 0; i < count; ++i)
        if (cellOf[i] >= 0)
            s.cellAtoms[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOf[i])]++)] = s.movedAtoms[i];
}

StampVerdict ByStamps(const RowMemo& m, int a)
{
    const RowStamps& s = EnergySt().Stamps;
    if (!s.usable || !StampsStand(s) || m.serial == 0 || m.serial != s.serial - 1)
        return StampVerdict::Unknown;
    const int first = s.first, last = s.first + s.count - 1;
    // Atoms all in the range, none in a block holding a changed atom: the walk below would find
    // none changed.
    const bool blocked = m.readCount == s.count && m.readFirst == first;
    const bool met = !blocked || m.readBlocks.Meets(s.movedBlocks);
    // Blocks of one atom each: a block met holds a changed atom the memo read.
    if (met && blocked && s.shift == 0)
        return StampVerdict::Changed;
    if (met)
        for (const int x : m.read) {
            if (x < first || x > last)
                return StampVerdict::Unknown;
            if (s.moved[static_cast<std::size_t>(x - first)] != 0)
                return StampVerdict::Changed;
        }
    if (s.movedAtoms.empty())
        return StampVerdict::Unchanged;
    const double reach = StampReach(s);
    const double ax = AtomX(a), ay = AtomY(a), az = AtomZ(a);
    if (ax < s.lo[0] - reach || ax > s.hi[0] + reach || ay < s.lo[1] - reach || ay > s.hi[1] + reach ||
        az < s.lo[2] - reach || az > s.hi[2] + reach)
        return StampVerdict::Unchanged;
    // An atom whose place is no number is confirmed the long way.
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(az))
        return StampVerdict::Unknown;
    const double reach2 = reach * reach;
    const double* xyzr = s.xyzr.data();
    const auto within = [&](int c) {
        const double* p = xyzr + 4 * static_cast<std::size_t>(c - first);
        const double dx = ax - p[0], dy = ay - p[1], dz = az - p[2];
        // No number compares as within reach.
        return !(dx * dx + dy * dy + dz * dz > reach2);
    };
    for (const int c : s.loose)
        if (within(c))
            return StampVerdict::Unknown;
    // The atom lies in the box widened by the reach: its cell is at most one outside the cells.
    const int cx = CellNear(ax, s.lo[0], s.cell, s.nx), cy = CellNear(ay, s.lo[1], s.cell, s.ny),
              cz = CellNear(az, s.lo[2], s.cell, s.nz);
    for (int z = std::max(0, cz - 1); z <= std::min(s.nz - 1, cz + 1); ++z)
        for (int y = std::max(0, cy - 1); y <= std::min(s.ny - 1, cy + 1); ++y) {
            const std::size_t row = static_cast<std::size_t>(z * s.ny + y) * static_cast<std::size_t>(s.nx);
            const int k0 = s.cellStart[row + static_cast<std::size_t>(std::max(0, cx - 1))];
            const int k1 = s.cellStart[row + static_cast<std::size_t>(std::min(s.nx - 1, cx + 1)) + 1];
            for (int k = k0; k < k1; ++k)
                if (within(s.cellAtoms[static_cast<std::size_t>(k)]))
                    return StampVerdict::Unknown;
        }
    return StampVerdict::Unchanged;
}

} // namespace

void BeginRowStamps()
{
    EnergyState& st = EnergySt();
    RowStamps& s = st.Stamps;
    s.usable = s.inSweep = false;
    s.movedAtoms.clear();
    s.movedBlocks.Clear();
    if (!EngineRoutes().rowMemo || !EngineRoutes().rowStamp || EngTableReady != 1 || st.KeyCount < 1 || st.KeyGen != st.StructGen ||
        !(UnitToAng > 0) || !std::isfinite(UnitToAng)) {
        s.copies = false;
        return;
    }
    const int first = st.KeyFirst, count = st.KeyCount;
    const std::size_t n = static_cast<std::size_t>(count);
    std::vector<double> settings = ListSettings();
    const bool same = s.copies && s.first == first && s.count == count && s.gen == st.StructGen &&
                      SameBits(s.settings, settings) && s.xyzr.size() == 4 * n;
    s.xyzr.resize(4 * n);
    s.moved.assign(n, 0);
    double rmax = 0;
    bool boxed = false, radiiSame = same;
    const int shift = StampShift(count);
    s.shift = shift;
    // The range's coordinates and radii read through views checked once (each checked where the
    // range reaches outside a table, to fail at the atom a checked read fails at).
    const int last = first + count - 1;
    const bool inside = AtomX.InBounds(first) && AtomX.InBounds(last) && AtomY.InBounds(first) && AtomY.InBounds(last) &&
                        AtomZ.InBounds(first) && AtomZ.InBounds(last) && AtomRad.InBounds(1, first) &&
                        AtomRad.InBounds(1, last);
    const plat::TableSpan<double> xs = inside ? AtomX.Span(first, last) : plat::TableSpan<double>();
    const plat::TableSpan<double> ys = inside ? AtomY.Span(first, last) : plat::TableSpan<double>();
    const plat::TableSpan<double> zs = inside ? AtomZ.Span(first, last) : plat::TableSpan<double>();
    const plat::TableSpan<double> rs = inside ? AtomRad.Row(1) : plat::TableSpan<double>();
    for (std::size_t i = 0; i < n; ++i) {
        const int x = first + static_cast<int>(i);
        const double now[4] = {inside ? xs[x] : AtomX(x), inside ? ys[x] : AtomY(x), inside ? zs[x] : AtomZ(x),
                               inside ? rs[x] : AtomRad(1, x)};
        rmax = std::max(rmax, now[3]);
        double* kept = &s.xyzr[4 * i];
        if (same && !SameFour(now, kept)) {
            if (std::memcmp(&now[3], &kept[3], sizeof(double)) != 0)
                radiiSame = false;
            s.moved[i] = 1;
            s.movedAtoms.push_back(x);
            s.movedBlocks.Set((x - first) >> shift);
            for (int k = 0; k < 3; ++k) {
                s.lo[k] = boxed ? std::min(s.lo[k], now[k]) : now[k];
                s.hi[k] = boxed ? std::max(s.hi[k], now[k]) : now[k];
            }
            boxed = true;
        }
        std::memcpy(kept, now, sizeof now);
    }
    s.reach = NonBondReach(rmax);
    // A radius or coordinate that is no number leaves every memo to be confirmed the long way.
    s.usable = same && std::isfinite(s.reach) && (!boxed || (std::isfinite(s.lo[0] + s.lo[1] + s.lo[2]) &&
                                                             std::isfinite(s.hi[0] + s.hi[1] + s.hi[2])));
    s.first = first;
    s.count = count;
    BinMovedAtoms(s);
    s.gen = st.StructGen;
    if (!SameBits(s.settings, settings))
        ++s.settingsSerial;
    if (!radiiSame)
        ++s.radiiSerial;
    s.settings = std::move(settings);
    s.copies = true;
    ++s.serial;
    s.mark = st.InputsMark();
    s.inSweep = true;
}

void EndRowStamps() { EnergySt().Stamps.inSweep = false; }

namespace {

// Starts loading a stretch of memory into the cache, without waiting for it.
template <typename T>
void Prefetch(const T* at, std::size_t lines = 1)
{
    const char* p = reinterpret_cast<const char*>(at);
    for (std::size_t k = 0; k < lines; ++k)
        __builtin_prefetch(p + 64 * k);
}

// A whole evaluation sweep visits the rows downwards, each memo a few kB in heap blocks of its own
// that the last sweep's other rows have pushed out of the cache: while row w is taken, the memo of
// row w - 2 is loaded and, through it (already loaded a row before), what row w - 1 reads first:
// its entries, bond lengths, partner slots and counts, and its row of the table. Nothing is read
// that the cache does not already hold or the memos' own sizes allow.
void PrefetchRowsBelow(const EnergyState& st, int w)
{
    const std::size_t size = st.RowMemos.size();
    if (w - 2 >= 1 && static_cast<std::size_t>(w - 2) < size) {
        // Its own fields and its flat tables' first ones (the tables' bulk lies in their vectors).
        const RowMemo& next = st.RowMemos[static_cast<std::size_t>(w - 2)];
        const auto upTo = [&](const void* end) {
            return static_cast<std::size_t>(static_cast<const char*>(end) - reinterpret_cast<const char*>(&next)) / 64 + 1;
        };
        Prefetch(&next, upTo(&next.flat.tables));
        if (!EngineRoutes().memoCounts)
            Prefetch(&next.flat.tables.partners);
    }
    if (w - 1 < 1 || static_cast<std::size_t>(w - 1) >= size)
        return;
    const RowMemo& m = st.RowMemos[static_cast<std::size_t>(w - 1)];
    if (!m.filled)
        return;
    Prefetch(m.entries.data(), (m.entries.size() * sizeof(double) + 63) / 64);
    Prefetch(m.bondLen.data());
    Prefetch(m.partnerSlots.data());
    Prefetch(EngineRoutes().memoCounts ? static_cast<const void*>(m.counts.data())
                                       : static_cast<const void*>(m.flat.tables.partners.data()));
    if (EngTable.InBounds(w - 1, 0, 0))
        Prefetch(&EngTable(w - 1, 0, 0), 4);
}

} // namespace

void WriteLateScratch()
{
    EnergyState& st = EnergySt();
    if (st.Late.w == 0)
        return;
    const EnergyState::LateScratch late = st.Late;
    st.Late = {};
    const RowMemo& m = *late.m;
    StartRowOfMemo(late.w, late.a, late.n, m);
    GiveScratch(m.terms, m.tors, m.xferAfter);
    // Written as the row after it has begun: with its torsion term cleared.
    st.AtTorsionE = 0;
}

std::array<double, 8> LateRowBooking(int w)
{
    const EnergyState& st = EnergySt();
    if (st.Late.w != w || w == 0)
        return {};
    return RowBooking(st.Late.m->e, RowTermsOf(st.Late.m->terms));
}

namespace {

bool RowFromMemoIn(EnergyState& st, int w, double& e, bool stamped, int sweepRows)
{
    if (stamped && EngineRoutes().memoPrefetch)
        PrefetchRowsBelow(st, w);
    RowMemo* m = MemoOfRow(w);
    if (m == nullptr || !m->filled || EngTableReady != 1 || !EngTable.InBounds(w, 0, 4))
        return false;
    const int a = static_cast<int>(EngTable(w, 0, 0));
    const int n = static_cast<int>(EngTable(w, 0, 1));
    // The transfer value as the rows before have left it, one whose scratch is still to be
    // written included.
    const double xfer = st.Late.w != 0 ? st.Late.m->xferAfter : XferVals(7);
    if (m->atom != a || m->near4.empty() || IsLone(a) || !OrdinaryEvaluation() || !SameRun(*m) ||
        m->xferBefore != xfer || m->bondLen.size() != static_cast<std::size_t>(n))
        return false;
    // An atom it read has moved: the comparisons below could only fail (the marks read nothing
    // of the table, so they are asked first).
    const StampVerdict verdict = ByStamps(*m, a);
    if (verdict == StampVerdict::Changed)
        return false;
    if (!EntriesAsKept(w, n, m->entries))
        return false;
    const bool byStamps = stamped && verdict == StampVerdict::Unchanged;
    // The next row given again by the marks too would overwrite this one's scratch.
    const bool late = byStamps && EngineRoutes().lateScratch && st.Stamps.inSweep;
    if (!late)
        WriteLateScratch();
    if (byStamps) {
        Replay(w, a, n, *m, e, late, sweepRows);
        ++st.RowStampHits;
        return true;
    }
    // The atoms of its bonded terms first: a row the drive turned fails here, before any list.
    if (!CoordsAsKept(m->near4, m->xyz))
        return false;
    // The list is made as the evaluation would make it (and kept for it, should the row be
    // evaluated after all).
    st.NbOwner = 0;
    int near = 0;
    NonBondList(a, st.KeyFirst, st.KeyFirst + st.KeyCount - 1, near);
    if (near != 0 || st.NbList != m->list)
        return false;
    if (m->xyz.size() != 4 * m->read.size() || !CoordsAsKept(m->read, m->xyz))
        return false;

    Replay(w, a, n, *m, e);
    return true;
}

} // namespace

bool RowFromMemo(int w, double& e, bool stamped, int sweepRows)
{
    EnergyState& st = EnergySt();
    const bool given = RowFromMemoIn(st, w, e, stamped, sweepRows);
    // A row to be evaluated starts from the scratch the rows before it left.
    if (!given)
        WriteLateScratch();
    return given;
}

void KeepRowMemo(int w, double e, long upsets, double xferBefore)
{
    EnergyState& st = EnergySt();
    RowMemo* m = MemoOfRow(w);
    if (m == nullptr)
        return;
    m->filled = false;
    if (EngTableReady != 1 || !EngTable.InBounds(w, 0, 4))
        return;
    const int a = static_cast<int>(EngTable(w, 0, 0));
    const int n = static_cast<int>(EngTable(w, 0, 1));
    // A row whose atom has moved since the last whole sweep is most likely on the side a dihedral
    // scan turns, and will have moved again by the next sweep: its memo would be copied only to be
    // dropped. It is kept again at the first sweep that finds the atom where it was. (Asked first:
    // it turns most rows away, and reads the least.)
    const RowStamps& s = st.Stamps;
    if (s.inSweep && s.usable && a >= s.first && a < s.first + s.count &&
        s.moved[static_cast<std::size_t>(a - s.first)] != 0)
        return;
    // Only an ordinary evaluation of the list made for it, with nothing out of the ordinary met
    // on the way, is kept.
    if (IsLone(a) || !OrdinaryEvaluation() || st.EvalUpsets != upsets || st.NbOwner != a || st.NbNear != 0 ||
        !std::isfinite(e) || st.TsBondBroken != 0)
        return;
    m->xferBefore = xferBefore;
    m->scale = EngScale;
    m->unitToAng = UnitToAng;
    m->mode = st.MinModeCode;
    // The atoms it read follow from the bonding (one generation for all the table's memos) and
    // the list: with both as they were, they are the ones already listed.
    const bool sameAtom = m->atom == a && !m->near4.empty();
    if (!sameAtom || m->partnerSlots.size() != static_cast<std::size_t>(n)) {
        WithinFourBonds(a, m->near4);
        m->atom = a;
        m->partnerSlots.resize(static_cast<std::size_t>(n));
        for (int k = 1; k <= n; ++k)
            m->partnerSlots[static_cast<std::size_t>(k - 1)] = PartnerSlot(w, k, a);
    }
    if (!sameAtom || m->read.empty() || m->list != st.NbList) {
        m->list = st.NbList;
        AtomsRead(*m, m->list, m->read);
        NoteReadBlocks(*m, st.KeyFirst, st.KeyCount);
    }
    CoordsOf(m->read, m->xyz);
    // The counts of the partners the entries hold, as the bonding gives them now: those counted
    // for the same partners before (the bonding is the generation's) or counted again.
    bool samePartners = m->counts.size() == static_cast<std::size_t>(n) &&
                        m->entries.size() == 4 * (static_cast<std::size_t>(n) + 1);
    for (int k = 1; samePartners && k <= n; ++k)
        samePartners = m->entries[4 * static_cast<std::size_t>(k)] == EngTable(w, k, 0);
    RowEntries(w, n, m->entries);
    if (!samePartners) {
        m->counts.resize(static_cast<std::size_t>(n));
        for (int k = 1; k <= n; ++k)
            m->counts[static_cast<std::size_t>(k - 1)] = PartnerCount(static_cast<int>(EngTable(w, k, 0)));
    }
    m->terms = TermsNow();
    for (int k = 0; k < 4; ++k)
        m->tors[static_cast<std::size_t>(k)] = TorsAtoms(k + 1);
    m->bondLen.resize(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k)
        m->bondLen[static_cast<std::size_t>(k - 1)] = EngTable(w, k, 2);
    m->xferAfter = XferVals(7);
    m->e = e;
    m->serial = StampsStand(st.Stamps) ? st.Stamps.serial : 0;
    m->filled = true;
}

namespace {

// The radius of each atom, as the constants of its pairs read it.
void RadiiOf(const std::vector<int>& atoms, std::vector<double>& out)
{
    out.resize(atoms.size());
    for (std::size_t k = 0; k < atoms.size(); ++k)
        out[k] = AtomRad(1, atoms[k]);
}

// Whether each atom's radius is the one the whole evaluation sweep running took as it began (an
// atom outside its range is not).
bool RadiiAsStamped(const std::vector<int>& atoms, const std::vector<double>& radii)
{
    const RowStamps& s = EnergySt().Stamps;
    if (radii.size() != atoms.size() || s.xyzr.size() != 4 * static_cast<std::size_t>(s.count))
        return false;
    for (std::size_t k = 0; k < atoms.size(); ++k) {
        const int x = atoms[k];
        if (x < s.first || x >= s.first + s.count ||
            std::memcmp(&radii[k], &s.xyzr[4 * static_cast<std::size_t>(x - s.first) + 3], sizeof(double)) != 0)
            return false;
    }
    return true;
}

// The entries of row w its flat tables were made from: those an evaluation reads, its own energy
// (the place its last scoring wrote) aside.
void FlatEntries(int w, int n, std::vector<double>& out)
{
    RowEntries(w, n, out);
    out[3] = 0;
}

// The list settings as they are: a whole evaluation sweep's copy, taken as it began (while it
// stands: a setting typed at a fault's wait is read here after it), or read now.
const std::vector<double>& SettingsNow(std::vector<double>& room)
{
    const RowStamps& s = EnergySt().Stamps;
    if (StampsStand(s))
        return s.settings;
    room = ListSettings();
    return room;
}

[[gnu::always_inline]] inline bool RowFlatsOn()
{
    return EngineRoutes().rowFlat && EngineRoutes().flatTrial && EngineRoutes().trialPlan;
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
    std::vector<double>& scratch = st.RowMemoScratch;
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
        const RowStamps& stamps = st.Stamps;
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
        ++st.RowsJudgedAhead;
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
        ++st.RowsAhead;
    } else if (!FlatTablesEnergy(rf.tables, rf.steric, rf.qi, w, a, n, e, near)) {
        return false;
    }
    EngTable(w, 0, 4) = e;
    ++st.RowFlats;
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
    std::vector<int>& rows = st.RowsAheadChosen;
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
    const bool stampsStand = StampsStand(st.Stamps);
    const long settingsSerial = st.Stamps.settingsSerial;
    std::vector<double> settingsRoom;
    const std::vector<double>& settings = SettingsNow(settingsRoom);
    // The rows are dealt out in runs, each with its own memo of angles, a few runs a thread (one
    // held up leaves the others to take the rest). A run holds the chosen rows of one stretch of
    // the table, the same stretch from sweep to sweep, so its memo meets the angles it met last.
    const int runs = static_cast<int>(
        std::min<std::size_t>(std::max<std::size_t>(1, static_cast<std::size_t>(count) / perWorker),
                              4 * static_cast<std::size_t>(pool.Threads())));
    std::vector<std::size_t>& bounds = st.RowsAheadBounds;
    bounds.assign(static_cast<std::size_t>(runs) + 1, rows.size());
    for (int run = 0; run < runs; ++run) {
        const int from = static_cast<int>(static_cast<long>(count) * run / runs) + 1;
        bounds[static_cast<std::size_t>(run)] =
            static_cast<std::size_t>(std::lower_bound(rows.begin(), rows.end(), from) - rows.begin());
    }
    if (st.WorkerAnglesFast != in.fast) {
        st.WorkerAngles.clear();
        st.WorkerAnglesFast = in.fast;
    }
    if (st.WorkerAngles.size() < static_cast<std::size_t>(runs))
        st.WorkerAngles.resize(static_cast<std::size_t>(runs));
    if (st.WorkerLists.size() < static_cast<std::size_t>(runs))
        st.WorkerLists.resize(static_cast<std::size_t>(runs));
    std::vector<long> carried(static_cast<std::size_t>(runs), 0);
    // Each run writes its rows' slots, the rows' own flat tables (their room for one scoring) and
    // its own memo of angles: nothing another run reads.
    pool.For(runs, [&](int run) {
        AngleMemo* memo = memoOn ? &st.WorkerAngles[static_cast<std::size_t>(run)] : nullptr;
        const std::size_t from = bounds[static_cast<std::size_t>(run)];
        const std::size_t to = bounds[static_cast<std::size_t>(run) + 1];
        for (std::size_t i = from; i < to; ++i) {
            const int w = rows[i];
            RowMemo::Flat& rf = st.RowMemos[static_cast<std::size_t>(w)].flat;
            RowAhead& slot = ahead[static_cast<std::size_t>(w)];
            slot.tables = &rf.tables;
            slot.in = in;
            slot.mvlri = MvlriOn;
            slot.cutoffAdd = NbCutoffAdd;
            bool carriedOne = false;
            if (kept)
                slot.haveList = NonBondListAheadKept(rf.a, first, last, slot.near, slot.list,
                                                     st.WorkerLists[static_cast<std::size_t>(run)], carriedOne);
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
        st.ListsCarried += c;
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
        RowMemo& m = st.RowMemos[static_cast<std::size_t>(w)];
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
        st.RowMemos.size() < rows)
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
        const RowMemo& m = st.RowMemos[static_cast<std::size_t>(w)];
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
    TrialPlan& plan = st.Plan;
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
            const RowStamps& stamps = st.Stamps;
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
    std::vector<double>& at = st.Plan.atNow;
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
            ++st.RevisitHits;
            GiveAgain(w, a, n, seen->bondLen, seen->terms, seen->tors, seen->xferAfter, seen->e, flat);
            e = seen->e;
            return;
        }
    }
    st.Plan.nextBend = 0;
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
            st.Plan = TrialPlan();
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
