// Torsion, steric and dipolar, lone-pair and close-contact energies of one atom.
#include "energy/Energy.h"
#include "energy/InteractionQuery.h"
#include "energy/Routes.h"
#include "energy/Terms.h"
#include "energy/TrialFlat.h"

#include "analysis/BondWindows.h"
#include "analysis/Charges.h"
#include "analysis/Connectivity.h"
#include "analysis/DihedralFan.h"
#include "analysis/Measure.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qb {

namespace {

int ChargeFirst() { return EnergySt().KeyFirst != 0 ? EnergySt().KeyFirst : MolRange(1); }

} // namespace

double PairCharge(int atom)
{
    double q = 0;
    AtomCharge(ChargeFirst(), atom, q);
    return q;
}

bool PairChargeRead(int atom, double& q) { return AtomChargeRead(ChargeFirst(), atom, q); }

namespace {


// End factor of the bond from an end atom of a torsion chain.
double EndFactor(int atom, double order)
{
    const int lone = AtomSym(atom) == LonePairSym ? 2 : AtomSym(atom) == LoneElecSym ? 1 : 0;
    return TorsionEndFactor(lone, order);
}

// Bond order of b-c from the work table while it holds both, else from the distance.
int PairOrder(int b, int c)
{
    const int w = EngRow(b);
    if (w != 0) {
        const int n = static_cast<int>(EngTable(w, 0, 1));
        for (int s = 1; s <= n; ++s)
            if (static_cast<int>(EngTable(w, s, 0)) == c)
                return static_cast<int>(EngTable(w, s, 1));
    }
    return BondOrderOf(b, c);
}

double ChargeOf(int atom) { return PairCharge(atom); }

// Partners and partners of partners of an atom, sorted: the pairs the steric and contact terms
// leave out. Kept for the atom whose list was made last.
const std::vector<int>& Exclusions(int atom)
{
    EnergyState& st = EnergySt();
    if (st.Caches().ExclOwner == atom && st.Caches().ExclGen == st.StructGen)
        return st.Caches().Excl;
    st.Caches().Excl.clear();
    for (int s = 1; s <= MaxLig; ++s) {
        const int p = Ligand(atom, s);
        if (p == 0)
            break;
        st.Caches().Excl.push_back(p);
        for (int t = 1; t <= MaxLig; ++t) {
            const int q = Ligand(p, t);
            if (q == 0)
                break;
            st.Caches().Excl.push_back(q);
        }
    }
    std::sort(st.Caches().Excl.begin(), st.Caches().Excl.end());
    st.Caches().ExclOwner = atom;
    st.Caches().ExclGen = st.StructGen;
    return st.Caches().Excl;
}

bool Excluded(int atom, int j)
{
    const std::vector<int>& ex = Exclusions(atom);
    return std::binary_search(ex.begin(), ex.end(), j);
}

// The list of the atom over the current molecule range, made when it belongs to another atom.
const std::vector<int>& ListOf(int atom)
{
    const int saved = NbCutoffAdd;
    NbCutoffAdd = 0;
    int near = 0;
    const EnergyState& st = EnergySt();
    const int first = st.KeyFirst != 0 ? st.KeyFirst : MolRange(1);
    const int last = st.KeyFirst != 0 ? st.KeyFirst + st.KeyCount - 1 : MolRange(2);
    NonBondList(atom, first, last, near);
    NbCutoffAdd = saved;
    return NonBondAtomsList();
}

void AddClash(int atom)
{
    if (NumClash < 1 || !ClashAtoms.InBounds(NumClash)) {
        NumClash = std::max(NumClash, 20);
        ClashAtoms.ReDim(0, NumClash);
    }
    int n = ClashAtoms(NumClash);
    for (int k = 1; k <= n; ++k)
        if (ClashAtoms(k) == atom)
            return;
    if (n + 1 >= NumClash) {
        // Full: the list grows, its count moving to the new last element.
        const int grown = NumClash * 2;
        ClashAtoms.ReDimPreserve(0, grown);
        ClashAtoms(NumClash) = 0;
        NumClash = grown;
    }
    ClashAtoms(n + 1) = atom;
    ClashAtoms(NumClash) = n + 1;
}

} // namespace

