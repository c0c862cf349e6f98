// Distances, dihedral angles and the three measurement reports with their log records.
#include "BondingFixture.h"

#include "analysis/Measure.h"
#include "analysis/AnalysisState.h"
#include "analysis/DihedralFan.h"
#include "model/StructureError.h"
#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "app/QbForm1.h"
#include "dialogue/NumberHelpers.h"
#include "energy/Energy.h"
#include "harness/QelbrixFixture.h"
#include "platform/MsgBox.h"
#include "platform/RtError.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace bondtest;

namespace {

// Places a few atoms by hand, calls the distance, angle and dihedral measurements on them, and
// compares the results, prompt texts and log records with worked values. Atoms, selection, prompts
// and settings live in the shared qb state, so SetUp brings it back to a known start. A report
// waits for the user in a headless window, so Show has to queue a snapshot and an answer before
// the report is called; the test reads the snapshots afterwards.
class Measure : public BondingFixtureT<QelbrixFixture> {
protected:
    void SetUp() override
    {
        // A test that starts afresh part way through (SetUp again) has a window already: the
        // fresh program state forgets it, so it is closed first rather than leaked.
        qb::DiscardForm1();
        BondingFixtureT<QelbrixFixture>::SetUp();
        // The real main window, headless: the reports show and wait through it.
        qb::LoadForm1();
        qb::UpdateCmdStack(-1, QStringLiteral(""));
        qb::EnableMenus();
        // Logging starts switched off. A test that wants records sets AutoStr itself, and has to
        // do so again after each further SetUp.
        qb::XrayAutoLog = qb::NayStr;
        // With AutoStr left here the reports would log and return without waiting, and the
        // snapshots queued by Show would never be taken.
        qb::SubStrMode.clear();
        qb::EngTableReady = 0;
        for (int k = 1; k <= 5; ++k)
            qb::Prompt(k).clear();
        qb::IOHint.clear();
        MakeFolder(QStringLiteral("C:\\qelbrix\\logs"));
        qb::LogBase = QStringLiteral("C:\\qelbrix\\logs\\TEST");
    }
    void TearDown() override
    {
        // The window goes before the base fixture's teardown, the reverse of SetUp, where the base
        // starts first.
        qb::DiscardForm1();
        BondingFixtureT<QelbrixFixture>::TearDown();
    }
    // What a prompt shows while it waits: prompt lines 1..5 and the hint, taken by a queued
    // action at the wait, followed by the user's answer.
    struct Shown {
        QString p1, p2, p3, p4, hint;
    };
    std::vector<Shown> shown;
    // Serves one wait: a report that waits twice needs two calls. The snapshot is queued ahead of
    // the answer, because the answer ends the wait and the prompts may change after it.
    void Show(std::function<void()> answer = [] { plat::QueueOK(); })
    {
        Do([this] { shown.push_back({qb::Prompt(1), qb::Prompt(2), qb::Prompt(3), qb::Prompt(4), qb::IOHint}); });
        answer();
    }
    // Gives an empty string when fewer prompts were shown, so a missing prompt fails the text
    // check instead of reading past the end of the vector.
    QString P2(size_t k = 0) const { return k < shown.size() ? shown[k].p2 : QString(); }
    static QString LogFile() { return QStringLiteral("C:\\qelbrix\\logs\\TEST-DAT.log"); }
    // The order counts: the middle atom of three is the angle's centre, and the middle two of four
    // are the dihedral's axis. SelAtoms is filled from index 1.
    static void Pick(std::initializer_list<int> atoms)
    {
        int k = 0;
        for (int a : atoms)
            qb::SelAtoms(++k) = a;
        qb::NumSel = k;
    }
    // H-C-C-H with the given dihedral (C-C 1.53, C-H 1.09, angles 109.5).
    void HCCH(double phi)
    {
        // Atoms 1 and 2 are the carbons, 3 is the hydrogen on 1 and 4 the hydrogen on 2, so the
        // run to pick for phi is 3, 1, 2, 4.
        PutSorted({{"C"}, {"C", 1, 1.53}, {"H", 1, 1.09, 2, 109.5}, {"H", 2, 1.09, 1, 109.5, 3, phi}});
    }
};

TEST_F(Measure, DistanceIsUntouchedForNegativeAtoms)
{
    Put("C", 0, 0, 0);
    Put("C", 3, 4, 0);
    double d = -1;
    qb::AtomDist(1, 2, d);
    EXPECT_DOUBLE_EQ(d, 5.0);
    d = -1;
    // The value of -1 set just before has to survive, which shows that the call writes nothing at
    // all; a 0 here would mean it had.
    qb::AtomDist(-1, 2, d);
    EXPECT_EQ(d, -1);
}

TEST_F(Measure, OverlappingAtomsOutsideMinimisationGiveZeroQuietly)
{
    Put("C", 1, 1, 1);
    Put("C", 1, 1, 1);
    EXPECT_EQ(qb::AtomDist(1, 2), 0.0);
    EXPECT_TRUE(plat::ShownMessages().empty());
}

TEST_F(Measure, OverlappingAtomsDuringMinimisationRestart)
{
    Put("C", 1, 1, 1);
    Put("C", 1, 1, 1);
    // This command on the stack is what makes the overlap fatal; the same two atoms without it
    // give a quiet 0 in the test above.
    qb::UpdateCmdStack(1, QStringLiteral("MINM"));
    double d = -1;
    // The measurement unwinds with the written message; the minimisation's trap tells it and
    // reloads (see the error report's tests). Nothing is told from inside the measurement.
    QString raised;
    try {
        qb::AtomDist(1, 2, d);
    } catch (const qb::StructureError& e) {
        raised = e.message();
    }
    // The distance went in as -1, so it is written before the exception leaves the call.
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(raised, QStringLiteral("Overlapping atoms? - C 1    C 2.\r\nThis is a fatal structure error. Will try to "
                                     "restart with the current data."));
    EXPECT_TRUE(plat::ShownMessages().empty());
    // While the trap reloads, the same pair raises nothing again.
    qb::AnalysisSt().OverlapRestartRunning = true;
    EXPECT_EQ(qb::AtomDist(1, 2), 0.0);
    qb::AnalysisSt().OverlapRestartRunning = false;
    // The same atom with itself is no overlap.
    plat::ClearShownMessages();
    qb::UpdateCmdStack(1, QStringLiteral("MINM"));
    EXPECT_EQ(qb::AtomDist(1, 1), 0.0);
    EXPECT_TRUE(plat::ShownMessages().empty());
}

TEST_F(Measure, AngleWithAZeroSideIsToldOrStopsABatch)
{
    Put("C", 0, 0, 0);
    Put("C", 0, 0, 0); // on top of the centre
    Put("C", 1.5, 0, 0);
    struct {
        const char* batch;
        bool told;
    } cases[] = {{"NAY", true}, {"YEA", false}};
    for (auto c : cases) {
        qb::BatchMode = qb::YesNo::FromText(QString::fromLatin1(c.batch));
        // The stop request and both labels are reset for each case; otherwise the text told in the
        // first case would still stand in the second, where it must be absent.
        qb::StopReq = qb::StopRequest::Nay;
        qb::SetCtlText(qb::IOCtl::Label1, QString());
        qb::SetCtlText(qb::IOCtl::Label2, QString());
        double angle = -1, e = -1;
        int want = 1, mode = 0;
        // Atom 1 is the centre and atom 2 lies on it, so the side 1-2 has length zero and no angle
        // exists. In a batch nobody can read the labels, so the stop request is raised instead.
        qb::BondAngleCalc(3, 1, 2, angle, want, e, mode);
        EXPECT_EQ(angle, 0.0) << c.batch;
        EXPECT_EQ(e, 0.0) << c.batch;
        EXPECT_EQ(want, 0) << c.batch;
        EXPECT_EQ(qb::CtlText(qb::IOCtl::Label1) == QStringLiteral("Zero bond length issues in BondAngleCalc."), c.told)
            << c.batch;
        EXPECT_EQ(qb::CtlText(qb::IOCtl::Label2) == QStringLiteral(" 3  -   1  -   2"), c.told) << c.batch;
        EXPECT_EQ(qb::StopReq == qb::StopRequest::Yea, !c.told) << c.batch;
    }
    qb::BatchMode = qb::Nay;
}

TEST_F(Measure, DihedralAngles)
{
    // The axis 2-3 runs along z, so each dihedral is the angle between the x,y parts of the end
    // atoms. Atom 1 has (1, 1) and atom 6 has (-1, 1): their product sum is -1 + 1 = 0, hence 90
    // degrees. Atom 7 has (0, 0) and spans no plane with the axis, hence 0.
    Put("C", 1, 1, 0);  // 1
    Put("C", 0, 0, 0);  // 2
    Put("C", 0, 0, 1.5);// 3
    Put("C", 1, 1, 1.5);// 4 cis to 1
    Put("C", -1, -1, 1.5); // 5 anti to 1
    Put("C", -1, 1, 1.5);  // 6 at 90
    Put("C", 0, 0, 3.0);   // 7 on the axis: collinear 2-3-7
    Put("C", 1, -1, 1.5);  // 8 the mirror image of 6
    struct {
        int a, b, c, d;
        double phi;
    } cases[] = {{1, 2, 3, 4, 0.0}, {1, 2, 3, 5, 180.0}, {1, 2, 3, 6, 90.0}, {2, 3, 7, 1, 0.0}, {1, 2, 3, 7, 0.0}};
    for (auto c : cases)
        EXPECT_DOUBLE_EQ(qb::DihedAngle(c.a, c.b, c.c, c.d), c.phi) << c.a << c.b << c.c << c.d;
    // One plane 1-2-3 serving every fourth atom gives each dihedral as it is taken alone.
    const qb::DihedralFan fan(1, 2, 3);
    // The comparison is exact, not within a tolerance, so the fan and the single call have to
    // agree to the last bit, also for atom 7 on the axis.
    for (int d = 4; d <= 8; ++d)
        EXPECT_EQ(fan.To(d), qb::DihedAngle(1, 2, 3, d)) << d;
    // Signed: mirror images differ in sign only; reading the run backwards keeps the sign.
    EXPECT_DOUBLE_EQ(std::fabs(qb::SignedDihedAngle(1, 2, 3, 6)), 90.0);
    EXPECT_DOUBLE_EQ(qb::SignedDihedAngle(1, 2, 3, 8), -qb::SignedDihedAngle(1, 2, 3, 6));
    EXPECT_DOUBLE_EQ(qb::SignedDihedAngle(6, 3, 2, 1), qb::SignedDihedAngle(1, 2, 3, 6));
    EXPECT_DOUBLE_EQ(qb::SignedDihedAngle(1, 2, 3, 5), 180.0);
}

TEST_F(Measure, CouplingConstantTable)
{
    // The values follow a Karplus curve, J = A cos²(phi) - 0.28, with A = 8.5 below 90 degrees and
    // 9.5 above. At 60 degrees this is 8.5 x 0.25 - 0.28 = 1.845, and at 120 degrees 9.5 x 0.25 -
    // 0.28 = 2.095.
    struct {
        double phi, j;
    } cases[] = {{0, 8.22}, {90, -0.28}, {180, 9.22}, {60, 1.845}, {120, 2.095}};
    for (auto c : cases)
        EXPECT_NEAR(qb::CouplingJ(c.phi), c.j, 0.006) << c.phi;
}

TEST_F(Measure, DihedralReportWithCouplingAndLog)
{
    qb::XrayAutoLog = qb::AutoStr;
    for (const double phi : {0.0, 180.0}) {
        // Each pass expects its own record on the first line of the log and numbers its atoms from
        // 1, so it has to start from fresh state.
        SetUp();
        qb::XrayAutoLog = qb::AutoStr;
        HCCH(phi);
        Pick({3, 1, 2, 4});
        // SetUp leaves this vector alone, and P2 reads its first entry, which would still be the
        // prompt of the previous pass.
        shown.clear();
        Show();
        double got = -1;
        qb::MeasureDihedJ(got);
        EXPECT_NEAR(got, phi, 1e-6);
        // NumToStr brings its own leading blanks, as the last check of this test shows, so the
        // expected text is joined without a blank before the number. The log record carries the
        // plain number.
        const QString j = qb::NumToStr(phi == 0.0 ? 8.22 : 9.22);
        EXPECT_TRUE(P2().startsWith(QStringLiteral("The dihedral angle is") + qb::NumToStr(phi) +
                                    QStringLiteral(" degrees..   P.M.R. - J(approx.) =") + j + QStringLiteral(" Hz")))
            << P2().toStdString();
        EXPECT_EQ(qb::MarkDihed, qb::Nay);
        EXPECT_EQ(qb::MeasDetail(5), 0.0);
        EXPECT_EQ(ReadLines(LogFile()).value(0), phi == 0.0 ? QStringLiteral("3,1,2,4,0") : QStringLiteral("3,1,2,4,180"));
    }
    EXPECT_EQ(qb::NumToStr(8.22), QStringLiteral("  8.22"));
}

TEST_F(Measure, NoCouplingForDistantEnds)
{
    Put("C", 0, 0, 0);
    Put("C", 1.53, 0, 0);
    Put("H", -1.0, 3.0, 0);
    Put("H", 2.6, 3.0, 0.2);
    // The hydrogens are sqrt(3.6² + 0.2²) = 3.61 apart. The check guards the layout: moved closer
    // together, they would no longer test the case without a coupling constant.
    ASSERT_GT(qb::AtomDist(3, 4), 3.5);
    Pick({3, 1, 2, 4});
    Show();
    double phi = 0;
    qb::MeasureDihedJ(phi);
    EXPECT_TRUE(P2().startsWith(QStringLiteral("The dihedral angle is"))) << P2().toStdString();
    EXPECT_FALSE(P2().contains(QStringLiteral("P.M.R.")));
}

TEST_F(Measure, InvalidDihedralPickMeasuresNothing)
{
    qb::XrayAutoLog = qb::AutoStr;
    HCCH(60);
    // Atom 1 is picked twice, so the four atoms define no dihedral. The result is still written,
    // from -5 to 0, and no log file appears although logging is on.
    Pick({1, 2, 1, 4});
    Show();
    double phi = -5;
    qb::MeasureDihedJ(phi);
    EXPECT_EQ(phi, 0.0);
    EXPECT_TRUE(P2().startsWith(QStringLiteral("Error in atom selection. No dihedral angle was selected.")));
    EXPECT_FALSE(Exists(LogFile()));
    EXPECT_EQ(qb::MarkDihed, qb::Nay);
}

TEST_F(Measure, AngleReportAndLog)
{
    Put("C", 1, 0, 0);
    Put("C", 0, 0, 0);
    Put("C", std::cos(1.910633), std::sin(1.910633), 0);
    qb::XrayAutoLog = qb::AutoStr;
    Pick({1, 2, 3});
    Show();
    double angle = 0;
    qb::AngleReport(angle);
    // The angle placed is 1.910633 rad, or 109.4712 degrees; the report hands back the value
    // rounded to two decimals, the same figure it shows and logs.
    EXPECT_DOUBLE_EQ(angle, 109.47);
    EXPECT_TRUE(P2().startsWith(QStringLiteral("The angle is") + qb::NumToStr(109.47) +
                                         QStringLiteral(" degrees. Strain Energy ->") + qb::NumToStr(0) + qb::EngUnitText));
    EXPECT_EQ(ReadLines(LogFile()), QStringList{QStringLiteral("1,2,3,109.47")});

    // First and third atom the same: no angle, no energy.
    Pick({1, 2, 1});
    Show();
    qb::AngleReport(angle);
    EXPECT_EQ(angle, 0.0);
}

TEST_F(Measure, BondReportOfCarbonHydrogen)
{
    Put("C", 0, 0, 0);
    Put("C", 0, 1.532, 0);
    Put("C", 0, 0, 1.532);
    Put("C", 0, -1.532, 0);
    Put("H", 1.09, 0, 0);
    qb::XrayAutoLog = qb::AutoStr;
    Pick({1, 5});
    Show();
    double d = 0;
    qb::BondReport(1, 5, d);
    EXPECT_DOUBLE_EQ(d, 1.09);
    ASSERT_EQ(shown.size(), 1u);
    // The energy is the one for index 0 at the sum of the C-H radii, 1.096; the measured 1.09 is
    // near enough to count as index 0 and does not change it.
    EXPECT_EQ(P2(), QStringLiteral("C 1 - H 5   Distance ->  1.09 Angs.  Bond Type -> 1  Bond State Quantum No. -> 0  "
                                            "Bond Energy -> 96.3879"));
    EXPECT_TRUE(shown[0].hint.startsWith(QStringLiteral("Corvane Bond Order ->  1.04 (P.B.O. ->  1.04)  ")))
        << shown[0].hint.toStdString();
    // The record holds the quoted pair, the bond type, the distance and the two bond orders of the
    // hint, and the list comparison also proves that only one record was written.
    EXPECT_EQ(ReadLines(LogFile()), QStringList{QStringLiteral("\"C 1 - H 5\",1,1.09,1.04,1.04")});
}

TEST_F(Measure, BondReportOfUnbondedPairOffersMore)
{
    Put("C", 0, 0, 0);
    Put("C", 4, 0, 0);
    Pick({1, 2});
    Show([] {
        // The click is queued ahead of the OK, so that MORE is already chosen when the OK arrives.
        // The second Show then serves the page with the non-bonding figures.
        plat::QueueLabelClick(2); // "MORE"
        plat::QueueOK();
    });
    Show();
    double d = 0;
    qb::BondReport(1, 2, d);
    EXPECT_DOUBLE_EQ(d, 4.0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].p3, QStringLiteral("OK"));
    EXPECT_EQ(shown[0].p4, QStringLiteral("MORE"));
    EXPECT_TRUE(shown[0].p2.startsWith(QStringLiteral("C 1 - C 2   Distance ->  4 Angs.  Bond Type -> 0")))
        << shown[0].p2.toStdString();
    // The second page moves the bond line up to the first prompt line to make room for its own
    // text.
    EXPECT_EQ(shown[1].p1, shown[0].p2);
    EXPECT_TRUE(P2(1).startsWith(QStringLiteral("C 1's Total Non-Bonding Interactions ->") + qb::NumToStr(0) +
                                         qb::Blank4Str + QStringLiteral("Selected Non-Bonding Int. ->") + qb::NumToStr(0)))
        << P2(1).toStdString();
}

