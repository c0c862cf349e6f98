// The minimiser's bookkeeping, isolated from the force field: the sweep is replaced by a table of
// energies by cycle, so each test states the energies a chemist would see and checks what the
// cycle loop and the driver make of them (convergence, restores, step reductions, restarts,
// anneal phases, the thoroughness table, stops and refusals).
#include "energy/EnergyFixture.h"
#include "analysis/PartialBonds.h"

#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "app/BatchMinimise.h"
#include "app/LoadStructure.h"
#include "app/ShutDown.h"
#include "dialogue/NumberHelpers.h"
#include "energy/Minimise.h"
#include "ui/MinQuestions.h"
#include "energy/Routes.h"
#include "energy/TrialFlat.h"
#include "model/Hooks.h"
#include "model/RunStop.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "model/Workers.h"
#include "ui/EnergyRunObserver.h"

#include <QDate>

#include <cmath>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

using entest::EnergyFixture;

// One sweep as the loop asked for it.
struct SweepCall {
    int cycle, direction;
    double bigStep;
    QString caption, command;
};

class MinimiseTest : public EnergyFixture {
protected:
    void SetUp() override
    {
        EnergyFixture::SetUp();
        Load(entest::Ethane(1.532));
        qb::Elaborated(1) = qb::YeaStr;
        qb::MinCycles = 0;
        qb::UpdateCmdStack(-1, QString());
        qb::EnableMenus();
        qb::MinSt().Sweep = [this](int&, int&, int& direction, double& e) {
            calls.push_back({qb::MinCycles, direction, qb::EnergySt().BigStep, qb::EnergySt().MinModeCaption, qb::CurCmd});
            e = EnergyAt(qb::MinCycles);
            if (onSweep)
                onSweep();
        };
    }
    void TearDown() override
    {
        qb::MinSt() = qb::MinimiserState();
        qb::BatchMode = qb::Nay;
        EnergyFixture::TearDown();
    }

    // The table's energy of a cycle; the last entry stands for every later cycle.
    double EnergyAt(int cycle) const
    {
        if (energies.empty())
            return 10.0;
        return energies[std::min<std::size_t>(std::max(cycle, 1) - 1, energies.size() - 1)];
    }
    // Runs the cycle loop of one round as the driver starts it: best energy not yet known, the
    // given mode, threshold mode and passes.
    void RunLoop(const QString& mode, int threshMode, int passes = 1)
    {
        qb::MinimiserState& m = qb::MinSt();
        m.ThreshMode = threshMode;
        m.MinPasses = passes;
        qb::EnergySt().StrainE = m.BestStrainE = qb::NoEnergyYet + 2;
        qb::EnergySt().StartStrainE = 0;
        qb::UpdateCmdStack(1, QStringLiteral("MINM"));
        qb::EnergySt().MinModeCode = mode;
        double e = 0;
        // The cycle loop runs inside a minimisation, which owns the stop.
        const qb::RunStop run;
        ended = qb::MinCycleLoop(QStringLiteral("A"), 0, qb::EnergySt().MinModeCode, e);
        finalEnergy = e;
    }
    int SweepsInCycle(int cycle) const
    {
        int n = 0;
        for (const SweepCall& c : calls)
            n += c.cycle == cycle;
        return n;
    }
    // A moving sweep's step in each cycle.
    std::map<int, double> StepByCycle() const
    {
        std::map<int, double> steps;
        for (const SweepCall& c : calls)
            if (c.direction != 0 && !steps.count(c.cycle))
                steps[c.cycle] = c.bigStep;
        return steps;
    }

    std::vector<double> energies;
    std::vector<SweepCall> calls;
    std::function<void()> onSweep;
    double finalEnergy = 0;
    qb::CycleEnd ended = qb::CycleEnd::Ended;
};

// Rising energies: every cycle after the first loses against the best, by step more each cycle.
std::vector<double> Rising(double start, double step, int cycles)
{
    std::vector<double> e;
    for (int k = 0; k < cycles; ++k)
        e.push_back(start + step * k);
    return e;
}

// ---- Convergence ---------------------------------------------------------------------------

struct ConvergeCase {
    const char* name;
    const char* mode;
    int threshMode, passes;
    std::vector<double> energies;
    int cycles;          // the cycle at which the loop called the phase converged
    const char* result;
    qb::CycleEnd ended;  // how the loop tells the driver it ended
};

class ConvergeTest : public MinimiseTest, public ::testing::WithParamInterface<ConvergeCase> {};

