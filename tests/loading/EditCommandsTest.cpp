// The other editing commands on small molecules loaded from files: an atom's element changed (its
// groups moved to the new bond lengths), the structure review with its repairs, the carbon
// renumbering, and the Construction menu's own steps.
#include "platform/UiEvents.h"
#include "ui/AtomicTable.h"
#include "loading/EditWorld.h"

#include "analysis/AnalysisFixture.h"

#include "analysis/BondWindows.h"
#include "analysis/PartialBonds.h"
#include "app/QbForm1.h"
#include "construct/Construction.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "platform/ScriptedAnswers.h"

#include <QMenu>

#include <cmath>
#include <utility>
#include <vector>

using namespace edittest;
using bondtest::Z;
using loadtest::Lines;

namespace {

class EditCommands : public EditWorld {
protected:
    // Structure > Review with every offer taken; the prompts it showed.
    QStringList ReviewSayingYes()
    {
        qb::DelUnbonded = 0;
        qb::DelTooClose = 0;
        for (int i = 0; i < 4; ++i) {
            Record();
            Answer(QStringLiteral("Yes"));  // typed: "Yes" wherever the question offers it
        }
        Run("mnuStrRvw");
        plat::ClearScriptedActions();
        return Asked();
    }
};

std::vector<Z> Hexane()
{
    std::vector<Z> z = {{"C"}, {"C", 1, 1.53}, {"C", 2, 1.53, 1, 112}};
    for (int k = 4; k <= 6; ++k) z.push_back({"C", k - 1, 1.53, k - 2, 112, k - 3, 180});
    return z;
}

// Carbon 1 of benzene becomes a nitrogen (picked on the atomic table): it keeps its hydrogen,
// and its bonds take the nitrogen's lengths.
TEST_F(EditCommands, ABenzeneCarbonChangedToNitrogenKeepsItsHydrogen)
{
    Load(loadtest::Benzene());
    int c = 0;
    for (int a = 1; a <= qb::NumAtoms && c == 0; ++a)
        if (qb::AtomSym(a) == QLatin1String("C")) c = a;
    ASSERT_NE(c, 0);
    const double was = Dist(c, Partners(c)[0]);
    Record();
    Answer(QString::number(c));
    Record();
    Answer("Q");  // no such element
    Record();
    Do([] { plat::ClickWidget(qb::Form11()->Cell(QStringLiteral("N"))); });
    Record();
    Choose(1);  // "Auto"
    Answer("all");
    Answer("");  // no further atom
    Run("mnuConstAtm");
    EXPECT_EQ(plat::PendingScriptedActions(), 0) << Asked().join("\n").toStdString();
    plat::ClearScriptedActions();
    const QStringList asked = Asked();
    ASSERT_GE(asked.size(), 4) << asked.join("\n").toStdString();
    EXPECT_EQ(asked[0], "Left- or Right-Click on, or enter the number of, the atom to change.|"
                        "To terminate the routine, Click {OK} without making a selection.|||");
    EXPECT_EQ(asked[1], "Replace the selected atom - C- " + QString::number(c) + " - with what kind of new atom?||||");
    EXPECT_EQ(asked[2], "Replace the selected atom - C- " + QString::number(c) + " - with what kind of new atom?|No data|||");
    EXPECT_EQ(asked[3], "Select the other atoms be moved in concert, or let Corvane auto-select these.|"
                        "Use auto-select cautiously for ring atoms. Mode of atom selection to use?|Auto|Manual|");
    int n = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        if (qb::AtomSym(a) == QLatin1String("N")) n = a;
    ASSERT_NE(n, 0);
    int h = 0;
    std::vector<int> ring;
    for (int p : Partners(n)) {
        if (qb::AtomSym(p) == QLatin1String("H")) h = p;
        else if (qb::AtomSym(p).startsWith('C')) ring.push_back(p);
    }
    ASSERT_NE(h, 0) << "the nitrogen keeps its hydrogen";
    ASSERT_EQ(ring.size(), 2u);
    EXPECT_NEAR(Dist(n, h), qb::PlainRefBondLen(n, h, "1"), 0.01);
    EXPECT_NEAR(Dist(n, ring[0]), Dist(n, ring[1]), 1e-6);
    EXPECT_LT(Dist(n, ring[0]), was) << "a nitrogen's bonds are shorter than a carbon's";

    // Erasing that hydrogen and completing the molecule again gives pyridine: one lone pair on
    // the nitrogen, in the ring plane.
    Answer(QString::number(h));
    Answer("");
    Choose(1);  // "Yes"
    Run("mnuConstErasN");
    plat::ClearScriptedActions();
    n = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        if (qb::AtomSym(a) == QLatin1String("N")) n = a;
    ASSERT_NE(n, 0);
    int lp = 0;
    ring.clear();
    for (int p : Partners(n)) {
        if (qb::AtomSym(p) == QLatin1String("lp")) lp = p;
        else if (qb::AtomSym(p).startsWith('C')) ring.push_back(p);
    }
    EXPECT_EQ(Count("lp"), 1);
    EXPECT_EQ(Count("H"), 5);
    ASSERT_NE(lp, 0);
    ASSERT_EQ(ring.size(), 2u);
    const double ux = qb::AtomX(ring[0]) - qb::AtomX(n), uy = qb::AtomY(ring[0]) - qb::AtomY(n), uz = qb::AtomZ(ring[0]) - qb::AtomZ(n);
    const double vx = qb::AtomX(ring[1]) - qb::AtomX(n), vy = qb::AtomY(ring[1]) - qb::AtomY(n), vz = qb::AtomZ(ring[1]) - qb::AtomZ(n);
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    const double off = ((qb::AtomX(lp) - qb::AtomX(n)) * nx + (qb::AtomY(lp) - qb::AtomY(n)) * ny +
                        (qb::AtomZ(lp) - qb::AtomZ(n)) * nz) / len;
    EXPECT_LT(std::abs(off), 0.05);
}

TEST_F(EditCommands, ACleanStructureIsReviewedWithoutQuestions)
{
    Load(Lines(antest::Ethane(1.53)));
    Run("mnuStrRvw");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(qb::NumAtoms, 8);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    int count = 0;
    qb::HooksSt().ReviewStr(count);
    EXPECT_EQ(count, 8);
}

TEST_F(EditCommands, TheReviewOffersToDeleteUnbondedAtoms)
{
    std::vector<AtomLine> atoms = Lines(antest::Ethane(1.53));
    atoms.push_back({6.0, 6.0, 6.0, "O"});  // unbonded
    Load(atoms);
    const QStringList asked = ReviewSayingYes();
    EXPECT_TRUE(asked.contains("Delete ALL the unbonded atoms?||No|Yes|")) << asked.join("\n").toStdString();
    EXPECT_EQ(Count("O"), 0);
    EXPECT_EQ(qb::NumAtoms, 8);
}

// Crystal data with a bond too short for its atoms: the review offers to fix it, saying that the
// fix gives up the measured coordinates' standing. "Yes" puts the bond right and the structure is
// crystal data no longer (a minimisation no longer keeps its skeleton); "No" leaves it as measured.
TEST_F(EditCommands, TheReviewOffersToFixABadBondOfCrystalData)
{
    const struct {
        const char* name;
        int choice;
        bool fixed;
    } cases[] = {{"Yes", 1, true}, {"No", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked_->clear();
        if (qb::NumAtoms > 0) qb::ClearMem(QStringLiteral("ReNew"));
        WriteStructure("C:\\work\\mol.xxs", Lines(antest::Ethane(1.2)), "mol");
        LoadByMenu("C:\\work\\mol.xxs");
        plat::ClearScriptedActions();
        ASSERT_EQ(qb::NumAtoms, 8);
        ASSERT_EQ(qb::XtalData, 1);
        const double cc = Dist(1, 2);
        Record();
        Choose(c.choice);
        Run("mnuStrRvw");
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        const QStringList asked = Asked();
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked[0], "There are some fixable bad, long or short, bonds. Fix these now?|"
                            "This will remove the xray experimental autheticity.|Yes|No|");
        if (c.fixed) {
            EXPECT_GT(Dist(1, 2), cc + 0.1);
        } else {
            EXPECT_NEAR(Dist(1, 2), cc, 1e-9);
        }
        EXPECT_EQ(qb::XtalData, c.fixed ? 0 : 1);
        EXPECT_EQ(qb::XrayHLpOnly, c.fixed ? 0 : 1);
        EXPECT_TRUE(qb::CurCmd.isEmpty());
    }
}

struct RenumberCase {
    const char* name;
    std::vector<int> answers;                 // the carbons given, in the file's numbering
    std::vector<std::pair<int, int>> bonded;  // pairs of new numbers one bond apart
};

TEST_F(EditCommands, CarbonsAreRenumberedAlongTheChain)
{
    const std::vector<std::pair<int, int>> chain = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}};
    const RenumberCase cases[] = {
        {"from C1", {1}, chain},
        {"from C6", {6}, chain},
        // From the middle the user is asked at the branch (number 2) and at the chain's end
        // (number 4): 3, 2, 1, then 4, 5, 6.
        {"from C3", {3, 2, 4}, {{1, 2}, {2, 3}, {1, 4}, {4, 5}, {5, 6}}},
    };
    for (const RenumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Lines(Hexane()));
        for (int a : c.answers) {
            Record();
            Answer(QString::number(a));
        }
        Run("mnuConstrReNum");
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        plat::ClearScriptedActions();
        const QStringList asked = Asked();
        asked_->clear();
        ASSERT_EQ(asked.size(), static_cast<int>(c.answers.size())) << asked.join("\n").toStdString();
        EXPECT_EQ(asked[0], "Identify the new Carbon atom # 1|Double-Click, or single Left-Click then clicking {OK}, "
                            "to select the atom.|||");
        for (const auto& [a, b] : c.bonded) EXPECT_NEAR(Dist(a, b), 1.53, 0.01) << a << "-" << b;
        EXPECT_EQ(qb::CtlText(qb::IOCtl::Label1), "The renumbering of the molecule has been done.");
        EXPECT_TRUE(qb::CurCmd.isEmpty());
    }
}

