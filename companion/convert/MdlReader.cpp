#include "companion/convert/MdlReader.h"

#include "companion/convert/Output.h"
#include "companion/convert/Toolkit.h"
#include "platform/RtError.h"
#include "platform/Text.h"

namespace qb::conv {

namespace {

// An element symbol as the symbol column writes it ("C", "CL", "Cl"), or "D"; "" for anything
// else (query atoms A, Q, L, "*", R groups).
QString ElementSymbol(const QString& column)
{
    const QString t = column.trimmed();
    if (t.isEmpty() || t.size() > 2) return {};
    const QString sym = t.left(1).toUpper() + t.mid(1).toLower();
    return IsElementSymbol(sym) ? sym : QString();
}

// A whole number in fixed columns (blanks around it); false for anything else.
bool ColumnInt(const QString& line, int start, int width, int& value)
{
    const QString t = line.mid(start, width).trimmed();
    bool ok = false;
    value = t.toInt(&ok);
    return ok;
}

bool ColumnNumber(const QString& line, int start, int width, double& value)
{
    const QString t = line.mid(start, width).trimmed();
    if (t.isEmpty() || !plat::IsNumeric(t)) return false;
    value = plat::Val(t);
    return true;
}

// One line of the V2000 atom block: x, y and z in columns 1-30 (ten each), the symbol in columns
// 32-34. A line whose columns have slipped is read by its first four tokens. When the coordinates
// read but the symbol names no element, `unknown` holds the symbol as written.
bool ReadAtomLine(const QString& line, double& x, double& y, double& z, QString& sym, QString& unknown)
{
    QString column;
    if (ColumnNumber(line, 0, 10, x) && ColumnNumber(line, 10, 10, y) && ColumnNumber(line, 20, 10, z)) {
        column = line.mid(31, 3);
    } else {
        const QStringList t = line.split(u' ', Qt::SkipEmptyParts);
        if (t.size() < 4 || !plat::IsNumeric(t[0]) || !plat::IsNumeric(t[1]) || !plat::IsNumeric(t[2])) return false;
        x = plat::Val(t[0]);
        y = plat::Val(t[1]);
        z = plat::Val(t[2]);
        column = t[3];
    }
    sym = ElementSymbol(column);
    if (sym.isEmpty()) unknown = column.trimmed();
    return !sym.isEmpty();
}

} // namespace

ConvertResult MdlReader::Convert(const ConvertRequest& request) const
{
    ConvertResult result;
    try {
        // The header lines are taken by position from the input as it is: an empty name line or
        // a title that begins with a number is still the title.
        const PreparedInput in = PrepInputFile(request.input);
        const QStringList& raw = in.raw;
        if (raw.size() < 4) {
            result.error = QStringLiteral("The file ends before its counts line.");
            return result;
        }
        QString title = raw[0].trimmed().toLower();
        if (title.contains(QLatin1String("molecule"))) title.clear();
        const QString counts = raw[3];
        if (counts.contains(QLatin1String("V3000"))) {
            result.error = QStringLiteral("V3000 molfiles are not read; save the molecule as V2000.");
            return result;
        }
        // Fixed columns: with 100 atoms and bonds the fields run together ("100100  0").
        int atoms = 0;
        if (!ColumnInt(counts, 0, 3, atoms) || atoms <= 0) {
            result.error = QStringLiteral("Line 4 is not a counts line: ") + counts.trimmed().left(60);
            return result;
        }
        if (raw.size() < 4 + atoms) {
            result.error = QStringLiteral("The file ends inside its atom block (%1 atoms).").arg(atoms);
            return result;
        }
        StructureOutput out;
        // Atoms whose symbol names no element: the file is refused, each one named by its line.
        QStringList unknownLines;
        for (int i = 0; i < atoms; ++i) {
            const QString& line = raw[4 + i];
            double x = 0, y = 0, z = 0;
            QString sym, unknown;
            if (ReadAtomLine(line, x, y, z, sym, unknown)) {
                out.AddAtom(x, y, z, sym, i + 1);
            } else if (!unknown.isEmpty()) {
                unknownLines << QStringLiteral("Line %1: unknown element symbol %2").arg(5 + i).arg(unknown);
            } else {
                result.error = QStringLiteral("Line %1 is not an atom line: %2").arg(5 + i).arg(line.trimmed().left(60));
                return result;
            }
        }
        if (!unknownLines.isEmpty()) {
            result.error = unknownLines.join(QStringLiteral("; "));
            return result;
        }
        QString sxs = request.outputStem + QStringLiteral(".sxs");
        out.Write(sxs, title);
        if (CheckOutFile(sxs)) result.outputs << sxs;
        else result.error = QStringLiteral("No atom lines were found.");
    } catch (const plat::RtError& e) {
        result.error = e.description();
    }
    return result;
}

} // namespace qb::conv
