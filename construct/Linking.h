#pragma once
// Two molecules made one: merging A and B into one logical structure, and preparing two template
// molecules to be joined through a new bond in place of two disposable atoms.
namespace qb {

// Merges A and B into one molecule A without moving an atom; the analysis finds the bonds between
// them. Refused with the too-many-atoms message when the merged molecule would exceed AtomCapacity.
// A keeps its file name, or takes B's when it had none.
void LinkMols();
// Construction > Make One Logical Structure (code "LK" inside LinkMols): with two molecules links
// them and shows "Done"; with TooManyAtoms set shows the too-many-atoms message.
void mnuConstLk_Click();
// The template link's dialogue (code "LnkT"): picks a disposable and a bonding atom in each
// molecule into DockAtoms(1)..(4) and a bond order, orients both molecules and places B's bonding
// atom at the new bond's length along X from A's. Returns the order (1..3) once all four atoms and
// the order were given; 0 when the user ended early (the picks so far stay in DockAtoms).
int LinkTemplates();
// The new bond's length in model units for the order: the covalent radii of the two atoms, times
// BondLenFac of the order for a double or triple bond.
double TemplateBondLength(int i, int j, int order);

} // namespace qb
