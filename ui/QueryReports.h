#pragma once
// The whole-molecule queries: missing bonds, weight and composition, volume, and the coordinate
// listing.
#include <QString>

namespace qb {

// Pairs of atoms lying just beyond bonding distance, each marked and offered for turning the
// molecule; logged to "-DAT.log" while QueryAutoLog is yes.
void MisBndDist();
// The missing-bond prompt's first line for atoms i and j at distance d, bonding beginning at lo.
QString MissingBondText(int i, int j, double d, double lo);
// Formula, molecular weight and percentage composition of the chosen molecule.
void MolWtReport();
// The smallest cube and sphere in which the chosen molecule turns freely.
void MolVolume();
// Appends the coordinate and bond table of the chosen molecule to "-CRD.log". work is scratch.
void CoordDataLog(QString& work);

} // namespace qb
