// The caches of evaluation belong to the run that makes them: a minimisation starts from caches of
// its own, so a run after another on a different molecule gives what it gives alone from a fresh
// start; as it ends it hands them to the program, whose evaluations between commands then follow
// the structure wherever it was moved outside a run.
#include "energy/EnergyFixture.h"

#include "energy/DihedDriver.h"
#include "energy/DihedProfile.h"
#include "energy/Energy.h"
#include "energy/EnergyState.h"
#include "energy/Minimise.h"
#include "energy/Routes.h"
#include "model/Hooks.h"
#include "ui/EnergyRunObserver.h"

#include <functional>
#include <vector>

namespace runcaches {

using entest::ExpectSameRun;
using entest::RunOutcome;
using entest::Z;

class RunCachesTest : public entest::SweepFixture {
protected:
    void TearDown() override
    {
        qb::MinSt() = qb::MinimiserState();
        qb::EngineRoutes() = qb::Routes();
        qb::BatchMode = qb::Nay;
        entest::SweepFixture::TearDown();
    }
    // The force field's state as the program starts with it, and nothing in memory.
    void FreshStart()
    {
        SetUp();
        qb::NumAtoms = 0;
        qb::EnergySt() = qb::EnergyState();
        qb::MinSt() = qb::MinimiserState();
    }
    // The molecule loaded in place of the one in memory: the model's tables emptied, the force
    // field's state kept as a load keeps it.
    void LoadInPlace(const std::vector<Z>& atoms)
    {
        EmptyTables();
        Load(atoms);
        qb::Elaborated(1) = qb::YeaStr;
    }
    void EmptyTables()
    {
        qb::EnergyState kept = std::move(qb::EnergySt());
        SetUp();
        qb::EnergySt() = std::move(kept);
        qb::NumAtoms = 0;
    }
    // One batch minimisation ("a s") from seed 11, and what it leaves.
    static RunOutcome Minimise()
    {
        qb::BatchMode = qb::Yea;
        qb::CmdArgs(3) = QStringLiteral("a");
        qb::CmdArgs(4) = QStringLiteral("s");
        return entest::MinimiseFromSeed11();
    }
    static double EnergyNow()
    {
        double e = 0;
        EXPECT_TRUE(qb::CalcMolEnergy(0, QStringLiteral("A"), e));
        return e;
    }
};

// A run makes its caches afresh and every evaluation inside it uses them; a run begun inside it
// uses the same ones; as it ends they become the program's, which evaluations between commands use.
TEST_F(RunCachesTest, ARunOwnsFreshCachesAndHandsThemToTheProgram)
{
    LoadInPlace(entest::Butane(70));
    EnergyNow();
    qb::EnergyState& st = qb::EnergySt();
    const qb::EvalCaches* program = &st.Caches();
    ASSERT_FALSE(program->RowMemos.empty());
    long runSerial = 0;
    {
        const qb::RunCaches run;
        EXPECT_TRUE(run.Owns());
        const qb::EvalCaches* own = &st.Caches();
        EXPECT_NE(own, program);
        EXPECT_TRUE(own->RowMemos.empty());
        EXPECT_EQ(own->Stamps.serial, 0);
        {
            const qb::RunCaches inner;
            EXPECT_FALSE(inner.Owns());
            EXPECT_EQ(&st.Caches(), own);
        }
        EXPECT_EQ(&st.Caches(), own);
        EnergyNow();
        EXPECT_FALSE(own->RowMemos.empty());
        runSerial = own->Stamps.serial;
        ASSERT_GT(runSerial, 0);
    }
    EXPECT_EQ(&st.Caches(), program);
    EXPECT_EQ(st.Caches().Stamps.serial, runSerial);
}

// Two minimisations in a row, the second on another molecule loaded over the first: the second
// gives, to the last bit, what it gives alone from a fresh start.
struct PairCase {
    const char* name;
    std::vector<Z> (*first)();
    std::vector<Z> (*second)();
};

std::vector<Z> GaucheButane() { return entest::Butane(70); }
std::vector<Z> TwistedEthylene() { return entest::Ethylene(25); }
std::vector<Z> Water() { return entest::Water(); }

class RunPairTest : public RunCachesTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(RunPairTest, TheSecondRunGivesWhatItGivesAloneFromAFreshStart)
{
    FreshStart();
    LoadInPlace(GetParam().second());
    const RunOutcome alone = Minimise();
    ASSERT_GT(alone.cycles, 0);
    ASSERT_FALSE(alone.result.isEmpty());

