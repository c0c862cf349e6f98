// The connectivity scan: bonds from distances, with its counts, erasures and repairs, and the
// clean-up of the partner table. The scan is written once, per pair, and driven two ways: over
// every pair of a molecule (the reference) and over a neighbour grid whose cells are as wide as
// the longest bond any two atoms of the molecule can form, which visits the same pairs that can
// bond in the same order and so gives exactly the same table in time linear in the atom count.
#include "analysis/Connectivity.h"
#include "analysis/EraseAtoms.h"
#include "analysis/GridCell.h"
#include "analysis/AnalysisState.h"

#include "analysis/BondWindows.h"
#include "analysis/Measure.h"
#include "model/Coords.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qb {

namespace {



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
    bool anyMoved = false;
    bool provisional = false; // a lone pair got a provisional radius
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
        cx.provisional = true;
    }
    // Most pairs lie beyond the longest bond: that test comes first (the window functions are
    // pure, so their order changes nothing).
    double d3long = 0, d3short = 0, dmin = 0, dmax = 0, d = 0;
    MaxBondDist(i, j, dmax); // mode 0: no lone-pair radius rewrite here
    AtomDist(i, j, d);
    if (d >= dmax) {
        if (provisional)
            AtomRad(1, j) = 0.0;
        return PairEnd::Next;
    }
    BondOrdBounds(3, i, j, d3long, d3short);
    MinBondDist(i, j, dmin);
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
                    HooksSt().SetBondLen(i, j, QStringLiteral("1"), 0.97);
                    cx.moved = true;
                    cx.anyMoved = true;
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


// Cells are kept in a dense box when the molecule's cells fill a box of moderate size (the usual
// case): the atoms of all cells in one array ordered by cell, so a lookup is an index and the atoms
// of a cell lie together; an atom moved to another cell (hydrogen repair) is marked gone from its
// place there and listed with its new cell apart. Otherwise the cells are kept in a hash map.
class NeighbourGrid {
public:
    // False when the geometry does not allow a grid (no finite cell size or coordinates).
    bool Build(int lo, int hi)
    {
        lo_ = lo;
        hi_ = hi;
        cells_.clear();
        dense_ = false;
        start_.clear();
        flat_.clear();
        moved_.clear();
        gone_.assign(static_cast<size_t>(hi - lo + 1), 0);
        cellOf_.assign(static_cast<size_t>(hi - lo + 1), CellKey{0, 0, 0});
        if (!(UnitToAng > 0.0) || !std::isfinite(UnitToAng))
            return false;
        double rmax = 0.0;
        for (int a = lo; a <= hi; ++a)
            rmax = std::max(rmax, AtomRad(1, a));
        // The longest bond two atoms of this molecule can form (lone pairs reach at most a third
        // of their partner's radius), a little widened so that rounding never loses a pair.
        const double tol = (DelocDetect == DelocMode::Yea) ? std::max(BondTol, 0.0) : 0.0;
        const double cutAng = ((1.0 + std::max(CovRadAdj, 0.0)) * 2.0 * rmax + 0.0001) * (1.0 + tol);
        cutoffAng_ = cutAng;
        cell_ = cutAng / UnitToAng * 1.001 + 1e-9;
        if (!std::isfinite(cell_) || cell_ <= 0.0)
            return false;
        CellKey kmin{0, 0, 0}, kmax{0, 0, 0};
        for (int a = lo; a <= hi; ++a) {
            CellKey k;
            if (!KeyOf(a, k))
                return false;
            cellOf_[static_cast<size_t>(a - lo)] = k;
            if (a == lo) {
                kmin = kmax = k;
            } else {
                kmin = {std::min(kmin.x, k.x), std::min(kmin.y, k.y), std::min(kmin.z, k.z)};
                kmax = {std::max(kmax.x, k.x), std::max(kmax.y, k.y), std::max(kmax.z, k.z)};
            }
        }
        // One cell of margin on each side, so an atom moved a little stays inside the box.
        origin_ = {kmin.x - 1, kmin.y - 1, kmin.z - 1};
        const double nx = static_cast<double>(kmax.x - kmin.x) + 3, ny = static_cast<double>(kmax.y - kmin.y) + 3,
                     nz = static_cast<double>(kmax.z - kmin.z) + 3;
        const double boxCells = nx * ny * nz;
        if (boxCells <= 8.0 * (hi - lo + 1) + 4096.0) {
            dense_ = true;
            nx_ = static_cast<std::int64_t>(nx);
            ny_ = static_cast<std::int64_t>(ny);
            nz_ = static_cast<std::int64_t>(nz);
            // Counting sort by cell; atoms ascending within each cell.
            start_.assign(static_cast<size_t>(boxCells) + 1, 0);
            for (int a = lo; a <= hi; ++a)
                ++start_[Index(cellOf_[static_cast<size_t>(a - lo)]) + 1];
            for (size_t c = 1; c < start_.size(); ++c)
                start_[c] += start_[c - 1];
            flat_.resize(static_cast<size_t>(hi - lo + 1));
            std::vector<int> fill(start_.begin(), start_.end() - 1);
            for (int a = lo; a <= hi; ++a)
                flat_[static_cast<size_t>(fill[Index(cellOf_[static_cast<size_t>(a - lo)])]++)] = a;
        } else {
            for (int a = lo; a <= hi; ++a)
                cells_[cellOf_[static_cast<size_t>(a - lo)]].push_back(a);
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
                    const CellKey k{c.x + dx, c.y + dy, c.z + dz};
                    if (dense_) {
                        if (!InBox(k))
                            continue;
                        const size_t idx = Index(k);
                        for (int n = start_[idx]; n < start_[idx + 1]; ++n) {
                            const int a = flat_[static_cast<size_t>(n)];
                            if (a > after && !gone_[static_cast<size_t>(a - lo_)])
                                out.push_back(a);
                        }
                        if (!moved_.empty())
                            if (const auto it = moved_.find(idx); it != moved_.end())
                                for (const int a : it->second)
                                    if (a > after)
                                        out.push_back(a);
                    } else if (const auto it = cells_.find(k); it != cells_.end()) {
                        for (const int a : it->second)
                            if (a > after)
                                out.push_back(a);
                    }
                }
        std::sort(out.begin(), out.end());
    }

