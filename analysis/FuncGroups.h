#pragma once
// Functional groups of the loaded structure.
#include <QString>

namespace qb {

// The description line of functional groups, ring classes and formula.
void FindFuncGroups(QString& result);

// The partner key (partners' symbols in slot order) of atom and its count of O partners.
void NbrSymbols(int atom, QString& key, int& oCount);

} // namespace qb