TEST_F(EditCommands, WithTwoMoleculesNothingIsRenumbered)
{
    Load(Lines(Hexane()));
    const double x1 = qb::AtomX(1);
    qb::NumMols = 2;
    qb::LastAtomA = 3;
    qb::FirstAtomB = 4;
    qb::LastAtomB = 6;
    Answer("6");
    const int queued = plat::PendingScriptedActions();
    Run("mnuConstrReNum");
    EXPECT_EQ(plat::PendingScriptedActions(), queued);
    EXPECT_EQ(qb::Prompt(1), "There can only be one logical structure in memory.");
    EXPECT_EQ(qb::Prompt(2), "Erase the molecule whose structure will not be re-numbered.");
    EXPECT_EQ(qb::AtomX(1), x1);
}

TEST_F(EditCommands, OpeningTheMenuMarksTheStructureForAFreshAnalysis)
{
    Load(Lines(antest::Ethane(1.53)));
    qb::MolChanged(1) = 0;
    qb::DelUnbondedSet = qb::DelTooCloseSet = qb::DelUnbonded = qb::DelTooClose = 0;
    QMenu* menu = qb::Form1()->findChild<QMenu*>(QStringLiteral("mnuConst"));
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    EXPECT_EQ(qb::MolChanged(1), 1);
    EXPECT_EQ(qb::DelUnbondedSet, 1);
    EXPECT_EQ(qb::DelTooCloseSet, 1);
    EXPECT_EQ(qb::DelUnbonded, 1);
    EXPECT_EQ(qb::DelTooClose, 1);
}

