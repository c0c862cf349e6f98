// An atom's status reviewed and altered (Query > An Atom's Status, Construction > Change
// Metal/loid Atom Oxid Num, a right click on an atom while idle, and valence elaboration of one
// chosen atom), checked in memory: the pi status, pi symbol and radii it changes are not part of
// the structure file.
#include "loading/EditWorld.h"

#include "analysis/AnalysisFixture.h"

#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "model/Globals.h"
#include "platform/ScriptedAnswers.h"

using namespace edittest;
using bondtest::Z;
using loadtest::Lines;

namespace {

class AtomStatusReview : public EditWorld {
protected:
    // The review's closing display, with its outcome in the box.
    void RecordOutcome()
    {
        Do([this] { outcome_ << qb::IOHint; });
        Record();
        OK();
    }
    QStringList outcome_;
};

TEST_F(AtomStatusReview, ACarbonMadeTrigonalTakesItsLengthFactorAtOnce)
{
    Load(Lines(antest::Ethane(1.53)));
    ASSERT_EQ(qb::PiStatus(1), 1);
    Record();
    Answer("1");
    Record();
    Choose(2);  // "Alter"
    Record();
    Choose(2);  // "2"
    Record();
    Choose(1);  // the plain symbol
    RecordOutcome();
    Record();
    Choose(1);  // "Exit"
    Run("mnuQuerSy");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    const QStringList asked = Asked();
    ASSERT_EQ(asked.size(), 6) << asked.join("\n").toStdString();
    EXPECT_EQ(asked[0], "Review the data for atom number?||Exit||");
    EXPECT_TRUE(asked[1].startsWith("Atom - 1 :   Atom type - C;   pi-atom status - 1;  Current pi-symbols - 0  "
                                    "Atom Symbol - C;  |Current Cov. Rad. -"))
        << asked[1].toStdString();
    EXPECT_TRUE(asked[1].contains("    Current TBO: 3.9")) << asked[1].toStdString();
    EXPECT_TRUE(asked[1].endsWith("|Exit|Alter|")) << asked[1].toStdString();
    EXPECT_TRUE(asked[2].endsWith("|What is the new pi-atom status?|1|2|3")) << asked[2].toStdString();
    EXPECT_TRUE(asked[3].endsWith("|Select New Pi-Symbol:  Non-delocalized atom - C.  Delocalized - C#.  "
                                  "Planar sp3 hybridized - C+|C|#C|+C"))
        << asked[3].toStdString();
    EXPECT_TRUE(asked[5].startsWith("Review the data for atom number?||Exit")) << asked[5].toStdString();
    EXPECT_EQ(qb::PiStatus(1), 2);
    EXPECT_EQ(qb::PiSymbol(1), 0);
    EXPECT_DOUBLE_EQ(qb::AtomRad(2, 1), qb::BondLenFac(2));
    EXPECT_DOUBLE_EQ(qb::AtomRad(1, 1), qb::BondLenFac(2) * qb::AtomRad(0, 1));
    EXPECT_EQ(qb::MolChanged(1), 1);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

// After an atom has been examined, the atom question names it in its hint, and Enter resumes with
// that atom: its status lines are not shown again, the review goes straight to its changes.
TEST_F(AtomStatusReview, EnterResumesWithTheAtomJustExamined)
{
    Load(Lines(antest::Ethane(1.53)));
    Answer("2");
    Record();
    Choose(1);  // "Exit": the status of C2 seen, nothing altered
    Record();
    Do([this] { outcome_ << qb::IOHint; });
    plat::QueueEnter();
    Record();
    Choose(2);  // "2": trigonal
    Record();
    Choose(1);  // the plain symbol
    RecordOutcome();
    Record();
    Choose(1);  // "Exit"
    Run("mnuQuerSy");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    const QStringList asked = Asked();
    ASSERT_EQ(asked.size(), 6) << asked.join("\n").toStdString();
    EXPECT_TRUE(asked[0].startsWith("Atom - 2 :   Atom type - C;")) << asked[0].toStdString();
    EXPECT_TRUE(asked[1].startsWith("Review the data for atom number?||Exit")) << asked[1].toStdString();
    ASSERT_FALSE(outcome_.isEmpty());
    EXPECT_TRUE(outcome_[0].startsWith("2 -C was just examined. Press {ENTER} to resume with this atom."))
        << outcome_[0].toStdString();
    EXPECT_TRUE(asked[2].endsWith("|What is the new pi-atom status?|1|2|3")) << asked[2].toStdString();
    EXPECT_EQ(qb::PiStatus(2), 2);
    EXPECT_EQ(qb::PiStatus(1), 1);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
}

TEST_F(AtomStatusReview, ACustomRadiusIsMadeLargerOnRequest)
{
    Load(Lines(antest::Ethane(1.53)));
    Answer("2");
    Choose(2);  // "Alter"
    Answer("Custom Covalent Radius");
    Record();
    Choose(3);  // "Larger"
    RecordOutcome();
    Choose(1);  // "Exit"
    Run("mnuQuerSy");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_GE(Asked().size(), 1);
    EXPECT_EQ(Asked()[0], "You wish to alter the covalent radius manually. Click Stet to do nothing||Stet|Smaller|Larger");
    // "Larger" divides carbon's installed radius, .766, by the non-metal factor .93209442:
    // .766 / .93209442 = .82180516.
    EXPECT_NEAR(qb::AtomRad(1, 2), 0.82180516, 1e-8);
    EXPECT_EQ(qb::PiStatus(2), 1);
}

// Zinc chloride: the metal and its radius list.
std::vector<AtomLine> ZincChloride() { return {{0, 0, 0, "Zn"}, {2.1, 0, 0, "Cl"}, {-2.1, 0, 0, "Cl"}}; }

struct MetalCase {
    const char* name;
    const char* typed;  // nullptr: the label
    int label;
    const char* outcome;
};

TEST_F(AtomStatusReview, AMetalsRadiusIsKeptRestoredOrSuggested)
{
    const MetalCase cases[] = {
        {"original", "1", 0, "Restored original covalent radius, oxidation state 0"},
        {"default", nullptr, 1, "Corvane suggested covalent/ionic radius, oxidation state"},
        {"no change", "0", 0, "No changes, oxidation state"},
    };
    for (const MetalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(ZincChloride());
        int zn = 0;
        for (int a = 1; a <= qb::NumAtoms; ++a)
            if (qb::AtomSym(a) == QLatin1String("Zn")) zn = a;
        ASSERT_NE(zn, 0);
        Answer(QString::number(zn));
        Choose(2);  // "Alter"
        Record();
        if (c.typed) Answer(c.typed);
        else Choose(c.label);
        RecordOutcome();
        if (std::string(c.name) != "no change") Choose(1);  // "Exit"
        Run("mnuConstAtmOxidNum");
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        plat::ClearScriptedActions();
        const QStringList asked = Asked();
        asked_->clear();
        ASSERT_GE(asked.size(), 1);
        EXPECT_TRUE(asked[0].endsWith("|Press {ENTER} to keep current radius, or select/enter your choice.|Default|Smaller|Larger"))
            << asked[0].toStdString();
        ASSERT_EQ(outcome_.size(), 1);
        EXPECT_TRUE(outcome_[0].startsWith(QString::fromLatin1(c.outcome))) << outcome_[0].toStdString();
        outcome_.clear();
        if (std::string(c.name) == "original") EXPECT_DOUBLE_EQ(qb::AtomRad(1, zn), qb::AtomRad(0, zn));
        if (std::string(c.name) == "default") EXPECT_NEAR(qb::AtomRad(2, zn), qb::RadFacMetal, 1e-7);
    }
}

TEST_F(AtomStatusReview, ARightClickOnAnAtomWhileIdleOpensItsReview)
{
    Load(Lines(antest::Ethane(1.53)));
    ASSERT_TRUE(qb::CurCmd.isEmpty());
    ClickAtom(qb::AtomX(1), qb::AtomY(1), 2);
    Record();
    Choose(1);  // "Exit" on the status display
    Record();
    Choose(1);  // "Exit" on the atom question
    // Idle: the click is the user's next action; the review it opens takes the answers after it.
    ASSERT_TRUE(plat::PerformNextScriptedAction());
    Settle();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    const QStringList asked = Asked();
    ASSERT_EQ(asked.size(), 2) << asked.join("\n").toStdString();
    EXPECT_TRUE(asked[0].startsWith("Atom - 1 :   Atom type - C;")) << asked[0].toStdString();
    EXPECT_TRUE(asked[1].startsWith("Review the data for atom number?")) << asked[1].toStdString();
}

TEST_F(AtomStatusReview, WithoutAStructureNoAtomNumberIsTaken)
{
    for (const char* item : {"mnuConstAtmOxidNum", "mnuQuerSy"}) {
        SCOPED_TRACE(item);
        Answer("1");
        const int queued = plat::PendingScriptedActions();
        Run(item);
        EXPECT_EQ(plat::PendingScriptedActions(), queued) << "nothing was asked";
        plat::ClearScriptedActions();
        EXPECT_TRUE(qb::CurCmd.isEmpty());
    }
}

// Add Atoms on one chosen atom with two partners asks for its pi status first ("SYx"); a chain
// carbon between two saturated partners reads as tetrahedral even when its angle is wide, and kept
// so it takes its two new atoms there, asked for one by one (it stopped with an error at the
// atom's angle).
TEST_F(AtomStatusReview, OneChosenAtomIsReviewedStraightToItsChanges)
{
    Load(Lines({{"C"}, {"C", 1, 1.53}, {"C", 2, 1.53, 1, 150}}));
    Choose(1);  // "Corva"
    Answer("Select");
    Answer("2");
    Record();
    Choose(1);  // the present status, tetrahedral
    Record();
    Choose(1);  // the present, plain symbol
    RecordOutcome();
    Record();
    Answer("H");  // the first new atom
    Record();
    Answer("H");  // the second
    Answer("none");
    Run("mnuConstHlp");
    const QStringList asked = Asked();
    plat::ClearScriptedActions();
    ASSERT_EQ(asked.size(), 5) << asked.join("\n").toStdString();
    EXPECT_TRUE(asked[0].endsWith("|What is the new pi-atom status?|1|2|3")) << asked[0].toStdString();
    EXPECT_TRUE(asked[1].endsWith("|C|+C|")) << asked[1].toStdString();
    bool sawError = false;
    for (const QString& s : asked) sawError = sawError || s.contains("Check the bond angle at this atom.");
    EXPECT_FALSE(sawError) << asked.join("\n").toStdString();
    EXPECT_TRUE(asked[3].contains("Identify the new atom's type.")) << asked[3].toStdString();
    EXPECT_TRUE(asked[4].contains("Identify the new atom's type.")) << asked[4].toStdString();
    int hydrogens = 0;
    for (int s = 1; s <= qb::MaxLig && qb::Ligand(2, s) != 0; ++s) hydrogens += qb::AtomSym(qb::Ligand(2, s)) == "H";
    EXPECT_EQ(hydrogens, 2);
    // The review itself is skipped: no "Exit"/"Alter" display under "SYx".
    for (const QString& s : asked) EXPECT_FALSE(s.endsWith("|Exit|Alter|")) << s.toStdString();
}

} // namespace