namespace {

// The chains a-b-c-d (or a-b-d-dd across an extended pi run) whose torsion the atom a takes over
// its partner b, in the order they are added, with what depends on the bonding alone. A chain
// list ends where the walk stops.
void WalkTorsionChains(int a, int b, double orderAB, std::vector<TorsionChain>& out)
{
    out.clear();
    if (orderAB == 3)
        return;
    const double fa = EndFactor(a, orderAB);
    // What depends on a, b and c alone is read once per c, not once per fourth atom.
    const bool loneA = IsLone(a);
    const int piB = PiStatus(b);
    for (int sc = 1; sc <= MaxLig; ++sc) {
        const int c = Ligand(b, sc);
        if (c == 0)
            break;
        if (c == a)
            continue;
        // The chain reached from b's side: passed over as it is when c moves, whose partner b is.
        if (NoTorsionAcross(c, PartnerCount(c)))
            continue;
        const int oBC = PairOrder(b, c);
        const bool extended = piB + PiStatus(c) >= 5;
        for (int sd = 1; sd <= MaxLig; ++sd) {
            const int d = Ligand(c, sd);
            if (d == 0)
                break;
            if (loneA && IsLone(d))
                break;
            if (d == b || d == a)
                continue;
            int oCD = PairOrder(c, d);
            if (oBC == 3 || oCD == 3)
                break;
            int end = d, dd = 0;
            if (extended) {
                if (fa != 1)
                    break;
                for (int t = 1; t <= 3 && t <= MaxLig; ++t) {
                    const int x = Ligand(d, t);
                    if (x == 0)
                        break;
                    if (x != c) {
                        dd = x;
                        break;
                    }
                }
                // A terminal d has no atom beyond it: there is no dihedral to take.
                if (dd == 0)
                    continue;
                oCD = 1;
                end = dd;
            }
            out.push_back({c, d, end, dd, oBC, extended, fa, EndFactor(d, oCD)});
        }
    }
}

void TorsionOverChains(int a, int b, const std::vector<TorsionChain>& chains, double& et, double& ep)
{
    const double kT = EclipsingK(EngScale), kP = PiTorsionK(EngScale);
    const int measC = static_cast<int>(MeasDetail(3)), measD = static_cast<int>(MeasDetail(4));
    // b-c is measured once for all its fourth atoms (whose chains follow each other), when the
    // first eclipsing term needs it; the plane a-b-c of their dihedrals is worked out once too.
    int measuredC = 0, fanC = 0;
    double rBC = -1;
    std::optional<DihedralFan> fan;
    for (const TorsionChain& t : chains) {
        if (t.c != measuredC) {
            measuredC = t.c;
            rBC = -1;
        }
        if (!t.extended && t.c != fanC) {
            fan.emplace(a, b, t.c);
            fanC = t.c;
        }
        double phi = t.extended ? DihedAngle(a, b, t.d, t.dd) : fan->To(t.d);
        if (phi > 180)
            phi = 360 - phi;
        double ecl = 0, pit = 0;
        if (phi < 90) {
            if (rBC < 0)
                rBC = AtomDist(b, t.c);
            const double rAD = AtomDist(a, t.end);
            if (rBC == 0 || rAD == 0)
                return;
            ecl = EclipsingEnergy(t.fd, t.fa, kT, phi, rAD, rBC);
            et += ecl;
        }
        if (t.oBC == 2) {
            pit = PiTorsionEnergy(t.fd, t.fa, kP, phi, t.extended);
            ep += pit;
        }
        if (t.c == measC && t.d == measD) {
            MeasDetail(5) = phi;
            MeasDetail(6) = ecl;
            MeasDetail(7) = pit;
            MarkMeasDetail();
        }
    }
}

} // namespace

bool NoTorsionAcross(int centre, int partners)
{
    return (PiStatus(centre) == 2 && partners >= 4 && AtomSym(centre).contains(StarStr)) || partners >= 5;
}

