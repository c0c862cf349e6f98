#pragma once
// The Movement menu's rows: the commands that move, orient, dock and rotate molecules.
#include "dialogue/MenuCommand.h"

namespace qb {

void AddMovementMenu(MenuTable& table);

} // namespace qb
