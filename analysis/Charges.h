#pragma once
// Partial charges from effective electronegativity differences, lone-pair charges, formal
// charges, and the reference second neighbours that decide a ligand's resonance behaviour.
#include <QString>

namespace qb {

// Partial charge q of atom; first is the first atom of the molecule whose energy table is current.
void AtomCharge(int first, int atom, double& q);

// The same charge where the work table holds it and taking it writes nothing (the atom's
// delocalisation mark set already): true with q; false, and AtomCharge must take it.
bool AtomChargeRead(int first, int atom, double& q);

// Effective electronegativity term en (lower = more electronegative) and base charge q0.
void AtomElectroneg(int atom, double& en, double& q0);

// Charge q of the lone pair or lone electron `lone` bound to parent.
void LpCharge(int parent, double& q, int lone);

// Formal charge V - E - S of atom from its bond-order sum.
void FormalCharge(int atom, double orderSum, int& q);

// Trims symbol in place and returns it without a trailing pi mark or "*".
QString StripPiMark(QString& symbol);

// Fills RefAtom for the ligands of atom.
void PickRefAtoms(int atom);

} // namespace qb
