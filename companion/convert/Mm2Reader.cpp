// The MM2 family: input decks of mm2, mm3, mm4 and mmx force-field programs. After three header
// lines the deck is read as numeric items; an item written with a point starts an atom (atom
// counts and connection lists are integers), followed by y and z and then the atom's kind: an mm3
// or mm4 deck writes a label whose leading letters are the element, an mm2 or mmx deck a
// force-field type that the atom type table translates. Reading by position keeps atoms at the
// origin or on whole-number coordinates (the written text "0.00000" holds a point).
#include "companion/convert/TableReader.h"

#include "companion/convert/ConvertState.h"
#include "companion/convert/Toolkit.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"

#include <map>

namespace qb::conv {

namespace {

constexpr int kFallbackType = 59;

// The atom type table; an empty map and the reason when it cannot serve.
std::map<int, QString> ReadTypeTable(QString& error)
{
    std::map<int, QString> table;
    const QString path = MmAtomTypeFile();
    if (!plat::FileExists(path)) {
        error = QStringLiteral("The atom type table ") + path + QStringLiteral(" is missing.");
        return {};
    }
    try {
        plat::OpenFile f(path, plat::OpenMode::Input);
        int n = 0;
        plat::Input(f.No(), n);
        for (int i = 0; i < n; ++i) {
            int type = 0;
            QString sym;
            plat::Input(f.No(), type, sym);
            if (type < 1 || type > n) plat::RaiseRt(62, QStringLiteral("MM2Read"));
            table[type] = sym.trimmed();
        }
    } catch (const plat::RtError&) {
        table.clear();
    }
    if (!table.contains(kFallbackType)) {
        error = QStringLiteral("The atom type table ") + path + QStringLiteral(" is damaged.");
        return {};
    }
    return table;
}

} // namespace

QString MmAtomTypeFile() { return ProgramFolder() + QStringLiteral("\\mmatoms.dat"); }

ConvertResult ReadMm2Family(const ConvertRequest& request)
{
    ConvertResult result;
    const QString kind = SplitPathName(request.input).ext.toLower();
    const bool labelled = kind == QLatin1String("mm3") || kind == QLatin1String("mm4");
    std::map<int, QString> table;
    if (!labelled) {
        table = ReadTypeTable(result.error);
        if (table.empty()) return result;
    }
    const QStringList raw = PrepInputFile(request.input).raw;
    QStringList items;
    for (qsizetype i = 3; i < raw.size(); ++i) {
        QString l = raw[i];
        l.replace(u',', u' ');
        items << Tokens(l);
    }
    StructureOutput out;
    auto damaged = [&](qsizetype at) {
        result.error = QStringLiteral("The atom beginning at item %1 is incomplete: %2")
                           .arg(at + 1)
                           .arg(items.mid(at, 5).join(u' '));
        return result;
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        double x = 0, y = 0, z = 0;
        if (!items[i].contains(u'.') || !ReadPlainNumber(items[i], x)) continue;
        if (i + 3 >= items.size() || !ReadPlainNumber(items[i + 1], y) || !ReadPlainNumber(items[i + 2], z))
            return damaged(i);
        const QString& kindItem = items[i + 3];
        QString sym;
        if (labelled) {
            sym = LeadingElement(kindItem);
        } else {
            bool ok = false;
            const int type = kindItem.toInt(&ok);
            if (!ok) return damaged(i);
            const auto it = table.find(type);
            sym = it != table.end() ? it->second : table[kFallbackType];
            // One more number follows the type.
            if (i + 4 < items.size() && !items[i + 4].contains(u'.')) ++i;
        }
        i += 3;
        if (sym.isEmpty()) return damaged(i - 3);
        if (sym.compare(QLatin1String("Lp"), Qt::CaseInsensitive) == 0) continue; // a lone pair is no atom
        out.AddAtom(x, y, z, sym, 1);
    }
    WriteStructure(out, request, SplitPathName(request.outputStem + QStringLiteral(".x")).stem, result);
    return result;
}

} // namespace qb::conv
