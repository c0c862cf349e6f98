#include "model/Hooks.h"

#include "model/ProgramState.h"

namespace qb {

Hooks& HooksSt() { return ProgramState::Instance().Wiring<Hooks>(); }

} // namespace qb
