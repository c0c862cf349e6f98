#pragma once
// Message boxes with OK or OK and Cancel. In tests a queued message-box answer is taken instead of
// showing the box; on the headless platform with nothing queued the box answers OK without
// blocking. Every box asked for is recorded.
#include <QString>
#include <vector>

namespace plat {

constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbOK = 1;
constexpr int vbCancel = 2;

// CR LF inside the text breaks lines. Returns 1 (OK) or 2 (Cancel).
int MsgBox(const QString& text, int buttons = vbOKOnly, const QString& title = "Corvane - Information");
// A run that nobody watches (a batch keyword on the command line): every box is written to the
// error stream instead of waiting, on a display too, for a click that never comes.
void SetUnattendedRun(bool on);
// The message as "title: text" on the error stream, for a run that nobody watches and that must
// not wait for a box to be closed.
void ErrorStreamNote(const QString& title, const QString& text);

struct ShownMessage {
    QString text;
    QString title;
    int buttons = 0;
    int answer = 1;
};
const std::vector<ShownMessage>& ShownMessages();
void ClearShownMessages();

} // namespace plat