void TorsionEnergy(int a, int b, double orderAB, double& et, double& ep)
{
    TorsAtoms(1) = a;
    TorsAtoms(2) = b;
    TorsAtoms(3) = 0;
    TorsAtoms(4) = 0;
    et = ep = 0;
    EnergyState& st = EnergySt();
    // The chains of the atom under trial moves are walked once for all its trials: the bonding
    // cannot change while one atom is tried (a broken partial bond ends the evaluation first).
    if (EngineRoutes().trialPlan && st.Caches().Plan.atom == a && st.Caches().Plan.gen == st.StructGen && st.Caches().Plan.keyGen == st.KeyGen) {
        for (const TrialPlan::Torsions& t : st.Caches().Plan.torsions)
            if (t.b == b && t.orderAB == orderAB) {
                ++st.counters.TrialPlanReuses;
                TorsionOverChains(a, b, t.chains, et, ep);
                return;
            }
        TrialPlan::Torsions& t = st.Caches().Plan.torsions.emplace_back();
        t.b = b;
        t.orderAB = orderAB;
        WalkTorsionChains(a, b, orderAB, t.chains);
        TorsionOverChains(a, b, t.chains, et, ep);
        return;
    }
    std::vector<TorsionChain> chains;
    WalkTorsionChains(a, b, orderAB, chains);
    TorsionOverChains(a, b, chains, et, ep);
}

namespace {

// Every steric/dipolar pair of atom i inside its interaction distance, in list order: f(j, d, steric,
// dipolar).
double EffectiveRadius(int x) { return AtomRad(1, x) * (PiStatus(x) > 1 ? BondLenFac(2) : 1.0); }

double StericSoftening(int i, int j) { return SofteningOfRadius(std::max(AtomRad(1, i), AtomRad(1, j))); }

// Every steric/dipolar pair of atom i inside its interaction distance, in list order: f(j, d, steric,
// dipolar).
} // namespace

double StericPairReach(int i, int j) { return StericReach(EffectiveRadius(i), EffectiveRadius(j)); }

namespace {

template <typename F>
void ForEachStericPair(int i, F&& f)
{
    const std::vector<int>& list = ListOf(i);
    const double kst = StericK(EngScale);
    EnergyState& st = EnergySt();
    if (EngineRoutes().trialPlan && st.Caches().Plan.atom == i && st.Caches().Plan.gen == st.StructGen && st.Caches().Plan.keyGen == st.KeyGen) {
        // The atom under trial moves: the pair constants of its list are worked out once, and a
        // partner's charge the first time the pair is inside its distance (as the plain walk
        // reads it there).
        TrialPlan& plan = st.Caches().Plan;
        if (!plan.stericMade || plan.stericList != list) {
            plan.stericMade = true;
            plan.stericList = list;
            plan.steric.clear();
            plan.qi = ChargeOf(i);
            --st.counters.TrialPlanReuses;
            const double ri = EffectiveRadius(i);
            for (const int j : list)
                if (j != i && !IsLone(j))
                    plan.steric.push_back({.c = StericReach(ri, EffectiveRadius(j)),
                                           .g = StericSoftening(i, j),
                                           .qj = 0,
                                           .j = j,
                                           .near = Excluded(i, j),
                                           .haveQ = false});
        }
        ++st.counters.TrialPlanReuses;
        for (TrialPlan::StericPair& p : plan.steric) {
            const double d = AtomDist(i, p.j);
            if (d >= p.c || d <= 0)
                continue;
            if (!p.haveQ) {
                p.qj = ChargeOf(p.j);
                p.haveQ = true;
            }
            const double steric = StericEnergy(kst, p.c, d, p.g, p.near);
            const double dipolar = DipolarEnergy(kst, plan.qi, p.qj, d);
            f(p.j, d, steric, dipolar);
        }
        return;
    }
    const double qi = ChargeOf(i);
    for (const int j : list) {
        if (j == i || IsLone(j))
            continue;
        const double d = AtomDist(i, j);
        const double c = StericReach(EffectiveRadius(i), EffectiveRadius(j));
        // Coincident atoms have no interaction to give (outside a minimisation, which stops on them).
        if (d >= c || d <= 0)
            continue;
        const bool near = Excluded(i, j);
        const double qj = ChargeOf(j);
        const double g = StericSoftening(i, j);
        const double steric = StericEnergy(kst, c, d, g, near);
        const double dipolar = DipolarEnergy(kst, qi, qj, d);
        f(j, d, steric, dipolar);
    }
}

// Every lone-pair pair of the lone pseudo-atom i, in list order: f(j, d, e, shared part of e).
template <typename F>
void ForEachLonePair(int i, F&& f)
{
    const std::vector<int>& list = ListOf(i);
    const int p = Ligand(i, 1);
    bool plus = false;
    for (long k = PlusAtoms.LBound(1); k <= PlusAtoms.UBound(1) && p != 0; ++k) {
        const int x = PlusAtoms(k, 1);
        if (x == 0)
            break;
        if (x == p)
            plus = true;
    }
    const double kLP = LonePairK(EngScale);
    const double reduced = (PiSymbol(p) == 1 && plus) ? halvex::kLoneReduced * kLP : -1;
    const double qi = ChargeOf(i);
    const bool iLp = AtomSym(i) == LonePairSym;
    for (const int j : list) {
        if (j == i || j == p || j == 0)
            continue;
        const bool lone = IsLone(j);
        // A lone pair stands for its parent: like every bonded pair, it leaves out the atoms
        // within two bonds of the parent and the lone pairs they carry. (Met at full weight with
        // their charges' sign, a nitro oxygen's lone pairs pulled on its own nitrogen by some 75
        // kcal/mol each.) The parent's own other lone pairs keep their weakened weight.
        if (lone ? (Ligand(j, 1) != p && Excluded(p, Ligand(j, 1))) : Excluded(p, j))
            continue;
        const double d = AtomDist(i, j);
        const double c = LonePairReach(AtomRad(1, i), AtomRad(1, j), lone);
        if (d >= c)
            continue;
        double w;
        if (lone)
            w = LigandSlot(j, p) != 0 ? (reduced > 0 ? reduced : halvex::kLoneOwnWeight * kLP) : kLP;
        else
            w = reduced > 0 ? reduced : kLP;
        const double qj = ChargeOf(j);
        double e = LonePairEnergy(w, qi, qj, c, d);
        double shared = 0;
        if (iLp) {
            if (AtomSym(j) == LonePairSym)
                shared = e / 2;
            else if (AtomSym(j) == LoneElecSym)
                shared = e / 8;
        } else if (lone) {
            shared = e / 8;
        } else {
            e = e / 4;
        }
        f(j, d, e, shared);
    }
}

} // namespace

