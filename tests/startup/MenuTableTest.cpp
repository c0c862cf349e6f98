// The menu table: every row of a menu as the menu is written (name, caption, the menu it stands
// in, the routine, the code pushed, what it does with an empty memory and how it is wrapped), the
// window's menus built from the rows, and what running a row does with each of its fields.
#include "StartupFixture.h"

#include "app/MenuCommands.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

using namespace qb;

struct Row {
    MenuKind kind = MenuKind::Item;
    const char* name = "";
    const char* caption = "";
    const char* menu = "";
    const char* routine = "";
    const char* code = "";
    NoAtoms noAtoms = NoAtoms::Run;
    bool available = false;
    bool menusOff = false;
    bool traps = false;
    bool ready = false;  // has a precondition beyond the atoms
    bool before = false;
    bool after = false;
};

constexpr MenuKind kMenu = MenuKind::Menu;
constexpr MenuKind kRule = MenuKind::Rule;

// Movement: the panel, the routines that push "RePOT" and "DOCK" themselves and the dihedral
// examination run under no code of the menu's.
const Row kMovement[] = {
    {.kind = kMenu, .name = "mnuMov", .caption = "&Movement", .available = true},
    {.name = "mnuMovMv", .caption = "Move/&Query Molecular Geometry", .menu = "mnuMov", .routine = "QbForm5",
     .noAtoms = NoAtoms::Reset},
    {.name = "mnuMovPM", .caption = "&Set two molecules at default positions", .menu = "mnuMov", .routine = "RePosMols"},
    {.kind = kRule, .name = "mnuMovNul0", .menu = "mnuMov"},
    {.name = "mnuMovPo", .caption = "&Position an Atom/Bond", .menu = "mnuMov", .routine = "OrientStr", .code = "PO",
     .noAtoms = NoAtoms::Reset},
    {.name = "mnuMovOs", .caption = "&Orient a Structure", .menu = "mnuMov", .routine = "OrientStr", .code = "OS",
     .noAtoms = NoAtoms::Reset},
    {.kind = kRule, .name = "mnuMovNul1", .menu = "mnuMov"},
    {.name = "mnuMovDockA", .caption = "Alter &Dock/Bond Distance (Man)", .menu = "mnuMov", .routine = "DockStr"},
    {.name = "mnuMovDock", .caption = "Dock &Two Structures (Auto)", .menu = "mnuMov", .routine = "DockStr",
     .code = "DOCK", .menusOff = true, .ready = true},
    {.kind = kRule, .name = "mnuMovNul2", .menu = "mnuMov"},
    {.name = "mnuMovRbnd", .caption = "Rotate/&Examine a Bond/Dihedral Angle", .menu = "mnuMov", .routine = "ExamDihed"},
    {.kind = kRule, .name = "mnuMovNul3", .menu = "mnuMov"},
    {.kind = kMenu, .name = "mnuMovAuto", .caption = "&Auto-Rotation", .menu = "mnuMov"},
    {.name = "mnuMovAutoX", .caption = "About &X-Axis", .menu = "mnuMov/mnuMovAuto", .routine = "AutoRotate",
     .code = "VIEWX"},
    {.name = "mnuMovAutoY", .caption = "About &Y-Axis", .menu = "mnuMov/mnuMovAuto", .routine = "AutoRotate",
     .code = "VIEWY"},
};

struct MenuCase {
    const char* barMenu;
    const Row* rows;
    std::size_t count;
};

template <std::size_t N>
MenuCase Case(const char* barMenu, const Row (&rows)[N])
{
    return {barMenu, rows, N};
}

const MenuCase kMenus[] = {
    Case("mnuMov", kMovement),
};

class MenuTableTest : public StartupFixture {
protected:
    // A copy of a row whose handler only notes the command it ran under.
    static MenuCommand Probe(const MenuCommand& row, bool& ran, QString& cmd)
    {
        MenuCommand probe = row;
        probe.handler = [&ran, &cmd] {
            ran = true;
            cmd = CurCmd;
        };
        return probe;
    }
};

TEST_F(MenuTableTest, EveryRowStandsAsItsMenuIsWritten)
{
    for (const MenuCase& m : kMenus) {
        const std::vector<const MenuCommand*> rows = MenuCommands().RowsOf(QString::fromLatin1(m.barMenu));
        ASSERT_EQ(rows.size(), m.count) << m.barMenu;
        for (std::size_t i = 0; i < m.count; ++i) {
            const Row& want = m.rows[i];
            const MenuCommand& got = *rows[i];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(got.name, QString::fromLatin1(want.name));
            EXPECT_EQ(got.kind, want.kind);
            EXPECT_EQ(got.caption, QString::fromLatin1(want.caption));
            EXPECT_EQ(got.menu, QString::fromLatin1(want.menu));
            EXPECT_EQ(got.routine, QString::fromLatin1(want.routine));
            EXPECT_EQ(got.code, QString::fromLatin1(want.code));
            EXPECT_EQ(got.noAtoms, want.noAtoms);
            EXPECT_EQ(static_cast<bool>(got.handler), want.available);
            EXPECT_EQ(got.menusOff, want.menusOff);
            EXPECT_EQ(got.trapsErrors, want.traps);
            EXPECT_EQ(static_cast<bool>(got.ready), want.ready);
            EXPECT_EQ(static_cast<bool>(got.before), want.before);
            EXPECT_EQ(static_cast<bool>(got.after), want.after);
        }
    }
}

