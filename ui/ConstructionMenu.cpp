#include "ui/ConstructionMenu.h"

#include "analysis/DataAlerts.h"
#include "analysis/PartialBonds.h"
#include "construct/AtomStatus.h"
#include "construct/BondChange.h"
#include "construct/EditAtoms.h"
#include "construct/Construction.h"
#include "construct/Elaborate.h"
#include "construct/ReNumber.h"
#include "dialogue/Prompt.h"
#include "dialogue/Idle.h"
#include "display/Scale.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "ui/TwoMoleculeCommands.h"
#include "ui/BuilderPanel.h"

namespace qb {

void AddConstructionMenu(MenuTable& table)
{
    const QString m = QStringLiteral("mnuConst");
    table.AddMenu(m, "&Construction", QString(), [] {
        ShowCues(0);
        // Whatever is built here is analysed afresh, deleting unbonded and too-close atoms.
        DelUnbondedSet = 1;
        DelTooCloseSet = 1;
        DelUnbonded = 1;
        DelTooClose = 1;
        MolChanged(1) = 1;
        if (HooksSt().AutoSaveChanged) HooksSt().AutoSaveChanged();
    });
    // The row's pop after StartConstruct takes the panel's "DR", so "MakeM" is the current command
    // while the panel waits for CREATE (the atomic table routes its clicks by it); EXIT pops it.
    table.AddItem(m, "mnuConstDrw", "&Create or Modify a Molecule", "StartConstruct", "MakeM").handler = StartConstruct;
    table.AddRule("mnuConstNul0", m);
    MenuCommand& elab = table.AddItem(m, "mnuConstHlp", "A&dd Atoms/H/Lp", "ElabAtoms", "ELABX", NoAtoms::Reset);
    elab.menusOff = true;
    elab.handler = [] {
        QString a = QStringLiteral("A");
        CheckElab(a);
        if (NumMols == 2) {
            QString b = QStringLiteral("B");
            CheckElab(b);
        }
        // Empty mode, scope and molecule: the elaboration asks for each.
        QString mode, scope, molecule;
        ElabAtoms(mode, scope, molecule);
    };
    // The erasures push "EA" themselves and test for atoms themselves.
    table.AddMenu("mnuConstEras", "&Erase Atoms", m);
    const QString e = m + QStringLiteral("/mnuConstEras");
    const auto eraseRow = [&](const char* name, const char* caption, const QString& what) {
        table.AddItem(e, name, caption, "EraseAtoms").handler = [what] {
            QString molecule;
            EraseAtoms(what, molecule);
        };
    };
    eraseRow("mnuConstErasN", "&Selected Atoms", QStringLiteral("Select"));
    eraseRow("mnuConstErasH", "All &Hydrogens", QStringLiteral("HD"));
    eraseRow("mnuConstErasLp", "All &Lone Pairs", LonePairSym);
    eraseRow("mnuConstErasLe", "All Lone &Electrons", LoneElecSym);
    eraseRow("mnuConstErasB", "&All H, Le And Lp", TermSyms);
    table.AddRule("mnuConstNul1", m);
    MenuCommand& bond = table.AddItem(m, "mnuConstBnd", "Change a &Bond Length", "ChangeBondLen", "CB", NoAtoms::Reset);
    bond.menusOff = true;
    bond.handler = ChangeBondLen;
    MenuCommand& atomType = table.AddItem(m, "mnuConstAtm", "Change an Atom &Type", "ChangeAtomType", "CA", NoAtoms::Reset);
    atomType.menusOff = true;
    atomType.handler = [] { ChangeAtomType(0); };
    // Both test for a structure: the status review asks for no atom without one.
    table.AddItem(m, "mnuConstAtmOxidNum", "Change Metal/loid Atom &Oxid Num", "AtomStatus", "OxNo", NoAtoms::Reset).handler = [] {
        int atom = 0;
        AtomStatus(atom);
    };
    table.AddItem(m, "mnuConstTSType", "Change Transition &State Type", "OneElecBondAsk", "CTST", NoAtoms::Reset).handler = [] {
        if (TSBond.size() == 0 || TSBond(3, 0, 0) != 1) return;
        TSBond(3, 0, 0) = 0;
        OneElecBondAsk();
    };
    table.AddRule("mnuConstNul2", m);
    MenuCommand& templates = table.AddItem(m, "mnuConstLkT", "&Link Template Structures", "LinkTemplates", "LnkT");
    templates.ready = TwoMolecules(QStringLiteral("There is only one molecule in memory.  Two are needed."));
    templates.menusOff = true;
    templates.handler = LinkTemplatesCommand;
    // With one molecule in memory there is nothing to link.
    table.AddItem(m, "mnuConstLk", "&Make One Logical Structure", "LinkMols", "", NoAtoms::Reset).handler = mnuConstLk_Click;
    // The fragmentation pushes "FR" itself and pops it only while it is still on top.
    table.AddItem(m, "mnuConstDiv", "&Fragment a Structure", "FragmentStr", "", NoAtoms::Reset).handler = FragmentCommand;
    table.AddRule("mnuConstNul3", m);
    table.AddItem(m, "mnuConstEnan", "Enantiomeri&ze", "Enantiomerize", "RF", NoAtoms::Reset).handler = [] {
        Enantiomerize(QString(), 1);
    };
    table.AddItem(m, "mnuConstrReNum", "&Re-Number a Structure", "ReNumCarbons").handler = [] {
        if (HooksSt().TooManyAtoms && HooksSt().TooManyAtoms()) TooManyAtomsMsg();
        else ReNumCarbons();
    };
    // The size dialogue pushes "SZ" itself.
    MenuCommand& size = table.AddItem(m, "mnuConstSize", "&Change Structure Size", "AdjustStrSize", "", NoAtoms::Reset);
    size.handler = AdjustStrSize;
    size.trapsErrors = true;
}

} // namespace qb
