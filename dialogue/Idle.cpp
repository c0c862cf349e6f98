/*
 * Brings the main window back to rest and writes short cues into the I/O BOX. ShowCues decides
 * whether a cue is due, then calls SetIdle for the resting state and IdleCues for the text.
 * SetIdle does its full chores only with no command on the stack. The routines share IdleCount,
 * which marks the first idle after a command, and CueCount, which limits how many cues one command
 * gets.
 */
#include "dialogue/Idle.h"
#include "dialogue/DialogueState.h"

#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueServices.h"
#include "model/FileCheck.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/Prompt.h"
#include "platform/Clock.h"
#include "platform/Text.h"

namespace qb {

namespace {

constexpr QLatin1String kJustIdling("Just idling. Select an activity from the main menu. ");
constexpr QLatin1String kCuesHere("Cues are shown here. Enter new data here. Move the mouse to get cues.");

void RefreshOK()
{
    RefreshCtl(IOCtl::Command2);
}

} // namespace

void SetIdle()
{
    // While a command runs only the caption changes: "IDLE.." becomes "OK?" on the first call and
    // "OK" on the next. Zeroing IdleCount makes the next idle count as the first one.
    if (!CurCmd.isEmpty()) {
        SetCtlText(IOCtl::Command2, CtlText(IOCtl::Command2).contains(QLatin1String("IDLE"))
                                        ? QStringLiteral("OK?")
                                        : QStringLiteral("OK"));
        IdleCount = 0;
        RefreshOK();
        return;
    }
    if (DialogueSt().idleChoresRunning) return;
    DialogueSt().idleChoresRunning = true;
    // The destructor clears the flag on every way out, an exception included; a flag left set
    // would block all later idle chores.
    struct EndChores {
        ~EndChores() { DialogueSt().idleChoresRunning = false; }
    } endChores;

    DisableMenus();
    QString molSet = NumMols == 1 ? MolName(1) : MolName(3);
    if (NumAtoms > 0) {
        if (MolLogDesc.isEmpty()) AskMolLogKeywords();
    } else {
        SetCtlText(IOCtl::Label6, QStringLiteral("I/O BOX ->"));
    }
    IOWaiting = Nay;
    EngTableHold = 0;
    KeyAnswer = YeaStr;
    MsgBoxResult = 0;
    // The one-pass wait resets the lines and the box. A setting command being typed stays, and
    // so does a message a command left in the status line: it holds the chores back until the
    // user has seen it and clicked "OK?".
    const QString typed = CtlText(IOCtl::Text2);
    const QString message = CtlText(IOCtl::Label1);
    DialoguePass(10);
    // The typed line goes back only if the pass emptied the box, so text that arrived meanwhile is
    // kept.
    if (typed.contains(QLatin1Char('~')) && CtlText(IOCtl::Text2).isEmpty()) {
        SetCtlText(IOCtl::Text2, typed);
        SetBoxCaret(typed.size());
    }
    if (!message.isEmpty() && CtlText(IOCtl::Label1).isEmpty()) SetCtlText(IOCtl::Label1, message);
    KeyAnswer.clear();

    // A prompt on screen or a message in the status line holds back the chores below, and only the
    // OK caption is adjusted.
    if (PromptShown == Nay && CtlText(IOCtl::Label1).isEmpty()) {
        // Redisplaying and unloading side forms is done once after a command, not at each later
        // idle call.
        if (IdleCount == 0) {
            if (AutoSize == Yea && NumMols > 0 && HooksSt().ReDisplayMol) HooksSt().ReDisplayMol(molSet);
            if (HooksSt().UnloadSideForms) HooksSt().UnloadSideForms();
        }
        if (!PendingFile.isEmpty()) {
            QString path = PendingFile;
            QString found;
            int readOnly = 0;
            ChkFileExists(path, found, readOnly);
            if (found != YeaStr) PendingFile.clear();
            // The message is shown whether or not the file was found; only the pending path
            // depends on the check. The texts are cleared after DataIO returns, so they are shown
            // once.
            if (!PendingMsg(1).isEmpty()) {
                Prompt(1) = PendingMsg(1);
                Prompt(2) = PendingMsg(2);
                DataIO(0, 1);
                PendingMsg(1).clear();
                PendingMsg(2).clear();
            }
        }
        if (NumAtoms > 0 && StrUnsaved == 0) HooksSt().TempBkupChk();
        for (int i = 0; i <= 3; ++i) AnalyseGuard(i) = 0;
        SetCtlText(IOCtl::Command2, QStringLiteral("IDLE") + QStringLiteral(".."));
        if (MolLogDesc == QLatin1String("omitted")) SetBackColour(IOCtl::Label6, Rgb(255, 128, 255));
        IOHint.clear();
        IOAnswer.clear();
        IOChoice.clear();
        for (int i = 1; i <= 5; ++i) Prompt(i).clear();
        if (!CtlText(IOCtl::Text2).contains(QLatin1Char('~'))) SetCtlText(IOCtl::Text2, QString());
    } else if (!CtlText(IOCtl::Label1).isEmpty()) {
        SetCtlText(IOCtl::Command2, QStringLiteral("OK?"));
    } else {
        const QString l3 = CtlText(IOCtl::Label3);
        if (!l3.isEmpty() && l3 != QLatin1String("INFO")) SetCtlText(IOCtl::Command2, QStringLiteral("OK"));
    }
    ++IdleCount;
    // The count wraps from 1001 to 1 and not to 0, because 0 would repeat the first-idle work.
    if (IdleCount > 1000) IdleCount = 1;
    // Undoes the DisableMenus above, unless something run in between has already switched the
    // menus on.
    if (MenusOn == 0) EnableMenus();
    RefreshOK();
}

void IdleCues()
{
    int limit = 0;
    // With neither setting on, the limit stays 0 and no cue is written; beginner mode overrides
    // the 10 of the hints with 20.
    if (ShowHints == Yea) limit = 10;
    if (BeginnerMode == Yea) limit = 20;
    ++CueCount;
    if (CurCmd.isEmpty()) {
        if (NumAtoms == 0 && CueCount <= limit) {
            // Odd counts write over the box, even counts fill it only when it is empty.
            if (CueCount % 2 == 1)
                SetCtlText(IOCtl::Text2, kCuesHere);
            else if (CtlText(IOCtl::Text2).isEmpty())
                SetCtlText(IOCtl::Text2, kJustIdling);
        }
        return;
    }
    // Only the idling line is removed once a command runs; other text in the box may be the
    // user's.
    if (CtlText(IOCtl::Text2) == kJustIdling) SetCtlText(IOCtl::Text2, QString());
    if (CueCount <= limit - 1 && CurCmd.contains(QLatin1String("MV"))) {
        // The warning takes the first three cues of the command, and the fourth goes on to the
        // moving hint.
        if (TsBondingUncertain() && CueCount <= 3)
            SetCtlText(IOCtl::Text2,
                       QStringLiteral("The Transition State bonding is uncertain. Energies are unreliable."));
        else
            SetCtlText(IOCtl::Text2, QStringLiteral(
                                         "Move it (Rotate/Translate), or Left-Click an atom to start a measurement."));
    }
}

void ShowCues(int seconds)
{
    if (!LogoExt.isEmpty()) return;
    // A change of command starts the count again, so each command gets its own allowance of cues.
    if (CurCmd != CueCmd) {
        CueCmd = CurCmd;
        CueCount = 0;
    }
    if (!CurCmd.isEmpty()) {
        if (CtlText(IOCtl::Text2).isEmpty() && BeginnerMode == Yea && ShowCmdCue == 1)
            SetCtlText(IOCtl::Text2, QStringLiteral("Routine - ") + CurCmd);
        return;
    }
    if (CtlText(IOCtl::Text2).contains(QLatin1Char('~'))) {
        SetCtlText(IOCtl::Label1, QStringLiteral("Use the keyboard, then press {ENTER}"));
        return;
    }
    if (seconds == 0) {
        CueTime = static_cast<int>(plat::timeGetTime());
        // Unsigned subtraction stays right when the millisecond clock wraps: from 4294967290 to 10
        // gives 16.
        const std::uint32_t since = static_cast<std::uint32_t>(CueTime) - static_cast<std::uint32_t>(LastWaitEnd);
        // Half-even rounding turns 500 ms into 0 and 501 ms into 1, so mouse movements within half
        // a second of the last wait do nothing.
        seconds = static_cast<int>(plat::RoundHalfEven(since / 1000.0));
        if (seconds < 1) return;
    }
    if (ShowHints == Yea || BeginnerMode == Yea) {
        const bool allEmpty = CtlText(IOCtl::Label1).isEmpty() && CtlText(IOCtl::Label2).isEmpty()
                              && CtlText(IOCtl::Text2).isEmpty();
        // A cue needs either cues already on show or three empty texts, so that it does not cover
        // a message; a visible Command1 also holds it back.
        if ((CuesShown == Yea || allEmpty) && !CtlVisible(IOCtl::Command1)) {
            SetIdle();
            IdleCues();
        }
        CuesShown = Yea;
    } else {
        CuesShown = Nay;
    }
    LastWaitEnd = CueTime;
}

} // namespace qb
