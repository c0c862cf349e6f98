// Bond stretching: a harmonic term about a reference length chosen by the bond's code, with the
// constant fixed at the bond's first evaluation after a table build, the anneal scale, the valence
// factor of single bonds to metals and the breaking of over-stretched partial bonds.
#include "energy/Energy.h"
#include "energy/RunObserver.h"
#include "energy/Terms.h"
#include "energy/TrialFlat.h"

#include "analysis/BondWindows.h"
#include "analysis/Connectivity.h"
#include "analysis/DataAlerts.h"
#include "analysis/Measure.h"
#include "analysis/PartialBonds.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

// Works out the stretch energy of one bond from its row and slot in the energy table. The two
// atoms and their bond order, with their entries in the partial-bond list, give a code that picks
// the reference length; length and constant are then kept in the table and reused by later
// evaluations. The constant is scaled for annealing and metal valence just before the energy is
// taken. Bad input or a non-finite result is counted in the shared energy state, whose FaultTold
// flag lets a fault be told once.
bool Cumulated(int atom)
{
    if (CumulAtoms.size() == 0 || !CumulAtoms.InBounds(CumulAtomsDim))
        return false;
    // The last slot of the array holds the count, so the scan stops short of it even when the
    // count is too large; otherwise the count could be matched as an atom number.
    const int n = CumulAtoms(CumulAtomsDim);
    for (int k = 1; k <= n && k < CumulAtomsDim; ++k)
        if (CumulAtoms(k) == atom)
            return true;
    return false;
}

bool ListInUse(int list) { return TSBond.size() > 0 && TSBond.InBounds(list, 0, 1) && TSBond(list, 0, 0) == 1; }

QString AtomTag(int atom) { return AtomSym(atom) + plat::Str(atom); }

// The partial bond a-b pulled beyond its single-bond reach: the bonding is made again from the
// distances and the table rebuilt.
void BreakPartialBond(int a, int b, int mol)
{
    EnergyState& st = EnergySt();
    int count = 0;
    ConnectByDist(0, count);
    // Copied before the first rebuild, so that the second call gets the same range whatever the
    // first does to the state.
    const int first = st.KeyFirst, n = st.KeyCount, key = st.KeyMol;
    BuildEnergyTable(key, 0, 0);
    BuildEnergyTable(key, first, n);
    for (const int x : {a, b})
        if (AtomSym(x) == PlanarCSym && PartnerCount(x) < 4)
            PiStatus(x) += 1;
    QString name = MolName(std::clamp(mol, 1, 3));
    DataAlerts(name);
    st.TsBondBroken = 1;
    ++st.EvalUpsets;
}

} // namespace

// The upset count and the molecule's error mark are set on each call, before either return. A
// quiet caller leaves FaultTold unset, so a later caller that is not quiet can still tell the
// fault and rename the file. BondEnergy sets the same flag for bad atoms, after which nothing is
// told or renamed here.
void EnergyFault()
{
    EnergyState& st = EnergySt();
    ++st.EvalUpsets;
    const int mol = std::clamp(st.KeyMol, 1, 3);
    MolEngError(mol) = Yea;
    if (st.Caller.faultsQuiet)
        return;
    if (st.FaultTold)
        return;
    st.FaultTold = true;
    // The error copy takes "MinError" before the extension of the file name itself.
    const QString file = MolFile(mol);
    const int slash = file.lastIndexOf(QLatin1Char('\\'));
    // A dot counts as the extension's only after the last backslash: "mol.x" becomes
    // "molMinError.x", while "a.b\mol" has its dot in the folder and gets the suffix at the end.
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    const QString renamed = dot > slash ? file.left(dot) + QStringLiteral("MinError") + file.mid(dot)
                                        : file + QStringLiteral("MinError");
    MolFile(mol) = renamed;
    Observer().FaultNotice(QStringLiteral("The energy minimization process has encountered unexpected errors."),
                           QStringLiteral("The stucture data will be saved as ") + renamed);
    if (HooksSt().RecoveryReload)
        HooksSt().RecoveryReload();
    RecheckNonBondGrid();
}

// Stays 1 unless the order is 1 and an atom is a metal; with two metals, a is used. Types from 51
// to 55 take 2 as the numerator, so type 52 with AtomRad(3, m) of 4 gives 2 / 4 = 0.5. A zero
// divisor leaves the factor at 1.
double BondValenceFactor(int a, int b, int order)
{
    double f = 1.0;
    if (order == 1 && (AtomType(a) >= FirstMetalType || AtomType(b) >= FirstMetalType)) {
        const int m = AtomType(a) >= FirstMetalType ? a : b;
        const int t = AtomType(m);
        const double v = t >= 56 ? std::floor(AtomRad(4, m)) : t >= 51 ? 2.0 : 1.0;
        if (AtomRad(3, m) != 0)
            f = v / AtomRad(3, m);
    }
    return f;
}

double AnnealedStretch(double k)
{
    const QString& mode = EnergySt().MinModeCode;
    if (mode == QLatin1String("AH"))
        return k / AnnealFactor;
    if (mode == QLatin1String("AC"))
        return k * AnnealFactor;
    return k;
}

