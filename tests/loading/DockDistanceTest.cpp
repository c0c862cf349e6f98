// The adjust-dock-distance window as a chemist uses it: a water dimer (one structure holding two
// waters) or two waters docked and linked through the Movement menu, two sites chosen, the
// moveable water moved by hand, driven to a distance, and its distance energy profile run.
#include "harness/Geometry.h"
#include "loading/PanelWorld.h"

#include "analysis/BondWindows.h"
#include "analysis/Measure.h"
#include "app/QbForm1.h"
#include "dialogue/CommandStack.h"
#include "display/DisplayState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "energy/DockDrive.h"
#include "energy/Energy.h"
#include "energy/EnergyState.h"
#include "energy/Routes.h"
#include "model/Globals.h"
#include "model/Rounding.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "platform/ScriptedAnswers.h"
#include "platform/Text.h"
#include "ui/ProfileChart.h"
#include "ui/QbForm12.h"
#include "ui/QbForm7.h"

#include <QAction>
#include <QApplication>
#include <QFile>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using namespace loadtest;

namespace {

// Two waters, the second's H 3.0 Angstrom from the first's O along -Y, its O farther out.
std::vector<AtomLine> WaterDimer()
{
    return {{0, 0, 0, "O"},         {0.757, 0.586, 0, "H"},  {-0.757, 0.586, 0, "H"},
            {0, -3.96, 0, "O"},     {0, -3.0, 0, "H"},       {0.929, -4.2, 0, "H"}};
}

// The atoms reached from `from` through bonds.
std::vector<int> Fragment(int from)
{
    std::vector<int> seen{from};
    for (std::size_t k = 0; k < seen.size(); ++k)
        for (int s = 1; s <= qb::MaxLig; ++s) {
            const int l = qb::Ligand(seen[k], s);
            if (l == 0)
                break;
            if (std::find(seen.begin(), seen.end(), l) == seen.end())
                seen.push_back(l);
        }
    return seen;
}

// The fixed fragment stands where it stood; the moved one kept every distance within itself.
void ExpectRigidMove(const std::vector<int>& fixedPart, const std::vector<int>& movedPart, const std::vector<geom::Point>& before)
{
    geom::ExpectInPlace(before, fixedPart, 1e-12);
    geom::ExpectRigid(before, movedPart, 1e-9);
}

class DockDistance : public PanelWorld {
protected:
    // The answers of a logged profile from 3.5 Angstrom in steps of 0.05, no chart copy and no
    // closing reset.
    static void QueueLoggedProfileWithoutReset()
    {
        Choose(2); // store
        Answer(QStringLiteral("0.05"));
        Answer(QStringLiteral("3.5"));
        Choose(3); // chart: no copy
        Choose(3); // reset: "No"
    }
    // EXIT (or the close box) has closed the window and restored what the window changed.
    static void ExpectExitRestored()
    {
        QApplication::processEvents();
        EXPECT_EQ(qb::DockPanelWindow(), nullptr);
        EXPECT_DOUBLE_EQ(qb::ContactK, 40 * qb::EngScale);
        EXPECT_TRUE(qb::CurCmd.isEmpty());
        EXPECT_EQ(qb::MenusOn, 1);
    }
    // The O and the H of the two waters that stand 3.0 Angstrom apart (the load places the
    // structure anew, so the sites are found by their distance).
    static void FindSites(int& o, int& h)
    {
        o = h = 0;
        for (int i = 1; i <= qb::NumAtoms; ++i)
            for (int j = 1; j <= qb::NumAtoms; ++j)
                if (qb::AtomSym(i) == QLatin1String("O") && qb::AtomSym(j) == QLatin1String("H") &&
                    std::fabs(qb::AtomDist(i, j) - 3.0) < 1e-6) {
                    o = i;
                    h = j;
                }
    }
    // The dimer loaded; the menu's dialogue answered (transition state or not) and the sites
    // given, found by place as the user sees them: the first water's O fixed, the second water's
    // near H moveable (typed as a click puts it into the box).
    qb::DockDistPanel* OpenDimer(bool transition)
    {
        WriteStructure(QStringLiteral("C:\\work\\dimer.sxs"), WaterDimer(), QStringLiteral("dimer"));
        LoadByMenu(QStringLiteral("C:\\work\\dimer.sxs"));
        EXPECT_EQ(qb::NumMols, 1);
        Choose(1);                  // "OK"
        Choose(transition ? 2 : 1); // transition state: "Yes" / "No"
        Do([this] {
            FindSites(fixed_, moveable_);
            Answer(QString::number(fixed_));
            Answer(QStringLiteral(" %1 H").arg(moveable_));
        });
        Run("mnuMovDockA");
        for (int k = 0; k < 5 && qb::DockPanelWindow() && qb::DockPanelWindow()->scan.moveable == 0; ++k)
            QApplication::processEvents();
        EXPECT_GT(fixed_, 0);
        EXPECT_GT(moveable_, 0);
        return qb::DockPanelWindow();
    }
    int fixed_ = 0, moveable_ = 0;
};

// ---- The sites' window ------------------------------------------------------------------------

struct WindowCase {
    const char* name;
    int order;
    double ref, upper, lower, radii;
    bool transition;
    double maxStart, minDist;
};

// A stubbed reference length makes every number exact: ratio = upper / ref.
TEST(DockSiteWindow, BondedNonBondedAndTransitionState)
{
    const WindowCase cases[] = {
        {"bonded: the order's window", 1, 1.1, 1.6, 1.3, 1.0, false, 1.6, 1.3},
        {"bonded, transition state alike", 2, 1.1, 1.45, 1.2, 1.0, true, 1.45, 1.2},
        {"non-bonded", 0, 1.0, 1.5, 1.5, 1.2, false, 4.5, 1.8},
        {"non-bonded transition state", 0, 1.0, 1.5, 1.5, 1.2, true, 4.5, 1.25},
        {"no reference: the radii stand in before the ratio", 0, 0.0, 1.5, 1.5, 1.2, false, 4.5, 1.8},
        {"reference 0.1 replaced as well", 0, 0.1, 1.5, 1.5, 1.25, true, 4.5, 1.375},
        {"rounded to 4 decimals", 0, 0.96, 1.234567, 1.234567, 1.0, false, 3.7037, 1.5346},
    };
    for (const WindowCase& c : cases) {
        const qb::DockWindow w = qb::DockSiteWindow(c.order, c.ref, c.upper, c.lower, c.radii, 0.5, 0.2, c.transition);
        EXPECT_DOUBLE_EQ(w.maxStart, c.maxStart) << c.name;
        EXPECT_DOUBLE_EQ(w.minDist, c.minDist) << c.name;
        EXPECT_TRUE(std::isfinite(w.maxStart) && std::isfinite(w.minDist)) << c.name;
    }
}

struct RowsCase {
    double step;
    int n, rows;
};

TEST(DistProfileRows, FollowTheStep)
{
    const RowsCase cases[] = {{0.05, 31, 31}, {0.015, 101, 50}, {0.025, 61, 61}, {0.1, 16, 16},
                              {0.2, 8, 8},    {0.01, 151, 76},  {0, 0, 0},       {-0.05, 0, 0}};
    for (const RowsCase& c : cases) {
        const qb::DistProfileSize s = qb::DistProfileRows(c.step);
        EXPECT_EQ(s.n, c.n) << c.step;
        EXPECT_EQ(s.rows, c.rows) << c.step;
    }
}

// ---- The window from the menu -----------------------------------------------------------------

// The window opens after "No" and after "Yes"; the sites take the non-bonded window of their
// reference length (the transition-state minimum after "Yes"); EXIT and the close box both leave
// the normal close-contact constant, the command stack and the menus as they were.
struct OpenCase {
    bool transition, closeBox;
};
class DockOpening : public DockDistance, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(DockOpening, TheWindowOpensAfterEitherAnswerAndItsEndRestoresTheContactConstant)
{
    const bool transition = GetParam().transition, closeBox = GetParam().closeBox;
    qb::DockDistPanel* p = OpenDimer(transition);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Adjust Dock Dist."));
    EXPECT_EQ(qb::CurCmd, QStringLiteral("DOCKA"));
    EXPECT_EQ(p->scan.fixed, fixed_);
    EXPECT_EQ(p->scan.moveable, moveable_);
    EXPECT_EQ(p->scan.order, 0);
    EXPECT_NEAR(qb::AtomDist(fixed_, moveable_), 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(qb::ContactK, (transition ? 4 : 40) * qb::EngScale);
    // The window the sites' own reference length gives.
    double ref = 0, upper = 0, lower = 0;
    qb::RefBondLen(fixed_, moveable_, QStringLiteral("1"), ref);
    qb::BondOrdBounds(0, moveable_, fixed_, upper, lower);
    const qb::DockWindow w = qb::DockSiteWindow(0, ref, upper, lower,
                                                qb::AtomRad(1, fixed_) + qb::AtomRad(1, moveable_), qb::VdwBound,
                                                0.2, transition);
    EXPECT_DOUBLE_EQ(p->scan.maxStart, w.maxStart);
    EXPECT_DOUBLE_EQ(p->scan.minDist, w.minDist);
    EXPECT_GT(p->scan.minDist, 0.5);
    EXPECT_LT(p->scan.minDist, 3.0);
    EXPECT_TRUE(p->Text3->text().startsWith(QStringLiteral("3 -0"))) << p->Text3->text().toStdString();
    if (closeBox)
        p->close();
    else
        p->Button(9)->clicked();
    ExpectExitRestored();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, DockOpening,
                         ::testing::Values(OpenCase{false, false}, OpenCase{false, true}, OpenCase{true, false},
                                           OpenCase{true, true}));

// Site answers: a number outside the atoms is asked again, "exit" closes the window.
TEST_F(DockDistance, SiteAnswersOutsideTheAtomsAreAskedAgainAndExitLeaves)
{
    WriteStructure(QStringLiteral("C:\\work\\dimer.sxs"), WaterDimer(), QStringLiteral("dimer"));
    LoadByMenu(QStringLiteral("C:\\work\\dimer.sxs"));
    int asked = 0;
    Choose(1);
    Choose(1);
    for (const char* a : {"0", "-3", "999", "1"}) {
        Do([&asked] { ++asked; });
        Answer(QString::fromLatin1(a));
    }
    Answer(QStringLiteral("1")); // the fixed site again: asked again
    Answer(QStringLiteral("exit"));
    Run("mnuMovDockA");
    QApplication::processEvents();
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(qb::DockPanelWindow(), nullptr);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_EQ(qb::MenusOn, 1);
    // An empty answer leaves as "exit" does, at either site.
    for (const bool atMoveable : {false, true}) {
        Choose(1);
        Choose(1);
        if (atMoveable)
            Answer(QStringLiteral("1"));
        Answer(QString());
        Run("mnuMovDockA");
        QApplication::processEvents();
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << atMoveable;
        EXPECT_EQ(qb::DockPanelWindow(), nullptr) << atMoveable;
        EXPECT_TRUE(qb::CurCmd.isEmpty()) << atMoveable;
        EXPECT_EQ(qb::MenusOn, 1) << atMoveable;
        EXPECT_DOUBLE_EQ(qb::ContactK, 40 * qb::EngScale) << atMoveable;
    }
}

// The window opens clear of the energy data panel, which stands at the same corner of the main
// window, outside its right edge ("o") or inside it ("i").
TEST_F(DockDistance, TheWindowOpensClearOfTheEnergyDataPanel)
{
    for (const char* mode : {"o", "i"}) {
        WriteStructure(QStringLiteral("C:\\work\\dimer.sxs"), WaterDimer(), QStringLiteral("dimer"));
        LoadByMenu(QStringLiteral("C:\\work\\dimer.sxs"));
        qb::DispMode(2) = QString::fromLatin1(mode);
        qb::ShowEnergyPanel();
        QApplication::processEvents();
        QWidget* energy = qb::EnergyPanel();
        ASSERT_NE(energy, nullptr) << mode;
        ASSERT_TRUE(energy->isVisible()) << mode;
        Choose(1);
        Choose(1);
        Do([this] {
            FindSites(fixed_, moveable_);
            Answer(QString::number(fixed_));
            Answer(QString::number(moveable_));
        });
        Run("mnuMovDockA");
        qb::DockDistPanel* p = qb::DockPanelWindow();
        ASSERT_NE(p, nullptr) << mode;
        EXPECT_FALSE(p->frameGeometry().intersects(energy->frameGeometry()))
            << mode << ": the window stands over the energy data panel";
        p->Exit();
        qb::UnloadEnergyPanel();
        Choose(1); // "No": no reload
        Run("mnuStrClr");
    }
}

// ".1" with "L <-" brings the sites 0.1 Angstrom closer; the fixed water stays where it was and
// the moved one moves as one rigid body.
TEST_F(DockDistance, AManualStepMovesTheMoveableWaterRigidly)
{
    qb::DockDistPanel* p = OpenDimer(false);
    ASSERT_NE(p, nullptr);
    const std::vector<int> fixedWater = Fragment(fixed_), movedWater = Fragment(moveable_);
    ASSERT_GE(movedWater.size(), 3u);
    const std::vector<geom::Point> before = geom::Coords();
    const double d0 = qb::AtomDist(fixed_, moveable_);
    p->LeftClick();
    p->StepClick(13); // ".1"
    EXPECT_DOUBLE_EQ(p->scan.step, -0.1);
    p->MoveClick();
    EXPECT_NEAR(qb::AtomDist(fixed_, moveable_), d0 - 0.1, 1e-9);
    ExpectRigidMove(fixedWater, movedWater, before);
    // The direction stays as chosen: a second step goes on closer.
    p->MoveClick();
    EXPECT_NEAR(qb::AtomDist(fixed_, moveable_), d0 - 0.2, 1e-9);
    p->Exit();
}

// With the sites at the minimum distance a manual step moves nothing.
TEST_F(DockDistance, AManualStepInsideTheMinimumDoesNothing)
{
    qb::DockDistPanel* p = OpenDimer(false);
    ASSERT_NE(p, nullptr);
    p->AutomaticClick();
    p->Text3->setText(qb::NumToStr(p->scan.minDist - 0.05));
    p->MoveClick();
    ASSERT_LT(qb::AtomDist(fixed_, moveable_), p->scan.minDist);
    const std::vector<geom::Point> before = geom::Coords();
    p->ManualClick();
    p->LeftClick();
    p->StepClick(13);
    p->MoveClick();
    geom::ExpectInPlace(before, {}, 0.0);
    p->Exit();
}

// The distance drive to a typed target ends at it, nearer or farther than the start.
TEST_F(DockDistance, TheDistanceDriveEndsAtTheTypedTarget)
{
    qb::DockDistPanel* p = OpenDimer(false);
    ASSERT_NE(p, nullptr);
    for (double target : {2.5, 3.6}) {
        p->AutomaticClick();
        p->Text3->setText(QString::number(target));
        p->MoveClick();
        EXPECT_NEAR(qb::AtomDist(fixed_, moveable_), target, 0.001) << target;
        EXPECT_TRUE(p->Text3->text().startsWith(QString::number(target))) << p->Text3->text().toStdString();
        EXPECT_TRUE(p->Button(5)->isEnabled());
    }
    // The contact summary's form.
    const QString summary = qb::ContactSummary(3.6, p->scan.minDist);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Curr. Dist. :") + qb::NumToStr(3.6) + QStringLiteral("    Min. Dist. :") +
                                   qb::NumToStr(p->scan.minDist)))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("    Steric :"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("    Lone Pair :"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("    vdW :"))) << summary.toStdString();
    p->Exit();
}

