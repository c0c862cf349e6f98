#pragma once
// Ring search through one atom along the bonded-partner table, with its three-slot ring table
// (RingAtoms, RingSyms, RingPiSum, RingText), and the two questions derived from it.
#include <QString>

namespace qb {

// Depth-first walk from start. mode in: the size class (-2 min/4, -1 min/5, 0 medium/10,
// 1 large/15, 2 max/20, other min/20); out: the size of the ring accepted last, 0 when none.
// With fewer than two atoms nothing is touched, not even mode.
void RingSearch(int start, int& mode);

// Acceptance of a closed ring and update of the ring table (called at each closure).
void RingSizeOK(int& size, int& best, QString& symbols, const QString& pathText, const QString& classWord);

// Text form " a1 a2 ... an " of RingPath(1..count), stopping at the first element below 1.
void RingPathText(QString& text, int count);

// Position of atom in the last accepted ring (RingAtoms(1, ...)), 0 when absent.
void RingPathPos(int atom, int& position);

// flag in: "MaxRing" lets the search go up to the largest class; out: "YEA" when the bond i-j
// lies in a ring, else "NAY". The caller's i and j may come back exchanged (terminal dihedrals).
void BondInRing(int& i, int& j, QString& flag);

} // namespace qb
