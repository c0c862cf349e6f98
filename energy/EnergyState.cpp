#include "energy/EnergyState.h"

#include "model/ProgramState.h"

namespace qb {

EnergyState& EnergySt() { return ProgramState::Instance().Get<EnergyState>(); }

} // namespace qb
