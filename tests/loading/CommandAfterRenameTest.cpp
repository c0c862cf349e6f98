// A structure renamed and saved on the way: the prompts that follow name only buttons that are
// there, and the command the user was choosing is not lost behind the rename question.
#include "loading/LoadingWorld.h"

#include "app/LoadStructure.h"
#include "app/QbForm1.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "dialogue/Idle.h"
#include "energy/Energy.h"
#include "model/Globals.h"
#include "platform/Clock.h"
#include "platform/ScriptedAnswers.h"

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QMenu>
#include <functional>

using namespace loadtest;

namespace {

class CommandAfterRenameTest : public LoadingWorld {
protected:
    static void Run(const char* item)
    {
        qb::Form1()->MenuItem(QLatin1String(item))->trigger();
        Settle();
    }
    // Ethanol drawn with its hydrogens, completed by Add Atoms: the formula changed since the load.
    static void LoadAndComplete()
    {
        WriteStructure(kEthanol, Ethanol(), QStringLiteral("ethanol"));
        LoadByMenu(kEthanol);
        Choose(1);                      // "Corva"
        Answer(QStringLiteral("all")); // every H and lp
        Run("mnuConstHlp");
        ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    }
    // "Yes" to the rename question of the idle check, and the new name.
    static void RenameAndSave(const QString& file)
    {
        Choose(1);
        Answer(file);
        qb::TempBkupChk();
        ASSERT_EQ(qb::MolFile(1), file.toLower());
    }
};

// Energy > Minimize shows the starting energy and "Click {OK}": the O K button is shown to click,
// also right after a rename-and-save, and clicking it goes on with the minimisation.
TEST_F(CommandAfterRenameTest, TheStartingEnergyShowsTheOKButtonItNames)
{
    LoadAndComplete();
    RenameAndSave(QStringLiteral("C:\\work\\ethanol2.sxs"));

    // The waits before the starting energy take scripted actions too: the look at the box goes
    // back into the queue until the starting energy is shown, then clicks the button there and
    // answers the mode question ("Special").
    bool seen = false, okShown = false;
    int looks = 0;
    std::function<void()> look = [&] {
        if (++looks < 10000 &&
            (!qb::CmdHas(QStringLiteral("MINQPRE")) || !Label2().contains(QStringLiteral("Click {OK}")))) {
            Do(look);
            return;
        }
        seen = looks < 10000;
        okShown = qb::CtlVisible(qb::IOCtl::Command2) && qb::CtlEnabled(qb::IOCtl::Command2);
        Choose(1);
        if (okShown) ClickWidget(qb::Form1()->Command2);
    };
    Do(look);
    Run("mnuEngyMol");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(okShown) << "\"Click {OK}\" was shown without an O K button";
    const QString result = qb::EnergySt().MinResult;
    EXPECT_TRUE(result == QLatin1String("Successful") || result == QLatin1String("Searching")) << result.toStdString();
    EXPECT_EQ(qb::CmdDepth, 0) << qb::CurCmd.toStdString();
}

// The rename question of the idle check is not asked while a menu opens: the command chosen from
// that menu runs, and the question comes at the next idle moment.
TEST_F(CommandAfterRenameTest, TheChosenCommandIsNotLostBehindTheRenameQuestion)
{
    LoadAndComplete();
    // The user has read everything, and a while has passed: the idle chores are due.
    for (qb::IOCtl c : {qb::IOCtl::Label1, qb::IOCtl::Label2, qb::IOCtl::Text2}) qb::SetCtlText(c, QString());
    qb::LastWaitEnd = static_cast<int>(plat::timeGetTime() - 5000);

    QString report;
    Do([&] { report = Label1() + "|" + Label2(); });
    OK();
    emit qb::Form1()->findChild<QMenu*>(QStringLiteral("mnuQuer"))->aboutToShow();
    Run("mnuQuerFilnam");
    EXPECT_TRUE(report.contains(QStringLiteral("ethanol.sxs"), Qt::CaseInsensitive)) << report.toStdString();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);