TEST_F(EditCommands, TheTransitionStateRowWithoutPartialBondsDoesNothing)
{
    Load(Lines(antest::Ethane(1.53)));
    Answer("1");
    const int queued = plat::PendingScriptedActions();
    Run("mnuConstTSType");
    EXPECT_EQ(plat::PendingScriptedActions(), queued);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

std::vector<Z> EditCommandsButane()
{
    std::vector<Z> z = {{"C"}, {"C", 1, 1.53}, {"C", 2, 1.53, 1, 112}, {"C", 3, 1.53, 2, 112, 1, 180}};
    for (double phi : {60.0, 180.0, -60.0}) z.push_back({"H", 1, 1.09, 2, 109.5, 3, phi});
    for (int k = 2; k <= 3; ++k)
        for (double phi : {120.0, -120.0}) z.push_back({"H", k, 1.09, k - 1, 109.5, k + 1, phi});
    for (double phi : {60.0, 180.0, -60.0}) z.push_back({"H", 4, 1.09, 3, 109.5, 2, phi});
    return z;
}

// Carbon 2 of butane becomes silicon, its groups moved either way: "Auto" finds them, "Manual"
// takes the atoms the user picks (C4, clicked in the picture, goes with C3). Either way the
// silicon's bonds take their reference lengths and every other bond keeps its own.
TEST_F(EditCommands, AChangedAtomMovesItsGroupsAutomaticallyOrAsPicked)
{
    for (const bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "Manual" : "Auto");
        Load(Lines(EditCommandsButane()));
        ASSERT_EQ(qb::AtomSym(4), QStringLiteral("C"));
        Record();
        Answer("2");
        Record();
        Answer("Si");
        Record();
        Choose(manual ? 2 : 1);
        if (manual) {
            // C1's side: its hydrogens come along; nothing more is picked.
            Record();
            Answer("");
            Record();
            Answer(QStringLiteral("Yes"));  // typed: "Yes" wherever the question offers it, the selection ends
            // C3's side: C4 clicked; reaching back to C3, the selection ends by itself.
            Record();
            ClickAtom(qb::AtomX(4), qb::AtomY(4));
            OK();
        }
        // The molecule was complete: it is completed again.
        Record();
        Answer("all");
        Record();
        Answer("");  // no further atom
        Run("mnuConstAtm");
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << Asked().join("\n").toStdString();
        plat::ClearScriptedActions();
        const QStringList asked = Asked();
        asked_->clear();
        ASSERT_GE(asked.size(), 3);
        EXPECT_EQ(asked[2], "Select the other atoms be moved in concert, or let Corvane auto-select these.|"
                            "Use auto-select cautiously for ring atoms. Mode of atom selection to use?|Auto|Manual|");
        if (manual) {
            ASSERT_EQ(asked.size(), 8) << asked.join("\n").toStdString();
            EXPECT_TRUE(asked[3].startsWith("Identify any atom to be moved along with rotating axis atom")) << asked[3].toStdString();
            EXPECT_EQ(asked[4], "No other atom selected. Terminate selection process?||Yes|No|");
            EXPECT_TRUE(asked[5].startsWith("Identify any atom to be moved along with rotating axis atom 3,")) << asked[5].toStdString();
        }
        ASSERT_EQ(Count("Si"), 1);
        ASSERT_EQ(Count("C"), 3);
        ASSERT_EQ(Count("H"), 10);
        int si = 0;
        for (int a = 1; a <= qb::NumAtoms; ++a)
            if (qb::AtomSym(a) == QLatin1String("Si")) si = a;
        // The single bonds' reference lengths, the installed covalent radii added (Si 1.11, C .766,
        // H .32): Si-C 1.876, Si-H 1.43 Angstrom.
        int c = 0, h = 0;
        for (int p : Partners(si)) {
            const bool hydrogen = qb::AtomSym(p) == QLatin1String("H");
            (hydrogen ? h : c) += 1;
            EXPECT_NEAR(Dist(si, p), hydrogen ? 1.43 : 1.876, 0.01) << p;
        }
        EXPECT_EQ(c, 2);
        EXPECT_EQ(h, 2);
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            if (qb::AtomSym(a) != QLatin1String("C")) continue;
            for (int p : Partners(a)) {
                if (p == si) continue;
                EXPECT_NEAR(Dist(a, p), qb::AtomSym(p) == QLatin1String("H") ? 1.09 : 1.53, 0.01) << a << "-" << p;
            }
        }
    }
}