// The energy drive, started 1.8 Angstrom apart on the outer slope of the hydrogen bond's well,
// walks down it in steps of .001 Angstrom (the first step, outwards, rises and turns the drive
// round) and ends at the well's floor: strictly lower than it started, and within a step of the
// lowest of the energies measured every .001 Angstrom from 1.70 to 1.80 by the distance drive.
TEST_F(DockDistance, TheEnergyDriveEndsNoHigherThanItStarted)
{
    qb::DockDistPanel* p = OpenDimer(false);
    ASSERT_NE(p, nullptr);
    const auto energy = [p] {
        double e = 0;
        qb::CalcMolEnergy(0, p->scan.key, e);
        return e;
    };
    const auto driveTo = [&](double d) {
        p->AutomaticClick();
        p->Text3->setText(QString::number(d, 'f', 3));
        p->MoveClick();
    };
    double floorAt = 0, floorE = 1e9;
    for (int k = 0; k <= 100; ++k) {
        driveTo(1.70 + 0.001 * k);
        const double e = energy();
        if (e < floorE) {
            floorE = e;
            floorAt = 1.70 + 0.001 * k;
        }
    }
    ASSERT_GT(floorAt, 1.701) << "the floor lies inside the sampled range";
    ASSERT_LT(floorAt, 1.799);
    driveTo(1.8);
    const double e0 = energy();
    ASSERT_GT(e0, floorE + 0.1) << "the start lies on the slope";
    p->AutomaticClick();
    p->MoveClick();
    const double e1 = energy();
    EXPECT_LT(e1, e0 - 0.1) << "the drive went down the slope";
    EXPECT_NEAR(qb::AtomDist(fixed_, moveable_), floorAt, 0.0011);
    EXPECT_LE(e1, floorE + 0.01);
    EXPECT_GT(qb::AtomDist(fixed_, moveable_), p->scan.minDist);
    p->Exit();
}

