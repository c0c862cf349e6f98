#include "AnalysisFixture.h"
#include "model/SettingsState.h"

using namespace qb;
using antest::AnalysisFixture;
using bondtest::P3;
using bondtest::Z;

namespace {

class DataAlertsTest : public AnalysisFixture {
protected:
    static void Perceive()
    {
        BondingFixtureT::Perceive();
        int all = 0;
        SetAtomParams(all);
    }
    // H2C-O drawn planar with C-O at single-bond length, with `lonePairs` in-plane lone pairs on O.
    void PlanarCH2O(int lonePairs)
    {
        const double c120 = std::cos(2.0944), s120 = std::sin(2.0944);
        Put("C", 0, 0, 0);
        Put("O", 1.43, 0, 0);
        Put("H", 1.09 * c120, 1.09 * s120, 0);
        Put("H", 1.09 * c120, -1.09 * s120, 0);
        if (lonePairs >= 1) Put("lp", 1.43 - 0.88 * c120, 0.88 * s120, 0);
        if (lonePairs >= 2) Put("lp", 1.43 - 0.88 * c120, -0.88 * s120, 0);
        Perceive();
    }
    static QString Run(const QString& mol = QStringLiteral("A"))
    {
        QString m = mol;
        DataAlerts(m);
        return DataAlert;
    }
};

TEST_F(DataAlertsTest, PlanarCarbonWithSingleBondToCarbonylOxygenIsRepaired)
{
    // The O carries its lone pairs from slot 2.
    PlanarCH2O(2);
    ASSERT_EQ(PiStatus(1), 2);
    EXPECT_EQ(Run(), QStringLiteral("DATA ALERT bad bond at C"));
    EXPECT_NEAR(Dist(1, 2), 1.03 * 1.43 * std::pow(BondStepBase, 4), 1e-4); // 1.2797
    EXPECT_EQ(NumDataAlerts, 0);
}

TEST_F(DataAlertsTest, PlanarCarbonylRepairIsNotMadeWithoutAutoAdjust)
{
    PlanarCH2O(1);
    AutoAdjBonds = 0;
    EXPECT_EQ(Run(), QStringLiteral("DATA ALERT bad bond at C"));
    EXPECT_NEAR(Dist(1, 2), 1.43, 1e-9);
}

TEST_F(DataAlertsTest, OxygenWithoutOuterPartnerCountsAsPlanar)
{
    // The oxygen has no partner besides the carbon: there is no dihedral to measure, and a stale
    // one from an earlier measurement must not decide.
    PlanarCH2O(0);
    ASSERT_EQ(PiStatus(1), 2);
    TorsAtoms(1) = 3;
    TorsAtoms(4) = 4; // stale values that would give a dihedral of 0
    PiStatus(2) = 2;
    EXPECT_EQ(Run(), QStringLiteral("DATA ALERT bad bond at C"));
    EXPECT_EQ(TorsAtoms(4), 0);
    EXPECT_NEAR(Dist(1, 2), 1.03 * 1.43 * std::pow(BondStepBase, 4), 1e-4);
}

TEST_F(DataAlertsTest, DoubleBondDrawnToTheFarSideMovesOverOnce)
{
    // H2C-O=CH2, planar: the first carbon is trigonal with a single bond (1.43 A) to an oxygen whose
    // double bond (1.23 A) goes to the second carbon. The double bond moves to the first carbon,
    // and the second carbon, whose bond to O is now single, is not examined again.
    const double c120 = std::cos(2.0944), s120 = std::sin(2.0944);
    Put("C", 0, 0, 0);
    Put("O", 1.43, 0, 0);
    const P3 far{1.43 + 1.23 * 0.5, 1.23 * 0.866, 0};
    Put("C", far.x, far.y, 0);
    Put("H", 1.09 * c120, 1.09 * s120, 0);
    Put("H", 1.09 * c120, -1.09 * s120, 0);
    Put("H", far.x + 1.09, far.y, 0);
    Put("H", far.x - 0.545, far.y + 0.944, 0);
    Perceive();
    const int o = 3; // after the ordering by type: C, C, O, H...
    ASSERT_EQ(AtomSym(o), QStringLiteral("O"));
    ASSERT_EQ(PiStatus(1), 2);
    ASSERT_EQ(BondOrderOf(o, 2), 2);
    EXPECT_EQ(Run(), QStringLiteral("DATA ALERT bad bond at C"));
    EXPECT_NEAR(Dist(1, o), 1.03 * 1.43 * std::pow(BondStepBase, 4), 1e-4);
    EXPECT_EQ(BondOrderOf(1, o), 2);
    EXPECT_EQ(BondOrderOf(o, 2), 1);
}

struct MultipleBondCase {
    const char* what;
    std::vector<Z> z;
    double repaired;  // C-C after the repair
    int piStatus;     // of both carbons after it
};

class MultipleBondTest : public DataAlertsTest, public ::testing::WithParamInterface<MultipleBondCase> {};

TEST_P(MultipleBondTest, TooHighAnOrderAtACrowdedCarbonIsBroughtDown)
{
    const MultipleBondCase& c = GetParam();
    PutSorted(c.z);
    Perceive();
    EXPECT_EQ(Run(), QStringLiteral("DATA ALERT bad bond at C")); // the bond is right from the other end
    EXPECT_NEAR(Dist(1, 2), c.repaired, 1e-4);
    EXPECT_EQ(PiStatus(1), c.piStatus);
    EXPECT_EQ(PiStatus(2), c.piStatus);
    EXPECT_EQ(BondOrderOf(1, 2), c.piStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Carbons, MultipleBondTest,
    ::testing::Values(
        // A double bond (1.34 A) between carbons with four partners: 0.97 x the single reference.
        MultipleBondCase{"ethane", antest::Ethane(1.34), 0.97 * 1.532, 1},
        // A triple bond (1.20 A) between carbons with three partners: the plain double reference
        // b^4 x 1.532 (0.96 x that would still lie in the triple window, below 1.285 A).
        MultipleBondCase{"ethylene", antest::Ethylene(1.20), std::pow(BondStepBase, 4) * 1.532, 2}));

TEST_F(DataAlertsTest, HypervalentSulfurWithTwoPartnersMissesABond)
{
    Put("C", 0, 0, 0);
    Put("O", 1.80 + 1.50 * std::cos(1.2), 1.50 * std::sin(1.2), 0);
    Put("S*", 1.80, 0, 0);
    Put("H", -0.36, 1.03, 0);
    Put("H", -0.36, -0.51, 0.89);
    Put("H", -0.36, -0.51, -0.89);
    Perceive();
    EXPECT_EQ(Run(), QStringLiteral("DATA ALERT missing bond at S*"));
}

TEST_F(DataAlertsTest, UnknownMoleculeNameExaminesNothing)
{
    PutSorted(antest::Methane(0.95));
    Perceive();
    EXPECT_EQ(Run(QStringLiteral("X")), QString());
    EXPECT_EQ(NumDataAlerts, 0);
    QString c = QStringLiteral("C");
    DataAlerts(c);
    EXPECT_EQ(c, QStringLiteral("A_+_B"));
}

TEST_F(DataAlertsTest, ManyShortBondsAllFitTheAlertPairs)
{
    // A crystal of coinciding-ish CH2=CH2 pairs drawn with four partners per carbon: every C-C is
    // a short bond; the table holds each pair once and never runs out of rows.
    XtalData = 1;
    for (int m = 0; m < 3; ++m) {
        const double x0 = 6.0 * m;
        Put("C", x0, 0, 0);
        Put("C", x0 + 1.40, 0, 0);
    }
    for (int m = 0; m < 3; ++m) {
        const double x0 = 6.0 * m;
        for (double dx : {-0.36, 1.76}) {
            Put("H", x0 + dx, 1.03, 0);
            Put("H", x0 + dx, -0.51, 0.89);
            Put("H", x0 + dx, -0.51, -0.89);
        }
    }
    Perceive();
    Run();
    XtalData = 0;
    EXPECT_EQ(NumDataAlerts, 3);
    EXPECT_EQ(DataAlert.count(QStringLiteral(" **")), 6);
    EXPECT_EQ(AlertPair(3, 1), 5);
    EXPECT_EQ(AlertPair(3, 2), 6);
    EXPECT_EQ(AlertPair(4, 1), 0);
}

class CheckElabTest : public AnalysisFixture {};

TEST_F(CheckElabTest, MethylWithThreeHydrogensIsIncompleteAndLogged)
{
    Name(QStringLiteral("methyl"));
    auto z = antest::Methane(1.09);
    z.pop_back();
    PutSorted(z);
    BondingFixtureT::Perceive();
    QueryAutoLog = Yea;
    QString a = QStringLiteral("A");
    CheckElab(a);
    QueryAutoLog = Nay;
    EXPECT_EQ(Elaborated(1), NayStr);
    EXPECT_EQ(LogLines(QStringLiteral("methyl")), QStringList{QStringLiteral("\"Bad Elab atom -C 1\"")});
}

TEST_F(CheckElabTest, AnAlertMakesTheMoleculeIncompleteWithoutLooking)
{
    Name(QStringLiteral("methane"));
    PutSorted(antest::Methane(1.09));
    BondingFixtureT::Perceive();
    NumDataAlerts = 1;
    QueryAutoLog = Yea;
    QString a = QStringLiteral("A");
    CheckElab(a);
    QueryAutoLog = Nay;
    EXPECT_EQ(Elaborated(1), NayStr);
    EXPECT_TRUE(LogLines(QStringLiteral("methane")).isEmpty());
    NumDataAlerts = 0;
    CheckElab(a);
    EXPECT_EQ(Elaborated(1), YeaStr);
}

struct FluorineCase {
    int lonePairs;
    const char* expected;
};

class FluorineElabTest : public AnalysisFixture, public ::testing::WithParamInterface<FluorineCase> {};

TEST_P(FluorineElabTest, FluorineNeedsItsLonePairs)
{
    const FluorineCase c = GetParam();
    std::vector<Z> z = {{"F"}, {"H", 1, 0.92}};
    if (c.lonePairs >= 1) z.push_back({"lp", 1, 0.85, 2, 109.5});
    if (c.lonePairs >= 2) z.push_back({"lp", 1, 0.85, 2, 109.5, 3, 120});
    if (c.lonePairs >= 3) z.push_back({"lp", 1, 0.85, 2, 109.5, 3, -120});
    PutSorted(z);
    BondingFixtureT::Perceive();
    QString a = QStringLiteral("A");
    CheckElab(a);
    EXPECT_EQ(Elaborated(1), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(LonePairs, FluorineElabTest,
                         ::testing::Values(FluorineCase{0, "NAY"}, FluorineCase{2, "NAY"}, FluorineCase{3, "YEA"}));

TEST_F(CheckElabTest, LargeStructureIsNeverElaborated)
{
    PutSorted(antest::Methane(1.09));
    NumAtoms = MaxEngAtoms + 1;
    QString a = QStringLiteral("A");
    Elaborated(3) = YeaStr;
    CheckElab(a);
    NumAtoms = 5;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Elaborated(k), NayStr);
}

} // namespace
