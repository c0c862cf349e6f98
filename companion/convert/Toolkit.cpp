/*
 * Supplies the steps the format readers share, from raw bytes to checked output files.
 * PrepInputFile reads an input once and gives both its raw and its cleaned lines; the readers then
 * cut these into tokens, numbers and element symbols. After writing, CheckOutFile decides whether
 * the output may stay. A file with several structures goes through SplitLibrary first, and
 * ConvertLibraryParts then converts a list of such parts one by one. Apart from the read position
 * inside LineSource, the functions keep no state between calls.
 */
#include "companion/convert/Toolkit.h"

#include "companion/convert/Output.h"
#include "model/ConversionFiles.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace qb::conv {

namespace {

// The position is the atomic number less one, so the order must not change: ElementByNumber(6)
// reads index 5, "C".
constexpr std::array<const char*, 118> kElements = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",  "Cl", "Ar",
    "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr",
    "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe",
    "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf",
    "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr", "Rf", "Db", "Sg", "Bh", "Hs",
    "Mt", "Ds", "Rg", "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og"};

// Replaces every occurrence, again and again, until none is left (a single pass over " 0 0 "
// would leave every second zero).
void ReplaceAll(QString& s, const QString& from, const QString& to)
{
    while (s.contains(from)) s.replace(from, to);
}

// Tested by code point rather than with isLetter, so accented letters, which lie above 122, do not
// count as part of a label.
bool IsLabelLetter(QChar c) { return c.unicode() >= 65 && c.unicode() <= 122; }

// An empty view passes, which TidyCoordLine needs so that a number ending in its point, such as
// "1.", is padded too.
bool IsDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The text of one cleaned line: "=END" made "END", the italic marks removed.
QString FinishLine(QString s)
{
    ReplaceAll(s, QStringLiteral("=END"), QStringLiteral("END"));
    s.remove(QStringLiteral("<i>"));
    s.remove(QStringLiteral("</i>"));
    return s;
}

// Lines of the bytes, split at CR LF, LF and a lone CR; a final line end adds no line.
std::vector<QByteArray> SplitRawLines(const QByteArray& data)
{
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back(data.mid(start, i - start));
        // Steps over the LF of a CR LF pair; otherwise the pair would count as two line ends and
        // add an empty line.
        if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < data.size()) lines.push_back(data.mid(start));
    return lines;
}

// Whether the text needs the full cleaning: a control character other than a CR LF pair (a tab, a
// lone LF or CR), or an empty line between two others.
bool NeedsCleaning(const QByteArray& data)
{
    for (qsizetype i = 0; i < data.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c >= 32) continue;
        if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') {
            // Two CR LF pairs in a row mean an empty line, which is enough to ask for the full
            // cleaning.
            if (i + 3 < data.size() && data[i + 2] == '\r' && data[i + 3] == '\n') return true;
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

} // namespace

QString ElementByNumber(int number)
{
    if (number < 1 || number > static_cast<int>(kElements.size())) return {};
    return QString::fromLatin1(kElements[static_cast<std::size_t>(number - 1)]);
}

// The comparison is case-sensitive, so "Cl" passes and "CL" does not; callers must set the case
// first. "D" is accepted for deuterium although the table has no entry for it, so ElementByNumber
// never returns it.
bool IsElementSymbol(const QString& symbol)
{
    if (symbol == QLatin1String("D")) return true;
    for (const char* e : kElements)
        if (symbol == QLatin1String(e)) return true;
    return false;
}

// Copies the token into a plain string while checking its form, so strtod never sees "inf", "nan"
// or hexadecimal text. The whole token must be used up: "1.5A" fails. A Fortran exponent is
// rewritten with "e", so "1.5D3" gives 1500. The value may be used only when the result is true,
// since an overflow such as "1e999" stores infinity before returning false.
bool ReadPlainNumber(QStringView t, double& value)
{
    std::string s;
    s.reserve(static_cast<std::size_t>(t.size()));
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) s += char(t[i++].unicode());
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            s += char(c.unicode());
        } else if (c == u'.' && !point) {
            point = true;
            s += '.';
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        s += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) s += char(t[i++].unicode());
        bool expDigits = false;
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
            s += char(t[i].unicode());
            expDigits = true;
        }
        if (!expDigits) return false;
    }
    if (i != t.size()) return false;
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    return std::isfinite(value);
}

