// Files written by another chemistry toolkit, not by hand: each is handed to the real companion
// through Structure > Load, and the structure the modeller ends with must be the toolkit's own
// molecule - its atom count, its elements, bond lengths between the atoms the toolkit bonded, and
// every atom where the file's own columns put it.
#include "loading/FileAtoms.h"
#include "loading/LoadingWorld.h"

#include "analysis/Connectivity.h"
#include "model/Globals.h"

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
    // Where the expected atoms are read: the kind of columns, the file (the loaded one when empty),
    // and its first atom as read by hand from those columns.
    const char* kind;
    FileAtom first;
    const char* columnsFile = "";
    // A crystal file: the modeller orients its cell its own way, so distances are compared.
    bool crystal = false;
};

// The files keep 3 (PDB) to 5 decimals, so a length can move by about 1e-3 Angstrom.
constexpr double kLengthTolerance = 2e-3;
// Atoms against the very columns the companion read.
constexpr double kAtomTolerance = 1e-4;
// Distances against another program's Cartesian file of 4 decimals: each coordinate of it is off by
// up to 5e-5, so a distance by up to 1.7e-4.
constexpr double kCrystalDistanceTolerance = 2e-4;

class OutsideFixturesTest : public LoadingWorld, public ::testing::WithParamInterface<OutsideCase> {
protected:
    static QByteArray Fixture(const char* file) { return FixtureText("outside", file); }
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

    const std::vector<FileAtom> atoms = ColumnsOf(c.kind, *c.columnsFile ? Fixture(c.columnsFile) : text);
    ASSERT_EQ(static_cast<int>(atoms.size()), c.atoms);
    EXPECT_EQ(atoms[0].sym, c.first.sym);
    EXPECT_DOUBLE_EQ(atoms[0].x, c.first.x);
    EXPECT_DOUBLE_EQ(atoms[0].y, c.first.y);
    EXPECT_DOUBLE_EQ(atoms[0].z, c.first.z);
    if (c.crystal) EXPECT_TRUE(LoadedDistancesAre(atoms, kCrystalDistanceTolerance));
    else EXPECT_TRUE(LoadedAtomsAre(atoms, kAtomTolerance));
}

// Counts and lengths printed by make_fixtures.py from the toolkit's own conformers (RDKit,
// MMFF-tidied).
const std::vector<ToolkitBond> kEthanolBonds = {{"C", "C", 1.5146}, {"C", "O", 1.4202}, {"C", "H", 1.0936}, {"C", "H", 1.0949}};
const std::vector<ToolkitBond> kPyridine = {{"C", "C", 1.3910}, {"C", "C", 1.3858}, {"C", "N", 1.3509}};
const std::vector<ToolkitBond> kBenzoicAcid = {{"O", "C", 1.3450}, {"C", "O", 1.2172}, {"C", "C", 1.4828}, {"C", "C", 1.4006}};
const std::vector<ToolkitBond> kTritriacontane = {{"C", "C", 1.5218}, {"C", "C", 1.5331}};
const std::vector<ToolkitBond> kGlyAla = {{"N", "C", 1.4792}, {"C", "C", 1.5343}, {"C", "O", 1.2271}, {"N", "C", 1.4578}};
// First atoms, read by hand from the files' columns (all formats of a molecule hold the same).
const FileAtom kCaffeineFirst{"C", 3.1858, -0.8592, -0.4686};
const FileAtom kPyridineFirst{"C", 0.0532, 1.1822, -0.0342};
const FileAtom kGlyAlaFirst{"N", 2.738, 0.141, 0.743};
const std::vector<ToolkitBond> kCaffeine = {{"C", "N", 1.4408}, {"N", "C", 1.3699}, {"C", "N", 1.3184}, {"N", "C", 1.3622}};

