#include "ui/MovementMenu.h"

#include "dialogue/Idle.h"
#include "model/Globals.h"

namespace qb {

void AddMovementMenu(MenuTable& table)
{
    const QString m = QStringLiteral("mnuMov");
    table.AddMenu(m, "&Movement", QString(), [] { ShowCues(0); });
    // The panel pushes "MVMNT" itself and keeps it while it stays open.
    table.AddItem(m, "mnuMovMv", "Move/&Query Molecular Geometry", "QbForm5", "", NoAtoms::Reset);
    // The routine pushes "RePOT" and tests for two molecules itself.
    table.AddItem(m, "mnuMovPM", "&Set two molecules at default positions", "RePosMols");
    table.AddRule("mnuMovNul0", m);
    table.AddItem(m, "mnuMovPo", "&Position an Atom/Bond", "OrientStr", "PO", NoAtoms::Reset);
    table.AddItem(m, "mnuMovOs", "&Orient a Structure", "OrientStr", "OS", NoAtoms::Reset);
    table.AddRule("mnuMovNul1", m);
    // A dialogue of its own, which pushes "DOCK" only once the user has agreed to dock.
    table.AddItem(m, "mnuMovDockA", "Alter &Dock/Bond Distance (Man)", "DockStr");
    MenuCommand& dock = table.AddItem(m, "mnuMovDock", "Dock &Two Structures (Auto)", "DockStr", "DOCK");
    dock.ready = TwoMolecules(QStringLiteral("There must be two unlinked molecules in memory.  Exiting."));
    dock.menusOff = true;
    table.AddRule("mnuMovNul2", m);
    table.AddItem(m, "mnuMovRbnd", "Rotate/&Examine a Bond/Dihedral Angle", "ExamDihed");
    table.AddRule("mnuMovNul3", m);
    // The auto-rotation tests for two atoms and switches the menus itself.
    table.AddMenu("mnuMovAuto", "&Auto-Rotation", m);
    const QString a = m + QStringLiteral("/mnuMovAuto");
    table.AddItem(a, "mnuMovAutoX", "About &X-Axis", "AutoRotate", "VIEWX");
    table.AddItem(a, "mnuMovAutoY", "About &Y-Axis", "AutoRotate", "VIEWY");
}

} // namespace qb
