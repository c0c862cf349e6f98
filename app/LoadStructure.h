#pragma once
// Loading a structure: the load command, reading a file into molecule A or B (or both from a
// pair file), the per-structure names (log base, temporary copy, caption name) and the temporary
// backup of the loaded structure.
#include "app/AppState.h"
#include "model/FileTools.h"
#include "platform/Array.h"

#include <QString>

namespace qb {

// The load command ("RC"). Reads the command-line words CmdArgs(1) (file) and CmdArgs(2) (batch
// keyword: "limit", "minx", "show", "invnt").
void LoadStr();

// Loads the file named by path into A or B, or asks for one when path is empty. On return path
// holds the file finally loaded, or the molecule's previous file when nothing was loaded.
void GetStrCoords(QString& path);

// Idle-time check whether the loaded structure changed since its backup.
void TempBkupChk();
// `StrUnsaved` once the user has answered "No" to the rename question: the changes are still
// unsaved, but the idle check does not ask again until they are saved.
constexpr int UnsavedRenameDeclined = 3;

// Makes the temporary backup of the loaded structure; a non-zero ask allows the rename question
// when the structure has unsaved changes.
void TempBkupStr(int ask);

// The temporary backup file of the loaded structure (in the data folder) and the earlier one
// (in the temp folder).
QString TempBackupFile();
QString PrevBackupFile();

// Formula text of the atoms first..last, as FormulaOf builds it ("C2 O1 H6 ").
QString FormulaOfRange(int first, int last);
// The formula summary of the loaded molecules (FormulaA, FormulaB, and unless axis is "Exit" or
// the logo is shown, the two summary lines in the I/O BOX).
void MolSummaryView(const QString& axis);

// State of loading.
inline QString& BkupFormula = AppSt().BkupFormula; // formula of the structure at its last backup
inline QString& CurFormula = AppSt().CurFormula; // formula now
inline QString& RecoveryPath = AppSt().RecoveryPath; // recovery copy waiting to be loaded back after a restart
inline QString& FormulaA = AppSt().FormulaA; // formulas of A and B from the last summary
inline QString& FormulaB = AppSt().FormulaB;

} // namespace qb
