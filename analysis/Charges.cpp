/*
 * Estimates atomic charges from electronegativity and builds a few related tables and numbers. For
 * each atom, AtomElectroneg turns the table value, pi status and ligand pattern into a term en and
 * a charge base, and AtomCharge adds one contribution per ligand from the difference of the two
 * terms. Metals, lone pairs and atoms covered by the ready-made charge table leave AtomCharge
 * early by their own routes. The work runs on shared tables: PiSymbol gains delocalisation marks
 * on the way, RefAtom is rewritten by each PickRefAtoms call, and ChargeDepth must be back at 0
 * before a new propagation starts. AtomChargeRead is the variant that changes none of these.
 */
#include "analysis/Charges.h"

#include "analysis/BondWindows.h"
#include "analysis/PiStatus.h"
#include "analysis/Rings.h"
#include "model/Globals.h"
#include "dialogue/NumberHelpers.h"
#include "analysis/BondRules.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

// The term is half of this value minus the table value, so a smaller en means a more
// electronegative atom.
constexpr double RefElectroneg = 3.44;


// A slot beyond MaxLig reads as empty, so the class functions can ask for slot 4 or 5 whatever the
// width of the ligand table.
int LigAt(int atom, int slot) { return slot <= MaxLig ? Ligand(atom, slot) : 0; }

bool SlotIsLp(int atom, int slot)
{
    const int a = LigAt(atom, slot);
    return a != 0 && AtomSym(a) == LonePairSym;
}

bool SlotIsAtom(int atom, int slot)
{
    const int a = LigAt(atom, slot);
    return a != 0 && !InSet(AtomSym(a), LoneSyms);
}

// Reads the mark as it stands; MarkDelocalised is run for the atom being evaluated, not for its
// ligands.
bool SlotIsDeloc(int atom, int slot)
{
    const int a = LigAt(atom, slot);
    return a != 0 && PiSymbol(a) == 2;
}

// The best reference score among the ligands of atom (entry 1 after the sort).
int BestRefScore(int atom)
{
    // Overwrites the shared RefAtom table, so read out earlier results before calling this.
    PickRefAtoms(atom);
    return RefAtom(1, 1, 1);
}

// An atom of an aromatic ring, or listed in the open delocalised system, counts as delocalised.
void MarkDelocalised(int atom)
{
    // Only a symbol of 0 is replaced; an atom already marked 1 or 2 keeps its mark.
    if (AromRingSize(atom) > 0 && PiSymbol(atom) == 0) PiSymbol(atom) = 2;
    // The list ends at its first 0, so a 0 in entry 1 means there is no open system.
    if (PiSymbol(atom) == 0 && DelocIdx.InBounds(1, 1) && DelocIdx(1, 1) != 0) {
        for (long k = 1; k <= DelocIdx.UBound(1) && DelocIdx(k, 1) != 0; ++k) {
            if (DelocIdx(k, 1) == atom) {
                PiSymbol(atom) = 2;
                break;
            }
        }
    }
}

// found tells a missing element from a table value of 0. ElemData(0, 0) holds the row count, and
// the symbol table's bound limits the scan as well.
double TableElectroneg(const QString& sym, bool& found)
{
    found = false;
    if (ElemData.size() == 0) return 0;
    const int rows = static_cast<int>(ElemData(0, 0));
    for (int k = 1; k <= rows && k <= ElemSym.UBound(); ++k) {
        if (ElemSym(k) == sym) {
            found = true;
            return ElemData(2, k);
        }
    }
    return 0;
}

// The order is measured from the present distance, so it can also be -1, 0 or 6. The call
// overwrites MeasDetail(0) and may set BondTolState.
int IntegerOrder(int i, int j)
{
    double d = 0, r = 0, f = 0;
    int o = 0;
    BondOrdFromDist(i, j, d, r, f, o);
    return o;
}

// Chooses by ring size: with 1.0, 0.75 and 0.4, no ring gives 1.0, a six-membered ring 0.75 and a
// five-membered ring 0.4.
double AromScaled(int ringSize, double none, double even, double odd)
{
    if (ringSize == 0) return none;
    return ringSize % 2 == 0 ? even : odd;
}

