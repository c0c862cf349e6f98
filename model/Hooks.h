#pragma once
// Calls from a lower folder up to a tool above it go through this table: one routine of the
// application (InstallHooks, app/InstallHooks.h) fills it at start-up, and the test harness, the
// benchmarks and the fuzzers call the same routine, so every run takes the same routes. A test's
// fresh start does not empty it (it is wiring, not state). A lower routine still calls an entry
// only when it is set, so an entry left empty does nothing, which every caller accepts.
#include <QString>

#include <functional>

namespace qb {

struct Hooks {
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
    // Deletes the files matching a wildcard pattern.
    std::function<void(const QString& pattern)> KillFiles;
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
    // A typed element symbol normalised, with its atom data entry (file handling).
    std::function<void(QString& sym, int& idx)> ElementIndex;
    // The file dialogue (application): chooses a structure file and carries out the current
    // command's file operation.
    std::function<void(QString& path, int& attr, int& mode)> GetDataFile;
    // The movement panel (ui) for a reorientation: modal returns once it has closed; modeless
    // returns at once, and the caller waits until its own code is on top of the stack again.
    std::function<void(bool modal)> ShowMovementPanel;
    // Starts an outside program and waits for it (application); a start that fails is told to
    // the user. Returns the process id, 0 for a failed start.
    std::function<int(const QString& cmdLine, int style)> ShellAndWait;
    // The recovery reload after an energy evaluation failure (application).
    std::function<void()> RecoveryReload;
};

Hooks& HooksSt();

} // namespace qb
