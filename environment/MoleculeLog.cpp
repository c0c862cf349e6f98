/*
 * Edits and searches the molecule log, a text file with a five-line header followed by records of
 * five lines each. The functions on line lists touch no file: Steps cuts the lines into header
 * lines and records, and WriteRecord, MarkMissing, FindRecord and SearchRecords work on those
 * steps. Rewrite joins them to the disk by taking the LogLock, reading the log, passing its lines
 * to the caller's edit and writing the result back. Record numbers come from a step's position, so
 * the header must stay at five steps ahead of the first record.
 */
#include "environment/MoleculeLog.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <QDeadlineTimer>
#include <QLockFile>

namespace qb::mollog {

namespace {

constexpr QLatin1String kHeaderTitles[] = {QLatin1String("File path/Name"), QLatin1String("Molecule Description"),
                                           QLatin1String("Molecular Formula"), QLatin1String("Molecular Energy")};

constexpr QLatin1String kNumberMark("# -");

// The five lines of a record, as many as it has.
QString LineOf(const Step& s, int k) { return k < s.lines.size() ? s.lines.at(k) : QString(); }

// Without a backslash lastIndexOf gives -1, so mid(0) returns the whole text.
QString FileNameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1); }

// The old one-line header: the four titles quoted and the date, comma-separated.
bool IsOneLineHeader(const QString& line)
{
    const QString t = plat::Trim(line);
    return t.startsWith(Quoted(kHeaderTitles[0]) + QLatin1Char(',')) && t.contains(Quoted(kHeaderTitles[3]));
}

} // namespace

QString LogPath(const QString& programFolder) { return programFolder + QLatin1Char('\\') + kLogName; }

QStringList HeaderLines(const QString& date)
{
    // The titles hold no backslash, so Steps makes each of them a step of its own; WriteRecord's
    // numbering relies on that.
    QStringList lines;
    for (const QLatin1String t : kHeaderTitles) lines << Quoted(t);
    lines << Quoted(date);
    return lines;
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString Unquoted(const QString& line)
{
    QString t = plat::Trim(line);
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) t = t.mid(1, t.size() - 2);
    return t;
}

// The test is for a backslash anywhere in the line, so it also accepts a quoted path and the
// "Datafile ... is missing" text MarkMissing makes from a path.
bool StartsRecord(const QString& line) { return line.contains(QLatin1Char('\\')); }

std::vector<Step> Steps(const QStringList& lines)
{
    std::vector<Step> steps;
    for (qsizetype i = 0; i < lines.size();) {
        Step s;
        s.lines << lines.at(i++);
        // The four lines after a path line belong to it whatever they hold, so a backslash in a
        // description starts no new record. At the end of the log a record may come out shorter,
        // which is why LineOf checks the size.
        if (StartsRecord(s.lines.first()))
            for (int k = 0; k < 4 && i < lines.size(); ++k) s.lines << lines.at(i++);
        steps.push_back(std::move(s));
    }
    return steps;
}

QStringList WithFiveLineHeader(const QStringList& lines)
{
    // Lines that do not begin with the old header, an empty list included, are returned as they
    // are, so this can be applied repeatedly.
    if (lines.isEmpty() || !IsOneLineHeader(lines.first())) return lines;
    // The date is the last comma-separated item of the old line.
    const QString old = plat::Trim(lines.first());
    QStringList fixed = HeaderLines(Unquoted(old.mid(old.lastIndexOf(QLatin1Char(',')) + 1)));
    fixed << lines.mid(1);
    return fixed;
}

QString DateNumberText(const QString& date, int number)
{
    // Number 3 gives the date followed by ",  # - 3"; CarriesNumber looks for this mark, one blank
    // and the digits.
    return date + QStringLiteral(",  ") + kNumberMark + QLatin1Char(' ') + QString::number(number);
}

bool CarriesNumber(const QString& line5, int number)
{
    // The number's digits must stand alone: "# - 17" is no record 1.
    const int at = static_cast<int>(line5.indexOf(kNumberMark));
    if (at < 0) return false;
    QString rest = line5.mid(at + kNumberMark.size());
    if (!rest.startsWith(QLatin1Char(' '))) return false;
    rest = rest.mid(1);
    qsizetype digits = 0;
    while (digits < rest.size() && rest.at(digits).isDigit()) ++digits;
    // The digits are compared as text: "17" is not "1", and "01" is not "1" either.
    return digits > 0 && rest.left(digits) == QString::number(number);
}

