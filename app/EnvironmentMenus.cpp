#include "app/EnvironmentMenus.h"
#include "environment/Environment.h"
#include "environment/SettingsWindow.h"
#include "ui/AtomicTable.h"
#include "ui/QueryReports.h"
#include "dialogue/Answers.h"

#include "app/SaveStructure.h"
#include "dialogue/CommandStack.h"
#include "dialogue/Idle.h"
#include "display/ImageExport.h"
#include "energy/DihedArray.h"
#include "environment/InfoList.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <QScopeGuard>

namespace qb {

namespace {

// The menu's copy is saved a little finer than the automatic picture of each new structure; the
// quality goes back even when the copy fails.
void CopyImageFinely()
{
    const bool lift = JpgQualAdj == 0;
    if (lift) JpgQualAdj = 15;
    const auto restore = qScopeGuard([lift] {
        if (lift) JpgQualAdj = 0;
    });
    CopyPrintImage(QString());
}

void ShowCommandArray()
{
    ShowInfoList();
    ShowCmdArray();
}

} // namespace

void AddUtilitiesMenu(MenuTable& table)
{
    const QString m = QStringLiteral("mnuUtil");
    table.AddMenu(m, "&Utilities", QString(), [] { ShowCues(0); });
    // The settings window keeps "DisPar" on the stack, and the menus off, until it closes.
    table.AddItem(m, "mnuUtilDis", "&Program Parameters", "QbForm2").handler = ShowSettingsWindow;
    table.AddItem(m, "mnuUtilLayVw", "&Toggle Layer View", "ReDisplay");
    // The crystal entry clears the memory before it pushes "XR".
    table.AddItem(m, "mnuUtilXr", "&Enter X-Ray Data", "XrayCoords");
    table.AddItem(m, "mnuUtilWXYZ", "Write/Export Molecule's &XYZ File", "WriteXyzFile", "", NoAtoms::Reset).handler =
        WriteXyzFile;
    table.AddItem(m, "mnuUtilVwLog", "View Log or &Structure File", "ViewLogFiles").handler = ViewLogFiles;
    table.AddItem(m, "mnuUtilHc", "Print &Molecular Coord Data", "CoordDataLog", "HC", NoAtoms::Reset).handler = [] {
        QString work;
        CoordDataLog(work);
    };
    MenuCommand& copy = table.AddItem(m, "mnuUtilCp", "&Copy Structure Image to Clipboard", "CopyPrintImage");
    copy.handler = CopyImageFinely;
    copy.trapsErrors = true;
    table.AddItem(m, "mnuUtilGd", "Print Molecular &Graphics", "CopyPrintImage");
    table.AddItem(m, "mnuUtilDihedArr", "&View Dihedral Array", "ShowDihedArray", "DihedArr").handler = [] {
        ShowInfoList();
        ShowDihedArray();
    };
    table.AddItem(m, "mnuUtilFlush", "&Flush Dihedral Array", "FlushDihedTab").handler = FlushDihedTab;
    table.AddItem(m, "mnuUtilLdAllDihedArr", "Load All &Dihedrals", "LoadAllDiheds").handler = LoadAllDiheds;
    table.AddItem(m, "mnuUtilLdTerDihedArr", "&Load Terminal Dihedrals", "LoadTermDiheds").handler = LoadTermDiheds;
    table.AddItem(m, "mnuUtilComArr", "&View the Command Array", "ShowCmdArray", "ComArr").handler = ShowCommandArray;
}

void AddToolsMenu(MenuTable& table)
{
    const QString m = QStringLiteral("mnuTools");
    table.AddMenu(m, "&Tools", QString(), [] { ShowCues(0); });
    table.AddItem(m, "mnuToolsCalcx", "&Calculator", "ShellAndWait", "CALC");
    table.AddItem(m, "mnuToolsPerT", "&Periodic Table Data", "QbForm11", "PerT").handler = [] {
        ShowAtomicTableModal();
        TakeIOEntry(0);
    };
    table.AddMenu("mnuToolsWWW", "&Access the Internet", m);
    const QString w = m + QStringLiteral("/mnuToolsWWW");
    table.AddItem(w, "mnuToolsWWWg", "Search &Google", "ShellAndWait", "WWWg");
    table.AddItem(w, "mnuToolsWWWi", "Search &iUCR Online", "ShellAndWait", "WWWi");
    table.AddItem(w, "mnuToolsWWWc", "Search &CCDC", "ShellAndWait", "WWWc");
}

void AddHelpMenu(MenuTable& table)
{
    const QString m = QStringLiteral("mnuHlp");
    table.AddMenu(m, "&Help", QString(), [] { ShowCues(0); });
    table.AddItem(m, "mnuHlpCall", "Help using &Corvane", "HelpMenu", "Help");
    // Shown only when the daily check found a newer version.
    table.AddItem(m, "mnuHlpUpdt", "Up&date Corvane version", "UpdateVersion", "Updt").hidden = true;
    table.AddItem(m, "mnuHlpShortcut", "&Create Corvane Shortcut", "MakeShortcuts");
    table.AddItem(m, "mnuHlpAssoc", "&Associate Corvane with data files", "AssocDataFiles", "AssocQb");
    table.AddItem(m, "mnuHlpCopyRight", "&About Corvane", "QbForm9", "CpyR");
}

} // namespace qb