TEST_F(Measure, BondStrainComesFromTheWorkTableRowWhenThereIsOne)
{
    Put("C", 0, 0, 0);
    Put("H", 1.09, 0, 0);
    Put("H", -0.36, 1.03, 0);
    qb::EngTableReady = 1;
    qb::MolRange(1) = 1;
    qb::MolRange(2) = 1000; // wider than the table: the search stays inside it
    // Cleared first, so that the only partner the search can find is the one entered below.
    qb::EngTable.Fill(0.0);
    qb::EngTable(1, 0, 0) = 1;
    qb::EngTable(1, 0, 1) = 1;
    qb::EngTable(1, 1, 0) = 2; // row of C 1 holds H 2, not H 3
    struct {
        int partner;
        bool strain;
    } cases[] = {{2, true}, {3, false}};
    for (auto c : cases) {
        Pick({1, c.partner});
        shown.clear();
        Show();
        double d = 0;
        qb::BondReport(1, c.partner, d);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].hint.contains(qb::StrainLabel + QStringLiteral(" ") + qb::NumToStr(0) + qb::EngUnitText), c.strain)
            << c.partner << ": " << shown[0].hint.toStdString();
    }
    // No row for the first atom at all: no strain either.
    Pick({2, 1});
    shown.clear();
    Show();
    double d = 0;
    qb::BondReport(2, 1, d);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].hint.contains(qb::StrainLabel));
}

