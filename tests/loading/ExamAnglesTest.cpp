// The examine-angles panel as a chemist uses it: butane loaded from its file, Movement >
// "Rotate/&Examine a Bond/Dihedral Angle", the dihedral (or a bond angle) picked in the I/O BOX,
// then each of the panel's modes run by its buttons and read back from its boxes, its labels and
// the structure; and the energy data panel naming the dihedral the global command turns.
#include "harness/Geometry.h"
#include "loading/PanelWorld.h"
#include "loading/ZLines.h"

#include "energy/EnergyFixture.h"

#include "app/QbForm1.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "display/Picking.h"
#include "harness/MainWindowView.h"
#include "dialogue/NumberHelpers.h"
#include "energy/DihedProfile.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "platform/ScriptedAnswers.h"
#include "platform/Text.h"
#include "environment/FileExplorer.h"
#include "ui/ExamPanel.h"
#include "ui/ProfileChart.h"
#include "ui/QbForm7.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace loadtest;

namespace {

const QString kButane = QStringLiteral("C:\\work\\butane.sxs");

// The central dihedral C1-C2-C3-C4 as the user picks it: the reference atom C4, the axis C3 (fixed)
// and C2 (turning), the moving atom C1 (typed as a click puts it into the box), the distance to C4.
const QStringList kCentral{QStringLiteral("4"), QStringLiteral(" 3 C"), QStringLiteral("2"), QStringLiteral("1"),
                           QStringLiteral("0")};

double Energy()
{
    double e = 0;
    qb::CalcMolEnergy(0, QStringLiteral("A"), e);
    return e;
}

QString Text(const QWidget* w, const char* name)
{
    const auto* l = w ? w->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
    return l ? l->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

bool Lit(const QWidget* button) { return button->styleSheet().contains(QLatin1String("0, 255, 0")); }

class ExamAngles : public PanelWorld {
protected:
    static void LoadButane(double phi)
    {
        WriteStructure(kButane, Lines(entest::Butane(phi)), QStringLiteral("butane"));
        LoadByMenu(kButane);
        ASSERT_EQ(qb::NumAtoms, 14);
    }
    // Butane at phi, the panel opened from the menu and the picks answered (and the side question
    // with `side`, 0 for none asked).
    static qb::ExamAnglesPanel* Open(double phi, const QStringList& picks, int side)
    {
        LoadButane(phi);
        if (qb::ShowMinDraw == qb::Nay)
            Choose(2); // "No": the rotations are not all drawn
        for (const QString& p : picks)
            Answer(p);
        if (side > 0)
            Choose(side);
        Run("mnuMovRbnd");
        for (int k = 0; k < 5 && qb::DihedAtoms(1) == 0; ++k)
            QApplication::processEvents();
        return qb::ExamPanel();
    }
    static qb::ExamAnglesPanel* OpenCentral(double phi) { return Open(phi, kCentral, 1); }
    // The answers of the panel's own profile: stored, no quick minimisation, the step offered, no
    // copy of the chart, left where the scan ended; `atStep` and `atChart` look at the step's and
    // the chart's questions.
    static void AnswerTheProfile(const std::function<void()>& atStep, const std::function<void()>& atChart)
    {
        ClickLabel(2); // "Yes": store the profile
        OK();
        ClickLabel(1); // "No": no quick minimisation
        OK();
        if (atStep)
            Do(atStep);
        OK(); // the step as offered
        if (atChart)
            Do(atChart);
        ClickLabel(3); // chart: "No" copy
        OK();
        ClickLabel(3); // "No": left where the scan ended
        OK();
    }
    // Save Conformer under the name given, the molecule log entry omitted; the energy the file's
    // trailer holds.
    static double SaveConformer(qb::ExamAnglesPanel* p, const QString& file)
    {
        Answer(file);
        Answer(QStringLiteral("omitted"));
        p->SaveClick();
        if (!Exists(file)) {
            ADD_FAILURE() << "no conformer written";
            return 0;
        }
        const QStringList trailer = ReadLines(file).last().split(QLatin1Char(','));
        EXPECT_EQ(trailer.size(), 5);
        return plat::Val(trailer.value(4));
    }
};

// The selection from the menu: the dihedral's atoms, the side collected automatically, the angle
// and the distance shown; the energy shown in Label16 while Molecule Energy is lit, and gone with
// it.
TEST_F(ExamAngles, TheMenuOpensThePanelOnThePickedDihedralWithItsEnergy)
{
    qb::ExamAnglesPanel* p = OpenCentral(60);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Examine Angles"));
    EXPECT_EQ(qb::CurCmd, QStringLiteral("RB"));
    const int expected[6] = {0, 1, 2, 3, 4, 4};
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(qb::DihedAtoms(k), expected[k]) << k;
    EXPECT_EQ(Text(p, "Label17"), QStringLiteral("Dihedral Angle"));
    EXPECT_EQ(p->Button(20)->text(), QStringLiteral("Dihedr. Eng. Prof."));
    EXPECT_FALSE(p->Button(2)->isHidden());
    EXPECT_NEAR(plat::Val(p->Text2->text()), 60.0, 1e-3);
    EXPECT_TRUE(p->Text3->text().endsWith(QStringLiteral(" -0"))) << p->Text3->text().toStdString();
    EXPECT_NEAR(plat::Val(p->Text3->text()), qb::AtomDist(1, 4), 1e-4);

    // Manual: Molecule Energy lit and the energy shown; switched off, a step clears it; on
    // again, the next step shows the new conformer's energy.
    EXPECT_EQ(p->mode, QStringLiteral("M"));
    EXPECT_TRUE(Lit(p->Button(3)));
    EXPECT_EQ(Text(p, "Label16"), qb::PanelEnergyText(Energy()));
    p->EnergyClick();
    EXPECT_FALSE(Lit(p->Button(3)));
    p->MoveClick();
    EXPECT_TRUE(Text(p, "Label16").isEmpty());
    p->EnergyClick();
    EXPECT_TRUE(Lit(p->Button(3)));
    p->MoveClick();
    EXPECT_FALSE(Text(p, "Label16").isEmpty());
    EXPECT_EQ(Text(p, "Label16"), qb::PanelEnergyText(Energy()));
    EXPECT_NEAR(std::fabs(plat::Val(p->Text2->text()) - 60.0), 10.0, 1e-3);

    p->Button(9)->clicked();
    QApplication::processEvents();
    EXPECT_EQ(qb::ExamPanel(), nullptr);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_EQ(qb::MenusOn, 1);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(qb::DihedAtoms(k), 0) << k;
}

// A drive asks at every step whether the panel is shown: no before any panel is opened, yes while
// it stands open, no while it is hidden and after it is closed.
TEST_F(ExamAngles, TheDrivesQuestionWhetherThePanelIsShownFollowsThePanel)
{
    const std::function<bool()>& shown = qb::HooksSt().ExamPanelShown;
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown());
    qb::ExamAnglesPanel* p = OpenCentral(60);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(shown());
    p->hide();
    EXPECT_FALSE(shown());
    p->show();
    EXPECT_TRUE(shown());
    p->Button(9)->clicked();
    QApplication::processEvents();
    EXPECT_EQ(qb::ExamPanel(), nullptr);
    EXPECT_FALSE(shown());
}

// Automatic to a typed angle: 180 is driven to 179.98, any other angle to itself, within the
// drive's 0.1 degree; the atoms off the moving side stay where they were.
TEST_F(ExamAngles, TheAutomaticDriveEndsAtATypedAngle)
{
    qb::ExamAnglesPanel* p = OpenCentral(60);
    ASSERT_NE(p, nullptr);
    const struct {
        const char* typed;
        double reached;
    } cases[] = {{"180", 179.98}, {"100", 100.0}, {"75.5", 75.5}};
    for (const auto& c : cases) {
        p->AutomaticClick();
        EXPECT_EQ(p->mode, QStringLiteral("A"));
        EXPECT_EQ(p->target, QStringLiteral("E"));
        const std::vector<geom::Point> before = geom::Coords();
        p->Text2->setText(QString::fromLatin1(c.typed));
        p->MoveClick();
        EXPECT_EQ(p->target, QStringLiteral("A")) << c.typed;
        EXPECT_NEAR(qb::DihedAngle(1, 2, 3, 4), c.reached, 0.1) << c.typed;
        EXPECT_NEAR(plat::Val(p->Text2->text()), c.reached, 0.1) << c.typed;
        {
            SCOPED_TRACE(c.typed);
            geom::ExpectInPlace(before, {3, 4, 10, 11, 12, 13, 14});
        }
        EXPECT_EQ(Text(p, "Label16"), qb::PanelEnergyText(Energy())) << c.typed;
        EXPECT_FALSE(p->Running());
        EXPECT_TRUE(p->Button(5)->isEnabled());
        EXPECT_TRUE(Lit(p->Button(8))) << "STOP is lit once the drive has ended";
    }
    p->Exit();
}

// The angle box after a drive to a typed angle reads the angle reached in the convention the
// target was typed in: a target above 180 degrees counts on the full turn, as the profile does, so
// a drive to 250 reads about 250 (folded it would read 110, the angle the drive did not aim at).
TEST_F(ExamAngles, TheAngleReachedIsReadInTheConventionOfTheTarget)
{
    qb::ExamAnglesPanel* p = OpenCentral(60);
    ASSERT_NE(p, nullptr);
    const double targets[] = {250, 300, 100, 200, 150, 330};
    for (const double t : targets) {
        p->AutomaticClick();
        p->Text2->setText(qb::NumToStr(t).trimmed());
        p->MoveClick();
        const double shown = plat::Val(p->Text2->text());
        EXPECT_NEAR(shown, t, 0.1) << "target " << t << ", box " << p->Text2->text().toStdString();
        // The conformer itself is at the target: its unsigned dihedral is the target folded.
        EXPECT_NEAR(qb::DihedAngle(1, 2, 3, 4), t > 180 ? 360 - t : t, 0.1) << t;
    }
    p->Exit();
}

// A move, a drive and a profile pause with the stop button shown; once they have ended nothing is
// left running for it to stop, so neither the button nor its line "Click the CONTINUE button to
// proceed." stays behind for a click that would do nothing.
TEST_F(ExamAngles, NoStopButtonIsLeftStandingAfterTheRun)
{
    qb::ExamAnglesPanel* p = OpenCentral(60);
    ASSERT_NE(p, nullptr);
    const QString stopLine = QStringLiteral("Click the CONTINUE button to proceed.");
    const struct {
        const char* name;
        std::function<void()> run;
    } routes[] = {
        {"manual move", [p] { p->ManualClick(); p->MoveClick(); }},
        {"drive to an angle", [p] { p->AutomaticClick(); p->Text2->setText(QStringLiteral("250")); p->MoveClick(); }},
        {"energy drive", [p] { p->AutomaticClick(); p->MoveClick(); }},
        {"profile",
         [p] {
             AnswerTheProfile({}, {});
             p->ProfileClick();
             EXPECT_EQ(plat::PendingScriptedActions(), 0);
         }},
    };
    for (const auto& r : routes) {
        r.run();
        EXPECT_NE(qb::CtlText(qb::IOCtl::Label2), stopLine) << r.name;
        EXPECT_FALSE(qb::CtlVisible(qb::IOCtl::Command1)) << r.name;
    }
    p->Exit();
}

// An automatic drive runs to its end by itself: nobody clicks between its steps. The user here
// answers nothing; should the drive hold for its user (a wait only a key or CONTINUE ends, or a
// question), the watcher sees the program waiting, presses CONTINUE for them (which halts the
// drive), and the test sees that it waited. However slow the machine, a drive that merely takes
// long is never taken for one that waits.
TEST_F(ExamAngles, AnAutomaticDriveRunsToItsEndWithoutAClick)
{
    qb::ExamAnglesPanel* p = OpenCentral(60);
    ASSERT_NE(p, nullptr);
    plat::SetScriptActive(false);
    struct Resume {
        ~Resume() { plat::SetScriptActive(true); }
    } resume;
    const struct {
        const char* name;
        const char* typedAngle; // nullptr: the energy drive
        double lo, hi;
    } cases[] = {{"to 180", "180", 179.88, 180.001}, {"to 100", "100", 99.9, 100.1}, {"energy", nullptr, 0, 180}};
    for (const auto& c : cases) {
        p->AutomaticClick();
        if (c.typedAngle)
            p->Text2->setText(QString::fromLatin1(c.typedAngle));
        bool waited = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&waited] {
            if (qb::DialogueSt().keyWaits == 0 && qb::IOWaiting != qb::Yea)
                return;
            waited = true;
            qb::Form1()->Command1->click();
        });
        watch.start(0);
        const double e0 = Energy();
        p->MoveClick();
        watch.stop();
        EXPECT_FALSE(waited) << c.name << ": the drive stopped for a click";
        const double phi = qb::DihedAngle(1, 2, 3, 4);
        EXPECT_GT(phi, c.lo) << c.name;
        EXPECT_LT(phi, c.hi) << c.name;
        if (!c.typedAngle)
            EXPECT_LT(Energy(), e0) << c.name;
        EXPECT_FALSE(p->Running()) << c.name;
    }
    p->Exit();
}

