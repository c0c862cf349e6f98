// The route table's two settings: the program's default (every switch on but the scan's steps
// ahead) and the plain algorithm (every switch off), each switch named, so that one added to the
// table without its place here fails to build, and one set wrongly names itself.
#include "energy/Routes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string_view>

namespace {

// Pairs a switch's name with a pointer to its bool member, so one loop can read that switch from
// whichever Routes object it is given and a failure can print the name.
struct NamedSwitch {
    std::string_view name;
    bool qb::Routes::* on;
};

// The name strings are typed by hand beside the members. The text "scanAhead" matters beyond
// messages, since the default test picks out its one exception by it.
constexpr NamedSwitch kNamedSwitches[] = {
    {"grid", &qb::Routes::grid},
    {"gridHold", &qb::Routes::gridHold},
    {"gridMend", &qb::Routes::gridMend},
    {"ringCache", &qb::Routes::ringCache},
    {"angleMemo", &qb::Routes::angleMemo},
    {"trialPlan", &qb::Routes::trialPlan},
    {"bendPlan", &qb::Routes::bendPlan},
    {"revisit", &qb::Routes::revisit},
    {"flatTrial", &qb::Routes::flatTrial},
    {"rowMemo", &qb::Routes::rowMemo},
    {"memoSlots", &qb::Routes::memoSlots},
    {"memoCounts", &qb::Routes::memoCounts},
    {"memoPrefetch", &qb::Routes::memoPrefetch},
    {"rowStamp", &qb::Routes::rowStamp},
    {"rowFlat", &qb::Routes::rowFlat},
    {"unseenQuiet", &qb::Routes::unseenQuiet},
    {"fastDistScan", &qb::Routes::fastDistScan},
    {"pacedView", &qb::Routes::pacedView},
    {"scanAhead", &qb::Routes::scanAhead},
    {"listCarry", &qb::Routes::listCarry},
    {"keptListsAhead", &qb::Routes::keptListsAhead},
    {"checksAhead", &qb::Routes::checksAhead},
    {"sharedLengths", &qb::Routes::sharedLengths},
    {"crossKeep", &qb::Routes::crossKeep},
    {"gatheredAngles", &qb::Routes::gatheredAngles},
    {"stericLanes", &qb::Routes::stericLanes},
    {"cosineMemo", &qb::Routes::cosineMemo},
    {"angleSlots", &qb::Routes::angleSlots},
    {"sweepAgain", &qb::Routes::sweepAgain},
    {"lateScratch", &qb::Routes::lateScratch},
    {"lengthsBelow", &qb::Routes::lengthsBelow},
    {"chainSpans", &qb::Routes::chainSpans},
    {"measuredHandOver", &qb::Routes::measuredHandOver},
};
// The count alone would accept a switch listed twice in place of another; EverySwitchNamedOnce
// rules that out by comparing the members.
static_assert(std::size(kNamedSwitches) == qb::kRouteSwitches, "a switch of Routes is missing from kNamedSwitches");

TEST(RouteTable, EverySwitchNamedOnce)
{
    // Each unordered pair is compared once, j starting past i so that no entry meets itself: 33
    // entries make 33 * 32 / 2 = 528 comparisons.
    for (std::size_t i = 0; i < std::size(kNamedSwitches); ++i)
        for (std::size_t j = i + 1; j < std::size(kNamedSwitches); ++j)
            EXPECT_NE(kNamedSwitches[i].on, kNamedSwitches[j].on)
                << kNamedSwitches[i].name << " and " << kNamedSwitches[j].name;
}

TEST(RouteTable, DefaultTakesEveryRouteButTheScanAhead)
{
    const qb::Routes routes;
    // The expected value is the comparison itself: false for "scanAhead", true for the other
    // names. EXPECT_EQ does not stop the loop, so one run reports every switch that differs.
    for (const NamedSwitch& s : kNamedSwitches)
        EXPECT_EQ(routes.*s.on, s.name != "scanAhead") << s.name;
}

TEST(RouteTable, PlainTurnsEverySwitchOffAndKeepsTheCounts)
{
    const qb::Routes plain = qb::Routes::Plain();
    for (const NamedSwitch& s : kNamedSwitches)
        EXPECT_FALSE(plain.*s.on) << s.name;
    const qb::Routes routes;
    // The two counts are not bools and so have no place in kNamedSwitches; they are compared with
    // a default-built Routes rather than with fixed numbers, so a changed default needs no edit
    // here.
    EXPECT_EQ(plain.rowsPerWorker, routes.rowsPerWorker);
    EXPECT_EQ(plain.rowsAheadFrom, routes.rowsAheadFrom);
}

} // namespace
