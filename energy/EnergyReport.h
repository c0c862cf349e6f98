#pragma once
// Energies as the user sees them: the number of decimals an energy is shown with, the report of an
// evaluation on the energy data panel and the main window's two message lines, and the energy
// record of the logs ("-SED.log" beside the structure, one "EnergyData.log" for a batch run).
// The panel itself is a window of the user interface; this side only fills its texts and asks it,
// through the hooks table, to show and repaint them.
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
// Fills the panel (when it is shown) and, under a quick energy, the main window's lines.
void ShowEnergies(double e);
// Appends the energy record to the log of the run (nothing for a batch mode other than YEA/NAY).
void LogEnergyData();
// The panel's "Stop": ends a minimisation from its second cycle on.
void EnergyPanelStop();
// The energy record's header line.
const QString& EnergyLogHeader();

} // namespace qb
