// The energy work table, the reset of the energy terms and the non-bonded list.
//
// The non-bonded list has two forms. The plain scan visits every atom of the range: it lists the
// atoms within the cutoff and raises near for an atom in the close-contact band (beyond its
// longest bonding distance m, within m + VdwBound). The grid form bins the range's atoms into
// cells no smaller than the farthest distance either test can accept, visits the 27 cells around
// the atom and orders what it accepts by atom number; so it lists the same atoms in the same order
// and finds the same near flag. The grid is kept with the coordinates it was made from and made
// again as soon as one of them differs. A range spread too far for cells of that size (an atom of a
// damaged file far out) gets wider cells, and coordinates that are no numbers one cell for all.
#include "energy/ForceField.h"

#include "analysis/BondWindows.h"
#include "analysis/Charges.h"
#include "analysis/Connectivity.h"
#include "analysis/Measure.h"
#include "analysis/PartialBonds.h"
#include "analysis/PiStatus.h"
#include "analysis/Rings.h"
#include "energy/Energy.h"
#include "energy/Routes.h"
#include "energy/RunObserver.h"
#include "energy/TrialFlat.h"
#include "energy/Terms.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

namespace qb {

namespace {


// Molecule index of an atom range: 2 for B's range, 3 for a range beyond A, else 1.
int MolOfRange(int first, int count)
{
    if (NumMols == 2 && FirstAtomB > 1 && first >= FirstAtomB)
        return 2;
    if (NumMols == 2 && first + count - 1 > LastAtomA)
        return 3;
    return 1;
}

bool IsPartialBondAtom(int mol, int atom)
{
    if (TSBond.size() == 0 || !TSBond.InBounds(mol, 0, 0) || TSBond(mol, 0, 0) != 1)
        return false;
    const long last = std::min<long>(NumBondEnds, TSBond.UBound(2));
    for (long e = 1; e <= last; ++e) {
        const int x = TSBond(mol, e, 0);
        if (x == 0)
            break;
        if (x == atom)
            return true;
    }
    return false;
}

} // namespace

void SyncGenerationCaches()
{
    EnergyState& st = EnergySt();
    // The halved radii's record follows the generation alone: a run's fresh caches do not drop it.
    if (st.LpBaseGen != st.StructGen) {
        st.LpBaseGen = st.StructGen;
        st.LpBaseRad.clear();
    }
    EvalCaches& c = st.Caches();
    if (c.CacheGen == st.StructGen)
        return;
    c.CacheGen = st.StructGen;
    c.Rings.clear();
    c.ExclOwner = 0;
    // The version keeps rising: nothing read from the old cells can pass for read from the new.
    const long version = c.Grid.version;
    c.Grid = NonBondGrid();
    c.Grid.version = version + 1;
}

namespace {

double NbCutoff(int atom)
{
    return NonBondCutoff(IsLone(atom), AtomRad(1, atom), MvlriOn, NbCutoffAdd);
}

// The two tests of the list for atom j (the same in both forms).
void TestPartner(int atom, int j, double cut, std::vector<int>& out, int& near)
{
    double d = 0;
    AtomDist(atom, j, d);
    double m = 0;
    MaxBondDist(atom, j, m);
    if (m < d && d <= m + VdwBound)
        near = 1;
    if (d <= cut + AtomRad(1, j))
        out.push_back(j);
}

// Farthest reach of either test: the cutoff plus the partner's radius, or the close-contact band of
// the two largest radii (widened by the bond tolerance), with room for rounding. The settings it
// reads can change between lists, so a grid is current only for the reach it was made with.
double GridCell(double rmax)
{
    const double cutReach = halvex::kLoneGapLone + rmax + halvex::kListReach + std::max(0, NbCutoffAdd) + rmax;
    const double bandReach = (1.0 + CovRadAdj) * 2 * rmax * (1.0 + std::max(0.0, BondTol)) + 0.0001 + VdwBound;
    return std::max({cutReach, bandReach, 0.5}) + 1e-6;
}

bool GridCurrent(const NonBondGrid& g, int first, int last)
{
    if (g.first != first || g.last != last || g.x.empty() || g.reach != GridCell(g.rmax))
        return false;
    // The per-atom tables are contiguous: the whole range is compared at once.
    const std::size_t bytes = g.x.size() * sizeof(double);
    AtomX(last);
    AtomY(last);
    AtomZ(last);
    return std::memcmp(g.x.data(), &AtomX(first), bytes) == 0 && std::memcmp(g.y.data(), &AtomY(first), bytes) == 0 &&
           std::memcmp(g.z.data(), &AtomZ(first), bytes) == 0;
}

void MakeGrid(NonBondGrid& g, int first, int last)
{
    const int n = last - first + 1;
    if (n > 0) {
        // The per-atom tables are contiguous: the range is copied at once (its last atom checked first).
        AtomX(last);
        AtomY(last);
        AtomZ(last);
    }
    MakeNonBondGridFrom(g, first, last, n > 0 ? &AtomX(first) : nullptr, n > 0 ? &AtomY(first) : nullptr,
                        n > 0 ? &AtomZ(first) : nullptr);
}

} // namespace

void MakeNonBondGridFrom(NonBondGrid& g, int first, int last, const double* xs, const double* ys, const double* zs)
{
    // The tables keep their room from one grid to the next: a moving sweep makes one per atom.
    g.first = first;
    g.last = last;
    g.reach = g.cell = g.rmax = 0;
    g.binned = false;
    g.minX = g.minY = g.minZ = 0;
    g.nx = g.ny = g.nz = 0;
    g.x.clear();
    g.y.clear();
    g.z.clear();
    g.start.clear();
    g.order.clear();
    const int n = last - first + 1;
    if (n <= 0)
        return;
    g.x.assign(xs, xs + n);
    g.y.assign(ys, ys + n);
    g.z.assign(zs, zs + n);
    double rmax = 0;
    g.minX = g.minY = g.minZ = 1e300;
    double maxX = -1e300, maxY = -1e300, maxZ = -1e300;
    // The range's radii lie side by side in their table (its last one read checked).
    AtomRad(1, last);
    const double* rad = &AtomRad(1, first);
    // Whether every coordinate is a number: the bounds alone pass one that is not.
    bool numbers = true;
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
        const double x = g.x[k], y = g.y[k], z = g.z[k];
        g.minX = std::min(g.minX, x);
        g.minY = std::min(g.minY, y);
        g.minZ = std::min(g.minZ, z);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        maxZ = std::max(maxZ, z);
        rmax = std::max(rmax, rad[k]);
        numbers = numbers && std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
    }
    g.rmax = rmax;
    g.reach = g.cell = GridCell(rmax);
    // The box reaches half a cell's reach past the atoms on every side: a turn of a dihedral scan
    // that carries an outermost atom a little beyond the others (as most turns do) is mended, not
    // made again. Where the atoms lie makes no list other (every partner within reach lies in
    // the cells around an atom however the cells fall).
    const double pad = 0.5 * g.reach;
    const double ext[3] = {maxX - g.minX + 2 * pad, maxY - g.minY + 2 * pad, maxZ - g.minZ + 2 * pad};
    g.minX -= pad;
    g.minY -= pad;
    g.minZ -= pad;
    double across[3] = {1, 1, 1};
    bool binned = numbers && std::isfinite(g.minX) && std::isfinite(g.minY) && std::isfinite(g.minZ);
    for (const double e : ext)
        binned = binned && std::isfinite(e);
    if (binned) {
        // A range spread far (an atom thrown out by a damaged file) must not ask for more cells
        // than it has use for: the cells widen until their number is bounded by the atom count.
        // Wider cells still hold every partner within reach in the 27 around an atom.
        g.cell = CellsAcross(ext, static_cast<std::size_t>(n), g.cell, across);
    }
    // Coordinates that are no numbers (a damaged file) cannot be binned: the range becomes one
    // cell, which lists what the plain scan lists.
    g.binned = binned;
    g.nx = static_cast<int>(across[0]);
    g.ny = static_cast<int>(across[1]);
    g.nz = static_cast<int>(across[2]);
    const std::size_t ncell = static_cast<std::size_t>(g.nx) * g.ny * g.nz;
    std::vector<int>& cellOf = g.binOf;
    cellOf.assign(static_cast<std::size_t>(n), 0);
    g.start.assign(ncell + 1, 0);
    const auto axisCell = [&](double v, double lo, int cells) {
        return std::min(cells - 1, static_cast<int>((v - lo) / g.cell));
    };
    for (int k = 0; k < n; ++k) {
        if (binned)
            cellOf[k] = (axisCell(g.z[k], g.minZ, g.nz) * g.ny + axisCell(g.y[k], g.minY, g.ny)) * g.nx +
                        axisCell(g.x[k], g.minX, g.nx);
        ++g.start[static_cast<std::size_t>(cellOf[k]) + 1];
    }
    for (std::size_t c = 1; c <= ncell; ++c)
        g.start[c] += g.start[c - 1];
    g.order.assign(n, 0);
    std::vector<int>& fill = g.fill;
    fill.assign(g.start.begin(), g.start.end() - 1);
    for (int k = 0; k < n; ++k)
        g.order[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOf[k])]++)] = first + k;
    ++g.version;
}