// Row w holds atom a in slot 0 and atom b in slot s; layer 1 is the order, 3 the reference length
// and 4 the constant. Both results are zeroed first, so early returns leave them defined.
void BondEnergy(int w, int s, double& r, double& e)
{
    EnergyState& st = EnergySt();
    e = 0.0;
    r = 0.0;
    // Testing layer 4 covers the lower layers read later; a slot out of bounds yields atom 0 and
    // takes the fault path.
    const int a = EngTable.InBounds(w, s, 4) ? static_cast<int>(EngTable(w, 0, 0)) : 0;
    const int b = EngTable.InBounds(w, s, 4) ? static_cast<int>(EngTable(w, s, 0)) : 0;
    if (a == b || a == 0 || b == 0) {
        ++st.EvalUpsets;
        if (!st.FaultTold) {
            st.FaultTold = true;
            Observer().Fault(QStringLiteral("Error in Bond Energy Calculation module."),
                             QStringLiteral("Zero or identical atoms? - ") + AtomTag(a) + Blank4Str + AtomTag(b) +
                                 QStringLiteral("."));
            RecheckNonBondGrid();
        }
        return;
    }
    const int o = static_cast<int>(EngTable(w, s, 1));
    AtomDist(a, b, r);

    const int mol = std::clamp(st.KeyMol, 1, 3);
    // When a and b are each listed once, count is 2 and sum adds their two marks. The list ends at
    // the first zero atom.
    int count = 0, sum = 0;
    if (ListInUse(3) && TSBond.InBounds(mol, 0, 1)) {
        const long last = std::min<long>(NumBondEnds, TSBond.UBound(2));
        for (long k = 1; k <= last; ++k) {
            const int x = TSBond(mol, k, 0);
            if (x == 0)
                break;
            if (x == a) {
                ++count;
                sum += TSBond(mol, k, 1);
            }
            if (x == b) {
                ++count;
                sum += TSBond(mol, k, 1);
            }
        }
    }
    QString code;
    if (o == 1) {
        code = (count == 2 && sum == 0) ? QStringLiteral("1t") : QStringLiteral("1");
    } else if (o == 2) {
        // Two unmarked partial ends outrank the cumulated test, which outranks the pi sum: symbols
        // 2 and 2 reach 4 and give "2#", 1 and 2 give "2".
        if (count == 2 && sum == 0)
            code = QStringLiteral("2#");
        else if (Cumulated(a) || Cumulated(b))
            code = QStringLiteral("2");
        else
            code = PiSymbol(a) + PiSymbol(b) < 4 ? QStringLiteral("2") : QStringLiteral("2#");
    } else if (o == 3) {
        code = PiSymbol(a) + PiSymbol(b) < 4 ? QStringLiteral("3") : QStringLiteral("3#");
    } else {
        code = QString::number(o);
    }
    const double rsum = AtomRad(1, a) + AtomRad(1, b);
    double r0 = EngTable(w, s, 3), k = EngTable(w, s, 4);
    // Zero means not yet worked out. Once stored, the pair stays as it is while the distance
    // changes.
    if (r0 == 0) {
        int n = 0, kind = 2;
        if (code == QLatin1String("1")) {
            // The row number goes into BondOrderAdjust in r0, and what r0 holds afterwards serves
            // as the reference, so this call must come before BondOrderFromLen.
            r0 = w;
            BondOrderAdjust(a, b, r0);
            BondOrderFromLen(r, r0, n);
            kind = 1;
        } else {
            RefBondLen(a, b, code, r0);
            BondOrderFromLen(r, rsum, n);
            kind = code == QLatin1String("1t") ? 1 : 2;
        }
        BondStretchConst(n, rsum, kind, k);
        // A bond drawn far longer than its reference (the new bond that a minimisation is to
        // close) would get a constant of no or negative force and push its atoms apart: such a
        // bond is held by the constant of its reference length instead.
        if (!(k > 0))
            BondStretchConst(0, rsum, kind, k);
        EngTable(w, s, 3) = r0;
        EngTable(w, s, 4) = k;
    }
    // Written as a negated comparison so that NaN fails along with zero and negative lengths.
    if (!(r0 > 0) || !std::isfinite(r0) || !std::isfinite(k)) {
        EnergyFault();
        return;
    }
    if (ListInUse(3) && count == 2) {
        const int mode3 = TSBond(3, 0, 1);
        if (mode3 != 1 && (sum == 1 || sum == 3 || sum == 5)) {
            double x = 0;
            RefBondLen(a, b, QStringLiteral("1"), x);
            // With CovRadAdj at 0.25 and a single-bond length of 1.5, the limit is 1.875 before
            // VdwBound is added.
            double limit = (1.0 + CovRadAdj) * x;
            if (ListInUse(1) && TSBond(1, 0, 1) == 1)
                limit += VdwBound;
            if (r >= limit && TSBond.InBounds(mol, 0, 1) && a == TSBond(mol, 0, 1)) {
                BreakPartialBond(a, b, mol);
                // The rebuilt table may no longer hold this bond at w and s, so nothing more is
                // read from it and both results go back as zero.
                r = 0;
                return;
            }
        } else if (o == 1) {
            // Replaces the length for this evaluation; the table keeps its own value and the
            // constant is unchanged.
            RefBondLen(a, b, QStringLiteral("1t"), r0);
        } else if (o == 2) {
            RefBondLen(a, b, QStringLiteral("2#"), r0);
        }
    }
    // Scaling a copy keeps the anneal factor from building up in the stored constant.
    const double f = BondValenceFactor(a, b, o), kk = AnnealedStretch(k);
    e = StretchEnergy(r0, r, kk, f);
    if (!std::isfinite(e)) {
        e = 0;
        EnergyFault();
    }
}

} // namespace qb
