/*
 * Runs the prompts of the I/O BOX with a scripted user and checks what is shown, what is answered
 * and what state is left behind. A test first queues the user's actions, fills the Prompt table
 * and IOHint, and then calls DataIO, which performs the queued actions while it waits. Texts and
 * colours of an open prompt are therefore read inside a queued Do step, since an answer empties
 * them, while IOAnswer, IOChoice, the menus and the command stack are checked after the return.
 * The first argument of DataIO selects showing only (-1), choosing (0) or typing (1), and the
 * second selects no wait (0), a full wait (1) or a pause (2). The last tests switch the script off
 * and check that a batch run answers itself.
 */
#include "DialogueFixture.h"
#include "dialogue/DialogueState.h"

#include "dialogue/Answers.h"
#include "dialogue/Ask.h"
#include "dialogue/Idle.h"
#include "dialogue/Prompt.h"
#include "platform/MsgBox.h"
#include "platform/Text.h"
#include "model/SettingsState.h"

using namespace qb;

namespace {
constexpr int kRed = Rgb(255, 0, 0);
// Pink and light green mark a prompt that is waiting for typed input; peach and light yellow are
// the colours once it has been answered.
constexpr int kPink = Rgb(255, 192, 192);
constexpr int kLightGreen = Rgb(192, 255, 192);
constexpr int kPeach = Rgb(255, 224, 192);
constexpr int kLightYellow = Rgb(255, 255, 192);
} // namespace

// No caption is set from Prompt(3) on, which is what makes this an information prompt: INFO stands
// in the first answer label and is also the answer.
TEST_F(DialogueTest, InformationPromptShowsInfoInRedAndOKTakesIt)
{
    // Proves that the queued step ran. Without it the expectations inside could be skipped and the
    // test would still pass.
    bool checked = false;
    Do([&] {
        checked = true;
        EXPECT_EQ(Text(IOCtl::Label1), "Loaded.");
        EXPECT_EQ(Text(IOCtl::Label2), "  Click {OK}");
        EXPECT_EQ(Text(IOCtl::Label3), "INFO");
        EXPECT_EQ(BackColour(IOCtl::Label3), kRed);
        EXPECT_TRUE(CtlVisible(IOCtl::Command2));
        EXPECT_TRUE(CtlEnabled(IOCtl::Command2));
        EXPECT_EQ(Text(IOCtl::Command2), "OK");
        EXPECT_FALSE(CtlVisible(IOCtl::Command1));
        EXPECT_EQ(CurCmd, "DataIO") << "a prompt raised while idle runs under DataIO";
        EXPECT_EQ(MenusOn, 0);
        EXPECT_EQ(IOWaiting, Yea);
    });
    // Queued after the look, so the prompt is still open when the look runs.
    OK();
    Prompt(1) = QStringLiteral("Loaded.");
    DataIO(0, 1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(IOChoice, "INFO");
    EXPECT_EQ(IOAnswer, "INFO");
    EXPECT_EQ(IOWaiting, Nay);
    EXPECT_TRUE(CurCmd.isEmpty());
    EXPECT_EQ(MenusOn, 1);
    EXPECT_TRUE(Text(IOCtl::Label1).isEmpty()) << "the answer empties the prompt";
}

// A hint takes over the box, so the O K notice is added there and the second label keeps the
// caller's own line. Without a hint the notice goes into the second label.
TEST_F(DialogueTest, InformationPromptWithHintPutsClickOKIntoTheBox)
{
    Do([&] {
        EXPECT_EQ(Text(IOCtl::Text2), "C:\\qelbrix\\data\\x.sxs  Click {OK}");
        EXPECT_EQ(Text(IOCtl::Label2), "second line");
    });
    OK();
    Prompt(1) = QStringLiteral("File:");
    Prompt(2) = QStringLiteral("second line");
    IOHint = QStringLiteral("C:\\qelbrix\\data\\x.sxs");
    DataIO(0, 1);
    // The hint is only displayed here; the answer remains INFO.
    EXPECT_EQ(IOAnswer, "INFO");
}

TEST_F(DialogueTest, InputPromptShowsHintWithEnterNoticeAndColours)
{
    Do([&] {
        EXPECT_EQ(Text(IOCtl::Text2), "12  Press {ENTER} to proceed.");
        EXPECT_EQ(BackColour(IOCtl::Label6), kPink);
        EXPECT_EQ(BackColour(IOCtl::Text2), kLightGreen);
        EXPECT_EQ(EnterWait, 1);
        EXPECT_EQ(IOInputMode, Yea);
        EXPECT_TRUE(CtlEnabled(IOCtl::Text2));
    });
    Enter();
    Prompt(1) = QStringLiteral("How many cycles?");
    IOHint = QStringLiteral("12");
    DataIO(1, 1);
    // The answer is the bare hint: the notice shown behind it in the box is not part of what is
    // returned.
    EXPECT_EQ(IOAnswer, "12");
    EXPECT_EQ(IOChoice, "12");
    EXPECT_EQ(EnterWait, 0);
    EXPECT_EQ(BackColour(IOCtl::Label6), kPeach);
    EXPECT_EQ(BackColour(IOCtl::Text2), kLightYellow);
}

TEST_F(DialogueTest, BracketedHintIsCalculatedWhenLongEnoughAndNotZero)
{
    struct Case {
        const char* hint;
        const char* shown;
    };
    // "(2+3)" is replaced by its value and "(2/3)" is rounded to four decimals. "(2)" is too
    // short, "(1-1)" gives zero and "(2+)" is incomplete, so these three stay as written. In
    // "(1+x)" the x adds nothing and 1 is shown. "12" has no brackets and is not calculated.
    const Case cases[] = {{"(2+3)", "  5"},       {"(2)", "(2)"},     {"(1-1)", "(1-1)"},
                          {"(1/8)", " 0.125"},    {"(2/3)", " 0.6667"}, {"(2+)", "(2+)"},
                          {"(1+x)", "  1"},     {"12", "12"}};
    for (const Case& c : cases) {
        QString shown;
        // Each round queues its own look and Enter, because one DataIO call uses up both.
        Do([&] { shown = Text(IOCtl::Text2); });
        Enter();
        Prompt(1) = QStringLiteral("Value?");
        IOHint = QString::fromLatin1(c.hint);
        DataIO(1, 1);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown) + "  Press {ENTER} to proceed.") << c.hint;
    }
}

