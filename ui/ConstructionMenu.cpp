#include "ui/ConstructionMenu.h"

#include "analysis/DataAlerts.h"
#include "construct/Elaborate.h"
#include "dialogue/Idle.h"
#include "display/Scale.h"
#include "model/Globals.h"
#include "ui/BuilderPanel.h"

namespace qb {

void AddConstructionMenu(MenuTable& table)
{
    const QString m = QStringLiteral("mnuConst");
    table.AddMenu(m, "&Construction", QString(), [] { ShowCues(0); });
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
    table.AddItem(e, "mnuConstErasN", "&Selected Atoms", "EraseAtoms");
    table.AddItem(e, "mnuConstErasH", "All &Hydrogens", "EraseAtoms");
    table.AddItem(e, "mnuConstErasLp", "All &Lone Pairs", "EraseAtoms");
    table.AddItem(e, "mnuConstErasLe", "All Lone &Electrons", "EraseAtoms");
    table.AddItem(e, "mnuConstErasB", "&All H, Le And Lp", "EraseAtoms");
    table.AddRule("mnuConstNul1", m);
    table.AddItem(m, "mnuConstBnd", "Change a &Bond Length", "ChangeBondLen", "CB", NoAtoms::Reset).menusOff = true;
    table.AddItem(m, "mnuConstAtm", "Change an Atom &Type", "ChangeAtomType", "CA", NoAtoms::Reset).menusOff = true;
    table.AddItem(m, "mnuConstAtmOxidNum", "Change Metal/loid Atom &Oxid Num", "AtomStatus", "OxNo");
    table.AddItem(m, "mnuConstTSType", "Change Transition &State Type", "OneElecBondAsk", "CTST");
    table.AddRule("mnuConstNul2", m);
    MenuCommand& templates = table.AddItem(m, "mnuConstLkT", "&Link Template Structures", "LinkTemplates", "LnkT");
    templates.ready = TwoMolecules(QStringLiteral("There is only one molecule in memory.  Two are needed."));
    templates.menusOff = true;
    // With one molecule in memory there is nothing to link.
    table.AddItem(m, "mnuConstLk", "&Make One Logical Structure", "LinkMols", "", NoAtoms::Reset);
    // The fragmentation pushes "FR" itself and pops it only while it is still on top.
    table.AddItem(m, "mnuConstDiv", "&Fragment a Structure", "FragmentStr", "", NoAtoms::Reset);
    table.AddRule("mnuConstNul3", m);
    table.AddItem(m, "mnuConstEnan", "Enantiomeri&ze", "Enantiomerize", "RF", NoAtoms::Reset);
    table.AddItem(m, "mnuConstrReNum", "&Re-Number a Structure", "ReNumCarbons");
    // The size dialogue pushes "SZ" itself.
    MenuCommand& size = table.AddItem(m, "mnuConstSize", "&Change Structure Size", "AdjustStrSize", "", NoAtoms::Reset);
    size.handler = AdjustStrSize;
    size.trapsErrors = true;
}

} // namespace qb
