// The rows of an evaluation sweep given again: each row's memo of its last ordinary evaluation,
// the marks of the atoms changed between whole sweeps that confirm a memo without comparing it,
// the replay of a memo and the scratch a replayed row leaves to the next one.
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
#include <memory>
#include <vector>

namespace qb {

// The memos made afresh for the current work table (see MemoOfRow).
[[gnu::noinline]] void RenewRowMemos(EnergyState& st)
{
    st.Caches().RowMemos.assign(static_cast<std::size_t>(st.KeyCount) + 1, RowMemo());
    st.Caches().RowMemoGen = st.StructGen;
    st.Caches().RowMemoKeyFirst = st.KeyFirst;
    st.Caches().RowMemoKeyCount = st.KeyCount;
}

namespace {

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

// The copies of the coordinates and radii the whole evaluation sweep running took as it began,
// where nothing can have moved an atom or changed a radius since: the range's atoms one after
// another, four numbers each. Null outside such a sweep.
const RowStamps* StampedCopies()
{
    const RowStamps& s = EnergySt().Caches().Stamps;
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

} // namespace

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

namespace {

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

} // namespace

// Whether kept holds the entries RowEntries gives of row w (n bonds) as the table holds them now,
// to the last bit (with the row's own energy taken as 0 where set aside, as FlatEntries gives
// them): read in place, without a copy.
bool EntriesAsKept(int w, int n, const std::vector<double>& kept, bool energyAside)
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

namespace {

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
            ++EnergySt().counters.LengthsLeftBelow;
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
        st.Caches().Late = {w, a, n, &m};
        ++st.counters.RowsScratchLate;
    } else {
        StartRowOfMemo(w, a, n, m);
        GiveAgain(w, a, n, m.bondLen, m.terms, m.tors, m.xferAfter, m.e, nullptr, atPartners);
    }
    e = m.e;
    ++st.counters.RowMemoHits;
    // Confirmed at the coordinates this sweep's copies hold; past a point where they may have
    // moved, at none the copies hold.
    if (st.Caches().Stamps.inSweep)
        m.serial = StampsStand(st.Caches().Stamps) ? st.Caches().Stamps.serial : 0;
}

} // namespace

// The settings a non-bonded list reads besides the coordinates and radii.
std::vector<double> ListSettings()
{
    return {static_cast<double>(MvlriOn), static_cast<double>(NbCutoffAdd), CovRadAdj, BondTol, VdwBound,
            DelocDetect == DelocMode::Yea ? 1.0 : 0.0, UnitToAng};
}

namespace {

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

} // namespace

StampVerdict ByStamps(const RowMemo& m, int a)
{
    const RowStamps& s = EnergySt().Caches().Stamps;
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

void BeginRowStamps()
{
    EnergyState& st = EnergySt();
    RowStamps& s = st.Caches().Stamps;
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

void EndRowStamps() { EnergySt().Caches().Stamps.inSweep = false; }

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
    const std::size_t size = st.Caches().RowMemos.size();
    if (w - 2 >= 1 && static_cast<std::size_t>(w - 2) < size) {
        // Its own fields and its flat tables' first ones (the tables' bulk lies in their vectors).
        const RowMemo& next = st.Caches().RowMemos[static_cast<std::size_t>(w - 2)];
        const auto upTo = [&](const void* end) {
            return static_cast<std::size_t>(static_cast<const char*>(end) - reinterpret_cast<const char*>(&next)) / 64 + 1;
        };
        Prefetch(&next, upTo(&next.flat.tables));
        if (!EngineRoutes().memoCounts)
            Prefetch(&next.flat.tables.partners);
    }
    if (w - 1 < 1 || static_cast<std::size_t>(w - 1) >= size)
        return;
    const RowMemo& m = st.Caches().RowMemos[static_cast<std::size_t>(w - 1)];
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
    if (st.Caches().Late.w == 0)
        return;
    const EvalCaches::LateScratch late = st.Caches().Late;
    st.Caches().Late = {};
    const RowMemo& m = *late.m;
    StartRowOfMemo(late.w, late.a, late.n, m);
    GiveScratch(m.terms, m.tors, m.xferAfter);
    // Written as the row after it has begun: with its torsion term cleared.
    st.AtTorsionE = 0;
}

RunCaches::RunCaches()
{
    EnergyState& st = EnergySt();
    if (st.RunOwned)
        return;
    // The scratch a row of the program's caches left to be written late is written before they
    // are put aside: it belongs to the evaluation that left it.
    WriteLateScratch();
    own_ = std::make_unique<EvalCaches>();
    st.RunOwned = own_.get();
}

RunCaches::~RunCaches()
{
    if (!own_)
        return;
    // Handed over whole, a row's scratch still to be written late with them (its memo moves with
    // the memos' storage): it is written where it would have been had the run gone on.
    EnergyState& st = EnergySt();
    st.RunOwned = nullptr;
    st.ProgramCaches = std::move(*own_);
}

std::array<double, 8> LateRowBooking(int w)
{
    const EnergyState& st = EnergySt();
    if (st.Caches().Late.w != w || w == 0)
        return {};
    return RowBooking(st.Caches().Late.m->e, RowTermsOf(st.Caches().Late.m->terms));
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
    const double xfer = st.Caches().Late.w != 0 ? st.Caches().Late.m->xferAfter : XferVals(7);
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
    const bool late = byStamps && EngineRoutes().lateScratch && st.Caches().Stamps.inSweep;
    if (!late)
        WriteLateScratch();
    if (byStamps) {
        Replay(w, a, n, *m, e, late, sweepRows);
        ++st.counters.RowStampHits;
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
    const RowStamps& s = st.Caches().Stamps;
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
    m->serial = StampsStand(st.Caches().Stamps) ? st.Caches().Stamps.serial : 0;
    m->filled = true;
}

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
    const RowStamps& s = EnergySt().Caches().Stamps;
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
    const RowStamps& s = EnergySt().Caches().Stamps;
    if (StampsStand(s))
        return s.settings;
    room = ListSettings();
    return room;
}

} // namespace qb
