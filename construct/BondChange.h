#pragma once
// Construction > Change a Bond Length: the user picks two atoms, the bond type and a new length;
// one side of the bond (or, in a ring, both atoms) moves to it. A length of zero makes the bond
// instead: two atoms in the way are erased and the molecule is minimised with its bonds kept.
namespace qb {

// Runs under "CB" (pushed by the menu); repeats changes until an answer ends it.
void ChangeBondLen();

} // namespace qb
