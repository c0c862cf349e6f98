// Distance windows, reference lengths, bond orders with their tolerance rules, and the metal
// radius bookkeeping.
#include "BondingFixture.h"

#include "analysis/BondWindows.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <cmath>

using namespace bondtest;

namespace {

class BondWindows : public BondingFixture {
protected:
    // Two heavy atoms of radius 0.767 (S = 1.534) at distance d, pi status 1.
    void Pair(double d, double radius = 0.767)
    {
        qb::NumAtoms = qb::LastAtomA = 0;
        Put("C", 0, 0, 0);
        Put("C", d, 0, 0);
        qb::AtomRad(1, 1) = qb::AtomRad(1, 2) = radius;
        qb::PiStatus(1) = qb::PiStatus(2) = 1;
    }
    struct Result {
        int order;
        double frac, reflen, d;
    };
    static Result Order(int i = 1, int j = 2)
    {
        Result r{0, 0, -7.0, 0};
        qb::BondOrdFromDist(i, j, r.d, r.reflen, r.frac, r.order);
        return r;
    }
};

struct DistCase {
    double d;
    int order;
    double frac;   // < 0: not checked
    double reflen; // < 0: not checked
};

TEST_F(BondWindows, OrderFractionAndReferenceByDistance)
{
    const double s = 1.534;
    const DistCase cases[] = {
        {std::pow(b, 8) * s - 0.0001, -1, -1, -1}, // dmin itself is too close
        {1.534, 1, 1.000, 1.534},
        {1.6, 1, 0.776, -1},
        {std::pow(b, -5) * s, 1, 0.000, -1},        // long end of window 1
        {(1.0 + 0.19220307) * s + 0.0001, 0, -1, -1}, // dmax
        {std::pow(b, 4) * s, 2, 2.000, -1},
        {std::pow(b, 2) * s, 2, -1, -1},             // the 1|2 bound: frac 1.5 lifts it to 2
        {std::pow(b, 6) * s, 3, -1, -1},
    };
    for (const DistCase& c : cases) {
        Pair(c.d);
        const Result r = Order();
        EXPECT_EQ(r.order, c.order) << "d = " << c.d;
        if (c.frac >= 0) {
            EXPECT_NEAR(r.frac, c.frac, 1e-9) << "d = " << c.d;
        }
        if (c.reflen >= 0) {
            EXPECT_NEAR(r.reflen, c.reflen, 1e-12) << "d = " << c.d;
        }
    }
}

TEST_F(BondWindows, WindowTableTouchesAndSpansLogEqualSteps)
{
    Pair(1.5, 0.5); // S = 1
    const double expected[6][2] = {{0, 0}, {1.1922031, 0.9320944}, {0.9320944, 0.8387833},
                                   {0.8387833, 0.7548134}, {0.7548134, 0.6792497}, {0.6792497, 0.6112507}};
    for (int k = 1; k <= 5; ++k) {
        double dl = 0, ds = 0;
        qb::BondOrdBounds(k, 1, 2, dl, ds);
        EXPECT_NEAR(dl, expected[k][0], 5e-8) << k;
        EXPECT_NEAR(ds, expected[k][1], 5e-8) << k;
    }
    double dl = 0, ds = 0;
    qb::BondOrdBounds(7, 1, 2, dl, ds);
    EXPECT_DOUBLE_EQ(dl, 1.0);
    EXPECT_DOUBLE_EQ(ds, 1.0);
    double dmin = 0;
    qb::MinBondDist(1, 2, dmin);
    EXPECT_NEAR(dmin, 0.7548134 - 0.0001, 5e-8); // short end of window 3 for two heavy atoms
}

TEST_F(BondWindows, MinimumDistanceByTypeClass)
{
    Pair(1.0, 0.5);
    struct {
        int type;
        int exponent;
    } cases[] = {{0, 8}, {1, 8}, {36, 8}, {37, 5}, {40, 5}, {41, 2}, {64, 2}, {65, 14}, {100, 14}, {101, 0}};
    for (auto c : cases) {
        EXPECT_EQ(qb::TypeExponent(c.type), c.exponent) << c.type;
        qb::AtomType(1) = qb::AtomType(2) = c.type;
        double dmin = 0;
        qb::MinBondDist(1, 2, dmin);
        EXPECT_NEAR(dmin, std::pow(b, c.exponent) - 0.0001, 1e-12) << c.type;
    }
}

TEST_F(BondWindows, ToleranceRules)
{
    const double s = 1.534;
    const double long1 = std::pow(b, -5) * s;
    // "NAY": dmax lies 0.0001 past the long end of window 1; inside that band the tolerance makes
    // a single bond, beyond it there is none.
    Pair(long1 + 0.00005);
    EXPECT_EQ(Order().order, 1);
    Pair(long1 * 1.01);
    EXPECT_EQ(Order().order, 0);
    // "YEA" widens dmax by the tolerance: the same distance is now a (raised) single bond.
    qb::DelocDetect = qb::DelocMode::Yea;
    EXPECT_EQ(Order().order, 1);
    Pair(long1 * 1.02);
    EXPECT_EQ(Order().order, 0);

    // "YEA": a bond just longer than the short end of window 1 rises to 2 ...
    Pair(std::pow(b, 2) * s * 1.005);
    EXPECT_EQ(Order().order, 2);
    // ... while "NAY" keeps it single (its fraction 1.466 does not round up to 1.5).
    qb::DelocDetect = qb::DelocMode::Nay;
    const Result single = Order();
    EXPECT_EQ(single.order, 1);
    EXPECT_NEAR(single.frac, 1.466, 0.002);

    // "AUTO": the lower part of window 2 is lifted to 3 and the raise is recorded.
    qb::DelocDetect = qb::DelocMode::Auto;
    qb::BondTolState = 0;
    const double q = b;
    Pair((q + 0.1 * (1 - q)) * std::pow(b, 4) * s);
    qb::BondTol = 0.0001;
    EXPECT_EQ(Order().order, 3);
    EXPECT_EQ(qb::BondTolState, 1);
    // Not once calibrated.
    qb::BondTolState = 2;
    EXPECT_EQ(Order().order, 2);
    EXPECT_EQ(qb::BondTolState, 2);
    // Orders 4 and 5 are never raised by the AUTO rule (heavy metals reach those windows).
    qb::BondTolState = 0;
    for (const double e : {10.5, 13.5}) {
        Pair(std::pow(b, e) * s);
        qb::AtomType(1) = qb::AtomType(2) = 80;
        const Result r = Order();
        EXPECT_EQ(r.order, e < 11 ? 4 : 5);
        EXPECT_EQ(qb::BondTolState, 0);
    }
}

TEST_F(BondWindows, SameAtomIsNoBondAndLeavesReflen)
{
    Pair(1.5);
    const Result r = Order(1, 1);
    EXPECT_EQ(r.order, 0);
    EXPECT_EQ(r.reflen, -7.0);
}

TEST_F(BondWindows, ReferenceLengthsByCode)
{
    Pair(1.5);
    const double s = 1.534;
    struct {
        const char* code;
        double len;
    } cases[] = {{"1", s}, {"2", std::pow(b, 4) * s}, {"3", std::pow(b, 7) * s}, {"4", std::pow(b, 10) * s},
                 {"4#", std::pow(b, 10) * s}, {"5", std::pow(b, 14) * s}, {"1t", std::pow(b, -4) * s},
                 {"2#", std::pow(b, 3) * s}, {"3#", std::pow(b, 6) * s}, {"6", 0}, {"x", 0}, {"", 0}};
    for (auto c : cases)
        EXPECT_NEAR(qb::PlainRefBondLen(1, 2, QString::fromLatin1(c.code)), c.len, 1e-12) << c.code;
    EXPECT_NEAR(qb::PlainRefBondLen(1, 2, QStringLiteral("4#")), 1.0792570, 5e-8);

    // Pi-corrected single bond: trigonal atoms shorten by b each.
    qb::PiStatus(1) = qb::PiStatus(2) = 2;
    double len = 0;
    qb::RefBondLen(1, 2, QStringLiteral("1"), len);
    EXPECT_NEAR(len, b * s, 1e-12);
    // Trigonal-digonal multiple bond: the digonal end contributes 1.249/1.532 of its radius.
    qb::PiStatus(2) = 3;
    len = 0;
    qb::RefBondLen(1, 2, QStringLiteral("2"), len);
    EXPECT_NEAR(len, 0.767 * std::pow(b, 4) + 0.767 * 1.249 / 1.532, 1e-12);
    // A pi status past the factor table (order 6) does not read outside it.
    qb::PiStatus(1) = qb::PiStatus(2) = 6;
    len = 0;
    qb::RefBondLen(1, 2, QStringLiteral("1"), len);
    EXPECT_NEAR(len, s, 1e-12);

    // Two lone pairs have no reference; atom 0 neither.
    qb::AtomSym(1) = qb::AtomSym(2) = QStringLiteral("lp");
    EXPECT_EQ(qb::PlainRefBondLen(1, 2, QStringLiteral("1")), 0.0);
    EXPECT_EQ(qb::PlainRefBondLen(0, 2, QStringLiteral("1")), 0.0);
}

TEST_F(BondWindows, MaxDistanceModeTenSetsLonePairRadius)
{
    Put("O", 0, 0, 0);
    Put("lp", 0.3, 0, 0);
    qb::Ligand(2, 1) = 1;
    double dmax = 0;
    qb::MaxBondDist(1, 2, dmax);
    EXPECT_EQ(qb::AtomRad(1, 2), 0.0);
    dmax = 10.0;
    qb::MaxBondDist(1, 2, dmax);
    EXPECT_NEAR(qb::AtomRad(1, 2), 0.33 * 0.664, 1e-12);
    EXPECT_NEAR(dmax, 1.19220307 * (0.664 * 1.33) + 0.0001, 1e-12);
}

TEST_F(BondWindows, MetalRadiusBookkeeping)
{
    // No metal: an empty two-row table.
    Put("C", 0, 0, 0);
    qb::MetalRadAdj();
    EXPECT_EQ(qb::RadAdj.UBound(1), 1);
    EXPECT_EQ(qb::RadAdj(0, 1), 0);

    // Three metals, none scaled: four entries (the last empty), no steps.
    for (int k = 0; k < 3; ++k)
        Put("Fe", 5.0 * (k + 1), 0, 0);
    qb::MetalRadAdj();
    EXPECT_EQ(qb::RadAdj(0, 1), 4);
    EXPECT_EQ(qb::RadAdj(0, 0), 1);
    EXPECT_EQ(qb::RadAdj(0, 2), 0);
    EXPECT_EQ(qb::RadAdj(1, 1), 2);
    EXPECT_EQ(qb::RadAdj(4, 1), 0);

    // A metal scaled two steps down by its factor.
    qb::AtomRad(2, 3) = qb::RadFacMetal;
    qb::AtomRad(1, 3) = 1.25 * b * b;
    qb::MetalRadAdj();
    EXPECT_EQ(qb::RadAdj(2, 2), 2);
    EXPECT_EQ(qb::RadAdj(0, 2), 2);
}

TEST_F(BondWindows, MetalListFollowsMetalCountAndUnknownRadiusGivesNoSteps)
{
    // More than a hundred metals: every one is listed.
    for (int k = 0; k < 120; ++k)
        Put("Fe", 4.0 * k, 0, 0);
    qb::MetalRadAdj();
    EXPECT_EQ(qb::RadAdj(0, 1), 121);
    EXPECT_EQ(qb::RadAdj(120, 1), 120);

    // A metal whose symbol has no table row: no element radius, so no step count (no log of 0).
    SetUp();
    Put("Fe", 0, 0, 0);
    qb::AtomSym(1) = QStringLiteral("Xx");
    qb::AtomType(1) = 60;
    qb::AtomRad(1, 1) = 1.1;
    qb::AtomRad(2, 1) = qb::RadFacMetal;
    qb::MetalRadAdj();
    EXPECT_EQ(qb::RadAdj(1, 2), 0);
    EXPECT_EQ(qb::RadAdj(0, 2), 0);
}

TEST_F(BondWindows, LikeMetalsWithDifferentValenceLoseTheSmallerScale)
{
    // Fe1 - Fe2 - C: both irons scaled one step; Fe1 has the smaller valence sum and is set up
    // afresh at its element radius, Fe2 keeps its step.
    Put("Fe", 0, 0, 0);
    Put("Fe", 2.40, 0, 0);
    Put("C", 4.40, 0, 0);
    for (int a : {1, 2}) {
        qb::AtomRad(1, a) = 1.25 * b;
        qb::AtomRad(2, a) = qb::RadFacMetal;
        qb::PiStatus(a) = 1;
    }
    qb::Ligand(1, 1) = 2;
    qb::Ligand(2, 1) = 1;
    qb::Ligand(2, 2) = 3;
    qb::Ligand(3, 1) = 2;
    qb::MetalRadAdj();
    EXPECT_DOUBLE_EQ(qb::AtomRad(1, 1), 1.25);
    EXPECT_NEAR(qb::AtomRad(1, 2), 1.25 * b, 1e-15);
    EXPECT_EQ(qb::RadAdj(0, 1), 3);
    EXPECT_EQ(qb::RadAdj(1, 1), 1);
    EXPECT_EQ(qb::RadAdj(1, 2), 0);
    EXPECT_EQ(qb::RadAdj(2, 1), 2);
    EXPECT_EQ(qb::RadAdj(2, 2), 1);
    EXPECT_EQ(qb::RadAdj(0, 2), 1);
}

TEST_F(BondWindows, NoReferenceMeansNoBond)
{
    // Two lone pairs inside window 1 have no reference length: no bond.
    Put("lp", 0, 0, 0);
    Put("lp", 0.6, 0, 0);
    qb::AtomRad(1, 1) = qb::AtomRad(1, 2) = 0.3;
    qb::PiStatus(1) = qb::PiStatus(2) = 1;
    double dl = 0, ds = 0;
    qb::BondOrdBounds(1, 1, 2, dl, ds);
    ASSERT_TRUE(0.6 <= dl && 0.6 >= ds);
    const Result r = Order();
    EXPECT_EQ(r.order, 0);
    EXPECT_EQ(r.frac, 0.0);
}

TEST_F(BondWindows, ReferenceOfAnAtomWithoutRadiusSetsItUp)
{
    Put("C", 0, 0, 0);
    Put("O", 1.43, 0, 0);
    qb::AtomRad(1, 1) = 0.0;
    EXPECT_NEAR(qb::PlainRefBondLen(1, 2, QStringLiteral("1")), 0.766 + 0.664, 1e-12);
    EXPECT_DOUBLE_EQ(qb::AtomRad(1, 1), 0.766);
    EXPECT_EQ(qb::AtomType(1), 1);
}

TEST_F(BondWindows, OrderFromDistanceIsAQuery)
{
    Pair(1.40);
    qb::PiStatus(1) = 1;
    qb::PiStatus(2) = 1;
    qb::Ligand(1, 1) = 0;
    const Result r = Order();
    EXPECT_EQ(r.order, 2);
    EXPECT_EQ(qb::PiStatus(1), 1);
    EXPECT_EQ(qb::PiStatus(2), 1);
    EXPECT_EQ(qb::Ligand(1, 1), 0);
    EXPECT_NEAR(qb::MeasDetail(0), r.frac, 1e-12);
}

} // namespace
