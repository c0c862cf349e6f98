#pragma once
// Placing molecules in the picture by rewriting their coordinates: an anchor point onto the
// default place of a mode, the re-centring inside every redraw, and the side-by-side pair.
#include <QString>

namespace qb {

// name "A", "B", "A_+_B" (empty: chosen from the molecules loaded and the anchor); mode 1/-1 pair
// anchor, 2 X = -6, 3 X = 6, 4 origin point, 5 origin point moving the whole pair, 6 B beside A,
// 7 and above origin point, 0 and below no shift; anchor an atom number, or CentrePt(k) + 1 (or
// more) for the molecule's centre point. name and mode may come back changed.
void PosMol(QString& name, int& mode, int& anchor);
void PosMol(const QString& name, int mode, int anchor);
// Puts the anchor of the named molecule on the origin point: the whole pair moves for the pair, and
// for A while two molecules are loaded; B goes beside A instead.
void PosNamedMol(const QString& name, int anchor);
// Re-centres the structure when it has left the picture; name becomes "A" or "A_+_B".
void AutoCentre(QString& name);
// Command "RePOT": A's centre to X = -6, B beside it. Does not redraw.
void RePosMols();

} // namespace qb
