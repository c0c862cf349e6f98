#pragma once
// File helpers of the model's own: copying and removing files, the logs, the names a loaded
// structure derives from its files, and the scale ratios of the atom data.
#include <QString>

namespace qb {

// Deletes every non-empty file matching the pattern, except logo structures (".lxs").
void KillFiles(const QString& pattern);
// Copies src over dst. Naming the same file twice (letter case aside) leaves it untouched.
bool CopyFileOver(const QString& src, const QString& dst);
// Copy with overwrite of read-only targets; a destination ending in "\" is a folder (created when
// missing) that receives the file under its own name. Both copies report whether they copied.
bool XCopyFile(const QString& src, const QString& dst);

// fileName := text after the last "\" (the whole path when none); base := fileName up to its
// first ".", set only when that part is not empty.
void SplitFileName(const QString& path, QString& fileName, QString& base);

// Appends text as one quoted record to the log at path, unless the log already holds that very
// record. A path made while LogBase was empty ("...\logs\-DAT.log") is rebuilt on LogBase first.
void LogLineOnce(const QString& text, QString& path);

// Builds StrName, LogBase, TempCopyName and the pair file name for molecule index 1 (A), 2 (B)
// or 3 (the pair); 0 means 1 with one molecule loaded and 3 with two; 4 only sets CurMol.
// CurMol becomes the index.
void SetLogName(int index);

// AngToUnit and UnitToAng from ModelCCLen and CCRefLen(1).
void SetScaleRatios();

} // namespace qb
