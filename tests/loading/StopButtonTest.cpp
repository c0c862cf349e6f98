// The main window's stop button through a chemist's energy commands: while a minimisation runs it
// shows "TERMINATE", whole, beside the "Working..." line; once the run's loops are over it reads
// "CONTINUE" while the final energy waits for the user, then it goes, the results stay in the
// I/O BOX, and the next command that waits does not find it captioned "TERMINATE". The run's
// "Working..." line is the run's own: set on a blank line, taken away only while it says just that.
#include "loading/LoadingWorld.h"

#include "app/QbForm1.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "energy/RunObserver.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "ui/EnergyRunObserver.h"

#include <QAction>
#include <QFontMetrics>

using namespace loadtest;

namespace {

struct ButtonSeen {
    bool visible = false;
    QString caption;
    bool whole = false;  // the caption fits the button in the font it is drawn in
    QString line2;
};

ButtonSeen SeeStopButton()
{
    qb::FormButton* b = qb::Form1()->Command1;
    return {!b->isHidden(), b->text(),
            QFontMetrics(b->CaptionFont()).horizontalAdvance(b->text()) <= b->CaptionRect().width(),
            qb::Form1()->Label2->text()};
}

class StopButton : public LoadingWorld {
protected:
    static void Run(const char* item)
    {
        qb::Form1()->MenuItem(QString::fromLatin1(item))->trigger();
        Settle();
    }
};

TEST_F(StopButton, ShowsWholeWhileAMinimisationRunsAndGoesWhenItEnds)
{
    const QString path = QStringLiteral("C:\\work\\methanol.sxs");
    WriteStructure(path, Methanol(), QStringLiteral("methanol"));
    LoadByMenu(path);
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);

    // What the button is each time the run's cycles refresh the energy panel.
    std::vector<ButtonSeen> during;
    qb::HooksSt().RefreshEnergyPanel = [&] {
        if (qb::MinActive == 1 && !qb::CurCmd.contains(QLatin1String("MINQ"))) during.push_back(SeeStopButton());
    };
    ButtonSeen atResults;
    QString results;
    Do([] {});  // the pacing waits before the energy
    Key(13);    // the energy before the run
    Enter();    // the default mode
    // The final energy waits for the user: the button that ends that wait is no stop button.
    Do([&] {
        atResults = SeeStopButton();
        results = Label1();
    });
    Continue();
    Run("mnuEngyMol");
    ASSERT_GT(qb::MinSt().MinTotalCycles, 0);

    ASSERT_FALSE(during.empty());
    int shown = 0;
    for (const ButtonSeen& s : during) {
        if (!s.visible) continue;
        ++shown;
        EXPECT_EQ(s.caption, QStringLiteral("TERMINATE"));
        EXPECT_TRUE(s.whole);
        EXPECT_EQ(s.line2, QStringLiteral("Working...Click the TERMINATE button to stop."));
    }
    EXPECT_GT(shown, 0) << "the run shows its stop button";
    EXPECT_TRUE(results.startsWith(QStringLiteral("The starting molecular strain energy :"))) << results.toStdString();
    EXPECT_EQ(atResults.caption, QStringLiteral("CONTINUE"));
    EXPECT_TRUE(atResults.whole);

    // Idle again: nothing left to stop, the results still there to read.
    const ButtonSeen after = SeeStopButton();
    EXPECT_FALSE(after.visible);
    EXPECT_EQ(after.caption, QStringLiteral("CONTINUE"));
    EXPECT_TRUE(qb::Form1()->Command2->isEnabled());
    EXPECT_TRUE(qb::Form1()->Label1->text().startsWith(QStringLiteral("The starting molecular strain energy :")))
        << qb::Form1()->Label1->text().toStdString();
    EXPECT_EQ(qb::CmdDepth, 0);

    // The next command's wait for a key names the button as it now is.
    ButtonSeen next;
    Do([&] { next = SeeStopButton(); });
    Key(13);
    Run("mnuEngyMsr");
    EXPECT_FALSE(next.line2.contains(QStringLiteral("TERMINATE"))) << next.line2.toStdString();
    EXPECT_NE(next.caption, QStringLiteral("TERMINATE"));
    EXPECT_FALSE(SeeStopButton().visible);
}

