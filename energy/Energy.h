#pragma once
// What the model core, the analysis, the display and the construction tools call of the Halvex
// force field: the angle measurement with its bending energy, and (ForceField.h) the work table and
// the energy terms, and the molecule energies.
#include "analysis/BondRules.h"
#include "energy/DihedArray.h"
#include "energy/EnergyState.h"
#include "energy/ForceField.h"
#include "model/Globals.h"

#include <QString>

namespace qb {

// A lone pair or lone electron site, which the force field treats as a pseudo-atom.
inline bool IsLone(int atom) { return AtomSym(atom) == LonePairSym || AtomSym(atom) == LoneElecSym; }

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

// ---- Molecule energies ----
// The molecule a run works on, chosen without a question, as the dialogue chooses one (SelectMolAB:
// sel, name, first..last and the atom as there): where two molecules leave the choice open, answer
// is the molecule the command chose before the run (a batch run takes the pair). The quick
// measuring command takes A by its index. The choice is selected (MolRange) and, unless first was
// -1, the log name and the energy table follow it; what the run took before is read afresh.
void RunMolecule(int& sel, QString& name, int& first, int& last, int atom, const QString& answer = QString());
// Energies of A, B and the pair (A + B, no interaction part) into slot 0 or 1 of MolEnergy.
void MolPairEnergies(int slot);
// Strain energy of the current molecule by one evaluation sweep; show 1 reports it. Without a
// valid work table energy is left as it was and false is returned.
bool CalcMolEnergy(int show, const QString& molecule, double& energy);
// The energy of the molecule named, with cmd on the command stack while it runs; kept in slot 1.
void QuickMolEnergy(const QString& cmd, const QString& molecule, double& energy);
// count 0: the delocalisation and aromatic energy (energy unchanged while it is off); otherwise
// the export of the first count entries of both lists.
void DelocAromEnergy(int count, double& energy);

// ---- Work table, dihedral table, sessions ----
void EndEnergySession(int mode);

// Energy report values filled by the interaction routines.
inline double& AtStericE = EnergySt().AtStericE;
inline double& AtLonePairE = EnergySt().AtLonePairE;
inline double& AtLpShareE = EnergySt().AtLpShareE;

} // namespace qb
