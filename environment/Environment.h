#pragma once
// Environment services the modeller's core calls: the option letters, the "~" setting commands,
// the molecule log, web access, event sounds and the data-file commands. The option letters and
// the molecule log's creation are complete; the others keep their contracts in a reduced form
// (noted at each) until the environment tools are built.
#include "platform/Array.h"

#include <QString>
#include <QStringList>

namespace qb {

// Applies an option-letter string: all thirteen flags "YEA", then each lower-case letter present
// switches its flag off; "#" sets DelocDetect "AUTO"; "1", "l", "L" choose the bond pattern.
void SetDispCodes(const QString& code);

// One "~" setting command line. Reduced: every command is recorded (SetEnvVarsLog) and appended
// to the settings listing; no setting is changed and nothing is deleted. While the main window has
// not been activated nothing is shown in the I/O BOX.
void SetEnvVars(QString& line);
void SetEnvVars(const QString& line);
// Command lines handed to SetEnvVars since the program started, oldest first.
QStringList& SetEnvVarsLog();

// Creates "\molecule.log" in the program folder with its header record when it is missing.
void MakeMolLog();
// The molecule log's full (virtual) name.
QString MoleculeLogFile();

// Web probe "W", logo download "L", version check "V": silent no-ops (no web access here).
void ChkWebUpdate(const QString& mode);
// Event sounds: nothing when AudioOn is no or a batch keyword ("minx", "invnt") runs; the
// sound player is not part of this system, so a request switches AudioOn off.
void PlayEventSound(const QString& event);
// Windows scheduled-task bookkeeping: nothing to do on this platform.
void MakeUacTasks();
// Leaves BrowserExe and AltBrowserExe empty (the desktop opener serves web addresses).
void DefaultBrowser();
// Molecule-log keywords: declined ("omitted"), so the idle routine does not ask again.
void UpdtMolLogKW();
void AskMolLogKW(int mode);
void LookUpMolLog(int index, const QString& mode);
void WriteMolLog(int mode);
// Molecule-log housekeeping at shut-down: nothing to do while records are not written.
void ChkMolLog();
// Commands of the Structure menu that are not part of this version: they say so in the I/O BOX.
void SearchMolLog();
void ViewMolLog();
void SearchXrayFiles();
// The data-file commands ("DELFL"/"DELFLX", "MVFL", "ATTR", "MolDat"): each holds its code while
// the file dialogue chooses the file and does the operation.
void DeleteDataFile();
void MoveDataFile();
void ProtectDataFile();
void ViewLogFiles();

} // namespace qb