TEST_P(ConvergeTest, EndsThePhaseAtTheStatedCycle)
{
    const ConvergeCase& c = GetParam();
    energies = c.energies;
    RunLoop(QString::fromLatin1(c.mode), c.threshMode, c.passes);
    EXPECT_EQ(qb::MinCycles, c.cycles);
    EXPECT_EQ(qb::EnergySt().MinResult, QString::fromLatin1(c.result));
    // The round hands back to the driver how it ended, never a stop.
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(qb::MinActive, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvergeTest,
    ::testing::Values(
        // No gain at all: without counted stalls the gain window of 12 cycles a pass ends it.
        ConvergeCase{"gainWindowOnePass", "AH", 0, 1, {10.0}, 12, "Successful", qb::CycleEnd::Converged},
        ConvergeCase{"gainWindowFourPasses", "AH", 0, 4, {10.0}, 48, "Successful", qb::CycleEnd::Converged},
        // Five small gains in a row.
        ConvergeCase{"smallGainsThreshold1", "S", 1, 1, {10.0, 10 - 1e-6, 10 - 2e-6, 10 - 3e-6, 10 - 4e-6, 10 - 5e-6}, 6,
                     "Successful", qb::CycleEnd::Converged},
        ConvergeCase{"smallGainsThreshold2", "S", 2, 1, {10.0, 10 - 5e-5, 10 - 1e-4 + 1e-6, 10 - 1.2e-4, 10 - 1.3e-4,
                                                         10 - 1.4e-4}, 6, "Successful", qb::CycleEnd::Converged},
        // Threshold mode 0 does not count the first 16 cycles: the fifth counted stall is cycle 21.
        ConvergeCase{"autoIgnoresFirst16", "S", 0, 4, {10.0}, 21, "Successful", qb::CycleEnd::Converged},
        // Steady real gains: the cap rises to 96 at iteration 38 and falls back at 86.
        ConvergeCase{"capRaisedThenEnds", "S", 1, 4, Rising(100, -0.01, 200), 87, "Searching", qb::CycleEnd::Ended}),
    [](const auto& info) { return std::string(info.param.name); });

// The end of an energy session leaves nothing active. A session ended after a refusal ("Clear")
// is reset as a run: its mode, its phases and its stop flags go back and every energy table is
// invalid; a normal end keeps the molecule totals for the energy data panel to show.
TEST_F(MinimiseTest, TheEndOfASessionLeavesNothingActive)
{
    for (bool cleared : {true, false}) {
        SCOPED_TRACE(cleared);
        qb::MinActive = 1;
        qb::EnergySt().MinModeCode = QStringLiteral("AH");
        qb::EnergySt().AnnealPhases = 2;
        qb::EnergySt().BondStrainE = 1.25;
        qb::MolEngReady(1) = qb::Yea;
        qb::StopReq = cleared ? qb::StopRequest::Clear : qb::StopRequest::Nay;
        int mode = 1;
        qb::EndEnergySession(mode);
        EXPECT_EQ(qb::MinActive, 0);
        EXPECT_EQ(qb::StopReq, qb::StopRequest::Nay);
        EXPECT_EQ(qb::EnergySt().MinModeCode, cleared ? QStringLiteral("N") : QStringLiteral("AH"));
        EXPECT_EQ(qb::EnergySt().AnnealPhases, cleared ? 0 : 2);
        EXPECT_EQ(qb::MolEngReady(1), cleared ? qb::Nay : qb::Yea);
        EXPECT_EQ(qb::EnergySt().BondStrainE, cleared ? 0.0 : 1.25);
    }
}

// Gains until iteration 37, then only losses: no iteration without loss raises the cap, so the
// phase ends at iteration 48.
TEST_F(MinimiseTest, APhaseOfLossesFromIteration38EndsAt48)
{
    energies = Rising(100, -0.01, 38);
    for (int k = 0; k < 20; ++k)
        energies.push_back(energies[37] + 0.0005);
    RunLoop(QStringLiteral("S"), 1, 4);
    EXPECT_EQ(qb::EnergySt().MinIter, 48);
    EXPECT_EQ(qb::MinCycles, 49);
    EXPECT_EQ(qb::EnergySt().MinResult, QStringLiteral("Searching"));
}

// After eight cycles without a gain the status line offers to stop, with the energy rounded as
// every shown energy is.
TEST_F(MinimiseTest, TheSafeToStopLineShowsTheEnergyRounded)
{
    energies = {14.2643326832236};
    RunLoop(QStringLiteral("AH"), 0, 1);
    EXPECT_EQ(qb::MinSt().MinStatusMsg, QStringLiteral("It's safe to stop now") + qb::NumToStr(14.2643) + qb::EngUnitText);
}

TEST_F(MinimiseTest, ProgressShowsIterationRisesAndStalls)
{
    energies = {10.0, 10 - 1e-6, 10 - 2e-6, 10 - 3e-6, 10 - 4e-6, 10 - 5e-6};
    RunLoop(QStringLiteral("S"), 1);
    const qb::MinProgress& p = qb::MinSt().Progress;
    EXPECT_EQ(p.counts, QStringLiteral("5-0-5"));
    EXPECT_TRUE(p.restarts.startsWith(QStringLiteral("1-"))) << p.restarts.toStdString();
    EXPECT_EQ(p.caption, QStringLiteral("Special Mode"));
}

// ---- Restores, reductions, restarts --------------------------------------------------------

// A loss above 0.001 puts the best coordinates back: one evaluation sweep more in that cycle
// (moving sweep, its reverse, the evaluation, and the restore's evaluation).
TEST_F(MinimiseTest, OnlyALossAboveOneThousandthRestores)
{
    for (const auto& [loss, sweeps] : {std::pair{0.001, 3}, std::pair{0.0011, 4}}) {
        calls.clear();
        energies = {10.0, 10.0 + loss, 10.0};
        onSweep = [] {
            if (qb::MinCycles >= 3)
                qb::StopRun();
        };
        qb::MinCycles = 0;
        RunLoop(QStringLiteral("S"), 1);
        EXPECT_EQ(SweepsInCycle(2), sweeps) << "loss " << loss;
        EXPECT_EQ(ended, qb::CycleEnd::Stopped) << "loss " << loss;
    }
}

TEST_F(MinimiseTest, ReductionsShrinkTheStepThenRestart)
{
    // Losses of 0.0005 against the first energy in every cycle: each asks for a reduction.
    energies = {10.0, 10.0005};
    RunLoop(QStringLiteral("S"), 1, 4);
    const double init = qb::MinSt().InitBigStep;
    const std::map<int, double> steps = StepByCycle();
    const std::vector<std::pair<int, double>> expected = {
        {2, init}, {3, init * 0.1}, {4, init * 0.1 * 0.1}, {5, init * 0.1 * 0.1 * 0.1},
        {6, init * 0.1 * 0.1 * 0.1 * 0.1},
        // The reduction at try 6 changes nothing; at 7 the phase restarts with the first step.
        {7, init * 0.1 * 0.1 * 0.1 * 0.1}, {8, init}};
    for (const auto& [cycle, step] : expected) {
        ASSERT_TRUE(steps.count(cycle)) << cycle;
        EXPECT_DOUBLE_EQ(steps.at(cycle), step) << "cycle " << cycle;
    }
    // The second restart ends the last (only) phase, still searching.
    EXPECT_EQ(qb::MinCycles, 13);
    EXPECT_EQ(qb::EnergySt().MinResult, QStringLiteral("Searching"));
}

TEST_F(MinimiseTest, AnnealRunsHeatCoolAndSpecialWithTheDihedralRoundCommand)
{
    energies = Rising(10.0, 0.0005, 40);
    RunLoop(QStringLiteral("AH"), 0, 4);
    std::vector<QString> captions;
    for (const SweepCall& c : calls)
        if (captions.empty() || captions.back() != c.caption)
            captions.push_back(c.caption);
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("Anneal heat"), QStringLiteral("Anneal Cool"),
                                               QStringLiteral("Special Mode")}));
    EXPECT_EQ(qb::EnergySt().MinModeCode, QStringLiteral("S"));
    EXPECT_EQ(qb::CurCmd, QStringLiteral("MINMRB"));
    // The first restart ends each of the first two phases.
    EXPECT_EQ(calls.back().command, QStringLiteral("MINMRB"));
}

