// The main window: its controls after loading, the eight menus with their items and captions,
// the stand-in of a command not in this version, and the layout for the window-size levels.
#include "StartupFixture.h"
#include "app/MenuCommands.h"
#include "dialogue/DialogueState.h"

#include "dialogue/CommandStack.h"

#include "app/MainLayout.h"
#include "environment/InfoList.h"
#include "model/SettingsState.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

using namespace qb;

// Checks the main window through its real widgets: each test calls LoadForm1, changes global state
// where it needs to, triggers menu items or LayoutForm1, and then reads the controls back.
// LoadForm1 returns one and the same window on a second call, so widgets and globals such as
// WinSizeLevel, PicHalfW and the command stack are shared state. A changed global reaches the
// controls only with the next LayoutForm1, and a code pushed by hand is popped with
// UpdateCmdStack(-1, ...).
class MainWindowTest : public StartupFixture {};

TEST_F(MainWindowTest, LoadingShowsTheIOBoxReadyAndHidesContinue)
{
    QbForm1& f = LoadForm1();
    EXPECT_EQ(&f, Form1());
    EXPECT_EQ(&LoadForm1(), &f) << "one main window per process";
    // isHidden tells whether the control itself was hidden. isVisible would be false for every
    // child of a window not yet shown and so would prove nothing here.
    EXPECT_TRUE(f.Command1->isHidden());
    EXPECT_TRUE(f.Text1->isHidden());
    EXPECT_TRUE(f.Text2->isEnabled());
    EXPECT_TRUE(f.Text2->text().isEmpty());
    EXPECT_EQ(f.Label6->text(), QStringLiteral("I/O BOX ->"));
    EXPECT_EQ(f.Command1->text(), QStringLiteral("CONTINUE"));
    EXPECT_EQ(f.Command2->text(), QStringLiteral("O K"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Corvane"));
}

TEST_F(MainWindowTest, EightMenusInTheirOrder)
{
    QbForm1& f = LoadForm1();
    QStringList titles;
    for (QAction* a : f.menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, QStringList({"&Structure", "&Construction", "&Movement", "&Query", "&Energy", "&Utilities",
                                   "&Tools", "&Help"}));
}

TEST_F(MainWindowTest, EveryMenuItemIsThereWithItsCaption)
{
    QbForm1& f = LoadForm1();
    struct Item {
        const char* name;
        const char* caption;
    };
    // A sample of the items, not the full list. The captions are compared with their & marks, so
    // moving an access key to another letter fails the test just as a changed word does.
    const Item items[] = {
        {"mnuStrLoad", "&Load a Structure"},
        {"mnuStrMollogSearch", "&Search the Molecule Log"},
        {"mnuStrMollogUpdt", "&Update Molecular Log Key Words"},
        {"mnuStrSave", "&Save Structure Coords"},
        {"mnuStrCRDM", "Alter Structure Display &Mode"},
        {"mnuStrClr", "&Clear the Memory"},
        {"mnuStrMovFile", "Mo&ve a DataFile"},
        {"mnuStrSrchCIF", "Search the CIF/PDB &Files"},
        {"mnuStrExit", "E&xit"},
        {"mnuConstDrw", "&Create or Modify a Molecule"},
        {"mnuConstErasB", "&All H, Le And Lp"},
        {"mnuConstAtmOxidNum", "Change Metal/loid Atom &Oxid Num"},
        {"mnuConstrReNum", "&Re-Number a Structure"},
        {"mnuMovMv", "Move/&Query Molecular Geometry"},
        {"mnuMovDockA", "Alter &Dock/Bond Distance (Man)"},
        {"mnuMovAutoY", "About &Y-Axis"},
        {"mnuQuerMs", "Molecular &Geometry"},
        {"mnuQuerFaD", "Delocali&zation"},
        {"mnuQuerLpAl", "Auto-Log Data"},
        {"mnuQuerFnd", "An Atom's &Coordinates/Location"},
        {"mnuQuerFilnam", "File/Structure &Name"},
        {"mnuEngyMsr", "&Calculate Molecular Energy"},
        {"mnuEngyDihedGlob", "Minimize &Dihedral Angle Energies"},
        {"mnuUtilDis", "&Program Parameters"},
        {"mnuUtilCp", "&Copy Structure Image to Clipboard"},
        {"mnuUtilComArr", "&View the Command Array"},
        {"mnuToolsPerT", "&Periodic Table Data"},
        {"mnuToolsWWWi", "Search &iUCR Online"},
        {"mnuHlpUpdt", "Up&date Corvane version"},
        {"mnuHlpCopyRight", "&About Corvane"},
    };
    for (const Item& it : items) {
        QAction* a = f.MenuItem(QString::fromLatin1(it.name));
        ASSERT_NE(a, nullptr) << it.name;
        EXPECT_EQ(a->text(), QString::fromLatin1(it.caption)) << it.name;
    }
    // Separators carry their names too; the update item shows only when an update was found.
    EXPECT_TRUE(f.MenuItem(QStringLiteral("mnuQuerNul6"))->isSeparator());
    EXPECT_FALSE(f.MenuItem(QStringLiteral("mnuHlpUpdt"))->isVisible());
    // A lower bound, so new items do not break the test. The expected tables in MenuTableTest.cpp
    // hold 126 rows, counting menus and separators.
    EXPECT_GE(f.MenuItemNames().size(), 120);
}

// Every command the menus offer runs a routine of this version: a menu item without one would do
// nothing when chosen, so none is registered.
TEST_F(MainWindowTest, EveryMenuItemRunsARoutine)
{
    QbForm1& f = LoadForm1();
    int items = 0;
    for (const MenuCommand& row : MenuCommands().Rows()) {
        if (row.kind != MenuKind::Item) continue;
        ++items;
        EXPECT_TRUE(static_cast<bool>(row.handler)) << row.name.toStdString();
        EXPECT_NE(f.MenuItem(row.name), nullptr) << row.name.toStdString();
    }
    // Without this floor an empty table would pass, since the loop would check nothing. The
    // expected tables hold 86 items.
    EXPECT_GE(items, 80);
}

// The two buttons are narrow (820 and 700 twips): each caption they carry is drawn whole at
// every window-size level, in a font made smaller only where the caption needs it.
TEST_F(MainWindowTest, ButtonCaptionsShowWhole)
{
    QbForm1& f = LoadForm1();
    const struct {
        FormButton* button;
        std::vector<const char*> captions;
    } buttons[] = {{f.Command1, {"CONTINUE", "TERMINATE", "WAIT...", "SKIP"}}, {f.Command2, {"O K", "OK?", "IDLE.."}}};
    for (const int level : {0, 3, 5, 8}) {
        WinSizeLevel = level;
        LayoutForm1();
        for (const auto& b : buttons) {
            // Read after LayoutForm1, so that it is the font the button has at this level.
            const QFont own = b.button->font();
            for (const char* caption : b.captions) {
                SCOPED_TRACE(testing::Message() << "level " << level << " " << caption);
                // The caption goes in before the font and the rectangle are read, because the
                // widths below are measured on the text the button then holds.
                b.button->setText(QString::fromLatin1(caption));
                const QFont drawn = b.button->CaptionFont();
                const QRect room = b.button->CaptionRect();
                EXPECT_LE(QFontMetrics(drawn).horizontalAdvance(b.button->text()), room.width());
                // Shrinking has a limit: a caption that would fit only below 5 points fails here
                // instead of becoming unreadable.
                EXPECT_GE(drawn.pointSizeF(), 5.0);
                // A caption that fits keeps the button's own font.
                if (QFontMetrics(own).horizontalAdvance(b.button->text()) <= room.width()) {
                    EXPECT_EQ(drawn, own);
                }
            }
        }
    }
    WinSizeLevel = 3;
    LayoutForm1();
}

// Expected sizes for one level: the picture's width and height in pixels and the font in points.
struct LayoutCase {
    int level;
    int windowW, pictureH, font;
};

TEST_F(MainWindowTest, LayoutFollowsTheWindowSizeLevel)
{
    QbForm1& f = LoadForm1();
    // The two pairs differ on purpose, so that the scale checks at the end can tell which of them
    // the layout used.
    PicHalfW = 40;
    PicHalfH = 30;
    ViewHalfW = 32;
    ViewHalfH = 24;
    // Width (5 level + 50) x 200 twips, height 0.77 of it, picture 1710 twips less; 15 twips a pixel.
    for (const LayoutCase& c : {LayoutCase{3, 867, 553, 8}, LayoutCase{0, 667, 399, 5}, LayoutCase{5, 1000, 656, 10},
                                LayoutCase{8, 1200, 810, 10}}) {
        SCOPED_TRACE(c.level);
        // Level 3 gives (15 + 50) * 200 = 13000 twips, or 867 pixels. The height is 0.77 * 13000 =
        // 10010, less 1710 leaves 8300 twips, or 553 pixels. The expected fonts fit level + 5,
        // held at 10.
        WinSizeLevel = c.level;
        LayoutForm1();
        EXPECT_EQ(f.Picture1->width(), c.windowW);
        EXPECT_EQ(f.Picture1->height(), c.pictureH);
        EXPECT_EQ(f.Label1->font().pointSize(), c.font);
        EXPECT_EQ(f.Text2->font().pointSize(), c.font);
        EXPECT_EQ(f.Label1->y(), f.Picture1->height());
        EXPECT_EQ(f.Label2->y(), f.Label1->y() + 22);
        EXPECT_EQ(f.Label3->x(), f.Command1->x());
    }
    WinSizeLevel = 3;
    LayoutForm1();
    // Level 3 in twips: Label1 (0, 8300, 11485, 325), Text2 (1205, 8950, 10280, 330).
    EXPECT_EQ(f.Label1->geometry(), QRect(0, 553, 766, 22));
    // Each value is rounded to pixels by itself. In twips Text2 ends at 1205 + 10280 = 11485, the
    // same right edge as Label1, but in pixels it ends at 80 + 685 = 765 while Label1 is 766 wide.
    EXPECT_EQ(f.Text2->geometry(), QRect(80, 597, 685, 22));
    EXPECT_EQ(f.Label6->geometry(), QRect(0, 597, 80, 22));
    EXPECT_EQ(f.Command2->x(), 819);
    EXPECT_EQ(f.Command1->height(), 70);
    EXPECT_EQ(f.Label6->palette().color(QPalette::Window), QColor(255, 224, 192));
    // The picture keeps the current zoom (+-40 by +-30 visible), not the stored view (+-32 by +-24).
    EXPECT_LE(f.Picture1->scaleLeft(), -40.0);
    EXPECT_GE(f.Picture1->scaleTop(), 30.0 - 1e-9);
    EXPECT_NEAR(f.Picture1->scaleTop(), 30.0, 1e-9) << "the height fits the taller request";
    EXPECT_EQ(f.Picture1->backColor(), 0);
    PicGreyBack = 1;
    LayoutForm1();
    // The colour is one number with red in the lowest byte, then green, then blue; 128 in each
    // gives a mid grey.
    EXPECT_EQ(f.Picture1->backColor(), 128 + 256 * 128 + 65536 * 128);
}

TEST_F(MainWindowTest, ViewDihedralArrayListsTheEntriesAndADoubleClickListsThemAgain)
{
    QbForm1& f = LoadForm1();
    f.show();
    // Only rows 1 and 2 are filled below, so the count of 2 also shows that the unfilled rest of
    // the array is not listed.
    DihedTab.ReDim(1, 4, 0, 4);
    const int rows[2][4] = {{5, 1, 2, 3}, {1, 2, 3, 14}};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 4; ++k)
            DihedTab(r + 1, k + 1) = rows[r][k];
    f.MenuItem(QStringLiteral("mnuUtilDihedArr"))->trigger();
    QbForm10* list = Form10();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->List1->count(), 2);
    EXPECT_EQ(list->List1->item(0)->text(), QStringLiteral(" 5 1 2 3"));
    EXPECT_EQ(list->List1->item(1)->text(), QStringLiteral(" 1 2 3 14"));
    // The item's own code left the stack when the command ended, so the test pushes it again; a
    // double click refills the list only under such a code.
    UpdateCmdStack(1, QStringLiteral("DihedArr"));
    list->List1_DblClick();
    // Still 2 and not 4: the refill replaces the old lines.
    EXPECT_EQ(list->List1->count(), 2);
    UpdateCmdStack(-1, QString());
    f.MenuItem(QStringLiteral("mnuUtilFlush"))->trigger();
    EXPECT_EQ(DihedTab(1, 1), 0);
    list->Command1_Click();
    Settle();
}

