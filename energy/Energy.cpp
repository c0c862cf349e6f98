// Halvex force-field services used by the analysis, the reports and construction. The length
// rules, the force constant, the angle measurement, the inductive electronegativity of carbon and
// the radius-factor adjustment are complete here; the energy terms report 0 until the force
// field is built, so that nothing mistakes a dummy value for a real strain energy.
#include "energy/Energy.h"
#include "energy/EnergyState.h"

#include "analysis/BondWindows.h"
#include "analysis/Charges.h"
#include "analysis/LigandSites.h"
#include "analysis/Measure.h"
#include "analysis/PiStatus.h"
#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "app/ShutDown.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace qb {

void InitAngleConsts()
{
    AngleK.Ka = 0.075;
    AngleK.Kb = 0.55;
    // One unit in the last place above 55.0, as the constant has always been stored.
    AngleK.Kc = std::nextafter(55.0, 100.0);
    AngleK.Kd = 0.115;
    AngleK.Ke = 0.055;
    AngleK.Kf = 0.055;
    AngleK.Kg = 0.055;
    AngleK.Kh = 0.11;
}

// Angle at the vertex from the three side lengths by the law of cosines.
static double AngleFromSides(double r1, double r2, double d)
{
    const double cs = (r2 * r2 + r1 * r1 - d * d) / (2.0 * r1 * r2);
    const double c2 = cs * cs;
    double angle;
    if (c2 < TolE8)
        return 90.0;
    if (c2 >= 1.0)
        angle = 0.0;
    else
        angle = std::atan(std::sqrt(1.0 / c2 - 1.0)) / DegToRad;
    // A straight run (cos = -1) is 180 degrees, not 0.
    if (cs < 0.0)
        angle = 180.0 - angle;
    RoundTo(angle, 6);
    return angle;
}

void BondAngleCalc(int end1, int centre, int end2, double& angle, int& wantE, double& e, int& slotMode)
{
    double r1 = 0, r2 = 0;
    int a1 = end1, a2 = end2, c = centre;
    if (slotMode == 1 && EngTableReady == 1 && EngTable.InBounds(centre, end1, 2) &&
        EngTable.InBounds(centre, end2, 2)) {
        r1 = EngTable(centre, end1, 2);
        r2 = EngTable(centre, end2, 2);
        a1 = static_cast<int>(EngTable(centre, end1, 0));
        a2 = static_cast<int>(EngTable(centre, end2, 0));
        c = static_cast<int>(EngTable(centre, 0, 0));
    }
    slotMode = 0;
    if (static_cast<long long>(r1 * r2) == 0) {
        AtomDist(a1, c, r1);
        AtomDist(c, a2, r2);
    }
    double d = 0;
    AtomDist(a1, a2, d);
    e = 0.0;
    if (r1 == 0.0 || r2 == 0.0) {
        // Coincident atoms give no angle. The user is told (outside a minimisation); a batch run
        // is told to stop rather than go on with it.
        angle = 0.0;
        wantE = 0;
        if (BatchMode == YeaStr) {
            StopReq = YeaStr;
        } else if (!CmdHas(QStringLiteral("MIN"))) {
            SetCtlText(IOCtl::Label1, QStringLiteral("Zero bond length issues in BondAngleCalc."));
            SetCtlText(IOCtl::Label2, plat::Str(a1) + QStringLiteral("  -  ") + plat::Str(c) + QStringLiteral("  -  ") +
                                          plat::Str(a2));
            WaitForUser(QString(), 5000);
        }
        return;
    }
    angle = AngleFromSides(r1, r2, d);
    // The bending energy belongs to the force field; until it is built the angle carries none.
    wantE = 0;
}

double BondAngle(int end1, int centre, int end2)
{
    double angle = 0, e = 0;
    int want = 0, mode = 0;
    BondAngleCalc(end1, centre, end2, angle, want, e, mode);
    return angle;
}
// ---------------------------------------------------------------------------------------------
// Energies: stand-ins that keep the contracts and report no energy
// ---------------------------------------------------------------------------------------------
void MolPairEnergies(int slot)
{
    const int mols = std::clamp(NumMols, 0, 2);
    for (int k = 1; k <= 2; ++k)
        MolEnergyNow(k) = 0.0;
    for (int k = 1; k <= mols; ++k)
        if (Elaborated(k) != YeaStr)
            MolEnergyNow(k) = 0.0;
    MolEnergyNow(3) = (mols == 2 && Elaborated(3) == YeaStr) ? MolEnergyNow(1) + MolEnergyNow(2) : 0.0;
    if (slot < 0 || slot > 1)
        return;
    for (int k = 1; k <= 3; ++k)
        MolEnergy(k, slot) = MolEnergyNow(k);
}

