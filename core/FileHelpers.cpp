// File, name and element helpers.
#include "core/FileHelpers.h"

namespace qb {

int ExtDotPos(const QString& path)
{
    // Comparing with the last backslash keeps a dot in a folder name from counting: "C:\a.b\mol"
    // gives 0.
    const int slash = static_cast<int>(path.lastIndexOf(QLatin1Char('\\')));
    const int dot = static_cast<int>(path.lastIndexOf(QLatin1Char('.')));
    return dot > slash ? dot + 1 : 0;
}

QString ChangeExt(const QString& path, const QString& newExt)
{
    const int dot = ExtDotPos(path);
    if (dot == 0) return path + QLatin1Char('.') + newExt;
    // The position counts from 1, so it is also the length up to and including the dot: "mol.str"
    // gives 4, and left(4) keeps "mol.".
    return path.left(dot) + newExt;
}

void SplitFileName(const QString& path, QString& fileName, QString& base)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('\\'));
    fileName = slash >= 0 ? path.mid(slash + 1) : path;
    // The base ends at the first dot, whereas ExtDotPos looks for the last: "a.b.str" has the base
    // "a".
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    const QString b = dot >= 0 ? fileName.left(dot) : fileName;
    // For a name such as ".str" the caller's base keeps its old value.
    if (!b.isEmpty()) base = b;
}

void KillFiles(const QString&) {}
void CopyFileOver(const QString&, const QString&) {}
void XCopyFile(const QString&, const QString&) {}
void SourceTag(QString& title, const QString& path)
{
    // An empty path leaves the title as it was.
    if (path.isEmpty()) return;
    QString base;
    SplitFileName(path, title, base);
}
void SplitPairName() {}
void FindSourceFile() {}
void WhichMol(int, int, QString&, int&) {}
void PosNamedMol(const QString&, int) {}
void LogLineOnce(const QString&, QString&) {}
void SetScaleRatios() {}
void AtomicWeight(const QString&, double& weight) { weight = 0; }
void ElementIndex(QString&, int& idx) { idx = 0; }
void RelocateMolB() {}

} // namespace qb