// A dock drive owns the caches of its evaluations: a drive down the energy from 1.8 Angstrom on the
// dimer loaded again after the same drive gives, to the last bit, what the first gave from a fresh
// start (energy and every coordinate), with the earlier drive's caches kept by the program between.
TEST_F(DockDistance, AnEnergyDriveAfterAnotherGivesWhatItGivesFromAFreshStart)
{
    struct Drive {
        double energy = 0;
        std::vector<double> coords;
    };
    const auto drive = [this] {
        Drive out;
        qb::DockDistPanel* p = OpenDimer(false);
        EXPECT_NE(p, nullptr);
        if (!p)
            return out;
        p->AutomaticClick();
        p->Text3->setText(QStringLiteral("1.800"));
        p->MoveClick();
        p->AutomaticClick();
        p->MoveClick();
        qb::CalcMolEnergy(0, p->scan.key, out.energy);
        for (int a = 1; a <= qb::NumAtoms; ++a)
            out.coords.insert(out.coords.end(), {qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
        p->Exit();
        return out;
    };
    qb::EnergySt() = qb::EnergyState();
    const Drive alone = drive();
    ASSERT_FALSE(alone.coords.empty());
    Choose(1); // "No": no reload
    Run("mnuStrClr");
    const Drive again = drive();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(again.energy), std::bit_cast<std::uint64_t>(alone.energy));
    EXPECT_EQ(again.coords, alone.coords);
}

// ---- Two waters docked and linked through the menu ---------------------------------------------

// Two waters loaded one after the other as A and B; "Alter Dock/Bond Distance" docks B's H onto
// A's O, links them into one structure and opens the window after either answer to the
// transition-state question; the sites are clicked, the moveable water is moved by hand and
// driven to a distance, and EXIT restores the close-contact constant.
class DockedWaters : public DockDistance, public ::testing::WithParamInterface<bool> {};

TEST_P(DockedWaters, DockLinkAndMoveThroughTheMenu)
{
    const bool transition = GetParam();
    WriteStructure(QStringLiteral("C:\\work\\water.sxs"), Water(), QStringLiteral("water"));
    WriteStructure(QStringLiteral("C:\\work\\water2.sxs"), Water(), QStringLiteral("water2"));
    LoadByMenu(QStringLiteral("C:\\work\\water.sxs"));
    LoadByMenu(QStringLiteral("C:\\work\\water2.sxs"));
    ASSERT_EQ(qb::NumMols, 2);
    const int h = qb::FirstAtomB + 1;
    ASSERT_EQ(qb::AtomSym(1), QStringLiteral("O"));
    ASSERT_EQ(qb::AtomSym(h), QStringLiteral("H"));
    QString intro, linked, ts;
    Do([&] { intro = qb::Prompt(1); });
    Choose(1); // "OK": dock and link
    Choose(1); // "No": no reorientation before the docking
    if (qb::BeginnerMode == qb::Yea)
        OK();
    for (const QString& pick : {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"), QString::number(h),
                                QString::number(h)})
        Answer(pick);
    Choose(1); // "No": no reorientation before the linking
    Do([&] { linked = qb::Prompt(1); });
    Choose(1); // "No": no reorientation after it
    Do([&] { ts = qb::Prompt(1); });
    Choose(transition ? 2 : 1);
    // The linked structure's analysis orders its atoms anew (numbers typed before the docking
    // name other atoms now): the sites are the O and H the docking brought together, found where
    // the user sees them and clicked as the box receives them.
    int o = 0, site = 0;
    Do([&] {
        for (int i = 1; i <= qb::NumAtoms; ++i)
            for (int j = 1; j <= qb::NumAtoms; ++j)
                if (qb::AtomSym(i) == QLatin1String("O") && qb::AtomSym(j) == QLatin1String("H") &&
                    (site == 0 || qb::AtomDist(i, j) < qb::AtomDist(o, site))) {
                    const std::vector<int> water = Fragment(i);
                    if (std::find(water.begin(), water.end(), j) == water.end()) {
                        o = i;
                        site = j;
                    }
                }
        Answer(QStringLiteral(" %1 O").arg(o));
        Answer(QStringLiteral(" %1 H").arg(site));
    });
    Run("mnuMovDockA");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(intro, QStringLiteral("These structures will be docked, and then linked into one logical structure."));
    EXPECT_EQ(linked, QStringLiteral("The molecules have been linked into one logical structure."));
    EXPECT_EQ(ts, QStringLiteral("Are you trying to create a transition state complex?"));
    EXPECT_EQ(qb::NumMols, 1);
    EXPECT_DOUBLE_EQ(qb::ContactK, (transition ? 4 : 40) * qb::EngScale);
    qb::DockDistPanel* p = qb::DockPanelWindow();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(qb::CurCmd, QStringLiteral("DOCKA"));
    ASSERT_GT(o, 0);
    ASSERT_EQ(p->scan.fixed, o);
    ASSERT_EQ(p->scan.moveable, site);
    EXPECT_EQ(p->scan.order, 0);
    // The docking left the sites at its contact distance, outside the minimum distance.
    double contact = 0;
    qb::MaxBondDist(o, site, contact);
    const double d0 = qb::AtomDist(o, site);
    EXPECT_NEAR(d0, contact + qb::VdwBound + 0.005, 0.001);
    EXPECT_GT(d0, p->scan.minDist);
    EXPECT_NEAR(plat::Val(p->Text3->text()), d0, 1e-4) << p->Text3->text().toStdString();

    const std::vector<int> fixedWater = Fragment(o), movedWater = Fragment(site);
    EXPECT_EQ(fixedWater.size(), 5u) << "O, two H and two lone pairs";
    const std::vector<geom::Point> before = geom::Coords();
    p->LeftClick();
    p->StepClick(13); // ".1", the sites closer
    p->MoveClick();
    EXPECT_NEAR(qb::AtomDist(o, site), d0 - 0.1, 1e-9);
    ExpectRigidMove(fixedWater, movedWater, before);

    p->AutomaticClick();
    p->Text3->setText(QStringLiteral("3.2"));
    p->MoveClick();
    EXPECT_NEAR(qb::AtomDist(o, site), 3.2, 0.001);
    EXPECT_NEAR(plat::Val(p->Text3->text()), 3.2, 1e-3);

    p->Button(9)->clicked();
    ExpectExitRestored();
}

INSTANTIATE_TEST_SUITE_P(Answers, DockedWaters, ::testing::Bool());

// ---- The distance energy profile --------------------------------------------------------------

// From 3.15 Angstrom at 0.05: 31 points logged, the first at the start with relative energy 0,
// the last at 1.65 Angstrom, on the wall of the hydrogen bond's well; "Min" puts the sites at the
// lowest point's distance, which lies inside the profile, so it is no end point.
TEST_F(DockDistance, TheProfileLogsItsPointsAndMinGoesToTheLowest)
{
    qb::DockDistPanel* p = OpenDimer(false);
    ASSERT_NE(p, nullptr);
    const QString log = qb::LogBase + QStringLiteral("-DIEP.log");
    ClickLabel(2); // "Yes": store
    OK();
    Answer(QStringLiteral("0.05"));
    Answer(QStringLiteral("3.15"));
    ClickLabel(3); // chart: "No" copy
    OK();
    ClickLabel(1); // "Min"
    OK();
    p->ProfileClick();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    const QStringList lines = ReadLines(log);
    ASSERT_GE(lines.size(), 3) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("\"Distance Energy Profile data, \""));
    EXPECT_EQ(lines[1], QStringLiteral("\"Distance, Energy\""));
    const QStringList first = lines[2].split(QLatin1Char(','));
    ASSERT_EQ(first.size(), 2);
    EXPECT_DOUBLE_EQ(plat::Val(first[0]), 3.15);
    EXPECT_EQ(plat::Val(first[1]), 0.0);
    EXPECT_EQ(lines.size(), 2 + 31) << "the minimum distance or two close contacts ended it early";
    double lowest = 0, at = 3.15;
    for (int k = 2; k < lines.size(); ++k) {
        const QStringList r = lines[k].split(QLatin1Char(','));
        EXPECT_NEAR(plat::Val(r[0]), 3.15 - 0.05 * (k - 2), 1e-9) << k;
        if (plat::Val(r[1]) < lowest) {
            lowest = plat::Val(r[1]);
            at = plat::Val(r[0]);
        }
    }
    EXPECT_LT(lowest, -5.0) << "the well is deeper than the far plateau";
    EXPECT_GT(at, 1.65 + 0.01) << "the lowest point is the last one: Min and No could not be told apart";
    EXPECT_LT(at, 3.15 - 0.01);
    EXPECT_NEAR(qb::AtomDist(fixed_, moveable_), at, 1e-3);
    EXPECT_FALSE(p->Running());
    EXPECT_TRUE(p->Button(20)->isEnabled());
    p->Exit();
}

