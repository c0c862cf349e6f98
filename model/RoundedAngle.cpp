#include "model/RoundedAngle.h"

#include "model/Constants.h"
#include "model/Rounding.h"

#include <cmath>

namespace qb {

double PlainRoundedAngleOfCos(double c)
{
    const double c2 = c * c;
    if (c2 < TolE8)
        return 90.0;
    double angle = c2 >= 1.0 ? 0.0 : std::atan(std::sqrt(1.0 / c2 - 1.0)) / DegToRad;
    // A straight run (cos = -1) is 180 degrees, not 0.
    if (c < 0.0)
        angle = 180.0 - angle;
    RoundTo(angle, 6);
    return angle;
}

} // namespace qb
