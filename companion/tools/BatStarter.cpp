#include "companion/tools/BatStarter.h"

namespace qb {

int MakeBatStarter(const QStringList& args)
{
    Q_UNUSED(args);
    return 0;
}

} // namespace qb
