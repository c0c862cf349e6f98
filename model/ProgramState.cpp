/*
 * Resets state through the function Make stored per type, skipping wiring slots.
 */
#include "model/ProgramState.h"

namespace qb {

ProgramState::~ProgramState() = default;

void ProgramState::Reset()
{
    for (auto& [type, slot] : slots_)
        if (slot.object && slot.reset) slot.reset(slot.object.get());
}

} // namespace qb