// While an automatic drive turns the dihedral, the energy shown follows the conformer: read in
// the pauses between the drive's steps, it is the energy of the structure as it stands then, and
// no longer the energy it showed before the drive.
TEST_F(ExamAngles, TheEnergyShownFollowsTheConformerDuringADrive)
{
    qb::ExamAnglesPanel* p = OpenCentral(79);
    ASSERT_NE(p, nullptr);
    const QString before = Text(p, "Label16");
    ASSERT_EQ(before, qb::PanelEnergyText(Energy()));
    p->AutomaticClick();
    p->Text2->setText(QStringLiteral("39"));
    struct Seen {
        double phi;
        QString shown, actual;
    };
    std::vector<Seen> seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (p->Running())
            seen.push_back({qb::DihedAngle(1, 2, 3, 4), Text(p, "Label16"), qb::PanelEnergyText(Energy())});
    });
    look.start(0);
    p->MoveClick();
    look.stop();
    EXPECT_NEAR(qb::DihedAngle(1, 2, 3, 4), 39.0, 0.1);
    ASSERT_GE(seen.size(), 5u);
    int moved = 0;
    for (const Seen& s : seen) {
        EXPECT_EQ(s.shown, s.actual) << "at " << s.phi << " degrees";
        if (std::fabs(s.phi - 79.0) > 1)
            ++moved;
    }
    EXPECT_GT(moved, 0);
    EXPECT_NE(seen.back().shown, before);
    EXPECT_EQ(Text(p, "Label16"), qb::PanelEnergyText(Energy()));
    p->Exit();
}

