/*
 * Plays scripted user actions against the dialogue's prompts, waits and click handlers, then
 * compares the answers, flags and control texts they leave behind. Actions such as typing, label
 * clicks and O K are queued first, and the blocking call (DataIO or WaitForUser) takes them from
 * the queue while it runs, so queueing after the call would be too late. Results come back through
 * shared globals such as IOAnswer, IOChoice, KeyAnswer and CurCmd, and through the form's labels
 * and box. A callback queued with Do looks at the window in the middle of a prompt, at its place
 * among the other actions. The last tests switch the script off and use timers instead, to count
 * how often a sleeping wait wakes.
 */
#include "DialogueFixture.h"
#include "dialogue/DialogueState.h"

#include "dialogue/Answers.h"
#include "display/Picking.h"
#include "dialogue/DialogueServices.h"
#include "app/FileHelpers.h"
#include "environment/Environment.h"
#include "dialogue/Idle.h"
#include "dialogue/Prompt.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "model/SettingsState.h"
#include "model/ModelState.h"
#include "model/RunStop.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

using namespace qb;

namespace {
// Asks for typed input, marked by the first DataIO argument 1. IOHint has to be set before the
// call because the prompt puts it in the box, where a plain Enter accepts it as the answer.
void AskInput(const QString& hint)
{
    Prompt(1) = QStringLiteral("Your answer?");
    IOHint = hint;
    DataIO(1, 1);
}

// Asks a choice question, marked by the first DataIO argument 0. The captions start at Prompt(3),
// so label click n selects Prompt(n + 2): click 3 selects Prompt(5), "Gamma".
void AskChoice()
{
    Prompt(1) = QStringLiteral("Which one?");
    Prompt(3) = QStringLiteral("Alpha");
    Prompt(4) = QStringLiteral("Beta");
    Prompt(5) = QStringLiteral("Gamma");
    DataIO(0, 1);
}
} // namespace

TEST_F(DialogueTest, AnswersByLabelTypingEnterAndOK)
{
    struct Case {
        const char* name;
        std::function<void()> script;
        std::function<void()> ask;
        const char* answer;
        const char* choice;
    };
    // When a label has been clicked, its caption beats later typing: click 2 selects Prompt(4),
    // "Beta", and the typed 99 is ignored. A prompt with only a first line and no captions answers
    // "INFO". A single key, unlike a typed line, is added to what the box holds, so hint "12" and
    // key 7 give "12  7" with two blanks between.
    const Case cases[] = {
        {"Enter keeps the hint", [] { plat::QueueEnter(); }, [] { AskInput("12"); }, "12", "12"},
        {"typed line and Enter", [] { plat::QueueAnswer("7.5"); }, [] { AskInput("12"); }, "7.5", "7.5"},
        {"typed line and O K", [] { plat::QueueTypedLine("abc"); plat::QueueOK(); }, [] { AskInput(""); },
         "abc", "abc"},
        {"label then typing", [] { plat::QueueLabelClick(2); plat::QueueAnswer("99"); },
         [] { Prompt(4) = QStringLiteral("Beta"); AskInput("12"); }, "Beta", "Beta"},
        {"label and O K", [] { plat::QueueLabelClick(3); plat::QueueOK(); }, [] { AskChoice(); }, "Gamma", "Gamma"},
        {"O K without a click takes the first label", [] { plat::QueueOK(); }, [] { AskChoice(); }, "Alpha", "Alpha"},
        {"information prompt", [] { plat::QueueEnter(); },
         [] { Prompt(1) = QStringLiteral("Done."); DataIO(0, 1); }, "INFO", "INFO"},
        {"a tilde path is a file name", [] { plat::QueueAnswer("~/mol.sxs"); }, [] { AskInput(""); },
         "~/mol.sxs", "~/mol.sxs"},
        {"typing after the notice keeps the typing", [] { plat::QueueKey('7'); plat::QueueEnter(); },
         [] { AskInput("12"); }, "12  7", "12  7"},
    };
    for (const Case& c : cases) {
        // The script must be filled before ask() runs, since the prompt does not return until it
        // has been answered.
        c.script();
        c.ask();
        EXPECT_EQ(IOAnswer, c.answer) << c.name;
        EXPECT_EQ(IOChoice, c.choice) << c.name;
        // An action left in the queue would be played into the next case's prompt, so the queue
        // has to be empty after each one.
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << c.name;
        // A prompt keeps its own code on the command stack while it runs. An empty CurCmd shows
        // that the code was taken off again.
        EXPECT_TRUE(CurCmd.isEmpty()) << c.name;
    }
    // The tilde path above must have stayed an answer: had it been taken for a setting command, it
    // would be logged here.
    EXPECT_TRUE(SetEnvVarsLog().isEmpty());
}

