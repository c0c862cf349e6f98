#pragma once
// Rounding to decimal places as the runtime rounds (halves to even), for every layer.

namespace qb {

// Rounds x in place to n decimals, halves to even; 0 and values too large to scale stay.
void RoundTo(double& x, int n);
// The rounded value, for expressions.
double RoundedTo(double x, int n);

} // namespace qb
