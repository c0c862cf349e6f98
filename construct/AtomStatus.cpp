/*
 * Shows an atom's data in a dialogue and rewrites its radius or pi entries in the shared model
 * tables. Gather turns the tables into two lines of text and a metal flag, and that flag sends the
 * atom to ChangeMetal or ChangeOther. Both write straight into AtomRad and DispRad, so Gather has
 * to run again before the closing report. In AtomRad, index 0 is the starting radius, 1 the
 * working radius and 2 the factor last chosen. The loop in AtomStatus uses atom 0 to mean that the
 * next atom must be asked for.
 */
#include "construct/AtomStatus.h"

#include "construct/AtomPick.h"

#include "analysis/Analyse.h"
#include "analysis/BondWindows.h"
#include "analysis/LigandSites.h"
#include "analysis/PartialBonds.h"
#include "analysis/PiStatus.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/NumberHelpers.h"
#include "display/AtomDraw.h"
#include "display/Redisplay.h"
#include "model/Constants.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "platform/Text.h"

#include <algorithm>

namespace qb {

namespace {

// RGB(255, 192, 192), packed red first.
constexpr int LightRed = 255 + 192 * 256 + 192 * 65536;

// The row of a metal in the radius-adjustment list, 0 when it is not listed.
int RadAdjRow(int atom)
{
    // Element (0, 0) is an in-use flag, so data rows start at 1 and 0 is free to mean "not
    // listed". The size is tested first so that an empty array is not indexed.
    if (AtomType(atom) < FirstMetalType || RadAdj.size() == 0 || RadAdj(0, 0) != 1) return 0;
    for (long k = 1; k <= RadAdj.UBound(1); ++k)
        if (RadAdj(k, 1) == atom) return static_cast<int>(k);
    return 0;
}

bool InDelocList(int atom)
{
    if (DelocIdx.size() == 0) return false;
    // The list ends at its first 0; entries beyond it are not read. With bounds 0 to 6, rows 1 to
    // 6 are searched.
    for (long k = std::max(1L, DelocIdx.LBound(1)); k <= DelocIdx.UBound(1); ++k) {
        const int a = DelocIdx(k, 1);
        if (a == 0) break;
        if (a == atom) return true;
    }
    return false;
}

// The size test must stay in front, since the flag element cannot be read from an empty array.
bool PartialListInUse() { return TSBond.size() > 0 && TSBond(3, 0, 0) == 1; }

// A snapshot for one atom: the texts do not follow later changes to the tables. adjCode keeps its
// 0 unless metal is true.
struct Status {
    QString line1, line2;
    int adjCode = 0;
    bool metal = false;
};

Status Gather(int atom)
{
    Status st;
    QString ts;
    if (PartialListInUse()) {
        for (long e = 1; e <= TSBond.UBound(2) && TSBond(3, e, 0) != 0; ++e)
            if (TSBond(3, e, 0) == atom && TSBond(3, e, 1) == 1)
                ts = QStringLiteral("Transition State Atom Status -") + plat::Str(TSBond(3, e, 1));
    }
    // A metal type that has no row in the list is treated like any other atom from here on, and
    // gets the pi questions.
    const int row = RadAdjRow(atom);
    st.metal = row != 0;
    if (st.metal) st.adjCode = RadAdj(row, 2);
    int bonds = 0, weak = 0, intSum = 0;
    double tbo = 0;
    AtomValence(atom, bonds, tbo, weak, intSum);
    int total = 0, flag = 0, pairs = 0;
    DelocCount(atom, total, flag, pairs);
    // Has to come before the texts are built, because a metal's second line prints this same
    // element.
    if (Ligand(atom, 0) == 0) SetGeomCodes(atom);
    // A metal shows its stored working radius. For other atoms the value is worked out from the pi
    // status: a factor of 0.9 on a starting radius of 0.77 gives 0.693.
    const double radius = RoundedTo(st.metal ? AtomRad(1, atom) : BondLenFacOf(PiStatus(atom)) * AtomRad(0, atom), 3);
    const QString sym = AtomSym(atom);
    QString symText = sym;
    if (PiSymbol(atom) == 1) symText = PlusStr + sym;
    else if (PiSymbol(atom) == 2 && InDelocList(atom)) symText = DelocMark + sym;

    st.line1 = QStringLiteral("Atom -") + plat::Str(atom) + QStringLiteral(" ") + QStringLiteral(":   Atom type -") +
               QStringLiteral(" ") + sym + QStringLiteral(";   ") + QStringLiteral("pi-atom status -") + plat::Str(PiStatus(atom)) +
               QStringLiteral(";  Current pi-symbols -") + plat::Str(PiSymbol(atom)) + QStringLiteral("  ") +
               QStringLiteral("Atom Symbol -") + QStringLiteral(" ") + symText + QStringLiteral(";") + QStringLiteral("  ") + ts;
    QString adj, sites;
    if (st.metal) {
        adj = QStringLiteral("Cov. Rad. Adjust. - ") + plat::Str(st.adjCode);
        sites = QStringLiteral("Ligand sites :") + plat::Str(AtomRad(4, atom)) + QStringLiteral(" (") + LngStr(total) +
                QStringLiteral(" -") + plat::Str(Ligand(atom, 0)) + QStringLiteral(")");
    }
    st.line2 = QStringLiteral("Current Cov. Rad. -") + plat::Str(radius) + QStringLiteral("  ") + adj + QStringLiteral("  ") +
               QStringLiteral("Current TBO:") + plat::Str(tbo) + QStringLiteral("  ") + sites;
    return st;
}

// A chosen button wins over typed text; the typed text counts only when the choice is blank.
QString AnswerText(const Reply& r) { return r.choice.trimmed().isEmpty() ? r.typed.trimmed() : r.choice.trimmed(); }

// A metal's radius: kept, restored to the data file's, the suggested one, or scaled.
QString ChangeMetal(int atom, const Status& st)
{
    Question q;
    q.line1 = st.line1;
    q.line2 = QStringLiteral("Press {ENTER} to keep current radius, or select/enter your choice.");
    q.answers = {QStringLiteral("Default"), QStringLiteral("Smaller"), QStringLiteral("Larger")};
    q.hint = QStringLiteral("0 - no change, 1 - original radius.");
    q.mode = 1;
    const Reply r = Ask(q);
    double v = 0;
    // Text that is not a number becomes 0, which means "no change" below.
    if (!plat::TryVal(r.typed, v)) v = 0;
    const bool byDefault = r.choice == QLatin1String("Default");
    // "Default" takes the same branch as a typed 2. The other two buttons store their factor at
    // once, because the scaling branch reads it back from AtomRad(2, atom).
    if (byDefault) v = 2.0;
    else if (r.choice == QLatin1String("Larger")) AtomRad(2, atom) = v = 1.0 / RadFacMetal;
    else if (r.choice == QLatin1String("Smaller")) AtomRad(2, atom) = v = RadFacMetalSet;
    QString outcome;
    if (v == 0) {
        outcome = QStringLiteral("No changes");
    } else if (v == 1) {
        AtomRad(2, atom) = 1.0;
        AtomRad(1, atom) = 0;
        outcome = QStringLiteral("Restored original covalent radius");
    } else if (byDefault || v == 2.0) {
        AtomRad(2, atom) = RadFacMetal;
        AtomRad(1, atom) = 0;
        outcome = QStringLiteral("Corvane suggested covalent/ionic radius");
    } else {
        // A working radius cleared by an earlier restore starts again from the data file's.
        const double base = AtomRad(1, atom) != 0 ? AtomRad(1, atom) : AtomRad(0, atom);
        // The factor acts on the working radius, not on the starting one: at 1.5, a factor of 0.9
        // gives 1.35.
        AtomRad(1, atom) = AtomRad(2, atom) * base;
        outcome = QStringLiteral("Custom sized covalent radius");
    }
    DispRad(atom) = AtomRad(1, atom);
    if (v != 0) AnalyseStr(1);
    return outcome;
}

// Any other atom: its pi status, then its pi symbol or, on request, its covalent radius.
void ChangeOther(int atom, const Status& st)
{
    const int now = PiStatus(atom);
    Question q;
    q.line1 = st.line1;
    q.line2 = WhatIsTheStr + QStringLiteral("new pi-atom status?");
    // The present status is put first in the answers, followed by the alternatives.
    if (now == 1) q.answers = {LngStr(1), LngStr(2), LngStr(3)};
    else if (now == 2) q.answers = {LngStr(2), LngStr(1), LngStr(3)};
    else q.answers = {LngStr(now), LngStr(1), LngStr(2)};
    q.hint = QStringLiteral("Custom Covalent Radius");
    // Typed input, so that the hint accepted with {ENTER} (or any text holding "Cust") reaches the
    // radius question.
    q.mode = 1;
    const QString answer = AnswerText(Ask(q));
    const int status = PickedAtom(answer);
    // An answer outside 1 to 3, such as the custom radius text, leaves the status as it was.
    if (status >= 1 && status <= 3) PiStatus(atom) = status;
    // Runs even when the status stays the same, so an earlier custom factor is replaced. A custom
    // scaling below therefore starts from the plain radius for this pi status.
    AtomRad(2, atom) = BondLenFacOf(PiStatus(atom));
    AtomRad(1, atom) = AtomRad(2, atom) * AtomRad(0, atom);
    DispRad(atom) = AtomRad(1, atom);

    const QString sym = AtomSym(atom);
    if (answer.contains(QLatin1String("Cust"))) {
        Question c;
        c.line1 = QStringLiteral("You wish to alter the covalent radius manually. Click Stet to do nothing");
        c.answers = {QStringLiteral("Stet"), QStringLiteral("Smaller"), QStringLiteral("Larger")};
        const QString how = Ask(c).choice;
        if (how == QLatin1String("Larger") || how == QLatin1String("Smaller")) {
            AtomRad(2, atom) = how == QLatin1String("Larger") ? 1.0 / RadFacNonMetal : RadFacNonMetalSet;
            // With a starting radius of 0.8 and a pi factor of 0.9 the working radius is 0.72; a
            // custom factor of 0.95 makes it 0.684. AtomRad(2, atom) then holds 0.95 alone, not
            // the product.
            AtomRad(1, atom) *= AtomRad(2, atom);
        }
        DispRad(atom) = AtomRad(1, atom);
        // The custom radius path ends here, so the pi symbol is neither asked for nor altered.
        return;
    }
    Question p;
    p.line1 = st.line1;
    p.line2 = QStringLiteral("Select New Pi-Symbol:  Non-delocalized atom -") + QStringLiteral(" ") + sym +
              QStringLiteral(".  Delocalized -") + QStringLiteral(" ") + sym + QStringLiteral("#.  Planar sp3 hybridized -") +
              QStringLiteral(" ") + sym + QStringLiteral("+");
    const QString plus = PlusStr + sym, deloc = DelocMark + sym;
    // Status 1 offers no delocalized symbol and status 3 no plus symbol; status 2 offers all
    // three. For status 2 the order depends on the delocalized list, not on PiSymbol.
    if (PiStatus(atom) == 1) p.answers = PiSymbol(atom) == 1 ? std::vector<QString>{plus, sym} : std::vector<QString>{sym, plus};
    else if (PiStatus(atom) == 2) p.answers = InDelocList(atom) ? std::vector<QString>{deloc, sym, plus} : std::vector<QString>{sym, deloc, plus};
    else p.answers = {sym, deloc};
    p.mode = 1;
    const QString s = AnswerText(Ask(p));
    // The plus mark is tested first. An answer with neither mark, an empty one included, stores 0,
    // the plain symbol.
    PiSymbol(atom) = s.contains(PlusStr) ? 1 : s.contains(DelocMark) ? 2 : 0;
    ReDisplay();
}

} // namespace

void AtomStatus(int& atom)
{
    // Without atoms the molecule counters are reset before returning, so they agree with the empty
    // structure.
    if (NumAtoms == 0) {
        NumMols = 0;
        StrLoaded = 0;
        CurMol = 0;
        return;
    }
    const bool oneAtom = CurCmd == QLatin1String("SYx");
    {
        int sel = 0, first = -1, last = 0;
        QString molecule;
        SelectMolAB(sel, molecule, first, last, atom);
    }
    if (BeginnerMode == Yea && !oneAtom) {
        Question q;
        q.line1 = QStringLiteral("Delocalized atoms use pi-symbol - #, others use their normal atomic symbols/types.");
        q.line2 = QStringLiteral("Pi-atom statuses are: tetrahedral - 1, trigonal - 2, digonal - 3.");
        Ask(q);
    }
    int examined = 0;
    for (;;) {
        // Under "SYx" a number outside the structure ends the call; otherwise it leads to the
        // question.
        if (atom < 1 || atom > NumAtoms) {
            if (oneAtom) return;
            Question q;
            q.line1 = QStringLiteral("Review the data for atom number?");
            q.answers = {ExitStr};
            if (examined != 0)
                q.hint = LngStr(examined) + QStringLiteral(" -") + AtomSym(examined) +
                         QStringLiteral(" was just examined. Press {ENTER} to resume with this atom.");
            q.mode = 1;
            const Reply r = Ask(q);
            if (r.choice == ExitStr && r.typed.trimmed().isEmpty()) return;
            const int a = PickedAtom(r.typed);
            if (a == 0) return;
            // A number beyond the structure names no atom: ask again.
            if (a < 1 || a > NumAtoms) continue;
            atom = a;
        }
        DrawAtomCircle(atom, 0.145, LightRed);
        Status st = Gather(atom);
        // Entering the number of the atom just examined skips this display and goes straight to
        // the changes. After atom 5 was shown and left, entering 5 again opens its change
        // questions.
        if (!oneAtom && atom != examined) {
            Question show;
            show.line1 = st.line1;
            show.line2 = st.line2;
            show.answers = {ExitStr, QStringLiteral("Alter")};
            // Any answer but "Alter" goes back to the atom question; it does not end the review.
            // The atom is remembered in examined for the hint there.
            if (Ask(show).choice != QLatin1String("Alter")) {
                examined = atom;
                atom = 0;
                continue;
            }
            MolChanged(1) = 1;
        }
        QString outcome;
        if (st.metal) outcome = ChangeMetal(atom, st);
        else ChangeOther(atom, st);
        if (PartialListInUse()) {
            // The flag is cleared before OneElecBondAsk runs, so the Gather below adds the
            // transition state text only if the flag has been set again by then.
            TSBond(3, 0, 0) = 0;
            OneElecBondAsk();
        }
        st = Gather(atom);
        QString hint = outcome;
        // The adjustment code counts in quarters of an oxidation state: 12 gives 3, and 9 gives
        // 2.25, shown as 2.
        if (st.metal)
            hint += QStringLiteral(", oxidation state") + plat::Str(plat::RoundHalfEven(st.adjCode / 4.0));
        Question done;
        done.line1 = st.line1;
        done.line2 = st.line2;
        done.hint = hint;
        Ask(done);
        if (oneAtom) return;
        examined = atom;
        atom = 0;
        // Only ChangeMetal returns a text, so a non-metal never ends the review here. The caller's
        // atom is already 0 at this point.
        if (outcome == QLatin1String("No changes")) return;
    }
}

} // namespace qb
