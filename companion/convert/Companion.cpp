#include "companion/convert/Companion.h"

#include "companion/convert/ConvertJob.h"
#include "companion/convert/ConvertState.h"
#include "companion/convert/Toolkit.h"
#include "model/ProgramState.h"
#include "model/StructureFiles.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <QRegularExpression>

namespace qb::conv {

namespace {

const char* const kKeywords[] = {"qelbrixbatch", "zadudov", "fileconv", "inventory", "logtohtm",
                                 "readurl", "slideshow", "updtmol", "qlbdelfile", "makecorvanex"};

} // namespace

ConvertState& ConvertSt() { return ProgramState::Instance().Get<ConvertState>(); }

QString ProgramFolder() { return ConvertSt().DataDrive + QStringLiteral("\\qelbrix"); }

bool IsUtilityKeyword(const QString& word)
{
    for (const char* k : kKeywords)
        if (word.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
    return false;
}

UtilityCommand ParseUtilityCommandLine(const QString& line)
{
    UtilityCommand c;
    const QString l = line.trimmed();
    if (l.isEmpty()) return c;
    const qsizetype firstBlank = l.indexOf(u' ');
    if (firstBlank < 0) {
        c.keyword = l;
        // One word that is not a keyword but names a known input type: convert it.
        if (!IsUtilityKeyword(l) && IsKnownInputType(SplitPathName(l).ext)) {
            c.keyword = QStringLiteral("FileConv");
            c.arg2 = l;
        }
        return c;
    }
    const qsizetype lastBlank = l.lastIndexOf(u' ');
    const QString tail = l.mid(lastBlank);
    if (tail.size() <= 2 && plat::Val(tail) != 0) c.runMode = static_cast<int>(plat::Val(tail));
    c.keyword = l.left(firstBlank).trimmed();
    c.arg2 = l.mid(firstBlank + 1).trimmed();
    return c;
}

QString MissingDriveFileMessage()
{
    return QStringLiteral("The critical file QELBRIXDRIVE.DAT cannot be found in the root Directory "
                          "C:\\programdata\\qelbrix. ") +
           QStringLiteral("If there is a copy in the \\Qelbrix directory, then copy this file to "
                          "C:\\programdata\\qelbrix. ") +
           QStringLiteral("I am sorry, but I must terminate.");
}

DriveCheck FindDataDrive()
{
    ConvertState& st = ConvertSt();
    QString path = plat::DriveFilePath(), status;
    int ro = 0;
    CheckDataFile(path, status, ro);
    if (status != QLatin1String("T")) {
        st.DataDrive.clear();
        return DriveCheck::NoDriveFile;
    }
    const QString text = QString::fromLatin1(plat::ReadAllBytes(path));
    const QStringList items = text.split(QRegularExpression(QStringLiteral("[,\r\n]+")));
    // Items are separated by commas or line ends; an empty leading item is not one.
    QStringList kept;
    for (const QString& i : items)
        if (!kept.isEmpty() || !i.isEmpty()) kept << i;
    st.DataDrive = kept.size() >= 3 ? kept[2].trimmed() : QString();
    // The modeller is the installed "corvane" that the path layer finds for "corvane.exe".
    st.MainExe.clear();
    if (!st.DataDrive.isEmpty() && plat::IsProgramFile(ProgramFolder() + QStringLiteral("\\corvane.exe")))
        st.MainExe = QStringLiteral("Corvane.Exe");
    if (!st.MainExe.isEmpty()) st.BatchInfoLabel3 = QStringLiteral(" Corvane.Exe ");
    return st.MainExe.isEmpty() ? DriveCheck::NoModeller : DriveCheck::Ok;
}

void CheckDataFile(QString& path, QString& status, int& readOnly)
{
    status = QStringLiteral("F");
    readOnly = 0;
    if (path.isEmpty()) return;
    try {
        if (plat::FileExists(path)) {
            if (plat::FileLen(path) >= 8) {
                status = QStringLiteral("T");
                readOnly = (plat::GetAttr(path) & plat::AttrReadOnly) ? 1 : 0;
                return;
            }
            plat::Kill(path);
        }
    } catch (const plat::RtError&) {
    }
    path = QStringLiteral("Datafile ") + path + QStringLiteral(" is missing.");
}

int CountFiles(const QString& pattern)
{
    try {
        return static_cast<int>(plat::DirList(pattern).size());
    } catch (const plat::RtError&) {
        return 0;
    }
}

void DelayWait(QString& key, double seconds)
{
    ConvertState& st = ConvertSt();
    st.KeyFlag = QStringLiteral("F");
    key.clear();
    const auto keyed = [&] {
        key = st.KeyFlag.isEmpty() ? QStringLiteral("F") : st.KeyFlag;
        return key != QLatin1String("F");
    };
    if (seconds < 0 && seconds != -100) {
        st.KeyFlag = QStringLiteral("T");
        return;
    }
    const bool untilKey = seconds == 0 || seconds == -100;
    const bool timed = !untilKey && seconds < 10;
    const int limit = timed ? plat::ScaledMs(static_cast<int>(seconds * 1000)) : 0;
    const std::uint32_t t0 = plat::timeGetTime();
    // A timed pause scaled down to nothing still lets the windows show what was just set, as the
    // whole pause would: the pending events run once.
    // Between looks at the key the wait sleeps until an event comes or its time is up.
    plat::EventWait wait(untilKey ? -1 : limit);
    bool yielded = false;
    for (;;) {
        if (keyed()) {
            st.KeyFlag = QStringLiteral("T");
            return;
        }
        if (!untilKey && static_cast<int>(plat::timeGetTime() - t0) >= limit && (yielded || !timed)) return;
        if (yielded)
            wait.next();
        else
            plat::DoEvents();
        yielded = true;
    }
}

bool ShellWait(const QString& commandLine, int limitMs)
{
    const int pid = plat::Shell(commandLine, ConvertSt().WinStyle);
    if (pid == 0) return false;
    QString key;
    DelayWait(key, 2);
    const std::uint32_t t0 = plat::timeGetTime();
    for (;;) {
        const int r = plat::WaitForProcess(pid, 20);
        if (r == plat::WaitObject0) return true;
        if (r != plat::WaitTimeout) return true; // not ours to wait for: already gone
        if (static_cast<int>(plat::timeGetTime() - t0) >= limitMs) return false;
        plat::DoEvents();
    }
}

int DelFileCmd(const QString& arg)
{
    QStringList words;
    for (const QString& w : arg.split(u' ', Qt::SkipEmptyParts))
        if (!w.startsWith(u'/')) words << w;
    const PathParts p = SplitPathName(words.join(u' '));
    QString base = p.stem + (p.ext.isEmpty() ? QString() : QStringLiteral(".") + p.ext);
    if (base.endsWith(QLatin1String("*.*"))) base.chop(3);
    else if (base.endsWith(u'*')) base.chop(1);
    base = base.trimmed();
    if (!IsDeletableStem(base) || ConvertSt().DataDrive.isEmpty()) return -1;
    DeleteRequest request;
    request.stem = base;
    request.scope = DeleteScope::DataFolders;
    request.programFolder = ProgramFolder();
    // The keyword names the files itself ("name*.*" below the program folder): the foreign files
    // of that name in the data folders go with the structure's own, as the caller asked.
    request.sources = SourceFilesFor(request);
    return static_cast<int>(SafeDeleteStructureFiles(request).deleted.size());
}

} // namespace qb::conv
