/*
 * Drives the command stack through its mode argument and checks what callers see of it: the depth,
 * the current code, the stored entries and the listing. Mode 1 pushes, 0 pops, 2 replaces the top
 * and -1 clears. The tests start from the empty stack that the fixture's SetUp leaves. Some also
 * follow the effects outside the stack: the idle refresh of the O K caption, the working menus
 * going off and coming back, and a whole menu command with a prompt inside it.
 */
#include "DialogueFixture.h"
#include "dialogue/DialogueState.h"

#include "app/MenuCommands.h"
#include "dialogue/Idle.h"
#include "dialogue/Prompt.h"
#include "platform/MsgBox.h"

#include <QListWidget>

using namespace qb;

namespace {
// SetIdle, while a command runs, turns any O K caption without "IDLE" into "OK": a marker caption
// tells whether it ran.
const QString kMarker = QStringLiteral("marker");
// Set the marker again before each step that is checked. Once an idle pass has replaced it,
// IdleRan stays true and says nothing about the next call.
void MarkOK() { SetCtlText(IOCtl::Command2, kMarker); }
bool IdleRan() { return CtlText(IOCtl::Command2) != kMarker; }
} // namespace

TEST_F(DialogueTest, PushPushPopKeepsTheOuterCommandAndRefreshesIdleEachTime)
{
    QString tag = QStringLiteral("RC");
    MarkOK();
    UpdateCmdStack(1, tag);
    EXPECT_TRUE(IdleRan());
    EXPECT_TRUE(tag.isEmpty());
    // The push above emptied tag, so it needs a new value: pushing an empty tag would leave the
    // depth as it was.
    tag = QStringLiteral("RCg");
    MarkOK();
    UpdateCmdStack(1, tag);
    EXPECT_TRUE(IdleRan());
    EXPECT_EQ(CurCmd, "RCg");
    MarkOK();
    // tag is empty here, since the push took its text; the pop works from the stack alone.
    UpdateCmdStack(0, tag);
    EXPECT_TRUE(IdleRan());
    EXPECT_EQ(CmdDepth, 1);
    EXPECT_EQ(CurCmd, "RC");
    EXPECT_TRUE(CmdStack(2).isEmpty());

    MarkOK();
    UpdateCmdStack(0, tag);
    EXPECT_EQ(CmdDepth, 0);
    EXPECT_TRUE(CurCmd.isEmpty());
    EXPECT_FALSE(IdleRan()) << "the pop back to depth 0 leaves idle to the caller";
}

TEST_F(DialogueTest, ReplaceActsAsPushOnEmptyStackAndReplacesTheTopOtherwise)
{
    QString tag = QStringLiteral("MVSVA");
    UpdateCmdStack(2, tag);
    EXPECT_EQ(CmdDepth, 1);
    EXPECT_EQ(CmdStack(1), "MVSVA");
    // Entries count from 1, so the first code goes to entry 1 and entry 0 stays empty.
    EXPECT_TRUE(CmdStack(0).isEmpty());
    EXPECT_EQ(CurCmd, "MVSVA");

    UpdateCmdStack(-1, tag);
    UpdateCmdStack(1, QStringLiteral("X"));
    UpdateCmdStack(1, QStringLiteral("MVFL"));
    tag = QStringLiteral("MVSVA");
    // With X and MVFL stacked, the replacement changes entry 2 and leaves the depth and the X
    // below it alone.
    UpdateCmdStack(2, tag);
    EXPECT_EQ(CmdDepth, 2);
    EXPECT_EQ(CmdStack(2), "MVSVA");
    EXPECT_EQ(CmdStack(1), "X");
    EXPECT_TRUE(tag.isEmpty());
}