TEST_F(MenuTableTest, TheWindowsMenusAreBuiltFromTheRows)
{
    QbForm1& f = LoadForm1();
    for (const MenuCase& m : kMenus) {
        SCOPED_TRACE(m.barMenu);
        // Walk the built menu depth first, as the rows stand.
        QStringList built;
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                built << a->objectName();
                if (a->menu()) walk(a->menu());
            }
        };
        QMenu* bar = f.findChild<QMenu*>(QString::fromLatin1(m.barMenu));
        ASSERT_NE(bar, nullptr);
        built.prepend(bar->objectName());
        walk(bar);
        QStringList rows;
        for (const MenuCommand* r : MenuCommands().RowsOf(QString::fromLatin1(m.barMenu))) rows << r->name;
        EXPECT_EQ(built, rows);
        for (const MenuCommand* r : MenuCommands().RowsOf(QString::fromLatin1(m.barMenu))) {
            QAction* a = f.MenuItem(r->name);
            ASSERT_NE(a, nullptr) << r->name.toStdString();
            EXPECT_EQ(a->isSeparator(), r->kind == MenuKind::Rule);
            if (r->kind != MenuKind::Rule) {
                EXPECT_EQ(a->text(), r->caption);
            }
        }
    }
}

TEST_F(MenuTableTest, ACommandRunsUnderItsCodeAndLeavesTheStackAsItWas)
{
    LoadForm1();
    for (const MenuCommand& row : MenuCommands().Rows()) {
        if (row.kind != MenuKind::Item) continue;
        SCOPED_TRACE(row.name.toStdString());
        NumAtoms = 6;
        NumMols = 2;
        bool ran = false;
        QString cmd = QStringLiteral("unset");
        UpdateCmdStack(1, QStringLiteral("OUTER"));
        RunMenuCommand(Probe(row, ran, cmd));
        EXPECT_TRUE(ran);
        EXPECT_EQ(cmd, row.code.isEmpty() ? QStringLiteral("OUTER") : row.code);
        EXPECT_EQ(CmdDepth, 1);
        EXPECT_EQ(CurCmd, QStringLiteral("OUTER"));
        UpdateCmdStack(-1, QString());
    }
}

TEST_F(MenuTableTest, WithNoAtomsARowRunsResetsTheCountsOrDoesNothing)
{
    LoadForm1();
    for (const MenuCommand& row : MenuCommands().Rows()) {
        if (row.kind != MenuKind::Item) continue;
        SCOPED_TRACE(row.name.toStdString());
        NumAtoms = 0;
        NumMols = 2;
        StrLoaded = 1;
        CurMol = 1;
        bool ran = false;
        QString cmd;
        MenuCommand probe = Probe(row, ran, cmd);
        probe.ready = nullptr;
        RunMenuCommand(probe);
        EXPECT_EQ(ran, row.noAtoms == NoAtoms::Run);
        const bool reset = row.noAtoms == NoAtoms::Reset;
        EXPECT_EQ(NumMols, reset ? 0 : 2);
        EXPECT_EQ(StrLoaded, reset ? 0 : 1);
        EXPECT_EQ(CurMol, reset ? 0 : 1);
        EXPECT_EQ(CmdDepth, 0) << "nothing is pushed for a command that does not run";
    }
}

TEST_F(MenuTableTest, AutomaticDockingWithOneMoleculeSaysSoAndPushesNothing)
{
    QbForm1& f = LoadForm1();
    const MenuCommand* dock = MenuCommands().Find(QStringLiteral("mnuMovDock"));
    ASSERT_NE(dock, nullptr);
    NumAtoms = 6;
    NumMols = 1;
    bool ran = false;
    QString cmd;
    RunMenuCommand(Probe(*dock, ran, cmd));
    EXPECT_FALSE(ran);
    EXPECT_EQ(f.Label1->text(), QStringLiteral("There must be two unlinked molecules in memory.  Exiting."));
    EXPECT_EQ(CmdDepth, 0);
    NumMols = 2;
    RunMenuCommand(Probe(*dock, ran, cmd));
    EXPECT_TRUE(ran);
    EXPECT_EQ(cmd, QStringLiteral("DOCK"));
}

TEST_F(MenuTableTest, ACommandNotAvailableChangesNothingButTheIOBox)
{
    QbForm1& f = LoadForm1();
    NumAtoms = 0;
    NumMols = 2;
    f.MenuItem(QStringLiteral("mnuMovPo"))->trigger();
    EXPECT_EQ(f.Text2->text(), QStringLiteral("\"Position an Atom/Bond\" is not available in this version."));
    EXPECT_EQ(NumMols, 2) << "the empty-memory action belongs to the command, which is not there";
    EXPECT_EQ(CmdDepth, 0);
}

} // namespace
