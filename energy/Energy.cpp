// The angle-bend constants, the dihedral table and the sessions.
#include "energy/Energy.h"

#include "analysis/BondWindows.h"
#include "analysis/Charges.h"
#include "analysis/LigandSites.h"
#include "analysis/Measure.h"
#include "analysis/PiStatus.h"
#include "model/Globals.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace qb {

void InitAngleConsts()
{
    EnergySt().AngleK.Ka = 0.075;
    EnergySt().AngleK.Kb = 0.55;
    // One unit in the last place above 55.0, as the constant has always been stored.
    EnergySt().AngleK.Kc = std::nextafter(55.0, 100.0);
    EnergySt().AngleK.Kd = 0.115;
    EnergySt().AngleK.Ke = 0.055;
    EnergySt().AngleK.Kf = 0.055;
    EnergySt().AngleK.Kg = 0.055;
    EnergySt().AngleK.Kh = 0.11;
}

// ---------------------------------------------------------------------------------------------
// Work table, dihedral table, sessions
// ---------------------------------------------------------------------------------------------



} // namespace qb
