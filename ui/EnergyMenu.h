#pragma once
// The Energy menu's rows: calculating and minimising the energy of the loaded structure.
#include "dialogue/MenuCommand.h"

namespace qb {

void AddEnergyMenu(MenuTable& table);

} // namespace qb
