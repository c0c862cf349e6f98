// Two molecules made one and one made two, as a chemist does it through the menus: docking B onto
// A, linking, joining templates through a new bond, fragmenting and mirroring, on small real
// molecules loaded from files.
#include "harness/Geometry.h"
#include "harness/MainWindowView.h"
#include "display/Scale.h"
#include "loading/LoadingWorld.h"
#include "energy/Minimise.h"
#include "ui/MinQuestions.h"
#include "loading/ZLines.h"

#include "app/QbForm1.h"
#include "app/StructureFile.h"
#include "analysis/BondWindows.h"
#include "construct/Construction.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "display/DisplayState.h"
#include "display/Orient.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "platform/ScriptedAnswers.h"
#include "ui/MovementPanel.h"
#include "ui/QbForm12.h"

#include <QAction>

#include <cmath>
#include <memory>
#include <vector>

using namespace loadtest;
using bondtest::P3;
using bondtest::Z;

namespace {

using V = geom::Point;
using geom::At;
using geom::Dist;
using geom::Mid;

int CountSym(int first, int last, const char* sym)
{
    int n = 0;
    for (int i = first; i <= last; ++i)
        if (qb::AtomSym(i).startsWith(QLatin1String(sym)) && !(QLatin1String(sym) == QLatin1String("C") && qb::AtomSym(i).startsWith(QLatin1String("Cl"))))
            ++n;
    return n;
}

// A chain laid along +X: the molecule turned about Z so that atom `from` to atom `to` points
// along +X.
std::vector<AtomLine> AlongX(const std::vector<Z>& z, int from, int to)
{
    std::vector<AtomLine> lines = Lines(z);
    const AtomLine a = lines[static_cast<size_t>(from - 1)], b = lines[static_cast<size_t>(to - 1)];
    const double t = -std::atan2(b.y - a.y, b.x - a.x);
    for (AtomLine& l : lines) {
        const double x = l.x - a.x, y = l.y - a.y;
        l.x = x * std::cos(t) - y * std::sin(t);
        l.y = x * std::sin(t) + y * std::cos(t);
    }
    return lines;
}

// 1-butanol numbered from the methyl end: C1 C2 C3 C4 O, then the hydrogens and O's lone pairs.
std::vector<Z> ButanolChain()
{
    std::vector<Z> z = {{"C"}, {"C", 1, 1.53}, {"C", 2, 1.53, 1, 111}, {"C", 3, 1.53, 2, 111, 1, 180},
                        {"O", 4, 1.43, 3, 109.5, 2, 180}};
    for (double phi : {60.0, 180.0, -60.0}) z.push_back({"H", 1, 1.09, 2, 109.5, 3, phi});
    for (double phi : {120.0, -120.0}) z.push_back({"H", 2, 1.09, 1, 109.5, 3, phi});
    for (double phi : {120.0, -120.0}) z.push_back({"H", 3, 1.09, 4, 109.5, 2, phi});
    for (double phi : {120.0, -120.0}) z.push_back({"H", 4, 1.09, 5, 109.5, 3, phi});
    z.push_back({"H", 5, 0.96, 4, 109.5, 3, 180});
    for (double phi : {60.0, -60.0}) z.push_back({"lp", 5, 0.88, 4, 109.5, 3, phi});
    return z;
}

class TwoMolecules : public LoadingWorld {
protected:
    static void Run(const char* item)
    {
        qb::Form1()->MenuItem(QString::fromLatin1(item))->trigger();
        Settle();
    }
    // Water as A and methane as B.
    void LoadWaterAndMethane()
    {
        WriteStructure(QStringLiteral("C:\\work\\water.sxs"), Water(), QStringLiteral("water"));
        WriteStructure(QStringLiteral("C:\\work\\methane.sxs"), Methane(), QStringLiteral("methane"));
        LoadByMenu(QStringLiteral("C:\\work\\water.sxs"));
        LoadByMenu(QStringLiteral("C:\\work\\methane.sxs"));
        ASSERT_EQ(qb::NumMols, 2);
        ASSERT_EQ(qb::AtomSym(1), "O");
        ASSERT_EQ(qb::AtomSym(qb::FirstAtomB), "C");
    }
    // The docking's answers: no reorientation, the beginner's note, the four contact atoms (and the
    // attached atoms asked for), no reorientation before linking.
    static void DockAnswers(const std::vector<int>& picks)
    {
        Choose(1);
        if (qb::BeginnerMode == qb::Yea) OK();
        for (int p : picks) Answer(QString::number(p));
        Choose(1);
    }
    static double Target(int a, int b)
    {
        double t = 0;
        qb::MaxBondDist(a, b, t);
        return t + qb::VdwBound + 0.005;
    }
    void TearDown() override
    {
        qb::UpdateCmdStack(-1, QString());
        LoadingWorld::TearDown();
    }
};

// ---- Docking

struct DockCase {
    const char* name;
    std::vector<int> picks;  // answers in the order asked (atom numbers of the loaded pair)
    int a1, a2, b3, b4;      // the contact atoms
    bool atomsInLine;        // one-atom contacts: the contact atoms themselves lie on a line along X
};

class DockTable : public TwoMolecules, public ::testing::WithParamInterface<DockCase> {};

TEST_P(DockTable, BMovesRigidlyOntoTheContactAtTheTargetDistance)
{
    const DockCase& c = GetParam();
    LoadWaterAndMethane();
    const std::vector<V> before = geom::Coords();
    DockAnswers(c.picks);
    qb::UpdateCmdStack(1, QStringLiteral("DOCK"));
    qb::DockStr();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(qb::CurCmd, "DOCK");
    EXPECT_EQ(qb::DockAtoms(1), c.a1);
    EXPECT_EQ(qb::DockAtoms(4), c.b4);
    EXPECT_EQ(qb::DockType, "T");
    geom::ExpectRigid(before, geom::Range(1, qb::LastAtomA));
    geom::ExpectRigid(before, geom::Range(qb::FirstAtomB, qb::LastAtomB));
    // The contact atoms at the target distance, B to the right; one-atom contacts differ only in X.
    if (c.atomsInLine) {
        EXPECT_NEAR(qb::AtomY(c.b3), qb::AtomY(c.a1), 1e-9);
        EXPECT_NEAR(qb::AtomZ(c.b3), qb::AtomZ(c.a1), 1e-9);
    }
    EXPECT_GT(qb::AtomX(c.b3), qb::AtomX(c.a1));
    EXPECT_NEAR(Dist(c.a1, c.b3), Target(c.a1, c.b3), 0.0005);
    // The two contact points (bond midpoints) too lie on one line parallel to X.
    const V ma = Mid(c.a1, c.a2), mb = Mid(c.b3, c.b4);
    EXPECT_NEAR(mb.y, ma.y, 1e-9);
    EXPECT_NEAR(mb.z, ma.z, 1e-9);
    EXPECT_GT(mb.x, ma.x);
}

INSTANTIATE_TEST_SUITE_P(Contacts, DockTable,
                         ::testing::Values(
                             // H of water on H of methane, each picked twice (one partner: no
                             // attached-atom question).
                             DockCase{"AtomOnAtom", {2, 2, 5, 5}, 2, 2, 5, 5, true},
                             // The O-H bond of water on a C-H bond of methane; O has partners
                             // enough for the attached-atom question, C too.
                             DockCase{"BondOnBond", {1, 2, 3, 4, 5, 6}, 1, 2, 4, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TwoMolecules, AfterABondDockTheStandardOrientationLaysABondAlongX)
{
    LoadWaterAndMethane();
    DockAnswers({1, 2, 3, 4, 5, 6});
    qb::UpdateCmdStack(1, QStringLiteral("DOCK"));
    qb::DockStr();
    qb::UpdateCmdStack(0, QStringLiteral("DOCK"));
    EXPECT_EQ(qb::DockType, "T");
    int a = 5;
    qb::OrientOnAxes(a, 4, 0, 0);
    const V c = At(4), h = At(5);
    EXPECT_NEAR(c.y, h.y, 1e-9);
    EXPECT_NEAR(c.z, h.z, 1e-9);
    EXPECT_GT(c.x, h.x);
}

TEST_F(TwoMolecules, AContactOutOfReachEndsAtTheStepCapWithBothMoleculesBack)
{
    WriteStructure(QStringLiteral("C:\\work\\butanol.sxs"), AlongX(ButanolChain(), 1, 4), QStringLiteral("butanol"));
    WriteStructure(QStringLiteral("C:\\work\\methane.sxs"), Methane(), QStringLiteral("methane"));
    LoadByMenu(QStringLiteral("C:\\work\\butanol.sxs"));
    LoadByMenu(QStringLiteral("C:\\work\\methane.sxs"));
    ASSERT_EQ(qb::NumMols, 2);
    // Two atoms of A far apart as its "bond": an H of C1 and the O.
    int h1 = 0, o = 0;
    for (int i = 1; i <= qb::LastAtomA; ++i) {
        if (qb::AtomSym(i) == QLatin1String("O")) o = i;
        if (!h1 && qb::AtomSym(i) == QLatin1String("H") && Dist(i, 1) < 1.2) h1 = i;
    }
    ASSERT_GT(Dist(h1, o) / 2, Target(h1, qb::FirstAtomB + 1));
    const std::vector<V> before = geom::Coords();
    Choose(1);
    if (qb::BeginnerMode == qb::Yea) OK();
    for (int p : {h1, o, qb::FirstAtomB + 1, qb::FirstAtomB + 1}) Answer(QString::number(p));
    QString told;
    Do([&] { told = qb::Prompt(1); });
    OK();
    qb::UpdateCmdStack(1, QStringLiteral("DOCK"));
    qb::DockStr();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(told, "The contact distance was not reached.");
    for (int i = 3; i <= 6; ++i) EXPECT_EQ(qb::DockAtoms(i), 0) << i;
    geom::ExpectInPlace(before, {}, 1e-9);
    EXPECT_EQ(qb::DockType, "T");
}

// The docking keeps the pair at a size a click can hit: the picks are made at the scale the user
// had, each picked atom marked as a measuring pick is, and the docked pair ends one step above the
// largest size that shows both molecules whole.
TEST_F(TwoMolecules, TheDockingMarksItsPicksAndKeepsThePairAtAClickableSize)
{
    LoadWaterAndMethane();
    qtest::WatchShownPicture();
    // The user's display: the zoom mode on and no automatic fit at each redisplay (option S off).
    qb::DispMode(0) = QStringLiteral("Zoom");
    qb::AutoSize = qb::Nay;
    const int before = qb::CurrentZoomFactor();
    auto seen = std::make_shared<std::vector<int>>();
    Choose(1);
    if (qb::BeginnerMode == qb::Yea) OK();
    Answer(QStringLiteral("2"));
    Do([seen] { seen->push_back(qb::CurrentZoomFactor()); seen->push_back(qtest::PickMarkPixels(2)); });
    Answer(QStringLiteral("2"));
    Answer(QString::number(qb::FirstAtomB + 1));
    Do([seen] { seen->push_back(qtest::PickMarkPixels(qb::FirstAtomB + 1)); });
    Answer(QString::number(qb::FirstAtomB + 1));
    Do([seen] {
        seen->push_back(qb::CurrentZoomFactor());
        seen->push_back(qb::FactorHolding(qb::MolName(3)));
    });
    Choose(1);
    qb::UpdateCmdStack(1, QStringLiteral("DOCK"));
    qb::DockStr();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(seen->size(), 5u);
    EXPECT_EQ((*seen)[0], before) << "the picks are made at the user's scale";
    EXPECT_GT((*seen)[1], 0) << "atom 1 of A marked";
    EXPECT_GT((*seen)[2], 0) << "atom 3 of B marked";
    EXPECT_EQ((*seen)[3], (*seen)[4] + 1) << "the docked pair fills the picture, one step to spare";
    EXPECT_LT((*seen)[3], 8);
    EXPECT_EQ(qb::DispMode(0), QStringLiteral("Zoom"));
}

TEST_F(TwoMolecules, DockTwoStructuresLinksThemIntoOne)
{
    LoadWaterAndMethane();
    DockAnswers({2, 2, 5, 5});
    Run("mnuMovDock");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(qb::NumMols, 1);
    EXPECT_EQ(qb::NumAtoms, 8);
    EXPECT_EQ(qb::LastAtomA, 8);
    EXPECT_EQ(qb::LastAtomB, 0);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(qb::DockAtoms(i), 0) << i;
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_EQ(qb::MenusOn, 1);
}

TEST_F(TwoMolecules, AlterDockDistanceWithOneStructureAndExit)
{
    WriteStructure(QStringLiteral("C:\\work\\methane.sxs"), Methane(), QStringLiteral("methane"));
    LoadByMenu(QStringLiteral("C:\\work\\methane.sxs"));
    const std::vector<V> before = geom::Coords();
    QString line1, during;
    int depth = -1;
    Do([&] {
        line1 = qb::Prompt(1);
        during = qb::CurCmd;
        depth = qb::CmdDepth;
    });
    Choose(2);  // "Exit"
    Run("mnuMovDockA");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(line1, "There is only one logical structure in memory.");
    EXPECT_NE(during, "DOCK");
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_EQ(qb::MenusOn, 1);
    geom::ExpectInPlace(before);
}

TEST_F(TwoMolecules, AlterDockDistanceDocksLinksAndAsksForATransitionState)
{
    LoadWaterAndMethane();
    const std::vector<V> before = geom::Coords();
    const int lastA = qb::LastAtomA, firstB = qb::FirstAtomB, lastB = qb::LastAtomB;
    const double contact = Target(2, 5);
    Choose(1);  // "OK"
    // The docking's answers, the pair looked at once docked, before the link renumbers it.
    std::vector<V> docked;
    Choose(1);
    if (qb::BeginnerMode == qb::Yea) OK();
    for (int p : {2, 2, 5, 5}) Answer(QString::number(p));
    Do([&] { docked = geom::Coords(); });
    Choose(1);
    QString linked;
    Do([&] { linked = qb::Prompt(1); });
    Choose(1);  // "No": no reorientation
    QString ts;
    Do([&] { ts = qb::Prompt(1); });
    Choose(2);  // "Yes": a transition-state complex
    // The adjust-dock-distance window opens and asks for its two sites.
    const int carbon = qb::FirstAtomB;
    Answer(QStringLiteral("1"));
    Answer(QString::number(carbon));
    Run("mnuMovDockA");
    EXPECT_EQ(linked, "The molecules have been linked into one logical structure.");
    EXPECT_EQ(ts, "Are you trying to create a transition state complex?");
    EXPECT_EQ(qb::NumMols, 1);
    // Docked: each molecule moved as a whole, the picked hydrogens at the contact distance with B
    // to the right of A, in line along X.
    ASSERT_EQ(docked.size(), before.size());
    for (const auto& [first, last] : {std::pair{1, lastA}, std::pair{firstB, lastB}})
        for (int a = first; a <= last; ++a)
            for (int b = a + 1; b <= last; ++b)
                EXPECT_NEAR(Dist(docked[a - 1], docked[b - 1]), Dist(before[a - 1], before[b - 1]), 1e-9) << a << "-" << b;
    const V h2 = docked[1], h5 = docked[4];
    EXPECT_NEAR(Dist(h2, h5), contact, 0.0005);
    EXPECT_GT(h5.x, h2.x);
    EXPECT_NEAR(h5.y, h2.y, 1e-9);
    EXPECT_NEAR(h5.z, h2.z, 1e-9);
    EXPECT_DOUBLE_EQ(qb::ContactK, 4 * qb::EngScale);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(qb::DockAtoms(i), 0) << i;
    qb::DockDistPanel* panel = qb::DockPanelWindow();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(qb::CurCmd, "DOCKA");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    panel->Exit();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(qb::ContactK, 40 * qb::EngScale);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

TEST_F(TwoMolecules, StopAfterTheLinkLeavesTheCommandStackAsItWas)
{
    LoadWaterAndMethane();
    const int depth = qb::CmdDepth;
    const double contact = qb::ContactK;
    Choose(1);  // "OK"
    DockAnswers({2, 2, 5, 5});
    Choose(3);  // "Stop"
    Run("mnuMovDockA");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(qb::NumMols, 1);
    EXPECT_EQ(qb::CmdDepth, depth);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_EQ(qb::ContactK, contact);
    EXPECT_EQ(qb::MenusOn, 1);
}


// ---- Linking

class Linking : public TwoMolecules {
protected:
    void LoadTwoMethanes()
    {
        WriteStructure(QStringLiteral("C:\\work\\methane.sxs"), Methane(), QStringLiteral("methane"));
        WriteStructure(QStringLiteral("C:\\work\\other.sxs"), Methane(), QStringLiteral("methane"));
        LoadByMenu(QStringLiteral("C:\\work\\methane.sxs"));
        LoadByMenu(QStringLiteral("C:\\work\\other.sxs"));
        ASSERT_EQ(qb::NumMols, 2);
        ASSERT_EQ(qb::NumAtoms, 10);
    }
};

TEST_F(Linking, TwoMethanesJoinedThroughASingleBondGiveEthane)
{
    LoadTwoMethanes();
    // Hydrogens of each as the disposable atoms, the carbons as the bonding atoms.
    Choose(1);  // no reorientation
    if (qb::BeginnerMode == qb::Yea) OK();
    for (int p : {2, 1, 7, 6}) Answer(QString::number(p));
    QString order;
    Do([&] { order = qb::Prompt(1) + "|" + qb::Prompt(3) + "|" + qb::Prompt(4) + "|" + qb::Prompt(5); });
    Choose(1);  // "1"
    Choose(1);  // "No": no reorientation at the end
    Run("mnuConstLkT");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(order, "Select the desired bond type, single, double, triple.|1|2|3");
    EXPECT_EQ(qb::NumMols, 1);
    ASSERT_EQ(qb::NumAtoms, 8);
    std::vector<int> carbons;
    for (int i = 1; i <= qb::NumAtoms; ++i)
        if (qb::AtomSym(i).startsWith(QLatin1Char('C'))) carbons.push_back(i);
    ASSERT_EQ(carbons.size(), 2u);
    const int c1 = carbons[0], c2 = carbons[1];
    // Two single-bonded sp3 carbons stand their covalent radii apart: .766 + .766 = 1.532.
    EXPECT_NEAR(Dist(c1, c2), 1.532, 1e-9);
    EXPECT_NEAR(qb::AtomY(c1), qb::AtomY(c2), 1e-9);
    EXPECT_NEAR(qb::AtomZ(c1), qb::AtomZ(c2), 1e-9);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(qb::DockAtoms(i), 0) << i;
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_EQ(qb::MenusOn, 1);
}

TEST_F(Linking, AnEarlyEndOrTooManyAtomsLeavesBothMoleculesWholeAndUnlinked)
{
    struct Case {
        const char* name;
        bool tooMany;
        std::vector<int> picks;
    };
    const Case cases[] = {{"zero pick", false, {2, 1, 0}}, {"too many atoms", true, {2, 1, 7, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qb::UpdateCmdStack(-1, QString());
        Run("mnuStrClr");
        LoadTwoMethanes();
        qb::TooManyAtoms = c.tooMany ? qb::Yea : qb::Nay;
        Choose(1);
        if (qb::BeginnerMode == qb::Yea) OK();
        for (int p : c.picks) Answer(QString::number(p));
        if (c.picks.size() == 4) {
            Choose(1);  // "1"
            Choose(1);  // "No"
        }
        Run("mnuConstLkT");
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        EXPECT_EQ(qb::NumMols, 2);
        EXPECT_EQ(qb::NumAtoms, 10);
        EXPECT_EQ(qb::LastAtomA, 5);
        EXPECT_EQ(CountSym(1, qb::LastAtomA, "H"), 4);
        EXPECT_EQ(CountSym(qb::FirstAtomB, qb::LastAtomB, "H"), 4);
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(qb::DockAtoms(i), 0) << i;
        EXPECT_TRUE(qb::CurCmd.isEmpty());
        qb::TooManyAtoms = qb::Nay;
    }
}

TEST_F(Linking, MakeOneLogicalStructureMergesWithoutMovingAtoms)
{
    WriteStructure(QStringLiteral("C:\\work\\methanol.sxs"), Methanol(), QStringLiteral("methanol"));
    WriteStructure(QStringLiteral("C:\\work\\water.sxs"), Water(), QStringLiteral("water"));
    LoadByMenu(QStringLiteral("C:\\work\\methanol.sxs"));
    LoadByMenu(QStringLiteral("C:\\work\\water.sxs"));
    ASSERT_EQ(qb::NumMols, 2);
    const int total = qb::NumAtoms;
    const QString fileA = qb::MolFile(1);
    Run("mnuConstLk");
    EXPECT_EQ(qb::NumMols, 1);
    EXPECT_EQ(qb::NumAtoms, total);
    EXPECT_EQ(qb::LastAtomA, total);
    EXPECT_EQ(qb::FirstAtomB, total + 1);
    EXPECT_EQ(qb::LastAtomB, 0);
    EXPECT_EQ(qb::MolFile(1), fileA);
    EXPECT_TRUE(qb::MolFile(2).isEmpty());
    EXPECT_EQ(Label1(), "Done");
    // Nothing to link with one molecule.
    Run("mnuConstLk");
    EXPECT_EQ(qb::NumMols, 1);
    EXPECT_EQ(qb::NumAtoms, total);
}

// An energy command that reaches the pre-minimisation check with both molecules named offers to
// link them into one cluster: "Yes" links them and the command goes on with the cluster as molecule
// A, its energy table built; "No" stops the command and leaves both molecules as they were.
TEST_F(Linking, ThePreMinimisationClusterQuestionLinksOnYes)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        LoadTwoMethanes();
        ASSERT_EQ(qb::Elaborated(3), qb::YeaStr);
        const int total = qb::NumAtoms;
        const double x = qb::AtomX(total);
        QString line2;
        Do([&] { line2 = Label2(); });
        Choose(yes ? 1 : 2);
        qb::UpdateCmdStack(1, QStringLiteral("MINMRB"));
        QString name = QStringLiteral("A_+_B");
        int mol = 0, first = 0, last = 0;
        const bool accepted = qb::PreMinCheckHere(name, mol, first, last, 1);
        qb::UpdateCmdStack(0, QString());
        EXPECT_EQ(line2, QStringLiteral("TWO structures are in memory.  Link them into a cluster and then proceed?"));
        EXPECT_EQ(qb::AtomX(total), x) << "no atom moves";
        // The verdict is returned; no stop request is left standing either way.
        EXPECT_EQ(accepted, yes);
        EXPECT_EQ(qb::StopReq, qb::StopRequest::Nay);
        if (yes) {
            EXPECT_EQ(qb::NumMols, 1);
            EXPECT_EQ(name, QStringLiteral("A"));
            EXPECT_EQ(mol, 1);
            EXPECT_EQ(first, 1);
            EXPECT_EQ(last, total);
            EXPECT_EQ(qb::MolEngReady(1), qb::Yea);
        } else {
            EXPECT_EQ(qb::NumMols, 2);
        }
        Run("mnuStrClr");
    }
}

// ---- Fragments

class Fragments : public TwoMolecules {
protected:
    void LoadButanol()
    {
        WriteStructure(QStringLiteral("C:\\work\\butanol.sxs"), AlongX(ButanolChain(), 1, 4), QStringLiteral("butanol"));
        LoadByMenu(QStringLiteral("C:\\work\\butanol.sxs"));
        ASSERT_EQ(qb::NumMols, 1);
        ASSERT_EQ(qb::NumAtoms, 17);
        for (int i = 1; i <= 4; ++i) ASSERT_EQ(qb::AtomSym(i), "C") << i;
    }
    // The atoms of a range: heavy atoms by symbol, and the count of H and lp.
    static QString Content(int first, int last)
    {
        QStringList heavy;
        int h = 0, lp = 0;
        for (int i = first; i <= last; ++i) {
            const QString s = qb::AtomSym(i);
            if (s.startsWith(QLatin1Char('H'))) ++h;
            else if (s.startsWith(QLatin1String("lp"))) ++lp;
            else heavy << s.left(1);
        }
        heavy.sort();
        return heavy.join(QLatin1Char(' ')) + QStringLiteral(" H%1 lp%2").arg(h).arg(lp);
    }
};

TEST_F(Fragments, CleavingButanolBetweenC2AndC3)
{
    LoadButanol();
    const double plane = (qb::AtomX(2) + qb::AtomX(3)) / 2;
    Choose(1);  // no reorientation
    Choose(2);  // "Cleave"
    ClickAtom(plane, qb::PicHalfH - 0.5);
    Choose(2);  // "Yes": the fragments are to be re-linked, they stay where they are
    Run("mnuConstDiv");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(qb::NumMols, 2);
    EXPECT_EQ(Content(1, qb::LastAtomA), "C C H5 lp0");
    EXPECT_EQ(Content(qb::FirstAtomB, qb::LastAtomB), "C C O H5 lp2");
    EXPECT_EQ(qb::LastAtomB, 17);
    EXPECT_EQ(qb::MolFile(1).toLower(), "c:\\work\\butanol_a.sxs");
    EXPECT_EQ(qb::MolFile(2).toLower(), "c:\\work\\butanol_b.sxs");
    EXPECT_TRUE(qb::FragMode.isEmpty());
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_EQ(qb::MenusOn, 1);
}

TEST_F(Fragments, ACleaveThatWouldMoveOneAtomIsRefusedAndLosesNothing)
{
    LoadButanol();
    const std::vector<V> before = geom::Coords();
    double right = qb::AtomX(1);
    for (int i = 1; i <= qb::NumAtoms; ++i) right = std::max(right, qb::AtomX(i));
    Choose(1);
    Choose(2);  // "Cleave"
    ClickAtom(right - 0.01, qb::PicHalfH - 0.5);
    QString told;
    Do([&] { told = qb::Prompt(1); });
    OK();
    Run("mnuConstDiv");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(told, "Each fragment needs at least two atoms.");
    EXPECT_EQ(qb::NumMols, 1);
    ASSERT_EQ(qb::NumAtoms, 17);
    geom::ExpectInPlace(before, {}, 1e-9);
    EXPECT_TRUE(qb::FragMode.isEmpty());
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

TEST_F(Fragments, SelectingTheClusterOfAClickedAtom)
{
    struct Case {
        const char* name;
        int how;  // answer label: 1 "Auto", 2 "Manual"
    };
    for (const Case& c : {Case{"Auto", 1}, Case{"Manual", 2}}) {
        SCOPED_TRACE(c.name);
        qb::UpdateCmdStack(-1, QString());
        Run("mnuStrClr");
        LoadButanol();
        Choose(1);
        Choose(1);  // "Select"
        ClickAtom(qb::AtomX(3), qb::AtomY(3));
        QString asked;
        Do([&] { asked = qb::Prompt(1); });
        Choose(c.how);
        QString picking, told;
        if (c.how == 1) {
            Do([&] { told = qb::Prompt(1); });
            OK();
        }
        if (c.how == 2) {
            Do([&] { picking = qb::Prompt(1); });
            Answer("4");
            Answer("5");
            Answer("0");
            Choose(1);  // "Yes": the picking ends
        }
        if (c.how == 2) Choose(2);  // "Yes": keep the fragments where they are
        Run("mnuConstDiv");
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        EXPECT_EQ(asked, "Manually, or automatically, select each atom linked to C-3");
        if (c.how == 1) {
            // Every atom linked to C3: the whole molecule, which would leave A empty.
            EXPECT_EQ(told, "Each fragment needs at least two atoms.");
            EXPECT_EQ(qb::NumMols, 1);
            EXPECT_EQ(qb::NumAtoms, 17);
        } else {
            EXPECT_EQ(picking, "Identify contiguous atoms for the new structure, EXCEPT H, lp or le");
            ASSERT_EQ(qb::NumMols, 2);
            EXPECT_EQ(Content(1, qb::LastAtomA), "C C H5 lp0");
            EXPECT_EQ(Content(qb::FirstAtomB, qb::LastAtomB), "C C O H5 lp2");
        }
        EXPECT_TRUE(qb::FragMode.isEmpty());
        EXPECT_TRUE(qb::CurCmd.isEmpty());
    }
}

TEST_F(Fragments, AutoOnMethanolsOxygenSplitsALinkedMethanolAndWater)
{
    WriteStructure(QStringLiteral("C:\\work\\methanol.sxs"), Methanol(), QStringLiteral("methanol"));
    WriteStructure(QStringLiteral("C:\\work\\water.sxs"), Water(), QStringLiteral("water"));
    LoadByMenu(QStringLiteral("C:\\work\\water.sxs"));
    LoadByMenu(QStringLiteral("C:\\work\\methanol.sxs"));
    ASSERT_EQ(qb::NumMols, 2);
    const QString methanol = Content(qb::FirstAtomB, qb::LastAtomB);
    // Fragmenting two molecules is refused until they are one logical structure.
    QString refused;
    Do([&] { refused = qb::Prompt(1); });
    OK();
    Run("mnuConstDiv");
    EXPECT_EQ(refused, "There can only be one logical structure in memory.");
    EXPECT_EQ(qb::NumMols, 2);

    Run("mnuConstLk");
    ASSERT_EQ(qb::NumMols, 1);
    // Methanol's oxygen: the one bonded to the carbon (the link renumbers the atoms).
    int o = 0;
    for (int i = 1; i <= qb::NumAtoms; ++i)
        if (qb::AtomSym(i).startsWith(QLatin1Char('O')))
            for (int s = 1; s <= qb::MaxLig && qb::Ligand(i, s) != 0; ++s)
                if (qb::AtomSym(qb::Ligand(i, s)).startsWith(QLatin1Char('C'))) o = i;
    ASSERT_GT(o, 0);
    Choose(1);
    Choose(1);  // "Select"
    ClickAtom(qb::AtomX(o), qb::AtomY(o));
    Choose(1);  // "Auto"
    Choose(2);  // "Yes"
    Run("mnuConstDiv");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(qb::NumMols, 2);
    EXPECT_EQ(Content(qb::FirstAtomB, qb::LastAtomB), methanol);
    EXPECT_EQ(Content(1, qb::LastAtomA), "O H2 lp0");
}

// After the click the I/O BOX holds the atom's own line ("3 C    TBO -  3.982 ..."), which the program
// wrote: O K takes the highlighted answer "Auto", it does not refuse that line as a typed answer.
TEST_F(Fragments, OKAfterTheClickTakesTheHighlightedAnswerNotTheAtomsLine)
{
    LoadButanol();
    Choose(1);
    Choose(1);  // "Select"
    ClickAtom(qb::AtomX(3), qb::AtomY(3));
    QString told;
    OK();  // "Auto", as highlighted
    Do([&] { told = qb::Prompt(1); });
    OK();
    Run("mnuConstDiv");
    const QString after = qb::CtlText(qb::IOCtl::Text2);
    EXPECT_FALSE(after.contains(QStringLiteral("is not an answer here"))) << after.toStdString();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    // Every atom linked to C3 is the whole molecule: "Auto" was taken, and the split refused.
    EXPECT_EQ(told, "Each fragment needs at least two atoms.");
    EXPECT_EQ(qb::NumAtoms, 17);
    EXPECT_TRUE(qb::FragMode.isEmpty());
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

TEST_F(Fragments, AClickOnNoAtomAsksForASuitableAtom)
{
    LoadButanol();
    Choose(1);
    Choose(1);  // "Select"
    ClickAtom(qb::PicHalfW - 0.5, qb::PicHalfH - 0.5);
    QString status;
    Do([&] { status = Label1(); });
    Choose(1);  // "Exit"
    Run("mnuConstDiv");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(status, "No atom has been selected.  Left-Click on a suitable atom.");
    EXPECT_EQ(qb::NumMols, 1);
    EXPECT_EQ(qb::NumAtoms, 17);
    EXPECT_TRUE(qb::FragMode.isEmpty());
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_EQ(qb::MenusOn, 1);
}

// ---- Enantiomers

double Chirality()
{
    int c = 0, f = 0, cl = 0, br = 0;
    for (int i = 1; i <= qb::NumAtoms; ++i) {
        const QString s = qb::AtomSym(i);
        if (s.startsWith(QLatin1String("Cl"))) cl = i;
        else if (s.startsWith(QLatin1String("Br"))) br = i;
        else if (s.startsWith(QLatin1Char('F'))) f = i;
        else if (s.startsWith(QLatin1Char('C'))) c = i;
    }
    const V o = At(c), a = At(f), b = At(cl), d = At(br);
    const V u{a.x - o.x, a.y - o.y, a.z - o.z}, v{b.x - o.x, b.y - o.y, b.z - o.z}, w{d.x - o.x, d.y - o.y, d.z - o.z};
    return u.x * (v.y * w.z - v.z * w.y) + u.y * (v.z * w.x - v.x * w.z) + u.z * (v.x * w.y - v.y * w.x);
}

TEST_F(TwoMolecules, EnantiomerizeMirrorsAndTheMirrorImageIsSaved)
{
    const std::vector<AtomLine> chfclbr = {{0, 0, 0, "C"},
                                           {0, 0, 1.35, "F"},
                                           {1.6027, 0, -0.5667, "Cl"},
                                           {-0.9145, 1.5840, -0.6467, "Br"},
                                           {-0.5138, -0.8900, -0.3633, "H"}};
    WriteStructure(QStringLiteral("C:\\work\\chfclbr.sxs"), chfclbr, QStringLiteral("chfclbr"));
    LoadByMenu(QStringLiteral("C:\\work\\chfclbr.sxs"));
    ASSERT_EQ(qb::NumAtoms, 5);
    const double before = Chirality();
    ASSERT_GT(std::fabs(before), 0.5);
    Run("mnuConstEnan");
    EXPECT_LT(Chirality() * before, 0);
    EXPECT_EQ(qb::MolChanged(1), 1);
    Answer(QStringLiteral("C:\\work\\mirror.sxs"));
    Run("mnuStrSavas");
    Run("mnuStrClr");
    ASSERT_EQ(qb::NumAtoms, 0);
    LoadByMenu(QStringLiteral("C:\\work\\mirror.sxs"));
    ASSERT_EQ(qb::NumAtoms, 5);
    EXPECT_LT(Chirality() * before, 0);
}

// ---- The reorientation question that opens docking, template linking and fragmenting

// "Yes" shows the movement panel and the command goes on to its first pick once the panel is
// closed; "Stop" ends the command there with every atom where it was and the menus back on.
TEST_F(TwoMolecules, TheOpeningReorientationQuestionOfferYesAndStop)
{
    struct Case {
        const char* command;
        bool pair;            // water and methane loaded, else butanol alone
        const char* stopLine; // the second line of the question
        const char* nextLine; // the first line asked after the panel closed
    };
    const Case cases[] = {
        {"mnuMovDock", true, "Abort the exercise, leave the structures unchanged, by clicking Stop",
         "Left- or Right-Click on, or enter the number of, the first atom, Atom 1, of Molecule A"},
        {"mnuConstLkT", true, "Abort the exercise, leave the structures unchanged, by clicking Stop",
         "Left- or Right-Click on, or enter the number of, the disposable atom of Molecule A"},
        {"mnuConstDiv", false, "To terminate/end click <STOP>",
         "Either cleave the molecule along a vertical plane, or select the"},
    };
    qb::BeginnerMode = qb::Nay;
    for (const Case& c : cases) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::string(c.command) + (yes ? " Yes" : " Stop"));
            qb::UpdateCmdStack(-1, QString());
            Run("mnuStrClr");
            if (c.pair) {
                LoadWaterAndMethane();
            } else {
                WriteStructure(QStringLiteral("C:\\work\\butanol.sxs"), AlongX(ButanolChain(), 1, 4), QStringLiteral("butanol"));
                LoadByMenu(QStringLiteral("C:\\work\\butanol.sxs"));
            }
            if (qb::QbForm5* open = qb::Form5()) open->ExitClick();
            Settle();
            const int mols = qb::NumMols, atoms = qb::NumAtoms;
            const std::vector<V> before = geom::Coords();
            auto asked = std::make_shared<QStringList>();
            Do([asked] { *asked << qb::Prompt(1) + "|" + qb::Prompt(2) + "|" + qb::Prompt(3) + "|" + qb::Prompt(4) + "|" + qb::Prompt(5); });
            Choose(yes ? 2 : 3);
            // The panel, once shown, is seen and closed as the user would close it.
            const MovementPanelCloser panel;
            if (yes) {
                Do([asked] { *asked << qb::Prompt(1); });
                Answer(c.pair ? QStringLiteral("0") : QStringLiteral("Exit"));
            }
            Run(c.command);
            const QStringList shown = panel.seen();
            EXPECT_EQ(plat::PendingScriptedActions(), 0);
            ASSERT_GE(asked->size(), 1u);
            EXPECT_EQ(asked->at(0), QStringLiteral("Move the molecule into a better orientation?|") + c.stopLine + "|No|Yes|Stop");
            if (yes) {
                EXPECT_EQ(shown, QStringList{QStringLiteral("shown")}) << "the movement panel was shown";
                ASSERT_EQ(asked->size(), 2);
                EXPECT_EQ(asked->at(1), c.nextLine);
            } else {
                EXPECT_TRUE(shown.isEmpty()) << "no movement panel";
                EXPECT_EQ(asked->size(), 1) << "nothing more is asked";
                geom::ExpectInPlace(before);
            }
            EXPECT_EQ(qb::Form5(), nullptr);
            EXPECT_EQ(qb::NumMols, mols);
            EXPECT_EQ(qb::NumAtoms, atoms);
            EXPECT_TRUE(qb::CurCmd.isEmpty());
            EXPECT_EQ(qb::MenusOn, 1);
        }
    }
}

// Two methyl templates joined through a double bond give ethylene, two methylene templates through
// a triple bond acetylene, one hydrogen of each given up. The bond shortens by powers of the bond
// step b = 0.96545037: b^4 = 0.868800 for a double bond, b^7 = 0.781825 for a triple one, so the
// two carbons (covalent radii .766 + .766 = 1.532) are placed 1.532 x 0.868800 = 1.33100 and
// 1.532 x 0.781825 = 1.19776 apart. A double bond closes with the dihedral check and its pivot
// advice and then shows the movement panel; a triple bond asks the reorientation question, whose
// "Yes" shows the panel too.
TEST_F(Linking, JoiningThroughADoubleOrTripleBond)
{
    struct Case {
        const char* order;
        std::vector<AtomLine> part;  // each template
        double length;
        const char* closing;  // the closing prompt's first two lines and its answers
    };
    const Case cases[] = {
        {"2", {{0, 0, 0, "C"}, {1.09, 0, 0, "H"}, {-0.545, 0.944, 0, "H"}, {-0.545, -0.944, 0, "H"}}, 1.33100, "Check the dihedrals to ensure that they are suitable.|"
                       "Click on the PIVOT button, then click a bonding atom, to set the rotation axis.  Click {OK}|INFO"},
        {"3", {{0, 0, 0, "C"}, {1.09, 0, 0, "H"}, {-1.09, 0, 0, "H"}}, 1.19776, "Move the molecule into a better orientation?||No|Yes"},
    };
    qb::BeginnerMode = qb::Nay;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        qb::UpdateCmdStack(-1, QString());
        Run("mnuStrClr");
        WriteStructure(QStringLiteral("C:\\work\\first.sxs"), c.part, QStringLiteral("first"));
        WriteStructure(QStringLiteral("C:\\work\\second.sxs"), c.part, QStringLiteral("second"));
        LoadByMenu(QStringLiteral("C:\\work\\first.sxs"));
        LoadByMenu(QStringLiteral("C:\\work\\second.sxs"));
        const int size = static_cast<int>(c.part.size());
        ASSERT_EQ(qb::NumMols, 2);
        ASSERT_EQ(qb::NumAtoms, 2 * size);
        if (qb::QbForm5* open = qb::Form5()) open->ExitClick();
        Settle();
        Choose(1);  // no reorientation first
        for (int p : {2, 1, size + 2, size + 1}) Answer(QString::number(p));
        Choose(QString::fromLatin1(c.order).toInt());
        auto closing = std::make_shared<QString>();
        Do([closing] {
            *closing = qb::Prompt(1) + "|" + qb::Prompt(2);
            for (int k = 3; k <= 5 && !qb::Prompt(k).isEmpty(); ++k) *closing += "|" + qb::Prompt(k);
        });
        if (QLatin1String(c.order) == QLatin1String("2"))
            OK();
        else
            Choose(2);  // "Yes"
        const MovementPanelCloser panel;
        Run("mnuConstLkT");
        const QStringList shown = panel.seen();
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        EXPECT_EQ(*closing, QString::fromLatin1(c.closing));
        EXPECT_EQ(shown, QStringList{QStringLiteral("shown")}) << "the movement panel was shown at the close";
        EXPECT_EQ(qb::Form5(), nullptr);
        EXPECT_EQ(qb::NumMols, 1);
        ASSERT_EQ(qb::NumAtoms, 2 * size - 2);
        std::vector<int> carbons;
        for (int i = 1; i <= qb::NumAtoms; ++i)
            if (qb::AtomSym(i).startsWith(QLatin1Char('C'))) carbons.push_back(i);
        ASSERT_EQ(carbons.size(), 2u);
        const int c1 = carbons[0], c2 = carbons[1];
        EXPECT_NEAR(Dist(c1, c2), c.length, 1e-4);
        EXPECT_NEAR(qb::AtomY(c1), qb::AtomY(c2), 1e-9);
        EXPECT_NEAR(qb::AtomZ(c1), qb::AtomZ(c2), 1e-9);
        bool bonded = false;
        for (int s = 1; s <= qb::MaxLig; ++s) bonded = bonded || qb::Ligand(c1, s) == c2;
        EXPECT_TRUE(bonded) << "the analysis bonds the two carbons";
        EXPECT_TRUE(qb::CurCmd.isEmpty());
        EXPECT_EQ(qb::MenusOn, 1);
    }
}

} // namespace
