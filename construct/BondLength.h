#pragma once
// Setting one bond's length and carrying the terminal atoms (H, D, lp, le) of each moved end.
#include <QString>

namespace qb {

// Moves j (with its terminal partners) along i-j to factor x the plain reference length of code.
void SetBondLen(int i, int j, const QString& code, double factor);
// Moves both atoms (each with its terminal partners) by half the change each, to factor x the plain
// reference length of the order's code.
void SetBondLen2(int i, int j, double factor, int order);
// Moves j alone along i-j to the distance dist from i.
void MoveToDist(int i, int j, double dist);

// The side of a bond: the atoms that travel with its moved end, in SideList(1..SideCount()).
// Under the docking and bond/atom change codes ("DOCK", "DOCKA", "CB", "CA", "RB") the walk starts
// at `moved` and never enters the fixed atom or its heavy neighbours two bonds deep, so in a ring
// it stops short of the fixed atom on both sides; under other codes it starts at fixed and moved
// and keeps away from x and its heavy neighbours. Then, except under "FRX", codes holding "RB"
// and "MINMDH", the side is shifted (ShiftSide).
void CollectSide(int x, int fixed, int moved, const QString& code, double value);
// Sets the bond's length (to the distance value under "DOCKA", else the reference length of code
// times value) and moves the whole side rigidly with the moved atom; redraws except under "CA".
void ShiftSide(int fixed, int moved, const QString& code, double value);
// The user picks the side heavy atom by heavy atom (terminal atoms come along with their atom);
// then, except under "RB" and "FRX", the side is shifted.
void PickSide(int fixed, int moved, const QString& code, double value);
// Entries in use of SideList.
int SideCount();

} // namespace qb