    // Moves atom a to the cell of its present position; false when that is impossible (the
    // caller then builds the grid afresh).
    bool Rebucket(int a)
    {
        if (a < lo_ || a > hi_)
            return true;
        CellKey k;
        if (!KeyOf(a, k) || (dense_ && !InBox(k)))
            return false;
        CellKey& old = cellOf_[static_cast<size_t>(a - lo_)];
        if (k == old)
            return true;
        if (dense_) {
            if (gone_[static_cast<size_t>(a - lo_)]) {
                auto& v = moved_[Index(old)];
                v.erase(std::remove(v.begin(), v.end(), a), v.end());
            }
            gone_[static_cast<size_t>(a - lo_)] = 1;
            moved_[Index(k)].push_back(a);
        } else {
            auto& v = cells_[old];
            v.erase(std::remove(v.begin(), v.end(), a), v.end());
            cells_[k].push_back(a);
        }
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
    bool InBox(const CellKey& k) const
    {
        return k.x >= origin_.x && k.y >= origin_.y && k.z >= origin_.z && k.x < origin_.x + nx_ &&
               k.y < origin_.y + ny_ && k.z < origin_.z + nz_;
    }
    size_t Index(const CellKey& k) const
    {
        return static_cast<size_t>(((k.x - origin_.x) * ny_ + (k.y - origin_.y)) * nz_ + (k.z - origin_.z));
    }

    int lo_ = 0, hi_ = -1;
    double cell_ = 1.0, cutoffAng_ = 0.0;
    CellKey origin_{0, 0, 0};
    std::int64_t nx_ = 0, ny_ = 0, nz_ = 0;
    bool dense_ = false;
    std::vector<int> start_, flat_;                       // dense: cell offsets and atoms by cell
    std::vector<char> gone_;                              // dense: moved away from its place in flat_
    std::unordered_map<size_t, std::vector<int>> moved_;  // dense: moved atoms by their new cell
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

// ---- Taking the last scan's result ----

// The scan's inputs now, as the record keeps them; false when the scan could not be recorded
// (crystal data, an erased slot or an atom without a radius, which the scan erases or sizes).
bool TakeInputs(ScanRecord& r)
{
    const int n = NumAtoms;
    r.numAtoms = n;
    r.numMols = NumMols;
    r.lastA = LastAtomA;
    r.firstB = FirstAtomB;
    r.lastB = LastAtomB;
    r.ligAtoms = Ligand.UBound(1);
    r.ligSlots = Ligand.UBound(2);
    r.fixH = FixHLengths;
    r.delTooClose = DelTooClose;
    r.delUnbonded = DelUnbonded;
    r.covRadAdj = CovRadAdj;
    r.bondTol = BondTol;
    r.unitToAng = UnitToAng;
    r.delocDetect = DelocText(DelocDetect);
    r.coords.resize(static_cast<size_t>(3 * n));
    r.radii.resize(static_cast<size_t>(n));
    r.types.resize(static_cast<size_t>(n));
    r.syms.resize(static_cast<size_t>(n));
    bool recordable = XtalData == 0 && AtomsErased != Yea;
    const CoordSpans c = Coords(1, n);
    for (int a = 1; a <= n; ++a) {
        const size_t k = static_cast<size_t>(a - 1);
        r.coords[3 * k] = c.x[a];
        r.coords[3 * k + 1] = c.y[a];
        r.coords[3 * k + 2] = c.z[a];
        r.radii[k] = AtomRad(1, a);
        r.types[k] = AtomType(a);
        r.syms[k] = AtomSym(a);
        if (AtomSym(a).isEmpty() || AtomRad(1, a) == 0.0)
            recordable = false;
    }
    return recordable;
}

bool SameInputs(const ScanRecord& a, const ScanRecord& b)
{
    return a.numAtoms == b.numAtoms && a.numMols == b.numMols && a.lastA == b.lastA && a.firstB == b.firstB &&
           a.lastB == b.lastB && a.ligAtoms == b.ligAtoms && a.ligSlots == b.ligSlots &&
           a.fixH == b.fixH && a.delTooClose == b.delTooClose && a.delUnbonded == b.delUnbonded &&
           a.covRadAdj == b.covRadAdj && a.bondTol == b.bondTol && a.unitToAng == b.unitToAng &&
           a.delocDetect == b.delocDetect && a.coords == b.coords && a.radii == b.radii && a.types == b.types &&
           a.syms == b.syms;
}

// True when a scan starting with `maxLig` slots in use ends as the recorded one: no row reaches
// its last-but-one slot (the table would widen) and the clean-up sets the slots from the fullest
// row alone (at most 14 partners).
bool SameSlots(const ScanRecord& r, int maxLig) { return r.maxPartners <= LigSlotCap - 2 && r.maxPartners < maxLig - 1; }

// What a scan of the recorded inputs leaves, without the pair search: slots 0..MaxLig of each row
// cleared and the recorded partners entered; pi status 0 raised to 1 on every bonded atom; and the
// long-bond count, the one result that follows the present pi statuses, counted again.
void ApplyRecord(const ScanRecord& r, const ScanContext& cx, int& count)
{
    const size_t width = static_cast<size_t>(r.ligSlots + 1);
    for (int a = 1; a <= r.numAtoms; ++a)
        for (int s = 0; s <= MaxLig; ++s)
            Ligand(a, s) = (s >= 1 && s <= r.maxPartners) ? r.rows[static_cast<size_t>(a - 1) * width + static_cast<size_t>(s)] : 0;
    if (r.maxPartners >= 1)
        MaxLig = std::max(r.maxPartners + 2, MinLigSlots);
    NumUnbonded = r.numUnbonded;
    NumCoordErr = r.numCoordErr;
    NonBondAtoms(NonBondDim) = 0;
    for (int a = 1; a <= r.numAtoms; ++a)
        if (Ligand(a, 1) != 0 && PiStatus(a) == 0)
            PiStatus(a) = 1;
    NumBondEnds = 0;
    for (int i = 1; i <= r.numAtoms; ++i)
        for (int s = 1; s <= MaxLig; ++s) {
            const int j = Ligand(i, s);
            if (j == 0)
                break;
            if (j < i)
                continue;
            double d = 0;
            AtomDist(i, j, d);
            const double ln = (AtomRad(1, i) * PiLen(PiStatus(i)) + AtomRad(1, j) * PiLen(PiStatus(j))) * cx.longFac;
            if (d > ln)
                NumBondEnds += 2;
        }
    count = r.count;
}

void KeepOutputs(ScanRecord& r, int count)
{
    const size_t width = static_cast<size_t>(r.ligSlots + 1);
    r.rows.resize(static_cast<size_t>(r.numAtoms) * width);
    for (int a = 1; a <= r.numAtoms; ++a)
        for (long s = 0; s <= r.ligSlots; ++s)
            r.rows[static_cast<size_t>(a - 1) * width + static_cast<size_t>(s)] = Ligand(a, s);
    r.maxPartners = 0;
    for (int a = 1; a <= r.numAtoms; ++a)
        r.maxPartners = std::max(r.maxPartners, PartnerCount(a));
    r.numUnbonded = NumUnbonded;
    r.numCoordErr = NumCoordErr;
    r.count = count;
}

void RunScan(int& count, bool useGrid)
{
    ScanContext cx;
    if (!BeginScan(cx, count))
        return;
    AnalysisState& st = AnalysisSt();
    ScanRecord in;
    const bool recordable = TakeInputs(in);
    // A scan that would move too-close hydrogens (a later pass) is never taken from a record.
    const bool wouldMove = cx.passNo >= 2 && st.LastScan.count > 0;
    if (useGrid && st.ReuseScans && recordable && st.LastScan.valid && !wouldMove && SameSlots(st.LastScan, MaxLig) &&
        SameInputs(in, st.LastScan)) {
        ApplyRecord(st.LastScan, cx, count);
        ++st.ScansReused;
        return;
    }
    for (const auto& [lo, hi] : MoleculeRanges()) {
        if (useGrid)
            ScanRangeGrid(lo, hi, cx);
        else
            ScanRangeAllPairs(lo, hi, cx);
    }
    EndScan(cx, count);
    const bool clean = recordable && !cx.anyMoved && !cx.provisional && AtomsErased != Yea &&
                       Ligand.UBound(1) == in.ligAtoms && Ligand.UBound(2) == in.ligSlots;
    st.LastScan.valid = false;
    if (clean) {
        KeepOutputs(in, count);
        in.valid = true;
        st.LastScan = std::move(in);
    }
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