// Adjusts en and q0 in place; a pattern that matches no branch leaves both as they came in.
void CarbonClass(int atom, int ps, double& en, double& q0)
{
    if (ps == 1) {
        q0 = SlotIsLp(atom, 4) ? -0.1 : 0;
    } else if (ps == 2 && LigAt(atom, 3) != 0) {
        // The order sum separates the electron-poor centre from the ordinary one. Three single
        // bonds give 3 and a base of 1.0, while one double and two single bonds give 4 and a base
        // of 0. A sum below 3 changes nothing.
        int sum = 0;
        for (int k = 1; k <= 3; ++k) sum += IntegerOrder(atom, LigAt(atom, k));
        if (sum == 3) {
            if (SlotIsLp(atom, 3)) {
                en -= 0.2;
                q0 = 0;
            } else {
                en -= 0.3;
                q0 = 1.0;
            }
        } else if (sum > 3) {
            q0 = SlotIsLp(atom, 3) ? -0.1 : 0;
        }
    } else if (ps == 3) {
        q0 = SlotIsLp(atom, 2) ? 1.0 : 0;
    }
}

// The slot pattern stands for the shape, which relies on atoms coming before lone pairs in the
// ligand list. The branches are, in order: no lone pair in slot 2, a lone pair there, three atoms
// with a lone pair in slot 4, and four atoms.
void ChalcogenClass(int atom, int ps, int psym, double& en, double& q0)
{
    const bool slot3LpOrEmpty = LigAt(atom, 3) == 0 || SlotIsLp(atom, 3);
    if (slot3LpOrEmpty && !SlotIsLp(atom, 2)) {
        if (ps == 1) {
            // A score of 3 means a ligand has a multiple bond to an atom flagged in ENegFlag, 1 a
            // multiple bond to another atom. The first lowers en three times as much.
            const int s = BestRefScore(atom);
            if (s == 3) en -= 0.15;
            else if (s == 1) en -= 0.05;
        } else if (ps == 2 && psym != 2) {
            en -= 0.3;
            q0 = 1.0;
        } else if (ps == 2) {
            const bool d1 = SlotIsDeloc(atom, 1), d2 = SlotIsDeloc(atom, 2);
            if (!(d1 && d2)) {
                en -= 0.2;
                if (d1 || d2) {
                    // Scores the neighbours of the one delocalised ligand, not those of this atom.
                    const int s = BestRefScore(LigAt(atom, d1 ? 1 : 2));
                    q0 = s == 1 ? Third : 0.25;
                }
            } else {
                en -= 0.3;
                q0 = AromScaled(AromRingSize(atom), 1.0, 0.75, 0.4);
            }
        }
    } else if (slot3LpOrEmpty) {
        if (ps == 1) {
            if (psym == 0) q0 = -0.1;
            else if (psym == 1) {
                en -= 0.1;
                q0 = 0;
            }
        } else if (ps == 2) {
            if (psym == 2) {
                en -= 0.1;
                q0 = -0.5;
            } else {
                en -= 0.2;
            }
        } else if (ps == 3) {
            en -= 0.4;
            q0 = 0.5;
        }
    } else if (SlotIsAtom(atom, 3) && SlotIsLp(atom, 4)) {
        if (ps == 1) {
            en -= 0.2;
            q0 = 1.0;
        } else if (ps == 2) {
            en -= 0.2;
        }
    } else if (SlotIsAtom(atom, 4)) {
        if (ps == 1 && LigAt(atom, 5) != 0) en -= 0.2;
        else if (ps == 2 || ps == 3) en -= 0.4;
    }
}

