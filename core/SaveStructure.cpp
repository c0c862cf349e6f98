// Saving structures and the XYZ export.
#include "core/SaveStructure.h"

#include "core/FileHelpers.h"
#include "core/StructureFile.h"

namespace qb {

QString XyzExportName(const QString& strPath)
{
    // Only the last extension is replaced: "a.b.str" becomes "a.b.XYZ", and "mol" becomes
    // "mol.XYZ".
    return ChangeExt(strPath, QStringLiteral("XYZ"));
}

QString PrintNum(double v)
{
    const QString s = WriteNum(v);
    // The blank stands where a minus sign would; zero gets it too.
    return (v < 0 ? QString() : QStringLiteral(" ")) + s + QLatin1Char(' ');
}

void SaveStr(const QString&, int) {}
void AutoSaveChanged() {}
void WriteXyzFile() {}

} // namespace qb
