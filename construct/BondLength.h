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

} // namespace qb
