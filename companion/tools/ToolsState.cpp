/*
 * Fetches the tools' shared state from ProgramState by its type.
 */
#include "companion/tools/ToolsState.h"

#include "model/ProgramState.h"

namespace qb::tools {

ToolsState& ToolsSt() { return ProgramState::Instance().Get<ToolsState>(); }

} // namespace qb::tools
