#include "model/PathNames.h"

#include "model/Constants.h"
#include "model/Globals.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

namespace qb {

namespace {
// Index (from 0) of the last backslash, -1 when none.
qsizetype LastSlashIndex(const QString& path) { return path.lastIndexOf(QLatin1Char('\\')); }
} // namespace

int LastSlashPos(const QString& path)
{
    const qsizetype slash = LastSlashIndex(path);
    return slash >= 2 ? static_cast<int>(slash) + 1 : 0;
}

int ExtDotPos(const QString& path)
{
    const qsizetype slash = LastSlashIndex(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? static_cast<int>(dot) + 1 : 0;
}

QString ChangeExt(const QString& path, const QString& newExt)
{
    const int dot = ExtDotPos(path);
    if (dot == 0) return path + QLatin1Char('.') + newExt;
    return path.left(dot) + newExt;
}

QString FolderOf(const QString& path)
{
    const qsizetype slash = LastSlashIndex(path);
    return slash >= 0 ? path.left(slash + 1) : QString();
}

QString FileNameOf(const QString& path) { return path.mid(LastSlashIndex(path) + 1); }

bool SameFile(const QString& a, const QString& b)
{
    if (a.compare(b, Qt::CaseInsensitive) == 0) return true;
    try {
        return plat::FullVirtualPath(a).compare(plat::FullVirtualPath(b), Qt::CaseInsensitive) == 0;
    } catch (const plat::RtError&) {
        return false;
    }
}

QString StemOf(const QString& fileName)
{
    const int dot = plat::InStrRev(fileName, QStringLiteral("."));
    return dot > 0 ? fileName.left(dot - 1) : fileName;
}

void SplitPairName()
{
    if (!MolFile(3).isEmpty() || NumMols != 2) return;
    const QString p = MolFile(1);
    const QString ext = plat::Right(p, 4);
    const QString folder = FolderOf(p);
    // The separator is looked for in the file name: a folder named with it is not a pair.
    const int s = plat::InStr(static_cast<int>(folder.size()) + 1, p, PairSepStr);
    if (s > 0) {
        MolFile(3) = p;
        MolFile(1) = p.left(s - 1) + ext;
        const QString after = p.mid(s - 1 + PairSepStr.size());
        if (after.isEmpty() || after.compare(ext, Qt::CaseInsensitive) == 0)
            MolFile(2) = folder + QStringLiteral("unnamed") + ext;
        else
            MolFile(2) = folder + after;
    } else {
        // A pair kept in a file of its own name is saved back whole under that name; A and B get
        // names of their own beside it, so that neither is written over the pair's file.
        MolFile(3) = p;
        MolFile(1) = PairMemberFile(p, 1);
        MolFile(2) = PairMemberFile(p, 2);
    }
}

QString PairMemberFile(const QString& pairFile, int index)
{
    const int dot = ExtDotPos(pairFile);
    const QString stem = dot > 0 ? pairFile.left(dot - 1) : pairFile;
    const QString ext = dot > 0 ? pairFile.mid(dot - 1) : QString();
    return stem + (index == 1 ? QStringLiteral("_a") : QStringLiteral("_b")) + ext;
}

bool NamedPairFile(const QString& pairFile)
{
    return !pairFile.isEmpty() && MolFile(1) == PairMemberFile(pairFile, 1) &&
           MolFile(2) == PairMemberFile(pairFile, 2);
}

} // namespace qb
