/*
 * Formats and rounds numbers and finds a path's last backslash; SelectMolAB reports no molecule.
 */
#include "core/NumberHelpers.h"

#include <cmath>
#include <limits>

namespace qb {

void SelectMolAB(int& sel, QString& molecule, int& first, int& last, int /*atom*/)
{
    sel = 0;
    molecule.clear();
    first = 0;
    last = 0;
}

QString NumToStr(double x)
{
    return QStringLiteral(" ") + QString::number(x);
}

QString LngStr(int n)
{
    return QString::number(n);
}

void RoundTo(double& x, int n)
{
    if (x == 0) return;
    const double scale = std::pow(10.0, n);
    const double y = x * scale;
    // Scaled values outside the 32-bit range leave x unrounded. Otherwise 1.256 with n = 2 becomes
    // 125.6, 126, then 1.26.
    if (std::fabs(y) >= 2147483647.0) return;
    x = std::nearbyint(y) / scale;
}

double RoundedTo(double x, int n)
{
    RoundTo(x, n);
    return x;
}

int LastSlashPos(const QString& path)
{
    // Positions count from 1 and stop at 3: "C:\a" gives 3, "\a" gives 0.
    for (int i = path.size(); i >= 3; --i)
        if (path.at(i - 1) == QLatin1Char('\\')) return i;
    return 0;
}

} // namespace qb
