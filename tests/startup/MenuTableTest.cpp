// The menu table: every row of a menu as the menu is written (name, caption, the menu it stands
// in, the routine, the code pushed, what it does with an empty memory and how it is wrapped), the
// window's menus built from the rows, and what running a row does with each of its fields.
#include <map>
#include "StartupFixture.h"

#include "app/MenuCommands.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "model/ModelState.h"
#include "model/RunStop.h"
#include "dialogue/Answers.h"

#include <functional>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

using namespace qb;

// Holds the expected menus as literal rows and checks the live table from MenuCommands() against
// them, then runs copies of the live rows to see what RunMenuCommand does with each field. The
// copies get a harmless handler in place of the real routine, so no command does its actual work.
// The runs work on global state (NumAtoms, NumMols, the command stack, StopReq), which each test
// sets before a run and checks after it. The defaults of a row describe a plain item, so the
// tables name only what differs, in the order the fields are declared, as designated initialisers
// require.
struct Row {
    MenuKind kind = MenuKind::Item;
    const char* name = "";
    const char* caption = "";
    // The path of the menus above the entry, joined by "/", as in "mnuStr/mnuStrMollog" for an
    // item of a submenu. It is empty for a menu of the bar itself, and the tests recognise bar
    // menus by that.
    const char* menu = "";
    const char* routine = "";
    // Pushed on the command stack while the handler runs. With an empty code nothing is pushed,
    // and the handler sees the code of whatever command is around it.
    const char* code = "";
    // What happens when NumAtoms is 0. Run calls the handler all the same; Reset sets NumMols,
    // StrLoaded and CurMol to 0 and does not call it; Skip does neither. "mnuStrMollogUpdt" is the
    // one row here with Skip.
    NoAtoms noAtoms = NoAtoms::Run;
    // Compared with whether the live row has a handler. This is true for the items and also for
    // the eight menus of the bar, but not for submenus and separators, so a new bar menu needs the
    // flag as well.
    bool available = false;
    // Set for the five rows that expect the menus to be switched off around them: "mnuConstHlp",
    // "mnuConstBnd", "mnuConstAtm", "mnuConstLkT" and "mnuMovDock".
    bool menusOff = false;
    // Compared with trapsErrors of the live row.
    bool traps = false;
    // Two rows have one, "mnuConstLkT" and "mnuMovDock"; both ask for a second molecule.
    bool ready = false;  // has a precondition beyond the atoms
    // Whether a step runs ahead of the handler. Only its presence is compared here; its effect is
    // checked in TheStepsBeforeAndAfterRunAroundTheHandler.
    bool before = false;
    // Whether a step runs once the handler is done. A row can have this step without the one
    // before, as "mnuStrLoad" does.
    bool after = false;
    // The entry is built but not visible. It still takes its place in the order of rows, so the
    // walk over the built menu must find it too.
    bool hidden = false;
};

// Short names for the two kinds that have to be written out; an item leaves the kind at its
// default.
constexpr MenuKind kMenu = MenuKind::Menu;
constexpr MenuKind kRule = MenuKind::Rule;

// Structure: the load and the saves push "RC", "ASV" and "SVA" themselves; the molecule log and
// data-file commands run under no code.
const Row kStructure[] = {
    {.kind = kMenu, .name = "mnuStr", .caption = "&Structure", .available = true},
    {.name = "mnuStrLoad", .caption = "&Load a Structure", .menu = "mnuStr", .routine = "LoadStr", .available = true,
     .traps = true, .after = true},
    {.kind = kMenu, .name = "mnuStrMollog", .caption = "&Open/Use the Molecule Log", .menu = "mnuStr"},
    {.name = "mnuStrMollogSearch", .caption = "&Search the Molecule Log", .menu = "mnuStr/mnuStrMollog",
     .routine = "SearchMolLog", .available = true},
    {.name = "mnuStrMollogView", .caption = "&View the Molecule Log", .menu = "mnuStr/mnuStrMollog",
     .routine = "ViewMolLog", .available = true},
    {.name = "mnuStrMollogUpdt", .caption = "&Update Molecular Log Key Words", .menu = "mnuStr/mnuStrMollog",
     .routine = "UpdtMolLogKW", .code = "MLKW", .noAtoms = NoAtoms::Skip, .available = true},
    {.kind = kRule, .name = "mnuStrNul0", .menu = "mnuStr"},
    {.name = "mnuStrSave", .caption = "&Save Structure Coords", .menu = "mnuStr", .routine = "SaveStr", .available = true,
     .traps = true},
    {.name = "mnuStrSavas", .caption = "Save &As", .menu = "mnuStr", .routine = "SaveStr", .available = true,
     .traps = true},
    {.kind = kRule, .name = "mnuStrNul1", .menu = "mnuStr"},
    {.name = "mnuStrCRDM", .caption = "Alter Structure Display &Mode", .menu = "mnuStr", .routine = "DisplayModeDlg",
     .code = "CRDM", .available = true, .traps = true},
    {.kind = kRule, .name = "mnuStrNul2", .menu = "mnuStr"},
    {.name = "mnuStrRvw", .caption = "&Review Structure Data", .menu = "mnuStr", .routine = "ReviewStr", .code = "RVX",
     .available = true, .traps = true},
    {.kind = kRule, .name = "mnuStrNul3", .menu = "mnuStr"},
    {.name = "mnuStrClr", .caption = "&Clear the Memory", .menu = "mnuStr", .routine = "ClearMem", .code = "Clear",
     .available = true, .traps = true, .before = true},
    {.name = "mnuStrEras", .caption = "&Erase a Molecule", .menu = "mnuStr", .routine = "EraseMol",
     .noAtoms = NoAtoms::Reset, .available = true, .traps = true},
    {.kind = kRule, .name = "mnuStrNul4", .menu = "mnuStr"},
    {.name = "mnuStrDelFile", .caption = "&Delete a DataFile", .menu = "mnuStr", .routine = "DeleteDataFile",
     .available = true},
    {.name = "mnuStrMovFile", .caption = "Mo&ve a DataFile", .menu = "mnuStr", .routine = "MoveDataFile",
     .available = true},
    {.name = "mnuStrPrt", .caption = "&Protect a DataFile", .menu = "mnuStr", .routine = "ProtectDataFile",
     .available = true},
    {.kind = kRule, .name = "mnuStrNul5", .menu = "mnuStr"},
    {.name = "mnuStrSrchCIF", .caption = "Search the CIF/PDB &Files", .menu = "mnuStr", .routine = "SearchXrayFiles",
     .available = true},
    {.kind = kRule, .name = "mnuStrNul6", .menu = "mnuStr"},
    {.name = "mnuStrExit", .caption = "E&xit", .menu = "mnuStr", .routine = "ExitProg", .available = true},
};

