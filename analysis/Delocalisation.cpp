#include "analysis/Delocalisation.h"

namespace qb {

void DelocAromatic(QString&, int&) {}
void DelocWarn(QString&) {}

} // namespace qb
