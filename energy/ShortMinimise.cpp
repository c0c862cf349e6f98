#include "energy/ShortMinimise.h"

#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "energy/Routes.h"
#include "energy/RunObserver.h"
#include "model/Globals.h"

namespace qb {

void ShortMinimizeMol(int sessionMode, const MinOptions& options)
{
    Observer().StackCommand(1, QStringLiteral("MINMSEXR"));
    ShortMinRun = 1;
    MinimizeMol(options, Observer(), EngineRoutes());
    ShortMinRun = 0;
    EndEnergySession(sessionMode);
    Observer().StackCommand(0, QString());
}

} // namespace qb