TEST_F(DialogueTest, LongPromptLinesAreResplitAtTheFirstBlankAfterTheMiddle)
{
    WinSizeLevel = 0;
    // 105 characters fit; 106 do not.
    const QString fits = QString(100, QLatin1Char('a')) + QStringLiteral(" bbbb");
    const QString tooLong = QString(50, QLatin1Char('a')) + QStringLiteral(" ") + QString(50, QLatin1Char('b'))
                            + QStringLiteral(" cccc");
    // The two lengths sit on either side of the limit. An edit to the literals that moved them off
    // it would stop the test here.
    ASSERT_EQ(fits.size(), 105);
    ASSERT_EQ(tooLong.size(), 106);
    struct Case {
        QString line1, line2, want1, want2;
    };
    // The second line is joined on with one blank: 106 + 4 = 110 characters. The blank at position
    // 51 lies before the middle and is passed over. Cutting at 102 leaves 101 characters above and
    // " cccc end", with its leading blank, below.
    const QString joined = tooLong + QStringLiteral(" end");
    // Middle of the 110-character joined text: position 56 (55 + 1); the first blank at or after
    // it is the one before "cccc" at 102.
    const Case cases[] = {
        {fits, QStringLiteral("end"), fits, QStringLiteral("end")},
        {tooLong, QStringLiteral("end"), joined.left(101), joined.mid(101)},
    };
    for (const Case& c : cases) {
        QString l1, l2;
        Do([&] {
            l1 = Text(IOCtl::Label1);
            l2 = Text(IOCtl::Label2);
        });
        OK();
        Prompt(1) = c.line1;
        Prompt(2) = c.line2;
        // With a caption set this is a choice, so no O K notice is added and the second label can
        // be compared exactly.
        Prompt(3) = QStringLiteral("Yes");
        DataIO(0, 1);
        EXPECT_EQ(l1, c.want1);
        EXPECT_EQ(l2, c.want2);
    }
}

TEST_F(DialogueTest, MiddleDotMarkerLowerCasesTheTextBeforeTheDash)
{
    WinSizeLevel = 0;
    const QString dot = plat::Chr(183);
    // The line has 122 characters, more than the 105 that fit, so it is split as well as
    // lower-cased.
    const QString line1 = QStringLiteral("ALPHA ") + dot + QStringLiteral("  BETA - Gamma ") + QString(100, QLatin1Char('x'));
    QString shown;
    // Both labels are joined so that the check does not depend on where the split falls.
    Do([&] { shown = Text(IOCtl::Label1) + Text(IOCtl::Label2); });
    OK();
    Prompt(1) = line1;
    Prompt(2) = QStringLiteral("z");
    Prompt(3) = QStringLiteral("Yes");
    DataIO(0, 1);
    // Gamma stands behind the dash and keeps its capital. Two blanks follow the dot in the input
    // and three are expected in the display.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("alpha ") + dot + QStringLiteral("   beta - Gamma xxx")))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("xxx    z"))) << shown.toStdString();
}

