// The adjust-dock-distance window as a chemist uses it: a water dimer (one structure holding two
// waters) or two waters docked and linked through the Movement menu, two sites chosen, the
// moveable water moved by hand, driven to a distance, and its distance energy profile run.
#include "loading/PanelWorld.h"

#include "analysis/BondWindows.h"
#include "analysis/Measure.h"
#include "app/QbForm1.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "energy/DockDrive.h"
#include "energy/Energy.h"
#include "model/Globals.h"
#include "model/Rounding.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "platform/ScriptedAnswers.h"
#include "platform/Text.h"
#include "ui/ProfileChart.h"
#include "ui/QbForm12.h"

#include <QAction>
#include <QApplication>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace loadtest;

namespace {

// Two waters, the second's H 3.0 Angstrom from the first's O along -Y, its O farther out.
std::vector<AtomLine> WaterDimer()
{
    return {{0, 0, 0, "O"},         {0.757, 0.586, 0, "H"},  {-0.757, 0.586, 0, "H"},
            {0, -3.96, 0, "O"},     {0, -3.0, 0, "H"},       {0.929, -4.2, 0, "H"}};
}

struct DockDistanceXYZ {
    double x, y, z;
};

std::vector<DockDistanceXYZ> DockDistanceCoords()
{
    std::vector<DockDistanceXYZ> c;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        c.push_back({qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
    return c;
}

double Between(const DockDistanceXYZ& a, const DockDistanceXYZ& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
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
void ExpectRigidMove(const std::vector<int>& fixedPart, const std::vector<int>& movedPart, const std::vector<DockDistanceXYZ>& before)
{
    const std::vector<DockDistanceXYZ> after = DockDistanceCoords();
    for (int a : fixedPart)
        EXPECT_NEAR(Between(after[a - 1], before[a - 1]), 0.0, 1e-12) << a;
    for (int a : movedPart)
        for (int b : movedPart)
            EXPECT_NEAR(Between(after[a - 1], after[b - 1]), Between(before[a - 1], before[b - 1]), 1e-9) << a << "-" << b;
}

class DockDistance : public PanelWorld {
protected:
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
}

// ".1" with "L <-" brings the sites 0.1 Angstrom closer; the fixed water stays where it was and
// the moved one moves as one rigid body.
TEST_F(DockDistance, AManualStepMovesTheMoveableWaterRigidly)
{
    qb::DockDistPanel* p = OpenDimer(false);
    ASSERT_NE(p, nullptr);
    const std::vector<int> fixedWater = Fragment(fixed_), movedWater = Fragment(moveable_);
    ASSERT_GE(movedWater.size(), 3u);
    const std::vector<DockDistanceXYZ> before = DockDistanceCoords();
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
    const std::vector<DockDistanceXYZ> before = DockDistanceCoords();
    p->ManualClick();
    p->LeftClick();
    p->StepClick(13);
    p->MoveClick();
    const std::vector<DockDistanceXYZ> after = DockDistanceCoords();
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(Between(after[k], before[k]), 0.0) << k + 1;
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

// The energy drive ends on a structure no higher than where it started, the sites outside the
// minimum distance.
TEST_F(DockDistance, TheEnergyDriveEndsNoHigherThanItStarted)
{
    qb::DockDistPanel* p = OpenDimer(false);
    ASSERT_NE(p, nullptr);
    double e0 = 0;
    qb::CalcMolEnergy(0, p->scan.key, e0);
    p->AutomaticClick();
    p->MoveClick();
    double e1 = 0;
    qb::CalcMolEnergy(0, p->scan.key, e1);
    EXPECT_LE(e1, e0 + 1e-9);
    EXPECT_GT(qb::AtomDist(fixed_, moveable_), p->scan.minDist);
    p->Exit();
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
    const std::vector<DockDistanceXYZ> before = DockDistanceCoords();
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

// From 3.5 Angstrom at 0.05: 31 points logged, the first at the start with relative energy 0;
// "Min" puts the sites at the lowest point's distance.
TEST_F(DockDistance, TheProfileLogsItsPointsAndMinGoesToTheLowest)
{
    qb::DockDistPanel* p = OpenDimer(false);
    ASSERT_NE(p, nullptr);
    const QString log = qb::LogBase + QStringLiteral("-DIEP.log");
    ClickLabel(2); // "Yes": store
    OK();
    Answer(QStringLiteral("0.05"));
    Answer(QStringLiteral("3.5"));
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
    EXPECT_DOUBLE_EQ(plat::Val(first[0]), 3.5);
    EXPECT_EQ(plat::Val(first[1]), 0.0);
    EXPECT_EQ(lines.size(), 2 + 31) << "the minimum distance or two close contacts ended it early";
    double lowest = 0, at = 3.5;
    for (int k = 2; k < lines.size(); ++k) {
        const QStringList r = lines[k].split(QLatin1Char(','));
        EXPECT_NEAR(plat::Val(r[0]), 3.5 - 0.05 * (k - 2), 1e-9) << k;
        if (plat::Val(r[1]) < lowest) {
            lowest = plat::Val(r[1]);
            at = plat::Val(r[0]);
        }
    }
    EXPECT_NEAR(qb::AtomDist(fixed_, moveable_), at, 1e-3);
    EXPECT_FALSE(p->Running());
    EXPECT_TRUE(p->Button(20)->isEnabled());
    p->Exit();
}

// A start at the minimum distance (or a negative step) is refused: nothing moves, no log.
TEST_F(DockDistance, AStartAtTheMinimumOrANegativeStepIsRefused)
{
    qb::DockDistPanel* p = OpenDimer(false);
    ASSERT_NE(p, nullptr);
    const QString log = qb::LogBase + QStringLiteral("-DIEP.log");
    const std::vector<DockDistanceXYZ> before = DockDistanceCoords();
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
        const std::vector<DockDistanceXYZ> after = DockDistanceCoords();
        for (std::size_t k = 0; k < before.size(); ++k)
            EXPECT_EQ(Between(after[k], before[k]), 0.0) << c.name << " atom " << k + 1;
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

} // namespace
