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

class EditCommands : public EditWorld {};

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
    qb::DelUnbonded = 0;
    qb::DelTooClose = 0;
    for (int i = 0; i < 4; ++i) {
        Record();
        Choose(1);  // "Yes"
    }
    Run("mnuStrRvw");
    plat::ClearScriptedActions();
    const QStringList asked = Asked();
    EXPECT_TRUE(asked.contains("Delete ALL the unbonded atoms?||Yes|No|")) << asked.join("\n").toStdString();
    EXPECT_EQ(Count("O"), 0);
    EXPECT_EQ(qb::NumAtoms, 8);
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

} // namespace
