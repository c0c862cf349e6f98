/*
 * Collects atoms that end weak single bonds into lists in TSBond, one for each of two molecules
 * and a third joining both, and gives them instruction values. FindTSBonds must run first, since
 * the other functions read the table it dimensions. OneElecBondAsk then settles whether the bonds
 * count as one-electron or transition-state bonds, and FixTSBonds holds the user in a review loop
 * until the bonding is accepted or stopped. TSBondEngData breaks the tie between the two outer
 * bonds of a centre while an energy table is built, and remembers the slot it wrote so that later
 * tables repeat it.
 */
#include "analysis/PartialBonds.h"
#include "dialogue/Ask.h"
#include "analysis/AnalysisState.h"

#include "analysis/BondWindows.h"
#include "analysis/Connectivity.h"
#include "analysis/Measure.h"
#include "analysis/PiStatus.h"
#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "model/RunStop.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/Prompt.h"
#include "analysis/BondRules.h"
#include "platform/ScriptedAnswers.h"

#include <algorithm>

namespace qb {

namespace {

// Entries of one list run from 1 to NumBondEnds (and never past the table).
int LastEntry() { return std::min<int>(NumBondEnds, static_cast<int>(TSBond.UBound(2))); }

// The size test comes first because the table has no elements to index until FindTSBonds has
// dimensioned it.
bool TsListInUse(int m) { return TSBond.size() > 0 && TSBond(m, 0, 0) == 1; }

// The first entry of list m holding atom, or the first empty one; 0 when the list is full.
int EntryFor(int m, int atom)
{
    // Entries are filled from the front without gaps, so reaching a 0 proves that the atom is not
    // listed further on.
    for (int e = 1; e <= LastEntry(); ++e)
        if (TSBond(m, e, 0) == atom || TSBond(m, e, 0) == 0) return e;
    return 0;
}

int FirstEmpty(int m)
{
    for (int e = 1; e <= LastEntry(); ++e)
        if (TSBond(m, e, 0) == 0) return e;
    return 0;
}

// Atoms of the second molecule are numbered from FirstAtomB upwards; with a single molecule
// FirstAtomB is not consulted.
int MolIndexOfAtom(int atom) { return (NumMols >= 2 && atom >= FirstAtomB) ? 2 : 1; }

bool IsPartner(int atom, int other)
{
    for (int s = 1; s <= MaxLig; ++s) {
        const int l = Ligand(atom, s);
        // Partner slots are taken as filled from 1 upwards, so an empty one ends the search.
        if (l == 0) return false;
        if (l == other) return true;
    }
    return false;
}

} // namespace

void FindTSBonds()
{
    // One entry more than NumBondEnds keeps LastEntry() inside the table, and the minimum of 3
    // lets entries 2 and 3 be indexed even in a small model.
    const int n = std::max(NumBondEnds + 1, 3);
    TSBond.ReDim(1, 3, 0, n, 0, 1);
    AnalysisSt().CentreSlots = {};
    if (NumBondEnds < 2) return;

    for (int a = 1; a <= NumAtoms; ++a) {
        int c = 0;
        for (int s = 1; s <= MaxLig; ++s) {
            const int b = Ligand(a, s);
            if (b == 0) continue;
            double d = 0, ref = 0, frac = 0;
            int order = 0;
            BondOrdFromDist(a, b, d, ref, frac, order);
            // Only a single bond of fractional order below one half is partial; full, multiple and
            // absent bonds are passed over.
            if (order != 1 || frac >= Half) continue;
            ++c;
            const int m = NumMols >= 2 ? MolIndexOfAtom(a) : 1;
            TSBond(m, 0, 0) = 1;
            const int e = EntryFor(m, a);
            if (e == 0) continue;
            TSBond(m, e, 0) = a;
            // The value is the number of partial bonds met so far on this atom, rewritten in the
            // same entry: 1 after the first, 2 after the second, and 0 from the third on. A 2
            // therefore marks a possible centre between two outer atoms.
            TSBond(m, e, 1) = c >= 3 ? 0 : c;
        }
    }

    // This must precede the raising of outer values below. A centre with 2 and outer atoms with 1
    // and 1 gets entry 1 here and keeps it when the outer values become 3; sorted afterwards, an
    // outer atom would take its place, and TSBondEngData expects the centre there.
    for (int m = 1; m <= 2; ++m) {
        if (!TsListInUse(m)) continue;
        // Entry 1 is compared with every later entry: the highest value ends first.
        for (int e2 = 2; e2 <= LastEntry() && TSBond(m, e2, 0) != 0; ++e2) {
            if (TSBond(m, 1, 0) == 0) break;
            if (TSBond(m, e2, 1) > TSBond(m, 1, 1)) {
                std::swap(TSBond(m, 1, 0), TSBond(m, e2, 0));
                std::swap(TSBond(m, 1, 1), TSBond(m, e2, 1));
            }
        }
    }

    // Substitution-type centres: an atom with two partial bonds whose outer atoms are bonded to
    // each other raises both outer values by 2.
    for (int m = 1; m <= 2; ++m) {
        if (!TsListInUse(m)) continue;
        for (int e = 1; e <= LastEntry() && TSBond(m, e, 0) != 0; ++e) {
            if (TSBond(m, e, 1) != 2) continue;
            const int centre = TSBond(m, e, 0);
            int first = 0, second = 0;
            for (int s = 1; s <= MaxLig; ++s) {
                const int p = Ligand(centre, s);
                if (p == 0) continue;
                // Finds which of the centre's partners are themselves listed; first and second
                // keep the earliest and latest match in slot order.
                for (int k = 1; k <= LastEntry() && TSBond(m, k, 0) != 0; ++k) {
                    if (TSBond(m, k, 0) == p) {
                        if (first == 0) first = k;
                        second = k;
                        break;
                    }
                }
            }
            if (first != 0 && second != 0 && IsPartner(TSBond(m, first, 0), TSBond(m, second, 0))) {
                TSBond(m, first, 1) += 2;
                TSBond(m, second, 1) += 2;
            }
        }
    }

    for (int m = 1; m <= 2; ++m) {
        if (!TsListInUse(m) || LastEntry() < 2) continue;
        // The rule below is for a list of exactly two atoms, so a third entry rules it out.
        if (LastEntry() >= 3 && TSBond(m, 3, 0) != 0) continue;
        const int a1 = TSBond(m, 1, 0), a2 = TSBond(m, 2, 0);
        if (a1 == 0 || a2 == 0) continue;
        auto fiveCoordHeavy = [](int a) {
            return AtomType(a) < LastHeavyType && MaxLig >= 5 && Ligand(a, 5) != 0;
        };
        // When both atoms have a fifth partner the values are fixed at 1 and 4, whatever the count
        // gave.
        if (fiveCoordHeavy(a1) && fiveCoordHeavy(a2)) {
            TSBond(m, 1, 1) = 1;
            TSBond(m, 2, 1) = 4;
        }
    }

    // List 3 is list 1 followed by list 2, copied last so that it carries the final values.
    if (TsListInUse(1) || TsListInUse(2)) {
        TSBond(3, 0, 0) = 1;
        for (int m = 1; m <= 2; ++m) {
            for (int e = 1; e <= LastEntry() && TSBond(m, e, 0) != 0; ++e) {
                const int f = FirstEmpty(3);
                if (f == 0) break;
                TSBond(3, f, 0) = TSBond(m, e, 0);
                TSBond(3, f, 1) = TSBond(m, e, 1);
            }
        }
    } else {
        TSBond(3, 0, 0) = 0;
    }

    // A rebuilt list voids an earlier confirmation, so the user is asked to review again.
    TSReviewed = Nay;
    // An earlier one-electron decision carries over: the values are cleared and the mode is set,
    // which makes OneElecBondAsk return at once. A transition-state decision (2) is not carried
    // over, so the question can come up again.
    if (OneElecMode == 1) {
        for (int m = 1; m <= 3; ++m)
            for (int e = 1; e <= TSBond.UBound(2); ++e) TSBond(m, e, 1) = 0;
        TSBond(3, 0, 1) = 1;
    }
}

void OneElecBondAsk()
{
    if (TSBond.size() == 0 || TSBond(3, 0, 1) != 0) return;
    const QString subject = (RadAdj.InBounds(0, 1) && RadAdj(0, 1) != 0)
                                ? QStringLiteral("metal/metalloid complex with ionic or one")
                                : QStringLiteral("molecule, or intermediate, with one");
    int w = 0;
    bool done = false;
    for (int m = 1; m <= 2 && !done; ++m) {
        for (int e = 1; e <= LastEntry() && TSBond(m, e, 0) != 0; ++e) {
            // weak has to start at 0 because AtomValence sets it only when it meets a bond of low
            // order.
            int bonds = 0, weak = 0, intSum = 0;
            double fracSum = 0;
            AtomValence(TSBond(m, e, 0), bonds, fracSum, weak, intSum);
            w = weak;
            // One atom with a bond at or below WeakBondOrder settles the matter without a
            // question; otherwise w keeps the result of the last atom looked at.
            if (w == 1) {
                done = true;
                break;
            }
        }
    }
    // Diffraction-data structures hold stable bonding: no question.
    const int mol = (CurMol >= 1 && CurMol <= 2) ? CurMol : 1;
    // Done after the loop because it overrides w: a name ending in "pdb", for instance, turns a 2
    // into a 1 and so skips the question.
    const QString file = MolFile(mol).toLower();
    if (file.size() >= 3 && QStringLiteral("dxsxxsxccifcixentpdb").contains(file.right(3))) w = 1;

    if (w == 2) {
        if (Ask({.line1 = QStringLiteral("Is this a stable ") + subject + QStringLiteral(" electron bonds?"),
             .answers = {YesStr, NoStr}}).choice == YesStr) w = 1;
    }
    if (w == 1) {
        for (int m = 1; m <= 3; ++m)
            for (int e = 1; e <= TSBond.UBound(2); ++e) TSBond(m, e, 1) = 0;
        TSBond(3, 0, 1) = 1;
        OneElecMode = 1;
    } else {
        TSBond(3, 0, 1) = 2;
        OneElecMode = 2;
    }
    MolChanged(1) = 1;
}

void FixTSBonds()
{
    if (TSReviewed == Yea) return;
    UpdateCmdStack(1, QStringLiteral("FixTS"));
    bool first = true;
    bool stopped = false;
    // The review owns its stop: CONTINUE ends it, and a stop pressed before it began does not.
    const RunStop run(false);
    for (;;) {
        // Clears the pick flag before each round; a flag left from the previous pick would end the
        // next wait immediately.
        if (TSBond.size() > 0) TSBond(1, 0, 1) = 0;
        if (Ask({.line1 = QStringLiteral("Review the bonding outcome before calculating the energy of a Transition State model."),
             .line2 = QStringLiteral("Green bonds will be made, and red bonds broken. Is the structure OK?"),
             .answers = {YesStr, NoStr}}).choice == YesStr) break;
        if (first) {
            first = false;
            Ask({.line1 = QStringLiteral("To change a TS bond's status, select an appropriate atom bearing only one TS bond."),
                 .line2 = QStringLiteral("Do not select a central atom, or one bearing two TS bonds (as in an Sn2 process)."),
                 .answers = {OKStr},
                 .hint = QStringLiteral("Always start with terminal/outer atoms, on the edge of the transition state system.")});
        }
        SetCtlText(IOCtl::Label1, QStringLiteral("Now, select the atom, hence bond, to modify."));
        SetCtlVisible(IOCtl::Command1, true);
        SetCtlEnabled(IOCtl::Command1, true);
        // The pick handler sets the review flag; CONTINUE (or a stop request) ends the wait too,
        // so a user who never clicks a valid atom is not held here for ever.
        for (;;) {
            // A handled pick leaves only the inner wait, so the outer loop asks again about the
            // changed bonding.
            if (TSBond.size() > 0 && TSBond(1, 0, 1) == 1) break;
            QString mode = WaitMode; // CONTINUE shows, so the user can always leave
            int t0 = 0;
            WaitForUser(mode, t0, 10);
            // A script that has run out stands for a user who is not there to click.
            const bool noUser = plat::ScriptActive() && !plat::PeekScriptedAction();
            if (run.Stopped() || StopReq == StopRequest::Yea || noUser) {
                stopped = true;
                break;
            }
        }
        if (stopped) break;
    }
    // Takes back the "FixTS" entry on both ways out, before the early return for a stop.
    UpdateCmdStack(0, QStringLiteral("FixTS"));
    // After a stop TSReviewed stays as it was, so PartialBondsUnreviewed still reports lists in
    // use.
    if (stopped) return;
    TSReviewed = Yea;
}

namespace {

// A table built after the centre was decided gets the slot the decision wrote into the first
// table, as it stands there: every table of the molecule then gives its geometry one energy.
void RepeatCentreSlot(const AnalysisState::CentreSlot& slot)
{
    if (slot.atom == 0 || EngTable.size() == 0)
        return;
    // Work table rows count from the molecule's first atom: with MolRange(1) at 21, atom 25 is row
    // 5. The next test confirms that the row really holds that atom.
    const long w = slot.atom - MolRange(1) + 1;
    if (!EngTable.InBounds(w, 0, 4) || static_cast<int>(EngTable(w, 0, 0)) != slot.atom)
        return;
    for (int s = 1; s <= MaxLig && s <= EngTable.UBound(2); ++s)
        if (static_cast<int>(EngTable(w, s, 0)) == slot.partner) {
            // A reference already present is kept; only an empty slot receives the remembered one.
            if (EngTable(w, s, 3) == 0) {
                EngTable(w, s, 3) = slot.ref;
                EngTable(w, s, 4) = 0;
            }
            return;
        }
}

} // namespace

void TSBondEngData()
{
    if (TSBond.size() == 0) return;
    const int first = MolRange(1);
    const int m = (NumMols >= 2 && first >= FirstAtomB && FirstAtomB > 1) ? 2 : 1;
    if (LastEntry() < 3) return;
    const int c = TSBond(m, 1, 0);
    if (c == 0 || TSBond(m, 1, 1) != 2) return;
    AnalysisState::CentreSlot& written = AnalysisSt().CentreSlots[static_cast<std::size_t>(m)];
    // Unequal outer values mean the direction was decided for an earlier table, so only the slot
    // is repeated and the values are not raised again.
    if (TSBond(m, 2, 1) != TSBond(m, 3, 1)) {
        RepeatCentreSlot(written);
        return;
    }
    const int rows = std::min<int>(MolRange(2) - MolRange(1) + 1, static_cast<int>(EngTable.UBound(1)));
    for (int w = 1; w <= rows; ++w) {
        const int atomW = static_cast<int>(EngTable(w, 0, 0));
        for (int s = 1; s <= MaxLig && s <= EngTable.UBound(2); ++s) {
            const int partner = static_cast<int>(EngTable(w, s, 0));
            if (partner == 0) break;
            // Once one bond has been handled the outer values differ, which ends the scan: a
            // single slot is written and a single value raised.
            if (TSBond(m, 2, 1) != TSBond(m, 3, 1)) return;
            if (static_cast<int>(EngTable(w, s, 1)) != 1) continue;
            int pEntry = 0;
            for (int e : {2, 3}) {
                const int outer = TSBond(m, e, 0);
                // The bond can turn up in the centre's row or in the outer atom's row, so both
                // directions are matched.
                if ((atomW == c && partner == outer) || (atomW == outer && partner == c)) pEntry = e;
            }
            if (pEntry == 0) continue;
            const int qEntry = pEntry == 2 ? 3 : 2;
            const int p = TSBond(m, pEntry, 0), q = TSBond(m, qEntry, 0);
            // The force field hands back the single-bond reference length of a bond; how far the
            // partial bond is drawn out beyond it (reference / present length) tells the weaker one.
            double rp = w, rq = w;
            BondOrderAdjust(c, p, rp);
            BondOrderAdjust(c, q, rq);
            // Forgets any older slot first; if this slot already holds a reference, nothing is
            // left to repeat in later tables.
            written = {};
            if (EngTable(w, s, 3) == 0) {
                EngTable(w, s, 3) = rp;
                EngTable(w, s, 4) = 0;
                written = {atomW, partner, rp};
            }
            const double dp = AtomDist(c, p), dq = AtomDist(c, q);
            const double x = dp > 0 ? rp / dp : 0;
            const double y = dq > 0 ? rq / dq : 0;
            // The smaller ratio is the more stretched bond, and its outer atom gains 1. With
            // references of 1.5 and lengths of 2.0 for p and 2.5 for q, x is 0.75 and y is 0.6, so
            // q is raised; a tie raises p.
            if (y < x) TSBond(m, qEntry, 1) += 1;
            else TSBond(m, pEntry, 1) += 1;
        }
    }
}

bool PartialBondsUnreviewed()
{
    if (TSReviewed != Nay) return false;
    // The bounds test lets this be called before any list has been built; the answer is then
    // false.
    for (int m = 1; m <= 3; ++m)
        if (TSBond.InBounds(m, 0, 0) && TSBond(m, 0, 0) == 1) return true;
    return false;
}

} // namespace qb
