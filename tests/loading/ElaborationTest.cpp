// Valence elaboration of molecules a chemist draws without their lone pairs (or without their
// hydrogens), loaded through the Structure menu with the atom data file the program installs:
// what each centre gets, where it goes, and what the run leaves behind (an elaborated molecule,
// an empty report, the energies asked for once). The Construction menu item runs the same way
// through the real window with scripted answers.
#include "harness/Geometry.h"
#include "loading/LoadingWorld.h"
#include "loading/ZLines.h"

#include "analysis/AnalysisFixture.h"
#include "bonding/BondingFixture.h"

#include "analysis/Analyse.h"
#include "analysis/Charges.h"
#include "analysis/PiStatus.h"
#include "analysis/Measure.h"
#include "display/Redisplay.h"
#include "construct/ConstructState.h"
#include "construct/Elaborate.h"
#include "model/Globals.h"
#include "ui/AtomicTable.h"
#include "model/Hooks.h"
#include "dialogue/DialogueState.h"
#include "dialogue/CommandStack.h"
#include "dialogue/NumberHelpers.h"
#include "platform/ScriptedAnswers.h"
#include "platform/Text.h"
#include "app/ErrorReport.h"
#include "app/QbForm1.h"

#include <QAction>
#include <QCoreApplication>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

using namespace loadtest;
using bondtest::P3;
using bondtest::Z;

namespace {

constexpr double kPi = 3.14159265358979323846;


// Three hydrogens of a methyl group on atom c, staggered about the bond to b.
void Methyl(std::vector<Z>& z, int c, int b, int ref)
{
    z.push_back({"H", c, 1.09, b, 109.5, ref, 180});
    z.push_back({"H", c, 1.09, b, 109.5, ref, 60});
    z.push_back({"H", c, 1.09, b, 109.5, ref, -60});
}

std::vector<AtomLine> EthanolZ() { return Lines(antest::Ethanol(false)); }

std::vector<AtomLine> DimethylEther()
{
    std::vector<Z> z = {{"C"}, {"O", 1, 1.41}, {"C", 2, 1.41, 1, 111.7}};
    Methyl(z, 1, 2, 3);
    Methyl(z, 3, 2, 1);
    return Lines(z);
}

std::vector<AtomLine> Dimethylamine()
{
    std::vector<Z> z = {{"C"}, {"N", 1, 1.46}, {"C", 2, 1.46, 1, 112.0}, {"H", 2, 1.01, 1, 109.5, 3, 120}};
    Methyl(z, 1, 2, 3);
    Methyl(z, 3, 2, 1);
    return Lines(z);
}

std::vector<AtomLine> Acetone()
{
    std::vector<Z> z = {{"C"}, {"O", 1, 1.21}, {"C", 1, 1.51, 2, 121.5}, {"C", 1, 1.51, 2, 121.5, 3, 180}};
    Methyl(z, 3, 1, 2);
    Methyl(z, 4, 1, 2);
    return Lines(z);
}

std::vector<AtomLine> Acetonitrile()
{
    std::vector<Z> z = {{"C"}, {"C", 1, 1.46}, {"N", 2, 1.16, 1, 180}};
    z.push_back({"H", 1, 1.09, 2, 109.5});
    z.push_back({"H", 1, 1.09, 2, 109.5, 4, 120});
    z.push_back({"H", 1, 1.09, 2, 109.5, 4, -120});
    return Lines(z);
}

std::vector<AtomLine> ElaborationPyridine()
{
    std::vector<Z> z = {{"N"},
                        {"C", 1, 1.338},
                        {"C", 2, 1.394, 1, 123.8},
                        {"C", 3, 1.392, 2, 118.5, 1, 0},
                        {"C", 4, 1.392, 3, 118.6, 2, 0},
                        {"C", 5, 1.394, 4, 118.5, 3, 0},
                        {"H", 2, 1.08, 1, 180 - 123.8 / 2, 6, 180},
                        {"H", 3, 1.08, 2, 180 - 118.5 / 2, 1, 180},
                        {"H", 4, 1.08, 3, 180 - 118.6 / 2, 2, 180},
                        {"H", 5, 1.08, 4, 180 - 118.5 / 2, 3, 180},
                        {"H", 6, 1.08, 5, 180 - 123.8 / 2, 4, 180}};
    return Lines(z);
}

std::vector<AtomLine> Ammonium()
{
    const double a = 1.03 / std::sqrt(3.0);
    return {{0, 0, 0, "N"}, {a, a, a, "H"}, {-a, -a, a, "H"}, {-a, a, -a, "H"}, {a, -a, -a, "H"}};
}

std::vector<AtomLine> Chloromethane()
{
    std::vector<Z> z = {{"C"}, {"Cl", 1, 1.78}};
    z.push_back({"H", 1, 1.09, 2, 108.5});
    z.push_back({"H", 1, 1.09, 2, 108.5, 3, 120});
    z.push_back({"H", 1, 1.09, 2, 108.5, 3, -120});
    return Lines(z);
}

std::vector<AtomLine> EthaneSkeleton() { return {{0, 0, 0, "C"}, {1.53, 0, 0, "C"}}; }

std::vector<AtomLine> WaterZ() { return Lines({{"O"}, {"H", 1, 0.96}, {"H", 1, 0.96, 2, 104.5}}); }

// Six carbons zig-zagging in the XY plane with 109.5 degree angles.
std::vector<AtomLine> FlatChain()
{
    std::vector<AtomLine> out;
    const double half = 109.5 / 2 * kPi / 180;
    for (int k = 0; k < 6; ++k)
        out.push_back({1.53 * std::sin(half) * k, (k % 2) * 1.53 * std::cos(half), 0, "C"});
    return out;
}

// A case's name as a test name: letters and digits kept, anything else "_".
std::string TestName(std::string n)
{
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

int ElaborationCount(const char* sym)
{
    int n = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a) n += qb::AtomSym(a) == QLatin1String(sym);
    return n;
}

// New atoms of kind sym on the centres of element el.
int CountOn(const char* sym, const char* el)
{
    int n = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        if (qb::AtomSym(a) == QLatin1String(sym) && qb::AtomSym(qb::Ligand(a, 1)).startsWith(QLatin1String(el))) ++n;
    return n;
}

double Angle(int a, int c, int b)
{
    const double ux = qb::AtomX(a) - qb::AtomX(c), uy = qb::AtomY(a) - qb::AtomY(c), uz = qb::AtomZ(a) - qb::AtomZ(c);
    const double vx = qb::AtomX(b) - qb::AtomX(c), vy = qb::AtomY(b) - qb::AtomY(c), vz = qb::AtomZ(b) - qb::AtomZ(c);
    const double d = std::sqrt(ux * ux + uy * uy + uz * uz) * std::sqrt(vx * vx + vy * vy + vz * vz);
    return std::acos(std::clamp((ux * vx + uy * vy + uz * vz) / d, -1.0, 1.0)) * 180 / kPi;
}

int First(const char* sym)
{
    for (int a = 1; a <= qb::NumAtoms; ++a)
        if (qb::AtomSym(a).startsWith(QLatin1String(sym))) return a;
    return 0;
}

// The distance of atom p from the plane through a, b, c.
double OffPlane(int p, int a, int b, int c)
{
    const P3 A{qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)}, B{qb::AtomX(b), qb::AtomY(b), qb::AtomZ(b)},
        C{qb::AtomX(c), qb::AtomY(c), qb::AtomZ(c)}, Pp{qb::AtomX(p), qb::AtomY(p), qb::AtomZ(p)};
    const P3 n = bondtest::Unit(bondtest::Cross(bondtest::Sub(B, A), bondtest::Sub(C, A)));
    const P3 d = bondtest::Sub(Pp, A);
    return std::abs(n.x * d.x + n.y * d.y + n.z * d.z);
}

