#pragma once
// Environment services the modeller's core calls: the option letters, the "~" setting commands,
// the molecule log, web access, event sounds and the data-file commands.
#include "platform/Array.h"

#include <QString>
#include <QStringList>

namespace qb {

// Applies an option-letter string: all thirteen flags "YEA", then each lower-case letter present
// switches its flag off; "#" sets DelocDetect "AUTO"; "1", "l", "L" choose the bond pattern.
void SetDispCodes(const QString& code);

// One line of "~" setting commands ("~vdwb 0.6 ~ann 3"): each command's key is looked up in the
// keyword table and its setting changed, and a line per command is appended to the settings listing
// "CurrSettings.Dat" in the program folder. "~el X" answers the atom data of an element, and a line
// holding "(" is a calculator line, shown with its value. While the main window has not been
// activated (start-up) the display options and every prompt wait; the settings still change.
void SetEnvVars(QString& line);
void SetEnvVars(const QString& line);
// Command lines handed to SetEnvVars since the program started, oldest first.
QStringList& SetEnvVarsLog();

// The molecule log (the file's form: MoleculeLog.h). MakeMolLog creates the log with its five
// header lines when it is missing.
void MakeMolLog();
// The molecule log's full (virtual) name.
QString MoleculeLogFile();

// Web probe "W", logo download "L", version check "V" (WebUpdate.h tells how).
void ChkWebUpdate(const QString& mode);
// The sound of an event, from the program folder's waves folder (EventSounds.h tells how).
void PlayEventSound(const QString& event);
// Windows' elevation tasks at start-up: the version and task-list queries are recorded and
// translate to nothing, so no task is made.
void MakeUacTasks();
// The browser command (WebUpdate.h tells how).
void DefaultBrowser();
// The record of the current structure: the lookup (found 1 when a record holds the whole path;
// desc the keywords found by path, else by file name), the keyword question after a load
// (askAgain shows it even when a description is known), the keyword update (also the idle chore
// of a structure not yet logged), and the record write (mode 0: the keywords and the functional
// groups; otherwise MolLogDesc as it stands).
void LookUpMolLog(int& found, QString& desc);
void FindMolLogEntry(int& found, QString& modeDesc);
void AskMolLogKW(int askAgain);
void UpdtMolLogKW();
void WriteMolLog(int mode);
// Shut-down housekeeping: records of vanished files are marked "is missing"/"Pending".
void ChkMolLog();
// The log's search (hits listed and copied into the searches folder) and its view.
void SearchMolLog();
void ViewMolLog();
// The text between the first two double quotes of a line holding a backslash, trimmed.
void QuotedText(const QString& line, QString& result);
// The Structure menu's X-ray file search (XraySearch.h tells how).
void SearchXrayFiles();
// The data-file commands ("DELFL"/"DELFLX", "MVFL", "ATTR", "MolDat"): each holds its code while
// the file dialogue chooses the file and does the operation.
void DeleteDataFile();
void MoveDataFile();
void ProtectDataFile();
void ViewLogFiles();

} // namespace qb
