// Functional groups. The group rules are not built yet: the description stays empty ("none
// found"), which every caller already handles. The partner key is complete.
#include "analysis/FuncGroups.h"

#include "model/Globals.h"

namespace qb {

void FindFuncGroups(QString& result) { result.clear(); }

void NbrSymbols(int atom, QString& key, int& oCount)
{
    key.clear();
    for (int s = 1; s <= MaxLig; ++s) {
        const int p = Ligand(atom, s);
        if (p == 0) break;
        key += AtomSym(p);
    }
    oCount = static_cast<int>(key.count(QLatin1Char('O')));
}

} // namespace qb
