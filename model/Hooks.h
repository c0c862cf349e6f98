#pragma once
// Calls from a lower folder up to a tool above it go through this table. Each folder that serves
// entries fills its own with an installer of its own (InstallModelEntries below,
// InstallEnergyEntries in energy/EnergyEntries.h, InstallConstructEntries, ...); one routine of the
// application (InstallHooks, app/InstallHooks.h) calls them all at start-up and adds its own, and
// the test harness, the benchmarks and the fuzzers call the same routine, so every run takes the
// same routes. A run without the application may lay a table from the lower folders' installers
// alone. A test's fresh start does not empty it (it is wiring, not state).
//
// An entry that only shows or tells something (a window, a sound, a panel) is called only when it
// is set, so leaving it empty silences it. An entry whose work the caller's result depends on (an
// atom erased, a bond set to its length, an energy term) is called directly: the table is laid
// before anything runs, and an empty one fails loudly instead of leaving a wrong structure.
#include "platform/Array.h"

#include <QString>

#include <functional>

class QWidget;

namespace plat {
class PictureBox;
}

namespace qb {

class MinQuestions;
class RunObserver;

struct Hooks {
    // What the force field tells and asks while it runs (energy/RunObserver.h): the dialogue's
    // observer, or a quiet one for a run nobody watches.
    const RunObserver* EnergyObserver = nullptr;
    // The minimisation's questions in the dialogue's words (energy/MinOptions.h), for the runs
    // the force field starts itself (a profile's short minimisations).
    const MinQuestions* MinAsk = nullptr;
    // The command stack changed: code is the command now on top (the force field keeps what it
    // needs to know of it, energy/CallerFacts.h).
    std::function<void(const QString& code)> CommandOnTop;
    // The atom information of the picture (display): the atom typed into the I/O BOX.
    std::function<void(int& atom)> CursorAtomInfo;
    // The atom status review (construction).
    std::function<void(int& atom)> AtomStatus;
    // The fragmentation split of the picked atom's cluster (construction).
    std::function<void(int& atom)> SplitStr;
    // The event sound player (environment).
    std::function<void(const QString& event)> PlayEventSound;
    // The non-bonded list of an atom for the strain measures (force field).
    std::function<void(int atom)> RefreshNonBond;
    // An atom picked as the movement panel's pivot (0: the click hit no atom).
    std::function<void(int atom)> PivotPicked;
    // The last docking went through a bond ("TT"; construction).
    std::function<bool()> DockedThroughBond;
    // The energy data panel (ui): whether it is shown, showing it, repainting it from the force
    // field's panel texts.
    std::function<bool()> EnergyPanelShown;
    std::function<void()> ShowEnergyPanel;
    std::function<void()> UnloadEnergyPanel;
    std::function<void()> RefreshEnergyPanel;
    // The panel's "LOG" then its "Stop" (a batch run's record of a shown panel).
    std::function<void()> RecordEnergyData;
    // Appends a quoted line to a log unless the log holds it (the path may be rebuilt).
    std::function<void(const QString& text, QString& path)> LogLineOnce;
    // A grey circle on an atom of the picture (display), and the picture redrawn.
    std::function<void(int atom, double increment, int colour)> DrawAtomCircle;
    std::function<void()> ReDisplay;
    // The delocalisation and aromatic energy export of the last delocalisation analysis (force
    // field); count is the size the analysis gave its open-system list.
    std::function<void(int count)> DelocAromEnergy;
    // A display option switched (display) and the settings' letters taken as the new defaults
    // (environment); then the structure reviewed (construction).
    std::function<void(const QString& code)> ApplyDisplayOption;
    std::function<void(int& count)> ReviewStr;
    // The formula summary of the loaded molecules (the loader's), for the Query menu.
    std::function<void(const QString& axis)> MolSummaryView;
    // The molecule energies into a slot (force field).
    std::function<void(int slot)> MolPairEnergies;
    // Molecule B moved to begin at MolBNewFirst (file handling).
    std::function<void()> RelocateMolB;
    // Whether the structure's need exceeds the tables' maximum (file handling).
    std::function<bool()> TooManyAtoms;
    // Molecules A and B merged into one molecule A, no atom moved (construction).
    std::function<void()> LinkMols;
    // A typed element symbol normalised, with its atom data entry (file handling).
    std::function<void(QString& sym, int& idx)> ElementIndex;
    // The atomic table window (ui) shown beside an element question, and unloaded after it.
    std::function<void()> ShowAtomicTable;
    std::function<void()> UnloadAtomicTable;
    // Saves a structure (application): mode "ASV" or "SVA", molecule index as SaveStr takes it.
    std::function<void(const QString& mode, int index)> SaveStructure;
    // The file dialogue (application): chooses a structure file and carries out the current
    // command's file operation.
    std::function<void(QString& path, int& attr, int& mode)> GetDataFile;
    // The movement panel (ui) for a reorientation: modal returns once it has closed; modeless
    // returns at once, and the caller waits until its own code is on top of the stack again.
    std::function<void(bool modal)> ShowMovementPanel;
    // Starts an outside program and waits for it (application); a start that fails is told to
    // the user. Returns the process id, 0 for a failed start.
    std::function<int(const QString& cmdLine, int style)> ShellAndWait;
    // A molecule turned about a point through its centre by angle degrees (display's movement, its
    // axes chosen by the command running): the force field shakes a stalled structure or one with
    // coincident atoms this way.
    std::function<void(const QString& name, double angle)> TurnMolecule;
    // The recovery reload after an energy evaluation failure (application).
    std::function<void()> RecoveryReload;

