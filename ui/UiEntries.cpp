/*
 * Connects the hooks table to the windows by storing object addresses and captureless lambdas, so
 * a window function runs only when its hook is called.
 */
#include "ui/UiEntries.h"

#include "energy/EnergyState.h"
#include "energy/Minimise.h"
#include "model/Hooks.h"
#include "ui/AtomicTable.h"
#include "ui/EnergyRunObserver.h"
#include "ui/ExamPanel.h"
#include "ui/MinQuestions.h"
#include "ui/MovementPanel.h"
#include "ui/QbForm7.h"

namespace qb {

void InstallUiEntries(Hooks& h)
{
    // Only the addresses are stored here and below, so both objects must outlive the table's use.
    h.EnergyObserver = &DialogueRunObserver();
    h.MinAsk = &DialogueMinQuestions();
    // Replaces the facts left by the previous command.
    h.CommandOnTop = [](const QString& code) { EnergySt().Caller = CallerFactsOf(code); };
    h.PivotPicked = [](int atom) { PanelPivotPicked(atom); };
    h.ShowMovementPanel = [](bool modal) { modal ? ShowMovementPanelModal() : ShowMovementPanel(); };
    h.ShowAtomicTable = [] { ShowAtomicTable(); };
    h.UnloadAtomicTable = [] { UnloadAtomicTable(); };
    h.MinimizeMol = [](double& energy) { MinimiseHere(energy); };
    InstallEnergyPanelHooks(h);
    InstallExamPanelHooks(h);
}

} // namespace qb
