// The crystal members. CIF, CMF and CSD text files give the cell and the fractional atoms of the
// asymmetric unit as listed (no symmetry is applied; mmCIF files are refused). The CIF atom loop
// is read by its tags, so a loop that lists the occupancy or a displacement before the
// coordinates, or wraps a row over two lines, reads the same; the element comes from
// `_atom_site_type_symbol` where the loop has it. Of disordered atoms the unmarked ones and the
// first group met are kept, so one conformation remains. Every search ends at the end of the
// file: a missing landmark is an error or, for the R factor, "+".
//
// Crystal coordinate files are turned into Cartesian coordinates by the modeller's own transform
// (model/UnitCell.h), so a structure converted here has the shape the modeller gives it.
#include "companion/convert/TableReader.h"

#include "companion/convert/Toolkit.h"
#include "model/UnitCell.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"

namespace qb::conv {

namespace {

struct FracAtom {
    double x = 0, y = 0, z = 0;
    QString sym;
};

struct Crystal {
    QString name;  // the structure's name, the output's stem
    QString ext;   // ".cif", ".cmf", ".csd": written after the name
    QString rText; // "+" when none
    double cell[6] = {0, 0, 0, 90, 90, 90};
    std::vector<FracAtom> atoms;
    int expected = 0; // atoms the formula counts (0: unknown)
    QString error;
};

// A CIF number: the text before a standard uncertainty ("7.5(1)" is 7.5).
bool CifNumber(const QString& text, double& v)
{
    const qsizetype open = text.indexOf(u'(');
    return ReadPlainNumber(open < 0 ? QStringView(text) : QStringView(text).left(open), v);
}

// The CIF tokens of a line: blank-separated, a quoted value one token without its quotes; a "#"
// that opens a token starts a comment, which runs to the end of the line.
QStringList CifTokens(const QString& line)
{
    QStringList t;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && line[i].isSpace()) ++i;
        if (i >= n || line[i] == u'#') break;
        const QChar q = line[i];
        if (q == u'\'' || q == u'"') {
            // A quote closes where it is followed by a blank or the end of the line.
            qsizetype j = i + 1;
            while (j < n && !(line[j] == q && (j + 1 == n || line[j + 1].isSpace()))) ++j;
            t << line.mid(i + 1, j - i - 1);
            i = j + 1;
        } else {
            qsizetype j = i;
            while (j < n && !line[j].isSpace()) ++j;
            t << line.mid(i, j - i);
            i = j;
        }
    }
    return t;
}

// The text after the first blank, trimmed.
QString AfterBlank(const QString& line)
{
    const qsizetype b = line.indexOf(u' ');
    return b < 0 ? QString() : line.mid(b + 1).trimmed();
}

QString RText(const QString& value)
{
    const QString v = value.trimmed();
    return v.isEmpty() || v == QLatin1String("?") || v == QLatin1String(".") ? QStringLiteral("+") : v;
}

// A symbol field's element: its leading letters ("O2-" is O, "CL" is Cl).
QString TypeSymbol(const QString& field)
{
    QString letters;
    for (QChar c : field) {
        if (!c.isLetter()) break;
        letters += c;
    }
    const QString norm = letters.left(1).toUpper() + letters.mid(1).toLower();
    return IsElementSymbol(norm) ? norm : LeadingElement(letters);
}

// A value of the name pass that may sit in a text block: after the key on its line, or on the
// line after the ";" that opens the block.
QString NameValue(const QStringList& lines, qsizetype i)
{
    QString v = AfterBlank(lines[i]);
    if (v.isEmpty() && i + 2 < lines.size() && lines[i + 1].trimmed().startsWith(u';')) {
        v = lines[i + 1].trimmed().mid(1).trimmed();
        if (v.isEmpty()) v = lines[i + 2].trimmed();
    }
    v.remove(u'\'');
    return v.trimmed();
}

