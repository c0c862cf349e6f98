#include "AnalysisFixture.h"
#include "dialogue/DialogueState.h"

#include "analysis/Rings.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "model/Hooks.h"

#include <QLabel>
#include <QLineEdit>
#include "model/SettingsState.h"

using namespace qb;
using antest::AnalysisFixture;
using bondtest::P3;

namespace {

class AnalyseStrTest : public AnalysisFixture {};

TEST_F(AnalyseStrTest, OneAtomStructureIsEmptied)
{
    Put("C", 0, 0, 0);
    CurMol = 1;
    StrLoaded = 1;
    EnableMenus();
    Analyse();
    EXPECT_EQ(MenusOn, 1); // the early end gives the menus back too
    EXPECT_EQ(NumAtoms, 0);
    EXPECT_EQ(NumMols, 0);
    EXPECT_EQ(LastAtomA, 0);
    EXPECT_EQ(CurMol, 0);
    EXPECT_NE(CurCmd, QStringLiteral("ACD"));
}

TEST_F(AnalyseStrTest, NoAtomsClearsTheCounters)
{
    NumMols = 1;
    StrLoaded = 1;
    CurMol = 1;
    Analyse();
    EXPECT_EQ(NumMols, 0);
    EXPECT_EQ(StrLoaded, 0);
    EXPECT_EQ(CurMol, 0);
}

TEST_F(AnalyseStrTest, MethaneShortHydrogenIsRepairedAndLoggedOnce)
{
    Name(QStringLiteral("methane"));
    PutSorted(antest::Methane(0.9));
    FixHLengths = 1;
    Analyse();
    ASSERT_EQ(NumAtoms, 5);
    EXPECT_NEAR(Dist(1, 2), 0.97 * (0.766 + 0.330), 1e-4); // 1.0631
    EXPECT_EQ(AlertMsg, QStringLiteral("DATA ALERT -> Fixed H/lp/le Lengths = 1"));
    EXPECT_NE(StopReq, StopRequest::Clear);
    EXPECT_EQ(FixHLengths, 0);
    EXPECT_EQ(Elaborated(1), YeaStr);
    const QStringList once = LogLines(QStringLiteral("methane"));
    EXPECT_EQ(once, QStringList{QStringLiteral("\"DATA ALERT -> Fixed H/lp/le Lengths = 1\"")});

    // The same analysis again (the hydrogen drawn short again, as after a new load): no new line.
    const double r = 0.9 / Dist(1, 2);
    AtomX(2) = AtomX(1) + (AtomX(2) - AtomX(1)) * r;
    AtomY(2) = AtomY(1) + (AtomY(2) - AtomY(1)) * r;
    AtomZ(2) = AtomZ(1) + (AtomZ(2) - AtomZ(1)) * r;
    FixHLengths = 1;
    Analyse();
    EXPECT_EQ(AlertMsg, QStringLiteral("DATA ALERT -> Fixed H/lp/le Lengths = 1"));
    EXPECT_EQ(LogLines(QStringLiteral("methane")), once);
}

TEST_F(AnalyseStrTest, MethaneShortHydrogenWithoutLoadIsABadBondRepairedByTheNestedAnalysis)
{
    // At 0.95 A a C-H lies in the double-bond window: a multiple bond to a hydrogen is a bad bond,
    // drawn out to 0.97 x the single-bond reference, and the nested analysis finds it consistent.
    Name(QStringLiteral("methane"));
    PutSorted(antest::Methane(0.95));
    FixHLengths = 0;
    Analyse();
    EXPECT_NEAR(Dist(1, 2), 0.97 * (0.766 + 0.330), 1e-4);
    EXPECT_EQ(DataAlert, QString());
    EXPECT_EQ(AlertMsg, QString());
    EXPECT_EQ(Elaborated(1), YeaStr);
    EXPECT_TRUE(LogLines(QStringLiteral("methane")).isEmpty());
}

struct EthanolCase {
    bool lonePairs;
    const char* elaborated;
    const char* alert;
    bool logged;
};

class EthanolTest : public AnalysisFixture, public ::testing::WithParamInterface<EthanolCase> {};

TEST_P(EthanolTest, ElaborationDecidesTheSummary)
{
    const EthanolCase c = GetParam();
    Name(QStringLiteral("ethanol"));
    PutSorted(antest::Ethanol(c.lonePairs));
    Analyse();
    EXPECT_EQ(NumAtoms, c.lonePairs ? 11 : 9);
    EXPECT_EQ(Elaborated(1), QString::fromLatin1(c.elaborated));
    EXPECT_EQ(AlertMsg, QString::fromLatin1(c.alert));
    const QStringList lines = LogLines(QStringLiteral("ethanol"));
    if (c.logged)
        EXPECT_EQ(lines, QStringList{QStringLiteral("\"") + QString::fromLatin1(c.alert) + QStringLiteral("\"")});
    else
        EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(DataAlert, QString());
    EXPECT_EQ(StopReq, StopRequest::Nay);
}

INSTANTIATE_TEST_SUITE_P(LonePairs, EthanolTest,
                         ::testing::Values(EthanolCase{false, "NAY", "This structure is valence incomplete.", true},
                                           EthanolCase{true, "YEA", "", false}));

TEST_F(AnalyseStrTest, AtomWithoutDataIsDeletedAndNamed)
{
    Name(QStringLiteral("water"));
    Put("O", 0, 0, 0);
    Put("H", 0.96, 0, 0);
    Put("H", -0.24, 0.93, 0);
    Put("Xx", 5, 5, 5);
    Analyse();
    EXPECT_EQ(NumAtoms, 3);
    EXPECT_EQ(Count(QStringLiteral("Xx")), 0);
    EXPECT_EQ(AlertMsg, QStringLiteral("DATA ALERT -> Deleted Atoms = 1; No Data for Xx"));
    EXPECT_EQ(StopReq, StopRequest::Clear);
    EXPECT_TRUE(LogLines(QStringLiteral("water")).contains(QStringLiteral("\"DATA ALERT -> Deleted Atoms = 1; No Data for Xx\"")));
    EXPECT_EQ(AlertMsg2, QStringLiteral(" Bad bonds. Data appended to - C:\\qelbrix\\logs\\WATER-DAT.log"));
}

TEST_F(AnalyseStrTest, QuietAnalysisShowsAndLogsNothingButStillFlagsErrors)
{
    // The same damaged water analysed aloud and quietly, with the I/O BOX's status line, second
    // prompt line and text box standing in for the main window's: aloud the summary reaches the
    // I/O BOX and the log, quietly the status line is emptied and nothing else is shown or logged.
    QLabel label1, label2;
    QLineEdit text2;
    const auto control = [&](int c) -> QWidget* {
        switch (static_cast<IOCtl>(c)) {
        case IOCtl::Label1: return &label1;
        case IOCtl::Label2: return &label2;
        case IOCtl::Text2: return &text2;
        default: return nullptr;
        }
    };
    const QString summary = QStringLiteral("DATA ALERT -> Deleted Atoms = 1; No Data for Xx");
    const QString where = QStringLiteral(" Bad bonds. Data appended to - C:\\qelbrix\\logs\\WATER-DAT.log");
    const QString before = QStringLiteral("before");
    const struct {
        const char* quiet;
        QString text2, label2, alert, alert2;
        bool logged;
    } cases[] = {{"NAY", summary, where, summary, where, true},
                 // The box is emptied as every analysis begins; the second line keeps its text.
                 {"YEA", QString(), before, QString(), QString(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quiet);
        SetUp();
        const auto window = HooksSt().MainWindowControl;
        HooksSt().MainWindowControl = control;
        Name(QStringLiteral("water"));
        Put("O", 0, 0, 0);
        Put("H", 0.96, 0, 0);
        Put("H", -0.24, 0.93, 0);
        Put("Xx", 5, 5, 5);
        label1.setText(before);
        label2.setText(before);
        text2.setText(before);
        QuietAnalysis = YesNo::FromText(QString::fromLatin1(c.quiet));
        Analyse();
        QuietAnalysis = Nay;
        HooksSt().MainWindowControl = window;
        EXPECT_EQ(NumAtoms, 3);
        EXPECT_EQ(StopReq, StopRequest::Clear);
        EXPECT_EQ(text2.text(), c.text2);
        EXPECT_EQ(label2.text(), c.label2);
        if (c.quiet == std::string("YEA")) EXPECT_EQ(label1.text(), QString());
        EXPECT_EQ(AlertMsg, c.alert);
        EXPECT_EQ(AlertMsg2, c.alert2);
        EXPECT_EQ(LogLines(QStringLiteral("water")).isEmpty(), !c.logged);
    }
}

TEST_F(AnalyseStrTest, BenzeneIsCompleteWithOneSixRing)
{
    Name(QStringLiteral("benzene"));
    PutAll(antest::FlatRingCH(6, 1.397, 1.08));
    Analyse();
    ASSERT_EQ(NumAtoms, 12);
    for (int a = 1; a <= 6; ++a) EXPECT_EQ(PiStatus(a), 2) << a;
    int mode = 0;
    RingSearch(1, mode);
    EXPECT_EQ(mode, 6);
    mode = -1;
    RingSearch(1, mode);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(Elaborated(1), YeaStr);
    EXPECT_EQ(DataAlert, QString());
    EXPECT_EQ(AlertMsg, QString());
    EXPECT_EQ(Ligand(1, 0), 31); // trigonal
}

TEST_F(AnalyseStrTest, CyclopropaneCarbonsCarryThePlanarMark)
{
    Name(QStringLiteral("cyclopropane"));
    PutAll(antest::Cyclopropane());
    Analyse();
    ASSERT_EQ(NumAtoms, 9);
    for (int a = 1; a <= 3; ++a) EXPECT_EQ(AtomSym(a), PlanarCSym) << a;
    EXPECT_EQ(AtomType(1), 2);
}

TEST_F(AnalyseStrTest, CrystalEthaneShortBondIsListedNotMoved)
{
    Name(QStringLiteral("xethane"));
    PutSorted(antest::Ethane(1.40));
    XtalData = 1;
    Analyse();
    XtalData = 0;
    EXPECT_NEAR(Dist(1, 2), 1.40, 1e-9);
    EXPECT_EQ(DataAlert, QStringLiteral("DATA ALERT ** ** short bond C-1 - C-2"));
    EXPECT_EQ(NumDataAlerts, 1);
    EXPECT_EQ(AlertPair(1, 1), 1);
    EXPECT_EQ(AlertPair(1, 2), 2);
    EXPECT_EQ(Elaborated(1), NayStr);
    EXPECT_EQ(StopReq, StopRequest::Clear);
    EXPECT_EQ(AlertMsg, QStringLiteral("DATA ALERT ->Fatal Short Bonds (RED) = 1"));
    const QStringList lines = LogLines(QStringLiteral("xethane"));
    EXPECT_TRUE(lines.contains(QStringLiteral("\"DATA ALERT ** ** short bond C-1 - C-2\"")));
    EXPECT_TRUE(lines.contains(QStringLiteral("\"DATA ALERT ->Fatal Short Bonds (RED) = 1\"")));
}

TEST_F(AnalyseStrTest, DoubleBondAtFourPartnerCarbonIsRepairedByTheNestedAnalysis)
{
    Name(QStringLiteral("ethane"));
    PutSorted(antest::Ethane(1.34));
    Analyse();
    EXPECT_NEAR(Dist(1, 2), 0.97 * 1.532, 1e-4);
    EXPECT_EQ(DataAlert, QString()); // the nested analysis found the bonding consistent
    EXPECT_EQ(PiStatus(1), 1);
    EXPECT_EQ(PiStatus(2), 1);
    EXPECT_EQ(Elaborated(1), YeaStr);
    EXPECT_EQ(AnalyseGuard(0), 0);
}

class TripleRepairTest : public AnalysisFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(TripleRepairTest, EthyleneDrawnAsATripleBondIsConsistentAfterTheRepair)
{
    // Whatever the delocalisation mode, the repaired bond is double when the nested analysis
    // looks again, so the structure ends without alerts and elaborated.
    Name(QStringLiteral("ethylene"));
    PutSorted(antest::Ethylene(1.20));
    DelocDetect = DelocFromText(QString::fromLatin1(GetParam()));
    Analyse();
    EXPECT_NEAR(Dist(1, 2), std::pow(BondStepBase, 4) * 1.532, 1e-4);
    EXPECT_EQ(BondOrderOf(1, 2), 2);
    EXPECT_EQ(DataAlert, QString());
    EXPECT_EQ(AlertMsg, QString());
    EXPECT_EQ(Elaborated(1), YeaStr);
    EXPECT_TRUE(LogLines(QStringLiteral("ethylene")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modes, TripleRepairTest, ::testing::Values("NAY", "YEA", "AUTO"));

TEST_F(AnalyseStrTest, TwoMoleculesAreAnalysedApart)
{
    Name(QStringLiteral("pair"));
    PutSorted(antest::Methane(1.09));
    const int first = NumAtoms + 1;
    for (const auto& p : bondtest::FromZ(antest::Methane(1.09)))
        Put(first == NumAtoms + 1 ? "C" : "H", P3{p.x + 1.2, p.y, p.z}, true);
    ASSERT_EQ(NumMols, 2);
    Analyse();
    EXPECT_EQ(NumAtoms, 10);
    EXPECT_EQ(Elaborated(1), YeaStr);
    EXPECT_EQ(Elaborated(2), YeaStr);
    EXPECT_EQ(Elaborated(3), YeaStr);
    // No bond between the molecules, even where their atoms are close.
    for (int a = 1; a <= LastAtomA; ++a)
        for (int s = 1; s <= MaxLig && Ligand(a, s) != 0; ++s) EXPECT_LE(Ligand(a, s), LastAtomA);
}

TEST_F(AnalyseStrTest, MoleculeBOfOneAtomIsErased)
{
    Name(QStringLiteral("lonely"));
    PutSorted(antest::Methane(1.09));
    Put("C", 6, 0, 0, true);
    ASSERT_EQ(NumMols, 2);
    Analyse();
    EXPECT_EQ(NumMols, 1);
    EXPECT_EQ(NumAtoms, 5);
    EXPECT_EQ(LastAtomA, 5);
    EXPECT_EQ(Elaborated(1), YeaStr);
    EXPECT_EQ(AlertMsg, QStringLiteral("DATA ALERT -> Deleted Atoms = 1"));
}

TEST_F(AnalyseStrTest, AnalysisCommandIsPushedAndPopped)
{
    Name(QStringLiteral("methane"));
    PutSorted(antest::Methane(1.09));
    UpdateCmdStack(1, QStringLiteral("RC"));
    // While the analysis runs (its energies are asked for at its end) "ACD" is on top of "RC".
    QStringList during;
    const auto energies = HooksSt().AnalysisEnergies;
    HooksSt().AnalysisEnergies = [&](int slot) {
        for (int k = 1; k <= CmdDepth; ++k) during << CmdStack(k);
        energies(slot);
    };
    Analyse();
    HooksSt().AnalysisEnergies = energies;
    EXPECT_EQ(during, (QStringList{QStringLiteral("RC"), QStringLiteral("ACD")}));
    EXPECT_EQ(CurCmd, QStringLiteral("RC"));
    EXPECT_EQ(CmdDepth, 1);
    UpdateCmdStack(0, QStringLiteral("RC"));
}

// Two methyl carbons (three H each) at x = 0 and x = `apart`; `bridge` (an H or lp) sits on the axis
// between them at x = `at`.
void MethylPair(AnalysisFixture& f, double apart, const char* bridge, double at)
{
    f.Put("C", 0, 0, 0);
    f.Put("C", apart, 0, 0);
    for (double x : {-0.36, apart + 0.36}) {
        f.Put("H", x, 1.03, 0);
        f.Put("H", x, -0.51, 0.89);
        f.Put("H", x, -0.51, -0.89);
    }
    if (*bridge) f.Put(bridge, at, 0, 0);
}

TEST_F(AnalyseStrTest, LonePairBetweenUnbondedAtomsDrawsThemTogether)
{
    // C...C 1.9 A is 1.24 x the single-bond reference (<= 1.33): the carbons are brought to
    // 0.95 x 1.532 A and the lone pair is erased.
    Name(QStringLiteral("lpbridge"));
    MethylPair(*this, 1.9, "lp", 0.95);
    Analyse();
    ASSERT_EQ(NumAtoms, 8);
    EXPECT_EQ(Count(LonePairSym), 0);
    EXPECT_NEAR(Dist(1, 2), 0.95 * 1.532, 1e-4);
    EXPECT_EQ(Ligand(1, 1), 2); // now bonded
    EXPECT_EQ(AlertMsg, QStringLiteral("DATA ALERT -> Deleted Atoms = 1"));
    EXPECT_EQ(StopReq, StopRequest::Clear);
    EXPECT_EQ(LogLines(QStringLiteral("lpbridge")), QStringList{QStringLiteral("\"DATA ALERT -> Deleted Atoms = 1\"")});
}

TEST_F(AnalyseStrTest, OverBondedHydrogenNeverCostsAHeavyAtom)
{
    // One H 1.1 A from three methyl carbons: it has a third partner and a valence above 1.5. Its
    // extra bonds are cut, and no carbon is erased for it.
    Name(QStringLiteral("hbridge"));
    const double pi = 3.14159265358979;
    for (int k = 0; k < 3; ++k) Put("C", 1.1 * std::cos(2 * pi * k / 3), 1.1 * std::sin(2 * pi * k / 3), 0);
    for (int k = 0; k < 3; ++k) {
        const double c = std::cos(2 * pi * k / 3), s = std::sin(2 * pi * k / 3);
        const P3 base{1.46 * c, 1.46 * s, 0};
        Put("H", base.x, base.y, 1.03);
        Put("H", base.x - 0.89 * s, base.y + 0.89 * c, -0.51);
        Put("H", base.x + 0.89 * s, base.y - 0.89 * c, -0.51);
    }
    Put("H", 0, 0, 0);
    Analyse();
    EXPECT_EQ(NumAtoms, 13);
    EXPECT_EQ(Count(ElemSymbolC), 3);
    EXPECT_EQ(AlertMsg, QString());
    EXPECT_TRUE(LogLines(QStringLiteral("hbridge")).isEmpty());
}

TEST_F(AnalyseStrTest, CoincidingAtomLosesTheHigherNumber)
{
    Name(QStringLiteral("twin"));
    PutSorted(antest::Methane(1.09));
    const P3 kept{AtomX(5), AtomY(5), AtomZ(5)};
    Put("H", kept.x + 0.1, kept.y, kept.z);
    Analyse();
    ASSERT_EQ(NumAtoms, 5);
    EXPECT_EQ(AtomX(5), kept.x);
    EXPECT_EQ(AlertMsg, QStringLiteral("DATA ALERT -> Deleted Atoms = 1"));
    EXPECT_EQ(LogLines(QStringLiteral("twin")), QStringList{QStringLiteral("\"DATA ALERT -> Deleted Atoms = 1\"")});
}

TEST_F(AnalyseStrTest, SummaryIsLoggedThoughALongerLineContainsIt)
{
    Name(QStringLiteral("twin"));
    const QString older = QStringLiteral("\"DATA ALERT -> Deleted Atoms = 12\"");
    WriteLines(LogPath(QStringLiteral("twin")), {older});
    PutSorted(antest::Methane(1.09));
    Put("H", AtomX(5) + 0.1, AtomY(5), AtomZ(5));
    Analyse();
    EXPECT_EQ(LogLines(QStringLiteral("twin")), (QStringList{older, QStringLiteral("\"DATA ALERT -> Deleted Atoms = 1\"")}));
}

TEST_F(AnalyseStrTest, RescanLimitEndsAHydrogenThatNeverSettles)
{
    // An H on the axis of two carbons 1.9931 A apart, 0.93 A from the first: each scan moves it to
    // 0.97 x 1.096 A from one carbon, which leaves it 0.93 A from the other. A lone pair on a C-C
    // bond elsewhere is erased by the clean-up, so the re-scans that follow would never end.
    Name(QStringLiteral("flip"));
    MethylPair(*this, 1.9931, "H", 0.93);
    Put("C", 0, 8, 0);
    Put("C", 1.53, 8, 0);
    for (double x : {-0.36, 1.89}) {
        Put("H", x, 7.49, 0.89);
        Put("H", x, 7.49, -0.89);
    }
    Put("lp", 0.765, 8.644, 0);
    FixHLengths = 1;
    Analyse();
    EXPECT_EQ(Count(LonePairSym), 0);
    EXPECT_EQ(Count(ElemSymbolC), 4);
    const QStringList lines = LogLines(QStringLiteral("flip"));
    EXPECT_EQ(lines.count(QStringLiteral("\"Analysis passes stopped at their limit of 50\"")), 1);
    EXPECT_EQ(FixHLengths, 0);
}

struct SweepCase {
    double start, theta, prev;
    double expected;
};

class DihedSweepTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(DihedSweepTest, ContinuesPast180)
{
    const SweepCase c = GetParam();
    double prev = c.prev;
    double out = -1;
    DihedSweepAdj(c.start, c.theta, prev, out);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(prev, c.theta);
}

INSTANTIATE_TEST_SUITE_P(Rows, DihedSweepTest,
                         ::testing::Values(SweepCase{30, 160, 140, 160}, SweepCase{30, 170, 155, 190},
                                           SweepCase{-30, 120, 100, 240}, SweepCase{-30, 170, 160, 170},
                                           SweepCase{30, 160, 150, -1}, SweepCase{30, 20, 40, 340},
                                           SweepCase{30, 10, 25, 10}));

struct CalibCase {
    double raiseAt; // tolerance at which the first raise happens (0: never)
    double expected;
};

class CalibBondTolTest : public ::testing::TestWithParam<CalibCase> {};

TEST_P(CalibBondTolTest, SettlesTwoStepsAboveTheFirstRaise)
{
    const CalibCase c = GetParam();
    InitGlobals();
    int passes = 0;
    CalibBondTolWith([&] {
        ++passes;
        const bool raised = c.raiseAt > 0 && std::fabs(BondTol - c.raiseAt) < 1e-9;
        if (raised) BondTolState = 1;
        return raised;
    });
    EXPECT_DOUBLE_EQ(BondTol, c.expected);
    EXPECT_EQ(BondTolState, 2);
    EXPECT_LE(passes, 32);
}

INSTANTIATE_TEST_SUITE_P(Raises, CalibBondTolTest,
                         ::testing::Values(CalibCase{0, 0.015001}, CalibCase{0.02501, 0.02701}, CalibCase{0.03001, 0.015001},
                                           CalibCase{0.02901, 0.015001}, CalibCase{0.00101, 0.00301}));

} // namespace
