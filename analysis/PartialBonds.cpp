#include "analysis/PartialBonds.h"

namespace qb {

void FindTSBonds() {}
void OneElecBondAsk() {}
void FixTSBonds() {}
void TSBondEngData() {}

} // namespace qb
