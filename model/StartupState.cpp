/*
 * Hands out the one StartupState held by the ProgramState instance.
 */
#include "model/StartupState.h"

#include "model/ProgramState.h"

namespace qb {

StartupState& StartupSt() { return ProgramState::Instance().Get<StartupState>(); }

} // namespace qb
