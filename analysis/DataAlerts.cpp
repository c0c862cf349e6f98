#include "analysis/DataAlerts.h"
#include "analysis/AnalysisState.h"

#include "analysis/BondWindows.h"
#include "analysis/Connectivity.h"
#include "analysis/Measure.h"
#include "analysis/PartialBonds.h"
#include "analysis/PiStatus.h"
#include "analysis/Rings.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "dialogue/NumberHelpers.h"
#include "platform/Files.h"
#include "platform/RtError.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace qb {

namespace {


int PartnerCountOf(int atom)
{
    int n = 0;
    while (n < MaxLig && Ligand(atom, n + 1) != 0) ++n;
    return n;
}

bool HasPartner(int atom, int slot) { return slot <= MaxLig && Ligand(atom, slot) != 0; }

// Partners other than metals. A metal bonded to the pi electrons of a sandwich's ring carbons or of a
// side-on alkene sits over the multiple bond rather than taking one of the carbon's valences, so it never
// makes that bond "too many": counting it would stretch a well-drawn ring at every load.
int NonMetalPartnerCount(int atom)
{
    int n = 0;
    for (int k = 1; k <= MaxLig && Ligand(atom, k) != 0; ++k)
        if (AtomType(Ligand(atom, k)) < FirstMetalType) ++n;
    return n;
}

// SelAtoms holds the partners of the atom examined; it follows the ligand table when that grew.
void LoadSelAtoms(int atom)
{
    if (SelAtoms.UBound() < MaxLig) SelAtoms.ReDimPreserve(0, MaxLig);
    for (int k = 1; k <= MaxLig; ++k) SelAtoms(k) = Ligand(atom, k);
    MarkSelAtoms();
}

// Atom i appears in list m of the partial bonds (entries 1 to NumBondEnds, up to the first 0).
int PartialBondEntries(int m, int atom)
{
    if (TSBond.size() == 0 || TSBond(m, 0, 0) != 1) return 0;
    int count = 0;
    const long last = std::min<long>(NumBondEnds, TSBond.UBound(2));
    for (long e = 1; e <= last; ++e) {
        const int a = TSBond(m, e, 0);
        if (a == 0) break;
        if (a == atom) ++count;
    }
    return count;
}

bool ConjugationPartner(int j)
{
    if (PiStatus(j) == 2) return true;
    const QString& s = AtomSym(j);
    if (InSet(s, QStringLiteral("NOS")) && InSet(s, QStringLiteral("OS"))) {
        const int second = MaxLig >= 2 ? Ligand(j, 2) : 0;
        if (InSet(AtomSym(second), LoneSyms)) return true;
    }
    return s == ElemSymbolN && !HasPartner(j, 4);
}

struct SlotWalk {
    bool iMarked = false;
    bool jMarked = false;
    int x = 0;      // the last partner of j with a bond of order 2 or more
    int outer1 = 0; // the last partner of i met other than j
    int outer4 = 0; // the last partner of j met other than i
};

SlotWalk WalkSlots(int i, int j)
{
    SlotWalk w;
    for (int s = 1; s <= MaxLig; ++s) {
        const int a = Ligand(i, s), b = Ligand(j, s);
        if (a == 0 && b == 0) break;
        if (a != 0) {
            if (BondOrderOf(i, a) >= 2) w.iMarked = true;
            if (a != j) w.outer1 = a;
        }
        if (b != 0) {
            if (BondOrderOf(j, b) >= 2) {
                w.jMarked = true;
                w.x = b;
            }
            if (b != i) w.outer4 = b;
        }
        if (w.iMarked && w.jMarked) break;
    }
    return w;
}

// The dihedral outer-i-j-outer is close to 0 or 180 degrees. Without an outer atom on one side
// there is no dihedral at all, and such a fragment counts as planar (never a stale measurement).
bool Planar(int i, int j, const SlotWalk& w)
{
    TorsAtoms(1) = w.outer1;
    TorsAtoms(4) = w.outer4;
    if (w.outer1 == 0 || w.outer4 == 0) return true;
    double d = 0;
    DihedAngle(w.outer1, i, j, w.outer4, d);
    if (d > Deg90) d = std::fabs(LinAngle - d);
    return d < PlanarDihed;
}

// A triple bond at an atom with a third partner is brought back to the plain double-bond
// reference. Anything shorter by more than the order tolerance still lies in the triple window
// (its long end is b^5 times the radius sum, the double reference b^4), so the repair would never
// take and the bond would stay "bad" through every later analysis.
constexpr double TripleToDoubleFactor = 1.0;

bool InRing(int& i, int& j)
{
    QString flag;
    BondInRing(i, j, flag);
    return flag == YeaStr;
}

// Shortens or lengthens a bad bond to the reference of the given lower order: inside a ring both
// ends move so the ring closes again, elsewhere the partner alone moves. Both atoms take the
// order's pi status.
void LowerBondOrder(int i, int j, int order, double factor)
{
    int a = i, b = j;
    if (InRing(a, b)) HooksSt().SetBondLen2(a, b, factor, order);
    else HooksSt().SetBondLen(a, b, QString::number(order), factor);
    PiStatus(i) = order;
    PiStatus(j) = order;
}

// Three partners and a single bond to each: a flat carbon short of its fourth partner. Whether the
// elaboration left it a hydrogen short or it was drawn as a carbocation, its structure is the same
// and says only that a partner is missing; judged from the structure at every analysis, the
// verdict outlasts the run that found it.
bool IsSingleBondedThree(int i)
{
    if (PartnerCountOf(i) != 3) return false;
    for (int s = 1; s <= 3; ++s)
        if (BondOrderOf(i, Ligand(i, s)) != 1) return false;
    return true;
}

} // namespace

