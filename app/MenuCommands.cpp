#include "app/MenuCommands.h"

#include "app/EnvironmentMenus.h"
#include "app/ErrorReport.h"
#include "app/QbForm1.h"
#include "app/StructureMenu.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "model/Globals.h"
#include "ui/ConstructionMenu.h"
#include "ui/EnergyMenu.h"
#include "ui/MovementMenu.h"
#include "ui/QueryMenu.h"

namespace qb {

namespace {

MenuTable BuildMenuTable()
{
    MenuTable table;
    AddStructureMenu(table);
    AddConstructionMenu(table);
    AddMovementMenu(table);
    AddQueryMenu(table);
    AddEnergyMenu(table);
    AddUtilitiesMenu(table);
    AddToolsMenu(table);
    AddHelpMenu(table);
    return table;
}

} // namespace

const MenuTable& MenuCommands()
{
    static const MenuTable table = BuildMenuTable();
    return table;
}

void RunMenuCommand(const MenuCommand& row)
{
    // Rules and bare menu titles carry no routine; every item does (the menu table's test holds it).
    if (!row.handler) return;
    if (NumAtoms == 0 && row.noAtoms != NoAtoms::Run) {
        if (row.noAtoms == NoAtoms::Reset) {
            NumMols = 0;
            StrLoaded = 0;
            CurMol = 0;
        }
        return;
    }
    if (row.ready && !row.ready()) return;
    if (row.kind == MenuKind::Menu) {
        // A menu opening is no moment for a question: the idle chores (the rename-and-save offer
        // among them) asked one from here, and the command the user was choosing was lost behind
        // it. They wait for the next idle moment; the menu's own cues still show.
        bool& chores = DialogueSt().idleChoresRunning;
        const bool before = chores;
        chores = true;
        row.handler();
        chores = before;
        return;
    }
    if (row.before) row.before();
    if (!row.code.isEmpty()) UpdateCmdStack(1, row.code);
    if (row.menusOff) DisableMenus();
    if (row.trapsErrors)
        TrapErrors(row.routine, row.handler);
    else
        row.handler();
    if (row.menusOff) EnableMenus();
    if (row.after) row.after();
    if (!row.code.isEmpty()) UpdateCmdStack(0, row.code);
}

void RunMenuCommand(const QString& name)
{
    if (const MenuCommand* row = MenuCommands().Find(name)) RunMenuCommand(*row);
}

} // namespace qb
