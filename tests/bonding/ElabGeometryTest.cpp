// The closed-form positions of two new tetrahedral atoms on a centre with two partners, and the
// element class test of the elaboration rules.
#include "construct/Elaborate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double AngleBetween(const qb::ElabVec& a, const qb::ElabVec& b)
{
    const double d = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z) * std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
    return std::acos(std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / d, -1.0, 1.0)) * 180 / kPi;
}

double Length(const qb::ElabVec& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

TEST(ElabGeometry, TwoTetrahedralPositionsFromThePartnerAngle)
{
    struct Row {
        double angle;     // between the two partners
        bool found;
        double toEach;    // angle of each new position to each partner (0: not checked)
        double mutual;    // angle between the two new positions (0: not checked)
    };
    const Row rows[] = {
        {109.47122, true, 109.47122, 109.47122},  // a regular tetrahedron
        // Whatever the partners' angle, the two new positions are 109.47 degrees apart, in the
        // plane across the partners' bisector (at 100 degrees each made 100 with both partners,
        // and the pair drew apart as the partners closed; at 60 they were reflected through the
        // centre).
        {100.0, true, 111.7843, 109.47122},
        {60.0, true, 120.0, 109.47122},
        {120.0, true, 0, 109.47122},              // a flat sketch: above and below the plane
        {120.8, true, 0, 109.47122},
        // Wider than trigonal (a CH2 opened between two quaternary carbons): the same closed form
        // still gives two positions 109.47 degrees apart. (It refused them, and the elaboration
        // stopped with its error at the first such carbon.)
        {125.0, true, 0, 109.47122},
        {150.0, true, 0, 109.47122},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.angle);
        const double t = r.angle * kPi / 180;
        // Partners of unequal length in the XY plane: the positions take the first one's length.
        const qb::ElabVec a{1.53, 0, 0}, b{1.2 * std::cos(t), 1.2 * std::sin(t), 0};
        qb::ElabVec p1, p2;
        ASSERT_EQ(qb::TetraPositions(a, b, p1, p2), r.found);
        if (!r.found) continue;
        EXPECT_NEAR(Length(p1), 1.53, 1e-12);
        EXPECT_NEAR(Length(p2), 1.53, 1e-12);
        if (r.toEach > 0)
            for (const qb::ElabVec& p : {p1, p2}) {
                EXPECT_NEAR(AngleBetween(p, a), r.toEach, 1e-4);
                EXPECT_NEAR(AngleBetween(p, b), r.toEach, 1e-4);
            }
        if (r.mutual > 0) EXPECT_NEAR(AngleBetween(p1, p2), r.mutual, 1e-5);
        // One above the partners' plane, one below, mirror images of each other.
        EXPECT_NEAR(p1.z, -p2.z, 1e-12);
        EXPECT_GT(std::abs(p1.z), 0.1);
        EXPECT_NEAR(AngleBetween(p1, a), AngleBetween(p2, a), 1e-9);
    }
    qb::ElabVec p1, p2;
    EXPECT_FALSE(qb::TetraPositions({0, 0, 0}, {1, 0, 0}, p1, p2)) << "a partner on the centre gives no direction";
}

TEST(ElabGeometry, ElementClassesAreCaseSensitivePartsOfTheirText)
{
    struct Row {
        const char* sym;
        const char* text;
        bool in;
    };
    const Row rows[] = {
        {"C", "NOSeFClBrI", true},   // through "Cl"
        {"B", "NOSeFClBrI", true},   // through "Br"
        {"N", "NOSeFClBrI", true},
        {"H", "NOSeFClBrI", false},
        {"S", "C\xb0SiB", true},     // through "Si"
        {"Cl", "C\xb0SiB", false},
        {"n", "SiNBP*", false},      // case counts
        {"P*", "SiNBP*", true},
        {"", "SiNBP*", false},       // an empty symbol is in no class
    };
    for (const Row& r : rows)
        EXPECT_EQ(qb::SymIn(QString::fromLatin1(r.sym), QString::fromLatin1(r.text)), r.in) << r.sym << " in " << r.text;
}

} // namespace
