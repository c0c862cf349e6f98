#include "environment/EnvironmentState.h"

#include "model/ProgramState.h"

namespace qb {

EnvironmentState& EnvironmentSt() { return ProgramState::Instance().Get<EnvironmentState>(); }
EnvironmentHooks& EnvironmentHooksSt() { return ProgramState::Instance().Wiring<EnvironmentHooks>(); }

} // namespace qb
