#include "AnalysisFixture.h"

#include "core/Answers.h"
#include "core/CommandStack.h"
#include "core/IOBoxControls.h"
#include "core/QbForm1.h"

using namespace qb;
using antest::AnalysisFixture;

namespace {

class PartialBondsTest : public AnalysisFixture {
protected:
    // The questions go through the real I/O BOX of the main window.
    void SetUp() override
    {
        AnalysisFixture::SetUp();
        DiscardForm1();
        LoadForm1();
        UpdateCmdStack(-1, QString());
        EnableMenus();
    }
    void TearDown() override
    {
        DiscardForm1();
        AnalysisFixture::TearDown();
    }

    // X...C...Y: two partial bonds of 1.75 A at the centre (atom 2); with `closed` the outer atoms
    // are bonded to each other (1.54 A), else they stand far apart.
    void Substitution(bool closed)
    {
        const double half = closed ? std::asin(0.77 / 1.75) : 3.14159265358979 / 2;
        Put("C", -1.75 * std::sin(half), 1.75 * std::cos(half), 0);
        Put("C", 0, 0, 0);
        Put("C", 1.75 * std::sin(half), 1.75 * std::cos(half), 0);
        BondingFixtureT::Perceive();
    }
    // Two carbons 1.75 A apart: one partial bond, listed.
    void OnePartialBond()
    {
        Put("C", 0, 0, 0);
        Put("C", 1.75, 0, 0);
        BondingFixtureT::Perceive();
        FindTSBonds();
    }
    static int Atom(int m, int e) { return TSBond(m, e, 0); }
    static int Value(int m, int e) { return TSBond(m, e, 1); }
};

TEST_F(PartialBondsTest, OnePartialBondMakesTwoEntriesOfValueOne)
{
    Put("C", 0, 0, 0);
    Put("C", 1.75, 0, 0);
    BondingFixtureT::Perceive();
    ASSERT_EQ(NumBondEnds, 2);
    FindTSBonds();
    EXPECT_EQ(TSBond(1, 0, 0), 1);
    EXPECT_EQ(Atom(1, 1), 1);
    EXPECT_EQ(Value(1, 1), 1);
    EXPECT_EQ(Atom(1, 2), 2);
    EXPECT_EQ(Value(1, 2), 1);
    EXPECT_EQ((Value(1, 1) + Value(1, 2)) % 2, 0); // even: "Make"
    EXPECT_EQ(TSBond(3, 0, 0), 1);
    EXPECT_EQ(Atom(3, 2), 2);
    EXPECT_EQ(TSReviewed, NayStr);
}

TEST_F(PartialBondsTest, SubstitutionCentreSortsFirst)
{
    Substitution(false);
    FindTSBonds();
    EXPECT_EQ(Atom(1, 1), 2);
    EXPECT_EQ(Value(1, 1), 2);
    EXPECT_EQ(Value(1, 2), 1);
    EXPECT_EQ(Value(1, 3), 1);
}

TEST_F(PartialBondsTest, BondedOuterAtomsRiseToThree)
{
    Substitution(true);
    FindTSBonds();
    EXPECT_EQ(Atom(1, 1), 2);
    EXPECT_EQ(Value(1, 2), 3);
    EXPECT_EQ(Value(1, 3), 3);
}

TEST_F(PartialBondsTest, NoLongBondsLeaveNoListAndTheReviewAsItWas)
{
    PutSorted(antest::Methane(1.09));
    BondingFixtureT::Perceive();
    ASSERT_EQ(NumBondEnds, 0);
    TSReviewed = YeaStr;
    FindTSBonds();
    EXPECT_EQ(TSBond(1, 0, 0), 0);
    EXPECT_EQ(TSBond(3, 0, 0), 0);
    EXPECT_EQ(TSReviewed, YeaStr);
}

TEST_F(PartialBondsTest, DiffractionFileIsTakenAsOneElectronBondsWithoutAsking)
{
    OnePartialBond();
    MolFile(1) = QStringLiteral("c:\\qelbrix\\xray\\prot.pdb");
    CurMol = 1;
    MolChanged(1) = 0;
    OneElecBondAsk();
    EXPECT_EQ(TSBond(3, 0, 1), 1);
    EXPECT_EQ(OneElecMode, 1);
    EXPECT_EQ(Value(1, 1), 0);
    EXPECT_EQ(Value(3, 2), 0);
    EXPECT_EQ(MolChanged(1), 1);
    EXPECT_EQ(Prompt(1), QString()); // nothing asked
    // A new list build in one-electron mode starts with every value 0.
    FindTSBonds();
    EXPECT_EQ(TSBond(3, 0, 1), 1);
    EXPECT_EQ(Value(1, 2), 0);
}

TEST_F(PartialBondsTest, WeakBondAsksAndNoMeansTransitionState)
{
    OnePartialBond();
    CurMol = 1;
    QString asked;
    Do([&] { asked = CtlText(IOCtl::Label1); });
    ClickLabel(2); // "No"
    OK();
    OneElecBondAsk();
    EXPECT_EQ(asked, QStringLiteral("Is this a stable molecule, or intermediate, with one electron bonds?"));
    EXPECT_EQ(TSBond(3, 0, 1), 2);
    EXPECT_EQ(OneElecMode, 2);
    EXPECT_EQ(Value(1, 1), 1);
}

TEST_F(PartialBondsTest, ReviewAnsweredYesAsksForNoAtom)
{
    OnePartialBond();
    ClickLabel(1); // "Yes"
    OK();
    FixTSBonds();
    EXPECT_EQ(TSReviewed, YeaStr);
    EXPECT_NE(CurCmd, QStringLiteral("FixTS"));
}

TEST_F(PartialBondsTest, ReviewWaitEndsOnContinue)
{
    OnePartialBond();
    ClickLabel(2); // "No": change a bond
    OK();
    ClickLabel(1); // "OK" to the instructions
    // CONTINUE pressed while the instructions are up: the flag it raises ends the atom wait.
    Do([] { Command1Click(); });
    OK();
    bool later = false;
    Do([&] { later = true; }); // never performed by the atom wait: only the stop can end it
    FixTSBonds();
    EXPECT_FALSE(later);
    EXPECT_EQ(MinLoopStatus, NayStr);
    plat::ClearScriptedActions();
    EXPECT_EQ(TSReviewed, NayStr);
    EXPECT_NE(CurCmd, QStringLiteral("FixTS"));
}

} // namespace