class Elaboration : public LoadingWorld {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        energyCalls_.clear();
        // The energies are still reached through the force field's own routine.
        auto real = qb::HooksSt().MolPairEnergies;
        qb::HooksSt().MolPairEnergies = [this, real](int slot) {
            energyCalls_.push_back(slot);
            if (real) real(slot);
        };
    }
    void Load(const std::vector<AtomLine>& atoms)
    {
        WriteStructure("C:\\work\\mol.sxs", atoms, "mol");
        LoadByMenu("C:\\work\\mol.sxs");
        ASSERT_EQ(qb::NumMols, 1);
    }
    std::vector<int> energyCalls_;
};

struct Case {
    const char* name;
    std::function<std::vector<AtomLine>()> atoms;
    const char* mode;
    std::map<std::string, int> added;  // "lp@O" -> count of lp on O centres; "H" -> all H
    std::function<void(int originalCount, const std::vector<AtomLine>& before)> check;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"ethanol", EthanolZ, "Corva", {{"lp@O", 2}, {"lp@C", 0}, {"lp", 2}}, {}},
        {"dimethyl ether", DimethylEther, "Corva", {{"lp@O", 2}, {"lp", 2}}, {}},
        {"dimethylamine", Dimethylamine, "Corva", {{"lp@N", 1}, {"lp", 1}, {"H", 0}}, {}},
        {"acetone", Acetone, "Corva", {{"lp@O", 2}, {"lp", 2}},
         [](int, const std::vector<AtomLine>&) {
             // Both lone pairs lie in the plane of the carbonyl group.
             const int o = First("O");
             const int c = qb::Ligand(o, 1);
             std::vector<int> heavy;
             for (int p : geom::Partners(c))
                 if (p != o && qb::AtomSym(p).startsWith('C')) heavy.push_back(p);
             ASSERT_EQ(heavy.size(), 2u);
             for (int p : geom::Partners(o)) {
                 if (qb::AtomSym(p) != QLatin1String("lp")) continue;
                 const double d = OffPlane(p, c, heavy[0], heavy[1]);
                 const double len = qb::AtomDist(o, p);
                 EXPECT_LT(std::asin(std::min(1.0, d / len)) * 180 / kPi, 1.0);
             }
         }},
        {"acetonitrile", Acetonitrile, "Corva", {{"lp@N", 1}, {"lp", 1}},
         [](int, const std::vector<AtomLine>&) {
             const int n = First("N");
             int c = 0, lp = 0;
             for (int p : geom::Partners(n)) {
                 if (qb::AtomSym(p) == QLatin1String("lp")) lp = p;
                 else c = p;
             }
             ASSERT_NE(lp, 0);
             EXPECT_NEAR(Angle(c, n, lp), 180.0, 1.0);
         }},
        {"pyridine", ElaborationPyridine, "Corva", {{"lp@N", 1}, {"lp", 1}, {"H", 0}},
         [](int, const std::vector<AtomLine>&) {
             const int n = First("N");
             std::vector<int> ring;
             int lp = 0;
             for (int p : geom::Partners(n)) {
                 if (qb::AtomSym(p) == QLatin1String("lp")) lp = p;
                 else ring.push_back(p);
             }
             ASSERT_EQ(ring.size(), 2u);
             ASSERT_NE(lp, 0);
             EXPECT_LT(OffPlane(lp, n, ring[0], ring[1]), 0.01);
         }},
        {"ammonium", Ammonium, "Corva", {{"lp", 0}, {"H", 0}},
         [](int, const std::vector<AtomLine>&) {
             const int n = First("N");
             EXPECT_EQ(geom::Partners(n).size(), 4u);
             int bonds = 0, weak = 0, intSum = 0, q = 0;
             double orders = 0;
             qb::AtomValence(n, bonds, orders, weak, intSum);
             qb::FormalCharge(n, orders, q);
             EXPECT_EQ(q, 1);
         }},
        {"chloromethane", Chloromethane, "Corva", {{"lp@Cl", 3}, {"lp", 3}}, {}},
        {"chloromethane, MMX", Chloromethane, "MMX", {{"lp", 0}}, {}},
        {"ethane skeleton", EthaneSkeleton, "Corva", {{"H", 6}, {"lp", 0}},
         [](int, const std::vector<AtomLine>&) {
             for (int c = 1; c <= qb::NumAtoms; ++c) {
                 if (!qb::AtomSym(c).startsWith('C')) continue;
                 const std::vector<int> p = geom::Partners(c);
                 ASSERT_EQ(p.size(), 4u);
                 for (size_t i = 0; i < p.size(); ++i)
                     for (size_t j = i + 1; j < p.size(); ++j)
                         EXPECT_NEAR(Angle(p[i], c, p[j]), 109.47, 1.0) << c << ": " << p[i] << "-" << p[j];
             }
         }},
        {"water", WaterZ, "Corva", {{"lp@O", 2}, {"lp", 2}}, {}},
        {"flat zig-zag chain", FlatChain, "Corva", {{"H", 14}},
         [](int count, const std::vector<AtomLine>& before) {
             // Nothing turns the chain to compute the positions: its atoms keep their places
             // relative to each other (the picture may re-centre the whole structure).
             ASSERT_EQ(qb::AtomSym(1), QStringLiteral("C"));
             const double sx = qb::AtomX(1) - before[0].x, sy = qb::AtomY(1) - before[0].y, sz = qb::AtomZ(1) - before[0].z;
             for (int k = 0; k < count; ++k) {
                 const AtomLine& b = before[static_cast<size_t>(k)];
                 EXPECT_NEAR(qb::AtomX(k + 1) - sx, b.x, 1e-9) << "atom " << k + 1;
                 EXPECT_NEAR(qb::AtomY(k + 1) - sy, b.y, 1e-9) << "atom " << k + 1;
                 EXPECT_NEAR(qb::AtomZ(k + 1) - sz, b.z, 1e-9) << "atom " << k + 1;
             }
             for (int h = 1; h <= qb::NumAtoms; ++h) {
                 if (qb::AtomSym(h) != QLatin1String("H")) continue;
                 const int c = qb::Ligand(h, 1);
                 for (int p : geom::Partners(c))
                     if (p != h) {
                         EXPECT_GE(Angle(h, c, p), 100.0) << h << " on " << c;
                     }
             }
         }},
    };
    return cases;
}

