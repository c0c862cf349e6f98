#pragma once
// The molecule log: the catalogue of the user's structures that both programs read and write.
// This module is the one place that knows the file's form; it uses nothing of the modeller's
// state, so the companion's tools (export, database update) include it as the modeller does.
//
// Contract of the file (what every reader and writer keeps):
//   - "molecule.log" in the program folder, Latin-1, lines ended by CR LF (readers accept CR LF,
//     LF and CR). A quoted line is a double quote, the text and a double quote; texts never hold
//     a double quote themselves.
//   - Header, the first five lines, quoted: "File path/Name", "Molecule Description",
//     "Molecular Formula", "Molecular Energy", and the creation date mm-dd-yyyy. (Builds before
//     this one wrote the header as one comma-separated line; the first rewrite replaces it by the
//     five lines.)
//   - Records of five lines follow. Line 1 is the only line of a record, and of the file, that
//     holds a backslash: a reader finds the start of a record by skipping lines until one holds a
//     backslash. The lines:
//       1 the full path of the structure file, lower case, Windows form ("c:\qelbrix\data\x.sxs");
//       2 the description: the user's keywords, " #; " and the functional groups, or the groups
//         alone when the user gave no keywords;
//       3 the formula of molecule A, or A's formula, ",  " and B's formula;
//       4 "A - <energy><unit>" or "A - Partial Structure.", with ",  B - ..." for a pair;
//       5 the date and the record's number: "mm-dd-yyyy,  # - 7". A line 5 that a rewrite
//         renumbered is written without quotes; readers take line 5 with or without them.
//   - A record of a vanished file: line 1 "Datafile <path> is missing", lines 2 to 5 "Pending".
//   - The database update marks a transferred record, and the header, with "*" after the last
//     character of line 5. The mark stays while the record keeps its number and is not rewritten.
//   - A record cut short by the end of the file is kept as it stands.
//   - Rewrites (record write, log check, the database update's marking) hold the lock file
//     "molecule.log.lock" beside the log from their read to their rename, and write the new log
//     under a temporary name that is renamed over the old one. Readers take no lock.
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace qb::mollog {

// The file's name in the program folder, and its lock file's.
inline const QString kLogName = QStringLiteral("molecule.log");
inline const QString kLockSuffix = QStringLiteral(".lock");

// "<program folder>\molecule.log".
QString LogPath(const QString& programFolder);

// The five header lines, quoted, the last one holding `date`.
QStringList HeaderLines(const QString& date);

QString Quoted(const QString& text);
// The text between a line's enclosing double quotes (after trimming); a line without them as it
// stands, trimmed.
QString Unquoted(const QString& line);
// A record starts at a line that holds a backslash.
bool StartsRecord(const QString& line);

// One step through the file: a single line outside a record, or a record (its first line and up to
// four further lines; fewer only at the end of the file).
struct Step {
    QStringList lines;
    bool IsRecord() const { return !lines.isEmpty() && StartsRecord(lines.first()); }
};
std::vector<Step> Steps(const QStringList& lines);

// The lines with a one-line header of earlier builds replaced by the five header lines.
QStringList WithFiveLineHeader(const QStringList& lines);

// Line 5 of a record: "mm-dd-yyyy,  # - 7".
QString DateNumberText(const QString& date, int number);
// Whether line 5 carries exactly this record number (a transfer mark after it is allowed).
bool CarriesNumber(const QString& line5, int number);

// The record of one structure, as a writer makes it. `description` may come back changed: an
// update without keywords keeps the keywords of the record it replaces.
struct NewRecord {
    QString path;         // lower case
    QString description;
    QString formula;
    QString energy;
    QString date;         // mm-dd-yyyy
    bool inventory = false;  // the inventory run rewrites every record it meets
};

// The record write on the log's lines: records are renumbered by their place, the structure's own
// record (or the first record of a vanished file) takes the new record's place, later records of
// the structure or of vanished files are dropped, and a new structure's record is appended.
QStringList WriteRecord(const QStringList& lines, NewRecord& record);

// The log check: every record whose file is missing (or marked missing) becomes the vanished-file
// record. `exists` tells whether a record's path names a file; it must not change the file.
QStringList MarkMissing(const QStringList& lines, const std::function<bool(const QString& path)>& exists);

// Lookup of a structure's record: in full mode the whole path of line 1 must equal `path`,
// otherwise the file names (after the last backslash) must be equal; letter case is ignored.
// `hits` counts the matching records; `description` is the keywords of the last one (the text of
// line 2 before its "#", lower case), or "omitted" when its line 2 holds no "#;".
struct Lookup {
    int hits = 0;
    QString description;
};
Lookup FindRecord(const QStringList& lines, const QString& path, bool fullPath);

// The search: the typed terms (lower-cased, split at single blanks; two blanks in a row leave an
// empty term, which no record satisfies) must each occur in some line of a record. The result is
// the first line of every hit record, as read.
QStringList SearchRecords(const QStringList& lines, const QString& terms);

// Reading: false when the log is missing or unreadable. No lock is taken.
bool ReadLog(const QString& path, QStringList& lines);

// How long a writer waits for the lock, with `yield` called between tries (the window stays alive).
struct LockWait {
    int waitMs = 60000;
    std::function<void()> yield;
};

// Holds the lock file beside the log while it lives. No age rule: a long rewrite is never robbed
// of its lock; a lock whose process has ended is taken over.
class LogLock {
public:
    enum class State { Held, Busy, Failed };
    explicit LogLock(const QString& logPath, const LockWait& wait = {});
    ~LogLock();
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;
    State state() const { return state_; }
    bool Held() const { return state_ == State::Held; }

private:
    std::unique_ptr<QLockFile> lock_;
    State state_ = State::Failed;
};

// The new log through a temporary name renamed over the old one; the caller holds the lock.
bool Replace(const QString& path, const QStringList& lines);

// A rewrite under the lock: `edit` turns the lines read into the lines to write, and the result
// replaces the log through a temporary name.
enum class RewriteResult { Written, Busy, Missing, Failed };
RewriteResult Rewrite(const QString& path, const std::function<QStringList(const QStringList&)>& edit,
                      const LockWait& wait = {});

} // namespace qb::mollog
