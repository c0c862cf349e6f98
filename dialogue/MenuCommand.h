#pragma once
// A menu command as one row: where it stands in the main window's menus, its caption, the routine
// it runs and how that routine is wrapped (the code pushed on the command stack, what happens
// with no atoms in memory, the steps before and after, whether the working menus go off and
// whether a run-time error goes to the error report). Each menu's rows are registered by the
// folder that owns the menu; the main window builds its menus from the rows and runs every
// command through one routine, so the wrapping is written once.
//
// The row type lies this low so that every folder above the dialogue can register rows.
#include <QString>

#include <functional>
#include <vector>

namespace qb {

enum class MenuKind {
    Menu,  // a menu of the bar or a submenu; its handler runs when it opens
    Item,  // a command
    Rule,  // a separator line
};

// What a command does when it is chosen while no atoms are in memory.
enum class NoAtoms {
    Run,    // runs as usual (the routine tests what it needs itself)
    Reset,  // sets NumMols, StrLoaded and CurMol to 0 and does nothing else
    Skip,   // does nothing
};

struct MenuCommand {
    MenuKind kind = MenuKind::Item;
    QString name;     // the control's name, "mnuStrLoad"
    QString caption;  // as the menu shows it, "&" before the access key
    // The menus it stands in, outermost first and "/" between: "mnuStr", "mnuStr/mnuStrMollog";
    // empty for a menu of the bar.
    QString menu;
    // What the command does. Only rules and bare menu titles have none: running such a row does
    // nothing at all.
    std::function<void()> handler;
    // The routine the handler runs, as the error report names it; the item's own name where the
    // handler is the whole command.
    QString routine;
    // Pushed before the handler and popped after it; empty where the routine pushes its own code
    // (as "RC", "ASV", "SVA", "MF" and "VIEWX" are) or the command runs under none.
    QString code;
    NoAtoms noAtoms = NoAtoms::Run;
    // A further precondition, tested after the atoms; false ends the command without touching
    // the stack (the test tells the user why).
    std::function<bool()> ready;
    // Run before the code is pushed, and after the handler before the code is popped.
    std::function<void()> before;
    std::function<void()> after;
    bool menusOff = false;     // the working menus are off while the handler runs
    bool trapsErrors = false;  // a run-time error in the handler goes to the error report
    bool hidden = false;       // not shown until a routine shows it
};

// The rows of the main window's menus in menu order: each menu's row comes before its items.
class MenuTable {
public:
    // Appends a row; every name stands once in the menus.
    void Add(MenuCommand row);
    // Appends a command and returns it for the fields that the arguments do not cover (the
    // reference holds until the next row is added).
    MenuCommand& AddItem(const QString& menu, const QString& name, const QString& caption,
                         const QString& routine = {}, const QString& code = {}, NoAtoms noAtoms = NoAtoms::Run);
    // Appends a menu of the bar (menu empty) or a submenu, and a rule.
    void AddMenu(const QString& name, const QString& caption, const QString& menu,
                 std::function<void()> opened = {});
    void AddRule(const QString& name, const QString& menu);

    const MenuCommand* Find(const QString& name) const;
    const std::vector<MenuCommand>& Rows() const { return rows_; }
    // The rows standing in one menu of the bar (the menu's own row first), in menu order.
    std::vector<const MenuCommand*> RowsOf(const QString& barMenu) const;

private:
    std::vector<MenuCommand> rows_;
};

// A precondition for commands that work on two molecules: true with two in memory; otherwise the
// status line shows the message.
std::function<bool()> TwoMolecules(const QString& message);

// The name of the innermost menu that a row stands in (empty for a menu of the bar).
QString ParentMenu(const MenuCommand& row);

} // namespace qb
