// The kept sweep is compared field by field, to the bit, and nothing is taken from a sweep whose
// readings did not stand to its end: whatever a sweep in turn would read that the kept one did not
// hold alike sends the sweep to its rows.
#include "energy/SweepAgain.h"

#include "energy/Routes.h"
#include "energy/Sweep.h"
#include "energy/TrialFlat.h"
#include "model/Globals.h"
#include "model/SameBits.h"

#include <cmath>
#include <cstring>

namespace qb {

namespace {

// The fields of a row's slot in the work table.
constexpr long kFields = 5;

// Rows 1 .. count of the work table side by side, and the number of doubles they take (0: the
// table does not hold them).
const double* TableRows(int count, long& size, long& width)
{
    size = width = 0;
    if (count < 1 || EngTable.size() == 0 || EngTable.LBound(2) != 0 || EngTable.LBound(3) != 0 ||
        EngTable.UBound(3) != kFields - 1 || !EngTable.InBounds(1, 0, 0) ||
        !EngTable.InBounds(count, EngTable.UBound(2), kFields - 1))
        return nullptr;
    width = EngTable.UBound(2) + 1;
    size = count * width * kFields;
    return &EngTable(1, 0, 0);
}

// Whether the table's rows hold the kept entries: every field but those a sweep writes (each
// slot's bond length, the row's energy).
bool SameEntries(const double* rows, const std::vector<double>& kept, long width)
{
    const std::size_t n = kept.size();
    for (std::size_t i = 0; i < n; i += static_cast<std::size_t>(kFields)) {
        const bool rowSlot = (i / kFields) % static_cast<std::size_t>(width) == 0;
        if (!SameBits(rows + i, kept.data() + i, 2) || !SameBits(rows + i + 3, kept.data() + i + 3, rowSlot ? 1 : 2))
            return false;
    }
    return true;
}

// Every atom's place (x, y, z) and radii, in one copy each.
void PlacesNow(int atoms, std::vector<double>& xyz, std::vector<double>& radii)
{
    xyz.resize(3 * static_cast<std::size_t>(atoms));
    radii.resize(static_cast<std::size_t>(AtomRad.UBound(1) - AtomRad.LBound(1) + 1) * static_cast<std::size_t>(atoms));
    std::size_t k = 0, r = 0;
    for (int a = 1; a <= atoms; ++a) {
        xyz[k++] = AtomX(a);
        xyz[k++] = AtomY(a);
        xyz[k++] = AtomZ(a);
        for (long v = AtomRad.LBound(1); v <= AtomRad.UBound(1); ++v)
            radii[r++] = AtomRad(v, a);
    }
}

bool SamePlaces(const KeptSweep& k)
{
    const std::size_t atoms = static_cast<std::size_t>(k.atoms);
    if (k.xyz.size() != 3 * atoms || AtomX.UBound() < k.atoms || AtomY.UBound() < k.atoms || AtomZ.UBound() < k.atoms ||
        AtomX.LBound() > 1 || AtomY.LBound() > 1 || AtomZ.LBound() > 1)
        return false;
    // Compared as they lie in their columns, each column at once: a scan's turned atoms fail it at
    // the first of them.
    const double* x = &AtomX(1);
    const double* y = &AtomY(1);
    const double* z = &AtomZ(1);
    for (std::size_t a = 0; a < atoms; ++a)
        if (!SameBits(x[a], k.xyz[3 * a]))
            return false;
    for (std::size_t a = 0; a < atoms; ++a)
        if (!SameBits(y[a], k.xyz[3 * a + 1]) || !SameBits(z[a], k.xyz[3 * a + 2]))
            return false;
    const std::size_t values = static_cast<std::size_t>(AtomRad.UBound(1) - AtomRad.LBound(1) + 1);
    if (k.radii.size() != values * atoms || AtomRad.UBound(2) < k.atoms || AtomRad.LBound(2) > 1)
        return false;
    std::size_t r = 0;
    for (int a = 1; a <= k.atoms; ++a)
        for (long v = AtomRad.LBound(1); v <= AtomRad.UBound(1); ++v)
            if (!SameBits(AtomRad(v, a), k.radii[r++]))
                return false;
    return true;
}

// What the sweep's hold took as it began (see SweepHold) against the kept sweep's.
bool SameReadings(const SweepReadings& r, const SweepReadings& k)
{
    return r.records == k.records && r.ordinary == k.ordinary && r.fast == k.fast && SameBits(r.scale, k.scale) &&
           SameBits(r.unit, k.unit) && SameBits(r.bendUnit, k.bendUnit) && SameBits(r.bendRatio, k.bendRatio);
}

// Whether a whole evaluation sweep of count rows now reads everything as the kept sweep k read it.
bool Serves(const KeptSweep& k, int count)
{
    const EnergyState& st = EnergySt();
    if (!k.kept || count != k.count || st.KeyFirst != k.keyFirst || st.KeyCount != k.keyCount ||
        st.KeyGen != k.keyGen || st.StructGen != k.structGen || st.EvalUpsets != k.upsets || NumAtoms != k.atoms ||
        !SameReadings(st.Sweep, k.readings) || st.MinModeCode != k.mode || !SameBits(XferVals(7), k.xferIn) || !SamePlaces(k))
        return false;
    long size = 0, width = 0;
    const double* rows = TableRows(count, size, width);
    if (rows == nullptr || width != k.tableSlots || static_cast<std::size_t>(size) != k.table.size() ||
        !SameEntries(rows, k.table, width))
        return false;
    const std::vector<double> settings = NonBondListSettings();
    return settings.size() == k.settings.size() && SameBits(settings.data(), k.settings.data(), settings.size());
}

} // namespace

bool SweepGivenAgain(int count, double& e)
{
    EnergyState& st = EnergySt();
    if (!EngineRoutes().sweepAgain || !st.SweepHeld() || !st.Sweep.ordinary || !EvaluationsOrdinary())
        return false;
    const KeptSweep* k = Serves(st.Caches().KeptEval, count) ? &st.Caches().KeptEval : Serves(st.Caches().KeptLast, count) ? &st.Caches().KeptLast : nullptr;
    if (k == nullptr)
        return false;
    // The bond lengths the rows would write, then what the sweep leaves.
    std::memcpy(&EngTable(1, 0, 0), k->table.data(), k->table.size() * sizeof(double));
    GiveSweepOutcome(k->outcome, count, e);
    ++st.counters.SweepsGivenAgain;
    return true;
}

void KeptSweepIsBest(double e)
{
    EnergyState& st = EnergySt();
    if (st.Caches().KeptLast.kept && SameBits(st.Caches().KeptLast.outcome.sum[0], e) && SamePlaces(st.Caches().KeptLast))
        std::swap(st.Caches().KeptEval, st.Caches().KeptLast);
}

void KeepSweepForAgain(int count, double e, double xferIn, long upsets)
{
    EnergyState& st = EnergySt();
    KeptSweep& k = st.Caches().KeptLast;
    if (!EngineRoutes().sweepAgain)
        return;
    // Kept is a sweep a minimisation may save as its best (see KeepBestCoords): one of an energy as
    // low as the molecule's now. Once saved it is the one the run returns to.
    const double best = std::max(st.StrainE, MinSt().BestStrainE);
    if (!(e <= best) || !std::isfinite(e) || !st.SweepHeld() || !st.Sweep.ordinary || st.EvalUpsets != upsets ||
        st.MdveE > 0.0001 || !EvaluationsOrdinary())
        return;
    long size = 0, width = 0;
    const double* rows = TableRows(count, size, width);
    if (rows == nullptr || AtomX.UBound() < NumAtoms || AtomY.UBound() < NumAtoms || AtomZ.UBound() < NumAtoms ||
        AtomRad.UBound(2) < NumAtoms || static_cast<long>(st.RowShares.size()) != count + 1 ||
        !EngTable.InBounds(count, 0, 4)) {
        k.kept = false;
        return;
    }
    k.kept = true;
    k.count = count;
    k.keyFirst = st.KeyFirst;
    k.keyCount = st.KeyCount;
    k.keyGen = st.KeyGen;
    k.structGen = st.StructGen;
    k.atoms = NumAtoms;
    k.upsets = upsets;
    k.readings = st.Sweep;
    k.mode = st.MinModeCode;
    k.xferIn = xferIn;
    PlacesNow(NumAtoms, k.xyz, k.radii);
    k.settings = NonBondListSettings();
    k.tableSlots = width;
    k.table.assign(rows, rows + size);
    SweepOutcome& o = k.outcome;
    o.rowE.assign(static_cast<std::size_t>(count) + 1, 0.0);
    for (int w = 1; w <= count; ++w)
        o.rowE[static_cast<std::size_t>(w)] = EngTable(w, 0, 4);
    o.shares = st.RowShares;
    o.sum = {e,           st.BondStrainE, st.AngleStrainE, st.StericDipE,
             st.TorsionE, st.LonePairE,   st.OopStrainE,   st.MdveE};
    o.last = AtomTermsNow();
    o.torsSet = true;
    for (int j = 0; j < 4; ++j)
        o.tors[static_cast<std::size_t>(j)] = TorsAtoms(j + 1);
    o.xferOut = XferVals(7);
}

} // namespace qb
