#pragma once
// The program's one pool of worker threads (platform/WorkPool.h), as many threads as cores or as
// QELBRIX_THREADS says. It is made at first use and lives as long as the program: it holds no
// state of a run, so a test's fresh start leaves it standing.
#include "platform/WorkPool.h"

namespace qb {

// The pool; the first call (from the program's own thread) starts its workers.
plat::WorkPool& Workers();
// The workers joined; a later Workers() starts them again. A test program ends with it, so the
// leak checker, which stops every thread of the process as it ends, finds none of them.
void StopWorkers();

} // namespace qb
