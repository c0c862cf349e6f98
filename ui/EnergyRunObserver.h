#pragma once
// The observers of the force field's runs: the dialogue's (the message lines, the pacing waits,
// the picture, the energy panel and the questions of the I/O BOX) and a quiet one for a run that
// nobody watches (it keeps the command stack and the molecule choice, which the results depend
// on, and tells nothing).
#include "energy/CallerFacts.h"
#include "energy/RunObserver.h"

namespace qb {

const RunObserver& DialogueRunObserver();
// Quiet, it keeps the command stack and the energy state's caller facts itself, so it serves a
// run without the program's hooks too.
const RunObserver& QuietRunObserver();
// What the force field needs to know of the command with this code (energy/CallerFacts.h).
CallerFacts CallerFactsOf(const QString& code);

} // namespace qb
