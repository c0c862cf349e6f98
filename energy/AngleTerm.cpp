// Bond angles and their bending energy. The reference angle is chosen at every call from the
// centre's pi status and geometry code, the kinds of the two ends, its ring and the angle itself.
//
// The ring of a centre is the smallest ring (up to five atoms) the ring search finds from it. The
// search is the main cost of the end angles, so its result is kept per centre for one structure
// generation; CentreRingOf(centre, false) searches afresh, and tests hold both to the same rings.
#include "energy/Energy.h"
#include "energy/Routes.h"
#include "energy/RunObserver.h"
#include "model/Hooks.h"
#include "energy/AngleArith.h"
#include "energy/TrialFlat.h"

#include "platform/Random.h"

#include "analysis/AnalysisState.h"
#include "analysis/Connectivity.h"
#include "analysis/Measure.h"
#include "analysis/PiStatus.h"
#include "analysis/Rings.h"
#include "model/Globals.h"
#include "model/RoundedAngle.h"
#include "platform/Text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace qb {

namespace {

double AngleFromSides(double r1, double r2, double d)
{
    return MemoAngleOfSides(EngineRoutes().angleMemo ? &EnergySt().Caches().Angles : nullptr, r1, r2, d, AnalysisSt().FastAngles);
}

} // namespace

double CosOfDegreesFromMemo(AngleMemo& memo, double phi)
{
    constexpr std::size_t kSlots = 4096;
    if (memo.cosines.size() != kSlots) [[unlikely]]
        memo.cosines.assign(kSlots, {});
    const std::uint64_t h = std::bit_cast<std::uint64_t>(phi) * 0x9E3779B97F4A7C15ULL;
    AngleMemo::Cosine& e = memo.cosines[static_cast<std::size_t>(h >> 52)];
    if (e.phi == phi) {
        ++memo.cosineHits;
        return e.cos;
    }
    e = {phi, std::cos(phi * DegToRad)};
    return e.cos;
}

