// The flat trials. Every expression below is the one the terms' own code evaluates (the bond
// term, the angle term with its memo, the torsion over the plan's chains with the dihedral fan,
// the steric pairs of the plan), written over local numbers and one x, y, z array: the distance
// of i and j is sqrt(dx^2 + dy^2 + dz^2) x UnitToAng in either order (a difference and its
// negation square to the same bits), and each sum is added in the order the plain route adds it.
#include "energy/TrialFlat.h"
#include "energy/AngleArith.h"
#include "energy/Energy.h"

#include "analysis/AnalysisState.h"
#include "analysis/Connectivity.h"
#include "analysis/PartialBonds.h"
#include "energy/ForceField.h"
#include "energy/Routes.h"
#include "energy/RunObserver.h"
#include "energy/Terms.h"
#include "model/Globals.h"
#include "model/RoundedAngle.h"
#include "model/SameBits.h"
#include "model/VectorLanes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace qb {

namespace {

// The local number of an atom in tables being made, given it at its first meeting. The plan keeps
// the numbers given by atom (see TrialPlan::localOf), so a meeting again looks up no list.
int LocalOf(FlatTrial& f, int atom)
{
    std::vector<int>& given = EnergySt().Caches().Plan.localOf;
    if (atom >= 0) {
        const auto i = static_cast<std::size_t>(atom);
        if (i >= given.size())
            given.resize(i + 1, 0);
        if (given[i] != 0)
            return given[i] - 1;
        given[i] = static_cast<int>(f.atoms.size()) + 1;
    } else {
        for (std::size_t k = 0; k < f.atoms.size(); ++k)
            if (f.atoms[k] == atom)
                return static_cast<int>(k);
    }
    f.atoms.push_back(atom);
    f.xyz.insert(f.xyz.end(), {AtomX(atom), AtomY(atom), AtomZ(atom)});
    return static_cast<int>(f.atoms.size() - 1);
}

// The coordinates of one trial, read from the local array.
struct Coords {
    const double* p;
    double unit;
    [[gnu::always_inline]] double Dist(int i, int j) const
    {
        const double* a = p + 3 * i;
        const double* b = p + 3 * j;
        const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz) * unit;
    }
};

// The distances from the atom (local 0 of xyz) of W partners at (x, y, z), as Coords::Dist takes
// them, into d: each lane runs its subtractions, squares, sums, square root and product in its
// order, so each gives Dist's bits. zero gathers the lanes at no distance.
template <int W>
[[gnu::always_inline]] inline void DistancesInLanes(const double* xyz, const typename lanes::Of<W>::V& x,
                                                    const typename lanes::Of<W>::V& y,
                                                    const typename lanes::Of<W>::V& z, double unit, double* d,
                                                    typename lanes::Of<W>::M& zero)
{
    using V = typename lanes::Of<W>::V;
    using M = typename lanes::Of<W>::M;
    const V dx = (V{} + xyz[0]) - x, dy = (V{} + xyz[1]) - y, dz = (V{} + xyz[2]) - z;
    V r;
    lanes::Sqrt<W>(dx * dx + dy * dy + dz * dz, r);
    r *= unit;
    std::memcpy(d, &r, sizeof r);
    zero |= static_cast<M>(r == 0.0);
}

// Whether any lane of m is set.
template <int W>
[[gnu::always_inline]] inline bool AnyLane(const typename lanes::Of<W>::M& m)
{
    bool any = false;
    for (int i = 0; i < W; ++i)
        any = any || m[i] != 0;
    return any;
}

// The distances from the atom of the steric partners whose places the tables keep axis by axis,
// W at a time. A partner that is no number in the tables' axes gives no number. true: one of them
// is at no distance.
template <int W>
[[gnu::always_inline]] inline bool StericDistancesBy(const FlatTrial& f, const double* xyz, double unit, double* d)
{
    using V = typename lanes::Of<W>::V;
    typename lanes::Of<W>::M zero{};
    for (std::size_t k = 0; k < f.stericX.size(); k += W) {
        V x, y, z;
        std::memcpy(&x, f.stericX.data() + k, sizeof x);
        std::memcpy(&y, f.stericY.data() + k, sizeof y);
        std::memcpy(&z, f.stericZ.data() + k, sizeof z);
        DistancesInLanes<W>(xyz, x, y, z, unit, d + k, zero);
    }
    return AnyLane<W>(zero);
}

bool StericDistancesByTwo(const FlatTrial& f, const double* xyz, double unit, double* d)
{
    return StericDistancesBy<2>(f, xyz, unit, d);
}

[[gnu::target("avx")]] bool StericDistancesByFour(const FlatTrial& f, const double* xyz, double unit, double* d)
{
    return StericDistancesBy<4>(f, xyz, unit, d);
}

// The distances of every steric partner from the atom as Coords::Dist takes them from the scoring's
// own places (xyz, local numbers), W at a time: where a scoring moves most of its partners (a whole
// evaluation moves them all) no place is kept axis by axis, and each lane gathers its partner's.
// The partners past the last whole W are measured alone. true: one of them is at no distance.
template <int W>
[[gnu::always_inline]] inline bool StericDistancesOfAllBy(const FlatTrial& f, const double* xyz, double unit, double* d)
{
    using V = typename lanes::Of<W>::V;
    const int* local = f.stericLocal.data();
    const std::size_t n = f.stericLocal.size(), whole = n / W * W;
    typename lanes::Of<W>::M zero{};
    for (std::size_t k = 0; k < whole; k += W) {
        V x, y, z;
        for (int i = 0; i < W; ++i) {
            const double* p = xyz + 3 * static_cast<std::size_t>(local[k + static_cast<std::size_t>(i)]);
            x[i] = p[0];
            y[i] = p[1];
            z[i] = p[2];
        }
        DistancesInLanes<W>(xyz, x, y, z, unit, d + k, zero);
    }
    bool any = AnyLane<W>(zero);
    const Coords at{xyz, unit};
    for (std::size_t k = whole; k < n; ++k) {
        d[k] = at.Dist(0, local[k]);
        any = any || d[k] == 0;
    }
    return any;
}

bool StericDistancesOfAllByTwo(const FlatTrial& f, const double* xyz, double unit, double* d)
{
    return StericDistancesOfAllBy<2>(f, xyz, unit, d);
}

