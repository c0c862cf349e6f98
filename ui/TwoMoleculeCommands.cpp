#include "ui/TwoMoleculeCommands.h"
#include "analysis/EraseAtoms.h"

#include "construct/Docking.h"
#include "construct/Elaborate.h"
#include "construct/Fragments.h"
#include "construct/Linking.h"
#include "construct/Reorient.h"
#include "dialogue/NumberHelpers.h"
#include "energy/ForceField.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/Prompt.h"
#include "display/Position.h"
#include "display/Redisplay.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "ui/QbForm12.h"

#include <vector>

namespace qb {

void FragmentCommand()
{
    UpdateCmdStack(1, QStringLiteral("FR"));
    const int molsBefore = NumMols;
    FragmentStr();
    // Only a structure that has been split has fragments to re-link or to set apart.
    if (molsBefore == 1 && NumMols == 2) {
        Question q;
        q.line1 = QStringLiteral("Do you intend to re-link the fragments now?");
        q.line2 = QStringLiteral("If not, remember to separate them adequately before elaborating them.");
        q.answers = {NoStr, YesStr};
        if (Ask(q).choice == NoStr) {
            RePosMols();
            ReDisplay();
        }
    }
    if (CurCmd == QLatin1String("FR")) UpdateCmdStack(0, QStringLiteral("FR"));
}

void LinkTemplatesCommand()
{
    const auto clear = [] {
        for (int i = 1; i <= 6; ++i) DockAtoms(i) = 0;
    };
    if (LinkTemplates() == 0) {
        clear();
        ReDisplay();
        return;
    }
    // A disposable atom picked as its own bonding atom is the bond's end: it stays.
    std::vector<int> disposable;
    if (DockAtoms(1) != DockAtoms(2)) disposable.push_back(DockAtoms(1));
    if (DockAtoms(3) != DockAtoms(4)) disposable.push_back(DockAtoms(3));
    // Refused before anything is erased: erased and then left unlinked, the molecules would have
    // lost their disposable atoms for nothing.
    if (HooksSt().TooManyAtoms() || NumAtoms - static_cast<int>(disposable.size()) > AtomCapacity) {
        TooManyAtomsMsg();
        clear();
        ReDisplay();
        return;
    }
    for (int a : disposable) DelAtom(a);
    DelAtom(0);
    mnuConstLk_Click();
    clear();
    ReDisplay();
}

namespace {

void ClearDockAtoms()
{
    for (int i = 1; i <= 6; ++i) DockAtoms(i) = 0;
}

} // namespace

void DockCommand()
{
    DockStr();
    if (DockAtoms(4) != 0) mnuConstLk_Click();
    ClearDockAtoms();
    QString name;
    ReDisplay(name);
}

void DockDistanceCommand()
{
    const QString then = QStringLiteral("We'll attempt to manipulate the distance between two atoms, one in each structure.");
    Question intro;
    if (NumMols == 2) {
        intro.line1 = QStringLiteral("These structures will be docked, and then linked into one logical structure.");
        intro.line2 = QStringLiteral("Then, ") + then;
    } else {
        intro.line1 = QStringLiteral("There is only one logical structure in memory.");
        intro.line2 = then;
    }
    intro.answers = {OKStr, ExitStr};
    if (Ask(intro).choice == ExitStr) return;
    DisableMenus();
    if (NumMols == 2) {
        const QString dock = QStringLiteral("DOCK");
        UpdateCmdStack(1, dock);
        DockStr();
        if (DockAtoms(4) != 0) {
            mnuConstLk_Click();
            Question linked;
            linked.line1 = QStringLiteral("The molecules have been linked into one logical structure.");
            linked.line2 = MsgReorient;
            linked.answers = {NoStr, YesStr, StopStr};
            const QString next = Ask(linked).choice;
            if (next == StopStr) {
                EnableMenus();
                ClearDockAtoms();
                UpdateCmdStack(0, dock);
                return;
            }
            if (next == YesStr) ReorientAndWait(dock);
        }
        ClearDockAtoms();
        if (CurCmd == dock) UpdateCmdStack(0, dock);
        if (NumMols == 2) {
            EnableMenus();
            return;
        }
    }
    Question ts;
    ts.line1 = QStringLiteral("Are you trying to create a transition state complex?");
    ts.answers = {NoStr, YesStr};
    const bool transition = Ask(ts).choice == YesStr;
    if (transition) ContactK = 4 * EngScale;

    // The structure elaborated with an empty work table, for the window to build its own; the
    // window's minimisation marks itself active while it runs.
    const int wasActive = MinActive;
    MinActive = 1;
    EngTableHold = 1;
    BuildEnergyTable(0, 0, 0);
    int sel = 0, first = -1, last = 0;
    QString molecule = MolName(1);
    SelectMolAB(sel, molecule, first, last, 0);
    QString mode = QStringLiteral("Corva"), scope = QStringLiteral("ALL");
    ElabAtoms(mode, scope, molecule);
    EngTableHold = 0;
    MinActive = wasActive;
    // Either answer goes on to the window; "Yes" has only softened the close contacts.
    ShowDockDistancePanel();
}

} // namespace qb
