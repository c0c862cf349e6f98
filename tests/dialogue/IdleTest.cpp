/*
 * Checks what the program does between commands: the cues that mouse movements bring up in the
 * text box, and the passes of SetIdle that set the O K caption, show pending messages, ask for log
 * keywords and close side windows. Both depend on global state such as CueCount, IdleCount and the
 * current command code, so the tests set these by hand before a call. Where a pass opens a prompt
 * that a test looks into, the actions are queued before SetIdle, which waits inside that prompt.
 */
#include "DialogueFixture.h"
#include "dialogue/DialogueState.h"

#include "analysis/PartialBonds.h"
#include "dialogue/Answers.h"
#include "app/FileDialogue.h"
#include "dialogue/Idle.h"
#include "dialogue/Prompt.h"
#include "platform/Clock.h"
#include "platform/RtError.h"
#include "model/SettingsState.h"

using namespace qb;

namespace {
const QString kCuesHere = QStringLiteral("Cues are shown here. Enter new data here. Move the mouse to get cues.");
const QString kJustIdling = QStringLiteral("Just idling. Select an activity from the main menu. ");

// A mouse movement a good while after the last wait or cue.
QString CueAfterAPause()
{
    // Moves the last wait two seconds back, well past the half second that must lie between cues,
    // so that calls in a row each count as a new pause.
    LastWaitEnd = static_cast<int>(plat::timeGetTime()) - 2000;
    ShowCues(0);
    return CtlText(IOCtl::Text2);
}
} // namespace

TEST_F(DialogueTest, IdleCuesAlternateUpToTheLimitOfTheSetting)
{
    struct Case {
        const char* hints;
        const char* beginner;
        int limit;
    };
    // Hints alone allow ten cues; beginner mode allows twenty, also when both are on.
    const Case cases[] = {{"YEA", "NAY", 10}, {"NAY", "YEA", 20}, {"YEA", "YEA", 20}};
    for (const Case& c : cases) {
        ShowHints = YesNo::FromText(QString::fromLatin1(c.hints));
        BeginnerMode = QString::fromLatin1(c.beginner);
        // A cue code that differs from the current command starts the count again. CueCount is not
        // reset in this loop, so without this line the second row would begin with its cues partly
        // used up.
        CueCmd = QStringLiteral("other");
        SetCtlText(IOCtl::Text2, QString());
        for (int i = 1; i <= c.limit; ++i)
            EXPECT_EQ(CueAfterAPause(), i % 2 == 1 ? kCuesHere : kJustIdling) << c.hints << c.beginner << i;
        // The last cue before this was the idling text, so an empty box shows that it was cleared
        // and not just left alone.
        EXPECT_EQ(CueAfterAPause(), QString()) << "no cue after the limit";
    }
}

TEST_F(DialogueTest, CuesComeNoSoonerThanHalfASecondApartAndNotWithBothSettingsOff)
{
    EXPECT_EQ(CueAfterAPause(), kCuesHere);
    // Called directly, without moving the clock back, so it falls within the half second. CueCount
    // staying at 1 shows that a suppressed cue is not counted.
    ShowCues(0);
    EXPECT_EQ(CtlText(IOCtl::Text2), kCuesHere) << "a movement right after a cue changes nothing";
    EXPECT_EQ(CueCount, 1);

    ShowHints = Nay;
    BeginnerMode = NayStr;
    SetCtlText(IOCtl::Text2, QString());
    CueAfterAPause();
    EXPECT_EQ(CtlText(IOCtl::Text2), QString());
    EXPECT_EQ(CuesShown, Nay);
}

TEST_F(DialogueTest, NoIdleCueWithAMoleculeLoaded)
{
    SetMolecules(3, 0);
    // Asked twice because the idle cues alternate: neither of the two texts may appear.
    EXPECT_EQ(CueAfterAPause(), QString());
    EXPECT_EQ(CueAfterAPause(), QString());
}

TEST_F(DialogueTest, IdleCaptionAndAMessageLeftInTheStatusLine)
{
    // Serves as a witness for the idle chores, which set it to 0. It keeps its 1 in the pass with
    // a message showing and loses it in the next.
    AnalyseGuard(1) = 1;
    SetCtlText(IOCtl::Label1, QStringLiteral("Saved as x.sxs"));
    SetIdle();
    EXPECT_EQ(CtlText(IOCtl::Command2), "OK?");
    EXPECT_EQ(AnalyseGuard(1), 1) << "the chores wait while a message is shown";
    EXPECT_EQ(MenusOn, 1);

    SetCtlText(IOCtl::Label1, QString());
    SetIdle();
    EXPECT_EQ(CtlText(IOCtl::Command2), "IDLE..");
    EXPECT_EQ(AnalyseGuard(1), 0);
    EXPECT_EQ(KeyAnswer, QString());
    EXPECT_EQ(IOWaiting, Nay);
}

