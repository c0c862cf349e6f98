/*
 * Names, lists and keeps the minimisation logs as plain text files in the program folder. A
 * selector word becomes a path through LogPath, which for "lastlog" reads the list file that
 * ListLog extends. A run's figures become a Record in RunRecord, go to the log through
 * AppendRecord and come back through ReadRecords. No state is kept between calls, and file errors
 * raised as RtError end here as a false, empty or shortened result.
 */
#include "environment/MinimisationLog.h"

#include "model/Constants.h"
#include "model/Rounding.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"
#include "platform/Today.h"

#include <QDate>

#include <cmath>

namespace qb::minlog {

namespace {

// The folder part a listed log must hold, lower case: "\qelbrix\" of "c:\qelbrix".
QString FolderMark(const QString& programFolder)
{
    // Cutting the drive off lets a listed log match whatever drive letter it was written with; a
    // folder without a backslash is used whole.
    const qsizetype slash = programFolder.indexOf(QLatin1Char('\\'));
    return (slash < 0 ? programFolder : programFolder.mid(slash)).toLower() + QLatin1Char('\\');
}

bool IsPlainName(const QString& word)
{
    return !word.isEmpty() && !word.contains(QLatin1Char('/')) && !word.contains(QLatin1Char('\\')) &&
           !word.contains(QLatin1Char(':')) && !word.contains(QLatin1String(".."));
}

} // namespace

QString ListPath(const QString& programFolder) { return programFolder + QLatin1Char('\\') + kListName; }

QString LastListedLog(const QString& programFolder)
{
    const QString list = ListPath(programFolder);
    if (!plat::FileExists(list))
        return QString();
    const QString mark = FolderMark(programFolder);
    QString last;
    try {
        for (const QString& line : plat::ReadAllLines(list))
            for (const QString& raw : line.split(QLatin1Char(','))) {
                QString item = raw.trimmed();
                if (item.size() >= 2 && item.startsWith(QLatin1Char('"')) && item.endsWith(QLatin1Char('"')))
                    item = item.mid(1, item.size() - 2);
                // The scan goes on after a match, so the item nearest the end of the list wins.
                if (item.toLower().contains(mark) && item.size() > 8)
                    last = item;
            }
    } catch (const plat::RtError&) {
        return QString();
    }
    return last;
}

// The keywords are matched in any case, while a plain name keeps the case it was typed in. An
// empty or blank selector is no plain name and gives an empty path.
QString LogPath(const QString& programFolder, const QString& selector)
{
    const QString word = selector.trimmed();
    const QString lower = word.toLower();
    if (lower == QLatin1String("lastlog")) {
        // With nothing listed, control falls through to the day's log at the end, the same path
        // "newlog" gives.
        const QString last = LastListedLog(programFolder);
        if (!last.isEmpty())
            return last;
    } else if (lower != QLatin1String("newlog")) {
        // A name, never a path: a separator or a parent reference would write outside the program
        // folder.
        if (!IsPlainName(word))
            return QString();
        return programFolder + QLatin1Char('\\') + word + QStringLiteral(".log");
    }
    return programFolder + QStringLiteral("\\QlbxMin") + plat::Today().toString(QStringLiteral("MMddyyyy")) +
           QStringLiteral(".log");
}

bool ListLog(const QString& programFolder, const QString& log)
{
    // Only the last entry is compared. A log listed earlier but not last is appended again, which
    // makes it the one "lastlog" finds.
    if (log.compare(LastListedLog(programFolder), Qt::CaseInsensitive) == 0)
        return true;
    try {
        plat::OpenFile list(ListPath(programFolder), plat::OpenMode::Append);
        plat::Print(list, {log});
    } catch (const plat::RtError&) {
        return false;
    }
    return true;
}

Record RunRecord(const QString& file, double start, double final, int cycles, bool successful, bool aborted,
                 double seconds, const QString& formula)
{
    // Taken from the unrounded energies, so it can show a step the stored ones hide: 10.00001 to
    // 10.00003 stores 10 twice, yet the change is 0.00002 and a successful run gets " + ". A
    // change of 0.000004 becomes 0 and gets " = ".
    double change = final - start;
    if (std::fabs(change) <= TolE5)
        change = 0;
    Record r;
    r.file = file;
    r.start = RoundedTo(start, 4);
    r.final = RoundedTo(final, 4);
    r.change = RoundedTo(change, 5);
    if (successful)
        r.sign = change > 0 ? QStringLiteral(" + ") : change == 0 ? QStringLiteral(" = ") : QStringLiteral(" - ");
    r.status = plat::Str(cycles) + QStringLiteral(" Cycles");
    if (aborted)
        r.status += QStringLiteral(" Aborted");
    r.seconds = seconds;
    r.formula = formula;
    return r;
}

Record AbortedRecord(const QString& file) { return RunRecord(file, 0, 0, 0, false, true, 0, QString()); }

QString RecordText(const Record& r)
{
    // The order of the fields must stay the same as in the Input call of ReadRecords, which
    // assigns them by position.
    return plat::WriteRecordText({r.file, r.start, r.final, r.change, r.sign, r.status, r.seconds, r.formula});
}

bool AppendRecord(const QString& log, const Record& r)
{
    try {
        plat::OpenFile out(log, plat::OpenMode::Append);
        plat::PrintNoNewLine(out, RecordText(r) + QStringLiteral("\r\n"));
    } catch (const plat::RtError&) {
        return false;
    }
    return true;
}

std::vector<Record> ReadRecords(const QString& log)
{
    std::vector<Record> records;
    if (!plat::FileExists(log))
        return records;
    try {
        plat::OpenFile in(log, plat::OpenMode::Input);
        while (!plat::Eof(in)) {
            // A fresh record each time, stored only after its eight fields have been read, so a
            // record that breaks off midway is not returned.
            Record r;
            plat::Input(in, r.file, r.start, r.final, r.change, r.sign, r.status, r.seconds, r.formula);
            records.push_back(r);
        }
    } catch (const plat::RtError&) {
        // A damaged record ends the reading; the records before it stand.
    }
    return records;
}

} // namespace qb::minlog
