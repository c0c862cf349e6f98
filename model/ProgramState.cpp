#include "model/ProgramState.h"

namespace qb {

ProgramState& ProgramState::Instance()
{
    static ProgramState state;
    return state;
}

ProgramState::~ProgramState() = default;

void ProgramState::Reset()
{
    for (auto& [type, slot] : slots_)
        if (slot.object) slot.reset(slot.object.get());
}

} // namespace qb
