// The rounded angle of a cosine by the polynomial route beside the written arc tangent form: the
// same bits for every cosine, drawn at random and placed where the two could part (half-way
// points between rounded values, cosines next to 0, +-1/2 and +-1, the edges of the range the
// polynomial is trusted on).
#include "model/Constants.h"
#include "model/RoundedAngle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

namespace {

// Cosines and how many of them the polynomial route decided alone.
struct Tally {
    long total = 0, fast = 0, differ = 0;
};

Tally Compare(const std::vector<double>& cosines)
{
    Tally t;
    for (const double c : cosines) {
        const double plain = qb::PlainRoundedAngleOfCos(c);
        const double chosen = qb::RoundedAngleOfCos(c);
        double fast = 0;
        t.fast += qb::FastRoundedAngleOfCos(c, fast) ? 1 : 0;
        ++t.total;
        if (std::bit_cast<std::uint64_t>(chosen) != std::bit_cast<std::uint64_t>(plain)) {
            if (++t.differ <= 5)
                ADD_FAILURE() << "cos " << std::hexfloat << c << ": " << std::defaultfloat << chosen << " vs "
                              << plain;
        }
    }
    return t;
}

// c and its neighbours up to n steps of the last place either side.
void AddAround(std::vector<double>& out, double c, int n)
{
    double up = c, down = c;
    out.push_back(c);
    for (int k = 0; k < n; ++k) {
        up = std::nextafter(up, 2.0);
        down = std::nextafter(down, -2.0);
        out.push_back(up);
        out.push_back(down);
    }
}

struct Draw {
    const char* name;
    std::vector<double> cosines;
    double minFastShare, maxFastShare; // the share the polynomial must decide
};

// The cosines drawn, by kind.
std::vector<Draw> DrawAll()
{
    std::mt19937_64 gen(20261213);
    std::uniform_real_distribution<double> unit(-1.0, 1.0), degrees(0.0, 180.0);
    std::uniform_int_distribution<long> step(0, 180'000'000 - 1);

    std::vector<Draw> draws;

    // Cosines spread evenly, and angles spread evenly.
    Draw even{"even cosines", {}, 0.99, 1.0}, angles{"even angles", {}, 0.99, 1.0};
    for (int k = 0; k < 2'000'000; ++k) {
        even.cosines.push_back(unit(gen));
        angles.cosines.push_back(std::cos(degrees(gen) * qb::DegToRad));
    }
    draws.push_back(std::move(even));
    draws.push_back(std::move(angles));

    // Half-way points between rounded values: the cosines around each (where the written form's
    // rounding turns) must be left to it; those a margin's width away must be decided fast.
    Draw halfway{"half-way points", {}, 0.0, 0.01}, beside{"beside half-way points", {}, 0.99, 1.0};
    for (int k = 0; k < 100'000; ++k) {
        const double mid = (static_cast<double>(step(gen)) + 0.5) * 1e-6;
        if (mid < 0.01 || mid > 179.99)
            continue;
        AddAround(halfway.cosines, std::cos(mid * qb::DegToRad), 8);
        for (const double off : {-2.5e-9, 2.5e-9})
            AddAround(beside.cosines, std::cos((mid + off) * qb::DegToRad), 2);
    }
    draws.push_back(std::move(halfway));
    draws.push_back(std::move(beside));

    // Straight and folded runs, right angles, the switch between the two polynomial branches and
    // the edges of the trusted range, from either side and of either sign.
    Draw edges{"edges", {}, 0.0, 1.0};
    for (const double sign : {1.0, -1.0}) {
        AddAround(edges.cosines, sign * 1.0, 200'000);
        AddAround(edges.cosines, sign * 0.5, 20'000);
        AddAround(edges.cosines, sign * std::sqrt(qb::TolE8), 20'000);
        AddAround(edges.cosines, sign * std::sqrt(1.0 - 1e-8), 20'000);
        AddAround(edges.cosines, sign * std::sqrt(0.5), 20'000);
        AddAround(edges.cosines, sign * 1e-300, 1000);
        for (double gap = 1e-16; gap < 0.01; gap *= 1.01)
            AddAround(edges.cosines, sign * (1.0 - gap), 4);
        for (double small = 1e-6; small < 0.02; small *= 1.001)
            AddAround(edges.cosines, sign * small, 4);
    }
    for (const double odd : {0.0, -0.0, 1.000001, 2.0, -3.5, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min()})
        edges.cosines.push_back(odd);
    draws.push_back(std::move(edges));

    return draws;
}

// Drawn once for all the tests: the same seed gives the same cosines, and drawing them (a cosine
// for each of millions of random angles) is a good share of each test's time.
const std::vector<Draw>& Draws()
{
    static const std::vector<Draw> draws = DrawAll();
    return draws;
}

TEST(RoundedAngle, PolynomialAndWrittenFormsGiveTheSameBits)
{
    const std::vector<Draw>& draws = Draws();
    long total = 0;
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.name);
        const Tally t = Compare(d.cosines);
        total += t.total;
        EXPECT_EQ(t.differ, 0);
        const double share = static_cast<double>(t.fast) / static_cast<double>(t.total);
        EXPECT_GE(share, d.minFastShare);
        EXPECT_LE(share, d.maxFastShare);
    }
    EXPECT_GT(total, 5'000'000);
}

// A cosine within the span of another (at the span's either end, and a few places of the last
// digit off it) has the other's rounded angle, by either form; the span is 0 only where it must be
// (near half-way points and the ends of the range) and covers most cosines. Taken on every draw,
// the half-way points and the edges among them.
TEST(RoundedAngle, ACosineWithinAnothersSpanHasItsRoundedAngle)
{
    for (const Draw& d : Draws()) {
        SCOPED_TRACE(d.name);
        long wrong = 0, spanned = 0, total = 0;
        const bool halfway = std::string_view(d.name) == "half-way points";
        for (std::size_t k = 0; k < d.cosines.size(); k += halfway ? 1 : 7) {
            const double c = d.cosines[k];
            const double span = qb::RoundedAngleSpan(c);
            ++total;
            if (!(span > 0)) {
                EXPECT_EQ(span, 0.0);
                continue;
            }
            ++spanned;
            EXPECT_LE(span, 1e-9);
            const double angle = qb::PlainRoundedAngleOfCos(c);
            std::vector<double> near;
            for (const double end : {c - span, c + span})
                AddAround(near, end, 3);
            AddAround(near, c, 3);
            for (const double other : near) {
                if (!(std::fabs(other - c) < span))
                    continue;
                if (std::bit_cast<std::uint64_t>(qb::PlainRoundedAngleOfCos(other)) !=
                        std::bit_cast<std::uint64_t>(angle) ||
                    std::bit_cast<std::uint64_t>(qb::RoundedAngleOfCos(other)) != std::bit_cast<std::uint64_t>(angle)) {
                    if (++wrong <= 5)
                        ADD_FAILURE() << "cos " << std::hexfloat << c << " and " << other;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // The spans cover what the polynomial decides, less a sliver beside each half-way point.
        const double share = static_cast<double>(spanned) / static_cast<double>(total);
        EXPECT_LE(share, d.maxFastShare);
        EXPECT_GE(share, d.minFastShare - 0.01);
    }
}

// Several cosines at once, in the lanes of every width this processor runs and in batches of
// every length up to two widest vectors and one (so that a batch ends on a part of a vector, and
// turned-away lanes sit beside decided ones): the written form's bits, each cosine alone.
TEST(RoundedAngle, CosinesTakenSeveralAtOnceGiveTheWrittenFormsBits)
{
    std::vector<double> cosines;
    for (const Draw& d : Draws())
        cosines.insert(cosines.end(), d.cosines.begin(), d.cosines.end());
    std::vector<double> plain(cosines.size());
    for (std::size_t k = 0; k < cosines.size(); ++k)
        plain[k] = qb::PlainRoundedAngleOfCos(cosines[k]);
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };

    int widths = 0;
    for (const qb::AngleLanes lanes : {qb::AngleLanes::One, qb::AngleLanes::Two, qb::AngleLanes::Four, qb::AngleLanes::Eight}) {
        if (!qb::RunsAngleLanes(lanes))
            continue;
        ++widths;
        for (const bool fast : {true, false}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(lanes) << " lanes, fast " << fast);
            std::vector<double> angle(cosines.size(), -1.0);
            long differ = 0;
            std::size_t at = 0;
            // Every batch length 1 to 17 in turn, then the rest in one.
            for (std::size_t n = 1; at < cosines.size(); n = n < 17 ? n + 1 : cosines.size()) {
                n = std::min(n, cosines.size() - at);
                qb::RoundedAnglesOfCos(cosines.data() + at, angle.data() + at, n, fast, lanes);
                at += n;
            }
            for (std::size_t k = 0; k < cosines.size(); ++k)
                if (bits(angle[k]) != bits(plain[k]) && ++differ <= 5)
                    ADD_FAILURE() << "cos " << std::hexfloat << cosines[k] << ": " << std::defaultfloat << angle[k]
                                  << " vs " << plain[k];
            EXPECT_EQ(differ, 0);
        }
    }
    // Two lanes are every x86-64 processor's.
    EXPECT_GE(widths, 2);
    EXPECT_TRUE(qb::RunsAngleLanes(qb::WidestAngleLanes()));
    EXPECT_TRUE(qb::RunsAngleLanes(qb::PreferredAngleLanes()));
}

// The written form's fixed points, which the chosen route must keep.
TEST(RoundedAngle, FixedAnglesOfTheWrittenForm)
{
    struct Case {
        double c, angle;
    } cases[] = {{1.0, 0.0}, {-1.0, 180.0}, {0.0, 90.0}, {0.5e-4, 90.0}, {0.5, 60.0}, {-0.5, 120.0},
                 {std::sqrt(0.5), 45.0}, {1.000001, 0.0}, {-7.0, 180.0}};
    for (const Case& k : cases) {
        EXPECT_EQ(qb::PlainRoundedAngleOfCos(k.c), k.angle) << k.c;
        EXPECT_EQ(qb::RoundedAngleOfCos(k.c), k.angle) << k.c;
    }
}

} // namespace
