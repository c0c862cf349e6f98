// The crystal members read headless: CIF, CMF and CSD text files into crystal coordinate files,
// crystal coordinate files into Cartesian structures, scaled crystal files into crystal files.
#include "companion/ConverterTest.h"
#include "companion/convert/ConvertJob.h"
#include "platform/Paths.h"

#include <QFile>

#include <cmath>

using namespace qb::conv;

namespace {

// One conversion of C:\d\m.<ext> by a member into C:\d\m.<output>.
struct MemberOf {
    const char* ext;
    const char* member;
    const char* output;
};
constexpr MemberOf kMembers[] = {{"cif", "CSD", "xcc"}, {"cmf", "CSD", "xcc"}, {"csd", "CSD", "xcc"},
                                 {"xcc", "XCC", "xxs"}, {"xcx", "XCX", "xcc"}};

class CrystalReadersTest : public ConverterTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(CrystalReadersTest, WritesTheRecords)
{
    const ConvertCase& c = GetParam();
    // Every row reaches its check: an extension with no member here is a mistyped row.
    const MemberOf* member = nullptr;
    for (const MemberOf& m : kMembers)
        if (QByteArray(m.ext) == c.ext) member = &m;
    ASSERT_NE(member, nullptr) << "no crystal member reads \"" << c.ext << "\"";
    ExpectConversion(c.ext, member->member, c.text, c.records, member->output);
}

const QByteArray kCell = "_cell_length_a 7.5(1)\r\n_cell_length_b 8.25\r\n_cell_length_c 9.0\r\n"
                         "_cell_angle_alpha 90\r\n_cell_angle_beta 101.5(2)\r\n_cell_angle_gamma 90\r\n";
const QString kCellRecord = QStringLiteral("7.5,8.25,9,\"m.cif\"");

QStringList Xcc(const char* r, QStringList atoms)
{
    return QStringList{kCellRecord, "90,101.5,90,\"" + QString::fromLatin1(r) + "\""} + atoms;
}

INSTANTIATE_TEST_SUITE_P(
    Cif, CrystalReadersTest,
    ::testing::Values(
        ConvertCase{"loopBetweenLoops", "cif",
                    "data_m\r\n" + kCell + "_refine_ls_R_factor_gt 0.0345\r\nloop_\r\n_atom_site_label\r\n"
                    "_atom_site_type_symbol\r\n_atom_site_fract_x\r\n_atom_site_fract_y\r\n_atom_site_fract_z\r\n"
                    "Cl1 Cl 0.1234(5) 0.2 0.35\r\nC1 C 0.25 0.5 0.75\r\nloop_\r\n_geom_bond_atom_site_label_1\r\n",
                    Xcc("0.0345", {".1234,.2,.35,\"Cl\"", ".25,.5,.75,\"C\""})},
        // Cell tags out of order, the occupancy and U before the coordinates, the element from its
        // own column ("O2-" is O, an "HO1" label is hydrogen), no R factor, the loop last in the
        // file with a row wrapped over two lines.
        ConvertCase{"tagsInAnyOrderAndTheLoopLast", "cif",
                    "data_m\r\n_cell_angle_gamma 90\r\n_cell_length_c 9.0\r\n_cell_angle_alpha 90\r\n"
                    "_cell_length_a 7.5\r\n_cell_angle_beta 101.5\r\n_cell_length_b 8.25\r\nloop_\r\n"
                    "_atom_site_occupancy\r\n_atom_site_U_iso_or_equiv\r\n_atom_site_label\r\n_atom_site_fract_z\r\n"
                    "_atom_site_fract_x\r\n_atom_site_fract_y\r\n_atom_site_type_symbol\r\n"
                    "1 0.0234(3) O1 0.35 0.1234 0.2 O2-\r\n1 0.05 HO1 0.3 0.1\r\n 0.25 H\r\n",
                    Xcc("+", {".1234,.2,.35,\"O\"", ".1,.25,.3,\"H\""})},
        ConvertCase{"unknownRFactorAndAnisotropicLoop", "cif",
                    "data_m\r\n" + kCell + "_refine_ls_R_factor_gt ?\r\nloop_\r\n_atom_site_label\r\n"
                    "_atom_site_fract_x\r\n_atom_site_fract_y\r\n_atom_site_fract_z\r\nC1 0.25 0.5 0.75\r\n"
                    "loop_\r\n_atom_site_aniso_label\r\n_atom_site_aniso_U_11\r\nC1 0.03\r\n",
                    Xcc("+", {".25,.5,.75,\"C\""})},
        // Of disordered sites, the unmarked ones and the first group met.
        ConvertCase{"disorderGroups", "cif",
                    "data_m\r\n" + kCell + "loop_\r\n_atom_site_label\r\n_atom_site_type_symbol\r\n"
                    "_atom_site_fract_x\r\n_atom_site_fract_y\r\n_atom_site_fract_z\r\n_atom_site_disorder_group\r\n"
                    "C1 C 0.1 0.1 0.1 .\r\nC2A C 0.2 0.2 0.2 1\r\nC2B C 0.3 0.3 0.3 2\r\nC3 C 0.4 0.4 0.4 ?\r\n#END\r\n",
                    Xcc("+", {".1,.1,.1,\"C\"", ".2,.2,.2,\"C\"", ".4,.4,.4,\"C\""})},
        ConvertCase{"zeroAnglesAreRight", "cif",
                    "data_m\r\n_cell_length_a 10\r\n_cell_length_b 10\r\n_cell_length_c 10\r\n_cell_angle_alpha 0\r\n"
                    "_cell_angle_beta 0\r\n_cell_angle_gamma 0\r\nloop_\r\n_atom_site_label\r\n_atom_site_fract_x\r\n"
                    "_atom_site_fract_y\r\n_atom_site_fract_z\r\nN1 0.5 0.5 0.5\r\n",
                    {"10,10,10,\"m.cif\"", "90,90,90,\"+\"", ".5,.5,.5,\"N\""}},
        // A "#" that opens a token starts a comment to the end of its line, in a row or after a value.
        ConvertCase{"commentsAfterValues", "cif",
                    "data_m\r\n" + kCell + "_refine_ls_R_factor_gt 0.0345 # on 1234 reflections\r\nloop_\r\n"
                    "_atom_site_label # the name\r\n_atom_site_type_symbol\r\n_atom_site_fract_x\r\n"
                    "_atom_site_fract_y\r\n_atom_site_fract_z\r\n_atom_site_calc_flag\r\n"
                    "Cl1 Cl 0.1234(5) 0.2 0.35 . # the chlorine\r\nC1 C 0.25 0.5 0.75 calc #\r\n"
                    "O1 O 0.5 0.5 0.5 '#1'\r\n",
                    Xcc("0.0345", {".1234,.2,.35,\"Cl\"", ".25,.5,.75,\"C\"", ".5,.5,.5,\"O\""})},
        ConvertCase{"mmCif", "cif",
                    "data_1ABC\r\n_cell.length_a 10\r\nloop_\r\n_atom_site.group_PDB\r\n_atom_site.Cartn_x\r\n"
                    "ATOM 1.0\r\n",
                    {}},
        ConvertCase{"noCell", "cif",
                    "data_m\r\nloop_\r\n_atom_site_label\r\n_atom_site_fract_x\r\n_atom_site_fract_y\r\n"
                    "_atom_site_fract_z\r\nC1 0.25 0.5 0.75\r\n",
                    {}},
        ConvertCase{"truncatedRow", "cif",
                    "data_m\r\n" + kCell + "loop_\r\n_atom_site_label\r\n_atom_site_fract_x\r\n_atom_site_fract_y\r\n"
                    "_atom_site_fract_z\r\nC1 0.25 0.5 0.75\r\nC2 0.3\r\n",
                    {}},
        ConvertCase{"noAtomLoop", "cif", "data_m\r\n" + kCell, {}},
        ConvertCase{"cmf", "cmf",
                    "data_CSD_CIF/MIF\r\n_refine_ls_r_factor 0.052\r\n_cell_length_a 10\r\n_cell_length_b 11\r\n"
                    "_cell_length_c 12\r\n_cell_angle_alpha 90\r\n_cell_angle_beta 100\r\n_cell_angle_gamma 90\r\n"
                    "_ccdc_atom_site_base\r\n1 1 C1    0.12340  0.56780  0.90120\r\n2 1 O1    0.2  0.3  0.4\r\n"
                    "0 end\r\n",
                    {"10,11,12,\"m.cmf\"", "90,100,90,\"0.052\"", ".1234,.5678,.9012,\"C\"", ".2,.3,.4,\"O\""}},
        // An atom line cut short or damaged would leave the molecule an atom short: refused.
        ConvertCase{"cmfCutAtomLine", "cmf",
                    "_cell_length_a 10\r\n_cell_length_b 11\r\n_cell_length_c 12\r\n_ccdc_atom_site_base\r\n"
                    "1 1 C1    0.12340  0.56780  0.90120\r\n2 1 O1    0.2  0.3\r\n",
                    {}},
        ConvertCase{"cmfDamagedAtomLine", "cmf",
                    "_cell_length_a 10\r\n_cell_length_b 11\r\n_cell_length_c 12\r\n_ccdc_atom_site_base\r\n"
                    "1 1 C1    0.12340  x.56780  0.90120\r\n2 1 O1    0.2  0.3  0.4\r\n0 end\r\n",
                    {}},
        ConvertCase{"csdDamagedAtomLine", "csd",
                    "CELL DIMENSIONS: 10 11 12 90 100 90\r\nATOMIC COORD. C1    0.12340  0.56780  0.90120\r\n"
                    "ATOMIC COORD. O1    0.2  x.3  0.4\r\n",
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

class CrystalNamingTest : public ConverterTest {};

TEST_F(CrystalNamingTest, NamedAfterTheirContentWithTheInputKept)
{
    struct Case {
        const char* ext;
        QByteArray text;
        const char* stem;   // C:\d\<stem>: the output and the named copy of the input
        const char* copyExt;
        QStringList records;
    };
    const QByteArray atoms = "loop_\r\n_atom_site_label\r\n_atom_site_type_symbol\r\n_atom_site_fract_x\r\n"
                             "_atom_site_fract_y\r\n_atom_site_fract_z\r\nCl1 Cl 0.1234(5) 0.2 0.35\r\nC1 C 0.25 0.5 0.75\r\n";
    const QStringList twoAtoms = {".1234,.2,.35,\"Cl\"", ".25,.5,.75,\"C\""};
    const Case cases[] = {
        {"cif", "data_test\r\n_chemical_name_common 'testmol'\r\n" + kCell + "_refine_ls_R_factor_gt 0.0345\r\n" + atoms + "loop_\r\n",
         "testmol", "cif", QStringList{"7.5,8.25,9,\"testmol.cif\"", "90,101.5,90,\"0.0345\""} + twoAtoms},
        {"cif", "data_x\r\n_database_code_depnum_ccdc_archive 'CCDC 123456'\r\n_chemical_name_common aspirin\r\n" + kCell + atoms,
         "CCDC_123456", "cif", QStringList{"7.5,8.25,9,\"CCDC_123456.cif\"", "90,101.5,90,\"+\""} + twoAtoms},
        // The formula counts 25 atoms; the list holds two.
        {"cif", "data_x\r\n_chemical_name_systematic\r\n;\r\nbenzene-1,2-diol\r\n;\r\n_chemical_formula_sum 'C13 H8 O4'\r\n" + kCell + atoms,
         "benzene-1_2-diol", "cix", QStringList{"7.5,8.25,9,\"benzene-1_2-diol.cif\"", "90,101.5,90,\"+\""} + twoAtoms},
        {"cif", "data_CSD_CIF_QQQABC\r\n_chemical_name_common aspirin\r\n" + kCell + atoms, "QQQABC", "cif",
         QStringList{"7.5,8.25,9,\"QQQABC.cif\"", "90,101.5,90,\"+\""} + twoAtoms},
        {"cmf", "_database_code_CSD 'ZZZXYZ'\r\n_cell_length_a 10\r\n_cell_length_b 11\r\n_cell_length_c 12\r\n"
                "_cell_angle_alpha 0\r\n_cell_angle_beta 100\r\n_cell_angle_gamma 90\r\n_ccdc_atom_site_base\r\n"
                "1 1 C1    0.12340  0.56780  0.90120\r\n",
         "ZZZXYZ", "cmf", {"10,11,12,\"ZZZXYZ.cmf\"", "90,100,90,\"+\"", ".1234,.5678,.9012,\"C\""}},
        {"csd", "REFERENCE CODE: ABCDEF01\r\nR-FACTOR 0.045\r\nCELL DIMENSIONS: 10 11 12 90 100 90\r\n"
                "ATOMIC COORD. C1    0.12340  0.56780  0.90120\r\n",
         "ABCDEF01", "csd", {"10,11,12,\"ABCDEF01.csd\"", "90,100,90,\"0.045\"", ".1234,.5678,.9012,\"C\""}},
    };
    for (const Case& c : cases) {
        const QString input = QStringLiteral("C:\\d\\m.") + QString::fromLatin1(c.ext);
        const QString stem = QStringLiteral("C:\\d\\") + QString::fromLatin1(c.stem);
        WriteBytes(input, c.text);
        const ConvertResult r = ReaderFor(QString::fromLatin1(c.ext))->Convert({input, QStringLiteral("C:\\d\\m")});
        ASSERT_TRUE(r.Ok()) << c.stem << ": " << r.error.toStdString();
        EXPECT_EQ(r.outputs, QStringList{stem + ".xcc"});
        EXPECT_EQ(ReadLines(stem + ".xcc"), c.records) << c.stem;
        EXPECT_EQ(r.newNames, QStringList{stem});
        EXPECT_EQ(ReadBytes(stem + "." + QString::fromLatin1(c.copyExt)), c.text) << c.stem;
        EXPECT_EQ(ReadBytes(input), c.text);
    }
}

TEST_F(CrystalNamingTest, ALibraryGivesOneCrystalFilePerBlock)
{
    QByteArray lib;
    for (int i = 1; i <= 3; ++i)
        lib += "data_s" + QByteArray::number(i) + "\r\n" + kCell + "loop_\r\n_atom_site_label\r\n_atom_site_fract_x\r\n"
               "_atom_site_fract_y\r\n_atom_site_fract_z\r\nC1 0." + QByteArray::number(i) + " 0.5 0.75\r\n#END\r\n";
    WriteBytes("C:\\d\\lib.cif", lib);
    const ConvertResult r = ReaderFor("cif")->Convert({"C:\\d\\lib.cif", "C:\\d\\lib"});
    ASSERT_TRUE(r.Ok()) << r.error.toStdString();
    EXPECT_EQ(r.libCount, 3);
    EXPECT_EQ(r.outputs, (QStringList{"C:\\d\\lib_1.xcc", "C:\\d\\lib_2.xcc", "C:\\d\\lib_3.xcc"}));
    EXPECT_EQ(ReadLines("C:\\d\\lib_2.xcc").value(2), QStringLiteral(".2,.5,.75,\"C\""));
    EXPECT_EQ(ReadBytes("C:\\d\\lib_cif.lib"), lib);
    EXPECT_EQ(ReadBytes("C:\\d\\lib.cif"), lib);
}

// Crystal coordinate files into Cartesian structures, by the modeller's own transform.
INSTANTIATE_TEST_SUITE_P(
    Cells, CrystalReadersTest,
    ::testing::Values(
        ConvertCase{"cubic", "xcc", "10,10,10,\"t.cif\"\r\n90,90,90,\"+\"\r\n.1,.2,.3,\"C\"\r\n",
                {"1,2,3,\"C\",1", "0,0,0,\"#t.cif\",2"}},
        ConvertCase{"monoclinic", "xcc", "7.5,8.25,9,\"m.cif\"\r\n90,101.5,90,\"0.045\"\r\n.1234,.2,.35,\"Cl\"\r\n",
                {".297491,1.65,3.086763,\"Cl\",1", "0,0,0,\"#m.cif\",2", "\"R_Factor = 0.045\""}},
        ConvertCase{"noAtoms", "xcc", "10,10,10,\"t.cif\"\r\n90,90,90,\"+\"\r\n", {}},
        ConvertCase{"flatCell", "xcc", "10,10,10,\"t.cif\"\r\n90,90,180,\"+\"\r\n.1,.2,.3,\"C\"\r\n", {}},
        ConvertCase{"damagedRecord", "xcc", "10,10,10,\"t.cif\"\r\n90,90,90,\"+\"\r\n.1,x,.3,\"C\"\r\n", {}},
        ConvertCase{"truncated", "xcc", "10,10,10,\"t.cif\"\r\n", {}},
        // Coordinates past the range of a number (Inf, NaN) are no structure: refused.
        ConvertCase{"overflowingCell", "xcc", "1e308,1e308,1e308,\"t.cif\"\r\n90,90,120,\"+\"\r\n10,10,.3,\"C\"\r\n", {}},
        ConvertCase{"overflowingFraction", "xcc", "10,10,10,\"t.cif\"\r\n90,90,90,\"+\"\r\n.1,.2,.3,\"C\"\r\n1e308,0,0,\"C\"\r\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Triclinic cells keep their distances: the angle between a and b is the cell's own.
TEST_F(CrystalNamingTest, TriclinicCellsKeepTheirDistances)
{
    struct Cell {
        const char* text;
        double distance; // between the two atoms, worked out by hand from the cell
    };
    const Cell cells[] = {
        {"10,10,10,\"r\"\r\n60,60,60,\"+\"\r\n0,0,0,\"C\"\r\n.1,.1,0,\"C\"\r\n", std::sqrt(3.0)},
        // 1 Angstrom along a and 1 along b with 95 degrees between them.
        {"10,10,10,\"t\"\r\n80,85,95,\"+\"\r\n0,0,0,\"C\"\r\n.1,.1,0,\"C\"\r\n", std::sqrt(2.0 - 2.0 * std::cos(85.0 * M_PI / 180.0))},
    };
    for (const Cell& c : cells) {
        WriteBytes("C:\\d\\t.xcc", c.text);
        const ConvertResult r = ReaderFor("xcc")->Convert({"C:\\d\\t.xcc", "C:\\d\\t"});
        ASSERT_TRUE(r.Ok()) << r.error.toStdString();
        const QStringList lines = ReadLines("C:\\d\\t.xxs");
        ASSERT_EQ(lines.size(), 3);
        double p[2][3];
        for (int k = 0; k < 2; ++k)
            for (int d = 0; d < 3; ++d) p[k][d] = lines[k].section(u',', d, d).toDouble();
        EXPECT_NEAR(std::hypot(p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]), c.distance, 1e-5) << c.text;
    }
}

// An outside program's crystal files (a monoclinic and a triclinic cell), through the CSD member and
// then the XCC member, against that program's own Cartesian reading of the same files
// (tests/loading/outside/make_fixtures.py): both keep the file's atom order.
TEST_F(CrystalNamingTest, TheCrystalMembersAgreeWithAnotherProgramsReadingOfTheFile)
{
    const auto fixture = [](const QString& file) {
        QFile f(QStringLiteral(QELBRIX_SOURCE_DIR "/tests/loading/outside/") + file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return f.readAll();
    };
    struct Atom {
        QString sym;
        double p[3];
    };
    const auto distance = [](const Atom& a, const Atom& b) {
        return std::hypot(a.p[0] - b.p[0], a.p[1] - b.p[1], a.p[2] - b.p[2]);
    };
    for (const QString& stem : {QStringLiteral("caffeine"), QStringLiteral("caffeine_triclinic")}) {
        SCOPED_TRACE(stem.toStdString());
        // The atoms of the Cartesian file: its element (the type before its dot) and x, y, z columns.
        std::vector<Atom> theirs;
        bool inAtoms = false;
        for (const QByteArray& line : fixture(stem + "_cif.mol2").split('\n')) {
            if (line.startsWith("@<TRIPOS>")) {
                inAtoms = line.startsWith("@<TRIPOS>ATOM");
                continue;
            }
            const QList<QByteArray> f = line.simplified().split(' ');
            if (inAtoms && f.size() >= 6)
                theirs.push_back({QString::fromLatin1(f[5].split('.').front()), {f[2].toDouble(), f[3].toDouble(), f[4].toDouble()}});
        }
        ASSERT_EQ(theirs.size(), 24u);

        // Named after the compound the file names.
        const QString input = "C:\\d\\" + stem + ".cif";
        WriteBytes(input, fixture(stem + ".cif"));
        ConvertResult r = ReaderFor("cif")->Convert({input, "C:\\d\\" + stem});
        ASSERT_EQ(r.outputs, QStringList{"C:\\d\\caffeine.xcc"}) << r.error.toStdString();
        r = ReaderFor("xcc")->Convert({"C:\\d\\caffeine.xcc", "C:\\d\\caffeine"});
        ASSERT_TRUE(r.Ok()) << r.error.toStdString();
        const QStringList lines = ReadLines("C:\\d\\caffeine.xxs");
        ASSERT_EQ(lines.size(), 25); // the atoms and the trailer
        std::vector<Atom> ours;
        for (int i = 0; i < 24; ++i)
            ours.push_back({lines[i].section(u',', 3, 3).remove(u'"'),
                            {lines[i].section(u',', 0, 0).toDouble(), lines[i].section(u',', 1, 1).toDouble(),
                             lines[i].section(u',', 2, 2).toDouble()}});
        // The other program writes 4 decimals: a distance of its atoms is off by up to 1.7e-4. Both
        // put a along x and b in the xy plane, so the atoms themselves agree to its last decimal.
        for (std::size_t i = 0; i < ours.size(); ++i) {
            EXPECT_EQ(ours[i].sym, theirs[i].sym) << i + 1;
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(ours[i].p[k], theirs[i].p[k], 1e-4) << i + 1 << " " << k;
            for (std::size_t j = i + 1; j < ours.size(); ++j)
                EXPECT_NEAR(distance(ours[i], ours[j]), distance(theirs[i], theirs[j]), 2e-4) << i + 1 << "-" << j + 1;
        }
        plat::Kill(QStringLiteral("C:\\d\\caffeine.xcc"));
        plat::Kill(QStringLiteral("C:\\d\\caffeine.xxs"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scaled, CrystalReadersTest,
    ::testing::Values(
        // The scale factor is no R factor: the crystal file says none.
        ConvertCase{"scaled", "xcx", "10,10,10,\"t\"\r\n90,90,90,\"0.0001\"\r\nC1 1000 2000 3000\r\nCL2 -500 0 2500\r\nEND\r\n",
                {"10,10,10,\"t\"", "90,90,90,\"+\"", ".1,.2,.3,\"C\"", "-.05,0,.25,\"Cl\""}},
        ConvertCase{"noScale", "xcx", "10,10,10,\"t\"\r\n90,90,90\r\nC1 1000 2000 3000\r\nEND\r\n", {}},
        ConvertCase{"shortLine", "xcx", "10,10,10,\"t\"\r\n90,90,90,\"0.0001\"\r\nC1 1000 2000\r\nEND\r\n", {}},
        ConvertCase{"noAtoms", "xcx", "10,10,10,\"t\"\r\n90,90,90,\"0.0001\"\r\nEND\r\n", {}},
        ConvertCase{"overflowingScale", "xcx", "10,10,10,\"t\"\r\n90,90,90,\"1e300\"\r\nC1 1 2 3\r\nC2 1e10 0.1 0.2\r\nEND\r\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
