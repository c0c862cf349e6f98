// How an energy is shown: its decimals, and whether anybody watches the run.
#include "energy/EnergyReport.h"

#include "energy/Routes.h"
#include "energy/RunObserver.h"
#include "model/Rounding.h"
#include "platform/Text.h"

#include <algorithm>

namespace qb {

// The dihedral rounds sweep thousands of times, and the redrawing cost more than a fifth of such a
// run.
bool UnseenBatchRun()
{
    return EngineRoutes().unseenQuiet && Observer().Unwatched();
}

int EnergyDecimals(double e)
{
    // Beyond the 32-bit range the whole-number text cannot be made; such an energy gets none.
    if (!(e <= 2147483646.0) || e < -2147483648.0)
        return 0;
    const long long whole = static_cast<long long>(plat::RoundHalfEven(e));
    const int len = static_cast<int>(QString::number(whole).size()) + (whole >= 0 ? 1 : 0);
    return std::max(9 - len, 0);
}

double ShownEnergy(double e, int small)
{
    return RoundedTo(e, e <= 1000 ? small : EnergyDecimals(e));
}

} // namespace qb