// Automatic to a typed distance (sub-mode "D"): the 1-4 distance ends within 0.001 Angstrom.
TEST_F(ExamAngles, TheAutomaticDriveEndsAtATypedDistance)
{
    qb::ExamAnglesPanel* p = OpenCentral(60);
    ASSERT_NE(p, nullptr);
    for (double target : {3.5, 3.0}) {
        p->AutomaticClick();
        p->Text3->setText(QString::number(target));
        p->MoveClick();
        EXPECT_EQ(p->target, QStringLiteral("D"));
        EXPECT_NEAR(qb::AtomDist(1, 4), target, 0.001) << target;
        EXPECT_NEAR(plat::Val(p->Text3->text()), target, 0.001) << p->Text3->text().toStdString();
        EXPECT_TRUE(p->Text3->text().endsWith(QStringLiteral(" -0"))) << p->Text3->text().toStdString();
    }
    p->Exit();
}

// Automatic with no target: the energy drive. From 150 degrees butane turns towards anti, from 60
// it stays in the gauche well; neither ends higher than it started.
struct EnergyDriveCase {
    double phi, lo, hi;
};
class EnergyDrive : public ExamAngles, public ::testing::WithParamInterface<EnergyDriveCase> {};

TEST_P(EnergyDrive, GoesDownhill)
{
    const EnergyDriveCase c = GetParam();
    qb::ExamAnglesPanel* p = OpenCentral(c.phi);
    ASSERT_NE(p, nullptr);
    const double e0 = Energy();
    p->AutomaticClick();
    p->MoveClick();
    EXPECT_EQ(p->target, QStringLiteral("E"));
    EXPECT_LT(Energy(), e0);
    const double phi = qb::DihedAngle(1, 2, 3, 4);
    EXPECT_GT(phi, c.lo);
    EXPECT_LT(phi, c.hi);
    EXPECT_TRUE(Lit(p->Button(3))) << "the energy drive switches the energy display on";
    EXPECT_EQ(Text(p, "Label16"), qb::PanelEnergyText(Energy()));
    p->Exit();
}

INSTANTIATE_TEST_SUITE_P(Starts, EnergyDrive,
                         ::testing::Values(EnergyDriveCase{150, 150, 180.001}, EnergyDriveCase{60, 40, 80}));

