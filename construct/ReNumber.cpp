#include "construct/ReNumber.h"

#include "construct/AtomPick.h"

#include "analysis/Analyse.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "display/AtomDraw.h"
#include "display/Redisplay.h"
#include "model/Constants.h"
#include "model/AtomRecord.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <vector>

namespace qb {

namespace {

constexpr int Numbered = 9;

bool IsCarbonAt(int a) { return a > 0 && !AtomSym(a).isEmpty() && PlanarCSym.contains(AtomSym(a)); }

// The carbon the user names as number `next`, or 0 when the numbering is to end.
int AskCarbon(int next)
{
    for (;;) {
        Question q;
        q.line1 = IdentifyTheStr + QStringLiteral("new Carbon atom #") + plat::Str(next);
        q.line2 = QStringLiteral("Double-Click, or single Left-Click then clicking {OK}, to select the atom.");
        q.mode = 1;
        int a = PickedAtom(Ask(q).typed);
        if (a == 0) {
            Question end;
            end.line1 = QStringLiteral("Not selecting a Carbon atom indicates that the assignments are completed.");
            end.line2 = QStringLiteral("click <EXIT>, then {OK}, or select the Carbon atom #") + plat::Str(next);
            end.answers = {ExitStr};
            end.mode = 1;
            const Reply r = Ask(end);
            a = PickedAtom(r.typed);
            if (a == 0) return 0;
        }
        // Only a carbon of the structure not numbered yet can take the number.
        if (a >= 1 && a <= LastAtomA && IsCarbonAt(a) && ENegFlag(a) != Numbered) return a;
    }
}

// The carbon that follows c in the chain, 0 when the user must be asked (a branch or an end).
int NextInChain(int c, bool first)
{
    const auto lig = [c](int s) { return s <= MaxLig ? Ligand(c, s) : 0; };
    if (first) {
        if (lig(2) != 0 && AtomSym(lig(2)) == QLatin1String("C")) return 0;
        const int l = lig(1);
        return l != 0 && AtomSym(l) == QLatin1String("C") && ENegFlag(l) != Numbered ? l : 0;
    }
    int sum = 0;
    for (int s = 1; s <= 4; ++s)
        if (lig(s) != 0) sum += ENegFlag(lig(s));
    if ((IsCarbonAt(lig(4)) && sum < 27) || (IsCarbonAt(lig(3)) && sum < 18)) return 0;
    for (int s = 1; s <= 4; ++s)
        if (IsCarbonAt(lig(s)) && ENegFlag(lig(s)) != Numbered) return lig(s);
    return 0;
}

} // namespace

void ReNumCarbons()
{
    if (NumMols == 2) {
        Question q;
        q.line1 = MsgOneLogical;
        q.line2 = QStringLiteral("Erase the molecule whose structure will not be re-numbered.");
        q.mode = -1;
        Ask(q);
        return;
    }
    if (NumAtoms < 2) return;
    AnalyseStr(3);
    const int last = LastAtomA;
    // The carbons counted from the atoms themselves (plain and planar-marked alike).
    int carbons = 0;
    for (int a = 1; a <= last; ++a) carbons += IsCarbonAt(a) ? 1 : 0;
    // Each atom's data as it was, before the numbering marks the numbered carbons' flags.
    std::vector<AtomRecord> old(static_cast<size_t>(last) + 1);
    for (int a = 1; a <= last; ++a) old[static_cast<size_t>(a)] = TakeAtom(a);
    UpdateCmdStack(1, QStringLiteral("RN"));
    if (BeginnerMode == Yea) {
        Question q;
        q.line1 = QStringLiteral("This routine re-numbers the Carbon skeleton of the molecular model.");
        q.line2 = QStringLiteral("Select, click on, atom #1, then follow the prompts.");
        Ask(q);
    }

    std::vector<int> order;  // old numbers in their new order
    int c = 0;
    while (static_cast<int>(order.size()) < carbons) {
        const bool first = order.empty();
        if (c == 0) c = AskCarbon(static_cast<int>(order.size()) + 1);
        if (c == 0) break;
        order.push_back(c);
        ENegFlag(c) = Numbered;
        DrawAtomCircle(c, 0.165, -1);
        c = NextInChain(c, first);
    }
    // The numbered carbons first, then every other atom of the structure in its old order.
    std::vector<int> newNumber(static_cast<size_t>(last) + 1, 0);
    for (int a : order) newNumber[static_cast<size_t>(a)] = 1;
    for (int a = 1; a <= last; ++a)
        if (newNumber[static_cast<size_t>(a)] == 0) order.push_back(a);
    for (size_t k = 0; k < order.size(); ++k) newNumber[static_cast<size_t>(order[k])] = static_cast<int>(k) + 1;

    std::vector<std::vector<int>> partners(static_cast<size_t>(last) + 1);
    for (int a = 1; a <= last; ++a)
        for (int s = 1; s <= MaxLig && Ligand(a, s) != 0; ++s) partners[static_cast<size_t>(a)].push_back(Ligand(a, s));
    for (int n = 1; n <= last; ++n) {
        const int a = order[static_cast<size_t>(n) - 1];
        PutAtom(n, old[static_cast<size_t>(a)]);
        // The bonds follow their atoms until the analysis finds them again from the coordinates.
        for (int s = 1; s <= MaxLig; ++s) Ligand(n, s) = 0;
        int s = 0;
        for (int p : partners[static_cast<size_t>(a)])
            if (p >= 1 && p <= last && ++s <= MaxLig) Ligand(n, s) = newNumber[static_cast<size_t>(p)];
    }
    MolChanged(1) = 1;
    AnalyseStr(1);
    ReDisplay();
    SetCtlText(IOCtl::Label1, QStringLiteral("The renumbering of the molecule has been done."));
    UpdateCmdStack(0, QStringLiteral("RN"));
}

} // namespace qb
