// One-atom minimisation through the Energy menu: ethane loaded from its file, one hydrogen chosen
// by a click, moved by the window's buttons and reported on the information window's page.
#include "harness/Geometry.h"
#include "loading/LoadingWorld.h"
#include "loading/ZLines.h"

#include "analysis/Measure.h"
#include "app/QbForm1.h"
#include "dialogue/CommandStack.h"
#include "display/DisplayState.h"
#include "energy/Energy.h"
#include "environment/InfoList.h"
#include "model/Globals.h"
#include "model/Rounding.h"
#include "model/SettingsState.h"
#include "platform/ScriptedAnswers.h"
#include "platform/Text.h"
#include "ui/AtomMinPanel.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QRect>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace loadtest;
using bondtest::Z;

namespace {

std::vector<Z> Ethane()
{
    return {{"C"},
            {"C", 1, 1.53},
            {"H", 1, 1.09, 2, 109.47},
            {"H", 1, 1.09, 2, 109.47, 3, 120},
            {"H", 1, 1.09, 2, 109.47, 3, -120},
            {"H", 2, 1.09, 1, 109.47, 3, 180},
            {"H", 2, 1.09, 1, 109.47, 3, 60},
            {"H", 2, 1.09, 1, 109.47, 3, -60}};
}


class OneAtom : public LoadingWorld {
protected:
    void TearDown() override
    {
        timer_.reset();
        qb::UpdateCmdStack(-1, QString());
        LoadingWorld::TearDown();
    }
    static void Run(const char* item)
    {
        qb::Form1()->MenuItem(QString::fromLatin1(item))->trigger();
        Settle();
    }
    void LoadEthane()
    {
        WriteStructure(QStringLiteral("C:\\work\\ethane.sxs"), Lines(Ethane()), QStringLiteral("ethane"));
        LoadByMenu(QStringLiteral("C:\\work\\ethane.sxs"));
        ASSERT_EQ(qb::NumAtoms, 8);
    }
    // What the user does once the modal window is up (the window runs its own event loop).
    void WhenOpen(std::function<void(qb::AtomMinPanel*)> act)
    {
        opened_ = false;
        timer_ = std::make_unique<QTimer>();
        timer_->setInterval(0);
        QObject::connect(timer_.get(), &QTimer::timeout, [this, act] {
            qb::AtomMinPanel* p = qb::AtomMinPanelWindow();
            // Open once it has reported the atom and taken its step.
            if (!p || !p->isVisible() || p->reports < 1 || p->step == 0)
                return;
            timer_->stop();
            opened_ = true;
            act(p);
        });
        timer_->start();
    }
    static QString Page()
    {
        const qb::QbForm10* f = qb::Form10();
        return f ? f->Page->text() : QString();
    }

