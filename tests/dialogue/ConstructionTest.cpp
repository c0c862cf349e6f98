#include "DialogueFixture.h"
#include "dialogue/DialogueState.h"

#include "app/StructureFile.h"
#include "construct/Construction.h"
#include "dialogue/CommandStack.h"
#include "dialogue/Prompt.h"
#include "ui/AtomicTable.h"

using namespace qb;

TEST_F(DialogueTest, EnantiomerizeMirrorsOnlyTheMoleculeNamed)
{
    SetMolecules(3, 2);
    MolChanged(1) = 0;
    Enantiomerize(QStringLiteral("A"), 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(AtomZ(i), -i) << i;
    for (int i = 4; i <= 5; ++i) EXPECT_EQ(AtomZ(i), i) << i;
    EXPECT_EQ(MolChanged(1), 1);

    Enantiomerize(QStringLiteral("A_+_B"), 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(AtomZ(i), i) << i;
    for (int i = 4; i <= 5; ++i) EXPECT_EQ(AtomZ(i), -i) << i;
}

TEST_F(DialogueTest, EnantiomerizeWithoutANameAsksWhichMolecule)
{
    SetMolecules(3, 2);
    UpdateCmdStack(1, QStringLiteral("CE"));
    ClickLabel(2);
    OK();
    Enantiomerize(QString(), 0);
    EXPECT_EQ(AtomZ(1), 1);
    EXPECT_EQ(AtomZ(4), -4);
    EXPECT_EQ(AtomZ(5), -5);
}

TEST_F(DialogueTest, ReviewCountAndOneLogicalStructure)
{
    int count = -1;
    ReviewStr(count);
    EXPECT_EQ(count, -1) << "nothing to review";
    SetMolecules(3, 2);
    ReviewStr(count);
    EXPECT_EQ(count, 5) << "the count at the start of the review";
    EXPECT_TRUE(CurCmd.isEmpty()) << "the review pops its code";

    // The review analyses the sketch (and may prune it): start the link from the two molecules.
    SetMolecules(3, 2);
    // Linking merges only when the tables can hold the merged molecule: with TooManyAtoms set it
    // says so and leaves both molecules as they are (the merge itself is tested on real molecules
    // with the loaded atom data).
    TooManyAtoms = Yea;
    QString told;
    Do([&] { told = Prompt(1); });
    OK();
    mnuConstLk_Click();
    TooManyAtoms = Nay;
    EXPECT_EQ(told, "There are too many atoms/lone pairs.  Delete Hydrogens and Lone pairs, if present,");
    EXPECT_EQ(NumMols, 2);
    EXPECT_EQ(LastAtomA, 3);
    EXPECT_EQ(LastAtomB, 5);

    // With one molecule there is nothing to link.
    SetMolecules(4, 0);
    mnuConstLk_Click();
    EXPECT_EQ(NumMols, 1);
    EXPECT_EQ(LastAtomA, 4);
    EXPECT_NE(CtlText(IOCtl::Label1), "Done");
}

// A cell of the atomic table clicked while a question waits answers it at once, without O K.
TEST_F(DialogueTest, AtomicTableElementAnswersTheWaitingPrompt)
{
    // An atom data table that knows chlorine only.
    ElemSym.ReDim(0, 1);
    ElemData.ReDim(0, 4, 0, 1);
    ElemData(0, 0) = 1;
    ElemSym(1) = QStringLiteral("Cl");
    ShowAtomicTable();
    ASSERT_NE(Form11(), nullptr);
    Do([] { ClickWidget(Form11()->Cell(QStringLiteral("Cl"))); });
    Prompt(1) = QStringLiteral("Which element?");
    DataIO(1, 1);
    EXPECT_EQ(IOAnswer, "Cl");
    EXPECT_EQ(ConstructSt().ElemPickPending, Nay);
    UnloadAtomicTable();
    EXPECT_EQ(Form11(), nullptr);
}
