// Every way back to idle leaves the menus working: a click on a menu of the main window's bar
// opens that menu, whatever the user did before (closed the movements panel and answered the
// molecule log's keywords, calculated an energy, read a failed load's message, ran "~").
#include "loading/LoadingWorld.h"

#include "app/QbForm1.h"
#include "dialogue/CommandStack.h"
#include "dialogue/Idle.h"
#include "dialogue/IOBoxControls.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "ui/MovementPanel.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <functional>

using namespace loadtest;

namespace {

class MenusAfterIdleTest : public LoadingWorld {
protected:
    // The user's click on a menu's title in the bar: press and release at its middle.
    static void ClickBarMenu(QMenu* menu)
    {
        QMenuBar* bar = qb::Form1()->menuBar();
        const QPointF at = bar->actionGeometry(menu->menuAction()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(bar, &release);
        QCoreApplication::processEvents();
    }

public:
    // A structure loaded through the menu, its notice confirmed, the movements panel closed by its
    // EXIT as the user closes it, and the molecule log's keyword question answered at idle.
    void LoadCloseThePanelAndAnswerTheKeywords(const QString& keywords)
    {
        qb::StartMoveWin = qb::Yea;
        WriteStructure(kBenzene, Benzene(), QStringLiteral("benzene"));
        Answer(kBenzene);
        OK();
        qb::Form1()->MenuItem(QStringLiteral("mnuStrLoad"))->trigger();
        Settle();
        // The user closes the movements panel that opened after the load with its EXIT.
        ASSERT_NE(qb::Form5(), nullptr) << "the panel opened after the load";
        qb::Form5()->ExitClick();
        Settle();
        plat::ClearScriptedActions();
        Answer(keywords);
        qb::SetIdle();
        Settle();
        ASSERT_FALSE(qb::MolLogDesc.isEmpty());
    }
};

// Counts the times a menu is switched off or on. On a real display a menu switched off while it
// opens is taken down by the window system's grab at once: the user sees no menu.
class Switches : public QObject {
public:
    explicit Switches(QMenu* menu) { menu->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::EnabledChange) ++count;
        return false;
    }
};

struct WayIntoIdle {
    const char* name;
    std::function<void(MenusAfterIdleTest&)> go;
};

TEST_F(MenusAfterIdleTest, EveryWayIntoIdleLeavesTheBarsMenusOpening)
{
    const WayIntoIdle ways[] = {
        {"the panel's EXIT, then keywords typed",
         [](MenusAfterIdleTest& t) { t.LoadCloseThePanelAndAnswerTheKeywords(QStringLiteral("stimulant")); }},
        {"the panel's EXIT, then the keywords omitted",
         [](MenusAfterIdleTest& t) { t.LoadCloseThePanelAndAnswerTheKeywords(QStringLiteral("omitted")); }},
        {"Energy > Calculate, then O K",
         [](MenusAfterIdleTest& t) {
             t.LoadCloseThePanelAndAnswerTheKeywords(QStringLiteral("omitted"));
             OK();
             RunMenu("mnuEngyMsr");
         }},
        {"O K on a failed load's message",
         [](MenusAfterIdleTest&) {
             WriteBytes("C:\\work\\short.sxs", "1,0,0,\"#t\",0\r\n");
             Answer(QStringLiteral("C:\\work\\short.sxs"));
             OK();
             RunMenu("mnuStrLoad");
         }},
        {"a click on a menu while a question waited",
         [](MenusAfterIdleTest&) {
             Do([] { ClickBarMenu(qb::Form1()->mnuStr); });
             OK();
             WriteBytes("C:\\work\\short.sxs", "1,0,0,\"#t\",0\r\n");
             Answer(QStringLiteral("C:\\work\\short.sxs"));
             RunMenu("mnuStrLoad");
         }},
        {"\"~\" alone in the I/O BOX",
         [](MenusAfterIdleTest&) {
             QWidget* box = qb::Form1()->Text2;
             TypeKeys(box, QStringLiteral("~"));
             PressEnter(box);
             Settle();
         }},
    };
    for (const WayIntoIdle& way : ways) {
        SCOPED_TRACE(way.name);
        TearDown();
        SetUp();
        way.go(*this);
        plat::ClearScriptedActions();
        Settle();
        ASSERT_TRUE(qb::CurCmd.isEmpty()) << qb::CurCmd.toStdString();
        qb::QbForm1& f = *qb::Form1();
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        for (QMenu* menu : {f.mnuStr, f.mnuConst, f.mnuEngy, f.mnuUtil}) {
            SCOPED_TRACE(menu->objectName().toStdString());
            // Idle as the user finds it: its O K button holding the focus (given quietly: the
            // idle chores it would start have just run).
            qb::SetCtlVisible(qb::IOCtl::Command2, true);
            f.Command2->blockSignals(true);
            f.Command2->setFocus(Qt::OtherFocusReason);
            f.Command2->blockSignals(false);
            ASSERT_EQ(QApplication::focusWidget(), f.Command2);
            Switches switches(menu);
            ClickBarMenu(menu);
            EXPECT_TRUE(menu->isVisible()) << "the click opened no menu";
            EXPECT_TRUE(menu->isEnabled());
            EXPECT_EQ(switches.count, 0) << "the menu went off as it opened";
            menu->hide();
            Settle();
        }
    }
}

} // namespace
