#pragma once
// The report of an evaluation on the energy data panel and the main window's two message lines,
// and the energy record of the logs ("-SED.log" beside the structure, one "EnergyData.log" for a
// batch run). The panel itself is a window; this fills its texts and asks it, through the hooks
// table, to show and repaint them. The force field reaches the report through its run observer.
#include <QString>

namespace qb {

// Fills the panel (when it is shown) and, under a quick energy, the main window's lines.
void ShowEnergies(double e);
// Writes out the panel's texts from the values the last reports left unread (a report keeps only
// the values; whoever reads the texts settles them first).
void SettleEnergyTexts();
// Appends the energy record to the log of the run (nothing for a batch mode other than YEA/NAY).
void LogEnergyData();
// The panel's "Stop": ends a minimisation from its second cycle on.
void EnergyPanelStop();
// The energy record's header line.
const QString& EnergyLogHeader();

} // namespace qb
