#pragma once
// The welcome display: the start-up logo turns in the picture while the force field is checked on
// it (a rigid rotation must not change a molecule's energy).
namespace qb {

// Loads the logo into A, turns it 4 degrees per pass from pass 5, compares energies in passes 5
// to 10, shows the verdict in pass 11 and erases the logo. CONTINUE ends it early.
void WelcomeFFTest();

} // namespace qb
