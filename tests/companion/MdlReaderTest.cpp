// The MDL member read headless: molfiles and SD files as programs write them, record by record.
#include "companion/ConverterTest.h"

using namespace qb::conv;

namespace {

// A V2000 atom line: x, y, z in ten columns each, the symbol from column 32.
QByteArray AtomLine(double x, double y, double z, const char* sym)
{
    // The widths are minimums, not limits: 1.397 prints as "    1.3970", but a value needing
    // eleven characters, such as -12345.6789, would push the symbol out of its column.
    return QString::asprintf("%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\r\n", x, y, z, sym).toLatin1();
}

// The caller supplies the three header lines and the counts line, whose counts must announce six
// atoms and six bonds.
QByteArray Benzene(const QByteArray& header, const QByteArray& counts)
{
    QByteArray t = header + counts;
    // A regular hexagon of radius 1.397 about the origin: 0.6985 is 1.397 times cos 60 degrees and
    // 1.2098 is 1.397 times sin 60 degrees, rounded to the four decimals AtomLine prints.
    const double c[6][2] = {{1.397, 0}, {0.6985, 1.2098}, {-0.6985, 1.2098}, {-1.397, 0}, {-0.6985, -1.2098},
                            {0.6985, -1.2098}};
    for (const auto& p : c) t += AtomLine(p[0], p[1], 0, "C");
    // The remainder closes the ring and the bond orders alternate: i = 1 gives 1-2 double, i = 2
    // gives 2-3 single, i = 6 gives 6-1 single.
    for (int i = 1; i <= 6; ++i) t += QString::asprintf("%3d%3d  %d  0\r\n", i, i % 6 + 1, i % 2 + 1).toLatin1();
    return t + "M  END\r\n";
}

const QByteArray kCounts = "  6  6  0  0  0  0  0  0  0  0999 V2000\r\n";
// Numbers are expected in their shortest form: the file's 0.6985 comes out as .6985 and 0.0000 as
// 0. The last field numbers the atoms from 1 in file order.
const QStringList kBenzeneAtoms = {"1.397,0,0,\"C\",1",           ".6985,1.2098,0,\"C\",2", "-.6985,1.2098,0,\"C\",3",
                                   "-1.397,0,0,\"C\",4",          "-.6985,-1.2098,0,\"C\",5",
                                   ".6985,-1.2098,0,\"C\",6"};

QStringList WithTrailer(const char* title)
{
    // The trailer takes the number after the last atom, 7 for six atoms. Callers pass the title as
    // the output holds it, so "Benzene" in the file is expected as "benzene".
    return kBenzeneAtoms + QStringList{"0,0,0,\"#" + QString::fromLatin1(title) + "\",7"};
}

// Many atoms and bonds: the counts run together ("100100  0").
QByteArray Chain(int atoms)
{
    // With 100 atoms both counts fill their three columns, so a reader has to cut by column to see
    // 100 and 100 rather than 100100.
    QByteArray t = "chain\r\n  test\r\n\r\n" + QString::asprintf("%3d%3d  0  0  0  0  0  0  0  0999 V2000\r\n", atoms, atoms).toLatin1();
    for (int i = 0; i < atoms; ++i) t += AtomLine(i * 1.5, 0, 0, "C");
    // Bond 100 joins atom 100 back to atom 1, which makes as many bonds as atoms, as the counts
    // line says. Bond 99 prints as " 99100", fused like the counts.
    for (int i = 1; i <= atoms; ++i) t += QString::asprintf("%3d%3d  1  0\r\n", i, i % atoms + 1).toLatin1();
    return t + "M  END\r\n";
}

struct MdlCase {
    // Becomes the test's name through the lambda that closes the suite, so it must be unique and
    // hold no blanks or punctuation.
    const char* name;
    const char* ext;
    QByteArray text;
    QStringList records; // empty: no output, an error; {"<n>"}: only the count of records
};

class MdlReaderTest : public ConverterTest, public ::testing::WithParamInterface<MdlCase> {};

TEST_P(MdlReaderTest, WritesTheStructureRecords)
{
    const MdlCase& c = GetParam();
    ExpectConversion(c.ext, "MDL", c.text, c.records);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MdlReaderTest,
    ::testing::Values(
        MdlCase{"benzene", "mol", Benzene("Benzene\r\n  test\r\n\r\n", kCounts), WithTrailer("benzene")},
        MdlCase{"moleculeTitle", "mol", Benzene("Molecule 1\r\n  test\r\n\r\n", kCounts), WithTrailer("")},
        // A nameless molecule: the program line is not the title.
        MdlCase{"emptyNameLine", "mol", Benzene("\r\n     RDKit          3D\r\n\r\n", kCounts), WithTrailer("")},
        // A title that begins with a number is no counts line.
        MdlCase{"numberedTitle", "mol", Benzene("2 isomers of C6H6\r\n  test\r\n\r\n", kCounts),
                WithTrailer("2 isomers of c6h6")},
        MdlCase{"countsWithoutV2000", "mol", Benzene("b\r\n\r\n\r\n", "  6  6  0  0  0  0\r\n"), WithTrailer("b")},
        MdlCase{"lfLineEnds", "mol", Benzene("Benzene\r\n  test\r\n\r\n", kCounts).replace("\r\n", "\n"),
                WithTrailer("benzene")},
        MdlCase{"fusedCounts", "mol", Chain(100), {"101"}},
        MdlCase{"firstRecordOfAnSdFile", "sdf",
                Benzene("Benzene\r\n  test\r\n\r\n", kCounts) + "> <ID>\r\n1\r\n\r\n$$$$\r\n" +
                    Benzene("second\r\n\r\n\r\n", kCounts) + "$$$$\r\n",
                WithTrailer("benzene")},
        MdlCase{"tenRecordSdFile", "sdf",
                [] {
                    // The ten titles differ, and the expected "benzene 1" shows that the first
                    // record was taken and the other nine left alone.
                    QByteArray t;
                    for (int i = 1; i <= 10; ++i)
                        t += Benzene("Benzene " + QByteArray::number(i) + "\r\n  test\r\n\r\n", kCounts) +
                             "> <ID>\r\n" + QByteArray::number(i) + "\r\n\r\n$$$$\r\n";
                    return t;
                }(),
                WithTrailer("benzene 1")},
        MdlCase{"twoDimensional", "mol", "flat\r\n\r\n\r\n  2  1  0  0  0  0  0  0  0  0999 V2000\r\n" +
                                             AtomLine(0, 0, 0, "Cl") + AtomLine(1.77, 0, 0, "CL") + "  1  2  1  0\r\nM  END\r\n",
                {"0,0,0,\"Cl\",1", "1.77,0,0,\"Cl\",2", "0,0,0,\"#flat\",3"}},
        MdlCase{"v3000", "mol",
                "v3\r\n\r\n\r\n  0  0  0     0  0            999 V3000\r\nM  V30 BEGIN CTAB\r\nM  V30 COUNTS 1 0 0 0 0\r\n"
                "M  V30 BEGIN ATOM\r\nM  V30 1 C 0 0 0 0\r\nM  V30 END ATOM\r\nM  V30 END CTAB\r\nM  END\r\n",
                {}},
        MdlCase{"truncatedAtomBlock", "mol", "t\r\n\r\n\r\n  3  2  0  0  0  0  0  0  0  0999 V2000\r\n" + AtomLine(0, 0, 0, "C"), {}},
        MdlCase{"damagedAtomLine", "mol", "t\r\n\r\n\r\n  1  0  0  0  0  0  0  0  0  0999 V2000\r\n    x.xxxx\r\nM  END\r\n", {}},
        MdlCase{"queryAtom", "mol", "q\r\n\r\n\r\n  1  0  0  0  0  0  0  0  0  0999 V2000\r\n" + AtomLine(0, 0, 0, "Q") + "M  END\r\n", {}},
        MdlCase{"noCountsLine", "mol", "only\r\ntwo lines\r\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// A refused molfile says why: a symbol that names no element is named with its line (every such
// line, as the XYZ reader does), a line that is no atom line at all is quoted.
TEST_F(ConverterTest, MdlRefusalNamesTheUnknownSymbol)
{
    const QByteArray counts3 = "  3  0  0  0  0  0  0  0  0  0999 V2000\r\n";
    const struct {
        const char* name;
        QByteArray text;
        // The whole message, compared exactly: the leading blanks of a quoted line are gone, and
        // several unknown symbols are joined by "; " in file order.
        const char* error;
    } cases[] = {
        {"one unknown", "t\r\n\r\n\r\n" + counts3 + AtomLine(0, 0, 0, "C") + AtomLine(1, 0, 0, "C") + AtomLine(2, 0, 0, "Xx") + "M  END\r\n",
         "Line 7: unknown element symbol Xx"},
        {"two unknown", "t\r\n\r\n\r\n" + counts3 + AtomLine(0, 0, 0, "Xx") + AtomLine(1, 0, 0, "C") + AtomLine(2, 0, 0, "Q") + "M  END\r\n",
         "Line 5: unknown element symbol Xx; Line 7: unknown element symbol Q"},
        {"slipped columns", "t\r\n\r\n\r\n  1  0  0  0  0  0  0  0  0  0999 V2000\r\n0.0 1.0 2.0 Zz 0 0\r\nM  END\r\n",
         "Line 5: unknown element symbol Zz"},
        {"no atom line", "t\r\n\r\n\r\n  1  0  0  0  0  0  0  0  0  0999 V2000\r\n    x.xxxx\r\nM  END\r\n",
         "Line 5 is not an atom line: x.xxxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ConvertResult r = ExpectConversion("mol", "MDL", c.text, {});
        EXPECT_EQ(r.error, QLatin1String(c.error));
    }
}
