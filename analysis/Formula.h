#pragma once
// The formula of a molecule and the weights of its elements.
#include <QString>

#include <vector>

namespace qb {

// The formula of atoms first..last: one token per element, in the order of the first run of atoms
// of its type (atoms come sorted by type, so carbon leads), each the symbol without its marks, the
// count (also 1) and a blank: "C6 H6 ", "O1 H2 lp2 ". Runs of other types with the same symbol
// add to the first token.
QString FormulaOf(int first, int last);

// The formula of the molecule that SelectMolAB chooses with name as its request (name returns
// the molecule chosen); runs under "gMF".
void MolFormula(QString& formula, QString& name);

struct FormulaToken {
    QString symbol;
    int count = 0;
};
// The tokens of a formula text: the characters up to the first digit, then the digits.
std::vector<FormulaToken> FormulaTokens(const QString& formula);

// The atomic weight that the atom data table gives the exact symbol; 0 for a symbol it lacks.
double ElementWeight(const QString& symbol);

} // namespace qb
