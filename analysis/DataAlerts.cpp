#include "analysis/DataAlerts.h"

namespace qb {

void DataAlerts(QString& molecule)
{
    if (molecule == QLatin1String("C")) molecule = QStringLiteral("A_+_B");
}
void CheckElab(QString&) {}

} // namespace qb
