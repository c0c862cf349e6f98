#pragma once
// The display side of the I/O BOX: the caller fills the prompt table (`Prompt`(1..5), `IOHint`)
// and calls DataIO, which shows the texts, switches the menus off and waits until the answer has
// been taken; the caller then reads `IOChoice` and `IOAnswer`.
#include "dialogue/DialogueState.h"
#include <QString>

namespace qb {

// 1 while an input prompt waits for {ENTER}.
inline int& EnterWait = DialogueSt().EnterWait;
// Result of the last InfoBox: 1 OK, 2 Cancel (Cancel silences further boxes until idle).
inline int& MsgBoxResult = DialogueSt().MsgBoxResult;
// Marks of the clicked answer label: 1..3 Label3..Label5, 4 Label6.
inline int (&OptionMarks)[5] = DialogueSt().OptionMarks;

// mode 0 information or choice, 1 typed input, -1 show and return at once.
// wait 1 wait for the answer, 0 one pass with O K hidden, 2 pause 1 s then one pass.
// traits: what besides the labels and the box answers the prompt.
void DataIO(int mode, int wait, PromptTraits traits = {});
// Two lines as an information prompt; switches the menus off around it when they were on.
void ShowPrompt2(const QString& line1, const QString& line2, int wait);
// A message box (buttons 0 means OK and Cancel; an empty title is "Corvane - Information").
// Shows nothing while an earlier box was cancelled and the program has not been idle since.
void InfoBox(const QString& message, int buttons = 0, const QString& title = QString());
// "There are too many atoms/lone pairs. ..." as an information prompt.
void TooManyAtomsMsg();
// Paints the answer labels and `Label6` by their marks, then clears the marks.
void MarkOptions();

} // namespace qb