class ElaborationTable : public Elaboration, public ::testing::WithParamInterface<size_t> {};

TEST_P(ElaborationTable, EachCentreGetsWhatItLacks)
{
    {
        const Case& k = Cases()[GetParam()];
        SCOPED_TRACE(k.name);
        const std::vector<AtomLine> before = k.atoms();
        Load(before);
        const int original = qb::NumAtoms;
        // The positions as loaded (in the model's units), to compare with afterwards.
        std::vector<AtomLine> loaded;
        for (int a = 1; a <= original; ++a) loaded.push_back({qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a), ""});
        std::map<std::string, int> startCounts = {{"H", ElaborationCount("H")}, {"lp", ElaborationCount("lp")}};
        energyCalls_.clear();
        QString mode = QString::fromLatin1(k.mode), scope = QStringLiteral("all"), molecule = QStringLiteral("A");
        // Any report box is confirmed, so the run never waits on the test.
        for (int i = 0; i < 3; ++i) OK();
        qb::ElabAtoms(mode, scope, molecule);
        plat::ClearScriptedActions();
        for (const auto& [key, want] : k.added) {
            const auto at = key.find('@');
            const std::string sym = key.substr(0, at);
            int got = 0;
            if (at == std::string::npos) got = ElaborationCount(sym.c_str()) - startCounts[sym];
            else got = CountOn(sym.c_str(), key.substr(at + 1).c_str());
            EXPECT_EQ(got, want) << key;
        }
        // Every new atom is still bonded to its centre after the closing analysis.
        for (int a = original + 1; a <= qb::NumAtoms; ++a) {
            const int c = qb::Ligand(a, 1);
            ASSERT_NE(c, 0) << "new atom " << a;
            const std::vector<int> p = geom::Partners(c);
            EXPECT_NE(std::find(p.begin(), p.end(), a), p.end()) << "new atom " << a;
        }
        if (k.check) k.check(original, loaded);
        if (std::string(k.mode) == "MMX") {
            EXPECT_NE(qb::Elaborated(1), qb::YeaStr);
            EXPECT_TRUE(energyCalls_.empty());
        } else {
            EXPECT_TRUE(scope.isEmpty()) << scope.toStdString();
            EXPECT_EQ(qb::Elaborated(1), qb::YeaStr);
            EXPECT_FALSE(qb::AlertMsg.contains("This structure is valence incomplete.")) << qb::AlertMsg.toStdString();
            EXPECT_EQ(energyCalls_, std::vector<int>{1});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ElaborationTable, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return TestName(Cases()[info.param].name); });

} // namespace

