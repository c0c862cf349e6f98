#pragma once
// The asking side of the examine-angles panel's energy profile and of the dock-distance window's
// set-up and distance profile: the questions, their refusals, the closing question, and the runs
// with the answers as values. The force field's scans (energy/DihedProfile, energy/DockDrive) ask
// nothing.
#include "energy/DihedProfile.h"
#include "energy/DockDrive.h"

#include <QString>

namespace qb {

// The dihedral (or bond) angle energy profile of the panel's fields: asked (store, a quick
// minimisation of every conformer, the unit angle), unless the global dihedral command runs it;
// then scanned, and the angle turned as the closing question (or, for the drawn driver's run, to
// the lowest point) says. Ceiling flag as ScanDihedProfile takes it.
void DihedEngProf(AngleScanPanel& panel, int ceilingFlag);

// The dock sites set up in the molecule of the fixed site (the molecule choice of the dialogue).
void SetUpDockSites(DockPanel& panel);

// The distance energy profile: asked (store, unit distance, starting distance; a unit distance
// that is no positive number, or a start at or inside the minimum distance, is refused and nothing
// runs), scanned, and the distance reset as the closing question says, or to the lowest point.
void DistEngProf(DockPanel& panel);

// The window's automatic drive (DockAutoDrive); a walk down the energy of a molecule beyond the
// energy tables is told and false.
bool DriveDockSites(DockPanel& panel, const QString& subMode, double target);

// A profile's closing question with the answers "Min", "Max" and "No" (or a typed value): false
// for "No"; otherwise the target, the typed value less `typedOffset` when one was typed, else
// the lowest ("Min") or highest ("Max") point's position, 0 when neither was chosen.
bool AskProfileReset(const QString& line1, const QString& line2, double minPos, double maxPos, double typedOffset,
                     double& target);

} // namespace qb