[[gnu::target("avx")]] bool StericDistancesOfAllByFour(const FlatTrial& f, const double* xyz, double unit, double* d)
{
    return StericDistancesOfAllBy<4>(f, xyz, unit, d);
}

// The dihedral fan of the analysis over local numbers: the same vectors, the same order.
struct Fan {
    double p2[3] = {}, v[3] = {}, n[3] = {}, nn = 0;
    Fan() = default;
    [[gnu::always_inline]] Fan(const double* xyz, int l1, int l2, int l3)
    {
        const double* a1 = xyz + 3 * l1;
        const double* a2 = xyz + 3 * l2;
        const double* a3 = xyz + 3 * l3;
        p2[0] = a2[0], p2[1] = a2[1], p2[2] = a2[2];
        const double u[3] = {a1[0] - p2[0], a1[1] - p2[1], a1[2] - p2[2]};
        v[0] = a3[0] - p2[0], v[1] = a3[1] - p2[1], v[2] = a3[2] - p2[2];
        n[0] = u[1] * v[2] - u[2] * v[1];
        n[1] = u[2] * v[0] - u[0] * v[2];
        n[2] = u[0] * v[1] - u[1] * v[0];
        nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    }
    // The normal W of the plane through the fourth atom and its square.
    void Normal(const double* xyz, int l4, double* W, double& WW) const
    {
        const double* a4 = xyz + 3 * l4;
        const double w[3] = {a4[0] - p2[0], a4[1] - p2[1], a4[2] - p2[2]};
        W[0] = w[1] * v[2] - w[2] * v[1];
        W[1] = w[2] * v[0] - w[0] * v[2];
        W[2] = w[0] * v[1] - w[1] * v[0];
        WW = W[0] * W[0] + W[1] * W[1] + W[2] * W[2];
    }
    // The cosine of the dihedral: of the angle between the normals (past 1 where they are too
    // short to give one).
    double CosToNormal(const double* W, double WW) const
    {
        const double dot = n[0] * W[0] + n[1] * W[1] + n[2] * W[2];
        const double norm = std::sqrt(nn * WW);
        return (norm >= TolE8) ? dot / norm : 1.000001;
    }
    double CosTo(const double* xyz, int l4) const
    {
        double W[3], WW;
        Normal(xyz, l4, W, WW);
        return CosToNormal(W, WW);
    }
};

// The cosine of chain t's dihedral over the partner b (local lb), the fan over b and t's c kept in
// fan while the chains of one c follow one another.
[[gnu::always_inline]] inline double ChainCos(const double* xyz, int lb, const FlatTrial::Chain& t, Fan& fan, int& fanC)
{
    if (!t.extended && t.c != fanC) {
        fan = Fan(xyz, 0, lb, t.lc);
        fanC = t.c;
    }
    return t.extended ? Fan(xyz, 0, lb, t.ld).CosTo(xyz, t.ldd) : t.fixedW ? fan.CosToNormal(t.W, t.WW) : fan.CosTo(xyz, t.ld);
}

bool PartialBondsInUse()
{
    for (int list = 1; list <= 3; ++list)
        if (TSBond.size() > 0 && TSBond.InBounds(list, 0, 0) && TSBond(list, 0, 0) != 0)
            return true;
    return false;
}

bool KeptListOf(const EnergyState& st, int a)
{
    return st.NbOwner == a && NonBondAtoms.InBounds(0) && NonBondAtoms(0) == a && st.NbFirst == st.KeyFirst &&
           st.NbLast == st.KeyFirst + st.KeyCount - 1;
}

bool KeptListOf(int a) { return KeptListOf(EnergySt(), a); }

// The plan's chains of a over b with the bond order a-b, or null when the plain evaluation made none.
const TrialPlan::Torsions* PlannedChains(const TrialPlan& plan, int b, double orderAB)
{
    for (const TrialPlan::Torsions& t : plan.torsions)
        if (t.b == b && t.orderAB == orderAB)
            return &t;
    return nullptr;
}

// The memo slot of the angle end1-centre-end2 (see AngleSlotOfPlaces).
int AngleSlot(int centre, int end1, int end2)
{
    int place1 = -1, place2 = -1;
    for (int s = 1; s <= std::min(MaxLig, 4); ++s) {
        const int x = Ligand(centre, s);
        place1 = x == end1 ? s - 1 : place1;
        place2 = x == end2 ? s - 1 : place2;
    }
    return AngleSlotOfPlaces(centre, place1, place2);
}

