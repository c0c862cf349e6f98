// The simple text members: Tripos mol2, Alchemy, M3D, MOPAC and Schakal. Each finds its atoms by
// the landmarks of its format and reads the element from the field the format gives it (a type,
// a symbol column) before falling back on the label rule. A file that ends before its landmark or
// holds a damaged atom line gives an error and no output: never a hang, never a partial structure.
#include "companion/convert/TableReader.h"

#include "companion/convert/Toolkit.h"
#include "platform/RtError.h"

namespace qb::conv {

namespace {

QString BaseName(const ConvertRequest& request) { return SplitPathName(request.outputStem + QStringLiteral(".x")).stem; }

QString LineError(int index, const QString& line)
{
    return QStringLiteral("Line %1 is not an atom line: %2").arg(index + 1).arg(line.trimmed().left(60));
}

// x, y and z from three tokens, each a plain number.
bool ThreeNumbers(const QStringList& t, qsizetype first, double& x, double& y, double& z)
{
    return t.size() >= first + 3 && ReadPlainNumber(t[first], x) && ReadPlainNumber(t[first + 1], y) &&
           ReadPlainNumber(t[first + 2], z);
}

bool WholeNumber(const QString& t, long& value)
{
    bool ok = false;
    value = t.toLong(&ok);
    return ok;
}

// Tripos: the element is the atom type before its dot ("C.ar", "N.am", "Cl"); lone pairs and
// dummies are no atoms; the generic types (any atom, halogen, hetero atom, heavy atom) leave the
// element to the atom name.
enum class TriposKind { Atom, Skip, Bad };
TriposKind TriposElement(const QString& name, const QString& type, QString& symbol)
{
    const QString base = type.section(u'.', 0, 0).toLower();
    if (base == QLatin1String("lp") || base == QLatin1String("du")) return TriposKind::Skip;
    const bool generic = base == QLatin1String("any") || base == QLatin1String("hal") ||
                         base == QLatin1String("het") || base == QLatin1String("hev");
    const QString typed = base.left(1).toUpper() + base.mid(1);
    if (!generic && base.size() <= 2 && IsElementSymbol(typed)) symbol = typed;
    else symbol = LeadingElement(name);
    return symbol.isEmpty() ? TriposKind::Bad : TriposKind::Atom;
}

// Alchemy types whose letters would read as another element under the two-letter rule.
struct AlchemyType {
    const char* type;
    const char* symbol;
};
constexpr AlchemyType kAlchemyTypes[] = {{"CAR", "C"}, {"NAM", "N"}, {"NPL", "N"}, {"NAR", "N"},
                                         {"NTR", "N"}, {"SO", "S"},  {"SO2", "S"}, {"PAR", "P"}};

QString AlchemyElement(const QString& type)
{
    QString letters;
    for (QChar c : type) {
        if (!c.isLetter()) break;
        letters += c.toUpper();
    }
    for (const AlchemyType& a : kAlchemyTypes)
        if (letters == QLatin1String(a.type)) return QString::fromLatin1(a.symbol);
    if (letters.size() > 2) return LeadingElement(letters.left(1));
    return LeadingElement(letters);
}

// The element of a symbol field that may be an atomic number ("6") or a symbol with a label ("C1").
QString SymbolField(const QString& field)
{
    long number = 0;
    if (WholeNumber(field, number)) return ElementByNumber(static_cast<int>(number));
    return LeadingElement(field);
}

// A MOPAC atom line of an input deck: "Sym x f y f z f" (the flags are optimisation marks) or
// "Sym x y z"; an internal-coordinate line ("Sym r f a f d f na nb nc") is not Cartesian.
enum class DeckLine { Atom, Internal, Other };
DeckLine MopacDeckLine(const QStringList& t, QString& sym, double& x, double& y, double& z)
{
    if (t.isEmpty()) return DeckLine::Other;
    sym = SymbolField(t[0]);
    if (sym.isEmpty()) return DeckLine::Other;
    long na = 0, nb = 0, nc = 0;
    if (t.size() >= 10 && WholeNumber(t[7], na) && WholeNumber(t[8], nb) && WholeNumber(t[9], nc) &&
        (na != 0 || nb != 0 || nc != 0))
        return DeckLine::Internal;
    long f = 0;
    if (t.size() >= 7 && WholeNumber(t[2], f) && WholeNumber(t[4], f) && WholeNumber(t[6], f) &&
        ReadPlainNumber(t[1], x) && ReadPlainNumber(t[3], y) && ReadPlainNumber(t[5], z))
        return DeckLine::Atom;
    if (t.size() == 4 && ThreeNumbers(t, 1, x, y, z)) return DeckLine::Atom;
    return DeckLine::Other;
}

// A line of a listing's coordinate block: "n Sym x y z".
bool MopacListingLine(const QString& line, long& serial, QString& sym, double& x, double& y, double& z)
{
    const QStringList t = Tokens(line);
    if (t.size() < 5 || !WholeNumber(t[0], serial) || !ThreeNumbers(t, 2, x, y, z)) return false;
    sym = SymbolField(t[1]);
    return !sym.isEmpty();
}

ConvertResult ReadMopacListing(const ConvertRequest& request, const QStringList& raw, qsizetype landmark)
{
    ConvertResult result;
    StructureOutput out;
    long serial = 0;
    QString sym;
    double x = 0, y = 0, z = 0;
    qsizetype i = landmark + 1;
    // The column header and the blank lines around it, however many the cleaning left.
    while (i < raw.size() && !MopacListingLine(raw[i], serial, sym, x, y, z)) ++i;
    for (; i < raw.size() && MopacListingLine(raw[i], serial, sym, x, y, z); ++i) out.AddAtom(x, y, z, sym, serial);
    WriteStructure(out, request, BaseName(request), result);
    return result;
}

ConvertResult ReadMopacDeck(const ConvertRequest& request, const QStringList& raw)
{
    ConvertResult result;
    // Keywords, title and comment; a keyword line ending in "&" or "+" carries on to one more.
    qsizetype header = 3;
    for (qsizetype k = 0; k < raw.size() && k < header - 2; ++k) {
        const QString kw = raw[k].trimmed();
        if (kw.endsWith(u'&') || kw.endsWith(u'+')) ++header;
    }
    StructureOutput out;
    QString sym;
    double x = 0, y = 0, z = 0;
    for (qsizetype i = header; i < raw.size(); ++i) {
        const QStringList t = Tokens(raw[i]);
        if (t.isEmpty()) break; // the geometry ends at its blank line
        const DeckLine kind = MopacDeckLine(t, sym, x, y, z);
        if (kind == DeckLine::Internal) {
            result.error = QStringLiteral("Internal coordinates are not read; save the geometry as Cartesian coordinates.");
            return result;
        }
        if (kind != DeckLine::Atom) {
            result.error = LineError(static_cast<int>(i), raw[i]);
            return result;
        }
        out.AddAtom(x, y, z, sym, out.Atoms() + 1);
    }
    WriteStructure(out, request, BaseName(request), result);
    return result;
}

// Schakal items: each line is an item, and a comma opens a new item only where a keyword follows
// it; commas between the numbers of an atom item separate its fields.
QStringList SchakalItems(const QStringList& lines)
{
    QStringList items;
    for (const QString& line : lines) {
        bool first = true;
        for (const QString& piece : line.split(u',')) {
            const QString p = piece.trimmed();
            if (first || (!p.isEmpty() && p[0].isLetter())) items << p;
            else items.last() += u' ' + p;
            first = false;
        }
    }
    return items;
}

} // namespace

void WriteStructure(const StructureOutput& out, const ConvertRequest& request, const QString& title, ConvertResult& result)
{
    QString sxs = request.outputStem + QStringLiteral(".sxs");
    if (out.Write(sxs, title) && CheckOutFile(sxs)) result.outputs << sxs;
    else if (result.error.isEmpty()) result.error = QStringLiteral("No atom lines were found.");
}

ConvertResult TableReader::Convert(const ConvertRequest& request) const
{
    try {
        return read_(request);
    } catch (const plat::RtError& e) {
        ConvertResult result;
        result.error = e.description();
        return result;
    }
}

ConvertResult ReadTripos(const ConvertRequest& request)
{
    ConvertResult result;
    const QStringList raw = PrepInputFile(request.input).raw;
    qsizetype i = 0;
    QString title;
    while (i < raw.size() && !raw[i].contains(QLatin1String("@<TRIPOS>ATOM"))) {
        if (raw[i].contains(QLatin1String("@<TRIPOS>MOLECULE")) && i + 1 < raw.size()) title = raw[i + 1].trimmed();
        ++i;
    }
    if (i >= raw.size()) {
        result.error = QStringLiteral("The file holds no @<TRIPOS>ATOM section.");
        return result;
    }
    if (title.startsWith(QLatin1String("*****"))) title.clear();
    StructureOutput out;
    // Only the first molecule: its atom section ends at the next section.
    for (++i; i < raw.size() && !raw[i].contains(QLatin1String("@<TRIPOS>")); ++i) {
        const QStringList t = Tokens(raw[i]);
        if (t.isEmpty()) continue;
        long serial = 0;
        double x = 0, y = 0, z = 0;
        QString sym;
        if (t.size() < 6 || !WholeNumber(t[0], serial) || !ThreeNumbers(t, 2, x, y, z)) {
            result.error = LineError(static_cast<int>(i), raw[i]);
            return result;
        }
        const TriposKind kind = TriposElement(t[1], t[5], sym);
        if (kind == TriposKind::Skip) continue;
        if (kind == TriposKind::Bad) {
            result.error = QStringLiteral("Atom %1 has no element: %2 %3").arg(serial).arg(t[1], t[5]);
            return result;
        }
        out.AddAtom(x, y, z, sym, serial);
    }
    WriteStructure(out, request, title, result);
    return result;
}

ConvertResult ReadAlchemy(const ConvertRequest& request)
{
    ConvertResult result;
    const QStringList lines = PrepInputFile(request.input).lines;
    const QStringList head = lines.isEmpty() ? QStringList() : Tokens(lines[0]);
    long count = 0;
    if (head.isEmpty() || !WholeNumber(head[0], count) || count <= 0) {
        result.error = QStringLiteral("The first line holds no atom count.");
        return result;
    }
    if (lines.size() < count + 1) {
        result.error = QStringLiteral("The file ends after %1 of its %2 atoms.").arg(lines.size() - 1).arg(count);
        return result;
    }
    StructureOutput out;
    for (qsizetype i = 1; i <= count; ++i) {
        const QStringList t = Tokens(lines[i]);
        long serial = 0;
        double x = 0, y = 0, z = 0;
        const QString sym = t.size() >= 5 ? AlchemyElement(t[1]) : QString();
        if (sym.isEmpty() || !WholeNumber(t[0], serial) || !ThreeNumbers(t, 2, x, y, z)) {
            result.error = LineError(static_cast<int>(i), lines[i]);
            return result;
        }
        out.AddAtom(x, y, z, sym, serial);
    }
    WriteStructure(out, request, BaseName(request), result);
    return result;
}

ConvertResult ReadM3d(const ConvertRequest& request)
{
    ConvertResult result;
    const QStringList lines = PrepInputFile(request.input).lines;
    QString title;
    if (lines.size() > 1) {
        const QString l = lines[1].trimmed();
        const qsizetype blank = l.indexOf(u' ');
        if (blank >= 0) title = l.mid(blank + 1).trimmed();
    }
    StructureOutput out;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString line = TidyCoordLine(lines[i].trimmed());
        const QString lower = line.toLower();
        if (!line.contains(u'.') || lower.contains(QLatin1String("single")) || lower.contains(QLatin1String("double")) ||
            lower.contains(QLatin1String("triple")))
            break;
        // Serial, label, then the coordinates.
        const QStringList t = Tokens(line);
        long serial = 0;
        double x = 0, y = 0, z = 0;
        const QString sym = t.size() >= 5 ? AtomSymbol(t[1], QStringLiteral(".m3d")) : QString();
        if (sym.isEmpty() || !IsElementSymbol(sym) || !WholeNumber(t[0], serial) || !ThreeNumbers(t, 2, x, y, z)) {
            result.error = LineError(static_cast<int>(i), lines[i]);
            return result;
        }
        out.AddAtom(x, y, z, sym, serial);
    }
    WriteStructure(out, request, title, result);
    return result;
}