// The points of the profile as the window shows them (its energy display runs once a point).
struct ShownPoint {
    double setDist, energy;
};

// The closing reset, after a profile from 3.15 Angstrom whose highest point is its first (the far
// plateau), its lowest inside the hydrogen bond's well and its last on the well's wall, so that
// every answer has its own place: "Min" and "Max" go to their points, a typed distance is used as
// typed, "No" leaves the last point; without the log nothing is written and no question asked, and
// the energy drive from the lowest point ends no higher than it.
TEST_F(DockDistance, TheProfilesClosingReset)
{
    const struct {
        const char* name;
        bool store;
        int choice; // answer label of the reset question; 0: typed
        const char* typed;
    } cases[] = {
        {"Min", true, 1, nullptr},
        {"Max", true, 2, nullptr},
        {"typed 3.05", true, 0, "3.05"},
        {"No", true, 3, nullptr},
        {"no log", false, 0, nullptr},
    };
    for (const auto& c : cases) {
        qb::DockDistPanel* p = OpenDimer(false);
        ASSERT_NE(p, nullptr) << c.name;
        const QString log = qb::LogBase + QStringLiteral("-DIEP.log");
        std::vector<ShownPoint> shown;
        const auto show = p->scan.showEnergy;
        p->scan.showEnergy = [&, show] {
            if (show)
                show();
            shown.push_back({p->scan.setDist, p->scan.energy});
        };
        Choose(c.store ? 2 : 1);
        Answer(QStringLiteral("0.05"));
        Answer(QStringLiteral("3.15"));
        Choose(3); // chart: no copy
        if (c.store) {
            if (c.choice > 0)
                Choose(c.choice);
            else
                Answer(QString::fromLatin1(c.typed));
        }
        p->ProfileClick();
        p->scan.showEnergy = show;
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << c.name;
        EXPECT_EQ(Exists(log), c.store) << c.name;
        ASSERT_GE(shown.size(), 31u) << c.name;
        std::size_t high = 0, low = 0;
        for (std::size_t k = 1; k < 31; ++k) {
            if (shown[k].energy > shown[high].energy)
                high = k;
            if (shown[k].energy < shown[low].energy)
                low = k;
        }
        // Three different places for the three answers.
        EXPECT_EQ(high, 0u) << c.name;
        EXPECT_GT(low, 0u) << c.name;
        EXPECT_LT(low, 30u) << c.name;
        const double d = qb::AtomDist(fixed_, moveable_);
        if (c.store) {
            // "Min", "Max", the typed distance, or "No": the last point.
            const double expected = c.choice == 1   ? shown[low].setDist
                                    : c.choice == 2 ? shown[high].setDist
                                    : c.choice == 0 ? 3.05
                                                    : shown[30].setDist;
            EXPECT_NEAR(d, expected, 1e-9) << c.name;
        }
        if (!c.store) {
            double e = 0;
            ASSERT_TRUE(qb::CalcMolEnergy(0, p->scan.key, e)) << c.name;
            EXPECT_LE(e, shown[low].energy + 1e-9) << c.name;
            EXPECT_GT(d, p->scan.minDist) << c.name;
        }
        p->Exit();
        if (Exists(log))
            QFile::remove(Host(log));
        Choose(1); // "No": no reload
        Run("mnuStrClr");
    }
}

