// Energies of whole molecules from the per-atom evaluation: the strain energy of the current range
// (one evaluation sweep), the quick energy of a named molecule with its bookkeeping, the energies of
// A, B and the pair, and the delocalisation and aromatic energy of the aromaticity analysis.
#include "energy/Energy.h"

#include "energy/EnergyReport.h"
#include "energy/EnergyState.h"
#include "energy/ForceField.h"
#include "energy/RunObserver.h"
#include "energy/Sweep.h"
#include "model/FileTools.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/Rounding.h"
#include "model/SettleMolecule.h"
#include "model/StartupState.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

int MolIndex(const QString& name)
{
    for (int k = 3; k >= 1; --k)
        if (!name.isEmpty() && MolName(k) == name)
            return k;
    return 1;
}

// Entry k (from 1) of the aromatic list, or of the first column of the delocalisation list; 0 past
// the end.
int AromAt(long k) { return AromIdx.InBounds(k) ? AromIdx(k) : 0; }
int DelocAt(long k) { return DelocIdx.InBounds(k, 1) ? DelocIdx(k, 1) : 0; }
int LinkAt(long k) { return DelocIdx.InBounds(k, 2) ? DelocIdx(k, 2) : 0; }

using ListAt = int (*)(long);

// A list is empty when its third entry is 0.
bool ListEmpty(ListAt at) { return at(3) == 0; }

// Energy of a list of segments ended by codes below -200 (the fractional index times -10000):
// at each code, the segment's size (rings: the size the last marker gave; delocalisation: the
// entries since the last negative one) times the index, times f.
double IndexEnergy(ListAt at, bool rings, double f)
{
    double e = 0;
    int size = 0, seg = 0;
    for (long k = 1;; ++k) {
        const int v = at(k);
        if (v == 0)
            break;
        if (v < -200) {
            e += (rings ? size : seg) * (std::abs(static_cast<double>(v)) / 10000.0) * f;
            seg = 0;
        } else if (v < 0) {
            size = -v;
            seg = 0;
        } else {
            ++seg;
        }
    }
    return e;
}

// The first count entries of a list, one line each: the position at column 2, at column 7 the entry
// or, for a code, its index; with links, a link value at column 12 for an entry that is not a code.
void ExportIndices(const QString& path, const QString& firstLine, int count, ListAt at, ListAt links)
{
    plat::OpenFile out(path, plat::OpenMode::Output);
    plat::Write(out, {firstLine});
    for (long k = 1; k <= count; ++k) {
        const int v = at(k);
        if (v == 0)
            continue;
        QString line = (QStringLiteral(" ") + QString::number(k)).leftJustified(6, QLatin1Char(' '));
        line += v < -1000 ? NumToStr(std::abs(static_cast<double>(v)) / 10000.0).trimmed() : QString::number(v);
        if (links && v >= -1000)
            line = line.leftJustified(11, QLatin1Char(' ')) + QString::number(links(k));
        plat::Print(out, {line});
    }
}

// Selecting a molecule rebuilds only a table that is not valid at all; a valid one built for the
// other molecule or for the pair is not the selected range's, and its rows gave A the energy of B
// (or of both). Such a table is rebuilt for the range.
void TableForSelectedRange(int mol)
{
    const EnergyState& st = EnergySt();
    const int rows = MolRange(2) - MolRange(1) + 1;
    if (EngTableReady == 1 && mol >= 1 && mol <= 3 && MolRange(1) >= 1 &&
        (st.KeyFirst != MolRange(1) || st.KeyCount != rows))
        RefreshEnergyTable(mol, MolRange(1), rows);
}

// The atom range of molecule index k (1 A, 2 B, 3 the pair).
bool IsRangeOf(int k)
{
    const int first = k == 2 ? FirstAtomB : 1;
    const int last = k == 1 ? LastAtomA : k == 2 ? LastAtomB : NumAtoms;
    return MolRange(1) == first && MolRange(2) == last;
}

} // namespace

void RunMolecule(int& sel, QString& name, int& first, int& last, int atom, const QString& answer)
{
    SettleMolecule(sel, name, first, last, atom, EnergySt().Caller.quickMeasure,
                   [&answer](const QString&) { return answer; },
                   [](const QString& text) {
                       if (HooksSt().Inform)
                           HooksSt().Inform(text);
                   });
    OutsideTurn();
}

