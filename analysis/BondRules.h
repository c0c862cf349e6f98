#pragma once
// The bond-order rules of lengths, the inductive electronegativity of carbon and the covalent-radius
// adjustment: the analysis sets bond orders, partial bonds and charges with them, and the force
// field builds its reference lengths and stretching constants on the same rules, so they live
// below both.

namespace qb {

// ---- Bond-order rules of lengths ----
// Force constant of a bond of index n over base length rs: with r = b^n rs and c = CCRefLen(1),
// F = (c / r) (n + 6) / 6 x 86.0 x (1 - |r - c| / 2.2). spare is always set to 0.
void BondOrderForce(int n, double rs, int& spare, double& force);
double BondOrderForce(int n, double rs);
// Stretching constant; kind 1 single bond, anything else other bonds. In the current energy unit.
void BondStretchConst(int n, double length, int kind, double& k);
// Bond-order index of length d over base rs: nearest whole number (halves to even) to
// ln(d / rs) / ln(b). Also returned.
int BondOrderFromLen(double d, double rs, int& n);
int BondOrderFromLen(double d, double rs);

// ---- Charges and radii ----
// Electronegativity term en and charge base q of an atom of type 1 or 2 with the inductive pull
// of its neighbours; flag 1 marks a recursive call. Returns at once from ChargeDepth 10 on.
void PropagateCharge(int atom, double& en, double& q, int flag);
// Rescales the working covalent radius of an atom whose factor is the non-metal or metal one
// until its valence sum agrees with its partner count; then marks the factor as adjusted.
// k (the atom data row) is accepted for the callers' sake and not needed.
void AdjustAtomFactor(int atom, int k = 0);
// v in: the work-table row of atom a; out: the single-bond reference length a-b.
void BondOrderAdjust(int a, int b, double& v);

} // namespace qb
