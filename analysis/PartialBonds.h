#pragma once
// Transition-state and one-electron bonds: partial bonds (single-bond window, fractional order
// below one half) listed per molecule in TSBond with make/break instruction values.
#include "analysis/AnalysisState.h"
#include "model/Globals.h"

#include <QString>

namespace qb {

// (list 1..3, entry 0..n, field 0..1): (m, 0, 0) 1 while list m is in use; (m, e, 0) an atom that
// ends a partial bond, (m, e, 1) its instruction value; (1, 0, 1) the user's review flag;
// (3, 0, 1) the bond mode (0 not asked, 1 one-electron/ionic, 2 transition state).
inline VbArray3<int>& TSBond = AnalysisSt().TSBond;
// "YEA" once the user confirmed the transition-state bonding.
inline YesNo& TSReviewed = AnalysisSt().TSReviewed;


// Rebuilds the partial-bond lists TSBond (1 A, 2 B, 3 both).
void FindTSBonds();

// Asks once per list build whether the partial bonds are stable one-electron/ionic bonds.
void OneElecBondAsk();

// The user's review of the transition-state bonding before an energy calculation.
void FixTSBonds();

// Direction of a substitution-type centre for the energy work table.
void TSBondEngData();

// Whether a molecule holds partial bonds that the user has not yet reviewed.
bool PartialBondsUnreviewed();

} // namespace qb
