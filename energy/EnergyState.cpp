/*
 * Hands out the program-wide force-field state and the route switches, both held by ProgramState.
 */
#include "energy/EnergyState.h"
#include "energy/Routes.h"

#include "model/ProgramState.h"

namespace qb {

EnergyState& EnergySt() { return ProgramState::Instance().Get<EnergyState>(); }

Routes& EngineRoutes() { return ProgramState::Instance().Get<Routes>(); }

} // namespace qb