namespace {

// 1 for a lone electron, 3 for a lone pair (their places in "lelp"), else 0.
int LonePlace(int atom)
{
    const QString& s = AtomSym(atom);
    return s == LoneElecSym ? 1 : s == LonePairSym ? 3 : 0;
}

bool IsMetal(int atom) { return AtomType(atom) >= FirstMetalType; }

bool HasLoneElectron(int atom)
{
    for (int s = 1; s <= MaxLig && Ligand(atom, s) != 0; ++s)
        if (AtomSym(Ligand(atom, s)) == LoneElecSym)
            return true;
    return false;
}
bool Between6And40(int atom) { return AtomType(atom) >= 6 && AtomType(atom) <= LastHLpType; }

int RingPos(const CentreRing& ring, int atom)
{
    for (std::size_t k = 1; k < ring.atoms.size(); ++k)
        if (ring.atoms[k] == atom)
            return static_cast<int>(k);
    return 0;
}

// A hypervalent centre is bent as a tetrahedral one for the call; its marks come back on every
// way out.
struct HyperGuard {
    int atom = 0, pi = 0, sym = 0;
    bool on = false;
    ~HyperGuard()
    {
        if (on) {
            PiStatus(atom) = pi;
            PiSymbol(atom) = sym;
        }
    }
};

constexpr double kNone = 0.0;

// The ring of a centre as CentreRingOf gives it, without copying a kept one.
const CentreRing& RingOfCentre(int centre, CentreRing& fresh)
{
    EnergyState& st = EnergySt();
    if (EngineRoutes().ringCache && st.Caches().CacheGen == st.StructGen) {
        auto it = st.Caches().Rings.find(centre);
        if (it != st.Caches().Rings.end())
            return it->second;
    }
    fresh = CentreRingOf(centre, EngineRoutes().ringCache);
    return fresh;
}

// Everything in the bending of a1-c-a2 that the bonding decides: whether it bends at all, the
// reference angle (fixed, or the ladder that picks it from the angle), the constant and the
// small-ring and hypervalent corrections.
BendSetup PrepareBend(int a1, int c, int a2, int ringSize)
{
    BendSetup b;
    const AngleConsts& K = EnergySt().AngleK;
    const int nLig = PartnerCount(c);
    if (MaxLig > 8) {
        if ((IsMetal(c) && Ligand(c, 9) != 0) || (!IsMetal(c) && ringSize == 3 && (IsMetal(a1) || IsMetal(a2)))) {
            b.none = true;
            return b;
        }
    }
    if (EnergySt().AngleK.Ka == 0)
        InitAngleConsts();
    if (Ligand(c, 0) == 0)
        SetGeomCodes(c);
    const int gc = Ligand(c, 0);
    const int lonePos = LonePlace(a2) + LonePlace(a1);
    int smallRing = 0;
    if (ringSize == 3 || ringSize == 4) {
        CentreRing fresh;
        const CentreRing& ring = RingOfCentre(c, fresh);
        if (!IsMetal(c) && !IsMetal(a1) && !IsMetal(a2) && AtomSym(c).contains(PiMark))
            smallRing = RingPos(ring, a1) * RingPos(ring, a2);
    }
    HyperGuard guard;
    const bool hyper = nLig >= 4 && ((AtomType(c) > FirstMetalType && PiStatus(c) >= 2) || AtomSym(c).contains(StarStr));
    if (hyper) {
        guard.atom = c;
        guard.pi = PiStatus(c);
        guard.sym = PiSymbol(c);
        guard.on = true;
        PiStatus(c) = 1;
        PiSymbol(c) = nLig == 5 ? 1 : 0;
    }
    double ref = kNone, kk = K.Kg;
    int ladder = 0;
    const int pi = PiStatus(c);
    if (pi == 1) {
        if (gc == 21) {
            ref = LinAngle;
        } else if (gc < 32) {
            if (!IsMetal(c) && smallRing)
                ref = 90;
            else
                ladder = IsMetal(c) ? 2 : 1;
        } else if ((gc == 40 && IsMetal(c)) || gc == 50 || gc == 61) {
            ladder = 3;
        } else if (gc == 41) {
            ref = smallRing ? 90 : TetAngle;
            kk = lonePos == 0 ? K.Kg : lonePos == 1 ? K.Kf : lonePos == 2 ? K.Ke : lonePos == 6 ? K.Ke : K.Kf;
        } else if (gc == 51) {
            if (!AtomSym(c).isEmpty() && QStringLiteral("OSN").contains(AtomSym(c))) {
                const int ends = (AtomSym(a1) == LoneElecSym) + (AtomSym(a2) == LoneElecSym);
                if (HasLoneElectron(c)) {
                    // A planar sp3 centre as elaboration builds it: its partners (a lone pair
                    // among them) flat at trigonal angles, its two lone electrons across that
                    // plane, at right angles to it and straight through the centre.
                    ref = ends == 2 ? LinAngle : ends == 1 ? 90 : TrigAngle;
                    kk = K.Kb;
                } else if (lonePos == 3) {
                    ref = 90;
                    kk = K.Kc;
                } else {
                    ref = TrigAngle;
                    kk = K.Kb;
                }
            } else if (LonePlace(a1) && LonePlace(a2)) {
                ref = LinAngle;
                kk = K.Kc;
            } else {
                ladder = 4;
            }
        } else if (gc == 60) {
            ladder = 5;
        } else if (gc == 71) {
            ladder = 6;
        } else if (gc == 81) {
            ladder = 7;
        }
    } else if (pi == 2) {
        int x = 0;
        for (int s = 1; s <= 3 && s <= MaxLig; ++s) {
            const int l = Ligand(c, s);
            if (l != a1 && l != a2) {
                x = l;
                break;
            }
        }
        if (x == 0 && MaxLig >= 3)
            x = Ligand(c, 3);
        const int piSum = PiStatus(a1) + PiStatus(a2);
        if (AtomSym(c).contains(PiMark)) {
            ref = smallRing ? 90 : kNone;
        } else if (piSum == 2) {
            if (AtomSym(a1) == ElemSymbolH && AtomSym(a2) == ElemSymbolH) {
                ref = 116.5;
            } else if (lonePos == 6) {
                ref = TrigAngle;
                kk = K.Ke;
            } else if (!Between6And40(a1) && !Between6And40(a2)) {
                ref = 119.0;
            } else {
                ref = TetAngle;
            }
        } else if (piSum == 3) {
            const int y = PiStatus(a1) == 1 ? a1 : a2;
            const QString& ys = AtomSym(y);
            if (ys == LonePairSym) {
                ref = TrigAngle;
                kk = K.Kh;
            } else if (ys == ElemSymbolH) {
                ref = 121.75;
            } else if (ys == ElemSymbolO || ys == ElemSymbolN) {
                ref = TrigAngle;
            } else if (ys == ElemSymbolC && x != 0 && Between6And40(x)) {
                ref = 126;
            } else {
                ref = 120.5;
            }
        } else {
            ref = TrigAngle;
            kk = K.Kd;
        }
    } else if (pi == 3) {
        ref = LinAngle;
        kk = (!IsMetal(a1) && !IsMetal(a2)) ? K.Ka : K.Kg;
    }
    b.ref = ref;
    b.kk = kk;
    b.ladder = ladder;
    b.fiveHyper = hyper && nLig >= 5 && Ligand(c, 5) != 0;
    b.smallRing = smallRing != 0;
    return b;
}

// The bending energy of an angle theta with the setup of its atoms.
double BendFrom(const BendSetup& b, double theta) { return BendFromScale(b, theta, BendScaleNow()); }

double BendEnergy(int a1, int c, int a2, double theta, int ringSize)
{
    return BendFrom(PrepareBend(a1, c, a2, ringSize), theta);
}

// The plan's place for the next angle bent by the atom under trial moves: the angles of its
// evaluation come in one order, so the one at the cursor is the one asked for unless the bonding
// says otherwise (then it is made again). Null when no plan serves.
TrialPlan::Bend* PlannedBend(int a1, int c, int a2, int ringAsked)
{
    EnergyState& st = EnergySt();
    TrialPlan& plan = st.Caches().Plan;
    if (!EngineRoutes().bendPlan || plan.atom == 0 || plan.gen != st.StructGen || plan.keyGen != st.KeyGen)
        return nullptr;
    if (plan.nextBend >= plan.bends.size())
        plan.bends.resize(plan.nextBend + 1);
    TrialPlan::Bend& b = plan.bends[plan.nextBend++];
    if (b.a1 != a1 || b.c != c || b.a2 != a2 || b.ringAsked != ringAsked)
        b = {a1, c, a2, ringAsked, {}, false};
    return &b;
}

} // namespace

