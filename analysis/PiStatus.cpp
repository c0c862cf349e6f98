// Pi status, pi symbols, symbol marks, geometry codes and valence sums of the atoms.
#include "analysis/PiStatus.h"

#include "analysis/AnalysisState.h"
#include "analysis/BondWindows.h"
#include "analysis/Charges.h"
#include "analysis/Connectivity.h"
#include "analysis/Measure.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "dialogue/NumberHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qb {

namespace {

// Class membership is a substring test on the class text (the empty symbol of an erased slot
// belongs to every class), as all the analysis rules are written.

// The angles at a flat three-partner centre add up to 360 degrees; a tetrahedral one's to 328.
constexpr double FlatAngleSum = 345.0;

bool IsMarked(const QString& sym) { return sym.contains(PiMark) || sym.contains(StarStr); }

void DropMark(int a)
{
    QString& s = AtomSym(a);
    if (!s.isEmpty())
        s.chop(1);
}

// Group 13 by the class text, except iodine: "I" occurs in "BAlGaInTl" (as part of "In") but
// iodine is a halogen, and the charge rules exclude it from this class in the same way.
bool IsGroup13(const QString& sym) { return sym != QStringLiteral("I") && InSet(sym, Group13Syms); }

double Angle(int e1, int c, int e2) { return HooksSt().BondAngle(e1, c, e2); }

void AddCumulAtom(int atom)
{
    const int dim = CumulAtomsDim;
    int& count = CumulAtoms(dim);
    // A centre is listed once, however often its status is re-evaluated.
    for (int k = 1; k <= count && k < dim; ++k)
        if (CumulAtoms(k) == atom)
            return;
    if (count + 1 >= dim)
        return;
    ++count;
    CumulAtoms(count) = atom;
}

// A partner that no multiple bond makes trigonal or digonal.
bool IsTetrahedralPartner(int L)
{
    if (PiStatus(L) > 1)
        return false;
    const int m = PartnerCount(L);
    for (int s = 1; s <= m; ++s) {
        const int x = Ligand(L, s);
        if (!InSet(AtomSym(x), TermSyms) && BondOrderOf(L, x) >= 2)
            return false;
    }
    return true;
}

// Three partners in one plane with the atom, or two opening wider than a trigonal angle. A
// chain carbon singly bonded to two tetrahedral partners is a saturated centre whatever its angle
// (a flat sketch of cyclohexane, a chain opened by crowding): its angle alone does not make it
// trigonal. So is a secondary amine's nitrogen between two such partners (a "+" reading gave it an
// atom whose element the elaboration had to ask for). (An oxygen so opened keeps its planar
// reading: it is not made trigonal by it.)
bool IsPlanarCentre(int a, int n)
{
    if (n == 3)
        return DihedAngle(Ligand(a, 1), Ligand(a, 2), Ligand(a, 3), a) < PlanarDihed;
    if (n != 2 || Angle(Ligand(a, 1), a, Ligand(a, 2)) <= PlanarAngle)
        return false;
    const int l1 = Ligand(a, 1), l2 = Ligand(a, 2);
    const bool saturated = (InSet(AtomSym(a), PlanarCSym) || AtomSym(a) == ElemSymbolN) && BondOrderOf(a, l1) == 1 &&
                           BondOrderOf(a, l2) == 1 &&
                           IsTetrahedralPartner(l1) && IsTetrahedralPartner(l2);
    return !saturated;
}

// An acyl partner: a carbon holding a bond of order 2 or more to an oxygen or sulfur (the carbonyl
// of an amide, imide, urea, carbamate or lactam, or a thiocarbonyl).
bool IsAcylCarbon(int partner, int from)
{
    if (!InSet(AtomSym(partner), PlanarCSym))
        return false;
    const int n = PartnerCount(partner);
    for (int s = 1; s <= n; ++s) {
        const int x = Ligand(partner, s);
        const QString& sx = AtomSym(x);
        if (x != from && (sx == ElemSymbolO || sx == ElemSymbolS) && BondOrderOf(partner, x) >= 2)
            return true;
    }
    return false;
}

// A nitrogen with two or three partners, none of them a lone pair or lone electron, at least one
// an acyl carbon, lying flat (by the written planarity test, or, with three partners, by its angles
// adding up to nearly a full turn: an amide nitrogen is often drawn a little pyramidal).
bool ConjugatedFlatNitrogen(int a, int n, bool planar)
{
    if (AtomSym(a) != ElemSymbolN || (n != 2 && n != 3))
        return false;
    bool pi = false;
    for (int s = 1; s <= n; ++s) {
        const int L = Ligand(a, s);
        if (InSet(AtomSym(L), LoneSyms))
            return false;
        pi = pi || IsAcylCarbon(L, a);
    }
    if (!pi)
        return false;
    if (planar)
        return true;
    if (n != 3)
        return false;
    const int l1 = Ligand(a, 1), l2 = Ligand(a, 2), l3 = Ligand(a, 3);
    return Angle(l1, a, l2) + Angle(l1, a, l3) + Angle(l2, a, l3) >= FlatAngleSum;
}

void ClassifyAtom(int a)
{
    const QString sym = AtomSym(a);
    const int n = PartnerCount(a);
    // 1. Terminal atoms and atoms without partners are tetrahedral.
    if (InSet(sym, TermSyms) || n == 0) {
        PiStatus(a) = 1;
        return;
    }
    const bool marked = IsMarked(sym);
    // 3. Group 13: trigonal below four partners.
    if (IsGroup13(sym)) {
        if (n < 4) {
            PiStatus(a) = 2;
        } else {
            int bonds = 0, weak = 0, intSum = 0;
            double fracSum = 0;
            AtomValence(a, bonds, fracSum, weak, intSum);
            PiStatus(a) = (fracSum > 4.5) ? 2 : 1;
        }
        return;
    }
    // 4. A settled status stays.
    if (PiStatus(a) == 3 || (PiStatus(a) == 1 && !marked))
        return;
    // 5. Orders to each partner.
    std::vector<int> order(static_cast<size_t>(MaxLig) + 1, 0);
    for (int s = 1; s <= n; ++s)
        order[static_cast<size_t>(s)] = BondOrderOf(a, Ligand(a, s));
    // 6. Multiple bonds raise the partners and set the atom's own status.
    int maxord = 1;
    for (int s = 1; s <= n; ++s) {
        const int L = Ligand(a, s);
        if (InSet(AtomSym(L), TermSyms))
            continue;
        const int o = order[static_cast<size_t>(s)];
        if (o == 2)
            PiStatus(L) = std::max(PiStatus(L), 2);
        else if (o == 3)
            PiStatus(L) = 3;
        maxord = std::max(maxord, o);
    }
    PiStatus(a) = maxord;
    const bool planarCB = InSet(sym, PlanarCBSyms);
    const bool hyper = InSet(sym, HyperHaloSyms);
    // 7. Hypervalent atom still tetrahedral: the first multiple bond decides.
    if (!planarCB && hyper && PiStatus(a) == 1) {
        for (int s = 1; s <= n; ++s) {
            const int o = order[static_cast<size_t>(s)];
            if (o == 0)
                break;
            if (o >= 2) {
                PiStatus(a) = o;
                break;
            }
        }
    }
    // 8. Five or more partners on a main-group atom: tetrahedral, shown with "+".
    if (!planarCB && AtomType(a) <= LastHLpType && n >= 5) {
        if (marked)
            DropMark(a);
        PiStatus(a) = 1;
        PiSymbol(a) = 1;
        PiMarksChanged = Yea;
        return;
    }
    // 9. Hypervalent marks.
    if (!planarCB && hyper) {
        if (PiStatus(a) == 1) {
            if (marked)
                DropMark(a);
        } else if (!marked && n >= 3 && !InSet(AtomSym(Ligand(a, 3)), LoneSyms)) {
            AtomSym(a) += StarStr;
        }
        PiMarksChanged = Yea;
    }
    // 10. Linear carbon or nitrogen with two partners.
    if (InSet(sym, PlanarCSym + ElemSymbolN) && n == 2 && Angle(Ligand(a, 1), a, Ligand(a, 2)) >= 165.0) {
        const int o1 = order[1], o2 = order[2];
        const int o = o1 + o2;
        if (o >= 5) {
            PiStatus(a) = 3;
            PiSymbol(a) = 2;
            PiSymbol(Ligand(a, 1)) = 2;
            PiSymbol(Ligand(a, 2)) = 2;
        } else if (o == 4 && o1 == 2 && o2 == 2) {
            PiStatus(a) = 3;
            AddCumulAtom(a);
        } else if (o == 3 || o == 2) {
            PiStatus(a) = 3;
        }
    }
    // 11.
    if (PiStatus(a) >= 2)
        return;
    // 12. Planar without a pi partner. A flat nitrogen beside a carbonyl (an amide, imide, urea or
    // lactam nitrogen) is not such an atom: its lone pair is shared with the carbonyl, so it is
    // trigonal whatever side of the double-bond window its bond to the carbonyl carbon falls on.
    const bool planar = IsPlanarCentre(a, n);
    if (ConjugatedFlatNitrogen(a, n, planar)) {
        PiStatus(a) = 2;
        return;
    }
    if (planar) {
        PiStatus(a) = 1;
        PiSymbol(a) = 1;
    }
    // 13.
    if (PiSymbol(a) == 1 && PiStatus(a) == 1 && InSet(AtomSym(a), PlusMarkSyms))
        AddPlusAtom(a);
    // 14. Planar carbon of types 1 and 2: trigonal, with the sign of its partners' charges.
    if (AtomType(a) <= 2 && PiSymbol(a) == 1) {
        double q = 0;
        for (int s = 1; s <= std::min(n, 4); ++s) {
            double qs = 0;
            AtomCharge(1, Ligand(a, s), qs);
            q += qs;
        }
        const int sign = (q < -0.5) ? -1 : (q > 0.5 ? 1 : 0);
        for (long k = PlusAtoms.LBound(1); k <= PlusAtoms.UBound(1); ++k)
            if (PlusAtoms(k, 1) == a)
                PlusAtoms(k, 2) = sign;
        PiStatus(a) = 2;
    }
    // 15.
    if (PiStatus(a) == 0)
        PiStatus(a) = 1;
}

long PiStatusSum()
{
    long sum = 0;
    for (int a = 1; a <= NumAtoms; ++a)
        sum += PiStatus(a);
    return sum;
}

// A carbon two of whose partners are bonded to each other: it closes a three-membered ring.
bool InThreeRingCarbon(int atom)
{
    if (!InSet(AtomSym(atom), PlanarCSym)) return false;
    const int n = PartnerCount(atom);
    for (int s = 1; s <= n; ++s)
        for (int t = s + 1; t <= n; ++t)
            if (LigandSlot(Ligand(atom, t), Ligand(atom, s)) != 0) return true;
    return false;
}

} // namespace