namespace {

// Calls moved(k) for each place k < n whose coordinates differ, bit for bit, between the two copies
// (was and now), in order, while it returns true; false where it stopped. Most places do not
// differ: they are passed over eight at a time, their differences gathered without a branch.
template <class Moved>
bool ForEachMoved(const double* wasX, const double* wasY, const double* wasZ, const double* x, const double* y,
                  const double* z, std::size_t n, Moved&& moved)
{
    const auto differs = [&](std::size_t k) {
        return (std::bit_cast<std::uint64_t>(wasX[k]) ^ std::bit_cast<std::uint64_t>(x[k])) |
               (std::bit_cast<std::uint64_t>(wasY[k]) ^ std::bit_cast<std::uint64_t>(y[k])) |
               (std::bit_cast<std::uint64_t>(wasZ[k]) ^ std::bit_cast<std::uint64_t>(z[k]));
    };
    constexpr std::size_t kBlock = 8;
    for (std::size_t k0 = 0; k0 < n; k0 += kBlock) {
        const std::size_t k1 = std::min(n, k0 + kBlock);
        std::uint64_t any = 0;
        for (std::size_t k = k0; k < k1; ++k)
            any |= differs(k);
        if (any == 0)
            continue;
        for (std::size_t k = k0; k < k1; ++k)
            if (differs(k) != 0 && !moved(k))
                return false;
    }
    return true;
}

// The cell of a coordinate on one axis, or -1 outside the grid's box (or no number).
int CellOnAxis(double v, double lo, double cell, int cells)
{
    const int c = CellNear(v, lo, cell, cells);
    return c < cells ? c : -1;
}

// Moves the atom at place p of the order from cell `from` to cell `to`: the cells between shift
// their bounds by one, each handing one atom across its edge. The order inside a cell is free, as
// the atoms a list keeps are put in order.
void MoveBetweenCells(NonBondGrid& g, int p, int from, int to)
{
    std::vector<int>& o = g.order;
    std::vector<int>& s = g.start;
    const int atom = o[static_cast<std::size_t>(p)];
    if (from < to) {
        int hole = s[static_cast<std::size_t>(from) + 1] - 1;
        std::swap(o[static_cast<std::size_t>(p)], o[static_cast<std::size_t>(hole)]);
        for (int c = from + 1; c <= to; ++c) {
            --s[static_cast<std::size_t>(c)];
            if (c == to)
                break;
            const int last = s[static_cast<std::size_t>(c) + 1] - 1;
            o[static_cast<std::size_t>(hole)] = o[static_cast<std::size_t>(last)];
            hole = last;
        }
        o[static_cast<std::size_t>(hole)] = atom;
    } else {
        int hole = s[static_cast<std::size_t>(from)];
        std::swap(o[static_cast<std::size_t>(p)], o[static_cast<std::size_t>(hole)]);
        for (int c = from - 1; c >= to; --c) {
            ++s[static_cast<std::size_t>(c) + 1];
            if (c == to)
                break;
            const int first = s[static_cast<std::size_t>(c)];
            o[static_cast<std::size_t>(hole)] = o[static_cast<std::size_t>(first)];
            hole = first;
        }
        o[static_cast<std::size_t>(hole)] = atom;
    }
}

// A grid of the range whose atoms moved in a few places, mended: each moved atom takes its new
// coordinates and, if it left its cell, its new cell. The cells keep their edge and origin, so
// they hold every atom within reach of an atom in the 27 around it as a grid made afresh does,
// and the lists are the same. false (the grid untouched) where it must be made again: another
// range or reach, coordinates that are no numbers or lie outside its box, or many atoms moved.
bool MendGrid(NonBondGrid& g, int first, int last)
{
    if (!EngineRoutes().gridMend || !g.binned || g.first != first || g.last != last || g.x.empty() ||
        g.reach != GridCell(g.rmax) || g.binOf.size() != g.x.size())
        return false;
    AtomX(last);
    AtomY(last);
    AtomZ(last);
    const double* x = &AtomX(first);
    const double* y = &AtomY(first);
    const double* z = &AtomZ(first);
    constexpr std::size_t kMost = 256;
    std::array<std::pair<int, int>, kMost> moved; // place in the range, new cell
    std::size_t count = 0;
    const bool few = ForEachMoved(g.x.data(), g.y.data(), g.z.data(), x, y, z, g.x.size(), [&](std::size_t k) {
        const int cx = CellOnAxis(x[k], g.minX, g.cell, g.nx), cy = CellOnAxis(y[k], g.minY, g.cell, g.ny),
                  cz = CellOnAxis(z[k], g.minZ, g.cell, g.nz);
        if (count == kMost || cx < 0 || cy < 0 || cz < 0)
            return false;
        moved[count++] = {static_cast<int>(k), (cz * g.ny + cy) * g.nx + cx};
        return true;
    });
    if (!few)
        return false;
    for (std::size_t m = 0; m < count; ++m) {
        const auto [k, to] = moved[m];
        const std::size_t i = static_cast<std::size_t>(k);
        g.x[i] = x[k];
        g.y[i] = y[k];
        g.z[i] = z[k];
        const int from = g.binOf[i];
        if (from == to)
            continue;
        int p = g.start[static_cast<std::size_t>(from)];
        while (g.order[static_cast<std::size_t>(p)] != first + k)
            ++p;
        MoveBetweenCells(g, p, from, to);
        g.binOf[i] = to;
    }
    if (count > 0) {
        ++EnergySt().counters.GridMends;
        ++g.version;
    }
    return true;
}

} // namespace

double NonBondReach(double rmax) { return GridCell(rmax); }

