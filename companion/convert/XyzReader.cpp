#include "companion/convert/XyzReader.h"

#include "companion/convert/Output.h"
#include "companion/convert/Toolkit.h"
#include "platform/RtError.h"


namespace qb::conv {

namespace {

bool IsWholeNumber(const QString& t, int& value)
{
    if (t.isEmpty() || t.size() > 9) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    value = t.toInt();
    return true;
}

} // namespace

QString XyzLabelElement(const QString& label)
{
    int number = 0;
    if (IsWholeNumber(label, number)) return ElementByNumber(number);
    qsizetype letters = 0;
    while (letters < label.size() && label[letters].isLetter() && label[letters].unicode() < 128) ++letters;
    // A symbol is one or two letters, in any case, with digits or marks after it ("C1", "CL");
    // a label of punctuation, or letters no element has, names nothing.
    if (letters == 0 || letters > 2) return {};
    QString symbol = label.left(1).toUpper() + label.mid(1, letters - 1).toLower();
    return IsElementSymbol(symbol) ? symbol : QString();
}

bool ParseXyzAtomLine(const QString& line, QString& symbol, double& x, double& y, double& z, QString* unknown)
{
    const QString tidy = TidyCoordLine(line);
    const QList<QStringView> t = QStringView(tidy).split(u' ', Qt::SkipEmptyParts);
    if (t.size() < 4) return false;
    if (!ReadPlainNumber(t[1], x) || !ReadPlainNumber(t[2], y) || !ReadPlainNumber(t[3], z)) return false;
    const QString label = t[0].toString();
    symbol = XyzLabelElement(label);
    if (symbol.isEmpty() && unknown) *unknown = label;
    return !symbol.isEmpty();
}

ConvertResult XyzReader::Convert(const ConvertRequest& request) const
{
    ConvertResult result;
    PreparedInput in;
    try {
        in = PrepInputFile(request.input);
    } catch (const plat::RtError& e) {
        result.error = e.description();
        return result;
    }

    // The count line is the first line that is not empty; the line after it is the comment,
    // whatever it holds (empty, an energy, extended-XYZ properties), and exactly that many atom
    // lines follow (a second frame is not read). Without a count line every atom line counts.
    int first = 0;
    while (first < in.raw.size() && in.raw[first].trimmed().isEmpty()) ++first;
    int count = 0;
    const bool counted = first < in.raw.size() && IsWholeNumber(in.raw[first].trimmed(), count) && count > 0;

    QString symbol;
    double x = 0, y = 0, z = 0;
    // A file written without its comment line (the modeller's own XYZ export is one) has an atom
    // line there: it is an atom when the atom lines after it alone fall short of the count.
    int lastSkipped = first + 1;
    if (counted) {
        int after = 0;
        bool secondIsAtom = false;
        for (std::size_t i = 0; i < in.origin.size(); ++i) {
            if (in.origin[i] <= first) continue;
            QString unknown;
            const bool atom = ParseXyzAtomLine(in.lines[static_cast<qsizetype>(i)], symbol, x, y, z, &unknown) ||
                              !unknown.isEmpty();
            if (in.origin[i] == first + 1) secondIsAtom = atom;
            else if (atom) ++after;
            else break;
        }
        if (secondIsAtom && after < count) lastSkipped = first;
    }

    StructureOutput out;
    // Atom lines whose label names no element: the file is refused, each one named by its line.
    QStringList unknownLines;
    int atomLines = 0;
    for (std::size_t i = 0; i < in.origin.size(); ++i) {
        if (counted && (in.origin[i] <= lastSkipped)) continue;
        if (counted && atomLines == count) break;
        QString unknown;
        if (ParseXyzAtomLine(in.lines[static_cast<qsizetype>(i)], symbol, x, y, z, &unknown)) {
            out.AddAtom(x, y, z, symbol, out.Atoms() + 1);
            ++atomLines;
        } else if (!unknown.isEmpty()) {
            unknownLines << QStringLiteral("Line %1: unknown element symbol %2").arg(in.origin[i] + 1).arg(unknown);
            ++atomLines;
        } else if (counted) {
            result.error = QStringLiteral("Line %1 is not an atom line: %2")
                               .arg(in.origin[i] + 1)
                               .arg(in.lines[static_cast<qsizetype>(i)].left(60));
            return result;
        }
    }
    if (!unknownLines.isEmpty()) {
        result.error = unknownLines.join(QStringLiteral("; "));
        return result;
    }
    if (counted && out.Atoms() < count) {
        result.error = QStringLiteral("The file ends after %1 of its %2 atoms.").arg(out.Atoms()).arg(count);
        return result;
    }
    if (out.Atoms() == 0) {
        result.error = QStringLiteral("No atom lines were found.");
        return result;
    }
    QString sxs = request.outputStem + QStringLiteral(".sxs");
    try {
        out.Write(sxs, SplitPathName(request.outputStem + QStringLiteral(".x")).stem);
    } catch (const plat::RtError& e) {
        result.error = e.description();
        return result;
    }
    if (CheckOutFile(sxs)) result.outputs << sxs;
    else result.error = QStringLiteral("No atom lines were found.");
    return result;
}

} // namespace qb::conv
