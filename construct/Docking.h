#pragma once
// Docking molecule B onto molecule A at a chosen contact: one atom or one bond of each.
#include <QString>

namespace qb {

// Steps of the approach before it gives up: a contact offset across X by more than the target
// distance is never reached by moving B along X.
inline constexpr int DockApproachCap = 20000;
inline const QString DockNotReachedMsg = QStringLiteral("The contact distance was not reached.");

// The automatic docking (run under "DOCK"): picks the contact atoms of A into DockAtoms(1), (2) and
// of B into (3), (4) (an atom picked twice is a one-atom contact) with an attached atom of each
// into (5), (6); orients both molecules, slides B's contact onto A's and backs B off along X until
// the contact atoms are MaxBondDist + VdwBound + 0.005 apart. After a completed docking DockAtoms
// keeps the picks (the callers link when (4) is set); after "Stop", a zero pick or an approach
// that does not reach the distance, no contact of B is kept, and after the last both molecules are
// back where they were before they were turned. DockType is "T" on return, and the zoom mode as
// it was.
void DockStr();
// Moves every atom of molecule B by the offset.
void ShiftB(double dx, double dy, double dz);

} // namespace qb