// Construction: the erasures and the fragmentation push their codes themselves; the long commands
// switch the working menus off.
const Row kConstruction[] = {
    {.kind = kMenu, .name = "mnuConst", .caption = "&Construction", .available = true},
    {.name = "mnuConstDrw", .caption = "&Create or Modify a Molecule", .menu = "mnuConst", .routine = "StartConstruct",
     .code = "MakeM", .available = true},
    {.kind = kRule, .name = "mnuConstNul0", .menu = "mnuConst"},
    {.name = "mnuConstHlp", .caption = "A&dd Atoms/H/Lp", .menu = "mnuConst", .routine = "ElabAtoms", .code = "ELABX",
     .noAtoms = NoAtoms::Reset, .available = true, .menusOff = true},
    {.kind = kMenu, .name = "mnuConstEras", .caption = "&Erase Atoms", .menu = "mnuConst"},
    {.name = "mnuConstErasN", .caption = "&Selected Atoms", .menu = "mnuConst/mnuConstEras", .routine = "EraseAtoms",
     .available = true},
    {.name = "mnuConstErasH", .caption = "All &Hydrogens", .menu = "mnuConst/mnuConstEras", .routine = "EraseAtoms",
     .available = true},
    {.name = "mnuConstErasLp", .caption = "All &Lone Pairs", .menu = "mnuConst/mnuConstEras", .routine = "EraseAtoms",
     .available = true},
    {.name = "mnuConstErasLe", .caption = "All Lone &Electrons", .menu = "mnuConst/mnuConstEras",
     .routine = "EraseAtoms", .available = true},
    {.name = "mnuConstErasB", .caption = "&All H, Le And Lp", .menu = "mnuConst/mnuConstEras", .routine = "EraseAtoms",
     .available = true},
    {.kind = kRule, .name = "mnuConstNul1", .menu = "mnuConst"},
    {.name = "mnuConstBnd", .caption = "Change a &Bond Length", .menu = "mnuConst", .routine = "ChangeBondLen",
     .code = "CB", .noAtoms = NoAtoms::Reset, .available = true, .menusOff = true},
    {.name = "mnuConstAtm", .caption = "Change an Atom &Type", .menu = "mnuConst", .routine = "ChangeAtomType",
     .code = "CA", .noAtoms = NoAtoms::Reset, .available = true, .menusOff = true},
    {.name = "mnuConstAtmOxidNum", .caption = "Change Metal/loid Atom &Oxid Num", .menu = "mnuConst",
     .routine = "AtomStatus", .code = "OxNo", .noAtoms = NoAtoms::Reset, .available = true},
    {.name = "mnuConstTSType", .caption = "Change Transition &State Type", .menu = "mnuConst",
     .routine = "OneElecBondAsk", .code = "CTST", .noAtoms = NoAtoms::Reset, .available = true},
    {.kind = kRule, .name = "mnuConstNul2", .menu = "mnuConst"},
    {.name = "mnuConstLkT", .caption = "&Link Template Structures", .menu = "mnuConst", .routine = "LinkTemplates",
     .code = "LnkT", .available = true, .menusOff = true, .ready = true},
    {.name = "mnuConstLk", .caption = "&Make One Logical Structure", .menu = "mnuConst", .routine = "LinkMols",
     .noAtoms = NoAtoms::Reset, .available = true},
    {.name = "mnuConstDiv", .caption = "&Fragment a Structure", .menu = "mnuConst", .routine = "FragmentStr",
     .noAtoms = NoAtoms::Reset, .available = true},
    {.kind = kRule, .name = "mnuConstNul3", .menu = "mnuConst"},
    {.name = "mnuConstEnan", .caption = "Enantiomeri&ze", .menu = "mnuConst", .routine = "Enantiomerize", .code = "RF",
     .noAtoms = NoAtoms::Reset, .available = true},
    {.name = "mnuConstrReNum", .caption = "&Re-Number a Structure", .menu = "mnuConst", .routine = "ReNumCarbons",
     .available = true},
    {.name = "mnuConstSize", .caption = "&Change Structure Size", .menu = "mnuConst", .routine = "AdjustStrSize",
     .noAtoms = NoAtoms::Reset, .available = true, .traps = true},
};

