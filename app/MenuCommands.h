#pragma once
// The main window's menu commands: the rows every menu's owner registers, gathered once in menu
// order, and the one routine that runs a command the way every menu command runs.
#include "dialogue/MenuCommand.h"

namespace qb {

// Every row of the eight menus, in menu order. Built at first use and never changed.
const MenuTable& MenuCommands();

// Runs a command: nothing for a row without a handler; with no atoms in memory its empty-
// memory action; then its precondition, the step before, its code pushed, the working menus off
// where the row says so, the handler (inside the error trap where the row says so), the menus on,
// the step after and the code popped.
void RunMenuCommand(const MenuCommand& row);
// The same for a row named in the table; an unknown name does nothing.
void RunMenuCommand(const QString& name);

} // namespace qb
