// Construction > Change a Bond Length on small molecules loaded from files: the prompts of one
// change, the sides that move with the movable atom (chosen automatically or picked, by number or
// by a click), a ring bond, the caution at the edge of the length window, and a new bond made by
// minimisation.
#include "harness/MainWindowView.h"
#include "loading/EditWorld.h"

#include "analysis/AnalysisFixture.h"

#include "analysis/BondWindows.h"
#include "dialogue/CommandStack.h"
#include "model/Constants.h"
#include "model/Rounding.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "analysis/Measure.h"
#include "platform/ScriptedAnswers.h"
#include "platform/Text.h"

#include <cmath>
#include <algorithm>
#include <memory>
#include <set>

using namespace edittest;
using bondtest::Z;
using loadtest::Lines;

namespace {

struct AtomPos {
    double x, y, z;
};

std::vector<AtomPos> AtomPositions()
{
    std::vector<AtomPos> p(1);
    for (int a = 1; a <= qb::NumAtoms; ++a) p.push_back({qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
    return p;
}

// How far atom a has moved, measured from atom ref (the picture may re-centre the structure).
double Moved(const std::vector<AtomPos>& before, int a, int ref)
{
    const AtomPos& b = before[static_cast<size_t>(a)];
    const AtomPos& r = before[static_cast<size_t>(ref)];
    const double dx = (qb::AtomX(a) - qb::AtomX(ref)) - (b.x - r.x);
    const double dy = (qb::AtomY(a) - qb::AtomY(ref)) - (b.y - r.y);
    const double dz = (qb::AtomZ(a) - qb::AtomZ(ref)) - (b.z - r.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::set<int> WithHydrogens(std::set<int> heavy)
{
    std::set<int> all = heavy;
    for (int a : heavy)
        for (int p : Partners(a))
            if (qb::AtomSym(p) == QLatin1String("H")) all.insert(p);
    return all;
}

std::vector<Z> Propane()
{
    std::vector<Z> z = {{"C"}, {"C", 1, 1.53}, {"C", 2, 1.53, 1, 112}};
    for (double phi : {60.0, 180.0, -60.0}) z.push_back({"H", 1, 1.09, 2, 109.5, 3, phi});
    for (double phi : {120.0, -120.0}) z.push_back({"H", 2, 1.09, 1, 109.5, 3, phi});
    for (double phi : {60.0, 180.0, -60.0}) z.push_back({"H", 3, 1.09, 2, 109.5, 1, phi});
    return z;
}

std::vector<Z> Cyclohexane()
{
    std::vector<Z> z = {{"C"},
                        {"C", 1, 1.53},
                        {"C", 2, 1.53, 1, 111},
                        {"C", 3, 1.53, 2, 111, 1, 55},
                        {"C", 4, 1.53, 3, 111, 2, -55},
                        {"C", 5, 1.53, 4, 111, 3, 55}};
    return z;
}

class BondChange : public EditWorld {
protected:
    // The bond's two atoms, the single bond type, and the length typed.
    void Change(int fixed, int movable, const QString& length)
    {
        Record();
        Answer(QString::number(fixed));
        Record();
        Answer(QString::number(movable));
        Record();
        Choose(1);  // the present order, single
        Record();
        OK();  // the length window
        Record();
        Answer(length);
    }
    // The report and "No" to another change.
    void End()
    {
        Record();
        Choose(2);
    }
};

struct SideCase {
    const char* name;
    bool manual;
};

TEST_F(BondChange, EthaneTakesTheNewLengthWithEitherSideChoice)
{
    for (const SideCase c : {SideCase{"Auto", false}, SideCase{"Manual", true}}) {
        SCOPED_TRACE(c.name);
        Load(Lines(antest::Ethane(1.53)));
        const std::vector<AtomPos> before = AtomPositions();
        Change(1, 2, "1.60");
        Record();
        Choose(c.manual ? 2 : 1);
        // Manual: the movable carbon ends the side with its three hydrogens; nothing more is asked.
        End();
        Run("mnuConstBnd");
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        plat::ClearScriptedActions();
        const QStringList asked = Asked();
        asked_->clear();
        EXPECT_NEAR(Dist(1, 2), 1.60, 1e-9);
        // C2 and its hydrogens moved together, C1's stayed.
        for (int a = 3; a <= 5; ++a) EXPECT_NEAR(Moved(before, a, 1), 0.0, 1e-9) << a;
        for (int a = 6; a <= 8; ++a) EXPECT_NEAR(Moved(before, a, 1), Moved(before, 2, 1), 1e-9) << a;
        ASSERT_EQ(asked.size(), 7) << asked.join("\n").toStdString();
        EXPECT_EQ(asked[0], "Left- or Right-Click on, or enter the number of, the fixed, or the first atom.||||");
        EXPECT_TRUE(asked[1].contains("Left- or Right-Click on, or enter the number of, the movable, or the second atom."));
        EXPECT_EQ(asked[2], "Select the desired bond type (single/double/triple)||1|2|3");
        const double L = qb::PlainRefBondLen(1, 2, "1");
        EXPECT_TRUE(asked[3].startsWith("Bond Length is now - 1.53. The new mean bond length - 1.532|")) << asked[3].toStdString();
        EXPECT_TRUE(asked[3].contains("|The new maximum length - 1.644 (B.O. >= 0.5).   1.826 (B.O. <= 0.1).  "
                                      "The new minimum length - 1.428|"))
            << asked[3].toStdString();
        EXPECT_NEAR(L, 1.532, 5e-4);
        EXPECT_TRUE(asked[4].startsWith("Click {OK} to accept the default bond length, or enter a desired value.|"
                                        "Use a 'desired length' of zero for special energy-minimization-dependent tasks.|"))
            << asked[4].toStdString();
        EXPECT_EQ(asked[5], "Select the atoms to be moved along with the movable atom, or allow|"
                            "Corvane to auto-select these. Use auto-select cautiously for ring atoms.|Auto|Manual|");
        EXPECT_EQ(asked.last(), "Mean length - 1.532.  New length - 1.6.  Bond type - 1|Alter another bond's length?|Yes|No|")
            << asked.last().toStdString();
    }
}

struct PropanePick {
    const char* name;
    bool click;
};

TEST_F(BondChange, APickedSideMovesWithTheMovableAtom)
{
    for (const PropanePick c : {PropanePick{"typed", false}, PropanePick{"clicked", true}}) {
        SCOPED_TRACE(c.name);
        Load(Lines(Propane()));
        const std::vector<AtomPos> before = AtomPositions();
        Change(1, 2, "1.60");
        Choose(2);  // "Manual"
        if (c.click) {
            ClickAtom(qb::AtomX(3), qb::AtomY(3));
            OK();
        } else {
            Answer("3");
        }
        End();
        Run("mnuConstBnd");
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << Asked().join("\n").toStdString();
        plat::ClearScriptedActions();
        asked_->clear();
        EXPECT_NEAR(Dist(1, 2), 1.60, 1e-9);
        const std::set<int> side = {2, 3, 7, 8, 9, 10, 11};
        ASSERT_EQ(WithHydrogens({2, 3}), side);
        const double d = Moved(before, 2, 1);
        EXPECT_NEAR(d, 0.07, 1e-6);
        for (int a = 2; a <= qb::NumAtoms; ++a) EXPECT_NEAR(Moved(before, a, 1), side.count(a) ? d : 0.0, 1e-9) << a;
    }
}

TEST_F(BondChange, ARingBondMovesBothAtomsHalfTheChange)
{
    Load(Lines(Cyclohexane()));
    const std::vector<AtomPos> before = AtomPositions();
    const double was = Dist(1, 2);
    Change(1, 2, "1.60");
    End();
    Run("mnuConstBnd");
    EXPECT_EQ(plat::PendingScriptedActions(), 0) << Asked().join("\n").toStdString();
    EXPECT_NEAR(Dist(1, 2), 1.60, 1e-9);
    EXPECT_NEAR(Moved(before, 1, 4), (1.60 - was) / 2, 1e-9);
    EXPECT_NEAR(Moved(before, 2, 4), (1.60 - was) / 2, 1e-9);
    for (int a = 3; a <= 6; ++a) EXPECT_NEAR(Moved(before, a, 4), 0.0, 1e-9) << a;
    // No side question for a ring bond.
    for (const QString& s : Asked()) EXPECT_FALSE(s.contains("Auto|Manual")) << s.toStdString();
}

// The two atoms picked for the bond are marked on the screen, as a measuring pick is marked,
// while the bond type is asked.
TEST_F(BondChange, ThePickedAtomsAreMarked)
{
    Load(Lines(Cyclohexane()));
    qtest::WatchShownPicture();
    auto marks = std::make_shared<std::vector<int>>();
    Answer(QStringLiteral("1"));
    Answer(QStringLiteral("2"));
    Do([marks] { *marks = {qtest::PickMarkPixels(1), qtest::PickMarkPixels(2), qtest::PickMarkPixels(4)}; });
    Choose(1);
    OK();
    Answer(QStringLiteral("1.60"));
    End();
    Run("mnuConstBnd");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(marks->size(), 3u);
    EXPECT_GT((*marks)[0], 0) << "the fixed atom";
    EXPECT_GT((*marks)[1], 0) << "the movable atom";
    EXPECT_EQ((*marks)[2], 0) << "an atom not picked";
}

TEST_F(BondChange, TheCautionStartsJustAboveTheOrderHalfLength)
{
    for (int above = 0; above <= 1; ++above) {
        SCOPED_TRACE(above);
        Load(Lines(antest::Ethane(1.53)));
        double half = qb::PlainRefBondLen(1, 2, "1");
        qb::RoundTo(half, 3);
        half *= std::pow(qb::BondStepBase, -2.0);
        qb::RoundTo(half, 3);
        Change(1, 2, plat::NumberText(half + (above ? 0.001 : 0.0)));
        if (above) {
            Record();
            Choose(1);  // "Yes"
        }
        Choose(1);  // "Auto"
        End();
        Run("mnuConstBnd");
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << Asked().join("\n").toStdString();
        plat::ClearScriptedActions();
        const QStringList asked = Asked();
        asked_->clear();
        const QString caution = "Caution! The proposed length violates the length range for the desired basic bond type.|"
                                "Continue and give this bond the selected length?|Yes|No|";
        EXPECT_EQ(asked.contains(caution), above == 1);
        EXPECT_NEAR(Dist(1, 2), half + (above ? 0.001 : 0.0), 1e-9);
    }
}

TEST_F(BondChange, AnUnbondedPairIsOfferedASingleBondFirst)
{
    Load(Lines(Propane()));
    Record();
    Answer("4");
    Answer("10");
    Record();
    Choose(1);  // "Yes"
    Record();
    Answer("0");  // no bond type: the command ends
    Run("mnuConstBnd");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    const QStringList asked = Asked();
    ASSERT_EQ(asked.size(), 3) << asked.join("\n").toStdString();
    EXPECT_EQ(asked[1], "Unbonded atoms. Make the Bond?||Yes|No|");
    EXPECT_EQ(asked[2], "Select the desired bond type (single/double/triple)||1|2|3");
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

// A pair drawn closer than the shortest bond window of its atoms is alerted before anything is
// offered: "Yes" goes on to the bond types, from the highest order down; "No" ends the command
// with nothing more asked. Only atoms whose closest approach lies below the order-5 window can
// stand there: two molybdenum atoms, set between that approach and the window's short end.
TEST_F(BondChange, APairCloserThanEveryBondWindowIsAlertedFirst)
{
    const struct {
        const char* name;
        int choice;
        bool goesOn;
    } cases[] = {{"Yes", 1, true}, {"No", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked_->clear();
        Load({{0, 0, 0, "Mo"}, {2.2, 0, 0, "Mo"}});
        ASSERT_EQ(qb::NumAtoms, 2);
        double closest = 0, longest5 = 0, shortest5 = 0;
        qb::MinBondDist(1, 2, closest);
        qb::BondOrdBounds(5, 1, 2, longest5, shortest5);
        ASSERT_LT(closest, shortest5);
        qb::AtomX(2) = qb::AtomX(1) + (closest + shortest5) / 2;
        qb::AtomY(2) = qb::AtomY(1);
        qb::AtomZ(2) = qb::AtomZ(1);
        double d = 0, ref = 0, frac = 0;
        int order = 0;
        qb::BondOrdFromDist(1, 2, d, ref, frac, order);
        ASSERT_EQ(order, 6);
        const int fixed = 1, movable = 2;
        const std::vector<AtomPos> before = AtomPositions();
        Answer(QString::number(fixed));
        Answer(QString::number(movable));
        Record();
        Choose(c.choice);
        if (c.goesOn) {
            Record();
            Answer("0");  // no bond type: the command ends
        }
        Run("mnuConstBnd");
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        const QStringList asked = Asked();
        ASSERT_EQ(asked.size(), c.goesOn ? 2 : 1) << asked.join("\n").toStdString();
        EXPECT_EQ(asked[0], "Short bond alert. Adjust the Bond?||Yes|No|");
        if (c.goesOn)
            EXPECT_EQ(asked[1], "Select the desired bond type (single/double/triple)||5|4|3");
        EXPECT_TRUE(qb::CurCmd.isEmpty());
        for (int a = 2; a <= qb::NumAtoms; ++a)
            EXPECT_NEAR(Moved(before, a, 1), 0.0, 1e-9) << a;
    }
}

TEST_F(BondChange, TheSameAtomTwiceOrANumberBeyondTheStructureIsAskedAgain)
{
    Load(Lines(antest::Ethane(1.53)));
    Answer("1");
    Answer("1");
    Answer("42");
    Answer("0");
    Run("mnuConstBnd");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_NEAR(Dist(1, 2), 1.53, 1e-9);
    EXPECT_EQ(qb::MolChanged(1), 1);
}

} // namespace

namespace {

// n-Hexane coiled so that C1 and C6 stand about 3.1 A apart (no two hydrogens closer than
// 1.78 A), hydrogens 7-9 on C1 and 18-20 on C6.
std::vector<Z> CoiledHexane()
{
    std::vector<Z> z = {{"C"},
                        {"C", 1, 1.53},
                        {"C", 2, 1.53, 1, 111},
                        {"C", 3, 1.53, 2, 111, 1, 90},
                        {"C", 4, 1.53, 3, 111, 2, -60},
                        {"C", 5, 1.53, 4, 111, 3, 90}};
    for (double phi : {60.0, 180.0, -60.0}) z.push_back({"H", 1, 1.09, 2, 109.5, 3, phi});
    for (int k = 2; k <= 5; ++k)
        for (double phi : {120.0, -120.0}) z.push_back({"H", k, 1.09, k - 1, 109.5, k + 1, phi});
    for (double phi : {60.0, 180.0, -60.0}) z.push_back({"H", 6, 1.09, 5, 109.5, 4, phi});
    return z;
}

// What the bond by minimisation hands to the minimiser: the two atoms in the way erased, the
// tables compacted with every partner renumbered, C1 and C6 bonded, the bonds to be kept, and the
// command "MinMol" on top.
TEST_F(BondChange, ALengthOfZeroBondsThePairAndMinimisesWithTheBondsKept)
{
    Load(Lines(CoiledHexane()));
    ASSERT_EQ(qb::NumAtoms, 20);
    ASSERT_GT(Dist(1, 6), 2.0);
    Record();
    Answer("1");
    Answer("6");
    Record();
    Choose(1);  // "Yes": make the bond
    Choose(1);  // single
    OK();       // the length window
    Answer("0");
    Record();
    OK();  // the two atoms to delete
    Record();
    Answer("8");
    Record();
    Answer("19");
    struct Seen {
        int calls = 0, atoms = 0;
        QString cmd;
        bool keep = false;
        std::vector<std::vector<int>> partners;
        std::vector<QString> syms;
    };
    auto seen = std::make_shared<Seen>();
    auto real = qb::HooksSt().MinimizeMol;
    qb::HooksSt().MinimizeMol = [seen](double&) {
        ++seen->calls;
        seen->atoms = qb::NumAtoms;
        seen->cmd = qb::CurCmd;
        seen->keep = qb::KeepBonds == qb::Yea;
        seen->partners.assign(1, {});
        seen->syms.assign(1, QString());
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            seen->partners.push_back(Partners(a));
            seen->syms.push_back(qb::AtomSym(a));
        }
    };
    Run("mnuConstBnd");
    qb::HooksSt().MinimizeMol = real;
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    const QStringList asked = Asked();
    ASSERT_EQ(asked.size(), 5) << asked.join("\n").toStdString();
    EXPECT_EQ(asked[1], "Unbonded atoms. Make the Bond?||Yes|No|");
    EXPECT_TRUE(asked[2].startsWith("Delete the two atoms/lone pairs that will be replaced by the proposed new bond.|"))
        << asked[2].toStdString();
    EXPECT_EQ(asked[3], "Select an intervening atom/lone pair for deletion.||||");
    EXPECT_EQ(asked[4], "Select another intervening atom/lone pair for deletion.|then wait while the new bond is "
                        "established by the structure energy minimization routine.|||");
    ASSERT_EQ(seen->calls, 1);
    EXPECT_EQ(seen->cmd, "MinMol");
    EXPECT_TRUE(seen->keep);
    EXPECT_EQ(qb::KeepBonds, qb::Nay);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    // Cyclohexane's bond table: six carbons in a ring, each with two hydrogens of its own.
    ASSERT_EQ(seen->atoms, 18);
    for (int a = 1; a <= 18; ++a) {
        int c = 0, h = 0;
        for (int p : seen->partners[static_cast<size_t>(a)]) {
            ASSERT_TRUE(p >= 1 && p <= 18) << a;
            if (seen->syms[static_cast<size_t>(p)] == QLatin1String("H")) ++h;
            else ++c;
        }
        if (seen->syms[static_cast<size_t>(a)] == QLatin1String("C")) {
            EXPECT_EQ(c, 2) << a;
            EXPECT_EQ(h, 2) << a;
        } else {
            EXPECT_EQ(c, 1) << a;
            EXPECT_EQ(h, 0) << a;
        }
    }
    const std::vector<int>& one = seen->partners[1];
    EXPECT_NE(std::find(one.begin(), one.end(), 6), one.end()) << "C1 bonded to C6";
}

} // namespace

namespace {

// The bond by minimisation run for real: the coiled hexane closes into cyclohexane, C6H12, the
// new bond at a carbon-carbon length and every hydrogen still on a carbon of its own, as the
// analysis of the minimised coordinates finds them.
TEST_F(BondChange, ALengthOfZeroClosesCoiledHexaneIntoCyclohexane)
{
    Load(Lines(CoiledHexane()));
    ASSERT_EQ(qb::NumAtoms, 20);
    Answer("1");
    Answer("6");
    Choose(1);  // "Yes": make the bond
    Choose(1);  // single
    OK();       // the length window
    Answer("0");
    OK();  // the two atoms to delete
    Answer("8");
    Answer("19");
    Choose(2);  // no other bond to alter
    Run("mnuConstBnd");
    plat::ClearScriptedActions();
    ASSERT_EQ(qb::NumAtoms, 18);
    EXPECT_EQ(Count("C"), 6);
    EXPECT_EQ(Count("H"), 12);
    std::vector<int> carbons;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        if (qb::AtomSym(a) == QLatin1String("C")) carbons.push_back(a);
    for (int c : carbons) {
        int cc = 0, ch = 0;
        for (int p : Partners(c)) {
            if (qb::AtomSym(p) == QLatin1String("H")) {
                ++ch;
                EXPECT_NEAR(Dist(c, p), 1.09, 0.1) << c << "-" << p;
            } else {
                ++cc;
                EXPECT_NEAR(Dist(c, p), 1.53, 0.1) << c << "-" << p;
            }
        }
        EXPECT_EQ(cc, 2) << "carbon " << c;
        EXPECT_EQ(ch, 2) << "carbon " << c;
    }
    // Each hydrogen's nearest carbon is the one it is bonded to.
    for (int h = 1; h <= qb::NumAtoms; ++h) {
        if (qb::AtomSym(h) != QLatin1String("H")) continue;
        const std::vector<int> p = Partners(h);
        ASSERT_EQ(p.size(), 1u) << h;
        for (int c : carbons)
            if (c != p[0]) EXPECT_GT(Dist(h, c), Dist(h, p[0]) + 0.5) << h << " near " << c;
    }
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

} // namespace
