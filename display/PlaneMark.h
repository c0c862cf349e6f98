#pragma once
// A vertical line across the whole height of the model picture, for a plane x = constant that a
// command shows the user (the cleavage plane of a fragmentation).
namespace qb {

// Draws the line at model X x in the packed colour.
void DrawVerticalLine(double x, int colour);

} // namespace qb