TEST_F(DialogueTest, IdleKeepsASettingCommandBeingTypedAndMarksAnOmittedLogEntry)
{
    SetMolecules(2, 0);
    MolLogDesc = QStringLiteral("omitted");
    SetCtlText(IOCtl::Text2, QStringLiteral("~ hin"));
    SetIdle();
    EXPECT_EQ(CtlText(IOCtl::Text2), "~ hin");
    EXPECT_EQ(BackColour(IOCtl::Label6), Rgb(255, 128, 255));
}

TEST_F(DialogueTest, CommandRunningSetsOnlyTheOKCaption)
{
    UpdateCmdStack(1, QStringLiteral("RC"));
    // Set after the push, because the push refreshes the caption itself. Two passes then take it
    // from IDLE.. to OK? and from there to OK.
    SetCtlText(IOCtl::Command2, QStringLiteral("IDLE.."));
    SetIdle();
    EXPECT_EQ(CtlText(IOCtl::Command2), "OK?");
    SetIdle();
    EXPECT_EQ(CtlText(IOCtl::Command2), "OK");
    EXPECT_EQ(IdleCount, 0);
}

TEST_F(DialogueTest, MovementCommandCue)
{
    UpdateCmdStack(1, QStringLiteral("MVMS"));
    ShowHints = Yea;
    BeginnerMode = NayStr; // hints alone: ten cues
    CueCount = 0;
    SetCtlText(IOCtl::Text2, kJustIdling);
    IdleCues();
    EXPECT_EQ(CtlText(IOCtl::Text2), "Move it (Rotate/Translate), or Left-Click an atom to start a measurement.");
    // With the limit of ten, the movement cue needs a count below 9, so 9 already leaves the box
    // empty.
    CueCount = 9;
    SetCtlText(IOCtl::Text2, QString());
    IdleCues();
    EXPECT_EQ(CtlText(IOCtl::Text2), QString()) << "the tenth cue is past the limit less one";
}

TEST_F(DialogueTest, MovementCueWarnsOfUnconfirmedTransitionStateBondingFirst)
{
    UpdateCmdStack(1, QStringLiteral("MVMS"));
    ShowHints = Yea;
    TSBond.ReDim(1, 3, 0, 3, 0, 1);
    TSBond(2, 0, 0) = 1;
    TSReviewed = Nay;
    const QString ts = QStringLiteral("The Transition State bonding is uncertain. Energies are unreliable.");
    const QString move = QStringLiteral("Move it (Rotate/Translate), or Left-Click an atom to start a measurement.");
    struct Case {
        int countBefore;
        const char* reviewed;
        QString want;
    };
    // The warning has the first three cues, counts 0 to 2; from 3 on the ordinary movement cue
    // takes over. Once the bonding is reviewed, the warning does not come even at count 0.
    const Case cases[] = {{0, "NAY", ts}, {2, "NAY", ts}, {3, "NAY", move}, {0, "YEA", move}};
    for (const Case& c : cases) {
        CueCount = c.countBefore;
        TSReviewed = YesNo::FromText(QString::fromLatin1(c.reviewed));
        IdleCues();
        EXPECT_EQ(CtlText(IOCtl::Text2), c.want) << c.countBefore << c.reviewed;
    }
    TSBond = VbArray3<int>();
}

TEST_F(DialogueTest, BeginnerSeesTheRunningCommandCode)
{
    UpdateCmdStack(1, QStringLiteral("RC"));
    BeginnerMode = YeaStr;
    ShowCmdCue = 1;
    SetCtlText(IOCtl::Text2, QString());
    ShowCues(0);
    EXPECT_EQ(CtlText(IOCtl::Text2), "Routine - RC");
    ShowCmdCue = 0;
    SetCtlText(IOCtl::Text2, QString());
    ShowCues(0);
    EXPECT_EQ(CtlText(IOCtl::Text2), QString());
}