// Each anneal phase starts from the best coordinates evaluated at its own scale, and the start
// energy of the run is taken at the base scale.
TEST_F(MinimiseTest, AnnealPhasesCompareLikeWithLike)
{
    std::vector<QString> modes;
    qb::MinSt().Sweep = [&](int&, int&, int& direction, double& e) {
        const QString mode = qb::EnergySt().MinModeCode;
        if (direction == 0)
            modes.push_back(mode);
        // The heat phase's energies are half, the cool phase's double the base energies.
        const double base = 10.0 + 0.0005 * std::max(qb::MinCycles - 1, 0);
        e = mode == QLatin1String("AH") ? base / 2 : mode == QLatin1String("AC") ? base * 2 : base;
    };
    RunLoop(QStringLiteral("AH"), 0, 4);
    EXPECT_DOUBLE_EQ(qb::EnergySt().StartStrainE, 10.0);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.front(), QStringLiteral("AH"));
    // The cool phase began from an energy of its own scale: its losses are real losses, so it
    // ended by its restart, and the special phase ran.
    EXPECT_NE(std::find(modes.begin(), modes.end(), QStringLiteral("S")), modes.end());
}

// ---- Thoroughness --------------------------------------------------------------------------

TEST(Thoroughness, TableSetsRoundsPassesThresholdAndMoves)
{
    struct Row {
        const char* thoro;
        int userMoves, rounds, passes, thresh, moves;
    };
    for (const Row& r : {Row{"Auto", 30, 4, 2, 0, 30}, Row{"Quick", 30, 1, 1, 2, 15}, Row{"Quick", 45, 1, 1, 2, 22},
                         Row{"Quick", 15, 1, 1, 2, 8}, Row{"Thoro", 30, 8, 3, 1, 30}, Row{"Rigor", 30, 10, 4, 1, 30}}) {
        qb::MinimiserState& m = qb::MinSt();
        m = qb::MinimiserState();
        m.MinThoro = QString::fromLatin1(r.thoro);
        m.AxisMovesUser = r.userMoves;
        qb::SetMinThoroughness();
        EXPECT_EQ(m.MaxMinCycles, r.rounds) << r.thoro;
        EXPECT_EQ(m.MinPasses, r.passes) << r.thoro;
        EXPECT_EQ(m.ThreshMode, r.thresh) << r.thoro;
        EXPECT_EQ(qb::EnergySt().AxisMoves, r.moves) << r.thoro << " " << r.userMoves;
    }
    // Any other name leaves the settings as they were.
    qb::MinimiserState& m = qb::MinSt();
    m.MinThoro = QStringLiteral("Rigor");
    qb::SetMinThoroughness();
    m.MinThoro = QStringLiteral("Slow");
    qb::SetMinThoroughness();
    EXPECT_EQ(m.MaxMinCycles, 10);
    EXPECT_EQ(m.MinPasses, 4);
    m = qb::MinimiserState();
}

// ---- The driver ----------------------------------------------------------------------------

class DriverTest : public MinimiseTest {
protected:
    void Batch(const char* thoro, const char* mode)
    {
        qb::BatchMode = qb::Yea;
        qb::CmdArgs(3) = QString::fromLatin1(thoro);
        qb::CmdArgs(4) = QString::fromLatin1(mode);
    }
    double Minimise()
    {
        double e = 0;
        qb::MinimiseHere(e);
        return e;
    }
};

// TERMINATE during cycle 3: the round ends, the best coordinates come back, no further pass
// runs, and the program is left with its menus on and no command running.
TEST_F(DriverTest, TerminateInCycleThreeAborts)
{
    Batch("a", "s");
    energies = Rising(10.0, -0.01, 100);
    onSweep = [] {
        if (qb::MinCycles == 3)
            qb::Command1Click();
    };
    Minimise();
    EXPECT_EQ(qb::EnergySt().MinResult, QStringLiteral("Aborted"));
    EXPECT_EQ(qb::MinSt().MinTotalCycles, 3);
    EXPECT_EQ(qb::MenusOn, 1);
    EXPECT_EQ(qb::CmdDepth, 0);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

// Worked by hand: "Quick" is one pass, one counted round allowed, threshold 1e-4, gain window 12,
// one "S" phase; the sweeps give the table's energies, the dihedral loop of each round the force
// field's energy of the structure itself (ethane as loaded: staggered, so no turn improves it).
// Round 1 (counted: MinRounds 1): the energies fall by 0.01 a cycle to 9.71 at cycle 30 (last gain
// at cycle 30) and stay there; cycles 31 to 35 gain 0, and the fifth such cycle ends the phase
// "Done". Its dihedral loop then measures ethane's own energy, far below 9.71: a gain, kept as the
// best; the loop's second pass gains nothing and ends.
// Round 2 does not count (the round had gains): every cycle's 9.71 loses against the kept energy
// and is restored, until cycle 42 stands 12 cycles after the last gain (cycle 30): "Done".
// Round 3 counts (MinRounds 2): its first cycle, 43, is 13 past the last gain: "Done" at once; and
// MinRounds 2 > 1 halts the rounds. So: 43 cycles, and the final energy is the force field's
// energy of the loaded ethane (to rounding: the run re-centres and turns the molecule).
TEST_F(DriverTest, ARunWithoutAStopGoesThroughItsPassesAndEndsClean)
{
    Batch("q", "s");
    energies = Rising(10.0, -0.01, 30);
    double loaded = 0;
    ASSERT_TRUE(qb::CalcMolEnergy(0, QStringLiteral("A"), loaded));
    const double e = Minimise();
    EXPECT_EQ(qb::MinSt().MinTotalCycles, 43);
    EXPECT_NEAR(e, loaded, 1e-9);
    EXPECT_EQ(qb::EnergySt().MinResult, QStringLiteral("Successful"));
    EXPECT_EQ(qb::MinSt().MinPasses, 1);
    EXPECT_LE(qb::MinSt().MinTotalCycles, 90);
    // The structure's dihedrals are in the array: the special mode's rounds are dihedral rounds.
    bool dihedralRound = false;
    for (const SweepCall& c : calls)
        dihedralRound = dihedralRound || c.command == QStringLiteral("MINMRB");
    EXPECT_TRUE(dihedralRound);
    EXPECT_LT(e, 10.0);
    EXPECT_NEAR(qb::MinSt().FinalStrainE, std::round(e * 1e6) / 1e6, 1e-12);
    EXPECT_EQ(qb::MinActive, 0);
    EXPECT_EQ(qb::CmdDepth, 0);
    EXPECT_EQ(qb::MenusOn, 1);
}

// A structure that is not elaborated is refused without a question in batch mode, and nothing
// is minimised.
TEST_F(DriverTest, AnUnelaboratedStructureIsRefusedInBatch)
{
    Batch("a", "s");
    qb::Elaborated(1) = qb::NayStr;
    qb::MolEngReady(1) = qb::Nay;
    Minimise();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(qb::MinSt().MinTotalCycles, 0);
    EXPECT_EQ(qb::StopReq, qb::StopRequest::Clear);
    EXPECT_EQ(qb::CmdDepth, 0);
    EXPECT_EQ(qb::MenusOn, 1);
}

} // namespace

