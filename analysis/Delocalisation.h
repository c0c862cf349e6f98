#pragma once
// Delocalisation and aromaticity of the conjugated pi systems.
#include "analysis/AnalysisState.h"
#include <QString>

#include <set>
#include <utility>
#include <vector>

namespace qb {

// The open delocalised system's index, 0 to 1 (4 places).
inline double& DelocIndex = AnalysisSt().DelocIndex;


// Finds rings and the open delocalised system of the molecule named (as SelectMolAB takes it);
// show = 1 draws the walked atoms. Results: AromRingSize, AromIdx, DelocIdx, DelocIndex, PiSymbol.
void DelocAromatic(QString& molecule, int& show);

// Atom pairs (smaller number first) that count as multiple-bond partners whatever their length.
using PartnerPairs = std::set<std::pair<int, int>>;
// The multiple-bond partners of each atom of the list among the others, in list order: those at
// order 2 or more by distance, and the pairs joined. Measures only atoms close enough to bond;
// the result is exactly that of MultiBondPartnersAllPairs.
std::vector<std::vector<int>> MultiBondPartners(const std::vector<int>& atoms, const PartnerPairs& joined);
// The same asking every ordered pair; kept as the reference for the fast search.
std::vector<std::vector<int>> MultiBondPartnersAllPairs(const std::vector<int>& atoms, const PartnerPairs& joined);

// What the bond i-j adds to an index of delocalisation: 1 at the delocalised reference length of
// its order, falling to 0 at the long end of the order's window; -1 when it is no multiple bond.
// ref carries the previous reference from pair to pair (start it at 0).
double DelocBondShare(int i, int j, double& ref);
// The index of a delocalised system: the shares of all its atom pairs summed and divided by
// divisor, rounded to 4 places. Measures only atoms close enough to bond; the result is exactly
// that of DelocIndexOfAllPairs.
double DelocIndexOf(const std::vector<int>& atoms, int divisor);
// The same visiting every pair; kept as the reference for the fast sum.
double DelocIndexOfAllPairs(const std::vector<int>& atoms, int divisor);
// The Hueckel class text of a ring of these atom symbols.
QString HuckelClass(const std::vector<QString>& symbols);
// The number of atoms of the open delocalised system: the entries before the first that holds no
// atom, so a code entry of 0 (an index that rounds to 0) never lets a reader run on.
int DelocEntryCount();

// "warn" asks whether the DELOCALIZATION toggle should be switched off (answer back in mode);
// any other mode only resets DelocDetect.
void DelocWarn(QString& mode);

} // namespace qb
