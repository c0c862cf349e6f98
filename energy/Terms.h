#pragma once
// The force field's terms as arithmetic over plain numbers. The written evaluation and the flat
// tables of the fast routes both call these: they differ in how they gather an atom's partners
// and what they keep between trials, never in the arithmetic, so the two give the same bits by
// construction. Each function keeps the order of the operations as written (the last digits
// depend on it).
namespace qb {

// Stretching of a bond of length r against its reference r0, with its (annealed) stretching
// constant kk and the valence factor f of a metal bond.
[[gnu::always_inline]] inline double StretchEnergy(double r0, double r, double kk, double f)
{
    return (r0 - r) * (r0 - r) * kk * f;
}

// Out-of-plane energy of a trigonal pi centre whose three angles sum to angleSum degrees: zero
// for a flat centre, growing with the square of the shortfall.
[[gnu::always_inline]] inline double OutOfPlaneEnergy(double scale, double angleSum)
{
    return scale * (360 - angleSum) * (360 - angleSum);
}

} // namespace qb
