#pragma once
// The dialogue's state: the command stack's and the I/O BOX's waits, the idle cues and the stack
// of prompts waiting one inside another. Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/Tables.h"
#include "model/YesNo.h"

#include <QString>

#include <optional>
#include <vector>

namespace qb {

// What an outer prompt had on screen when a nested prompt took over the I/O BOX. The outer wait
// puts it back when it resumes, so each prompt keeps its own texts and its own answer.
struct PromptScreen {
    QString label[6];
    QString box;
    QString okCaption;
    int colour[3] = {0, 0, 0}; // Label3, Label6, Text2
    bool continueVisible = false, okVisible = false, okEnabled = false;
    QString prompt[5];
    QString ioHint, ioAnswer, ioChoice, keyAnswer;
    YesNo ioWaiting, promptShown, ioInputMode;
    int enterWait = 0;
    // The outer prompt had been answered when the nested one started (a report raised by the
    // entry routine): only its screen and its answer come back; the entry routine has finished
    // the rest of the state since.
    bool answered = false;
};

// What answers a question besides its answer labels and the box. A question that offers answers
// of its own is answered by an atom picked for a measurement only when it is that measurement's
// report (a pick asks for the next measurement there); an element clicked in the atomic table
// answers a waiting question, except one whose answer is text of the user's own (the molecule
// log's keywords).
struct PromptTraits {
    bool takesAtomPick = false;
    bool takesElementClick = true;
};

// One entry per DataIO wait in progress (outermost first).
struct PromptWait {
    // The prompt table and hint as this prompt showed them. A nested prompt's caller has already
    // overwritten the globals when the nested DataIO starts, so they are kept from here.
    QString prompt[5];
    QString ioHint;
    // DataIO's mode, and the refusal the box shows after a typed text that names none of the
    // offered answers (kept, so confirming it unchanged is refused again).
    int mode = 0;
    QString refusal;
    PromptTraits traits;
    // The screen saved for this wait while a nested prompt runs.
    std::optional<PromptScreen> suspended;
};

struct DialogueState {
    // The command stack and the I/O BOX.
    VbArray<QString> CmdArgs{0, 5};
    VbArray<QString> CmdStack{0, 20};
    VbArray<QString> Prompt{1, 5};
    VbArray<QString> PendingMsg{1, 2};
    int CmdDepth = 0;
    QString CurCmd;
    QString IOHint;
    QString IOAnswer;
    QString IOChoice;
    YesNo IOWaiting = Nay;
    QString KeyAnswer;
    YesNo PromptShown = Nay;
    YesNo IOInputMode = Nay;
    QString MeasTitle;
    QString MeasAtomsText;
    // The waits, cues and menus.
    int LastWaitEnd = 0;
    // Waits in progress that only the user ends (a key or the CONTINUE button), nested ones
    // counted: what a watcher reads to tell a run held for its user from a run that is slow.
    int keyWaits = 0;
    // Set when the key-down of Enter has taken the entry, so that the key press of the same Enter
    // does not take it a second time (which ran a typed setting command twice).
    bool enterTakenOnKeyDown = false;
    bool escapeTakenOnKeyDown = false; // the key press of an Escape that answered a question
    int MenusOn = 1;
    // Pushes refused because the stack was full; their matching pops are absorbed, so that an
    // outer command never loses its code to an inner command's pop.
    int refusedPushes = 0;
    // Set while a scripted key is sent to the box: the key reaches the window too when the box
    // does not take it, and must be handled once.
    bool sendingToBox = false;
    int IdleCount = 0;
    QString CueCmd;
    int CueCount = 0;
    int CueTime = 0;
    YesNo CuesShown = Nay;
    // The idle chores can raise a prompt and yield to the event loop; a focus or mouse event that
    // asks for idle again meanwhile finds the chores already running.
    bool idleChoresRunning = false;
    int EnterWait = 0;
    int MsgBoxResult = 0;
    int OptionMarks[5] = {0, 0, 0, 0, 0};
    std::vector<PromptWait> promptWaits;
    QString PendingFile;       // a file (or pattern) waiting for the next load or move
    // The last line the program itself wrote into the I/O BOX as information (a clicked atom's
    // line): confirmed unchanged, it is no typed answer.
    QString programBoxText;
};

DialogueState& DialogueSt();

// The command stack and the I/O BOX back to their start values, as start-up (and the restart
// after an error) sets them; the waits in progress and the idle cues are left alone.
void InitDialogueGlobals();

// The names the callers use for these members.
inline int& CmdDepth = DialogueSt().CmdDepth;
inline QString& CurCmd = DialogueSt().CurCmd;
inline QString& IOHint = DialogueSt().IOHint;
inline QString& IOAnswer = DialogueSt().IOAnswer;
inline QString& IOChoice = DialogueSt().IOChoice;
inline YesNo& IOWaiting = DialogueSt().IOWaiting;
inline QString& KeyAnswer = DialogueSt().KeyAnswer;
inline YesNo& PromptShown = DialogueSt().PromptShown;
inline YesNo& IOInputMode = DialogueSt().IOInputMode;
inline QString& MeasTitle = DialogueSt().MeasTitle;
inline QString& MeasAtomsText = DialogueSt().MeasAtomsText;
inline VbArray<QString>& CmdArgs = DialogueSt().CmdArgs; // (0 To 5)
inline VbArray<QString>& CmdStack = DialogueSt().CmdStack; // (0 To 20)
inline VbArray<QString>& Prompt = DialogueSt().Prompt; // (1 To 5)
inline VbArray<QString>& PendingMsg = DialogueSt().PendingMsg; // (1 To 2)
inline QString& PendingFile = DialogueSt().PendingFile; // a file waiting for the next load

} // namespace qb
