/*
 * Connects two hook entries to the analysis: repeating a measurement and asking whether partial
 * bonds remain unreviewed.
 */
#include "analysis/AnalysisEntries.h"

#include "analysis/Measure.h"
#include "analysis/PartialBonds.h"
#include "model/Hooks.h"

namespace qb {

void InstallAnalysisEntries(Hooks& h)
{
    h.MeasureSel = [](int count) { MeasureSel(count); };
    h.TsBondingUncertain = [] { return PartialBondsUnreviewed(); };
}

} // namespace qb
