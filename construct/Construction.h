#pragma once
// What the model core, the analysis and the display use of the construction tools. Enantiomerize
// is complete (every file transfer mirrors Z through it); the atom review keeps its contract in the
// smallest form until it is built.
#include "construct/ConstructState.h"
#include "construct/AtomStatus.h"
#include "construct/EditAtoms.h"
#include "construct/Docking.h"
#include "construct/Fragments.h"
#include "construct/Linking.h"
#include <QString>

namespace qb {

// "T" after a docking through single-atom contacts, "TT" through a bond.
inline QString& DockType = ConstructSt().DockType;

// Negates AtomZ of every atom of the molecule named ("A", "B", "A_+_B"; empty lets SelectMolAB
// decide), redraws when redraw is 1, and marks the structure changed.
void Enantiomerize(const QString& molName, int redraw);

} // namespace qb
