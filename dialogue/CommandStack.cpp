/*
 * Keeps the codes of running commands in a stack of 20 and copies the top one to `CurCmd` after
 * each change. A command's push and pop both go through UpdateCmdStack, which also tells the
 * CommandOnTop hook and may refresh the OK caption through SetIdle. Codes live in entries 1 to 20,
 * and entry 0 is only a landing place for a replace on an empty stack.
 */
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"

#include "model/Globals.h"
#include "model/Hooks.h"
#include "dialogue/Idle.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QWidget>

namespace qb {

namespace {

constexpr int kStackTop = 20;
void Push(const QString& tag)
{
    // A push at depth 20 changes no entry, so the outer code stays on top; the refusal is counted
    // for the pop that will follow.
    if (CmdDepth >= kStackTop) {
        ++DialogueSt().refusedPushes;
        InfoBox(QStringLiteral("Internal error: more than 20 nested commands; \"") + tag
                    + QStringLiteral("\" runs without its command code."));
        return;
    }
    ++CmdDepth;
    CmdStack(CmdDepth) = tag;
}

} // namespace

void UpdateCmdStack(int mode, QString& tag)
{
    if (mode == 2) {
        CmdStack(CmdDepth) = tag;
    } else if (mode == 1) {
        if (!tag.isEmpty()) Push(tag);
    } else if (mode == 0) {
        // With the stack full at 20 and one push refused, the next pop only lowers the count from
        // 1 to 0, and the pop after it removes entry 20.
        if (DialogueSt().refusedPushes > 0)
            --DialogueSt().refusedPushes;
        else if (CmdDepth > 0) {
            CmdStack(CmdDepth).clear();
            --CmdDepth;
        }
    } else if (mode == -1) {
        for (int i = 0; i <= kStackTop; ++i) CmdStack(i).clear();
        CmdDepth = 0;
        DialogueSt().refusedPushes = 0;
    }
    // A replace on an empty stack wrote entry 0: shift everything up so that it acts as a push.
    if (!CmdStack(0).isEmpty()) {
        // Copying runs from the top down so that no entry is overwritten before it has moved: a
        // lone "RC" in entry 0 ends in entry 1 at depth 1.
        for (int i = kStackTop - 1; i >= 0; --i) CmdStack(i + 1) = CmdStack(i);
        CmdStack(0).clear();
        ++CmdDepth;
    }
    CurCmd = CmdStack(CmdDepth);
    if (HooksSt().CommandOnTop)
        HooksSt().CommandOnTop(CurCmd);
    tag.clear();
    // A pop that empties the stack does not start the idle chores from here.
    if (!CmdStack(1).isEmpty() || !CmdStack(2).isEmpty() || !CmdStack(3).isEmpty()) SetIdle();
}

void UpdateCmdStack(int mode, const QString& tag)
{
    QString t = tag;
    UpdateCmdStack(mode, t);
}

bool CmdHas(const QString& fragment)
{
    return !CurCmd.isEmpty() && CurCmd.contains(fragment);
}

// This is a plain substring test, so the code "MV" is also found inside a longer code in the list.
bool CmdIn(const QString& list)
{
    return list.contains(CurCmd);
}

QStringList CmdArrayLines()
{
    QStringList lines;
    for (int i = 1; i <= kStackTop; ++i) {
        QString line = (i <= 9 ? QStringLiteral("  ") : QStringLiteral(" ")) + QString::number(i)
                       + QStringLiteral(" - ") + CmdStack(i);
        if (i == CmdDepth) line += QStringLiteral(" - *");
        lines << line;
    }
    return lines;
}

void ShowCmdArray()
{
    // The information window is found by its object name so that the listing does not depend on
    // how that window is built.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("QbForm10") || !w->isVisible()) continue;
        if (auto* list = w->findChild<QListWidget*>(QStringLiteral("List1"))) {
            list->addItems(CmdArrayLines());
            list->update();
        }
    }
}

void EnableMenus()
{
    SetWorkingMenusEnabled(true);
    MenusOn = 1;
}

void RefreshWorkingMenus()
{
    if (MenusOn == 1) SetWorkingMenusEnabled(true);
}

void DisableMenus()
{
    SetWorkingMenusEnabled(false);
    MenusOn = 0;
}

} // namespace qb
