#pragma once
// The geometric kernel of every movement. The picture has no view transformation, so a turn or a
// shift rewrites AtomX/AtomY/AtomZ of the points moved: atoms, or the centre points CentrePt(k)
// that StrExtents keeps above the atom range. Angles are in degrees throughout.
//
// MovList (element 0 the count, then point indices) is the set a rotation moves; MovFirst..MovLast
// the contiguous atom range a translation moves. RotateMol and the panel's steps set both;
// RotateAtoms, RotateAxis and MouseRotate use MovList as they find it. The kernel itself (the move
// range, the turn about a pivot, the plane angles) is arithmetic over the coordinate tables in
// model/Placement.h; this file adds the turns a command or the mouse asks for.
#include "model/Placement.h"

#include <QString>

namespace qb {

// Sets the move range to the molecule named ("A", "B", "A_+_B"; any other name keeps the present
// range) and turns it about the axes the current command selects: Y for no command, "VIEWY",
// "DR" and codes holding "FRC"; X for "VIEWX"; Z for "VIEWZ"; a random orientation for codes
// holding "MIN" while the counter is 0; X and Y for "VIEWALL" and the elaboration and
// minimisation codes. counter accumulates the whole-degree turn (halves to even). A positive angle
// turns about X, Y, Z in this order and a negative one in the reverse order, so -a undoes +a.
void RotateMol(const QString& name, int& counter, int pivot, double angle);

// RotateAtoms with the arguments in the drag's order.
void RotateAxis(double angle, const QString& axis, int pivot);

// One step of the movement panel, handed over in CmdArgs(4) (move type "T"/"R"), CmdArgs(5)
// (axis "X", "Y", "Z", "J" jump; carriage return or "Exit" only redraw), XferVals(9) (the moved
// point or pivot) and XferVals(10) (step, Angstrom or degrees). A jump moves the range so that the
// point lands on (ClickX, ClickY, ClickZ). The point is ringed before and after. Redraws when
// redraw is not 0.
void MovStr(int redraw);

// One pointer movement of a drag turned into 1-degree turns of MovList about the pair's centre
// point, then a redraw. Nothing happens while |dx| + |dy| <= threshold. dy within the dead zone
// turns about Y by the sign of dx, dx within it about X by the sign of dy times xSign, otherwise
// both (Y first).
void MouseRotate(double prevX, double curX, double prevY, double curY, int deadZone, double threshold, int xSign);

} // namespace qb
