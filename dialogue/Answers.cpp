#include "dialogue/Answers.h"
#include "dialogue/DialogueState.h"

#include "dialogue/CommandStack.h"
#include "dialogue/DialogueServices.h"
#include "model/RunStop.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/Hooks.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/Idle.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/ScriptedAnswers.h"
#include "platform/Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

namespace qb {

namespace {

constexpr QLatin1String kWaiting("Waiting");
constexpr QLatin1String kFunctionalNotice("Functional group data are added automatically.");

// Which scripted user actions a wait may perform: the dialogue's own set-up passes none, a
// prompt's wait any, a wait for a key any, and the pacing waits of long loops only the actions
// such loops poll (CONTINUE and keys).
enum class ScriptUse { None, Prompt, Key, Loop };

int Clock()
{
    return static_cast<int>(plat::timeGetTime());
}

int Elapsed(int since)
{
    return static_cast<int>(static_cast<std::uint32_t>(Clock()) - static_cast<std::uint32_t>(since));
}

// Whether a script has an action that a wait of this use performs.
bool ScriptedStepReady(ScriptUse use)
{
    if (use == ScriptUse::None) return false;
    const auto next = plat::PeekScriptedAction();
    if (!next) return false;
    const bool polled = next->kind == plat::ScriptedAction::Continue || next->kind == plat::ScriptedAction::KeyDown;
    return use != ScriptUse::Loop || polled;
}

// One yield to the event loop (the pending events, never a sleep); in a script, the user's next
// action happens here. Returns false when a script runs and has nothing left for a wait that
// needs the user.
bool Yield(ScriptUse use)
{
    plat::YieldEvents();
    if (use == ScriptUse::None) return true;
    if (ScriptedStepReady(use)) {
        plat::PerformNextScriptedAction();
        return true;
    }
    if (plat::PeekScriptedAction()) return true;
    // Nobody sits at an unattended batch run to press the key it waits for.
    if (UnattendedRun()) return use == ScriptUse::Loop;
    return !(plat::ScriptActive() && use != ScriptUse::Loop);
}

// The line that names the stop button by its caption.
QString StopPromptLine(const QString& caption)
{
    QString prefix;
    QString tail = QStringLiteral(" proceed.");
    if (caption.toLower() == QLatin1String("terminate")) {
        prefix = QStringLiteral("Working...");
        tail = QStringLiteral(" stop.");
    } else if (caption.toLower() == QLatin1String("skip")) {
        tail = QStringLiteral(" jump to the next step.");
    }
    return prefix + QStringLiteral("Click the ") + caption + QStringLiteral(" button to") + tail;
}

void WaitImpl(QString& mode, int& t0, int ms, ScriptUse use)
{
    if (mode == NayStr || mode.isEmpty()) mode = LoopMode;
    if (KeyAnswer != YeaStr) KeyAnswer = kWaiting;
    if (mode != LoopMode && ms >= 0) {
        SetCtlVisible(IOCtl::Command1, true);
        const QString c = CtlText(IOCtl::Command1);
        if (CurCmd != QLatin1String("DR")) SetCtlText(IOCtl::Label2, StopPromptLine(c));
    }
    mode = NayStr;
    if (t0 == 0) t0 = Clock();
    if (ms > 0) {
        // Between events the wait sleeps: its one timer wakes it at the end, a key, a click or
        // a scripted action sooner.
        // A batch run that nobody watches (a slide show is watched) is not paced for the eye.
        const bool unwatched = UnattendedRun() && CmdArgs(2) != QLatin1String("show");
        const int span = unwatched ? 0 : plat::ScaledMs(ms);
        plat::EventWait wait(std::max(0, span - Elapsed(t0)));
        for (;;) {
            Yield(use);
            if (KeyAnswer != kWaiting) {
                mode = KeyAnswer;
                break;
            }
            if (wait.expired() || Elapsed(t0) >= span) break;
            if (ScriptedStepReady(use)) continue;
            wait.next();
        }
        // With the waits scaled away a prompt's pass would return at once, and the prompt's loop
        // would hold a core while it waits for its user. It still sleeps until something happens
        // (the user's key or click, a timer), as at full scale, but ends with that first event
        // instead of after its span; a script or a run that nobody answers goes on at once.
        if (span == 0 && use == ScriptUse::Prompt && KeyAnswer == kWaiting && !ScriptedStepReady(use) &&
            !NobodyToAnswer()) {
            plat::EventWait idle(ms);
            idle.next();
            Yield(use);
            if (KeyAnswer != kWaiting) mode = KeyAnswer;
        }
    } else if (ms == 0) {
        // Until a key, the CONTINUE button or the idle routine changes KeyAnswer, sleeping
        // between events; a script that has nothing left ends the wait, since no user is there
        // to end it.
        struct KeyWait {
            KeyWait() { ++DialogueSt().keyWaits; }
            ~KeyWait() { --DialogueSt().keyWaits; }
        } held;
        plat::EventWait wait(-1);
        while (KeyAnswer == kWaiting) {
            if (!Yield(ScriptUse::Key)) break;
            if (KeyAnswer != kWaiting) break;
            if (ScriptedStepReady(ScriptUse::Key)) continue;
            wait.next();
        }
        KeyAnswer.clear();
        mode = NayStr;
        t0 = 0;
        return;
    } else if (ms == -1) {
        Yield(ScriptUse::None);
        KeyAnswer = YeaStr;
    }
    if (LogoExt.isEmpty() && KeyAnswer == YeaStr) {
        mode = NayStr;
        KeyAnswer.clear();
        SetCtlVisible(IOCtl::Command1, false);
        SetCtlEnabled(IOCtl::Command2, true);
        SetCtlText(IOCtl::Label1, QString());
        SetCtlText(IOCtl::Label2, QString());
        SetCtlText(IOCtl::Text2, QString());
    }
    LastWaitEnd = Clock();
    t0 = (ms == 251 || ms == 501) ? Clock() : 0;
}

} // namespace

void DialoguePass(int ms)
{
    QString mode = LoopMode;
    int t0 = 0;
    WaitImpl(mode, t0, ms, ScriptUse::None);
}

bool UnattendedRun() { return BatchMode == Yea && !plat::ScriptActive(); }

bool NobodyToAnswer() { return UnattendedRun() || (plat::ScriptActive() && !plat::PeekScriptedAction()); }

void PromptWaitPass()
{
    // With a script running and nothing left in it, or in a batch run that nobody watches, no
    // one will answer: confirm the prompt as the O K button would, which takes its default
    // answer. The batch run says on the error stream what it was asked.
    if (NobodyToAnswer() && CtlVisible(IOCtl::Command2) && CtlEnabled(IOCtl::Command2) && IOWaiting == Yea) {
        const QString asked = plat::Trim(CtlText(IOCtl::Label1) + QStringLiteral(" ") + CtlText(IOCtl::Label2));
        if (auto* ok = qobject_cast<QPushButton*>(IOWidget(IOCtl::Command2)))
            ok->click();
        else
            Command2Click();
        if (UnattendedRun())
            plat::ErrorStreamNote(QStringLiteral("Corvane - Information"),
                                  asked + QStringLiteral(" (taken as answered: ") + IOAnswer + QStringLiteral(")"));
    }
    QString mode = LoopMode;
    int t0 = 0;
    WaitImpl(mode, t0, 100, ScriptUse::Prompt);
}

namespace {

// The leading word of an answer caption: its text up to the first blank or punctuation mark
// ("EXIT" of "EXIT (no change)").
QString LeadingWord(const QString& caption)
{
    const QString t = plat::Trim(caption);
    int end = 0;
    while (end < t.size() && !t.at(end).isSpace() && !QStringLiteral(",.;:()!?").contains(t.at(end))) ++end;
    return t.left(end);
}

// Texts the program itself puts into the box while a question waits: they are not the user's.
bool WrittenByProgram(const QString& text, const PromptWait& asked)
{
    const QString shown = plat::Trim(DialogueSt().programBoxText);
    return text == plat::Trim(asked.ioHint) || text.startsWith(QLatin1String("Routine - ")) ||
           (!shown.isEmpty() && text == shown);
}

// A typed text at a choice question: 0 when it is no answer of the user's (the box empty or as
// the program wrote it), else the answer label (1 to 3) it names, or -1 when it names none.
int TypedChoice(const QString& typed, const PromptWait& asked)
{
    if (typed.isEmpty() || WrittenByProgram(typed, asked)) return 0;
    const IOCtl labels[3] = {IOCtl::Label3, IOCtl::Label4, IOCtl::Label5};
    for (int i = 0; i < 3; ++i) {
        const QString caption = plat::Trim(CtlText(labels[i]));
        if (!caption.isEmpty() && typed.compare(caption, Qt::CaseInsensitive) == 0) return i + 1;
    }
    // A leading word names an answer only when no other answer begins with the same word.
    int found = -1;
    for (int i = 0; i < 3; ++i) {
        const QString word = LeadingWord(CtlText(labels[i]));
        if (word.isEmpty() || typed.compare(word, Qt::CaseInsensitive) != 0) continue;
        if (found > 0) return -1;
        found = i + 1;
    }
    return found;
}

// A typed text that names no offered answer must not be taken for the first one: the question
// stays, and the box says what was refused and what can be answered. The refusal is selected,
// so typing replaces it; confirmed unchanged, it is refused again.
void RefuseTypedChoice(const QString& typed, PromptWait& asked)
{
    if (typed != asked.refusal) {
        QStringList offered;
        for (IOCtl label : {IOCtl::Label3, IOCtl::Label4, IOCtl::Label5}) {
            const QString caption = plat::Trim(CtlText(label));
            if (!caption.isEmpty()) offered << caption;
        }
        QString list = offered.value(0);
        for (int i = 1; i < offered.size(); ++i)
            list += (i + 1 == offered.size() ? QStringLiteral(" or ") : QStringLiteral(", ")) + offered[i];
        asked.refusal = QStringLiteral("\"") + typed + QStringLiteral("\" is not an answer here: type ") + list
                        + QStringLiteral(", or click one.");
    }
    IOChoice.clear();
    IOAnswer.clear();
    SetCtlText(IOCtl::Text2, asked.refusal);
    FocusCtl(IOCtl::Text2);
    SelectBoxText();
}

// An answer that leaves a question without doing anything.
bool IsWayOut(const QString& caption)
{
    for (const char* way : {"exit", "no", "none", "cancel"})
        if (caption.compare(QLatin1String(way), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The question the box waits on, or null.
PromptWait* WaitingQuestion()
{
    if (DialogueSt().promptWaits.empty() || IOWaiting != Yea) return nullptr;
    return &DialogueSt().promptWaits.back();
}

// A question that offers answers to choose from (not an information prompt).
bool OffersAnswers(const PromptWait& asked)
{
    const QString first = CtlText(IOCtl::Label3);
    return asked.mode == 0 && !first.isEmpty() && first != QLatin1String("INFO");
}

} // namespace

bool AtomPickAnswersWaitingQuestion()
{
    const PromptWait* asked = WaitingQuestion();
    if (!asked || !OffersAnswers(*asked) || asked->traits.takesAtomPick) return true;
    // A prompt that offers nothing but its way out waits for the picks themselves.
    for (IOCtl label : {IOCtl::Label3, IOCtl::Label4, IOCtl::Label5}) {
        const QString caption = plat::Trim(CtlText(label));
        if (!caption.isEmpty() && !IsWayOut(caption)) return false;
    }
    return true;
}

bool ElementClickAnswersWaitingQuestion()
{
    const PromptWait* asked = WaitingQuestion();
    return !asked || asked->traits.takesElementClick;
}

bool IsSettingCommand(const QString& answer)
{
    const QString t = plat::Trim(answer);
    if (!t.startsWith(QLatin1Char('~'))) return false;
    return !(t.size() > 1 && (t.at(1) == QLatin1Char('/') || t.at(1) == QLatin1Char('\\')));
}

void TakeIOEntry(int)
{
    IOHint = plat::Trim(CtlText(IOCtl::Text2));
    // The notice is removed where it stands, so text typed after it is not cut instead.
    const int notice = plat::InStr(IOHint, PressEnterStr);
    if (notice > 0) IOHint = plat::Trim(IOHint.remove(notice - 1, PressEnterStr.size()));
    // At a choice question a typed text that names an answer takes it, whatever command runs;
    // any other typed text is refused and the question stays. What a pick in the picture put into
    // the box (under the movement panel's measuring, the picked atom) is the program's text, no
    // answer of the user's: it leaves the question to its labels.
    if (PromptWait* asked = WaitingQuestion(); asked && IOChoice.isEmpty() && OffersAnswers(*asked)) {
        const int named = TypedChoice(IOHint, *asked);
        if (named < 0) {
            RefuseTypedChoice(IOHint, *asked);
            return;
        }
        if (named > 0) {
            IOChoice = CtlText(named == 1 ? IOCtl::Label3 : named == 2 ? IOCtl::Label4 : IOCtl::Label5);
            IOInputMode = Nay;
        }
    }
    const bool settingTyped = IsSettingCommand(IOHint);
    if (settingTyped) {
        IOChoice.clear();
        IOAnswer = IOHint;
    }
    if (IOInputMode == Yea) {
        if (IOChoice.isEmpty() && !IOHint.isEmpty()) {
            IOAnswer = IOHint;
            IOChoice = IOAnswer;
        } else if (!IOChoice.isEmpty()) {
            IOAnswer = IOChoice;
        } else {
            IOChoice = CtlText(IOCtl::Label3);
            IOAnswer = IOChoice;
        }
    } else if (IOInputMode == Nay) {
        if (!IOChoice.isEmpty()) {
            IOAnswer = IOChoice;
        } else {
            // A setting command typed into the box (at idle, or over an information prompt, where
            // nobody clicked the box first) is kept as the answer, so that it runs below; the
            // prompt itself takes its first label as usual.
            IOChoice = CtlText(IOCtl::Label3);
            IOAnswer = settingTyped ? IOHint : IOChoice;
        }
    } else {
        if (!IOChoice.isEmpty()) {
            IOAnswer = IOChoice;
        } else if (!IOAnswer.isEmpty()) {
            IOChoice = IOAnswer;
        } else {
            IOChoice = CtlText(IOCtl::Label3);
            IOAnswer = IOChoice;
        }
    }
    if (CurCmd == QLatin1String("FND") && plat::Val(IOAnswer) > 0) {
        const double v = plat::Val(IOAnswer);
        // The locator has taken this number; left in place it would stand as the answer of every
        // later entry of the same prompt, so the next typed number could never be looked up.
        IOAnswer.clear();
        IOChoice.clear();
        int atom = v < 2147483647.0 ? plat::CLng(v) : 0;
        if (HooksSt().CursorAtomInfo) HooksSt().CursorAtomInfo(atom);
        return;
    }
    SetCtlEnabled(IOCtl::Text2, true);
    IOHint.clear();
    for (int i = 1; i <= 5; ++i) Prompt(i).clear();
    for (IOCtl c : {IOCtl::Label1, IOCtl::Label2, IOCtl::Label3, IOCtl::Label4, IOCtl::Label5, IOCtl::Text2})
        SetCtlText(c, QString());
    PromptShown = Nay;
    IOWaiting = Nay;
    EnterWait = 0;
    DialoguePass(100);
    if (CmdHas(QStringLiteral("MS")) && NumSel >= 1) {
        Prompt(1) = MeasTitle;
        IOHint = MeasAtomsText;
        HooksSt().MeasureSel(NumSel);
    }
    if (IsSettingCommand(IOAnswer)) {
        const QString command = IOAnswer.mid(IOAnswer.indexOf(QLatin1Char('~')));
        IOAnswer.clear();
        RunSettingCommand(command);
    }
    KeyAnswer = (IOAnswer + IOChoice).isEmpty() ? YeaStr : QString();
    IOInputMode = Nay;
}

void WaitForUser(QString& mode, int& t0, int ms)
{
    WaitImpl(mode, t0, ms, ms == 0 ? ScriptUse::Key : ScriptUse::Loop);
}

QString WaitForUser(const QString& mode, int ms)
{
    QString m = mode;
    int t0 = 0;
    WaitForUser(m, t0, ms);
    return m;
}

void PutAwayStopButton()
{
    if (!LogoExt.isEmpty()) return;
    // The line that asks for a click on the button goes with it: left standing it would ask for
    // a click that nothing answers.
    if (CtlText(IOCtl::Label2) == StopPromptLine(CtlText(IOCtl::Command1))) SetCtlText(IOCtl::Label2, QString());
    SetCtlVisible(IOCtl::Command1, false);
    SetCtlText(IOCtl::Command1, ContinueStr);
    SetCtlEnabled(IOCtl::Command2, true);
}

void Command1Click()
{
    if (!LogoExt.isEmpty()) {
        const QString c = CtlText(IOCtl::Command1);
        if (c == QLatin1String("WAIT...")) {
            SetCtlVisible(IOCtl::Command1, true);
            SetCtlEnabled(IOCtl::Command1, true);
        } else if (c == QLatin1String("CONTINUE")) {
            StopRun();
        }
        return;
    }
    // The click stops the run in progress and ends a wait; pressed with no run going, nothing
    // is left standing for a later command to find.
    if (!(CmdHas(QStringLiteral("MIN")) && MinCycles <= 1))
        StopRun();
    KeyAnswer = YeaStr;
}

namespace {
// With no command active, an answer (Enter or O K) is the user's word on what a finished command
// left on the lines (an energy report): the window goes back to idle, the menus on again, whether
// or not the O K button had the focus already (gaining it does the same).
void BackToIdle()
{
    if (CurCmd.isEmpty()) SetIdle();
}
} // namespace

void Command2Click()
{
    if (CmdHas(QStringLiteral("MS"))) {
        NumSel = 0;
        MeasAtomsText.clear();
        for (int i = 1; i <= std::min(MaxLig, static_cast<int>(SelAtoms.UBound())); ++i) SelAtoms(i) = 0;
    }
    TakeIOEntry(0);
    MarkOptions();
    BackToIdle();
}

namespace {
// Escape at a question answers with the question's own way out, as a click on that answer and
// O K would; a question without one (an information prompt, a typed value) is left waiting.
bool AnswerWithWayOut()
{
    if (IOWaiting != Yea || !CtlVisible(IOCtl::Command2) || !CtlEnabled(IOCtl::Command2)) return false;
    const IOCtl labels[] = {IOCtl::Label3, IOCtl::Label4, IOCtl::Label5};
    for (int i = 0; i < 3; ++i) {
        if (IsWayOut(plat::Trim(CtlText(labels[i])))) {
            AnswerLabelClick(i + 1);
            Command2Click();
            return true;
        }
    }
    return false;
}
} // namespace

void GetKeyDown(int keyCode)
{
    DialogueSt().enterTakenOnKeyDown = false;
    DialogueSt().escapeTakenOnKeyDown = false;
    if (keyCode == 27 && AnswerWithWayOut()) {
        DialogueSt().escapeTakenOnKeyDown = true;
        return;
    }
    switch (keyCode) {
    case 13:
        EnterWait = 0;
        if (CurCmd.isEmpty()) {
            TakeIOEntry(0);
            DialogueSt().enterTakenOnKeyDown = true;
            BackToIdle();
        }
        break;
    case 37: KeyAnswer = QStringLiteral("-Y"); break;
    case 38: KeyAnswer = QStringLiteral("X"); break;
    case 39: KeyAnswer = QStringLiteral("Y"); break;
    case 40: KeyAnswer = QStringLiteral("-X"); break;
    default: KeyAnswer = plat::UCase(plat::Chr(keyCode & 0xFF)); break;
    }
}

void GetKeyPress(int keyChar)
{
    if (keyChar == 27 && DialogueSt().escapeTakenOnKeyDown) {
        DialogueSt().escapeTakenOnKeyDown = false;
        return;
    }
    KeyAnswer = plat::UCase(plat::Chr(keyChar & 0xFF));
    const bool alreadyTaken = DialogueSt().enterTakenOnKeyDown;
    DialogueSt().enterTakenOnKeyDown = false;
    if (keyChar == 13 && !alreadyTaken && CtlVisible(IOCtl::Command2) && CtlEnabled(IOCtl::Command2))
        Command2Click();
}

void AnswerLabelClick(int index)
{
    if (index < 1 || index > 3) return;
    const IOCtl label = index == 1 ? IOCtl::Label3 : index == 2 ? IOCtl::Label4 : IOCtl::Label5;
    IOChoice = CtlText(label);
    OptionMarks[index] = 1;
    MarkOptions();
    RefreshCtl(label);
}

void Label6Click()
{
    if (HooksSt().ShowSourceFile) HooksSt().ShowSourceFile();
}

void Text2Click()
{
    OptionMarks[4] = 1;
    MarkOptions();
    FocusCtl(IOCtl::Text2);
    if (EnterWait == 1) {
        if (CtlText(IOCtl::Text2).contains(kFunctionalNotice)) SetCtlText(IOCtl::Text2, QString());
    } else if (CurCmd.isEmpty()) {
        SetCtlText(IOCtl::Text2, QStringLiteral("~ "));
        SetBoxCaret(2);
        IOInputMode = Yea;
    } else {
        if (!(IOWaiting == Yea && IOInputMode == Yea)) SetCtlText(IOCtl::Text2, QString());
        if (CtlText(IOCtl::Text2).contains(kFunctionalNotice)) SetCtlText(IOCtl::Text2, QString());
    }
}

void Text2MouseMove()
{
    if (CtlText(IOCtl::Label1).contains(QLatin1String("IUPAC"))
        && CtlText(IOCtl::Text2).contains(QLatin1String("Functional"))
        && !(IOWaiting == Yea && IOInputMode == Yea))
        SetCtlText(IOCtl::Text2, QString());
    ShowCues(0);
}

void FormMouseDown()
{
    if (CurCmd.isEmpty() && MenusOn == 0) EnableMenus();
}

} // namespace qb