// ---- The batch run and its logs ------------------------------------------------------------

namespace {

class BatchLogTest : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        qb::SetProgramEndHandler([](int code) { throw qb::ProgramEnded{code}; });
        qb::MolFile(1) = QStringLiteral("c:\\qelbrix\\data\\ethane.sxs");
        qb::CmdArgs(1) = qb::MolFile(1);
        qb::CmdArgs(2) = QStringLiteral("minx");
    }
    void TearDown() override
    {
        qb::SetProgramEndHandler({});
        DriverTest::TearDown();
    }
    // The batch run as the load starts it; it ends the program.
    void Run(const char* thoro, const char* mode, const char* log)
    {
        Batch(thoro, mode);
        qb::CmdArgs(5) = QString::fromLatin1(log);
        EXPECT_THROW(qb::BatchMinLog(), qb::ProgramEnded);
    }
    // The day the test programs fix (QELBRIX_TODAY), whatever the clock says.
    static QString Today() { return QStringLiteral("03142026"); }
};

TEST_F(BatchLogTest, TheSelectorNamesTheLog)
{
    struct Case {
        const char* selector;
        QString path;
    };
    const QString folder = qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\");
    for (const Case& c : {Case{"newlog", folder + "QlbxMin" + Today() + ".log"},
                          Case{"NewLog", folder + "QlbxMin" + Today() + ".log"},
                          // No log listed yet: the last log is today's.
                          Case{"lastlog", folder + "QlbxMin" + Today() + ".log"},
                          Case{"alkanes", folder + "alkanes.log"},
                          // A name, never a path.
                          Case{"../alkanes", QString()}, Case{"a/b", QString()}, Case{"a\\b", QString()},
                          Case{"d:x", QString()}, Case{"..", QString()}})
        EXPECT_EQ(qb::MinLogPath(QString::fromLatin1(c.selector)), c.path) << c.selector;
}

// Two runs with "newlog" on one day append to one log, listed once: the earlier run of the day
// (another process) left its path in the list and its record in the log.
TEST_F(BatchLogTest, TwoNewLogRunsShareOneListedLog)
{
    const QString log = qb::MinLogPath(QStringLiteral("newlog"));
    const QString list = qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\QlbxMinLog.dat");
    WriteLines(list, {log});
    WriteLines(log, {QStringLiteral("\"c:\\qelbrix\\data\\propane.sxs\",1,1,0,\" = \",\" 12 Cycles\",.5,\"C3 H8 \"")});
    energies = {10.0};
    Run("q", "s", "newlog");
    EXPECT_EQ(ReadLines(list), QStringList{log});
    const QStringList records = ReadLines(log);
    ASSERT_EQ(records.size(), 2);
    // The scripted sweeps start at 10; the final energy is the force field's own evaluation.
    const QStringList fields = records[1].split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 8) << records[1].toStdString();
    EXPECT_EQ(fields[0], QStringLiteral("\"c:\\qelbrix\\data\\ethane.sxs\""));
    EXPECT_EQ(fields[1], QStringLiteral("10"));
    EXPECT_EQ(fields[2], plat::WriteRecordText({qb::RoundedTo(qb::MinSt().FinalStrainE, 4)}));
    EXPECT_TRUE(fields[5].endsWith(QStringLiteral(" Cycles\""))) << fields[5].toStdString();
    EXPECT_TRUE(fields[5].startsWith(QStringLiteral("\" "))) << fields[5].toStdString();
    EXPECT_EQ(qb::MinLogPath(QStringLiteral("lastlog")), log);
}

TEST_F(BatchLogTest, ALogNameWithASeparatorIsRefused)
{
    Run("a", "s", "../elsewhere");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Exists(qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\QlbxMinLog.dat")));
    EXPECT_FALSE(Exists(qb::ProgDrive + QStringLiteral("\\elsewhere.log")));
}

// An unelaborated structure is not minimised: both energies 0, no change, "Aborted".
TEST_F(BatchLogTest, AnUnelaboratedStructureGivesTheAbortedRecord)
{
    qb::Elaborated(1) = qb::NayStr;
    qb::MolEngReady(1) = qb::Nay;
    qb::FormulaA = QStringLiteral("C2 H6 ");
    Run("a", "s", "alkanes");
    const QStringList records = ReadLines(qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\alkanes.log"));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0],
              QStringLiteral("\"c:\\qelbrix\\data\\ethane.sxs\",0,0,0,\"\",\" 0 Cycles Aborted\",0,\"C2 H6 \""));
    EXPECT_TRUE(calls.empty());
}

} // namespace

// ---- With the force field ------------------------------------------------------------------