// The name of a CIF structure: codes first, then the data block, then the chemical names.
QString CifName(const QStringList& lines, const QString& fallback, int& expected)
{
    QString depnum, csdCode, csdCif, dbCode, block, systematic, common;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString l = lines[i].trimmed();
        const QString up = l.toUpper();
        if (up.startsWith(QLatin1String("DATA_CSD_CIF"))) csdCif = l.mid(13).trimmed();
        else if (up.startsWith(QLatin1String("_DATABASE_CODE_CSD"))) csdCode = CifTokens(l).value(1);
        else if (up.startsWith(QLatin1String("_DATABASE_CODE_DEPNUM_CCDC_ARCHIVE"))) {
            QString v = l.mid(34);
            v.remove(u'\'');
            v = v.trimmed();
            v.replace(u' ', u'_');
            if (!(v.contains(QLatin1String("CCDC")) && v.size() < 8)) depnum = v;
        } else if (up.contains(QLatin1String("_DATABASE_CODE "))) {
            dbCode = CifTokens(l.mid(up.indexOf(QLatin1String("_DATABASE_CODE ")))).value(1).trimmed();
            if (dbCode.contains(u' ')) dbCode = AfterBlank(dbCode);
        } else if (up.startsWith(QLatin1String("_CHEMICAL_NAME_SYSTEMATIC")) && !l.contains(u'?')) {
            const QString v = NameValue(lines, i);
            if (v.size() > 3) systematic = v;
        } else if (up.startsWith(QLatin1String("_CHEMICAL_NAME_COMMON")) && !l.contains(u'?')) {
            const QString v = NameValue(lines, i);
            if (v.size() > 3) common = v;
        } else if (block.isEmpty() && up.startsWith(QLatin1String("DATA_")) && l.size() >= 10 && l.size() <= 15 &&
                   !up.endsWith(QLatin1String("GLOBAL")) && l == up) {
            block = l.mid(5).trimmed();
        } else if (up.startsWith(QLatin1String("_CHEMICAL_FORMULA_SUM")) && !l.contains(u'?')) {
            const qsizetype q = l.indexOf(u'\'');
            const QString f = q < 0 ? AfterBlank(l) : l.mid(q).trimmed();
            if (f.size() > 1) expected = FormulaAtoms(f);
        }
    }
    QString name;
    if (depnum.size() >= 8) name = depnum;
    else if (!csdCode.isEmpty()) name = csdCode;
    else if (!csdCif.isEmpty()) name = csdCif;
    else if (!dbCode.isEmpty()) name = dbCode;
    else if (!block.isEmpty()) name = block;
    else if (!systematic.isEmpty() && (common.isEmpty() || systematic.size() < common.size())) name = systematic;
    else if (!common.isEmpty()) name = common;
    else name = fallback;
    if (name.contains(QLatin1String("CHEMICAL"), Qt::CaseInsensitive)) name = fallback;
    while (name.endsWith(u',') || name.endsWith(u'.')) name.chop(1);
    return SafeFileName(fallback, name);
}

// The atom loop: the loop whose tags include the fractional x. Its rows run until the next loop,
// tag, data block, "#END" or the end of the file; a row may wrap over lines.
void CifAtoms(const QStringList& lines, Crystal& c)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().compare(QLatin1String("loop_"), Qt::CaseInsensitive) != 0) continue;
        QStringList tags;
        qsizetype j = i + 1;
        for (; j < lines.size() && lines[j].trimmed().startsWith(u'_'); ++j)
            tags << CifTokens(lines[j]).value(0).toLower();
        const qsizetype fx = tags.indexOf(QStringLiteral("_atom_site_fract_x"));
        if (fx < 0) continue;
        const qsizetype fy = tags.indexOf(QStringLiteral("_atom_site_fract_y"));
        const qsizetype fz = tags.indexOf(QStringLiteral("_atom_site_fract_z"));
        const qsizetype label = tags.indexOf(QStringLiteral("_atom_site_label"));
        const qsizetype type = tags.indexOf(QStringLiteral("_atom_site_type_symbol"));
        const qsizetype group = tags.indexOf(QStringLiteral("_atom_site_disorder_group"));
        if (fy < 0 || fz < 0 || (label < 0 && type < 0)) {
            c.error = QStringLiteral("The atom loop lacks its coordinate or label columns.");
            return;
        }
        QStringList values;
        for (; j < lines.size(); ++j) {
            const QString l = lines[j].trimmed();
            const QString low = l.toLower();
            if (low == QLatin1String("loop_") || l.startsWith(u'_') || low.startsWith(QLatin1String("data_")) ||
                low.startsWith(QLatin1String("#end")))
                break;
            if (l.startsWith(u'#')) continue;
            values << CifTokens(l);
        }
        if (values.size() % tags.size() != 0) {
            c.error = QStringLiteral("The atom loop ends inside a row.");
            return;
        }
        QString keptGroup;
        for (qsizetype r = 0; r + tags.size() <= values.size(); r += tags.size()) {
            if (group >= 0) {
                const QString g = values[r + group];
                if (g != QLatin1String(".") && g != QLatin1String("?")) {
                    if (keptGroup.isEmpty()) keptGroup = g;
                    if (g != keptGroup) continue;
                }
            }
            FracAtom a;
            // A site without coordinates ("?") is no atom.
            if (!CifNumber(values[r + fx], a.x) || !CifNumber(values[r + fy], a.y) || !CifNumber(values[r + fz], a.z))
                continue;
            a.sym = type >= 0 ? TypeSymbol(values[r + type]) : QString();
            if (a.sym.isEmpty() && label >= 0) a.sym = AtomSymbol(values[r + label], QStringLiteral(".cif"));
            if (a.sym.isEmpty()) {
                c.error = QStringLiteral("An atom has no element: ") + values.mid(r, tags.size()).join(u' ').left(60);
                return;
            }
            c.atoms.push_back(a);
        }
        return;
    }
}