ConvertResult ReadMopac(const ConvertRequest& request)
{
    const QStringList raw = PrepInputFile(request.input).raw;
    // An output listing: its last coordinate block is the final geometry.
    qsizetype landmark = -1;
    for (qsizetype i = 0; i < raw.size(); ++i)
        if (raw[i].contains(QLatin1String("CARTESIAN COORDINATES"))) landmark = i;
    return landmark >= 0 ? ReadMopacListing(request, raw, landmark) : ReadMopacDeck(request, raw);
}

ConvertResult ReadSchakal(const ConvertRequest& request)
{
    ConvertResult result;
    const QStringList lines = PrepInputFile(request.input).lines;
    StructureOutput out;
    for (const QString& item : SchakalItems(lines)) {
        if (item.left(4).compare(QLatin1String("ATOM"), Qt::CaseInsensitive) != 0) continue;
        const QStringList t = Tokens(item.mid(4));
        double x = 0, y = 0, z = 0;
        const QString sym = t.isEmpty() ? QString() : AtomSymbol(t[0], QStringLiteral(".sch"));
        if (sym.isEmpty() || !IsElementSymbol(sym) || !ThreeNumbers(t, 1, x, y, z)) {
            result.error = QStringLiteral("Not an atom item: ") + item.left(60);
            return result;
        }
        out.AddAtom(x, y, z, sym, out.Atoms() + 1);
    }
    WriteStructure(out, request, BaseName(request), result);
    return result;
}

} // namespace qb::conv
