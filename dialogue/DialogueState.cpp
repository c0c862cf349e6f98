#include "dialogue/DialogueState.h"

#include "model/ProgramState.h"

namespace qb {

DialogueState& DialogueSt() { return ProgramState::Instance().Get<DialogueState>(); }

} // namespace qb