int CellNear(double v, double lo, double cell, int cells)
{
    // The floor of the place without the library's call (every list, cross test and mend takes
    // three): a whole number of cells bounds it as it bounds its floor, and below the cells every
    // place up to one outside (and one that is no number) is -1.
    const double c = (v - lo) / cell;
    return c >= cells ? cells : c >= 0 ? static_cast<int>(c) : -1;
}

double CellsAcross(const double ext[3], std::size_t atoms, double cell, double across[3])
{
    const double most = std::max(64.0, 8.0 * static_cast<double>(atoms));
    cell = std::max(cell, std::max({ext[0], ext[1], ext[2]}) / most);
    for (;;) {
        for (int k = 0; k < 3; ++k)
            across[k] = std::floor(ext[k] / cell) + 1;
        if (across[0] * across[1] * across[2] <= most)
            return cell;
        cell *= 2;
    }
}

void StructureChanged() { ++EnergySt().StructGen; }

NonBondGridHold::NonBondGridHold(bool on)
{
    EnergyState& st = EnergySt();
    if (!on || !EngineRoutes().gridHold || st.GridHeld)
        return;
    st.Caches().Grid.checked = false;
    st.GridHeld = held_ = true;
}

namespace {
// The partners of the list in place copied into the fixed table now, where they wait (see
// EnergyState::NbFixedLate): the hold's end does it.
void WriteFixedListLate();
} // namespace

void NonBondGridHold::Release()
{
    if (held_) {
        EnergySt().GridHeld = false;
        WriteFixedListLate();
    }
    held_ = false;
}

void RecheckNonBondGrid() { EnergySt().Caches().Grid.checked = false; }

int EngRow(int atom)
{
    const EnergyState& st = EnergySt();
    if (EngTableReady != 1 || st.KeyFirst == 0)
        return 0;
    const int w = atom - st.KeyFirst + 1;
    if (w < 1 || w > st.KeyCount || !EngTable.InBounds(w, 0, 0) || static_cast<int>(EngTable(w, 0, 0)) != atom)
        return 0;
    return w;
}

void BuildEnergyTable(int mol, int first, int count)
{
    EnergyState& st = EnergySt();
    SyncGenerationCaches();
    RecheckNonBondGrid();
    EngTableReady = 0;
    if (mol == 0 && first > 0)
        mol = MolOfRange(first, count);
    const int molIdx = std::clamp(mol, 0, 3);
    if (first == 0 || count == 0 || count > MaxEngAtoms) {
        st.KeyMol = st.KeyFirst = st.KeyCount = st.KeyGen = 0;
        if (EngTable.size() > 0)
            EngTable(0, 0, 0) = 0;
        MolEngReady(molIdx) = Nay;
        return;
    }
    if (st.KeyMol == mol && st.KeyFirst == first && st.KeyCount == count && st.KeyGen == st.StructGen &&
        EngTable.InBounds(count, MaxLig, 4)) {
        EngTableReady = 1;
        return;
    }
    EngTable.ReDim(0, count, 0, MaxLig, 0, 4);
    EngCharge.ReDim(0, count);
    EngTable(0, 0, 0) = first;
    st.KeyMol = mol;
    st.KeyFirst = first;
    st.KeyCount = count;
    st.KeyGen = st.StructGen;
    st.NbOwner = 0;
    st.Caches().ExclOwner = 0;
    SetGeomCodes(0);

    for (int w = 1; w <= count; ++w) {
        const int a = first + w - 1;
        EngTable(w, 0, 0) = a;
        if (AtomType(a) <= LastHeavyType || IsPartialBondAtom(molIdx, a)) {
            int size = 0;
            for (int cls = -2; cls <= 1; ++cls) {
                size = cls;
                RingSearch(a, size);
                if (size != 0)
                    break;
            }
            EngTable(w, 0, 3) = size;
        }
        const bool lone = IsLone(a);
        for (int s = 1; s <= MaxLig; ++s) {
            const int p = Ligand(a, s);
            EngTable(w, s, 0) = p;
            if (p == 0)
                continue;
            if (lone) {
                double q = 0;
                LpCharge(p, q, a);
                EngCharge(w) = q;
                if (s == 2 && LigandSlot(Ligand(a, 2), Ligand(a, 1)) == 0) {
                    // Halved once per generation: a second build keeps the halved radius.
                    auto it = st.LpBaseRad.find(a);
                    if (it == st.LpBaseRad.end())
                        it = st.LpBaseRad.emplace(a, AtomRad(1, a)).first;
                    AtomRad(1, a) = it->second * 0.5;
                }
            } else if (EngCharge(w) == 0) {
                double q = 0;
                AtomCharge(first, a, q);
                EngCharge(w) = q;
                PartCharge(a) = q;
            }
            double d = 0, ref = 0, frac = 0;
            int order = 0;
            BondOrdFromDist(a, p, d, ref, frac, order);
            // -1 (too short, already reported by the data alerts) counts as a single bond too.
            if (order <= 0 || order == 6)
                order = 1;
            if (AtomSym(a) == ElemSymbolH || AtomSym(p) == ElemSymbolH || lone || IsLone(p))
                order = 1;
            EngTable(w, 0, 1) = s;
            EngTable(w, s, 1) = order;
            EngTable(w, s, 2) = d;
            if (ENegFlag(p) == 1)
                EngTable(w, 0, 2) += order * (PiSymbol(a) == 2 ? 1 : 2);
        }
    }
    MolEngReady(molIdx) = Yea;
    EngTableReady = 1;
    // A substitution-type centre's direction is decided as soon as its molecule has a table, not
    // at the first sweep: the instruction values it raises choose the bond codes, so every
    // evaluation on this table, inside a sweep or not, before a sweep or after it, sees one bonding
    // and gives one geometry one energy. The sweep's own call then finds it decided and changes
    // nothing. It reads the table's rows over the table's own range.
    if (TSBond.size() > 0 && TSBond.InBounds(3, 0, 0) && TSBond(3, 0, 0) == 1) {
        const int keptFirst = MolRange(1), keptLast = MolRange(2);
        MolRange(1) = first;
        MolRange(2) = first + count - 1;
        TSBondEngData();
        MolRange(1) = keptFirst;
        MolRange(2) = keptLast;
    }
}

void RefreshEnergyTable(int mol, int first, int count)
{
    const int molIdx = std::clamp(mol == 0 && first > 0 ? MolOfRange(first, count) : mol, 0, 3);
    const QString elab = Elaborated(molIdx);
    if (count > MaxEngAtoms || elab == NayStr) {
        BuildEnergyTable(mol, 0, 0);
        return;
    }
    if (EngTableHold == 0 && elab == YeaStr)
        BuildEnergyTable(mol, first, count);
}

namespace {

// A run's totals cleared (level 1 and up); at level 2 a pending "Clear" is done and a minimisation's
// run state reset. Kept apart from the clearing every trial does, which it would only slow.
[[gnu::noinline]] void ResetRunTotals(int& level)
{
    EnergyState& st = EnergySt();
    st.MdveE = st.BondStrainE = st.AngleStrainE = st.StericDipE = st.TorsionE = st.LonePairE = st.OopStrainE = 0;
    st.FaultTold = false;
    if (level == 1)
        return;
    level = 0;
    if (StopReq == StopRequest::Clear) {
        const long rows = std::min<long>(st.KeyCount, EngTable.UBound(1));
        for (long w = 0; w <= rows; ++w) {
            if (EngCharge.InBounds(w))
                EngCharge(w) = 0;
            for (long s = 0; s <= EngTable.UBound(2); ++s)
                for (int f = 0; f <= 3; ++f)
                    EngTable(w, s, f) = 0;
        }
        for (int k = 0; k <= 3; ++k)
            MolEngReady(k) = Nay;
        StopReq = StopRequest::Nay;
        BuildEnergyTable(0, 0, 0);
    }
    if (MinActive != 0) {
        st.AnnealPhases = 0;
        st.MinModeCode = QStringLiteral("N");
        NonBondMol.clear();
        StopReq = StopRequest::Nay;
    }
}

} // namespace