QStringList Tokens(const QString& line)
{
    QString s = line;
    s.replace(u'\t', u' ');
    return s.split(u' ', Qt::SkipEmptyParts);
}

// Tries two letters before one: "CL1" gives "Cl", while "CB" gives "C" because "Cb" is no element.
// The result is empty when the text does not start with a letter or when neither reading is an
// element, so callers can take empty as failure.
QString LeadingElement(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !t[0].isLetter()) return {};
    const QString one = t.left(1).toUpper();
    if (t.size() > 1 && t[1].isLetter()) {
        const QString pair = one + t[1].toLower();
        if (IsElementSymbol(pair)) return pair;
    }
    return IsElementSymbol(one) ? one : QString();
}

// Rewrites a coordinate line so that each number carries a decimal point and stands as a token of
// its own. The steps depend on their order: zeros are spelled out before short decimals are
// padded, and bracketed uncertainties go last. Lines holding "UNK" come back unchanged.
QString TidyCoordLine(const QString& line)
{
    if (line.contains(QLatin1String("UNK"))) return line;
    // The added blanks let a zero in the last field match the patterns below, which need a blank
    // on both sides.
    QString s = line + QStringLiteral("  ");
    s.replace(QLatin1Char('\t'), QStringLiteral("   "));
    // Joins a detached uncertainty to its number, so "1.23 (4)" is handled like "1.23(4)" further
    // down.
    s.replace(QStringLiteral(" ("), QStringLiteral("("));
    s.replace(QStringLiteral(" . "), QStringLiteral(" "));
    s.replace(QLatin1Char('?'), QLatin1Char(' '));
    const QString zero = QStringLiteral("  0.0000  ");
    ReplaceAll(s, QStringLiteral(" 0 "), zero);
    ReplaceAll(s, QStringLiteral(" .0 "), zero);
    ReplaceAll(s, QStringLiteral(" 0.0 "), zero);

    // Short decimals get four more digits, so that "0.5" reads as a coordinate token "0.50000".
    for (qsizetype dot = s.indexOf(u'.'); dot >= 0; dot = s.indexOf(u'.', dot + 1)) {
        qsizetype end = s.indexOf(u' ', dot);
        if (end < 0) end = s.size();
        // The length includes the point, so up to three decimals are padded: "0.5" has length 2
        // and becomes "0.50000", while "0.1234" has length 5 and stays as it is.
        const qsizetype len = end - dot;
        // Only digits follow the point: an exponent ("1.5e3") is a number of its own.
        if (len >= 1 && len <= 4 && IsDigits(QStringView(s).mid(dot + 1, len - 1)))
            s.insert(end, QStringLiteral("0000"));
    }

    // Standard uncertainties: "1.23(4)" is 1.23 followed by zeros.
    for (;;) {
        const qsizetype open = s.indexOf(u'(');
        if (open < 0) break;
        const qsizetype close = s.indexOf(u')', open);
        if (close < 0) break;
        // Without a point earlier in the line the bracket becomes blanks, because adding zeros to
        // a whole number would change its value: "12(3)" must not turn into 12000.
        const bool dotted = s.left(open).contains(u'.');
        s.replace(open, close - open + 1, dotted ? QStringLiteral("000 ") : QStringLiteral("   "));
    }
    return s.trimmed();
}

// Past the end the result is an empty string, just as for a blank line, so callers must use AtEnd
// to tell the two apart.
QString LineSource::Next()
{
    if (AtEnd()) return {};
    return lines_[next_++].trimmed();
}