// Like ChalcogenClass, reads the shape from the slots: two partners at pi status 3, a lone pair in
// slot 3, three atoms alone, a lone pair in slot 4, then four or more atoms. The order matters, as
// the first test takes status 3 atoms before the lone pair test can.
void PnictogenClass(int atom, int ps, int psym, double& en, double& q0)
{
    if (ps == 3 && LigAt(atom, 3) == 0) {
        if (SlotIsLp(atom, 2)) en -= 0.3;
        else {
            en -= 0.4;
            q0 = 0.5;
        }
    } else if (SlotIsLp(atom, 3)) {
        if (ps == 1) {
            q0 = -0.1;
        } else if (ps == 2) {
            if (psym != 2) en -= 0.2;
            else if (SlotIsDeloc(atom, 1) && SlotIsDeloc(atom, 2)) {
                en -= 0.2;
                q0 = -0.2;
            } else {
                en -= 0.1;
                q0 = -0.5;
            }
        }
    } else if (SlotIsAtom(atom, 3) && LigAt(atom, 4) == 0) {
        if (ps == 1) {
            if (psym == 0) {
                en -= 0.4;
                q0 = 1.0;
            } else if (psym == 1) {
                en -= 0.1;
                q0 = 0;
            }
        } else if (ps == 2) {
            int symSum = 0;
            for (int k = 1; k <= 3; ++k) symSum += LigAt(atom, k) ? PiSymbol(LigAt(atom, k)) : 0;
            if (psym != 2 && AromRingSize(atom) < 1) {
                en -= 0.3;
                q0 = 0.75;
            } else if (symSum >= 2) {
                en -= 0.3;
                q0 = AromScaled(AromRingSize(atom), 0.667, 0.25, 0.22);
            } else {
                en -= 0.2;
                q0 = 0.5;
                for (int k = 1; k <= 3; ++k) {
                    if (SlotIsDeloc(atom, k)) {
                        q0 = BestRefScore(LigAt(atom, k)) == 1 ? Third : 0.25;
                        break;
                    }
                }
            }
        }
    } else if (SlotIsLp(atom, 4)) {
        if (ps == 1) {
            const int s = BestRefScore(atom);
            if (s == 3) en -= 0.15;
            else if (s == 1) en -= 0.05;
        } else if (ps == 2) {
            en -= 0.2;
        }
    } else if (SlotIsAtom(atom, 4)) {
        if (ps == 1) {
            if (LigAt(atom, 5) != 0) {
                en -= 0.1;
                q0 = 0.1;
            } else {
                en -= 0.2;
                q0 = 1.0;
            }
        } else if (ps == 2 || ps == 3) {
            en -= 0.4;
        }
    }
}

void MetalClass(int atom, double& q0)
{
    int bonds = 0, weak = 0, intSum = 0;
    double fracSum = 0;
    AtomValence(atom, bonds, fracSum, weak, intSum);
    int adj = 0;
    for (long k = 1; k <= RadAdj.UBound(1); ++k) {
        if (RadAdj(k, 1) == atom) {
            adj = RadAdj(k, 0);
            break;
        }
    }
    q0 = intSum + adj - fracSum;
}

} // namespace

