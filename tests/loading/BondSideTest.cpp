// The side of a bond that travels with its moved end: found by walking the bonds (never past the
// fixed atom, and in a ring never round to it), or picked by the user atom by atom; then moved
// rigidly with the moved atom when the bond gets its new length.
#include "harness/Geometry.h"
#include "loading/LoadingWorld.h"
#include "loading/ZLines.h"

#include "analysis/AnalysisFixture.h"
#include "bonding/BondingFixture.h"

#include "analysis/BondWindows.h"
#include "analysis/Measure.h"
#include "construct/BondLength.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "model/Globals.h"
#include "platform/ScriptedAnswers.h"

#include <algorithm>
#include <set>

using namespace loadtest;
using bondtest::P3;
using bondtest::Z;

namespace {

// Butane C1-C2-C3-C4 with its hydrogens; the middle bond drawn long (1.70 A).
std::vector<Z> Butane()
{
    std::vector<Z> z = {{"C"}, {"C", 1, 1.53}, {"C", 2, 1.70, 1, 111}, {"C", 3, 1.53, 2, 111, 1, 180}};
    for (double phi : {60.0, 180.0, -60.0}) z.push_back({"H", 1, 1.09, 2, 109.5, 3, phi});
    for (double phi : {120.0, -120.0}) z.push_back({"H", 2, 1.09, 1, 109.5, 3, phi});
    for (double phi : {120.0, -120.0}) z.push_back({"H", 3, 1.09, 4, 109.5, 2, phi});
    for (double phi : {60.0, 180.0, -60.0}) z.push_back({"H", 4, 1.09, 3, 109.5, 2, phi});
    return z;
}

// A chair of six carbons without hydrogens.
std::vector<Z> Chair()
{
    return {{"C"},
            {"C", 1, 1.53},
            {"C", 2, 1.53, 1, 111},
            {"C", 3, 1.53, 2, 111, 1, 55},
            {"C", 4, 1.53, 3, 111, 2, -55},
            {"C", 5, 1.53, 4, 111, 3, 55}};
}

std::set<int> Side()
{
    std::set<int> s;
    for (int k = 1; k <= qb::SideCount(); ++k) s.insert(qb::SideList(k));
    return s;
}

std::set<int> WithPartners(std::set<int> heavy)
{
    std::set<int> all = heavy;
    for (int a : heavy)
        for (int s = 1; s <= qb::MaxLig && qb::Ligand(a, s) != 0; ++s)
            if (qb::AtomSym(qb::Ligand(a, s)) == QLatin1String("H")) all.insert(qb::Ligand(a, s));
    return all;
}

class BondSide : public LoadingWorld {
protected:
    void Load(const std::vector<Z>& z)
    {
        WriteStructure("C:\\work\\side.sxs", Lines(z), "side");
        LoadByMenu("C:\\work\\side.sxs");
        ASSERT_EQ(qb::NumMols, 1);
        ASSERT_EQ(qb::AtomSym(1), QStringLiteral("C"));
    }
    void TearDown() override
    {
        qb::UpdateCmdStack(-1, QString());
        LoadingWorld::TearDown();
    }
};

TEST_F(BondSide, ABondChangeCarriesEverythingBeyondTheMovedEnd)
{
    Load(Butane());
    const std::vector<geom::Point> before = geom::Coords();
    qb::UpdateCmdStack(1, QStringLiteral("CB"));
    qb::CollectSide(0, 2, 3, QStringLiteral("1"), 1.0);
    const std::set<int> side = WithPartners({3, 4});
    EXPECT_EQ(Side(), side);
    EXPECT_NEAR(qb::AtomDist(2, 3), qb::PlainRefBondLen(2, 3, QStringLiteral("1")), 1e-9);
    geom::ExpectShiftedTogether(before, side, 2, 3);
}

TEST_F(BondSide, InARingTheWalkStopsShortOfTheFixedAtomOnBothSides)
{
    Load(Chair());
    // Collected only: the ring bond code marks the side and leaves the atoms in place.
    qb::UpdateCmdStack(1, QStringLiteral("RB"));
    qb::CollectSide(0, 1, 2, QStringLiteral("1"), 1.0);
    EXPECT_EQ(Side(), (std::set<int>{2, 3, 4}));
}

TEST_F(BondSide, OnlyTheWholeSideCodesStartTheWalkAtTheMovedAtom)
{
    Load(Chair());
    // A part of one of those codes ("AC" of "DOCKA", "CA") is no side code: the walk then starts at
    // both ends of the bond, the fixed atom first.
    const struct {
        const char* code;
        bool fixedInSide;
    } rows[] = {{"DOCK", false}, {"CB", false}, {"CA", false}, {"RB", false}, {"AC", true}, {"KA", true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        qb::UpdateCmdStack(-1, QString());
        qb::UpdateCmdStack(1, QString::fromLatin1(r.code));
        qb::CollectSide(0, 1, 2, QStringLiteral("1"), 1.0);
        ASSERT_GE(qb::SideCount(), 1);
        EXPECT_EQ(qb::SideList(1), r.fixedInSide ? 1 : 2);
        EXPECT_EQ(Side().count(1) > 0, r.fixedInSide);
    }
}

TEST_F(BondSide, DockingPutsTheMovedAtomAtTheExactDistance)
{
    Load(Butane());
    const std::vector<geom::Point> before = geom::Coords();
    qb::UpdateCmdStack(1, QStringLiteral("DOCKA"));
    qb::CollectSide(0, 2, 3, QStringLiteral("1"), 2.5);
    EXPECT_NEAR(qb::AtomDist(2, 3), 2.5, 1e-9);
    geom::ExpectShiftedTogether(before, WithPartners({3, 4}), 2, 3);
}

TEST_F(BondSide, TheUserPicksTheSideHeavyAtomByHeavyAtom)
{
    Load(Butane());
    const std::vector<geom::Point> before = geom::Coords();
    qb::UpdateCmdStack(1, QStringLiteral("CB"));
    QStringList asked;
    Do([&] { asked << qb::Prompt(1) + "|" + qb::Prompt(2); });
    Answer("0");
    Do([&] { asked << qb::Prompt(1) + "|" + qb::Prompt(3) + "|" + qb::Prompt(4); });
    Choose(2);  // "No": go on picking
    Answer("4");
    qb::PickSide(2, 3, QStringLiteral("1"), 1.0);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], "Identify any atom to be moved along with rotating axis atom 3, EXCEPT H, lp or le|"
                        "Left- or Right-Click on, or enter the number of, the next movable atom.");
    EXPECT_EQ(asked[1], "No other atom selected. Terminate selection process?|Yes|No");
    // Picking C4 reaches the end of the side: its hydrogens come along and the picking ends.
    const std::set<int> side = WithPartners({3, 4});
    EXPECT_EQ(Side(), side);
    EXPECT_NEAR(qb::AtomDist(2, 3), qb::PlainRefBondLen(2, 3, QStringLiteral("1")), 1e-9);
    geom::ExpectShiftedTogether(before, side, 2, 3);
}

TEST_F(BondSide, AnEmptyPickCanEndThePicking)
{
    Load(Butane());
    qb::UpdateCmdStack(1, QStringLiteral("RB"));
    Answer("0");
    Choose(1);  // "Yes"
    qb::PickSide(2, 3, QStringLiteral("1"), 1.0);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    // The moved atom and its own hydrogens only.
    EXPECT_EQ(Side(), WithPartners({3}));
}

} // namespace