Crystal ReadCif(const QStringList& lines, const QString& fallback)
{
    Crystal c;
    c.ext = QStringLiteral(".cif");
    for (const QString& l : lines) {
        const QString low = l.trimmed().toLower();
        if (low.startsWith(QLatin1String("_cell.")) || low.startsWith(QLatin1String("_atom_site."))) {
            c.error = QStringLiteral("mmCIF files are not read; save the structure as a small-molecule CIF.");
            return c;
        }
    }
    c.rText = QStringLiteral("+");
    for (const QString& l : lines) {
        const QString low = l.toLower();
        if (low.contains(QLatin1String("_r_factor_obs")) || low.contains(QLatin1String("_r_factor_gt"))) {
            c.rText = RText(CifTokens(l).value(1));
            break;
        }
    }
    c.name = CifName(lines, fallback, c.expected);
    static const char* const kCellTags[6] = {"_cell_length_a",    "_cell_length_b",   "_cell_length_c",
                                             "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
    bool lengths[3] = {false, false, false};
    for (const QString& l : lines) {
        const QStringList t = CifTokens(l);
        if (t.size() < 2) continue;
        const QString tag = t[0].toLower();
        for (int k = 0; k < 6; ++k) {
            double v = 0;
            if (tag != QLatin1String(kCellTags[k]) || !CifNumber(t[1], v)) continue;
            if (k >= 3 && v == 0) v = 90;
            c.cell[k] = v;
            if (k < 3) lengths[k] = true;
        }
    }
    if (!lengths[0] || !lengths[1] || !lengths[2]) {
        c.error = QStringLiteral("The file holds no unit cell.");
        return c;
    }
    CifAtoms(lines, c);
    return c;
}

// The six numbers of a cell line, or the value after the first blank of each of six lines.
bool CellValue(const QString& line, double& v) { return CifNumber(AfterBlank(line.trimmed()).section(u' ', 0, 0), v); }

// The error of a line (counted from 0) that should hold an atom and does not.
QString NotAnAtomLine(qsizetype index, const QString& line)
{
    return QStringLiteral("Line %1 is not an atom line: %2").arg(index + 1).arg(line.trimmed().left(60));
}

// A CMF or CSD atom line: the label, then the first three numbers.
bool AtomFromText(const QString& text, FracAtom& a)
{
    const QStringList t = Tokens(TidyCoordLine(text));
    if (t.size() < 4) return false;
    a.sym = AtomSymbol(t[0], QStringLiteral(".csd"));
    return !a.sym.isEmpty() && IsElementSymbol(a.sym) && CifNumber(t[1], a.x) && CifNumber(t[2], a.y) &&
           CifNumber(t[3], a.z);
}

Crystal ReadCmf(const QStringList& lines, const QString& fallback)
{
    Crystal c;
    c.ext = QStringLiteral(".cmf");
    c.rText = QStringLiteral("+");
    for (const QString& l : lines)
        if (l.toLower().contains(QLatin1String("_r_factor"))) {
            c.rText = RText(AfterBlank(l.trimmed()));
            break;
        }
    c.name = fallback;
    int lengths = 0, angles = 0;
    qsizetype i = 0;
    for (; i < lines.size(); ++i) {
        const QString up = lines[i].toUpper();
        if (up.contains(QLatin1String("DATABASE_CODE_CSD"))) {
            QString v = AfterBlank(lines[i].trimmed());
            v.remove(u'\'');
            v.remove(u'"');
            if (!v.trimmed().isEmpty()) c.name = SafeFileName(fallback, v.trimmed());
        } else if (up.contains(QLatin1String("CELL_LENGTH")) && lengths < 3) {
            if (CellValue(lines[i], c.cell[lengths])) ++lengths;
        } else if (up.contains(QLatin1String("CELL_ANGLE")) && angles < 3) {
            if (CellValue(lines[i], c.cell[3 + angles]) && c.cell[3 + angles] == 0) c.cell[3 + angles] = 90;
            ++angles;
        } else if (up.contains(QLatin1String("CCDC_ATOM_SITE_BASE"))) {
            break;
        }
    }
    if (lengths < 3 || i >= lines.size()) {
        c.error = QStringLiteral("The file holds no unit cell or no atom list.");
        return c;
    }
    for (++i; i < lines.size(); ++i) {
        const QStringList t = Tokens(lines[i]);
        double lead = 0;
        if (t.size() < 2 || !CifNumber(t[0], lead) || lead == 0) break;
        FracAtom a;
        // A cut or damaged line would leave a molecule short of an atom: the file is refused.
        if (!AtomFromText(t.mid(2).join(u' '), a)) {
            c.error = NotAnAtomLine(i, lines[i]);
            return c;
        }
        c.atoms.push_back(a);
    }
    return c;
}

Crystal ReadCsdText(const QStringList& lines, const QString& fallback)
{
    Crystal c;
    c.ext = QStringLiteral(".csd");
    c.rText = QStringLiteral("+");
    c.name = fallback;
    bool cell = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString l = lines[i].trimmed();
        const QString up = l.toUpper();
        if (up.contains(QLatin1String("REFERENCE CODE"))) {
            const QString code = l.mid(l.indexOf(u':') + 1).trimmed().left(8).trimmed();
            if (l.contains(u':') && !code.isEmpty()) c.name = SafeFileName(fallback, code);
        } else if (up.contains(QLatin1String("R-FACTOR")) && c.rText == QLatin1String("+")) {
            c.rText = RText(AfterBlank(l));
        } else if (up.contains(QLatin1String("CELL DIMENSIONS")) && !cell) {
            const QStringList t = Tokens(l.mid(l.indexOf(u':') + 1));
            cell = t.size() >= 6 && l.contains(u':');
            for (int k = 0; cell && k < 6; ++k) cell = CifNumber(t[k], c.cell[k]);
            for (int k = 3; k < 6; ++k)
                if (c.cell[k] == 0) c.cell[k] = 90;
        } else if (up.contains(QLatin1String("ATOMIC COORD.")) && cell) {
            FracAtom a;
            if (!AtomFromText(l.mid(up.indexOf(QLatin1String("ATOMIC COORD.")) + 13), a)) {
                c.error = NotAnAtomLine(i, l);
                return c;
            }
            c.atoms.push_back(a);
        }
    }
    if (!cell) c.error = QStringLiteral("The file holds no cell dimensions.");
    return c;
}

