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

// Whether an angle taken from these sides may be kept by them: doubling a side is exact unless it
// overflows (beyond that the order of the sides counts), and a side of no number is lost to the
// smaller and larger of two, which would keep its angle of no number under the other side's bits.
[[gnu::always_inline]] inline bool SidesComparable(double r1, double r2, double d)
{
    return std::isfinite(r1) && std::isfinite(r2) && std::isfinite(d) && r1 < 1e300 && r2 < 1e300;
}

// The angle of comparable sides read back from a memo's entry where it holds them, else taken
// and kept there.
[[gnu::always_inline]] inline double EntryAngle(AngleMemo::Entry& e, double r1, double r2, double d, bool fast)
{
    const double lo = std::min(r1, r2), hi = std::max(r1, r2);
    if (e.lo == lo && e.hi == hi && e.d == d)
        return e.angle;
    e = {lo, hi, d, TakeAngleOfSides(r1, r2, d, fast)};
    return e.angle;
}

// The same angle, read back from the memo where it was taken before (the same bits); no memo:
// taken afresh.
[[gnu::always_inline]] inline double MemoAngleOfSides(AngleMemo* memo, double r1, double r2, double d, bool fast)
{
    const double lo = std::min(r1, r2), hi = std::max(r1, r2);
    if (memo == nullptr || !SidesComparable(r1, r2, d))
        return TakeAngleOfSides(r1, r2, d, fast);
    constexpr std::size_t kSlots = 4096;
    if (memo->table.size() != kSlots) [[unlikely]]
        memo->table.assign(kSlots, {});
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const std::uint64_t h = (bits(lo) * 0x9E3779B97F4A7C15ULL) ^ (bits(hi) * 0xC2B2AE3D27D4EB4FULL) ^
                            (bits(d) * 0x165667B19E3779F9ULL);
    return EntryAngle(memo->table[static_cast<std::size_t>(h >> 52) % kSlots], r1, r2, d, fast);
}

// The slot of the angle end1-centre-end2 in a memo's bySlot: its centre's, then the pair of the
// ends' places among the centre's partners. Only the first four partners' angles have one (-1:
// none); those of a centre with more are read through the table.
inline constexpr int kAngleSlotsPerCentre = 6;
[[gnu::always_inline]] inline int AngleSlotOfPlaces(int centre, int place1, int place2)
{
    const int lo = std::min(place1, place2), hi = std::max(place1, place2);
    if (centre < 0 || lo < 0 || lo == hi || hi > 3)
        return -1;
    return centre * kAngleSlotsPerCentre + hi * (hi - 1) / 2 + lo;
}

// The angle read back from slot (of the memo's bySlot) where it was taken before from the same
// sides; no slot: through the table.
[[gnu::always_inline]] inline double SlotAngleOfSides(AngleMemo* memo, int slot, double r1, double r2, double d,
                                                      bool fast)
{
    if (slot < 0)
        return MemoAngleOfSides(memo, r1, r2, d, fast);
    if (memo == nullptr || !SidesComparable(r1, r2, d))
        return TakeAngleOfSides(r1, r2, d, fast);
    const auto at = static_cast<std::size_t>(slot);
    // Grown by half at a time: a slot is named by its centre's number, and each memo of the
    // workers' runs reaches only as far as the last centre its rows read.
    if (at >= memo->bySlot.size()) [[unlikely]]
        memo->bySlot.resize(std::max<std::size_t>(at + 1, memo->bySlot.size() * 3 / 2));
    return EntryAngle(memo->bySlot[at], r1, r2, d, fast);
}

// The cosine of the angle phi degrees as the eclipsing term takes it, read back from the memo where
// the same angle (the same bits) was met before; no memo: taken afresh. The memo's side is a call
// as the cosine is, so a scoring's loop keeps no more values in its registers for it.
double CosOfDegreesFromMemo(AngleMemo& memo, double phi);
[[gnu::always_inline]] inline double MemoCosOfDegrees(AngleMemo* memo, double phi)
{
    return memo == nullptr ? std::cos(phi * DegToRad) : CosOfDegreesFromMemo(*memo, phi);
}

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
