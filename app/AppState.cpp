/*
 * Gives access to the AppState held by the ProgramState instance.
 */
#include "app/AppState.h"

#include "model/ProgramState.h"

namespace qb {

AppState& AppSt() { return ProgramState::Instance().Get<AppState>(); }

} // namespace qb