namespace {

// A prompt as the user sees it: both lines and the answer labels.
QString ElaborationShown()
{
    return qb::Prompt(1) + "|" + qb::Prompt(2) + "|" + qb::Prompt(3) + "|" + qb::Prompt(4) + "|" + qb::Prompt(5);
}

void RunMenuItem()
{
    qb::Form1()->MenuItem(QStringLiteral("mnuConstHlp"))->trigger();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A chosen atom with fewer than three partners is first reviewed for its pi status: the present
// status and symbol (each the first answer) are kept and the outcome confirmed.
void KeepStatus()
{
    plat::QueueLabelClick(1);
    plat::QueueOK();
    plat::QueueLabelClick(1);
    plat::QueueOK();
    plat::QueueOK();
}

// Answers each new atom's question with the next symbol and the scope question that follows with
// "none"; runs the menu item and returns the prompts those answers met.
QStringList RunChosenAtom(const QStringList& symbols)
{
    auto asked = std::make_shared<QStringList>();
    for (const QString& sym : symbols) {
        plat::QueueCall([asked] { *asked << ElaborationShown(); });
        plat::QueueAnswer(sym);
    }
    plat::QueueCall([asked] { *asked << qb::Prompt(1); });
    plat::QueueAnswer(QStringLiteral("none"));
    RunMenuItem();
    return *asked;
}

TEST_F(Elaboration, MenuItemAsksModeAndScopeThenCompletesTheMolecule)
{
    Load(Lines(antest::Ethanol(false)));
    const int o = First("O");
    QStringList asked;
    Do([&] { asked << ElaborationShown(); });
    Choose(1);  // "Corva"
    Do([&] { asked << ElaborationShown(); });
    Answer("all");
    RunMenuItem();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], "Normal/default, Corvane, mode puts lone pairs on ALL heteroatoms. Others mimic MM2/MMX|"
                        "Select the mode to be used for atomic valence elaboration.|Corva|MMX|");
    EXPECT_EQ(asked[1], "Identify the scope of the atom elaboration exercise.|"
                        "none - ends the routine, all - add all Hs and lps only, select - manually add atom types.|"
                        "all|none|Select");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(CountOn("lp", "O"), 2);
    EXPECT_EQ(geom::Partners(First("O")).size(), 4u);
    (void)o;
    EXPECT_EQ(qb::Elaborated(1), qb::YeaStr);
    EXPECT_EQ(energyCalls_, std::vector<int>{1});
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
}

TEST_F(Elaboration, ScopeNoneEndsTheRunWithNothingAdded)
{
    Load(Lines(antest::Ethanol(false)));
    const int before = qb::NumAtoms;
    Choose(1);
    Answer("none");
    RunMenuItem();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(qb::NumAtoms, before);
    EXPECT_TRUE(energyCalls_.empty());
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
}

