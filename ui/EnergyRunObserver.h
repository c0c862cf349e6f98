#pragma once
// The observers of the force field's runs: the dialogue's (the message lines, the pacing waits,
// the picture, the energy panel and the questions of the I/O BOX) and a quiet one for a run that
// nobody watches (it keeps the command stack and the molecule choice, which the results depend
// on, and tells nothing).
#include "energy/RunObserver.h"

namespace qb {

const RunObserver& DialogueRunObserver();
const RunObserver& QuietRunObserver();

} // namespace qb
