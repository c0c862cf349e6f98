#include "companion/convert/Output.h"

#include "companion/convert/ConvertState.h"
#include "companion/convert/Toolkit.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"

#include <algorithm>
#include <cmath>

namespace qb::conv {

QString DeletedFolder() { return ProgramFolder() + QStringLiteral("\\deleted\\"); }

void WriteOutputLines(const QString& path, const QStringList& lines)
{
    if (plat::FileExists(path)) {
        const QString keep = DeletedFolder();
        plat::MakeFolderChain(keep);
        plat::FileCopy(path, keep + path.mid(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1));
    }
    plat::WriteAllLines(path, lines);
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

bool StructureOutput::Write(const QString& path, const QString& title, const QStringList& after) const
{
    if (atoms_ == 0) return false;
    QString t = title;
    t.replace(u'"', u'\'');
    QStringList all = lines_;
    all << plat::WriteRecordText({0, 0, 0, QStringLiteral("#") + t, atoms_ + 1}) << after;
    WriteOutputLines(path, all);
    return true;
}

} // namespace qb::conv
