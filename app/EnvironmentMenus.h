#pragma once
// The rows of the last three menus: Utilities (settings, views and exports of the structure, the
// dihedral and command arrays), Tools (calculator, atomic table, web searches) and Help.
#include "dialogue/MenuCommand.h"

namespace qb {

void AddUtilitiesMenu(MenuTable& table);
void AddToolsMenu(MenuTable& table);
void AddHelpMenu(MenuTable& table);

} // namespace qb