bool IsConjugatedFlatNitrogen(int atom)
{
    const int n = PartnerCount(atom);
    return ConjugatedFlatNitrogen(atom, n, IsPlanarCentre(atom, n));
}

int AddPlusAtom(int atom)
{
    long freeRow = 0;
    for (long k = PlusAtoms.LBound(1); k <= PlusAtoms.UBound(1); ++k) {
        if (PlusAtoms(k, 1) == atom)
            return static_cast<int>(k);
        if (PlusAtoms(k, 1) == 0 && freeRow == 0)
            freeRow = k;
    }
    if (freeRow == 0) {
        // A full list grows: planar-nitrogen-rich molecules have more than twenty such atoms.
        const long lb = PlusAtoms.size() ? PlusAtoms.LBound(1) : 1;
        const long ub = PlusAtoms.size() ? PlusAtoms.UBound(1) : 0;
        PlusAtoms.ReDimPreserve(lb, ub + 20, 1, 2);
        freeRow = ub + 1;
    }
    PlusAtoms(freeRow, 1) = atom;
    PlusAtoms(freeRow, 2) = 0;
    return static_cast<int>(freeRow);
}

int PlusAtomCount()
{
    int n = 0;
    for (long k = PlusAtoms.LBound(1); k <= PlusAtoms.UBound(1); ++k)
        if (PlusAtoms(k, 1) != 0)
            ++n;
    return n;
}

