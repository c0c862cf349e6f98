/*
 * Turns scripted actions into Qt events sent straight to a widget, and holds the window and
 * pointer state that goes with them. Events are delivered synchronously, so a handler may destroy
 * the widget before the sending call returns; the multi-step senders therefore watch it through a
 * QPointer and stop once it is gone. Whether the main window was shown and which pointer is set
 * live in file-level variables that last for the whole process.
 */
#include "platform/UiEvents.h"
#include "platform/Process.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace plat {

namespace {
QPoint PointIn(QWidget* w, QPoint pos) { return pos == QPoint(-1, -1) ? w->rect().center() : pos; }

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos)
{
    // The event can live on the stack because sendEvent returns only after the handlers have run.
    QMouseEvent ev(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}
} // namespace

void ClickWidget(QWidget* w, Qt::MouseButton button, QPoint pos)
{
    if (!w) return;
    const QPoint p = PointIn(w, pos);
    QPointer<QWidget> guard(w);
    SendMouse(w, QEvent::MouseButtonPress, button, button, p);
    // The press may have closed or replaced the control (a handler can unload a window).
    if (guard) SendMouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, p);
}

void DoubleClickWidget(QWidget* w, Qt::MouseButton button, QPoint pos)
{
    if (!w) return;
    const QPoint p = PointIn(w, pos);
    QPointer<QWidget> guard(w);
    // Qt's own order for a double click is press, release, double-click, release, so a full click
    // comes first. p is already resolved, which keeps all four events at one point.
    ClickWidget(w, button, p);
    if (guard) SendMouse(w, QEvent::MouseButtonDblClick, button, button, p);
    if (guard) SendMouse(w, QEvent::MouseButtonRelease, button, Qt::NoButton, p);
}

void MoveMouseOver(QWidget* w, QPoint pos)
{
    if (!w) return;
    SendMouse(w, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, pos);
}

void PressKey(QWidget* w, int qtKey, const QString& text, Qt::KeyboardModifiers mods)
{
    if (!w) return;
    QPointer<QWidget> guard(w);
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(w, &press);
    if (!guard) return;
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(w, &release);
}

void TypeText(QWidget* w, const QString& text, bool replace)
{
    if (!w) return;
    if (replace) {
        // The first character typed then replaces the selection; with an empty text the old
        // content stays, merely selected.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
    }
    QPointer<QWidget> guard(w);
    for (const QChar c : text) {
        if (!guard) return;
        // Qt numbers letter keys by their capitals: "a" is sent as key 65 with the text "a" and no
        // Shift. Characters beyond ASCII have only their text to identify them.
        const int key = c.unicode() < 128 && c.isLetter() ? c.toUpper().unicode()
                        : c.unicode() < 128                ? c.unicode()
                                                           : int(Qt::Key_unknown);
        PressKey(w, key, QString(c));
    }
}

void ShowInStyle(QWidget& w, int windowStyle)
{
    switch (windowStyle) {
    case 2:
    case 6: w.showMinimized(); break;
    case 3: w.showMaximized(); break;
    case 4:
        // Must be set before show(), which is when it is consulted.
        w.setAttribute(Qt::WA_ShowWithoutActivating);
        w.show();
        break;
    default: w.show(); break;
    }
}

namespace {
bool g_mainShown = false;
}

void ShowMainWindow(QWidget& w)
{
    // Style 1 falls to the default case, a plain show().
    ShowInStyle(w, g_mainShown ? 1 : StartWindowStyle());
    g_mainShown = true;
}

void ResetMainWindowShown() { g_mainShown = false; }

namespace {
int g_pointer = 0;
}

void SetScreenMousePointer(int pointer)
{
    if (pointer != 2 && pointer != 11) pointer = 0;
    if (pointer == g_pointer) return;
    // Qt stacks override cursors, so the old one is popped before another is pushed: going from 11
    // to 2 leaves one entry, and setting 0 afterwards leaves none.
    if (g_pointer != 0 && qApp) QApplication::restoreOverrideCursor();
    g_pointer = pointer;
    if (pointer != 0 && qApp)
        QApplication::setOverrideCursor(pointer == 2 ? Qt::CrossCursor : Qt::WaitCursor);
}

int ScreenMousePointer() { return g_pointer; }

int QtKeyOf(int keyCode)
{
    switch (keyCode) {
    case 13: return Qt::Key_Return;
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    case 40: return Qt::Key_Down;
    case 8: return Qt::Key_Backspace;
    case 27: return Qt::Key_Escape;
    case 9: return Qt::Key_Tab;
    // Small letters map to the capital's key, 97 to 65; other codes pass unchanged.
    default: return keyCode >= 'a' && keyCode <= 'z' ? keyCode - 32 : keyCode;
    }
}

int KeyCodeOf(int qtKey, const QString& text)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    // The text wins over the key, which keeps the case: key 65 with "a" gives 97, without text 65.
    default: return text.isEmpty() ? qtKey : text[0].unicode();
    }
}

} // namespace plat