// A minimisation the user stops with its button ends as one that ran out: the final energy waits
// behind "CONTINUE", then the button goes, the run's "Working..." line and its steps on the command
// stack go with it, and the working menus are on again for the next command.
TEST_F(StopButton, AStoppedMinimisationLeavesTheMenusOnAndTheButtonAway)
{
    const QString path = QStringLiteral("C:\\work\\methanol.sxs");
    WriteStructure(path, Methanol(), QStringLiteral("methanol"));
    LoadByMenu(path);
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);

    bool armed = true;
    int menusOnAtStop = -1;
    qb::HooksSt().RefreshEnergyPanel = [&] {
        if (!armed || qb::MinActive != 1 || qb::MinCycles < 2 || qb::CurCmd.contains(QLatin1String("MINQ")))
            return;
        armed = false;
        menusOnAtStop = qb::MenusOn;
        ASSERT_EQ(SeeStopButton().caption, QStringLiteral("TERMINATE"));
        ClickWidget(qb::Form1()->Command1);
    };
    ButtonSeen atResults;
    Do([] {});
    Key(13);
    Enter();
    Do([&] { atResults = SeeStopButton(); });
    Continue();
    Run("mnuEngyMol");
    ASSERT_FALSE(armed) << "the run reached its second cycle";
    EXPECT_EQ(qb::EnergySt().MinResult, QStringLiteral("Aborted"));
    EXPECT_EQ(menusOnAtStop, 0) << "the menus are off while the run goes on";
    EXPECT_EQ(atResults.caption, QStringLiteral("CONTINUE"));

    const ButtonSeen after = SeeStopButton();
    EXPECT_FALSE(after.visible);
    EXPECT_EQ(after.caption, QStringLiteral("CONTINUE"));
    EXPECT_FALSE(after.line2.contains(QStringLiteral("Working..."))) << after.line2.toStdString();
    EXPECT_FALSE(after.line2.contains(QStringLiteral("TERMINATE"))) << after.line2.toStdString();
    EXPECT_EQ(qb::CmdDepth, 0) << qb::CurCmd.toStdString();
    EXPECT_EQ(qb::MenusOn, 1);
    EXPECT_TRUE(qb::Form1()->MenuItem(QStringLiteral("mnuEngyMol"))->isEnabled());
}

// A run tells its progress without reading back what the window shows: its "Working..." line goes
// only on a blank line and goes again only while the line still says just that (a fault's line or
// the stop prompt beside it stays), and the profile's box grows by its own text. A quiet run's
// observer leaves every line as it is.
TEST_F(StopButton, ProgressLinesAreSetAsTheRunAsksWithoutTheRunReadingThem)
{
    using Show = qb::RunObserver::Show;
    const QString working = QStringLiteral("Working...");
    const QString stopLine = QStringLiteral("Working...Click the TERMINATE button to stop.");
    struct Case {
        const char* name;
        int line;
        qb::IOCtl ctl;
        QString before, text;
        Show how;
        QString after;
    } cases[] = {
        {"a line set", 1, qb::IOCtl::Label1, QStringLiteral("old"), QStringLiteral("new"), Show::Set, QStringLiteral("new")},
        {"working on a blank line", 2, qb::IOCtl::Label2, QString(), working, Show::IfBlank, working},
        {"working beside a fault", 2, qb::IOCtl::Label2, QStringLiteral("Transition State bond broken"), working, Show::IfBlank,
         QStringLiteral("Transition State bond broken")},
        {"working cleared", 2, qb::IOCtl::Label2, working, working, Show::ClearIf, QString()},
        {"the stop prompt stays", 2, qb::IOCtl::Label2, stopLine, working, Show::ClearIf, stopLine},
        {"the box emptied", 3, qb::IOCtl::Text2, QStringLiteral("12"), QString(), Show::Set, QString()},
        {"the box grown", 3, qb::IOCtl::Text2, working, working, Show::Append, working + working},
    };
    for (const qb::RunObserver* o : {&qb::DialogueRunObserver(), &qb::QuietRunObserver()})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            qb::SetCtlText(c.ctl, c.before);
            o->Progress(c.line, c.text, c.how);
            EXPECT_EQ(qb::CtlText(c.ctl), o == &qb::QuietRunObserver() ? c.before : c.after);
        }
    qb::SetCtlText(qb::IOCtl::Label1, QString());
    qb::SetCtlText(qb::IOCtl::Label2, QString());
    qb::SetCtlText(qb::IOCtl::Text2, QString());
}

} // namespace
