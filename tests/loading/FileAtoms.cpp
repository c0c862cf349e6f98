/*
 * Reads the atoms a structure file states and checks them against the structure now held in the qb
 * globals. The expected side runs from FixtureText's bytes through ColumnsOf, which picks a parser
 * by kind; the other side is copied from the globals afresh in each comparison, so a test must
 * load its structure before comparing. Both comparisons refuse an empty expected list, so a text
 * that parses to nothing fails instead of matching an empty table.
 */
#include "loading/FileAtoms.h"

#include "model/Globals.h"

#include <QFile>
#include <QList>

#include <cmath>
#include <functional>
#include <map>

namespace loadtest {

namespace {

// Empty lines are kept, because the parsers find header and atom lines by their index.
QList<QByteArray> LinesOf(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    return lines;
}

// Runs of blanks collapse first, so no empty fields arise between words. A blank line still gives
// one empty field, which the callers' size checks turn away.
QList<QByteArray> Fields(const QByteArray& line) { return line.simplified().split(' '); }

// "CL" and "cl" are chlorine: the symbol with its case as the atom table writes it.
QString Element(const QByteArray& text)
{
    const QString s = QString::fromLatin1(text.trimmed());
    return s.left(1).toUpper() + s.mid(1).toLower();
}

// Text that is not a number becomes 0 here without an error, so a misread column shows up only as
// a misplaced atom.
FileAtom Atom(const QByteArray& sym, const QByteArray& x, const QByteArray& y, const QByteArray& z)
{
    return {Element(sym), x.trimmed().toDouble(), y.trimmed().toDouble(), z.trimmed().toDouble()};
}

// The Alchemy types of the outside files: the element is not always the type's first letters.
const std::map<QByteArray, QByteArray> kAlchemyTypes = {{"C2", "C"}, {"C3", "C"}, {"CAR", "C"}, {"NPL3", "N"},
                                                          {"NAM", "N"}, {"N2", "N"}, {"N3", "N"}, {"O2", "O"},
                                                          {"O3", "O"}, {"H", "H"}};

double Distance(const FileAtom& a, const FileAtom& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// The loaded atoms in the files' frame: the modeller's z axis points the other way (its XYZ
// export writes -z).
std::vector<FileAtom> Loaded()
{
    std::vector<FileAtom> atoms;
    // The atom table counts from 1, so NumAtoms itself is a valid index.
    for (int i = 1; i <= qb::NumAtoms; ++i)
        atoms.push_back({qb::AtomSym(i).trimmed(), qb::AtomX(i), qb::AtomY(i), -qb::AtomZ(i)});
    return atoms;
}

QString Describe(const FileAtom& a) { return QStringLiteral("%1 (%2, %3, %4)").arg(a.sym).arg(a.x).arg(a.y).arg(a.z); }

} // namespace

QByteArray FixtureText(const char* folder, const char* file)
{
    QFile f(QStringLiteral(QELBRIX_SOURCE_DIR "/tests/loading/%1/%2").arg(QLatin1String(folder), QLatin1String(file)));
    // EXPECT_TRUE records the failure but does not stop; the caller then gets empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << folder << "/" << file;
    return f.readAll();
}

std::vector<FileAtom> ColumnsOf(const char* kind, const QByteArray& text)
{
    const QByteArray k(kind);
    const QList<QByteArray> lines = LinesOf(text);
    std::vector<FileAtom> atoms;
    if (k == "xyz") {
        const int n = lines.value(0).trimmed().toInt();
        // A file shorter than its count ends the loop early, and the comparison then sees too few
        // atoms.
        for (int i = 0; i < n && 2 + i < lines.size(); ++i) {
            const QList<QByteArray> f = Fields(lines[2 + i]);
            if (f.size() >= 4) atoms.push_back(Atom(f[0], f[1], f[2], f[3]));
        }
    } else if (k == "mol") {
        // Line 4 is the counts line; the atom block holds x, y, z in columns 1-30 and the symbol in
        // columns 32-34.
        const int n = lines.value(3).left(3).trimmed().toInt();
        // Only three characters are read for the count, since the next number may follow without a
        // blank: "120130" means 120 atoms.
        for (int i = 0; i < n && 4 + i < lines.size(); ++i) {
            const QByteArray& l = lines[4 + i];
            atoms.push_back(Atom(l.mid(31, 3), l.mid(0, 10), l.mid(10, 10), l.mid(20, 10)));
        }
    } else if (k == "mol2") {
        // Only the first molecule; the element is the atom type before its dot.
        bool inAtoms = false;
        for (const QByteArray& l : lines) {
            if (l.startsWith("@<TRIPOS>")) {
                // The next section header after the atoms ends the reading, which keeps later
                // molecules out.
                if (inAtoms) break;
                inAtoms = l.startsWith("@<TRIPOS>ATOM");
                continue;
            }
            const QList<QByteArray> f = Fields(l);
            // In "1 C1 0.1 0.2 0.3 C.ar" field 5 is "C.ar", which gives the element C.
            if (inAtoms && f.size() >= 6) atoms.push_back(Atom(f[5].split('.').front(), f[2], f[3], f[4]));
        }
    } else if (k == "pdb") {
        for (const QByteArray& l : lines) {
            if (l.startsWith("ENDMDL")) break;
            // The offsets count from 0: mid(30, 8) is columns 31-38, and the element is in columns
            // 77-78.
            if (l.startsWith("ATOM  ") || l.startsWith("HETATM"))
                atoms.push_back(Atom(l.mid(76, 2), l.mid(30, 8), l.mid(38, 8), l.mid(46, 8)));
        }
    } else if (k == "mop") {
        // A Cartesian input deck: keywords, title, comment; then "Sym x f y f z f".
        for (int i = 3; i < lines.size(); ++i) {
            const QList<QByteArray> f = Fields(lines[i]);
            // Each coordinate is followed by its flag, so x, y and z are fields 1, 3 and 5.
            if (f.size() >= 6) atoms.push_back(Atom(f[0], f[1], f[3], f[5]));
        }
    } else if (k == "alc") {
        const int n = Fields(lines.value(0)).value(0).toInt();
        for (int i = 1; i <= n && i < lines.size(); ++i) {
            const QList<QByteArray> f = Fields(lines[i]);
            const auto type = kAlchemyTypes.find(f.value(1));
            // An atom whose type is not in the table is left out, so a fixture with a new type
            // needs an entry there.
            if (f.size() >= 5 && type != kAlchemyTypes.end()) atoms.push_back(Atom(type->second, f[2], f[3], f[4]));
        }
    }
    return atoms;
}

::testing::AssertionResult LoadedAtomsAre(const std::vector<FileAtom>& expected, double tolerance)
{
    const std::vector<FileAtom> loaded = Loaded();
    if (loaded.size() != expected.size() || expected.empty())
        return ::testing::AssertionFailure() << loaded.size() << " atoms loaded, " << expected.size() << " expected";
    // The mean difference equals the difference of the two centres however the atoms are paired.
    // Loaded x of 5 and 6 against expected 1 and 0 gives (4 + 6) / 2 = 5.
    double shift[3] = {0, 0, 0};
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        shift[0] += (loaded[i].x - expected[i].x) / loaded.size();
        shift[1] += (loaded[i].y - expected[i].y) / loaded.size();
        shift[2] += (loaded[i].z - expected[i].z) / loaded.size();
    }
    std::vector<bool> used(loaded.size(), false);
    for (const FileAtom& e : expected) {
        const FileAtom moved{e.sym, e.x + shift[0], e.y + shift[1], e.z + shift[2]};
        // An index of loaded.size() means that no unused atom of this element has been found.
        std::size_t best = loaded.size();
        for (std::size_t j = 0; j < loaded.size(); ++j)
            if (!used[j] && loaded[j].sym == e.sym &&
                (best == loaded.size() || Distance(loaded[j], moved) < Distance(loaded[best], moved)))
                best = j;
        if (best == loaded.size() || Distance(loaded[best], moved) > tolerance)
            return ::testing::AssertionFailure()
                   << "no loaded atom at " << Describe(e).toStdString() << " (moved by " << shift[0] << ", " << shift[1]
                   << ", " << shift[2] << ")"
                   << (best == loaded.size() ? std::string()
                                             : "; nearest " + Describe(loaded[best]).toStdString());
        // A taken atom is never given back. With a tolerance below half the closest spacing of
        // like atoms, at most one is in reach, so the order of expected atoms does not matter.
        used[best] = true;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult LoadedDistancesAre(const std::vector<FileAtom>& expected, double tolerance)
{
    const std::vector<FileAtom> loaded = Loaded();
    if (loaded.size() != expected.size() || expected.empty())
        return ::testing::AssertionFailure() << loaded.size() << " atoms loaded, " << expected.size() << " expected";
    // Each expected atom is given a loaded atom of its element whose distances to the atoms given
    // so far are the expected ones; a dead end takes back the last choice.
    const std::size_t n = expected.size();
    // match[i] is the loaded index given to expected atom i; only entries below the current depth
    // are meaningful.
    std::vector<std::size_t> match(n, n);
    std::vector<bool> used(n, false);
    // Kept for the failure message. It stays below n when the search fails, because reaching n
    // means success.
    std::size_t deepest = 0;
    const std::function<bool(std::size_t)> place = [&](std::size_t i) {
        deepest = std::max(deepest, i);
        if (i == n) return true;
        for (std::size_t j = 0; j < n; ++j) {
            if (used[j] || loaded[j].sym != expected[i].sym) continue;
            bool fits = true;
            // The first atom has nothing to be measured against, so any atom of its element is
            // tried. Distances ignore reflection too, so a mirror image also matches.
            for (std::size_t k = 0; k < i && fits; ++k)
                fits = std::abs(Distance(loaded[j], loaded[match[k]]) - Distance(expected[i], expected[k])) <= tolerance;
            if (!fits) continue;
            used[j] = true;
            match[i] = j;
            if (place(i + 1)) return true;
            // match[i] needs no reset, as it is overwritten before a deeper call reads it.
            used[j] = false;
        }
        return false;
    };
    if (place(0)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no loaded atom keeps the distances of expected atom " << deepest + 1 << ", "
                                         << Describe(expected[deepest]).toStdString();
}

} // namespace loadtest
