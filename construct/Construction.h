#pragma once
// What the model core, the analysis and the display use of the construction tools. Enantiomerize
// is complete (every file transfer mirrors Z through it); the others keep their contracts in the
// smallest form until the construction tools are built.
#include "construct/ConstructState.h"
#include <QString>

namespace qb {

// "T" after a docking through single-atom contacts, "TT" through a bond.
inline QString& DockType = ConstructSt().DockType;

// Review of one atom's data (0 asks for the atom number first).
void AtomStatus(int& atom);
// Automatic docking of B onto A through atoms picked into `DockAtoms`.
void DockStr();
// Negates AtomZ of every atom of the molecule named ("A", "B", "A_+_B"; empty lets SelectMolAB
// decide), redraws when redraw is 1, and marks the structure changed.
void Enantiomerize(const QString& molName, int redraw);
// Construction > Make One Logical Structure.
void mnuConstLk_Click();
// The review command: with atoms in memory writes NumAtoms into count; with none does nothing.
void ReviewStr(int& count);
// The fragmentation split of the picked atom's cluster.
void SplitStr(int& atom);

} // namespace qb
