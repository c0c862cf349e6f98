/*
 * Holds the idle and cue state, which its functions leave unchanged.
 */
#include "core/Idle.h"

namespace qb {

int IdleCount = 0;
QString CueCmd;
int CueCount = 0;
int CueTime = 0;
QString CuesShown = QStringLiteral("NAY");

void SetIdle() {}
void IdleCues() {}
void ShowCues(int) {}

} // namespace qb
