#pragma once
// Classification of each atom once the bond graph exists: pi status (tetrahedral, trigonal,
// digonal), pi symbol, the planar and hypervalent marks carried in AtomSym, the geometry code in
// Ligand slot 0, the electronegative flag and the valence sums.
namespace qb {

// 0: reset and classify every atom; -1: classify every atom without reset; an atom number:
// classify that atom only (its status is reset first).
void SetPiStat(int atom);
// 0: every atom (the variable returns the last atom + 1); otherwise that atom.
void SetPiSymbols(int& atom);
// Coordination code of the atom from its partners' angles (0 when fewer than two partners).
void GeomCodeAtom(int atom, int& code);
// Stores the geometry code of the atom (0 = every atom) in Ligand(atom, 0).
void SetGeomCodes(int atom);
// Over the partners up to the first empty slot or the first lone pair / lone electron: bonds with
// an order other than 0, fractional-order sum (3 decimals), weak flag (1 at most WeakBondOrder,
// 2 below 0.5; unchanged otherwise) and the sum of the rounded fractional orders.
void AtomValence(int atom, int& bonds, double& fracSum, int& weak, int& intSum);
// ENegFlag = 1 when the atom's type is at most 40 and its element's electronegativity > 2.55.
void SetENegFlag(int atom);

// A nitrogen with two or three partners (no lone pair or lone electron among them), one of them a
// carbonyl or thiocarbonyl carbon, lying flat or nearly so: trigonal by sharing its electron pair
// (amide, imide, urea, lactam), though none of its bonds need be double.
bool IsConjugatedFlatNitrogen(int atom);

// Adds atom to PlusAtoms unless it is listed; the list grows as needed. Returns its entry.
int AddPlusAtom(int atom);
// Number of PlusAtoms entries in use.
int PlusAtomCount();

} // namespace qb
