// File helpers of the model's own: copying and removing files, the logs, the names a loaded
// structure derives from its files, and the scale ratios of the atom data.
#include "model/FileTools.h"

#include "model/Globals.h"
#include "model/PathNames.h"
#include "model/StartupState.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

namespace qb {

void SplitFileName(const QString& path, QString& fileName, QString& base)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('\\'));
    fileName = slash >= 0 ? path.mid(slash + 1) : path;
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    const QString b = dot >= 0 ? fileName.left(dot) : fileName;
    if (!b.isEmpty()) base = b;
}

void KillFiles(const QString& pattern)
{
    if (pattern.isEmpty()) return;
    const QString folder = FolderOf(pattern);
    QStringList names;
    try {
        names = plat::DirList(pattern);
    } catch (const plat::RtError&) {
        return;
    }
    for (const QString& name : names) {
        const QString full = folder + name;
        try {
            if (plat::LCase(plat::Right(name, 3)) == QLatin1String("lxs")) continue;
            if (plat::FileLen(full) <= 0) continue;
            plat::Kill(full);
        } catch (const plat::RtError&) {
            // A file that cannot be removed (read-only, vanished) is left as it is.
        }
    }
}

bool CopyFileOver(const QString& src, const QString& dst)
{
    // Copying a file onto itself would first delete the only copy.
    if (src.isEmpty() || dst.isEmpty() || SameFile(src, dst)) return false;
    try {
        if (!plat::FileExists(src)) return false;
        if (plat::FileExists(dst) && (plat::GetAttr(dst) & plat::AttrReadOnly)) return false;
        plat::FileCopy(src, dst);
        return true;
    } catch (const plat::RtError&) {
        return false;
    }
}

bool XCopyFile(const QString& src, const QString& dst)
{
    if (src.isEmpty() || dst.isEmpty()) return false;
    try {
        if (!plat::FileExists(src)) return false;
        QString target = dst;
        if (dst.endsWith(QLatin1Char('\\'))) {
            QString fileName, base;
            SplitFileName(src, fileName, base);
            if (!plat::MakeFolderChain(dst.left(dst.size() - 1))) return false;
            target = dst + fileName;
        } else {
            const QString folder = FolderOf(dst);
            if (!folder.isEmpty() && !plat::MakeFolderChain(folder.left(folder.size() - 1)))
                return false;
        }
        if (SameFile(src, target)) return false;
        // The copy overwrites read-only targets too.
        if (plat::FileExists(target) && (plat::GetAttr(target) & plat::AttrReadOnly))
            plat::SetAttr(target, plat::AttrNormal);
        plat::FileCopy(src, target);
        return true;
    } catch (const plat::RtError&) {
        return false;
    }
}

void LogLineOnce(const QString& text, QString& path)
{
    if (path.contains(QLatin1String("\\-"))) {
        // Made while LogBase was empty: rebuild it on the current structure's log base.
        const QString suffix = plat::Right(path, 8);
        LogBase.clear();
        SetLogName(NumMols == 1 ? 1 : 3);
        path = LogBase + suffix;
    }
    if (path.isEmpty()) return;
    try {
        { plat::OpenFile touch(path, plat::OpenMode::Append); }
        const QString record = plat::WriteRecordText({text});
        const QStringList lines = plat::ReadAllLines(path);
        // A whole record is compared: a longer line that merely contains the text is another line.
        for (const QString& line : lines)
            if (line == record) return;
        plat::OpenFile out(path, plat::OpenMode::Append);
        plat::Write(out, {text});
    } catch (const plat::RtError&) {
        // A log that cannot be written loses this line; the analysis goes on.
    }
}

void SetScaleRatios()
{
    const double ref = CCRefLen(1);
    if (ref == 0 || ModelCCLen == 0) return;
    AngToUnit = ModelCCLen / ref;
    UnitToAng = ref / ModelCCLen;
}

void SetLogName(int index)
{
    if (index == 0) index = NumMols == 2 ? 3 : 1;
    CurMol = index;
    if (index < 1 || index > 3) return;

    const QString fileA = plat::UCase(FileNameOf(MolFile(1)));
    const QString fileB = plat::UCase(FileNameOf(MolFile(2)));
    const QString stemA = StemOf(fileA);
    const QString stemB = StemOf(fileB);
    const QString extA = plat::LCase(plat::Right(MolFile(1), 4));
    const QString extB = plat::LCase(plat::Right(MolFile(2), 4));
    const QString stems[4] = {QString(), stemA, stemB, stemA + PairSepStr + stemB};
    const QString exts[4] = {QString(), extA, extB, extA};

    // The pair is named after its two molecules, unless it was read from a file of its own name.
    if (NumMols == 2 && !NamedPairFile(MolFile(3)))
        MolFile(3) = plat::LCase(CurDrive + CurFolder + QStringLiteral("\\") + stems[3] + extA);
    StrName = NumMols == 2 ? fileA + PairSepStr + fileB : fileA;
    const QString& stem = stems[index];
    const QString temp = plat::LCase(stem).contains(QStringLiteral("_temp")) ? QString() : QStringLiteral("_temp");
    TempCopyName(index) = ProgDrive + ProgFolder + QStringLiteral("\\Temp\\") + stem + temp + exts[index];
    LogBase = ProgDrive + ProgFolder + QStringLiteral("\\logs\\") + stem;
}

} // namespace qb
