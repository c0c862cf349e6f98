#include "model/UnitCell.h"

#include <cmath>
#include <numbers>

namespace qb {

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;

// t of the standard transform: (cos alpha - cos gamma cos beta) / (sin gamma sin beta).
double CellT(const UnitCell& c)
{
    const double al = c.alpha * kDegToRad, be = c.beta * kDegToRad, ga = c.gamma * kDegToRad;
    return (std::cos(al) - std::cos(ga) * std::cos(be)) / (std::sin(ga) * std::sin(be));
}
} // namespace

bool CellIsValid(const UnitCell& cell, QString* why)
{
    auto fail = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    if (!(cell.a > 0) || !(cell.b > 0) || !(cell.c > 0))
        return fail(QStringLiteral("A unit cell axis lengths was set to Zero."));
    for (double ang : {cell.alpha, cell.beta, cell.gamma})
        if (!(ang > 0 && ang < 180))
            return fail(QStringLiteral("A unit cell angle must lie between 0 and 180 degrees."));
    const double t = CellT(cell);
    // A flat cell (1 - t^2 at rounding level) has no volume: its third axis would be undefined.
    if (!(1.0 - t * t > 1e-9))
        return fail(QStringLiteral("The unit cell angles do not form a cell."));
    return true;
}

void FracToCart(const UnitCell& cell, double fx, double fy, double fz, double& x, double& y,
                double& z)
{
    const double be = cell.beta * kDegToRad, ga = cell.gamma * kDegToRad;
    const double t = CellT(cell);
    x = cell.a * fx + cell.b * fy * std::cos(ga) + cell.c * fz * std::cos(be);
    y = cell.b * fy * std::sin(ga) + cell.c * fz * std::sin(be) * t;
    z = cell.c * fz * std::sin(be) * std::sqrt(1.0 - t * t);
}

} // namespace qb
