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
#include "environment/AboutBox.h"
#include "environment/Desktop.h"
#include "environment/InfoList.h"
#include "environment/WebUpdate.h"
#include "analysis/Analyse.h"
#include "app/CrystalFile.h"
#include "app/ErrorReport.h"
#include "app/ForeignImport.h"
#include "app/LoadStructure.h"
#include "app/QbForm1.h"
#include "dialogue/Ask.h"
#include "display/Redisplay.h"
#include "model/StartupState.h"
#include "platform/Process.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <QAction>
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

void ToggleLayerView()
{
    LayerView = LayerView == Yea ? Nay : Yea;
    ReDisplay();
}

// Typed unit cell and fractional coordinates become the structure in memory.
void EnterXrayData()
{
    ClearMem(SaveMode);
    UpdateCmdStack(1, QStringLiteral("XR"));
    const auto pop = qScopeGuard([] { UpdateCmdStack(0, QString()); });
    NumMols = 1;
    CurMol = 1;
    DimAtomArrays(AtomCapacity);
    int counter = 0;
    QString ext, path;
    XrayCoords(counter, ext, path);
    if (counter > 0) {
        // The typed atoms are only the rows the structure file was written from: analysing them
        // in place emptied the molecule count, so the load that follows found no molecule to fill
        // and the new structure never arrived. The written file is loaded into an empty molecule A
        // instead, and the load analyses it as it analyses every structure.
        NumAtoms = 0;
        LastAtomA = 0;
        NumMols = 1;
        CurMol = 1;
        MolFile(CurMol).clear();
        GetStrCoords(path);
    }
}

void PrintGraphics()
{
    if (BeginnerMode == Yea)
        Ask({.line1 = QStringLiteral("'Utilities/Copy Structure Image' also puts the graphics (a BMP file) onto the clipboard.")});
    CopyImageFinely();
}

// The calculator window runs beside the modeller: nothing waits for it.
void StartCalculator()
{
    if (plat::Shell(ProgDrive + ProgFolder + QStringLiteral("\\QelbrixUtils.Exe Zadudov 0"), 1) == 0)
        Ask({.line1 = QStringLiteral("The calculator could not be started.")});
}

// A web search page in the user's browser, only while web access is on.
void WebSearch(const QString& address)
{
    if (WebAccess == 0) return;
    ShellAndWait(BrowserExe + address, 1);
}

void ShowUpdateItemWhenNewer()
{
    if (QbForm1* f = Form1())
        if (QAction* a = f->MenuItem(QStringLiteral("mnuHlpUpdt"))) a->setVisible(UpdAvail > 0);
}

} // namespace

void AddUtilitiesMenu(MenuTable& table)
{
    const QString m = QStringLiteral("mnuUtil");
    table.AddMenu(m, "&Utilities", QString(), [] { ShowCues(0); });
    // The settings window keeps "DisPar" on the stack, and the menus off, until it closes.
    table.AddItem(m, "mnuUtilDis", "&Program Parameters", "QbForm2").handler = ShowSettingsWindow;
    table.AddItem(m, "mnuUtilLayVw", "&Toggle Layer View", "ReDisplay").handler = ToggleLayerView;
    // The crystal entry clears the memory before it pushes "XR".
    MenuCommand& xray = table.AddItem(m, "mnuUtilXr", "&Enter X-Ray Data", "XrayCoords");
    xray.handler = EnterXrayData;
    xray.trapsErrors = true;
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
    MenuCommand& print = table.AddItem(m, "mnuUtilGd", "Print Molecular &Graphics", "CopyPrintImage");
    print.handler = PrintGraphics;
    print.trapsErrors = true;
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
    table.AddItem(m, "mnuToolsCalcx", "&Calculator", "ShellAndWait", "CALC").handler = StartCalculator;
    table.AddItem(m, "mnuToolsPerT", "&Periodic Table Data", "QbForm11", "PerT").handler = [] {
        ShowAtomicTableModal();
        TakeIOEntry(0);
    };
    table.AddMenu("mnuToolsWWW", "&Access the Internet", m);
    const QString w = m + QStringLiteral("/mnuToolsWWW");
    table.AddItem(w, "mnuToolsWWWg", "Search &Google", "ShellAndWait", "WWWg").handler = [] {
        WebSearch(QStringLiteral("https://www.google.com/"));
    };
    table.AddItem(w, "mnuToolsWWWi", "Search &iUCR Online", "ShellAndWait", "WWWi").handler = [] {
        WebSearch(QStringLiteral("https://journals.iucr.org/services/search.html"));
    };
    table.AddItem(w, "mnuToolsWWWc", "Search &CCDC", "ShellAndWait", "WWWc").handler = [] {
        WebSearch(QStringLiteral("https://www.ccdc.cam.ac.uk/structures/"));
    };
}

void AddHelpMenu(MenuTable& table)
{
    const QString m = QStringLiteral("mnuHlp");
    table.AddMenu(m, "&Help", QString(), [] { ShowCues(0); });
    table.AddItem(m, "mnuHlpCall", "Help using &Corvane", "HelpMenu", "Help").handler = HelpMenu;
    // Shown only when the daily check found a newer version.
    MenuCommand& update = table.AddItem(m, "mnuHlpUpdt", "Up&date Corvane version", "UpdateVersion", "Updt");
    update.hidden = true;
    update.handler = [] {
        UpdateVersion();
        ShowUpdateItemWhenNewer();
    };
    table.AddItem(m, "mnuHlpShortcut", "&Create Corvane Shortcut", "MakeShortcuts").handler = MakeShortcuts;
    table.AddItem(m, "mnuHlpAssoc", "&Associate Corvane with data files", "AssocDataFiles", "AssocQb").handler =
        AssocDataFiles;
    table.AddItem(m, "mnuHlpCopyRight", "&About Corvane", "QbForm9", "CpyR").handler = ShowAboutBox;
}

} // namespace qb
