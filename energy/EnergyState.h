#pragma once
// The force field's state: the angle-bend constants and the interaction energies of the last
// atom examined. Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/Tables.h"

#include <QString>

namespace qb {

// The angle-bend constants, set together by InitAngleConsts.
struct AngleConsts {
    double Ka = 0, Kb = 0, Kc = 0, Kd = 0, Ke = 0, Kf = 0, Kg = 0, Kh = 0;
};

struct EnergyState {
    AngleConsts AngleK;
    double AtStericE = 0;
    double AtLonePairE = 0;
    double AtLpShareE = 0;
};

EnergyState& EnergySt();

} // namespace qb