void SetPiStat(int atom)
{
    PiMarksChanged = Nay;
    const int savedReady = EngTableReady;
    const long sumBefore = PiStatusSum();
    EngTableReady = 0;
    if (atom == 0) {
        if (PlusAtoms.size())
            PlusAtoms.Fill(0);
        for (int a = 1; a <= NumAtoms; ++a) {
            PiStatus(a) = 0;
            PiSymbol(a) = 0;
        }
        if (CumulAtoms.size())
            CumulAtoms.Fill(0);
    } else if (atom > 0) {
        PiStatus(atom) = 0;
    }
    std::vector<int>& rescued = AnalysisSt().RescuedDonors;
    if (atom == 0) rescued.clear();
    else if (atom > 0) rescued.erase(std::remove(rescued.begin(), rescued.end(), atom), rescued.end());
    if (atom > 0) {
        ClassifyAtom(atom);
    } else {
        for (int a = 1; a <= NumAtoms; ++a)
            ClassifyAtom(a);
    }
    if (PiStatusSum() != sumBefore)
        EngTableReady = savedReady;
}

void SetPiSymbols(int& atom)
{
    const int first = (atom == 0) ? 1 : atom;
    const int last = (atom == 0) ? NumAtoms : atom;
    for (int a = first; a <= last; ++a) {
        if (!InSet(AtomSym(a), PlusMarkSyms))
            continue;
        if (PiSymbol(a) != 1) {
            const int n = PartnerCount(a);
            if (n < 2 && PiStatus(a) == 1) {
                PiSymbol(a) = 0;
                continue;
            }
            // Only an atom with room for a pi partner's plane can be flat beside it: a four-partner
            // atom with one wide angle (a cyclopropyl carbon's exocyclic angles, a crowded
            // quaternary carbon beside a ring) is still tetrahedral.
            // A carbon with three partners is flat beside its pi partner only when the three lie
            // flat with it: a cyclopropyl CH's exocyclic angles are 118-124 degrees by nature, and
            // the "+" reading would give it two atoms more, five partners.
            const auto pyramidalCarbon = [&] {
                return n == 3 && InSet(AtomSym(a), PlanarCSym) &&
                       DihedAngle(Ligand(a, 1), Ligand(a, 2), Ligand(a, 3), a) >= PlanarDihed;
            };
            if (PiSymbol(a) == 0 && PiStatus(a) == 1 && n <= 3 && !pyramidalCarbon()) {
                for (int s = 1; s <= n; ++s) {
                    const int L = Ligand(a, s);
                    if (PiStatus(L) < 2)
                        continue;
                    const double angle = (s == 1) ? Angle(Ligand(a, 1), a, Ligand(a, 2)) : Angle(L, a, Ligand(a, 1));
                    if (angle >= PlanarAngle) {
                        PiSymbol(a) = 1;
                        break;
                    }
                }
            }
            if (PiSymbol(a) < 0 || PiSymbol(a) > 2)
                PiSymbol(a) = 0;
        }
        if (PiSymbol(a) == 1)
            AddPlusAtom(a);
    }
    if (atom == 0)
        atom = last + 1;
}