INSTANTIATE_TEST_SUITE_P(
    Toolkit, OutsideFixturesTest,
    ::testing::Values(OutsideCase{"xyzEthanol", "ethanol.xyz", 9, 8, "C2 H6 O1", kEthanolBonds, "xyz", {"C", -0.8526, 0.2727, 0.128}},
                      OutsideCase{"xyzCaffeine", "caffeine.xyz", 24, 25, "C8 H10 N4 O2", kCaffeine, "xyz", kCaffeineFirst},
                      OutsideCase{"molBenzoicAcid", "benzoic_acid.mol", 15, 15, "C7 H6 O2", kBenzoicAcid, "mol",
                                  {"O", -2.3522, 1.5663, 0.5582}},
                      OutsideCase{"molCaffeine", "caffeine.mol", 24, 25, "C8 H10 N4 O2", kCaffeine, "mol", kCaffeineFirst},
                      // 101 atoms and 100 bonds: the counts run together ("101100").
                      OutsideCase{"molFusedCounts", "tritriacontane.mol", 101, 100, "C33 H68", kTritriacontane, "mol",
                                  {"C", 6.0995, 2.6893, -5.681}},
                      // A library of four records: the first is loaded.
                      OutsideCase{"sdfOfFourRecords", "four.sdf", 9, 8, "C2 H6 O1", kEthanolBonds, "mol", {"C", -0.8526, 0.2727, 0.128}},
                      OutsideCase{"mol2Pyridine", "pyridine.mol2", 11, 11, "C5 H5 N1", kPyridine, "mol2", kPyridineFirst},
                      OutsideCase{"mol2Caffeine", "caffeine.mol2", 24, 25, "C8 H10 N4 O2", kCaffeine, "mol2", kCaffeineFirst},
                      OutsideCase{"pdbBenzoicAcid", "benzoic_acid.pdb", 15, 15, "C7 H6 O2", kBenzoicAcid, "pdb",
                                  {"O", -2.352, 1.566, 0.558}},
                      OutsideCase{"pdbCaffeine", "caffeine.pdb", 24, 25, "C8 H10 N4 O2", kCaffeine, "pdb", {"C", 3.186, -0.859, -0.469}},
                      OutsideCase{"mopacPyridine", "pyridine.mop", 11, 11, "C5 H5 N1", kPyridine, "mop", kPyridineFirst},
                      OutsideCase{"mopacCaffeine", "caffeine.mop", 24, 25, "C8 H10 N4 O2", kCaffeine, "mop", kCaffeineFirst},
                      OutsideCase{"alchemyCaffeine", "caffeine.alc", 24, 25, "C8 H10 N4 O2", kCaffeine, "alc", kCaffeineFirst},
                      // A dipeptide with residue and atom names ("CA", "CB", "OXT"): the PDB file as
                      // RDKit writes it, the Tripos file as Open Babel writes it from that one.
                      OutsideCase{"pdbDipeptide", "glyala.pdb", 20, 19, "C5 H10 N2 O3", kGlyAla, "pdb", kGlyAlaFirst},
                      OutsideCase{"mol2Dipeptide", "glyala.mol2", 20, 19, "C5 H10 N2 O3", kGlyAla, "mol2", kGlyAlaFirst},
                      // Fractional atoms in a monoclinic cell, against the Cartesian atoms the
                      // toolkit itself makes of the same file.
                      OutsideCase{"cifCaffeine", "caffeine.cif", 24, 25, "C8 H10 N4 O2", kCaffeine, "mol2",
                                  {"C", 9.1438, 7.1408, 5.4403}, "caffeine_cif.mol2", true},
                      // The same in a triclinic cell, where no two axes are at right angles.
                      OutsideCase{"cifTriclinicCaffeine", "caffeine_triclinic.cif", 24, 25, "C8 H10 N4 O2", kCaffeine,
                                  "mol2", {"C", 7.5922, 7.8068, 5.4344},
                                  "caffeine_triclinic_cif.mol2", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
