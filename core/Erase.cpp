/*
 * Accepts requests to erase or sort and changes no atom data.
 */
#include "core/Erase.h"

namespace qb {

void DelAtom(int) {}
void EraseMolData(QString&) {}
void EraseMolData(const QString& name)
{
    QString n = name;
    EraseMolData(n);
}
void EraseMol() {}
void SortAtoms(int) {}
void EraseAllData() {}

} // namespace qb
