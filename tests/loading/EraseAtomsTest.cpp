// Construction > Erase Atoms on small molecules loaded from files: a whole class of atoms, or the
// atoms the user picks (by number, by a click, or by symbol), and what becomes of an elaborated
// molecule afterwards.
#include "loading/EditWorld.h"

#include "analysis/AnalysisFixture.h"

#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "platform/ScriptedAnswers.h"

#include <map>
#include <string>

using namespace edittest;
using bondtest::Z;
using loadtest::Lines;

namespace {

class EraseAtoms : public EditWorld {};

// Ethanol with the oxygen's two lone pairs: 2 C, 1 O, 6 H, 2 lp.
std::vector<AtomLine> EthanolLp() { return Lines(antest::Ethanol(true)); }

struct ClassCase {
    const char* item;
    std::map<std::string, int> left;  // symbol -> count after the erase
};

TEST_F(EraseAtoms, EachClassRowErasesItsClassAndNothingElse)
{
    const ClassCase cases[] = {
        {"mnuConstErasH", {{"C", 2}, {"O", 1}, {"H", 0}, {"lp", 2}}},
        {"mnuConstErasLp", {{"C", 2}, {"O", 1}, {"H", 6}, {"lp", 0}}},
        {"mnuConstErasLe", {{"C", 2}, {"O", 1}, {"H", 6}, {"lp", 2}}},
        {"mnuConstErasB", {{"C", 2}, {"O", 1}, {"H", 0}, {"lp", 0}}},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.item);
        Load(EthanolLp());
        ASSERT_EQ(qb::NumAtoms, 11);
        Run(c.item);
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        plat::ClearScriptedActions();
        for (const auto& [sym, n] : c.left) EXPECT_EQ(Count(sym.c_str()), n) << sym;
        EXPECT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
    }
}

TEST_F(EraseAtoms, HydrogensIncludeDeuterium)
{
    std::vector<Z> z = antest::Ethane(1.53);
    z[2].sym = "D";
    Load(Lines(z));
    ASSERT_EQ(Count("D"), 1);
    Run("mnuConstErasH");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(Count("D"), 0);
    EXPECT_EQ(Count("H"), 0);
    EXPECT_EQ(Count("C"), 2);
    EXPECT_EQ(qb::NumAtoms, 2);
}

// One hydrogen of ethane picked (typed, or clicked in the picture), then the offer to put back
// what was erased.
struct PickCase {
    const char* name;
    bool click;
    int answer;  // 1 "Yes", 2 "No"
    int hydrogens;
    const char* elaborated;
};

TEST_F(EraseAtoms, APickedAtomIsErasedAndTheMoleculeMayBeCompletedAgain)
{
    const PickCase cases[] = {
        {"typed, Yes", false, 1, 6, "YEA"},
        {"typed, No", false, 2, 5, "NAY"},
        {"clicked, No", true, 2, 5, "NAY"},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Lines(antest::Ethane(1.53)));
        ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
        Record();
        if (c.click) {
            ClickAtom(qb::AtomX(8), qb::AtomY(8));
            OK();
        } else {
            Answer("8");
        }
        Answer("");
        Record();
        Choose(c.answer);
        Run("mnuConstErasN");
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        plat::ClearScriptedActions();
        const QStringList asked = Asked();
        asked_->clear();
        ASSERT_EQ(asked.size(), 2) << asked.join("\n").toStdString();
        EXPECT_EQ(asked[0], "Left- or Right-Click on, or enter the number of, , or the type of, the atom to erase.|"
                            "To terminate the routine, Click {OK} without making a selection.|||");
        EXPECT_EQ(asked[1], "Replace all the deleted atoms with hydrogens and/or lone electron/pairs?||Yes|No|");
        EXPECT_EQ(Count("H"), c.hydrogens);
        EXPECT_EQ(Count("C"), 2);
        EXPECT_EQ(qb::Elaborated(1), QString::fromLatin1(c.elaborated));
        for (int a = 1; a <= 2; ++a) EXPECT_EQ(Partners(a).size(), c.hydrogens == 6 ? 4u : a == 2 ? 3u : 4u) << a;
    }
}

TEST_F(EraseAtoms, ASymbolErasesEveryAtomOfThatKindAndOtherAnswersAreAskedAgain)
{
    Load(EthanolLp());
    Answer("99");   // no such atom
    Answer("Xq");   // no such element in the molecule
    Answer("lp");
    Answer("");
    Choose(2);  // "No"
    Run("mnuConstErasN");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ(Count("lp"), 0);
    EXPECT_EQ(Count("H"), 6);
    EXPECT_EQ(qb::NumAtoms, 9);
}

TEST_F(EraseAtoms, NumbersKeepTheNumberingShownAtTheStart)
{
    Load(EthanolLp());
    // Atoms 4 (the hydroxyl H) and 5 (a methyl H): erasing 4 first must not make "5" name atom 6.
    const double x6 = qb::AtomX(6) - qb::AtomX(1);
    Answer("4");
    Answer("5");
    Answer("");
    Choose(2);
    Run("mnuConstErasN");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_EQ(qb::NumAtoms, 9);
    // Old atom 6 is now atom 4, where it was.
    EXPECT_NEAR(qb::AtomX(4) - qb::AtomX(1), x6, 1e-9);
    EXPECT_EQ(qb::AtomSym(3), QStringLiteral("O"));
}

TEST_F(EraseAtoms, WithoutAStructureNothingIsAsked)
{
    Run("mnuConstErasN");
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_EQ(qb::NumMols, 0);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

} // namespace