// Works in three stages: a base en from the element table, fixed values for fluorine and carbon,
// then a correction by element class that also sets q0. The atom's symbol is only changed in a
// local copy, but PiSymbol may be marked.
void AtomElectroneg(int atom, double& en, double& q0)
{
    en = 10;
    q0 = 0;
    MarkDelocalised(atom);
    // A marked element ("X" prefix) is evaluated as its plain element; the symbol in the tables
    // stays as it is, so nothing else ever sees a borrowed symbol.
    QString sym = AtomSym(atom);
    // A table row for the marked symbol itself wins. Otherwise en still holds its starting 10 and
    // the plain element is looked up below. Either way the class tests further down see the plain
    // symbol, for example XCL as Cl.
    bool found = false;
    if (sym.startsWith(QLatin1Char('X')) && sym != QLatin1String("Xe")) {
        const double e = TableElectroneg(sym, found);
        if (found) en = (RefElectroneg - e) * 0.5;
        QString rest = sym.mid(1);
        sym = rest.left(1).toUpper() + rest.mid(1).toLower();
    }
    if (en == 10) {
        const double e = TableElectroneg(sym, found);
        if (found) en = (RefElectroneg - e) * 0.5;
    }
    const int ps = PiStatus(atom);
    const int psym = PiSymbol(atom);
    if (sym == ElemSymbolF) {
        // Replaces the table value; with the shift below, fluorine starts from -0.02.
        en = -0.27;
    } else if (InSet(sym, PlanarCSym)) {
        if (ps == 1) {
            en = 0.445;
            // When RingSearch hands back 3, a carbon of pi status 1 gets the same term as one of
            // status 2.
            int mode = -2;
            RingSearch(atom, mode);
            if (mode == 3) en = 0.245;
        } else if (ps == 2) {
            en = 0.245;
        } else if (ps == 3) {
            en = 0.045;
        }
    }
    // The shift is the same for all elements, so it cancels when two results of this function are
    // subtracted.
    en += 0.25;
    // An element not in the table arrives here as 10.25 and gets 0.695, the term of a carbon of pi
    // status 1 (0.445 + 0.25).
    if (en > 2.0) en = 0.695;

    if (InSet(sym, PlanarCSym)) {
        // The class functions must come after the cap and shift, since they subtract from the
        // finished term.
        CarbonClass(atom, ps, en, q0);
    } else if (InSet(sym, Group13Syms) && sym != QLatin1String("I")) {
        // Iodine is kept out so that it can reach the halogen branch. A fourth ligand gives a full
        // -1; with three or fewer, one nitrogen or oxygen among them is enough for -0.5.
        if (LigAt(atom, 4) != 0) {
            q0 = -1.0;
        } else {
            for (int k = 1; k <= 3; ++k) {
                const int a = LigAt(atom, k);
                if (a != 0 && (AtomSym(a) == ElemSymbolN || AtomSym(a) == ElemSymbolO)) {
                    q0 = -0.5;
                    break;
                }
            }
        }
    } else if (InSet(sym, ChalcoSyms)) {
        ChalcogenClass(atom, ps, psym, en, q0);
    } else if (InSet(sym, QStringLiteral("NP*As*"))) {
        PnictogenClass(atom, ps, psym, en, q0);
    } else if (InSet(sym, HalogenSyms) && AtomType(atom) >= 37) {
        if (LigAt(atom, 1) == 0) {
            q0 = -0.1;
        } else if (!SlotIsLp(atom, 2)) {
            en -= 0.2;
            q0 = 1.0;
        }
    } else if (AtomType(atom) >= FirstMetalType) {
        MetalClass(atom, q0);
    }
}

// The charge is the atom's own base plus a share from each ligand. first is the atom number that
// row 1 of the ready-made table stands for.
void AtomCharge(int first, int atom, double& q)
{
    q = 0;
    ChargeDepth = 0;
    MarkDelocalised(atom);
    if (EngTableReady == 1) {
        // With first 5, atom 7 reads row 3. An atom outside the table keeps the charge 0 set
        // above.
        const int row = atom - first + 1;
        if (EngCharge.InBounds(row)) q = EngCharge(row);
        return;
    }
    double en = 0, base = 0;
    // A metal's charge is its base alone; its ligands add nothing.
    if (AtomType(atom) >= FirstMetalType) {
        AtomElectroneg(atom, en, base);
        q = base;
        return;
    }
    if (InSet(AtomSym(atom), LoneSyms)) {
        LpCharge(Ligand(atom, 1), q, atom);
        return;
    }
    if (AtomType(atom) < 3) {
        PropagateCharge(atom, en, base, 0);
        // PropagateCharge returns at once from depth 10 on, so a leftover depth would cut short
        // the next call.
        ChargeDepth = 0;
    } else {
        AtomElectroneg(atom, en, base);
    }
    // For a halogen, ligands of type 1 or 2 use their plain term, without the pull of their own
    // neighbours.
    const bool halogen = AtomType(atom) >= 37 && AtomType(atom) <= 40;
    double sum = 0;
    for (int s = 1; s <= MaxLig; ++s) {
        const int L = Ligand(atom, s);
        if (L == 0) break;
        if (InSet(AtomSym(L), LoneSyms)) {
            // Each lone pair or lone electron counts as a flat -0.1 here, not the value LpCharge
            // would give.
            sum += -0.1;
            continue;
        }
        double enL = 0, qL = 0;
        if (!halogen && AtomType(L) < 3) {
            PropagateCharge(L, enL, qL, 0);
            ChargeDepth = 0;
        } else {
            AtomElectroneg(L, enL, qL);
        }
        // A ligand with the smaller en pulls electrons away, so its share is positive: d = 1 adds
        // 0.19062 and d = -1 takes it off. From 2.85 on, where the power law has reached about 1,
        // the share is held at one full charge.
        const double d = en - enL;
        const double sgn = d > 0 ? 1.0 : (d < 0 ? -1.0 : 0.0);
        sum += std::fabs(d) < 2.85 ? 0.19062 * sgn * std::pow(std::fabs(d), 1.6058) : sgn;
    }
    q = base + sum;
}