TEST_F(DialogueTest, ShowOnlyModeLeavesTextsAndMenusAndRestoresIdleStack)
{
    // The menus are switched off first so that a mode which turned them on again would be noticed.
    // The second call below starts with them on, and both states must survive.
    DisableMenus();
    Prompt(1) = QStringLiteral("Working on it");
    DataIO(-1, 1);
    EXPECT_EQ(Text(IOCtl::Label1), "Working on it");
    EXPECT_EQ(MenusOn, 0) << "the menus keep their state";
    // Nothing was running before the call, so the command stack has to be back at depth 0 although
    // no answer ended the prompt.
    EXPECT_EQ(CmdDepth, 0);
    EXPECT_TRUE(CurCmd.isEmpty());
    EnableMenus();
    DataIO(-1, 1);
    EXPECT_EQ(MenusOn, 1);
}

TEST_F(DialogueTest, NoWaitHidesOKAndReturnsAfterOnePass)
{
    // No action is queued: with a second argument of 0, DataIO must return without one.
    Prompt(1) = QStringLiteral("Just so you know");
    DataIO(0, 0);
    EXPECT_FALSE(CtlVisible(IOCtl::Command2));
    EXPECT_EQ(IOWaiting, Nay);
    EXPECT_EQ(Text(IOCtl::Label1), "Just so you know");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

TEST_F(DialogueTest, PauseWaitShowsThePromptAndReturnsWithoutAnAnswer)
{
    Prompt(1) = QStringLiteral("Step one done");
    DataIO(0, 2);
    EXPECT_EQ(IOWaiting, Nay);
    EXPECT_EQ(Text(IOCtl::Label1), "Step one done") << "nobody answered: the texts stay";
    EXPECT_EQ(Text(IOCtl::Label3), "INFO");
    // Unlike the call that does not wait, the pause offers the O K button, and it is still visible
    // after the return.
    EXPECT_TRUE(CtlVisible(IOCtl::Command2));
    EXPECT_TRUE(IOAnswer.isEmpty());
    EXPECT_TRUE(CurCmd.isEmpty());
    EXPECT_EQ(MenusOn, 1);
}

TEST_F(DialogueTest, EmptyPromptReturnsAfterOnePass)
{
    // The step does nothing; it is there to be counted. No prompt line is set, so DataIO must
    // return after a single pass, and that pass must have taken this step from the queue.
    Do([] {});
    DataIO(0, 1);
    EXPECT_EQ(IOWaiting, Nay);
    EXPECT_EQ(plat::PendingScriptedActions(), 0) << "one pass performs one user action";
}

TEST_F(DialogueTest, InfoBoxTitleAndCancelSilenceUntilIdle)
{
    // 2 is the Cancel button. Only one answer is queued, for the first box.
    MsgBoxAnswer(2);
    // No title is given, so the default one is expected.
    InfoBox(QStringLiteral("first"));
    ASSERT_EQ(plat::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::ShownMessages()[0].title, "Corvane - Information");
    EXPECT_EQ(plat::ShownMessages()[0].buttons, plat::vbOKCancel);
    EXPECT_EQ(MsgBoxResult, 2);
    InfoBox(QStringLiteral("second"), 0, QStringLiteral("Mine"));
    EXPECT_EQ(plat::ShownMessages().size(), 1u) << "a cancelled box silences the next ones";
    // Going idle lifts the silence, so the next box is shown again.
    SetIdle();
    InfoBox(QStringLiteral("third"), 0, QStringLiteral("Mine"));
    ASSERT_EQ(plat::ShownMessages().size(), 2u);
    EXPECT_EQ(plat::ShownMessages()[1].title, "Mine");
    // With no answer queued for this box, the result is 1, the O K button.
    EXPECT_EQ(MsgBoxResult, 1);
}

TEST_F(DialogueTest, TooManyAtomsMessage)
{
    QString l1, l2;
    // The texts are copied while the message is up, because the O K that follows empties the
    // labels.
    Do([&] {
        l1 = Text(IOCtl::Label1);
        l2 = Text(IOCtl::Label2);
    });
    OK();
    TooManyAtomsMsg();
    EXPECT_EQ(l1, "There are too many atoms/lone pairs.  Delete Hydrogens and Lone pairs, if present,");
    EXPECT_EQ(l2, "from the structure's data file, or reduce the number of atoms otherwise.  Click {OK}");
}

TEST_F(DialogueTest, ShowPrompt2SwitchesMenusOffOnlyAroundItself)
{
    // -1 is neither menu state, so the check fails if the queued step never runs.
    int menusDuring = -1;
    Do([&] { menusDuring = MenusOn; });
    OK();
    ShowPrompt2(QStringLiteral("one"), QStringLiteral("two"), 1);
    EXPECT_EQ(menusDuring, 0);
    EXPECT_EQ(MenusOn, 1);
    EXPECT_EQ(IOAnswer, "INFO");
    // Two empty lines make an empty prompt, which returns without a user action; none is queued
    // here.
    ShowPrompt2(QString(), QString(), 1);
    EXPECT_TRUE(IOAnswer.isEmpty() || IOAnswer == "INFO");
}

// A question asked as a value shows the whole prompt it states, empties what it leaves out, and
// hands back the answer chosen or typed, as the prompt table and DataIO would.
TEST_F(DialogueTest, AskShowsTheWholeQuestionAndReturnsTheAnswer)
{
    struct Case {
        const char* name;
        Question question;
        std::function<void()> user;
        // The first answer goes to the third label, so label4 and label5 hold the second and third
        // answers. A question with two answers must leave label5 empty.
        QString label4, label5, box;
        QString choice, typed;
    };
    const Case cases[] = {
        {"second of two answers", {.line1 = "Keep it?", .line2 = "The file exists.", .answers = {"Yes", "No"}},
         [] { ClickLabel(2); }, "No", "", "", "No", "No"},
        {"a hint goes into the box", {.line1 = "Copy?", .answers = {"Copy", "Print", "No"}, .hint = "chart", .mode = 1},
         [] { Type(QStringLiteral("mychart")); }, "Print", "No", "chart", "mychart", "mychart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slot 5 holds the third answer's caption. The old text must not show through in the case
        // that has just two answers.
        Prompt(5) = QStringLiteral("left from before");
        Do([&] {
            EXPECT_EQ(Text(IOCtl::Label1), c.question.line1);
            EXPECT_EQ(Text(IOCtl::Label4), c.label4);
            EXPECT_EQ(Text(IOCtl::Label5), c.label5) << "what the question leaves out is emptied";
            // Only the start is compared, since a prompt for typed input adds its Enter notice
            // behind the hint.
            EXPECT_TRUE(Text(IOCtl::Text2).startsWith(c.box));
        });
        // Queues the click or the typing behind the look above, so that the look sees the question
        // unanswered.
        c.user();
        const Reply answer = Ask(c.question);
        EXPECT_EQ(answer.choice, c.choice);
        EXPECT_EQ(answer.typed, c.typed);
        EXPECT_EQ(IOChoice, c.choice) << "the answer globals are set as DataIO sets them";
    }
}

// A batch run that nobody watches (no window, no script): a prompt that slipped into it would wait
// for ever. It takes the answer O K gives, says on the error stream what it was asked and what it
// took, and a wait for a key ends at once.
struct UnattendedCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    int mode;
    // Answer captions, placed from Prompt(3) on. An empty list makes an information prompt.
    std::vector<const char*> captions;
    const char* hint;
    const char* answer;
};

class UnattendedPrompt : public DialogueTest, public ::testing::WithParamInterface<UnattendedCase> {};

TEST_P(UnattendedPrompt, TakesTheDefaultAndSaysSo)
{
    const UnattendedCase& c = GetParam();
    BatchMode = Yea;
    // Both switches are needed: with the script still active, DataIO would look for queued
    // actions, and none are queued here.
    plat::SetScriptActive(false);
    Prompt(1) = QStringLiteral("Replace molecule A or B?");
    for (size_t i = 0; i < c.captions.size(); ++i) Prompt(3 + static_cast<int>(i)) = QString::fromLatin1(c.captions[i]);
    IOHint = QString::fromLatin1(c.hint);
    // Capturing starts before the prompt and ends after the key wait, so everything either of them
    // reports is in the text.
    testing::internal::CaptureStderr();
    DataIO(c.mode, 1);
    QString key = QStringLiteral("loop");
    int t0 = 0;
    // No key will ever come, so a wait that did not end at once would hang the test at this call.
    WaitForUser(key, t0, 0);
    const QString told = QString::fromStdString(testing::internal::GetCapturedStderr());
    // Both switches are put back before the checks, so the tests that follow find the scripted
    // user in place again.
    plat::SetScriptActive(true);
    BatchMode = Nay;
    EXPECT_EQ(IOAnswer, QString::fromLatin1(c.answer));
    EXPECT_EQ(IOWaiting, Nay);
    EXPECT_TRUE(CurCmd.isEmpty());
    EXPECT_TRUE(told.startsWith(QStringLiteral("Corvane - Information: Replace molecule A or B?"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("(taken as answered: ") + QString::fromLatin1(c.answer))) << told.toStdString();
}

// The three defaults: INFO when there is nothing to choose, the first caption "A" out of three,
// and the hint "12" when a value is to be typed.
INSTANTIATE_TEST_SUITE_P(
    Prompts, UnattendedPrompt,
    ::testing::Values(UnattendedCase{"information", 0, {}, "", "INFO"},
                      UnattendedCase{"choice", 0, {"A", "B", "EXIT"}, "", "A"},
                      UnattendedCase{"typedWithHint", 1, {}, "12", "12"}),
    [](const auto& info) { return std::string(info.param.name); });
