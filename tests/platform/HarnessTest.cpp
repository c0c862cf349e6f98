// The scripted answers against a small form standing in for the main window: each queued record
// must reach the form's own handlers the way the user's action would.
#include "app/QbForm1.h"
#include "harness/MainWindowView.h"
#include "harness/QelbrixFixture.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/UiEvents.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

using namespace plat;

namespace {

// Stands in for the main window and keeps a log. Each handler adds a text to Seen in order of
// arrival, so a test compares one list to learn both what arrived and when. Clicks and keys go
// through real widgets and their events. AtomClick alone is written straight into the log, as this
// form has no picture to click.
class TestForm : public QWidget {
public:
    TestForm()
    {
        auto* lay = new QVBoxLayout(this);
        Label1 = new QLabel("Yes", this);
        Text1 = new QLineEdit(this);
        Command1 = new QPushButton("O K", this);
        Command2 = new QPushButton("CONTINUE", this);
        lay->addWidget(Label1);
        lay->addWidget(Text1);
        lay->addWidget(Command1);
        lay->addWidget(Command2);
        resize(300, 200);
        // QLabel has no clicked signal, so its mouse release is caught by the filter, as are the
        // keys of Text1.
        Label1->installEventFilter(this);
        Text1->installEventFilter(this);
        connect(Command1, &QPushButton::clicked, this, [this] { Seen << "OK:" + Text1->text(); });
        connect(Command2, &QPushButton::clicked, this, [this] { Seen << "CONTINUE"; });
        // Qt emits textEdited for the user's edits but not for setText, so Edited tells typed text
        // from assigned text.
        connect(Text1, &QLineEdit::textEdited, this, [this](const QString& t) { Edited = t; });
        show();
    }

    // The performer the program's main window would register, in small.
    void Perform(const ScriptedAction& a)
    {
        switch (a.kind) {
        case ScriptedAction::TypeLine: TypeText(Text1, a.text); break;
        case ScriptedAction::ClickLabel: ClickWidget(Label1); break;
        case ScriptedAction::Enter: PressKey(Text1, Qt::Key_Return); break;
        case ScriptedAction::OK: ClickWidget(Command1); break;
        case ScriptedAction::Continue: ClickWidget(Command2); break;
        // The key code goes to a Qt key here and back to a code in eventFilter, so Key(38) ends as
        // "key 38" only if both conversions agree.
        case ScriptedAction::KeyDown: PressKey(Text1, QtKeyOf(a.index)); break;
        case ScriptedAction::AtomClick: Seen << QString("picture %1 %2 button %3").arg(a.x).arg(a.y).arg(a.button); break;
        default: break;
        }
    }

    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;
    QStringList Seen;
    QString Edited;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == Label1 && e->type() == QEvent::MouseButtonRelease) Seen << "label:" + Label1->text();
        if (o == Text1 && e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const int code = KeyCodeOf(k->key(), k->text());
            // The filter runs before the line edit handles the key, and the text typed earlier is
            // already there. Other characters are not logged, so typing "12" adds nothing to Seen.
            if (code == 13) Seen << "enter:" + Text1->text();
            else if (code >= 37 && code <= 40) Seen << QString("key %1").arg(code);
        }
        // False passes the event on to the widget. With true, typed characters would never reach
        // Text1.
        return false;
    }
};

class Harness : public QelbrixFixture {
protected:
    void SetUp() override
    {
        QelbrixFixture::SetUp();
        form = std::make_unique<TestForm>();
        // The performer uses form whenever an action is taken, so the form has to exist first.
        SetActionPerformer([this](const ScriptedAction& a) { form->Perform(a); });
    }
    void TearDown() override
    {
        // Taken out before the form goes, or the performer would be left calling through an empty
        // pointer.
        SetActionPerformer(nullptr);
        form.reset();
        QelbrixFixture::TearDown();
    }
    // A wait routine in small: perform queued actions until `count` things have been seen.
    void WaitFor(int count)
    {
        // The count is the total since the form was made, not the number still to come. If the
        // queue runs dry first, the loop ends and the test's comparison fails instead of hanging.
        while (form->Seen.size() < count) {
            if (!PerformNextScriptedAction()) break;
            DoEvents();
        }
    }
    std::unique_ptr<TestForm> form;
};

} // namespace

// Answer queues two records, the text and Enter, and the other six calls one each, which gives 8.
// Only six entries are seen, since the two typings log nothing. "OK:12" also shows that the second
// typing replaced the path left in Text1.
TEST_F(Harness, QueuedActionsReachTheFormsHandlers)
{
    Answer("C:\\qelbrix\\data\\mol.sxs");
    ClickLabel(1);
    Type("12");
    OK();
    Continue();
    Key(38);
    ClickAtom(1.5, -2.0, 2);
    EXPECT_EQ(PendingScriptedActions(), 8);
    WaitFor(6);
    EXPECT_EQ(form->Seen, QStringList({"enter:C:\\qelbrix\\data\\mol.sxs", "label:Yes", "OK:12", "CONTINUE", "key 38",
                                       "picture 1.5 -2 button 2"}));
    EXPECT_EQ(form->Edited, "12");  // typed, not set: the edit handlers ran
    EXPECT_EQ(PendingScriptedActions(), 0);
}