// Returns true with the same table value AtomCharge would give, or false with q untouched when the
// caller has to use AtomCharge.
bool AtomChargeRead(int first, int atom, double& q)
{
    // What AtomCharge would mark, or the depth it would reset, leaves the call to it.
    if (EngTableReady != 1 || ChargeDepth != 0 || !PiSymbol.InBounds(atom) || !AromRingSize.InBounds(atom))
        return false;
    if (PiSymbol(atom) == 0) {
        if (AromRingSize(atom) > 0)
            return false;
        for (long k = 1; DelocIdx.InBounds(k, 1) && DelocIdx(k, 1) != 0; ++k)
            if (DelocIdx(k, 1) == atom)
                return false;
    }
    const int row = atom - first + 1;
    q = EngCharge.InBounds(row) ? EngCharge(row) : 0;
    return true;
}

// The size falls as the parent's radius grows: with a length factor of 1, a radius of 0.77 gives
// 0.595. A lone pair takes all of it as negative charge, a lone electron half, and any other
// symbol a fixed -0.1.
void LpCharge(int parent, double& q, int lone)
{
    const QString sym = AtomSym(lone);
    // A lone pair with no parent (or a parent without a radius) has no share to carry.
    if (parent <= 0 || AtomRad(1, parent) <= 0) {
        q = 0;
        return;
    }
    // Holds the status to 1..10 before it is used as a table index, so a status of 0 reads entry
    // 1.
    const int ps = std::clamp(PiStatus(parent), 1, 10);
    double t = BondLenFac(ps) * 0.2989 * std::pow(AtomRad(1, parent), -2.6333);
    RoundTo(t, 3);
    // Limits the share to one electron; with a factor of 1 this takes effect for radii below about
    // 0.63.
    t = std::clamp(t, 0.0, 1.0);
    if (AtomSym(parent) == ElemSymbolF) t *= BondLenFac(3);
    if (sym == LonePairSym) q = -t;
    else if (sym == LoneElecSym) q = -t * 0.5;
    else q = -0.1;
}