bool Make(FlatTrial& f, int w, int a, int n, const std::vector<int>& moved, bool everyAtom)
{
    EnergyState& st = EnergySt();
    const TrialPlan& plan = st.Caches().Plan;
    if (IsLone(a) || KeepsRecords() || ShowClashes == Yea || PartialBondsInUse() ||
        !EngineRoutes().trialPlan || !KeptListOf(a) || !plan.stericMade || plan.stericList != st.NbList)
        return false;
    f.atoms.clear();
    f.xyz.clear();
    LocalOf(f, a);
    for (const int x : moved)
        f.moved.push_back(LocalOf(f, x));
    for (int k = 1; k <= n; ++k) {
        const int b = static_cast<int>(EngTable(w, k, 0));
        const int o = static_cast<int>(EngTable(w, k, 1));
        const double r0 = EngTable(w, k, 3), kc = EngTable(w, k, 4);
        if (b == a || b <= 0 || !(r0 > 0) || !std::isfinite(r0) || !std::isfinite(kc))
            return false;
        FlatTrial::Bond bond;
        bond.l = LocalOf(f, b);
        bond.r0 = r0;
        bond.kk = AnnealedStretch(kc);
        bond.f = BondValenceFactor(a, b, o);
        bond.pw = EngRow(b);
        if (bond.pw != 0)
            for (int s = 1; s <= MaxLig; ++s)
                if (static_cast<int>(EngTable(bond.pw, s, 0)) == a) {
                    bond.ps = s;
                    break;
                }
        f.bonds.push_back(bond);
    }
    f.terminal = IsTerminal(a);
    f.ringTable = static_cast<int>(EngTable(w, 0, 3));
    f.piA = PiStatus(a);
    if (!f.terminal)
        for (int k = 1; k <= n; ++k)
            for (int m = k + 1; m <= n; ++m) {
                FlatTrial::Angle g;
                g.k = k - 1;
                g.m = m - 1;
                g.a1 = static_cast<int>(EngTable(w, k, 0));
                g.a2 = static_cast<int>(EngTable(w, m, 0));
                g.table = BendSetupOf(g.a1, a, g.a2, f.ringTable);
                g.slot = AngleSlot(a, g.a1, g.a2);
                f.angles.push_back(g);
            }
    for (int k = 1; k <= n; ++k) {
        FlatTrial::Partner p;
        p.b = static_cast<int>(EngTable(w, k, 0));
        p.lb = f.bonds[static_cast<std::size_t>(k - 1)].l;
        p.nb = PartnerCount(p.b);
        p.pb = PiStatus(p.b);
        p.skip = NoTorsionAcross(p.b, p.nb);
        p.chain0 = p.chain1 = f.chains.size();
        p.side0 = p.side1 = f.sides.size();
        p.end0 = p.end1 = f.ends.size();
        if (!p.skip) {
            if (p.pb == 1 || p.pb == 2) {
                const TrialPlan::Torsions* t = PlannedChains(plan, p.b, EngTable(w, k, 1));
                if (t == nullptr)
                    return false;
                for (const TorsionChain& c : t->chains) {
                    FlatTrial::Chain fc;
                    fc.c = c.c;
                    fc.lc = LocalOf(f, c.c);
                    fc.ld = LocalOf(f, c.d);
                    fc.lend = LocalOf(f, c.end);
                    fc.ldd = c.extended ? LocalOf(f, c.dd) : 0;
                    fc.oBC = c.oBC;
                    fc.extended = c.extended;
                    fc.fa = c.fa;
                    fc.fd = c.fd;
                    f.chains.push_back(fc);
                }
                if (p.pb == 2)
                    for (int s = 1; s <= p.nb; ++s)
                        for (int t2 = s + 1; t2 <= p.nb; ++t2) {
                            const int x = Ligand(p.b, s), y = Ligand(p.b, t2);
                            if (x != a && y != a)
                                f.sides.push_back({LocalOf(f, x), LocalOf(f, y)});
                        }
            }
            for (int s = 1; s <= p.nb; ++s) {
                const int x = Ligand(p.b, s);
                if (x == a)
                    continue;
                f.ends.push_back(
                    {.lx = LocalOf(f, x), .setup = BendSetupOf(x, p.b, a, -1), .slot = AngleSlot(p.b, x, a)});
            }
        }
        p.chain1 = f.chains.size();
        p.side1 = f.sides.size();
        p.end1 = f.ends.size();
        f.partners.push_back(p);
    }
    for (const TrialPlan::StericPair& p : plan.steric)
        f.stericLocal.push_back(LocalOf(f, p.j));
    if (everyAtom) {
        f.moved.resize(f.atoms.size());
        for (std::size_t k = 0; k < f.moved.size(); ++k)
            f.moved[k] = static_cast<int>(k);
    }
    // What no trial moves is measured now.
    std::vector<bool> still(f.atoms.size(), !everyAtom);
    for (const int l : f.moved)
        still[static_cast<std::size_t>(l)] = false;
    const Coords at{f.xyz.data(), UnitToAng};
    for (const FlatTrial::Partner& p : f.partners) {
        const bool bStill = still[static_cast<std::size_t>(p.lb)];
        for (std::size_t c = p.chain0; c < p.chain1; ++c) {
            FlatTrial::Chain& t = f.chains[c];
            if (bStill && still[static_cast<std::size_t>(t.lc)])
                t.rBC = at.Dist(p.lb, t.lc);
            if (!t.extended && bStill && still[static_cast<std::size_t>(t.lc)] && still[static_cast<std::size_t>(t.ld)]) {
                // The fan's vectors from b: the moved atom's own plays no part in this normal.
                const Fan fan(f.xyz.data(), p.lb, p.lb, t.lc);
                fan.Normal(f.xyz.data(), t.ld, t.W, t.WW);
                t.fixedW = true;
            }
        }
        for (std::size_t e = p.end0; e < p.end1; ++e)
            if (bStill && still[static_cast<std::size_t>(f.ends[e].lx)])
                f.ends[e].r1 = at.Dist(f.ends[e].lx, p.lb);
    }
    f.bondR.assign(f.bonds.size(), 0.0);
    f.stericD.assign(f.stericLocal.size(), 0.0);
    f.upsets = st.EvalUpsets;
    f.list = st.NbListsMade;
    return true;
}

void TableBounds(long* out)
{
    for (int d = 1; d <= 3; ++d) {
        out[2 * d - 2] = EngTable.LBound(d);
        out[2 * d - 1] = EngTable.UBound(d);
    }
}

