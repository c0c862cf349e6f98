#include "analysis/FuncGroups.h"

namespace qb {

void FindFuncGroups(QString& result) { result.clear(); }
void NbrSymbols(int, QString& key, int& oCount) { key.clear(); oCount = 0; }

} // namespace qb
