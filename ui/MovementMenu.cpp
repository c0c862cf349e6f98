#include "ui/MovementMenu.h"

#include "ui/DihedCommands.h"
#include "dialogue/Idle.h"
#include "display/Orient.h"
#include "display/Position.h"
#include "display/Redisplay.h"
#include "model/Globals.h"
#include "ui/MovementPanel.h"
#include "ui/TwoMoleculeCommands.h"

#include <tuple>

namespace qb {

namespace {

void PlacePair()
{
    const bool pair = NumAtoms > 0 && NumMols != 1;
    RePosMols();
    // The placing itself leaves the picture alone; the user asked to see the pair placed.
    if (pair) ReDisplay();
}

void Orient()
{
    int reference = 0;
    OrientStr(reference);
}

} // namespace

void AddMovementMenu(MenuTable& table)
{
    const QString m = QStringLiteral("mnuMov");
    table.AddMenu(m, "&Movement", QString(), [] { ShowCues(0); });
    // The panel pushes "MVMNT" itself and keeps it while it stays open.
    table.AddItem(m, "mnuMovMv", "Move/&Query Molecular Geometry", "QbForm5", "", NoAtoms::Reset).handler =
        ShowMovementPanel;
    // The routine pushes "RePOT" and tests for two molecules itself.
    MenuCommand& place = table.AddItem(m, "mnuMovPM", "&Set two molecules at default positions", "RePosMols");
    place.handler = PlacePair;
    place.trapsErrors = true;
    table.AddRule("mnuMovNul0", m);
    for (auto [name, caption, code] : {std::tuple{"mnuMovPo", "&Position an Atom/Bond", "PO"},
                                       std::tuple{"mnuMovOs", "&Orient a Structure", "OS"}}) {
        MenuCommand& orient = table.AddItem(m, name, caption, "OrientStr", code, NoAtoms::Reset);
        orient.handler = Orient;
        orient.trapsErrors = true;
    }
    table.AddRule("mnuMovNul1", m);
    // A dialogue of its own, which pushes "DOCK" only once the user has agreed to dock.
    table.AddItem(m, "mnuMovDockA", "Alter &Dock/Bond Distance (Man)", "DockStr", "", NoAtoms::Reset).handler =
        DockDistanceCommand;
    MenuCommand& dock = table.AddItem(m, "mnuMovDock", "Dock &Two Structures (Auto)", "DockStr", "DOCK");
    dock.ready = TwoMolecules(QStringLiteral("There must be two unlinked molecules in memory.  Exiting."));
    dock.menusOff = true;
    dock.handler = DockCommand;
    table.AddRule("mnuMovNul2", m);
    table.AddItem(m, "mnuMovRbnd", "Rotate/&Examine a Bond/Dihedral Angle", "ExamDihed").handler = ExamDihed;
    table.AddRule("mnuMovNul3", m);
    // The auto-rotation needs two atoms and says nothing without them; it switches the menus
    // itself.
    table.AddMenu("mnuMovAuto", "&Auto-Rotation", m);
    const QString a = m + QStringLiteral("/mnuMovAuto");
    for (auto [name, caption, code] :
         {std::tuple{"mnuMovAutoX", "About &X-Axis", "VIEWX"}, std::tuple{"mnuMovAutoY", "About &Y-Axis", "VIEWY"}}) {
        MenuCommand& turn = table.AddItem(a, name, caption, "AutoRotate", code);
        turn.handler = AutoRotate;
        turn.trapsErrors = true;
    }
}

} // namespace qb