// Movement: the panel, the routines that push "RePOT" and "DOCK" themselves and the dihedral
// examination run under no code of the menu's.
const Row kMovement[] = {
    {.kind = kMenu, .name = "mnuMov", .caption = "&Movement", .available = true},
    {.name = "mnuMovMv", .caption = "Move/&Query Molecular Geometry", .menu = "mnuMov", .routine = "QbForm5",
     .noAtoms = NoAtoms::Reset, .available = true},
    {.name = "mnuMovPM", .caption = "&Set two molecules at default positions", .menu = "mnuMov", .routine = "RePosMols",
     .available = true, .traps = true},
    {.kind = kRule, .name = "mnuMovNul0", .menu = "mnuMov"},
    {.name = "mnuMovPo", .caption = "&Position an Atom/Bond", .menu = "mnuMov", .routine = "OrientStr", .code = "PO",
     .noAtoms = NoAtoms::Reset, .available = true, .traps = true},
    {.name = "mnuMovOs", .caption = "&Orient a Structure", .menu = "mnuMov", .routine = "OrientStr", .code = "OS",
     .noAtoms = NoAtoms::Reset, .available = true, .traps = true},
    {.kind = kRule, .name = "mnuMovNul1", .menu = "mnuMov"},
    {.name = "mnuMovDockA", .caption = "Alter &Dock/Bond Distance (Man)", .menu = "mnuMov", .routine = "DockStr",
     .noAtoms = NoAtoms::Reset, .available = true},
    {.name = "mnuMovDock", .caption = "Dock &Two Structures (Auto)", .menu = "mnuMov", .routine = "DockStr",
     .code = "DOCK", .available = true, .menusOff = true, .ready = true},
    {.kind = kRule, .name = "mnuMovNul2", .menu = "mnuMov"},
    {.name = "mnuMovRbnd", .caption = "Rotate/&Examine a Bond/Dihedral Angle", .menu = "mnuMov", .routine = "ExamDihed",
     .available = true},
    {.kind = kRule, .name = "mnuMovNul3", .menu = "mnuMov"},
    {.kind = kMenu, .name = "mnuMovAuto", .caption = "&Auto-Rotation", .menu = "mnuMov"},
    {.name = "mnuMovAutoX", .caption = "About &X-Axis", .menu = "mnuMov/mnuMovAuto", .routine = "AutoRotate",
     .code = "VIEWX", .available = true, .traps = true},
    {.name = "mnuMovAutoY", .caption = "About &Y-Axis", .menu = "mnuMov/mnuMovAuto", .routine = "AutoRotate",
     .code = "VIEWY", .available = true, .traps = true},
};

// Query: every item that needs a structure only resets the counts without one; the formula and
// the volume push "MF" and "VIEWX" themselves, the relocation its own code.
const Row kQuery[] = {
    {.kind = kMenu, .name = "mnuQuer", .caption = "&Query", .available = true},
    {.name = "mnuQuerMs", .caption = "Molecular &Geometry", .menu = "mnuQuer", .routine = "QbForm5",
     .noAtoms = NoAtoms::Reset, .available = true},
    {.kind = kRule, .name = "mnuQuerNul0", .menu = "mnuQuer"},
    {.kind = kMenu, .name = "mnuQuerFa", .caption = "&Delocalization/Aromaticity", .menu = "mnuQuer"},
    {.name = "mnuQuerFaR", .caption = "Aromaticit&y", .menu = "mnuQuer/mnuQuerFa", .routine = "DelocAromatic",
     .code = "FA", .noAtoms = NoAtoms::Reset, .available = true},
    {.name = "mnuQuerFaD", .caption = "Delocali&zation", .menu = "mnuQuer/mnuQuerFa", .routine = "mnuQuerFaD",
     .noAtoms = NoAtoms::Reset, .available = true},
    {.kind = kRule, .name = "mnuQuerNul1", .menu = "mnuQuer"},
    {.name = "mnuQuerFs", .caption = "&Sub-Structure Search", .menu = "mnuQuer", .routine = "SubStrSearch",
     .code = "FS", .noAtoms = NoAtoms::Reset, .available = true},
    {.kind = kRule, .name = "mnuQuerNul2", .menu = "mnuQuer"},
    {.kind = kMenu, .name = "mnuQuerLp", .caption = "Lone &Pair Interact.", .menu = "mnuQuer"},
    {.name = "mnuQuerLpAl", .caption = "Auto-Log Data", .menu = "mnuQuer/mnuQuerLp", .routine = "LonePairInteract",
     .code = "LP", .noAtoms = NoAtoms::Reset, .available = true, .before = true, .after = true},
    {.name = "mnuQuerLpVw", .caption = "View Onscreen", .menu = "mnuQuer/mnuQuerLp", .routine = "LonePairInteract",
     .code = "LP", .noAtoms = NoAtoms::Reset, .available = true, .before = true},
    {.kind = kMenu, .name = "mnuQuerSt", .caption = "Stereo-&Elect. Interactions", .menu = "mnuQuer"},
    {.name = "mnuQuerStAl", .caption = "Auto-Log Data", .menu = "mnuQuer/mnuQuerSt", .routine = "StericInteract",
     .code = "ST", .noAtoms = NoAtoms::Reset, .available = true, .before = true, .after = true},
    {.name = "mnuQuerStVw", .caption = "View Onscreen", .menu = "mnuQuer/mnuQuerSt", .routine = "StericInteract",
     .code = "ST", .noAtoms = NoAtoms::Reset, .available = true, .before = true},
    {.kind = kRule, .name = "mnuQuerNul3", .menu = "mnuQuer"},
    {.name = "mnuQuerMisBnd", .caption = "Missing &Bonds", .menu = "mnuQuer", .routine = "MisBndDist",
     .code = "MisBnds", .noAtoms = NoAtoms::Reset, .available = true, .before = true, .after = true},
    {.kind = kRule, .name = "mnuQuerNul4", .menu = "mnuQuer"},
    {.name = "mnuQuerFnd", .caption = "An Atom's &Coordinates/Location", .menu = "mnuQuer",
     .routine = "mnuQuerFnd", .code = "FND", .noAtoms = NoAtoms::Reset, .available = true},
    {.name = "mnuQuerSy", .caption = "An &Atom's Status", .menu = "mnuQuer", .routine = "AtomStatus", .code = "SY",
     .noAtoms = NoAtoms::Reset, .available = true},
    {.name = "mnuQuerLo", .caption = "&Relocate An Atom to Center Screen", .menu = "mnuQuer",
     .routine = "RelocateAtom", .noAtoms = NoAtoms::Reset, .available = true},
    {.kind = kRule, .name = "mnuQuerNul5", .menu = "mnuQuer"},
    {.name = "mnuQuerMF", .caption = "&Molecular Formula", .menu = "mnuQuer", .routine = "MolSummaryView", .available = true},
    {.name = "mnuQuerMWC", .caption = "Molecular &Weight and Composition", .menu = "mnuQuer", .routine = "MolWtReport",
     .code = "MWC", .available = true},
    {.name = "mnuQuerMVol", .caption = "Molecular &Volume", .menu = "mnuQuer", .routine = "MolVolume", .available = true},
    {.kind = kRule, .name = "mnuQuerNul6", .menu = "mnuQuer"},
    {.name = "mnuQuerFilnam", .caption = "File/Structure &Name", .menu = "mnuQuer", .routine = "mnuQuerFilnam",
     .noAtoms = NoAtoms::Reset, .available = true},
};

