#include "analysis/Delocalisation.h"

namespace qb {

double DelocIndex = 0;

void DelocAromatic(QString&, int&) {}
void DelocWarn(QString&) {}

} // namespace qb
