#pragma once
// Whether a rigid shift of one side of a structure leaves its analysis as it was: the distance
// profile without a window moves the side point after point, and the analysis of each point (the
// costly part) can be kept from the point before whenever nothing it derives can have changed.
#include <vector>

namespace qb {

// The bond order BondOrdFromDist gives every bonded pair (each pair once, in partner-table order):
// the decisions the analysis takes from the lengths of the bonds present.
std::vector<int> BondOrdersNow();

// True when the side just shifted (SideList, 0-terminated) moved as a rigid body against the rest
// of the structure as last analysed, so that a new analysis would find what the last one found:
// - no bond joins the side to the rest (the shift stretched no bond, bent no angle);
// - no atom of the side lies within reach of an atom of the rest: beyond the widest distance at
//   which any rule of the analysis relates two atoms (the longest bond of any order or partial
//   bond two atoms of the structure can form, with its tolerances and a margin), a pair is no bond
//   of any order, so the analysis sees no pair across the two;
// - every bond still has the order recorded at the last analysis (ordersThen): the shifted
//   coordinates are rounded sums, and a length rounded across an order's limit is caught here.
bool RigidShiftKeepsAnalysis(const std::vector<int>& ordersThen);

} // namespace qb
