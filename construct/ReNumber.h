#pragma once
// Construction > Re-Number a Structure: the carbon skeleton of the one structure in memory is
// numbered from a carbon the user picks, the chain followed automatically and the user asked only
// at branches and chain ends; the carbons come first, the other atoms follow in their old order.
namespace qb {

// Runs under "RN". With two molecules in memory nothing is renumbered.
void ReNumCarbons();

} // namespace qb
