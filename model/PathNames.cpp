#include "model/PathNames.h"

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

} // namespace qb
