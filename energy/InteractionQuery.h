#pragma once
// The interactions of one atom as the energy terms add them up, for the Query menu's interaction
// reports (ui/InteractionReport.h).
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


} // namespace qb
