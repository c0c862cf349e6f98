// The XYZ member read headless: what each kind of XYZ file becomes, record by record.
#include "companion/convert/ConvertState.h"
#include "companion/convert/Output.h"
#include "companion/convert/Reader.h"
#include "harness/QelbrixFixture.h"

#include <gtest/gtest.h>

using namespace qb::conv;

namespace {

// Feeds XYZ text to the reader registered for that extension, with no window involved, and
// compares the structure file it writes record by record. A table of texts and expected records
// drives the parameterised test; the others cover refused element symbols, a repeated conversion,
// the trailer record and the lookup of readers. The fixture's Convert makes both file names from
// one stem, so a test writes stem.xyz, calls Convert and reads stem.sxs.
struct XyzCase {
    const char* name;
    QByteArray text;
    QStringList records; // empty: no output, an error
};

// The TEST_F cases share this fixture with the parameterised test, but have no parameter: GetParam
// may be called only from a TEST_P body.
class XyzReaderTest : public QelbrixFixture, public ::testing::WithParamInterface<XyzCase> {
protected:
    void SetUp() override
    {
        QelbrixFixture::SetUp();
        ConvertSt().DataDrive = QStringLiteral("C:");
    }
    // Takes the path without its extension. The stem's last part also ends up as the title in the
    // trailer: "C:\d\w" gives "#w". Without a reader the expectation fails and a default result
    // comes back, so the test goes on instead of crashing on a null pointer.
    static ConvertResult Convert(const QString& stem)
    {
        const Reader* xyz = ReaderFor(QStringLiteral("XYZ"));
        EXPECT_NE(xyz, nullptr);
        return xyz ? xyz->Convert({stem + QStringLiteral(".xyz"), stem}) : ConvertResult{};
    }
};

TEST_P(XyzReaderTest, WritesTheStructureRecords)
{
    const XyzCase& c = GetParam();
    WriteBytes("C:\\d\\w.xyz", c.text);
    const ConvertResult r = Convert("C:\\d\\w");
    // An empty record list stands for a refusal, which must leave no trace: no success, no listed
    // output and no file.
    if (c.records.isEmpty()) {
        EXPECT_FALSE(r.Ok());
        EXPECT_TRUE(r.outputs.isEmpty());
        EXPECT_FALSE(Exists("C:\\d\\w.sxs"));
        return;
    }
    ASSERT_TRUE(r.Ok()) << r.error.toStdString();
    EXPECT_EQ(r.outputs, QStringList{"C:\\d\\w.sxs"});
    EXPECT_EQ(ReadLines("C:\\d\\w.sxs"), c.records);
    // Checked on the raw bytes: the last record also ends in CRLF, even where the input had bare
    // line feeds and no final line end.
    EXPECT_TRUE(ReadBytes("C:\\d\\w.sxs").endsWith("\r\n"));
    // The input file must come through the conversion unchanged.
    EXPECT_EQ(ReadBytes("C:\\d\\w.xyz"), c.text);
}

// Numbers lose their leading and trailing zeros, so 0.117300 is written as .1173. Atoms are
// numbered from 1 and the trailer carries 4, one more than the three atoms. Its title comes from
// the file name w, which is why files with quite different comment lines share these records.
const QStringList kXyzReaderWater = {"0,0,.1173,\"O\",1", "0,.7572,-.4692,\"H\",2", "0,-.7572,-.4692,\"H\",3",
                            "0,0,0,\"#w\",4"};
const QByteArray kWaterAtoms =
    "O 0.000000 0.000000 0.117300\r\nH 0.000000 0.757200 -0.469200\r\nH 0.000000 -0.757200 -0.469200\r\n";

// Of two frames only the first is converted. Without a count line, reading starts at the first
// line, so four atoms give a trailer of 5. An atomic number serves as a symbol (26 becomes Fe),
// -2d0 is read as -2, and 1.23(4) loses its uncertainty. A count of 3 with one atom line is
// refused. The binary text is given with its length, since a plain literal would end at its first
// NUL. Each name becomes part of a test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, XyzReaderTest,
    ::testing::Values(
        XyzCase{"water", "3\r\nwater\r\n" + kWaterAtoms, kXyzReaderWater},
        XyzCase{"emptyComment", "3\r\n\r\n" + kWaterAtoms, kXyzReaderWater},
        XyzCase{"energyComment", "3\r\nEnergy: -230.12345678\r\n" + kWaterAtoms, kXyzReaderWater},
        XyzCase{"extendedComment",
                "3\nLattice=\"10.0 0.0 0.0 0.0 10.0 0.0 0.0 0.0 10.0\" Properties=species:S:1:pos:R:3 energy=-1.5\n" +
                    kWaterAtoms,
                kXyzReaderWater},
        XyzCase{"lfAndNoFinalLineEnd", "3\nwater\nO 0 0 0.1173\nH 0 0.7572 -0.4692\nH 0 -0.7572 -0.4692", kXyzReaderWater},
        XyzCase{"twoFrames", "3\r\nframe 1\r\n" + kWaterAtoms + "3\r\nframe 2\r\n" + kWaterAtoms, kXyzReaderWater},
        XyzCase{"noCountLine",
                "O 0 0 0\r\nH 0.75 0.58 0\r\nH -0.75 0.58 0\r\nHe 5 5 5\r\n",
                {"0,0,0,\"O\",1", ".75,.58,0,\"H\",2", "-.75,.58,0,\"H\",3", "5,5,5,\"He\",4", "0,0,0,\"#w\",5"}},
        XyzCase{"oneAtom", "1\r\ncarbon\r\nC 0 0 0\r\n", {"0,0,0,\"C\",1", "0,0,0,\"#w\",2"}},
        // The modeller's own export: a count line, no comment line, and a fifth column.
        XyzCase{"exportWithoutComment",
                "3\r\n O  0   0   .1173  0.000000\r\n H  0   .7572  -.4692  0.000000\r\n"
                " H  0  -.7572  -.4692  0.000000\r\n",
                kXyzReaderWater},
        XyzCase{"oneAtomWithoutComment", "1\r\nC 0 0 0\r\n", {"0,0,0,\"C\",1", "0,0,0,\"#w\",2"}},
        XyzCase{"symbolsInEitherCaseAndNumbers",
                "4\r\nx\r\nCL 1.5 2.5 3.25\r\nbr 0 0 1\r\n26 1 0 0\r\nc 1E-3 -2d0 +3\r\n",
                {"1.5,2.5,3.25,\"Cl\",1", "0,0,1,\"Br\",2", "1,0,0,\"Fe\",3", ".001,-2,3,\"C\",4", "0,0,0,\"#w\",5"}},
        XyzCase{"tabsAndUncertainties", "1\r\n\r\nN\t1.23(4)\t-0.5\t2\r\n", {"1.23,-.5,2,\"N\",1", "0,0,0,\"#w\",2"}},
        XyzCase{"onlyATitle", "just a title\r\n", {}},
        XyzCase{"empty", "", {}},
        XyzCase{"truncated", "3\r\nwater\r\nO 0 0 0\r\n", {}},
        XyzCase{"damagedAtomLine", "2\r\nx\r\nO 0 0 0\r\nH 0.75 zz 0\r\n", {}},
        XyzCase{"binary", QByteArray("\x00\x01\x02\xff\xfe\x10\x80\x00 7 7 7\x00", 16), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A label that names no element is never cut down to a letter that does: the file is refused,
// each such atom named by its line, and nothing is written. Numbered labels ("C1") are symbols.
TEST_F(XyzReaderTest, UnknownSymbolsAreRefusedByLine)
{
    const struct {
        const char* name;
        QByteArray text;
        const char* error; // "" when the file converts
    } cases[] = {
        {"two unknown", "3\r\nmix\r\nXx 0 0 0\r\nQq 1 0 0\r\nC 2 0 0\r\n",
         "Line 3: unknown element symbol Xx; Line 4: unknown element symbol Qq"},
        {"one letter", "2\r\nx\r\nC 0 0 0\r\nX 1 0 0\r\n", "Line 4: unknown element symbol X"},
        {"punctuation", "2\r\nx\r\nC 0 0 0\r\n** 1 0 0\r\n", "Line 4: unknown element symbol **"},
        {"three letters", "1\r\nx\r\nCar 0 0 0\r\n", "Line 3: unknown element symbol Car"},
        {"no count line", "O 0 0 0\r\nQ 1 0 0\r\n", "Line 2: unknown element symbol Q"},
        {"numbered labels", "3\r\nx\r\nC1 0 0 0\r\nH12 1 0 0\r\nCl2 2 0 0\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses u.xyz and u.sxs. The converting case is last in the table, so no
        // output of its own is there when a refused case checks that none exists; keep new refused
        // cases above it.
        WriteBytes("C:\\d\\u.xyz", c.text);
        const ConvertResult r = Convert("C:\\d\\u");
        if (QByteArray(c.error).isEmpty()) {
            ASSERT_TRUE(r.Ok()) << r.error.toStdString();
            // The digits of a label are dropped and do not number the atom: H12 is written as H
            // with number 2, its place in the file.
            EXPECT_EQ(ReadLines("C:\\d\\u.sxs"),
                      (QStringList{"0,0,0,\"C\",1", "1,0,0,\"H\",2", "2,0,0,\"Cl\",3", "0,0,0,\"#u\",4"}));
        } else {
            EXPECT_FALSE(r.Ok());
            EXPECT_EQ(r.error, QLatin1String(c.error));
            EXPECT_FALSE(Exists("C:\\d\\u.sxs"));
        }
    }
}

TEST_F(XyzReaderTest, ConvertingTwiceGivesTheSameOutput)
{
    WriteBytes("C:\\d\\w.xyz", "3\r\nwater\r\n" + kWaterAtoms);
    Convert("C:\\d\\w");
    const QByteArray first = ReadBytes("C:\\d\\w.sxs");
    // The second run meets the first one's output; appending to it instead of replacing it would
    // change the bytes.
    Convert("C:\\d\\w");
    EXPECT_EQ(ReadBytes("C:\\d\\w.sxs"), first);
}

// Every member's trailer: "#" before the title (so a short title is never read as an atom), a
// double quote made an apostrophe, and the count of atom records + 1.
TEST_F(XyzReaderTest, TheTrailerKeepsItsRecordReadable)
{
    // The output object is used here without a reader or an input file, so the folder has to be
    // made first.
    MakeFolder("C:\\d");
    StructureOutput out;
    // The last argument is written as given, 7 and 9 here. The trailer does not follow it: two
    // atoms give 3, not 10.
    out.AddAtom(1, 2, 3, QStringLiteral("C"), 7);
    out.AddAtom(0.5, 0, -0.5, QStringLiteral("H"), 9);
    QString path = QStringLiteral("C:\\d\\t.sxs"), none = QStringLiteral("C:\\d\\none.sxs");
    ASSERT_TRUE(out.Write(path, QStringLiteral("say \"hi\"")));
    EXPECT_EQ(ReadLines("C:\\d\\t.sxs"),
              (QStringList{"1,2,3,\"C\",7", ".5,0,-.5,\"H\",9", "0,0,0,\"#say 'hi'\",3"}));
    // With no atoms added, Write reports failure and creates no file, not even one with a lone
    // trailer.
    EXPECT_FALSE(StructureOutput().Write(none, QStringLiteral("none")));
    EXPECT_FALSE(Exists("C:\\d\\none.sxs"));

    // No such input was written: a file that cannot be read is an error, not an empty structure.
    const ConvertResult r = Convert("C:\\d\\missing");
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(Exists("C:\\d\\missing.sxs"));
}

TEST(ReaderRegistryTest, FoundByExtensionInAnyCase)
{
    // Case, a leading dot and blanks around the extension make no difference to the lookup.
    for (const char* e : {"xyz", "XYZ", ".xyz", " .Xyz "}) {
        const Reader* r = ReaderFor(QString::fromLatin1(e));
        ASSERT_NE(r, nullptr) << e;
        EXPECT_EQ(r->Name(), QStringLiteral("XYZ"));
        EXPECT_EQ(r->Title(), QStringLiteral("XYZ Structural Data Files => Corvane's Data Files"));
        EXPECT_EQ(r->AnotherQuestion(), QStringLiteral("Convert another XYZ file?"));
    }
    // A type without a reader and an empty extension both give null, so a caller must check the
    // pointer before using it.
    EXPECT_EQ(ReaderFor(QStringLiteral("inp")), nullptr);
    EXPECT_EQ(ReaderFor(QString()), nullptr);
    // Every extension a reader lists must lead back to that same reader; two readers claiming one
    // extension would fail here, since the lookup can return only one of them.
    for (const Reader* r : AllReaders())
        for (const QString& e : r->Extensions()) EXPECT_EQ(ReaderFor(e), r);
}

} // namespace
