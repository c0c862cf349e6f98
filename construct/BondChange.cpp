/*
 * Leads the user through changing one bond, from picking two atoms to a report of the new length.
 * OneChange works with a factor, the desired length over the reference length, and hands it to
 * SetBondLen2 for a ring bond or to CollectSide or PickSide otherwise. A factor of 0 goes to
 * BondByMinimisation, which writes the bond into the Ligand table and lets the energy minimisation
 * move the atoms. Atom numbers change when atoms are erased there, so Renumber must correct the
 * table and both picked numbers before the bond is linked.
 */
#include "construct/BondChange.h"
#include "analysis/EraseAtoms.h"

#include "construct/AtomPick.h"
#include "construct/BondLength.h"
#include "construct/Elaborate.h"

#include "analysis/Analyse.h"
#include "analysis/BondWindows.h"
#include "analysis/Measure.h"
#include "analysis/Rings.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/NumberHelpers.h"
#include "display/AtomDraw.h"
#include "display/Picking.h"
#include "display/Redisplay.h"
#include "model/Constants.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "model/WhichMol.h"
#include "platform/Text.h"

#include <cmath>
#include <vector>

namespace qb {

namespace {

// Anything other than the exact Yes answer counts as a refusal.
bool Yes(const QString& line1, const QString& line2 = {})
{
    Question q;
    q.line1 = line1;
    q.line2 = line2;
    q.answers = {YesStr, NoStr};
    return Ask(q).choice == YesStr;
}

// The tables are compacted after atoms were erased: each remaining atom moves down by the number
// of erased atoms below it, and the partner rows (which the compaction copies as they were) are
// renumbered the same way, the erased partners dropped.
void Renumber(const std::vector<int>& erased, int& fixed, int& movable)
{
    // The erased numbers are those from before the compaction, in whatever order they were picked.
    // With 4 and 7 erased, old atom 9 becomes 7 and old atom 5 becomes 4.
    const auto below = [&](int a) {
        int n = 0;
        for (int e : erased) n += e < a ? 1 : 0;
        return n;
    };
    const auto gone = [&](int a) {
        for (int e : erased)
            if (e == a) return true;
        return false;
    };
    for (int a = 1; a <= NumAtoms; ++a) {
        int filled = 0;
        for (int s = 1; s <= MaxLig; ++s) {
            const int p = Ligand(a, s);
            // Each slot is read and cleared before a partner is written back. As filled never
            // passes s, no unread slot is overwritten, and the row closes up without gaps, which
            // matters because loops over partners stop at the first 0. With 4 and 7 erased, a row
            // 4, 9, 5 becomes 7, 4, 0.
            Ligand(a, s) = 0;
            if (p == 0 || gone(p)) continue;
            Ligand(a, ++filled) = p - below(p);
        }
    }
    // Both are references, so the caller goes on with the new numbers. Neither atom can be among
    // the erased ones, as the picking loop refuses them.
    fixed -= below(fixed);
    movable -= below(movable);
}

// Writes one direction only, so a bond takes two calls. A partner already present is not entered
// twice, and a row with no free slot stays unchanged.
void Link(int a, int b)
{
    for (int s = 1; s <= MaxLig; ++s) {
        if (Ligand(a, s) == b) return;
        if (Ligand(a, s) == 0) {
            Ligand(a, s) = b;
            return;
        }
    }
}

// A desired length of zero: the two atoms are bonded by minimising the molecule with its bond
// table kept, after the two atoms (or lone pairs) in the way have been erased.
void BondByMinimisation(int fixed, int movable)
{
    QString name;
    int mol = 0;
    WhichMol(fixed, movable, name, mol);
    if (mol < 1 || mol > 3) mol = 1;
    // Elaboration comes first because it can supply the atoms or lone pairs to be deleted. If the
    // molecule is still not elaborated afterwards, nothing is erased and the bond is simply
    // linked.
    if (Elaborated(mol) != YeaStr) {
        QString mode = QStringLiteral("Corva"), scope = QStringLiteral("ALL"), molecule = name;
        ElabAtoms(mode, scope, molecule);
    }
    if (Elaborated(mol) == YeaStr) {
        Question info;
        info.line1 = QStringLiteral("Delete the two atoms/lone pairs that will be replaced by the proposed new bond.");
        Ask(info);
        std::vector<int> erased;
        // Refused picks do not count; the loop runs until two atoms have been erased.
        while (erased.size() < 2) {
            Question q;
            q.line1 = QStringLiteral("Select") + (erased.empty() ? QStringLiteral(" an ") : QStringLiteral(" another ")) +
                      QStringLiteral("intervening atom/lone pair for deletion.");
            if (!erased.empty())
                q.line2 = QStringLiteral("then wait while the new bond is established by the structure energy minimization routine.");
            q.mode = 1;
            const int a = PickedAtom(Ask(q).typed);
            // Only an atom still there, and neither end of the new bond, can make room for it.
            if (a < 1 || a > NumAtoms || a == fixed || a == movable || AtomType(a) == 0) continue;
            DelAtom(a);
            erased.push_back(a);
        }
        // The compaction waits until both atoms are chosen, so the second pick, fixed and movable
        // still use the old numbers. Renumber relies on that and must follow directly.
        DelAtom(0);
        Renumber(erased, fixed, movable);
    }
    Link(movable, fixed);
    Link(fixed, movable);
    // Asked again because the erasure may have shifted both atom numbers.
    WhichMol(fixed, movable, name, mol);
    if (mol < 1 || mol > 3) mol = 1;
    Elaborated(mol) = YeaStr;

    const int first = mol == 2 ? FirstAtomB : 1;
    // Molecule 2 is counted from its own first atom: with FirstAtomB 13 and LastAtomB 20 it has 8
    // atoms. Value 3 covers the whole structure from atom 1.
    const int count = mol == 1 ? LastAtomA : mol == 2 ? LastAtomB - FirstAtomB + 1 : NumAtoms;
    // The hold is lifted while the energy table is built for the changed bonds, and the user's
    // setting is put back at the end.
    const int hold = EngTableHold;
    EngTableHold = 0;
    HooksSt().BuildEnergyTable(mol, first, count);
    if (HooksSt().RefreshEnergyTable) HooksSt().RefreshEnergyTable(mol, first, count);
    UpdateCmdStack(1, QStringLiteral("MinMol"));
    // KeepBonds protects the links just written while the atoms move. It and the "MinMol" command
    // entry must both be undone after the call, or they would stay in force for later commands.
    KeepBonds = Yea;
    double energy = 0;
    HooksSt().MinimizeMol(energy);
    KeepBonds = Nay;
    UpdateCmdStack(0, QStringLiteral("MinMol"));
    EngTableHold = hold;
}

// End covers both a finished change and one given up at a question.
enum class Step { Again, End };

Step OneChange()
{
    if (BeginnerMode == Yea) {
        Question q;
        q.line1 = QStringLiteral("For an acyclic bond, one atom will be fixed and the other will be moved.");
        q.line2 = QStringLiteral("Both endocyclic atoms will be moved. You must select the fixed atom first.");
        Ask(q);
    }
    Question pick;
    pick.line1 = ClickEnterStr + QStringLiteral("the fixed, or the first atom.");
    pick.mode = 1;
    const int fixed = AskAtom(pick);
    if (fixed == 0) return Step::End;
    MarkPickedAtom(fixed);
    pick.line2 = ClickEnterStr + QStringLiteral("the movable, or the second atom.");
    // The first atom is passed along with the second question; a 0 from either question ends the
    // command with nothing moved.
    const int movable = AskAtom(pick, fixed);
    if (movable == 0) return Step::End;
    MarkPickedAtom(movable);

    double d = 0, reflen = 0, frac = 0;
    int order = 0;
    BondOrdFromDist(fixed, movable, d, reflen, frac, order);
    QString ring = QStringLiteral("MaxRing");
    {
        // Copies go in, so the two picked numbers stay untouched. The text in ring is the request
        // on the way in and the answer on the way out, compared with YeaStr further down.
        int i = fixed, j = movable;
        BondInRing(i, j, ring);
    }
    if (order == 0 && !Yes(QStringLiteral("Unbonded atoms. Make the Bond?"))) return Step::End;
    if (order >= 6 && !Yes(QStringLiteral("Short bond alert. Adjust the Bond?"))) return Step::End;

    // Orders come in 1..5: an unbonded (or too close) pair is offered a single bond first, a bond
    // shorter than the triple-bond window the highest order that has a reference length.
    int present = std::clamp(order, 1, 5);
    Question type;
    type.line1 = SelectTheStr + QStringLiteral("desired bond type (single/double/triple)");
    // The present order comes first. From 3 upward the list runs down, so a present order of 5
    // offers 5, 4 and 3.
    if (present == 1) type.answers = {LngStr(1), LngStr(2), LngStr(3)};
    else if (present == 2) type.answers = {LngStr(2), LngStr(1), LngStr(3)};
    else type.answers = {LngStr(present), LngStr(present - 1), LngStr(present - 2)};
    const Reply typeReply = Ask(type);
    const QString chosenText = typeReply.choice.trimmed().isEmpty() ? typeReply.typed : typeReply.choice;
    const int chosen = PickedAtom(chosenText);
    if (chosen < 1 || chosen > 5) return Step::End;
    const QString code = LngStr(chosen);

    double L = -1.0;
    RefBondLen(fixed, movable, code, L);
    // Shortens only long values: 1.536721 becomes 1.537. This rounded length is also the divisor
    // of the factor below.
    if (plat::NumberText(L).size() > 6) L = RoundedTo(L, 3);
    double dlong = 0, dshort = 0;
    BondOrdBounds(chosen, fixed, movable, dlong, dshort);
    const double maxLen = RoundedTo(dlong, 3), minLen = RoundedTo(dshort, 3);
    const double now = RoundedTo(AtomDist(fixed, movable), 3);
    const bool single = chosen == 1;
    // Dividing by the square of BondStepBase gives the length shown for order 0.5. If the base
    // were 0.9, a mean of 1.5 would give 1.5 / 0.81 = 1.852.
    const double half = single ? RoundedTo(L * std::pow(BondStepBase, -2.0), 3) : 0.0;

    Question info;
    info.line1 = QStringLiteral("Bond Length is now -") + plat::Str(now) + QStringLiteral(". The new mean bond length -") + plat::Str(L);
    info.line2 = QStringLiteral("The new maximum length -");
    if (single) info.line2 += plat::Str(half) + QStringLiteral(" (B.O. >= 0.5).") + QStringLiteral("  ");
    info.line2 += plat::Str(maxLen);
    if (single) info.line2 += QStringLiteral(" (B.O. <= 0.1).");
    info.line2 += QStringLiteral("  ") + QStringLiteral("The new minimum length -") + plat::Str(minLen);
    info.hint = ClickOKStr + QStringLiteral(", or press {ENTER}, to continue.");
    Ask(info);

    Question want;
    want.line1 = ClickOKStr + QStringLiteral(" to accept the default bond length, or enter a desired value.");
    want.line2 = QStringLiteral("Use a 'desired length' of zero for special energy-minimization-dependent tasks.");
    const QString defText = plat::NumberText(L).trimmed();
    want.answers = {defText};
    want.hint = defText;
    want.mode = 1;
    const Reply wantReply = Ask(want);
    // Here typed text wins over the button, the reverse of the bond type question, so that an
    // entered length replaces the default.
    const QString wantText = wantReply.typed.trimmed().isEmpty() ? wantReply.choice : wantReply.typed;
    double desired = 0;
    // Unreadable text counts as 0 and takes the same route as a typed zero.
    if (!plat::TryVal(wantText, desired)) desired = 0;
    // The functions that move atoms multiply a reference length by this factor. A desired 1.617
    // against a mean of 1.54 gives 1.05. A mean of 0 gives 0 and so avoids a division by zero.
    const double factor = L != 0 ? desired / L : 0.0;

    if (factor == 0) {
        BondByMinimisation(fixed, movable);
        return Step::End;
    }
    // Above the window: for a single bond its order-0.5 length, for the others the window's own
    // longest length.
    const double upper = single ? half : maxLen;
    // Both limits are themselves allowed. Outside them the length is still used if the user
    // confirms it.
    if ((desired < minLen || desired > upper) &&
        !Yes(QStringLiteral("Caution! The proposed length violates the length range for the desired basic bond type."),
             QStringLiteral("Continue and give this bond the selected length?")))
        return Step::End;

    if (ring == YeaStr) {
        // Each ring atom takes half of the change: going from 1.40 to 1.54, both move by 0.07.
        SetBondLen2(fixed, movable, factor, chosen);
    } else {
        Question side;
        side.line1 = SelectTheStr + QStringLiteral("atoms to be moved along with the movable atom, or allow");
        side.line2 = QStringLiteral("Corvane to auto-select these. Use auto-select cautiously for ring atoms.");
        side.answers = {QStringLiteral("Auto"), QStringLiteral("Manual")};
        const QString how = Ask(side).choice;
        if (how == QLatin1String("Auto")) {
            // Looks for a partner of the fixed atom other than the movable one, and leaves 0 if
            // its first two slots hold none. CollectSide bars this atom, so that the moving side
            // does not grow across the fixed atom.
            int x = 0;
            for (int s = 1; s <= 2 && s <= MaxLig && x == 0; ++s)
                if (Ligand(fixed, s) != movable) x = Ligand(fixed, s);
            CollectSide(x, fixed, movable, code, factor);
        } else if (how == QLatin1String("Manual")) {
            // An answer that is neither button moves nothing, and the report below then shows the
            // old distance.
            PickSide(fixed, movable, code, factor);
        }
    }

    // The distance is measured afresh, so the report gives the length reached and not the one
    // asked for.
    Question report;
    report.line1 = QStringLiteral("Mean length -") + plat::Str(L) + QStringLiteral(".  New length -") +
                   plat::Str(RoundedTo(AtomDist(fixed, movable), 3)) + QStringLiteral(".  Bond type -") + plat::Str(chosen);
    report.line2 = QStringLiteral("Alter another bond's length?");
    report.answers = {YesStr, NoStr};
    const QString again = Ask(report).choice;
    // The structure is analysed and redrawn after either answer, so a further change starts from
    // current bond data.
    AnalyseStr(1);
    ReDisplay();
    // Only an explicit No ends the command; any other answer starts another change.
    return again == NoStr ? Step::End : Step::Again;
}

} // namespace

void ChangeBondLen()
{
    while (OneChange() == Step::Again) {
    }
    // Set once after the last round, even when the first question was left without a pick.
    MolChanged(1) = 1;
}

} // namespace qb