// What the tables leave for the first trial: the side facing each centre angle whose ends no trial
// moves, and the place of each chain's far end among the steric partners.
void Prepare(FlatTrial& f)
{
    std::vector<char> moves(f.atoms.size(), 0);
    for (const int l : f.moved)
        moves[static_cast<std::size_t>(l)] = 1;
    const Coords at{f.xyz.data(), UnitToAng};
    for (FlatTrial::Angle& g : f.angles) {
        const int l1 = f.bonds[static_cast<std::size_t>(g.k)].l, l2 = f.bonds[static_cast<std::size_t>(g.m)].l;
        if (moves[static_cast<std::size_t>(l1)] == 0 && moves[static_cast<std::size_t>(l2)] == 0)
            g.d = at.Dist(l1, l2);
    }
    const auto stericOf = [&](int l) {
        const auto it = std::ranges::find(f.stericLocal, l);
        return it == f.stericLocal.end() ? -1 : static_cast<int>(it - f.stericLocal.begin());
    };
    for (FlatTrial::Chain& t : f.chains)
        t.endSteric = stericOf(t.lend);
    f.shared = 0;
    if (EngineRoutes().sharedLengths) {
        for (FlatTrial::Bond& b : f.bonds)
            f.shared += (b.steric = stericOf(b.l)) >= 0 ? 1 : 0;
        for (FlatTrial::End& en : f.ends)
            f.shared += (en.steric = stericOf(en.lx)) >= 0 ? 1 : 0;
    }
    f.stericLanes = 0;
    f.stericMoved.clear();
    for (std::size_t k = 0; k < f.stericLocal.size(); ++k)
        if (moves[static_cast<std::size_t>(f.stericLocal[k])] != 0)
            f.stericMoved.insert(f.stericMoved.end(), {static_cast<int>(k), f.stericLocal[k]});
    // Where a trial moves most of them (a whole evaluation moves every atom), one at a time.
    if (EngineRoutes().stericLanes && f.stericMoved.size() <= f.stericLocal.size()) {
        f.stericLanes = PreferredAngleLanes() == AngleLanes::Four ? 4 : 2;
        const std::size_t whole = (f.stericLocal.size() + 3) / 4 * 4;
        constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
        f.stericX.assign(whole, kNone);
        f.stericY.assign(whole, kNone);
        f.stericZ.assign(whole, kNone);
        for (std::size_t k = 0; k < f.stericLocal.size(); ++k) {
            const std::size_t l = static_cast<std::size_t>(f.stericLocal[k]);
            if (moves[l] != 0)
                continue;
            f.stericX[k] = f.xyz[3 * l];
            f.stericY[k] = f.xyz[3 * l + 1];
            f.stericZ[k] = f.xyz[3 * l + 2];
        }
        f.stericD.resize(whole);
    }
    for (const int l : f.moved) {
        const int x = f.atoms[static_cast<std::size_t>(l)];
        f.movedLo = f.movedHi < f.movedLo ? x : std::min(f.movedLo, x);
        f.movedHi = std::max(f.movedHi, x);
    }
    // Every place below was read when the tables were made.
    f.lengthAt.clear();
    for (std::size_t k = 0; k < f.bonds.size(); ++k) {
        const FlatTrial::Bond& b = f.bonds[k];
        f.lengthAt.push_back(&EngTable(f.w, static_cast<long>(k) + 1, 2));
        f.lengthAt.push_back(b.pw != 0 && b.ps != 0 ? &EngTable(b.pw, b.ps, 2) : nullptr);
    }
    f.tableAt = EngTable.Storage();
    TableBounds(f.tableBounds);
    f.prepared = true;
}

} // namespace

namespace {

// v emptied, its room kept.
template <typename T>
std::vector<T> Emptied(std::vector<T>& v)
{
    v.clear();
    return std::move(v);
}

} // namespace

// Every member not named below starts from its initialiser; those named are emptied vectors,
// as a fresh value holds them, with their room.
void FlatTrial::Restart()
{
    FlatTrial fresh;
    fresh.atoms = Emptied(atoms);
    fresh.xyz = Emptied(xyz);
    fresh.moved = Emptied(moved);
    fresh.lengthAt = Emptied(lengthAt);
    fresh.bonds = Emptied(bonds);
    fresh.angles = Emptied(angles);
    fresh.partners = Emptied(partners);
    fresh.chains = Emptied(chains);
    fresh.spans = Emptied(spans);
    fresh.sides = Emptied(sides);
    fresh.ends = Emptied(ends);
    fresh.stericLocal = Emptied(stericLocal);
    fresh.bondR = Emptied(bondR);
    fresh.stericD = Emptied(stericD);
    fresh.stericX = Emptied(stericX);
    fresh.stericY = Emptied(stericY);
    fresh.stericZ = Emptied(stericZ);
    fresh.stericMoved = Emptied(stericMoved);
    *this = std::move(fresh);
}

// The same; the places scored are kept whole as room (no bit of scoredMask: none is this atom's).
void TrialPlan::Restart()
{
    TrialPlan fresh;
    fresh.torsions = Emptied(torsions);
    fresh.stericList = Emptied(stericList);
    fresh.steric = Emptied(steric);
    fresh.bends = Emptied(bends);
    fresh.moved = Emptied(moved);
    fresh.atNow = Emptied(atNow);
    fresh.localOf = std::move(localOf);
    fresh.scored = std::move(scored);
    flat.Restart();
    fresh.flat = std::move(flat);
    *this = std::move(fresh);
}

// The parts a trial's scoring calls are given the energy state its caller found: each look-up of
// it again is a check of its first use, as nothing tells the compiler that the stores between
// them leave that as it was.
[[gnu::always_inline]] inline double ContactsAndSumIn(EnergyState& st, int a, int near)
{
    st.AtContactE = 0;
    if (near == 1) {
        QString clash;
        CloseContactEnergy(a, clash);
    }
    const double e = st.AtAngleE + st.AtBondE + st.AtEndAngleE + st.AtStericE + st.AtLonePairE + st.AtOopE +
                     st.AtTorsionE + st.AtPiTorsionE + st.AtContactE;
    if (std::isfinite(e))
        return e;
    EnergyFault();
    return 0;
}

[[gnu::always_inline]] double ContactsAndSum(int a, int near) { return ContactsAndSumIn(EnergySt(), a, near); }

void MakeFlatTrial(int w, int a, int n, int level, const std::vector<int>& moved, bool everyAtom)
{
    FlatTrial& f = EnergySt().Caches().Plan.flat;
    f.Restart();
    f.w = w;
    f.level = level;
    // Every atom given a number is among f's atoms: the plan's numbers go back to none, however
    // the making ends.
    struct Given {
        const FlatTrial& f;
        ~Given()
        {
            std::vector<int>& given = EnergySt().Caches().Plan.localOf;
            for (const int x : f.atoms)
                if (x >= 0 && static_cast<std::size_t>(x) < given.size())
                    given[static_cast<std::size_t>(x)] = 0;
        }
    } given{f};
    f.state = Make(f, w, a, n, moved, everyAtom) ? 1 : -1;
}

inline bool FlatTablesEnergyIn(EnergyState& st, FlatTrial& f, std::vector<TrialPlan::StericPair>& pairs, double qi, int w,
                               int a, int n, double& e, int& near);

bool FlatTrialEnergy(int w, int a, int n, double& e, int& near)
{
    EnergyState& st = EnergySt();
    TrialPlan& plan = st.Caches().Plan;
    return FlatTablesEnergyIn(st, plan.flat, plan.steric, plan.qi, w, a, n, e, near);
}