// STOP on the window, or CONTINUE on the main window, ends the profile after the point it is
// pressed in; the chart and the closing question follow.
TEST_F(DockDistance, StopOrContinueEndTheProfileAfterTheCurrentPoint)
{
    const struct {
        const char* name;
        bool onWindow;
    } cases[] = {{"STOP", true}, {"CONTINUE", false}};
    for (const auto& c : cases) {
        qb::DockDistPanel* p = OpenDimer(false);
        ASSERT_NE(p, nullptr) << c.name;
        const QString log = qb::LogBase + QStringLiteral("-DIEP.log");
        int points = 0;
        const auto show = p->scan.showEnergy;
        p->scan.showEnergy = [&, show] {
            if (show)
                show();
            if (++points == 3) {
                if (c.onWindow)
                    p->Button(8)->clicked();
                else
                    qb::Form1()->Command1->click();
            }
        };
        QueueLoggedProfileWithoutReset();
        p->ProfileClick();
        p->scan.showEnergy = show;
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << c.name;
        EXPECT_EQ(ReadLines(log).size(), 2 + 3) << c.name;
        EXPECT_NEAR(qb::AtomDist(fixed_, moveable_), 3.4, 1e-9) << c.name;
        EXPECT_FALSE(p->Running()) << c.name;
        EXPECT_TRUE(p->Button(20)->isEnabled()) << c.name;
        p->Exit();
        QFile::remove(Host(log));
        Choose(1); // "No": no reload
        Run("mnuStrClr");
    }
}

