/*
 * Returns the analysis state held by the program-wide state object.
 */
#include "analysis/AnalysisState.h"

#include "model/ProgramState.h"

namespace qb {

AnalysisState& AnalysisSt() { return ProgramState::Instance().Get<AnalysisState>(); }

} // namespace qb
