#include "energy/RunObserver.h"

#include "energy/EnergyState.h"
#include "model/Hooks.h"

#include <QtGlobal>

namespace qb {

const RunObserver& Observer()
{
    const RunObserver* o = HooksSt().EnergyObserver;
    if (o == nullptr)
        qFatal("The force field runs without an observer: InstallHooks was not called.");
    return *o;
}

void OutsideTurn() { ++EnergySt().OutsideTurns; }

} // namespace qb
