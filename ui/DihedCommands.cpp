// The dihedral commands: what they ask, then the driver's turns.
#include "ui/DihedCommands.h"

#include "dialogue/Answers.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "display/Redisplay.h"
#include "energy/DihedArray.h"
#include "energy/DihedDriver.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/RunStop.h"
#include "ui/MinQuestions.h"

namespace qb {

// Runs in three stages: PreMinCheckHere picks the molecule, the questions set the viewing flags
// and an optional pre-minimisation, then DihedDriver turns the bonds. The command stack depth and
// the viewing and mode settings are put back afterwards, so a new early return belongs before the
// push of "MINMDHGlob".
void MinDihedGlobal()
{
    if (NumAtoms == 0) {
        // With no atoms the molecule counters are zeroed too, so none of them still points at a
        // structure.
        NumMols = StrLoaded = CurMol = 0;
        return;
    }
    QString name;
    int mol = 0, first = 0, last = 0;
    const bool accepted = PreMinCheckHere(name, mol, first, last, 1);
    // The order of the tests matters: a molecule number below 1 never reaches MolEngReady.
    if (!accepted || mol < 1 || MolEngReady(mol) != Yea) {
        // An incomplete structure is told why the routine refuses it, also after the user's own
        // "No" to going on regardless; a structure too large has been told its limit.
        const bool incomplete = mol >= 1 && mol <= 3 && Elaborated(mol) != YeaStr && last - first + 1 <= MaxEngAtoms;
        // A refusal of a molecule that is fully elaborated, or too large, returns without this
        // message.
        if (accepted || incomplete)
            Ask({.line1 = QStringLiteral("Structures must be fully elaborated before using this routine."),
                 .line2 = QStringLiteral("The valencies of all the atoms must be satisfied."),
                 .mode = 0});
        StopReq = StopRequest::Clear;
        return;
    }
    const Reply view = Ask({.line1 = QStringLiteral("View the graphical processes during the dihedral angle rotation "
                                                    "processes?"),
                            .line2 = QStringLiteral("Selecting 'Yes' is informative, despite a wee increased execution "
                                                    "time."),
                            .answers = {YesStr, NoStr}});
    // Anything but an explicit "No" turns the drawing on, while the graph question below needs an
    // explicit "Yes".
    ShowMinDraw = YesNo::Of(view.choice != NoStr);
    ShowDihedGraph = Nay;
    if (ShowMinDraw == Yea) {
        const Reply graph = Ask({.line1 = QStringLiteral("View the dihedral angle/energy graph after each rotation "
                                                         "processes?"),
                                 .answers = {YesStr, NoStr}});
        ShowDihedGraph = YesNo::Of(graph.choice == YesStr);
    }
    LoadAllDiheds();
    DisableMenus();
    const Reply pre = Ask({.line1 = QStringLiteral("Perform a structure energy minimization before begining?"),
                           .line2 = QStringLiteral("Odd bond lengths/angles would be fixed, so avoiding misleading "
                                                   "data."),
                           .answers = {NoStr, YesStr}});
    if (pre.choice == YesStr) {
        // The minimisation leaves its own viewing settings behind; the dihedrals are turned as
        // the user asked above.
        const YesNo draw = ShowMinDraw, graph = ShowDihedGraph;
        double e = 0;
        MinimiseHere(e);
        ShowMinDraw = draw;
        ShowDihedGraph = graph;
        // The minimisation can move atoms, so the dihedrals loaded before it are loaded again.
        LoadAllDiheds();
        DisableMenus();
    }
    SetCtlText(IOCtl::Command1, ContinueStr);
    // Taken before the push, so that the closing loop also removes "MINMDHGlob" itself.
    const int depth = CmdDepth;
    UpdateCmdStack(1, QStringLiteral("MINMDHGlob"));
    EnergySt().MinModeCode = QStringLiteral("DG");
    if (HooksSt().ShowExamPanel)
        HooksSt().ShowExamPanel();
    MinActive = 1;
    // The driver's turns are one run, with their own stop.
    const RunStop run;
    // An empty name falls back to molecule "A".
    DihedDriver(name.isEmpty() ? QStringLiteral("A") : name);
    ReDisplay();
    ShowPause(1000);
    EndEnergySession(0);
    ShowDihedGraph = Nay;
    EnergySt().MinModeCode = QStringLiteral("N");
    // Pops whatever the run left above the starting depth: from a depth of 2, a stack left at 5
    // takes three pops. A pop that does not lower the depth ends the loop, which would otherwise
    // never finish.
    while (CmdDepth > depth) {
        const int before = CmdDepth;
        UpdateCmdStack(0, QString());
        if (CmdDepth >= before)
            break;
    }
}

// Prepares the structure for the angle panel: settles the viewing flag, builds the energy table,
// elaborates what still needs it, then shows the panel through its hook.
void ExamDihed()
{
    if (NumAtoms < 2)
        return;
    // Asked only while viewing is off; a "No" leaves it off, so the next call asks again.
    if (ShowMinDraw == Nay) {
        const Reply r = Ask({.line1 = QStringLiteral("View all the dihedral angle rotation processes?"),
                             .line2 = QStringLiteral("Selecting 'Yes' is informative, but increases the execution "
                                                     "time."),
                             .answers = {YesStr, NoStr}});
        ShowMinDraw = YesNo::Of(r.choice != NoStr);
    }
    MinActive = 1;
    // The hold spans both the table build and the elaborations, and must be released before the
    // panel opens.
    EngTableHold = 1;
    BuildEnergyTable(0, 0, 0);
    // Only the first two molecules are elaborated, even when NumMols is 3.
    for (int k = 1; k <= std::min(NumMols, 2); ++k) {
        if (Elaborated(k) == YeaStr || !HooksSt().ElabAtoms)
            continue;
        // Mode, scope and molecule are all filled in, since empty ones would make the elaboration
        // ask for them.
        QString mode = QStringLiteral("Corva"), scope = QStringLiteral("ALL"), mol = MolName(k);
        HooksSt().ElabAtoms(mode, scope, mol);
    }
    EngTableHold = 0;
    DisableMenus();
    if (HooksSt().ShowExamPanel)
        HooksSt().ShowExamPanel();
}

} // namespace qb
