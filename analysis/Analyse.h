#pragma once
// The structure analysis driver: after every load or edit it rebuilds all derived chemistry
// (atom types and radii, bonds, pi statuses and marks, partial bonds, data alerts, geometry codes,
// elaboration state) from the coordinates and symbols, and reports a one-line summary.
#include <QString>

namespace qb {

// Multi-pass analysis of both molecules. n is normally NumAtoms; below 2 it suppresses the summary.
void AnalyseStr(int n);

// Atom types and radii from the atom data table. atom <= 0 treats every atom (the variable is then
// left at the last atom processed); otherwise only that atom.
void SetAtomParams(int& atom);

// Calibrates BondTol for the "AUTO" delocalisation mode.
void CalibBondTol();

// Keeps a swept dihedral continuous past 180 degrees: start is the sweep's signed start angle,
// theta the new unsigned reading, prev the previous reading (set to theta on return), outAngle
// the continuous angle (left unchanged when no rule applies).
void DihedSweepAdj(double start, double theta, double& prev, double& outAngle);

// The most passes any "until nothing changes" loop of the analysis makes before it gives up and
// logs that it reached the bound.
inline constexpr int AnalysePassCap = 50;

} // namespace qb
