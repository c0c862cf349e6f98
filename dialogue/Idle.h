#pragma once
// The main window's resting state and the short cues shown while it idles.
#include <QString>

namespace qb {

extern int IdleCount;
extern QString CueCmd;
extern int CueCount;
extern int CueTime;
extern QString CuesShown;

// Back to idle (or, while a command runs, only the O K caption).
void SetIdle();
void IdleCues();
// Called with 0 by every mouse movement over the I/O BOX controls.
void ShowCues(int seconds = 0);

} // namespace qb
