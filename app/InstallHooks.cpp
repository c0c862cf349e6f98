#include "app/InstallHooks.h"

#include "app/AppState.h"
#include "app/FileDialogue.h"
#include "app/FileHelpers.h"
#include "app/ForeignImport.h"
#include "app/LoadStructure.h"
#include "app/StructureFile.h"
#include "construct/Construction.h"
#include "display/AtomDraw.h"
#include "display/DisplaySettings.h"
#include "display/Picking.h"
#include "display/Redisplay.h"
#include "energy/Energy.h"
#include "energy/ForceField.h"
#include "energy/Minimise.h"
#include "environment/Environment.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "ui/MovementPanel.h"
#include "ui/QbForm7.h"

namespace qb {

void InstallHooks()
{
    Hooks& h = HooksSt();
    h.CursorAtomInfo = [](int& atom) { CursorAtomInfo(atom); };
    h.AtomStatus = [](int& atom) { AtomStatus(atom); };
    h.SplitStr = [](int& atom) { SplitStr(atom); };
    h.PlayEventSound = [](const QString& event) { PlayEventSound(event); };
    h.RefreshNonBond = [](int atom) { RefreshNonBond(atom); };
    h.DockedThroughBond = [] { return DockType == QLatin1String("TT"); };
    h.PivotPicked = [](int atom) { PanelPivotPicked(atom); };
    h.ShowMovementPanel = [](bool modal) { modal ? ShowMovementPanelModal() : ShowMovementPanel(); };
    h.LogLineOnce = [](const QString& text, QString& path) { LogLineOnce(text, path); };
    h.KillFiles = [](const QString& pattern) { KillFiles(pattern); };
    InstallEnergyPanelHooks();
    h.DrawAtomCircle = [](int atom, double increment, int colour) { DrawAtomCircle(atom, increment, colour); };
    h.ReDisplay = [] { ReDisplay(); };
    h.DelocAromEnergy = [](int count) {
        double unused = 0;
        DelocAromEnergy(count, unused);
    };
    h.ApplyDisplayOption = [](const QString& code) {
        SetDisplayOption(code);
        SetDispCodes(OptionLetterString());
    };
    h.ReviewStr = [](int& count) { ReviewStr(count); };
    h.MolPairEnergies = [](int slot) { MolPairEnergies(slot); };
    h.RelocateMolB = [] { RelocateMolB(); };
    h.TooManyAtoms = [] { return TooManyAtoms == Yea; };
    h.ElementIndex = [](QString& sym, int& idx) { ElementIndex(sym, idx); };
    h.GetDataFile = [](QString& path, int& attr, int& mode) { GetDataFile(path, attr, mode); };
    h.ShellAndWait = [](const QString& cmdLine, int style) { return ShellAndWait(cmdLine, style); };
    // Inside a command the failed evaluation is abandoned, and the command's boundary reloads.
    h.RecoveryReload = [] {
        if (AppSt().RecoveryBoundary > 0)
            throw EnergyRecovery{};
    };
    h.MolSummaryView = [](const QString& axis) { MolSummaryView(axis); };
}

} // namespace qb