// Inlined into a trial's scoring below, as the other parts it calls at every trial.
[[gnu::always_inline]] inline FlatInputs FlatInputsIn(const EnergyState& st, bool mayAsk)
{
    FlatInputs in;
    if (st.SweepHeld()) {
        // The angle constants may be set up by a trial's first bend setup: read as they are.
        in.scale = st.Sweep.scale;
        in.unit = st.Sweep.unit;
        in.fast = st.Sweep.fast;
        in.bend = {st.Sweep.bendUnit, st.Sweep.bendRatio, st.AngleK.Kg};
    } else {
        in.scale = EngScale;
        in.unit = UnitToAng;
        in.fast = AnalysisSt().FastAngles;
        in.bend = BendScaleNow();
    }
    in.xferIn = XferVals(7);
    in.upsets = st.EvalUpsets;
    in.mayAsk = mayAsk;
    return in;
}

[[gnu::always_inline]] FlatInputs FlatInputsNow(bool mayAsk) { return FlatInputsIn(EnergySt(), mayAsk); }

bool SameFlatInputs(const FlatInputs& x, const FlatInputs& y)
{
    return SameBits(x.scale, y.scale) && SameBits(x.unit, y.unit) && x.fast == y.fast &&
           SameBits(x.bend.unit, y.bend.unit) && SameBits(x.bend.ratio, y.bend.ratio) && SameBits(x.bend.kg, y.bend.kg) &&
           SameBits(x.xferIn, y.xferIn) && x.upsets == y.upsets;
}

