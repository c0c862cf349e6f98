// The connectivity scan: bonds from distances, with its counts, erasures and repairs, and the
// clean-up of the partner table. The scan is written once, per pair, and driven two ways: over
// every pair of a molecule (the reference) and over a neighbour grid whose cells are as wide as
// the longest bond any two atoms of the molecule can form, which visits the same pairs that can
// bond in the same order and so gives exactly the same table in time linear in the atom count.
#include "analysis/Connectivity.h"
#include "analysis/AnalysisState.h"

#include "analysis/BondWindows.h"
#include "analysis/Measure.h"
#include "construct/BondLength.h"
#include "app/Erase.h"
#include "model/Globals.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qb {

namespace {

inline bool InSet(const QString& sym, const QString& set) { return set.contains(sym); }

double PiLen(int status) { return PiLenFac(std::clamp<long>(status, 1, PiLenFac.UBound())); }

// True when the partner table must grow for another partner of this row.
bool RowNeedsRoom(int atom) { return MaxLig >= 2 && Ligand(atom, MaxLig - 1) != 0; }

void AddPartner(int atom, int partner)
{
    for (int s = 1; s <= MaxLig; ++s) {
        const int l = Ligand(atom, s);
        if (l == partner)
            return;
        if (l == 0) {
            Ligand(atom, s) = partner;
            return;
        }
    }
}

struct ScanContext {
    int passNo = 0;     // pass number given on entry
    int repair = 1;     // hydrogen-length repair allowed
    double longFac = 1; // long-bond factor
    int count = 0;      // hydrogen-class atoms found too close
    bool moved = false; // the last pair moved atoms (hydrogen repair)
};

enum class PairEnd { Next, EndScan };

// One pair (i, j > i) of the scan: everything the scan does for it.
PairEnd ScanPair(int i, int j, ScanContext& cx)
{
    cx.moved = false;
    if (AtomSym(i).isEmpty()) {
        DelAtom(i);
        return PairEnd::EndScan;
    }
    if (AtomSym(j).isEmpty()) {
        DelAtom(j);
        return PairEnd::Next;
    }
    bool provisional = false;
    if (AtomRad(1, j) == 0.0) {
        if (!InSet(AtomSym(j), LoneSyms)) {
            DelAtom(j);
            return PairEnd::Next;
        }
        AtomRad(1, j) = (AtomSym(j) == LonePairSym ? 0.33 : 0.25) * AtomRad(1, i);
        provisional = true;
    }
    double d3long = 0, d3short = 0, dmin = 0, dmax = 0, d = 0;
    BondOrdBounds(3, i, j, d3long, d3short);
    MinBondDist(i, j, dmin);
    MaxBondDist(i, j, dmax); // mode 0: no lone-pair radius rewrite here
    AtomDist(i, j, d);
    if (d >= dmax) {
        if (provisional)
            AtomRad(1, j) = 0.0;
        return PairEnd::Next;
    }
    bool forced = false;
    if (d <= dmin) {
        if (XtalData == 0) {
            if (InSet(AtomSym(i), LoneSyms))
                DelAtom(i);
            DelAtom(j);
            return PairEnd::Next;
        }
        if (XtalData == 1)
            ++NumCoordErr;
        forced = true;
    }
    if (!forced) {
        if (FixHLengths == 1 && cx.repair == 1 && InSet(AtomSym(j), TermSyms)) {
            double d2long = 0, d2short = 0;
            BondOrdBounds(2, i, j, d2long, d2short);
            if (d < d2long + 0.005) {
                ++cx.count;
                if (cx.passNo >= 2) {
                    SetBondLen(i, j, QStringLiteral("1"), 0.97);
                    cx.moved = true;
                }
            }
        }
        if (d < d3short) {
            ++NumCoordErr;
            if (DelTooClose == 1) {
                int victim;
                if (InSet(AtomSym(j), TermSyms))
                    victim = j;
                else if (InSet(AtomSym(i), TermSyms))
                    victim = i;
                else
                    victim = (AtomType(j) > AtomType(i)) ? j : i;
                DelAtom(victim);
                return PairEnd::EndScan;
            }
        }
    }
    if (PiStatus(i) == 0)
        PiStatus(i) = 1;
    if (PiStatus(j) == 0)
        PiStatus(j) = 1;
    const double ln = (AtomRad(1, i) * PiLen(PiStatus(i)) + AtomRad(1, j) * PiLen(PiStatus(j))) * cx.longFac;
    if (d > ln)
        NumBondEnds += 2;
    AddPartner(i, j);
    AddPartner(j, i);
    // Either row reaching its last-but-one slot widens the table, so no row ever overflows.
    if (RowNeedsRoom(i) || RowNeedsRoom(j)) {
        MaxLig += 2;
        GrowLigandTab(0);
    }
    return PairEnd::Next;
}

// After i's partner scan: unbonded atoms are counted, and erased when the option asks for it.
void AfterScan(int i)
{
    NonBondAtoms(NonBondDim) = 0;
    if (AtomType(i) > 0 && Ligand(i, 1) == 0) {
        ++NumUnbonded;
        if (DelUnbonded == 1 && (AtomType(i) < 37 || InSet(AtomSym(i), TermSyms)))
            DelAtom(i);
    }
}

// Common start of both scans; false when there is nothing to scan.
bool BeginScan(ScanContext& cx, int& count)
{
    if (NumAtoms == 0)
        return false;
    cx.repair = (XtalData == 1) ? AutoAdjBonds : 1;
    cx.passNo = count;
    cx.count = 0;
    count = 0;
    NumUnbonded = 0;
    NumCoordErr = 0;
    NumBondEnds = 0;
    for (int a = 1; a <= NumAtoms; ++a)
        for (int s = 0; s <= MaxLig; ++s)
            Ligand(a, s) = 0;
    cx.longFac = 1.0 + CovRadAdjScan / 2.0;
    if (NumMols >= 1)
        SortAtoms(0);
    return true;
}

void EndScan(ScanContext& cx, int& count)
{
    count = cx.count;
    CleanLigandTab(QStringLiteral("DZS"), 1, NumAtoms);
}

// The molecule ranges the scan walks: A, then B when two molecules are loaded. Partners are
// looked for only inside the atom's own molecule.
std::vector<std::pair<int, int>> MoleculeRanges()
{
    std::vector<std::pair<int, int>> r;
    if (NumMols == 2 && LastAtomA >= 1) {
        r.emplace_back(1, LastAtomA);
        r.emplace_back(FirstAtomB, NumAtoms);
    } else {
        r.emplace_back(1, NumAtoms);
    }
    return r;
}

// ---- Neighbour grid ----

struct CellKey {
    std::int64_t x, y, z;
    bool operator==(const CellKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct CellHash {
    size_t operator()(const CellKey& k) const
    {
        return static_cast<size_t>((k.x * 73856093) ^ (k.y * 19349663) ^ (k.z * 83492791));
    }
};

class NeighbourGrid {
public:
    // False when the geometry does not allow a grid (no finite cell size or coordinates).
    bool Build(int lo, int hi)
    {
        lo_ = lo;
        hi_ = hi;
        cells_.clear();
        cellOf_.assign(static_cast<size_t>(hi - lo + 1), CellKey{0, 0, 0});
        if (!(UnitToAng > 0.0) || !std::isfinite(UnitToAng))
            return false;
        double rmax = 0.0;
        for (int a = lo; a <= hi; ++a)
            rmax = std::max(rmax, AtomRad(1, a));
        // The longest bond two atoms of this molecule can form (lone pairs reach at most a third
        // of their partner's radius), a little widened so that rounding never loses a pair.
        const double tol = (DelocDetect == YeaStr) ? std::max(BondTol, 0.0) : 0.0;
        const double cutAng = ((1.0 + std::max(CovRadAdj, 0.0)) * 2.0 * rmax + 0.0001) * (1.0 + tol);
        cutoffAng_ = cutAng;
        cell_ = cutAng / UnitToAng * 1.001 + 1e-9;
        if (!std::isfinite(cell_) || cell_ <= 0.0)
            return false;
        for (int a = lo; a <= hi; ++a) {
            CellKey k;
            if (!KeyOf(a, k))
                return false;
            cellOf_[static_cast<size_t>(a - lo)] = k;
            cells_[k].push_back(a);
        }
        return true;
    }
    double CutoffAng() const { return cutoffAng_; }

    // Atoms after `after` in the 27 cells around atom i, ascending.
    void Near(int i, int after, std::vector<int>& out) const
    {
        out.clear();
        const CellKey c = cellOf_[static_cast<size_t>(i - lo_)];
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy)
                for (std::int64_t dz = -1; dz <= 1; ++dz) {
                    const auto it = cells_.find(CellKey{c.x + dx, c.y + dy, c.z + dz});
                    if (it == cells_.end())
                        continue;
                    for (const int a : it->second)
                        if (a > after)
                            out.push_back(a);
                }
        std::sort(out.begin(), out.end());
    }

    // Moves atom a to the cell of its present position; false when that is impossible.
    bool Rebucket(int a)
    {
        if (a < lo_ || a > hi_)
            return true;
        CellKey k;
        if (!KeyOf(a, k))
            return false;
        CellKey& old = cellOf_[static_cast<size_t>(a - lo_)];
        if (k == old)
            return true;
        auto& v = cells_[old];
        v.erase(std::remove(v.begin(), v.end(), a), v.end());
        cells_[k].push_back(a);
        old = k;
        return true;
    }

private:
    bool KeyOf(int a, CellKey& k) const
    {
        const double fx = std::floor(AtomX(a) / cell_), fy = std::floor(AtomY(a) / cell_),
                     fz = std::floor(AtomZ(a) / cell_);
        constexpr double lim = 1e15;
        if (!std::isfinite(fx) || !std::isfinite(fy) || !std::isfinite(fz) || std::fabs(fx) > lim ||
            std::fabs(fy) > lim || std::fabs(fz) > lim)
            return false;
        k = CellKey{static_cast<std::int64_t>(fx), static_cast<std::int64_t>(fy), static_cast<std::int64_t>(fz)};
        return true;
    }

    int lo_ = 0, hi_ = -1;
    double cell_ = 1.0, cutoffAng_ = 0.0;
    std::unordered_map<CellKey, std::vector<int>, CellHash> cells_;
    std::vector<CellKey> cellOf_;
};

// An atom the scan erases on its first visit from any earlier atom, wherever it lies.
bool ErasedOnVisit(int a)
{
    return AtomSym(a).isEmpty() || (AtomRad(1, a) == 0.0 && !InSet(AtomSym(a), LoneSyms));
}

void ScanRangeAllPairs(int lo, int hi, ScanContext& cx)
{
    for (int i = lo; i <= hi; ++i) {
        for (int j = i + 1; j <= hi; ++j)
            if (ScanPair(i, j, cx) == PairEnd::EndScan)
                break;
        AfterScan(i);
    }
}

// Largest working radius of the range (the grid's cell size follows it).
double MaxRadius(int lo, int hi)
{
    double r = 0;
    for (int a = lo; a <= hi; ++a)
        r = std::max(r, AtomRad(1, a));
    return r;
}

// The grid drive. Besides the pairs that can bond, the scan visits far atoms only for their
// first-visit erasure (empty symbol, or no radius and no lone pair): those are kept in a sorted
// pending list and merged into each atom's visiting order. Every other far pair does nothing in
// the plain scan (its distance is past the longest bond), so leaving it out changes nothing.
// Moved atoms (hydrogen repair) are re-bucketed and the rest of the atom's visit order rebuilt.
void ScanRangeGrid(int lo, int hi, ScanContext& cx)
{
    NeighbourGrid grid;
    if (hi - lo < 1 || !grid.Build(lo, hi)) {
        ScanRangeAllPairs(lo, hi, cx);
        return;
    }
    double builtRadius = MaxRadius(lo, hi);
    std::vector<int> pending;
    for (int a = lo; a <= hi; ++a)
        if (ErasedOnVisit(a))
            pending.push_back(a);

    std::vector<int> near, order;
    const auto buildOrder = [&](int i, int after) {
        grid.Near(i, after, near);
        auto from = std::upper_bound(pending.begin(), pending.end(), after);
        order.clear();
        std::merge(near.begin(), near.end(), from, pending.end(), std::back_inserter(order));
        order.erase(std::unique(order.begin(), order.end()), order.end());
    };

    for (int i = lo; i <= hi; ++i) {
        if (i < hi) {
            buildOrder(i, i);
            if (AtomSym(i).isEmpty()) {
                // The plain scan erases such an atom at its first partner and stops there.
                DelAtom(i);
            } else {
                for (size_t n = 0; n < order.size(); ++n) {
                    const int j = order[n];
                    const bool wasPending = ErasedOnVisit(j);
                    const PairEnd end = ScanPair(i, j, cx);
                    if (wasPending) {
                        const auto it = std::lower_bound(pending.begin(), pending.end(), j);
                        if (it != pending.end() && *it == j && AtomSym(j).isEmpty())
                            pending.erase(it);
                    }
                    if (end == PairEnd::EndScan)
                        break;
                    if (cx.moved) {
                        bool ok = grid.Rebucket(j);
                        for (int s = 1; ok && s <= MaxLig; ++s) {
                            const int l = Ligand(j, s);
                            if (l == 0)
                                break;
                            ok = grid.Rebucket(l);
                        }
                        const double r = MaxRadius(lo, hi);
                        if (!ok || r > builtRadius) {
                            // A reference length gave an atom a larger radius: rebuild the grid.
                            if (!grid.Build(lo, hi)) {
                                for (int jj = j + 1; jj <= hi; ++jj)
                                    if (ScanPair(i, jj, cx) == PairEnd::EndScan)
                                        break;
                                AfterScan(i);
                                ScanRangeAllPairs(i + 1, hi, cx);
                                return;
                            }
                            builtRadius = r;
                        }
                        buildOrder(i, j);
                        n = static_cast<size_t>(-1);
                    }
                }
            }
        }
        AfterScan(i);
    }
}

void RunScan(int& count, bool useGrid)
{
    ScanContext cx;
    if (!BeginScan(cx, count))
        return;
    for (const auto& [lo, hi] : MoleculeRanges()) {
        if (useGrid)
            ScanRangeGrid(lo, hi, cx);
        else
            ScanRangeAllPairs(lo, hi, cx);
    }
    EndScan(cx, count);
}

} // namespace

void ConnectByDist(int /*start*/, int& count) { RunScan(count, true); }

void ConnectByDistAllPairs(int /*start*/, int& count) { RunScan(count, false); }

int PartnerCount(int atom)
{
    int n = 0;
    while (n < MaxLig && Ligand(atom, n + 1) != 0)
        ++n;
    return n;
}

void CleanLigandTab(const QString& mode, int first, int last)
{
    if (XtalData == 1 && NumUnbonded > 0)
        return;
    first = std::max(first, 1);
    last = std::min<int>(last, static_cast<int>(Ligand.UBound(1)));
    const bool del = (mode == QStringLiteral("DZS"));
    const bool packSort = QStringLiteral("DZS").contains(mode);
    int most = 0;
    for (int a = first; a <= last; ++a) {
        if (del) {
            for (int s = 1; s <= MaxLig; ++s) {
                int p = Ligand(a, s);
                if (p == a || (p != 0 && (AtomType(p) == 0 || AtomSym(p).isEmpty()))) {
                    Ligand(a, s) = 0;
                    p = 0;
                }
                for (int t = s + 1; t <= MaxLig; ++t) {
                    const int q = Ligand(a, t);
                    if (q == a || (p != 0 && q == p))
                        Ligand(a, t) = 0;
                }
            }
        }
        if (packSort) {
            int filled = 0;
            for (int s = 1; s <= MaxLig; ++s) {
                const int p = Ligand(a, s);
                if (p == 0)
                    continue;
                ++filled;
                if (s != filled) {
                    Ligand(a, filled) = p;
                    Ligand(a, s) = 0;
                }
            }
            // Exchange sort by ascending type over the filled slots; equal types keep the order
            // this exchange gives them (the partner order is read as a key elsewhere).
            for (int s = 1; s < filled; ++s)
                for (int t = s + 1; t <= filled; ++t)
                    if (AtomType(Ligand(a, s)) > AtomType(Ligand(a, t)))
                        std::swap(Ligand(a, s), Ligand(a, t));
            most = std::max(most, std::min(filled, MaxLig - 1));
        }
        // A yield, not a wait: the pending events run and the clean-up goes on at once (a
        // blocking yield would cost a millisecond per hundred rows of every scan).
        if (a % 100 == 0)
            plat::PauseMs(0);
    }
    if (most >= 1 && most <= LigSlotCap - 2) {
        MaxLig = std::max(most + 2, MinLigSlots);
        if (MaxLig > Ligand.UBound(2))
            GrowLigandTab(0);
    }
}

int LigandSlot(int partner, int atom, int& slot)
{
    slot = 0;
    if (MaxLig < 1)
        return slot;
    for (int s = 1; s <= MaxLig; ++s) {
        const int l = Ligand(atom, s);
        if (l == 0)
            break;
        if (l == partner) {
            slot = s;
            break;
        }
    }
    return slot;
}

int LigandSlot(int partner, int atom)
{
    int slot = 0;
    return LigandSlot(partner, atom, slot);
}

void MakeBondList(plat::VbArray<int>& list)
{
    auto lists = [](int b, int a) { return LigandSlot(a, b) != 0; };
    std::vector<int> out;
    const auto walk = [&](int lo, int hi) {
        for (int a = lo; a <= hi; ++a) {
            for (int s = 1; s <= MaxLig; ++s) {
                const int b = Ligand(a, s);
                if (b == 0)
                    break;
                if (b < a && b >= lo && lists(b, a))
                    continue;
                out.push_back(a);
                out.push_back(b);
            }
        }
    };
    walk(1, LastAtomA);
    const size_t afterA = out.size();
    if (NumMols == 2)
        walk(FirstAtomB, LastAtomB);
    // Sized from the bonds found, with a closing 0 entry.
    list.ReDim(0, static_cast<long>(out.size()) + 1);
    for (size_t k = 0; k < out.size(); ++k)
        list(static_cast<long>(k) + 1) = out[k];
    NumBondsA = static_cast<int>(afterA);
    if (NumMols == 2)
        NumBondsAB = static_cast<int>(out.size());
}

} // namespace qb
