/*
 * Erases atoms, reviews the structure and changes an atom's element, asking the user along the way
 * and working on the shared atom tables. Erasing collects its deletions, compacts the tables once,
 * analyses again, may refill the freed places through ElabAtoms and ends in ReviewStr. Changing an
 * element records the partners and bond orders first, then sets the bonds to lengths for the new
 * element. With no atoms loaded, each of the three entry points just clears the molecule counters
 * and returns.
 */
#include "construct/EditAtoms.h"
#include "analysis/EraseAtoms.h"

#include "construct/AtomPick.h"
#include "construct/BondLength.h"
#include "construct/Elaborate.h"

#include "analysis/Analyse.h"
#include "analysis/BondWindows.h"
#include "analysis/DataAlerts.h"
#include "analysis/Delocalisation.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "display/AtomDraw.h"
#include "display/Redisplay.h"
#include "model/Constants.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "platform/RtError.h"

#include <algorithm>
#include <vector>

namespace qb {

namespace {

void NoStructure()
{
    NumMols = 0;
    StrLoaded = 0;
    CurMol = 0;
}

// Only the first character after trimming decides: "12", "-3" and ".5" count as numbers, "Cl" as a
// symbol, and an empty text as neither.
bool IsNumberAnswer(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && (t.at(0).isDigit() || t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+') ||
                            t.at(0) == QLatin1Char('.'));
}

} // namespace

// The text is tried in this order: "Select" starts the dialogue, a leading digit, sign or point
// names one atom, and anything else is a list of symbols. The molecule's range limits the dialogue
// and the list, but not an atom named by number.
void EraseAtoms(const QString& what, QString& molecule)
{
    if (NumAtoms == 0) {
        NoStructure();
        return;
    }
    UpdateCmdStack(1, QStringLiteral("EA"));
    int sel = 0, first = 0, last = 0;
    SelectMolAB(sel, molecule, first, last, 0);
    // A range that SelectMolAB leaves unset or out of bounds is widened to the ends of the table,
    // so the loops below stay within it.
    if (first < 1) first = 1;
    if (last < first || last > NumAtoms) last = NumAtoms;
    // Which of A and B were elaborated before the edit (the erasure marks them not elaborated).
    const bool inA = first <= LastAtomA;
    const bool inB = NumMols == 2 && last >= FirstAtomB;
    // Entry 0 is filler, so the index is the molecule number, 1 or 2.
    const bool wasElab[3] = {false, inA && Elaborated(1) == YeaStr, inB && Elaborated(2) == YeaStr};

    int erased = 0;
    const auto erase = [&](int a) {
        // Slots of type 0 hold no atom and are passed over, so erased counts real deletions only
        // and tells below whether there is anything to analyse.
        if (a < 1 || a > NumAtoms || AtomType(a) == 0) return;
        DelAtom(a);
        ++erased;
    };
    const bool select = what == QLatin1String("Select");
    if (select) {
        for (;;) {
            Question q;
            q.line1 = ClickEnterStr + QStringLiteral(", or the type of, the atom to erase.");
            q.line2 = QStringLiteral("To terminate the routine, ") + ClickOKStr + QStringLiteral(" without making a selection.");
            q.mode = 1;
            const QString answer = Ask(q).typed.trimmed();
            if (answer.isEmpty()) break;
            if (IsNumberAnswer(answer)) {
                // Numbers keep the numbering shown at the start: the tables are compacted at the end.
                const int a = PickedAtom(answer);
                if (a < first || a > last || AtomType(a) == 0) continue;
                DrawAtomCircle(a, 0.145, -1);
                erase(a);
                continue;
            }
            QString sym = answer;
            int idx = -1;
            // The index is not used here. The symbol goes in by reference, and the loop compares
            // AtomSym with it as the call leaves it.
            HooksSt().ElementIndex(sym, idx);
            for (int a = first; a <= last; ++a) {
                if (AtomType(a) == 0 || AtomSym(a) != sym) continue;
                DrawAtomCircle(a, 0.145, -1);
                erase(a);
            }
        }
    } else if (IsNumberAnswer(what)) {
        erase(PickedAtom(what));
    } else {
        // A class text: the fixed texts of the callers ("HD", "lp", "le", TermSyms).
        for (int a = first; a <= last; ++a)
            if (AtomType(a) != 0 && !AtomSym(a).isEmpty() && what.contains(AtomSym(a))) erase(a);
    }
    // Closes the gaps in the tables. Atom numbers taken before this call, first and last among
    // them, no longer hold after it.
    DelAtom(0);

    if (erased > 0) {
        MolChanged(1) = 1;
        AnalyseStr(1);
        // The refill is offered only after a dialogue, and only molecules that were elaborated
        // before the edit are refilled.
        if (select && (wasElab[1] || wasElab[2])) {
            ReDisplay();
            Question q;
            q.line1 = QStringLiteral("Replace all the deleted atoms with hydrogens and/or lone electron/pairs?");
            q.answers = {YesStr, NoStr};
            if (Ask(q).choice == YesStr) {
                for (int m = 1; m <= 2; ++m) {
                    if (!wasElab[m]) continue;
                    QString mode = QStringLiteral("Corva"), scope = QStringLiteral("ALL");
                    QString name = MolName(m);
                    ElabAtoms(mode, scope, name);
                }
            } else {
                for (int m = 1; m <= 2; ++m)
                    if (wasElab[m]) Elaborated(m) = NayStr;
            }
        }
        ReDisplay();
        int sel2 = 0, first2 = 0, last2 = 0;
        SelectMolAB(sel2, molecule, first2, last2, 0);
        int count = 0;
        ReviewStr(count);
    }
    UpdateCmdStack(0, QStringLiteral("EA"));
}

// Works in two passes: the first analysis runs with both deletion switches off and finds what is
// wrong, the user's answers set the switches, and the second analysis runs with them. The count
// returned is the number of atoms before the review, and it is left alone when there are none.
void ReviewStr(int& count)
{
    if (NumAtoms == 0) {
        NoStructure();
        return;
    }
    UpdateCmdStack(1, QStringLiteral("ReView"));
    try {
        QString shown = NumMols == 2 ? QStringLiteral("A_+_B") : QStringLiteral("A");
        ReDisplay(shown);
        count = NumAtoms;
        DelTooClose = 0;
        DelUnbonded = 0;
        AnalyseStr(1);
        QString deloc = QStringLiteral("default");
        DelocWarn(deloc);
        KeepBonds = Nay;
        QuietAnalysis = Nay;
        // The next analysis assigns every radius afresh.
        for (int a = 1; a <= NumAtoms; ++a)
            for (int k = 0; k <= 4; ++k) AtomRad(k, a) = 0;

        const auto yes = [](const QString& line1, const QString& line2) {
            Question q;
            q.line1 = line1;
            q.line2 = line2;
            q.answers = {YesStr, NoStr};
            return Ask(q).choice == YesStr;
        };
        if (!DataAlert.isEmpty()) {
            const QString xray = XtalData == 1 ? QStringLiteral("This will remove the xray experimental autheticity.") : QString();
            if (yes(QStringLiteral("There are some fixable bad, long or short, bonds. Fix these now?"), xray)) {
                XtalData = 0;
                XrayHLpOnly = 0;
                QString all = NumMols == 2 ? QStringLiteral("A_+_B") : QStringLiteral("A");
                DataAlerts(all);
            }
        }
        // A deletion the user accepts gives up the crystal data's own coordinates. It erases
        // atoms: O K alone keeps them.
        const auto offer = [&](int found, const QString& question, int& setting, int& now) {
            // With nothing found, the lasting setting keeps its earlier value and the switch for
            // this review stays 0 from the first pass. Otherwise the answer goes into both.
            if (found <= 0) return;
            setting = ConfirmDataLoss(question) ? 1 : 0;
            if (setting == 1) {
                XtalData = 0;
                XrayHLpOnly = 0;
            }
            now = setting;
        };
        offer(NumUnbonded, QStringLiteral("Delete ALL the unbonded atoms?"), DelUnbondedSet, DelUnbonded);
        offer(NumCoordErr, QStringLiteral("Delete ALL the atoms that are closer then allowed to other atoms?"), DelTooCloseSet,
              DelTooClose);
        SetCtlText(IOCtl::Label1, PleaseWaitStr);
        AnalyseStr(NumAtoms);
        // The label is emptied only if it still shows the wait text, so a message written there
        // during the analysis stays readable.
        if (CtlText(IOCtl::Label1) == PleaseWaitStr) SetCtlText(IOCtl::Label1, QString());
    } catch (const plat::RtError&) {
        // The entry pushed at the start is taken off before the error travels on, or the command
        // stack would still show a review in progress.
        UpdateCmdStack(0, QStringLiteral("ReView"));
        throw;
    }
    UpdateCmdStack(0, QStringLiteral("ReView"));
    ReDisplay();
    // The count dates from before both analyses, so a difference means the review changed the
    // number of atoms.
    if (NumAtoms != count) ShowPrompt2(AlertMsg, AlertMsg2, 1);
}

} // namespace qb

