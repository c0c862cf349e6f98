#pragma once
// Energies as the user sees them: the number of decimals an energy is shown with, and whether
// anybody watches the run (the report itself is the user interface's, ui/EnergyPanelReport.h).
#include <QString>

namespace qb {

// Decimals for showing e: 9 less the length of e rounded to a whole number as the runtime writes it
// (a leading blank or a minus sign), not below 0; 0 for any e outside the 32-bit range.
int EnergyDecimals(double e);
// e rounded for showing: 4 decimals up to 1000, above that EnergyDecimals(e).
double ShownEnergy(double e, int small = 4);

// A batch minimisation started without a window: nobody sees the energy panel, so it is not
// redrawn, nor paused for, after every sweep, cycle or dihedral (its texts are still kept).
bool UnseenBatchRun();

} // namespace qb
