// Bond distance windows, reference lengths and bond orders. All windows are powers of the step
// factor b over the sum of the two working radii, so each order has a window of equal
// logarithmic width and the windows touch: the short end of order k is the long end of k + 1.
#include "analysis/BondWindows.h"

#include "analysis/Analyse.h"
#include "analysis/Measure.h"
#include "analysis/PiStatus.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "dialogue/NumberHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace qb {

namespace {

// b^k for k = -5..14, the only exponents the windows use.
struct StepPowers {
    std::array<double, 20> p{};
    StepPowers()
    {
        for (int k = -5; k <= 14; ++k)
            p[static_cast<size_t>(k + 5)] = std::pow(BondStepBase, k);
    }
    double operator()(int k) const { return p[static_cast<size_t>(k + 5)]; }
};
const StepPowers BPow;

// Window exponents (long end, short end) of orders 1..5.
constexpr int WinLo[6] = {0, -5, 2, 5, 8, 11};
constexpr int WinHi[6] = {0, 2, 5, 8, 11, 14};

double RadSum(int i, int j) { return AtomRad(1, i) + AtomRad(1, j); }

// An oxygen bonded to nothing but `n` and its own lone pairs and lone electrons.
bool IsTerminalOxygenOf(int o, int n)
{
    if (AtomSym(o) != ElemSymbolO)
        return false;
    bool onN = false;
    for (int s = 1; s <= MaxLig; ++s) {
        const int x = Ligand(o, s);
        if (x == 0)
            break;
        if (x == n)
            onN = true;
        else if (!InSet(AtomSym(x), LoneSyms))
            return false;
    }
    return onN;
}

// The nitrogen of a nitro group (a nitroalkane, nitroarene, nitramine or nitrate ester): three
// partners besides any lone pair or lone electron, two or more of them terminal oxygens. Or of a
// nitroso group (a C-nitroso compound, a nitrosamine or a nitrite ester): two partners, one of
// them a terminal oxygen, whose N=O (1.21-1.24 A) is as long as a nitro group's.
bool IsNitroNitrogen(int n)
{
    if (AtomSym(n) != ElemSymbolN)
        return false;
    int atoms = 0, oxygens = 0;
    for (int s = 1; s <= MaxLig; ++s) {
        const int x = Ligand(n, s);
        if (x == 0)
            break;
        if (InSet(AtomSym(x), LoneSyms))
            continue;
        ++atoms;
        if (IsTerminalOxygenOf(x, n))
            ++oxygens;
    }
    return (atoms == 3 && oxygens >= 2) || (atoms == 2 && oxygens >= 1);
}

// A nitro group's two N-O bonds are one double bond shared by resonance: each is as long as a
// bond of order 1.5 (1.21-1.25 A, just past the long end of the N-O double window), so either
// reads as double from a lower fractional order than another single bond needs. An N-oxide's or
// hydroxylamine's single N-O (1.28 A and longer) stays below it.
constexpr double NitroDoubleFrac = 1.3;

bool IsNitroBond(int i, int j)
{
    return (IsNitroNitrogen(i) && IsTerminalOxygenOf(j, i)) || (IsNitroNitrogen(j) && IsTerminalOxygenOf(i, j));
}

} // namespace

double BondLenFacOf(int piStatus)
{
    return BondLenFac(std::clamp<long>(piStatus, 1, BondLenFac.UBound()));
}

int TypeExponent(int t)
{
    if (t <= LastHeavyType)
        return 8;
    if (t <= LastHLpType)
        return 5;
    if (t <= 64)
        return 2;
    if (t <= 100)
        return 14;
    return 0;
}

void MinBondDist(int i, int j, double& dmin)
{
    dmin = BPow(TypeExponent(AtomType(i))) * AtomRad(1, i) + BPow(TypeExponent(AtomType(j))) * AtomRad(1, j) -
           0.0001;
}

void MaxBondDist(int i, int j, double& dmax)
{
    if (dmax == 10.0) {
        // A lone pair's reach follows the atom that carries it.
        for (const int a : {i, j})
            if (InSet(AtomSym(a), LoneSyms))
                AtomRad(1, a) = 0.33 * AtomRad(1, Ligand(a, 1));
    }
    dmax = (1.0 + CovRadAdj) * RadSum(i, j) + 0.0001;
    if (DelocDetect == DelocMode::Yea)
        dmax = dmax * (1.0 + BondTol);
}

