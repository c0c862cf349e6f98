#pragma once
// Where the molecule builder puts a new atom. The builder first turns the molecule so that the
// bond from the angle reference to the bond atom points along +X and the dihedral reference lies
// in the XY plane; in that frame the new bond follows from its direction code alone:
//   "R" along +X, "I" along +Z, "O" along -Z (no angle, no dihedral);
//   "A" and "C" in the XY plane at the bond angle, anti-clockwise or clockwise;
//   "UI", "UO", "DI", "DO" at the bond angle, turned about X by the dihedral: U/D the side of Y,
//   I/O the side of Z.
#include <QString>

#include <optional>

namespace qb {

struct Point3 {
    double x = 0, y = 0, z = 0;
};

struct NewBond {
    QString dir;           // the direction code
    Point3 at;             // the bond atom
    double length = 0;     // in the model's units
    double angle = 0;      // bond angle, degrees
    double torsion = 0;    // dihedral, degrees (two-letter codes only)
    double planeAngle = 0; // bearing of the reference bond in XY, clockwise from +Y, degrees
};

// The new atom's place; nothing for a code that places no atom.
std::optional<Point3> NewAtomPlace(const NewBond& bond);

// The builder's placement on the atom tables: the length typed in Angstrom scaled to the model's
// C-C length, the bearing of AngleRefAtom -> BondAtom measured in the picture plane, and the new
// atom's coordinates written. An AngleRefAtom of 0 becomes BondAtom - 1, as for a new chain.
// "C" turns the angle into 360 - angle (the builder's field changes with it). Returns false, with
// the coordinates untouched, for a code that places no atom.
bool PlaceBuiltAtom(int newAtom, int bondAtom, int& angleRefAtom, const QString& dir, double lengthAngstrom,
                    double& angle, double torsion);

} // namespace qb
