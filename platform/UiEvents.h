#pragma once
// Delivering a user's action to a control as the windowing system would: mouse presses and
// releases, double clicks and key strokes arrive as events, so the control's own handlers and any
// event filter in front of them (the window's key preview) see them. Used by the scripted answers.
#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

namespace plat {

// Press and release of `button` at `pos` (widget coordinates; default the centre).
void ClickWidget(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint pos = QPoint(-1, -1));
void DoubleClickWidget(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint pos = QPoint(-1, -1));
void MoveMouseOver(QWidget* w, QPoint pos);
// Key press and release; `text` is the character the key gives ("" for Enter and arrows).
void PressKey(QWidget* w, int qtKey, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Each character typed as a key stroke; `replace` first selects what a line edit holds.
void TypeText(QWidget* w, const QString& text, bool replace = true);
// Key codes as the programs number them (13 Enter, 37 Left, 38 Up, 39 Right, 40 Down, else the
// character code) to Qt keys, and back.
int QtKeyOf(int keyCode);
int KeyCodeOf(int qtKey, const QString& text);

// Shows a window in a window style (see Shell): minimised for 2 and 6, maximised for 3, without
// taking the focus for 4, else normally. A hidden start already runs on the offscreen platform,
// where the window is shown so that its events still come.
void ShowInStyle(QWidget& w, int windowStyle);
// Shows the main window: the first time in the style the program was started with
// (StartWindowStyle), as a started program's first window takes its starter's style; later
// (after a restart of the work) normally, so a window the user has restored stays so.
void ShowMainWindow(QWidget& w);
// Forget that the main window was shown (tests).
void ResetMainWindowShown();

// The screen's mouse pointer as the programs number it: 0 default, 2 cross-hair, 11 hourglass
// (others: default). Applies to every window of the program.
void SetScreenMousePointer(int pointer);
int ScreenMousePointer();

} // namespace plat
