#include "energy/ShortMinimise.h"

#include "dialogue/CommandStack.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "model/Globals.h"

namespace qb {

void ShortMinimizeMol(int sessionMode)
{
    UpdateCmdStack(1, QStringLiteral("MINMSEXR"));
    ShortMinRun = 1;
    double e = 0;
    MinimizeMol(e);
    ShortMinRun = 0;
    EndEnergySession(sessionMode);
    UpdateCmdStack(0, QString());
}

} // namespace qb