// Valence electrons minus lone electrons minus bond order sum. A nitrogen with order sum 4 and no
// lone pair gives 5 - 0 - 4 = 1; with sum 2 and two lone pairs it gives 5 - 4 - 2 = -1. Elements
// outside the families get 0.
void FormalCharge(int atom, double orderSum, int& q)
{
    QString sym = AtomSym(atom);
    if (sym.contains(PiMark) || sym.contains(StarStr)) sym.chop(1);
    q = 0;
    // An empty text is contained in every string, so it would match the first family and be given
    // valence 3.
    if (sym.isEmpty()) return;
    int s;
    // A delocalised atom's sum is cut down, others are rounded: 3.7 becomes 3 or 4.
    if (PiSymbol(atom) == 2) s = static_cast<int>(std::floor(orderSum));
    else s = static_cast<int>(std::nearbyint(orderSum));
    struct Family {
        const char* text;
        const char* except1;
        const char* except2;
        int valence;
    };
    static const Family families[] = {
        {"BAlGaInTl", "I", nullptr, 3}, {"CSiGeSnPb", "S", "P", 4}, {"NPAsSbBi", "S", "B", 5},
        {"OSeTePo", "P", nullptr, 6},   {"FClBrI", "C", "B", 7},    {"NeArKrXeRn", "N", "K", 8},
    };
    int v = 0;
    for (const Family& f : families) {
        if (!QString::fromLatin1(f.text).contains(sym)) continue;
        if (f.except1 && sym == QLatin1String(f.except1)) continue;
        if (f.except2 && sym == QLatin1String(f.except2)) continue;
        v = f.valence;
        break;
    }
    if (v == 0) return;
    int e = 0;
    for (int k = 1; k <= MaxLig; ++k) {
        const int L = Ligand(atom, k);
        if (L == 0) break;
        if (AtomSym(L) == LoneElecSym) e += 1;
        else if (AtomSym(L) == LonePairSym) e += 2;
    }
    q = v - e - s;
}

// Trims the caller's string in place but returns the unmarked symbol separately. The mark is taken
// to be the last character, and a single character is returned whole.
QString StripPiMark(QString& symbol)
{
    symbol = symbol.trimmed();
    if (symbol.size() > 1 && (symbol.contains(PiMark) || symbol.contains(StarStr)))
        return symbol.left(symbol.size() - 1);
    return symbol;
}

// Fills one entry per ligand: (k, 0, 0) the ligand, (k, 1, 0) its best-scoring other neighbour and
// (k, 1, 1) the score, then sorts the entries by falling score. BestRefScore depends on that
// order.
void PickRefAtoms(int atom)
{
    // One entry per ligand slot: the table follows MaxLig when the ligand table has grown.
    if (RefAtom.UBound(1) < MaxLig || RefAtom.size() == 0) RefAtom.ReDim(0, std::max(16, MaxLig), 0, 1, 0, 1);
    // Clears ligands and scores left by the previous atom, as the table is shared between calls.
    for (int k = 1; k <= MaxLig; ++k) {
        RefAtom(k, 0, 0) = 0;
        RefAtom(k, 1, 1) = 0;
    }
    for (int k = 1; k <= MaxLig; ++k) {
        const int L = Ligand(atom, k);
        if (L == 0) break;
        // Heavier types get no entry, so their slot stays 0.
        if (AtomType(L) > LastHLpType) continue;
        RefAtom(k, 0, 0) = L;
        int best = 0, score = 0;
        for (int s = 1; s <= MaxLig; ++s) {
            const int M = Ligand(L, s);
            if (M == 0) break;
            if (AtomType(M) > LastHLpType || M == atom) continue;
            const int o = IntegerOrder(L, M);
            // A multiple bond to a flagged atom scores 3, a single bond to one 2, a multiple bond
            // to another atom 1 and a single bond 0.
            if (o >= 2) score = ENegFlag(M) == 1 ? 3 : 1;
            else if (o == 1) score = ENegFlag(M) == 1 ? 2 : 0;
            // Equal scores replace the earlier choice, so the last of several equals is kept.
            if (score >= best) {
                best = score;
                RefAtom(k, 1, 0) = M;
                RefAtom(k, 1, 1) = score;
            }
        }
    }
    for (int i = 1; i <= std::min(7, MaxLig); ++i) {
        if (RefAtom(i, 0, 0) == 0) break;
        for (int j = i + 1; j <= MaxLig; ++j) {
            if (RefAtom(j, 0, 0) == 0) break;
            if (RefAtom(j, 1, 1) > RefAtom(i, 1, 1)) {
                // All three fields move together, or a score would end up beside the wrong ligand.
                std::swap(RefAtom(i, 0, 0), RefAtom(j, 0, 0));
                std::swap(RefAtom(i, 1, 0), RefAtom(j, 1, 0));
                std::swap(RefAtom(i, 1, 1), RefAtom(j, 1, 1));
            }
        }
    }
}

} // namespace qb
