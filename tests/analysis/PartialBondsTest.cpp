#include "AnalysisFixture.h"
#include "dialogue/DialogueState.h"

#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "app/QbForm1.h"
#include "energy/Energy.h"
#include "model/ModelState.h"
#include "model/RunStop.h"

using namespace qb;
using antest::AnalysisFixture;
using bondtest::P3;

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
    EXPECT_EQ(TSReviewed, Nay);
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

TEST_F(PartialBondsTest, OrderingBringsOnlyTheHighestValueFirst)
{
    // C1...C2...C3...C4, every bond partial: values 1, 2, 2, 1 in atom order. Entry 1 is exchanged
    // with each later entry of a higher value, so the second centre stays where it was.
    Molecule({{"C"}, {"C", 1, 1.75}, {"C", 2, 1.75, 1, 110}, {"C", 3, 1.75, 2, 110, 1, 180}});
    BondingFixtureT::Perceive();
    FindTSBonds();
    EXPECT_EQ((std::vector<int>{Atom(1, 1), Atom(1, 2), Atom(1, 3), Atom(1, 4)}), (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ((std::vector<int>{Value(1, 1), Value(1, 2), Value(1, 3), Value(1, 4)}), (std::vector<int>{2, 1, 2, 1}));
    EXPECT_EQ(Atom(3, 3), 3);
    EXPECT_EQ(Value(3, 4), 1);
}

TEST_F(PartialBondsTest, TwoFiveCoordinateAtomsTakeOneAndFour)
{
    // Two phosphorus atoms, four H each, joined by one partial bond (2.513 A).
    const double s = 0.94, c = -0.33, ph = 1.42;
    for (double x0 : {0.0, 2.513}) {
        const double dir = x0 == 0.0 ? 1 : -1;
        Put("P", x0, 0, 0);
        for (const P3& v : {P3{c, s, 0}, P3{c, -s, 0}, P3{c, 0, s}, P3{c, 0, -s}})
            Put("H", x0 + dir * ph * v.x, ph * v.y, ph * v.z);
    }
    BondingFixtureT::Perceive();
    ASSERT_EQ(NumBondEnds, 2);
    ASSERT_NE(Ligand(1, 5), 0);
    FindTSBonds();
    EXPECT_EQ(Atom(1, 1), 1);
    EXPECT_EQ(Value(1, 1), 1);
    EXPECT_EQ(Atom(1, 2), 2);
    EXPECT_EQ(Value(1, 2), 4); // odd sum: "Break"
    EXPECT_EQ(Value(3, 2), 4);
}

struct AskCase {
    const char* file;
    bool metal;
    int answer; // label clicked, 0: no question expected
    const char* question;
    int mode;
};

class OneElecAskTest : public PartialBondsTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(OneElecAskTest, AsksWhereTheDataCannotTell)
{
    const AskCase& c = GetParam();
    OnePartialBond();
    MolFile(1) = QString::fromLatin1(c.file);
    CurMol = 1;
    RadAdj.ReDim(0, 1, 0, 2);
    RadAdj(0, 1) = c.metal ? 1 : 0;
    QString asked;
    if (c.answer != 0) {
        Do([&] { asked = CtlText(IOCtl::Label1); });
        ClickLabel(c.answer);
        OK();
    }
    OneElecBondAsk();
    EXPECT_EQ(asked, QString::fromLatin1(c.question));
    EXPECT_EQ(OneElecMode, c.mode);
    EXPECT_EQ(TSBond(3, 0, 1), c.mode);
    EXPECT_EQ(Value(1, 1), c.mode == 1 ? 0 : 1);
    EXPECT_EQ(Value(3, 2), c.mode == 1 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OneElecAskTest,
    ::testing::Values(AskCase{"c:\\qelbrix\\xray\\mol.xxs", false, 0, "", 1},
                      AskCase{"c:\\qelbrix\\data\\mol.sxs", true, 1,
                              "Is this a stable metal/metalloid complex with ionic or one electron bonds?", 1},
                      AskCase{"c:\\qelbrix\\data\\mol.sxs", true, 2,
                              "Is this a stable metal/metalloid complex with ionic or one electron bonds?", 2}));

struct DirectionCase {
    double toX, toY; // the two partial bonds of the centre
    int valueX, valueY;
};

class TSDirectionTest : public PartialBondsTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(TSDirectionTest, TheWeakerPartialBondChangesItsInstruction)
{
    const DirectionCase& c = GetParam();
    Put("C", -c.toX, 0, 0); // X
    Put("C", 0, 0, 0);      // centre
    Put("C", c.toY, 0, 0);  // Y
    BondingFixtureT::Perceive();
    FindTSBonds();
    ASSERT_EQ(Atom(1, 1), 2);
    ASSERT_EQ(Value(1, 2), Value(1, 3));
    // The energy work table of the three atoms: row w is atom w, with its partners at order 1.
    EngTable.ReDim(0, 3, 0, MaxLig, 0, 4);
    for (int w = 1; w <= 3; ++w) {
        EngTable(w, 0, 0) = w;
        for (int s = 1; s <= MaxLig && Ligand(w, s) != 0; ++s) {
            EngTable(w, s, 0) = Ligand(w, s);
            EngTable(w, s, 1) = 1;
        }
    }
    MolRange(1) = 1;
    MolRange(2) = 3;
    TSBondEngData();
    EXPECT_EQ(Atom(1, 2), 1);
    EXPECT_EQ(Value(1, 2), c.valueX);
    EXPECT_EQ(Value(1, 3), c.valueY);
    EXPECT_EQ(Value(1, 1), 2);
    // The slot of the first partial bond met keeps its single-bond reference length.
    double r0 = 1;
    BondOrderAdjust(2, 1, r0);
    EXPECT_DOUBLE_EQ(EngTable(1, 1, 3), r0);
    EXPECT_EQ(EngTable(1, 1, 4), 0);

    // A table made again (no reference lengths yet) gets the same slot, and the centre stays as
    // decided; a slot that already holds a reference keeps it.
    const auto clearReferences = [] {
        for (int w = 1; w <= 3; ++w)
            for (int s = 1; s <= MaxLig; ++s)
                EngTable(w, s, 3) = EngTable(w, s, 4) = 0;
    };
    clearReferences();
    EngTable(3, 1, 3) = 1.5;
    EngTable(3, 1, 4) = 300;
    TSBondEngData();
    EXPECT_EQ(EngTable(1, 1, 3), r0);
    EXPECT_EQ(EngTable(1, 1, 4), 0);
    EXPECT_EQ(EngTable(3, 1, 3), 1.5);
    EXPECT_EQ(EngTable(3, 1, 4), 300);
    EXPECT_EQ(Value(1, 2), c.valueX);
    EXPECT_EQ(Value(1, 3), c.valueY);
    for (int w = 1; w <= 3; ++w)
        for (int s = 1; s <= MaxLig; ++s)
            if (!(w == 1 && s == 1) && !(w == 3 && s == 1)) {
                EXPECT_EQ(EngTable(w, s, 3), 0) << w << " " << s;
            }

    // New lists forget it: values that a review left unequal decide nothing and write nothing.
    FindTSBonds();
    TSBond(1, 2, 1) += 1;
    clearReferences();
    TSBondEngData();
    for (int w = 1; w <= 3; ++w)
        for (int s = 1; s <= MaxLig; ++s)
            EXPECT_EQ(EngTable(w, s, 3), 0) << w << " " << s;
}

INSTANTIATE_TEST_SUITE_P(Centres, TSDirectionTest,
                         ::testing::Values(DirectionCase{1.70, 1.80, 1, 2}, DirectionCase{1.80, 1.70, 2, 1}));

TEST_F(PartialBondsTest, NoLongBondsLeaveNoListAndTheReviewAsItWas)
{
    PutSorted(antest::Methane(1.09));
    BondingFixtureT::Perceive();
    ASSERT_EQ(NumBondEnds, 0);
    // The lists an earlier structure left behind: every cell in use.
    TSBond.ReDim(1, 3, 0, 3, 0, 1);
    for (int m = 1; m <= 3; ++m)
        for (int e = 0; e <= 3; ++e)
            for (int k = 0; k <= 1; ++k) TSBond(m, e, k) = 4;
    TSReviewed = Yea;
    FindTSBonds();
    for (int m = 1; m <= 3; ++m)
        for (int e = 0; e <= TSBond.UBound(2); ++e)
            for (int k = 0; k <= 1; ++k) EXPECT_EQ(TSBond(m, e, k), 0) << m << " " << e << " " << k;
    EXPECT_EQ(TSReviewed, Yea);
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
    EXPECT_EQ(TSReviewed, Yea);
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
    EXPECT_EQ(ModelSt().RunInProgress, nullptr) << "the review's stop ended with it";
    plat::ClearScriptedActions();
    EXPECT_EQ(TSReviewed, Nay);
    EXPECT_NE(CurCmd, QStringLiteral("FixTS"));
}

} // namespace
