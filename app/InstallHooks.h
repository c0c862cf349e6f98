#pragma once
// The one routine that lays the whole hooks table (model/Hooks.h): every folder's own entries
// through that folder's installer, then the application's.

namespace qb {

// Fills every entry of the hooks table: each serving folder's installer fills its entries, and the
// application adds its own (the dialogue's observer and questions, the file dialogue, saving, the
// main window, the force field's recovery reload). The program's start-up calls it before anything
// else runs; the test harness, the benchmarks and the fuzzers call it too, so a run without the
// main window takes the same routes as the program. Calling it again puts back any entry a test replaced.
void InstallHooks();

} // namespace qb