    // The next idle check asks, and the answer saves under the new name.
    QString asked;
    Do([&] { asked = Label2(); });
    RenameAndSave(QStringLiteral("C:\\work\\ethanol3.sxs"));
    EXPECT_TRUE(asked.startsWith(QStringLiteral("The current name might be invalid. Rename and save"))) << asked.toStdString();
    EXPECT_TRUE(Exists(QStringLiteral("C:\\work\\ethanol3.sxs")));
    EXPECT_EQ(Caption(), QStringLiteral("Corvane - ETHANOL3.SXS"));
}

// Opening a menu takes the keyboard focus from the I/O BOX's button to the menu, and choosing an
// item gives it back: neither is an idle moment. The rename question asked there took the menus
// away while the user was choosing, and the command chosen was dropped.
TEST_F(CommandAfterRenameTest, AMenuTakingTheFocusAsksNothing)
{
    LoadAndComplete();
    for (qb::IOCtl c : {qb::IOCtl::Label1, qb::IOCtl::Label2, qb::IOCtl::Text2}) qb::SetCtlText(c, QString());
    qb::LastWaitEnd = static_cast<int>(plat::timeGetTime() - 5000);

    QString asked;
    Do([&] { asked = Label2(); });
    Choose(2);  // "No", should the question come
    QWidget* button = qb::Form1()->Command2;
    for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::MenuBarFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(button, &out);
        QFocusEvent in(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(button, &in);
    }
    EXPECT_TRUE(asked.isEmpty()) << asked.toStdString();
    EXPECT_EQ(plat::PendingScriptedActions(), 3);
    plat::ClearScriptedActions();

    // The chosen command runs, and the question comes at the next idle moment.
    QString report;
    Do([&] { report = Label1() + "|" + Label2(); });
    OK();
    Run("mnuQuerFilnam");
    EXPECT_TRUE(report.contains(QStringLiteral("ethanol.sxs"), Qt::CaseInsensitive)) << report.toStdString();
    Do([&] { asked = Label2(); });
    RenameAndSave(QStringLiteral("C:\\work\\ethanol4.sxs"));
    EXPECT_TRUE(asked.startsWith(QStringLiteral("The current name might be invalid. Rename and save"))) << asked.toStdString();
}

// "No" to the rename question saves nothing and keeps the name: the status line says so.
TEST_F(CommandAfterRenameTest, NoToTheRenameQuestionSaysWhatItDid)
{
    LoadAndComplete();
    const QByteArray before = ReadBytes(kEthanol);
    Choose(2);
    qb::TempBkupChk();
    EXPECT_EQ(Label1(), QStringLiteral("Nothing was saved: the changed structure keeps the name ETHANOL.SXS. "
                                       "Structure > Save As saves it under a new name."));
    EXPECT_EQ(ReadBytes(kEthanol), before);
    EXPECT_EQ(qb::MolFile(1), kEthanol.toLower());
}

// A pair with a changed molecule, Energy > Minimize chosen from its menu: the menu taking the focus
// asks nothing, so the first question of the minimisation is its own, which molecule to minimise;
// it was lost behind the rename question, whose "Yes" then chose molecule A.
TEST_F(CommandAfterRenameTest, MinimizingAChangedPairAsksWhichMolecule)
{
    LoadPairAndCompleteB(kBenzene, kEthanol);
    ASSERT_EQ(qb::NumMols, 2);
    for (qb::IOCtl c : {qb::IOCtl::Label1, qb::IOCtl::Label2, qb::IOCtl::Text2}) qb::SetCtlText(c, QString());
    qb::LastWaitEnd = static_cast<int>(plat::timeGetTime() - 5000);

    QString first;
    Do([&] { first = Label1(); });
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(qb::Form1()->Command2, &out);
    Choose(2); // B
    Run("mnuEngyMol");
    EXPECT_EQ(first, QStringLiteral("Select molecule A, or B, or both (A_+_B)?")) << first.toStdString();
}

} // namespace
