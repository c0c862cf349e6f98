// The welcome display with the turning logo and the force-field self-test.
#include "loading/LoadingWorld.h"

#include "core/Globals.h"
#include "core/IOBoxControls.h"
#include "core/Welcome.h"
#include "display/Redisplay.h"
#include "platform/Paths.h"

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

} // namespace
