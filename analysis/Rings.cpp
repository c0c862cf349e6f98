#include "analysis/Rings.h"

namespace qb {

void RingSearch(int, int& mode) { mode = 0; }
void RingSizeOK(int&, int&, QString& symbols, const QString&, const QString&) { symbols.clear(); }
void RingPathText(QString& text, int) { text = QStringLiteral(" "); }
void RingPathPos(int, int& position) { position = 0; }
void BondInRing(int&, int&, QString& flag) { flag = QStringLiteral("NAY"); }

} // namespace qb