    FreshStart();
    LoadInPlace(GetParam().first());
    const RunOutcome before = Minimise();
    ASSERT_GT(before.cycles, 0);
    LoadInPlace(GetParam().second());
    const RunOutcome after = Minimise();
    ExpectSameRun(after, alone);
}

INSTANTIATE_TEST_SUITE_P(Molecules, RunPairTest,
                         ::testing::Values(PairCase{"butane_then_ethylene", GaucheButane, TwistedEthylene},
                                           PairCase{"ethylene_then_butane", TwistedEthylene, GaucheButane},
                                           PairCase{"water_then_butane", Water, GaucheButane},
                                           PairCase{"butane_then_water", GaucheButane, Water}),
                         [](const auto& info) { return std::string(info.param.name); });

// A dihedral profile of ethane in 10-degree steps after a minimisation of another molecule gives,
// to the last bit, the profile it gives alone from a fresh start.
struct Profile {
    std::vector<QString> x;
    std::vector<double> y;
    std::vector<double> energies; // each point's energy, unrounded
};

class ProfileAfterRunTest : public RunCachesTest, public ::testing::WithParamInterface<PairCase> {
protected:
    Profile ScanEthane()
    {
        EmptyTables();
        qb::BatchMode = qb::Nay;
        SelectEthaneDihedral();
        qb::AngleScanPanel p;
        qb::OrientDihed(p.key, p.pivot);
        Profile profile;
        p.showEnergy = [&profile, &p] { profile.energies.push_back(p.energy); };
        // The chart the scan ends with is its result: its points, as the chart window finds them.
        const auto shown = qb::HooksSt().ShowProfileChart;
        qb::HooksSt().ShowProfileChart = [&profile] {
            for (const qb::ChartPoint& c : qb::EnergySt().ChartData)
                if (c.filled) {
                    profile.x.push_back(c.x);
                    profile.y.push_back(c.y);
                }
        };
        const qb::ProfileOutcome out =
            qb::ScanDihedProfile(p, 0, {.unitAngle = 10}, qb::QuietRunObserver());
        qb::HooksSt().ShowProfileChart = shown;
        EXPECT_FALSE(out.halted);
        qb::EndDihedProfile(p);
        return profile;
    }
};

TEST_P(ProfileAfterRunTest, TheProfileIsTheOneAFreshStartGives)
{
    FreshStart();
    const Profile alone = ScanEthane();
    ASSERT_GT(alone.y.size(), 30u);
    ASSERT_GT(alone.energies.size(), 30u);

    FreshStart();
    LoadInPlace(GetParam().first());
    ASSERT_GT(Minimise().cycles, 0);
    const Profile after = ScanEthane();
    EXPECT_EQ(after.x, alone.x);
    EXPECT_EQ(after.y, alone.y);
    EXPECT_EQ(after.energies, alone.energies);
}

INSTANTIATE_TEST_SUITE_P(Molecules, ProfileAfterRunTest,
                         ::testing::Values(PairCase{"after_butane", GaucheButane, nullptr},
                                           PairCase{"after_water", Water, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// After a minimisation the program holds the run's caches; the structure then moved outside any
// run (no run, no outside turn told), the next evaluation gives the energy of the moved structure,
// the one the plain evaluation (no cache, no shortcut) gives.
struct MoveCase {
    const char* name;
    std::function<void()> move;
};

class OutsideMoveTest : public RunCachesTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(OutsideMoveTest, AnEvaluationAfterAMoveSeesTheMovedStructure)
{
    LoadInPlace(GaucheButane());
    Minimise();
    qb::BatchMode = qb::Nay;
    // Unmoved, the program's evaluation takes rows from the memos the run left.
    // Unmoved, the program's evaluation is served by what the run left (its kept sweep, its rows'
    // memos).
    const auto served = [] {
        return qb::EnergySt().counters.SweepsGivenAgain + qb::EnergySt().counters.RowMemoHits;
    };
    const long before = served();
    const double unmoved = EnergyNow();
    EXPECT_GT(served(), before);

    GetParam().move();
    const double moved = EnergyNow();
    EXPECT_NE(moved, unmoved);
    qb::EngineRoutes() = qb::Routes::Plain();
    const double plain = EnergyNow();
    EXPECT_EQ(moved, plain);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, OutsideMoveTest,
    ::testing::Values(MoveCase{"one_hydrogen_nudged", [] { qb::AtomX(5) += 0.05; }},
                      MoveCase{"one_carbon_nudged", [] { qb::AtomZ(2) -= 0.02; }},
                      MoveCase{"an_end_turned_away",
                               [] {
                                   for (int a : {4, 12, 13, 14})
                                       qb::AtomY(a) += 0.3;
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace runcaches
