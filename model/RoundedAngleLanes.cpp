// The cheaper route to a rounded angle, several cosines at once in the lanes of one vector.
//
// Why the lanes give the scalar route's bits: each lane runs FastRoundedAngleOfCos's expression
// step by step (the same additions, subtractions, multiplications, divisions and square roots in
// the same order, and no fused multiply-add: the build forbids contraction). IEEE arithmetic
// rounds each of those operations to the same double in a vector lane as in a scalar register, and
// picking one of two worked-out values by a mask, or clearing a sign bit, changes no bit of the
// value picked. A lane the scalar route would turn away (its cosine outside the range, or its
// angle near a half-way point) is turned away by the same tests and taken by the written form.
//
// Every helper the lanes pass through is inlined (always_inline, and bit casts by the builtin):
// no vector crosses a call, so the warning that a call's vector arguments would be passed
// differently without AVX names nothing that happens.
#pragma GCC diagnostic ignored "-Wpsabi" // read by clang as by g++

#include "model/RoundedAngle.h"

#include "model/Constants.h"
#include "model/VectorLanes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace qb {

namespace {

using lanes::Pick;

// FastRoundedAngleOfCos over W lanes: the angles into angle[0..W), and a bit set for each lane
// left to the written form (what its place is given then is no angle: the caller overwrites it).
template <int W>
[[gnu::always_inline]] inline unsigned FastLanes(const double* c, double* angle)
{
    using V = typename lanes::Of<W>::V;
    using M = typename lanes::Of<W>::M;
    namespace ra = rounded_angle;
    V cv;
    std::memcpy(&cv, c, sizeof cv);
    const V c2 = cv * cv;
    // A comparison sets a lane's bits where it holds, and is false where a value is not a number.
    const M inRange = static_cast<M>(c2 >= TolE8) & static_cast<M>(c2 <= ra::kNearOne);
    const M magnitude = M{} + INT64_C(0x7fffffffffffffff);
    const V x = __builtin_bit_cast(V, __builtin_bit_cast(M, cv) & magnitude);
    const M small = static_cast<M>(x <= 0.5);
    const V v = Pick(small, c2, (1.0 - x) * 0.5);
    const V q = ra::AsinOverU(v);
    V s;
    lanes::Sqrt<W>(v, s);
    const V rad = Pick(small, ra::kHalfPi - x * q, 2.0 * s * q);
    V deg = rad * ra::kDegPerRad;
    deg = Pick(static_cast<M>(cv < 0.0), 180.0 - deg, deg);
    const V steps = deg * 1e6;
    const V whole = (steps + 0x1p52) - 0x1p52;
    const V gap = __builtin_bit_cast(V, __builtin_bit_cast(M, steps - whole) & magnitude);
    const M kept = inRange & ~static_cast<M>(gap > 0.5 - ra::kMargin);
    const V out = whole / 1e6;
    std::memcpy(angle, &out, sizeof out);
    // A kept lane is all ones: where every lane is, none is left (the common case, found without
    // taking the lanes apart).
    if (lanes::AndOfLanes(kept) != 0)
        return 0;
    unsigned left = 0;
    for (int i = 0; i < W; ++i)
        left |= kept[i] == 0 ? 1u << i : 0u;
    return left;
}

// Every cosine of c through W lanes at a time, the last few with the lanes' rest filled by a right
// angle's cosine (whose results are dropped).
template <int W>
[[gnu::always_inline]] inline void ByLanes(const double* c, double* angle, std::size_t n)
{
    std::size_t k = 0;
    for (; k + W <= n; k += W)
        if (const unsigned left = FastLanes<W>(c + k, angle + k))
            for (int i = 0; i < W; ++i)
                if ((left >> i) & 1u)
                    angle[k + i] = PlainRoundedAngleOfCos(c[k + i]);
    if (k == n)
        return;
    double restC[W] = {}, restA[W];
    const std::size_t rest = n - k;
    std::memcpy(restC, c + k, rest * sizeof(double));
    const unsigned left = FastLanes<W>(restC, restA);
    for (std::size_t i = 0; i < rest; ++i)
        angle[k + i] = ((left >> i) & 1u) ? PlainRoundedAngleOfCos(c[k + i]) : restA[i];
}

void ByTwo(const double* c, double* angle, std::size_t n) { ByLanes<2>(c, angle, n); }

[[gnu::target("avx")]] void ByFour(const double* c, double* angle, std::size_t n) { ByLanes<4>(c, angle, n); }

[[gnu::target("avx512f")]] void ByEight(const double* c, double* angle, std::size_t n) { ByLanes<8>(c, angle, n); }

} // namespace

bool RunsAngleLanes(AngleLanes w)
{
    switch (w) {
    case AngleLanes::One:
    case AngleLanes::Two:
        return true;
    case AngleLanes::Four:
        return __builtin_cpu_supports("avx");
    case AngleLanes::Eight:
        return __builtin_cpu_supports("avx512f");
    }
    return false;
}

AngleLanes WidestAngleLanes()
{
    return RunsAngleLanes(AngleLanes::Eight) ? AngleLanes::Eight
           : RunsAngleLanes(AngleLanes::Four) ? AngleLanes::Four
                                              : AngleLanes::Two;
}

AngleLanes PreferredAngleLanes() { return RunsAngleLanes(AngleLanes::Four) ? AngleLanes::Four : AngleLanes::Two; }

void RoundedAnglesOfCos(const double* c, double* angle, std::size_t n, bool fast, AngleLanes lanes)
{
    if (!fast) {
        for (std::size_t k = 0; k < n; ++k)
            angle[k] = PlainRoundedAngleOfCos(c[k]);
        return;
    }
    switch (lanes) {
    case AngleLanes::One:
        for (std::size_t k = 0; k < n; ++k)
            angle[k] = RoundedAngleOfCos(c[k]);
        return;
    case AngleLanes::Two:
        ByTwo(c, angle, n);
        return;
    case AngleLanes::Four:
        ByFour(c, angle, n);
        return;
    case AngleLanes::Eight:
        ByEight(c, angle, n);
        return;
    }
}

} // namespace qb