namespace {

// One scoring of the tables f at the coordinates X, Y, Z (by atom number, the moved atoms' span),
// its local coordinates, lengths and distances kept in the room given (the tables' own, or a
// scoring's apart). atAtom: the scoring reads the memo at the atom's own angles (see ScoreFlatIn);
// each way is compiled apart, so a trial's loops test nothing for a memo they never read.
// keepSpans: the scoring may read and write the tables' spans of the dihedrals (no other scoring
// of the same tables runs beside it).
// The moved atoms' places into the scoring's room, by their local numbers. Every atom moved (a
// whole evaluation): the local numbers in turn, without reading them (each atom's place goes to its
// own slot, so the order it is copied in changes nothing).
[[gnu::always_inline]] inline void PlaceMoved(const FlatTrial& f, const plat::TableSpan<const double>& X,
                                              const plat::TableSpan<const double>& Y,
                                              const plat::TableSpan<const double>& Z, double* xyzRoom)
{
    const auto place = [&](std::size_t l) {
        const int x = f.atoms[l];
        double* p = xyzRoom + 3 * l;
        p[0] = X[x];
        p[1] = Y[x];
        p[2] = Z[x];
    };
    if (f.moved.size() == f.atoms.size())
        for (std::size_t l = 0; l < f.moved.size(); ++l)
            place(l);
    else
        for (const int l : f.moved)
            place(static_cast<std::size_t>(l));
}

// Every length first: the steric pairs' distances and the bonds' lengths (a bond's partner listed
// among the steric pairs is at the distance measured there). False where one is of no length: the
// trial is then left to the plain route before anything it writes could differ.
[[gnu::always_inline]] inline bool MeasureLengths(const FlatTrial& f, const double* xyz, const Coords& at,
                                                  const FlatInputs& in, double* bondR, double* stericD)
{
    if (f.stericLanes != 0) {
        bool zero = f.stericLanes == 4 ? StericDistancesByFour(f, xyz, in.unit, stericD)
                                       : StericDistancesByTwo(f, xyz, in.unit, stericD);
        for (std::size_t i = 0; i < f.stericMoved.size(); i += 2) {
            const auto k = static_cast<std::size_t>(f.stericMoved[i]);
            stericD[k] = at.Dist(0, f.stericMoved[i + 1]);
            zero = zero || stericD[k] == 0;
        }
        if (zero)
            return false;
    } else if (EngineRoutes().stericLanes) {
        const bool zero = PreferredAngleLanes() == AngleLanes::Four
                              ? StericDistancesOfAllByFour(f, xyz, in.unit, stericD)
                              : StericDistancesOfAllByTwo(f, xyz, in.unit, stericD);
        if (zero)
            return false;
    } else {
        for (std::size_t k = 0; k < f.stericLocal.size(); ++k) {
            stericD[k] = at.Dist(0, f.stericLocal[k]);
            if (stericD[k] == 0)
                return false;
        }
    }
    for (std::size_t k = 0; k < f.bonds.size(); ++k) {
        const FlatTrial::Bond& b = f.bonds[k];
        bondR[k] = b.steric >= 0 ? stericD[static_cast<std::size_t>(b.steric)] : at.Dist(0, b.l);
        if (bondR[k] == 0)
            return false;
    }
    return true;
}

// The steric and dipolar terms of the pairs within reach, and the transfer value they name. False
// where a partner's charge may only be read by the thread that owns the evaluation (the caller
// leaves the trial to it).
[[gnu::always_inline]] inline bool ScoreStericPairs(std::vector<TrialPlan::StericPair>& pairs, const double* stericD,
                                                    double qi, const FlatInputs& in, double kst, double& stericE,
                                                    double& xfer)
{
    xfer = in.xferIn;
    int xferAtom = 0;
    bool xferNames = TransferNamesAtom(xfer, xferAtom);
    // Read once: the charges kept below are no part of the vector's own fields.
    TrialPlan::StericPair* const pair0 = pairs.data();
    const std::size_t pairCount = pairs.size();
    for (std::size_t k = 0; k < pairCount; ++k) {
        TrialPlan::StericPair& p = pair0[k];
        const double d = stericD[k];
        if (d >= p.c || d <= 0)
            continue;
        double qj = p.qj;
        if (!p.haveQ) {
            // A partner's charge is read (and its delocalisation marked) by the owning thread only;
            // another reads it only where that writes nothing, and keeps it to itself.
            if (in.mayAsk) {
                p.qj = qj = PairCharge(p.j);
                p.haveQ = true;
            } else if (!PairChargeRead(p.j, qj)) {
                return false;
            }
        }
        const double steric = StericEnergy(kst, p.c, d, p.g, p.near);
        const double dipolar = DipolarEnergy(kst, qi, qj, d);
        const double pair = steric + dipolar;
        stericE += pair;
        if (p.j == xferAtom && xferNames) {
            xfer = pair;
            xferNames = TransferNamesAtom(xfer, xferAtom);
        }
    }
    return true;
}

template <bool atAtom>
FlatVerdict ScoreFlatAs(FlatTrial& f, std::vector<TrialPlan::StericPair>& pairs, double qi, int a, int n,
                        const FlatInputs& in, AngleMemo* memo, const plat::TableSpan<const double>& X,
                        const plat::TableSpan<const double>& Y, const plat::TableSpan<const double>& Z,
                        double* xyzRoom, double* bondR, double* stericD, FlatScore& out, bool keepSpans)
{
    PlaceMoved(f, X, Y, Z, xyzRoom);
    const double* xyz = xyzRoom;
    const Coords at{xyz, in.unit};
    const bool fast = in.fast;
    const double scale = in.scale;
    BendScale bend = in.bend;
    out = FlatScore();
    AngleMemo* const memoAtAtom = atAtom ? memo : nullptr;
    AngleMemo* const cosMemo = atAtom && EngineRoutes().cosineMemo ? memo : nullptr;
    const bool bySlot = EngineRoutes().angleSlots;

    // Every length first: one of no length leaves the trial to the plain route.
    if (!MeasureLengths(f, xyz, at, in, bondR, stericD))
        return FlatVerdict::Plain;

    double bondE = 0;
    for (std::size_t k = 0; k < f.bonds.size(); ++k) {
        const FlatTrial::Bond& b = f.bonds[k];
        const double r = bondR[k];
        const double eb = StretchEnergy(b.r0, r, b.kk, b.f);
        if (!std::isfinite(eb))
            return FlatVerdict::Plain;
        bondE += eb;
    }

    // The angles' cosines gathered first and taken to rounded angles several at a time (the
    // atom's angles and its partners' end angles where no memo is read, and every dihedral the
    // chains score); the loops below then run as they always have, reading them. Gathering
    // measures and computes only: nothing is written and nothing returns before the loops, which
    // keep every test, early return and sum in its order. Each cosine is the expression the loops
    // evaluate, and the lanes give each angle the bits it is taken in alone.
    constexpr std::size_t kGathered = 96;
    const std::size_t nA = memoAtAtom == nullptr ? f.angles.size() : 0, nE = memoAtAtom == nullptr ? f.ends.size() : 0;
    const bool gathered = EngineRoutes().gatheredAngles && nA + nE + f.chains.size() <= kGathered;
    double cosOf[kGathered], angleOf[kGathered], sideD[kGathered], endR1[kGathered], chainCs[kGathered];
    int chainAt[kGathered];
    // The spans of the dihedrals, for a whole evaluation's scoring that gathers them.
    FlatTrial::ChainSpan* spans = nullptr;
    if (atAtom && keepSpans && gathered && EngineRoutes().chainSpans) {
        if (f.spans.size() != f.chains.size())
            f.spans.assign(f.chains.size(), FlatTrial::ChainSpan());
        spans = f.spans.data();
    }
    if (gathered) {
        std::size_t m = 0;
        for (std::size_t k = 0; k < nA; ++k, ++m) {
            const FlatTrial::Angle& g = f.angles[k];
            const std::size_t gk = static_cast<std::size_t>(g.k), gm = static_cast<std::size_t>(g.m);
            sideD[k] = g.d >= 0 ? g.d : at.Dist(f.bonds[gk].l, f.bonds[gm].l);
            cosOf[m] = CosOfSides(bondR[gk], bondR[gm], sideD[k]);
        }
        // A skipped partner has no ends: every end is among those gathered.
        for (std::size_t pk = 0; pk < f.partners.size() && nE != 0; ++pk) {
            const FlatTrial::Partner& p = f.partners[pk];
            for (std::size_t s = p.end0; s < p.end1; ++s) {
                const FlatTrial::End& en = f.ends[s];
                endR1[s] = en.r1 >= 0 ? en.r1 : at.Dist(en.lx, p.lb);
                sideD[nA + s] = en.steric >= 0 ? stericD[static_cast<std::size_t>(en.steric)] : at.Dist(en.lx, 0);
                cosOf[nA + s] = CosOfSides(endR1[s], bondR[pk], sideD[nA + s]);
            }
        }
        m = nA + nE;
        for (const FlatTrial::Partner& p : f.partners) {
            if (p.skip || !(p.pb == 1 || p.pb == 2))
                continue;
            Fan fan;
            int fanC = 0;
            for (std::size_t c = p.chain0; c < p.chain1; ++c) {
                const FlatTrial::Chain& t = f.chains[c];
                const double cs = chainCs[c] = ChainCos(xyz, p.lb, t, fan, fanC);
                if (t.oBC != 2 && !(cs > 0))
                    continue;
                // Within its span: the angle is the span's, and is not taken again.
                if (spans != nullptr && std::fabs(cs - spans[c].cs) < spans[c].span) {
                    chainAt[c] = -1;
                    continue;
                }
                chainAt[c] = static_cast<int>(m);
                cosOf[m++] = cs;
            }
        }
        RoundedAnglesOfCos(cosOf, angleOf, m, fast);
    }

    double angleE = 0, S = 0;
    for (std::size_t gi = 0; gi < f.angles.size(); ++gi) {
        FlatTrial::Angle& g = f.angles[gi];
        double r1 = bondR[static_cast<std::size_t>(g.k)], r2 = bondR[static_cast<std::size_t>(g.m)];
        const BendSetup* setup = &g.table;
        if (static_cast<long long>(r1 * r2) == 0) {
            // Short sides: the plain route measures them again (the same lengths) and asks the ring
            // search for the centre's ring.
            if (!g.haveFresh) {
                // The ring search and the setup read and mark the structure: only the thread that
                // owns the evaluation may make them.
                if (!in.mayAsk)
                    return FlatVerdict::Serial;
                g.fresh = BendSetupOf(g.a1, a, g.a2, -1);
                g.haveFresh = true;
                // Making a setup may set the angle constants up.
                bend = BendScaleNow();
            }
            setup = &g.fresh;
        }
        const double d = gathered && gi < nA ? sideD[gi]
                         : g.d >= 0          ? g.d
                                             : at.Dist(f.bonds[static_cast<std::size_t>(g.k)].l, f.bonds[static_cast<std::size_t>(g.m)].l);
        if (d == 0)
            return FlatVerdict::Plain;
        const double ang = gathered && gi < nA ? angleOf[gi]
                                               : SlotAngleOfSides(memoAtAtom, bySlot ? g.slot : -1, r1, r2, d, fast);
        angleE += BendFromScale(*setup, ang, bend);
        S += ang;
    }
    double oopE = (f.piA == 2 && n == 3) ? OutOfPlaneEnergy(scale, S) : 0.0;

    const double kT = EclipsingK(scale), kP = PiTorsionK(scale);
    double endE = 0, torsE = 0, piTorsE = 0;
    int torsB = -1;
    for (std::size_t pk = 0; pk < f.partners.size(); ++pk) {
        const FlatTrial::Partner& p = f.partners[pk];
        if (p.skip)
            continue;
        // The partner's distance from the atom: its bond's length, measured above.
        const double rAB = bondR[pk];
        double S2 = 0;
        if (p.pb == 1 || p.pb == 2) {
            torsB = p.b;
            double et = 0, ep = 0;
            int measuredC = 0, fanC = 0;
            double rBC = -1;
            Fan fan; // made at the first chain that needs it
            for (std::size_t c = p.chain0; c < p.chain1; ++c) {
                const FlatTrial::Chain& t = f.chains[c];
                if (t.c != measuredC) {
                    measuredC = t.c;
                    rBC = -1;
                }
                const double cs = gathered ? chainCs[c] : ChainCos(xyz, p.lb, t, fan, fanC);
                // A cosine of 0 or less (or no number) gives an angle of 90 degrees or more (or
                // none): a chain with no pi bond in its middle takes nothing from it.
                if (t.oBC != 2 && !(cs > 0))
                    continue;
                double phi;
                FlatTrial::ChainSpan* span = nullptr;
                if (spans != nullptr) {
                    span = &spans[c];
                    if (chainAt[c] < 0) {
                        phi = span->phi;
                        ++f.spansHeld;
                    } else {
                        phi = angleOf[chainAt[c]];
                        *span = {cs, phi, 0, RoundedAngleSpan(cs), false};
                    }
                } else {
                    phi = gathered ? angleOf[chainAt[c]] : RoundedAngleOfCos(cs, fast);
                }
                if (phi > 180)
                    phi = 360 - phi;
                if (phi < 90) {
                    if (rBC < 0)
                        rBC = t.rBC >= 0 ? t.rBC : at.Dist(p.lb, t.lc);
                    const double rAD = t.endSteric >= 0 ? stericD[static_cast<std::size_t>(t.endSteric)]
                                                         : at.Dist(0, t.lend);
                    if (rBC == 0 || rAD == 0)
                        return FlatVerdict::Plain;
                    double cosPhi;
                    if (span != nullptr && span->cosSet) {
                        cosPhi = span->cosPhi;
                    } else {
                        cosPhi = MemoCosOfDegrees(cosMemo, phi);
                        if (span != nullptr) {
                            span->cosPhi = cosPhi;
                            span->cosSet = true;
                        }
                    }
                    et += EclipsingEnergyOfCos(t.fd, t.fa, kT, cosPhi, rAD, rBC);
                }
                if (t.oBC == 2)
                    ep += PiTorsionEnergy(t.fd, t.fa, kP, phi, t.extended);
            }
            torsE += et;
            if (p.pb == 2) {
                piTorsE += ep;
                for (std::size_t s = p.side0; s < p.side1; ++s) {
                    const FlatTrial::Side& sd = f.sides[s];
                    const double r1 = at.Dist(sd.lx, p.lb), r2 = at.Dist(p.lb, sd.ly);
                    if (r1 == 0 || r2 == 0)
                        return FlatVerdict::Plain;
                    S2 += MemoAngleOfSides(memo, r1, r2, at.Dist(sd.lx, sd.ly), fast);
                }
            }
        }
        for (std::size_t s = p.end0; s < p.end1; ++s) {
            const FlatTrial::End& en = f.ends[s];
            const bool endGathered = gathered && nE != 0;
            const double r1 = endGathered ? endR1[s] : en.r1 >= 0 ? en.r1 : at.Dist(en.lx, p.lb), r2 = rAB;
            // Measured from the other end, the same bits: a difference and its negation square alike.
            const double d = endGathered        ? sideD[nA + s]
                             : en.steric >= 0 ? stericD[static_cast<std::size_t>(en.steric)]
                                              : at.Dist(en.lx, 0);
            if (r1 == 0 || r2 == 0 || d == 0)
                return FlatVerdict::Plain;
            const double ang = endGathered ? angleOf[nA + s]
                                           : SlotAngleOfSides(memoAtAtom, bySlot ? en.slot : -1, r1, r2, d, fast);
            endE += BendFromScale(en.setup, ang, bend);
            if (p.pb == 2)
                S2 += ang;
        }
        if (p.pb == 2 && p.nb >= 3)
            oopE += OutOfPlaneEnergy(scale, S2);
    }

    // Nothing below can leave the trial to the plain route.
    const double kst = StericK(scale);
    double stericE = 0;
    double xfer = 0;
    if (!ScoreStericPairs(pairs, stericD, qi, in, kst, stericE, xfer))
        return FlatVerdict::Serial;

    out.terms.bond = bondE;
    out.terms.angle = angleE;
    out.terms.oop = oopE;
    out.terms.torsion = torsE;
    out.terms.piTorsion = piTorsE;
    out.terms.endAngle = endE;
    out.terms.steric = stericE;
    out.torsB = torsB;
    out.xferOut = xfer;
    return FlatVerdict::Scored;
}

[[gnu::always_inline]] inline FlatVerdict ScoreFlatIn(FlatTrial& f, std::vector<TrialPlan::StericPair>& pairs, double qi,
                                                      int a, int n, const FlatInputs& in, AngleMemo* memo,
                                                      const plat::TableSpan<const double>& X,
                                                      const plat::TableSpan<const double>& Y,
                                                      const plat::TableSpan<const double>& Z, double* xyzRoom,
                                                      double* bondR, double* stericD, FlatScore& out,
                                                      bool keepSpans)
{
    // Every angle at the atom or at a partner has the atom at one end: where a trial moves the atom
    // (to a place of its own) the memo holds few of them, and reading and filling it costs more than
    // it saves. Whole evaluations (every atom read afresh) meet each angle again from its ends' rows.
    // The memo gives back the bits the angle is taken in, so either way the values are the same.
    const bool trialMovesAtom = f.moved.size() != f.atoms.size() && std::ranges::find(f.moved, 0) != f.moved.end();
    return trialMovesAtom
               ? ScoreFlatAs<false>(f, pairs, qi, a, n, in, memo, X, Y, Z, xyzRoom, bondR, stericD, out, keepSpans)
               : ScoreFlatAs<true>(f, pairs, qi, a, n, in, memo, X, Y, Z, xyzRoom, bondR, stericD, out, keepSpans);
}

} // namespace

