#pragma once
// The Query menu's interaction reports: the steric and dipolar interactions of an atom or of the
// whole molecule ("ST", into "-STI.log"), and the interactions of the lone pairs and lone electrons
// ("LP", into "-LPI.log"), each listed, drawn and logged as the user asks.
#include <vector>

namespace qb {

// One interaction of an atom: the partner, the distance, the steric and dipolar parts (steric
// query) and the pair value, with the part of it that is shared with the partner (lone pairs).
struct InteractionPair {
    int partner = 0;
    double distance = 0, steric = 0, dipolar = 0, value = 0, shared = 0;
};

// The interactions the energy terms add up for one atom, in the order they are added.
std::vector<InteractionPair> StericPairs(int atom);
std::vector<InteractionPair> LonePairPairs(int atom);

// The interactive query: lonePairs false for "ST", true for "LP". The form ("Auto-Log Data" or
// "View Onscreen") is QueryAutoLog.
void InteractionQuery(bool lonePairs);

} // namespace qb
