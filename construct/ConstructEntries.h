#pragma once
// The entries of the hooks table (model/Hooks.h) the construction tools serve: the bond lengths
// the analysis sets, the sides of a bond the force field's drives turn, the linking and the
// reviews. The application's installation calls this, and so can a run without the application.

namespace qb {

struct Hooks;

// Fills the construction tools' entries of h, and no other.
void InstallConstructEntries(Hooks& h);

} // namespace qb
