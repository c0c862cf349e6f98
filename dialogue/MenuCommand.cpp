/*
 * Builds and searches the table of menu rows. AddItem, AddMenu and AddRule each fill a row and
 * hand it to Add, which refuses a name already present and keeps the order of registration.
 * Lookups return pointers into that table, so they hold only until the next row is added.
 */
#include "dialogue/MenuCommand.h"

#include "dialogue/IOBoxControls.h"
#include "model/Globals.h"

#include <stdexcept>

namespace qb {

void MenuTable::Add(MenuCommand row)
{
    // Two rows of one name would make the menus depend on which one a lookup meets first.
    if (Find(row.name)) throw std::logic_error("menu item registered twice: " + row.name.toStdString());
    rows_.push_back(std::move(row));
}

MenuCommand& MenuTable::AddItem(const QString& menu, const QString& name, const QString& caption,
                              const QString& routine, const QString& code, NoAtoms noAtoms)
{
    MenuCommand row;
    row.name = name;
    row.caption = caption;
    row.menu = menu;
    row.routine = routine;
    row.code = code;
    row.noAtoms = noAtoms;
    Add(std::move(row));
    return rows_.back();
}

void MenuTable::AddMenu(const QString& name, const QString& caption, const QString& menu,
                        std::function<void()> opened)
{
    MenuCommand row;
    row.kind = MenuKind::Menu;
    row.name = name;
    row.caption = caption;
    row.menu = menu;
    row.handler = std::move(opened);
    Add(std::move(row));
}

// A rule needs a name of its own too: Add checks every kind of row, and a second rule with an
// empty name would throw.
void MenuTable::AddRule(const QString& name, const QString& menu)
{
    MenuCommand row;
    row.kind = MenuKind::Rule;
    row.name = name;
    row.menu = menu;
    Add(std::move(row));
}

const MenuCommand* MenuTable::Find(const QString& name) const
{
    for (const MenuCommand& r : rows_)
        if (r.name == name) return &r;
    return nullptr;
}

std::vector<const MenuCommand*> MenuTable::RowsOf(const QString& barMenu) const
{
    std::vector<const MenuCommand*> rows;
    // The "/" after the menu name keeps "mnuStr" from also matching paths under a longer name such
    // as "mnuStrX/mnuSub".
    for (const MenuCommand& r : rows_)
        if (r.name == barMenu || r.menu == barMenu || r.menu.startsWith(barMenu + QLatin1Char('/')))
            rows.push_back(&r);
    return rows;
}

std::function<bool()> TwoMolecules(const QString& message)
{
    // The message is copied into the closure, while NumMols is read at each call, so the test
    // follows the molecules in memory at that moment.
    return [message] {
        if (NumMols >= 2) return true;
        SetCtlText(IOCtl::Label1, message);
        return false;
    };
}

// The last section of "mnuStr/mnuStrMollog" is "mnuStrMollog".
QString ParentMenu(const MenuCommand& row) { return row.menu.section(QLatin1Char('/'), -1); }

} // namespace qb
