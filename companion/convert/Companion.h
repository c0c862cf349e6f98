#pragma once
// The companion program's shared start-up and process utilities: its command line, the data drive
// and the modeller it works beside, the data-file check, file counts, the key-aware pause,
// starting another program and waiting for it, and the deletion keyword.
#include <QString>

namespace qb::conv {

// The command line split as the dispatcher uses it. Keywords are tested first (any case); a one
// word line whose extension is a known input type is a conversion request; a final blank and one
// digit (not 0) is the run mode, which stays in `arg2`.
struct UtilityCommand {
    QString keyword;
    QString arg2;
    int runMode = 0;
};
UtilityCommand ParseUtilityCommandLine(const QString& line);
// The keywords in the order the dispatcher tests them, lower case.
bool IsUtilityKeyword(const QString& word);

// Reads the drive file into DataDrive and finds the modeller (MainExe). The answer names what was
// missing.
enum class DriveCheck { Ok, NoDriveFile, NoModeller };
DriveCheck FindDataDrive();
// The critical message of a missing drive file, its sentences run together. It names no download
// page: it comes before any setting (the web address among them) is read.
QString MissingDriveFileMessage();

// Status "T" when the file exists and is at least 8 bytes long, else "F"; a shorter file is
// deleted (use it on the program's own files only). With "F" and a path given, the path becomes
// "Datafile " & path & " is missing.". The read-only flag is 1 for a read-only file.
void CheckDataFile(QString& path, QString& status, int& readOnly);
// Files matching a wildcard pattern.
int CountFiles(const QString& pattern);

// Pauses while the windows stay responsive: `seconds` from 0 up to 10 (a key pressed in a tool
// window ends it; 10 or more returns at once), 0 or -100 until a key, other negative values at
// once. The key pressed comes back in `key`; KeyFlag is "T" after a key. A timed pause that the
// wait scale shortens to nothing still runs the pending events once.
void DelayWait(QString& key, double seconds);
// Starts a command line with WinStyle, pauses 2 s and waits for the program to end, at most
// `limitMs`. False when it could not be started or did not end in time.
bool ShellWait(const QString& commandLine, int limitMs = 60000);

// The deletion keyword: "<folder>\<base>*.* /s /q /f". Deletes the structure's own files (its
// stem, or its stem followed by "_" and digits, with a known extension, and its logs
// "<stem>-<kind>.log") inside the data folders below the program folder, never in the program
// folder itself, never through a link; the match ignores case. A base that is empty, one
// character long or holds ".." or a separator is refused. Returns the number of files deleted,
// -1 when refused.
int DelFileCmd(const QString& arg);

} // namespace qb::conv
