#pragma once
// Molecule choice (A, B or both) and the number texts used in every message and report.
#include "model/Rounding.h"

#include <QString>

namespace qb {

// sel 0 decides (1, 2, 3 take A, B, the pair); molecule is the request ("A", "B", "A_+_B",
// "C1" ask A or B, "C2" ask A, B or both; empty asks as "C1"); first = -1 skips the log name and
// energy table work; atom a clicked atom or 0. Out: sel, molecule, first..last and `MolRange`.
void SelectMolAB(int& sel, QString& molecule, int& first, int& last, int atom);

// Decimal text without blanks.
QString LngStr(int n);

} // namespace qb
