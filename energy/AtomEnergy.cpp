// The per-atom evaluation: an optional trial move of one atom (with its terminal atoms or its
// group), then every term that involves it, each counted in full.
#include "energy/Energy.h"

#include "analysis/Connectivity.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "model/Globals.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

bool IsTerminal(int atom)
{
    const QString& s = AtomSym(atom);
    return s == ElemSymbolH || s == QLatin1String("D") || s == LonePairSym || s == LoneElecSym;
}

bool IsLone(int atom) { return AtomSym(atom) == LonePairSym || AtomSym(atom) == LoneElecSym; }

struct Shift {
    double dx = 0, dy = 0, dz = 0;
};

Shift Direction(const QString& axis, double step)
{
    const double d3 = step / Sqrt3, d2 = step / Sqrt2;
    static const struct {
        const char* code;
        int x, y, z, kind; // kind 1 axis, 2 plane diagonal, 3 space diagonal
    } table[] = {{"X", 1, 0, 0, 1},   {"Y", 0, 1, 0, 1},   {"Z", 0, 0, 1, 1},   {"XYZ", 1, 1, 1, 3}, {"XYz", 1, 1, -1, 3},
                 {"XyZ", 1, -1, 1, 3}, {"xYZ", -1, 1, 1, 3}, {"XY", 1, 1, 0, 2},  {"xY", -1, 1, 0, 2}, {"YZ", 0, 1, 1, 2},
                 {"yZ", 0, -1, 1, 2}, {"XZ", 1, 0, 1, 2},  {"xZ", -1, 0, 1, 2}};
    for (const auto& t : table) {
        if (axis != QLatin1String(t.code))
            continue;
        const double s = t.kind == 1 ? step : t.kind == 2 ? d2 : d3;
        return {t.x * s, t.y * s, t.z * s};
    }
    return {};
}

void MoveBy(int atom, const Shift& m)
{
    AtomX(atom) += m.dx;
    AtomY(atom) += m.dy;
    AtomZ(atom) += m.dz;
}

void MoveTerminals(int atom, const Shift& m)
{
    for (int s = 1; s <= MaxLig; ++s) {
        const int p = Ligand(atom, s);
        if (p == 0)
            break;
        if (IsTerminal(p))
            MoveBy(p, m);
    }
}

// Level 3: the rest of an aromatic ring of the atom, or its multiply bonded partners, each with
// its terminal atoms.
void MoveGroup(int w, int a, const Shift& m)
{
    if (AromRingSize(a) >= 1 && PiStatus(a) >= 2 && AromIdx.size() > 0) {
        long at = -1;
        for (long k = AromIdx.LBound(); k <= AromIdx.UBound(); ++k)
            if (AromIdx(k) == a) {
                at = k;
                break;
            }
        if (at < 0)
            return;
        long marker = -1;
        for (long k = at - 1; k >= AromIdx.LBound(); --k)
            if (AromIdx(k) < 0) {
                marker = k;
                break;
            }
        if (marker < 0)
            return;
        const int size = -AromIdx(marker);
        for (long k = marker + 1; k <= marker + size && k <= AromIdx.UBound(); ++k) {
            const int r = AromIdx(k);
            if (r <= 0 || r == a)
                continue;
            MoveBy(r, m);
            MoveTerminals(r, m);
        }
        return;
    }
    if (PiStatus(a) >= 2) {
        const int n = static_cast<int>(EngTable(w, 0, 1));
        for (int s = 1; s <= n; ++s) {
            const int p = static_cast<int>(EngTable(w, s, 0));
            if (p != 0 && EngTable(w, s, 1) > 1) {
                MoveBy(p, m);
                MoveTerminals(p, m);
            }
        }
    }
}

void Record(int base, int k, double value, double energy)
{
    if (k < 1 || k > 4 || CurCmd != QLatin1String("MINAM"))
        return;
    AtomEngDetail(base + 2 * k - 1) = value;
    AtomEngDetail(base + 2 * k) = energy;
}

} // namespace