    std::unique_ptr<QTimer> timer_;
    bool opened_ = false;
};

// A hydrogen chosen by a click: "+" and the +X button at ".100" move it exactly 0.1 Angstrom and
// nothing else; the page shows its C-H bond and the bond term to 4 decimals; an "xy" button
// moves twice and reports once; EXIT ends the command.
TEST_F(OneAtom, AHydrogenMovedByTheButtons)
{
    LoadEthane();
    Answer(QStringLiteral(" 3 H"));
    QString caption, label, opening, afterMove;
    int openingReports = -1, afterXReports = -1, afterXyReports = -1;
    std::vector<geom::Point> before, afterX, afterXy;
    double ch = 0;
    WhenOpen([&](qb::AtomMinPanel* p) {
        caption = qb::Form10() ? qb::Form10()->windowTitle() : QString();
        label = p->Button(17)->text();
        opening = Page();
        openingReports = p->reports;
        EXPECT_DOUBLE_EQ(p->step, 0.1);
        EXPECT_FALSE(qb::Form10()->List1->isVisible());
        EXPECT_FALSE(qb::Form10()->Command1->isVisible());
        before = geom::Coords();
        p->Click(12); // "+"
        p->Click(13); // ".100"
        p->Click(2);  // +X
        afterX = geom::Coords();
        afterXReports = p->reports;
        afterMove = Page();
        ch = qb::AtomDist(1, 3);
        p->Click(1); // "xy": +X then +Y
        afterXy = geom::Coords();
        afterXyReports = p->reports;
        p->Click(16); // EXIT
    });
    Run("mnuEngyAtmM");
    ASSERT_TRUE(opened_);
    EXPECT_EQ(caption, QStringLiteral("Data for H-") + qb::NumToStr(3));
    EXPECT_EQ(label, QStringLiteral("Atom -") + qb::NumToStr(3));
    EXPECT_EQ(openingReports, 1) << "opening reports the atom";
    EXPECT_TRUE(opening.startsWith(QStringLiteral("    Bonds To\nLength    Energy\n"))) << opening.toStdString();
    // Exactly 0.1 along X for the hydrogen, nothing for any other atom.
    ASSERT_EQ(afterX.size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        const double dx = k == 2 ? 0.1 : 0.0;
        EXPECT_NEAR(afterX[k].x - before[k].x, dx, 1e-12) << k + 1;
        EXPECT_EQ(afterX[k].y, before[k].y) << k + 1;
        EXPECT_EQ(afterX[k].z, before[k].z) << k + 1;
    }
    EXPECT_EQ(afterXReports, 2);
    // The page: the C-H length and its bond term, each to 4 decimals, then the angle blocks.
    const QStringList lines = afterMove.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("    Bonds To"));
    EXPECT_EQ(lines[1], QStringLiteral("Length    Energy"));
    const QStringList bond = lines[2].split(QStringLiteral(" -"));
    ASSERT_EQ(bond.size(), 2) << lines[2].toStdString();
    EXPECT_DOUBLE_EQ(plat::Val(bond[0]), qb::RoundedTo(ch, 4));
    EXPECT_GT(plat::Val(bond[1]), 0.0) << "a stretched C-H costs energy";
    EXPECT_LE(bond[1].trimmed().section(QLatin1Char('.'), 1).size(), 4);
    for (const char* heading : {"    Angles At", "Sizes     Energy", "    Angles To", "  Local Energy"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(heading))) << heading;
    // "xy": +X then +Y, one report.
    EXPECT_NEAR(afterXy[2].x - afterX[2].x, 0.1, 1e-12);
    EXPECT_NEAR(afterXy[2].y - afterX[2].y, 0.1, 1e-12);
    EXPECT_EQ(afterXyReports, afterXReports + 1);
    EXPECT_EQ(qb::AtomMinPanelWindow(), nullptr);
    EXPECT_EQ(qb::Form10(), nullptr);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_EQ(qb::MenusOn, 1);
    EXPECT_EQ(qb::XferVals(1), 0.0);
}

// The window opens clear of the information list that carries its report, which stands at the
// main window's corner, outside its right edge ("o") or inside it ("i").
TEST_F(OneAtom, TheWindowOpensClearOfTheInformationList)
{
    for (const char* mode : {"o", "i"}) {
        if (qb::NumAtoms > 0) {
            Choose(1); // "No": no reload
            Run("mnuStrClr");
        }
        LoadEthane();
        qb::DispMode(2) = QString::fromLatin1(mode);
        Answer(QStringLiteral(" 3 H"));
        QRect panel, list;
        WhenOpen([&](qb::AtomMinPanel* p) {
            panel = p->frameGeometry();
            if (qb::Form10())
                list = qb::Form10()->frameGeometry();
            p->Click(16); // EXIT
        });
        Run("mnuEngyAtmM");
        ASSERT_TRUE(opened_) << mode;
        ASSERT_FALSE(list.isNull()) << mode;
        EXPECT_FALSE(panel.intersects(list)) << mode << ": the window stands over the information list";
    }
}

