/*
 * Checks where the keyboard focus and the caret are while a prompt waits and after it is answered.
 * Actions queued with Do look at the focus from inside the waiting DataIO, since it has moved on
 * by the time the call returns. The window must be shown and active first, which ShowActive sees
 * to.
 */
#include "DialogueFixture.h"
#include "dialogue/DialogueState.h"

#include "dialogue/Prompt.h"
#include "model/StartupState.h"

#include <QApplication>
#include <QLineEdit>

using namespace qb;

namespace {
// The window on screen and active, so that focus moves as it does for a user.
void ShowActive(QbForm1& f)
{
    FirstActivate = Nay;
    f.show();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    // Delivers the pending show and activation events, so that the focus has settled before the
    // test goes on.
    QApplication::processEvents();
}
} // namespace

TEST_F(DialogueTest, InformationPromptFocusesOKAndInputPromptTheBox)
{
    ShowActive(Form());
    QWidget* duringInfo = nullptr;
    Do([&] { duringInfo = QApplication::focusWidget(); });
    OK();
    Prompt(1) = QStringLiteral("Note this.");
    DataIO(0, 1);
    EXPECT_EQ(duringInfo, Form().Command2);

    QWidget* duringInput = nullptr;
    int caret = -1;
    Do([&] {
        duringInput = QApplication::focusWidget();
        caret = Form().Text2->cursorPosition();
    });
    Enter();
    Prompt(1) = QStringLiteral("Number?");
    IOHint = QStringLiteral("5");
    DataIO(1, 1);
    EXPECT_EQ(duringInput, Form().Text2);
    // The box holds the hint and the proceed text together, and the caret stands after both, not
    // after the 5.
    EXPECT_EQ(caret, QStringLiteral("5  Press {ENTER} to proceed.").size()) << "the caret ends at the end";
    EXPECT_EQ(QApplication::focusWidget(), Form().Command2) << "O K has the focus after the answer";
}

namespace {
// A key that arrives while the box is taking the focus: it lands before the text, at the caret.
class KeyDuringFocus : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Types once only, at the first focus event. Returning false lets the box handle that
        // event as usual.
        if (e->type() == QEvent::FocusIn && !typed_) {
            typed_ = true;
            auto* box = static_cast<QLineEdit*>(watched);
            box->setCursorPosition(0);
            box->insert(QStringLiteral("7"));
        }
        return false;
    }

private:
    bool typed_ = false;
};
} // namespace

TEST_F(DialogueTest, AKeyTypedWhileTheBoxTakesTheFocusIsAllThatStays)
{
    ShowActive(Form());
    // The focus must start outside the box, or the prompt would cause no FocusIn event and no key
    // would be typed.
    Form().Command2->setFocus();
    KeyDuringFocus keyDuringFocus;
    Form().Text2->installEventFilter(&keyDuringFocus);
    QString box;
    int caret = -1;
    Do([&] {
        box = Form().Text2->text();
        caret = Form().Text2->cursorPosition();
    });
    Enter();
    Prompt(1) = QStringLiteral("Number?");
    IOHint = QStringLiteral("5");
    DataIO(1, 1);
    Form().Text2->removeEventFilter(&keyDuringFocus);
    // The 5 of the hint is gone, and the typed 7 is both the text and the answer.
    EXPECT_EQ(box, "7");
    EXPECT_EQ(caret, 1);
    EXPECT_EQ(IOAnswer, "7");
}