void AtomMoveEnergy(int w, double step, const QString& axis, int level, double& e)
{
    EnergyState& st = EnergySt();
    int reset = 0;
    ResetEnergyTerms(reset);
    st.TsBondBroken = 0;
    e = 0;
    if (EngTableReady != 1 || !EngTable.InBounds(w, 0, 4))
        return;
    const int a = static_cast<int>(EngTable(w, 0, 0));
    const int n = static_cast<int>(EngTable(w, 0, 1));
    if (AtomNbrCache.UBound() < MaxLig)
        AtomNbrCache.ReDim(0, MaxLig);
    if (AtomNbrCache(0) != a) {
        AtomNbrCache(0) = a;
        for (int k = 1; k <= n; ++k)
            AtomNbrCache(k) = PartnerCount(static_cast<int>(EngTable(w, k, 0)));
    }

    if (step != 0) {
        const Shift m = Direction(axis, step);
        MoveBy(a, m);
        if (level >= 2 && AtomType(a) <= LastHLpType)
            MoveTerminals(a, m);
        if (level == 3 && st.MinModeCode != QLatin1String("N") && AtomType(a) <= LastHLpType)
            MoveGroup(w, a, m);
    }

    int near = 0;
    NonBondList(a, st.KeyFirst, st.KeyFirst + st.KeyCount - 1, near);

    for (int k = 1; k <= n; ++k) {
        double r = 0, eb = 0;
        BondEnergy(w, k, r, eb);
        if (st.TsBondBroken == 1) {
            // The bonding has been made again: nothing kept from the old bonding may serve.
            st.Plan = TrialPlan();
            SetCtlText(IOCtl::Label2, QStringLiteral("Transition State bond broken"));
            e = 0;
            return;
        }
        EngTable(w, k, 2) = r;
        const int p = static_cast<int>(EngTable(w, k, 0));
        const int pw = EngRow(p);
        if (pw != 0)
            for (int s = 1; s <= MaxLig; ++s)
                if (static_cast<int>(EngTable(pw, s, 0)) == a) {
                    EngTable(pw, s, 2) = r;
                    break;
                }
        st.AtBondE += eb;
        Record(0, k, r, eb);
    }

    double S = 0;
    int angles = 0;
    if (!IsTerminal(a)) {
        for (int k = 1; k <= n; ++k)
            for (int m = k + 1; m <= n; ++m) {
                double ang = 0, ea = 0;
                int want = 1, slot = 1;
                BondAngleCalc(k, w, m, ang, want, ea, slot);
                st.AtAngleE += ea;
                S += ang;
                Record(8, ++angles, ang, ea);
            }
    }
    // Out-of-plane strain needs a plane: three partners. A trigonal atom read without its lone pair
    // has two, and its one angle against 360 degrees would pass for a bent-out centre.
    st.AtOopE = (PiStatus(a) == 2 && n == 3) ? EngScale * (360 - S) * (360 - S) : 0.0;

    int ends = 0;
    for (int k = 1; k <= n; ++k) {
        const int b = static_cast<int>(EngTable(w, k, 0));
        const int nb = AtomNbrCache(k);
        if ((PiStatus(b) == 2 && nb >= 4 && AtomSym(b).contains(StarStr)) || nb >= 5)
            continue;
        double S2 = 0;
        const int pb = PiStatus(b);
        if (pb == 1 || pb == 2) {
            double et = 0, ep = 0;
            TorsionEnergy(a, b, EngTable(w, k, 1), et, ep);
            st.AtTorsionE += et;
            if (pb == 2) {
                st.AtPiTorsionE += ep;
                for (int s = 1; s <= nb; ++s)
                    for (int t = s + 1; t <= nb; ++t) {
                        const int x = Ligand(b, s), y = Ligand(b, t);
                        if (x != a && y != a)
                            S2 += BondAngle(x, b, y);
                    }
            }
        }
        for (int s = 1; s <= nb; ++s) {
            const int x = Ligand(b, s);
            if (x == a)
                continue;
            double ang = 0, ee = 0;
            int want = 1, slot = 0;
            BondAngleCalc(x, b, a, ang, want, ee, slot);
            st.AtEndAngleE += ee;
            if (pb == 2)
                S2 += ang;
            Record(16, ++ends, ang, ee);
        }
        if (pb == 2 && nb >= 3)
            st.AtOopE += EngScale * (360 - S2) * (360 - S2);
    }

    st.AtStericE = st.AtLonePairE = st.AtLpShareE = 0;
    if (IsLone(a))
        LonePairInteract(a);
    else
        StericInteract(a);
    st.AtContactE = 0;
    if (near == 1) {
        QString clash;
        CloseContactEnergy(a, clash);
    }
    e = st.AtAngleE + st.AtBondE + st.AtEndAngleE + st.AtStericE + st.AtLonePairE + st.AtOopE + st.AtTorsionE +
        st.AtPiTorsionE + st.AtContactE;
    if (!std::isfinite(e)) {
        e = 0;
        EnergyFault();
    }
    EngTable(w, 0, 4) = e;
}

} // namespace qb
