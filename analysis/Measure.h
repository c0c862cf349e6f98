#pragma once
// Measuring the model: distances and dihedral angles used everywhere, and the three reports the
// user gets for two, three or four picked atoms (bond, angle, dihedral with an approximate H-H
// coupling constant), shown in the I/O BOX and logged in the automatic logging modes.
#include "analysis/AnalysisState.h"
#include <QString>

namespace qb {

// The automatic logging modes: "AUTO" while the movement panel works on a diffraction structure
// (XrayAutoLog) or the sub-structure AutoSearch runs (SubStrMode); each report then appends one
// record to the structure's "-DAT.log".
inline QString& XrayAutoLog = AnalysisSt().XrayAutoLog;
inline QString& SubStrMode = AnalysisSt().SubStrMode;

// Distance of atoms i and j in Angstrom; d untouched when i or j is negative. Two different atoms
// at distance 0 during a minimisation are a fatal structure error (message and reload).
void AtomDist(int i, int j, double& d);
double AtomDist(int i, int j);
// Dihedral a1-a2-a3-a4 about a2-a3, 0..180 unsigned, rounded to 6 places; 0 for degenerate runs.
void DihedAngle(int a1, int a2, int a3, int a4, double& phi);
double DihedAngle(int a1, int a2, int a3, int a4);
// Signed dihedral (-180..180), same convention and rounding.
double SignedDihedAngle(int a1, int a2, int a3, int a4);

// Distance and bond report of atoms i and j; d receives the distance.
void BondReport(int i, int j, double& d);
// Angle report of SelAtoms 1, 2 (vertex), 3.
void AngleReport(double& angle);
// Dihedral report of SelAtoms 1..4.
void MeasureDihedJ(double& phi);
// Report for n picked atoms (1 to 4).
void MeasureSel(int n);

// Approximate H-H coupling constant (Hz, 2 places) of a dihedral phi (degrees).
double CouplingJ(double phi);

} // namespace qb
