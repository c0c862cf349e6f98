#pragma once
// The angle whose cosine is given, in degrees rounded to six places (halves to even): the form
// every bond angle and dihedral is taken in.
//
// A cosine whose square is below 1e-8 is 90 degrees exactly; 1 or more is 0, -1 or less 180.
// Between, the angle is atan(sqrt(1/c^2 - 1)) turned past 90 for a negative cosine, then rounded.

namespace qb {

// The angle as written above, one step after another.
double PlainRoundedAngleOfCos(double c);

// The cheaper route alone: a short polynomial for the arc cosine, trusted only where its value
// lies clear of a rounding boundary. false (angle untouched) where it leaves the angle to the
// written form: near a boundary, within 1e-4 rad of 0 or 180 degrees, and outside the formula.
bool FastRoundedAngleOfCos(double c, double& angle);

// The written form's bits, by the cheaper route where it decides.
double RoundedAngleOfCos(double c);

// The angle by either route (plain when fast is false).
inline double RoundedAngleOfCos(double c, bool fast) { return fast ? RoundedAngleOfCos(c) : PlainRoundedAngleOfCos(c); }

} // namespace qb
