#pragma once
// The Structure menu's rows: loading, saving, clearing and erasing structures, the molecule log
// and the data-file commands.
#include "dialogue/MenuCommand.h"

namespace qb {

void AddStructureMenu(MenuTable& table);

} // namespace qb
