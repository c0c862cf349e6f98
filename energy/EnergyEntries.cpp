/*
 * Connects the hooks table to the force field: most entries pass their arguments straight on,
 * while the non-bonded total is put together here from sums the interaction routines leave in the
 * shared energy state.
 */
#include "energy/EnergyEntries.h"

#include "energy/Energy.h"
#include "energy/EnergyState.h"
#include "energy/ForceField.h"
#include "model/Constants.h"
#include "model/Globals.h"
#include "model/Hooks.h"

namespace qb {

namespace {

// The total non-bonded interaction of an atom for the strain measures: a lone pair's share of the
// lone-pair interactions, any other atom's steric sum.
double NonBondTotalOf(int atom)
{
    EnergyState& est = EnergySt();
    // The routines called below report through these shared fields, so clearing them first keeps
    // an earlier atom's sums out of the result.
    est.AtStericE = 0;
    est.AtLonePairE = 0;
    est.AtLpShareE = 0;
    if (LoneSyms.contains(AtomSym(atom))) {
        LonePairInteract(atom);
        // With 1.2 of lone-pair energy and a share of 0.5, this gives 0.7.
        return est.AtLonePairE - est.AtLpShareE;
    }
    StericInteract(atom);
    return est.AtStericE;
}

} // namespace

void InstallEnergyEntries(Hooks& h)
{
    h.RefreshNonBond = [](int atom) { RefreshNonBond(atom); };
    h.DelocAromEnergy = [](int count) {
        // The hook returns nothing, so the energy handed back by reference is dropped here.
        double unused = 0;
        DelocAromEnergy(count, unused);
    };
    h.MolPairEnergies = [](int slot) { MolPairEnergies(slot); };
    h.BondAngleCalc = [](int end1, int centre, int end2, double& angle, int& wantE, double& e, int& slotMode) {
        BondAngleCalc(end1, centre, end2, angle, wantE, e, slotMode);
    };
    h.BondAngle = [](int end1, int centre, int end2) { return BondAngle(end1, centre, end2); };
    h.NonBondTotal = [](int atom) { return NonBondTotalOf(atom); };
    h.BondEnergy = [](int w, int s, double& r, double& e) { BondEnergy(w, s, r, e); };
    h.TorsionEnergy = [](int a, int b, double orderAB, double& et, double& ep) { TorsionEnergy(a, b, orderAB, et, ep); };
    h.StructureChanged = [] { StructureChanged(); };
    // Runs the same function as the MolPairEnergies entry.
    h.AnalysisEnergies = [](int slot) { MolPairEnergies(slot); };
    h.RefreshEnergyTable = [](int mol, int first, int count) { RefreshEnergyTable(mol, first, count); };
    h.BuildEnergyTable = [](int mol, int first, int count) { BuildEnergyTable(mol, first, count); };
}

} // namespace qb
