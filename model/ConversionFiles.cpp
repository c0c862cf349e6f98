/*
 * Clears the status files of a conversion in the folder under TEMP and judges a converted file by
 * its content. HoldsAtomRecord picks its test by the last three letters of the path: counting
 * filled lines for crystal files, looking for a quoted symbol in the others.
 */
#include "model/ConversionFiles.h"

#include "platform/Environ.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

namespace qb {

QString ConvStatusFolder() { return plat::Trim(plat::TempDir()) + QStringLiteral("\\qelbrix\\"); }

void ClearConvStatus()
{
    const QString folder = ConvStatusFolder();
    for (const char* name : {kConvErrFile, kConvNewFile, kConvLibFile, kConvStatFile, kConvKeptFile}) {
        const QString path = folder + QLatin1String(name);
        // Caught file by file, so one that cannot be deleted does not keep the rest from being
        // removed.
        try {
            if (plat::FileExists(path)) plat::Kill(path);
        } catch (const plat::RtError&) {
        }
    }
}

bool HoldsAtomRecord(const QString& path)
{
    if (!plat::FileExists(path)) return false;
    const QStringList lines = plat::ReadAllLines(path);
    const QString ext = plat::LCase(plat::Right(path, 3));
    if (ext == QLatin1String("xcc") || ext == QLatin1String("xlc")) {
        int records = 0;
        for (const QString& l : lines)
            if (!l.trimmed().isEmpty()) ++records;
        return records >= 3;
    }
    for (const QString& l : lines) {
        const QStringList f = l.split(u',');
        if (f.size() < 5) continue;
        const QString sym = f[3].trimmed();
        // Three characters are the least that hold a symbol between its quotes, as a quoted C
        // does.
        if (sym.size() < 3 || !sym.startsWith(u'"') || !sym.endsWith(u'"')) continue;
        const QString inner = sym.mid(1, sym.size() - 2);
        if (!inner.isEmpty() && inner.size() <= 3 && !inner.startsWith(u'#')) return true;
    }
    return false;
}

} // namespace qb
