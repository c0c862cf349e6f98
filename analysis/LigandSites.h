#pragma once
// Ligand-site count of an atom.

namespace qb {

// total: the ligand-site count (at least 1 after a full count); flag: 0 when the bonding is
// mainly sigma, else the number of pi-bonded pairs; pairs: the pairs counted.
void DelocCount(int atom, int& total, int& flag, int& pairs);

} // namespace qb
