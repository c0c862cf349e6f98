#include "ui/QbForm12.h"

#include "model/Hooks.h"

#include <QString>

namespace qb {

void ShowDockDistancePanel()
{
    if (HooksSt().CommandNotBuilt) HooksSt().CommandNotBuilt(QStringLiteral("Adjust Dock Dist."));
}

} // namespace qb
