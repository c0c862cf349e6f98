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
    // Valence elaboration re-analyses the structure after every centre it passes over, as
    // written, even when nothing has changed since the last analysis (tests compare the two).
    bool ElabReanalyseAlways = false;
};

ConstructState& ConstructSt();

} // namespace qb