// Writes <folder><name>.xcc; keeps a copy of the input under the name it is known by from now on
// (<name>.cif, or .cix when the atom list is shorter than the formula) and names the new stem.
void WriteCrystal(const Crystal& c, const QString& input, const QString& folder, ConvertResult& result)
{
    if (!c.error.isEmpty()) {
        result.error = c.error;
        return;
    }
    if (c.atoms.empty()) {
        result.error = QStringLiteral("No atoms were found.");
        return;
    }
    const QString stem = folder + c.name;
    QStringList out;
    out << plat::WriteRecordText({c.cell[0], c.cell[1], c.cell[2], c.name + c.ext})
        << plat::WriteRecordText({c.cell[3], c.cell[4], c.cell[5], c.rText});
    for (const FracAtom& a : c.atoms) out << plat::WriteRecordText({a.x, a.y, a.z, a.sym});
    const QString xcc = WriteOutputLines(stem + QStringLiteral(".xcc"), out);
    if (!CheckOutFile(xcc)) {
        result.error = QStringLiteral("No atoms were found.");
        return;
    }
    result.outputs << xcc;
    const QString ext = c.expected > static_cast<int>(c.atoms.size()) ? QStringLiteral(".cix") : c.ext;
    const QString named = stem + ext;
    if (named.compare(input, Qt::CaseInsensitive) != 0) {
        if (!plat::PathExists(named)) plat::FileCopy(input, named);
        result.newNames << stem;
    }
}

void ConvertOneCrystal(const QString& input, const QString& outputStem, ConvertResult& result)
{
    const QStringList lines = PrepInputFile(input).lines;
    const PathParts p = SplitPathName(outputStem + QStringLiteral(".x"));
    const QString key = SplitPathName(input).ext.toLower();
    const Crystal c = key == QLatin1String("cmf")   ? ReadCmf(lines, p.stem)
                      : key == QLatin1String("csd") ? ReadCsdText(lines, p.stem)
                                                    : ReadCif(lines, p.stem);
    WriteCrystal(c, input, p.folder, result);
}

} // namespace