// Puts the record into the first step that holds the same path or a vanished file, and appends it
// when there is none. Paths are compared without regard to case. The caller's record may come back
// with a changed description.
QStringList WriteRecord(const QStringList& in, NewRecord& record)
{
    const QStringList lines = in.isEmpty() ? HeaderLines(record.date) : WithFiveLineHeader(in);
    const QString ownPath = plat::LCase(record.path);
    const QString newLine4 = Quoted(record.energy);
    enum class State { New, Kept, Written } state = State::New;
    QStringList out;
    int counter = 0;
    for (const Step& step : Steps(lines)) {
        // The header steps count 0 to 4, so the first record, at counter 5, gets number 1.
        const int number = counter - 4;
        ++counter;
        if (!step.IsRecord()) {
            out << step.lines;
            continue;
        }
        Step s = step;
        // Only a complete record whose number does not fit its position is corrected; a shorter
        // one has no fifth line to change.
        if (s.lines.size() == 5 && !CarriesNumber(s.lines.at(4), number))
            s.lines[4] = DateNumberText(record.date, number);
        const QString path = plat::LCase(Unquoted(s.lines.first()));
        const bool own = path == ownPath;
        const bool missing = path.contains(QLatin1String("is missing"));
        if (!own && !missing) {
            out << s.lines;
            continue;
        }
        if (state == State::Written) continue;  // a later record of the structure, or of a vanished file
        const QString stored = Unquoted(LineOf(s, 1));
        bool rewrite = plat::LCase(stored) != plat::LCase(plat::Trim(record.description)) || record.inventory;
        // Line 4 is compared as read, quotes and all, with the new line and a "<br>" after it, so a
        // record the programs wrote themselves is always written anew (date and number refreshed).
        if (LineOf(s, 3) != newLine4 + QStringLiteral("<br>")) rewrite = true;
        // A stored text up to its "#" is carried over when the new description has none: stored
        // "abc # old" and new "xyz" give "abc #; xyz". FindRecord later looks for this "#;".
        if (plat::LCase(stored) != plat::LCase(plat::Trim(record.description)) &&
            !record.description.contains(QLatin1Char('#')) && stored.contains(QLatin1Char('#')))
            record.description = stored.left(stored.indexOf(QLatin1Char('#')) + 1) + QStringLiteral("; ") +
                                 record.description;
        if (rewrite) {
            out << Quoted(record.path) << Quoted(record.description) << Quoted(record.formula) << newLine4
                << Quoted(DateNumberText(record.date, number));
            state = State::Written;
        } else {
            out << s.lines;
            state = State::Kept;
        }
    }
    // The counter has already passed the last step, so a log with just its header gives 5 - 4 = 1.
    if (state == State::New)
        out << Quoted(record.path) << Quoted(record.description) << Quoted(record.formula) << newLine4
            << Quoted(DateNumberText(record.date, counter - 4));
    return out;
}

QStringList MarkMissing(const QStringList& lines, const std::function<bool(const QString& path)>& exists)
{
    QStringList out;
    for (const Step& s : Steps(WithFiveLineHeader(lines))) {
        if (!s.IsRecord()) {
            out << s.lines;
            continue;
        }
        QString path = plat::Trim(QString(s.lines.first()).remove(QLatin1Char('"')));
        // The phrase shows that the record was marked before, so the path is not wrapped a second
        // time and exists is not asked about it.
        bool missing = path.contains(QLatin1String("is missing"));
        if (!missing && !exists(path)) {
            path = QStringLiteral("Datafile ") + path + QStringLiteral(" is missing");
            missing = true;
        }
        if (!missing) {
            out << s.lines;
            continue;
        }
        out << Quoted(path);
        // Four placeholders keep a marked record at five lines, even if it was shorter, so Steps
        // still finds the next record in the right place.
        for (int k = 0; k < 4; ++k) out << Quoted(QStringLiteral("Pending"));
    }
    return out;
}

