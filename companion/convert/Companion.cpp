#include "companion/convert/Companion.h"

#include "companion/convert/ConvertJob.h"
#include "companion/convert/ConvertState.h"
#include "companion/convert/Toolkit.h"
#include "model/ProgramState.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace qb::conv {

namespace {

const char* const kKeywords[] = {"qelbrixbatch", "zadudov", "fileconv", "inventory", "logtohtm",
                                 "readurl", "slideshow", "updtmol", "qlbdelfile", "makecorvanex"};

// Extensions of a structure's own files (and of the foreign files it came from).
const char* const kStructureExts[] = {"sxs", "txs", "xxs", "dxs", "ixs", "rxs", "lxs", "xcc", "xlc", "xyz",
                                      "cif", "cix", "csd", "cmf", "pdb", "ent", "inp", "xcx", "alc", "m3d",
                                      "mol", "mol2", "sch", "sdf", "mop", "mm2", "mm3", "mm4", "mmx", "jpg",
                                      "bmp"};

// Folders below the program folder that hold a structure's files.
const char* const kDataFolders[] = {"data", "xray", "temp", "logs", "searches", "graphics"};

bool IsStructureExt(const QString& ext)
{
    for (const char* e : kStructureExts)
        if (ext.compare(QLatin1String(e), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Whether a file name belongs to the structure `base`.
bool IsStructureFile(const QString& name, const QString& base)
{
    const PathParts p = SplitPathName(name);
    const QString stem = p.stem.toLower(), b = base.toLower();
    if (p.ext.compare(QLatin1String("log"), Qt::CaseInsensitive) == 0)
        return stem.startsWith(b + u'-') || stem == b;
    if (!IsStructureExt(p.ext)) return false;
    if (stem == b) return true;
    // Numbered parts ("benz_2"), and the pictures named after the file ("benz_sxs").
    if (!stem.startsWith(b + u'_')) return false;
    const QString tail = stem.mid(b.size() + 1);
    bool digits = !tail.isEmpty();
    for (QChar c : tail) digits = digits && c.isDigit();
    const bool picture = p.ext.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0 ||
                         p.ext.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
    return digits || (picture && IsStructureExt(tail));
}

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
           QStringLiteral("Otherwise, download a copy from ") + QLatin1String(kDownloadPage) + QStringLiteral(" ") +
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
    const int limit = untilKey ? 0 : seconds < 10 ? plat::ScaledMs(static_cast<int>(seconds * 1000)) : 0;
    const std::uint32_t t0 = plat::timeGetTime();
    for (;;) {
        if (keyed()) {
            st.KeyFlag = QStringLiteral("T");
            return;
        }
        if (!untilKey && static_cast<int>(plat::timeGetTime() - t0) >= limit) return;
        plat::DoEvents();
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
    if (base.size() < 2 || base.contains(QLatin1String("..")) || base.contains(u'*') || base.contains(u'?') ||
        base.contains(u'\\') || base.contains(u'/'))
        return -1;
    if (ConvertSt().DataDrive.isEmpty()) return -1;

    int deleted = 0;
    for (const char* folder : kDataFolders) {
        const QString root = ProgramFolder() + QStringLiteral("\\") + QLatin1String(folder);
        if (!plat::FolderExists(root)) continue;
        for (const QString& file : plat::DirListRecursive(root, QStringLiteral("*"))) {
            // The copies kept in a deleted folder are the user's way back.
            if (file.contains(QLatin1String("\\deleted\\"), Qt::CaseInsensitive)) continue;
            if (!IsStructureFile(SplitPathName(file).stem + QStringLiteral(".") + SplitPathName(file).ext, base))
                continue;
            if (QFileInfo(plat::HostPath(file)).isSymLink()) continue;
            try {
                plat::Kill(file);
                ++deleted;
            } catch (const plat::RtError&) {
            }
        }
    }
    return deleted;
}

} // namespace qb::conv