TEST_F(Measure, AutoSearchLogsWithoutShowingBondAngleOrDihedral)
{
    // This alone makes the reports log: XrayAutoLog is still off from SetUp. No Show is queued,
    // since nothing may wait.
    qb::SubStrMode = qb::AutoStr;
    HCCH(60);
    Pick({3, 1, 2, 4});
    double d = 0, angle = 0, phi = 0;
    qb::BondReport(1, 2, d);
    qb::AngleReport(angle);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    // The dihedral does not stop an AutoSearch either: it is logged, nothing is shown or waited for.
    qb::MeasureDihedJ(phi);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    const QStringList lines = ReadLines(LogFile());
    // Stops the test before the lines are indexed. The records stand in the order of the three
    // calls.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"C 1 - C 2\",1,1.53,"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("3,1,2,109.5"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("3,1,2,4,60"))) << lines[2].toStdString();
}

TEST_F(Measure, MeasuredDihedralIsStoredWhenItsBondCanRotate)
{
    qb::StoreDiheds = qb::Yea;
    struct {
        const char* name;
        bool rotatable;
        bool tableFull;
    } cases[] = {{"ethane", true, false}, {"ethylene", false, false}, {"ethane, table full", true, true}};
    for (auto c : cases) {
        SetUp();
        qb::StoreDiheds = qb::Yea;
        qb::DihedTabSize = 3;
        qb::DihedTab.ReDim(1, 3, 0, 4);
        if (c.tableFull)
            for (int e = 1; e <= 3; ++e)
                qb::DihedTab(e, 1) = 99;
        else
            qb::DihedTab(1, 1) = 99; // entry 1 taken: the dihedral goes into entry 2
        const bool ethane = c.rotatable;
        PutSorted({{"C"}, {"C", 1, ethane ? 1.53 : 1.339}, {"H", 1, 1.09, 2, ethane ? 109.5 : 121.3},
                   {"H", 2, 1.09, 1, ethane ? 109.5 : 121.3, 3, 180}});
        int count = 1;
        // Bonds and pi status have to be known before the measurement, because they decide whether
        // the middle bond can rotate: the double bond of ethylene cannot, so its dihedral is not
        // stored.
        qb::ConnectByDist(0, count);
        qb::SetPiStat(0);
        qb::SetPiStat(-1);
        Pick({3, 1, 2, 4});
        Show();
        double phi = 0;
        qb::MeasureDihedJ(phi);
        const bool stored = c.rotatable && !c.tableFull;
        EXPECT_EQ(qb::DihedTab(2, 1) == 3 && qb::DihedTab(2, 2) == 1 && qb::DihedTab(2, 3) == 2 && qb::DihedTab(2, 4) == 4,
                  stored)
            << c.name;
        if (!stored) {
            EXPECT_EQ(qb::DihedTab(2, 2), 0) << c.name;
        }
        // The row after the one used stays empty, so the dihedral is stored once and does not fill
        // every free row.
        EXPECT_EQ(qb::DihedTab(3, 2), 0) << c.name;
    }
}

