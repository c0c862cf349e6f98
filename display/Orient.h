#pragma once
// Standard orientations and the commands that place one atom: the orientation of a molecule on a
// reference bond, the dialogue commands "OS" (orient a structure), "PO" (position an atom) and
// "LO" (relocate an atom to the centre of the screen), and the continuous turn about X or Y
// ("VIEWX", "VIEWY") until TERMINATE.
#include <QString>

namespace qb {

// Asks for an atom number with the two prompt lines (typed, or clicked in the picture). 0, or an
// answer without a number, means none. A number naming no loaded atom is refused and asked again:
// moving "atom 999" would read and write coordinates of no atom.
int AskAtom(const QString& line1, const QString& line2);

// Turns the molecule of b about b so that the vector from a to b points along +X (along -Z when
// docking through a bond or examining a bond's dihedral), and the vector from a to c lies in the
// XY plane (c 0: no third atom). a 0 becomes b's first partner and comes back so. mode 2 skips
// turns within 1 degree, other modes only turns of exactly 0; mode 1 redraws.
void OrientOnAxes(int& a, int b, int c, int mode);

// Commands "OS", "PO", "LO" and the orientations of other commands. r is the reference atom
// (0: ask for it). "PO"/"LO" put r on the origin point; other codes also lay the relocatable atom
// on -X of r and the dihedral reference in the XY plane. Typed atom numbers outside the loaded
// atoms are refused.
void OrientStr(int& r);

// Command "LO": asks for atoms to move to the origin point, one after another, and reports where
// each lies and its partners; an answer of 0 ends it.
void RelocateAtom();

// Commands "VIEWX"/"VIEWY": 10-degree turns of the chosen molecule, two pauses per step (300 ms
// at first; a digit key n makes them (n + 0.01) x 100 ms), until TERMINATE.
void AutoRotate();

} // namespace qb
