#pragma once
// The entries of the hooks table (model/Hooks.h) the windows of ui/ serve to the folders below
// them: the movement panel and its pivot, the atomic table, the minimisation the Energy menu asks
// for, the energy data panel and the examine-angles panel. The application's installation calls
// this.

namespace qb {

struct Hooks;

// Fills the windows' entries of h, and no other.
void InstallUiEntries(Hooks& h);

} // namespace qb
