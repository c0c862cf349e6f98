#pragma once
// Which loaded molecule a pair of atoms, or a name, belongs to: a lookup of the molecule ranges.
#include <QString>

namespace qb {

// Molecule index (1 A, 2 B, 3 the pair) and name, chosen by atoms (atom1 >= 1) or by name.
void WhichMol(int atom1, int atom2, QString& name, int& index);

} // namespace qb
