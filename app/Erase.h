#pragma once
// The Structure menu's erasing of a molecule and the freeing of every table at the end of the
// program; the erasing and sorting of the tables themselves are the analysis's
// (analysis/EraseAtoms.h).
#include "analysis/EraseAtoms.h"

#include <QString>

namespace qb {

// Structure > Erase a Molecule (command "ES").
void EraseMol();
// Frees every table and closes every window except the main window (end of the program).
void EraseAllData();

} // namespace qb
