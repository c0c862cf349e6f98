#include "ui/EnergyMenu.h"

#include "analysis/PartialBonds.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/Idle.h"
#include "dialogue/NumberHelpers.h"
#include "energy/Energy.h"
#include "energy/DihedDriver.h"
#include "ui/DihedCommands.h"
#include "energy/Minimise.h"
#include "model/Globals.h"
#include "ui/Anneal.h"
#include "ui/AtomMin.h"
#include "ui/AtomMinPanel.h"
#include "ui/MinQuestions.h"

namespace qb {

void CalculateMolEnergy()
{
    if (TSBond.size() > 0 && TSBond.InBounds(3, 0, 0) && TSBond(3, 0, 0) == 1)
        FixTSBonds();
    // "QMEZ" stands on the stack only while the molecule is chosen.
    UpdateCmdStack(1, QStringLiteral("QMEZ"));
    int sel = 0, first = 0, last = 0;
    QString name = QStringLiteral("C1");
    SelectMolAB(sel, name, first, last, 0);
    UpdateCmdStack(0, QString());
    EnergySt().MinResult.clear();
    const int mol = sel >= 1 && sel <= 3 ? sel : 1;
    // Beyond the energy tables' size the reason is the size, not the valences (never checked).
    if (NumAtoms > 0 && first >= 1 && last - first + 1 > MaxEngAtoms) {
        TellEnergyAtomLimit(QStringLiteral("given an energy"));
        return;
    }
    // An unelaborated molecule has no strain energy to show; a silent 0 would pass for one.
    if (NumAtoms > 0 && Elaborated(mol) != YeaStr) {
        Ask({.line1 = QStringLiteral("Structures must be fully elaborated before using this routine."),
             .hint = QString()});
        return;
    }
    double e = 0;
    QuickMolEnergy(QStringLiteral("MINQMS"), name, e);
}

void AddEnergyMenu(MenuTable& table)
{
    const QString m = QStringLiteral("mnuEngy");
    table.AddMenu(m, "&Energy", QString(), [] { ShowCues(0); });
    // The calculation pushes "QMEZ" itself, and only while it asks for the molecule.
    MenuCommand& calculate = table.AddItem(m, "mnuEngyMsr", "&Calculate Molecular Energy", "QuickMolEnergy");
    calculate.handler = CalculateMolEnergy;
    // A failed evaluation reloads the structure here too: left untrapped it would keep the error
    // flag, and every later calculation would show 0 as if it were the energy.
    calculate.trapsErrors = true;
    table.AddRule("mnuEngyNul", m);
    // The minimisation driver pushes "MinmMolE" itself.
    MenuCommand& minimise = table.AddItem(m, "mnuEngyMol", "&Minimize Molecular Energy", "MinimizeMol");
    minimise.handler = [] {
        double energy = 0;
        MinimiseHere(energy);
    };
    // An energy failure during the run ends in the recovery reload.
    minimise.trapsErrors = true;
    // Each cycle's minimisation failing ends in the recovery reload, as the plain minimisation's.
    MenuCommand& anneal =
        table.AddItem(m, "mnuEngyMolAnn", "Minimize Molecular Energy - &Anneal", "AnnealMol", "MinmMolA");
    anneal.handler = AnnealMol;
    anneal.trapsErrors = true;
    table.AddRule("mnuEngyNul1", m);
    MenuCommand& atomAuto = table.AddItem(m, "mnuEngyAtmA", "Minimize Atom &Energy - Auto", "MinAtomAuto", "MinmAEA");
    atomAuto.handler = MinAtomAuto;
    atomAuto.trapsErrors = true;
    MenuCommand& atomManual =
        table.AddItem(m, "mnuEngyAtmM", "Minimize Atom Energy - Manua&l", "MinAtomManual", "MinmAEM");
    atomManual.handler = MinAtomManualCommand;
    atomManual.trapsErrors = true;
    table.AddRule("mnuEngyNul2", m);
    MenuCommand& global =
        table.AddItem(m, "mnuEngyDihedGlob", "Minimize &Dihedral Angle Energies", "MinDihedGlobal", "QGDE");
    global.handler = MinDihedGlobal;
    global.trapsErrors = true;
}

} // namespace qb
