#pragma once
// The arithmetic of an angle taken from its three sides (through the memo of angles met before)
// and of its bending energy, written once for the terms' own code and the flat trials. It is
// inline, with what it reads of the program's state passed in, so that a trial's many angles call
// no function and look nothing up: each expression is the one the terms have always evaluated.
#include "energy/EnergyState.h"
#include "energy/Terms.h"
#include "model/Globals.h"
#include "model/RoundedAngle.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace qb {

// The cosine of the angle at the vertex from the three side lengths, by the law of cosines.
[[gnu::always_inline]] inline double CosOfSides(double r1, double r2, double d)
{
    return (r2 * r2 + r1 * r1 - d * d) / (2.0 * r1 * r2);
}

// Angle at the vertex from the three side lengths.
[[gnu::always_inline]] inline double TakeAngleOfSides(double r1, double r2, double d, bool fast)
{
    return RoundedAngleOfCos(CosOfSides(r1, r2, d), fast);
}

// The memo's slot for the sides (the shorter side first in lo, hi), or null where the memo is not
// to be used: none given, or sides it cannot order safely.
[[gnu::always_inline]] inline AngleMemo::Entry* MemoSlot(AngleMemo* memo, double r1, double r2, double d, double& lo,
                                                         double& hi)
{
    lo = std::min(r1, r2), hi = std::max(r1, r2);
    // Doubling a side is exact unless it overflows: beyond that the order of the sides counts.
    if (memo == nullptr || !std::isfinite(lo) || !std::isfinite(d) || !(hi < 1e300))
        return nullptr;
    constexpr std::size_t kSlots = 4096;
    if (memo->table.size() != kSlots) [[unlikely]]
        memo->table.assign(kSlots, {});
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const std::uint64_t h = (bits(lo) * 0x9E3779B97F4A7C15ULL) ^ (bits(hi) * 0xC2B2AE3D27D4EB4FULL) ^
                            (bits(d) * 0x165667B19E3779F9ULL);
    return &memo->table[static_cast<std::size_t>(h >> 52) % kSlots];
}

// The same angle, read back from the memo where it was taken before (the same bits); no memo:
// taken afresh.
[[gnu::always_inline]] inline double MemoAngleOfSides(AngleMemo* memo, double r1, double r2, double d, bool fast)
{
    double lo, hi;
    AngleMemo::Entry* e = MemoSlot(memo, r1, r2, d, lo, hi);
    if (e == nullptr)
        return TakeAngleOfSides(r1, r2, d, fast);
    if (e->lo == lo && e->hi == hi && e->d == d)
        return e->angle;
    *e = {lo, hi, d, TakeAngleOfSides(r1, r2, d, fast)};
    return e->angle;
}

// Angles gathered from their sides and then taken together, each the bits MemoAngleOfSides gives:
// those the memo holds are read back, the others taken two at a time (paired false: one at a
// time) and kept in the memo. Which of them the memo holds never changes a value, only its cost.
struct SideAngles {
    static constexpr int kMax = 32;
    int n = 0;
    double r1[kMax], r2[kMax], d[kMax], angle[kMax];
    bool Full() const { return n == kMax; }
    void Add(double a, double b, double c)
    {
        r1[n] = a, r2[n] = b, d[n] = c;
        ++n;
    }
    void Take(AngleMemo* memo, bool fast, bool paired)
    {
        int miss[kMax], m = 0;
        double cs[kMax], got[kMax], lo[kMax], hi[kMax];
        AngleMemo::Entry* slot[kMax];
        for (int i = 0; i < n; ++i) {
            AngleMemo::Entry* e = MemoSlot(memo, r1[i], r2[i], d[i], lo[m], hi[m]);
            if (e != nullptr && e->lo == lo[m] && e->hi == hi[m] && e->d == d[i]) {
                angle[i] = e->angle;
                continue;
            }
            miss[m] = i, slot[m] = e, cs[m] = CosOfSides(r1[i], r2[i], d[i]);
            ++m;
        }
        RoundedAnglesOfCos(cs, got, m, fast, paired);
        for (int j = 0; j < m; ++j) {
            const int i = miss[j];
            angle[i] = got[j];
            if (slot[j] != nullptr)
                *slot[j] = {lo[j], hi[j], d[i], got[j]};
        }
    }
};

// What a bending energy reads besides its setup and its angle: the unit factor, the scale of the
// force constants against its base, and the constant of an angle that has no reference.
struct BendScale {
    double unit = 0, ratio = 1, kg = 0;
};

inline BendScale BendScaleNow()
{
    return {EngUnitFactor, EngScaleBase != 0 ? EngScale / EngScaleBase : 1.0, EnergySt().AngleK.Kg};
}

// The reference angle of a ladder (see PrepareBend) for the angle theta; 0 for none.
inline double LadderRef(int ladder, double theta)
{
    constexpr double kNone = 0.0;
    switch (ladder) {
    case 1:
        return theta <= 75 ? 60 : theta <= 95 ? 90 : theta < 117 ? TetAngle : theta < 140 ? TrigAngle
                                                     : theta <= 160 ? kNone : LinAngle;
    case 2:
        return theta < 60 ? kNone : LadderRef(1, theta);
    case 3:
        return theta <= 100 ? 90 : theta <= 160 ? kNone : LinAngle;
    case 4:
        return theta <= 100 ? 90 : theta <= 140 ? TrigAngle : theta <= 160 ? kNone : LinAngle;
    case 5:
        return theta <= 55 ? 37 : theta <= 65 ? 60 : theta <= 85 ? 78 : theta <= 120 ? TetAngle : 149;
    case 6:
        return theta <= 80 ? 75 : theta <= 100 ? 90 : theta <= 120 ? 100 : theta < 170 ? 160 : theta == 170 ? kNone : LinAngle;
    case 7:
        return theta <= 90 ? 73.3 : theta <= 120 ? 106.9 : theta <= 160 ? kNone : LinAngle;
    default:
        return kNone;
    }
}

// The bending energy of an angle theta with the setup of its atoms.
[[gnu::always_inline]] inline double BendFromScale(const BendSetup& b, double theta, const BendScale& s)
{
    constexpr double kNone = 0.0;
    if (b.none)
        return 0.0;
    double ref = b.ladder != 0 ? LadderRef(b.ladder, theta) : b.ref, kk = b.kk;
    if (b.fiveHyper) {
        if (theta > 160)
            ref = LinAngle;
        else if (theta > 117 && theta < 140)
            ref = TrigAngle;
        else if (theta < 110)
            ref = 90;
    }
    if (ref == kNone && theta != 0) {
        ref = theta;
        kk = s.kg;
    }
    if (b.smallRing)
        kk = kk / 2;
    const double k = s.unit * kk * s.ratio;
    const double d = ref - theta;
    return k * d * d * (1.0 + d * d / halvex::kBendQuartic);
}

} // namespace qb