// Finds coordinates by their decimal points, so labels and whole numbers between them are passed
// over: "C1 4 0.5 0.25 1.0" gives 0.5, 0.25 and 1.0. When a line runs out of points, the next
// lines of the source are read, which moves its position. False means that the source ended first,
// and some of the values may already be set.
bool ParseXYZ(LineSource& src, QString& line, double& x, double& y, double& z, const QString& inExt)
{
    x = y = z = 0;
    if (inExt == QLatin1String(".XCX")) {
        const QStringList t = line.split(u' ', Qt::SkipEmptyParts);
        double* out[3] = {&x, &y, &z};
        // In this format the coordinates are the three tokens after the first, with or without a
        // point; a missing one counts as zero.
        for (int k = 0; k < 3; ++k) *out[k] = k + 1 < t.size() ? plat::Val(t[k + 1]) : 0.0;
        return true;
    }
    QString rest = line;
    double* out[3] = {&x, &y, &z};
    for (int k = 0; k < 3; ++k) {
        qsizetype dot = rest.indexOf(u'.');
        while (dot < 0) {
            if (src.AtEnd()) return false;
            rest = src.Next();
            // Hands the line that holds the first coordinate back to the caller; continuation
            // lines for y and z leave it alone.
            if (k == 0) line = rest;
            dot = rest.indexOf(u'.');
        }
        const qsizetype start = rest.lastIndexOf(u' ', dot) + 1;
        rest = rest.mid(start).trimmed();
        const qsizetype blank = rest.indexOf(u' ');
        const QString token = blank < 0 ? rest : rest.left(blank);
        rest = blank < 0 ? QString() : rest.mid(blank);
        *out[k] = plat::Val(token);
    }
    return true;
}

// Skips leading digits and signs, then decides between one letter and two. A single letter comes
// back without a check against the elements, which is why ReadM3d and ReadSchakal test the result
// with IsElementSymbol.
QString AtomSymbol(const QString& label, const QString& inExt)
{
    const QString l = label.trimmed();
    qsizetype i = 0;
    while (i < l.size() && !IsLabelLetter(l[i])) ++i;
    if (i >= l.size()) return {};
    QString symbol = l[i].toUpper();
    if (i + 1 >= l.size() || !IsLabelLetter(l[i + 1])) return symbol;
    const QChar second = l[i + 1];
    const QString ext = inExt.toUpper();
    const bool protein = ext == QLatin1String(".ENT") || ext == QLatin1String(".PDB") ||
                         ext == QLatin1String(".CSD") || ext == QLatin1String(".CIF");
    // In these formats a capital second letter from A to H marks the atom's position, not an
    // element: "CA" is carbon there, but "Ca" in mixed case goes on to the pair test.
    if (protein && (symbol == u'C' || symbol == u'H' || symbol == u'O') && second >= u'A' && second <= u'H')
        return symbol;
    const QString pair = symbol + second.toLower();
    if (QLatin1String(kElemList).contains(pair)) return pair;
    return symbol;
}

// The folder keeps its closing separator and the extension loses its point, so "a/b.tar.gz" gives
// "a/", "b.tar" and "gz". Without a separator, lastIndexOf returns -1 and the folder is empty.
PathParts SplitPathName(const QString& path)
{
    PathParts p;
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    p.folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    p.stem = dot < 0 ? name : name.left(dot);
    p.ext = dot < 0 ? QString() : name.mid(dot + 1);
    return p;
}

QString StemPath(const QString& path)
{
    const PathParts p = SplitPathName(path);
    return p.folder + p.stem;
}

// Blanks, points and commas become underscores, and characters not allowed in file names are
// dropped: "a.b c" gives "a_b_c". The alternative steps in when the name is empty, longer than 40
// characters, or reads as a number while the alternative does not. It is only trimmed, so it must
// already be usable as a file name.
QString SafeFileName(const QString& alternative, const QString& name)
{
    QString n;
    for (QChar c : name.trimmed()) {
        if (c == u' ' || c == u'.' || c == u',') n += u'_';
        else if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c)) continue;
        else n += c;
    }
    const QString alt = alternative.trimmed();
    if (plat::Val(n) != 0 && plat::Val(alt) == 0) n = alt;
    if (n.isEmpty() || n.size() > 40) n = alt;
    return n.trimmed();
}

