#pragma once
// The welcome display: the start-up logo turns in the picture while the force field is checked on
// it (a rigid rotation must not change a molecule's energy).
#include <QString>

#include <functional>

namespace qb {

// Loads the logo into A, turns it 4 degrees per pass from pass 5, compares energies in passes 5
// to 10, shows the verdict in pass 11 and erases the logo. CONTINUE ends it early.
void WelcomeFFTest();

// The verdict shown at the end of the self-test for the number of differing energy comparisons
// (0: the ready message, with the update note first when an update is available).
QString SelfTestVerdict(int problems);

// The energy the self-test compares after each turn: molecule A's, computed by the force field
// without moving atoms. Tests put their own in place to play a faulty force field; an empty
// function brings back the force field's.
using LogoEnergyFn = std::function<double()>;
void SetLogoEnergySource(LogoEnergyFn source);

} // namespace qb
