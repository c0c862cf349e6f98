#pragma once
// Fragmenting one molecule into two: the dialogue that chooses the method and the split that the
// picture's click runs, which moves the atoms on the far side of a vertical cleavage plane, or a
// cluster of atoms, into molecule B and names the two fragments after the structure's file.
#include <QString>

namespace qb {

// The message of a split that would leave a fragment of fewer than two atoms.
inline const QString FragmentTooSmallMsg = QStringLiteral("Each fragment needs at least two atoms.");

// The dialogue of the command "FR": offers a reorientation (the panel modal), asks for the method
// ("Cleave" or "Select" into FragMode) and waits for the click in the picture that runs SplitStr.
// Refused with two molecules in memory.
void FragmentStr();
// The split (code "FRX"): with FragMode "Select" the cluster of the clicked atom (all atoms linked
// to it, or atoms the user picks), with "Cleave" every atom of A at or right of the plane
// x = ClickX, moves behind A and becomes molecule B. A split that would leave either fragment with
// fewer than two atoms is refused and changes nothing. FragMode is empty afterwards.
void SplitStr(int& atom);

} // namespace qb
