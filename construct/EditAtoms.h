#pragma once
// Editing a structure's atoms: erasing them (picked, or a whole class), changing an atom's
// element, and the review that offers the repairs the analysis can make.
#include <QString>

namespace qb {

// what: "Select" (the user picks atoms or types a symbol, until an empty answer), an atom
// number, or a fixed class text of symbols ("HD", "lp", "le", TermSyms): every atom of the
// molecule whose symbol occurs in it. molecule: "A", "B", "A_+_B" or empty (the molecule choice
// decides or asks). Runs under "EA". After a picked erase from an elaborated molecule the user
// may have the lost hydrogens and lone pairs put back.
void EraseAtoms(const QString& what, QString& molecule);

// The review command (under "ReView"): analyses the structure again after offering to fix bad
// bonds, to delete unbonded atoms and to delete atoms closer than allowed; a clean structure is
// asked nothing. count receives NumAtoms at the start; with no atoms nothing happens.
void ReviewStr(int& count);

// Replaces the element of atoms the user picks (atom 0 asks; under "CA"), resetting the lengths of
// their bonds and moving the groups beyond with them; ends on an empty answer or a number above
// NumAtoms.
void ChangeAtomType(int atom);

} // namespace qb
