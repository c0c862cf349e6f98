// Files written by another chemistry toolkit, not by hand: each is handed to the real companion
// through Structure > Load, and the structure the modeller ends with must be the toolkit's own
// molecule - its atom count, its elements, and bond lengths between the atoms the toolkit bonded.
#include "loading/LoadingWorld.h"

#include "analysis/Connectivity.h"
#include "model/Globals.h"

#include <QFile>

#include <cmath>
#include <map>

using namespace loadtest;

namespace {

// A bond by its elements: the modeller orders its atom table its own way, so the bond is found
// among the bonded pairs of those elements by its length.
struct ToolkitBond {
    const char* a;
    const char* b;
    double length;  // Angstrom, as the toolkit measured it
};

struct OutsideCase {
    const char* name;
    const char* file;      // beside this test in outside/
    int atoms;
    int pairs;             // bonded pairs, as the toolkit bonds them
    const char* elements;  // element counts, symbols in alphabetical order
    std::vector<ToolkitBond> lengths;
};

// The files keep 3 (PDB) to 5 decimals, so a length can move by about 1e-3 Angstrom.
constexpr double kLengthTolerance = 2e-3;

class OutsideFixturesTest : public LoadingWorld, public ::testing::WithParamInterface<OutsideCase> {
protected:
    static QByteArray Fixture(const char* file)
    {
        QFile f(QStringLiteral(QELBRIX_SOURCE_DIR "/tests/loading/outside/") + QString::fromLatin1(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        return f.readAll();
    }
    static QString ElementCounts()
    {
        std::map<QString, int> counts;
        for (int i = 1; i <= qb::NumAtoms; ++i) ++counts[qb::AtomSym(i).trimmed()];
        QStringList parts;
        for (const auto& [sym, n] : counts) parts << sym + QString::number(n);
        return parts.join(u' ');
    }
    static double Distance(int a, int b)
    {
        return std::hypot(qb::AtomX(a) - qb::AtomX(b), qb::AtomY(a) - qb::AtomY(b), qb::AtomZ(a) - qb::AtomZ(b));
    }
    // Every bonded pair once, as the modeller's partner table holds it.
    static std::vector<std::pair<int, int>> BondedPairs()
    {
        std::vector<std::pair<int, int>> pairs;
        for (int i = 1; i <= qb::NumAtoms; ++i)
            for (int j = i + 1; j <= qb::NumAtoms; ++j)
                if (qb::LigandSlot(j, i) != 0) pairs.emplace_back(i, j);
        return pairs;
    }
    static bool HasBond(const std::vector<std::pair<int, int>>& pairs, const ToolkitBond& b)
    {
        for (const auto& [i, j] : pairs) {
            const QString si = qb::AtomSym(i).trimmed(), sj = qb::AtomSym(j).trimmed();
            const bool elements = (si == QLatin1String(b.a) && sj == QLatin1String(b.b)) ||
                                  (si == QLatin1String(b.b) && sj == QLatin1String(b.a));
            if (elements && std::abs(Distance(i, j) - b.length) <= kLengthTolerance) return true;
        }
        return false;
    }
};

TEST_P(OutsideFixturesTest, LoadsTheToolkitsMolecule)
{
    const OutsideCase& c = GetParam();
    const QByteArray text = Fixture(c.file);
    ASSERT_FALSE(text.isEmpty());
    const QString path = QStringLiteral("C:\\work\\") + QString::fromLatin1(c.file);
    WriteBytes(path, text);
    LoadByMenu(path);
    ASSERT_EQ(qb::NumAtoms, c.atoms) << Label1().toStdString();
    EXPECT_EQ(qb::NumMols, 1);
    EXPECT_EQ(ElementCounts(), QString::fromLatin1(c.elements));
    const auto pairs = BondedPairs();
    EXPECT_EQ(static_cast<int>(pairs.size()), c.pairs);
    for (const ToolkitBond& b : c.lengths)
        EXPECT_TRUE(HasBond(pairs, b)) << b.a << "-" << b.b << " " << b.length;
    EXPECT_EQ(ReadBytes(path), text); // the user's file as it was
}

// Counts and lengths printed by make_fixtures.py from the toolkit's own conformers (RDKit,
// MMFF-tidied).
const std::vector<ToolkitBond> kEthanol = {{"C", "C", 1.5146}, {"C", "O", 1.4202}, {"C", "H", 1.0936}, {"C", "H", 1.0949}};
const std::vector<ToolkitBond> kPyridine = {{"C", "C", 1.3910}, {"C", "C", 1.3858}, {"C", "N", 1.3509}};
const std::vector<ToolkitBond> kBenzoicAcid = {{"O", "C", 1.3450}, {"C", "O", 1.2172}, {"C", "C", 1.4828}, {"C", "C", 1.4006}};
const std::vector<ToolkitBond> kTritriacontane = {{"C", "C", 1.5218}, {"C", "C", 1.5331}};
const std::vector<ToolkitBond> kGlyAla = {{"N", "C", 1.4792}, {"C", "C", 1.5343}, {"C", "O", 1.2271}, {"N", "C", 1.4578}};
const std::vector<ToolkitBond> kCaffeine = {{"C", "N", 1.4408}, {"N", "C", 1.3699}, {"C", "N", 1.3184}, {"N", "C", 1.3622}};

INSTANTIATE_TEST_SUITE_P(
    Toolkit, OutsideFixturesTest,
    ::testing::Values(OutsideCase{"xyzEthanol", "ethanol.xyz", 9, 8, "C2 H6 O1", kEthanol},
                      OutsideCase{"xyzCaffeine", "caffeine.xyz", 24, 25, "C8 H10 N4 O2", kCaffeine},
                      OutsideCase{"molBenzoicAcid", "benzoic_acid.mol", 15, 15, "C7 H6 O2", kBenzoicAcid},
                      OutsideCase{"molCaffeine", "caffeine.mol", 24, 25, "C8 H10 N4 O2", kCaffeine},
                      // 101 atoms and 100 bonds: the counts run together ("101100").
                      OutsideCase{"molFusedCounts", "tritriacontane.mol", 101, 100, "C33 H68", kTritriacontane},
                      // A library of four records: the first is loaded.
                      OutsideCase{"sdfOfFourRecords", "four.sdf", 9, 8, "C2 H6 O1", kEthanol},
                      OutsideCase{"mol2Pyridine", "pyridine.mol2", 11, 11, "C5 H5 N1", kPyridine},
                      OutsideCase{"mol2Caffeine", "caffeine.mol2", 24, 25, "C8 H10 N4 O2", kCaffeine},
                      OutsideCase{"pdbBenzoicAcid", "benzoic_acid.pdb", 15, 15, "C7 H6 O2", kBenzoicAcid},
                      OutsideCase{"pdbCaffeine", "caffeine.pdb", 24, 25, "C8 H10 N4 O2", kCaffeine},
                      OutsideCase{"mopacPyridine", "pyridine.mop", 11, 11, "C5 H5 N1", kPyridine},
                      OutsideCase{"mopacCaffeine", "caffeine.mop", 24, 25, "C8 H10 N4 O2", kCaffeine},
                      // A dipeptide with residue and atom names ("CA", "CB", "OXT"): the PDB file as
                      // RDKit writes it, the Tripos file as Open Babel writes it from that one.
                      OutsideCase{"pdbDipeptide", "glyala.pdb", 20, 19, "C5 H10 N2 O3", kGlyAla},
                      OutsideCase{"mol2Dipeptide", "glyala.mol2", 20, 19, "C5 H10 N2 O3", kGlyAla},
                      // Fractional atoms in a monoclinic cell.
                      OutsideCase{"cifCaffeine", "caffeine.cif", 24, 25, "C8 H10 N4 O2", kCaffeine}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
