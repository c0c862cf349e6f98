/*
 * Keeps the menu switch in MenusOn; the stack queries give fixed answers.
 */
#include "core/CommandStack.h"

namespace qb {

int MenusOn = 1;

void UpdateCmdStack(int, QString& tag) { tag.clear(); }
void UpdateCmdStack(int mode, const QString& tag)
{
    // The other overload clears its tag, so it gets a copy.
    QString t = tag;
    UpdateCmdStack(mode, t);
}
bool CmdHas(const QString&) { return false; }
bool CmdIn(const QString&) { return true; }
QStringList CmdArrayLines() { return {}; }
void ShowCmdArray() {}
void EnableMenus() { MenusOn = 1; }
void DisableMenus() { MenusOn = 0; }

} // namespace qb
