#include "analysis/LigandSites.h"

namespace qb {

void DelocCount(int, int& total, int& flag, int& pairs) { total = 1; flag = 0; pairs = 0; }

} // namespace qb
