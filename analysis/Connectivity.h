#pragma once
// The distance scan that rebuilds the bonded-partner table Ligand from coordinates, with its
// counts (unbonded atoms, coordinate errors, long bonds), the erasures the options ask for and the
// hydrogen-length repair after a load; the clean-up that dedupes, packs and sorts the rows; and
// two services over the finished table.
#include "analysis/AnalysisState.h"
#include "platform/Array.h"
#include <QString>

namespace qb {

// 1 from a structure load until the end of its first analysis: the scan then repairs the lengths
// of hydrogen-class atoms that sit too close.
inline int& FixHLengths = AnalysisSt().FixHLengths;
// 2 per long bond found by the last scan (sizes the partial-bond lists).
inline int& NumBondEnds = AnalysisSt().NumBondEnds;
// Entries of the last MakeBondList after molecule A, and after both molecules.
inline int& NumBondsA = AnalysisSt().NumBondsA;
inline int& NumBondsAB = AnalysisSt().NumBondsAB;

// start: 0 (the whole structure). count in: the analysis pass number (2 or more lets the scan
// move hydrogen-class atoms that sit too close); out: the number of such atoms found.
// Uses a neighbour grid: the result is exactly that of ConnectByDistAllPairs.
void ConnectByDist(int start, int& count);
// The same scan visiting every pair (j after i, same molecule); kept as the reference for the grid.
void ConnectByDistAllPairs(int start, int& count);
// mode "DZS" after a scan (delete, pack, sort), "ZS" after erasures (pack, sort); rows first..last.
void CleanLigandTab(const QString& mode, int first, int last);
// Slot of `partner` among the partners of `atom` (its Ligand row), 0 when not bonded; also returned.
int LigandSlot(int partner, int atom, int& slot);
int LigandSlot(int partner, int atom);
// Every bond once as two consecutive atom numbers, molecule A first; sets NumBondsA and, with two
// molecules, NumBondsAB. The list is sized from the bonds found.
void MakeBondList(plat::VbArray<int>& list);

// Number of partners of atom before the first empty slot.
int PartnerCount(int atom);

} // namespace qb
