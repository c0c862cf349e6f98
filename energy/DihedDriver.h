#pragma once
// The dihedral driver: whole fragments turned about the bonds of the dihedral array, beside the
// atom-by-atom minimiser. DihedAtoms(1..4) is the dihedral being worked on, (5) the atom the 1-5
// distance is measured to; the bond turned is (2)-(3) (for (2) = (3), the angle (1)-(2)-(4) is
// bent in its plane). MovList (count in element 0) holds the atoms that turn.
#include <QString>

namespace qb {

// The dihedral rounds of the minimiser ("MINMRB") and the global command ("MINMDH") over the
// array's entries of molecule "A" or "B"; nothing for "A_+_B" nor for a diffraction structure
// that moves only its hydrogens.
void DihedDriver(const QString& name);
// Turns the molecule to look along the bond (2)-(3), puts the molecule's anchor on the origin and
// takes the collected side as the move list. pivot returns atom (2).
void OrientDihed(const QString& name, int& pivot);
// Turns the move list about the bond (or bends the angle) by angle degrees; the axis atoms and
// every atom off the list keep their places exactly.
void TurnDihedSide(double angle);
// The same turn of coordinates kept apart, by the same arithmetic.
struct StepCoords;
void TurnDihedSideOf(double angle, StepCoords& c);
// The adaptive drive: mode "E" down the energy (at most 90 steps), "A" to the target angle and
// "D" to the target distance (each within 360 steps). step is adapted; view "Y" computes and
// shows the energy at every step; dist and angle return the last measurements (angle in: the
// target of "A"); energy returns the molecule's energy.
void DihedRotScan(const QString& mode, double& step, const QString& view, int first, int last, int pivot,
                  double& dist, double& angle, double& energy);
// The dihedral loop of one minimisation round: the driver runs again while each pass gains at
// least the convergence threshold (at most 10 passes); the gains are counted in DihedGains.
void DihedRound(const QString& name);
// The angle as a sweep counts it: the dihedral from 0 to 360 in the sense a positive turn
// increases it (the bond angle itself for (2) = (3)), rounded to 4 places.
double SweptAngleNow();
// Whether a drive or profile is to end: its run was stopped (TERMINATE, a panel's STOP or close
// box) or the energy routines were asked to refuse.
bool DihedScanStopped();
// The side collected for the bond (2)-(3) with the moved atom (2), less the atoms reached only
// through the fixed atom (3), into SideList (0-terminated).
void CollectDihedSide(int x, int fixed, int moved);

} // namespace qb
