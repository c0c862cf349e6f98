// Plausibility test for data files and the recent-file list.
#include "model/FileCheck.h"

#include "model/Globals.h"
#include "model/StartupState.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"
#include "model/PathNames.h"

#include <algorithm>

namespace qb {

// One pass over the bytes counts endings, while `open` remembers whether text follows the last
// one. "a\r\nb" gives one ending plus an open line, so 2; "a\r\n" gives 1. With `limit` 0 the loop
// never runs and the result is 0.
int CountFileLines(const QString& path, int limit)
{
    QByteArray bytes;
    try {
        bytes = plat::ReadAllBytes(path);
    } catch (const plat::RtError&) {
        return 0;
    }
    int lines = 0;
    bool open = false;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n && lines < limit; ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            ++lines;
            open = false;
            // CR LF is one ending; without this skip its LF would count as a second line.
            if (i + 1 < n && bytes[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            // A lone LF ends a line too, so files written on other systems are not taken as one line.
            ++lines;
            open = false;
        } else {
            open = true;
        }
    }
    return std::min(limit, lines + (open ? 1 : 0));
}

namespace {
// The order of the tests matters: a name containing TempDir needs only 1 byte, even with a foreign
// extension that would otherwise ask for 20.
long long MinimumSize(const QString& fullName)
{
    if (fullName.isEmpty()) return 8;
    if (!TempDir.isEmpty() && fullName.contains(TempDir, Qt::CaseInsensitive)) return 1;
    const QString ext3 = plat::LCase(plat::Right(fullName, 3));
    // ForeignExts is one blank-separated string, so a name shorter than three characters could
    // match a fragment of an entry; the length test prevents that.
    if (ext3.size() == 3 && ForeignExts.contains(ext3)) return 20;
    return 8;
}

int MinimumLines(const QString& fullName)
{
    const QString ext2 = plat::LCase(plat::Right(fullName, 2));
    if (ext2 == QLatin1String("xs"))
        return plat::LCase(plat::Right(fullName, 3)) == QLatin1String("lxs") ? 0 : 2;
    if (ext2 == QLatin1String("lc") || ext2 == QLatin1String("cc")) return 4;
    return 0;
}
} // namespace

QString ImplausibleReason(const QString& fullName)
{
    long long size = 0;
    int lines = 0;
    try {
        if (!plat::FileExists(fullName)) return {};
        size = plat::FileLen(fullName);
        // The minimum doubles as the limit, so a kind without a line minimum counts 0 lines and
        // passes the comparison below.
        lines = CountFileLines(fullName, MinimumLines(fullName));
    } catch (const plat::RtError&) {
        return QStringLiteral("cannot be read");
    }
    if (size == 0) return QStringLiteral("is empty");
    const int minLines = MinimumLines(fullName);
    // "holds" needs no trailing blank, because Str puts one before a non-negative number.
    if (lines < minLines)
        return QStringLiteral("holds") + plat::Str(lines) + (lines == 1 ? QStringLiteral(" line") : QStringLiteral(" lines")) +
               QStringLiteral("; a file of its kind holds at least") + plat::Str(minLines);
    const long long minSize = MinimumSize(fullName);
    if (size < minSize)
        return QStringLiteral("is too short for its kind:") + plat::Str(size) + QStringLiteral(" bytes, at least") +
               plat::Str(minSize);
    return {};
}

void ChkFileExists(QString& path, QString& found, int& readOnly)
{
    if (path.isEmpty()) {
        found = NayStr;
        return;
    }
    QString fullName;
    long long size = 0;
    try {
        const QString match = plat::Dir(path);
        if (!match.isEmpty()) {
            // Dir gives the bare name of the match, so the folder part of `path` is put back in
            // front.
            fullName = path.left(LastSlashPos(path)) + match;
            size = plat::FileLen(fullName);
            const int minLines = MinimumLines(fullName);
            // Too few lines are passed on as size 1, which fails the minimum of 8 or 20 applied
            // outside TempDir.
            if (CountFileLines(fullName, minLines) < minLines) size = 1;
        }
    } catch (const plat::RtError&) {
        // An invalid name or an unreadable file: the test goes on with what it has.
    }
    // If FileLen raised, `size` is still 0 and below every minimum, so the file is reported as
    // missing.
    if (!fullName.isEmpty() && size >= MinimumSize(fullName)) {
        found = YeaStr;
        path = fullName;
        readOnly = 0;
        try {
            readOnly = (plat::GetAttr(fullName) & plat::AttrReadOnly) ? 1 : 0;
        } catch (const plat::RtError&) {
        }
        return;
    }
    // An implausible file is reported like a missing one and left where it is: it may be the
    // user's own data.
    found = NayStr;
    // From here `path` holds a message instead of a file name; a caller that still needs the name
    // must keep its own copy.
    path = QStringLiteral("Datafile ") + path + QStringLiteral(" is missing");
    readOnly = 0;
}

void AddRecentFile()
{
    if (!LogoExt.isEmpty()) return;
    if (CurMol < MolFile.LBound() || CurMol > MolFile.UBound()) return;
    const QString current = MolFile(CurMol);
    if (!current.contains(QLatin1Char('\\'))) return;
    const QString lower = plat::LCase(current);
    int stop = MaxRecent;
    bool found = false;
    for (int i = 0; i <= MaxRecent; ++i) {
        if (plat::LCase(RecentFiles(i)) == lower) found = true;
        // Entry 0 is the settings file's own and may be empty: the used part is judged from 1 on.
        if (i >= 1 && !RecentFiles(i).contains(QLatin1Char('\\'))) {
            stop = i;
            break;
        }
    }
    if (found) return;
    const int k = stop < MaxRecent ? stop : MaxRecent - 1;
    // Copying runs downwards so that no entry is overwritten before it has moved. With entries 1
    // and 2 used, `stop` and `k` are 3: 2 goes to 3, then 1 to 2, which frees entry 1. In a full
    // list, `k` is MaxRecent - 1 and the old entry there drops out.
    for (int j = k - 1; j >= 1; --j) RecentFiles(j + 1) = RecentFiles(j);
    RecentFiles(1) = current;
}

} // namespace qb