void ResetEnergyTerms(int& level)
{
    EnergyState& st = EnergySt();
    st.AtBondE = st.AtAngleE = st.AtEndAngleE = st.AtStericE = st.AtLonePairE = st.AtLpShareE = 0;
    st.AtContactE = st.AtOopE = st.AtTorsionE = st.AtPiTorsionE = 0;
    // The scratch tables are cleared where they were written since the last clearing: a trial
    // writes its atom's partner counts, and little else writes any of them.
    ModelState::ScratchMarks& marks = ScratchWritten;
    if (marks.nbrTop > 0) {
        const long top = std::min<long>(marks.nbrTop, AtomNbrCache.size());
        if (top > 0) {
            int* counts = &AtomNbrCache(AtomNbrCache.LBound());
            for (long k = 0; k < top; ++k)
                counts[k] = 0;
        }
        marks.nbrTop = 0;
    }
    if (marks.detail) {
        AtomEngDetail.Fill(0);
        marks.detail = false;
    }
    if (marks.meas) {
        MeasDetail.Fill(0);
        marks.meas = false;
    }
    if (marks.sel) {
        SelAtoms.Fill(0);
        marks.sel = false;
    }
    // Every atom evaluation resets at level 0: it must never touch the run state (a user's Stop,
    // the anneal mode) nor a pending "Clear".
    if (level >= 1)
        ResetRunTotals(level);
}

namespace {

void ScanInto(int atom, int first, int last, int& near, std::vector<int>& out)
{
    out.clear();
    near = 0;
    const double cut = NbCutoff(atom);
    for (int j = first; j <= last; ++j)
        if (j != atom)
            TestPartner(atom, j, cut, out, near);
}

// The grid of the range, checked against the coordinates (mended or made again where they differ)
// unless a hold has checked it already.
const NonBondGrid& ReadyGrid(int first, int last)
{
    SyncGenerationCaches();
    const EnergyState& st = EnergySt();
    NonBondGrid& g = EnergySt().Caches().Grid;
    const bool trusted = st.GridHeld && g.checked && g.first == first && g.last == last && !g.x.empty() &&
                         g.reach == GridCell(g.rmax);
    if (!trusted && !MendGrid(g, first, last) && !GridCurrent(g, first, last))
        MakeGrid(g, first, last);
    g.checked = true;
    return g;
}

// The two tests of TestPartner for one atom, read from the grid's copies of the range's
// coordinates (the grid is current, so the distance is the very one the scan would take): the same
// expressions in the same order, without two calls and a dozen checked reads per partner. Whether
// an atom is kept, or raises the flag, is decided by its distance alone, so the order the cells are
// read in cannot change either: the kept atoms are put in the scan's order at the end.
struct PairRule {
    int atom = 0, first = 0;
    double ax = 0, ay = 0, az = 0, reach2 = 0, cut = 0, radA = 0, covF = 0, tolF = 0, unit = 0, band = 0;
    bool deloc = false;
    // The settings and the grid's tables are read once, through plain numbers and pointers: no
    // test changes them, and the list's growth cannot move the tables. The range's radii lie side
    // by side in their table (its last one read checked).
    const double *gx = nullptr, *gy = nullptr, *gz = nullptr, *rad = nullptr;

    // cutoff: NbCutoff's value for the atom, which its caller may know already.
    PairRule(const NonBondGrid& g, int a, double x, double y, double z, int first_, int last, double cutoff)
        : atom(a), first(first_), ax(x), ay(y), az(z), reach2(g.reach * g.reach), cut(cutoff),
          radA(AtomRad(1, a)), covF(1.0 + CovRadAdj), tolF(1.0 + BondTol), unit(UnitToAng), band(VdwBound),
          deloc(DelocDetect == DelocMode::Yea), gx(g.x.data()), gy(g.y.data()), gz(g.z.data())
    {
        AtomRad(1, last);
        rad = &AtomRad(1, first);
    }