TEST_F(Elaboration, TheChosenMoleculeOfTwoIsCompletedAndTheOtherKeepsItsAtoms)
{
    Load(Lines(antest::Ethanol(false)));
    std::vector<AtomLine> water = WaterZ();
    for (AtomLine& a : water) a.x += 6;
    WriteStructure("C:\\work\\water.sxs", water, "water");
    LoadByMenu("C:\\work\\water.sxs");
    ASSERT_EQ(qb::NumMols, 2) << Label1().toStdString() << "/" << Label2().toStdString() << " pending " << plat::PendingScriptedActions();
    const int lastA = qb::LastAtomA;
    std::vector<double> aCoords;
    for (int a = 1; a <= lastA; ++a) aCoords.insert(aCoords.end(), {qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
    QString whichAsked;
    Choose(1);
    Answer("all");
    Do([&] { whichAsked = qb::Prompt(1); });
    Choose(2);  // "B"
    RunMenuItem();
    EXPECT_EQ(whichAsked, "Select molecule A, or B");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(qb::NumMols, 2);
    EXPECT_EQ(qb::LastAtomA, lastA);
    EXPECT_EQ(qb::FirstAtomB, lastA + 1);
    for (int a = 1; a <= lastA; ++a) {
        EXPECT_EQ(qb::AtomX(a), aCoords[static_cast<size_t>(3 * (a - 1))]) << a;
        EXPECT_EQ(qb::AtomZ(a), aCoords[static_cast<size_t>(3 * (a - 1) + 2)]) << a;
    }
    int lpB = 0;
    for (int a = qb::FirstAtomB; a <= qb::LastAtomB; ++a) lpB += qb::AtomSym(a) == QLatin1String("lp");
    EXPECT_EQ(lpB, 2);
    EXPECT_EQ(qb::LastAtomB - qb::FirstAtomB + 1, 5);
    EXPECT_EQ(CountOn("lp", "O"), 2) << "ethanol's oxygen is left as it was";

    // Then A, which must grow past B's place: B moves out of its way and comes back whole.
    std::vector<double> bCoords;
    for (int a = qb::FirstAtomB; a <= qb::LastAtomB; ++a)
        bCoords.insert(bCoords.end(), {qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
    Choose(1);
    Answer("all");
    Choose(1);  // "A"
    RunMenuItem();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(qb::NumMols, 2);
    EXPECT_EQ(qb::LastAtomA, lastA + 2);
    EXPECT_EQ(qb::FirstAtomB, lastA + 3);
    ASSERT_EQ(qb::LastAtomB - qb::FirstAtomB + 1, 5);
    for (int k = 0; k < 5; ++k) {
        const int a = qb::FirstAtomB + k;
        EXPECT_EQ(qb::AtomX(a), bCoords[static_cast<size_t>(3 * k)]) << a;
        EXPECT_EQ(qb::AtomY(a), bCoords[static_cast<size_t>(3 * k + 1)]) << a;
    }
    EXPECT_EQ(CountOn("lp", "O"), 4);
}

// The atom to elaborate is answered by a click on it as well as by its number: the click leaves
// the number and the symbol in the box (" 1 C"), which reads as atom 1 as every answer does.
class ElaborationPick : public Elaboration, public ::testing::WithParamInterface<bool> {};

TEST_P(ElaborationPick, AClickedAtomIsTheAtomToElaborate)
{
    const bool clicked = GetParam();
    // Butane's carbon skeleton: atom 1 a methyl carbon without its hydrogens.
    Load(Lines({{"C"}, {"C", 1, 1.53}, {"C", 2, 1.53, 1, 112}, {"C", 3, 1.53, 2, 112, 1, 180}}));
    const int before = qb::NumAtoms;
    Choose(1);
    Answer("Select");
    if (clicked) {
        ClickAtom(qb::AtomX(1), qb::AtomY(1));
        OK();
    } else {
        Answer("1");
    }
    KeepStatus();
    const QStringList asked = RunChosenAtom({"H", "H"});
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(asked.size(), 3) << asked.join("\n").toStdString();
    EXPECT_TRUE(asked[0].startsWith("Adding a new atom to C- 1! Identify the new atom's type.")) << asked[0].toStdString();
    EXPECT_EQ(asked[2], "Identify the scope of the atom elaboration exercise.");
    EXPECT_EQ(qb::NumAtoms, before + 3) << "the methyl's three hydrogens";
    EXPECT_EQ(geom::Partners(1).size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(TypedOrClicked, ElaborationPick, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "clicked" : "typed"; });

TEST_F(Elaboration, OneChosenAtomAsksForEachNewAtomThenForTheNextAtom)
{
    Load(Lines(antest::Ethanol(false)));
    const int o = First("O");
    Choose(1);
    Answer("Select");
    Answer(QString::number(o));
    KeepStatus();
    const QStringList asked = RunChosenAtom({"lp", "LP"});
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(asked.size(), 3);
    const QString q = "Adding a new atom to O-" + plat::Str(o) +
                      "! Identify the new atom's type.|Enter an atom type and then press {ENTER}, OR select from the "
                      "AtomTable.  TETRA|C|N|O";
    EXPECT_EQ(asked[0], q);
    EXPECT_EQ(asked[1], q);
    EXPECT_EQ(asked[2], "Identify the scope of the atom elaboration exercise.");
    EXPECT_EQ(CountOn("lp", "O"), 2);
}

// The atomic table stands beside the element question: a click on a cell answers it without O K,
// and a typed symbol the atom data do not know gets "No data" and the question again.
TEST_F(Elaboration, TheAtomicTableAnswersTheElementQuestion)
{
    Load(Lines(antest::Ethanol(false)));
    const int o = First("O");
    Choose(1);
    Answer("Select");
    Answer(QString::number(o));
    KeepStatus();
    auto asked = std::make_shared<QStringList>();
    plat::QueueCall([asked] {
        *asked << ElaborationShown();
        ASSERT_NE(qb::Form11(), nullptr);
        QelbrixFixture::ClickWidget(qb::Form11()->Cell(QStringLiteral("lp")));
    });
    plat::QueueCall([asked] { *asked << ElaborationShown(); });
    plat::QueueAnswer(QStringLiteral("Qq"));
    plat::QueueCall([asked] { *asked << ElaborationShown(); });
    plat::QueueAnswer(QStringLiteral("lp"));
    plat::QueueCall([asked] { *asked << qb::Prompt(1); });
    plat::QueueAnswer(QStringLiteral("none"));
    RunMenuItem();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(asked->size(), 4) << asked->join("\n").toStdString();
    EXPECT_TRUE(asked->at(1).startsWith("Adding a new atom to O-")) << "the click answered the first question";
    EXPECT_TRUE(asked->at(2).startsWith("No data|Enter an atom type")) << asked->at(2).toStdString();
    EXPECT_EQ(CountOn("lp", "O"), 2);
    EXPECT_EQ(qb::Form11(), nullptr) << "unloaded after the question";
}

} // namespace

namespace {

std::vector<AtomLine> BentWater(double angle) { return Lines({{"O"}, {"H", 1, 0.96}, {"H", 1, 0.96, 2, angle}}); }

// Runs an "all" elaboration in the default mode; the prompts shown are recorded (each confirmed).
QString RunAll(QStringList& shown)
{
    for (int i = 0; i < 3; ++i) {
        plat::QueueCall([&] { shown << ElaborationShown() + "|" + qb::IOHint; });
        plat::QueueOK();
    }
    QString mode = QStringLiteral("Corva"), scope = QStringLiteral("ALL"), molecule = QStringLiteral("A");
    qb::ElabAtoms(mode, scope, molecule);
    plat::ClearScriptedActions();
    return scope;
}

TEST_F(Elaboration, ANearlyStraightCentreIsLeftAlone)
{
    Load(BentWater(171.0));
    QStringList shown;
    EXPECT_TRUE(RunAll(shown).isEmpty());
    EXPECT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString();
    EXPECT_EQ(ElaborationCount("lp"), 0);
}

TEST_F(Elaboration, AFlattenedTetrahedralCentreIsReportedAndCompleted)
{
    // A tertiary carbon whose first two partners open to 118 degrees while the third stands well
    // out of their plane: it is listed and kept for repair, and still gets its hydrogen (it was
    // passed over, and its molecule called incomplete with nothing else missing).
    std::vector<Z> z = {{"C"}, {"C", 1, 1.53}, {"C", 1, 1.53, 2, 118.0}, {"C", 1, 1.53, 2, 100.0, 3, 105.0}};
    Methyl(z, 2, 1, 3);
    Methyl(z, 3, 1, 2);
    Methyl(z, 4, 1, 2);
    Load(Lines(z));
    ASSERT_EQ(qb::AtomSym(1), QStringLiteral("C"));
    QStringList shown;
    const QString report = RunAll(shown);
    EXPECT_EQ(report, "atom coord error (bond angle > 117) - C- 1,");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], "Atom coord errors found.|atom coord error (bond angle > 117) - C- 1,|INFO|||Review these "
                        "atoms.  Click {OK}");
    EXPECT_EQ(qb::FixSp3Atoms(1), 1);
    EXPECT_EQ(geom::Partners(1).size(), 4u);
    EXPECT_EQ(ElaborationCount("H"), 10);
}

} // namespace

namespace {

TEST_F(Elaboration, AChosenTrigonalCentreAsksForTheElementAndTheBond)
{
    // Ethylene without one of its hydrogens: the bare carbon is trigonal with two partners.
    std::vector<Z> z = antest::Ethylene(1.34);
    z.pop_back();
    Load(Lines(z));
    const int c = 2;
    ASSERT_EQ(qb::AtomSym(c).left(1), QStringLiteral("C"));
    ASSERT_EQ(geom::Partners(c).size(), 2u);
    const int before = qb::NumAtoms;
    QStringList asked;
    Choose(1);
    Answer("Select");
    Answer(QString::number(c));
    KeepStatus();
    Do([&] { asked << ElaborationShown(); });
    Answer("c");
    Do([&] { asked << qb::Prompt(1) + "|" + qb::Prompt(3) + "|" + qb::Prompt(4) + "|" + qb::Prompt(5); });
    Answer("1");
    Answer("none");
    RunMenuItem();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], "Adding a new atom to " + qb::AtomSym(c) + "- 2! Identify the new atom's type.|Enter an atom "
                        "type and then press {ENTER}, OR select from the AtomTable.  TRIG|C|N|O");
    EXPECT_EQ(asked[1], "Select a bond type for the new bond.|1|2|2#");
    // The typed symbol is taken as the element it names, in the plane of the centre's partners.
    ASSERT_EQ(qb::NumAtoms, before + 1);
    int added = 0;
    for (int p : geom::Partners(c))
        if (p > 1 && qb::AtomSym(p).startsWith('C')) added = p;
    ASSERT_NE(added, 0);
    EXPECT_NEAR(Angle(added, c, 1), 120.0, 2.0);
}

} // namespace

