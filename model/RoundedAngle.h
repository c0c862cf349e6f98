#pragma once
// The angle whose cosine is given, in degrees rounded to six places (halves to even): the form
// every bond angle and dihedral is taken in.
//
// A cosine whose square is below 1e-8 is 90 degrees exactly; 1 or more is 0, -1 or less 180.
// Between, the angle is atan(sqrt(1/c^2 - 1)) turned past 90 for a negative cosine, then rounded.

#include "model/Constants.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qb {

// Why the fast route gives the written form's bits.
//
// The result is the angle rounded to a millionth of a degree, so two ways of taking it agree
// whenever both unrounded values lie within the same rounding interval. Let T be the exact arc
// cosine of |c| in degrees (by the program's degree factor). Then:
//
// - The written form, for 1e-8 <= c^2 <= 1 - 1e-8 (angle at least 1e-4 rad from 0 and 180
//   degrees): rounding c^2 and 1/c^2 moves 1/c^2 - 1 by at most 2 eps / c^2 (eps = 2^-53), which
//   moves the angle by at most eps / tan(angle) <= 1e4 eps; the later subtraction, square root,
//   arc tangent (a few units in the last place at most), division and turn past 90 add under
//   10 eps of a radian together. So it is within 1.1e-12 rad (6.4e-11 degrees) of T.
// - The fast route takes asin(u) = u q(u^2) for u <= 1/2, with acos x = pi/2 - asin x for
//   x <= 1/2 and acos x = 2 asin(sqrt((1 - x)/2)) above (1 - x and the halving are exact there).
//   q is the Taylor series of asin(u)/u economised on [0, 1/4] to degree 10 through Chebyshev
//   polynomials: the dropped Chebyshev terms and the Taylor tail beyond 60 terms sum to under
//   4e-15, and evaluating it (coefficients below 1.05 in sum on the range) adds under 3e-15. With
//   the doubling, the square root and the conversion to degrees the fast value is within 1e-12
//   degrees of T.
//
// Both lie within 7e-11 degrees of each other, far inside kMargin (1e-9 degrees, a thousandth
// of a rounding step): a fast value at least kMargin clear of a half-way point rounds as the
// written one does. Nearer a half-way point, or outside the range above, the written form is
// taken.
namespace rounded_angle {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kDegPerRad = 180.0 / PiConst;
// Above this c^2 (angles within 1e-4 rad of 0 or 180 degrees) the written form loses the
// accuracy the proof needs, so it decides alone.
constexpr double kNearOne = 1.0 - 1e-8;
// Distance from a half-way point, in millionths of a degree, that a fast value must keep.
constexpr double kMargin = 1e-3;

// asin(u)/u as a polynomial in v = u^2, for v in [0, 1/4]; summed in pairs of terms (Estrin's
// scheme) so its steps overlap. V is a double or a vector of them (several cosines at once): each
// lane runs the same additions and multiplications in the same order.
inline constexpr double kAsinOverU[] = {
    0x1.000000000000fp+0,  0x1.5555555538db6p-3, 0x1.333333565206bp-4,  0x1.6db6ca954e93ep-5,
    0x1.f1cb3d230646ap-6,  0x1.6e40854741e28p-6, 0x1.1f9c28ef773a7p-6,  0x1.9a7597cf2cf01p-7,
    0x1.2705ec7521b19p-6,  -0x1.e9395f2b84537p-8, 0x1.031493bf3ec5cp-5,
};

template <typename V>
[[gnu::always_inline]] inline V AsinOverU(V v)
{
    constexpr const double* k = kAsinOverU;
    const V v2 = v * v, v4 = v2 * v2, v8 = v4 * v4;
    const V low = (k[0] + k[1] * v) + v2 * (k[2] + k[3] * v);
    const V mid = (k[4] + k[5] * v) + v2 * (k[6] + k[7] * v);
    const V high = (k[8] + k[9] * v) + v2 * k[10];
    return (low + v4 * mid) + v8 * high;
}

// The cheaper route's angle of c in degrees, not yet rounded, for c^2 = c2 inside the range it is
// trusted on.
[[gnu::always_inline]] inline double FastDegrees(double c, double c2)
{
    const double x = std::fabs(c);
    // Both branches are worked out and one kept: the cosines of one structure fall on either side
    // of 1/2 with no pattern a jump could follow.
    const bool small = x <= 0.5;
    const double v = small ? c2 : (1.0 - x) * 0.5;
    const double q = AsinOverU(v);
    const double s = std::sqrt(v);
    const double rad = small ? kHalfPi - x * q : 2.0 * s * q;
    const double deg = rad * kDegPerRad;
    return c < 0.0 ? 180.0 - deg : deg;
}

} // namespace rounded_angle