    // Beyond: out of reach (or the atom itself), no margin taken; Out: within reach, neither
    // listed nor near.
    enum Outcome { Beyond = -1, Out = 0, Listed = 1, Near = 2, OnSpot = 4 };
    // The outcome for atom j, with (where it lies within reach) how far its distance lies from
    // the nearest bound either test draws, in Angstrom: an atom just beyond the list's bound
    // matters as much as one just within it.
    template <bool kMargin>
    int Test(int j, double& margin) const
    {
        const std::size_t i = static_cast<std::size_t>(j - first);
        const double dx = ax - gx[i], dy = ay - gy[i], dz = az - gz[i];
        const double d2 = dx * dx + dy * dy + dz * dz;
        if (!(d2 <= reach2) || j == atom)
            return Beyond;
        const double d = std::sqrt(d2) * unit;
        if (d == 0.0)
            return OnSpot;
        return Judge<kMargin>(d, rad[i], margin);
    }
    // The outcome for a partner of radius radJ at distance d.
    template <bool kMargin>
    int Judge(double d, double radJ, double& margin) const
    {
        double m = covF * (radA + radJ) + 0.0001;
        if (deloc)
            m = m * tolF;
        int outcome = Out;
        if (m < d && d <= m + band)
            outcome |= Near;
        if (d <= cut + radJ)
            outcome |= Listed;
        if constexpr (kMargin)
            margin = std::min({std::abs(d - m), std::abs(d - (m + band)), std::abs(d - (cut + radJ))});
        return outcome;
    }
};

// Words of the bit room a list is put in order in (ranges up to 4096 atoms).
constexpr std::size_t kListBitWords = 64;

// The list of the atom from a current grid, reading nothing but the grid, the coordinates, radii
// and settings; false (nothing decided) where two atoms lie on one spot and onSpot may not meet
// them as the plain test does. With kKeep, the atoms that raised the flag go to nearBy and the
// least margin of a pair within reach to slack (-1 where one is no number or on the atom's spot).
// The atom stands at (ax, ay, az): its own coordinates, or a scan step's copy of them.
// The atom's cutoff (NbCutoff's value) comes with it.
template <bool kKeep>
bool GridQueryOf(const NonBondGrid& g, int atom, double ax, double ay, double az, int first, int last, double cut,
                 int& near, std::vector<int>& out, bool onSpot, std::vector<int>* nearBy = nullptr,
                 double* slack = nullptr)
{
    out.clear();
    near = 0;
    if constexpr (kKeep) {
        nearBy->clear();
        *slack = std::numeric_limits<double>::infinity();
    }
    if (g.x.empty())
        return true;
    // An atom far outside the range, or one that is no number, looks from the nearest edge (its
    // distances then admit no partner anyway).
    const PairRule rule(g, atom, ax, ay, az, first, last, cut);
    const int cx = CellNear(rule.ax, g.minX, g.cell, g.nx), cy = CellNear(rule.ay, g.minY, g.cell, g.ny),
              cz = CellNear(rule.az, g.minZ, g.cell, g.nz);
    const int* order = g.order.data();
    // The kept atoms are put in the scan's order by one bit each over the range, read out in
    // turn: no sort. A range too long for the room is sorted instead.
    const std::size_t words = (g.x.size() + 63) / 64;
    std::array<std::uint64_t, kListBitWords> bits;
    const bool byBits = words <= bits.size() && g.first == first;
    if (byBits)
        std::fill_n(bits.begin(), words, 0);
    for (int z = std::max(0, cz - 1); z <= std::min(g.nz - 1, cz + 1); ++z)
        for (int y = std::max(0, cy - 1); y <= std::min(g.ny - 1, cy + 1); ++y) {
            const std::size_t row = static_cast<std::size_t>(z * g.ny + y) * g.nx;
            const std::size_t c0 = row + static_cast<std::size_t>(std::max(0, cx - 1));
            const std::size_t c1 = row + static_cast<std::size_t>(std::min(g.nx - 1, cx + 1));
            // Cells of one row follow each other in the order.
            const int k1 = g.start[c1 + 1];
            for (int k = g.start[c0]; k < k1; ++k) {
                const int j = order[k];
                double margin = 0;
                int outcome = rule.Test<kKeep>(j, margin);
                if (outcome == PairRule::Beyond || (!kKeep && outcome == PairRule::Out))
                    continue;
                if (outcome == PairRule::OnSpot) {
                    if (!onSpot)
                        return false;
                    // Two atoms on one spot are met as the plain test meets them.
                    double d = 0;
                    AtomDist(atom, j, d);
                    outcome = rule.Judge<false>(d, rule.rad[static_cast<std::size_t>(j - first)], margin);
                    margin = -1;
                }
                if (outcome & PairRule::Near)
                    near = 1;
                if (outcome & PairRule::Listed) {
                    if (byBits) {
                        const std::size_t i = static_cast<std::size_t>(j - first);
                        bits[i >> 6] |= std::uint64_t{1} << (i & 63);
                    } else
                        out.push_back(j);
                }
                if constexpr (kKeep) {
                    if (outcome & PairRule::Near)
                        nearBy->push_back(j);
                    if (!(margin >= 0))
                        *slack = -1;
                    else if (*slack >= 0)
                        *slack = std::min(*slack, margin);
                }
            }
        }
    if (!byBits) {
        std::sort(out.begin(), out.end());
        return true;
    }
    for (std::size_t w = 0; w < words; ++w)
        for (std::uint64_t b = bits[w]; b != 0; b &= b - 1)
            out.push_back(first + static_cast<int>(w * 64 + static_cast<unsigned>(std::countr_zero(b))));
    return true;
}

bool GridQuery(const NonBondGrid& g, int atom, double ax, double ay, double az, int first, int last, int& near,
               std::vector<int>& out, bool onSpot)
{
    return GridQueryOf<false>(g, atom, ax, ay, az, first, last, NbCutoff(atom), near, out, onSpot);
}

void GridInto(int atom, int first, int last, int& near, std::vector<int>& out)
{
    GridQuery(ReadyGrid(first, last), atom, AtomX(atom), AtomY(atom), AtomZ(atom), first, last, near, out, true);
}

// ---- Lists carried between whole evaluation sweeps (see KeptLists) ----

// The settings a carried list was made under: those both tests read, and the grid's reach.
std::array<double, 8> CarrySettings(const NonBondGrid& g)
{
    return {static_cast<double>(MvlriOn), static_cast<double>(NbCutoffAdd), CovRadAdj, BondTol, VdwBound,
            DelocDetect == DelocMode::Yea ? 1.0 : 0.0, UnitToAng, g.reach};
}

bool SameDoubles(const std::vector<double>& a, const double* b, std::size_t n)
{
    return a.size() == n && (n == 0 || std::memcmp(a.data(), b, n * sizeof(double)) == 0);
}

// The same for a few of a known number, compared in line bit for bit as memcmp would (every row
// of a sweep compares them): the differences of all are gathered, so no call nor loop remains.
template <std::size_t N>
bool SameDoubles(const std::vector<double>& a, const std::array<double, N>& b)
{
    if (a.size() != N)
        return false;
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i < N; ++i)
        differ |= std::bit_cast<std::uint64_t>(a[i]) ^ std::bit_cast<std::uint64_t>(b[i]);
    return differ == 0;
}

// The close-contact bound of two atoms of radius rmax, as the pair test draws it.
double ContactBound(double rmax)
{
    double m = (1.0 + CovRadAdj) * (rmax + rmax) + 0.0001;
    if (DelocDetect == DelocMode::Yea)
        m = m * (1.0 + BondTol);
    return m;
}

// The farthest distance (Angstrom) at which either test can accept a pair of the range.
double FarthestTest(int first, int last, double rmax)
{
    double far = 0;
    for (int a = first; a <= last; ++a)
        far = std::max(far, NbCutoff(a) + rmax);
    return std::max(far, ContactBound(rmax) + VdwBound);
}

// No less than FarthestTest, without visiting the atoms: no atom's cutoff exceeds a lone pair's at
// the largest radius of the range (each rounded sum is no smaller where its terms are no smaller).
double FarthestBound(double radMax, double rmax)
{
    static_assert(halvex::kLoneGapLone >= halvex::kStericGap);
    return std::max(NonBondCutoff(true, radMax, MvlriOn, NbCutoffAdd) + rmax, ContactBound(rmax) + VdwBound);
}

