#pragma once
// Erasing atoms and molecules from the model tables and sorting atoms by type: the analysis does
// both between its passes, so they sit with it and every tool above calls them directly.
#include <QString>

namespace qb {

// n > 0 erases atom n in place (type 0 until the next compaction); n <= 0 compacts the tables
// and drops ligand entries that point at erased atoms.
void DelAtom(int n);
// Empties every per-atom table at slot n: a slot that is filled from a file starts clean, so
// nothing of the atom that held it before (type, radii, partners) colours the new analysis.
void ClearAtomSlot(int n);
// Erases molecule "A", "B" or "A_+_B"; empty lets the user choose (the choice comes back).
void EraseMolData(QString& name);
void EraseMolData(const QString& name);
// Sorts each molecule's atoms by ascending atom type; non-zero withLigands moves ligand rows too.
// Makes exactly the exchanges of the written selection steps, in n log n.
void SortAtoms(int withLigands);
// The written selection steps themselves (quadratic), the reference for SortAtoms.
void SortAtomsPlain(int withLigands);

} // namespace qb
