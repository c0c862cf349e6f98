#include "app/StructureMenu.h"

#include "app/Erase.h"
#include "app/ErrorReport.h"
#include "app/LoadStructure.h"
#include "app/MenuCommands.h"
#include "app/SaveStructure.h"
#include "app/ShutDown.h"
#include "construct/EditAtoms.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/Idle.h"
#include "display/DisplaySettings.h"
#include "environment/Environment.h"
#include "environment/XraySearch.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"

namespace qb {

namespace {

// After a load the movements panel opens when the user asked for it; the command line's words
// are used up, so that a later load asks for its file.
void AfterLoad()
{
    if (NumAtoms > 0 && StartMoveWin == Yea) RunMenuCommand(QStringLiteral("mnuMovMv"));
    for (int i = 0; i <= 5; ++i) CmdArgs(i).clear();
}

} // namespace

void AddStructureMenu(MenuTable& table)
{
    const QString m = QStringLiteral("mnuStr");
    table.AddMenu(m, "&Structure", QString(), [] { ShowCues(0); });
    // The load pushes "RC" itself; a run-time error while loading goes to the error report.
    MenuCommand& load = table.AddItem(m, "mnuStrLoad", "&Load a Structure", "LoadStr");
    load.handler = LoadStr;
    load.trapsErrors = true;
    load.after = AfterLoad;
    table.AddMenu("mnuStrMollog", "&Open/Use the Molecule Log", m);
    const QString log = m + QStringLiteral("/mnuStrMollog");
    table.AddItem(log, "mnuStrMollogSearch", "&Search the Molecule Log", "SearchMolLog").handler = SearchMolLog;
    table.AddItem(log, "mnuStrMollogView", "&View the Molecule Log", "ViewMolLog").handler = ViewMolLog;
    table.AddItem(log, "mnuStrMollogUpdt", "&Update Molecular Log Key Words", "UpdtMolLogKW", "MLKW", NoAtoms::Skip)
        .handler = UpdtMolLogKW;
    table.AddRule("mnuStrNul0", m);
    // The saves push "ASV" and "SVA" themselves; a file that cannot be written goes to the error
    // report.
    // "S", which no other entry of this menu takes: "C" is Clear the Memory's.
    MenuCommand& save = table.AddItem(m, "mnuStrSave", "&Save Structure Coords", "SaveStr");
    // The save asks nothing, so the files it wrote are named where the user looks.
    save.handler = [] {
        const QStringList written = SaveStr(AsvMode, 0);
        if (!written.isEmpty())
            SetCtlText(IOCtl::Label1, QStringLiteral("Saved to ") + written.join(QStringLiteral(", ")) +
                                          QStringLiteral("."));
    };
    save.trapsErrors = true;
    MenuCommand& saveAs = table.AddItem(m, "mnuStrSavas", "Save &As", "SaveStr");
    saveAs.handler = [] { SaveStr(SvaMode, 0); };
    saveAs.trapsErrors = true;
    table.AddRule("mnuStrNul1", m);
    MenuCommand& mode = table.AddItem(m, "mnuStrCRDM", "Alter Structure Display &Mode", "DisplayModeDlg", "CRDM");
    mode.handler = DisplayModeDlg;
    mode.trapsErrors = true;
    table.AddRule("mnuStrNul2", m);
    MenuCommand& review = table.AddItem(m, "mnuStrRvw", "&Review Structure Data", "ReviewStr", "RVX");
    review.handler = [] {
        int count = 0;
        ReviewStr(count);
    };
    review.trapsErrors = true;
    table.AddRule("mnuStrNul3", m);
    // Clearing on purpose is no first activation: the start-up that follows must not reload.
    MenuCommand& clear = table.AddItem(m, "mnuStrClr", "&Clear the Memory", "ClearMem", ClearMode);
    clear.handler = [] { ClearMem(SaveMode); };
    clear.before = [] { FirstActivate = Nay; };
    clear.trapsErrors = true;
    MenuCommand& erase = table.AddItem(m, "mnuStrEras", "&Erase a Molecule", "EraseMol", "", NoAtoms::Reset);
    erase.handler = EraseMol;
    erase.trapsErrors = true;
    table.AddRule("mnuStrNul4", m);
    table.AddItem(m, "mnuStrDelFile", "&Delete a DataFile", "DeleteDataFile").handler = DeleteDataFile;
    table.AddItem(m, "mnuStrMovFile", "Mo&ve a DataFile", "MoveDataFile").handler = MoveDataFile;
    table.AddItem(m, "mnuStrPrt", "&Protect a DataFile", "ProtectDataFile").handler = ProtectDataFile;
    table.AddRule("mnuStrNul5", m);
    table.AddItem(m, "mnuStrSrchCIF", "Search the CIF/PDB &Files", "SearchXrayFiles").handler = SearchXrayFiles;
    table.AddRule("mnuStrNul6", m);
    table.AddItem(m, "mnuStrExit", "E&xit", "ExitProg").handler = ExitProg;
}

} // namespace qb