[[gnu::always_inline]] FlatVerdict ScoreFlat(FlatTrial& f, std::vector<TrialPlan::StericPair>& pairs, double qi, int a,
                                             int n, const FlatInputs& in, AngleMemo* memo, FlatScore& out)
{
    if (!f.prepared)
        Prepare(f);
    const ModelState& m = ModelSt();
    const long lo = f.moved.empty() ? 1 : f.movedLo, hi = f.moved.empty() ? 0 : f.movedHi;
    return ScoreFlatIn(f, pairs, qi, a, n, in, memo, m.AtomX.Span(lo, hi), m.AtomY.Span(lo, hi), m.AtomZ.Span(lo, hi),
                       f.xyz.data(), f.bondR.data(), f.stericD.data(), out, true);
}

void PrepareFlat(FlatTrial& f)
{
    if (f.state == 1 && !f.prepared)
        Prepare(f);
}

FlatVerdict ScoreFlatAt(FlatTrial& f, std::vector<TrialPlan::StericPair>& pairs, double qi, int a, int n,
                        const FlatInputs& in, AngleMemo* memo, const StepCoords& at, FlatRoom& room, FlatScore& out)
{
    if (!f.prepared || in.mayAsk || f.state != 1)
        return FlatVerdict::Serial;
    if (!f.moved.empty() && (f.movedLo < 0 || f.movedHi >= static_cast<long>(at.x.size())))
        return FlatVerdict::Serial;
    room.xyz.assign(f.xyz.begin(), f.xyz.end());
    room.bondR.resize(f.bondR.size());
    room.stericD.resize(f.stericD.size());
    const long lo = f.moved.empty() ? 1 : f.movedLo, hi = f.moved.empty() ? 0 : f.movedHi;
    return ScoreFlatIn(f, pairs, qi, a, n, in, memo, at.Span(at.x, lo, hi), at.Span(at.y, lo, hi), at.Span(at.z, lo, hi),
                       room.xyz.data(), room.bondR.data(), room.stericD.data(), out, false);
}

