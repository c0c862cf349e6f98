#include "dialogue/NumberHelpers.h"

#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "model/FileTools.h"
#include "dialogue/Prompt.h"
#include "platform/Text.h"

#include <array>
#include <cmath>

namespace qb {

namespace {

// The question "Select molecule A, or B" (", or both (A_+_B)?" for "C2"); the answer is the
// chosen label's caption.
QString AskMolecule(QString request)
{
    if (request.isEmpty() || CurCmd == QLatin1String("QMEZ"))
        request = QStringLiteral("C1");
    else if (!CurCmd.contains(QLatin1String("MINM")))
        request = QStringLiteral("C2");
    QString suffix;
    if (request == QLatin1String("C1")) {
        Prompt(5).clear();
    } else if (request == QLatin1String("C2")) {
        Prompt(5) = QStringLiteral("A_+_B");
        suffix = QStringLiteral(", or both (A_+_B)?");
    }
    Prompt(1) = QStringLiteral("Select molecule A, or B") + suffix;
    Prompt(3) = QStringLiteral("A");
    Prompt(4) = QStringLiteral("B");
    DataIO(0, 1);
    return IOChoice;
}

} // namespace

void SelectMolAB(int& sel, QString& molecule, int& first, int& last, int atom)
{
    auto emptyChoice = [&] {
        molecule.clear();
        first = 0;
        last = 0;
        MolRange(1) = 0;
        MolRange(2) = 0;
    };
    if (NumAtoms == 0) {
        emptyChoice();
        return;
    }
    const bool skipFollowUp = first == -1;
    const QString pairName = QStringLiteral("A_+_B");
    if (CurCmd == QLatin1String("MINQMS")) sel = 1;
    if (sel >= 1 && sel <= 3) {
        molecule = MolName(sel);
    } else if (NumMols == 1) {
        molecule = QStringLiteral("A");
    } else if (NumMols == 2) {
        if (atom > 0)
            molecule = atom <= LastAtomA ? QStringLiteral("A") : QStringLiteral("B");
        else if (molecule.isEmpty() || !pairName.contains(molecule))
            molecule = BatchMode == Yea ? pairName : AskMolecule(molecule);
        // A request contained in "A_+_B" is itself the molecule.
    }
    // Any other molecule count: the request itself is the molecule.

    if (molecule == QLatin1String("A")) {
        sel = 1;
        first = 1;
        last = LastAtomA;
    } else if (molecule == QLatin1String("B")) {
        sel = 2;
        first = FirstAtomB;
        last = LastAtomB;
    } else if (molecule == pairName) {
        sel = 3;
        first = 1;
        last = NumAtoms;
    }

    if (first == 0) {
        // A request nothing resolves is a caller's fault. Ending the program here would lose the
        // user's work: report it and hand back the empty choice that callers already handle.
        InfoBox(QStringLiteral("Select Str") + QStringLiteral("   ") + molecule + QStringLiteral("   ")
                + plat::Str(sel) + QStringLiteral("   ") + plat::Str(first) + QStringLiteral("   ")
                + plat::Str(last));
        sel = 0;
        emptyChoice();
        return;
    }

    MolRange(1) = first;
    MolRange(2) = last;
    if (skipFollowUp) return;
    if (LogBase.size() < 16 || LogBase.contains(QLatin1String("+_."))) SetLogName(sel);
    if (EngTableReady == 0) HooksSt().RefreshEnergyTable(sel, first, last - first + 1);
}

QString LngStr(int n)
{
    return plat::Trim(plat::Str(n));
}

} // namespace qb