// A bond angle (the fixed and turning axis atoms the same): no Automatic, its own captions, a step
// of 1 degree; the moving side picked by hand; a manual step bends the angle by exactly 1 degree
// and keeps the bond lengths.
TEST_F(ExamAngles, ABondAngleBendsByOneDegreeSteps)
{
    // C1-C2-C3: reference C3, both axis atoms C2, moving C1; then C1 picked to move with the
    // vertex's own hydrogens, an empty answer, and "Yes": the picking ends.
    qb::ExamAnglesPanel* p =
        Open(180, {QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0"),
                   QStringLiteral(" 1 C"), QString()},
             1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(Text(p, "Label17"), QStringLiteral("Bond Angle"));
    EXPECT_EQ(p->Button(20)->text(), QStringLiteral("Angle Eng. Prof."));
    EXPECT_TRUE(p->Button(2)->isHidden());
    EXPECT_EQ(p->scan.angleName, QStringLiteral("Bond Angle"));
    const double a0 = qb::BondAngle(1, 2, 3), b12 = qb::AtomDist(1, 2), b23 = qb::AtomDist(2, 3);
    const std::vector<geom::Point> before = geom::Coords();
    p->MoveClick();
    EXPECT_NEAR(std::fabs(qb::BondAngle(1, 2, 3) - a0), 1.0, 1e-9);
    EXPECT_NEAR(plat::Val(p->Text2->text()), qb::BondAngle(1, 2, 3), 1e-4);
    EXPECT_NEAR(qb::AtomDist(1, 2), b12, 1e-9);
    EXPECT_NEAR(qb::AtomDist(2, 3), b23, 1e-9);
    geom::ExpectInPlace(before, {3, 4, 10, 11, 12, 13, 14});
    // The driver's entry does nothing for a bond angle.
    const std::vector<geom::Point> kept = geom::Coords();
    p->AutoMinDihed(1);
    EXPECT_EQ(geom::Coords(), kept);
    p->Exit();
}

// Answers outside the atoms are asked again; "exit" at an axis prompt leaves through EXIT.
TEST_F(ExamAngles, OutOfRangeAtomsAreAskedAgainAndExitLeaves)
{
    LoadButane(60);
    if (qb::ShowMinDraw == qb::Nay)
        Choose(2);
    QStringList asked;
    for (const char* a : {"4", "-1", "99", "exit"}) {
        Do([&asked] { asked << qb::Prompt(2); });
        Answer(QString::fromLatin1(a));
    }
    Run("mnuMovRbnd");
    QApplication::processEvents();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    const QString axis = qb::ClickEnterStr + QStringLiteral("the FIXED AXIS atom.");
    EXPECT_EQ(asked, (QStringList{qb::ClickEnterStr + QStringLiteral("the REFERENCE, non-rotating, ATOM for the "
                                                                      "DIHEDRAL or BOND angle."),
                                  axis, axis, axis}));
    EXPECT_EQ(qb::ExamPanel(), nullptr);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_EQ(qb::MenusOn, 1);
}

// Minimize Energy: a short run, then the panel measures again in Manual with its 5 degree step.
TEST_F(ExamAngles, MinimizeEnergyLowersTheEnergyAndMeasuresAgain)
{
    qb::ExamAnglesPanel* p = OpenCentral(100);
    ASSERT_NE(p, nullptr);
    const double e0 = Energy();
    p->MinimizeClick();
    EXPECT_LT(Energy(), e0);
    EXPECT_EQ(p->mode, QStringLiteral("M"));
    EXPECT_EQ(p->scan.step, 5.0);
    EXPECT_EQ(p->Text1->text(), qb::NumToStr(5));
    EXPECT_NEAR(plat::Val(p->Text2->text()), qb::DihedAngle(1, 2, 3, 4), 1e-3);
    EXPECT_FALSE(Lit(p->Button(4)));
    EXPECT_TRUE(p->isEnabled());
    EXPECT_EQ(qb::CurCmd, QStringLiteral("RB"));
    p->Exit();
}

// Save Conformer writes the structure under the name the user gives, in Manual; in Automatic it
// does nothing.
TEST_F(ExamAngles, SaveConformerWritesInManualOnly)
{
    qb::ExamAnglesPanel* p = OpenCentral(60);
    ASSERT_NE(p, nullptr);
    const QString conformer = QStringLiteral("C:\\work\\butane70.sxs");
    p->MoveClick();
    p->MoveClick();
    p->AutomaticClick();
    p->SaveClick();
    EXPECT_FALSE(Exists(conformer));
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    p->ManualClick();
    Answer(conformer);
    Answer(QStringLiteral("omitted"));
    p->SaveClick();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_TRUE(Exists(conformer));
    EXPECT_EQ(ReadLines(conformer).size(), 15);
    EXPECT_EQ(qb::CurCmd, QStringLiteral("RB"));
    EXPECT_FALSE(Lit(p->Button(19)));
    p->Exit();
}

// Save Conformer in Manual offers a new file beside the structure's own, so that taking the offer
// never writes over the structure the conformer came from; in Automatic it says why it saves
// nothing.
TEST_F(ExamAngles, SaveConformerOffersANewNameAndSaysWhyNotInAutomatic)
{
    qb::ExamAnglesPanel* p = OpenCentral(60);
    ASSERT_NE(p, nullptr);
    const QByteArray own = ReadBytes(kButane);
    p->MoveClick();
    p->AutomaticClick();
    p->SaveClick();
    EXPECT_TRUE(Label1().contains(QStringLiteral("Manual"))) << Label1().toStdString();
    p->ManualClick();
    p->MoveClick();
    QString offered;
    Do([&] { offered = qb::Form8()->Text1->text(); });
    Enter();
    Answer(QStringLiteral("omitted"));
    p->SaveClick();
    EXPECT_EQ(offered, QStringLiteral("c:\\work\\butane_1.sxs"));
    EXPECT_EQ(ReadBytes(kButane), own);
    ASSERT_TRUE(Exists(offered));
    EXPECT_EQ(ReadLines(offered).size(), 15);
    EXPECT_EQ(qb::MolFile(1), offered);
    p->Exit();
}

// The global dihedral command: while each dihedral is turned, the energy data panel's Label18
// names its four atoms joined by "-".
TEST_F(ExamAngles, TheEnergyPanelNamesTheDihedralBeingTurned)
{
    LoadButane(150);
    Run("mnuEngyMsr"); // Energy > Calculate: the energy data panel stands open
    ASSERT_NE(qb::EnergyPanel(), nullptr);
    Choose(2); // "No": the rotations are not drawn
    Choose(1); // "No": no minimisation first
    QStringList named;
    for (int k = 0; k < 3; ++k) {
        // The closing question of each dihedral's profile.
        Do([&named] {
            named << Text(qb::EnergyPanel(), "Label18") + QLatin1Char('|') +
                         QStringLiteral("%1-%2-%3-%4")
                             .arg(qb::DihedAtoms(1))
                             .arg(qb::DihedAtoms(2))
                             .arg(qb::DihedAtoms(3))
                             .arg(qb::DihedAtoms(4));
        });
        Choose(3); // "No": left where the profile ended
    }
    Run("mnuEngyDihedGlob");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(named.size(), 3);
    for (const QString& n : named) {
        const QStringList halves = n.split(QLatin1Char('|'));
        EXPECT_EQ(halves[0], halves[1]) << n.toStdString();
    }
    EXPECT_TRUE(named.contains(QStringLiteral("1-2-3-4|1-2-3-4"))) << named.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(qb::EnergySt().PanelDihedral.isEmpty());
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    // The driver has ended: the line that asked for CONTINUE has gone with its button.
    EXPECT_NE(qb::CtlText(qb::IOCtl::Label2), QStringLiteral("Click the CONTINUE button to proceed."));
    EXPECT_FALSE(qb::CtlVisible(qb::IOCtl::Command1));
}

// The panel's own profile as the user runs it: the step question's box holds the default 10 and
// no label offering another step is lit as that default; O K turns in 10 degree steps; the log's
// second record names the angle it lists, and the chart is shown.
TEST_F(ExamAngles, TheProfileTakesTheLitStepLogsItsAngleAndShowsItsChart)
{
    qb::ExamAnglesPanel* p = OpenCentral(60);
    ASSERT_NE(p, nullptr);
    const QString log = qb::LogBase + QStringLiteral("-DAEP.log");
    auto lit = std::make_shared<QStringList>();
    auto box = std::make_shared<QString>();
    auto chart = std::make_shared<bool>(false);
    AnswerTheProfile(
        [lit, box] {
            for (qb::IOCtl l : {qb::IOCtl::Label3, qb::IOCtl::Label4, qb::IOCtl::Label5})
                if (!qb::CtlText(l).isEmpty() && qb::BackColour(l) != qb::Rgb(255, 224, 192))
                    *lit << qb::CtlText(l);
            *box = qb::CtlText(qb::IOCtl::Text2);
        },
        [chart] { *chart = qb::ProfileChart() != nullptr && qb::ProfileChart()->isVisible(); });
    p->ProfileClick();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(plat::Val(*box), 10.0) << box->toStdString();
    for (const QString& l : *lit)
        EXPECT_EQ(plat::Val(l), plat::Val(*box)) << "lit: " << l.toStdString();
    const QStringList lines = ReadLines(log);
    ASSERT_GE(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("\"Dihedral Angle, Relative Energy\""));
    const double a0 = plat::Val(lines[2].split(QLatin1Char(','))[0]);
    const double a1 = plat::Val(lines[3].split(QLatin1Char(','))[0]);
    EXPECT_NEAR(std::fabs(a1 - a0), 10.0, 1e-3);
    EXPECT_TRUE(*chart) << "the profile's chart is shown";
    p->Exit();
}

// While the panel holds the structure, the menus whose commands would change it under the panel
// (Structure with Clear the Memory, Construction, Energy, Movement) stay off; Query stays on.
// EXIT gives them back.
TEST_F(ExamAngles, TheMenusThatChangeTheStructureAreOffWhileThePanelIsOpen)
{
    qb::ExamAnglesPanel* p = OpenCentral(60);
    ASSERT_NE(p, nullptr);
    qb::QbForm1* f = qb::Form1();
    p->MoveClick(); // a step and its prompts: the menus are switched on again after each
    EXPECT_EQ(qb::MenusOn, 1);
    for (QMenu* m : {f->mnuStr, f->mnuConst, f->mnuEngy, f->mnuMov})
        EXPECT_FALSE(m->menuAction()->isEnabled()) << m->objectName().toStdString();
    EXPECT_TRUE(f->mnuQuer->menuAction()->isEnabled());
    p->Exit();
    QApplication::processEvents();
    for (QMenu* m : {f->mnuStr, f->mnuConst, f->mnuEngy, f->mnuMov})
        EXPECT_TRUE(m->menuAction()->isEnabled()) << m->objectName().toStdString();
}

// The energy data panel that Minimize Energy opens stands clear of the panel, and Save Conformer
// writes the energy the panel shows.
TEST_F(ExamAngles, TheEnergyShownIsTheConformersEnergy)
{
    qb::ExamAnglesPanel* p = OpenCentral(80);
    ASSERT_NE(p, nullptr);
    p->MinimizeClick();
    ASSERT_NE(qb::EnergyPanel(), nullptr);
    if (qb::EnergyPanel()->isVisible())
        EXPECT_FALSE(qb::EnergyPanel()->frameGeometry().intersects(p->frameGeometry()));

    p->ManualClick();
    const double written = SaveConformer(p, QStringLiteral("C:\\work\\butane-min.sxs"));
    EXPECT_NEAR(written, plat::Val(Text(p, "Label16")), 1e-3) << Text(p, "Label16").toStdString();
    EXPECT_NE(written, 0.0);
    p->Exit();
}

// Save Conformer writes the energy the panel shows, whatever ran before it: Energy > "Minimize
// Dihedral Angle Energies" before the panel was opened, an automatic drive to an angle, the drive
// to the energy minimum, and the minimised energy profile.
TEST_F(ExamAngles, SaveConformerWritesTheShownEnergyAfterEachRoute)
{
    LoadButane(80);
    // Energy > Calculate leaves the energy data panel open; the global command then turns each
    // dihedral to its minimum, its rotations not drawn, with no minimisation first.
    Run("mnuEngyMsr");
    Choose(2);
    Choose(1);
    for (int k = 0; k < 3; ++k) Choose(3);
    Run("mnuEngyDihedGlob");
    ASSERT_EQ(plat::PendingScriptedActions(), 0);
    if (qb::ShowMinDraw == qb::Nay) Choose(2);
    for (const QString& a : kCentral) Answer(a);
    Choose(1);
    Run("mnuMovRbnd");
    qb::ExamAnglesPanel* p = qb::ExamPanel();
    ASSERT_NE(p, nullptr);
    const struct {
        const char* name;
        std::function<void(qb::ExamAnglesPanel*)> before;
    } routes[] = {
        {"global", [](qb::ExamAnglesPanel*) {}},
        {"drive", [](qb::ExamAnglesPanel* panel) {
             panel->AutomaticClick();
             panel->Text2->setText(QStringLiteral("180"));
             panel->MoveClick();
         }},
        {"energy-drive", [](qb::ExamAnglesPanel* panel) {
             panel->AutomaticClick();
             panel->MoveClick();
         }},
        {"minimised-profile", [](qb::ExamAnglesPanel* panel) {
             // Not stored; minimised; the step offered; the chart not copied; left at the minimum.
             for (int label : {1, 2}) {
                 ClickLabel(label);
                 OK();
             }
             OK();
             for (int label : {3, 1}) {
                 ClickLabel(label);
                 OK();
             }
             panel->ProfileClick();
         }},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.name);
        r.before(p);
        ASSERT_EQ(plat::PendingScriptedActions(), 0);
        p->ManualClick();
        p->MoveClick();  // a step with Molecule Energy lit: the conformer's energy is shown
        const double written = SaveConformer(p, QStringLiteral("C:\\work\\butane-%1.sxs").arg(QLatin1String(r.name)));
        EXPECT_NE(written, 0.0);
        EXPECT_NEAR(written, plat::Val(Text(p, "Label16")), 1e-3) << Text(p, "Label16").toStdString();
        EXPECT_NEAR(written, Energy(), 1e-3);
    }
    p->Exit();
}

