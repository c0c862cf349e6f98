/*
 * Turns a molecule request into a selected range. An open choice is put to the caller's answer
 * function first, then ResolveMolecule decides, and the result goes to the caller's variables and
 * to MolRange together, so the two agree.
 */
#include "model/SettleMolecule.h"

#include "model/FileTools.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/ModelState.h"
#include "model/MoleculeChoice.h"
#include "model/StartupState.h"
#include "platform/Text.h"

namespace qb {

void SettleMolecule(int& sel, QString& molecule, int& first, int& last, int atom, bool firstOfPair,
                    const std::function<QString(const QString&)>& answer,
                    const std::function<void(const QString&)>& report)
{
    auto emptyChoice = [&] {
        molecule.clear();
        first = 0;
        last = 0;
        MolRange(1) = 0;
        MolRange(2) = 0;
    };
    // Returns with sel as it came; the unresolved case below sets it to 0.
    if (NumAtoms == 0) {
        emptyChoice();
        return;
    }
    // Read now, because a resolved choice overwrites first.
    const bool skipFollowUp = first == -1;
    MoleculeRequest request{.sel = firstOfPair ? 1 : sel, .molecule = molecule, .atom = atom};
    if (MoleculeOpen(ModelSt(), request))
        request.molecule = BatchMode == Yea ? QStringLiteral("A_+_B") : answer(molecule);
    const MoleculeChoice c = ResolveMolecule(ModelSt(), request);
    sel = c.sel;
    molecule = c.molecule;
    // Unresolved, first and last keep the caller's values, so only a first of 0 is reported.
    if (c.Resolved()) {
        first = c.first;
        last = c.last;
    }

    if (first == 0) {
        // A request nothing resolves is a caller's fault. Ending the program here would lose the
        // user's work: report it and hand back the empty choice that callers already handle.
        report(QStringLiteral("Select Str") + QStringLiteral("   ") + molecule + QStringLiteral("   ")
                + plat::Str(sel) + QStringLiteral("   ") + plat::Str(first) + QStringLiteral("   ")
                + plat::Str(last));
        // Cleared after the report, which prints sel as resolved.
        sel = 0;
        emptyChoice();
        return;
    }

    MolRange(1) = first;
    MolRange(2) = last;
    if (skipFollowUp) return;
    if (LogBase.size() < 16 || LogBase.contains(QLatin1String("+_."))) SetLogName(sel);
    // The hook may be unset. The count includes both ends: 5 to 12 gives 8.
    if (EngTableReady == 0 && HooksSt().RefreshEnergyTable) HooksSt().RefreshEnergyTable(sel, first, last - first + 1);
}

} // namespace qb
