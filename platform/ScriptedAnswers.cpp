/*
 * Holds one queue of user actions and the function that carries them out. The Queue functions
 * append records at the back; PerformNextScriptedAction takes the next one and runs it.
 * Message-box answers sit in the same queue but are taken separately, so each of the two kinds
 * keeps its own order and neither blocks the other. Nothing here locks, so the calls belong on one
 * thread.
 */
#include "platform/ScriptedAnswers.h"

#include <deque>
#include <utility>

namespace plat {

namespace {
std::deque<ScriptedAction>& Queue()
{
    // Built on first use, so a record can be queued even while other files' globals are still
    // being initialised.
    static std::deque<ScriptedAction> q;
    return q;
}
ActionPerformer& Performer()
{
    static ActionPerformer p;
    return p;
}
bool g_scriptActive = false;

ScriptedAction Make(ScriptedAction::Kind kind)
{
    ScriptedAction a;
    a.kind = kind;
    return a;
}

// Steps over message-box answers: with an answer in front of an Enter, the Enter is found and the
// answer stays for TakeMsgBoxAnswer.
std::deque<ScriptedAction>::iterator FirstUserAction()
{
    auto& q = Queue();
    for (auto it = q.begin(); it != q.end(); ++it)
        if (it->kind != ScriptedAction::MsgBoxAnswer) return it;
    return q.end();
}
} // namespace

void QueueAction(ScriptedAction action) { Queue().push_back(std::move(action)); }

void QueueTypedLine(const QString& text)
{
    auto a = Make(ScriptedAction::TypeLine);
    a.text = text;
    QueueAction(std::move(a));
}

void QueueLabelClick(int labelIndex)
{
    auto a = Make(ScriptedAction::ClickLabel);
    a.index = labelIndex;
    QueueAction(std::move(a));
}

void QueueEnter() { QueueAction(Make(ScriptedAction::Enter)); }
void QueueOK() { QueueAction(Make(ScriptedAction::OK)); }
void QueueContinue() { QueueAction(Make(ScriptedAction::Continue)); }

void QueueAtomClick(double x, double y, int button)
{
    auto a = Make(ScriptedAction::AtomClick);
    a.x = x;
    a.y = y;
    a.button = button;
    QueueAction(std::move(a));
}

void QueueKey(int keyCode)
{
    auto a = Make(ScriptedAction::KeyDown);
    a.index = keyCode;
    QueueAction(std::move(a));
}

void QueueMsgBoxAnswer(int answer)
{
    auto a = Make(ScriptedAction::MsgBoxAnswer);
    a.index = answer;
    QueueAction(std::move(a));
}

void QueueCall(std::function<void()> call)
{
    auto a = Make(ScriptedAction::Call);
    a.call = std::move(call);
    QueueAction(std::move(a));
}

void QueueAnswer(const QString& text)
{
    QueueTypedLine(text);
    QueueEnter();
}

void ClearScriptedActions() { Queue().clear(); }
// Counts waiting message-box answers too, so the result can be above 0 while PeekScriptedAction
// finds nothing.
int PendingScriptedActions() { return static_cast<int>(Queue().size()); }

std::optional<ScriptedAction> PeekScriptedAction()
{
    const auto it = FirstUserAction();
    if (it == Queue().end()) return std::nullopt;
    return *it;
}

std::optional<ScriptedAction> TakeScriptedAction()
{
    const auto it = FirstUserAction();
    if (it == Queue().end()) return std::nullopt;
    // Moved out before the erase, which destroys the element and invalidates the iterator.
    ScriptedAction a = std::move(*it);
    Queue().erase(it);
    return a;
}

std::optional<int> TakeMsgBoxAnswer()
{
    auto& q = Queue();
    for (auto it = q.begin(); it != q.end(); ++it)
        if (it->kind == ScriptedAction::MsgBoxAnswer) {
            const int answer = it->index;
            q.erase(it);
            return answer;
        }
    return std::nullopt;
}

void SetActionPerformer(ActionPerformer performer) { Performer() = std::move(performer); }
bool HasActionPerformer() { return static_cast<bool>(Performer()); }

bool PerformNextScriptedAction()
{
    const auto next = PeekScriptedAction();
    if (!next) return false;
    // Checked on a copy, before anything is taken, so a record without a performer stays queued.
    // Call records bring their own function and need none.
    if (next->kind != ScriptedAction::Call && !Performer()) return false;
    // Taken before it runs: the action may open a nested dialogue that consumes the next records.
    const ScriptedAction a = *TakeScriptedAction();
    if (a.kind == ScriptedAction::Call) {
        if (a.call) a.call();
    } else {
        // Runs from a copy, so an action that registers another performer does not destroy the
        // function being executed.
        const ActionPerformer perform = Performer();
        perform(a);
    }
    return true;
}

void SetScriptActive(bool active) { g_scriptActive = active; }
bool ScriptActive() { return g_scriptActive; }

} // namespace plat