TEST_F(DialogueTest, TagIsEmptiedByEveryCallAndClearEmptiesAllEntries)
{
    struct Case {
        int mode;
        const char* tag;
        int depthAfter;
    };
    // The rows build on each other, so their order matters. The empty tag pushes nothing, A and B
    // give depth 2, the pop drops B without storing its own tag, C then replaces A in entry 1, and
    // D goes on top. That is why entry 1 holds C after the loop.
    const Case cases[] = {{1, "", 0}, {1, "A", 1}, {1, "B", 2}, {0, "ignored", 1}, {2, "C", 1}, {1, "D", 2}};
    for (const Case& c : cases) {
        QString tag = QString::fromLatin1(c.tag);
        UpdateCmdStack(c.mode, tag);
        EXPECT_TRUE(tag.isEmpty()) << "mode " << c.mode << " tag " << c.tag;
        EXPECT_EQ(CmdDepth, c.depthAfter) << "mode " << c.mode << " tag " << c.tag;
    }
    EXPECT_EQ(CmdStack(1), "C");
    QString tag = QStringLiteral("whatever");
    UpdateCmdStack(-1, tag);
    for (int i = 0; i <= 20; ++i) EXPECT_TRUE(CmdStack(i).isEmpty()) << i;
    EXPECT_EQ(CmdDepth, 0);
    EXPECT_TRUE(CurCmd.isEmpty());
    EXPECT_TRUE(tag.isEmpty());
}

TEST_F(DialogueTest, PopAtDepthZeroDoesNothing)
{
    // A pop without a push must leave the depth at 0; a depth of -1 would put later pushes one
    // entry too low.
    UpdateCmdStack(0, QStringLiteral("RC"));
    EXPECT_EQ(CmdDepth, 0);
    EXPECT_TRUE(CurCmd.isEmpty());
}

TEST_F(DialogueTest, InAndHasTests)
{
    struct Case {
        const char* cmd;
        bool inList;
        bool hasMin;
    };
    // CmdIn asks whether the current code occurs anywhere in the list text, so R and the empty
    // code count as in it although neither is a whole entry. CmdHas asks the reverse: whether the
    // fragment occurs in the current code.
    const Case cases[] = {{"RCg", true, false}, {"RM", true, false}, {"RV", true, false},
                          {"R", true, false},   {"", true, false},   {"MINM", false, true},
                          {"RCX", false, false}};
    for (const Case& c : cases) {
        // Without this clear, the row with the empty code would push nothing and test the R of the
        // row before it.
        UpdateCmdStack(-1, QStringLiteral(""));
        UpdateCmdStack(1, QString::fromLatin1(c.cmd));
        EXPECT_EQ(CmdIn(QStringLiteral("RCgRMRV")), c.inList) << c.cmd;
        EXPECT_EQ(CmdHas(QStringLiteral("MIN")), c.hasMin) << c.cmd;
    }
    UpdateCmdStack(-1, QStringLiteral(""));
    EXPECT_FALSE(CmdHas(QStringLiteral(""))) << "no fragment is in the idle code";
}

TEST_F(DialogueTest, CommandListingMarksTheCurrentDepth)
{
    for (const char* c : {"RC", "RCg", "X"}) UpdateCmdStack(1, QString::fromLatin1(c));
    const QStringList lines = CmdArrayLines();
    // The listing has a line for each of the twenty entries, used or not. Line i shows entry i + 1
    // with its number right-aligned in three places, and the star follows the entry at the current
    // depth, here 3.
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], "  1 - RC");
    EXPECT_EQ(lines[1], "  2 - RCg");
    EXPECT_EQ(lines[2], "  3 - X - *");
    EXPECT_EQ(lines[3], "  4 - ");
    EXPECT_EQ(lines[9], " 10 - ");
    EXPECT_EQ(lines[19], " 20 - ");
}

TEST_F(DialogueTest, RunningCommandDisablesExactlyTheSevenWorkingMenusAndIdleRestoresThem)
{
    const std::vector<bool> allOn(7, true), allOff(7, false);
    ASSERT_EQ(WorkingMenusEnabled(), allOn);
    QString code = QStringLiteral("RC");
    UpdateCmdStack(1, code);
    DisableMenus();
    EXPECT_EQ(WorkingMenusEnabled(), allOff);
    EXPECT_TRUE(HelpEnabled());
    EXPECT_EQ(MenusOn, 0);
    // The pop to depth 0 does not refresh idle by itself, so SetIdle has to follow before the
    // menus are back on.
    UpdateCmdStack(0, code);
    SetIdle();
    EXPECT_EQ(WorkingMenusEnabled(), allOn);
    EXPECT_TRUE(HelpEnabled());
    EXPECT_EQ(MenusOn, 1);
}

