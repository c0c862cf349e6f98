// The gate before every energy command's first energy: which molecule, whether it can be
// minimised sensibly, and its work table.
#include "energy/Minimise.h"

#include "analysis/DataAlerts.h"
#include "analysis/Delocalisation.h"
#include "analysis/PiStatus.h"
#include "energy/Energy.h"
#include "energy/ForceField.h"
#include "energy/RunObserver.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "platform/MsgBox.h"

namespace qb {

namespace {

// A table is taken as it stands only when it was built for this very molecule range in the
// present structure generation; a flag left by another molecule's table does not count.
bool TableIsFor(int mol, int first, int count)
{
    const EnergyState& st = EnergySt();
    return MolEngReady(mol) == Yea && EngTableReady == 1 && st.KeyMol == mol && st.KeyFirst == first &&
           st.KeyCount == count && st.KeyGen == st.StructGen;
}

bool TooLarge(const PreMinOptions& o, int count, int msgFlag)
{
    if (count <= MaxEngAtoms)
        return false;
    if (msgFlag == 1 && o.ask)
        o.ask->TellAtomLimit(QStringLiteral("minimised"));
    return true;
}

void Refuse(int mol)
{
    BuildEnergyTable(mol, 0, 0);
}

} // namespace

void TellBatchRefusal(const QString& reason)
{
    if (BatchMode != Yea)
        return;
    const QString file = MolFile.InBounds(1) ? MolFile(1) : QString();
    plat::ErrorStreamNote(QStringLiteral("Corvane - Information"),
                          file + QStringLiteral(" was not minimised: ") + reason);
}

PreMinOptions PreMinOptionsFor(const CallerFacts& caller, const MinQuestions* ask)
{
    return {.ask = ask, .atomCommand = caller.atomRun, .valencesAsked = caller.valencesAsked, .pairLinked = caller.moleculeRun};
}

bool PreMinCheck(const PreMinOptions& o, QString& name, int& mol, int& first, int& last, int msgFlag)
{
    const bool batch = BatchMode == Yea;
    // A caller that names the pair has chosen both molecules; any other name is asked for anew.
    if (name != MolName(3))
        name = QStringLiteral("C1");
    mol = 0;
    first = 0;
    last = 0;
    RunMolecule(mol, name, first, last, 0, o.molecule);
    if (mol < 1 || mol > 3 || first < 1)
        return false;
    const int count = last - first + 1;
    if (TableIsFor(mol, first, count))
        return true;

    // Too large first: such a molecule is never analysed for its valences, so "incomplete" would
    // be the wrong reason to give.
    StopReq = StopRequest::Nay;
    if (TooLarge(o, count, msgFlag)) {
        TellBatchRefusal(QStringLiteral("too many atoms (more than ") + QString::number(MaxEngAtoms) + QStringLiteral(")"));
        Refuse(mol);
        return false;
    }

    // Any data alert leaves the structure "not elaborated" (CheckElab), so an unattended run names
    // a fatal one first: its alert, not its valences, is why the structure is refused.
    if (batch && !o.atomCommand && DataAlert.contains(QLatin1String("**"))) {
        TellBatchRefusal(DataAlert);
        Refuse(mol);
        return false;
    }

    if (Elaborated(mol) == NayStr) {
        const bool goOn = o.valencesAsked && !batch && XtalData == 0 && o.ask && o.ask->GoOnIncomplete();
        MolEngReady(mol) = Nay;
        if (!goOn) {
            TellBatchRefusal(QStringLiteral("the valencies of some of its atoms are incomplete (not elaborated)"));
            Refuse(mol);
            return false;
        }
    }

    QString deloc = QStringLiteral("default");
    DelocWarn(deloc);
    if (!o.atomCommand) {
        if (!batch && !DataAlert.isEmpty()) {
            if (o.ask)
                o.ask->TellFatalErrors();
            Refuse(mol);
            return false;
        }
    }

    if (o.pairLinked && mol == 3) {
        // The two molecules go on as one cluster, molecule A, or not at all; unattended, not at
        // all.
        const bool link = !batch && o.ask && o.ask->LinkPair();
        if (link && HooksSt().LinkMols)
            HooksSt().LinkMols();
        if (!link || NumMols != 1)
            return false;
        name = MolName(1);
        mol = 1;
        RunMolecule(mol, name, first, last, 0);
        if (TooLarge(o, last - first + 1, msgFlag)) {
            Refuse(mol);
            return false;
        }
    }

    // The pi statuses are settled before the table is built from them: built first, the table
    // was dropped again by the statuses' pass (or kept though they changed), and the command's
    // minimisation found no table and asked once more about an incomplete structure the user
    // had just let through.
    if (KeepBonds != Yea)
        SetPiStat(0);
    MolEngReady(mol) = Yea;
    BuildEnergyTable(mol, first, last - first + 1);
    Observer().Frame({.fitTo = name});
    return true;
}

} // namespace qb
