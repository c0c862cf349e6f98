#pragma once
// The structure analysis driver: after every load or edit it rebuilds all derived chemistry
// (atom types and radii, bonds, pi statuses and marks, partial bonds, data alerts, geometry codes,
// elaboration state) from the coordinates and symbols, and reports a one-line summary.
#include "analysis/AnalysisState.h"
#include <QString>

#include <functional>

namespace qb {

// The two summary lines of the last analysis (AlertMsg2 only when bad bonds were found).
inline QString& AlertMsg = AnalysisSt().AlertMsg;
inline QString& AlertMsg2 = AnalysisSt().AlertMsg2;
// Atoms whose symbol has no atom data row (a flag in effect: only "not 0" is read; the structure
// load resets it) and those symbols, each once, joined by two blanks.
inline int& NumNoData = AnalysisSt().NumNoData;
inline QString& NoDataTypes = AnalysisSt().NoDataTypes;
// The summary of a structure some atom of which still lacks a partner.
inline const QString IncompleteMsg = QStringLiteral("This structure is valence incomplete.");
// 0 during the connectivity passes; 1 from the final parameter pass on.
inline int& AnalysisDone = AnalysisSt().AnalysisDone;


// Multi-pass analysis of both molecules. n is normally NumAtoms; below 2 it suppresses the summary.
void AnalyseStr(int n);

// Atom types and radii from the atom data table. atom <= 0 treats every atom (the variable is then
// left at the last atom processed); otherwise only that atom.
void SetAtomParams(int& atom);

// Calibrates BondTol for the "AUTO" delocalisation mode.
void CalibBondTol();
// The calibration steps with the pass that evaluates every bond order handed in: it returns true
// when the "AUTO" rule raised an order at the present BondTol.
void CalibBondTolWith(const std::function<bool()>& passRaisesOrder);

// Keeps a swept dihedral continuous past 180 degrees: start is the sweep's signed start angle,
// theta the new unsigned reading, prev the previous reading (set to theta on return), outAngle
// the continuous angle (left unchanged when no rule applies).
void DihedSweepAdj(double start, double theta, double& prev, double& outAngle);

// The most passes any "until nothing changes" loop of the analysis makes before it gives up and
// logs that it reached the bound.
inline constexpr int AnalysePassCap = 50;

} // namespace qb
