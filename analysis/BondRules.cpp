// Bond-order length rules, charge propagation and radius adjustment (see BondRules.h).
#include "analysis/BondRules.h"

#include "analysis/BondWindows.h"
#include "analysis/Charges.h"
#include "analysis/LigandSites.h"
#include "analysis/Measure.h"
#include "analysis/PiStatus.h"
#include "analysis/Connectivity.h"
#include "analysis/PartialBonds.h"
#include "analysis/Rings.h"
#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "platform/Text.h"
#include <algorithm>
#include <cmath>

namespace qb {

void BondOrderForce(int n, double rs, int& spare, double& force)
{
    spare = 0;
    const double r = std::pow(BondStepBase, n) * rs;
    const double c = CCRefLen(1);
    // A bond without a length has no force constant, never an infinite one.
    if (!(r > 0.0) || !std::isfinite(r)) {
        force = 0.0;
        return;
    }
    force = (c / r) * (static_cast<double>(n + BondForceDiv) / BondForceDiv) * BondForceK *
            (1.0 - std::fabs(r - c) / 2.2);
}

double BondOrderForce(int n, double rs)
{
    int spare = 0;
    double f = 0;
    BondOrderForce(n, rs, spare, f);
    return f;
}

void BondStretchConst(int n, double length, int kind, double& k)
{
    const double f = (kind == 1) ? CovRadAdj : StretchFrac;
    const double fl = f * length;
    k = (fl == 0.0) ? 0.0 : EngUnitFactor * BondOrderForce(n, length) / (fl * fl);
}

int BondOrderFromLen(double d, double rs, int& n)
{
    if (d <= 0.0 || rs <= 0.0) {
        // No length or no base: there is no index to give; 0 is the base itself.
        n = 0;
        return n;
    }
    // nearbyint rounds halves to even in the default rounding mode, as the runtime does.
    n = static_cast<int>(std::nearbyint(std::log(d / rs) / std::log(BondStepBase)));
    return n;
}

int BondOrderFromLen(double d, double rs)
{
    int n = 0;
    return BondOrderFromLen(d, rs, n);
}


// ---------------------------------------------------------------------------------------------
// Inductive electronegativity of carbon
// ---------------------------------------------------------------------------------------------
static bool InDelocWithTwo(int atom)
{
    if (DelocIdx.size() == 0)
        return false;
    for (long k = std::max(1L, DelocIdx.LBound(1)); k <= DelocIdx.UBound(1); ++k) {
        const int a = DelocIdx(k, 1);
        if (a == 0)
            break;
        if (a == atom && DelocIdx(k, 2) >= 2)
            return true;
    }
    return false;
}

// PickRefAtoms sets a ligand's reference column only when some second neighbour qualifies, so a
// ligand without one would keep the neighbour an earlier atom left there; one that happens to be
// bonded to this ligand would then pass for its reference. The column is cleared first.
static void PickFreshRefAtoms(int atom)
{
    if (RefAtom.size() > 0) {
        const long top = std::min<long>(MaxLig, RefAtom.UBound(1));
        for (long k = 1; k <= top; ++k)
            RefAtom(k, 1, 0) = 0;
    }
    PickRefAtoms(atom);
}

// Reference second neighbour of ligand L among the RefAtom entries of the atom last given to
// PickRefAtoms: the first entry whose neighbour is bonded to L. Returns false when there is none.
static bool FindRef(int atom, int lig, int& ref, int& cls)
{
    const long top = std::min<long>(MaxLig, RefAtom.UBound(1));
    for (long k = 1; k <= top; ++k) {
        const int r = RefAtom(k, 1, 0);
        if (r == 0)
            return false;
        for (int s = 1; s <= MaxLig; ++s) {
            const int m = Ligand(lig, s);
            if (m == 0)
                break;
            if (m == r && r != atom) {
                ref = r;
                cls = RefAtom(k, 1, 1);
                return true;
            }
        }
    }
    return false;
}

// Averages the running electronegativity t with ligand L's term (followed one level deeper when
// `follow`) and keeps the settled value r. A ligand that is not followed further, or whose call is
// cut off by the depth limit, contributes its own electronegativity term rather than a value left
// over from another atom.
static void AverageWithLigand(int L, bool follow, double& t, double& r, double& eL)
{
    double yL = 0;
    AtomElectroneg(L, eL, yL);
    if (follow) {
        ++ChargeDepth;
        double qL = 0;
        PropagateCharge(L, eL, qL, 1);
    }
    t = (t + eL) * Half;
    r = std::min(r, t);
}

void PropagateCharge(int atom, double& e, double& q, int flag)
{
    if (ChargeDepth >= 10)
        return;
    e = 10.0;
    double r = 10.0;
    double t = 0, y = 0;
    AtomElectroneg(atom, t, y);
    q = y;
    double c = 0, s = 0, eL = 0;

    // Pass 1: electronegative ligands.
    for (int k = 1; k <= MaxLig; ++k) {
        const int L = Ligand(atom, k);
        if (L == 0)
            break;
        if (ENegFlag(L) != 1)
            continue;
        double yL = 0;
        AtomElectroneg(L, eL, yL);
        c = yL;
        t = (t + eL) * Half;
        const int o = BondOrderOf(L, atom);
        if (o == 1) {
            c = 0;
        } else if (o >= 2) {
            c = (t + eL != 0.0) ? yL * t / (t + eL) : 0.0;
            if (AromRingSize(atom) == 0)
                c = std::fabs(c) * 0.732558;
            else if (AromRingSize(L) % 2 != 0)
                c = std::fabs(c) * -0.293023;
            else
                c = std::fabs(c) * 1.253356;
            if (InDelocWithTwo(atom))
                c = 0;
        }
        y += c;
        r = std::min(r, t);
    }
    e = r;
    q = y;
    if (r <= 1.0)
        return;
    e = 10.0;

    // Pass 2: multiply bonded ligands, judged by their reference second neighbours.
    y = 0;
    c = 0;
    s = 0;
    for (int k = 1; k <= MaxLig; ++k) {
        const int L = Ligand(atom, k);
        if (L == 0)
            continue;
        if (BondOrderOf(L, atom) < 2)
            continue;
        PickFreshRefAtoms(atom);
        int R = 0, m = 0;
        if (!FindRef(atom, L, R, m))
            continue;
        double eR = 0, yR = 0;
        AtomElectroneg(R, eR, yR);
        if (m == 3) {
            const int v = AromRingSize(R);
            if (yR > 0)
                c = (v == 0) ? -Half : (v % 2 == 0 ? 0.0 : -0.2);
            else if (yR < 0 && (v == 0 || v % 2 == 0))
                c = 0;
        } else if (m == 1) {
            // The share of each electronegative partner M of R counts once, for this ligand only:
            // a running sum kept across ligands, with every partner adding the last share whether
            // it qualified or not, counted the nitrogen's share again for each later partner and
            // gave pyridine's para carbon a charge of +2.6.
            s = 0;
            for (int sm = 1; sm <= MaxLig; ++sm) {
                const int M = Ligand(R, sm);
                if (M == 0)
                    break;
                if (ENegFlag(M) != 1 || M == L)
                    continue;
                double eM = 0, yM = 0;
                AtomElectroneg(M, eM, yM);
                double share = 0;
                if (BondOrderOf(R, M) >= 2) {
                    if (AromRingSize(atom) == 0 && yM >= 0)
                        share = Third;
                    else if (AromRingSize(atom) % 2 == 0 && AromRingSize(M) % 2 == 0)
                        share = 0.1;
                }
                s += share;
            }
            c = s;
        } else if (m == 2) {
            t = t - (t - eR) * 0.1;
            c = 0;
        } else {
            c = 0;
        }
        if (r >= t || c != 0) {
            y += c;
            r = t;
        }
    }
    e = r;
    q = y;
    if (r <= 1.0)
        return;
    e = 10.0;

    // Pass 3: singly bonded ligands whose reference makes them conjugated.
    for (int k = 1; k <= MaxLig; ++k) {
        const int L = Ligand(atom, k);
        if (L == 0)
            continue;
        if (BondOrderOf(L, atom) != 1)
            continue;
        PickFreshRefAtoms(atom);
        int R = 0, m = 0;
        if (!FindRef(atom, L, R, m))
            continue;
        AverageWithLigand(L, m == 1 || m == 3, t, r, eL);
    }
    e = r;
    q = 0;
    if (r <= 1.0)
        return;
    e = 10.0;

    // Pass 4: every heavy ligand, followed one level deeper.
    if (flag != 1) {
        for (int k = 1; k <= MaxLig; ++k) {
            const int L = Ligand(atom, k);
            if (L == 0)
                break;
            if (AtomType(L) >= LastHeavyType)
                continue;
            AverageWithLigand(L, true, t, r, eL);
        }
        e = r;
        q = 0;
        if (r > 1.0)
            e = 10.0;
    }
    if (e == 10.0)
        e = t;
}

// ---------------------------------------------------------------------------------------------
// Covalent-radius factor adjustment
// ---------------------------------------------------------------------------------------------
void AdjustAtomFactor(int atom, int /*k*/)
{
    const double r2 = AtomRad(2, atom);
    const bool nonMetal = (MetalAdjMode == 0 && r2 == RadFacNonMetal);
    const bool metal = (MetalAdjMode == 1 && r2 == RadFacMetal);
    if (!nonMetal && !metal)
        return;
    const double r3 = AtomRad(3, atom);
    double target;
    if (r3 <= 10) {
        const double x = r3 + 1;
        target = 1.0391665 - 0.03981738 * x + 0.0021847 * x * x - 0.0005317 * x * x * x;
    } else {
        target = 0.15751;
    }
    // A bond count that keeps jumping over the nominal valence would never settle; the same
    // 24-step limit as the settling case bounds it, doubled for the jumps.
    const int maxIterations = 48;
    for (int it = 1; r3 != 0 && it <= maxIterations; ++it) {
        double v;
        if (AtomType(atom) >= FirstMetalType) {
            int total = 0, dflag = 0, pairs = 0;
            DelocCount(atom, total, dflag, pairs);
            if (it == 1)
                AtomRad(4, atom) = (total != 0) ? total : r3;
            v = (total != 0) ? total : std::floor(r3);
        } else {
            v = std::floor(r3);
        }
        const double m = (v < r3) ? v : r3;
        int bonds = 0, weak = 0, intSum = 0;
        double fracSum = 0;
        AtomValence(atom, bonds, fracSum, weak, intSum);
        const int p = PiStatus(atom);
        if (m == 0)
            break;
        const double ratio = (fracSum - p + 1) / m - p / 30.0;
        bool stop = false;
        if (bonds < r3) {
            AtomRad(1, atom) = AtomRad(1, atom) / r2;
        } else if (bonds > r3) {
            AtomRad(1, atom) = r2 * AtomRad(1, atom);
        } else if (it >= 24 || std::fabs(target - ratio) < CovRadAdjTol) {
            stop = true;
        } else if (ratio < target) {
            AtomRad(1, atom) = AtomRad(1, atom) / r2;
        } else {
            AtomRad(1, atom) = r2 * AtomRad(1, atom);
        }
        SetPiStat(atom);
        for (int s = 1; s <= MaxLig; ++s) {
            const int L = Ligand(atom, s);
            if (L == 0)
                break;
            SetPiStat(L);
        }
        if (stop)
            break;
    }
    AtomRad(2, atom) = nonMetal ? RadFacNonMetalSet : RadFacMetalSet;
}

// Row of an atom in the built work table, 0 when the table has none for it.
static int TableRow(int atom, int first)
{
    if (EngTableReady != 1 || EngTable.size() == 0)
        return 0;
    const long w = atom - first + 1;
    if (!EngTable.InBounds(w, 0, 3) || static_cast<int>(EngTable(w, 0, 0)) != atom)
        return 0;
    return static_cast<int>(w);
}

static bool FirstOnOneElecList(int atom)
{
    if (TSBond.size() == 0 || !TSBond.InBounds(3, 0, 0) || TSBond(3, 0, 0) != 1)
        return false;
    const long last = std::min<long>(NumBondEnds, TSBond.UBound(2));
    for (long e = 1; e <= last; ++e) {
        const int x = TSBond(3, e, 0);
        if (x == 0)
            break;
        if (x == atom)
            return true;
    }
    return false;
}

void BondOrderAdjust(int a, int b, double& v)
{
    if (MolRange(1) != 1 && MolRange(1) != FirstAtomB) {
        int sel = 0, first = -1, last = 0;
        QString name;
        SelectMolAB(sel, name, first, last, a);
    }
    const int first = MolRange(1);
    const int wa = TableRow(a, first) != 0 ? static_cast<int>(v) : 0;
    const int wb = TableRow(b, first);
    const int is = (IodSulfSyms.contains(AtomSym(a)) || IodSulfSyms.contains(AtomSym(b))) ? 1 : 0;
    if (PiStatus(a) < 1)
        PiStatus(a) = 1;
    if (PiStatus(b) < 1)
        PiStatus(b) = 1;
    const int piSum = PiStatus(a) + PiStatus(b);
    const auto fac = [](int st) { return PiLenFac(std::clamp<long>(st, 1, PiLenFac.UBound())); };
    double r0 = AtomRad(1, b) * fac(PiStatus(b)) + AtomRad(1, a) * fac(PiStatus(a));
    // The electronegativity and ring corrections read the work table; without one the reference
    // stays the pi-corrected radius sum.
    const bool rows = wa >= 1 && EngTable.InBounds(wa, 0, 3) && static_cast<int>(EngTable(wa, 0, 0)) == a && wb >= 1;
    if (rows) {
        const double e = (EngTable(wa, 0, 2) + EngTable(wb, 0, 2)) * Half;
        if (e > 0) {
            const double e2 = std::min(3.0, e - ENegFlag(b) - ENegFlag(a) + is);
            r0 = (1.0 - e2 * ENegLenCoef(std::clamp(piSum, 0, static_cast<int>(ENegLenCoef.UBound())))) * r0;
        }
        if (AtomType(a) <= LastHeavyType && AtomType(b) <= LastHeavyType) {
            const int ra = static_cast<int>(EngTable(wa, 0, 3)), rb = static_cast<int>(EngTable(wb, 0, 3));
            if (ra == 3 && rb == 3) {
                int cls = -2, pos = 0;
                RingSearch(a, cls);
                RingPathPos(b, pos);
                if (pos > 0 && !(FirstOnOneElecList(a) && FirstOnOneElecList(b)))
                    r0 -= 0.0289;
            } else if (ra == 4 && rb == 4 && piSum == 4) {
                int cls = -2, p = 0;
                RingSearch(a, cls);
                RingPathPos(b, p);
                const int size = RingAtoms(1, 0);
                if (p > 0 && size == 4 && RingPiSum(1) >= 2 * size && (p == 2 || p == 4)) {
                    const int r2 = RingAtoms(1, 2), r3 = RingAtoms(1, 3), r4 = RingAtoms(1, 4);
                    const int o1 = p == 2 ? BondOrderOf(a, r4) : BondOrderOf(a, r2);
                    const int o2 = p == 2 ? BondOrderOf(r2, r3) : BondOrderOf(r3, r4);
                    if (o1 == 2 && o2 == 2)
                        r0 = (AtomRad(1, a) + AtomRad(1, b)) * PiLenFac(1);
                }
            }
        }
    }
    v = r0;
}

} // namespace qb
