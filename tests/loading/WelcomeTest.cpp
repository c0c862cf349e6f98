// The welcome display with the turning logo and the force-field self-test.
#include "loading/LoadingWorld.h"

#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "app/Welcome.h"
#include "display/Redisplay.h"
#include "platform/Paths.h"
#include "platform/ScriptedAnswers.h"

#include <cmath>
#include <vector>

using namespace loadtest;

namespace {

const QString kReady = QStringLiteral("- - - Corvane is ready to reggae! - - -");

struct VerdictCase {
    int problems;
    int update;
    const char* text;
};

class VerdictTest : public LoadingWorld, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(VerdictTest, TextByProblemCount)
{
    qb::UpdAvail = GetParam().update;
    EXPECT_EQ(qb::SelfTestVerdict(GetParam().problems), QString::fromLatin1(GetParam().text));
    qb::UpdAvail = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, VerdictTest,
    ::testing::Values(
        VerdictCase{0, 0, "- - - Corvane is ready to reggae! - - -"},
        VerdictCase{0, 1, "A new version of Corvane is available. - - - Corvane is ready to reggae! - - -"},
        VerdictCase{1, 0, "Halvex has encountered a problem. Non-Fatal FPU calculation error. 1"},
        VerdictCase{3, 0,
                    "Halvex has encountered a problem. Fatal FPU calculation error. Energies will not be reliable. 3"}));

class WelcomeTest : public LoadingWorld {};

TEST_F(WelcomeTest, TurnsTheLogoShowsTheVerdictAndLeavesTheModelEmpty)
{
    qb::LogoFile = QStringLiteral("QbLogo.lxs");
    qb::LogoExt = QStringLiteral(".lxs");
    WriteStructure(qb::ProgDrive + qb::ProgFolder + "\\QbLogo.lxs", Ethanol(), "logo");
    const long drawsBefore = qb::DrawCount();
    qb::WelcomeFFTest();
    EXPECT_TRUE(qb::CtlText(qb::IOCtl::Label2).startsWith("Welcome to Molecular Modeling with Corvane "));
    EXPECT_EQ(Text2(), kReady); // the energy is 0 until the force field exists: no comparison
    EXPECT_EQ(qb::CtlText(qb::IOCtl::Command1), QStringLiteral("CONTINUE"));
    EXPECT_GE(qb::DrawCount() - drawsBefore, 7); // turned and redrawn in passes 5 to 11
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_TRUE(qb::LogoExt.isEmpty());
    EXPECT_EQ(Caption(), QStringLiteral("Corvane"));
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

TEST_F(WelcomeTest, AMissingLogoStillEndsReady)
{
    qb::LogoFile = QStringLiteral("nologo.lxs");
    qb::LogoExt = QStringLiteral(".lxs");
    qb::WelcomeFFTest();
    EXPECT_EQ(Text2(), kReady);
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

// The self-test with a force field that the test plays: one energy per comparison pass.
class SelfTestTest : public LoadingWorld {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        qb::LogoFile = QStringLiteral("QbLogo.lxs");
        qb::LogoExt = QStringLiteral(".lxs");
        WriteStructure(qb::ProgDrive + qb::ProgFolder + "\\QbLogo.lxs", Ethanol(), "logo");
    }
    void TearDown() override
    {
        qb::SetLogoEnergySource(nullptr);
        LoadingWorld::TearDown();
    }
    // What the display shows, and where the logo stands, each time an energy is asked for.
    struct Pass {
        QString text2, button;
        double angle; // of the first C-C bond in the X-Z plane, in degrees
    };
    std::vector<Pass> passes_;
    void PlayEnergies(const std::vector<double>& energies)
    {
        qb::SetLogoEnergySource([this, energies] {
            const double dx = qb::AtomX(2) - qb::AtomX(1), dz = qb::AtomZ(2) - qb::AtomZ(1);
            passes_.push_back({Text2(), qb::CtlText(qb::IOCtl::Command1), std::atan2(dz, dx) * 180.0 / M_PI});
            return energies.at(std::min(passes_.size(), energies.size()) - 1);
        });
    }
};

struct EnergyCase {
    const char* name;
    std::vector<double> energies; // passes 5 to 10
    const char* verdict;
};

class SelfTestVerdictTest : public SelfTestTest, public ::testing::WithParamInterface<EnergyCase> {};

TEST_P(SelfTestVerdictTest, ComparesEachTurnWithTheOneBefore)
{
    PlayEnergies(GetParam().energies);
    qb::WelcomeFFTest();
    EXPECT_EQ(passes_.size(), 6u);
    EXPECT_EQ(Text2(), QString::fromLatin1(GetParam().verdict));
    EXPECT_EQ(qb::NumAtoms, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Energies, SelfTestVerdictTest,
    ::testing::Values(
        EnergyCase{"unchanged", {12.5, 12.5, 12.5, 12.5, 12.5, 12.5}, "- - - Corvane is ready to reggae! - - -"},
        EnergyCase{"belowTheFourthDecimal", {12.5, 12.50001, 12.5, 12.49999, 12.5, 12.5},
                   "- - - Corvane is ready to reggae! - - -"},
        EnergyCase{"oneDiffers", {12.5, 12.5, 12.6, 12.6, 12.6, 12.6},
                   "Halvex has encountered a problem. Non-Fatal FPU calculation error. 1"},
        EnergyCase{"threeDiffer", {12.5, 12.6, 12.5, 12.5, 12.5, 12.7},
                   "Halvex has encountered a problem. Fatal FPU calculation error. Energies will not be reliable. 3"},
        // Nothing is compared with a zero energy.
        EnergyCase{"zeroNotCompared", {0, 0, 7.0, 7.0, 7.0, 7.0}, "- - - Corvane is ready to reggae! - - -"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelfTestTest, TurnsFourDegreesAPassAndCountsItsProgress)
{
    PlayEnergies({12.5});
    qb::WelcomeFFTest();
    ASSERT_EQ(passes_.size(), 6u);
    EXPECT_EQ(passes_[0].text2, QStringLiteral("Please Wait..while we check The Halvex Force Field.."));
    for (std::size_t i = 0; i < passes_.size(); ++i) {
        EXPECT_EQ(passes_[i].button, QStringLiteral("WAIT...")) << i;
        if (i == 0) continue;
        const QString dots(static_cast<int>(i) + 9, QLatin1Char('.')); // the text of pass i + 4
        EXPECT_EQ(passes_[i].text2, dots + "Testing the Halvex Force Field" + dots) << i;
        EXPECT_NEAR(std::fabs(std::remainder(passes_[i].angle - passes_[i - 1].angle, 360.0)), 4.0, 1e-6) << i;
    }
    EXPECT_EQ(qb::CtlText(qb::IOCtl::Command1), QStringLiteral("CONTINUE"));
}

// The user ends the display during pass 7 (Enter, as at any wait): the loop stops after that
// pass, the logo goes, and no verdict is shown; the welcome line and the last progress stay.
TEST_F(SelfTestTest, StoppedDuringPassSevenShowsNoVerdict)
{
    int calls = 0;
    qb::SetLogoEnergySource([&] {
        if (++calls == 2) plat::QueueKey(13); // taken during the wait of pass 7
        return 12.5 + (calls == 3 ? 1.0 : 0.0);
    });
    qb::WelcomeFFTest();
    EXPECT_EQ(calls, 3);
    const QString dots(12, QLatin1Char('.'));
    EXPECT_EQ(Text2(), dots + "Testing the Halvex Force Field" + dots);
    EXPECT_TRUE(Label2().startsWith("Welcome to Molecular Modeling with Corvane ")) << Label2().toStdString();
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_TRUE(qb::LogoExt.isEmpty());
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

// A crystal logo (a CIF file, converted by the companion) is shown and turned, but crystal data
// are no test of the force field: no energy is asked for and the program is ready.
TEST_F(SelfTestTest, ACrystalLogoIsOnlyTurned)
{
    const QString folder = qb::ProgDrive + qb::ProgFolder;
    WriteLines(folder + "\\logo.cif", {"data_logo", "_cell_length_a 5.0"});
    InstallFakeCompanion({CopyStep(folder + "\\QbLogo.lxs", folder + "\\logo.xxs"),
                          WriteStep(StatusFolder() + "QelbrixFilConvStat.Txt", "\"cif terminated\"")});
    qb::LogoFile = QStringLiteral("logo.cif");
    PlayEnergies({12.5});
    qb::WelcomeFFTest();
    EXPECT_EQ(FakeCompanionArgs().size(), 1);
    EXPECT_TRUE(passes_.empty());
    EXPECT_EQ(Text2(), QStringLiteral("- - - Corvane is ready to reggae! - - -"));
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_EQ(qb::XtalData, 1);
}

} // namespace