void BondOrdBounds(int k, int i, int j, double& dlong, double& dshort)
{
    const int lo = (k >= 1 && k <= 5) ? WinLo[k] : 0;
    const int hi = (k >= 1 && k <= 5) ? WinHi[k] : 0;
    const double s = RadSum(i, j);
    dlong = BPow(lo) * s;
    dshort = BPow(hi) * s;
}

void RefBondLen(int i, int j, const QString& code, double& len)
{
    int mode = static_cast<int>(len);
    len = 0.0;
    if (i * j == 0)
        return;
    if (InSet(AtomSym(i), LoneSyms) && InSet(AtomSym(j), LoneSyms))
        return;
    if (!QStringLiteral("1t2#3#4#5").contains(code))
        return;
    int n = 0;
    for (const QChar ch : code) {
        if (!ch.isDigit())
            break;
        n = n * 10 + ch.digitValue();
    }
    const int p = PiStatus(i) * PiStatus(j);
    if (p == 0)
        mode = -1;
    for (int a : {i, j})
        if (AtomRad(1, a) == 0.0)
            SetAtomParams(a);
    const double ri = AtomRad(1, i), rj = AtomRad(1, j), s = ri + rj;
    if (code.size() > 1) {
        if (code == QStringLiteral("1t"))
            len = s * BondLenFac(6);
        else if (code == QStringLiteral("2#"))
            len = s * BondLenFac(7);
        else if (code == QStringLiteral("3#"))
            len = s * BondLenFac(8);
        else if (code == QStringLiteral("4#"))
            len = s * BondLenFac(4);
        return;
    }
    if (n < 1 || n > 5)
        return;
    if (mode == -1) {
        len = s * BondLenFac(n);
        return;
    }
    if (n == 1) {
        len = PiLen(PiStatus(i)) * ri + PiLen(PiStatus(j)) * rj;
        return;
    }
    len = s * BondLenFac(n);
    if (p == 6) {
        // Multiple bond between a trigonal and a digonal atom: the digonal end is shorter.
        if (PiStatus(i) != 3)
            len = ri * BondLenFacOf(PiStatus(i)) + rj * BondLenFac(9);
        else
            len = ri * BondLenFac(9) + rj * BondLenFacOf(PiStatus(j));
    }
}

double PlainRefBondLen(int i, int j, const QString& code)
{
    double len = -1.0;
    RefBondLen(i, j, code, len);
    return len;
}

void BondOrdFromDist(int i, int j, double& d, double& reflen, double& frac, int& order)
{
    order = 0;
    frac = 0.0;
    MeasDetail(0) = 0.0;
    if (i == j)
        return;
    AtomDist(i, j, d);
    double dmin = 0;
    MinBondDist(i, j, dmin);
    if (d <= dmin) {
        order = -1;
        return;
    }
    double dmax = 0;
    MaxBondDist(i, j, dmax);
    if (d >= dmax)
        return;

    const double s = RadSum(i, j);
    const double long1 = BPow(WinLo[1]) * s;
    if (d <= long1) {
        order = 6;
        for (int k = 1; k <= 5; ++k) {
            if (d >= BPow(WinHi[k]) * s) {
                order = k;
                break;
            }
        }
    }
    bool raised = false;
    if (order == 0 && (d - long1) / d <= BondTol) {
        order = 1;
        raised = true;
    }
    if (order == 0 || order == 6) {
        reflen = PlainRefBondLen(i, j, QStringLiteral("1"));
        return;
    }
    const QString code = LngStr(order);
    double ratio = 0.0;
    if (order <= 3) {
        const double ref0 = PlainRefBondLen(i, j, code);
        if (ref0 == 0.0) {
            order = 0;
            return;
        }
        ratio = d / ref0;
    }

    double dlong = 0, dshort = 0;
    BondOrdBounds(order, i, j, dlong, dshort);
    double r = 0;
    double prevR = -1.0;
    for (int pass = 0; pass < 2; ++pass) {
        double rr = (pass == 0) ? -1.0 : -2.0;
        RefBondLen(i, j, code, rr);
        if (pass == 1 && rr == prevR)
            break;
        r = rr;
        prevR = rr;
        reflen = r;
        if (r == 0.0) {
            frac = 0.0;
            return;
        }
        double den;
        if (d >= r)
            den = (order == 1) ? (dlong - r) : 2.0 * (dlong - r);
        else
            den = 2.0 * (r - dshort);
        double f = (den != 0.0) ? std::fabs(order - (d - r) / den) : static_cast<double>(order);
        RoundTo(f, 3);
        frac = f;
        if (pass == 0) {
            MeasDetail(0) = f;
            MarkMeasDetail();
        }
    }
    if (raised)
        return;
    // Judged by the plain reference (MeasDetail(0)), so the reading does not turn with the pi
    // statuses it decides.
    if (order == 1 && MeasDetail(0) >= NitroDoubleFrac && IsNitroBond(i, j)) {
        order = 2;
        return;
    }
    if (order == 1 && frac >= 1.45) {
        double t = (1.0 + BondTol) * frac;
        RoundTo(t, 2);
        if (t >= 1.5) {
            order = 2;
            return;
        }
    }
    if (DelocDetect == DelocMode::Nay)
        return;
    if (d >= r)
        return;
    if ((d - dshort) / d <= BondTol) {
        ++order;
        return;
    }
    if (DelocDetect == DelocMode::Auto && BondTolState != 2) {
        const double q = dshort / r;
        const double f = BondRaiseFrac + BondRaiseAdj;
        if (q <= ratio && ratio <= q + f * (1.0 - q)) {
            ++order;
            BondTolState = 1;
        }
    }
}

