#pragma once
// Loading a structure: the load command, reading a file into molecule A or B (or both from a
// pair file), the per-structure names (log base, temporary copy, caption name) and the temporary
// backup of the loaded structure.
#include <QString>

namespace qb {

// The load command ("RC"). Reads the command-line words CmdArgs(1) (file) and CmdArgs(2) (batch
// keyword: "limit", "minx", "show", "invnt").
void LoadStr();

// Loads the file named by path into A or B, or asks for one when path is empty. On return path
// holds the file finally loaded, or the molecule's previous file when nothing was loaded.
void GetStrCoords(QString& path);

// Builds StrName, LogBase, TempCopyName and the pair file name for molecule index 1 (A), 2 (B)
// or 3 (the pair); 0 means 1 with one molecule loaded and 3 with two; 4 only sets CurMol.
// CurMol becomes the index.
void SetLogName(int index);

// Idle-time check whether the loaded structure changed since its backup.
void TempBkupChk();
// Makes the temporary backup of the loaded structure; a non-zero ask allows the rename question
// when the structure has unsaved changes.
void TempBkupStr(int ask);

// Per-structure names built by SetLogName: TempCopyName(k), k = 1 A, 2 B, 3 the pair.
QString TempCopyNameOf(int index);
// The temporary backup file of the loaded structure (in the data folder).
QString TempBackupFile();

} // namespace qb