namespace qb {

namespace {

// The element the picked atom becomes, asked until the atom data know it; empty when the user
// gives none.
QString AskElement(int atom)
{
    Question q;
    q.line1 = QStringLiteral("Replace the selected atom -") + QStringLiteral(" ") + AtomSym(atom) + QStringLiteral("-") +
              plat::Str(atom) + QStringLiteral(" ") + QStringLiteral("- with what kind of new atom?");
    q.mode = 1;
    for (;;) {
        const QString answer = Ask(q).typed.trimmed();
        if (answer.isEmpty()) return {};
        QString sym = answer;
        int idx = -1;
        HooksSt().ElementIndex(sym, idx);
        // Returns the symbol as ElementIndex left it, not the typed text. An index of 0 or less
        // repeats the question with "No data" below it.
        if (idx > 0) return sym;
        q.line2 = QStringLiteral("No data");
    }
}

} // namespace

// An atom passed in is changed without the first question; after that the loop asks for the next
// one, until no atom or no element is given.
void ChangeAtomType(int atom)
{
    if (NumAtoms == 0) {
        NoStructure();
        return;
    }
    // The atomic table offers the elements; a click on one answers the element question.
    if (HooksSt().ShowAtomicTable) HooksSt().ShowAtomicTable();
    {
        int sel = 0, first = 0, last = 0;
        QString molecule;
        SelectMolAB(sel, molecule, first, last, atom);
    }
    for (;;) {
        if (atom == 0) {
            Question q;
            q.line1 = ClickEnterStr + QStringLiteral("the atom to change.");
            q.line2 = QStringLiteral("To terminate the routine, ") + ClickOKStr + QStringLiteral(" without making a selection.");
            q.mode = 1;
            atom = PickedAtom(Ask(q).typed);
            // Negative numbers name nothing: ask again.
            if (atom < 0) {
                atom = 0;
                continue;
            }
        }
        // Zero or a number past the last atom ends the routine, where a negative one asked again.
        if (atom == 0 || atom > NumAtoms) break;
        const int mol = atom > LastAtomA ? 2 : 1;
        QString molecule = MolName(mol);
        const bool wasElab = Elaborated(mol) == YeaStr;
        DrawAtomCircle(atom, 0.145, -1);

        // The partners and orders are copied while the old element still stands, because the
        // present distances fit that element and the orders are read from them.
        std::vector<int> partners;
        std::vector<QString> codes;
        // The partner list ends at its first 0 or after MaxLig entries.
        for (int s = 1; s <= MaxLig && Ligand(atom, s) != 0; ++s) {
            const int l = Ligand(atom, s);
            double d = 0, ref = 0, frac = 0;
            int order = 0;
            BondOrdFromDist(l, atom, d, ref, frac, order);
            partners.push_back(l);
            // A bond has an order of 1 to 5: a partner the distance calls unbonded (or too close)
            // keeps a single bond rather than being drawn onto the atom.
            codes.push_back(LngStr(std::clamp(order, 1, 5)));
        }

        const QString sym = AskElement(atom);
        // Nothing of the atom has been changed yet, so leaving here keeps it as it was.
        if (sym.isEmpty()) break;
        AtomSym(atom) = sym;
        int a = atom;
        SetAtomParams(a);
        PiSymbol(atom) = 0;
        // Clears the old element's radii, so that the next analysis assigns new ones.
        for (int k = 0; k <= 4; ++k) AtomRad(k, atom) = 0;

        QString how;
        for (size_t k = 0; k < partners.size(); ++k) {
            const int l = partners[k];
            DrawAtomCircle(l, 0.165, -1);
            // With several partners the changed atom stays in place and each partner moves with
            // its side. The question is put at the first bond only, and its answer serves for the
            // rest.
            if (partners.size() >= 2) {
                if (k == 0) {
                    Question q;
                    q.line1 = SelectTheStr + QStringLiteral("other atoms be moved in concert, or let Corvane auto-select these.");
                    q.line2 = QStringLiteral("Use auto-select cautiously for ring atoms. Mode of atom selection to use?");
                    q.answers = {QStringLiteral("Auto"), QStringLiteral("Manual")};
                    how = Ask(q).choice;
                }
                if (how == QLatin1String("Auto")) {
                    // The walk needs another partner to keep away from. With partners 4, 7 and 9,
                    // x is 7 for the bond to 4, and 4 for the bonds to 7 and 9.
                    const int x = partners[k == 0 ? 1 : 0];
                    CollectSide(x, atom, l, codes[k], 1.0);
                } else if (how == QLatin1String("Manual")) {
                    PickSide(atom, l, codes[k], 1.0);
                }
            } else {
                // With a single partner the roles are reversed: the partner stays, and the changed
                // atom moves with its terminal atoms.
                SetBondLen(l, atom, codes[k], 1.0);
            }
        }
        const int type = AtomType(atom);
        // Types strictly between LastHeavyType and FirstMetalType are not elaborated again; the
        // two limits themselves are.
        if (wasElab && !(type > LastHeavyType && type < FirstMetalType)) {
            QString mode = QStringLiteral("Corva"), scope;
            ElabAtoms(mode, scope, molecule);
        }
        MolChanged(1) = 1;
        AnalyseStr(1);
        {
            int sel = 0, first = 0, last = 0;
            SelectMolAB(sel, molecule, first, last, 0);
        }
        ReDisplay();
        // Makes the next pass ask for an atom instead of changing the same one again.
        atom = 0;
    }
    // Both breaks lead here, so the table is put away after a finished change and after an
    // abandoned one.
    if (HooksSt().UnloadAtomicTable) HooksSt().UnloadAtomicTable();
}

} // namespace qb
