#pragma once
// What the model core, the analysis, the display and the construction tools call of the Halvex
// force field. The bond-order length rules, the bond force constant, the angle measurement, the
// inductive electronegativity of carbon and the covalent-radius adjustment are complete; the
// energy terms, the work table and the minimiser keep their contracts in the smallest form (every
// energy they report is 0 and no error is set) until the force field itself is built.
#include <QString>

namespace qb {

// ---- Angle-bend constants (set together by InitAngleConsts) ----
struct AngleConsts {
    double Ka = 0, Kb = 0, Kc = 0, Kd = 0, Ke = 0, Kf = 0, Kg = 0, Kh = 0;
};
extern AngleConsts AngleK;
void InitAngleConsts();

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

// ---- Angles ----
// Angle at centre (degrees, 0..180, rounded to 6 places; exactly 90 when cos^2 < 1e-8). With
// slotMode 1 and a valid work table, end1/end2 are ligand slots of table row `centre`; slotMode is
// returned 0. wantE other than 0 asks for the bending energy e and is returned 0.
void BondAngleCalc(int end1, int centre, int end2, double& angle, int& wantE, double& e, int& slotMode);
// The angle alone, between three atom numbers.
double BondAngle(int end1, int centre, int end2);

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

// ---- Energies (stand-ins until the force field is built: energy 0, no error) ----
void MolPairEnergies(int slot);
void CalcMolEnergy(int mode, const QString& molecule, double& energy);
void DelocAromEnergy(int count, double energy);
void BondEnergy(int row, int slot, double& d, double& e);
void TorsionEnergy(int a1, int a2, double order, double& t1, double& t2);
void StericInteract(int atom);
void LonePairInteract(int atom);
void NonBondList(int atom, int first, int last, int& count);
void RefreshNonBond(int atom);

// ---- Work table, dihedral table, sessions ----
void BuildEnergyTable(int molecule, int atom, int count);
void RefreshEnergyTable(int sel, int first, int count);
void SetDihedArray(const QString& mode);
void TidyDihedTab();
void EndEnergySession(int mode);
void ExamDihed();
// The batch minimisation of a "minx" run; ends the program (the minimisation and its log line
// come with the force field).
void BatchMinLog();

// Energy report values filled by the interaction routines.
extern double AtStericE, AtLonePairE, AtLpShareE;

} // namespace qb
