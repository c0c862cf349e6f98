#include "model/Rounding.h"

#include "platform/Text.h"

#include <array>
#include <cmath>

namespace qb {

namespace {
// The scale of a rounding to n places: std::pow(10, n), taken once per n that the analysis uses
// (it rounds every bond order it evaluates), so the values are the very ones pow gives.
double TenToThe(int n)
{
    constexpr int lo = -8, hi = 15;
    static const std::array<double, hi - lo + 1> table = [] {
        std::array<double, hi - lo + 1> t{};
        for (int k = lo; k <= hi; ++k) t[static_cast<size_t>(k - lo)] = std::pow(10.0, k);
        return t;
    }();
    return (n >= lo && n <= hi) ? table[static_cast<size_t>(n - lo)] : std::pow(10.0, n);
}
} // namespace

void RoundTo(double& x, int n)
{
    if (x == 0) return;
    const double scale = TenToThe(n);
    const double y = x * scale;
    if (!(std::fabs(y) < 2147483647.0)) return;
    x = plat::RoundHalfEven(y) / scale;
}

double RoundedTo(double x, int n)
{
    RoundTo(x, n);
    return x;
}

QString NumToStr(double x)
{
    const QString blank = QStringLiteral(" ");
    if (x == 0) return blank + QStringLiteral("0");
    if (std::fabs(x) >= 1) return blank + plat::Str(x);
    // A fraction: its printed form starts with the point; put the zero before it. A very small
    // value prints in exponent form and gets no zero ("1E-05", not "01E-05").
    const QString body = plat::Str(std::fabs(x)).mid(1);
    const QString sign = x < 0 ? QStringLiteral("-") : QString();
    if (!body.startsWith(QLatin1Char('.'))) return blank + sign + body;
    return blank + sign + QStringLiteral("0") + body;
}

} // namespace qb
