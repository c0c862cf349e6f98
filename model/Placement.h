#pragma once
// Where the molecules lie: the measurement of a molecule's box, the placing of a molecule on an
// anchor point, the re-centring, and the turns of the move list about a pivot. The picture has
// no view transformation, so all of these rewrite AtomX/AtomY/AtomZ of the points moved: atoms,
// or the centre points CentrePt(k) that the measurement keeps above the atom range. They are plain
// arithmetic over the coordinate tables: the picture (display/) draws what they leave, and a run
// nobody watches (energy/) centres and turns its molecule with them too. Angles are in degrees.
#include "model/ModelState.h"

#include <QString>

namespace qb {

// Result of the last StrExtents: 0 fits, 1 reaches beyond the picture, 2 small.
inline int& AutoFitMode = ModelSt().AutoFitMode;
// Greatest X of A's box (margin included); B's box centre X minus its minimum X (0 with one molecule).
inline double& MolAXMax = ModelSt().MolAXMax;
inline double& MolBHalfWidth = ModelSt().MolBHalfWidth;
// The contiguous atom range a translation moves (MovList holds the points a rotation moves).
inline int& MovFirst = ModelSt().MovFirst;
inline int& MovLast = ModelSt().MovLast;

// Bounding box of the molecule named ("A", "B", "A_+_B") with a 0.5 margin; zMax before zMin.
// keep 0 also stores the box centre in the molecule's centre point; keep is 0 on return. The
// box is measured against the picture's scale (PicHalfW, PicHalfH) for AutoFitMode.
void StrExtents(QString& name, double& xMin, double& xMax, double& yMin, double& yMax, double& zMax,
                double& zMin, int& keep);
// Same, for callers that only need the side effects (AutoFitMode, centre point, MolAXMax ...).
void StrExtents(const QString& name, int keep);

// The largest extent (model units, either axis) the picture draws. A structure whose atoms lie
// farther apart, or with a coordinate that is not a finite number, cannot be drawn: the drawing
// says so (notice, when given, gets the reason), and the structure is not re-centred either,
// since moving atoms by such a distance would wipe out their own geometry.
constexpr double MaxDrawableExtent = 1e6;
bool ExtentDrawable(QString& notice);
bool ExtentDrawable();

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

// MovFirst..MovLast = first..last, and MovList holds exactly that range.
void SetMoveRange(int first, int last);
// Turns every point of MovList about the axis ("X", "Y" or "Z") through the pivot point. The
// pivot keeps its place when it is in the list. Any other axis moves nothing.
void RotateAtoms(int pivot, double angle, const QString& axis);
// Direction angle in degrees of the vector from a to b projected on "XY" (bearing from +Y towards
// +X, 90 to below 450), "XZ" (from -Z towards +X) or "YZ" (the turn about X that brings the vector
// into the XY plane, taken modulo 180); 0 for coincident points or any other plane.
void PlaneAngle(const QString& plane, int a, int b, double& result);
double PlaneAngle(const QString& plane, int a, int b);

// MolRange(1)..MolRange(2) set to the atom range of the molecule that holds atom (A or B as the
// counters divide them; the first molecule, A, when firstMolecule; A and B together for no atom
// while two are loaded; nothing with no atoms).
void MolRangeOfAtom(int atom, bool firstMolecule);
// Turns the move list about b so that the vector from a to b points along +X (along -Z, into the
// picture, when intoPicture), and the vector from a to c lies in the XY plane (c 0: no third
// atom). a 0 becomes b's first partner and comes back so. Turns of tol degrees or less are skipped.
void TurnOntoAxes(int& a, int b, int c, double tol, bool intoPicture);

} // namespace qb
