#pragma once
// Shared between the dialogue routines only: the passes of the wait routine that the prompt and
// idle machinery make for itself, and the services of other tools the dialogue reaches.
#include <QString>
#include <QStringList>

class QObject;

namespace qb {


// The input prompt's notice in the box; the entry routine removes it from the answer.
inline const QString PressEnterStr = QStringLiteral("Press {ENTER} to proceed.");

// One pass of the wait routine in loop mode that only runs pending events (the prompt's own
// set-up and clean-up passes): scripted user actions are left for the waits that expect them.
void DialoguePass(int ms);
// A batch run with no script: nobody watches it, so nobody answers its prompts or presses the
// keys it waits for.
bool UnattendedRun();
// Nobody will answer a prompt that waits now: an unattended run, or a script with nothing left.
bool NobodyToAnswer();
// One 100 ms pass of a prompt's wait: runs pending events and performs the next scripted user
// action. When nobody will answer, the prompt is confirmed as O K would.
void PromptWaitPass();

// Services of other tools, one door each:
// the expression evaluator in its I/O BOX mode (value in NumToStr form, 4 places; an expression
// shorter than 5 characters or one that does not reduce stays as it is),
void EvaluateHint(QString& expr);
// one "~" setting command,
void RunSettingCommand(const QString& line);
// the molecule-log keyword question (must leave MolLogDesc non-empty),
void AskMolLogKeywords();
// whether a transition-state bond list is in use and the user has not confirmed it.
bool TsBondingUncertain();

} // namespace qb