// The beginner's explanations that open the editing commands, each shown before the command's
// first question.
TEST_F(EditCommands, BeginnersAreToldHowEachCommandWorks)
{
    struct Case {
        const char* item;
        const char* shown;
        const char* close;  // the answer that ends the command at its first question
    };
    const Case cases[] = {
        {"mnuConstBnd",
         "For an acyclic bond, one atom will be fixed and the other will be moved.|"
         "Both endocyclic atoms will be moved. You must select the fixed atom first.  Click {OK}|INFO||",
         "0"},
        {"mnuQuerSy",
         "Delocalized atoms use pi-symbol - #, others use their normal atomic symbols/types.|"
         "Pi-atom statuses are: tetrahedral - 1, trigonal - 2, digonal - 3.  Click {OK}|INFO||",
         "0"},
        {"mnuConstrReNum",
         "This routine re-numbers the Carbon skeleton of the molecular model.|"
         "Select, click on, atom #1, then follow the prompts.  Click {OK}|INFO||",
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Load(Lines(antest::Ethane(1.53)), true);
        Record();
        OK();
        Record();
        Answer(QString::fromLatin1(c.close));
        Run(c.item);
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << Asked().join("\n").toStdString();
        plat::ClearScriptedActions();
        const QStringList asked = Asked();
        asked_->clear();
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked[0], QString::fromLatin1(c.shown));
        EXPECT_NE(asked[1], asked[0]);
        EXPECT_TRUE(qb::CurCmd.isEmpty());
    }
}