// Each atom picked for the dihedral is marked in the picture as a measuring pick is marked.
TEST_F(ExamAngles, EachPickedAtomIsMarked)
{
    LoadButane(60);
    qtest::WatchShownPicture();
    if (qb::ShowMinDraw == qb::Nay)
        Choose(2);
    auto marks = std::make_shared<std::vector<int>>();
    const auto look = [marks](int atom) {
        Do([marks, atom] {
            marks->push_back(qtest::PickMarkPixels(atom));
        });
    };
    Answer(QStringLiteral("4"));
    look(4);
    Answer(QStringLiteral("3"));
    look(3);
    Answer(QStringLiteral("2"));
    look(2);
    Answer(QStringLiteral("1"));
    Answer(QStringLiteral("0"));
    Choose(1);
    Run("mnuMovRbnd");
    ASSERT_EQ(marks->size(), 3u);
    for (std::size_t k = 0; k < marks->size(); ++k)
        EXPECT_GT((*marks)[k], 0) << "pick " << k + 1;
    if (qb::ExamPanel())
        qb::ExamPanel()->Exit();
}

} // namespace

// ---- The profile's closing question, the minimised profile and the global command -------------

namespace {

// Both prompt lines of the question the next answer goes to, joined by "|".
void SeenPrompt(const std::shared_ptr<QStringList>& seen)
{
    plat::QueueCall([seen] { *seen << qb::Prompt(1) + QLatin1Char('|') + qb::Prompt(2); });
}

// The relative energies of a profile log's points (records after the two header records).
std::vector<double> ProfileEnergies(const QStringList& lines)
{
    std::vector<double> out;
    for (int k = 2; k < lines.size(); ++k)
        out.push_back(plat::Val(lines[k].split(QLatin1Char(',')).value(1)));
    return out;
}

// The panel's own profile of butane's central dihedral from 60 degrees in 10 degree steps, then
// the closing question answered by a label or a typed angle. The scan turns 37 steps (one before
// its first point, then 36), a whole turn and one step: its points pass through syn (0) and anti
// (180), and it ends 10 degrees off the start, at 50 (the scan's positive turn lowers this
// dihedral).
struct ResetCase {
    const char* name;
    int label;         // 1 "Min", 2 "Max"; 0 to type `typed`
    const char* typed;
    double reached;    // the dihedral C1-C2-C3-C4 afterwards, unsigned
};
class ProfileReset : public ExamAngles, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ProfileReset, TheClosingAnswerTurnsTheDihedral)
{
    const ResetCase c = GetParam();
    qb::ExamAnglesPanel* p = OpenCentral(60);
    ASSERT_NE(p, nullptr);
    ClickLabel(1); // "No": no log
    OK();
    ClickLabel(1); // "No": no quick minimisation
    OK();
    Answer(QStringLiteral("10"));
    ClickLabel(3); // the chart: "No" copy
    OK();
    auto seen = std::make_shared<QStringList>();
    SeenPrompt(seen);
    if (c.label > 0) {
        ClickLabel(c.label);
        OK();
    } else {
        Answer(QString::fromLatin1(c.typed));
    }
    p->ProfileClick();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(seen->size(), 1);
    EXPECT_EQ(seen->at(0), QStringLiteral("Rotate the Dihedral Angle into the current minimum, or maximum, energy "
                                          "position?|Or some other selected angle?"));
    // The drive ends within 0.1 degree of its target; 0 and 180 are driven to 0.02 and 179.98,
    // a typed angle a to a - 0.0001.
    EXPECT_NEAR(std::fabs(qb::DihedAngle(1, 2, 3, 4)), c.reached, 0.12) << c.name;
    EXPECT_NEAR(qb::AtomDist(2, 3), 1.532, 1e-6) << "a turn, nothing else";
    p->Exit();
}

