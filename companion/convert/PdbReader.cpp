#include "companion/convert/PdbReader.h"

#include "companion/convert/ConvertJob.h"
#include "companion/convert/Output.h"
#include "companion/convert/Toolkit.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <QHash>

namespace qb::conv {

namespace {

QString Normalised(const QString& letters)
{
    return letters.left(1).toUpper() + letters.mid(1).toLower();
}

bool Column(const QString& line, int start, int width, double& v)
{
    const QString t = line.mid(start, width).trimmed();
    if (t.isEmpty() || !plat::IsNumeric(t)) return false;
    v = plat::Val(t);
    return true;
}

struct PdbStructure {
    StructureOutput out;
    QString resolution;
    QString entryCode;
    QString error;
};

// The site an alternate location belongs to: the atom's name, chain, residue number and insertion
// code.
QString SiteKey(const QString& record) { return record.mid(12, 4) + u'|' + record.mid(21, 6); }

// Reads one structure: the first model, and of every disordered site the first alternate location
// listed. The choice is made site by site: a letter picked for the whole file would drop every
// atom of a residue lettered C and D, or one listed only as B.
PdbStructure ReadStructure(const QStringList& lines)
{
    PdbStructure s;
    QHash<QString, QChar> altKept;
    for (const QString& raw : lines) {
        const QString line = raw;
        const QString lower = line.toLower();
        if (s.resolution.isEmpty()) {
            // The value is the first dotted number after the key on its line: a key that holds a
            // dot itself ("_reflns.d_resolution_high") or a missing value ("NULL") gives none.
            for (const char* key : {"d_res_high", "d_resolution_high", "resolution range high"}) {
                const qsizetype at = lower.indexOf(QLatin1String(key));
                if (at < 0) continue;
                for (const QString& t : Tokens(line.mid(at + qsizetype(qstrlen(key))))) {
                    double v = 0;
                    if (t.contains(u'.') && ReadPlainNumber(t, v)) {
                        s.resolution = t;
                        break;
                    }
                }
                break;
            }
        }
        if (line.contains(QLatin1String("CSD ENTRY"))) {
            const qsizetype e = line.indexOf(QLatin1String("ENTRY"));
            s.entryCode = line.mid(e + 6).trimmed();
        }
        const QString record = line.left(6).trimmed();
        // The first model only, and nothing past the file's END record (files joined in turn).
        if ((record == QLatin1String("ENDMDL") || record == QLatin1String("END")) && s.out.Atoms() > 0) break;
        if (record != QLatin1String("ATOM") && record != QLatin1String("HETATM")) continue;
        const QChar alt = line.size() > 16 ? line[16] : u' ';
        if (alt != u' ') {
            const QChar kept = altKept.value(SiteKey(line), alt);
            if (alt != kept) continue;
            altKept.insert(SiteKey(line), alt);
        }
        double x = 0, y = 0, z = 0;
        const QString sym = PdbElement(line);
        if (!Column(line, 30, 8, x) || !Column(line, 38, 8, y) || !Column(line, 46, 8, z) || sym.isEmpty()) {
            s.error = QStringLiteral("Not an atom record: ") + line.trimmed().left(60);
            return s;
        }
        bool ok = false;
        const long serial = line.mid(6, 5).trimmed().toLong(&ok);
        s.out.AddAtom(x, y, z, sym, ok ? serial : s.out.Atoms() + 1);
    }
    return s;
}

// Converts one structure file; appends to the result.
void ConvertOne(const QString& input, const QString& outputStem, ConvertResult& result)
{
    const QStringList lines = PrepInputFile(input).lines;
    PdbStructure s = ReadStructure(lines);
    if (!s.error.isEmpty()) {
        result.error = s.error;
        return;
    }
    const PathParts p = SplitPathName(outputStem + QStringLiteral(".x"));
    QString title = p.stem;
    QString stem = outputStem;
    if (!s.entryCode.isEmpty() && s.entryCode != title) {
        title = SafeFileName(title, s.entryCode);
        stem = p.folder + title;
    }
    QStringList after;
    if (!s.resolution.isEmpty()) after << plat::WriteRecordText({QStringLiteral("Resolution_High = ") + s.resolution});
    QString xxs = stem + QStringLiteral(".xxs");
    if (!s.out.Write(xxs, title + QStringLiteral(".pdb"), after) || !CheckOutFile(xxs)) {
        result.error = QStringLiteral("No atom records were found.");
        return;
    }
    result.outputs << xxs;
    // Renamed by its entry code, or read from an ".ent" file: a copy under the stem's ".pdb" name
    // (the input stays), and the N record names the stem.
    const QString pdb = stem + QStringLiteral(".pdb");
    if (pdb.compare(input, Qt::CaseInsensitive) != 0) {
        if (!plat::PathExists(pdb)) plat::FileCopy(input, pdb);
        result.newNames << stem;
    }
}

} // namespace

QString PdbElement(const QString& record)
{
    const QString col = record.mid(76, 2).trimmed();
    QString letters;
    for (QChar c : col)
        if (c.isLetter()) letters += c;
    if (!letters.isEmpty() && IsElementSymbol(Normalised(letters))) return Normalised(letters);
    const QString name = record.mid(12, 4);
    if (name.isEmpty()) return {};
    if (!name[0].isLetter()) {
        // Starting in column 14 (or after a digit, "1HB2"): one letter.
        for (QChar c : name.mid(1))
            if (c.isLetter()) return IsElementSymbol(QString(c.toUpper())) ? QString(c.toUpper()) : QString();
        return {};
    }
    const QString trimmed = name.trimmed();
    if (trimmed.size() == 4 && name[0].toUpper() == u'H') return QStringLiteral("H");
    if (name.size() > 1 && name[1].isLetter() && IsElementSymbol(Normalised(name.left(2)))) return Normalised(name.left(2));
    const QString one = QString(name[0].toUpper());
    return IsElementSymbol(one) ? one : QString();
}

ConvertResult PdbReader::Convert(const ConvertRequest& request) const
{
    ConvertResult result;
    try {
        QStringList parts;
        const int count = SplitLibrary(request.input, QStringLiteral("HEADER"), QStringLiteral(".pdb"), &parts);
        result.libCount = count;
        if (count <= 1) {
            ConvertOne(request.input, request.outputStem, result);
            return result;
        }
        ConvertLibraryParts(request.input, request.outputStem, QStringLiteral("pdb"), parts, ConvertOne, result);
    } catch (const plat::RtError& e) {
        result.error = e.description();
    }
    return result;
}

} // namespace qb::conv
