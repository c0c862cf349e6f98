/*
 * Hands out the EnvironmentState held by ProgramState, so its users share it.
 */
#include "environment/EnvironmentState.h"

#include "model/ProgramState.h"

namespace qb {

EnvironmentState& EnvironmentSt() { return ProgramState::Instance().Get<EnvironmentState>(); }

} // namespace qb
