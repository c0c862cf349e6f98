#pragma once
// The command stack: every running command keeps its short code here, the innermost on top, and
// shared routines change their behaviour by the code on top (`CurCmd`). The seven working menus
// of the main window are switched off while a command runs or a prompt waits.
#include "dialogue/DialogueState.h"
#include <QString>
#include <QStringList>

namespace qb {

// 1 after EnableMenus, 0 after DisableMenus.
inline int& MenusOn = DialogueSt().MenusOn;

// mode 1 push (an empty tag is ignored), 0 pop, 2 replace the top (acts as a push on an empty
// stack), -1 clear. Afterwards `CurCmd` is the top entry and the caller's tag is empty.
void UpdateCmdStack(int mode, QString& tag);
// The same for a literal code; nothing to empty.
void UpdateCmdStack(int mode, const QString& tag);

// "has": the current command contains the fragment (false when no command runs).
bool CmdHas(const QString& fragment);
// "in": the current command is contained in the list literal (true when no command runs).
bool CmdIn(const QString& list);

// The 20 lines of the command listing ("  1 - RC", ..., the current depth ending in " - *").
QStringList CmdArrayLines();
// Writes the listing into the information window's list when that window is showing.
void ShowCmdArray();

// The seven working menus of the main window, in this order: Structure, Construction, Energy,
// Movement, Query, Utilities, Tools. Help is never switched off.
void EnableMenus();
void DisableMenus();
// Applies the working menus' state again (after a panel that holds the structure has closed, the
// commands it kept off come back when the menus are on).
void RefreshWorkingMenus();

} // namespace qb