void GeomCodeAtom(int atom, int& code)
{
    // Counting stops at MaxLig, so a row with every slot filled still gets its class.
    const int n = PartnerCount(atom);
    code = 0;
    if (n < 2)
        return;
    const bool metal = AtomType(atom) >= FirstMetalType;
    const int l1 = Ligand(atom, 1), l2 = Ligand(atom, 2);
    const double a12 = Angle(l1, atom, l2);
    double a13 = 0, a32 = 0, d = 0;
    if (n >= 3) {
        const int l3 = Ligand(atom, 3);
        a13 = Angle(l1, atom, l3);
        a32 = Angle(l3, atom, l2);
        if (n >= 4)
            d = DihedAngle(l1, l2, l3, Ligand(atom, 4));
    }
    const double sum = a12 + a13 + a32;
    const double mean = sum / 3.0;
    int c117 = 0;
    for (double x : {a12, a13, a32})
        if (x > 117.0 && x < 140.0)
            ++c117;
    const bool allBelow117 = a12 < 117.0 && a13 < 117.0 && a32 < 117.0;
    // Three or four partners that are neither planar: tetrahedral-like, right-angled, or other.
    int bentClass = allBelow117 ? 4 : (c117 == 0 ? 6 : 5);
    // A main-group centre with one wide angle is read as the elaboration reads it: trigonal-like
    // only when its first two partners open wide and its first three lie flat with it. Any other
    // is the tetrahedral centre the elaboration completed, and keeps tetrahedral references (an
    // aryl piperazine nitrogen at 119 degrees was held at 90 to its lone pair).
    // A carbon of a three-ring is the exception: its exocyclic angles open to 115-124 degrees by
    // nature, and they keep the 120 degree reference of the wide class (held at 109.47 degrees
    // they strained cyclopropane by half its energy again).
    if (bentClass == 5 && !metal && n >= 3 && !InThreeRingCarbon(atom) &&
        !(a12 >= PlanarAngle && DihedAngle(l1, l2, Ligand(atom, 3), atom) < PlanarDihed))
        bentClass = 4;
    switch (n) {
    case 2:
        if (a12 > 160.0)
            code = metal ? 5 : 2;
        else if (a12 > 117.0)
            code = metal ? 5 : 3;
        else if (a12 > 100.0 && a12 < 117.0)
            code = 4;
        else if (a12 > 80.0 && a12 < 100.0)
            code = 6;
        else
            code = 0;
        break;
    case 3:
        if (mean > 117.0 && sum >= 350.0)
            code = metal ? 5 : 3;
        else
            code = bentClass;
        break;
    case 4:
        if (d < PlanarDihed)
            code = (sum < 300.0) ? 7 : 41;
        else
            code = bentClass;
        break;
    case 5:
        code = (c117 == 0) ? 51 : 5;
        break;
    case 6:
        code = (a12 >= 85.0 && a13 >= 85.0 && a32 >= 85.0) ? 6 : 61;
        break;
    case 7:
        code = 7;
        break;
    case 8:
        code = 8;
        break;
    default:
        code = 9;
        break;
    }
}

