/*
 * Fetches the one dialogue state from the program state and resets its command stack and I/O BOX
 * members.
 */
#include "dialogue/DialogueState.h"

#include "model/ProgramState.h"

namespace qb {

DialogueState& DialogueSt() { return ProgramState::Instance().Get<DialogueState>(); }

void InitDialogueGlobals()
{
    // A fresh object supplies the start values, so the member initialisers remain the one place
    // where they are set.
    const DialogueState start;
    DialogueState& d = DialogueSt();
    d.CmdArgs = start.CmdArgs;
    d.CmdStack = start.CmdStack;
    d.Prompt = start.Prompt;
    d.PendingMsg = start.PendingMsg;
    d.CmdDepth = start.CmdDepth;
    d.CurCmd = start.CurCmd;
    d.IOHint = start.IOHint;
    d.IOAnswer = start.IOAnswer;
    d.IOChoice = start.IOChoice;
    d.KeyAnswer = start.KeyAnswer;
    d.IOWaiting = start.IOWaiting;
    d.PromptShown = start.PromptShown;
    d.IOInputMode = start.IOInputMode;
    d.MeasTitle = start.MeasTitle;
    d.MeasAtomsText = start.MeasAtomsText;
}

} // namespace qb