TEST_F(DialogueTest, PushBeyondTwentyIsRefusedAndReportedAndItsPopDoesNotCostTheOuterCommand)
{
    for (int i = 1; i <= 20; ++i) UpdateCmdStack(1, QStringLiteral("C%1").arg(i));
    ASSERT_EQ(CmdDepth, 20);
    // Drops earlier messages so that the count below is that of the refusal alone.
    plat::ClearShownMessages();
    UpdateCmdStack(1, QStringLiteral("DEEP"));
    EXPECT_EQ(CmdDepth, 20);
    EXPECT_EQ(CurCmd, "C20");
    ASSERT_EQ(plat::ShownMessages().size(), 1u);
    EXPECT_TRUE(plat::ShownMessages()[0].text.contains("DEEP"));
    // A refused command still pops when it ends. That one pop is swallowed and C20 stays current;
    // the next pop removes C20 and uncovers C19.
    UpdateCmdStack(0, QStringLiteral("DEEP"));
    EXPECT_EQ(CurCmd, "C20") << "the refused command's pop is absorbed";
    UpdateCmdStack(0, QStringLiteral("C20"));
    EXPECT_EQ(CurCmd, "C19");
}

TEST_F(DialogueTest, CommandListingGoesToTheShowingInformationWindow)
{
    QWidget info;
    // ShowCmdArray reaches this plain widget and its list by their object names, so both names
    // must match.
    info.setObjectName(QStringLiteral("QbForm10"));
    auto* list = new QListWidget(&info);
    list->setObjectName(QStringLiteral("List1"));
    UpdateCmdStack(1, QStringLiteral("ComArr"));
    ShowCmdArray();
    EXPECT_EQ(list->count(), 0) << "nothing while the window is not showing";
    info.show();
    ShowCmdArray();
    ASSERT_EQ(list->count(), 20);
    EXPECT_EQ(list->item(0)->text(), "  1 - ComArr - *");
}

TEST_F(DialogueTest, MenuCommandRunsUnderItsCodeWithTheWorkingMenusOffAndIdleFollows)
{
    const std::vector<bool> allOn(7, true), allOff(7, false);
    std::vector<bool> menusInRoutine, menusInPrompt;
    QString cmdInRoutine, cmdInPrompt;
    // Starts at a depth the stack cannot have, so a handler that never ran fails the check.
    int depthInRoutine = -1;
    bool helpInRoutine = false;
    // Both the look inside the prompt and the O K are queued before the command starts, because
    // DataIO in the handler waits for them.
    Do([&] {
        menusInPrompt = WorkingMenusEnabled();
        cmdInPrompt = CurCmd;
    });
    OK();
    MenuCommand command;
    command.name = QStringLiteral("mnuTest");
    command.caption = QStringLiteral("&Test");
    command.code = QStringLiteral("RC");
    command.menusOff = true;
    command.handler = [&] {
        menusInRoutine = WorkingMenusEnabled();
        helpInRoutine = HelpEnabled();
        cmdInRoutine = CurCmd;
        depthInRoutine = CmdDepth;
        Prompt(1) = QStringLiteral("Loading.");
        DataIO(0, 1);
    };
    RunMenuCommand(command);
    EXPECT_EQ(menusInRoutine, allOff);
    EXPECT_TRUE(helpInRoutine);
    EXPECT_EQ(cmdInRoutine, "RC");
    EXPECT_EQ(depthInRoutine, 1);
    EXPECT_EQ(menusInPrompt, allOff);
    EXPECT_EQ(cmdInPrompt, "RC") << "a prompt inside a command runs under the command's code";
    // The menus are on again as soon as RunMenuCommand returns, before the SetIdle below, which is
    // called for the IDLE caption.
    EXPECT_EQ(WorkingMenusEnabled(), allOn);
    EXPECT_EQ(CmdDepth, 0);
    EXPECT_TRUE(CurCmd.isEmpty());
    SetIdle();
    EXPECT_EQ(CtlText(IOCtl::Command2), "IDLE..");
    EXPECT_EQ(WorkingMenusEnabled(), allOn);
}
