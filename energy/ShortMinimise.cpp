/*
 * Wraps one MinimizeMol call in a command-stack step and the ShortMinRun flag, then ends the
 * energy session.
 */
#include "energy/ShortMinimise.h"

#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "energy/Routes.h"
#include "energy/RunObserver.h"
#include "model/Globals.h"

namespace qb {

void ShortMinimizeMol(int sessionMode, const MinOptions& options)
{
    Observer().RunStep(RunObserver::Step::Enter, QStringLiteral("MINMSEXR"));
    ShortMinRun = 1;
    MinimizeMol(options, Observer(), EngineRoutes());
    ShortMinRun = 0;
    EndEnergySession(sessionMode);
    // Left only after EndEnergySession, which therefore still runs inside this step.
    Observer().RunStep(RunObserver::Step::Leave, QString());
}

} // namespace qb
