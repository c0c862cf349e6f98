// Energy > Minimize through the real main window: a molecule with complete valences loaded by
// the menu, minimised in the mode the prompt offers, its energy lower and the program left with
// its menus on and no command running.
#include "loading/LoadingWorld.h"

#include "app/ErrorReport.h"
#include "app/QbForm1.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "model/Globals.h"

#include <QAction>

using namespace loadtest;

namespace {


// Methanol with its two lone pairs, one C-H drawn long: complete valences, something to relax.
std::vector<AtomLine> MinimiseRunMethanol()
{
    return {{0.0, 0.0, 0.0, "C"},           {1.43, 0.0, 0.0, "O"},           {1.7346, 0.9104, 0.0, "H"},
            {-0.40, -1.13, 0.0, "H"},        {-0.3633, 0.5138, -0.89, "H"},   {-0.3633, 0.5138, 0.89, "H"},
            {1.7238, -0.4148, 0.7184, "lp"}, {1.7238, -0.4148, -0.7184, "lp"}};
}

class MinimiseRun : public LoadingWorld {
protected:
    static void Minimise()
    {
        qb::Form1()->MenuItem(QStringLiteral("mnuEngyMol"))->trigger();
        Settle();
    }
    // The run ended with a result, cycles done and a lower energy, and the program is idle again.
    static void ExpectARunThatLoweredTheEnergy()
    {
        const QString result = qb::EnergySt().MinResult;
        EXPECT_TRUE(result == QLatin1String("Successful") || result == QLatin1String("Searching")) << result.toStdString();
        EXPECT_GT(qb::MinSt().MinTotalCycles, 0);
        EXPECT_LT(qb::MolEnergy(1, 1), qb::EnergySt().StartStrainE);
        EXPECT_EQ(qb::CmdDepth, 0) << qb::CurCmd.toStdString();
        EXPECT_EQ(qb::MenusOn, 1);
        EXPECT_EQ(qb::MinActive, 0);
    }
};

// The mode prompt answered with its default (no choice made) runs the special mode; the run ends
// with a result and a lower energy.
TEST_F(MinimiseRun, TheDefaultModeLowersTheEnergy)
{
    WriteStructure(kMethanol, MinimiseRunMethanol(), QStringLiteral("methanol"));
    LoadByMenu(kMethanol);
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    Minimise();
    ExpectARunThatLoweredTheEnergy();
    EXPECT_EQ(qb::EnergySt().MinModeCode, QStringLiteral("N"));  // back to normal after the run
}

// Clearing the memory ends with a stop request standing. The structure loaded afterwards, or the
// one it reloads as its recovery copy, is new work: its first minimisation runs (it used to return
// at once, without a word).
TEST_F(MinimiseRun, AMoleculeLoadedAfterClearingTheMemoryMinimises)
{
    for (const bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "recovery copy reloaded" : "loaded again by the menu");
        WriteStructure(kMethanol, MinimiseRunMethanol(), QStringLiteral("methanol"));
        LoadByMenu(kMethanol);
        Choose(reloaded ? 2 : 1); // "Reload the existing structure also?": "No" or "Yes"
        qb::Form1()->MenuItem(QStringLiteral("mnuStrClr"))->trigger();
        Settle();
        ASSERT_EQ(qb::NumAtoms, reloaded ? 8 : 0);
        if (!reloaded) LoadByMenu(kMethanol);
        ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
        Minimise();
        ExpectARunThatLoweredTheEnergy();
        if (qb::NumAtoms > 0) qb::ClearMem(QStringLiteral("ReNew"));
    }
}

} // namespace
