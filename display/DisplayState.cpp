/*
 * Gives access to the one DisplayState that ProgramState holds.
 */
#include "display/DisplayState.h"

#include "model/ProgramState.h"

namespace qb {

DisplayState& DisplaySt() { return ProgramState::Instance().Get<DisplayState>(); }

} // namespace qb
