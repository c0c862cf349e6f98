// The checks before a minimisation, met as a chemist meets them from the Energy menu: a structure
// whose valences are incomplete, one with fatal structure errors, and two molecules in memory.
#include "harness/Geometry.h"
#include "loading/LoadingWorld.h"
#include "loading/ZLines.h"

#include "analysis/AnalysisFixture.h"

#include "app/QbForm1.h"
#include "analysis/Analyse.h"
#include "analysis/DataAlerts.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "energy/Energy.h"
#include "energy/EnergyState.h"
#include "energy/Minimise.h"
#include "model/Globals.h"
#include "platform/ScriptedAnswers.h"

#include <QAction>

#include <cmath>
#include <memory>

using namespace loadtest;
using loadtest::Lines;

namespace {

class PreMinimise : public LoadingWorld {
protected:
    static void Run(const char* item)
    {
        qb::Form1()->MenuItem(QString::fromLatin1(item))->trigger();
        Settle();
    }
    // The two prompt lines of the next question, recorded as the user reads them.
    void Seen()
    {
        Do([this] { seen_ << Label1() + QStringLiteral("|") + Label2(); });
    }
    QStringList seen_;
};

// Ethanol drawn without its lone pairs: Energy > Minimize asks whether to go on. "No" leaves the
// structure as it was, with no energy session; "Yes" minimises it all the same, through the mode
// prompt, to a lower energy.
TEST_F(PreMinimise, AnIncompleteStructureIsMinimisedOnlyAfterYes)
{
    WriteStructure(kEthanol, Ethanol(), QStringLiteral("ethanol"));
    LoadByMenu(kEthanol);
    ASSERT_EQ(qb::Elaborated(1), qb::NayStr);
    const std::vector<geom::Point> before = geom::Coords();
    Seen();
    Choose(1); // "No"
    Run("mnuEngyMol");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(seen_.size(), 1);
    EXPECT_EQ(seen_[0], QStringLiteral("The valencies of some of the atoms in the structure are incomplete.|"
                                       "Structure energy minimization will be unpredictable. Continue?"));
    EXPECT_EQ(geom::Coords(), before) << "nothing was minimised";
    EXPECT_EQ(qb::MinSt().MinTotalCycles, 0);
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
    EXPECT_EQ(qb::MenusOn, 1);

    seen_.clear();
    Seen();
    Choose(2); // "Yes"
    Seen();
    Do([] {}); // the pacing waits before the energy
    Key(13);   // the energy before the run
    Choose(1); // "Special"
    Run("mnuEngyMol");
    ASSERT_EQ(seen_.size(), 2);
    EXPECT_TRUE(seen_[0].startsWith(QStringLiteral("The valencies of some of the atoms"))) << seen_[0].toStdString();
    EXPECT_TRUE(seen_[1].startsWith(QStringLiteral("Special minimization mode is the default."))) << seen_[1].toStdString();
    EXPECT_GT(qb::MinSt().MinTotalCycles, 0);
    EXPECT_NE(geom::Coords(), before);
    EXPECT_GT(qb::EnergySt().StartStrainE, 0.0);
    EXPECT_LT(qb::EnergySt().StrainE, qb::EnergySt().StartStrainE);
    EXPECT_EQ(qb::Elaborated(1), qb::NayStr) << "minimising adds no lone pairs";
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
    EXPECT_EQ(qb::MenusOn, 1);
}

// A structure the analysis left with a fatal alert (unbonded atoms or very short bonds) is refused
// with the two explanations, each waiting for O K, and nothing moves. (A file loaded here is
// repaired by its load; crystal data keep such alerts: the alert is set as they leave it.)
TEST_F(PreMinimise, AFatalDataAlertRefusesTheMinimisation)
{
    WriteStructure(kMethanol, Methanol(), QStringLiteral("methanol"));
    LoadByMenu(kMethanol);
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    qb::DataAlert = QStringLiteral("DATA ALERT ** short bond C-1 - O-2");
    qb::NumDataAlerts = 1;
    qb::MolEngReady(1) = qb::Nay;
    const std::vector<geom::Point> before = geom::Coords();
    Seen();
    OK();
    Seen();
    OK();
    Run("mnuEngyMol");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(seen_.size(), 2);
    EXPECT_EQ(seen_[0], QStringLiteral("Fatal structure errors exit - unbonded atoms, or very short bonds - and must be corrected.|  Click {OK}"));
    EXPECT_EQ(seen_[1], QStringLiteral("Bond errors involving H, le, lp can be ignored. Check the log file.|"
                                       "However, this structure MUST be fixed by using the CONSTRUCTION menu options.  Click {OK}"));
    EXPECT_EQ(geom::Coords(), before);
    EXPECT_EQ(qb::MinSt().MinTotalCycles, 0);
    EXPECT_EQ(qb::MolEngReady(1), qb::Nay);
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
    EXPECT_EQ(qb::MenusOn, 1);
}

} // namespace
