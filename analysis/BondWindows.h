#pragma once
// Distance rules that turn a pair of atoms into "too close", "not bonded" or a bond order with a
// fractional order. Every window is (Ri + Rj) times a power of the step factor b = 0.96545037,
// Ri and Rj being the working radii AtomRad(1, atom). Also the reference length of each bond code
// and the bookkeeping of metals whose radius has been scaled (RadAdj).
#include <QString>

namespace qb {

// Shortest allowed distance of atoms i and j.
void MinBondDist(int i, int j, double& dmin);
// Longest bonding distance. dmax on entry is a mode: exactly 10.0 first gives a lone pair or lone
// electron among i, j 0.33 times the radius of its first partner (a side effect on AtomRad);
// any other value does not.
void MaxBondDist(int i, int j, double& dmax);
// Window of bond order k (1..5): from dlong down to dshort. Any other k takes the exponents
// (0, 0), so both ends are then Ri + Rj.
void BondOrdBounds(int k, int i, int j, double& dlong, double& dshort);
// Reference length of a bond of the given code ("1".."5", "1t", "2#", "3#", "4#"). len on entry,
// truncated to a whole number, is the mode: -1 the plain reference, anything else corrected for
// pi status. Returns 0 in len when there is no reference.
void RefBondLen(int i, int j, const QString& code, double& len);
// Plain (mode -1) reference length, for expressions.
double PlainRefBondLen(int i, int j, const QString& code);
// Bond order of atoms i and j from their present distance: -1 too close, 0 not bonded, 1..5 by
// window, 6 shorter than window 5; the fractional order to 3 decimals and the reference length
// used. Leaves the plain-reference fractional order in MeasDetail(0). A query: it changes no bond
// or pi status (only BondTolState under the "AUTO" raise rule, and MeasDetail(0)).
void BondOrdFromDist(int i, int j, double& d, double& reflen, double& frac, int& order);
// The bond length factor of a pi status.
double PiLen(int status);
// The bond length factor table's entry for a pi status, the status held to the table's rows.
double BondLenFacOf(int piStatus);
// Order alone, for expressions.
int BondOrderOf(int i, int j);
// Rebuilds RadAdj and un-scales one atom of each bonded pair of like metals whose valence sums
// differ.
void MetalRadAdj();

// Exponent of b that the atom's type contributes to MinBondDist (8 heavy, 5 halogen, 2 hydrogen
// class and the first metals, 14 heavier metals, 0 above 100).
int TypeExponent(int atomType);

} // namespace qb
