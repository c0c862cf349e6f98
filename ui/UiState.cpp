/*
 * Reaches the interface state through ProgramState, so callers share one UiState.
 */
#include "ui/UiState.h"

#include "model/ProgramState.h"

namespace qb {

UiState& UiSt() { return ProgramState::Instance().Get<UiState>(); }

} // namespace qb
