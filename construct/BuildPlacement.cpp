/*
 * Turns a direction code, a length and the angles into coordinates and writes them to the atom
 * tables. PlaceBuiltAtom gathers the inputs and does the writing. NewAtomPlace only computes, so a
 * code that places no atom is found before any coordinate changes.
 */
#include "construct/BuildPlacement.h"

#include "display/Rotate.h"
#include "model/Globals.h"

#include <cmath>
#include <numbers>

namespace qb {

namespace {
constexpr double kRad = std::numbers::pi / 180.0;
}

std::optional<Point3> NewAtomPlace(const NewBond& b)
{
    const double L = b.length;
    Point3 p = b.at;
    const QString& d = b.dir;
    if (d == QLatin1String("R")) {
        p.x += L;
    } else if (d == QLatin1String("I")) {
        p.z += L;
    } else if (d == QLatin1String("O")) {
        p.z -= L;
    } else if (d == QLatin1String("A") || d == QLatin1String("C")) {
        const double a = d == QLatin1String("C") ? 360.0 - b.angle : b.angle;
        // With planeAngle 90 (reference bond along +X) and angle 120, t is 60 degrees for "A" and
        // -60 for "C", both 120 degrees from the way back to the reference.
        const double t = (270.0 - a - b.planeAngle) * kRad;
        p.x += L * std::cos(t);
        p.y += L * std::sin(t);
    } else if (d == QLatin1String("UI") || d == QLatin1String("UO") || d == QLatin1String("DI") ||
               d == QLatin1String("DO")) {
        // The angle is measured from the way back along -X: 109.5 leaves 70.5 degrees off +X, so
        // dx is about a third of L.
        const double bend = (180.0 - b.angle) * kRad;
        const double tors = b.torsion * kRad;
        const double dx = L * std::cos(bend);
        const double dy = L * std::sin(bend) * std::cos(tors);
        const double dz = L * std::sin(bend) * std::sin(tors);
        p.x += dx;
        p.y += d.startsWith(QLatin1Char('U')) ? dy : -dy;
        p.z += d.endsWith(QLatin1Char('I')) ? dz : -dz;
    } else {
        return std::nullopt;
    }
    return p;
}

bool PlaceBuiltAtom(int newAtom, int bondAtom, int& angleRefAtom, const QString& dir, double lengthAngstrom,
                    double& angle, double torsion)
{
    NewBond b;
    b.dir = dir;
    b.at = {AtomX(bondAtom), AtomY(bondAtom), AtomZ(bondAtom)};
    b.length = lengthAngstrom / CCRefLen(1) * ModelCCLen;
    b.angle = angle;
    b.torsion = torsion;
    if (dir == QLatin1String("A") || dir == QLatin1String("C")) {
        if (angleRefAtom == 0) angleRefAtom = bondAtom - 1;
        b.planeAngle = PlaneAngle(QStringLiteral("XY"), angleRefAtom, bondAtom);
    }
    const std::optional<Point3> p = NewAtomPlace(b);
    if (!p) return false;
    // Must follow NewAtomPlace, which makes its own 360 - angle for "C"; turned earlier, the two
    // would cancel.
    if (dir == QLatin1String("C")) angle = 360.0 - angle;
    AtomX(newAtom) = p->x;
    AtomY(newAtom) = p->y;
    AtomZ(newAtom) = p->z;
    return true;
}

} // namespace qb