// The most the distance between two of the moved atoms can differ from what it was (coordinate
// units), where they all moved as one body: the body's turn is read from three of them spread
// apart, and every moved atom is checked against it. -1 where they did not move as one body.
double RigidDrift(const KeptLists& k, const double* x, const double* y, const double* z, const std::vector<int>& moved)
{
    if (moved.size() <= 1)
        return 0; // one atom moved: it keeps no distance to another moved atom
    const auto oldAt = [&](int i, double p[3]) {
        p[0] = k.x[static_cast<std::size_t>(i)];
        p[1] = k.y[static_cast<std::size_t>(i)];
        p[2] = k.z[static_cast<std::size_t>(i)];
    };
    const auto newAt = [&](int i, double p[3]) {
        p[0] = x[i];
        p[1] = y[i];
        p[2] = z[i];
    };
    const auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    const auto diff = [](const double* a, const double* b, double* out) {
        for (int c = 0; c < 3; ++c)
            out[c] = a[c] - b[c];
    };
    // Three atoms spread apart: the first, the one farthest from it, the one farthest from their line.
    const int i0 = moved.front();
    double p0[3], p[3], u[3];
    oldAt(i0, p0);
    int i1 = i0, i2 = i0;
    double best = 0;
    for (const int i : moved) {
        oldAt(i, p);
        diff(p, p0, u);
        if (dot(u, u) > best) {
            best = dot(u, u);
            i1 = i;
        }
    }
    double p1[3], e1[3];
    oldAt(i1, p1);
    diff(p1, p0, e1);
    const double len1 = std::sqrt(dot(e1, e1));
    if (!(len1 >= 0.5))
        return -1;
    best = 0;
    for (const int i : moved) {
        oldAt(i, p);
        diff(p, p0, u);
        const double along = dot(u, e1) / len1;
        const double off = dot(u, u) - along * along;
        if (off > best) {
            best = off;
            i2 = i;
        }
    }
    if (!(best >= 0.25))
        return -1;
    // An orthonormal frame on the three atoms, as they were and as they are.
    const auto frame = [&](const auto& at, double f[3][3]) {
        double a[3], b[3], c[3];
        at(i0, a);
        at(i1, b);
        at(i2, c);
        diff(b, a, f[0]);
        const double l0 = std::sqrt(dot(f[0], f[0]));
        for (double& v : f[0])
            v /= l0;
        diff(c, a, f[1]);
        const double along = dot(f[1], f[0]);
        for (int q = 0; q < 3; ++q)
            f[1][q] -= along * f[0][q];
        const double l1 = std::sqrt(dot(f[1], f[1]));
        for (double& v : f[1])
            v /= l1;
        f[2][0] = f[0][1] * f[1][2] - f[0][2] * f[1][1];
        f[2][1] = f[0][2] * f[1][0] - f[0][0] * f[1][2];
        f[2][2] = f[0][0] * f[1][1] - f[0][1] * f[1][0];
    };
    double was[3][3], now[3][3];
    frame(oldAt, was);
    frame(newAt, now);
    double q0[3];
    newAt(i0, q0);
    // The misses are compared squared, their root taken once: the root of the largest square is
    // the largest root. A square past the bound's (widened a little beyond any rounding of the
    // root) stops the walk where the root would have.
    double worst2 = 0, most = 0;
    for (const int i : moved) {
        double o[3], n[3];
        oldAt(i, o);
        newAt(i, n);
        diff(o, p0, u);
        double v[3];
        diff(n, q0, v);
        const double c0 = dot(u, was[0]), c1 = dot(u, was[1]), c2 = dot(u, was[2]);
        double miss2 = 0;
        for (int q = 0; q < 3; ++q) {
            const double r = v[q] - (c0 * now[0][q] + c1 * now[1][q] + c2 * now[2][q]);
            miss2 += r * r;
        }
        if (!(miss2 <= 1.01e-18))
            return -1;
        worst2 = std::max(worst2, miss2);
        for (int q = 0; q < 3; ++q)
            most = std::max({most, std::abs(o[q]), std::abs(n[q])});
    }
    const double worst = std::sqrt(worst2);
    if (!(worst <= 1e-9) || !std::isfinite(most))
        return -1;
    // Twice the largest miss, and far more than the rounding of the frames and the distances can add.
    return 2 * worst + 1e-12 * (1 + most);
}

// The least margin (Angstrom) from every bound of the atom's tests of a pair beyond the grid's
// reach, -1 where it cannot be told: a pair's bounds lie no farther than those of the largest radii
// (each rounded sum no smaller where its terms are no smaller), and the reach is judged from
// distances rounded a little.
double CrossBeyond(const KeptLists& k, const NonBondGrid& g, double cut)
{
    const double unit = UnitToAng, covF = 1.0 + CovRadAdj, tolF = 1.0 + BondTol;
    const double rm = std::max(g.rmax, k.radMax);
    if (!(covF > 0) || !(tolF > 0) || !(rm >= 0))
        return -1;
    const double m = ContactBound(rm);
    const double far = std::max({cut + rm, m, m + VdwBound});
    const double room = g.reach * unit * (1 - 1e-9) - far * (1 + 1e-9) - 1e-9;
    return room > 0 ? room : -1;
}

// The atom's cutoff, worked out once while its row is kept: the row is made anew whenever the
// radii, the structure or the settings the cutoff reads differ, as its list would not hold then
// either.
double RowCut(KeptLists::Row& r, int atom)
{
    if (!r.cutKnown) {
        r.cut = NbCutoff(atom);
        r.cutKnown = true;
    }
    return r.cut;
}

// A row's list carried from the last sweep: the pairs on its own side kept, those across the
// sides tested afresh. False (out undecided) where it must be gathered afresh.
bool CarryList(KeptLists& k, const NonBondGrid& g, int atom, int& near, std::vector<int>& out, std::vector<int>& fresh,
               std::vector<int>& nearNew)
{
    const std::size_t i = static_cast<std::size_t>(atom - k.first);
    KeptLists::Row& r = k.rows[i];
    const char side = k.moved[i];
    const double drifted = r.drifted + (side != 0 ? k.drift : 0.0);
    if (!k.carry || r.sweep != k.sweep - 1 || !(r.slack > drifted) || drifted > k.cap)
        return false;
    // Under the sides of the last sweep, a pair across them is a moved atom and a still one: its
    // distance has changed by no more than the moved atom's step. While every such pair lay
    // farther from each bound than the steps taken since it was measured, none has crossed one.
    r.crossSkipped = false;
    if (EngineRoutes().crossKeep && r.sides == k.sides && r.crossRoom > 0) {
        const double used = r.crossUsed + (side != 0 ? k.step[i] : k.stepMax);
        if (used * (1 + 1e-9) + 1e-9 < r.crossRoom) {
            out = r.list;
            near = r.nearBy.empty() ? 0 : 1;
            r.crossUsed = used;
            r.crossSkipped = true;
            r.drifted = drifted;
            r.sweep = k.sweep;
            return true;
        }
    }
    // The other side within reach, tested as a gather tests it (most rows have none of it in
    // their cells: the rule is set up only for one that has).
    fresh.clear();
    nearNew.clear();
    double slack = r.slack;
    const int other = side != 0 ? 0 : 1;
    const std::vector<int>& start = k.cellStart[other];
    const std::vector<int>& atoms = k.cellAtoms[other];
    const int cx = CellNear(AtomX(atom), g.minX, g.cell, g.nx), cy = CellNear(AtomY(atom), g.minY, g.cell, g.ny),
              cz = CellNear(AtomZ(atom), g.minZ, g.cell, g.nz);
    std::optional<PairRule> rule;
    double crossRoom = CrossBeyond(k, g, RowCut(r, atom));
    for (int cz1 = std::max(0, cz - 1); cz1 <= std::min(g.nz - 1, cz + 1); ++cz1)
        for (int cy1 = std::max(0, cy - 1); cy1 <= std::min(g.ny - 1, cy + 1); ++cy1) {
            const std::size_t row = static_cast<std::size_t>(cz1 * g.ny + cy1) * g.nx;
            const std::size_t c0 = row + static_cast<std::size_t>(std::max(0, cx - 1));
            const std::size_t c1 = row + static_cast<std::size_t>(std::min(g.nx - 1, cx + 1));
            for (int q = start[c0]; q < start[c1 + 1]; ++q) {
                if (!rule)
                    rule.emplace(g, atom, AtomX(atom), AtomY(atom), AtomZ(atom), k.first, k.last, RowCut(r, atom));
                const int j = atoms[static_cast<std::size_t>(q)];
                double margin = 0;
                const int outcome = rule->Test<true>(j, margin);
                if (outcome == PairRule::Beyond)
                    continue;
                if (outcome == PairRule::OnSpot || !(margin >= 0))
                    return false;
                slack = std::min(slack, margin);
                crossRoom = std::min(crossRoom, margin);
                if (outcome & PairRule::Near)
                    nearNew.push_back(j);
                if (outcome & PairRule::Listed)
                    fresh.push_back(j);
            }
        }
    // The pairs on its own side, in the list's order, with the fresh ones merged in. Carried under
    // the same sides with none found afresh, it holds no other.
    std::size_t dropped = 0;
    if (r.sides != k.sides || !r.crossFree) {
        const auto otherSide = [&](int j) { return k.moved[static_cast<std::size_t>(j - k.first)] != side; };
        dropped = std::erase_if(r.list, otherSide);
        std::erase_if(r.nearBy, otherSide);
    }
    if (dropped != 0 || !fresh.empty())
        r.sameSince = k.sweep;
    r.sides = k.sides;
    r.crossFree = fresh.empty() && nearNew.empty();
    if (!fresh.empty()) {
        std::sort(fresh.begin(), fresh.end());
        out.clear();
        std::merge(r.list.begin(), r.list.end(), fresh.begin(), fresh.end(), std::back_inserter(out));
        r.list = out;
    } else {
        out = r.list;
    }
    r.nearBy.insert(r.nearBy.end(), nearNew.begin(), nearNew.end());
    near = r.nearBy.empty() ? 0 : 1;
    r.crossRoom = crossRoom;
    r.crossUsed = 0;
    r.slack = slack;
    r.drifted = drifted;
    r.sweep = k.sweep;
    return true;
}

