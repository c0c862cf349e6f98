#pragma once
// What the structure data get wrong: bad, missing and short bonds (with repairs of the lengths
// when allowed), and whether a molecule carries every partner its pi status needs.
#include <QString>

namespace qb {

// molecule: "A", "B", "A_+_B", or "C" (replaced in the caller's variable by "A_+_B"); any other
// text examines nothing. Sets DataAlert, NumDataAlerts and AlertPair.
void DataAlerts(QString& molecule);

// Sets Elaborated of the molecule named (as SelectMolAB takes it).
void CheckElab(QString& molecule);

} // namespace qb
