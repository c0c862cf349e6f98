#include "dialogue/Prompt.h"
#include "dialogue/DialogueState.h"

#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueServices.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/Idle.h"
#include "dialogue/NumberHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScriptedAnswers.h"
#include "platform/Text.h"

#include <optional>
#include <vector>

namespace qb {

namespace {

constexpr QLatin1String kInfo("INFO");

PromptScreen SaveScreen(const PromptWait& outer)
{
    PromptScreen s;
    s.answered = IOWaiting != Yea;
    for (int i = 0; i < 5; ++i) s.prompt[i] = s.answered ? QString() : outer.prompt[i];
    s.ioHint = s.answered ? QString() : outer.ioHint;
    const IOCtl labels[6] = {IOCtl::Label1, IOCtl::Label2, IOCtl::Label3,
                             IOCtl::Label4, IOCtl::Label5, IOCtl::Label6};
    for (int i = 0; i < 6; ++i) s.label[i] = CtlText(labels[i]);
    s.box = CtlText(IOCtl::Text2);
    s.okCaption = CtlText(IOCtl::Command2);
    s.colour[0] = BackColour(IOCtl::Label3);
    s.colour[1] = BackColour(IOCtl::Label6);
    s.colour[2] = BackColour(IOCtl::Text2);
    s.continueVisible = CtlVisible(IOCtl::Command1);
    s.okVisible = CtlVisible(IOCtl::Command2);
    s.okEnabled = CtlEnabled(IOCtl::Command2);
    s.ioAnswer = IOAnswer;
    s.ioChoice = IOChoice;
    s.ioWaiting = IOWaiting;
    s.promptShown = PromptShown;
    s.ioInputMode = IOInputMode;
    s.keyAnswer = KeyAnswer;
    s.enterWait = EnterWait;
    return s;
}

void RestoreScreen(const PromptScreen& s)
{
    const IOCtl labels[6] = {IOCtl::Label1, IOCtl::Label2, IOCtl::Label3,
                             IOCtl::Label4, IOCtl::Label5, IOCtl::Label6};
    for (int i = 0; i < 6; ++i) SetCtlText(labels[i], s.label[i]);
    SetCtlText(IOCtl::Text2, s.box);
    SetCtlText(IOCtl::Command2, s.okCaption);
    if (s.colour[0]) SetBackColour(IOCtl::Label3, s.colour[0]);
    if (s.colour[1]) SetBackColour(IOCtl::Label6, s.colour[1]);
    if (s.colour[2]) SetBackColour(IOCtl::Text2, s.colour[2]);
    SetCtlVisible(IOCtl::Command1, s.continueVisible);
    SetCtlVisible(IOCtl::Command2, s.okVisible);
    SetCtlEnabled(IOCtl::Command2, s.okEnabled);
    SetCtlEnabled(IOCtl::Text2, true);
    for (int i = 0; i < 5; ++i) Prompt(i + 1) = s.prompt[i];
    IOHint = s.ioHint;
    IOAnswer = s.ioAnswer;
    IOChoice = s.ioChoice;
    IOWaiting = s.ioWaiting;
    if (!s.answered) {
        PromptShown = s.promptShown;
        IOInputMode = s.ioInputMode;
        KeyAnswer = s.keyAnswer;
        EnterWait = s.enterWait;
    }
    SetBoxCaret(s.box.size());
    if (MenusOn == 1) DisableMenus();
}

// A hint that begins with a bracket is an expression: its value (4 places, NumToStr form)
// replaces it when the value is not 0.
void CalculateHint()
{
    if (!IOHint.startsWith(QLatin1Char('('))) return;
    QString value = IOHint;
    EvaluateHint(value);
    if (plat::Val(value) != 0 && value != IOHint) IOHint = value;
}

// Re-splits two prompt lines that do not fit the window's width.
void WrapPromptLines()
{
    const int width = 5 * WinSizeLevel + 105;
    if (Prompt(1).size() <= width && Prompt(2).size() <= width) return;
    const QString marker = QStringLiteral(" ") + plat::Chr(183);
    const int p = plat::InStr(Prompt(1), marker);
    if (p > 0) {
        auto reformat = [](QString part) {
            if (part.isEmpty()) return part;
            const int dash = plat::InStr(part, QStringLiteral(" - "));
            if (dash > 0)
                part = plat::LCase(plat::Trim(plat::Left(part, dash - 1))) + plat::Mid(part, dash);
            else
                part = plat::LCase(plat::Trim(part));
            return part + QStringLiteral("   ");
        };
        const QString part1 = reformat(plat::Trim(plat::Left(Prompt(1), p + 3)));
        const QString part2 = reformat(plat::Trim(plat::Mid(Prompt(1), p + 3)));
        Prompt(1) = part1 + part2;
    }
    const QString joined = Prompt(1) + QStringLiteral(" ") + Prompt(2);
    const int start = static_cast<int>(plat::RoundHalfEven(joined.size() * 0.5 + 1));
    const int q = plat::InStr(start, joined, QStringLiteral(" "));
    if (q > 0) {
        Prompt(1) = plat::Left(joined, q - 1);
        Prompt(2) = plat::Mid(joined, q);
    }
}

} // namespace

void DataIO(int mode, int wait, PromptTraits traits)
{
    // A prompt raised while another one waits takes over the box; the outer one gets its screen
    // back when its own wait resumes. An outer prompt already answered (a report raised by the
    // entry routine) gets its table back empty, as the entry routine left it.
    if (!DialogueSt().promptWaits.empty() && !DialogueSt().promptWaits.back().suspended)
        DialogueSt().promptWaits.back().suspended = SaveScreen(DialogueSt().promptWaits.back());

    // Only the prompt that pushed "DataIO" pops it, so a nested prompt cannot leave the outer one
    // waiting without a command.
    bool pushed = false;
    if (CurCmd.isEmpty()) {
        UpdateCmdStack(1, QStringLiteral("DataIO"));
        pushed = true;
    }
    CalculateHint();
    int total = plat::Trim(IOHint).size();
    for (int i = 1; i <= 5; ++i) total += plat::Trim(Prompt(i)).size();
    PromptShown = Yea;
    // In a typed question the box's number is the default that O K takes; a first answer label
    // that offers another number must not be lit as if it were that default.
    const bool boxHoldsOtherDefault = mode == 1 && plat::IsNumeric(plat::Trim(IOHint)) &&
                                      plat::IsNumeric(plat::Trim(Prompt(3))) &&
                                      plat::Val(IOHint) != plat::Val(Prompt(3));

    if (Prompt(3).isEmpty() && mode == 0 && total > 0) {
        Prompt(3) = kInfo;
        if (!IOHint.isEmpty())
            IOHint += QStringLiteral("  ") + ClickOKStr;
        else
            Prompt(2) += QStringLiteral("  ") + ClickOKStr;
        IOInputMode = Nay;
    } else if (mode == 1) {
        IOHint += QStringLiteral("  ") + PressEnterStr;
        IOInputMode = Yea;
    }

    DialoguePass(10);
    SetIdle();
    if (mode == 1) EnterWait = 1;
    if (wait == 2) {
        IOWaiting = Nay;
        DialoguePass(1000);
    } else {
        IOWaiting = Yea;
    }

    if (wait != 0) {
        if (Prompt(3) == kInfo) {
            SetBackColour(IOCtl::Label3, Rgb(255, 0, 0));
            RefreshCtl(IOCtl::Label3);
        } else if (!Prompt(3).isEmpty()) {
            SetBackColour(IOCtl::Label3, boxHoldsOtherDefault ? Rgb(255, 224, 192) : Rgb(192, 255, 192));
        }
        SetCtlVisible(IOCtl::Command1, false);
        SetCtlVisible(IOCtl::Command2, true);
        SetCtlEnabled(IOCtl::Command2, true);
    } else {
        SetCtlVisible(IOCtl::Command2, false);
    }

    WrapPromptLines();

    SetCtlText(IOCtl::Command2, QStringLiteral("OK"));
    SetCtlText(IOCtl::Label1, Prompt(1));
    SetCtlText(IOCtl::Label2, Prompt(2));
    SetCtlText(IOCtl::Text2, IOHint);
    SetCtlText(IOCtl::Label3, Prompt(3));
    SetCtlText(IOCtl::Label4, Prompt(4));
    SetCtlText(IOCtl::Label5, Prompt(5));
    IOChoice.clear();
    IOAnswer.clear();

    if (mode == -1) {
        if (pushed && CurCmd == QLatin1String("DataIO")) UpdateCmdStack(0, QStringLiteral("DataIO"));
        return;
    }
    QString remembered;
    if (mode == 0 && wait == 1) {
        FocusCtl(IOCtl::Command2);
    } else if (mode >= 1) {
        SetBackColour(IOCtl::Label6, Rgb(255, 192, 192));
        SetBackColour(IOCtl::Text2, Rgb(192, 255, 192));
        SetCtlEnabled(IOCtl::Text2, true);
        remembered = CtlText(IOCtl::Text2);
        SetBoxCaret(remembered.contains(QLatin1Char('~')) ? remembered.size() : 0);
        FocusCtl(IOCtl::Text2);
    }
    // A key typed while the box took the focus lands before the hint: keep only that key.
    const QString now = CtlText(IOCtl::Text2);
    if (BoxCaret() == 1 && now != remembered) SetCtlText(IOCtl::Text2, now.left(1));
    SetBoxCaret(CtlText(IOCtl::Text2).size());

    DisableMenus();
    PromptWait& entry = DialogueSt().promptWaits.emplace_back();
    for (int i = 0; i < 5; ++i) entry.prompt[i] = Prompt(i + 1);
    entry.ioHint = IOHint;
    entry.mode = mode;
    entry.traits = traits;
    // A run-time error raised inside the wait goes to the error report; this wait's entry must
    // not stay behind for the prompts that come after it.
    struct LeaveWait {
        ~LeaveWait() { DialogueSt().promptWaits.pop_back(); }
    } leaveWait;
    // In a script with nothing left or a batch run that nobody watches, a prompt that O K does
    // not end (the atom locator keeps its prompt up) would wait for ever for a user who is not
    // there.
    int unansweredPasses = 0;
    for (;;) {
        if (NobodyToAnswer() && ++unansweredPasses > 50) break;
        PromptWaitPass();
        if (DialogueSt().promptWaits.back().suspended) {
            // A nested prompt ran inside this pass and has ended: show this prompt again.
            RestoreScreen(*DialogueSt().promptWaits.back().suspended);
            DialogueSt().promptWaits.back().suspended.reset();
        }
        if (wait == 0 || IOWaiting == Nay || total == 0) break;
    }

    IOWaiting = Nay;
    EnterWait = 0;
    EnableMenus();
    if (wait == 1) FocusCtl(IOCtl::Command2);
    SetBackColour(IOCtl::Label6, Rgb(255, 224, 192));
    SetBackColour(IOCtl::Text2, Rgb(255, 255, 192));
    if (pushed && CurCmd == QLatin1String("DataIO")) UpdateCmdStack(0, QStringLiteral("DataIO"));
}

void ShowPrompt2(const QString& line1, const QString& line2, int wait)
{
    if ((line1 + line2).isEmpty()) return;
    const bool switchedOff = MenusOn == 1;
    if (switchedOff) DisableMenus();
    Prompt(1) = line1;
    Prompt(2) = line2;
    DataIO(0, wait);
    if (switchedOff) EnableMenus();
}

void InfoBox(const QString& message, int buttons, const QString& title)
{
    if (MsgBoxResult == 2) return;
    if (buttons == 0) buttons = plat::vbOKCancel;
    const QString shownTitle = title.isEmpty() ? QStringLiteral("Corvane - Information") : title;
    MsgBoxResult = plat::MsgBox(message, buttons, shownTitle);
}

void TooManyAtomsMsg()
{
    Prompt(1) = QStringLiteral(
        "There are too many atoms/lone pairs.  Delete Hydrogens and Lone pairs, if present,");
    Prompt(2) = QStringLiteral("from the structure's data file, or reduce the number of atoms otherwise.");
    DataIO(0, 1);
}

void MarkOptions()
{
    const int green = Rgb(0, 255, 0);
    SetBackColour(IOCtl::Label3, OptionMarks[1] == 1 ? green : Rgb(192, 255, 192));
    const IOCtl others[3] = {IOCtl::Label4, IOCtl::Label5, IOCtl::Label6};
    for (int i = 0; i < 3; ++i)
        SetBackColour(others[i], OptionMarks[i + 2] == 1 ? green : Rgb(255, 224, 192));
    for (int i = 1; i <= 4; ++i) OptionMarks[i] = 0;
}

} // namespace qb
