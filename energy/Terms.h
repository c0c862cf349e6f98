#pragma once
// The force field's terms as arithmetic over plain numbers, with its parameters named once. The
// written evaluation and the flat tables of the fast routes both call these: they differ in how
// they gather an atom's partners and what they keep between trials, never in the arithmetic, so
// the two give the same bits by construction. Each function keeps the order of the operations as
// written (the last digits depend on it). The bending of an angle is in AngleArith.h
// (BendFromScale), over the setup its atoms give.
#include "model/Constants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {

// The Halvex parameters the terms read (kcal/mol and Angstrom; a force constant is taken at the
// run's scale).
namespace halvex {
// Torsion: the eclipsing constant of a chain whose dihedral is below 90 degrees, and the pi
// constant of a chain across a double bond.
inline constexpr double kEclipsing = 0.140199;
inline constexpr double kPiTorsion = 7.0171039;
// End factors of a torsion chain: a lone pair, a lone electron, and the rise per bond order
// above one of any other end.
inline constexpr double kEndLonePair = 1.25;
inline constexpr double kEndLoneElectron = 0.625;
inline constexpr double kEndOrderRise = 0.15;
// Steric and dipolar pairs: the constant, the gap added to the two (effective) radii to give
// the interaction distance, the dipolar weight, and the softening of large atoms (above the
// radius kSoftFrom: kSoftA * r^kSoftPow, no less than kSoftFloor).
inline constexpr double kSteric = 0.28001;
inline constexpr double kStericGap = 1.68;
inline constexpr double kDipolar = 0.3;
inline constexpr double kSoftFrom = 1.001;
inline constexpr double kSoftA = 0.6187;
inline constexpr double kSoftPow = -4.6228;
inline constexpr double kSoftFloor = 0.1;
// Lone-pair pairs: the constant, the gap to another lone pseudo-atom and to a real atom, the
// weakened weight of a parent's own other lone pairs and the all but vanishing weight at a
// charged pi parent.
inline constexpr double kLonePair = 4.14401;
inline constexpr double kLoneGapLone = LoneLoneGap;
inline constexpr double kLoneGapAtom = 1.922;
inline constexpr double kLoneOwnWeight = 0.05;
inline constexpr double kLoneReduced = 0.0001;
// The non-bonded list: beyond the gap of the atom's kind, the cutoff reaches this much further,
// less kListMvlri while multiple van der Waals radii are in use.
inline constexpr double kListReach = 0.309;
inline constexpr double kListMvlri = 0.3;
// The quartic softening of the bending energy: (1 + d^2 / kBendQuartic).
inline constexpr double kBendQuartic = 10000.0;
} // namespace halvex

// What the evaluation of one atom gives: each term counted in full (a bond, a pair or a contact
// as seen from this atom).
struct RowTerms {
    double bond = 0, angle = 0, endAngle = 0, steric = 0, lonePair = 0, lpShare = 0, contact = 0, oop = 0,
           torsion = 0, piTorsion = 0;
    // The atom's energy: its terms added in the evaluation's order.
    double Sum() const { return angle + bond + endAngle + steric + lonePair + oop + torsion + piTorsion + contact; }
};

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

// The torsion constants at the run's scale.
[[gnu::always_inline]] inline double EclipsingK(double scale) { return scale * halvex::kEclipsing; }
[[gnu::always_inline]] inline double PiTorsionK(double scale) { return scale * halvex::kPiTorsion; }

// End factor of a torsion chain's end atom over its bond of this order (lone: 2 a lone pair, 1 a
// lone electron, 0 neither).
inline double TorsionEndFactor(int lone, double order)
{
    if (lone == 2)
        return halvex::kEndLonePair;
    if (lone == 1)
        return halvex::kEndLoneElectron;
    return (order - 1) * halvex::kEndOrderRise + 1;
}

