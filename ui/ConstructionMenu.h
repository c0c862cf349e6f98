#pragma once
// The Construction menu's rows: building, elaborating, erasing, linking and fragmenting structures.
#include "dialogue/MenuCommand.h"

namespace qb {

void AddConstructionMenu(MenuTable& table);

} // namespace qb
