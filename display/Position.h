#pragma once
// Placing molecules in the picture by rewriting their coordinates: the side-by-side pair. The
// placing on an anchor point and the re-centring inside every redraw are arithmetic over the
// coordinate tables (model/Placement.h), which a run nobody watches uses too.
#include "model/Placement.h"

#include <QString>

namespace qb {

// Command "RePOT": A's centre to X = -6, B beside it. Does not redraw.
void RePosMols();

} // namespace qb