// Butane's highest point is syn (the methyls eclipsed, 0 degrees), its lowest anti (180); "No"
// leaves the dihedral where the scan ended.
INSTANTIATE_TEST_SUITE_P(Answers, ProfileReset,
                         ::testing::Values(ResetCase{"Max", 2, "", 0.0}, ResetCase{"Min", 1, "", 180.0},
                                           ResetCase{"typed", 0, "123.5", 123.5}, ResetCase{"No", 3, "", 50.0}),
                         [](const ::testing::TestParamInfo<ResetCase>& i) { return std::string(i.param.name); });

// Butane at 60 degrees with one hydrogen of C1 drawn 0.2 Angstrom long (1.29 in place of 1.09).
std::vector<bondtest::Z> StretchedButane()
{
    std::vector<bondtest::Z> z = entest::Butane(60);
    z[4] = {"H", 1, 1.29, 2, 109.47, 3, 180};
    return z;
}

// "Yes" to the quick minimisation of each conformer: the log names the profile "Minimized" and the
// long C-H bond, which no turn changes, comes out shorter; a whole turn later the structure lies
// below the start. "No" keeps the long bond through the whole turn, and the point a whole turn on
// is the start itself. The quick minimisation is the profile's own: it ends with the profile.
class MinimisedProfile : public ExamAngles, public ::testing::WithParamInterface<bool> {};