[[gnu::always_inline]] void PutFlatLengths(const FlatTrial& f, int w, const double* r)
{
    long bounds[6];
    TableBounds(bounds);
    // The row's places were taken in this storage under these bounds: the row's own address is not
    // worked out again at every trial.
    bool sameTable = w == f.w && EngTable.Storage() == f.tableAt;
    for (int k = 0; k < 6; ++k)
        sameTable = sameTable && bounds[k] == f.tableBounds[k];
    if (sameTable) {
        for (std::size_t k = 0; k < f.bonds.size(); ++k) {
            *f.lengthAt[2 * k] = r[k];
            if (double* other = f.lengthAt[2 * k + 1])
                *other = r[k];
        }
    } else {
        for (std::size_t k = 0; k < f.bonds.size(); ++k) {
            const FlatTrial::Bond& b = f.bonds[k];
            EngTable(w, static_cast<long>(k) + 1, 2) = r[k];
            if (b.pw != 0 && b.ps != 0)
                EngTable(b.pw, b.ps, 2) = r[k];
        }
    }
}

[[gnu::always_inline]] inline void CommitFlatIn(EnergyState& st, FlatTrial& f, int w, int a, const FlatScore& score,
                                               int near, double& e)
{
    // What the plain route writes: the lengths at both ends of each bond, the torsion atoms, the
    // transfer value and the atom's terms.
    PutFlatLengths(f, w, f.bondR.data());
    if (score.torsB >= 0) {
        const auto tors = TorsAtoms.Span(1, 4);
        tors[1] = a;
        tors[2] = score.torsB;
        tors[3] = 0;
        tors[4] = 0;
    }
    XferVals(7) = score.xferOut;

    st.AtBondE = score.terms.bond;
    st.AtAngleE = score.terms.angle;
    st.AtOopE = score.terms.oop;
    st.AtTorsionE = score.terms.torsion;
    st.AtPiTorsionE = score.terms.piTorsion;
    st.AtEndAngleE = score.terms.endAngle;
    st.AtStericE = score.terms.steric;
    st.AtLonePairE = st.AtLpShareE = 0;
    e = ContactsAndSumIn(st, a, near);
    ++st.counters.FlatTrials;
    st.counters.SharedLengths += f.shared;
    st.counters.ChainSpansHeld += f.spansHeld;
    f.spansHeld = 0;
}

[[gnu::always_inline]] void CommitFlat(FlatTrial& f, int w, int a, const FlatScore& score, int near, double& e)
{
    CommitFlatIn(EnergySt(), f, w, a, score, near, e);
}

[[gnu::always_inline]] inline bool FlatTablesCheckedIn(const EnergyState& st, const FlatTrial& f, int w, int a, int n)
{
    return f.state == 1 && f.w == w && f.upsets == st.EvalUpsets && f.list == st.NbListsMade && KeptListOf(st, a) &&
           static_cast<std::size_t>(n) == f.bonds.size();
}

[[gnu::always_inline]] bool FlatTablesChecked(const FlatTrial& f, int w, int a, int n)
{
    return FlatTablesCheckedIn(EnergySt(), f, w, a, n);
}

[[gnu::always_inline]] inline bool FlatTablesEnergyIn(EnergyState& st, FlatTrial& f,
                                                      std::vector<TrialPlan::StericPair>& pairs, double qi, int w, int a,
                                                      int n, double& e, int& near)
{
    if (!FlatTablesCheckedIn(st, f, w, a, n))
        return false;
    near = st.NbNear;
    FlatScore score;
    if (ScoreFlat(f, pairs, qi, a, n, FlatInputsIn(st, true), EngineRoutes().angleMemo ? &st.Caches().Angles : nullptr, score) !=
        FlatVerdict::Scored)
        return false;
    CommitFlatIn(st, f, w, a, score, near, e);
    return true;
}

[[gnu::always_inline]] bool FlatTablesEnergy(FlatTrial& f, std::vector<TrialPlan::StericPair>& pairs, double qi, int w,
                                             int a, int n, double& e, int& near)
{
    return FlatTablesEnergyIn(EnergySt(), f, pairs, qi, w, a, n, e, near);
}

} // namespace qb