// CONTINUE clicked while the window stands idle (the I/O BOX asks for it once the sites are
// picked) stops nothing that runs: the next profile runs all its points.
TEST_F(DockDistance, AContinueClickedBeforeTheProfileDoesNotCutItShort)
{
    qb::DockDistPanel* p = OpenDimer(false);
    ASSERT_NE(p, nullptr);
    const QString log = qb::LogBase + QStringLiteral("-DIEP.log");
    ASSERT_TRUE(qb::Form1()->Command1->isVisible() && qb::Form1()->Command1->isEnabled());
    qb::Form1()->Command1->click();
    QApplication::processEvents();
    QueueLoggedProfileWithoutReset();
    p->ProfileClick();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(ReadLines(log).size(), 2 + 31);

    // A CONTINUE that stopped a profile belongs to that profile: the next one runs whole.
    int points = 0;
    const auto show = p->scan.showEnergy;
    p->scan.showEnergy = [&, show] {
        if (show)
            show();
        if (++points == 3)
            qb::Form1()->Command1->click();
    };
    QueueLoggedProfileWithoutReset();
    p->ProfileClick();
    p->scan.showEnergy = show;
    EXPECT_EQ(ReadLines(log).size(), 2 + 31 + 2 + 3);
    QueueLoggedProfileWithoutReset();
    p->ProfileClick();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(ReadLines(log).size(), 2 + 31 + 2 + 3 + 2 + 31);
    p->Exit();
}