// Energy: the calculation pushes "QMEZ" only around its choice of molecule, and the minimisation
// driver pushes "MinmMolE" itself; the routines switch the menus themselves.
const Row kEnergy[] = {
    {.kind = kMenu, .name = "mnuEngy", .caption = "&Energy", .available = true},
    {.name = "mnuEngyMsr", .caption = "&Calculate Molecular Energy", .menu = "mnuEngy", .routine = "QuickMolEnergy",
     .available = true, .traps = true},
    {.kind = kRule, .name = "mnuEngyNul", .menu = "mnuEngy"},
    {.name = "mnuEngyMol", .caption = "&Minimize Molecular Energy", .menu = "mnuEngy", .routine = "MinimizeMol",
     .available = true, .traps = true},
    {.name = "mnuEngyMolAnn", .caption = "Minimize Molecular Energy - &Anneal", .menu = "mnuEngy",
     .routine = "AnnealMol", .code = "MinmMolA", .available = true, .traps = true},
    {.kind = kRule, .name = "mnuEngyNul1", .menu = "mnuEngy"},
    {.name = "mnuEngyAtmA", .caption = "Minimize Atom &Energy - Auto", .menu = "mnuEngy", .routine = "MinAtomAuto",
     .code = "MinmAEA", .available = true, .traps = true},
    {.name = "mnuEngyAtmM", .caption = "Minimize Atom Energy - Manua&l", .menu = "mnuEngy",
     .routine = "MinAtomManual", .code = "MinmAEM", .available = true, .traps = true},
    {.kind = kRule, .name = "mnuEngyNul2", .menu = "mnuEngy"},
    {.name = "mnuEngyDihedGlob", .caption = "Minimize &Dihedral Angle Energies", .menu = "mnuEngy",
     .routine = "MinDihedGlobal", .code = "QGDE", .available = true, .traps = true},
};

// Utilities, Tools and Help: the settings window and the crystal entry push their codes
// themselves; the update item shows only when a newer version was found.
const Row kUtilities[] = {
    {.kind = kMenu, .name = "mnuUtil", .caption = "&Utilities", .available = true},
    {.name = "mnuUtilDis", .caption = "&Program Parameters", .menu = "mnuUtil", .routine = "QbForm2", .available = true},
    {.name = "mnuUtilLayVw", .caption = "&Toggle Layer View", .menu = "mnuUtil", .routine = "ReDisplay", .available = true},
    {.name = "mnuUtilXr", .caption = "&Enter X-Ray Data", .menu = "mnuUtil", .routine = "XrayCoords", .available = true, .traps = true},
    {.name = "mnuUtilWXYZ", .caption = "Write/Export Molecule's &XYZ File", .menu = "mnuUtil", .routine = "WriteXyzFile",
     .noAtoms = NoAtoms::Reset, .available = true},
    {.name = "mnuUtilVwLog", .caption = "View Log or &Structure File", .menu = "mnuUtil", .routine = "ViewLogFiles",
     .available = true},
    {.name = "mnuUtilHc", .caption = "Print &Molecular Coord Data", .menu = "mnuUtil", .routine = "CoordDataLog",
     .code = "HC", .noAtoms = NoAtoms::Reset, .available = true},
    {.name = "mnuUtilCp", .caption = "&Copy Structure Image to Clipboard", .menu = "mnuUtil",
     .routine = "CopyPrintImage", .available = true, .traps = true},
    {.name = "mnuUtilGd", .caption = "Print Molecular &Graphics", .menu = "mnuUtil", .routine = "CopyPrintImage",
     .available = true, .traps = true},
    {.name = "mnuUtilDihedArr", .caption = "&View Dihedral Array", .menu = "mnuUtil", .routine = "ShowDihedArray",
     .code = "DihedArr", .available = true},
    {.name = "mnuUtilFlush", .caption = "&Flush Dihedral Array", .menu = "mnuUtil", .routine = "FlushDihedTab",
     .available = true},
    {.name = "mnuUtilLdAllDihedArr", .caption = "Load All &Dihedrals", .menu = "mnuUtil", .routine = "LoadAllDiheds",
     .available = true},
    {.name = "mnuUtilLdTerDihedArr", .caption = "&Load Terminal Dihedrals", .menu = "mnuUtil",
     .routine = "LoadTermDiheds", .available = true},
    {.name = "mnuUtilComArr", .caption = "&View the Command Array", .menu = "mnuUtil", .routine = "ShowCmdArray",
     .code = "ComArr", .available = true},
};

