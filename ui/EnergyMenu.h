#pragma once
// The Energy menu's rows: calculating and minimising the energy of the loaded structure.
#include "dialogue/MenuCommand.h"

namespace qb {

void AddEnergyMenu(MenuTable& table);
// Energy > Calculate: the strain energy of the chosen molecule, on the panel and the main window.
void CalculateMolEnergy();

} // namespace qb
