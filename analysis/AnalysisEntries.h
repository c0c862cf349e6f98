#pragma once
// The entries of the hooks table (model/Hooks.h) the analysis serves to the folders below it: a
// measurement run again, and whether partial bonds still wait for their review. The application's
// installation calls this.

namespace qb {

struct Hooks;

// Fills the analysis's entries of h, and no other.
void InstallAnalysisEntries(Hooks& h);

} // namespace qb