// Counts the records that match by full path or by file name alone. With several hits the
// description of the last one is returned, and an empty key gives no hits.
Lookup FindRecord(const QStringList& lines, const QString& path, bool fullPath)
{
    Lookup found;
    const QString key = plat::LCase(plat::Trim(fullPath ? path : FileNameOf(path)));
    if (key.isEmpty()) return found;
    for (const Step& s : Steps(lines)) {
        if (!s.IsRecord()) continue;
        const QString recordPath = plat::LCase(Unquoted(s.lines.first()));
        if ((fullPath ? recordPath : FileNameOf(recordPath)) != key) continue;
        ++found.hits;
        const QString line2 = plat::LCase(LineOf(s, 1));
        if (line2.contains(QLatin1String("#;")))
            found.description = plat::Trim(line2.mid(1, line2.indexOf(QLatin1Char('#')) - 1));
        else
            found.description = QStringLiteral("omitted");
    }
    return found;
}

QStringList SearchRecords(const QStringList& lines, const QString& terms)
{
    const QStringList wanted = plat::LCase(terms).split(QLatin1Char(' '));
    QStringList hits;
    for (const Step& s : Steps(lines)) {
        if (!s.IsRecord()) continue;
        QStringList lower;
        for (const QString& l : s.lines) lower << plat::LCase(l);
        bool all = true;
        // Every term must occur, though each may be in a different line of the record. An empty
        // term, as two blanks in a row produce, is found nowhere, so no record matches.
        for (const QString& term : wanted) {
            bool found = false;
            for (const QString& l : lower)
                if (!term.isEmpty() && l.contains(term)) {
                    found = true;
                    break;
                }
            if (!found) {
                all = false;
                break;
            }
        }
        if (all) hits << s.lines.first();
    }
    return hits;
}

bool ReadLog(const QString& path, QStringList& lines)
{
    // Cleared first so that a failed read does not leave the caller with old lines.
    lines.clear();
    if (!plat::FileExists(path)) return false;
    try {
        lines = plat::ReadAllLines(path);
    } catch (const plat::RtError&) {
        return false;
    }
    return true;
}

LogLock::LogLock(const QString& logPath, const LockWait& wait)
    : lock_(std::make_unique<QLockFile>(plat::HostPath(logPath) + kLockSuffix))
{
    // Zero keeps a lock from counting as stale through its age, so a slow holder does not lose it.
    lock_->setStaleLockTime(0);
    // A negative time would make the deadline never expire; the lower limit of 0 turns it into a
    // single try.
    QDeadlineTimer deadline(std::max(0, wait.waitMs));
    while (!lock_->tryLock(50)) {
        // An error other than a lock held elsewhere will not pass by waiting, so the loop ends
        // without Busy and without Held.
        if (lock_->error() != QLockFile::LockFailedError) return;
        if (deadline.hasExpired()) {
            state_ = State::Busy;
            return;
        }
        // Called between tries, each of which may block for up to 50 ms, so the caller can do
        // other work while it waits.
        if (wait.yield) wait.yield();
    }
    state_ = State::Held;
}

LogLock::~LogLock()
{
    if (Held()) lock_->unlock();
}

// Takes no lock itself; Rewrite calls it while holding one.
bool Replace(const QString& path, const QStringList& lines)
{
    try {
        plat::WriteAllLines(path, lines);
    } catch (const plat::RtError&) {
        return false;
    }
    return true;
}

RewriteResult Rewrite(const QString& path, const std::function<QStringList(const QStringList&)>& edit,
                      const LockWait& wait)
{
    // The named object holds the lock until the function returns, so reading, editing and writing
    // form one step for all who use the same lock. Without it, a record written between the read
    // and the write would be lost.
    const LogLock lock(path, wait);
    if (lock.state() == LogLock::State::Busy) return RewriteResult::Busy;
    if (!lock.Held()) return RewriteResult::Failed;
    QStringList lines;
    // An unreadable log is reported as Missing too, and edit is not called, so nothing is written
    // over it.
    if (!ReadLog(path, lines)) return RewriteResult::Missing;
    return Replace(path, edit(lines)) ? RewriteResult::Written : RewriteResult::Failed;
}

} // namespace qb::mollog