    // The whole structure erased from the tables (application): the formulas the rename question
    // compares with forgotten.
    std::function<void()> StructureErased;
    // A bond set to its reference length (construction): the moved end alone, or both ends.
    std::function<void(int i, int j, const QString& code, double factor)> SetBondLen;
    std::function<void(int i, int j, double factor, int order)> SetBondLen2;
    // The force field's angle and non-bonded terms: the angle at centre (and its energy), the
    // plain angle, and the total non-bonded interaction of an atom (XferVals(7) names a partner
    // whose share comes back there).
    std::function<void(int end1, int centre, int end2, double& angle, int& wantE, double& e, int& slotMode)>
        BondAngleCalc;
    std::function<double(int end1, int centre, int end2)> BondAngle;
    std::function<double(int atom)> NonBondTotal;
    // The bond term of an energy table entry, the torsion terms about a bond, and the energy
    // tables marked stale after the structure changed (force field).
    std::function<void(int w, int s, double& r, double& e)> BondEnergy;
    std::function<void(int a, int b, double orderAB, double& et, double& ep)> TorsionEnergy;
    std::function<void()> StructureChanged;
    // The molecule energies at the end of an analysis (force field). The same routine as
    // MolPairEnergies, kept apart so that a caller's own request for the energies (the
    // elaboration's) can be told from the analysis it runs.
    std::function<void(int slot)> AnalysisEnergies;
    // The energy table of a molecule's atoms first.. (count of them) refreshed (force field).
    std::function<void(int mol, int first, int count)> RefreshEnergyTable;
    // A molecule's energy table built, and the structure minimised (force field): a bond made by
    // minimisation.
    std::function<void(int mol, int first, int count)> BuildEnergyTable;
    std::function<void(double& energy)> MinimizeMol;
    // The changed structures saved where their energy improved (file handling).
    std::function<void()> AutoSaveChanged;
    // The picture redrawn around the named molecule set (display).
    std::function<void(QString& molName)> ReDisplayMol;
    // A measurement of the selected atoms run again (analysis).
    std::function<void(int count)> MeasureSel;
    // The idle chores of the application: the side windows closed, the backup of the structure
    // checked, the foreign source file of the structure shown.
    std::function<void()> UnloadSideForms;
    std::function<void()> TempBkupChk;
    std::function<void()> ShowSourceFile;
    // The settings (environment): a setting command, the molecule log's keywords.
    std::function<void(const QString& line)> SetEnvVars;
    std::function<void()> UpdtMolLogKW;
    // The structure file's foreign source looked up, and the tag naming it ("XYZ from x.xyz"):
    // the molecule log's description of a structure without functional groups (file handling).
    std::function<void()> FindSourceFile;
    std::function<void(QString& title, const QString& path)> SourceTag;
    // The main window laid out again for the window-size level (application).
    std::function<void()> LayoutForm1;
    // Whether a molecule's partial bonds still wait for the user's review (analysis).
    std::function<bool()> TsBondingUncertain;
    // The main window's picture (application); null without the window.
    std::function<plat::PictureBox*()> MainWindowPicture;
    // The main window itself, one of its I/O BOX controls (by the dialogue's control number), and
    // its working menus enabled or disabled (application); null or nothing without the window.
    std::function<QWidget*()> MainWindow;
    std::function<QWidget*(int control)> MainWindowControl;
    std::function<void(bool on)> EnableWorkingMenus;
    // The side of a bond collected or picked (construction), and a molecule elaborated.
    std::function<void(int x, int fixed, int moved, const QString& code, double value)> CollectSide;
    // The same, the side shifted but neither analysed nor redrawn (SideList holds it after).
    std::function<void(int x, int fixed, int moved, const QString& code, double value)> CollectSideBare;
    std::function<void(int fixed, int moved, const QString& code, double value)> PickSide;
    std::function<void(QString& mode, QString& scope, QString& molecule)> ElabAtoms;
    // The examine-angles panel (ui): shown, whether it is shown, a dihedral handed to it by the
    // driver (key, ceiling flag), the energy of the conformer a drive has reached shown, its angle fields emptied, and unloaded.
    std::function<void()> ShowExamPanel;
    std::function<bool()> ExamPanelShown;
    std::function<void(const QString& key, int ceiling)> ActivatAutoMin;
    std::function<void(double energy)> ExamPanelEnergy;
    std::function<void()> ClearExamPanel;
    std::function<void()> UnloadExamPanel;
    // The profile chart (ui): shown from ChartData, offered for copying or printing, unloaded.
    std::function<void()> ShowProfileChart;
    // A structure file written for molecule mol under the current command (application).
    std::function<void(int mol)> WriteStrFile;
    // Ends the program after a message the user must see (application); never returns.
    std::function<void(const QString& message)> EndWithMessage;
    // An information box the user acknowledges (dialogue): a caller's fault a run reports.
    std::function<void(const QString& message)> Inform;
};

Hooks& HooksSt();

// Fills the entry the model's own file tools serve (LogLineOnce), and no other.
void InstallModelEntries(Hooks& h);

} // namespace qb