// WaitFor takes the Do record. Its loop then takes the typed text, which logs nothing, and Enter,
// which makes Seen one long and ends the loop. OK is left for the outer wait. The Do record must
// be off the queue before its function runs, or the inner loop would take it again.
TEST_F(Harness, AnActionMayOpenANestedDialogueThatTakesTheNextRecords)
{
    QStringList order;
    Do([&] {
        order << "outer";
        // A handler that prompts again consumes the following records inside its own wait.
        while (PerformNextScriptedAction()) {
            if (form->Seen.size() >= 1) break;
        }
        order << "nested done";
    });
    Answer("inner");
    OK();
    WaitFor(2);
    EXPECT_EQ(order, QStringList({"outer", "nested done"}));
    EXPECT_EQ(form->Seen, QStringList({"enter:inner", "OK:inner"}));
}

TEST_F(Harness, MessageBoxesTakeTheirOwnScriptedAnswersAndNeverBlock)
{
    // This record stands ahead of the box's answer, and the box must pass over it. It is the one
    // still pending at the end.
    Type("kept for the prompt");
    MsgBoxAnswer(2);
    EXPECT_EQ(MsgBox("Delete?\r\nSure", vbOKCancel), vbCancel);
    // With no answer queued the box returns at once with vbOK.
    EXPECT_EQ(MsgBox("Nothing queued", vbOKCancel, "Corvane - ERROR Report"), vbOK);
    MsgBoxAnswer(2);
    EXPECT_EQ(MsgBox("OK only"), vbOK);  // Cancel is no answer to a box without Cancel
    ASSERT_EQ(ShownMessages().size(), 3u);
    EXPECT_EQ(ShownMessages()[0].title, "Corvane - Information");
    EXPECT_EQ(ShownMessages()[0].answer, vbCancel);
    EXPECT_EQ(ShownMessages()[1].title, "Corvane - ERROR Report");
    EXPECT_EQ(PendingScriptedActions(), 1);
    ASSERT_TRUE(PeekScriptedAction().has_value());
    EXPECT_EQ(PeekScriptedAction()->text, "kept for the prompt");
}

TEST_F(Harness, WithoutAPerformerNothingIsTakenAndTheFixtureFilesWork)
{
    SetActionPerformer(nullptr);
    Enter();
    // Without a performer the record must stay in the queue and not be lost.
    EXPECT_FALSE(PerformNextScriptedAction());
    EXPECT_EQ(PendingScriptedActions(), 1);
    EXPECT_TRUE(ScriptActive());
    WriteLines("C:\\qelbrix\\Data\\a.txt", {"one", "two"});
    EXPECT_TRUE(Exists("c:\\QELBRIX\\data\\A.TXT"));
    // Each line is ended by CR LF, the last one too.
    EXPECT_EQ(ReadBytes("C:\\qelbrix\\data\\a.txt"), QByteArray("one\r\ntwo\r\n"));
    EXPECT_EQ(Host("C:\\qelbrix"), DriveC() + "/qelbrix");
    EXPECT_TRUE(Host("C:\\temp").startsWith(Root()));
}

TEST_F(Harness, ScreenPointerFollowsTheProgramsNumbers)
{
    SetScreenMousePointer(11);
    EXPECT_EQ(ScreenMousePointer(), 11);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt stacks override cursors. After two settings a single 0 must still leave none, so 2 may
    // not remain piled on top of 11.
    SetScreenMousePointer(2);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    SetScreenMousePointer(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ScreenMousePointer(), 0);
}

TEST_F(Harness, MainWindowViewReadsTheLoadedWindow)
{
    // With no form loaded the view must give empty results.
    qb::DiscardForm1();
    EXPECT_EQ(qtest::IOBoxText(), "");
    EXPECT_TRUE(qtest::PictureImage().isNull());
    qb::QbForm1& f = qb::LoadForm1();
    f.Label1->setText("Select an option");
    f.Label3->setText("YES");
    f.Label5->setText("NO");
    f.Text2->setText("C:\\x.sxs");
    EXPECT_EQ(qtest::PromptLine(1), "Select an option");
    // Label4 is not set here, so its own text is read back for the middle entry.
    EXPECT_EQ(qtest::AnswerLabels(), QStringList({"YES", f.Label4->text(), "NO"}));
    EXPECT_EQ(qtest::IOBoxText(), "C:\\x.sxs");
    EXPECT_EQ(qtest::PictureImage().size(), f.Picture1->image().size());
    qb::DiscardForm1();
}
