#include "analysis/Charges.h"

namespace qb {

void AtomCharge(int, int, double& q) { q = 0; }
void AtomElectroneg(int, double& en, double& q0) { en = 10; q0 = 0; }
void LpCharge(int, double& q, int) { q = -0.1; }
void FormalCharge(int, double, int& q) { q = 0; }
QString StripPiMark(QString& symbol)
{
    symbol = symbol.trimmed();
    if (symbol.size() > 1 && (symbol.contains(QChar(0xB0)) || symbol.contains(QLatin1Char('*'))))
        return symbol.left(symbol.size() - 1);
    return symbol;
}
void PickRefAtoms(int) {}

} // namespace qb