// Adds up the counts of blank-separated terms, with quotes treated as blanks: "C6 H12 O6" gives 6
// + 12 + 6 = 24. A two-character term without a digit from 1 to 9, such as "Cl", counts as one
// atom.
int FormulaAtoms(const QString& formula)
{
    QString f = formula;
    f.replace(u'\'', u' ');
    double total = 0;
    for (const QString& t : f.trimmed().split(u' ', Qt::SkipEmptyParts)) {
        if (t.size() == 1) {
            total += 1;
        } else if (t.size() == 2) {
            total += (t[1] >= u'1' && t[1] <= u'9') ? t[1].unicode() - '0' : 1;
        } else {
            for (qsizetype i = 0; i < std::min<qsizetype>(5, t.size()); ++i) {
                if (t[i] >= u'1' && t[i] <= u'9') {
                    total += plat::Val(t.mid(i));
                    break;
                }
            }
        }
        // Rounding after each term keeps the running total whole, so a fractional count does not
        // carry over into the next term.
        total = plat::RoundHalfEven(total);
    }
    // A count no formula can hold (a damaged file's digits) stays within the integer's range.
    constexpr double kMost = std::numeric_limits<int>::max();
    return total >= kMost ? std::numeric_limits<int>::max() : static_cast<int>(total);
}

// Halves go to the even digit: 0.125 to two places is 12.5 scaled, then 12, so 0.12. Values that
// reach the 32-bit integer limit once scaled come back unrounded.
double RoundDec(double x, int places)
{
    if (x == 0) return x;
    const double scale = std::pow(10.0, places);
    const double y = x * scale;
    if (std::fabs(y) >= 2147483647.0) return x;
    return plat::RoundHalfEven(y) / scale;
}

// Empty lines are dropped and a line may be cut in several, so positions here differ from those in
// the raw text. For each line kept, origin holds the zero-based index of the raw line it came
// from.
QStringList CleanLines(const QByteArray& bytes, std::vector<int>* origin)
{
    // Decided once for the whole file: a single tab anywhere sends every line through the
    // byte-by-byte pass.
    const bool full = NeedsCleaning(bytes);
    const std::vector<QByteArray> raw = SplitRawLines(bytes);
    QStringList out;
    if (origin) origin->clear();
    auto add = [&](const QByteArray& piece, int index) {
        const QString s = FinishLine(QString::fromLatin1(piece));
        if (s.isEmpty()) return;
        out << s;
        if (origin) origin->push_back(index);
    };
    for (int i = 0; i < static_cast<int>(raw.size()); ++i) {
        const QByteArray& line = raw[static_cast<std::size_t>(i)];
        if (!full) {
            add(line, i);
            continue;
        }
        QByteArray piece;
        for (char ch : line) {
            const unsigned char c = static_cast<unsigned char>(ch);
            if (c == '\t') piece += ' ';
            else if (c >= 127) continue;
            else if (c < 32) {
                // A control character other than a tab ends the current piece, and the pieces on
                // both sides keep the same origin index.
                add(piece, i);
                piece.clear();
            } else {
                piece += ch;
            }
        }
        add(piece, i);
    }
    return out;
}

void CleanTextFile(const QString& source, const QString& target)
{
    plat::WriteAllLines(target, CleanLines(plat::ReadAllBytes(source)));
}

// Both views come from the same bytes and the same splitting, so origin can index raw. The raw
// lines keep their blank lines, which ReadMopacDeck needs to find the end of the geometry.
PreparedInput PrepInputFile(const QString& path)
{
    const QByteArray bytes = plat::ReadAllBytes(path);
    PreparedInput in;
    for (const QByteArray& l : SplitRawLines(bytes)) in.raw << QString::fromLatin1(l);
    in.lines = CleanLines(bytes, &in.origin);
    return in;
}

// Deletes a file without an atom record, so a conversion that found nothing leaves no output
// behind.
bool CheckOutFile(const QString& path)
{
    if (!plat::FileExists(path)) return false;
    if (HoldsAtomRecord(path)) return true;
    plat::Kill(path);
    return false;
}