namespace {

// Three hydrogens around a nitrogen in one plane, 120 degrees apart: a flattened ammonia.
std::vector<AtomLine> FlatAmmonia()
{
    std::vector<AtomLine> out = {{0, 0, 0, "N"}};
    for (int k = 0; k < 3; ++k) out.push_back({1.01 * std::cos(2 * kPi * k / 3), 1.01 * std::sin(2 * kPi * k / 3), 0, "H"});
    return out;
}

// Dimethyl ether with its C-O-C angle opened to `angle` degrees, hydrogens staggered.
std::vector<AtomLine> WideEther(double angle)
{
    std::vector<Z> z = {{"C"}, {"O", 1, 1.41}, {"C", 2, 1.41, 1, angle}};
    Methyl(z, 1, 2, 3);
    Methyl(z, 3, 2, 1);
    return Lines(z);
}

// A tert-butyl cation: the central carbon flat among its three methyl groups.
std::vector<AtomLine> TertButylCation()
{
    std::vector<Z> z = {{"C"}, {"C", 1, 1.47}, {"C", 1, 1.47, 2, 120.0}, {"C", 1, 1.47, 2, 120.0, 3, 180}};
    for (int m = 2; m <= 4; ++m) Methyl(z, m, 1, m == 2 ? 3 : 2);
    return Lines(z);
}

struct ReportCase {
    const char* name;
    std::function<std::vector<AtomLine>()> atoms;
    QStringList boxes;                   // every box the run shows, in order
    std::map<std::string, int> added;    // new atoms by symbol
    bool complete;                       // the molecule ends elaborated
    std::function<void()> check;
};

class ElaborationReports : public Elaboration, public ::testing::WithParamInterface<size_t> {};

const std::vector<ReportCase>& ReportCases()
{
    static const std::vector<ReportCase> cases = {
        // A planar nitrogen with three partners is a "+" centre: its electron pair goes above and
        // below the plane as two lone electrons, and the flattened centre is named for review.
        {"flattened ammonia", FlatAmmonia,
         {"Planar sp3 atoms found.  planar sp3 atoms - N- 1,||INFO|||The N, atoms were processed. Review these "
          "atoms.  Click {OK}"},
         {{"le", 2}, {"lp", 0}, {"H", 0}},
         true,
         [] {
             ASSERT_EQ(qb::AtomSym(1), QStringLiteral("N"));
             std::vector<int> le, h;
             for (int p : geom::Partners(1)) (qb::AtomSym(p) == QLatin1String("le") ? le : h).push_back(p);
             ASSERT_EQ(le.size(), 2u);
             ASSERT_EQ(h.size(), 3u);
             EXPECT_NEAR(Angle(le[0], 1, le[1]), 180.0, 1.0);
             for (int e : le)
                 for (int x : h) EXPECT_NEAR(Angle(e, 1, x), 90.0, 1.0) << e << "-N-" << x;
         }},
        // An ether whose C-O-C angle is opened to 125 degrees: too wide for a tetrahedral pair, so
        // the oxygen is a "+" centre, never a bond-angle error: a lone pair in the plane, then
        // two lone electrons across it.
        {"dimethyl ether opened to 125 degrees", [] { return WideEther(125.0); },
         {"Planar sp3 atoms found.  planar sp3 atoms - O- 3,||INFO|||The O, atoms were processed. Review these "
          "atoms.  Click {OK}"},
         {{"lp", 1}, {"le", 2}, {"H", 0}},
         true,
         [] {
             const int o = First("O");
             std::vector<int> c, lp, le;
             for (int p : geom::Partners(o)) {
                 const QString& s = qb::AtomSym(p);
                 (s == QLatin1String("lp") ? lp : s == QLatin1String("le") ? le : c).push_back(p);
             }
             ASSERT_EQ(c.size(), 2u);
             ASSERT_EQ(lp.size(), 1u);
             ASSERT_EQ(le.size(), 2u);
             EXPECT_LT(OffPlane(lp[0], o, c[0], c[1]), 0.01);
             EXPECT_NEAR(Angle(lp[0], o, c[0]), Angle(lp[0], o, c[1]), 1.0);
             EXPECT_NEAR(Angle(le[0], o, le[1]), 180.0, 1.0);
             for (int e : le) EXPECT_NEAR(Angle(e, o, lp[0]), 90.0, 1.0);
         }},
        // A carbocation drawn flat: the analysis makes a planar carbon of the ordinary types
        // trigonal, so a carbon never gets the lone electrons of a planar centre. With three
        // single bonds it still lacks a fourth partner, and the molecule is not called complete.
        {"tert-butyl cation", TertButylCation, {}, {{"le", 0}, {"lp", 0}, {"H", 0}}, false, [] {
             const int c = 1;
             ASSERT_EQ(qb::AtomSym(c), QStringLiteral("C"));
             EXPECT_EQ(qb::PiStatus(c), 2);
             EXPECT_EQ(geom::Partners(c).size(), 3u);
         }},
    };
    return cases;
}

TEST_P(ElaborationReports, TheRunShowsWhatItFoundAndAddsWhatFits)
{
    const ReportCase& k = ReportCases()[GetParam()];
    SCOPED_TRACE(k.name);
    Load(k.atoms());
    const int original = qb::NumAtoms;
    std::map<std::string, int> start;
    for (const auto& [sym, n] : k.added) start[sym] = ElaborationCount(sym.c_str());
    QStringList boxes;
    Choose(1);  // "Corva"
    Answer("all");
    for (int i = 0; i < k.boxes.size(); ++i) {
        Do([&] { boxes << ElaborationShown() + "|" + qb::IOHint; });
        OK();
    }
    energyCalls_.clear();
    RunMenuItem();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(boxes, k.boxes);
    for (const auto& [sym, want] : k.added) EXPECT_EQ(ElaborationCount(sym.c_str()) - start[sym], want) << sym;
    for (int a = original + 1; a <= qb::NumAtoms; ++a) {
        const std::vector<int> p = geom::Partners(qb::Ligand(a, 1));
        EXPECT_NE(std::find(p.begin(), p.end(), a), p.end()) << "new atom " << a;
    }
    EXPECT_EQ(qb::Elaborated(1) == qb::YeaStr, k.complete);
    EXPECT_EQ(energyCalls_.size(), k.complete ? 1u : 0u);
    EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
    if (k.check) k.check();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ElaborationReports, ::testing::Range<size_t>(0, ReportCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return TestName(ReportCases()[info.param].name); });

} // namespace