TEST_F(DialogueTest, AtomClickPutsTheNumberInTheBoxAndRightClickConfirms)
{
    SetMolecules(5, 0);
    // A command lying under the prompt's own code. The check at the end shows that the prompt
    // removes its own entry and no more.
    UpdateCmdStack(1, QStringLiteral("XX"));
    QString boxAfterClick;
    ClickAtom(3.02, 0.01, 1);
    // Queued between the left and the right click, so it reads the box after the atom is picked
    // but before the answer is confirmed. The local it writes to must live until the prompt has
    // run.
    Do([&] { boxAfterClick = Text(IOCtl::Text2); });
    ClickAtom(10, 10, 2);
    AskInput("");
    // The box holds the number with a leading blank, " 3 C", while the answer is trimmed to "3 C".
    // Val then reads the leading number, 3, from it.
    EXPECT_EQ(boxAfterClick, " 3 C");
    EXPECT_EQ(IOAnswer, "3 C");
    EXPECT_EQ(plat::Val(IOAnswer), 3);
    EXPECT_EQ(CurCmd, "XX");
}

TEST_F(DialogueTest, AtomClickOnAScaledPictureAnswersWithThatAtom)
{
    SetMolecules(5, 0);
    // Moves the atom off the x axis. With y turned the wrong way the click at -1.98 would land
    // near +1.98 and miss it.
    AtomY(4) = -2;
    Form().Picture1->setPictureSize(300, 200);
    // The 300 by 200 picture spans 20 by 20 model units, so one unit is 15 wide but 10 high. The
    // click at (4.01, -1.98) falls at (4.01 + 10) * 15 = 210.15 across and (10 + 1.98) * 10 =
    // 119.8 down, which tests both scales and the downward direction.
    Form().Picture1->setScale(-10, 10, 10, -10); // y up, as the model is drawn
    UpdateCmdStack(1, QStringLiteral("XX"));
    ClickAtom(4.01, -1.98, 1);
    ClickAtom(-9, 9, 2);
    AskInput("");
    EXPECT_EQ(IOAnswer, "4 C");
}

TEST_F(DialogueTest, AtomSearchWidensInFourStepsAndPrefersTheLowerNumber)
{
    SetMolecules(4, 0);
    AtomX(2) = 0.17;
    AtomY(2) = 0.1;
    AtomX(3) = 0.03;
    AtomY(3) = 0.0;
    AtomX(4) = 0.02;
    AtomY(4) = 0.01;
    // Atom 1 is moved out of reach, as it would otherwise be a candidate with the lowest number of
    // all.
    AtomX(1) = 5;
    // Atom 4 is the nearer one, about 0.022 away against 0.03 for atom 3, so the result depends on
    // the numbering and not on the distance.
    EXPECT_EQ(AtomNearPoint(0, 0), 3) << "both 3 and 4 lie in the first window: the lower number wins";
    AtomX(3) = AtomX(4) = 5;
    EXPECT_EQ(AtomNearPoint(0, 0), 2) << "found at the fourth window";
    AtomX(2) = 0.21;
    // At 0.21 the atom lies outside even the widest window, while 0.17 was still inside it. Zero
    // is the result for no atom found.
    EXPECT_EQ(AtomNearPoint(0, 0), 0);
}

TEST_F(DialogueTest, IdleBoxClickStartsASettingCommandThatEnterRuns)
{
    Form().Text2->setText(QString());
    // No prompt is waiting, so the click itself opens an entry: it writes the tilde and a blank
    // and sets the caret behind them, at position 2.
    Text2Click();
    EXPECT_EQ(Text(IOCtl::Text2), "~ ");
    EXPECT_EQ(BoxCaret(), 2);
    EXPECT_EQ(IOInputMode, Yea);

    ShowCues(0);
    EXPECT_EQ(Text(IOCtl::Label1), "Use the keyboard, then press {ENTER}");

    Type("~hint");
    Enter();
    // No DataIO is running to take the queued actions, so the test performs them itself until none
    // is left.
    while (plat::PerformNextScriptedAction()) {
    }
    ASSERT_EQ(SetEnvVarsLog().size(), 1);
    EXPECT_EQ(SetEnvVarsLog()[0], "~hint");
    // A setting command goes to the settings log and must not pass for an answer to a prompt.
    EXPECT_TRUE(IOAnswer.isEmpty());
}

TEST_F(DialogueTest, OnlyATildeAtTheStartFollowedByNoPathSeparatorIsASettingCommand)
{
    struct Case {
        const char* text;
        bool setting;
    };
    // Blanks before the tilde and after it are allowed, and a tilde alone counts too. A slash or
    // backslash right behind it makes the text a path, and a tilde further in, as in PROGRA~1, has
    // no effect.
    const Case cases[] = {{"~hint", true},          {"  ~ hint", true},  {"~", true},
                          {"~/mol.sxs", false},     {"~\\x.sxs", false}, {"C:\\PROGRA~1\\a.sxs", false},
                          {"12", false},            {"", false}};
    for (const Case& c : cases) EXPECT_EQ(IsSettingCommand(QString::fromLatin1(c.text)), c.setting) << c.text;

    // Sends the same kind of path through a real prompt, to show that the prompt applies this rule
    // as well as the bare function.
    Answer("C:\\PROGRA~1\\a.sxs");
    AskInput("");
    EXPECT_EQ(IOAnswer, "C:\\PROGRA~1\\a.sxs");
    EXPECT_TRUE(SetEnvVarsLog().isEmpty());
}