bool CalcMolEnergy(int show, const QString& molecule, double& energy)
{
    EnergySt().SweepShowEng = show;
    if (EngTableReady != 1)
        return false;
    if (!EnergySt().Caller.minimising) {
        int sel = 0, first = 0, last = 0;
        QString name = molecule;
        RunMolecule(sel, name, first, last, 0);
        TableForSelectedRange(sel);
        if (EngTableReady != 1)
            return false;
    }
    int count = MolRange(2) - MolRange(1) + 1, start = 0, direction = 0;
    MinAtomSweep(count, start, direction, energy);
    return true;
}

void QuickMolEnergy(const QString& cmd, const QString& molecule, double& energy)
{
    if (NumAtoms == 0) {
        NumMols = StrLoaded = CurMol = 0;
        return;
    }
    Observer().RunStep(RunObserver::Step::Enter, cmd);
    const int mol = MolIndex(molecule);
    const bool quick = cmd.contains(QLatin1String("MINQ"));
    if (quick) {
        Observer().Frame({.menus = RunFrame::Menus::Off});
        if (EngTableReady == 1) {
            const Hooks& h = HooksSt();
            if (h.ShowEnergyPanel && !(h.EnergyPanelShown && h.EnergyPanelShown())) {
                h.ShowEnergyPanel();
                EngFormUp = Yea;
            }
            if (h.RefreshEnergyPanel)
                h.RefreshEnergyPanel();
        }
    }
    // The energy command is active while it runs; a refresh from a load or a save leaves the flag
    // as it found it.
    const int wasActive = MinActive;
    MinActive = 1;
    // An energy command finds its molecule selected already (its code keeps the evaluation from
    // selecting again): the table must be that molecule's too.
    if (quick && IsRangeOf(mol))
        TableForSelectedRange(mol);
    if (Elaborated(mol) != NayStr && MolEngError(mol) != Yea)
        CalcMolEnergy(1, molecule, energy);
    else
        energy = 0;
    MolEnergy(mol, 1) = energy;
    if (quick)
        EndEnergySession(1);
    else
        MinActive = wasActive;
    Observer().RunStep(RunObserver::Step::Leave, QString());
}

void MolPairEnergies(int slot)
{
    const int mols = std::clamp(NumMols, 0, 2);
    for (int m = 1; m <= mols; ++m) {
        if (Elaborated(m) != YeaStr) {
            MolEnergyNow(m) = 0.0;
            continue;
        }
        BuildEnergyTable(m, 0, 0);
        int sel = m, first = 0, last = 0;
        QString name = MolName(m);
        RunMolecule(sel, name, first, last, 0);
        double e = 0;
        QuickMolEnergy(QStringLiteral("QME"), MolName(m), e);
        MolEnergyNow(m) = e;
    }
    MolEnergyNow(3) = (mols == 2 && Elaborated(3) == YeaStr) ? MolEnergyNow(1) + MolEnergyNow(2) : 0.0;
    if (slot < 0 || slot > 1)
        return;
    for (int k = 1; k <= 3; ++k)
        MolEnergy(k, slot) = MolEnergyNow(k);
}

void DelocAromEnergy(int count, double& energy)
{
    if (!LogoExt.isEmpty() || (ListEmpty(AromAt) && ListEmpty(DelocAt)))
        return;
    if (count != 0) {
        // "*" and "?" are legal in a Linux file name: a structure named with them would turn the
        // pattern into a wider one, so its exports are only written afresh.
        const bool literal = !LogBase.contains(QLatin1Char('*')) && !LogBase.contains(QLatin1Char('?'));
        if (literal)
            KillFiles(LogBase + QStringLiteral("_*Energy.Dat"));
        try {
            if (!ListEmpty(AromAt))
                ExportIndices(LogBase + QStringLiteral("_AromEnergy.Dat"),
                              QStringLiteral("Aromatic indices are non-integers"), count, AromAt, nullptr);
            if (!ListEmpty(DelocAt))
                ExportIndices(LogBase + QStringLiteral("_DelEnergy.Dat"),
                              QStringLiteral("Delocalization indices are non-integers. Atoms and Links."), count,
                              DelocAt, LinkAt);
        } catch (const plat::RtError&) {
            // The exports are for reading by people; a folder that cannot be written loses them.
        }
        return;
    }
    if (DelocEngOn == 0)
        return;
    const double f = 6 * EngUnitFactor;
    energy = RoundedTo(IndexEnergy(AromAt, true, f) + IndexEnergy(DelocAt, false, f), 4);
}

} // namespace qb
