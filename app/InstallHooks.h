#pragma once
// The one routine that fills the hooks table (model/Hooks.h) with the application's routes.

namespace qb {

// Fills every entry of the hooks table, and the force field's recovery reload, with the routines
// above the lower folders. The program's start-up calls it before anything else runs; the test
// harness, the benchmarks and the fuzzers call it too, so a run without the main window takes
// the same routes as the program. Calling it again puts back any entry a test replaced.
void InstallHooks();

} // namespace qb
