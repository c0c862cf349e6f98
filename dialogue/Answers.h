#pragma once
// The answer side of the I/O BOX and the program's one way of waiting. Event handlers only set
// flags (`KeyAnswer`, `IOWaiting`, the stop of the run in progress); the waiting code re-reads
// them after every yield to the event loop. Waits nest: a handler run inside a wait may raise its
// own prompt.
#include "dialogue/DialogueState.h"
#include <QString>

namespace qb {

// Millisecond clock at the end of the last wait.
inline int& LastWaitEnd = DialogueSt().LastWaitEnd;

// True for a typed answer that is a setting command: its trimmed text begins with "~" and the
// next character is not a path separator ("~/mol.sxs" is a file name).
bool IsSettingCommand(const QString& answer);

// Takes the current answer (box text or chosen caption) and ends the prompt's wait.
void TakeIOEntry(int flag = 0);

// False while a question that offers answers of its own waits (Save / Discard / Cancel), where an
// atom picked for a measurement is no answer: such a pick must not end it. The measurement's
// report and a prompt offering nothing but its way out wait for the picks themselves.
bool AtomPickAnswersWaitingQuestion();
// False while the waiting question takes only text of the user's own, where a clicked element
// is no answer.
bool ElementClickAnswersWaitingQuestion();

// One wait. Returns after ms milliseconds, a key, or the CONTINUE button; mode comes back as
// "NAY" or the key that ended it. ms 0 waits for a key; -1 yields once and ends with the
// clean-up; 251 and 501 pace repeated calls that keep their t0.
void WaitForUser(QString& mode, int& t0, int ms);
// The same without pacing; returns the mode.
QString WaitForUser(const QString& mode, int ms);
// The paced pause of a drive between its steps: the picture shows each step, and a STOP is seen.
inline void ShowPause(int ms) { WaitForUser(QStringLiteral("Show"), ms); }

// The end of a long command's run: its stop button is hidden and captioned "CONTINUE" again, and
// O K takes answers. The lines and the box keep what the command left there for the user to
// read. While the logo shows, its own button stays as the welcome display set it.
void PutAwayStopButton();

// Event handlers of the main window's I/O BOX controls (key codes as the runtime numbers them:
// Enter 13, Left 37, Up 38, Right 39, Down 40).
void Command1Click();
void Command2Click();
void GetKeyDown(int keyCode);
void GetKeyPress(int keyChar);
// index 1, 2, 3 for Label3, Label4, Label5.
void AnswerLabelClick(int index);
void Label6Click();
void Text2Click();
void Text2MouseMove();
void FormMouseDown();

} // namespace qb
