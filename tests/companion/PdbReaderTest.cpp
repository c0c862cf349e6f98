// The PDB member read headless: records built column by column as the format lays them out, and
// the outputs they give, record by record.
#include "companion/convert/ConvertJob.h"
#include "companion/convert/ConvertState.h"
#include "companion/convert/PdbReader.h"
#include "harness/QelbrixFixture.h"

#include <gtest/gtest.h>

using namespace qb::conv;

namespace {

// One ATOM/HETATM record in its columns: name 13-16, altLoc 17, x 31-38, y 39-46, z 47-54,
// element 77-78, charge 79-80.
QByteArray Atom(const char* rec, int serial, const char* name, double x, double y, double z, const char* element = "",
                char alt = ' ', const char* charge = "")
{
    // After the name and altLoc the fixed residue text and blanks fill columns 18 to 30, which
    // puts x at 31. Trimming drops the blank tail only, since rec starts with a letter, so a
    // record without element and charge ends at column 66.
    return QString::asprintf("%-6s%5d %-4s%cRES A   1    %8.3f%8.3f%8.3f  1.00 20.00          %2s%-2s", rec, serial, name,
                             alt, x, y, z, element, charge)
               .toLatin1()
               .trimmed() +
           "\r\n";
}

// A file's text and the atom records its output must hold.
struct AtomsCase {
    const char* what;
    QByteArray text;
    QStringList atoms;
};

class PdbReaderTest : public QelbrixFixture {
protected:
    void SetUp() override
    {
        QelbrixFixture::SetUp();
        // The job holds only the input and the stem, so the data drive is set through ConvertSt()
        // before a test converts anything.
        ConvertSt().DataDrive = QStringLiteral("C:");
    }
    static ConvertResult Convert(const QString& input, const QString& stem)
    {
        // A new reader for each call, so nothing kept in the reader object passes to the next
        // conversion.
        return PdbReader().Convert({input, stem});
    }
    // Converts the case's text and compares the output's atom records (the trailer left out).
    void ExpectAtoms(const AtomsCase& c)
    {
        WriteBytes("C:\\d\\t.pdb", c.text);
        const ConvertResult r = Convert("C:\\d\\t.pdb", "C:\\d\\t");
        // On failure this leaves the helper before an earlier case's t.xxs could be read as this
        // one's output; the caller's loop still goes on to its next case.
        ASSERT_TRUE(r.Ok()) << c.what << ": " << r.error.toStdString();
        QStringList lines = ReadLines("C:\\d\\t.xxs");
        // Drops the trailer because it is the last line, which holds only for texts that give no
        // resolution: a Resolution_High record would follow the trailer and be removed in its
        // place.
        lines.removeLast();
        EXPECT_EQ(lines, c.atoms) << c.what;
    }
};

struct ElementCase {
    // All four columns with their blanks, since the place of the letters decides: " CA " is a
    // carbon, "CA  " is calcium.
    const char* name;
    const char* element;
    const char* symbol;
};

class PdbElementTest : public ::testing::TestWithParam<ElementCase> {};

TEST_P(PdbElementTest, TheElementColumnsFirstThenTheNamesPlace)
{
    const QByteArray line = Atom("ATOM", 1, GetParam().name, 1, 2, 3, GetParam().element);
    EXPECT_EQ(PdbElement(QString::fromLatin1(line).trimmed()), QString::fromLatin1(GetParam().symbol))
        << line.constData();
}

// With the element columns empty the name must serve, and its first two characters can mislead:
// "HD21" and "1HB2" are hydrogens, while "HG  " is mercury and " HG " hydrogen.
INSTANTIATE_TEST_SUITE_P(
    Names, PdbElementTest,
    ::testing::Values(ElementCase{" CA ", "C", "C"}, ElementCase{"CA  ", "CA", "Ca"}, ElementCase{" CA ", "", "C"},
                      ElementCase{"CA  ", "", "Ca"}, ElementCase{" NE2", "", "N"}, ElementCase{" ND1", "", "N"},
                      ElementCase{"HG  ", "", "Hg"}, ElementCase{" HG ", "", "H"}, ElementCase{"HD21", "", "H"},
                      ElementCase{"1HB2", "", "H"}, ElementCase{"CL1 ", "", "Cl"}, ElementCase{"FE  ", "", "Fe"},
                      ElementCase{" HO2", "", "H"}, ElementCase{" O1 ", "O", "O"}, ElementCase{"CD  ", "CD", "Cd"}));

TEST_F(PdbReaderTest, ColumnsModelsAlternatesAndTheResolution)
{
    // The first x and y fill their eight columns and run together as -100.123-200.456. Atom 7 is
    // the B alternate of atom 6, and the second MODEL repeats atom 5, so neither may appear in the
    // output.
    const QByteArray text =
        "HEADER    TEST PROTEIN\r\n"
        "REMARK   2 RESOLUTION RANGE HIGH (ANGSTROMS) : 1.80\r\n"
        "MODEL        1\r\n" +
        Atom("ATOM", 5, " N  ", -100.123, -200.456, 30.789, "N") + Atom("ATOM", 6, " CA ", 1.5, 2.5, 3.5, "C", 'A') +
        Atom("ATOM", 7, " CA ", 9, 9, 9, "C", 'B') + Atom("ATOM", 8, " O  ", 0, 0, -1, "O", ' ', "1-") +
        "TER       9\r\n" + Atom("HETATM", 10, "FE  ", 4, 4, 4, "") + Atom("HETATM", 11, " O  ", 5, 5, 5, "O") +
        "ENDMDL\r\nMODEL        2\r\n" + Atom("ATOM", 5, " N  ", 7, 7, 7, "N") + "ENDMDL\r\nEND\r\n";
    WriteBytes("C:\\d\\p.pdb", text);
    const ConvertResult r = Convert("C:\\d\\p.pdb", "C:\\d\\p");
    ASSERT_TRUE(r.Ok()) << r.error.toStdString();
    EXPECT_EQ(r.outputs, QStringList{"C:\\d\\p.xxs"});
    // Atoms keep the serials of the file, gaps included, while the trailer counts records: five
    // atoms give 6, not 12.
    EXPECT_EQ(ReadLines("C:\\d\\p.xxs"),
              (QStringList{"-100.123,-200.456,30.789,\"N\",5", "1.5,2.5,3.5,\"C\",6", "0,0,-1,\"O\",8", "4,4,4,\"Fe\",10",
                           "5,5,5,\"O\",11", "0,0,0,\"#p.pdb\",6", "\"Resolution_High = 1.80\""}));
    EXPECT_EQ(r.libCount, 1);
    EXPECT_TRUE(r.newNames.isEmpty());
    EXPECT_EQ(ReadBytes("C:\\d\\p.pdb"), text);
}

// The residue fields between the name and the coordinates: residue name, chain, a number of 0 or
// below, an insertion code.
QByteArray InResidue(QByteArray record, const char* residue)
{
    // Index 17 is column 18, so this overwrites columns 18 to 27. The text is padded or cut to
    // exactly ten characters, as any other length would shift the coordinates. The record is a
    // copy, so the caller's bytes stay as they were.
    return record.replace(17, 10, QByteArray(residue).leftJustified(10, ' ', true));
}

TEST_F(PdbReaderTest, ResiduesWatersAndIonsKeepTheirColumnsAndElements)
{
    // Atom 1 has y and z run together as 0.0001000.250. Atoms 2 and 3 share the letters CA, one a
    // carbon by its place and one calcium, and atom 4 has no element, so its name must give
    // mercury.
    const QByteArray text =
        "HEADER    ION SITES\r\n" + InResidue(Atom("ATOM", 1, " N  ", -101.5, 0, 1000.25, "N"), "GLY A  -5A") +
        InResidue(Atom("ATOM", 2, " CA ", 0, 0, 0, ""), "GLY A   0 ") + InResidue(Atom("HETATM", 3, "CA  ", 1, 1, 1, "CA", ' ', "2+"), " CA A 301 ") +
        InResidue(Atom("HETATM", 4, "HG  ", 2, 2, 2, ""), " HG A 302 ") + InResidue(Atom("HETATM", 5, "CD  ", 3, 3, 3, "CD", ' ', "2+"), " CD A 303 ") +
        "TER       6\r\n" + InResidue(Atom("HETATM", 7, " O  ", 4, 4, 4, "O"), "HOH A 401 ") +
        InResidue(Atom("HETATM", 8, " O  ", 5, 5, 5, ""), "HOH A 402 ") + "END\r\n";
    WriteBytes("C:\\d\\s.pdb", text);
    const ConvertResult r = Convert("C:\\d\\s.pdb", "C:\\d\\s");
    ASSERT_TRUE(r.Ok()) << r.error.toStdString();
    EXPECT_EQ(ReadLines("C:\\d\\s.xxs"),
              (QStringList{"-101.5,0,1000.25,\"N\",1", "0,0,0,\"C\",2", "1,1,1,\"Ca\",3", "2,2,2,\"Hg\",4", "3,3,3,\"Cd\",5",
                           "4,4,4,\"O\",7", "5,5,5,\"O\",8", "0,0,0,\"#s.pdb\",8"}));
}

// The resolution is the number after its key on the key's line: a dotted key or a missing value
// gives no garbage.
TEST_F(PdbReaderTest, TheResolutionIsTheNumberAfterItsKey)
{
    const struct {
        const char* line;
        const char* record; // "" for none
    } cases[] = {{"REMARK   3   RESOLUTION RANGE HIGH (ANGSTROMS) : 1.80", "\"Resolution_High = 1.80\""},
                 {"REMARK 200  _reflns.d_resolution_high 2.15", "\"Resolution_High = 2.15\""},
                 {"REMARK   3   RESOLUTION RANGE HIGH (ANGSTROMS) : NULL", ""}};
    for (const auto& c : cases) {
        // The LOW line comes next so that a search running past the end of the key's line would
        // pick up one of its numbers, and the NULL case would then show a third record.
        WriteBytes("C:\\d\\r.pdb", QByteArray(c.line) + "\r\nREMARK   3   RESOLUTION RANGE LOW  (ANGSTROMS) : 29.40\r\n" +
                                         Atom("ATOM", 1, " C  ", 0, 0, 0, "C") + "END\r\n");
        ASSERT_TRUE(Convert("C:\\d\\r.pdb", "C:\\d\\r").Ok());
        const QStringList lines = ReadLines("C:\\d\\r.xxs");
        // One atom and the trailer make two lines, and a resolution found adds a third; an empty
        // record string marks the case without one.
        EXPECT_EQ(lines.size(), *c.record ? 3 : 2) << c.line;
        if (*c.record) EXPECT_EQ(lines.last(), QString::fromLatin1(c.record));
    }
}

TEST_F(PdbReaderTest, AnEntryCodeOrAnEntFileNamesACopyAndTheNRecord)
{
    // The code ABCDEF names the output, the trailer and a copy of the input in place of the stem
    // x.
    const QByteArray text = "REMARK CSD ENTRY ABCDEF\r\n" + Atom("HETATM", 1, " C1 ", 1, 0, 0, "C") +
                            Atom("HETATM", 2, " C2 ", 2.5, 0, 0, "C") + "END\r\n";
    WriteBytes("C:\\d\\x.pdb", text);
    ConvertResult r = Convert("C:\\d\\x.pdb", "C:\\d\\x");
    ASSERT_TRUE(r.Ok()) << r.error.toStdString();
    EXPECT_EQ(r.outputs, QStringList{"C:\\d\\ABCDEF.xxs"});
    EXPECT_EQ(r.newNames, QStringList{"C:\\d\\ABCDEF"});
    EXPECT_EQ(ReadLines("C:\\d\\ABCDEF.xxs").last(), QStringLiteral("0,0,0,\"#ABCDEF.pdb\",3"));
    EXPECT_EQ(ReadBytes("C:\\d\\ABCDEF.pdb"), text);
    EXPECT_EQ(ReadBytes("C:\\d\\x.pdb"), text);

    // An .ent file keeps its stem, yet y is still reported as a new name, and y.pdb appears beside
    // the y.ent, which stays.
    WriteBytes("C:\\d\\y.ent", Atom("ATOM", 1, " C  ", 0, 0, 0, "C") + "END\r\n");
    r = Convert("C:\\d\\y.ent", "C:\\d\\y");
    ASSERT_TRUE(r.Ok()) << r.error.toStdString();
    EXPECT_EQ(r.outputs, QStringList{"C:\\d\\y.xxs"});
    EXPECT_EQ(r.newNames, QStringList{"C:\\d\\y"});
    EXPECT_TRUE(Exists("C:\\d\\y.pdb"));
    EXPECT_TRUE(Exists("C:\\d\\y.ent"));
}

TEST_F(PdbReaderTest, ALibraryIsSplitAndEachPartConverted)
{
    QByteArray text;
    // RECOMMENDED holds the letters END, which must not end a part. The x coordinate equals the
    // part's number, so the 3 in lib_3.xxs shows that it came from the third part.
    for (int i = 1; i <= 3; ++i)
        text += "HEADER    PART " + QByteArray::number(i) + "\r\nREMARK   3 RECOMMENDED\r\n" +
                Atom("ATOM", 1, " C  ", i, 0, 0, "C") + "END\r\n";
    WriteBytes("C:\\d\\lib.pdb", text);
    const ConvertResult r = Convert("C:\\d\\lib.pdb", "C:\\d\\lib");
    ASSERT_TRUE(r.Ok()) << r.error.toStdString();
    EXPECT_EQ(r.libCount, 3);
    EXPECT_EQ(r.outputs, (QStringList{"C:\\d\\lib_1.xxs", "C:\\d\\lib_2.xxs", "C:\\d\\lib_3.xxs"}));
    EXPECT_EQ(ReadLines("C:\\d\\lib_3.xxs").first(), QStringLiteral("3,0,0,\"C\",1"));
    EXPECT_EQ(ReadBytes("C:\\d\\lib_pdb.lib"), text);
    EXPECT_EQ(ReadBytes("C:\\d\\lib.pdb"), text);
}

// Of a disordered site the first alternate location listed is kept, site by site: a residue
// whose alternates are lettered C and D, or an atom listed only as B, is not lost because another
// residue's first letter was A.
TEST_F(PdbReaderTest, EachSiteKeepsTheFirstOfItsAlternateLocations)
{
    // Which letter wins depends on the order in the file: in the last case atom 2, marked B, stays
    // and atom 3, marked A, goes. In the third case chain and insertion code part the sites, so
    // HOH A 201 gives atom 1, HOH B 201 atom 3 and HOH A 201A atom 5.
    const AtomsCase cases[] = {
        {"A and B in one residue, C and D in the next",
         InResidue(Atom("ATOM", 1, " CA ", 1, 0, 0, "C", 'A'), "SER A   1 ") +
             InResidue(Atom("ATOM", 2, " CA ", 2, 0, 0, "C", 'B'), "SER A   1 ") +
             InResidue(Atom("ATOM", 3, " CB ", 3, 0, 0, "C", 'C'), "THR A   2 ") +
             InResidue(Atom("ATOM", 4, " CB ", 4, 0, 0, "C", 'D'), "THR A   2 "),
         {"1,0,0,\"C\",1", "3,0,0,\"C\",3"}},
        {"an atom listed only as B",
         InResidue(Atom("ATOM", 1, " CB ", 1, 0, 0, "C", 'A'), "SER A   1 ") +
             InResidue(Atom("ATOM", 2, " CB ", 2, 0, 0, "C", 'B'), "SER A   1 ") +
             InResidue(Atom("ATOM", 3, " OG ", 3, 0, 0, "O", 'B'), "SER A   1 "),
         {"1,0,0,\"C\",1", "3,0,0,\"O\",3"}},
        {"one name in two chains and in two residues",
         InResidue(Atom("HETATM", 1, " O  ", 1, 0, 0, "O", 'A'), "HOH A 201 ") +
             InResidue(Atom("HETATM", 2, " O  ", 2, 0, 0, "O", 'B'), "HOH A 201 ") +
             InResidue(Atom("HETATM", 3, " O  ", 3, 0, 0, "O", 'B'), "HOH B 201 ") +
             InResidue(Atom("HETATM", 4, " O  ", 4, 0, 0, "O", 'A'), "HOH B 201 ") +
             InResidue(Atom("HETATM", 5, " O  ", 5, 0, 0, "O", 'A'), "HOH A 201A"),
         {"1,0,0,\"O\",1", "3,0,0,\"O\",3", "5,0,0,\"O\",5"}},
        {"unmarked atoms beside marked ones",
         InResidue(Atom("ATOM", 1, " N  ", 1, 0, 0, "N"), "SER A   1 ") +
             InResidue(Atom("ATOM", 2, " CA ", 2, 0, 0, "C", 'B'), "SER A   1 ") +
             InResidue(Atom("ATOM", 3, " CA ", 3, 0, 0, "C", 'A'), "SER A   1 ") +
             InResidue(Atom("ATOM", 4, " C  ", 4, 0, 0, "C"), "SER A   1 "),
         {"1,0,0,\"N\",1", "2,0,0,\"C\",2", "4,0,0,\"C\",4"}},
    };
    for (const AtomsCase& c : cases) ExpectAtoms(c);
}

// A file's structure ends at its END record: files joined one after another without HEADER lines
// (poses written in turn) give the first structure, never all of them laid over one another.
TEST_F(PdbReaderTest, TheStructureEndsAtItsEndRecord)
{
    // The joined files restart their serials and differ only in y, 0 against 1, so an atom of the
    // second would show. In the last case neither the word END inside a REMARK nor an END record
    // before the first atom may stop the reading.
    const AtomsCase cases[] = {
        {"two files joined",
         Atom("HETATM", 1, " C1 ", 0, 0, 0, "C") + Atom("HETATM", 2, " O1 ", 1.2, 0, 0, "O") + "END\r\n" +
             Atom("HETATM", 1, " C1 ", 0, 1, 0, "C") + Atom("HETATM", 2, " O1 ", 1.2, 1, 0, "O") + "END\r\n",
         {"0,0,0,\"C\",1", "1.2,0,0,\"O\",2"}},
        {"a model without its ENDMDL",
         "MODEL        1\r\n" + Atom("ATOM", 1, " N  ", 0, 0, 0, "N") + "END\r\n" + Atom("ATOM", 1, " N  ", 5, 5, 5, "N"),
         {"0,0,0,\"N\",1"}},
        {"an END record before any atom",
         "REMARK   1 END OF THE REMARKS\r\nEND\r\n" + Atom("ATOM", 1, " N  ", 1, 2, 3, "N") + "END\r\n",
         {"1,2,3,\"N\",1"}},
    };
    for (const AtomsCase& c : cases) ExpectAtoms(c);
}

TEST_F(PdbReaderTest, DamagedOrEmptyFilesGiveNoOutput)
{
    // No atoms at all, a coordinate that is no number, and raw bytes. The last one gives its
    // length because it begins with a zero byte, at which a plain C string would end and leave the
    // array empty.
    const QByteArray cases[] = {"HEADER    NOTHING\r\nEND\r\n", "ATOM      1  C   RES A   1       x.xxx   0.000   0.000\r\n",
                                QByteArray("\x00\x01ATOM\xff", 7)};
    for (const QByteArray& text : cases) {
        WriteBytes("C:\\d\\bad.pdb", text);
        const ConvertResult r = Convert("C:\\d\\bad.pdb", "C:\\d\\bad");
        EXPECT_FALSE(r.Ok());
        // The cases share one file name, so an output left behind by one refusal would fail the
        // later cases too.
        EXPECT_FALSE(Exists("C:\\d\\bad.xxs"));
        EXPECT_EQ(ReadBytes("C:\\d\\bad.pdb"), text);
    }
}

} // namespace
