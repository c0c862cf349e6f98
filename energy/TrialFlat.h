#pragma once
// The trials of one atom scored from flat tables: the same terms, the same roundings and the same
// order of every sum as the terms' own code, so each trial gives the same bits. The tables are made
// at the atom's first trial in a moving sweep, from the plan its plain evaluation worked out, and
// serve its trials while the bonding, the table and its non-bonded list stay as they were made.
// Anything out of the ordinary (a lone pair or lone electron, the per-term record, clashes shown,
// partial bonds, a length of 0, an energy that is no number) leaves the trial to the plain route.
#include "energy/EnergyState.h"

#include <vector>

namespace qb {

// Parts the plain terms and the flat trials share.
double AngleOfSides(double r1, double r2, double d);
// The bending setup of a1-c-a2 asked with a ring size (-1: from the ring search of the centre).
BendSetup BendSetupOf(int a1, int c, int a2, int ringAsked);
double BendEnergyOf(const BendSetup& setup, double theta);
// The valence factor of a single bond to a metal (1 otherwise) and a stretching constant at the
// anneal scale of the mode.
double BondValenceFactor(int a, int b, int order);
double AnnealedStretch(double k);
// The partial charge a steric or lone-pair pair reads for an atom.
double PairCharge(int atom);

// The close contacts of the atom (near: its list found one in the band) and the sum of its terms,
// in the evaluation's order; 0 (and the fault told) for an energy that is no number.
double ContactsAndSum(int a, int near);

// Makes the flat tables of row w's atom a (n bonds) for trials at this move level (moved: the atoms
// a trial moves, the atom first); they are in use when Plan.flat.state is 1 after it.
void MakeFlatTrial(int w, int a, int n, int level, const std::vector<int>& moved);
// One trial of row w's atom (already moved) scored flat: the atom terms, the bond lengths at both
// ends, the torsion atoms and the transfer value as the plain evaluation leaves them; e its
// energy and near the close-contact flag of its list. false: the plain route must score it
// (nothing it leaves differs from what the plain route then writes).
bool FlatTrialEnergy(int w, int a, int n, double& e, int& near);

} // namespace qb