TEST_F(DialogueTest, FindCommandHandsEachTypedNumberToTheLocatorAndThePromptStays)
{
    SetMolecules(15, 0);
    // With FND on the command stack, confirming a number does not end the prompt. The number is
    // looked up, the atom's line replaces it in the box, and the question waits on.
    UpdateCmdStack(1, QStringLiteral("FND"));
    QString box12, box5, line1;
    Type("12");
    OK();
    Do([&] {
        box12 = Text(IOCtl::Text2);
        line1 = Text(IOCtl::Label1);
    });
    Answer("5");
    Do([&] { box5 = Text(IOCtl::Text2); });
    // Label 1 is Prompt(3), "Exit". Choosing it is what ends the prompt here, as a number would
    // only start another lookup.
    ClickLabel(1);
    OK();
    Prompt(1) = QStringLiteral("Find atom number?");
    Prompt(3) = QStringLiteral("Exit");
    DataIO(1, 1);
    EXPECT_EQ(box12, "C-12 at  12, 0,  12");
    EXPECT_EQ(line1, "Find atom number?") << "the prompt stays up";
    EXPECT_EQ(box5, "C-5 at  5, 0,  5") << "a second number is looked up too";
    EXPECT_EQ(IOAnswer, "Exit");
}

TEST_F(DialogueTest, WaitEndsEarlyOnAKeyWithTheKeyAsMode)
{
    Key('A');
    QString mode = QStringLiteral("loop");
    int t0 = 0;
    // The mode and the start time are passed by reference. The key replaces "loop" in the mode,
    // and a wait of 100 leaves the start time at 0.
    WaitForUser(mode, t0, 100);
    EXPECT_EQ(mode, "A");
    EXPECT_EQ(KeyAnswer, "A");
    EXPECT_EQ(t0, 0);

    // Code 38 is the up arrow, reported as "X". This overload takes no start time and returns the
    // resulting mode instead of changing its argument.
    Key(38);
    EXPECT_EQ(WaitForUser(QStringLiteral("loop"), 100), "X");
}