int BondOrderOf(int i, int j)
{
    double d = 0, r = 0, f = 0;
    int o = 0;
    BondOrdFromDist(i, j, d, r, f, o);
    return o;
}

void MetalRadAdj()
{
    // Every metal is listed: the list is sized from the structure, never cut at a fixed count.
    std::vector<int> list;
    for (int a = 1; a <= NumAtoms; ++a)
        if (AtomType(a) >= FirstMetalType)
            list.push_back(a);
    if (list.empty()) {
        RadAdj.ReDim(0, 1, 0, 2);
        return;
    }
    list.push_back(0);
    const int n = static_cast<int>(list.size());
    RadAdj.ReDim(0, n, 0, 2);

    const auto fracSum = [](int a) {
        int bonds = 0, weak = 0, intSum = 0;
        double f = 0;
        AtomValence(a, bonds, f, weak, intSum);
        return f;
    };
    const auto bonded = [](int p, int q) {
        for (int s = 1; s <= MaxLig; ++s) {
            const int l = Ligand(p, s);
            if (l == 0)
                return false;
            if (l == q)
                return true;
        }
        return false;
    };

    double r0 = 0.0;
    int sum = 0;
    const int rows = ElemData.size() ? static_cast<int>(ElemData(0, 0)) : 0;
    for (int k = 1; k <= n; ++k) {
        const int m = list[static_cast<size_t>(k - 1)];
        if (m != 0) {
            for (int row = 1; row <= rows; ++row) {
                if (ElemSym(row) == AtomSym(m)) {
                    r0 = ElemData(1, row);
                    break;
                }
            }
            // Like metals bonded to each other with different valence sums: the one with the
            // smaller sum loses its scaled radius and is set up afresh.
            for (int qk = k + 1; qk < n; ++qk) {
                const int q = list[static_cast<size_t>(qk - 1)];
                if (AtomSym(q) != AtomSym(m) || !bonded(m, q))
                    continue;
                const double fm = fracSum(m), fq = fracSum(q);
                if (fm == fq)
                    continue;
                int x = (fm < fq) ? m : q;
                AtomRad(1, x) = 0.0;
                AtomRad(2, x) = RadFacMetal;
                SetAtomParams(x);
            }
        }
        int steps = 0;
        if (m != 0) {
            const double r = AtomRad(1, m), f = AtomRad(2, m);
            // No element radius known (r0 0) means no step count, never a log of zero.
            if (r != 0.0 && r0 > 0.0 && r != r0 && f != 1.0 && f > 0.0)
                steps = std::abs(static_cast<int>(std::nearbyint(std::log(r / r0) / std::log(f))));
        }
        RadAdj(k, 1) = m;
        RadAdj(k, 2) = steps;
        sum += steps;
    }
    RadAdj(0, 1) = n;
    RadAdj(0, 0) = 1;
    RadAdj(0, 2) = sum;
}

double PiLen(int status)
{
    // The pi status can reach the bond order (4 to 6); the table has entries 1..5 only.
    return PiLenFac(std::clamp<long>(status, 1, PiLenFac.UBound()));
}

} // namespace qb