TEST_F(Measure, SelectionCountChoosesTheReport)
{
    HCCH(60);
    Pick({3, 1, 2, 4});
    struct {
        int n;
        const char* starts;
    } cases[] = {{2, "H 3 - C 1   Distance ->"}, {3, "The angle is"}, {4, "The dihedral angle is"}};
    for (auto c : cases) {
        shown.clear();
        Show();
        // The four picked atoms stay and only the count changes: two give the pair 3-1, three the
        // angle 3-1-2 and four the whole dihedral.
        qb::NumSel = c.n;
        qb::MeasureSel(c.n);
        ASSERT_EQ(shown.size(), 1u) << c.n;
        EXPECT_TRUE(shown[0].p2.startsWith(QString::fromLatin1(c.starts))) << c.n << ": " << shown[0].p2.toStdString();
    }
    // Other counts do nothing.
    shown.clear();
    Show();
    qb::MeasureSel(5);
    EXPECT_TRUE(shown.empty());
    // The count of 5 started no report, so the snapshot and the OK queued above are still waiting
    // and have to be removed.
    plat::ClearScriptedActions();
}

TEST_F(Measure, ShortBondTypeIsAnAlert)
{
    // Two heavy metals closer than window 5: order 6.
    Put("Pt", 0, 0, 0);
    // One index step multiplies a length by BondStepBase, so this is fourteen steps short of 2.6.
    // Taking off another 0.00005 puts the pair clearly past the edge, where rounding cannot decide
    // the window.
    Put("Pt", std::pow(qb::BondStepBase, 14) * 2.6 - 0.00005, 0, 0);
    Show();
    double d = 0;
    qb::BondReport(1, 2, d);
    // The long line is shared out over both prompt lines when it does not fit one.
    ASSERT_EQ(shown.size(), 1u);
    // The break between the two prompt lines may fall inside the alert, so the lines are joined
    // before the search.
    const QString both = shown[0].p1 + shown[0].p2;
    EXPECT_TRUE(both.contains(QStringLiteral("Alert - Bond type is 6"))) << both.toStdString();
}

} // namespace