namespace {

class RealMinimiseTest : public EnergyFixture {
protected:
    void TearDown() override
    {
        qb::MinSt() = qb::MinimiserState();
        qb::BatchMode = qb::Nay;
        EnergyFixture::TearDown();
    }
};

// A C-H drawn at 1.15 Angstrom (longer ones are taken as partial bonds, which a batch run leaves
// alone) relaxes to the reference length the work table caches for it.
TEST_F(RealMinimiseTest, AStretchedBondRelaxesToItsReferenceLength)
{
    Load(entest::Ethane(1.532, 1.15));
    qb::Elaborated(1) = qb::YeaStr;
    qb::BatchMode = qb::Yea;
    qb::CmdArgs(3) = QStringLiteral("a");
    qb::CmdArgs(4) = QStringLiteral("s");
    double e = 0;
    qb::MinimiseHere(e);
    const int w = qb::EngRow(1);
    ASSERT_GT(w, 0);
    const double r0 = qb::EngTable(w, Slot(w, 3), 3);
    ASSERT_GT(r0, 1.0);
    EXPECT_NEAR(Dist(1, 3), r0, 0.01);
    EXPECT_LT(e, qb::EnergySt().StartStrainE);
    EXPECT_EQ(qb::CmdDepth, 0);
}

using entest::MinimiseFromSeed11;
using entest::RunOutcome;

struct PlanCase {
    const char* name;
    std::vector<entest::Z> (*molecule)();
    const char* thoroughness;
    const char* mode;
    int copies = 1; // placed side by side, close enough to touch
    // Rows of the dihedral rounds' scans are confirmed by the marks of the changed atoms alone.
    bool stamped = false;
    // The run has dihedral rounds (a bond to turn).
    bool scans = true;
    // Lone pseudo-atoms, which every evaluation sweep evaluates plainly: after one, a sweep
    // compares the rows scored ahead again itself.
    bool lonePairs = false;
};

class TrialPlanTest : public RealMinimiseTest, public ::testing::WithParamInterface<PlanCase> {
public:
    // The switches are named by the table of switches below, outside the class.
    // The least rows a sweep must score for the workers to take part: every sweep of these small
    // molecules, unless a test asks for the program's own rule.
    int aheadFrom_ = 1;
    // Whether the workers take part only where the program measured them to pay (its own rule).
    bool measured_ = false;
    // Flat scorings take lengths from their steric pairs' distances (the program's way).
    bool shared_ = true;
    // The sweep takes the workers' comparisons of the rows they scored ahead.
    bool checksAhead_ = true;
    // Carried lists keep their pairs across the sides untested while those cannot have crossed a bound.
    bool crossKeep_ = true;
    // Flat scorings gather their angles' cosines and take them several at a time.
    bool gathered_ = true;
    // Flat scorings take their steric partners' distances several at a time.
    bool stericLanes_ = true;
    // Flat scorings that read the memo of angles read their dihedrals' cosines back from it.
    bool cosineMemo_ = true;
    // Flat scorings that read the memo of angles find each angle in its own slot.
    bool angleSlots_ = true;
    // A whole evaluation sweep that finds every input as the kept sweep found them is given its
    // outcome (with the fast forms only).
    bool sweepAgain_ = true;
    // A row given again by the marks leaves its scratch for the next row to overwrite (with the
    // fast forms only).
    bool lateScratch_ = true;
    // Such a row leaves the lengths of its bonds to rows below it to those rows.
    bool lengthsBelow_ = true;
    // Flat scorings of whole evaluations take a dihedral's angle back where its cosine stays within
    // the span of the last one's.
    bool chainSpans_ = true;
    // One fixed-seed batch minimisation of a freshly loaded molecule, its trials sharing their
    // plan and giving a revisited place its score again, or each scored afresh.
    RunOutcome Run(bool fast, bool flat = false, int threads = 1, bool scanAhead = true, bool carry = true,
                   bool keptAhead = true)
    {
        // Each run starts from the molecule as a load leaves it: a run changes more than the
        // coordinates.
        SetUp();
        qb::NumAtoms = 0;
        qb::EnergySt() = qb::EnergyState();
        qb::MinSt() = qb::MinimiserState();
        qb::EngineRoutes() = qb::Routes();
        qb::EngineRoutes().trialPlan = fast;
        qb::EngineRoutes().revisit = fast;
        qb::EngineRoutes().bendPlan = fast;
        qb::EngineRoutes().flatTrial = flat;
        qb::EngineRoutes().gridMend = fast;
        qb::EngineRoutes().rowMemo = fast;
        qb::EngineRoutes().listCarry = carry;
        // The workers share every evaluation sweep of these small molecules.
        qb::EngineRoutes().rowsPerWorker = 1;
        qb::EngineRoutes().rowsAheadFrom = aheadFrom_;
        qb::EngineRoutes().measuredHandOver = measured_;
        qb::EngineRoutes().scanAhead = scanAhead;
        qb::EngineRoutes().keptListsAhead = keptAhead;
        qb::EngineRoutes().sharedLengths = shared_;
        qb::EngineRoutes().checksAhead = checksAhead_;
        qb::EngineRoutes().crossKeep = crossKeep_;
        qb::EngineRoutes().gatheredAngles = gathered_;
        qb::EngineRoutes().stericLanes = stericLanes_;
        qb::EngineRoutes().cosineMemo = cosineMemo_;
        qb::EngineRoutes().angleSlots = angleSlots_;
        qb::EngineRoutes().sweepAgain = fast && sweepAgain_;
        qb::EngineRoutes().lateScratch = fast && lateScratch_;
        qb::EngineRoutes().lengthsBelow = fast && lengthsBelow_;
        qb::EngineRoutes().chainSpans = chainSpans_;
        qb::Workers().SetThreads(threads);
        qb::EngScale = qb::EngScaleBase;
        qb::TSBond = std::remove_reference_t<decltype(qb::TSBond)>();
        const std::vector<entest::Z> atoms = GetParam().molecule();
        const auto pos = bondtest::FromZ(atoms);
        for (int c = 0; c < GetParam().copies; ++c)
            for (std::size_t k = 0; k < pos.size(); ++k)
                Put(atoms[k].sym, entest::P3{pos[k].x + 2.9 * c, pos[k].y + 0.7 * (c % 2), pos[k].z - 1.1 * c});
        Analyse();
        qb::StructureChanged();
        Table();
        qb::Elaborated(1) = qb::YeaStr;
        qb::BatchMode = qb::Yea;
        qb::CmdArgs(3) = QString::fromLatin1(GetParam().thoroughness);
        qb::CmdArgs(4) = QString::fromLatin1(GetParam().mode);
        return MinimiseFromSeed11();
    }
};

// The trials of an atom share what its bonding fixes (torsion chains, steric pairs, the setups of
// its angles), and a trial back on a place already scored takes that score again; the run must be
// the plain run to the last bit: the same trial sequence, the same energies, cycles and coordinates.
using entest::ExpectSameRun;

TEST_P(TrialPlanTest, TheRunIsThePlainRunToTheLastBit)
{
    const RunOutcome plain = Run(false);
    EXPECT_EQ(qb::EnergySt().counters.TrialPlanReuses, 0);
    EXPECT_EQ(qb::EnergySt().counters.RevisitHits, 0);
    EXPECT_EQ(qb::EnergySt().counters.BendPlanReuses, 0);
    EXPECT_EQ(qb::EnergySt().counters.FlatTrials, 0);
    EXPECT_EQ(qb::EnergySt().counters.RowMemoHits, 0);
    EXPECT_EQ(qb::EnergySt().counters.RowStampHits, 0);
    const RunOutcome fast = Run(true);
    if (GetParam().stamped)
        EXPECT_GT(qb::EnergySt().counters.RowStampHits, 0);
    EXPECT_GT(qb::EnergySt().counters.TrialPlanReuses, 0);
    EXPECT_GT(qb::EnergySt().counters.RevisitHits, 0);
    EXPECT_GT(qb::EnergySt().counters.BendPlanReuses, 0);
    EXPECT_EQ(qb::EnergySt().counters.FlatTrials, 0);
    ASSERT_GT(plain.cycles, 1);
    EXPECT_LT(plain.energy, plain.start);
    ExpectSameRun(fast, plain);
}

// The trials scored from the atom's flat tables (every atom but the lone pseudo-atoms, which take
// the plain route), and the rows of the evaluation sweeps scored from the flat tables their last
// evaluation made, give the plain run to the last bit as well.
TEST_P(TrialPlanTest, TheFlatTrialsGiveThePlainRunToTheLastBit)
{
    const RunOutcome plain = Run(false);
    EXPECT_EQ(qb::EnergySt().counters.RowFlats, 0);
    const RunOutcome flat = Run(true, true);
    EXPECT_GT(qb::EnergySt().counters.FlatTrials, 0);
    EXPECT_GT(qb::EnergySt().counters.RowFlats, 0);
    EXPECT_GT(qb::EnergySt().counters.RevisitHits, 0);
    ASSERT_GT(plain.cycles, 1);
    ExpectSameRun(flat, plain);
}

// Each switch of the flat scorings, off, gives the run with every switch on to the last bit; on,
// it is seen to act (its counter above its floor) on the molecules whose runs give it work:
// - lengths: a flat scoring takes each bond's length and each end angle's side facing the partner
//   from the distance of the same two atoms among its steric pairs, not measuring them again;
// - gathered angles: it gathers the cosines of its angles (the atom's, its partners' end angles
//   and the chains' dihedrals) and takes them to rounded angles several at a time in the lanes of
//   a vector, not each alone as it meets it;
// - steric lanes: it takes the distances of the steric partners its trials leave in place several
//   at a time, in the lanes of a vector (those it moves one at a time);
// - cosine memo: a flat scoring of a row (the memo of angles read) reads the cosine of each
//   eclipsed dihedral back from the memo where the same dihedral was met before (from the row at
//   its other end, or the row scored again) (water has no dihedral);
// - angle slots: such a scoring finds each angle's memo in the angle's own slot (where its centre's
//   row and its partners' rows meet it), not by the sides' bits;
// - sweep again: a whole evaluation sweep that finds every input as the kept sweep of the lowest
//   energy yet found them (a scan's best conformer put back, the next scan starting from it, a
//   cycle gone back to the best coordinates) is given that sweep's outcome without visiting a row;
// - late scratch: a row of a whole evaluation sweep given again by the marks leaves its terms, its
//   partners' counts, the torsion atoms and the transfer value unwritten where the next row is
//   given again too (that row would overwrite them);
// - lengths below: such a row leaves the lengths of its bonds to rows below it to those rows (the
//   sweep takes them after it, and each writes its bonds' lengths at both ends);
// - chain spans: a flat scoring of a whole evaluation takes a dihedral's rounded angle (and the
//   cosine of that angle) back where the dihedral's cosine lies within the span of the one it last
//   took.
enum class Shows { Always, WithScans, WhenStamped };

struct SwitchCase {
    const char* name;
    bool TrialPlanTest::* on;
    long (*given)();  // what the switch gave: nothing with it off (nullptr: no counter of its own)
    long (*floor)();  // with it on, `given` exceeds this where the rows show it
    Shows shows;
    long (*work)();   // work that both runs do (flat trials or flat rows)
};

long NoFloor() { return 0; }
long FlatTrials() { return qb::EnergySt().counters.FlatTrials; }
long RowFlats() { return qb::EnergySt().counters.RowFlats; }

const SwitchCase kSwitches[] = {
    {"lengths", &TrialPlanTest::shared_, [] { return qb::EnergySt().counters.SharedLengths; }, FlatTrials,
     Shows::Always, FlatTrials},
    {"gathered angles", &TrialPlanTest::gathered_, nullptr, NoFloor, Shows::Always, FlatTrials},
    {"steric lanes", &TrialPlanTest::stericLanes_, nullptr, NoFloor, Shows::Always, FlatTrials},
    {"cosine memo", &TrialPlanTest::cosineMemo_, [] { return qb::EnergySt().Caches().Angles.cosineHits; }, NoFloor,
     Shows::WithScans, RowFlats},
    {"angle slots", &TrialPlanTest::angleSlots_, [] { return static_cast<long>(qb::EnergySt().Caches().Angles.bySlot.size()); },
     NoFloor, Shows::Always, RowFlats},
    {"sweep again", &TrialPlanTest::sweepAgain_, [] { return qb::EnergySt().counters.SweepsGivenAgain; }, NoFloor,
     Shows::WithScans, nullptr},
    {"late scratch", &TrialPlanTest::lateScratch_, [] { return qb::EnergySt().counters.RowsScratchLate; }, NoFloor,
     Shows::WhenStamped, nullptr},
    {"lengths below", &TrialPlanTest::lengthsBelow_, [] { return qb::EnergySt().counters.LengthsLeftBelow; }, NoFloor,
     Shows::WhenStamped, nullptr},
    {"chain spans", &TrialPlanTest::chainSpans_, [] { return qb::EnergySt().counters.ChainSpansHeld; }, NoFloor,
     Shows::WhenStamped, nullptr},
};

TEST_P(TrialPlanTest, EachSwitchOffGivesTheRunWithEverySwitchOn)
{
    // Every switch on: the one run each switch's own run is held to.
    const RunOutcome on = Run(true, true);
    ASSERT_GT(on.cycles, 1);
    std::vector<long> givenOn, floorOn;
    for (const SwitchCase& c : kSwitches) {
        givenOn.push_back(c.given ? c.given() : 0);
        floorOn.push_back(c.floor());
    }
    const long workOn[] = {FlatTrials(), RowFlats()};
    for (std::size_t k = 0; k < std::size(kSwitches); ++k) {
        const SwitchCase& c = kSwitches[k];
        SCOPED_TRACE(c.name);
        if (c.work)
            EXPECT_GT(c.work == FlatTrials ? workOn[0] : workOn[1], 0);
        const bool shown = c.shows == Shows::Always || (c.shows == Shows::WithScans && GetParam().scans) ||
                           (c.shows == Shows::WhenStamped && GetParam().stamped);
        if (c.given && shown)
            EXPECT_GT(givenOn[k], floorOn[k]);
        this->*c.on = false;
        const RunOutcome off = Run(true, true);
        this->*c.on = true;
        if (c.work)
            EXPECT_GT(c.work(), 0);
        if (c.given)
            EXPECT_EQ(c.given(), 0);
        ASSERT_GT(off.cycles, 1);
        ExpectSameRun(on, off);
    }
}

// The rows' non-bonded lists carried from one whole evaluation sweep to the next (the pairs across
// the turned and the still side of a dihedral scan tested afresh, the others kept) give the run
// whose lists are all gathered afresh, to the last bit.
TEST_P(TrialPlanTest, CarriedListsGiveTheFreshlyGatheredRun)
{
    const RunOutcome fresh = Run(true, true, 1, true, false);
    EXPECT_EQ(qb::EnergySt().counters.ListsCarried, 0);
    const RunOutcome carried = Run(true, true, 1, true, true);
    const long crossKept = qb::EnergySt().counters.ListsCrossKept;
    if (GetParam().stamped)
        EXPECT_GT(qb::EnergySt().counters.ListsCarried, 0);
    ASSERT_GT(fresh.cycles, 1);
    ExpectSameRun(carried, fresh);
    // Keeping the pairs across untested where they cannot have crossed a bound gives the run that
    // tests them at every sweep.
    crossKeep_ = false;
    const RunOutcome tested = Run(true, true, 1, true, true);
    EXPECT_EQ(qb::EnergySt().counters.ListsCrossKept, 0);
    crossKeep_ = true;
    if (GetParam().stamped)
        EXPECT_GT(crossKept, 0);
    ExpectSameRun(carried, tested);
}

// The rows an evaluation sweep must score are scored ahead on the pool's workers, each into its
// own slot, and taken in row order; the steps of the dihedral scans are scored ahead side by side,
// each at its own coordinates, and taken in the scan's order where the scan lands on them: the run
// on 2 or 8 workers is the run on one to the last bit, and so is the run on 8 whose scans step in
// turn, with its workers carrying the rows' lists from sweep to sweep (as many as one thread
// carries) or gathering each afresh, and with the sweep taking their comparisons of each row or
// comparing it again itself.
TEST_P(TrialPlanTest, EveryWorkerCountGivesTheSameRun)
{
    const RunOutcome one = Run(true, true, 1);
    EXPECT_EQ(qb::EnergySt().counters.RowsAhead, 0);
    EXPECT_EQ(qb::EnergySt().counters.StepsAhead, 0);
    for (const int threads : {2, 8}) {
        SCOPED_TRACE(threads);
        const RunOutcome many = Run(true, true, threads);
        EXPECT_GT(qb::EnergySt().counters.RowsAhead, 0);
        if (GetParam().scans)
            EXPECT_GT(qb::EnergySt().counters.StepsAhead, 0);
        ExpectSameRun(many, one);
    }
    const RunOutcome carriedInTurn = Run(true, true, 1, false);
    const long carriedOne = qb::EnergySt().counters.ListsCarried;
    const RunOutcome inTurn = Run(true, true, 8, false);
    EXPECT_EQ(qb::EnergySt().counters.StepsAhead, 0);
    EXPECT_EQ(qb::EnergySt().counters.ListsCarried, carriedOne);
    if (GetParam().stamped)
        EXPECT_GT(carriedOne, 0);
    ExpectSameRun(inTurn, one);
    ExpectSameRun(carriedInTurn, one);
    const RunOutcome gathered = Run(true, true, 8, false, true, false);
    EXPECT_GT(qb::EnergySt().counters.RowsAhead, 0);
    if (!GetParam().lonePairs)
        EXPECT_GT(qb::EnergySt().counters.RowsJudgedAhead, 0);
    ExpectSameRun(gathered, one);
    // The sweep comparing each row scored ahead again itself, as it takes it, gives the same run.
    checksAhead_ = false;
    const RunOutcome checkedInTurn = Run(true, true, 8, false);
    EXPECT_GT(qb::EnergySt().counters.RowsAhead, 0);
    EXPECT_EQ(qb::EnergySt().counters.RowsJudgedAhead, 0);
    ExpectSameRun(checkedInTurn, one);
    checksAhead_ = true;
    // With the program's own rule the hand-over follows what this machine measures (a busy or
    // instrumented machine may find the workers worth it where a quiet one does not), so the run
    // is held to the same result whichever way each sweep went; the rule's choices themselves are
    // held with fixed measurements in the pool's and the gauge's own tests.
    aheadFrom_ = qb::Routes().rowsAheadFrom;
    measured_ = true;
    const RunOutcome small = Run(true, true, 8);
    EXPECT_GT(qb::EnergySt().RowsAheadGauge.unitSeconds, 0);
    ExpectSameRun(small, one);
    // The same rule keeps the sweep's rows on the owning thread while they are measured as quick
    // as a small molecule's on a quiet machine (a microsecond a row: the whole sweep is shorter
    // than the workers' wakes), hands them to the workers once they are measured as slow as a
    // large molecule's and more (a second a row), and every sweep does so where the rule is off.
    // The measurements are set here, not taken from the run above: a loaded or instrumented
    // machine measures this molecule's rows many times slower, and there the rule rightly hands
    // them over.
    const int rows = qb::NumAtoms;
    // A gauge that measured a row at `secondsARow`, with no hand-over measured yet.
    const auto measuredAt = [](double secondsARow) {
        plat::HandOverGauge g;
        g.unitSeconds = secondsARow;
        g.measured = 10;
        return g;
    };
    qb::EnergySt().RowsAheadGauge = measuredAt(1e-6);
    EXPECT_FALSE(qb::WorkersPayFor(rows));
    qb::EnergySt().RowsAheadGauge = measuredAt(1.0);
    EXPECT_TRUE(qb::WorkersPayFor(rows));
    qb::EnergySt().RowsAheadGauge = plat::HandOverGauge();
    EXPECT_FALSE(qb::WorkersPayFor(rows));
    // A sweep whose hand-overs lost time keeps its rows on the owning thread without seeking them
    // for the workers (seeking goes over every row's memo, as the sweep does again), until it is
    // due to try the workers again; one whose hand-overs pay seeks them.
    const auto losing = [&] {
        plat::HandOverGauge g = measuredAt(1.0);
        g.handedOver = 5;
        g.saved = -0.5;
        return g;
    };
    std::vector<qb::RowAhead> ahead;
    qb::EnergySt().RowsAheadGauge = losing();
    qb::EnergySt().Caches().RowsAheadChosen = {-1};
    qb::ScoreRowsAhead(rows, ahead);
    EXPECT_TRUE(ahead.empty());
    EXPECT_EQ(qb::EnergySt().Caches().RowsAheadChosen, std::vector<int>{-1});
    qb::EnergySt().RowsAheadGauge.saved = 0.5;
    qb::ScoreRowsAhead(rows, ahead);
    EXPECT_NE(qb::EnergySt().Caches().RowsAheadChosen, std::vector<int>{-1});
    qb::RowsAheadDone(ahead);
    qb::EnergySt().RowsAheadGauge = plat::HandOverGauge();
    qb::EngineRoutes().measuredHandOver = false;
    EXPECT_TRUE(qb::WorkersPayFor(rows));
    measured_ = false;
    qb::Workers().SetThreads(plat::ThreadsFromEnvironment());
    qb::EngineRoutes() = qb::Routes();
}

// The engine tells and asks only through its observer: a run that nobody watches (no message
// line, no pacing wait, no redraw, no panel) is the watched run to the last bit.
TEST_P(TrialPlanTest, ARunNobodyWatchesIsTheWatchedRun)
{
    const RunOutcome watched = Run(true, true);
    struct Quiet {
        const qb::RunObserver* kept = qb::HooksSt().EnergyObserver;
        Quiet() { qb::HooksSt().EnergyObserver = &qb::QuietRunObserver(); }
        ~Quiet() { qb::HooksSt().EnergyObserver = kept; }
    };
    RunOutcome quiet;
    {
        const Quiet q;
        quiet = Run(true, true);
    }
    ASSERT_GT(watched.cycles, 1);
    ExpectSameRun(quiet, watched);
}

std::vector<entest::Z> GaucheButane() { return entest::Butane(70); }
std::vector<entest::Z> TwistedEthylene() { return entest::Ethylene(25); }
std::vector<entest::Z> WaterWithLonePairs() { return entest::Water(); }

// Octane, its chain zigzag but for one gauche bond: long enough that a turn about one bond leaves
// rows at the far end out of reach of every atom it moves.
std::vector<entest::Z> GaucheOctane()
{
    std::vector<entest::Z> z = {{"C"}, {"C", 1, 1.532}, {"C", 2, 1.532, 1, 111}};
    for (int k = 4; k <= 8; ++k)
        z.push_back({"C", k - 1, 1.532, k - 2, 111, k - 3, k == 5 ? 65.0 : 178.0});
    for (const double phi : {180.0, 60.0, -60.0})
        z.push_back({"H", 1, 1.09, 2, 109.47, 3, phi});
    for (int k = 2; k <= 7; ++k)
        for (const double phi : {120.0, -120.0})
            z.push_back({"H", k, 1.09, k + 1, 109.47, k - 1, phi});
    for (const double phi : {180.0, 60.0, -60.0})
        z.push_back({"H", 8, 1.09, 7, 109.47, 6, phi});
    return z;
}

// Toluene, its ring puckered a little: the ring and its methyl group, whose atoms move together
// with an aromatic atom at the third move level.
std::vector<entest::Z> PuckeredToluene()
{
    std::vector<entest::Z> z = {{"C"}, {"C", 1, 1.40}, {"C", 2, 1.38, 1, 121}};
    const double twist[] = {4, -5, 3};
    for (int k = 4; k <= 6; ++k)
        z.push_back({"C", k - 1, 1.39 + 0.01 * (k % 2), k - 2, 119.5, k - 3, twist[k - 4]});
    z.push_back({"C", 1, 1.51, 2, 120, 3, 180});
    for (int k = 2; k <= 6; ++k)
        z.push_back({"H", k, 1.08, k == 2 ? 1 : k - 1, 120, k == 2 ? 6 : k - 2, 180});
    for (const double phi : {90.0, -30.0, -150.0})
        z.push_back({"H", 7, 1.09, 1, 109.47, 2, phi});
    return z;
}

INSTANTIATE_TEST_SUITE_P(Molecules, TrialPlanTest,
                         ::testing::Values(PlanCase{"butane_quick_special", GaucheButane, "q", "s"},
                                           PlanCase{"ethylene_anneal", TwistedEthylene, "a", "a"},
                                           PlanCase{"ethylene_normal", TwistedEthylene, "a", "n"},
                                           PlanCase{"water_special", WaterWithLonePairs, "a", "s", 1, false, false, true},
                                           // The pairs at the quick thoroughness: one short pass
                                           // still shares plans across the two molecules.
                                           PlanCase{"two_waters_quick_special", WaterWithLonePairs, "q", "s", 2, false,
                                                    false, true},
                                           PlanCase{"two_ethylenes_quick_normal", TwistedEthylene, "q", "n", 2},
                                           PlanCase{"octane_quick_special", GaucheOctane, "q", "s", 1, true},
                                           PlanCase{"toluene_special", PuckeredToluene, "a", "s"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A batch minimisation ("minx") started without a window, as the tests run, does not redraw the
// energy panel after its sweeps (the dihedral rounds sweep at every step), where a watched run
// does: it redraws it fewer times, and both runs are the same run to the last bit. Any other batch
// keyword, or the quiet switch off, redraws as before.
TEST_F(RealMinimiseTest, AnUnseenMinxRunRedrawsNoPanelAndIsTheSameRun)
{
    struct Case {
        const char* name;
        const char* keyword;
        bool quiet;
    } cases[] = {{"minx unseen", "minx", true}, {"minx with the switch off", "minx", false}, {"show", "show", true}};
    std::vector<int> redrawn;
    const qb::Hooks saved = qb::HooksSt();
    std::vector<RunOutcome> runs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        qb::NumAtoms = 0;
        qb::EnergySt() = qb::EnergyState();
        qb::MinSt() = qb::MinimiserState();
        qb::EngineRoutes().unseenQuiet = c.quiet;
        // Every sweep's energies shown, not paced by the clock, so the watched runs' counts compare.
        qb::EngineRoutes().pacedView = false;
        qb::EngScale = qb::EngScaleBase;
        int refreshes = 0;
        qb::HooksSt().EnergyPanelShown = [] { return true; };
        qb::HooksSt().RefreshEnergyPanel = [&] { ++refreshes; };
        const std::vector<entest::Z> atoms = entest::Butane(70);
        const auto pos = bondtest::FromZ(atoms);
        for (std::size_t k = 0; k < pos.size(); ++k)
            Put(atoms[k].sym, pos[k]);
        Analyse();
        qb::StructureChanged();
        Table();
        qb::Elaborated(1) = qb::YeaStr;
        qb::BatchMode = qb::Yea;
        qb::CmdArgs(2) = QString::fromLatin1(c.keyword);
        qb::CmdArgs(3) = QStringLiteral("a");
        qb::CmdArgs(4) = QStringLiteral("s");
        const RunOutcome out = MinimiseFromSeed11();
        qb::HooksSt() = saved;
        qb::CmdArgs(2).clear();
        redrawn.push_back(refreshes);
        ASSERT_GT(out.cycles, 1);
        if (!runs.empty())
            ExpectSameRun(out, runs.front());
        runs.push_back(out);
    }
    ASSERT_EQ(redrawn.size(), 3u);
    EXPECT_LT(redrawn[0], redrawn[1]);
    EXPECT_EQ(redrawn[1], redrawn[2]);
}

} // namespace