TEST_F(DialogueTest, WaitWithoutTimeEndsOnContinueAndStopsTheLoop)
{
    // Has to exist before the wait runs, so that it can report the stop which CONTINUE raises
    // during that wait.
    const RunStop loop;
    Continue();
    QString mode = QStringLiteral("WAIT");
    int t0 = 5;
    // A time of 0 means no time limit, so only the user can end this wait. The leftover start time
    // 5 is reset to 0, and with no key pressed the mode comes back as "NAY".
    WaitForUser(mode, t0, 0);
    EXPECT_TRUE(loop.Stopped());
    EXPECT_TRUE(KeyAnswer.isEmpty());
    EXPECT_EQ(t0, 0);
    EXPECT_EQ(mode, "NAY");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

TEST_F(DialogueTest, ContinueDoesNotStopTheFirstMinimisationCycle)
{
    struct Case {
        const char* cmd;
        int cycles;
        bool stops;
    };
    // Only a minimisation in its first cycle is spared: MINM with MinCycles 1 runs on, with 2 it
    // stops. RC and an empty stack stop although MinCycles is 0, so the count matters under MINM
    // alone.
    const Case cases[] = {{"MINM", 1, false}, {"MINM", 2, true}, {"RC", 0, true}, {"", 0, true}};
    for (const Case& c : cases) {
        // Takes the previous case's command off before the next goes on, so that each case is
        // judged by its own command.
        UpdateCmdStack(-1, QStringLiteral(""));
        UpdateCmdStack(1, QString::fromLatin1(c.cmd));
        MinCycles = c.cycles;
        const RunStop run;
        KeyAnswer = QStringLiteral("Waiting");
        Command1Click();
        EXPECT_EQ(run.Stopped(), c.stops) << c.cmd << " " << c.cycles;
        // The wait is released in every case, even where the run itself is not stopped.
        EXPECT_EQ(KeyAnswer, "YEA") << c.cmd;
    }
}

TEST_F(DialogueTest, OneYieldWaitCleansTheBoxAndLines)
{
    SetCtlVisible(IOCtl::Command1, true);
    SetCtlEnabled(IOCtl::Command2, false);
    SetCtlText(IOCtl::Label1, "one");
    SetCtlText(IOCtl::Label2, "two");
    SetCtlText(IOCtl::Text2, "box");
    // A time of -1 yields once and returns, and on the way out resets the window: button 1 hidden,
    // button 2 enabled, both lines and the box emptied.
    WaitForUser(QStringLiteral("loop"), -1);
    EXPECT_FALSE(CtlVisible(IOCtl::Command1));
    EXPECT_TRUE(CtlEnabled(IOCtl::Command2));
    EXPECT_TRUE(Text(IOCtl::Label1).isEmpty());
    EXPECT_TRUE(Text(IOCtl::Label2).isEmpty());
    EXPECT_TRUE(Text(IOCtl::Text2).isEmpty());
    EXPECT_TRUE(KeyAnswer.isEmpty());
}

TEST_F(DialogueTest, PacedWaitsKeepTheirStartTime)
{
    // Waits longer than 250 are paced: they leave their start time in t0 so that the next call can
    // carry on from it. The two values here lie just above 250 and 500, and the wait of exactly
    // 250 below must leave t0 at 0.
    for (int ms : {251, 501}) {
        QString mode = QStringLiteral("loop");
        int t0 = 0;
        WaitForUser(mode, t0, ms);
        EXPECT_NE(t0, 0) << ms;
        // The stored start is a reading of the timeGetTime clock, so it must lie within the last
        // second and not be just any number other than zero.
        EXPECT_LE(static_cast<int>(plat::timeGetTime()) - t0, 1000) << ms;
    }
    QString mode = QStringLiteral("loop");
    int t0 = 0;
    WaitForUser(mode, t0, 250);
    EXPECT_EQ(t0, 0);
}

TEST_F(DialogueTest, StopPromptNamesTheButton)
{
    struct Case {
        const char* caption;
        const char* line;
    };
    // The wording follows the button's caption at the time of the wait, so the caption has to be
    // set before WaitForUser is called.
    const Case cases[] = {{"CONTINUE", "Click the CONTINUE button to proceed."},
                          {"TERMINATE", "Working...Click the TERMINATE button to stop."},
                          {"SKIP", "Click the SKIP button to jump to the next step."}};
    for (const Case& c : cases) {
        SetCtlText(IOCtl::Command1, QString::fromLatin1(c.caption));
        WaitForUser(QStringLiteral("WAIT"), 1);
        EXPECT_EQ(Text(IOCtl::Label2), c.line);
        EXPECT_TRUE(CtlVisible(IOCtl::Command1));
    }
    UpdateCmdStack(1, QStringLiteral("DR"));
    // The last case left its line in this label, which would hide whether the wait under DR writes
    // one.
    SetCtlText(IOCtl::Label2, QString());
    WaitForUser(QStringLiteral("WAIT"), 1);
    EXPECT_TRUE(Text(IOCtl::Label2).isEmpty()) << "no stop prompt while the bond window is open";
}

TEST_F(DialogueTest, NestedPromptInAClickHandlerLeavesTheOuterPromptIntact)
{
    QString innerAnswer, outerLine, outerLabel4, outerBox;
    // Starts at a value the check below does not accept, so a callback that never ran cannot pass
    // for menus switched off.
    int outerMenus = -1;
    QString outerWaiting;
    // A click handler that asks its own question while the outer prompt waits.
    auto connection = QObject::connect(Form().Label5, &ClickLabel::clicked, &Form(), [&] {
        // The inner question writes to the same Prompt, IOHint and answer globals as the outer
        // one. DataIO therefore has to keep the outer prompt's texts and state and put them back
        // when the inner call returns.
        Prompt(1) = QStringLiteral("Inner question");
        IOHint = QStringLiteral("3");
        DataIO(1, 1);
        // Copied at once, because the outer prompt writes its own answer to IOAnswer later.
        innerAnswer = IOAnswer;
    });
    ClickLabel(3);        // the handler's prompt takes the next two actions
    Answer("8");          // inner answer
    Do([&] {              // back in the outer prompt
        outerLine = Text(IOCtl::Label1);
        outerLabel4 = Text(IOCtl::Label4);
        outerBox = Text(IOCtl::Text2);
        outerMenus = MenusOn;
        outerWaiting = IOWaiting.Text();
    });
    ClickLabel(2);
    OK();
    Prompt(1) = QStringLiteral("Outer question");
    Prompt(3) = QStringLiteral("One");
    Prompt(4) = QStringLiteral("Two");
    Prompt(5) = QStringLiteral("Three");
    IOHint = QStringLiteral("outer hint");
    DataIO(0, 1);
    // The handler refers to local variables of this test, so it must not stay connected to the
    // form after they are gone.
    QObject::disconnect(connection);

    EXPECT_EQ(innerAnswer, "8");
    EXPECT_EQ(outerLine, "Outer question");
    EXPECT_EQ(outerLabel4, "Two");
    EXPECT_EQ(outerBox, "outer hint");
    EXPECT_EQ(outerMenus, 0);
    EXPECT_EQ(outerWaiting, "YEA");
    EXPECT_EQ(IOChoice, "Two");
    EXPECT_EQ(IOAnswer, "Two");
    EXPECT_TRUE(CurCmd.isEmpty()) << "the outer prompt's DataIO code is popped once, by the outer prompt";
    EXPECT_EQ(CmdDepth, 0);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

TEST_F(DialogueTest, UnansweredPromptInAScriptTakesItsDefaultAsOKWould)
{
    // Nothing was queued, so the prompt finds an empty script and confirms itself. The hint "4"
    // becomes the answer and the prompt does not hang.
    AskInput("4");
    EXPECT_EQ(IOAnswer, "4");
    EXPECT_EQ(IOWaiting, Nay);
}

TEST_F(DialogueTest, ScriptWithNothingLeftConfirmsUntilThePromptEnds)
{
    SetMolecules(15, 0);
    UpdateCmdStack(1, QStringLiteral("FND"));
    // The first O K hands 12 to the locator; the second confirms the locator's line.
    AskInput("12");
    EXPECT_EQ(IOWaiting, Nay);
    EXPECT_EQ(IOAnswer, "C-12 at  12, 0,  12");
}

TEST_F(DialogueTest, ContinueWhileTheLogoShows)
{
    // A non-empty LogoExt puts the button in its logo role. There the caption decides: "CONTINUE"
    // stops the display, "WAIT..." does nothing.
    LogoExt = QStringLiteral("sxs");
    struct Case {
        const char* caption;
        bool stops;
    };
    const Case cases[] = {{"WAIT...", false}, {"CONTINUE", true}};
    for (const Case& c : cases) {
        const RunStop display;
        KeyAnswer = QStringLiteral("Waiting");
        SetCtlText(IOCtl::Command1, QString::fromLatin1(c.caption));
        SetCtlVisible(IOCtl::Command1, false);
        Command1Click();
        EXPECT_EQ(display.Stopped(), c.stops) << c.caption;
        EXPECT_EQ(KeyAnswer, "Waiting") << "the logo's button does not end a wait";
    }
    EXPECT_TRUE(CtlVisible(IOCtl::Command1) == false);
    // LogoExt is a global, and left set it would change what the button does in later tests.
    LogoExt.clear();
}

TEST_F(DialogueTest, BoxClickDuringACommand)
{
    const QString notice = QStringLiteral("Functional group data are added automatically.");
    struct Case {
        const char* name;
        int enterWait;
        const char* waiting;
        const char* inputMode;
        QString box;
        QString want;
    };
    // With EnterWait 0 the input mode decides: an input prompt keeps its text, an information
    // prompt loses it. With EnterWait 1 only the notice itself is removed, so a typed "7" stays.
    const Case cases[] = {
        {"input prompt keeps the typing", 0, "YEA", "YEA", QStringLiteral("12"), QStringLiteral("12")},
        {"information prompt empties the box", 0, "YEA", "NAY", QStringLiteral("12"), QString()},
        {"waiting for Enter drops the notice", 1, "YEA", "YEA", notice, QString()},
        {"waiting for Enter keeps other text", 1, "YEA", "YEA", QStringLiteral("7"), QStringLiteral("7")},
    };
    // With a command on the stack the window is not idle, so the click does not start a setting
    // command as it does on an empty stack.
    UpdateCmdStack(1, QStringLiteral("RC"));
    for (const Case& c : cases) {
        EnterWait = c.enterWait;
        IOWaiting = YesNo::FromText(QString::fromLatin1(c.waiting));
        IOInputMode = YesNo::FromText(QString::fromLatin1(c.inputMode));
        SetCtlText(IOCtl::Text2, c.box);
        Text2Click();
        EXPECT_EQ(Text(IOCtl::Text2), c.want) << c.name;
        EXPECT_EQ(BackColour(IOCtl::Label6), Rgb(0, 255, 0)) << c.name;
    }
}

TEST_F(DialogueTest, ArrowKeysAndLettersEndAWaitWithTheirCodes)
{
    struct Case {
        int code;
        const char* answer;
    };
    // Codes 37 to 40 are the left, up, right and down arrows. They come back as signed axes, up
    // and down as "X" and "-X", right and left as "Y" and "-Y". Letters and digits come back as
    // themselves.
    const Case cases[] = {{37, "-Y"}, {38, "X"}, {39, "Y"}, {40, "-X"}, {'Q', "Q"}, {'7', "7"}};
    for (const Case& c : cases) {
        Key(c.code);
        EXPECT_EQ(WaitForUser(QStringLiteral("loop"), 100), c.answer) << c.code;
        EXPECT_EQ(KeyAnswer, c.answer) << c.code;
    }
}

TEST_F(DialogueTest, EntryDuringAMeasurementShowsTheReportAgainAndTheOuterPromptKeepsItsAnswer)
{
    SetMolecules(5, 0);
    UpdateCmdStack(1, QStringLiteral("QMS"));
    // Sets the state as if atom 3 had already been picked, which the report needs for its heading
    // and for the "C-3" in the box.
    NumSel = 1;
    SelAtoms(1) = 3;
    MeasTitle = QStringLiteral("Atom picked:");
    MeasAtomsText = QStringLiteral("C-3");
    QString reportLine, reportBox;
    ClickAtom(50, 50, 2); // a right click beside the atoms confirms the waiting prompt
    Do([&] {
        reportLine = Text(IOCtl::Label1);
        reportBox = Text(IOCtl::Text2);
    });
    OK();
    Prompt(1) = QStringLiteral("Pick atoms to measure");
    Prompt(3) = QStringLiteral("Exit");
    DataIO(0, 1);

    // The miss is a measuring pick that adds no atom: the heading of the one atom picked, with
    // the advice to aim more carefully.
    EXPECT_EQ(reportLine, "ATOM TYPE/CHARGE.  Click {OK} to resume. Or, aim more carefully and left-click on the next atom.");
    EXPECT_EQ(reportBox, "C-3  Click {OK}");
    EXPECT_EQ(IOAnswer, "Exit") << "the measuring prompt's own answer, not the report's";
    EXPECT_EQ(IOChoice, "Exit");
    EXPECT_EQ(IOWaiting, Nay);
    // The report and the measuring prompt share these slots, so all five must be blank once both
    // have ended.
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(Prompt(i).isEmpty()) << i;
    EXPECT_TRUE(IOHint.isEmpty()) << "the report's texts do not stay behind for the next prompt";
    EXPECT_EQ(IOInputMode, Nay);
    EXPECT_EQ(NumSel, 0) << "O K under a measuring command starts a new selection";
    EXPECT_TRUE(MeasAtomsText.isEmpty());
    EXPECT_EQ(SelAtoms(1), 0);
    EXPECT_EQ(CurCmd, "QMS");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

TEST_F(DialogueTest, OKClearsThePickedAtomsOnlyUnderAMeasuringCommand)
{
    struct Case {
        const char* cmd;
        bool cleared;
    };
    const Case cases[] = {{"QMS", true}, {"MVMS", true}, {"RC", false}, {"", false}};
    for (const Case& c : cases) {
        UpdateCmdStack(-1, QStringLiteral(""));
        UpdateCmdStack(1, QString::fromLatin1(c.cmd));
        NumSel = 2;
        SelAtoms(1) = 4;
        SelAtoms(2) = 5;
        // Lies far beyond the two selected atoms, to show that the clearing runs through the table
        // and does not stop at NumSel.
        SelAtoms(16) = 6;
        MeasAtomsText = QStringLiteral("C-4 - C-5");
        MeasTitle = QStringLiteral("Distance");
        MaxLig = 20; // wider than the selection table: the clearing stops at its end
        Form().Command2->click();
        EXPECT_EQ(NumSel, c.cleared ? 0 : 2) << c.cmd;
        EXPECT_EQ(SelAtoms(1), c.cleared ? 0 : 4) << c.cmd;
        EXPECT_EQ(SelAtoms(16), c.cleared ? 0 : 6) << c.cmd;
        EXPECT_EQ(MeasAtomsText.isEmpty(), c.cleared) << c.cmd;
    }
}

TEST_F(DialogueTest, PacedLoopRunsUntilContinueStopsIt)
{
    UpdateCmdStack(1, QStringLiteral("MINM"));
    // Any count above 1 will do. In the first cycle CONTINUE would not stop the minimisation and
    // the loop would run to its limit.
    MinCycles = 5;
    const RunStop run;
    SetCtlText(IOCtl::Command1, ContinueStr);
    int t0 = 0;
    int steps = 0;
    QString stopLine;
    // Two quiet steps, then the user clicks CONTINUE during the third.
    Key('Q');
    Key('Q');
    Continue();
    // The limit of 10 steps ends the loop even if the stop never arrives, so a failure shows as a
    // wrong count and not as a hang.
    while (!run.Stopped() && steps < 10) {
        ++steps;
        // Set afresh in each pass because the wait overwrites it with the key, here "Q". The start
        // time t0 is kept outside the loop so that it carries over from step to step.
        QString mode = QStringLiteral("WAIT");
        WaitForUser(mode, t0, 251);
        // Read after the first step, while the button is still offered. The wait that CONTINUE
        // ends hides the button again.
        if (steps == 1) stopLine = Text(IOCtl::Label2);
    }
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(stopLine, "Click the CONTINUE button to proceed.");
    EXPECT_FALSE(CtlVisible(IOCtl::Command1)) << "the wait that CONTINUE ended hides the button";
    EXPECT_NE(t0, 0) << "the pace keeps its start";
}

TEST_F(DialogueTest, AWaitRunsPendingEventsOnceEvenAtWaitScaleZero)
{
    struct Case {
        int ms;
        bool runs;
    };
    const Case cases[] = {{100, true}, {251, true}, {-1, true}, {-2, false}};
    for (const Case& c : cases) {
        bool ran = false;
        // A queued call runs only when the event loop does, so the flag tells whether the wait
        // handled events. Times 100, 251 and -1 do, -2 returns without.
        QMetaObject::invokeMethod(qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
        WaitForUser(QStringLiteral("loop"), c.ms);
        EXPECT_EQ(ran, c.runs) << c.ms;
        // After the -2 case the call is still pending and refers to this pass's flag, so it has to
        // run before the flag goes out of scope.
        QCoreApplication::processEvents();
    }
}

TEST_F(DialogueTest, IOBoxLabelOpensTheForeignSourceFileForViewing)
{
    // The record of started commands is shared, so it is emptied first to make the counts below
    // this test's own.
    plat::ClearStartedCommands();
    ReadSrcFile.clear();
    emit Form().Label6->clicked();
    EXPECT_TRUE(plat::StartedCommands().empty()) << "no source file, nothing to open";

    WriteLines("C:\\qelbrix\\data\\ethane.pdb", {"HETATM"});
    ReadSrcFile = QStringLiteral("C:\\qelbrix\\data\\ethane.pdb");
    emit Form().Label6->clicked();
    ASSERT_EQ(plat::StartedCommands().size(), 1u);
    EXPECT_EQ(plat::StartedCommands()[0].commandLine, "notepad.exe C:\\qelbrix\\data\\ethane.pdb");
    EXPECT_EQ(plat::StartedCommands()[0].action, "open");
    ReadSrcFile.clear();
}

TEST_F(DialogueTest, AClickOnTheIdleWindowSwitchesTheMenusBackOn)
{
    struct Case {
        const char* cmd;
        int menusAfter;
    };
    const Case cases[] = {{"", 1}, {"RC", 0}};
    for (const Case& c : cases) {
        UpdateCmdStack(-1, QStringLiteral(""));
        UpdateCmdStack(1, QString::fromLatin1(c.cmd));
        DisableMenus();
        // Sent straight to the form and not through the script, so the handler has finished when
        // sendEvent returns. With no command on the stack the menus come back, under RC they stay
        // off.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Form().mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Form(), &press);
        EXPECT_EQ(MenusOn, c.menusAfter) << c.cmd;
        // Compares the seven menu flags one by one, so a single menu in the wrong state fails even
        // when MenusOn is right.
        EXPECT_EQ(WorkingMenusEnabled(), std::vector<bool>(7, c.menusAfter == 1)) << c.cmd;
    }
}

TEST_F(DialogueTest, MovingOverTheBoxDropsAStaleFunctionalGroupNotice)
{
    const QString notice = QStringLiteral("Functional group data are added automatically.");
    struct Case {
        const char* name;
        const char* line1;
        const char* waiting;
        const char* inputMode;
        bool emptied;
    };
    // Two conditions must meet: the first line is the IUPAC heading, and no input prompt is
    // waiting. In the third case the box belongs to the user's entry, so the same notice stays.
    const Case cases[] = {
        {"after the IUPAC report", "IUPAC name", "NAY", "NAY", true},
        {"while an information prompt waits", "IUPAC name", "YEA", "NAY", true},
        {"while an input prompt waits", "IUPAC name", "YEA", "YEA", false},
        {"another report", "Formula", "NAY", "NAY", false},
    };
    UpdateCmdStack(1, QStringLiteral("QFG"));
    for (const Case& c : cases) {
        SetCtlText(IOCtl::Label1, QString::fromLatin1(c.line1));
        SetCtlText(IOCtl::Text2, notice);
        IOWaiting = YesNo::FromText(QString::fromLatin1(c.waiting));
        IOInputMode = YesNo::FromText(QString::fromLatin1(c.inputMode));
        emit Form().Text2->mouseMoved();
        EXPECT_EQ(Text(IOCtl::Text2).isEmpty(), c.emptied) << c.name;
    }
}

namespace {
// The waits' own time, for the tests that count how often a wait wakes.
struct RealTimeWaits {
    // Filled before the constructor body runs, so it holds the value from before the override,
    // which the destructor then puts back.
    QByteArray kept = qgetenv("QELBRIX_WAIT_SCALE");
    RealTimeWaits() { qputenv("QELBRIX_WAIT_SCALE", "1"); }
    ~RealTimeWaits() { qputenv("QELBRIX_WAIT_SCALE", kept); }
};
} // namespace

// A wait sleeps until something happens: with nothing to do it wakes for its own end only, and
// a key ends it at the key. Counted are the runs of the event loop (a yield, a wake); a wait
// that polled every millisecond ran it about 300 times here.
TEST_F(DialogueTest, WaitsWakeOnlyForEventsAndTheirEnd)
{
    RealTimeWaits realTime;
    // With the script active an empty queue would confirm the prompt by itself, and no real
    // waiting would take place.
    plat::SetScriptActive(false);
    struct Resume {
        // Runs on leaving the test, also when an exception ends it early, so later tests find the
        // script active again.
        ~Resume() { plat::SetScriptActive(true); }
    } resume;
    // Handles events left over from before, which would otherwise be counted as wakes of the first
    // wait.
    QApplication::processEvents();

    long before = plat::EventWaitWakeups();
    // Nothing happens during these 300 ms, so the wait ends by its time and reports that no key
    // came.
    EXPECT_EQ(WaitForUser(QStringLiteral("loop"), 300), NayStr);
    EXPECT_LE(plat::EventWaitWakeups() - before, 4);

    // A key 60 ms into a five-second wait ends it with the key.
    QTimer::singleShot(60, [] { GetKeyDown('X'); });
    before = plat::EventWaitWakeups();
    EXPECT_EQ(WaitForUser(QStringLiteral("loop"), 5000), "X");
    EXPECT_LE(plat::EventWaitWakeups() - before, 4);

    // Waiting for a key without a time limit: asleep until the key.
    QTimer::singleShot(60, [] { GetKeyDown('Y'); });
    before = plat::EventWaitWakeups();
    QString mode = QStringLiteral("loop");
    int t0 = 0;
    WaitForUser(mode, t0, 0);
    EXPECT_LE(plat::EventWaitWakeups() - before, 4);

    // A prompt that waits 300 ms for its answer: its wait passes sleep between events.
    QTimer::singleShot(300, [] {
        // The timer fires inside DataIO's own event loop. The text has to be in the box before the
        // O K click, since the click takes what the box holds.
        SetCtlText(IOCtl::Text2, QStringLiteral("7"));
        Command2Click();
    });
    before = plat::EventWaitWakeups();
    Prompt(1) = QStringLiteral("How many?");
    Prompt(3) = QStringLiteral("7");
    DataIO(1, 1);
    EXPECT_EQ(IOAnswer, "7");
    EXPECT_LE(plat::EventWaitWakeups() - before, 30);
}

// With the waits scaled away (as every test run and batch start has them) a prompt that waits for
// its user still sleeps between events: before, each pass returned at once and the prompt's loop
// ran the event loop tens of thousands of times in these 300 ms, holding a core.
TEST_F(DialogueTest, WithTheWaitsScaledAwayAPromptStillSleepsUntilItsAnswer)
{
    // Without a scale of zero the test would prove nothing about scaled waits. It stands before
    // the script is switched off, so a failure here leaves nothing to restore.
    ASSERT_EQ(plat::WaitScale(), 0.0);
    plat::SetScriptActive(false);
    struct Resume {
        ~Resume() { plat::SetScriptActive(true); }
    } resume;
    QApplication::processEvents();

    QTimer::singleShot(300, [] {
        SetCtlText(IOCtl::Text2, QStringLiteral("7"));
        Command2Click();
    });
    const long before = plat::EventWaitWakeups();
    Prompt(1) = QStringLiteral("How many?");
    Prompt(3) = QStringLiteral("7");
    DataIO(1, 1);
    EXPECT_EQ(IOAnswer, "7");
    // The limit allows a few wakes for painting and timers, but lies far below what a loop that
    // never sleeps would reach in 300 ms.
    EXPECT_LE(plat::EventWaitWakeups() - before, 60);
}

// At a choice question a typed text is the answer it names (its caption or leading word, in any
// case); an empty Enter keeps the first; any other text is refused and the question stays, so
// nothing is taken that the user did not name.
TEST_F(DialogueTest, TypedTextAtAChoiceQuestionNamesItsAnswerOrIsRefused)
{
    // The third caption has more than one word, so that "exit" can be tested as a leading word.
    // The captions are set for each question because a finished prompt clears them.
    auto ask = [] {
        Prompt(1) = QStringLiteral("Replace which one?");
        Prompt(3) = QStringLiteral("Alpha");
        Prompt(4) = QStringLiteral("Beta");
        Prompt(5) = QStringLiteral("EXIT (no change)");
        DataIO(0, 1);
    };
    struct Case {
        const char* name;
        std::function<void()> script;
        const char* choice;
        const char* refusal; // what the box showed after the first refusal ("" none)
    };
    QString refused;
    // Only queues the look at the box. It runs inside the prompt, right after the action queued
    // before it, which is when a refusal is on show.
    auto peekBox = [&] { Do([&] { refused = Text(IOCtl::Text2); }); };
    // A refused text stays out of the answer, and its message lists the captions. Pressing Enter
    // on that message is refused again and still quotes "Gamma", not the message itself. Once the
    // box is emptied, Enter takes the first caption as usual.
    const Case cases[] = {
        {"the caption", [] { plat::QueueAnswer("Beta"); }, "Beta", ""},
        {"the caption in another case", [] { plat::QueueAnswer("bEtA"); }, "Beta", ""},
        {"typed and O K", [] { plat::QueueTypedLine("alpha"); plat::QueueOK(); }, "Alpha", ""},
        {"the leading word", [] { plat::QueueAnswer("exit"); }, "EXIT (no change)", ""},
        {"empty Enter keeps the first", [] { plat::QueueEnter(); }, "Alpha", ""},
        {"a label click wins over typing", [] { plat::QueueLabelClick(2); plat::QueueAnswer("Alpha"); }, "Beta", ""},
        {"unknown text is refused, then a label", [&] { plat::QueueAnswer("x"); peekBox(); plat::QueueLabelClick(2); plat::QueueOK(); },
         "Beta", "\"x\" is not an answer here: type Alpha, Beta or EXIT (no change), or click one."},
        {"a path is refused, then typed", [&] { plat::QueueAnswer("/home/ann/x.sxs"); peekBox(); plat::QueueAnswer("beta"); },
         "Beta", "\"/home/ann/x.sxs\" is not an answer here: type Alpha, Beta or EXIT (no change), or click one."},
        {"the refusal confirmed unchanged is refused again", [&] { plat::QueueAnswer("Gamma"); plat::QueueEnter(); peekBox(); plat::QueueAnswer("EXIT"); },
         "EXIT (no change)", "\"Gamma\" is not an answer here: type Alpha, Beta or EXIT (no change), or click one."},
        {"the refusal emptied, Enter takes the first", [] { plat::QueueAnswer("zz"); plat::QueueAnswer(""); }, "Alpha", ""},
    };
    for (const Case& c : cases) {
        // Cases without a look at the box must end with an empty text here, so the refusal of an
        // earlier case may not linger.
        refused.clear();
        c.script();
        ask();
        EXPECT_EQ(IOChoice, c.choice) << c.name;
        EXPECT_EQ(IOAnswer, c.choice) << c.name;
        EXPECT_EQ(refused, c.refusal) << c.name;
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << c.name;
    }
}

// A question whose box holds the program's own text (a file name) takes that text for no answer.
TEST_F(DialogueTest, TheBoxAsThePromptFilledItIsNoTypedAnswer)
{
    // O K is the only action, with no typing. The hint in the box is not one of the captions, yet
    // it is not refused as the same text would be if typed, and the first caption, "No", is taken.
    plat::QueueOK();
    Prompt(1) = QStringLiteral("Over-write it?");
    Prompt(3) = QStringLiteral("No");
    Prompt(4) = QStringLiteral("Yes");
    IOHint = QStringLiteral("C:\\work\\x.sxs");
    DataIO(0, 1);
    EXPECT_EQ(IOChoice, "No");
}