TEST_F(MainWindowTest, CommandArrayShowsTheStackInTheInformationList)
{
    QbForm1& f = LoadForm1();
    f.show();
    UpdateCmdStack(1, QStringLiteral("RC"));
    f.MenuItem(QStringLiteral("mnuUtilComArr"))->trigger();
    QbForm10* list = Form10();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(FormActive(10), 1);
    ASSERT_EQ(list->List1->count(), 20);
    EXPECT_EQ(list->List1->item(0)->text(), QStringLiteral("  1 - RC"));
    // The list is filled while the item runs, so its own code stands above "RC" at that moment.
    // The topmost code is the one with the " - *" ending.
    EXPECT_EQ(list->List1->item(1)->text(), QStringLiteral("  2 - ComArr - *"));
    EXPECT_EQ(CurCmd, QStringLiteral("RC")) << "the item's own code is popped again";

    // A double click refills only under the array commands; otherwise the list stays empty.
    list->List1_DblClick();
    EXPECT_EQ(list->List1->count(), 0);
    UpdateCmdStack(1, QStringLiteral("ComArr"));
    list->List1_DblClick();
    EXPECT_EQ(list->List1->count(), 20);
    UpdateCmdStack(-1, QString());

    list->Command1_Click();
    // The list window counts as gone only after Settle, so Form10 is asked for after it.
    Settle();
    EXPECT_EQ(Form10(), nullptr);
    EXPECT_EQ(FormActive(10), 0);
}

} // namespace
