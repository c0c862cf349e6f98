#pragma once
// The construction tools' state. Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/Tables.h"

#include <QString>

namespace qb {

struct ConstructState {
    QString DockType;
};

ConstructState& ConstructSt();

} // namespace qb