// The calculator and the three searches name the same routine, so in these rows only name,
// caption, place and code tell them apart.
const Row kTools[] = {
    {.kind = kMenu, .name = "mnuTools", .caption = "&Tools", .available = true},
    {.name = "mnuToolsCalcx", .caption = "&Calculator", .menu = "mnuTools", .routine = "ShellAndWait", .code = "CALC", .available = true},
    {.name = "mnuToolsPerT", .caption = "&Periodic Table Data", .menu = "mnuTools", .routine = "QbForm11",
     .code = "PerT", .available = true},
    {.kind = kMenu, .name = "mnuToolsWWW", .caption = "&Access the Internet", .menu = "mnuTools"},
    {.name = "mnuToolsWWWg", .caption = "Search &Google", .menu = "mnuTools/mnuToolsWWW", .routine = "ShellAndWait",
     .code = "WWWg", .available = true},
    {.name = "mnuToolsWWWi", .caption = "Search &iUCR Online", .menu = "mnuTools/mnuToolsWWW",
     .routine = "ShellAndWait", .code = "WWWi", .available = true},
    {.name = "mnuToolsWWWc", .caption = "Search &CCDC", .menu = "mnuTools/mnuToolsWWW", .routine = "ShellAndWait",
     .code = "WWWc", .available = true},
};

// "mnuHlpUpdt" is the one hidden row of all the tables.
const Row kHelp[] = {
    {.kind = kMenu, .name = "mnuHlp", .caption = "&Help", .available = true},
    {.name = "mnuHlpCall", .caption = "Help using &Corvane", .menu = "mnuHlp", .routine = "HelpMenu", .code = "Help", .available = true},
    {.name = "mnuHlpUpdt", .caption = "Up&date Corvane version", .menu = "mnuHlp", .routine = "UpdateVersion",
     .code = "Updt", .available = true, .hidden = true},
    {.name = "mnuHlpShortcut", .caption = "&Create Corvane Shortcut", .menu = "mnuHlp", .routine = "MakeShortcuts", .available = true},
    {.name = "mnuHlpAssoc", .caption = "&Associate Corvane with data files", .menu = "mnuHlp",
     .routine = "AssocDataFiles", .code = "AssocQb", .available = true},
    {.name = "mnuHlpCopyRight", .caption = "&About Corvane", .menu = "mnuHlp", .routine = "QbForm9", .code = "CpyR", .available = true},
};

// Ties a bar menu to its expected rows. The pointer refers to one of the constant arrays above,
// which live as long as the program, so nothing is owned or copied.
struct MenuCase {
    const char* barMenu;
    const Row* rows;
    std::size_t count;
};

// Taking the array by reference lets the compiler deduce N, so the count follows the table when a
// row is added or removed. A plain pointer parameter would lose the length.
template <std::size_t N>
MenuCase Case(const char* barMenu, const Row (&rows)[N])
{
    return {barMenu, rows, N};
}

// In the order of the menu bar. A new bar menu needs its own table and a line here, or the total
// of the rows no longer matches.
const MenuCase kMenus[] = {
    Case("mnuStr", kStructure),
    Case("mnuConst", kConstruction),
    Case("mnuMov", kMovement),
    Case("mnuQuer", kQuery),
    Case("mnuEngy", kEnergy),
    Case("mnuUtil", kUtilities),
    Case("mnuTools", kTools),
    Case("mnuHlp", kHelp),
};

class MenuTableTest : public StartupFixture {
protected:
    // A copy of a row whose handler only notes the command it ran under.
    static MenuCommand Probe(const MenuCommand& row, bool& ran, QString& cmd)
    {
        // Working on a copy leaves the program's own table as it is, so the tests can replace
        // handlers and preconditions freely. All other fields keep their live values, and these
        // are what is being tested.
        MenuCommand probe = row;
        // The handler keeps references to the caller's two variables, so both must outlive the run
        // of the probe.
        probe.handler = [&ran, &cmd] {
            ran = true;
            // CurCmd is read inside the handler because a pushed code is popped again by the time
            // RunMenuCommand returns.
            cmd = CurCmd;
        };
        return probe;
    }
};

