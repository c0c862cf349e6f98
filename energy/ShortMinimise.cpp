#include "energy/ShortMinimise.h"

#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "energy/RunObserver.h"
#include "model/Globals.h"

namespace qb {

void ShortMinimizeMol(int sessionMode)
{
    Observer().StackCommand(1, QStringLiteral("MINMSEXR"));
    ShortMinRun = 1;
    double e = 0;
    MinimizeMol(e);
    ShortMinRun = 0;
    EndEnergySession(sessionMode);
    Observer().StackCommand(0, QString());
}

} // namespace qb