// Whether the grid the whole evaluation sweep began with is still the grid ReadyGrid would give:
// still checked, of this generation, with the settings the carried lists were made for. Whatever
// asked for it to be checked again (a table built again may halve a radius, an upset may move an
// atom) ends the carrying and keeping for the rest of the sweep.
bool KeptGridCurrent(const EnergyState& st, const KeptLists& k)
{
    const NonBondGrid& g = st.Caches().Grid;
    const std::array<double, 8> settings = CarrySettings(g);
    return g.checked && st.Caches().CacheGen == st.StructGen && g.version == k.gridVersion &&
           SameDoubles(k.settings, settings);
}

// The list of the atom in a whole evaluation sweep whose grid is current: carried from the last
// sweep where it can be (true), else gathered afresh (false); either way kept for the next. Writes
// only the atom's own row of the kept lists and the room given, so the rows of one sweep may be
// gathered side by side.
bool CarryOrGather(KeptLists& k, const NonBondGrid& g, int atom, int& near, std::vector<int>& out,
                   std::vector<int>& fresh, std::vector<int>& nearNew)
{
    if (CarryList(k, g, atom, near, out, fresh, nearNew))
        return true;
    KeptLists::Row& r = k.rows[static_cast<std::size_t>(atom - k.first)];
    GridQueryOf<true>(g, atom, AtomX(atom), AtomY(atom), AtomZ(atom), k.first, k.last, RowCut(r, atom), near, out, true,
                      &r.nearBy, &r.slack);
    r.list = out;
    r.drifted = 0;
    r.sweep = k.sweep;
    r.sides = 0;
    r.crossRoom = -1;
    r.crossSkipped = false;
    r.sameSince = k.sweep;
    return false;
}

bool KeepsListsFor(const EnergyState& st, const KeptLists& k, int atom, int first, int last)
{
    return k.active && st.GridHeld && k.first == first && k.last == last && atom >= first && atom <= last;
}

// The list of the atom in a whole evaluation sweep: carried from the last sweep where it can be,
// else gathered afresh and kept for the next. False where neither serves (no sweep carries lists,
// or atoms moved while it ran).
bool KeptGather(int atom, int first, int last, int& near, std::vector<int>& out)
{
    EnergyState& st = EnergySt();
    KeptLists& k = st.Caches().Kept;
    if (!KeepsListsFor(st, k, atom, first, last))
        return false;
    if (!KeptGridCurrent(st, k)) {
        k.active = false;
        return false;
    }
    if (CarryOrGather(k, st.Caches().Grid, atom, near, out, k.fresh, k.nearNew)) {
        ++st.counters.ListsCarried;
        if (k.rows[static_cast<std::size_t>(atom - k.first)].crossSkipped)
            ++st.counters.ListsCrossKept;
    }
    return true;
}

} // namespace

void BeginKeptLists(int first, int last)
{
    EnergyState& st = EnergySt();
    KeptLists& k = st.Caches().Kept;
    k.active = k.carry = false;
    ++k.sweep;
    if (!EngineRoutes().listCarry || !EngineRoutes().grid || !st.GridHeld || EngTableReady != 1 || last < first) {
        k.x.clear();
        return;
    }
    const NonBondGrid& g = ReadyGrid(first, last);
    const std::size_t n = static_cast<std::size_t>(last - first + 1);
    AtomX(last);
    AtomY(last);
    AtomZ(last);
    AtomRad(1, last);
    const double *x = &AtomX(first), *y = &AtomY(first), *z = &AtomZ(first), *rad = &AtomRad(1, first);
    const std::array<double, 8> settings = CarrySettings(g);
    const bool same = k.first == first && k.last == last && k.gen == st.StructGen && k.x.size() == n &&
                      k.rows.size() == n && SameDoubles(k.settings, settings) &&
                      SameDoubles(k.rad, rad, n);
    k.movedBefore.swap(k.moved);
    k.moved.assign(n, 0);
    k.step.assign(n, 0.0);
    k.stepMax = 0;
    std::vector<int>& moved = k.movedRoom;
    moved.clear();
    if (same) {
        const double unit = UnitToAng;
        ForEachMoved(k.x.data(), k.y.data(), k.z.data(), x, y, z, n, [&](std::size_t i) {
            k.moved[i] = 1;
            moved.push_back(static_cast<int>(i));
            const double dx = x[i] - k.x[i], dy = y[i] - k.y[i], dz = z[i] - k.z[i];
            k.step[i] = std::sqrt(dx * dx + dy * dy + dz * dz) * unit;
            // A step that is no number stands for one too far to know.
            k.stepMax = std::isnan(k.step[i]) ? k.step[i] : std::max(k.stepMax, k.step[i]);
            return true;
        });
        const double drift = RigidDrift(k, x, y, z, moved);
        // The most a row's pairs may drift before its list is gathered afresh, far inside the room
        // between the grid's reach and the farthest either test accepts: a pair beyond reach when
        // its list was gathered stays beyond every bound while its drift is no larger.
        k.cap = 1e-7 * unit;
        k.drift = drift * unit * (1 + 1e-9);
        const auto roomFor = [&](double far) { return (g.reach * unit - 2 * k.cap) > far * (1 + 1e-9) + 1e-9; };
        k.carry = g.binned && drift >= 0 && unit > 0 && std::isfinite(unit) && k.drift <= k.cap &&
                  (roomFor(FarthestBound(k.radMax, g.rmax)) || roomFor(FarthestTest(first, last, g.rmax)));
    } else {
        k.rows.assign(n, KeptLists::Row());
    }
    if (!same || k.moved != k.movedBefore)
        ++k.sides;
    k.first = first;
    k.last = last;
    k.gen = st.StructGen;
    k.settings.assign(settings.begin(), settings.end());
    if (same) {
        // Only the moved atoms differ from the copies, and the radii are the same bits.
        for (const int i : moved) {
            const std::size_t at = static_cast<std::size_t>(i);
            k.x[at] = x[at];
            k.y[at] = y[at];
            k.z[at] = z[at];
        }
    } else {
        k.x.assign(x, x + n);
        k.y.assign(y, y + n);
        k.z.assign(z, z + n);
        // The radii stay as they are while the range stays the same.
        k.radMax = 0;
        for (std::size_t i = 0; i < n; ++i)
            k.radMax = std::max(k.radMax, rad[i]);
        k.rad.assign(rad, rad + n);
    }
    if (k.carry) {
        // Each side's atoms by the grid's cells.
        // Both sides are counted and placed in one pass over the range each: the room of the next
        // place of side 1's cells follows side 0's in fillRoom.
        const std::size_t ncell = static_cast<std::size_t>(g.nx) * g.ny * g.nz;
        int* start[2];
        for (int side = 0; side < 2; ++side) {
            k.cellStart[side].assign(ncell + 1, 0);
            start[side] = k.cellStart[side].data();
        }
        const char* side = k.moved.data();
        const int* bin = g.binOf.data();
        for (std::size_t i = 0; i < n; ++i)
            ++start[side[i] != 0][static_cast<std::size_t>(bin[i]) + 1];
        std::vector<int>& fill = k.fillRoom;
        fill.resize(2 * ncell);
        int* next[2] = {fill.data(), fill.data() + ncell};
        for (int s = 0; s < 2; ++s) {
            for (std::size_t c = 1; c <= ncell; ++c)
                start[s][c] += start[s][c - 1];
            k.cellAtoms[s].resize(static_cast<std::size_t>(start[s][ncell]));
            std::copy_n(start[s], ncell, next[s]);
        }
        int* atoms[2] = {k.cellAtoms[0].data(), k.cellAtoms[1].data()};
        for (std::size_t i = 0; i < n; ++i) {
            const int s = side[i] != 0;
            atoms[s][next[s][static_cast<std::size_t>(bin[i])]++] = first + static_cast<int>(i);
        }
    }
    k.gridVersion = g.version;
    k.active = true;
}

