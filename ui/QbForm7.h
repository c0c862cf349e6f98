#pragma once
// The energy data panel: a tool window beside the main window that shows the molecule totals of the
// last evaluation term by term, the current and the best energy, a "LOG" button that appends them
// to the structure's energy log and a "Stop" button that ends a minimisation. It only shows what
// the force field's report wrote; closing it during a run only hides it.
class QWidget;

namespace qb {

struct Hooks;

// The panel, made on first use (nullptr before).
QWidget* EnergyPanel();
// Loads and shows the panel (value labels cleared, caption with the structure name).
void ShowEnergyPanel();
void UnloadEnergyPanel();
// The panel's buttons, as a click on them runs.
void EnergyPanelLogClick();
void EnergyPanelStopClick();
// Fills the entries of h through which the force field shows and repaints the panel.
void InstallEnergyPanelHooks(Hooks& h);

} // namespace qb