void DataAlerts(QString& molecule)
{
    if (molecule == QLatin1String("C")) molecule = MolName(3);
    NumDataAlerts = 0;
    std::vector<std::pair<int, int>> pairs;
    std::array<int, 4> skip{};
    DataAlert = QStringLiteral("DATA ALERT");
    QString items;

    int first = 0, last = -1;
    const int m = MolIndexRange(molecule, first, last);
    const bool crystal = XtalData == 1;
    const bool repair = !crystal && AutoAdjBonds == 1;

    for (int i = first; i <= last; ++i) {
        if (std::find(skip.begin(), skip.end(), i) != skip.end() || AtomType(i) > LastHLpType) continue;
        LoadSelAtoms(i);
        const bool partialAtom = PartialBondEntries(m, i) > 0;
        for (int k = 1; k <= MaxLig; ++k) {
            const int j = Ligand(i, k);
            if (j == 0) continue;
            bool shortMark = false;
            QString kind;
            const int o = BondOrderOf(i, j);
            if (o == 1) {
                // A nitrogen that is trigonal by sharing its electron pair has no double bond
                // to lack: moving its partner's double bond onto it would turn an amide into
                // its imidic acid.
                if (PiStatus(i) == 2 && ConjugationPartner(j) && !IsConjugatedFlatNitrogen(i)) {
                    const SlotWalk w = WalkSlots(i, j);
                    const bool planar = !(w.iMarked && w.jMarked) && Planar(i, j, w);
                    if (!w.iMarked && !w.jMarked) {
                        kind = QStringLiteral("bad bond");
                        if (repair && planar) HooksSt().SetBondLen2(i, j, 1.03, 2);
                    } else if (w.jMarked && !w.iMarked) {
                        kind = QStringLiteral("bad bond");
                        if (repair && planar) {
                            HooksSt().SetBondLen2(j, w.x, 0.97, 1);
                            for (int& slot : skip) {
                                if (slot == 0) {
                                    slot = w.x;
                                    break;
                                }
                            }
                            HooksSt().SetBondLen2(i, j, 1.03, 2);
                        }
                    }
                }
            } else if (o == 2 || o == 3) {
                const QString& si = AtomSym(i);
                if (o == 2) {
                    if (!partialAtom && NonMetalPartnerCount(i) >= 4 && (InSet(si, PlanarCSym) || !InSet(si, HyperHaloSyms))) {
                        if (crystal) {
                            shortMark = true;
                        } else {
                            kind = QStringLiteral("bad bond");
                            if (repair) LowerBondOrder(i, j, 1, 0.97);
                        }
                    }
                    if (LacksHypervalentPartner(i))
                        kind = QStringLiteral("missing bond");
                } else if (NonMetalPartnerCount(i) >= 3) {
                    if (crystal) {
                        shortMark = true;
                    } else {
                        kind = QStringLiteral("bad bond");
                        if (repair) LowerBondOrder(i, j, 2, TripleToDoubleFactor);
                    }
                }
                if (InSet(AtomSym(j), TermSyms)) {
                    if (crystal) {
                        shortMark = true;
                    } else {
                        kind = QStringLiteral("bad bond");
                        if (repair) HooksSt().SetBondLen(i, j, QStringLiteral("1"), 0.97);
                    }
                }
            } else if (o == 6) {
                shortMark = true;
            }

            if (shortMark) {
                DataAlert += QStringLiteral(" **");
                bool listed = false;
                for (const auto& p : pairs)
                    if ((p.first == i && p.second == j) || (p.first == j && p.second == i)) listed = true;
                if (!listed) {
                    items += QStringLiteral(" short bond ") + AtomSym(i) + DashStr + LngStr(i) + SpDashSpStr +
                             AtomSym(j) + DashStr + LngStr(j) + QStringLiteral(",");
                    pairs.emplace_back(i, j);
                    ++NumDataAlerts;
                }
            } else if (!kind.isEmpty()) {
                items += QStringLiteral(" ") + kind + QStringLiteral(" at ") + AtomSym(i) + QStringLiteral(",");
            }
        }
    }

    // Room for every short bond found (at least the 2 x NumAtoms rows readers expect), 0 after them.
    if (pairs.empty()) {
        AlertPair.ReDim(1, 2, 1, 2);
    } else {
        AlertPair.ReDim(1, std::max<long>(2L * NumAtoms, static_cast<long>(pairs.size()) + 1), 1, 2);
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            AlertPair(static_cast<long>(k) + 1, 1) = pairs[k].first;
            AlertPair(static_cast<long>(k) + 1, 2) = pairs[k].second;
        }
    }
    if (!items.isEmpty()) {
        items.chop(1);
        DataAlert += items;
    } else {
        DataAlert.clear();
    }
}

