#pragma once
// Molecule choice (A, B or both) and the number texts used in every message and report.
#include "model/Rounding.h"

#include <QString>

namespace qb {

// sel 0 decides (1, 2, 3 take A, B, the pair); molecule is the request ("A", "B", "A_+_B",
// "C1" ask A or B, "C2" ask A, B or both; empty asks as "C1"); first = -1 skips the log name and
// energy table work; atom a clicked atom or 0. Out: sel, molecule, first..last and `MolRange`.
// The question is the dialogue's (AskMolecule, worded for the command on top); the arithmetic and
// what the choice leaves behind are the model's (SettleMolecule, model/SettleMolecule.h).
void SelectMolAB(int& sel, QString& molecule, int& first, int& last, int atom);

// The question SelectMolAB asks for the request ("C1" A or B, "C2" A, B or both), worded for the
// command on top: under the energy of one molecule ("QMEZ") A or B, under a molecule minimisation
// ("MINM") as the request says, under any other command A, B or both.
QString AskMolecule(QString request);
// The question "Select molecule A, or B" (", or both (A_+_B)?" with offerPair, which adds the pair's
// label): the chosen label's caption, or what the user typed in its place.
QString AskWhichMolecule(bool offerPair);

// Decimal text without blanks.
QString LngStr(int n);

} // namespace qb
