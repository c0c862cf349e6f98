/*
 * Hands out the installed observer and places the run's molecule, counting an outside turn after
 * each move.
 */
#include "energy/RunObserver.h"

#include "energy/EnergyState.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/Placement.h"

#include <QtGlobal>

namespace qb {

const RunObserver& Observer()
{
    const RunObserver* o = HooksSt().EnergyObserver;
    // qFatal ends the program, so the dereference below never meets null.
    if (o == nullptr)
        qFatal("The force field runs without an observer: InstallHooks was not called.");
    return *o;
}

void OutsideTurn() { ++EnergySt().OutsideTurns; }

void CentreMolecule(const QString& molecule)
{
    QString name = molecule;
    AutoCentre(name);
    OutsideTurn();
}

void OrientMolecule(int a, int b, int c)
{
    const CallerFacts& caller = EnergySt().Caller;
    // Sets the MolRange bounds that the next line reads, so it must come first.
    MolRangeOfAtom(b, caller.quickMeasure);
    SetMoveRange(MolRange(1), MolRange(2));
    // An unset hook counts as no, leaving the caller facts to decide.
    const bool intoPicture =
        (HooksSt().DockedThroughBond && HooksSt().DockedThroughBond()) || caller.turnsIntoPicture;
    TurnOntoAxes(a, b, c, 0.0, intoPicture);
    OutsideTurn();
}

void AnchorMolecule(const QString& molecule, int atom)
{
    PosNamedMol(molecule, atom);
    OutsideTurn();
}

} // namespace qb