// Eclipsing energy of a chain whose dihedral (below 90 degrees) has the cosine cs, from the end
// factors fa and fd, its constant kT and the lengths a-d and b-c.
[[gnu::always_inline]] inline double EclipsingEnergyOfCos(double fd, double fa, double kT, double cs, double rAD, double rBC)
{
    const double rm = (rAD + rBC) / 2;
    return fd * fa * kT * cs * cs * cs * cs / (rm * rm);
}
// The same from the dihedral phi in degrees.
[[gnu::always_inline]] inline double EclipsingEnergy(double fd, double fa, double kT, double phi, double rAD, double rBC)
{
    return EclipsingEnergyOfCos(fd, fa, kT, std::cos(phi * DegToRad), rAD, rBC);
}

// Pi torsion energy of a chain across a double bond whose dihedral is phi degrees (folded to at
// most 180): the sine of its distance from the nearest of 0 and 180, or its cosine across an
// extended pi run.
[[gnu::always_inline]] inline double PiTorsionEnergy(double fd, double fa, double kP, double phi, bool extended)
{
    const double psi = phi > 90 ? 180 - phi : phi;
    return fd * fa * kP * (extended ? std::cos(psi * DegToRad) : std::sin(psi * DegToRad));
}

// The steric constant at the run's scale.
[[gnu::always_inline]] inline double StericK(double scale) { return scale * halvex::kSteric; }

// The distance within which two atoms of effective radii ri and rj interact.
[[gnu::always_inline]] inline double StericReach(double ri, double rj) { return ri + halvex::kStericGap + rj; }

// The softening of a pair whose larger radius is x.
inline double SofteningOfRadius(double x)
{
    return x >= halvex::kSoftFrom ? std::max(halvex::kSoftA * std::pow(x, halvex::kSoftPow), halvex::kSoftFloor) : 1.0;
}

// Steric energy of a pair d apart within its reach c (nothing for a near pair: bonded or one atom
// apart), with the constant kst and the softening g.
[[gnu::always_inline]] inline double StericEnergy(double kst, double c, double d, double g, bool near)
{
    return near ? 0.0 : kst * (c - d) * (c - d) * g * (d / c);
}

// Dipolar energy of a pair d apart carrying the charges qi and qj.
[[gnu::always_inline]] inline double DipolarEnergy(double kst, double qi, double qj, double d)
{
    return kst * qi * qj * halvex::kDipolar / (d * d);
}

// Whether the transfer value v names an atom: whether it equals, as the steric loops compare it, the
// number j of some atom (true, with j). A whole number within int's range is the only value an int
// can equal; comparing that int to each pair's partner spares a conversion at every pair.
[[gnu::always_inline]] inline bool TransferNamesAtom(double v, int& j)
{
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()))
        return false;
    j = static_cast<int>(v);
    return static_cast<double>(j) == v;
}

// The lone-pair constant at the run's scale.
[[gnu::always_inline]] inline double LonePairK(double scale) { return scale * halvex::kLonePair; }

// The distance within which a lone pseudo-atom of radius ri meets a partner of radius rj (lone: a
// lone pseudo-atom too).
[[gnu::always_inline]] inline double LonePairReach(double ri, double rj, bool lone)
{
    return ri + rj + (lone ? halvex::kLoneGapLone : halvex::kLoneGapAtom);
}

// Energy of a lone-pair pair d apart within its reach c, at weight w, with the charges qi, qj.
[[gnu::always_inline]] inline double LonePairEnergy(double w, double qi, double qj, double c, double d)
{
    return w * qi * qj * (c - d) * (c - d) * (c - d);
}

// Close-contact energy of a pair d apart, closer than its limit, with the contact constant k.
[[gnu::always_inline]] inline double ContactEnergy(double k, double limit, double d) { return k * (limit - d); }

// The non-bonded cutoff of an atom of radius r (lone: a lone pseudo-atom) beyond its partners' radii.
inline double NonBondCutoff(bool lone, double r, int mvlri, int cutoffAdd)
{
    return (lone ? halvex::kLoneGapLone : halvex::kStericGap) + r + halvex::kListReach - halvex::kListMvlri * mvlri +
           cutoffAdd;
}

} // namespace qb
