#pragma once
// The entries of the hooks table (model/Hooks.h) the picture serves to the folders that may not
// include it: the atom information of the cursor, a ring on an atom, the picture redrawn, and the
// rigid turn of a molecule the force field shakes a stalled structure with (its axes follow the
// command running, which the force field does not read). The application's installation calls
// this, and so can a run without the application.

namespace qb {

struct Hooks;

// Fills the picture's entries of h, and no other.
void InstallDisplayEntries(Hooks& h);

} // namespace qb