void StericInteract(int atom)
{
    EnergyState& st = EnergySt();
    st.AtStericE = 0;
    if (atom <= 0)
        return;
    double total = 0;
    ForEachStericPair(atom, [&](int j, double, double steric, double dipolar) {
        const double pair = steric + dipolar;
        total += pair;
        if (XferVals(7) == j)
            XferVals(7) = pair;
    });
    st.AtStericE = total;
}

std::vector<InteractionPair> StericPairs(int atom)
{
    std::vector<InteractionPair> out;
    ForEachStericPair(atom, [&](int j, double d, double steric, double dipolar) {
        out.push_back({j, d, steric, dipolar, steric + dipolar, 0});
    });
    return out;
}

void LonePairInteract(int atom)
{
    EnergyState& st = EnergySt();
    st.AtLonePairE = st.AtLpShareE = 0;
    if (atom <= 0)
        return;
    ForEachLonePair(atom, [&](int j, double, double e, double shared) {
        st.AtLpShareE += shared;
        st.AtLonePairE += e;
        if (XferVals(7) == j)
            XferVals(7) = e;
    });
}

std::vector<InteractionPair> LonePairPairs(int atom)
{
    std::vector<InteractionPair> out;
    ForEachLonePair(atom, [&](int j, double d, double e, double shared) { out.push_back({j, d, 0, 0, e, shared}); });
    return out;
}

void CloseContactEnergy(int atom, QString& clash)
{
    EnergyState& st = EnergySt();
    const int a = IsLone(atom) ? Ligand(atom, 1) : atom;
    st.AtContactE = 0;
    clash = NayStr;
    if (a <= 0)
        return;
    const std::vector<int>& list = ListOf(a);
    for (const int j : list) {
        if (j == a || Excluded(a, j))
            continue;
        double m = 0;
        MaxBondDist(a, j, m);
        const double limit = m + VdwBound;
        const double d = AtomDist(a, j);
        // Each partner is judged on its own contact, never on an earlier partner's.
        double e = 0;
        if (d < limit) {
            clash = YeaStr;
            e = ContactEnergy(ContactK, limit, d);
            st.AtContactE += e;
        }
        if (ShowClashes == Yea && e > 0.01) {
            AddClash(a);
            AddClash(j);
        }
    }
}

} // namespace qb
