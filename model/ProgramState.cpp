#include "model/ProgramState.h"

namespace qb {

ProgramState& ProgramState::Instance()
{
    // Never destroyed: the windows and pictures the state refers to must not be torn down after
    // the application object, and what it holds stays reachable to the very end of the process.
    static ProgramState* const state = new ProgramState();
    return *state;
}

ProgramState::~ProgramState() = default;

void ProgramState::Reset()
{
    for (auto& [type, slot] : slots_)
        if (slot.object && slot.reset) slot.reset(slot.object.get());
}

} // namespace qb