TEST_F(DialogueTest, PendingMessageIsShownOnlyWithAPendingFile)
{
    PendingMsg(1) = QStringLiteral("Molecule B was renamed");
    PendingMsg(2) = QStringLiteral("to keep your file.");
    SetIdle();
    EXPECT_EQ(PendingMsg(1), "Molecule B was renamed") << "not shown without a pending file";

    PendingFile = QStringLiteral("C:\\qelbrix\\data\\missing.sxs");
    QString shown;
    // Reads the message while its prompt is open. The O K queued next closes it and lets SetIdle
    // go on.
    Do([&] { shown = CtlText(IOCtl::Label1); });
    OK();
    SetIdle();
    EXPECT_EQ(shown, "Molecule B was renamed");
    EXPECT_TRUE(PendingMsg(1).isEmpty());
    EXPECT_TRUE(PendingFile.isEmpty()) << "a missing pending file is dropped";
    EXPECT_EQ(CtlText(IOCtl::Command2), "IDLE..");
}

TEST_F(DialogueTest, AnErrorDuringTheIdleChoresDoesNotStopLaterIdlePasses)
{
    PendingFile = QStringLiteral("C:\\qelbrix\\data\\missing.sxs");
    PendingMsg(1) = QStringLiteral("Left by the loader");
    // Raises the error inside the prompt that the pending message opens, so SetIdle is left half
    // way through its chores.
    Do([] { plat::RaiseRt(5); });
    EXPECT_THROW(SetIdle(), plat::RtError);
    // Clears by hand what the interrupted pass may have left: a stacked code, an open prompt, its
    // text and the caption. The next pass must then reach IDLE.. and a later prompt must still
    // take its answer.
    UpdateCmdStack(-1, QStringLiteral(""));
    PromptShown = Nay;
    SetCtlText(IOCtl::Label1, QString());
    SetCtlText(IOCtl::Command2, QStringLiteral("OK"));
    SetIdle();
    EXPECT_EQ(CtlText(IOCtl::Command2), "IDLE..");

    OK();
    Prompt(1) = QStringLiteral("Next question");
    DataIO(0, 1);
    EXPECT_EQ(IOAnswer, "INFO");
}

TEST_F(DialogueTest, IdleAsksForTheLogKeywordsOfANewStructureAndResetsTheBoxCaption)
{
    struct Case {
        int atoms;
        const char* descBefore;
        const char* descAfter;
        QString label6;
        int colour6;
    };
    // An empty description on a loaded structure becomes "omitted" and colours the label, and one
    // already given is kept. Without atoms nothing is asked, and the label goes back to the I/O
    // box caption.
    const Case cases[] = {
        {2, "", "omitted", QStringLiteral("A.sxs ->"), Rgb(255, 128, 255)},
        {2, "ketone", "ketone", QStringLiteral("A.sxs ->"), 0},
        {0, "", "", QStringLiteral("I/O BOX ->"), 0},
    };
    for (const Case& c : cases) {
        SetMolecules(c.atoms, 0);
        // Must follow SetMolecules, which sets a description of its own.
        MolLogDesc = QString::fromLatin1(c.descBefore);
        SetCtlText(IOCtl::Label6, QStringLiteral("A.sxs ->"));
        SetBackColour(IOCtl::Label6, 0);
        SetIdle();
        EXPECT_EQ(MolLogDesc, c.descAfter) << c.atoms << c.descBefore;
        EXPECT_EQ(CtlText(IOCtl::Label6), c.label6) << c.atoms << c.descBefore;
        EXPECT_EQ(BackColour(IOCtl::Label6), c.colour6) << c.atoms << c.descBefore;
        SetIdle();
        EXPECT_EQ(MolLogDesc, c.descAfter) << "asked once, not at every idle pass";
    }
}

TEST_F(DialogueTest, OnlyTheFirstIdlePassAfterACommandClosesTheSideWindows)
{
    struct Case {
        int idleCount;
        bool open;
    };
    // The first pass after a command is the one that finds IdleCount at 0. It closes the window;
    // passes that find 1 or 7 leave it open, and each adds one to the count.
    const Case cases[] = {{0, false}, {1, true}, {7, true}};
    for (const Case& c : cases) {
        QWidget side;
        side.setObjectName(QStringLiteral("QbForm7"));
        side.show();
        IdleCount = c.idleCount;
        SetIdle();
        EXPECT_EQ(side.isVisible(), c.open) << c.idleCount;
        EXPECT_EQ(IdleCount, c.idleCount + 1);
    }
}
