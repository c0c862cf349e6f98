#pragma once
// The unit cell of a crystal structure and the one fractional to Cartesian transform that the
// modeller's crystal reader and the companion's crystal members share, so a structure converted
// by either has the same shape.
#include <QString>

namespace qb {

// Unit cell: axis lengths in Angstrom, angles in degrees.
struct UnitCell {
    double a = 0, b = 0, c = 0;
    double alpha = 90, beta = 90, gamma = 90;
};

// Whether a cell can be converted: positive axes, angles strictly between 0 and 180 degrees and a
// real height (1 - t^2 > 0). With a failure, why holds the reason.
bool CellIsValid(const UnitCell& cell, QString* why = nullptr);

// Fractional to Cartesian coordinates with the standard transform: a along X, b in the XY plane.
// Shared by the modeller and the companion program's converters. The cell must be valid.
void FracToCart(const UnitCell& cell, double fx, double fy, double fz, double& x, double& y,
                double& z);

} // namespace qb
