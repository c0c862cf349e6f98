#include "analysis/DataAlerts.h"

namespace qb {

QString DataAlert;
int NumDataAlerts = 0;
VbArray2<int> AlertPair(1, 2, 1, 2);

void DataAlerts(QString& molecule)
{
    if (molecule == QLatin1String("C")) molecule = QStringLiteral("A_+_B");
}
void CheckElab(QString&) {}

} // namespace qb
