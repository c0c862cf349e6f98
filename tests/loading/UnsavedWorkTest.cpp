// A chemist's changed structure is never dropped by one answer: "No" to the rename question
// leaves it unsaved, Exit then asks whether to save or discard it, and a protected file is not
// written over (nor is the structure renamed after a file that does not exist).
#include "loading/LoadingWorld.h"

#include "app/Erase.h"
#include "app/LoadStructure.h"
#include "app/QbForm1.h"
#include "app/ShutDown.h"
#include "dialogue/DialogueState.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "platform/Paths.h"

#include <QAction>

using namespace loadtest;

namespace {

const QString kBenzene = QStringLiteral("C:\\work\\benzene.sxs");

class UnsavedWorkTest : public LoadingWorld {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        WriteStructure(kBenzene, Benzene(), QStringLiteral("benzene"));
    }
    // Loads benzene and takes one hydrogen away: the formula changes, so the idle check asks.
    void LoadAndChange()
    {
        LoadByMenu(kBenzene);
        ASSERT_EQ(qb::NumAtoms, 12);
        qb::DelAtom(12);
        qb::DelAtom(0);
        ASSERT_EQ(qb::NumAtoms, 11);
    }
    static void Menu(const char* item)
    {
        qb::Form1()->MenuItem(QLatin1String(item))->trigger();
        Settle();
    }
};

// "No" at the rename question writes nothing and leaves the structure unsaved; Exit then asks,
// and only "Discard" drops the changes. "Save" (the first answer, as O K takes it) writes them to
// the structure's own file.
struct ExitCase {
    const char* name;
    int second;     // 1 "Save", 2 "Discard", 0 plain O K
    int linesAfter; // lines of benzene.sxs after Exit: 11 atoms and the trailer, or 12 and it
};

class ExitAfterNoTest : public UnsavedWorkTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitAfterNoTest, AsksAgainAndOnlyDiscardDropsTheChanges)
{
    const ExitCase& c = GetParam();
    LoadAndChange();
    const QByteArray original = ReadBytes(kBenzene);
    Choose(2); // "No" to the rename question
    qb::TempBkupChk();
    EXPECT_NE(qb::StrUnsaved, 0) << "the changes are still unsaved";
    EXPECT_EQ(ReadBytes(kBenzene), original) << "nothing was written";
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzene.sxs"));

    QString rename, second, answers;
    Do([&] { rename = Label2(); });
    Choose(2); // "No" again at Exit's rename question
    Do([&] {
        second = Label1() + "|" + Label2();
        answers = qb::Prompt(3) + "|" + qb::Prompt(4);
    });
    if (c.second > 0)
        Choose(c.second);
    else
        OK();
    EXPECT_THROW(qb::ShutDown(), qb::ProgramEnded);
    EXPECT_TRUE(rename.startsWith("The current name might be invalid. Rename and save the structure temporarily now?"))
        << rename.toStdString();
    EXPECT_EQ(second, "The changed structure is not saved: its changes are lost when Corvane ends.|"
                      "Save it to c:\\work\\benzene.sxs, or discard the changes?");
    EXPECT_EQ(answers, "Save|Discard");
    EXPECT_EQ(ReadLines(kBenzene).size(), c.linesAfter);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, ExitAfterNoTest,
                         ::testing::Values(ExitCase{"save", 1, 12}, ExitCase{"discard", 2, 13}, ExitCase{"okSaves", 0, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// Saving onto a protected file: the user is told plainly, nothing is written, and the structure
// keeps its name (no error copy name); the window title follows a Save As to a new name.
TEST_F(UnsavedWorkTest, SaveOntoAProtectedFileSaysSoAndRenamesNothing)
{
    LoadAndChange();
    const QByteArray original = ReadBytes(kBenzene);
    plat::SetAttr(kBenzene, plat::AttrReadOnly);
    const QString captionBefore = Caption();
    QString told;
    Do([&] { told = Label1(); });
    OK();
    Menu("mnuStrSave");
    EXPECT_EQ(told, "c:\\work\\benzene.sxs is protected (read-only); unprotect it or use Save As");
    EXPECT_EQ(ReadBytes(kBenzene), original);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzene.sxs"));
    EXPECT_EQ(Caption(), captionBefore);
    EXPECT_FALSE(Exists("C:\\work\\benzeneError.sxs"));
    EXPECT_TRUE(endMessages_.isEmpty());
    plat::SetAttr(kBenzene, plat::AttrNormal);

    Answer("C:\\work\\phenyl.sxs");
    Menu("mnuStrSavas");
    EXPECT_EQ(ReadLines("C:\\work\\phenyl.sxs").size(), 12);
    EXPECT_EQ(Caption(), QStringLiteral("Corvane - PHENYL.SXS"));
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

} // namespace