void EndKeptLists() { EnergySt().Caches().Kept.active = false; }

namespace {

// The fixed table's partners: the first 100 of the list in place, those past it cleared (its
// places lie side by side, so they are written at once).
void WriteFixedList(const EnergyState& st)
{
    const int kept = std::min<int>(static_cast<int>(st.NbList.size()), NonBondDim - 1);
    int* at = &NonBondAtoms(0);
    std::copy_n(st.NbList.begin(), kept, at + 1);
    std::fill(at + 1 + kept, at + NonBondDim, 0);
}

// The list made (or adopted) for the atom becomes the one in place, with its fixed table.
void PutList(EnergyState& st, int atom, int first, int last, int& near)
{
    st.NbOwner = atom;
    ++st.NbListsMade;
    st.NbFirst = first;
    st.NbLast = last;
    near = st.NbNear;
    // The fixed table keeps its first 100 partners for its other readers; the list itself grows.
    if (!NonBondAtoms.InBounds(NonBondDim))
        NonBondAtoms.ReDim(0, NonBondDim);
    NonBondAtoms(0) = atom;
    NonBondAtoms(NonBondDim) = std::min<int>(static_cast<int>(st.NbList.size()), NonBondDim - 1);
    st.NbFixedLate = st.GridHeld ? atom : 0;
    if (st.NbFixedLate == 0)
        WriteFixedList(st);
}

void WriteFixedListLate()
{
    EnergyState& st = EnergySt();
    const int atom = st.NbFixedLate;
    if (atom == 0)
        return;
    st.NbFixedLate = 0;
    // The list in place is still that atom's (each list put in place says whose partners wait);
    // a table emptied or made again since is left as it is.
    if (NonBondAtoms.InBounds(NonBondDim) && NonBondAtoms.LBound() == 0 && NonBondAtoms(0) == atom)
        WriteFixedList(st);
}

} // namespace

std::vector<int> NonBondScan(int atom, int first, int last, int& near)
{
    std::vector<int> out;
    ScanInto(atom, first, last, near, out);
    return out;
}

std::vector<int> NonBondFromGrid(int atom, int first, int last, int& near)
{
    std::vector<int> out;
    GridInto(atom, first, last, near, out);
    return out;
}

void NonBondList(int atom, int first, int last, int& near)
{
    EnergyState& st = EnergySt();
    if (st.NbOwner == atom && atom != 0 && NonBondAtoms.InBounds(0) && NonBondAtoms(0) == atom &&
        st.NbFirst == first && st.NbLast == last) {
        // The kept list of a moved atom comes with its own close-contact flag.
        near = st.NbNear;
        return;
    }
    if (EngineRoutes().grid) {
        if (!KeptGather(atom, first, last, st.NbNear, st.NbList))
            GridInto(atom, first, last, st.NbNear, st.NbList);
    } else
        ScanInto(atom, first, last, st.NbNear, st.NbList);
    PutList(st, atom, first, last, near);
}

bool ListsAhead(int first, int last)
{
    if (!EngineRoutes().grid)
        return false;
    ReadyGrid(first, last);
    return true;
}

bool KeptListsAhead(int first, int last)
{
    const EnergyState& st = EnergySt();
    return KeepsListsFor(st, st.Caches().Kept, first, first, last) && KeptGridCurrent(st, st.Caches().Kept);
}

bool NonBondListAhead(int atom, int first, int last, int& near, std::vector<int>& out)
{
    return GridQuery(EnergySt().Caches().Grid, atom, AtomX(atom), AtomY(atom), AtomZ(atom), first, last, near, out, false);
}

bool NonBondListAheadKept(int atom, int first, int last, int& near, std::vector<int>& out, ListRoom& room,
                          bool& carried)
{
    EnergyState& st = EnergySt();
    carried = false;
    if (atom < first || atom > last || st.Caches().Kept.first != first || st.Caches().Kept.last != last)
        return NonBondListAhead(atom, first, last, near, out);
    carried = CarryOrGather(st.Caches().Kept, st.Caches().Grid, atom, near, out, room.fresh, room.nearNew);
    return true;
}

bool NonBondListAt(const NonBondGrid& g, int atom, double ax, double ay, double az, int first, int last, int& near,
                   std::vector<int>& out)
{
    return GridQuery(g, atom, ax, ay, az, first, last, near, out, false);
}

bool NonBondListAdopted(int atom, int first, int last, std::vector<int>& list, int listNear, int& near)
{
    EnergyState& st = EnergySt();
    if (st.NbOwner == atom && atom != 0 && NonBondAtoms.InBounds(0) && NonBondAtoms(0) == atom &&
        st.NbFirst == first && st.NbLast == last) {
        near = st.NbNear;
        return false;
    }
    st.NbList.swap(list);
    st.NbNear = listNear;
    PutList(st, atom, first, last, near);
    return true;
}

const std::vector<int>& NonBondAtomsList() { return EnergySt().NbList; }

bool KeptListInPlace(int atom, long& sweep, long& since)
{
    const EnergyState& st = EnergySt();
    const KeptLists& k = st.Caches().Kept;
    // The list in place was put there for the atom over the kept range, which a sweep keeping its
    // lists gathers only from its kept row (a list put there otherwise ends the keeping).
    if (st.NbOwner != atom || !KeepsListsFor(st, k, atom, st.NbFirst, st.NbLast))
        return false;
    const KeptLists::Row& r = k.rows[static_cast<std::size_t>(atom - k.first)];
    if (r.sweep != k.sweep)
        return false;
    sweep = k.sweep;
    since = r.sameSince;
    return true;
}

void RefreshNonBond(int atom)
{
    int sel = 0, first = 0, last = 0;
    QString name;
    RunMolecule(sel, name, first, last, atom);
    if (EngTableReady != 1)
        return;
    const int saved = NbCutoffAdd;
    NbCutoffAdd = 0;
    EnergySt().NbOwner = 0;
    int near = 0;
    NonBondList(atom, first, last, near);
    NbCutoffAdd = saved;
    NonBondMol = name;
}

} // namespace qb