TEST_F(MenuTableTest, EveryRowStandsAsItsMenuIsWritten)
{
    // The comparison menu by menu would miss a live row that belongs to none of the eight menus;
    // the total catches it. The tables add up to 126 rows.
    std::size_t all = 0;
    for (const MenuCase& m : kMenus) all += m.count;
    EXPECT_EQ(MenuCommands().Rows().size(), all) << "every row stands in one of the eight menus";
    QStringList bar;
    for (const MenuCommand& r : MenuCommands().Rows())
        if (r.menu.isEmpty()) bar << r.name;
    EXPECT_EQ(bar, QStringList({"mnuStr", "mnuConst", "mnuMov", "mnuQuer", "mnuEngy", "mnuUtil", "mnuTools", "mnuHlp"}));
    for (const MenuCase& m : kMenus) {
        // RowsOf is expected to return the bar menu's own row first, then everything below it,
        // submenus included, in the order in which it is written.
        const std::vector<const MenuCommand*> rows = MenuCommands().RowsOf(QString::fromLatin1(m.barMenu));
        // Stops the test when the lengths differ, because the loop below indexes both lists with
        // the same i.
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
            // The routine is only a name held as text, so the handler is checked apart from it: a
            // row could name a routine and still have nothing to call.
            EXPECT_EQ(static_cast<bool>(got.handler), want.available);
            EXPECT_EQ(got.menusOff, want.menusOff);
            EXPECT_EQ(got.trapsErrors, want.traps);
            // Preconditions and steps are functions and cannot be compared with each other, so the
            // table records only whether they are there.
            EXPECT_EQ(static_cast<bool>(got.ready), want.ready);
            EXPECT_EQ(static_cast<bool>(got.before), want.before);
            EXPECT_EQ(static_cast<bool>(got.after), want.after);
            EXPECT_EQ(got.hidden, want.hidden);
        }
    }
}

// Within the Structure menu and the bar no two entries share an access key, so that Alt and a
// letter, or a letter in the open menu, chooses one entry at once.
TEST_F(MenuTableTest, NoTwoEntriesOfTheStructureMenuShareAnAccessKey)
{
    // For each menu, the access key in lower case and the name of the first entry that uses it.
    // Bar menus come under the empty menu name.
    std::map<QString, std::map<QChar, QString>> keys;
    for (const MenuCommand& r : MenuCommands().Rows()) {
        // Separators have no key, and a hidden entry cannot be chosen. Rows of submenus are left
        // out as well, since their path is longer than "mnuStr"; their keys count only once the
        // submenu is open.
        if (r.kind == MenuKind::Rule || r.hidden || (r.menu != QLatin1String("mnuStr") && !r.menu.isEmpty())) continue;
        const qsizetype amp = r.caption.indexOf(QLatin1Char('&'));
        // Passes over captions without a mark and those that end in one, where there is no letter
        // to read at amp + 1.
        if (amp < 0 || amp + 1 >= r.caption.size()) continue;
        // The letter after the mark: "Save &As" gives "a" and "Mo&ve a DataFile" gives "v". Lower
        // case is used because access keys do not depend on case.
        const QChar key = r.caption.at(amp + 1).toLower();
        // emplace leaves an existing entry alone, so on a clash "at" points to the entry that took
        // the key first and the message can name both.
        auto [at, fresh] = keys[r.menu].emplace(key, r.name);
        EXPECT_TRUE(fresh) << r.name.toStdString() << " and " << at->second.toStdString() << " share \""
                           << QString(key).toStdString() << "\" in " << r.menu.toStdString();
    }
}

TEST_F(MenuTableTest, TheWindowsMenusAreBuiltFromTheRows)
{
    QbForm1& f = LoadForm1();
    for (const MenuCase& m : kMenus) {
        SCOPED_TRACE(m.barMenu);
        // Walk the built menu depth first, as the rows stand.
        QStringList built;
        // A std::function because the walk calls itself for submenus, and a lambda held in an auto
        // variable cannot refer to itself by name.
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                // The action goes in before its submenu is walked, which gives the order of the
                // rows: "mnuStrMollog" comes ahead of "mnuStrMollogSearch". Separators are actions
                // with names of their own and are listed like the rest.
                built << a->objectName();
                if (a->menu()) walk(a->menu());
            }
        };
        QMenu* bar = f.findChild<QMenu*>(QString::fromLatin1(m.barMenu));
        ASSERT_NE(bar, nullptr);
        // A menu is not among its own actions, so the name of the bar menu, which is the first of
        // its rows, is put in front by hand.
        built.prepend(bar->objectName());
        walk(bar);
        QStringList rows;
        for (const MenuCommand* r : MenuCommands().RowsOf(QString::fromLatin1(m.barMenu))) rows << r->name;
        // One comparison covers missing, surplus and misplaced entries, and with them the nesting,
        // since an item in the wrong submenu would turn up at another position.
        EXPECT_EQ(built, rows);
        for (const MenuCommand* r : MenuCommands().RowsOf(QString::fromLatin1(m.barMenu))) {
            QAction* a = f.MenuItem(r->name);
            ASSERT_NE(a, nullptr) << r->name.toStdString();
            EXPECT_EQ(a->isSeparator(), r->kind == MenuKind::Rule);
            if (r->kind != MenuKind::Rule) {
                EXPECT_EQ(a->text(), r->caption);
            }
            EXPECT_EQ(a->isVisible(), !r->hidden);
        }
    }
}

