#include "companion/convert/Output.h"

#include "companion/convert/ConvertState.h"
#include "companion/convert/Toolkit.h"
#include "model/PathNames.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace qb::conv {

QString DeletedFolder() { return ProgramFolder() + QStringLiteral("\\deleted\\"); }

namespace {

QByteArray OutputBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& l : lines) bytes += l.toLatin1() + "\r\n";
    return bytes;
}

// A structure data file the user saved: the modeller writes its trailer with the unit of the
// stored energy (1 kcal/mol, 2 kJ/mol) first, where every converter writes 0. Other outputs (crystal files, library parts)
// and a converter's own earlier structure are the converters' to write again.
bool SavedByUser(const QString& path)
{
    if (!path.endsWith(QLatin1String("xs"), Qt::CaseInsensitive) || !plat::PathExists(path)) return false;
    try {
        const QStringList lines = plat::ReadAllLines(path);
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const QString l = lines[i].trimmed();
            if (l.isEmpty()) continue;
            return plat::Val(l.section(u',', 0, 0)) != 0;
        }
    } catch (const plat::RtError&) {
        return true; // unreadable: not ours to replace
    }
    return false;
}

// True when the output may be written at the path: nothing there, the same bytes, or a file that
// is no structure the user saved.
bool FreeFor(const QString& path, const QByteArray& bytes)
{
    if (!plat::PathExists(path)) return true;
    try {
        if (plat::ReadAllBytes(path) == bytes) return true;
    } catch (const plat::RtError&) {
        return false;
    }
    return !SavedByUser(path);
}

} // namespace

QString WriteOutputLines(const QString& path, const QStringList& lines)
{
    const QByteArray bytes = OutputBytes(lines);
    QString target = path;
    if (!FreeFor(path, bytes)) {
        const int dot = std::max(0, ExtDotPos(path));
        const QString stem = dot > 0 ? path.left(dot - 1) : path;
        const QString ext = dot > 0 ? path.mid(dot - 1) : QString();
        for (int n = 2;; ++n) {
            target = stem + QStringLiteral("-") + QString::number(n) + ext;
            if (FreeFor(target, bytes)) break;
        }
        ConvertSt().KeptFiles.emplace_back(path, target);
    }
    // A different earlier output of the converters is replaced; a copy waits in the deleted folder.
    if (plat::FileExists(target) && plat::ReadAllBytes(target) != bytes) {
        const QString keep = DeletedFolder();
        plat::MakeFolderChain(keep);
        plat::FileCopy(target, keep + target.mid(std::max(target.lastIndexOf(u'\\'), target.lastIndexOf(u'/')) + 1));
    }
    plat::WriteAllBytes(target, bytes);
    return target;
}

void CheckFiniteAtom(double x, double y, double z, int atom)
{
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) return;
    plat::RaiseRt(6, QString(),
                  QStringLiteral("Atom %1 lies beyond the range of a coordinate: its position overflows.").arg(atom));
}

void StructureOutput::AddAtom(double x, double y, double z, const QString& symbol, long serial)
{
    CheckFiniteAtom(x, y, z, atoms_ + 1);
    lines_ << plat::WriteRecordText({x, y, z, symbol, serial});
    ++atoms_;
}

bool StructureOutput::Write(QString& path, const QString& title, const QStringList& after) const
{
    if (atoms_ == 0) return false;
    QString t = title;
    t.replace(u'"', u'\'');
    QStringList all = lines_;
    all << plat::WriteRecordText({0, 0, 0, QStringLiteral("#") + t, atoms_ + 1}) << after;
    path = WriteOutputLines(path, all);
    return true;
}

} // namespace qb::conv
