// A stop belongs to the run it stopped: TERMINATE pressed in one minimisation ends that one, and
// neither it nor a click on the button once the run is over reaches the next command. The
// outcome a minimisation returns is the one the I/O BOX and the energy state show.
#include "loading/LoadingWorld.h"

#include "app/QbForm1.h"
#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "ui/MinQuestions.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "ui/Anneal.h"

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
    const qb::MinOutcome outcome = qb::MinimiseHere(e);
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

// The same left-over stop request turns neither an anneal nor the automatic atom minimisation away
// from a molecule whose table is ready: each minimises, and the anneal writes its conformer.
TEST_F(RunStopTest, AStopRequestLeftByEarlierWorkDoesNotTurnAnAnnealOrAnAtomMinimisationAway)
{
    const QString stem = qb::AnnealStem(qb::MolFile(1));
    struct Case {
        const char* menu;
        const char* typed;   // the cycles to anneal, or the atom to minimise
    };
    for (const Case& c : {Case{"mnuEngyMolAnn", "1"}, Case{"mnuEngyAtmA", " 2 O"}}) {
        SCOPED_TRACE(c.menu);
        Key(13);
        RunMenu("mnuEngyMsr");
        ASSERT_EQ(qb::MolEngReady(1), qb::Yea);
        qb::MinSt().MinTotalCycles = 0;
        qb::StopReq = qb::StopRequest::Yea;
        Answer(QString::fromLatin1(c.typed));
        RunMenu(c.menu);
        EXPECT_GT(qb::MinSt().MinTotalCycles, 0) << "the molecule was minimised";
        EXPECT_EQ(qb::CmdDepth, 0) << qb::CurCmd.toStdString();
    }
    EXPECT_TRUE(Exists(stem + QStringLiteral("1.sxs")));
    EXPECT_EQ(ReadLines(stem + QStringLiteral(".log")).size(), 1);
}

// An anneal's cycles are runs of their own: TERMINATE in the second of three aborts that cycle,
// whose record is logged but whose conformer is not written, and the third runs and is written.
TEST_F(RunStopTest, TerminateInOneAnnealCycleAbortsThatCycleOnly)
{
    const QString stem = qb::AnnealStem(qb::MolFile(1));
    bool armed = true;
    qb::HooksSt().RefreshEnergyPanel = [&] {
        // The rounds' third cycle of the second conformer ("MINQ" is its energy before the run).
        if (!armed || !qb::CurCmd.startsWith(QLatin1String("MINM")) || qb::MinCycles < 3 ||
            !qb::MolFile(1).endsWith(QLatin1String("Ann2.sxs")))
            return;
        armed = false;
        ClickWidget(qb::Form1()->Command1);
    };
    Answer(QStringLiteral("3"));
    RunMenu("mnuEngyMolAnn");
    ASSERT_FALSE(armed) << "the second cycle reached its third round";
    const QStringList log = ReadLines(stem + QStringLiteral(".log"));
    ASSERT_EQ(log.size(), 3) << log.join(QLatin1Char('|')).toStdString();
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(log[k - 1].contains(QStringLiteral("Ann%1.sxs").arg(k))) << log[k - 1].toStdString();
    EXPECT_TRUE(Exists(stem + QStringLiteral("1.sxs")));
    EXPECT_FALSE(Exists(stem + QStringLiteral("2.sxs"))) << "the aborted cycle writes no conformer";
    EXPECT_TRUE(Exists(stem + QStringLiteral("3.sxs"))) << "the stop ended its own cycle, not the anneal";
    EXPECT_EQ(qb::MolFile(1), stem + QStringLiteral("3.sxs"));
    EXPECT_EQ(qb::ModelSt().RunInProgress, nullptr);
}

} // namespace