// A start at the minimum distance (or a negative step) is refused: nothing moves, no log.
TEST_F(DockDistance, AStartAtTheMinimumOrANegativeStepIsRefused)
{
    qb::DockDistPanel* p = OpenDimer(false);
    ASSERT_NE(p, nullptr);
    const QString log = qb::LogBase + QStringLiteral("-DIEP.log");
    const std::vector<geom::Point> before = geom::Coords();
    struct Case {
        const char* name;
        QString step, start;
        QString says;
    } cases[] = {
        {"start at the minimum", QStringLiteral("0.05"), qb::NumToStr(p->scan.minDist),
         QStringLiteral("The starting distance must be greater than the minimum distance,")},
        {"start 0", QStringLiteral("0.05"), QStringLiteral("0"),
         QStringLiteral("The starting distance must be greater than the minimum distance,")},
        {"negative step", QStringLiteral("-0.05"), QString(),
         QStringLiteral("The unit distance change must be a positive number of Angstroms.")},
    };
    for (const Case& c : cases) {
        ClickLabel(2);
        OK();
        Answer(c.step);
        if (!c.start.isEmpty())
            Answer(c.start);
        p->ProfileClick();
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << c.name;
        EXPECT_TRUE(qb::Prompt(1).startsWith(c.says)) << c.name << ": " << qb::Prompt(1).toStdString();
        if (c.says.startsWith(QLatin1String("The starting")))
            EXPECT_TRUE(qb::Prompt(1).contains(qb::NumToStr(p->scan.minDist))) << c.name;
        {
            SCOPED_TRACE(c.name);
            geom::ExpectInPlace(before, {}, 0.0);
        }
        EXPECT_FALSE(Exists(log)) << c.name;
    }
    // A step of 0 ends the profile quietly.
    ClickLabel(1);
    OK();
    Answer(QStringLiteral("0"));
    p->ProfileClick();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_FALSE(Exists(log));
    p->Exit();
}

// ---- The profile's scan without a window: the fast path beside the plain one ------------------

// Two staggered ethanes one above the other, a hydrogen of each facing the other's.
std::vector<AtomLine> EthanePair()
{
    std::vector<AtomLine> out;
    constexpr double pi = 3.14159265358979323846;
    for (const double up : {0.0, 4.6})
        for (int c = 0; c < 2; ++c) {
            const double cx = 1.54 * c, hx = c == 0 ? -0.363 : 1.54 + 0.363;
            out.push_back({cx, 0, up, "C"});
            for (int k = 0; k < 3; ++k) {
                const double t = (90.0 + 120.0 * k + 60.0 * c) * pi / 180;
                out.push_back({hx, 1.027 * std::cos(t), up + 1.027 * std::sin(t), "H"});
            }
        }
    return out;
}

// Two methanols (with their lone pairs: elaborated as loaded), the second's hydroxyl facing the
// first's.
std::vector<AtomLine> MethanolPair()
{
    std::vector<AtomLine> out = Methanol();
    const std::size_t n = out.size();
    for (std::size_t k = 0; k < n; ++k)
        out.push_back({out[k].x, out[k].y + 3.4, out[k].z, out[k].sym});
    return out;
}

// What one point of the scan leaves: its set distance, energy and every coordinate.
struct ScanPoint {
    double setDist = 0, energy = 0;
    std::vector<double> xyz;
};

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

struct FastScanCase {
    const char* name;
    std::vector<AtomLine> (*atoms)();
    double start, step;
    bool keepsSome;   // some points keep the last analysis
    bool analysesSome; // some points come within reach and are analysed anew
    bool transition = false; // a transition-state complex: the minimum lies inside the bond window
    const char* fixedSym = nullptr; // the sites' elements (any: the closest pair)
    const char* movedSym = nullptr;
};

class DockFastScan : public DockDistance, public ::testing::WithParamInterface<FastScanCase> {
protected:
    // The structure loaded afresh, the two closest atoms of its two pieces as the sites (the
    // first piece's fixed), the sites placed at the start and the scan run without a window.
    std::vector<ScanPoint> Scan(bool fast, int& analyses, double& minPos)
    {
        const FastScanCase& c = GetParam();
        if (qb::NumAtoms > 0) {
            Choose(1); // "No": no reload
            Run("mnuStrClr");
        }
        WriteStructure(QStringLiteral("C:\\work\\pair.sxs"), c.atoms(), QStringLiteral("pair"));
        LoadByMenu(QStringLiteral("C:\\work\\pair.sxs"));
        // The clearing of the memory leaves a stop request that the dock command's opening of the
        // window, bypassed here, answers.
        qb::StopReq = qb::StopRequest::Nay;
        const std::vector<int> first = Fragment(1);
        qb::DockPanel p;
        double best = 1e300;
        for (int i : first)
            for (int j = 1; j <= qb::NumAtoms; ++j)
                if (std::find(first.begin(), first.end(), j) == first.end() && qb::AtomDist(i, j) < best &&
                    (!c.fixedSym || qb::AtomSym(i) == QLatin1String(c.fixedSym)) &&
                    (!c.movedSym || qb::AtomSym(j) == QLatin1String(c.movedSym))) {
                    best = qb::AtomDist(i, j);
                    p.fixed = i;
                    p.moveable = j;
                }
        p.draw = false;
        qb::UpdateCmdStack(1, QStringLiteral("DOCKA"));
        const double contactK = qb::ContactK;
        if (c.transition)
            qb::ContactK = 4 * qb::EngScale;
        qb::SetUpDockSites(p);
        p.setDist = c.start;
        qb::PlaceSites(p, p.setDist);
        std::vector<ScanPoint> points;
        p.showEnergy = [&] {
            ScanPoint pt{p.setDist, p.energy, {}};
            for (const geom::Point& a : geom::Coords())
                pt.xyz.insert(pt.xyz.end(), {a.x, a.y, a.z});
            points.push_back(std::move(pt));
        };
        qb::EngineRoutes().fastDistScan = fast;
        const int gen = qb::EnergySt().StructGen;
        const qb::DistScan scan = qb::DistProfileScan(p, c.step, 0, 100);
        analyses = qb::EnergySt().StructGen - gen;
        qb::UpdateCmdStack(0, QStringLiteral("DOCKA"));
        qb::ContactK = contactK;
        EXPECT_EQ(scan.points, static_cast<int>(points.size()));
        minPos = scan.minPos;
        // After the scan the structure stands analysed with the energy the last point had.
        double e = 0;
        qb::CalcMolEnergy(0, p.key, e);
        points.push_back({p.setDist, e, {}});
        return points;
    }
};

