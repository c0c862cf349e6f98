/*
 * Fetches the construction tools' shared state from the single ProgramState instance.
 */
#include "construct/ConstructState.h"

#include "model/ProgramState.h"

namespace qb {

ConstructState& ConstructSt() { return ProgramState::Instance().Get<ConstructState>(); }

} // namespace qb
