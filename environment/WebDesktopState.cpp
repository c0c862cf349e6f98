/*
 * Fetches the shared desktop state from the program-wide ProgramState instance.
 */
#include "environment/WebDesktopState.h"
#include "environment/AboutBox.h"

#include "model/ProgramState.h"

namespace qb {

WebDesktopState& WebDesktopSt() { return ProgramState::Instance().Get<WebDesktopState>(); }

} // namespace qb
