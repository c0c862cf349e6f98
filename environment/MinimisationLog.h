#pragma once
// The minimisation logs: the records of unattended minimisations ("corvane FILE minx t m LOG"),
// written by the modeller and read by the companion's batch minimiser, which starts the modeller
// for each file of a batch. This module is the one place that knows the files' form; it uses
// nothing of either program's state, so both include it.
//
// Contract of the files (what every reader and writer keeps):
//   - A log is "<name>.log" in the program folder. Its name comes from the selector of the command
//     line: "newlog" the log of the day ("QlbxMinMMDDYYYY.log"), "lastlog" the last log listed
//     (the day's when none is), any other word the log of that name. A word holding a path
//     separator, a drive colon or ".." names no log: nothing may be written outside the folder.
//   - "QlbxMinLog.dat" in the program folder lists the logs written, one path a line, Latin-1, CR
//     LF; a log is appended when it differs from the last one listed. Readers take the last item
//     (of any line, comma-separated, quotes removed) that names a path inside the program folder.
//   - A log holds one record a line, CR LF, in the record form of the files (texts quoted, numbers
//     bare, comma-separated): the structure file, the start energy and the final energy (4
//     places), their change (5 places; 0 within 1e-5), the sign (" + ", " = ", " - " for a
//     successful run, empty otherwise), the status (" <cycles> Cycles", with " Aborted" after it
//     for a run that did not end its minimisation), the seconds, the formula of molecule A.
//   - A run that left no record of its own gets the aborted record: the file, zeros, no sign,
//     " 0 Cycles Aborted", no formula.
#include <QString>

#include <vector>

namespace qb::minlog {

inline const QString kListName = QStringLiteral("QlbxMinLog.dat");

// "<program folder>\QlbxMinLog.dat".
QString ListPath(const QString& programFolder);
// The log a selector names (see above); empty for a refused word.
QString LogPath(const QString& programFolder, const QString& selector);
// The last log of the list; empty when the list is missing, unreadable or names none.
QString LastListedLog(const QString& programFolder);
// Appends the log to the list unless it is the last one listed already. False when the list
// cannot be written.
bool ListLog(const QString& programFolder, const QString& log);

// One record.
struct Record {
    QString file;
    double start = 0;
    double final = 0;
    double change = 0;
    QString sign;
    QString status;
    double seconds = 0;
    QString formula;

    bool Aborted() const { return status.contains(QLatin1String("Aborted")); }
    // A successful run whose energy fell.
    bool Fell() const { return sign.contains(QLatin1String(" - ")); }
};

// The record of a run: energies rounded as the log keeps them, the change and its sign, the
// status from the cycles and whether the run was aborted. `successful` is the run's result
// ("Successful"), which alone earns a sign.
Record RunRecord(const QString& file, double start, double final, int cycles, bool successful, bool aborted,
                 double seconds, const QString& formula);
// The record of a run that left none.
Record AbortedRecord(const QString& file);

// The record's line, without its line end.
QString RecordText(const Record& r);
// Appends the record with its CR LF. False when the log cannot be written.
bool AppendRecord(const QString& log, const Record& r);
// The records of a log, in order; a damaged record ends the reading (what came before it is
// returned). Empty when the log is missing or unreadable.
std::vector<Record> ReadRecords(const QString& log);

} // namespace qb::minlog
