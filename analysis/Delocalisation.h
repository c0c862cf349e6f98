#pragma once
// Delocalisation and aromaticity of the conjugated pi systems.
#include "analysis/AnalysisState.h"
#include <QString>

namespace qb {

// The open delocalised system's index, 0 to 1 (4 places).
inline double& DelocIndex = AnalysisSt().DelocIndex;


// Finds rings and the open delocalised system of the molecule named (as SelectMolAB takes it);
// show = 1 draws the walked atoms. Results: AromRingSize, AromIdx, DelocIdx, DelocIndex, PiSymbol.
void DelocAromatic(QString& molecule, int& show);

// "warn" asks whether the DELOCALIZATION toggle should be switched off (answer back in mode);
// any other mode only resets DelocDetect.
void DelocWarn(QString& mode);

} // namespace qb