namespace {

// Everything a run leaves in the model, written out exactly (coordinates to the last bit).
QStringList Snapshot()
{
    QStringList out;
    out << QStringLiteral("%1 %2 %3 %4 %5").arg(qb::NumAtoms).arg(qb::LastAtomA).arg(qb::FirstAtomB).arg(qb::LastAtomB).arg(qb::NumMols);
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        QString line = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 |")
                           .arg(qb::AtomSym(a))
                           .arg(qb::AtomType(a))
                           .arg(qb::PiStatus(a))
                           .arg(qb::PiSymbol(a))
                           .arg(qb::AtomX(a), 0, 'g', 17)
                           .arg(qb::AtomY(a), 0, 'g', 17)
                           .arg(qb::AtomZ(a), 0, 'g', 17);
        for (int s = 0; s <= qb::MaxLig; ++s) line += QLatin1Char(' ') + QString::number(qb::Ligand(a, s));
        out << line;
    }
    for (int m = 1; m <= 3; ++m) out << qb::Elaborated(m);
    out << qb::AlertMsg << qb::AlertMsg2;
    return out;
}

// The fixtures of the table above, then heavy-atom skeletons whose terminal atoms are extended
// pass after pass (beside a double bond, a triple bond, and a branch point).
std::vector<Case> PlainBesideFastCases()
{
    std::vector<Case> out = Cases();
    out.push_back({"propanal skeleton", [] { return Lines({{"C"}, {"C", 1, 1.52}, {"C", 2, 1.51, 1, 113.0}, {"O", 3, 1.21, 2, 124.0, 1, 180}}); }, "Corva", {}, {}});
    out.push_back({"acetonitrile skeleton", [] { return Lines({{"C"}, {"C", 1, 1.46}, {"N", 2, 1.16, 1, 180}}); }, "Corva", {}, {}});
    out.push_back({"neopentane skeleton", [] {
        return Lines({{"C"}, {"C", 1, 1.53}, {"C", 1, 1.53, 2, 109.47}, {"C", 1, 1.53, 2, 109.47, 3, 120},
                      {"C", 1, 1.53, 2, 109.47, 3, -120}});
    }, "Corva", {}, {}});
    return out;
}