TEST_P(MinimisedProfile, RelaxesEveryConformerOnlyWhenAsked)
{
    const bool minimised = GetParam();
    WriteStructure(kButane, Lines(StretchedButane()), QStringLiteral("butane"));
    LoadByMenu(kButane);
    ASSERT_EQ(qb::NumAtoms, 14);
    ASSERT_EQ(qb::AtomSym(5), QStringLiteral("H"));
    ASSERT_NEAR(qb::AtomDist(1, 5), 1.29, 1e-3);
    if (qb::ShowMinDraw == qb::Nay)
        Choose(2);
    for (const QString& a : kCentral)
        Answer(a);
    Choose(1); // "Auto"
    Run("mnuMovRbnd");
    qb::ExamAnglesPanel* p = qb::ExamPanel();
    ASSERT_NE(p, nullptr);
    const QString log = qb::LogBase + QStringLiteral("-DAEP.log");
    ClickLabel(2); // "Yes": store the profile
    OK();
    ClickLabel(minimised ? 2 : 1); // the quick minimisation
    OK();
    Answer(QStringLiteral("10"));
    ClickLabel(3); // the chart: "No" copy
    OK();
    ClickLabel(3); // "No": left where the scan ended
    OK();
    p->ProfileClick();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    const QStringList lines = ReadLines(log);
    // 360 / 10 = 36 steps: the points i = 0 to 36, after the two header records.
    ASSERT_EQ(lines.size(), 2 + 37) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], minimised ? QStringLiteral("\"Dihedral Angle Energy Profile data, Minimized\"")
                                  : QStringLiteral("\"Dihedral Angle Energy Profile data, UnMinimized\""));
    const std::vector<double> rel = ProfileEnergies(lines);
    // Point 35 lies a whole turn (36 steps) from the start: unminimised it is the start itself.
    if (minimised) {
        EXPECT_LT(qb::AtomDist(1, 5), 1.28) << "the long C-H bond relaxed";
        EXPECT_LT(rel[35], -0.5) << "a whole turn later the relaxed start lies lower";
    } else {
        EXPECT_NEAR(qb::AtomDist(1, 5), 1.29, 1e-3) << "turned, never minimised";
        EXPECT_NEAR(rel[35], 0.0, 1e-4);
        EXPECT_NEAR(rel[36], rel[0], 1e-4);
    }
    EXPECT_EQ(qb::ShortMinRun, 0);
    p->Exit();
}

INSTANTIATE_TEST_SUITE_P(QuickMinimisation, MinimisedProfile, ::testing::Bool());

// Energy > "Minimize Dihedral Angle Energies" on ethanol drawn without its lone pairs: the
// structure is not elaborated. "No" to going on regardless refuses it with the routine's own
// message; nothing is turned, no panel opens and the program is idle again.
TEST_F(ExamAngles, TheGlobalCommandRefusesAnUnelaboratedStructure)
{
    WriteStructure(kEthanol, Ethanol(), QStringLiteral("ethanol"));
    LoadByMenu(kEthanol);
    ASSERT_NE(qb::Elaborated(1), qb::YeaStr);
    const std::vector<geom::Point> before = geom::Coords();
    auto seen = std::make_shared<QStringList>();
    SeenPrompt(seen);
    Choose(1); // "No"
    SeenPrompt(seen);
    OK();
    Run("mnuEngyDihedGlob");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(*seen, (QStringList{QStringLiteral("The valencies of some of the atoms in the structure are incomplete.|"
                                                 "Structure energy minimization will be unpredictable. Continue?"),
                                  QStringLiteral("Structures must be fully elaborated before using this routine.|"
                                                 "The valencies of all the atoms must be satisfied.  Click {OK}")}));
    EXPECT_EQ(geom::Coords(), before);
    EXPECT_EQ(qb::ExamPanel(), nullptr);
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
    EXPECT_EQ(qb::MenusOn, 1);
}

