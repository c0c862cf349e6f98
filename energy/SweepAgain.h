#pragma once
// A whole evaluation sweep given again. A minimisation keeps returning to its best conformer: a
// dihedral scan puts the best of its steps back when it ends, the next scan starts by evaluating
// it, a cycle that rose goes back to the best coordinates. Each such sweep would score again every
// row that has moved since (every row, once a scan has turned the whole molecule to face its bond),
// though the sweep that found that conformer has already scored them all at those very
// coordinates. So the whole evaluation sweep the run saves as its best is kept with
// every input it read, and a later one that finds each of them as it was, to the last bit, leaves
// the kept outcome as the sweep in turn would leave it (see GiveSweepOutcome), without visiting a
// row. The rows' memos and carried lists are left as the last sweep in turn left them; each
// compares what it was made from before it serves again.
#include "energy/EnergyState.h"

namespace qb {

// Before a whole evaluation sweep of count rows visits its first row (its scale set and its hold
// taken): true, with its energy e and everything it leaves in place, when the kept sweep is
// given again.
bool SweepGivenAgain(int count, double& e);

// After a whole evaluation sweep of count rows that visited its rows (energy e; xferIn the transfer
// value and upsets the count of upsets before its first row): kept as the last one, when its energy
// is as low as the molecule's and it read its inputs as its hold took them.
void KeepSweepForAgain(int count, double e, double xferIn, long upsets);

// The run saved the coordinates as they are as its best, at energy e: the last sweep kept, where it
// was made at them with that energy, becomes the best one's (the last one's place is taken by the
// best before).
void KeptSweepIsBest(double e);

} // namespace qb