// Every point's energy and coordinates come out bit for bit the same with the fast path as with
// the plain one, which analyses every point; the fast path keeps the analysis where the moved
// piece stays out of reach, and analyses anew where it comes within reach.
TEST_P(DockFastScan, EnergiesAndCoordinatesAreBitIdenticalWithThePlainScan)
{
    const FastScanCase& c = GetParam();
    int plainAnalyses = 0, fastAnalyses = 0;
    double plainMin = 0, fastMin = 0;
    const std::vector<ScanPoint> plain = Scan(false, plainAnalyses, plainMin);
    const std::vector<ScanPoint> fast = Scan(true, fastAnalyses, fastMin);
    ASSERT_GE(plain.size(), 4u);
    ASSERT_EQ(fast.size(), plain.size());
    // "Min" is the set distance of the lowest point, replaced only by a strictly lower one: a
    // first point that stays lowest keeps its own.
    std::size_t low = 0;
    for (std::size_t k = 1; k + 1 < plain.size(); ++k)
        if (plain[k].energy < plain[low].energy)
            low = k;
    EXPECT_EQ(Bits(plainMin), Bits(plain[low].setDist));
    EXPECT_EQ(Bits(fastMin), Bits(plainMin));
    for (std::size_t k = 0; k < plain.size(); ++k) {
        if (k + 1 < plain.size()) {
            EXPECT_NE(plain[k].energy, 0.0) << k << ": the structure has energies";
        }
        EXPECT_EQ(Bits(fast[k].setDist), Bits(plain[k].setDist)) << k;
        EXPECT_EQ(Bits(fast[k].energy), Bits(plain[k].energy)) << k << ": " << fast[k].energy << " " << plain[k].energy;
        ASSERT_EQ(fast[k].xyz.size(), plain[k].xyz.size());
        for (std::size_t v = 0; v < plain[k].xyz.size(); ++v)
            ASSERT_EQ(Bits(fast[k].xyz[v]), Bits(plain[k].xyz[v])) << "point " << k << " coordinate " << v;
    }
    // The plain scan analyses every moved point (each analysis raises the structure's generation
    // by the same count); the fast one keeps the analysis where it can, analyses the points that
    // come within reach, and once more after the scan.
    const int moved = static_cast<int>(plain.size()) - 2;
    ASSERT_GT(moved, 0);
    ASSERT_EQ(plainAnalyses % moved, 0);
    const int perAnalysis = plainAnalyses / moved;
    ASSERT_GT(perAnalysis, 0);
    if (c.keepsSome) {
        EXPECT_LT(fastAnalyses, plainAnalyses);
    }
    if (c.analysesSome) {
        EXPECT_GT(fastAnalyses, perAnalysis);
    } else {
        EXPECT_EQ(fastAnalyses, perAnalysis);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DockFastScan,
    ::testing::Values(FastScanCase{"MethanolsOutOfReach", MethanolPair, 3.6, 0.05, true, false},
                      FastScanCase{"MethanolsIntoReach", MethanolPair, 2.3, 0.025, true, true},
                      FastScanCase{"EthanePair", EthanePair, 4.0, 1.5 / 39, true, false},
                      FastScanCase{"TransitionStateWithinReach", MethanolPair, 2.0, 0.025, false, true, true, "H", "O"}),
    [](const ::testing::TestParamInfo<FastScanCase>& i) { return std::string(i.param.name); });

} // namespace

namespace {

// What the I/O BOX offers as the answer O K takes: every answer label lit as the default, and the
// box's own text (its default number).
struct OfferSeen {
    QStringList lit;
    QString box;
};

void SeeOffer(OfferSeen& seen)
{
    const qb::IOCtl labels[] = {qb::IOCtl::Label3, qb::IOCtl::Label4, qb::IOCtl::Label5};
    for (qb::IOCtl l : labels)
        if (!qb::CtlText(l).isEmpty() && qb::BackColour(l) != qb::Rgb(255, 224, 192))
            seen.lit << qb::CtlText(l);
    seen.box = qb::CtlText(qb::IOCtl::Text2);
}

} // namespace

// The step question of the distance profile: the box holds the default step 0.015 and no label
// offering another step is lit as the default; O K runs the profile in steps of 0.015.
TEST_F(DockDistance, TheProfileStepThatIsLitIsTheStepTaken)
{
    qb::DockDistPanel* p = OpenDimer(false);
    ASSERT_NE(p, nullptr);
    const QString log = qb::LogBase + QStringLiteral("-DIEP.log");
    ClickLabel(2); // "Yes": store
    OK();
    auto seen = std::make_shared<OfferSeen>();
    Do([seen] { SeeOffer(*seen); });
    OK(); // the step as offered
    Answer(QStringLiteral("3.5"));
    ClickLabel(3); // chart: "No" copy
    OK();
    ClickLabel(3); // "No" reset
    OK();
    p->ProfileClick();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_DOUBLE_EQ(plat::Val(seen->box), 0.015) << seen->box.toStdString();
    for (const QString& l : seen->lit)
        EXPECT_DOUBLE_EQ(plat::Val(l), plat::Val(seen->box)) << "lit: " << l.toStdString();
    const QStringList lines = ReadLines(log);
    ASSERT_GE(lines.size(), 4);
    EXPECT_NEAR(plat::Val(lines[3].split(QLatin1Char(','))[0]), 3.5 - 0.015, 1e-9);
    p->Exit();
}