// "Yes" to viewing the rotations and to the graph: each of butane's three dihedrals is profiled
// in 2 degree steps (360 / 2 = 180 steps, points i = 0 to 180), logged, and its chart shown with
// the copy question; no closing question is asked, each dihedral being driven to its lowest point:
// the central one from gauche (60) to anti (180, driven to 179.98). A minimisation asked for first
// (it keeps butane gauche) leaves these answers standing.
class ViewedGlobal : public ExamAngles, public ::testing::WithParamInterface<bool> {};

TEST_P(ViewedGlobal, ChartsAndLogsEachDihedral)
{
    const bool minimiseFirst = GetParam();
    LoadButane(60);
    const QString log = qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\logs\\butane-DAEP.log");
    ASSERT_FALSE(Exists(log));
    Choose(1); // "Yes": view the rotations
    Choose(1); // "Yes": the graph after each
    if (minimiseFirst) {
        Choose(2); // "Yes": a minimisation first
        OK();      // the energy before
        OK();      // the mode question: the default, special mode
        OK();      // the energy after
    } else {
        Choose(1); // "No": no minimisation first
    }
    struct Chart {
        bool shown = false;
        int rows = 0;
        QString first, second, question;
    };
    auto charts = std::make_shared<std::vector<Chart>>();
    for (int k = 0; k < 3; ++k) {
        Do([charts] {
            Chart c;
            c.shown = qb::ProfileChart() != nullptr && qb::ProfileChart()->isVisible();
            const auto& data = qb::EnergySt().ChartData;
            c.rows = static_cast<int>(data.size());
            if (data.size() > 2) {
                c.first = data[1].x;
                c.second = data[2].x;
            }
            c.question = qb::Prompt(1);
            charts->push_back(c);
        });
        Choose(3); // "No" copy
    }
    auto after = std::make_shared<QString>(QStringLiteral("<none>"));
    Do([after] { *after = qb::Prompt(1); });
    Run("mnuEngyDihedGlob");
    EXPECT_EQ(*after, QStringLiteral("<none>")) << "no question after the third chart";
    plat::ClearScriptedActions();
    ASSERT_EQ(charts->size(), 3u);
    for (const Chart& c : *charts) {
        EXPECT_TRUE(c.shown);
        EXPECT_EQ(c.question, QStringLiteral("Copy/Print the chart to the Graphics folder as a JPG file?"));
        EXPECT_EQ(c.rows, 182) << "rows 0 to 181";
        EXPECT_NEAR(std::fabs(plat::Val(c.second) - plat::Val(c.first)), 2.0, 0.011);
    }
    const QStringList lines = ReadLines(log);
    ASSERT_EQ(lines.size(), 3 * (2 + 181)) << lines.mid(0, 4).join(QLatin1Char('|')).toStdString();
    for (int d = 0; d < 3; ++d) {
        const QStringList part = lines.mid(d * 183, 183);
        EXPECT_EQ(part[0], QStringLiteral("\"Dihedral Angle Energy Profile data, UnMinimized\""));
        EXPECT_EQ(part[1], QStringLiteral("\"Dihedral Angle, Relative Energy\""));
        const double a0 = plat::Val(part[2].split(QLatin1Char(','))[0]);
        const double a1 = plat::Val(part[3].split(QLatin1Char(','))[0]);
        EXPECT_NEAR(std::fabs(a1 - a0), 2.0, 1e-3) << d;
    }
    // Drawn symmetric, butane's lowest point is anti itself; minimised first it is only near
    // anti, and the lowest point of the 2 degree grid lies within a step of it.
    EXPECT_NEAR(std::fabs(qb::DihedAngle(1, 2, 3, 4)), 180.0, minimiseFirst ? 2.1 : 0.12);
    EXPECT_EQ(qb::ExamPanel(), nullptr);
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
    EXPECT_EQ(qb::MenusOn, 1);
}

INSTANTIATE_TEST_SUITE_P(MinimiseFirst, ViewedGlobal, ::testing::Bool());

// "Yes" to a minimisation first: butane drawn with its central bond 0.07 Angstrom long (1.602)
// comes out of the command with that bond relaxed, which no turn about a bond can do; "No" keeps
// it exactly. The viewing answer "No" holds through the minimisation: nothing is logged and each
// dihedral's profile ends with the closing question.
class MinimiseFirst : public ExamAngles, public ::testing::WithParamInterface<bool> {};

TEST_P(MinimiseFirst, OnlyAfterYesAndTheViewingAnswerHolds)
{
    const bool first = GetParam();
    std::vector<bondtest::Z> z = entest::Butane(60);
    z[2] = {"C", 2, 1.602, 1, 109.47};
    WriteStructure(kButane, Lines(z), QStringLiteral("butane"));
    LoadByMenu(kButane);
    ASSERT_NEAR(qb::AtomDist(2, 3), 1.602, 1e-6);
    const QString log = qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\logs\\butane-DAEP.log");
    Choose(2);             // "No": the rotations are not drawn
    Choose(first ? 2 : 1); // minimise first: "Yes" or "No"
    if (first) {
        OK(); // the energy before
        OK(); // the mode question: the default, special mode
        OK(); // the energy after
    }
    auto seen = std::make_shared<QStringList>();
    for (int k = 0; k < 3; ++k) {
        SeenPrompt(seen);
        Choose(3); // "No": left where the profile ended
    }
    Run("mnuEngyDihedGlob");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(seen->size(), 3);
    for (const QString& s : *seen)
        EXPECT_TRUE(s.startsWith(QStringLiteral("Rotate the Dihedral Angle into"))) << s.toStdString();
    if (first)
        EXPECT_LT(qb::AtomDist(2, 3), 1.57);
    else
        EXPECT_NEAR(qb::AtomDist(2, 3), 1.602, 1e-6);
    EXPECT_FALSE(Exists(log));
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
    EXPECT_EQ(qb::MenusOn, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, MinimiseFirst, ::testing::Bool());

} // namespace