// An atom of molecule B is named by its own number; the close box ends the window as EXIT does.
TEST_F(OneAtom, AnAtomOfBShowsItsNumberAndTheCloseBoxActsAsExit)
{
    WriteStructure(QStringLiteral("C:\\work\\methane.sxs"), Methane(), QStringLiteral("methane"));
    LoadByMenu(QStringLiteral("C:\\work\\methane.sxs"));
    WriteStructure(QStringLiteral("C:\\work\\ethane.sxs"), Lines(Ethane()), QStringLiteral("ethane"));
    LoadByMenu(QStringLiteral("C:\\work\\ethane.sxs"));
    ASSERT_EQ(qb::NumMols, 2);
    const int atom = qb::FirstAtomB + 2;
    Answer(QString::number(atom));
    QString label;
    int row = 0;
    WhenOpen([&](qb::AtomMinPanel* p) {
        label = p->Button(17)->text();
        row = p->row;
        p->close();
    });
    Run("mnuEngyAtmM");
    ASSERT_TRUE(opened_);
    EXPECT_EQ(label, QStringLiteral("Atom -") + qb::NumToStr(atom));
    EXPECT_NE(row, atom) << "the row is the atom's place in B's table";
    EXPECT_EQ(qb::AtomMinPanelWindow(), nullptr);
    EXPECT_EQ(qb::Form10(), nullptr);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_EQ(qb::MenusOn, 1);
}

// Numbers outside the atoms start nothing.
TEST_F(OneAtom, AtomNumbersOutsideTheAtomsStartNothing)
{
    LoadEthane();
    const std::vector<geom::Point> before = geom::Coords();
    for (const char* answer : {"0", "-2", "9", "none"}) {
        SCOPED_TRACE(answer);
        Answer(QString::fromLatin1(answer));
        WhenOpen([](qb::AtomMinPanel* p) { p->close(); });
        Run("mnuEngyAtmM");
        EXPECT_FALSE(opened_);
        EXPECT_TRUE(qb::CurCmd.isEmpty());
        EXPECT_EQ(qb::MenusOn, 1);
        const std::vector<geom::Point> after = geom::Coords();
        for (std::size_t k = 0; k < before.size(); ++k)
            EXPECT_EQ(after[k].x, before[k].x) << k + 1;
    }
}

// The automatic form minimises the chosen atom's molecule briefly; "Quit" does nothing.
TEST_F(OneAtom, TheAutomaticFormMinimisesTheMoleculeOrQuits)
{
    LoadEthane();
    const std::vector<geom::Point> before = geom::Coords();
    Choose(1); // "Quit"
    Run("mnuEngyAtmA");
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    std::vector<geom::Point> after = geom::Coords();
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(after[k].x, before[k].x) << k + 1;
    Answer(QStringLiteral(" 3 H"));
    Run("mnuEngyAtmA");
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_EQ(qb::MenusOn, 1);
    after = geom::Coords();
    double moved = 0;
    for (std::size_t k = 0; k < before.size(); ++k)
        moved = std::max(moved, std::fabs(after[k].x - before[k].x) + std::fabs(after[k].y - before[k].y));
    EXPECT_GT(moved, 0.0) << "the molecule was minimised";
    EXPECT_NEAR(qb::AtomDist(1, 2), 1.53, 0.1);
}

// The tert-butyl cation drawn with all its atoms: its flat centre lacks a fourth partner, and no
// elaboration completes it. The manual form asks before it opens the window: "No" opens nothing,
// "Yes" opens it on the chosen atom.
std::vector<Z> TButylCation()
{
    std::vector<Z> z = {{"C"}, {"C", 1, 1.50}, {"C", 1, 1.50, 2, 120}, {"C", 1, 1.50, 2, 120, 3, 180}};
    for (int m = 2; m <= 4; ++m)
        for (double phi : {90.0, -30.0, -150.0}) z.push_back({"H", m, 1.09, 1, 109.47, m == 2 ? 3 : 2, phi});
    return z;
}

