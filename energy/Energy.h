#pragma once
// What the model core, the analysis, the display and the construction tools call of the Halvex
// force field: the angle measurement with its bending energy, and (ForceField.h) the work table and
// the energy terms. The molecule energies and the minimiser keep their contracts in the smallest
// form (every energy they report is 0 and no error is set) until they are built.
#include "analysis/BondRules.h"
#include "energy/EnergyState.h"
#include "energy/ForceField.h"

#include <QString>

namespace qb {

// ---- Angle-bend constants (set together by InitAngleConsts) ----
inline AngleConsts& AngleK = EnergySt().AngleK;
void InitAngleConsts();

// ---- Angles ----
// Angle at centre (degrees, 0..180, rounded to 6 places; exactly 90 when cos^2 < 1e-8). With
// slotMode 1 and a valid work table, end1/end2 are ligand slots of table row `centre`; slotMode is
// returned 0. wantE other than 0 asks for the bending energy e and is returned 0.
void BondAngleCalc(int end1, int centre, int end2, double& angle, int& wantE, double& e, int& slotMode);
// The angle alone, between three atom numbers.
double BondAngle(int end1, int centre, int end2);

// ---- Energies (stand-ins until the force field is built: energy 0, no error) ----
void MolPairEnergies(int slot);
void CalcMolEnergy(int mode, const QString& molecule, double& energy);
void DelocAromEnergy(int count, double energy);

// ---- Work table, dihedral table, sessions ----
void SetDihedArray(const QString& mode);
void TidyDihedTab();
void EndEnergySession(int mode);
void ExamDihed();

// Energy report values filled by the interaction routines.
inline double& AtStericE = EnergySt().AtStericE;
inline double& AtLonePairE = EnergySt().AtLonePairE;
inline double& AtLpShareE = EnergySt().AtLpShareE;

} // namespace qb
