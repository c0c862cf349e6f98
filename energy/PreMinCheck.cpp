// The gate before every energy command's first energy: which molecule, whether it can be
// minimised sensibly, and its work table.
#include "energy/Minimise.h"

#include "analysis/DataAlerts.h"
#include "analysis/Delocalisation.h"
#include "analysis/PiStatus.h"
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

bool TooLarge(int count, int msgFlag)
{
    if (count <= MaxEngAtoms)
        return false;
    if (msgFlag == 1) TellEnergyAtomLimit(QStringLiteral("minimised"));
    return true;
}

// Whether the command the run serves holds the fragment.
bool CommandHas(const QString& fragment)
{
    const QString cmd = Observer().Command();
    return !cmd.isEmpty() && cmd.contains(fragment);
}

void Refuse(int mol)
{
    BuildEnergyTable(mol, 0, 0);
}

} // namespace

void TellEnergyAtomLimit(const QString& notDone)
{
    Observer().Ask({.line1 = QStringLiteral("Molecules of more than") + QStringLiteral(" ") + QString::number(MaxEngAtoms) +
                  QStringLiteral(" ") + QStringLiteral("atoms cannot be ") + notDone + QStringLiteral("."),
         .line2 = QStringLiteral("The energy tables hold") + QStringLiteral(" ") + QString::number(MaxEngAtoms) +
                  QStringLiteral(" ") + QStringLiteral("atoms at most.")});
}

void TellBatchRefusal(const QString& reason)
{
    if (BatchMode != Yea)
        return;
    const QString file = MolFile.InBounds(1) ? MolFile(1) : QString();
    plat::ErrorStreamNote(QStringLiteral("Corvane - Information"),
                          file + QStringLiteral(" was not minimised: ") + reason);
}

bool PreMinCheck(QString& name, int& mol, int& first, int& last, int msgFlag)
{
    const bool batch = BatchMode == Yea;
    // A caller that names the pair has chosen both molecules; any other name is asked for anew.
    if (name != MolName(3))
        name = QStringLiteral("C1");
    mol = 0;
    first = 0;
    last = 0;
    Observer().ChooseMolecule(mol, name, first, last, 0);
    if (mol < 1 || mol > 3 || first < 1)
        return false;
    const int count = last - first + 1;
    if (TableIsFor(mol, first, count))
        return true;

    // Too large first: such a molecule is never analysed for its valences, so "incomplete" would
    // be the wrong reason to give.
    StopReq = StopRequest::Nay;
    if (TooLarge(count, msgFlag)) {
        TellBatchRefusal(QStringLiteral("too many atoms (more than ") + QString::number(MaxEngAtoms) + QStringLiteral(")"));
        Refuse(mol);
        return false;
    }

    // Any data alert leaves the structure "not elaborated" (CheckElab), so an unattended run names
    // a fatal one first: its alert, not its valences, is why the structure is refused.
    if (batch && !CommandHas(QStringLiteral("MINA")) && DataAlert.contains(QLatin1String("**"))) {
        TellBatchRefusal(DataAlert);
        Refuse(mol);
        return false;
    }

    if (Elaborated(mol) == NayStr) {
        QString answer = NoStr;
        if (!QStringLiteral("ACDRBMINA").contains(Observer().Command()) && !batch && XtalData == 0)
            answer = Observer().Ask({.line1 = QStringLiteral("The valencies of some of the atoms in the structure are incomplete."),
                          .line2 = QStringLiteral("Structure energy minimization will be unpredictable. Continue?"),
                          .answers = {NoStr, YesStr}})
                         .choice;
        MolEngReady(mol) = Nay;
        if (answer != YesStr) {
            TellBatchRefusal(QStringLiteral("the valencies of some of its atoms are incomplete (not elaborated)"));
            Refuse(mol);
            return false;
        }
    }

    QString deloc = QStringLiteral("default");
    DelocWarn(deloc);
    if (!CommandHas(QStringLiteral("MINA"))) {
        if (!batch && !DataAlert.isEmpty()) {
            Observer().Ask({.line1 = QStringLiteral("Fatal structure errors exit - unbonded atoms, or very short bonds - and must "
                                         "be corrected.")});
            Observer().Ask({.line1 = QStringLiteral("Bond errors involving H, le, lp can be ignored. Check the log file."),
                 .line2 = QStringLiteral("However, this structure MUST be fixed by using the CONSTRUCTION menu "
                                         "options.")});
            Refuse(mol);
            return false;
        }
    }

    if (CommandHas(QStringLiteral("MINM")) && mol == 3) {
        // The two molecules go on as one cluster, molecule A, or not at all; unattended, not at
        // all.
        const bool link = !batch && Observer().Ask({.line1 = QStringLiteral("  "),
                                         .line2 = QStringLiteral("TWO structures are in memory.  Link them into a "
                                                                 "cluster and then proceed?"),
                                         .answers = {YesStr, NoStr}})
                                            .choice == YesStr;
        if (link && HooksSt().LinkMols)
            HooksSt().LinkMols();
        if (!link || NumMols != 1)
            return false;
        name = MolName(1);
        mol = 1;
        Observer().ChooseMolecule(mol, name, first, last, 0);
        if (TooLarge(last - first + 1, msgFlag)) {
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
    Observer().Extents(name);
    return true;
}

} // namespace qb