TEST_F(OneAtom, AnIncompleteStructureOpensTheWindowOnlyAfterYes)
{
    WriteStructure(QStringLiteral("C:\\work\\tbutyl.sxs"), Lines(TButylCation()), QStringLiteral("tbutyl"));
    LoadByMenu(QStringLiteral("C:\\work\\tbutyl.sxs"));
    ASSERT_EQ(qb::NumAtoms, 13);
    for (const int answer : {1, 2}) {
        SCOPED_TRACE(answer == 1 ? "No" : "Yes");
        QString asked;
        Answer(QStringLiteral("2"));
        Do([&] { asked = Label1() + QStringLiteral("|") + Label2(); });
        Choose(answer);
        WhenOpen([](qb::AtomMinPanel* p) { p->close(); });
        Run("mnuEngyAtmM");
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        EXPECT_EQ(asked, QStringLiteral("Structures must be fully elaborated before using this routine.|"
                                        "The outcome will be unpredictable. Do you wish to continue?"));
        EXPECT_EQ(opened_, answer == 2);
        EXPECT_EQ(qb::AtomMinPanelWindow(), nullptr);
        EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
        EXPECT_EQ(qb::MenusOn, 1);
    }
}

// Ethane drawn a hydrogen short, one of its carbon's hydrogens opened to 125 degrees from the C-C
// bond: the completion gives that carbon its hydrogen by the closed form and lists it as a
// wide-angled sp3 atom. The automatic form then offers "FixSP3", which needs no atom; the
// structure being complete, nothing more is asked, and the short minimisation closes the wide
// angle.
TEST_F(OneAtom, FixSp3ClosesAWideAngleOfAnSp3Carbon)
{
    std::vector<Z> z = Ethane();
    z[2] = {"H", 1, 1.09, 2, 125.0};
    z.erase(z.begin() + 4); // the carbon's third hydrogen is left to the completion
    WriteStructure(QStringLiteral("C:\\work\\wide.sxs"), Lines(z), QStringLiteral("wide"));
    LoadByMenu(QStringLiteral("C:\\work\\wide.sxs"));
    ASSERT_EQ(qb::NumAtoms, 7);
    const auto widest = [] {
        double w = 0;
        for (int a = 1; a <= qb::NumAtoms; ++a)
            if (qb::AtomSym(a) == QLatin1String("H") && qb::AtomDist(a, 1) < 1.3) w = std::max(w, qb::BondAngle(a, 1, 2));
        return w;
    };
    ASSERT_NEAR(widest(), 125.0, 0.01);
    Choose(1);                     // "Corva"
    Answer(QStringLiteral("all")); // every atom
    Run("mnuConstHlp");
    ASSERT_EQ(qb::NumAtoms, 8) << "the wide carbon is completed";
    ASSERT_EQ(qb::FixSp3Atoms(1), 1);
    QString offered;
    Do([&] { offered = Label1() + QStringLiteral("|") + Label2(); });
    Choose(2); // "FixSP3"
    Run("mnuEngyAtmA");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(offered, QStringLiteral("Some sp3 atoms have bond angles > 118 deg. Use 'FixSP3' to minimize their energies.|"
                                      "Or else, select/enter the number of the atom for energy minimization, then Click {OK}"));
    const double after = widest();
    EXPECT_LT(after, 121.0) << "the wide angle was not closed";
    EXPECT_GT(qb::MinSt().MinTotalCycles, 0);
    EXPECT_LE(qb::MinSt().MinTotalCycles, 20) << "a short run: two passes of at most 10 cycles";
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
    EXPECT_EQ(qb::MenusOn, 1);
}

} // namespace

// Propanol, its hydroxyl hydrogen moved by hand away from its oxygen: a little way it stays bonded
// (a partial bond); past a bond's length of every atom it is bonded to nothing, and it is kept
// where the user put it, in the picture and in the file saved next, with a word saying so. The
// analysis after the window erased it silently.
std::vector<Z> Propanol()
{
    return {{"C"},
            {"C", 1, 1.53},
            {"C", 2, 1.53, 1, 109.47},
            {"O", 3, 1.43, 2, 109.47, 1, 180},
            {"H", 4, 0.96, 3, 109.47, 2, 180},
            {"H", 1, 1.09, 2, 109.47, 3, 180},
            {"H", 1, 1.09, 2, 109.47, 3, 60},
            {"H", 1, 1.09, 2, 109.47, 3, -60},
            {"H", 2, 1.09, 3, 109.47, 4, 60},
            {"H", 2, 1.09, 3, 109.47, 4, -60},
            {"H", 3, 1.09, 2, 109.47, 1, 60},
            {"H", 3, 1.09, 2, 109.47, 1, -60}};
}