// The angle as written above, one step after another.
double PlainRoundedAngleOfCos(double c);

// The cheaper route alone: a short polynomial for the arc cosine, trusted only where its value
// lies clear of a rounding boundary. false (angle untouched) where it leaves the angle to the
// written form: near a boundary, within 1e-4 rad of 0 or 180 degrees, and outside the formula.
inline bool FastRoundedAngleOfCos(double c, double& angle)
{
    const double c2 = c * c;
    // Also every cosine that is not a number.
    if (!(c2 >= TolE8 && c2 <= rounded_angle::kNearOne))
        return false;
    const double deg = rounded_angle::FastDegrees(c, c2);
    // Rounded as RoundTo(deg, 6) rounds: the nearest whole number of millionths (adding and taking
    // away 2^52 leaves a number below it rounded to a whole one; a half is never met here).
    const double steps = deg * 1e6;
    const double whole = (steps + 0x1p52) - 0x1p52;
    if (std::fabs(steps - whole) > 0.5 - rounded_angle::kMargin)
        return false;
    angle = whole / 1e6;
    return true;
}

// How far a cosine may move from c with its rounded angle provably the same as c's: 0 where that is
// not known (c near a half-way point, outside the range the proof holds on, no number).
//
// Why. Let T be the exact arc cosine in degrees, as above. Where the cheaper route decides c, its
// value lies within 1e-12 degrees of T(c), so T(c) lies at least M = 0.5 - |steps - whole| - 1e-6
// millionths of a degree from every half-way point. A cosine c' within t of c has an exact angle
// within t kDegPerRad / s of T(c), s the least sine of an angle between the two; both routes' values
// for c' lie within 7e-11 degrees (7e-5 millionths) of T(c'). So where t kDegPerRad 1e6 / s stays
// below M - 1e-4, either route rounds c' to the whole number of millionths T(c) lies nearest: c's
// angle. The span taken is that t with s half the sine at c (the sine moves by far less than half
// across a span, which is held below 1e-9), for c^2 inside the polynomial's range with 1e-8 to
// spare, so that every c' of the span lies in that range too.
inline double RoundedAngleSpan(double c)
{
    const double c2 = c * c;
    if (!(c2 >= 2 * TolE8 && c2 <= 1.0 - 2e-8))
        return 0.0;
    const double steps = rounded_angle::FastDegrees(c, c2) * 1e6;
    const double whole = (steps + 0x1p52) - 0x1p52;
    const double room = 0.5 - std::fabs(steps - whole) - 1e-6 - 1e-4;
    if (!(room > 0))
        return 0.0;
    const double s = 0.5 * std::sqrt(1.0 - c2);
    return std::min(1e-9, room * 1e-6 * s / rounded_angle::kDegPerRad);
}

// The written form's bits, by the cheaper route where it decides.
inline double RoundedAngleOfCos(double c)
{
    double angle;
    return FastRoundedAngleOfCos(c, angle) ? angle : PlainRoundedAngleOfCos(c);
}

// The angle by either route (plain when fast is false).
inline double RoundedAngleOfCos(double c, bool fast) { return fast ? RoundedAngleOfCos(c) : PlainRoundedAngleOfCos(c); }

// How many cosines the cheaper route takes at once: one, or 2, 4 or 8 in the lanes of one vector.
enum class AngleLanes { One = 1, Two = 2, Four = 4, Eight = 8 };

// The widest lanes this processor runs (two are every x86-64's), and whether it runs w.
AngleLanes WidestAngleLanes();
bool RunsAngleLanes(AngleLanes w);
// The lanes a scoring takes its angles in: four where the processor runs them. A trial gathers a
// few to a few dozen cosines, and eight lanes leave more of them empty than they gain (on a
// 113-atom alkane the scoring's share of the run was 46.2 % at four, 46.6 % at eight, 47.9 % at two).
AngleLanes PreferredAngleLanes();

// angle[k] = RoundedAngleOfCos(c[k], fast) for k < n, the same bits, several cosines at a time in
// the lanes given (which the processor must run); a lane that leaves its cosine to the written
// form takes it there alone.
void RoundedAnglesOfCos(const double* c, double* angle, std::size_t n, bool fast, AngleLanes lanes);
inline void RoundedAnglesOfCos(const double* c, double* angle, std::size_t n, bool fast)
{
    RoundedAnglesOfCos(c, angle, n, fast, PreferredAngleLanes());
}

} // namespace qb
