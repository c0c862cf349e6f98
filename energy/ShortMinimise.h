#pragma once
// The short minimisation the energy panels and the automatic one-atom command run: at most ten
// cycles in the normal mode, without the minimiser's own questions.
#include "energy/MinOptions.h"

namespace qb {

// "MINMSEXR" on the command stack while MinimizeMol runs as a short run with the options given;
// then the energy session ends in sessionMode (0: the energy windows are unloaded, 1: they stay).
void ShortMinimizeMol(int sessionMode, const MinOptions& options);

} // namespace qb
