#include "construct/Construction.h"

namespace qb {

void AtomStatus(int&) {}
void DockStr() {}
void ElabAtoms(QString&, QString& scope, QString&) { scope.clear(); }
void Enantiomerize(const QString&, int) {}
void mnuConstLk_Click() {}
void ReviewStr(int&) {}
void SplitStr(int&) {}
void AtomicTableElementClick(const QString&) {}

} // namespace qb
