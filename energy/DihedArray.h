#pragma once
// The dihedral array: the dihedrals (four bonded atoms) whose central bond the dihedral driver may
// turn. DihedTab(entry, 1..4) holds the atoms, items 2 and 3 the bond; item 0 marks the terminal
// set (1 or 2). An entry whose item 1 is 0 is empty. The table grows with the structure.
#include <QString>

namespace qb {

// "All" and "Inter" load every dihedral, "Term" the terminal set, "none" empties the array; the
// name is kept in DihedSetMode (the four names are matched ignoring case).
void SetDihedArray(const QString& mode);
// The terminal set, then the rotatable bonds, tidied.
void LoadAllDiheds();
// The terminal dihedrals of A (and of B when two molecules are loaded), tidied.
void LoadTermDiheds();
// Every entry emptied; the terminal set counts as not loaded.
void FlushDihedTab();
// Appends the rotatable-bond entries, with their mirror images, after the entries in use.
void FindRotBonds();
// Item 4 of entry e: the first non-metal partner of item 3 other than item 2; none when the last
// ring search (its result ringSize) found a three- or four-membered ring through item 3.
void DihedEndAtom(int e, int ringSize);
// Appends the terminal entries of molecule "A" or "B".
void TermDihedsMol(const QString& name);
// Removes incomplete entries and repeated ones (the same four atoms in either order), keeping
// the first, and packs the rest from entry 1; NumDiheds is the count left.
void TidyDihedTab();
// The lines the information list shows for the array: the four atoms of each entry in use.
QStringList DihedArrayLines();

} // namespace qb
