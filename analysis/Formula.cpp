/*
 * Turns a range of atoms into a formula text, splits such a text back into symbols and counts, and
 * looks up element weights. FormulaOf ends each token with a blank, which is where FormulaTokens
 * splits. MolFormula takes its range from SelectMolAB.
 */
#include "analysis/Formula.h"

#include "analysis/Charges.h"
#include "dialogue/CommandStack.h"
#include "dialogue/NumberHelpers.h"
#include "model/Globals.h"
#include "platform/Text.h"

namespace qb {

QString FormulaOf(int first, int last)
{
    std::vector<FormulaToken> rows;
    int runType = -1;
    for (int a = std::max(first, 1); a <= last && a <= NumAtoms; ++a) {
        if (AtomType(a) == runType && !rows.empty()) {
            ++rows.back().count;
            continue;
        }
        runType = AtomType(a);
        QString sym = AtomSym(a);
        rows.push_back({StripPiMark(sym), 1});
    }
    QString formula;
    // Runs C 6, H 4, C 2 give "C8 H4 ": the later C run is added to the first and zeroed, so the
    // outer loop skips it.
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].count == 0) continue;
        for (size_t s = r + 1; s < rows.size(); ++s)
            if (rows[s].symbol == rows[r].symbol) {
                rows[r].count += rows[s].count;
                rows[s].count = 0;
            }
        formula += rows[r].symbol + LngStr(rows[r].count) + QLatin1Char(' ');
    }
    return formula;
}

void MolFormula(QString& formula, QString& name)
{
    UpdateCmdStack(1, QStringLiteral("gMF"));
    int sel = 0, first = 0, last = 0;
    SelectMolAB(sel, name, first, last, 0);
    // A first below 1 means no atom range, so the formula comes back empty.
    formula = first >= 1 ? FormulaOf(first, last) : QString();
    UpdateCmdStack(0, QStringLiteral("gMF"));
}

std::vector<FormulaToken> FormulaTokens(const QString& formula)
{
    std::vector<FormulaToken> tokens;
    for (const QString& part : formula.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        int k = 0;
        while (k < part.size() && !part[k].isDigit()) ++k;
        // A part without digits gets count 0, not 1, because toInt returns 0 for empty text.
        tokens.push_back({part.left(k), part.mid(k).toInt()});
    }
    return tokens;
}

double ElementWeight(const QString& symbol)
{
    // Cell (0, 0) limits the search; without that cell the weight is 0.
    const int n = ElemData.InBounds(0, 0) ? static_cast<int>(plat::RoundHalfEven(ElemData(0, 0))) : 0;
    for (int k = 1; k <= n && k <= ElemSym.UBound(); ++k)
        if (ElemSym(k) == symbol) return ElemData(3, k);
    return 0;
}

} // namespace qb