double AngleBendEnergy(int a1, int c, int a2, double theta, int ringSize) { return BendEnergy(a1, c, a2, theta, ringSize); }

BendSetup BendSetupOf(int a1, int c, int a2, int ringAsked)
{
    int ringSize = ringAsked;
    if (ringSize == -1 || ringSize == 3 || ringSize == 4 || ringSize == 5) {
        CentreRing fresh;
        ringSize = RingOfCentre(c, fresh).size;
    }
    return PrepareBend(a1, c, a2, ringSize);
}

CentreRing CentreRingOf(int centre, bool cached)
{
    EnergyState& st = EnergySt();
    if (cached && st.Caches().CacheGen == st.StructGen) {
        auto it = st.Caches().Rings.find(centre);
        if (it != st.Caches().Rings.end())
            return it->second;
    }
    CentreRing ring;
    int size = -1;
    RingSearch(centre, size);
    ring.size = size;
    ring.atoms.push_back(0);
    if (size != 0)
        for (int j = 1; j <= MaxRingPath && RingAtoms(1, j) != 0; ++j)
            ring.atoms.push_back(RingAtoms(1, j));
    if (cached) {
        SyncGenerationCaches();
        st.Caches().Rings.emplace(centre, ring);
    }
    return ring;
}

void BondAngleCalc(int end1, int centre, int end2, double& angle, int& wantE, double& e, int& slotMode)
{
    double r1 = 0, r2 = 0;
    int a1 = end1, a2 = end2, c = centre;
    int ringSize = -1; // -1: from the ring search of the centre
    if (slotMode == 1 && EngTableReady == 1 && EngTable.InBounds(centre, end1, 2) &&
        EngTable.InBounds(centre, end2, 2)) {
        r1 = EngTable(centre, end1, 2);
        r2 = EngTable(centre, end2, 2);
        a1 = static_cast<int>(EngTable(centre, end1, 0));
        a2 = static_cast<int>(EngTable(centre, end2, 0));
        c = static_cast<int>(EngTable(centre, 0, 0));
        ringSize = static_cast<int>(EngTable(centre, 0, 3));
    }
    slotMode = 0;
    if (static_cast<long long>(r1 * r2) == 0) {
        AtomDist(a1, c, r1);
        AtomDist(c, a2, r2);
        ringSize = -1;
    }
    double d = 0;
    AtomDist(a1, a2, d);
    e = 0.0;
    const bool want = wantE != 0;
    wantE = 0;
    if (r1 == 0.0 || r2 == 0.0) {
        // Coincident atoms give no angle. The user is told (outside a minimisation); a batch run
        // is told to stop rather than go on with it. The work table is made afresh.
        angle = 0.0;
        ++EnergySt().EvalUpsets;
        if (BatchMode == Yea) {
            StopReq = StopRequest::Yea;
        } else {
            if (!EnergySt().Caller.minimising) {
                Observer().Fault(QStringLiteral("Zero bond length issues in BondAngleCalc."),
                                 plat::Str(a1) + QStringLiteral("  -  ") + plat::Str(c) + QStringLiteral("  -  ") +
                                     plat::Str(a2));
                RecheckNonBondGrid();
            }
            if (want && EngTableReady == 1) {
                // The centre's molecule is turned by 5 to 6 degrees about its centre point, as
                // the evaluation has always done; a rigid turn keeps every length, so only an
                // energy evaluation turns it, never a measurement of the analysis.
                const QString name = MolName(NumMols == 2 && c >= FirstAtomB ? 2 : 1);
                HooksSt().TurnMolecule(name, 5.0 + plat::Rnd());
                const EnergyState& st = EnergySt();
                const int mol = st.KeyMol, first = st.KeyFirst, count = st.KeyCount;
                BuildEnergyTable(mol, 0, 0);
                BuildEnergyTable(mol, first, count);
            }
        }
        return;
    }
    angle = AngleFromSides(r1, r2, d);
    if (!want)
        return;
    // A small ring's size is taken from the search from the centre itself, so the result never
    // depends on which search ran last.
    TrialPlan::Bend* planned = PlannedBend(a1, c, a2, ringSize);
    if (planned != nullptr && planned->made) {
        ++EnergySt().counters.BendPlanReuses;
        e = BendFrom(planned->setup, angle);
        return;
    }
    const BendSetup setup = BendSetupOf(a1, c, a2, ringSize);
    if (planned != nullptr) {
        planned->setup = setup;
        planned->made = true;
    }
    e = BendFrom(setup, angle);
}

double BondAngle(int end1, int centre, int end2)
{
    double angle = 0, e = 0;
    int want = 0, mode = 0;
    BondAngleCalc(end1, centre, end2, angle, want, e, mode);
    return angle;
}

} // namespace qb