void SetGeomCodes(int atom)
{
    const int first = (atom == 0) ? 1 : atom;
    const int last = (atom == 0) ? NumAtoms : atom;
    for (int a = first; a <= last; ++a) {
        Ligand(a, 0) = 0;
        int c = 0;
        GeomCodeAtom(a, c);
        Ligand(a, 0) = (c % 10 != 1) ? 10 * c + 1 : 10 * (c / 10);
    }
}

void AtomValence(int atom, int& bonds, double& fracSum, int& weak, int& intSum)
{
    bonds = 0;
    intSum = 0;
    fracSum = 0.0;
    for (int s = 1; s <= MaxLig; ++s) {
        const int L = Ligand(atom, s);
        if (L == 0 || InSet(AtomSym(L), LoneSyms))
            break;
        double d = 0, r = 0, f = 0;
        int o = 0;
        BondOrdFromDist(atom, L, d, r, f, o);
        if (o != 0)
            ++bonds;
        intSum += static_cast<int>(std::nearbyint(f));
        fracSum += f;
        if (f <= WeakBondOrder)
            weak = 1;
        else if (f < 0.5)
            weak = 2;
    }
    if (fracSum != 0.0)
        RoundTo(fracSum, 3);
}

void SetENegFlag(int atom)
{
    double en = 0;
    const int rows = ElemData.size() ? static_cast<int>(ElemData(0, 0)) : 0;
    for (int k = 1; k <= rows; ++k) {
        if (ElemSym(k) == AtomSym(atom)) {
            en = ElemData(2, k);
            break;
        }
    }
    ENegFlag(atom) = (AtomType(atom) <= LastHLpType && en > 2.55) ? 1 : 0;
}

} // namespace qb