void CalcMolEnergy(int /*mode*/, const QString& /*molecule*/, double& energy) { energy = 0.0; }

void DelocAromEnergy(int /*count*/, double /*energy*/) {}

void BondEnergy(int row, int slot, double& d, double& e)
{
    e = 0.0;
    if (EngTable.InBounds(row, slot, 0))
        AtomDist(static_cast<int>(EngTable(row, 0, 0)), static_cast<int>(EngTable(row, slot, 0)), d);
}

void TorsionEnergy(int a1, int a2, double /*order*/, double& t1, double& t2)
{
    t1 = 0.0;
    t2 = 0.0;
    double phi = 0;
    DihedAngle(a1, a2, static_cast<int>(MeasDetail(3)), static_cast<int>(MeasDetail(4)), phi);
    MeasDetail(5) = phi;
    MeasDetail(6) = 0.0;
    MeasDetail(7) = 0.0;
}

void StericInteract(int /*atom*/) { AtStericE = 0.0; }

void LonePairInteract(int /*atom*/)
{
    AtLonePairE = 0.0;
    AtLpShareE = 0.0;
}

void NonBondList(int atom, int first, int last, int& count)
{
    if (NonBondAtoms(0) == atom && atom != 0) {
        count = NonBondAtoms(NonBondDim);
        return;
    }
    const bool lone = !AtomSym(atom).isEmpty() && LoneSyms.contains(AtomSym(atom));
    const double cut = (lone ? 2.191 : 1.68) + AtomRad(1, atom) + 0.309 + NbCutoffAdd;
    NonBondAtoms(0) = atom;
    count = 0;
    for (int j = std::max(first, 1); j <= last && count < NonBondDim - 1; ++j) {
        if (j == atom || AtomType(j) == 0)
            continue;
        bool bonded = false;
        for (int s = 1; s <= MaxLig; ++s) {
            const int L = Ligand(atom, s);
            if (L == 0)
                break;
            if (L == j) {
                bonded = true;
                break;
            }
        }
        if (bonded)
            continue;
        double d = 0;
        AtomDist(atom, j, d);
        if (d <= cut)
            NonBondAtoms(++count) = j;
    }
    NonBondAtoms(NonBondDim) = count;
}

void RefreshNonBond(int atom)
{
    NonBondAtoms(0) = 0;
    int count = 0;
    NonBondList(atom, 1, NumAtoms, count);
    NonBondMol = (atom > LastAtomA && NumMols == 2) ? MolName(2) : MolName(1);
}

// ---------------------------------------------------------------------------------------------
// Work table, dihedral table, sessions
// ---------------------------------------------------------------------------------------------
void BuildEnergyTable(int /*molecule*/, int /*atom*/, int /*count*/)
{
    // Until the work table is built by the force field, every request leaves it empty, so the
    // next energy calculation knows it must build it afresh.
    if (EngTable.size() > 0)
        EngTable(0, 0, 0) = 0.0;
    EngTableReady = 0;
}

void RefreshEnergyTable(int /*sel*/, int /*first*/, int /*count*/) {}

void SetDihedArray(const QString& mode)
{
    DihedSetMode = mode;
    if (DihedTab.size() > 0)
        DihedTab.Fill(0);
}

void TidyDihedTab()
{
    if (DihedTab.size() == 0)
        return;
    const long lo = DihedTab.LBound(1), hi = std::min<long>(DihedTab.UBound(1), std::max(DihedTabSize, 0));
    long out = lo;
    for (long k = lo; k <= hi; ++k) {
        if (DihedTab(k, 1) == 0)
            break;
        const int b2 = DihedTab(k, 2), b3 = DihedTab(k, 3);
        bool repeat = false;
        for (long m = lo; m < out && !repeat; ++m) {
            const int c2 = DihedTab(m, 2), c3 = DihedTab(m, 3);
            repeat = (c2 == b2 && c3 == b3) || (c2 == b3 && c3 == b2);
        }
        if (repeat)
            continue;
        if (out != k)
            for (int item = 0; item <= 4; ++item)
                DihedTab(out, item) = DihedTab(k, item);
        ++out;
    }
    for (long k = out; k <= hi; ++k)
        for (int item = 0; item <= 4; ++item)
            DihedTab(k, item) = 0;
}

void EndEnergySession(int mode)
{
    if (mode == 0)
        EngFormUp = NayStr;
    MinCycles = 0;
    if (StopReq != ClearMode)
        MinActive = 0;
}

void ExamDihed() {}

void BatchMinLog()
{
    // Without the minimiser there is no result line to append, but the batch run still ends here:
    // the companion that started it waits for the program to end.
    ExitProg();
}

} // namespace qb
