// Stand-ins until the moving atom sweep and the molecule energies are built. The sweep evaluates
// the atoms in row order and books their shares, and no atom moves, so a minimisation keeps the
// structure as it is and reports its true energy; the quick energy is that evaluation with the
// bookkeeping of an energy command, without the energy data panel.
#include "dialogue/CommandStack.h"
#include "energy/Energy.h"
#include "energy/ForceField.h"
#include "energy/Minimise.h"
#include "model/Globals.h"
#include "platform/Text.h"

namespace qb {

void MinAtomSweep(int& count, int& start, int& /*direction*/, double& energy)
{
    EnergyState& st = EnergySt();
    energy = 0;
    if (MinLoopStatus == StopStr)
        return;
    int level = 1;
    ResetEnergyTerms(level);
    const int first = start == 0 ? 1 : start + 1;
    const int last = start == 0 ? std::min(count, st.KeyCount) : start + 1;
    for (int w = first; w <= last; ++w) {
        st.NbOwner = 0;
        st.AtTorsionE = 0;
        double e = 0;
        AtomMoveEnergy(w, 0.0, QStringLiteral("Z"), 0, e);
        energy += e - st.AtEndAngleE - st.AtLpShareE - 0.5 * st.AtStericE - 0.5 * st.AtBondE - 0.75 * st.AtOopE -
                  0.875 * st.AtPiTorsionE - 0.5 * st.AtTorsionE - 0.5 * st.AtContactE;
        st.BondStrainE += 0.5 * st.AtBondE;
        st.AngleStrainE += st.AtAngleE;
        st.StericDipE += 0.5 * st.AtStericE;
        st.TorsionE += 0.5 * st.AtTorsionE + 0.125 * st.AtPiTorsionE;
        st.LonePairE += st.AtLonePairE - st.AtLpShareE;
        st.OopStrainE += 0.25 * st.AtOopE;
        st.MdveE += 0.5 * st.AtContactE;
    }
}

void QuickMolEnergy(const QString& cmd, const QString& name, double& e)
{
    if (NumAtoms == 0) {
        NumMols = StrLoaded = CurMol = 0;
        return;
    }
    UpdateCmdStack(1, cmd);
    const int mol = name == QLatin1String("B") ? 2 : name == QLatin1String("A_+_B") ? 3 : 1;
    const bool energyCommand = cmd.contains(QLatin1String("MINQ"));
    if (energyCommand)
        DisableMenus();
    const int keptActive = MinActive;
    MinSt().MinRounds = MinSt().MinRoundsM = 0;
    MinActive = 1;
    e = 0;
    if (Elaborated(mol) != NayStr && MolEngError(mol) != YeaStr && EngTableReady == 1) {
        int count = EnergySt().KeyCount, start = 0, direction = 0;
        MinSweep(count, start, direction, e);
    }
    MolEnergy(mol, 1) = e;
    if (energyCommand)
        EndEnergySession(1);
    else
        MinActive = keptActive;
    UpdateCmdStack(0, QString());
}

void EnergyDecimals(double e, int& n)
{
    n = 0;
    if (!(e <= 2147483646.0) || e < -2147483648.0)
        return;
    const QString text = plat::Str(std::nearbyint(e));
    n = std::max(0, 9 - static_cast<int>(text.size()));
}

} // namespace qb
