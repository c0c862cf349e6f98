#include "app/UnsavedChanges.h"

#include "app/AppState.h"
#include "app/LoadStructure.h"
#include "app/SaveStructure.h"
#include "dialogue/Ask.h"
#include "model/Globals.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

// Closer than this, two distances are the same: far below any change a command makes, far above
// the rounding that turning the model many times leaves behind.
constexpr double kSameDistance = 1e-4;

// Up to five atoms spread over the structure; with three that are not in a line, an atom's
// distances to them fix where it is relative to the rest.
std::vector<int> ReferenceAtoms(int n)
{
    std::vector<int> refs;
    for (int a : {1, 2, 3, (n + 1) / 2, n})
        if (a >= 1 && a <= n && std::find(refs.begin(), refs.end(), a) == refs.end()) refs.push_back(a);
    return refs;
}

double Distance(int i, int j)
{
    return std::sqrt((AtomX(i) - AtomX(j)) * (AtomX(i) - AtomX(j)) + (AtomY(i) - AtomY(j)) * (AtomY(i) - AtomY(j)) +
                     (AtomZ(i) - AtomZ(j)) * (AtomZ(i) - AtomZ(j)));
}

void Shape(QStringList& symbols, std::vector<double>& shape)
{
    symbols.clear();
    shape.clear();
    const int n = NumAtoms;
    if (n <= 0) return;
    const std::vector<int> refs = ReferenceAtoms(n);
    symbols << QString::number(NumMols) + QStringLiteral(":") + QString::number(LastAtomA);
    shape.reserve(static_cast<std::size_t>(n) * refs.size());
    for (int i = 1; i <= n; ++i) {
        symbols << AtomSym(i);
        for (int r : refs) shape.push_back(Distance(i, r));
    }
}

} // namespace

void NoteSavedStructure()
{
    Shape(AppSt().SavedSymbols, AppSt().SavedShape);
}

bool StructureChangedSinceSaved()
{
    QStringList symbols;
    std::vector<double> shape;
    Shape(symbols, shape);
    const AppState& st = AppSt();
    if (symbols != st.SavedSymbols || shape.size() != st.SavedShape.size()) return true;
    for (std::size_t k = 0; k < shape.size(); ++k)
        if (std::fabs(shape[k] - st.SavedShape[k]) > kSameDistance) return true;
    return false;
}

bool SettleUnsavedChanges(bool mayCancel)
{
    if (AppSt().ExitChangesSettled) return true;
    if (BatchMode == Yea || NumAtoms == 0 || !LogoExt.isEmpty()) return true;
    // A lower energy is saved without a question, as the idle check would have saved it.
    AutoSaveChanged();
    // A changed formula first gets the rename question, as at every other check.
    if (StrUnsaved != 0) TempBkupStr(4);
    if (StrUnsaved == 0 && !StructureChangedSinceSaved()) return true;
    const int index = NumMols == 2 ? 3 : 1;
    std::vector<QString> answers = {QStringLiteral("Save"), QStringLiteral("Discard")};
    if (mayCancel) answers.push_back(QStringLiteral("Cancel"));
    const Reply r = Ask({.line1 = QStringLiteral("The changed structure is not saved: its changes are lost when Corvane ends."),
                         .line2 = QStringLiteral("Save it to ") + MolFile(index) + QStringLiteral(", or discard the changes?"),
                         .answers = answers});
    if (r.choice == QLatin1String("Cancel")) return false;
    // "Save" (and O K alone, which takes the first answer) writes the changes.
    if (r.choice != QLatin1String("Discard")) SaveStr(AsvMode, 0);
    AppSt().ExitChangesSettled = true;
    return true;
}

} // namespace qb