bool LacksHypervalentPartner(int atom)
{
    const QString& s = AtomSym(atom);
    const int n = PartnerCountOf(atom);
    return s.contains(StarStr) && !s.contains(ElemSymbolC) && (n < 3 || (n == 3 && PiSymbol(atom) != 2));
}

void CheckElab(QString& molecule)
{
    if (NumAtoms > MaxEngAtoms) {
        for (int k = 1; k <= 3; ++k) Elaborated(k) = NayStr;
        return;
    }
    int sel = 0, first = 0, last = 0;
    SelectMolAB(sel, molecule, first, last, 0);
    if (sel < 1 || sel > 3) return;
    const int m = sel;
    if (!DataAlert.isEmpty() || NumDataAlerts != 0) {
        Elaborated(m) = NayStr;
        return;
    }
    QString result = YeaStr;
    std::optional<plat::OpenFile> log;
    if (QueryAutoLog == Yea) {
        try {
            log.emplace(LogBase + QStringLiteral("-DAT.log"), plat::OpenMode::Append);
        } catch (const plat::RtError&) {
            // A log that cannot be opened loses its lines; the check itself goes on.
        }
    }
    const int cumulCount = CumulAtoms.InBounds(CumulAtomsDim) ? CumulAtoms(CumulAtomsDim) : 0;
    for (int i = first; i <= last; ++i) {
        if (AtomType(i) > LastHLpType) continue;
        bool cumul = false;
        for (int c = 1; c <= cumulCount && c < CumulAtomsDim; ++c)
            if (CumulAtoms(c) == i) cumul = true;
        if (cumul) continue;
        const int t = PartialBondEntries(m, i);
        LoadSelAtoms(i);
        const int n = PartnerCountOf(i);
        const int ps = PiStatus(i);
        const int psym = PiSymbol(i);
        const QString& s = AtomSym(i);
        bool incomplete = false;
        // A carbon with four partners is complete even when shown with "+": it takes no fifth.
        const bool carbon = !s.isEmpty() && PlanarCSym.contains(s);
        if (ps == 1) {
            incomplete = n == 0 || (n < 2 && t > 0) || (psym != 1 && n < 4 && t == 0) ||
                         (psym == 1 && n < 5 && t == 0 && !(carbon && n == 4)) ||
                         (!s.startsWith(ElemSymbolS) && n >= 6) ||
                         (!s.startsWith(ElemSymbolP) && psym != 1 && n >= 5 && t == 0);
        } else if (ps == 2) {
            // A trigonal carbon with two partners lacks its third whatever the orders of its
            // bonds: a ring of bare carbons, delocalised, is a skeleton, not a molecule.
            incomplete = n < 2 || (n == 2 && BondOrderOf(i, Ligand(i, 1)) + BondOrderOf(i, Ligand(i, 2)) == 2) ||
                         (carbon && n == 2 && t == 0) ||
                         (carbon && psym == 1 && t == 0 && IsSingleBondedThree(i));
        } else if (ps == 3) {
            incomplete = n < 2;
        }
        if (incomplete) {
            if (log) plat::Write(*log, {QStringLiteral("Bad Elab atom -") + s + QStringLiteral(" ") + LngStr(i)});
            result = NayStr;
        }
    }
    Elaborated(m) = result;
}

} // namespace qb