TEST_F(MenuTableTest, ACommandRunsUnderItsCodeAndLeavesTheStackAsItWas)
{
    LoadForm1();
    for (const MenuCommand& row : MenuCommands().Rows()) {
        if (row.kind != MenuKind::Item) continue;
        SCOPED_TRACE(row.name.toStdString());
        // Six atoms get past the empty-memory rule, and two molecules satisfy the rows that ask
        // for a second one, so every item reaches its handler.
        NumAtoms = 6;
        NumMols = 2;
        // No model tables behind these counts: the load's after-step must not open the panel.
        StartMoveWin = Nay;
        bool ran = false;
        // Neither "OUTER" nor the code of a row, so a handler that never ran cannot pass the
        // comparison below.
        QString cmd = QStringLiteral("unset");
        // Stands for a command already running. It shows what a row without a code runs under and
        // whether the stack is brought back to this very entry.
        UpdateCmdStack(1, QStringLiteral("OUTER"));
        RunMenuCommand(Probe(row, ran, cmd));
        EXPECT_TRUE(ran);
        // "mnuStrClr" must see its code "Clear", while "mnuStrLoad", which has none, must still
        // see "OUTER".
        EXPECT_EQ(cmd, row.code.isEmpty() ? QStringLiteral("OUTER") : row.code);
        // Depth and current code are both checked: one extra pop together with one extra push
        // would leave the depth right and the code wrong.
        EXPECT_EQ(CmdDepth, 1);
        EXPECT_EQ(CurCmd, QStringLiteral("OUTER"));
        // Takes "OUTER" off again, so that each row starts at the same depth.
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
        // The three counts start above zero so that a reset shows. With NumAtoms at 0 they
        // describe no real structure, which does no harm because the handler is only a probe.
        NumMols = 2;
        StrLoaded = 1;
        CurMol = 1;
        bool ran = false;
        QString cmd;
        MenuCommand probe = Probe(row, ran, cmd);
        // Without its precondition the row is decided by its noAtoms value alone; otherwise
        // docking and template linking could be refused for a reason this test is not about.
        probe.ready = nullptr;
        RunMenuCommand(probe);
        EXPECT_EQ(ran, row.noAtoms == NoAtoms::Run);
        const bool reset = row.noAtoms == NoAtoms::Reset;
        // A row with Skip must leave the counts at 2, 1 and 1 although its handler did not run;
        // that is what tells it apart from Reset.
        EXPECT_EQ(NumMols, reset ? 0 : 2);
        EXPECT_EQ(StrLoaded, reset ? 0 : 1);
        EXPECT_EQ(CurMol, reset ? 0 : 1);
        EXPECT_EQ(CmdDepth, 0) << "nothing is pushed for a command that does not run";
    }
}

// The steps a row takes before its code is pushed and after its handler, seen from inside the
// handler and once the command is over.
TEST_F(MenuTableTest, TheStepsBeforeAndAfterRunAroundTheHandler)
{
    LoadForm1();
    // The flag the steps change, read and written as its text.
    struct Flag {
        // Reads and writes a piece of program state as text, so that one table can hold cases on a
        // string and on YesNo values.
        std::function<QString()> get;
        std::function<void(const QString&)> set;
    };
    // Both lambdas refer to the variable passed in, not to a copy, so get sees what a step has
    // just changed. The variable must outlive the Flag.
    auto text = [](QString& f) { return Flag{[&f] { return f; }, [&f](const QString& t) { f = t; }}; };
    auto yesNo = [](YesNo& f) { return Flag{[&f] { return f.Text(); }, [&f](const QString& t) { f = YesNo::FromText(t); }}; };
    // The text of the state at three moments: set before the command, seen inside the handler, and
    // left when the command is over.
    struct StepCase {
        const char* name;
        Flag state;
        const char* start;
        const char* inside;
        const char* end;
    };
    // The start value is the opposite of what a step before the handler sets. "mnuQuerLpVw" starts
    // at "YEA", so "NAY" inside the handler proves that the step wrote it. For "mnuStrLoad" start
    // and inside are equal, because only its step after the handler touches the word.
    const StepCase cases[] = {
        // Clearing on purpose is no first activation: the start-up that follows must not reload.
        {"mnuStrClr", yesNo(FirstActivate), "YEA", "NAY", "NAY"},
        // The command line's words are used up by a load, so a later load asks for its file.
        {"mnuStrLoad", text(CmdArgs(1)), "a.sxs", "a.sxs", ""},
        // The interaction queries log their results in the "Auto-Log Data" form only.
        {"mnuQuerLpAl", yesNo(QueryAutoLog), "NAY", "YEA", "NAY"},
        {"mnuQuerLpVw", yesNo(QueryAutoLog), "YEA", "NAY", "NAY"},
        {"mnuQuerStAl", yesNo(QueryAutoLog), "NAY", "YEA", "NAY"},
        {"mnuQuerStVw", yesNo(QueryAutoLog), "YEA", "NAY", "NAY"},
        {"mnuQuerMisBnd", yesNo(QueryAutoLog), "NAY", "YEA", "NAY"},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MenuCommand* row = MenuCommands().Find(QString::fromLatin1(c.name));
        ASSERT_NE(row, nullptr);
        // With no atoms the query rows would reset the counts and never reach their handler, so
        // inside would stay empty.
        NumAtoms = 6;
        // Keeps the step after the load from opening the movement panel, as there is no model
        // behind the atom count.
        StartMoveWin = Nay;
        c.state.set(QString::fromLatin1(c.start));
        MenuCommand probe = *row;
        QString inside;
        // Runs between the two steps, the only moment at which the effect of the first can be seen
        // before the second changes the state again.
        probe.handler = [&] { inside = c.state.get(); };
        RunMenuCommand(probe);
        EXPECT_EQ(inside, QString::fromLatin1(c.inside));
        // For "mnuQuerLpAl" the flag goes "NAY", "YEA", "NAY": switched on for the one query and
        // off again, so that a later query does not log by accident.
        EXPECT_EQ(c.state.get(), QString::fromLatin1(c.end));
        EXPECT_EQ(CmdDepth, 0);
    }
}

