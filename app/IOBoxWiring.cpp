// Connects the main window's I/O BOX controls, keys and picture clicks to the dialogue's
// handlers, and performs scripted user actions through those same controls.
#include "app/IOBoxWiring.h"
#include "dialogue/Answers.h"
#include "dialogue/DialogueState.h"
#include "dialogue/DialogueServices.h"
#include "dialogue/Idle.h"
#include "app/QbForm1.h"

#include "platform/ScriptedAnswers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>

namespace qb {

namespace {

// A key that the box had first comes to the window as well; handle it once.
bool KeyCameThroughBox(const QbForm1& f)
{
    return DialogueSt().sendingToBox || QApplication::focusWidget() == f.Text2;
}

// Key codes as the window numbers them (13 Enter, 37 to 40 the arrows ...) back to Qt's keys.
Qt::Key QtKeyOfCode(int keyCode)
{
    switch (keyCode) {
    case 13: return Qt::Key_Return;
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 27: return Qt::Key_Escape;
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    case 40: return Qt::Key_Down;
    case 46: return Qt::Key_Delete;
    default: return static_cast<Qt::Key>(keyCode);
    }
}

// The character a key code types without shift, empty for keys that type none.
QString TextOfCode(int keyCode)
{
    if (keyCode == 13) return QStringLiteral("\r");
    if (keyCode == 32 || (keyCode >= 48 && keyCode <= 57)) return QString(QChar(keyCode));
    if (keyCode >= 65 && keyCode <= 90) return QString(QChar(keyCode)).toLower();
    return QString();
}

void SendKey(QWidget* target, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    DialogueSt().sendingToBox = true;
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    DialogueSt().sendingToBox = false;
}

// Typing one character: the key that carries it, and the character itself.
void TypeChar(QWidget* target, QChar ch)
{
    SendKey(target, static_cast<Qt::Key>(ch.toUpper().unicode()), QString(ch));
}

void ClickOn(ClickLabel* w)
{
    // A label that was never laid out has no area to click into; its click still arrives.
    if (w->width() < 1 || w->height() < 1) {
        emit w->clicked();
        return;
    }
    const QPointF centre(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// A click in the picture at model coordinates: pressed and released where the picture shows
// that point, so it arrives through the picture's own mouse handling.
void ClickPicture(plat::PictureBox* p, int button, double x, double y)
{
    // A picture that was never laid out has no pixels to map the point to; its click still arrives.
    if (p->pixelWidth() < 1 || p->pixelHeight() < 1) {
        emit p->mouseDown(button, 0, x, y);
        return;
    }
    const Qt::MouseButton b = button == 2 ? Qt::RightButton : Qt::LeftButton;
    const QPointF at = p->toPixel(x, y);
    const QPointF global = p->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, b, b, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, b, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(p, &press);
    QApplication::sendEvent(p, &release);
}

void ClickButton(QPushButton* b)
{
    if (b && !b->isHidden() && b->isEnabled()) b->click();
}

void Perform(const plat::ScriptedAction& a)
{
    QbForm1* f = Form1();
    if (!f) return;
    using K = plat::ScriptedAction;
    switch (a.kind) {
    case K::TypeLine:
        f->Text2->setFocus(Qt::OtherFocusReason);
        f->Text2->selectAll();
        if (a.text.isEmpty())
            SendKey(f->Text2, Qt::Key_Delete, QString());
        else
            for (QChar ch : a.text) TypeChar(f->Text2, ch);
        break;
    case K::ClickLabel: {
        ClickLabel* labels[3] = {f->Label3, f->Label4, f->Label5};
        if (a.index >= 1 && a.index <= 3 && !labels[a.index - 1]->text().isEmpty())
            ClickOn(labels[a.index - 1]);
        break;
    }
    case K::Enter:
        SendKey(f->Text2, Qt::Key_Return, QStringLiteral("\r"));
        break;
    case K::OK:
        ClickButton(f->Command2);
        break;
    case K::Continue:
        ClickButton(f->Command1);
        break;
    case K::AtomClick:
        ClickPicture(f->Picture1, a.button, a.x, a.y);
        break;
    case K::KeyDown:
        SendKey(f->Text2, QtKeyOfCode(a.index), TextOfCode(a.index));
        break;
    case K::MsgBoxAnswer:
    case K::Call:
        break;
    }
}

} // namespace

void InstallIOBoxHandlers(QbForm1& form)
{
    QbForm1* f = &form;
    if (f->property("IOBoxWired").toBool()) return;
    f->setProperty("IOBoxWired", true);
    QObject::connect(f->Command1, &QPushButton::clicked, f, [] { Command1Click(); });
    QObject::connect(f->Command2, &QPushButton::clicked, f, [] { Command2Click(); });
    QObject::connect(f->Command2, &FormButton::gotFocus, f, [] { SetIdle(); });
    QObject::connect(f->Command2, &FormButton::lostFocus, f, [] { SetIdle(); });
    QObject::connect(f->Text2, &IOLineEdit::keyDown, f, [](int code, int) { GetKeyDown(code); });
    QObject::connect(f->Text2, &IOLineEdit::keyPress, f, [](int ch) { GetKeyPress(ch); });
    QObject::connect(f, &QbForm1::formKeyDown, f, [f](int code, int) {
        if (!KeyCameThroughBox(*f)) GetKeyDown(code);
    });
    QObject::connect(f, &QbForm1::formKeyPress, f, [f](int ch) {
        if (!KeyCameThroughBox(*f)) GetKeyPress(ch);
    });
    QObject::connect(f, &QbForm1::formMouseDown, f, [](int) { FormMouseDown(); });
    QObject::connect(f, &QbForm1::formMouseMoved, f, [] { ShowCues(0); });
    QObject::connect(f->Label3, &ClickLabel::clicked, f, [] { AnswerLabelClick(1); });
    QObject::connect(f->Label4, &ClickLabel::clicked, f, [] { AnswerLabelClick(2); });
    QObject::connect(f->Label5, &ClickLabel::clicked, f, [] { AnswerLabelClick(3); });
    QObject::connect(f->Label6, &ClickLabel::clicked, f, [] { Label6Click(); });
    for (ClickLabel* l : {f->Label1, f->Label2, f->Label3, f->Label4, f->Label5})
        QObject::connect(l, &ClickLabel::mouseMoved, f, [] { ShowCues(0); });
    QObject::connect(f->Text2, &IOLineEdit::clicked, f, [] { Text2Click(); });
    QObject::connect(f->Text2, &IOLineEdit::mouseMoved, f, [] { Text2MouseMove(); });
    QObject::connect(f->Command1, &FormButton::mouseMoved, f, [] { ShowCues(0); });
    QObject::connect(f->Command2, &FormButton::mouseMoved, f, [] { ShowCues(0); });
    plat::SetActionPerformer(Perform);
}

} // namespace qb
