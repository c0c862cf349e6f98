#pragma once
// The batch starter file "CorvaneX.Bat" that the companion program writes on the modeller's
// request ("MakeCorvaneX checkmake" at every start of the modeller).
#include <QStringList>

namespace qb {

// The keyword's work. The starter is a Windows command script around a scheduled task; on this
// platform there is nothing it could start, so nothing is written and an existing file is left
// as it is. The modeller relies on no result. Returns the process exit code (0).
int MakeBatStarter(const QStringList& args);

} // namespace qb