TEST_F(OneAtom, AHydrogenMovedOutOfItsBondIsKept)
{
    const struct {
        const char* name;
        double beyond; // the O-H distance the moves go past, Angstrom
        bool told;     // a word that the atom is bonded to nothing
    } cases[] = {{"partial bond", 1.03, false}, {"no bond", 1.12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (qb::NumAtoms > 0) {
            Choose(1); // "No": no reload
            Run("mnuStrClr");
        }
        WriteStructure(QStringLiteral("C:\\work\\propanol.sxs"), Lines(Propanol()), QStringLiteral("propanol"));
        LoadByMenu(QStringLiteral("C:\\work\\propanol.sxs"));
        ASSERT_EQ(qb::NumAtoms, 12);
        // The Construction menu opened (to elaborate, say): whatever is analysed from now on
        // loses its unbonded atoms.
        emit qb::Form1()->findChild<QMenu*>(QStringLiteral("mnuConst"))->aboutToShow();
        Settle();
        ASSERT_EQ(qb::DelUnbonded, 1);
        int o = 0, h = 0;
        for (int a = 1; a <= qb::NumAtoms; ++a)
            if (qb::AtomSym(a) == QLatin1String("O")) o = a;
        ASSERT_GT(o, 0);
        for (int s = 1; s <= qb::MaxLig && qb::Ligand(o, s) != 0; ++s)
            if (qb::AtomSym(qb::Ligand(o, s)) == QLatin1String("H")) h = qb::Ligand(o, s);
        ASSERT_GT(h, 0);
        Answer(QString::number(h) + QStringLiteral(" H"));
        auto told = std::make_shared<QString>();
        Do([told] { *told = Label1() + QStringLiteral("|") + Label2(); });
        double reached = 0;
        geom::Point placed{};
        int n = 0;
        WhenOpen([&](qb::AtomMinPanel* p) {
            // The button along which the hydrogen leaves its oxygen fastest: +X 2, -X 6, +Y 8, -Y 4.
            const double dx = qb::AtomX(h) - qb::AtomX(o), dy = qb::AtomY(h) - qb::AtomY(o);
            const int button = std::fabs(dx) >= std::fabs(dy) ? (dx > 0 ? 2 : 6) : (dy > 0 ? 8 : 4);
            p->Click(14); // ".010"
            for (n = 0; n < 60 && qb::AtomDist(o, h) <= c.beyond; ++n)
                p->Click(button);
            reached = qb::AtomDist(o, h);
            placed = geom::At(h);
            p->Click(16); // EXIT
        });
        Run("mnuEngyAtmM");
        ASSERT_TRUE(opened_);
        ASSERT_GT(reached, c.beyond) << n << " moves";
        int hydrogens = 0;
        for (int a = 1; a <= qb::NumAtoms; ++a)
            hydrogens += qb::AtomSym(a) == QLatin1String("H") ? 1 : 0;
        EXPECT_EQ(hydrogens, 8) << "at O-H " << reached;
        int kept = 0;
        for (int a = 1; a <= qb::NumAtoms; ++a)
            if (geom::Dist(geom::At(a), placed) < 1e-9) kept = a;
        ASSERT_GT(kept, 0) << "no atom where the hydrogen was moved to, at O-H " << reached;
        EXPECT_EQ(qb::AtomSym(kept), QStringLiteral("H"));
        EXPECT_EQ(told->contains(QStringLiteral("Atom H") + plat::Str(kept)), c.told) << told->toStdString();
        EXPECT_TRUE(qb::CurCmd.isEmpty());
        // Saved, the file holds it.
        Run("mnuStrSave");
        const QStringList lines = ReadLines(QStringLiteral("C:\\work\\propanol.sxs"));
        EXPECT_EQ(lines.filter(QStringLiteral("\"H\"")).size(), 8) << lines.join(QLatin1Char('|')).toStdString();
    }
}
