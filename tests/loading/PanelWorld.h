#pragma once
// The energy tool panels driven from the menus: a menu item run by its name, and the panels and the
// chart unloaded after each test.
#include "loading/LoadingWorld.h"

#include "app/QbForm1.h"
#include "dialogue/CommandStack.h"
#include "ui/ExamPanel.h"
#include "ui/ProfileChart.h"
#include "ui/QbForm12.h"

#include <QAction>
#include <QApplication>

namespace loadtest {

class PanelWorld : public LoadingWorld {
protected:
    void TearDown() override
    {
        qb::UnloadExamPanel();
        qb::UnloadDockDistancePanel();
        qb::UnloadProfileChart();
        QApplication::processEvents();
        qb::UpdateCmdStack(-1, QString());
        LoadingWorld::TearDown();
    }
    static void Run(const char* item)
    {
        qb::Form1()->MenuItem(QString::fromLatin1(item))->trigger();
        Settle();
    }
};

} // namespace loadtest
