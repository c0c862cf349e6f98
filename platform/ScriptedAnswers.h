#pragma once
// The scripted answer queue: what a user would do at the I/O BOX, queued by tests and batch runs
// and performed one at a time by the program's wait routine. Each record is delivered the way the
// user's action would arrive (typing into the box, clicking a label, pressing Enter ...), through
// the same event handlers; the main window registers the performer that knows its controls.
#include <QString>
#include <functional>
#include <optional>

namespace plat {

struct ScriptedAction {
    enum Kind {
        TypeLine,    // text typed into the I/O BOX (replacing what is there)
        ClickLabel,  // answer label `index` (1-based) clicked
        Enter,       // Enter key in the I/O BOX
        OK,          // "O K" button
        Continue,    // "CONTINUE" button
        AtomClick,   // click in the picture at picture coordinates (x, y), mouse `button` 1 or 2
        KeyDown,     // key code `index` (13 Enter, 37-40 arrows, else the character code)
        MsgBoxAnswer,// answer `index` (1 OK, 2 Cancel) for the next message box
        Call,        // any other user action, performed by `call`
    };
    Kind kind = Enter;
    QString text;
    int index = 0;
    double x = 0, y = 0;
    int button = 1;
    std::function<void()> call;
};

void QueueAction(ScriptedAction action);
void QueueTypedLine(const QString& text);
void QueueLabelClick(int labelIndex);
void QueueEnter();
void QueueOK();
void QueueContinue();
void QueueAtomClick(double x, double y, int button = 1);
void QueueKey(int keyCode);
void QueueMsgBoxAnswer(int answer);
void QueueCall(std::function<void()> call);
// A typed line confirmed with Enter.
void QueueAnswer(const QString& text);

void ClearScriptedActions();
int PendingScriptedActions();
// Front record that is not a message-box answer, without taking it.
std::optional<ScriptedAction> PeekScriptedAction();
// Takes the front record that is not a message-box answer.
std::optional<ScriptedAction> TakeScriptedAction();
// Takes the first message-box answer in the queue (message boxes may come at any point).
std::optional<int> TakeMsgBoxAnswer();

// The performer the main window registers: it carries out one record through its controls.
using ActionPerformer = std::function<void(const ScriptedAction&)>;
void SetActionPerformer(ActionPerformer performer);
bool HasActionPerformer();
// Takes the next record (not a message-box answer) and performs it; Call records run their
// function. False when there is nothing to take or no performer for it.
bool PerformNextScriptedAction();

// Set while a script drives the program (tests): a wait that finds the queue empty should end
// instead of waiting for a user who is not there.
void SetScriptActive(bool active);
bool ScriptActive();

} // namespace plat
