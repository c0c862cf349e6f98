#pragma once
// The main window's resting state and the short cues shown while it idles.
#include "dialogue/DialogueState.h"
#include <QString>

namespace qb {

inline int& IdleCount = DialogueSt().IdleCount;
inline QString& CueCmd = DialogueSt().CueCmd;
inline int& CueCount = DialogueSt().CueCount;
inline int& CueTime = DialogueSt().CueTime;
inline YesNo& CuesShown = DialogueSt().CuesShown;

// Back to idle (or, while a command runs, only the O K caption).
void SetIdle();
void IdleCues();
// Called with 0 by every mouse movement over the I/O BOX controls.
void ShowCues(int seconds = 0);

} // namespace qb