// Counts the marker lines first, then writes one numbered file per structure beside the input.
// With a count of one or less nothing is written and the parts list stays empty, so the caller has
// to convert the input itself.
int SplitLibrary(const QString& path, const QString& marker, const QString& ext, QStringList* parts,
                 const std::function<void(const QString&)>& status)
{
    const QString mark = marker.toUpper();
    const bool pdb = ext.compare(QLatin1String(".pdb"), Qt::CaseInsensitive) == 0;
    const bool cif = ext.compare(QLatin1String(".cif"), Qt::CaseInsensitive) == 0;
    const QStringList lines = plat::ReadAllLines(path);
    int count = 0;
    for (const QString& l : lines) {
        const QString up = plat::UCase(l.trimmed());
        if (pdb ? up.startsWith(mark) : up.contains(mark)) ++count;
    }
    if (pdb && count == 0) count = 1;
    if (parts) parts->clear();
    if (count <= 1) return count;

    if (status) status(QStringLiteral("Separating Library into") + plat::Str(count) + QStringLiteral(" Files."));
    const QString stem = StemPath(path);
    const QString endMark = pdb ? QStringLiteral("END") : QStringLiteral("#END");
    int part = 0;
    QStringList text;
    bool atomSite = false, markerSeen = false, dataSeen = false;
    auto close = [&](bool endingLineHasMark) {
        // Empty text is ignored, so calling this again after a part has just been closed writes no
        // extra file.
        if (text.isEmpty() || part >= count) return;
        if (!endingLineHasMark) text << endMark;
        ++part;
        const QString name = stem + QStringLiteral("_") + QString::number(part) + ext;
        const QString written = WriteOutputLines(name, text);
        if (parts) *parts << written;
        text.clear();
        atomSite = markerSeen = dataSeen = false;
    };
    for (const QString& raw : lines) {
        if (part >= count) break;
        const QString l = raw.trimmed();
        const QString up = plat::UCase(l);
        if (pdb) {
            // A part ends at its own END record (not at "ENDMDL" or a remark that holds the
            // letters), or where the next structure's marker line opens the next part.
            if (up.startsWith(mark) && !text.isEmpty()) close(false);
            // A marker line is added after the close above and so opens the new part; an END line
            // is added before the close below and so stays in its own.
            text << l;
            if (up.left(6).trimmed() == QLatin1String("END")) close(true);
            continue;
        }
        if (cif) {
            const bool data = up.contains(QLatin1String("DATA_")) && !up.contains(QLatin1String("_DATA_"));
            if (up.contains(QLatin1String("######")) && atomSite) close(false);
            else if (data && dataSeen && markerSeen) close(false);
            // Set after the closes above, because close clears the flag and this line belongs to
            // the new part.
            if (data) dataSeen = true;
        }
        text << l;
        if (up.contains(mark)) markerSeen = true;
        if (cif) {
            if (up.contains(QLatin1String("_ATOM_SITE_"))) atomSite = true;
            if (up.contains(QLatin1String("#END"))) close(true);
            else if (atomSite && up.contains(QLatin1String("DATABASE_CODE_DEPNUM_CCDC_ARCHIVE")) &&
                     !up.contains(QLatin1String("'CCDC 0'")))
                close(false);
        }
    }
    // Writes the last structure when the file stops without an end mark.
    close(false);
    return count;
}

// Each part is converted under its own stem; outputStem names only the library copy. An RtError in
// one part is recorded with that part's name and the rest still run, so the result can hold
// outputs and an error together.
void ConvertLibraryParts(const QString& input, const QString& outputStem, const QString& kind, const QStringList& parts,
                         const std::function<void(const QString&, const QString&, ConvertResult&)>& convertOne,
                         ConvertResult& result)
{
    QStringList failed;
    for (const QString& part : parts) {
        ConvertResult one;
        try {
            convertOne(part, StemPath(part), one);
        } catch (const plat::RtError& e) {
            one.error = e.description();
        }
        result.outputs << one.outputs;
        result.newNames << one.newNames;
        if (!one.Ok()) failed << SplitPathName(part).stem + QStringLiteral(": ") + one.error;
    }
    const QString lib = outputStem + QStringLiteral("_") + kind + QStringLiteral(".lib");
    // An existing library copy is kept, not overwritten.
    if (!plat::PathExists(lib)) plat::FileCopy(input, lib);
    result.error = failed.join(u' ');
}

} // namespace qb::conv
