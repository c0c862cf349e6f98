#pragma once
// The Query menu's rows: the user's questions about the loaded structure.
#include "dialogue/MenuCommand.h"

namespace qb {

void AddQueryMenu(MenuTable& table);

} // namespace qb
