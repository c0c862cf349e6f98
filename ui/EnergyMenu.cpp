#include "ui/EnergyMenu.h"

#include "dialogue/Idle.h"
#include "energy/Minimise.h"
#include "model/Globals.h"

namespace qb {

void AddEnergyMenu(MenuTable& table)
{
    const QString m = QStringLiteral("mnuEngy");
    // Opening the menu ends any stop that a minimisation left behind.
    table.AddMenu(m, "&Energy", QString(), [] {
        ShowCues(0);
        MinLoopStatus = NayStr;
    });
    // The calculation pushes "QMEZ" itself, and only while it asks for the molecule.
    table.AddItem(m, "mnuEngyMsr", "&Calculate Molecular Energy", "QuickMolEnergy");
    table.AddRule("mnuEngyNul", m);
    // The minimisation driver pushes "MinmMolE" itself.
    MenuCommand& minimise = table.AddItem(m, "mnuEngyMol", "&Minimize Molecular Energy", "MinimizeMol");
    minimise.handler = [] {
        double energy = 0;
        MinimizeMol(energy);
    };
    // An energy failure during the run ends in the recovery reload.
    minimise.trapsErrors = true;
    table.AddItem(m, "mnuEngyMolAnn", "Minimize Molecular Energy - &Anneal", "AnnealMol", "MinmMolA");
    table.AddRule("mnuEngyNul1", m);
    table.AddItem(m, "mnuEngyAtmA", "Minimize Atom &Energy - Auto", "MinAtomAuto", "MinmAEA");
    table.AddItem(m, "mnuEngyAtmM", "Minimize Atom Energy - Manua&l", "MinAtomManual", "MinmAEM");
    table.AddRule("mnuEngyNul2", m);
    table.AddItem(m, "mnuEngyDihedGlob", "Minimize &Dihedral Angle Energies", "MinDihedGlobal", "QGDE");
}

} // namespace qb
