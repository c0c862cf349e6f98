#pragma once
// The entries of the hooks table (model/Hooks.h) the settings serve to the folders below them:
// the event sounds, a display option taken as the new default, a setting command, the molecule
// log's keywords. The application's installation calls this.

namespace qb {

struct Hooks;

// Fills the settings' entries of h, and no other.
void InstallEnvironmentEntries(Hooks& h);

} // namespace qb