class ElaborationPlainBesideFast : public Elaboration, public ::testing::WithParamInterface<size_t> {
protected:
    void TearDown() override
    {
        qb::ConstructSt().ElabReanalyseAlways = false;
        Elaboration::TearDown();
    }
};

// The run re-analyses after a centre it passes over only when something changed since the last
// analysis; re-analysing after every such centre, as written, leaves the same molecule.
TEST_P(ElaborationPlainBesideFast, OnlyNeedlessAnalysesAreSkipped)
{
    const Case k = PlainBesideFastCases()[GetParam()];
    SCOPED_TRACE(k.name);
    QStringList outcome[2], report[2];
    long draws[2] = {0, 0};
    int centres = 0;
    for (int fast = 0; fast < 2; ++fast) {
        qb::ClearMem(QStringLiteral("ReNew"));
        Load(k.atoms());
        centres = 0;
        for (int a = 1; a <= qb::NumAtoms; ++a) centres += qb::AtomType(a) >= 1 && qb::AtomType(a) <= qb::LastHLpType;
        qb::ConstructSt().ElabReanalyseAlways = fast == 0;
        for (int i = 0; i < 3; ++i) OK();
        const long before = qb::DrawCount();
        QString mode = QString::fromLatin1(k.mode), scope = QStringLiteral("all"), molecule = QStringLiteral("A");
        qb::ElabAtoms(mode, scope, molecule);
        plat::ClearScriptedActions();
        draws[fast] = qb::DrawCount() - before;
        report[fast] << scope;
        outcome[fast] = Snapshot();
    }
    EXPECT_EQ(outcome[1], outcome[0]);
    EXPECT_EQ(report[1], report[0]);
    // Each redraw goes with an analysis: with three centres or more, some pass over another.
    if (centres >= 3) EXPECT_LT(draws[1], draws[0]);
    else EXPECT_LE(draws[1], draws[0]);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ElaborationPlainBesideFast, ::testing::Range<size_t>(0, PlainBesideFastCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return TestName(PlainBesideFastCases()[info.param].name);
                         });

} // namespace