// A click of the main button with no run going stops nothing, so that no menu has a stop left
// behind to end: the next run, whichever menu starts it, runs.
TEST_F(MenuTableTest, AClickWithNoRunLeavesNoStopForAnyMenu)
{
    QbForm1& f = LoadForm1();
    // The test means something only if no stop request is pending before the click.
    ASSERT_EQ(StopReq, StopRequest::Nay);
    Command1Click();
    for (QMenu* menu : {f.mnuEngy, f.mnuQuer}) {
        // Emits the signal that Qt sends before a menu opens, so whatever is connected to it runs
        // without a menu appearing on the screen.
        emit menu->aboutToShow();
        // Every command of the menu, run as the menu runs it, sees what a run of its own would:
        // no stop of a run around it and no stop request, however it looks for one.
        for (const MenuCommand* row : MenuCommands().RowsOf(menu->objectName())) {
            // Rows without a handler, such as separators and submenus, have nothing to run. The
            // kind is tested as well because the row of a bar menu does have a handler.
            if (row->kind != MenuKind::Item || !row->handler) continue;
            SCOPED_TRACE(row->name.toStdString());
            NumAtoms = 6;
            NumMols = 2;
            StartMoveWin = Nay;
            MenuCommand probe = *row;
            probe.ready = nullptr;
            // The values start out wrong, so that each check below can pass only if the handler
            // really ran and wrote them.
            bool ran = false, stopped = true, around = true;
            StopRequest request = StopRequest::Yea;
            probe.handler = [&] {
                ran = true;
                // Asked before the handler creates its own RunStop, so that it answers for a run
                // around the command and not for the new one.
                around = RunStopped();
                // Opens a run of its own, as a long command would, and lasts until the handler
                // returns. The next two lines must stay below it, because they look at the stop
                // state from within that run.
                const RunStop run;
                stopped = run.Stopped();
                request = StopReq;
            };
            RunMenuCommand(probe);
            EXPECT_TRUE(ran);
            EXPECT_FALSE(around);
            EXPECT_FALSE(stopped);
            // Only Yea is ruled out, so the check does not depend on which other value the request
            // has during a run.
            EXPECT_NE(request, StopRequest::Yea);
        }
    }
    // Each RunStop ended with its handler, so no run may still be registered once all commands are
    // through.
    EXPECT_EQ(ModelSt().RunInProgress, nullptr);
}

// Docking and linking templates need a second molecule; with one they say so and push nothing.
TEST_F(MenuTableTest, CommandsNeedingTwoMoleculesSaySoAndPushNothing)
{
    QbForm1& f = LoadForm1();
    // The message is compared letter by letter, including the two spaces after each full stop
    // inside it.
    struct NeedCase {
        const char* name;
        const char* code;
        const char* message;
    };
    for (const NeedCase& c : {NeedCase{"mnuMovDock", "DOCK", "There must be two unlinked molecules in memory.  Exiting."},
                              NeedCase{"mnuConstLkT", "LnkT", "There is only one molecule in memory.  Two are needed."}}) {
        SCOPED_TRACE(c.name);
        const MenuCommand* row = MenuCommands().Find(QString::fromLatin1(c.name));
        ASSERT_NE(row, nullptr);
        // Emptied for each case, so that the text checked below must come from this command and
        // not from the case before.
        f.Label1->clear();
        NumAtoms = 6;
        // Atoms are present, so the empty-memory rule does not apply and only the row's
        // precondition can turn the command away.
        NumMols = 1;
        bool ran = false;
        QString cmd;
        RunMenuCommand(Probe(*row, ran, cmd));
        EXPECT_FALSE(ran);
        EXPECT_EQ(f.Label1->text(), QString::fromLatin1(c.message));
        // The precondition is asked before the code is pushed, so a refused command leaves nothing
        // on the stack to pop.
        EXPECT_EQ(CmdDepth, 0);
        // The counterpart: the same row with a second molecule runs under its code, which shows
        // that the refusal came from the number of molecules and not from a broken row.
        NumMols = 2;
        RunMenuCommand(Probe(*row, ran, cmd));
        EXPECT_TRUE(ran);
        EXPECT_EQ(cmd, QString::fromLatin1(c.code));
    }
}

// Every menu item of this version has its routine, so the test registers a row without one and runs
// it the way the main window runs its items: nothing happens, not even its empty-memory action.
TEST_F(MenuTableTest, ARowWithoutARoutineChangesNothing)
{
    QbForm1& f = LoadForm1();
    // No atoms, together with the Reset rule of the row below, is the very state in which a
    // command with a handler would set NumMols to 0.
    NumAtoms = 0;
    NumMols = 2;
    // Text in the I/O box, so that a command clearing or replacing it would be noticed.
    f.Text2->setText(QStringLiteral("typed"));
    // A table of its own, so that the made-up row does not get into the program's menus, whose
    // rows other tests count.
    MenuTable later;
    // The empty braces stand for the missing handler. The row still has a code and an empty-memory
    // rule, so the checks can show that neither takes effect.
    later.AddItem(QStringLiteral("mnuUtil"), QStringLiteral("mnuUtilLater"), QStringLiteral("Enter &Later Data"), {},
                  QStringLiteral("LATER"), NoAtoms::Reset);
    // The row was added just above, so the result of Find is used without a test for null.
    RunMenuCommand(*later.Find(QStringLiteral("mnuUtilLater")));
    EXPECT_EQ(f.Text2->text(), QStringLiteral("typed"));
    EXPECT_EQ(NumMols, 2) << "the empty-memory action belongs to the command, which is not there";
    EXPECT_EQ(CmdDepth, 0);
}

} // namespace