// The review offers both deletions when the structure has an unbonded atom and a pair of atoms
// closer than any bond allows; taking them leaves neither.
TEST_F(EditCommands, TheReviewOffersToDeleteUnbondedAndTooCloseAtoms)
{
    std::vector<AtomLine> atoms = Lines(antest::Ethane(1.53));
    atoms.push_back({6.0, 6.0, 6.0, "O"});    // unbonded
    atoms.push_back({-6.0, 0.0, 0.0, "C"});  // two carbons, loaded apart and then pushed together
    atoms.push_back({-3.0, 0.0, 0.0, "C"});
    Load(atoms);
    ASSERT_EQ(qb::NumAtoms, 11);
    int c1 = 0, c2 = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        if (qb::AtomSym(a) == QLatin1String("C") && Partners(a).empty()) (c1 == 0 ? c1 : c2) = a;
    ASSERT_NE(c2, 0);
    // Closer than a triple bond's shortest, yet not so close that the analysis erases one at once.
    double dmin = 0, d3long = 0, d3short = 0;
    qb::MinBondDist(c1, c2, dmin);
    qb::BondOrdBounds(3, c1, c2, d3long, d3short);
    ASSERT_LT(dmin, d3short);
    qb::AtomX(c2) = qb::AtomX(c1) + (dmin + d3short) / 2;
    qb::AtomY(c2) = qb::AtomY(c1);
    qb::AtomZ(c2) = qb::AtomZ(c1);
    const QStringList asked = ReviewSayingYes();
    EXPECT_TRUE(asked.contains("Delete ALL the unbonded atoms?||No|Yes|")) << asked.join("\n").toStdString();
    EXPECT_TRUE(asked.contains("Delete ALL the atoms that are closer then allowed to other atoms?||No|Yes|"))
        << asked.join("\n").toStdString();
    EXPECT_EQ(Count("O"), 0);
    for (int a = 1; a <= qb::NumAtoms; ++a)
        for (int b = a + 1; b <= qb::NumAtoms; ++b)
            if (qb::AtomSym(a) == QLatin1String("C") && qb::AtomSym(b) == QLatin1String("C"))
                EXPECT_GT(Dist(a, b), d3short) << a << "-" << b;
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

} // namespace
