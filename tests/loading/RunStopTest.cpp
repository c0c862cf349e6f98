// A stop belongs to the run it stopped: TERMINATE pressed in one minimisation ends that one, and
// neither it nor a click on the button once the run is over reaches the next command. The
// outcome a minimisation returns is the one the I/O BOX and the energy state show.
#include "loading/LoadingWorld.h"

#include "app/QbForm1.h"
#include "dialogue/Answers.h"
#include "dialogue/DialogueState.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "model/Globals.h"
#include "model/Hooks.h"

#include <QAction>

using namespace loadtest;

namespace {

class RunStopTest : public LoadingWorld {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        WriteStructure(kMethanol, Methanol(), QStringLiteral("methanol"));
        LoadByMenu(kMethanol);
        ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    }
    // The user's answers to a minimisation: the energy before the run, then the default mode.
    static void MinimisationAnswers()
    {
        Do([] {});
        Key(13);
        Enter();
    }
    // The number after the last colon of the first message line.
    static double LastEnergyShown()
    {
        const QString line = Label1();
        return line.mid(line.lastIndexOf(QLatin1Char(':')) + 1).trimmed().toDouble();
    }
};

TEST_F(RunStopTest, TerminateEndsItsOwnMinimisationAndNotTheNextCommand)
{
    // TERMINATE clicked as the run's third cycle shows its energies.
    bool armed = true;
    int cyclesAtStop = 0;
    qb::HooksSt().RefreshEnergyPanel = [&] {
        if (!armed || qb::MinActive != 1 || qb::MinCycles < 3 || qb::CurCmd.contains(QLatin1String("MINQ")))
            return;
        armed = false;
        cyclesAtStop = qb::MinCycles;
        ASSERT_EQ(qb::Form1()->Command1->text(), QStringLiteral("TERMINATE"));
        ClickWidget(qb::Form1()->Command1);
    };
    MinimisationAnswers();
    // The results wait for the user, who ends it with the button, now CONTINUE.
    Continue();
    RunMenu("mnuEngyMol");
    ASSERT_FALSE(armed) << "the run reached its third cycle";
    EXPECT_EQ(qb::EnergySt().MinResult, QStringLiteral("Aborted"));
    EXPECT_LE(qb::MinSt().MinTotalCycles, cyclesAtStop + 1);
    EXPECT_TRUE(Label1().contains(QStringLiteral("The current molecular strain energy :"))) << Label1().toStdString();
    const double stopped = qb::MolEnergy(1, 1);
    EXPECT_GT(stopped, 0);

    // Idle, the user clicks the button once more: nothing runs, nothing is stopped.
    qb::Command1Click();

    // The energy of the structure as it stands: a whole evaluation, the run's own.
    Key(13);
    RunMenu("mnuEngyMsr");
    EXPECT_DOUBLE_EQ(qb::MolEnergy(1, 1), stopped);
    EXPECT_NEAR(LastEnergyShown(), stopped, 1e-3) << Label1().toStdString();

    // The next minimisation runs to its end; what it returns is what the I/O BOX and the energy
    // state show.
    MinimisationAnswers();
    double e = 0;
    const qb::MinOutcome outcome = qb::MinimizeMol(e);
    Settle();
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(outcome.result == QLatin1String("Successful") || outcome.result == QLatin1String("Searching"))
        << outcome.result.toStdString();
    EXPECT_EQ(outcome.result, qb::EnergySt().MinResult);
    EXPECT_GT(outcome.cycles, cyclesAtStop + 1);
    EXPECT_EQ(outcome.cycles, qb::MinSt().MinTotalCycles);
    EXPECT_EQ(outcome.seconds, qb::EnergySt().MinSeconds);
    EXPECT_EQ(outcome.strainE, e);
    EXPECT_LT(outcome.strainE, stopped);
    EXPECT_NEAR(LastEnergyShown(), outcome.strainE, 1e-3) << Label1().toStdString();
    EXPECT_EQ(qb::CmdDepth, 0) << qb::CurCmd.toStdString();
    EXPECT_EQ(qb::MenusOn, 1);
}

// The pre-minimisation check returns its verdict: a stop request left standing by earlier work
// (the error report's clear-up ends with one) does not turn away a molecule whose table is ready.
TEST_F(RunStopTest, AStopRequestLeftByEarlierWorkDoesNotTurnAReadyMoleculeAway)
{
    Key(13);
    RunMenu("mnuEngyMsr");
    ASSERT_GT(qb::MolEnergy(1, 1), 0);
    qb::StopReq = qb::StopRequest::Yea;
    MinimisationAnswers();
    RunMenu("mnuEngyMol");
    const QString result = qb::EnergySt().MinResult;
    EXPECT_TRUE(result == QLatin1String("Successful") || result == QLatin1String("Searching")) << result.toStdString();
    EXPECT_GT(qb::MinSt().MinTotalCycles, 0);
}

} // namespace