ConvertResult ReadCrystal(const ConvertRequest& request)
{
    ConvertResult result;
    const QString key = SplitPathName(request.input).ext.toLower();
    QStringList parts;
    const int count = key == QLatin1String("cif") || key == QLatin1String("cix")
                          ? SplitLibrary(request.input, QStringLiteral("cell_length_a"), QStringLiteral(".cif"), &parts)
                          : 1;
    if (count <= 1) {
        ConvertOneCrystal(request.input, request.outputStem, result);
        return result;
    }
    result.libCount = count;
    ConvertLibraryParts(request.input, request.outputStem, QStringLiteral("cif"), parts, ConvertOneCrystal, result);
    return result;
}

ConvertResult ReadXcc(const ConvertRequest& request)
{
    ConvertResult result;
    UnitCell cell;
    QString title, r;
    std::vector<FracAtom> atoms;
    {
        plat::OpenFile in(request.input, plat::OpenMode::Input);
        plat::Input(in.No(), cell.a, cell.b, cell.c, title);
        plat::Input(in.No(), cell.alpha, cell.beta, cell.gamma, r);
        while (!plat::Eof(in.No())) {
            FracAtom a;
            plat::Input(in.No(), a.x, a.y, a.z, a.sym);
            if (a.sym.trimmed().isEmpty() && plat::Eof(in.No())) break; // a final empty line
            atoms.push_back(a);
        }
    }
    QString why;
    if (!CellIsValid(cell, &why)) {
        result.error = why;
        return result;
    }
    StructureOutput out;
    for (const FracAtom& a : atoms) {
        double x = 0, y = 0, z = 0;
        FracToCart(cell, a.x, a.y, a.z, x, y, z);
        out.AddAtom(RoundDec(x, 6), RoundDec(y, 6), RoundDec(z, 6), a.sym.trimmed(), out.Atoms() + 1);
    }
    QStringList after;
    r = r.trimmed();
    if (!r.isEmpty() && r != QLatin1String("+") && r != QLatin1String("^"))
        after << plat::WriteRecordText({QStringLiteral("R_Factor = ") + r});
    QString xxs = request.outputStem + QStringLiteral(".xxs");
    if (out.Write(xxs, title.trimmed(), after) && CheckOutFile(xxs)) result.outputs << xxs;
    else result.error = QStringLiteral("No atoms were found.");
    return result;
}

ConvertResult ReadXcx(const ConvertRequest& request)
{
    ConvertResult result;
    const QStringList lines = PrepInputFile(request.input).lines;
    if (lines.size() < 2) {
        result.error = QStringLiteral("The file ends before its cell records.");
        return result;
    }
    // The text of the angle record is the scale factor, not an R factor: the output says none.
    const qsizetype comma = lines[1].lastIndexOf(u',');
    QString scaleText = comma < 0 ? QString() : lines[1].mid(comma + 1).trimmed();
    scaleText.remove(u'"');
    double scale = 0;
    if (lines[1].count(u',') < 3 || !ReadPlainNumber(scaleText, scale) || !(scale > 0)) {
        result.error = QStringLiteral("The second line holds no scale factor: ") + lines[1].left(60);
        return result;
    }
    QStringList out{lines[0].trimmed(), lines[1].left(comma + 1).trimmed() + QStringLiteral("\"+\"")};
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString l = lines[i].trimmed();
        if (l.contains(QLatin1String("END"), Qt::CaseInsensitive)) break;
        const QStringList t = Tokens(l);
        FracAtom a;
        a.sym = t.isEmpty() ? QString() : AtomSymbol(t[0], QStringLiteral(".xcx"));
        if (t.size() < 4 || !IsElementSymbol(a.sym) || !ReadPlainNumber(t[1], a.x) || !ReadPlainNumber(t[2], a.y) ||
            !ReadPlainNumber(t[3], a.z)) {
            result.error = NotAnAtomLine(i, l);
            return result;
        }
        CheckFiniteAtom(a.x * scale, a.y * scale, a.z * scale, static_cast<int>(out.size()) - 1);
        out << plat::WriteRecordText({a.x * scale, a.y * scale, a.z * scale, a.sym});
    }
    if (out.size() < 3) {
        result.error = QStringLiteral("No atoms were found.");
        return result;
    }
    const QString xcc = WriteOutputLines(request.outputStem + QStringLiteral(".xcc"), out);
    if (CheckOutFile(xcc)) result.outputs << xcc;
    else result.error = QStringLiteral("No atoms were found.");
    return result;
}

} // namespace qb::conv
