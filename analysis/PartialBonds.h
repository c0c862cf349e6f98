#pragma once
// Transition-state and one-electron bonds: partial bonds (single-bond window, fractional order
// below one half) listed per molecule in TSBond with make/break instruction values.
#include <QString>

namespace qb {

// Rebuilds the partial-bond lists TSBond (1 A, 2 B, 3 both).
void FindTSBonds();

// Asks once per list build whether the partial bonds are stable one-electron/ionic bonds.
void OneElecBondAsk();

// The user's review of the transition-state bonding before an energy calculation.
void FixTSBonds();

// Direction of a substitution-type centre for the energy work table.
void TSBondEngData();

} // namespace qb
