#pragma once
// The Halvex force field of one molecule range: its work table, the non-bonded list, the energy
// terms of one atom and the per-atom evaluation that sums them.
//
// The work table (EngTable, rows w = 1 .. n for the atoms first .. first + n - 1) holds per row
// the atom, its ligands with bond orders, the current lengths, the reference lengths and
// stretching constants fixed at a bond's first evaluation, the ring size, the electronegative-
// neighbour sum and the atom's last energy. It is keyed by molecule, first atom, atom count and
// the structure generation, so a table built for molecule A is never taken for the pair, and a
// second build within one generation keeps the cached reference lengths.
//
// Every search the terms make has a plain form beside its fast one (the non-bonded list scans the
// range, or asks a cell grid; the ring of an angle centre is searched, or taken from the cache of
// the generation). Both give the same atoms in the same order; tests run both.
#include "energy/EnergyState.h"

#include <QString>

#include <vector>

namespace qb {

// ---- Work table ----
// mol 1 A, 2 B, 3 the pair (0: from the range); first 0 or count 0 clears the table.
void BuildEnergyTable(int mol, int first, int count);
// Builds the table when the molecule is elaborated and small enough, clears it when it is not.
void RefreshEnergyTable(int mol, int first, int count);
// Level 0 clears the atom terms; 1 also the molecule totals; 2 also, with "Clear" pending, the
// table and the run state. level is set to 0 on return unless it was 1.
void ResetEnergyTerms(int& level);
// The structure changed (analysis, erasure): no work table or cache of before is reused.
void StructureChanged();
// Drops the caches of an earlier structure generation (rings, lone-pair radii, grid).
void SyncGenerationCaches();
// Row of an atom in the built table, 0 when it has none.
int EngRow(int atom);

// ---- Non-bonded list ----
// The atoms of first .. last (the atom itself excluded) within the atom's non-bonded cutoff, in
// atom order; near 1 when some atom of the range lies in the close-contact band of the atom.
// A second call for the same atom returns the kept list and leaves near untouched.
void NonBondList(int atom, int first, int last, int& near);
// The atom's list and flag as the plain scan finds them (no cache, no grid).
std::vector<int> NonBondScan(int atom, int first, int last, int& near);
// The same from the cell grid.
std::vector<int> NonBondFromGrid(int atom, int first, int last, int& near);
// Held by a sweep that moves no atom (an evaluation sweep): the grid, once checked against the
// coordinates, is not compared with them again until the hold ends. Whatever may move atoms on
// the way (the turn of a molecule with a zero bond length, a table rebuilt, a reload after an
// energy failure, a wait for the user) makes the grid be checked again.
class NonBondGridHold {
public:
    explicit NonBondGridHold(bool on);
    ~NonBondGridHold() { Release(); }
    NonBondGridHold(const NonBondGridHold&) = delete;
    NonBondGridHold& operator=(const NonBondGridHold&) = delete;
    void Release();

private:
    bool held_ = false;
};
// The grid is compared with the coordinates at its next use.
void RecheckNonBondGrid();
// A whole evaluation sweep of first .. last begins, holding the grid: its rows' lists are carried
// from the last such sweep where they can be and kept for the next (see KeptLists); and it ends.
void BeginKeptLists(int first, int last);
void EndKeptLists();
// Lists made ahead by the workers of an evaluation sweep: the grid of first .. last made ready for
// them (false: no grid serves, the lists are made in turn); then each list as NonBondList would
// make it, reading nothing it may not share (false where two atoms lie on one spot: that list is
// made in turn); and such a list put in place as NonBondList would put its own (with its flag
// listNear).
bool ListsAhead(int first, int last);
bool NonBondListAhead(int atom, int first, int last, int& near, std::vector<int>& out);
// The same inside a whole evaluation sweep that carries its rows' lists (true from KeptListsAhead,
// asked after ListsAhead): each list carried from the last sweep or gathered afresh and kept for
// the next, as NonBondList would in turn, writing only the atom's own kept list and the room
// (each worker its own); carried true where it was carried.
bool KeptListsAhead(int first, int last);
bool NonBondListAheadKept(int atom, int first, int last, int& near, std::vector<int>& out, ListRoom& room,
                          bool& carried);
// A grid over atoms first..last made from coordinates kept apart (xs[k]: atom first + k), and the
// list of an atom at (ax, ay, az) from such a grid; neither reads the structure's coordinates nor
// writes the energy state. The list is false (nothing decided) where two atoms lie on one spot.
void MakeNonBondGridFrom(NonBondGrid& g, int first, int last, const double* xs, const double* ys, const double* zs);
bool NonBondListAt(const NonBondGrid& g, int atom, double ax, double ay, double az, int first, int last, int& near,
                   std::vector<int>& out);
// A list made ahead (by a worker) put in place as NonBondList would put it, its room taken over
// (list is left with the room of the one it replaced); false where the atom's list was already in
// place, which stays.
bool NonBondListAdopted(int atom, int first, int last, std::vector<int>& list, int listNear, int& near);
// The list the last NonBondList call made.
const std::vector<int>& NonBondAtomsList();
// Whether the list in place is the atom's kept list of the whole evaluation sweep running; with
// the sweep's number and the sweep since which that kept list has held what it holds.
bool KeptListInPlace(int atom, long& sweep, long& since);
void RefreshNonBond(int atom);

// ---- Terms ----
// Stretching energy of the bond in slot s of row w and its present length.
void BondEnergy(int w, int s, double& r, double& e);
// Eclipsing (et) and pi (ep) torsion energies of the chains a-b-c-d.
void TorsionEnergy(int a, int b, double orderAB, double& et, double& ep);
// No torsion runs across this centre, given its number of partners: a starred trigonal atom with
// four or more (the S or P of a sulfone, sulfonate or phosphate, whose S=O and P=O are no real pi
// bonds) or any atom with five or more. A chain through it costs nothing, whichever atom moves.
bool NoTorsionAcross(int centre, int partners);
// Steric and dipolar interactions of an atom (AtStericE); 0 under "ST" runs the query.
void StericInteract(int atom);
// The distance inside which atoms i and j interact sterically (beyond it their pair gives nothing).
double StericPairReach(int i, int j);
// Interactions of a lone pair or lone electron (AtLonePairE, AtLpShareE); 0 under "LP" the query.
void LonePairInteract(int atom);
// Close-contact energy of an atom (AtContactE); clash "YEA" when a contact was found.
void CloseContactEnergy(int atom, QString& clash);
// Bending energy of the angle a1-c-a2 of theta degrees at a centre in a ring of ringSize atoms.
double AngleBendEnergy(int a1, int c, int a2, double theta, int ringSize);
// Ring of an angle centre: searched afresh, or from the generation's cache.
CentreRing CentreRingOf(int centre, bool cached);

// ---- Per-atom evaluation ----
// Moves the atom of row w by step along the direction code axis (step 0: evaluate only), with
// its terminal atoms (level 2) or its group (level 3, outside the normal mode), and returns its
// energy e, also stored in the table. e is 0 when the evaluation was abandoned.
void AtomMoveEnergy(int w, double step, const QString& axis, int level, double& e);
// The same, with the direction given by its place in the sweep's order (SweepDirection; any
// other number moves nothing): the sweep's trials name no direction by its text.
void AtomMoveEnergyAlong(int w, double step, int direction, int level, double& e);

// An energy that cannot be used (no reference length, not a finite number): the molecule is
// marked, and outside the load and view commands the user is told and the work restarts.
void EnergyFault();

} // namespace qb
