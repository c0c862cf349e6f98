#pragma once
// The dihedral commands of the Energy and Movement menus: the questions they ask before the
// dihedral driver (energy/DihedDriver.h) turns the bonds.

namespace qb {

// Menu "Minimize &Dihedral Angle Energies" ("QGDE").
void MinDihedGlobal();
// Menu "Rotate/&Examine a Bond/Dihedral Angle": elaborates and opens the examine-angles panel.
void ExamDihed();

} // namespace qb
