#pragma once
// The construction tools' state. Each member's initialiser is its start value.
#include "model/Constants.h"
#include "model/Tables.h"

#include <QString>

namespace qb {

struct ConstructState {
    QString DockType;
    // Entries in use of SideList, the atoms that travel with a moved bond end.
    int SideCount = 0;
};

ConstructState& ConstructSt();

} // namespace qb
