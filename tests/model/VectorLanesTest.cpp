// The lanes of a vector and-ed together, by the compiler's reduction where it has one and lane by
// lane where not: the same value for masks and for any other lanes, at every width the lanes come in.
//
// The vectors here stay within inlined helpers; the warning that a wide vector would be passed
// differently without AVX names no call that happens.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "model/VectorLanes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct AndedLanes {
    std::vector<std::int64_t> lanes;
    std::int64_t anded;
};

// The lanes for a width at least the case's: the case's, repeated to fill it.
template <int W>
typename qb::lanes::Of<W>::M LanesOf(const std::vector<std::int64_t>& v)
{
    typename qb::lanes::Of<W>::M m{};
    for (int i = 0; i < W; ++i)
        m[i] = v[static_cast<std::size_t>(i) % v.size()];
    return m;
}

template <int W>
void ExpectAnded(const AndedLanes& c)
{
    if (c.lanes.size() > static_cast<std::size_t>(W))
        return;
    const auto m = LanesOf<W>(c.lanes);
    EXPECT_EQ(qb::lanes::AndOfLanes(m), c.anded) << W << " lanes";
    EXPECT_EQ(qb::lanes::AndOfLanesInTurn(m), c.anded) << W << " lanes";
}

TEST(VectorLanes, LanesAndedTogether)
{
    const AndedLanes cases[] = {
        {{-1, -1}, -1},  // a comparison that held in every lane
        {{-1, 0}, 0},    // ... and in one lane not
        {{0, -1}, 0},    // the other lane not
        {{0, 0}, 0},     // in none
        {{1, 3}, 1},     // lanes that are no masks, with a bit in common
        {{1, 2}, 0},     // ... and with none
        {{6, 3, 7, 7}, 2},
        {{-1, -1, -1, 0}, 0}, // the last of four lanes not
        {{INT64_MIN, -1}, INT64_MIN},
    };
    for (const AndedLanes& c : cases) {
        ExpectAnded<2>(c);
        ExpectAnded<4>(c);
        ExpectAnded<8>(c);
    }
}

} // namespace
