#pragma once
// The entries of the hooks table (model/Hooks.h) the force field serves: the energy terms and
// tables the analysis and the construction tools below or beside it reach. The application's
// installation calls this, and so can a run that wants the force field without the application.

namespace qb {

struct Hooks;

// Fills the force field's entries of h, and no other.
void InstallEnergyEntries(Hooks& h);

} // namespace qb
