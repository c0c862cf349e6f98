#pragma once
// Picking atoms in the picture: the mouse handlers of Picture1 (a click names an atom or answers
// the waiting prompt, a drag of the idle picture turns the model, a double click refits), the atom
// information line of the I/O BOX, and what a pick means under the current command (a measuring
// click collects up to four atoms and reports on them; a pivot, a jump target, a fragmentation
// site).
#include <QString>

namespace plat {
class PictureBox;
}

namespace qb {

// The largest structure the idle picture turns by dragging: a drag step (turn and redraw) of this
// many atoms still fits one 60 Hz frame (bench/movement.cpp). Larger ones use the movement panel.
inline constexpr int MaxDragAtoms = 3000;

// The mark of a picked atom: a ring just outside it in red (colour 12 of the standard palette),
// as a measuring pick draws it. Every command that asks the user to pick atoms marks them so.
void MarkPickedAtom(int atom);
int PickMarkColour();

// The first atom (by number) within half windows of 0.05, 0.10, 0.15 and 0.20 around the point,
// erased atoms skipped; 0 for none. Depth plays no part: of overlapping atoms the lower number wins.
int AtomNearPoint(double x, double y);

// With a click pending, finds the atom under it; otherwise shows `atom` (a typed number). Marks
// it, and writes its label and information line into the I/O BOX. atom comes back as the picked
// atom where the command takes one, else as it was (0 after a click).
void CursorAtomInfo(int& atom);

// What a pick means under the current command: button 1 for a plain left click; atom 0 or less
// for a click beside every atom. A measuring pick sets the caller's atom to 0.
void AtomPicked(int button, int& atom);

// The handlers of Picture1: button 1 left, 2 right; x, y in the picture's user scale.
void PictureMouseDown(int button, int shift, double x, double y);
void PictureMouseMove(int button, int shift, double x, double y);
void PictureMouseUp(int button, int shift, double x, double y);
void PictureDblClick();

// Connects the picture's mouse signals to the handlers above (once per picture).
void InstallPictureHandlers(plat::PictureBox& picture);

} // namespace qb
