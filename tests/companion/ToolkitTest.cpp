// The converters' shared rules, as tables of cases: tidying coordinate lines, coordinates from
// free text, element symbols from labels, names, formulas, rounding, cleaning, library splitting,
// and the test that an output holds a structure.
#include "companion/convert/Companion.h"
#include "companion/convert/ConvertJob.h"
#include "companion/convert/ConvertState.h"
#include "companion/convert/Reader.h"
#include "companion/convert/Toolkit.h"
#include "harness/QelbrixFixture.h"
#include "model/ConversionFiles.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <limits>

using namespace qb::conv;

namespace {

// Empty parts are skipped, so the number of blanks between columns plays no role in a comparison.
QStringList Tokens(const QString& s) { return s.split(u' ', Qt::SkipEmptyParts); }

// A line and the result of tidying it. The nullptr asks for more than equal tokens: the line must
// come back exactly, spacing included.
struct TidyCase {
    const char* line;
    const char* tokens; // the tidied line's tokens joined by one blank; nullptr: unchanged
};

class TidyTest : public ::testing::TestWithParam<TidyCase> {};

TEST_P(TidyTest, MakesEveryCoordinateATokenWithAPoint)
{
    const QString line = QString::fromLatin1(GetParam().line);
    const QString tidy = TidyCoordLine(line);
    // An unchanged line is compared whole, a changed one by its tokens only, because tidying may
    // alter the column widths.
    if (!GetParam().tokens) EXPECT_EQ(tidy, line);
    else EXPECT_EQ(Tokens(tidy).join(u' '), QString::fromLatin1(GetParam().tokens));
}

// An uncertainty in brackets gives way to as many zeros as it had characters: 0.1234(5) becomes
// 0.1234000. A plain decimal gains four zeros, so 3.25 becomes 3.250000, and a bare 0 becomes
// 0.0000. An unclosed bracket is only pulled up to its number. The tab and the stray "?" in the
// last case do not reach the tokens.
INSTANTIATE_TEST_SUITE_P(
    Lines, TidyTest,
    ::testing::Values(TidyCase{"C1 C 0.1234(5) 0.5 0.75(2)", "C1 C 0.1234000 0.50000 0.75000"},
                      TidyCase{"ATOM UNK 1 0.5", nullptr},
                      TidyCase{"C 1.5 (2", "C 1.5(2"},
                      // Every zero, not every second one.
                      TidyCase{"C 0 0 0", "C 0.0000 0.0000 0.0000"},
                      TidyCase{"C 1.5 2.5 3.25", "C 1.50000 2.50000 3.250000"},
                      // An exponent is a number of its own, not a short decimal.
                      TidyCase{"O 1.5e3 -2.25E-01 .0", "O 1.5e3 -2.25E-01 0.0000"},
                      TidyCase{"N\t1.0\t2.0?\t3.0", "N 1.00000 2.00000 3.00000"}));

TEST(ParseXYZTest, TakesTheNextTokensWithAPointReadingOn)
{
    // The one line to read on to. The text line gives only 2.0 and 3.0, since "1" has no point, so
    // z must come from the 4.0 here.
    LineSource src({QStringLiteral("4.0 x")});
    QString line = QStringLiteral("H 1 2.0 3.0");
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(ParseXYZ(src, line, x, y, z, QStringLiteral(".xyz")));
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 3.0);
    EXPECT_EQ(z, 4.0);
    EXPECT_EQ(line, QStringLiteral("H 1 2.0 3.0")) << "the first coordinate came from this line";
    // The XCX reading takes the three tokens after the label, whatever they hold: integers, and
    // a token's leading number.
    const struct {
        const char* line;
        double x, y, z;
    } xcx[] = {{"C1 1 2 -3", 1, 2, -3}, {"O2 0.25 -1.5 7", 0.25, -1.5, 7}, {"N3 4x 5 abc", 4, 5, 0}};
    for (const auto& c : xcx) {
        line = QString::fromLatin1(c.line);
        // 99 occurs in none of the expected values, so a coordinate that was never written cannot
        // pass. This matters most for "abc", which has to give 0.
        x = y = z = 99;
        ASSERT_TRUE(ParseXYZ(src, line, x, y, z, QStringLiteral(".XCX"))) << c.line;
        EXPECT_EQ(x, c.x) << c.line;
        EXPECT_EQ(y, c.y) << c.line;
        EXPECT_EQ(z, c.z) << c.line;
    }
    // An input that ends first.
    LineSource empty({});
    line = QStringLiteral("H 1.0");
    // One coordinate is found and no further line exists for the other two, so the call reports
    // failure.
    EXPECT_FALSE(ParseXYZ(empty, line, x, y, z, QStringLiteral(".xyz")));
}

// The extension is part of the case because the same label can mean different elements: CA is
// carbon in a .pdb file and calcium in an .xyz file.
struct SymbolCase {
    const char* label;
    const char* ext;
    const char* symbol;
};

class AtomSymbolTest : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(AtomSymbolTest, ElementFromTheLabel)
{
    EXPECT_EQ(AtomSymbol(QString::fromLatin1(GetParam().label), QString::fromLatin1(GetParam().ext)),
              QString::fromLatin1(GetParam().symbol));
}

// Leading digits and surrounding blanks are passed over: "1HB2" gives H and "  c  " gives C. The
// case of the label does not matter, as CL3 and cl both give Cl. Xx is no element, so its first
// letter alone remains, and a label of digits only gives an empty symbol.
INSTANTIATE_TEST_SUITE_P(
    Labels, AtomSymbolTest,
    ::testing::Values(SymbolCase{"1HB2", ".pdb", "H"}, SymbolCase{"CL3", ".xyz", "Cl"}, SymbolCase{"CA", ".pdb", "C"},
                      SymbolCase{"CA", ".xyz", "Ca"}, SymbolCase{"FE", ".pdb", "Fe"},
                      SymbolCase{"NE2", ".pdb", "Ne"},  // as the rule is written: a format's own
                      SymbolCase{"HO1", ".cif", "Ho"},  // element field is read first where there is one
                      SymbolCase{"cl", ".xyz", "Cl"}, SymbolCase{"Xx", ".xyz", "X"}, SymbolCase{"12", ".xyz", ""},
                      SymbolCase{"  c  ", ".xyz", "C"}, SymbolCase{"OS1", ".pdb", "Os"}));

TEST(ElementByNumberTest, PeriodicTableEnds)
{
    EXPECT_EQ(ElementByNumber(1), QStringLiteral("H"));
    EXPECT_EQ(ElementByNumber(17), QStringLiteral("Cl"));
    EXPECT_EQ(ElementByNumber(118), QStringLiteral("Og"));
    // Numbers just outside 1 to 118 give an empty string, so a caller can test for that.
    EXPECT_EQ(ElementByNumber(0), QString());
    EXPECT_EQ(ElementByNumber(119), QString());
}

// A name to turn into a file name, and the alternative that is returned when the name is of no
// use.
struct SafeNameCase {
    const char* alternative;
    const char* name;
    const char* safe;
};

class SafeFileNameTest : public ::testing::TestWithParam<SafeNameCase> {};

TEST_P(SafeFileNameTest, NameFromACode)
{
    EXPECT_EQ(SafeFileName(QString::fromLatin1(GetParam().alternative), QString::fromLatin1(GetParam().name)),
              QString::fromLatin1(GetParam().safe));
}

// The six digits, the 41-character name and the blank one all fall back to the alternative.
// Otherwise blanks and dots become underscores, while separators and forbidden signs vanish: the
// four dots of "..\\..\\etc/passwd" give four underscores and its slashes nothing.
INSTANTIATE_TEST_SUITE_P(
    Codes, SafeFileNameTest,
    ::testing::Values(SafeNameCase{"alt", "123456", "alt"},
                      SafeNameCase{"alt", "abcdefghijabcdefghijabcdefghijabcdefghijk", "alt"},
                      SafeNameCase{"alt", "my code.x", "my_code_x"},
                      // A code never leads into another folder, nor holds what no file name may.
                      SafeNameCase{"alt", "..\\..\\etc/passwd", "____etcpasswd"},
                      SafeNameCase{"alt", "a<b>c:d*e?f|g\"h", "abcdefgh"}, SafeNameCase{"alt", "  ", "alt"}));

TEST(FormulaAtomsTest, CountsTheAtomsOfAFormula)
{
    // An element without a number counts once: 12 + 10 + 2 + 1 = 25.
    EXPECT_EQ(FormulaAtoms(QStringLiteral("C12 H10 N2 O")), 25);
    EXPECT_EQ(FormulaAtoms(QStringLiteral("C6 H5 Cl")), 12);
    // The quotes that may surround a formula are passed over: 2 + 6 + 1 = 9.
    EXPECT_EQ(FormulaAtoms(QStringLiteral("'C2 H6 O'")), 9);
    EXPECT_EQ(FormulaAtoms(QString()), 0);
    // A count too large for an int stops at the largest int instead of wrapping round to a small
    // or negative number.
    EXPECT_EQ(FormulaAtoms(QStringLiteral("y0.3 0.12147483648 C99999999999")), std::numeric_limits<int>::max());
}

TEST(RoundDecTest, HalvesToEvenAndLargeValuesStay)
{
    // Returned with its seventh decimal, not rounded to 3000.123457.
    EXPECT_EQ(RoundDec(3000.1234567, 6), 3000.1234567); // 3.0e9 is beyond a 32-bit integer
    EXPECT_EQ(RoundDec(2.5, 0), 2.0);
    EXPECT_EQ(RoundDec(3.5, 0), 4.0);
    // 0.125 and 1.375 are exact in binary, so these are true halves. 12.5 goes to the even 12, and
    // -137.5 to the even -138, which gives -1.38.
    EXPECT_EQ(RoundDec(0.125, 2), 0.12);
    EXPECT_EQ(RoundDec(-1.375, 2), -1.38);
    EXPECT_EQ(RoundDec(0.0, 3), 0.0);
}

TEST(PathNameTest, TheStemEndsAtTheFileNamesOwnDot)
{
    // Both the folder and the file name hold extra dots. Only the last dot of the file name
    // separates the extension, and the folder keeps its closing backslash, so folder, stem, dot
    // and extension join up to the full path again.
    const PathParts p = SplitPathName(QStringLiteral("C:\\run.abc\\my.file.xyz"));
    EXPECT_EQ(p.folder, QStringLiteral("C:\\run.abc\\"));
    EXPECT_EQ(p.stem, QStringLiteral("my.file"));
    EXPECT_EQ(p.ext, QStringLiteral("xyz"));
    EXPECT_EQ(StemPath(QStringLiteral("C:\\run.abc\\b.mol2")), QStringLiteral("C:\\run.abc\\b"));
    EXPECT_EQ(SplitPathName(QStringLiteral("noext")).stem, QStringLiteral("noext"));
}

// A command line and the three parts it is taken into. The run mode is the digit at the end of the
// line, or 0 without one.
struct CommandCase {
    const char* line;
    const char* keyword;
    const char* arg2;
    int runMode;
};

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, KeywordArgumentAndRunMode)
{
    const UtilityCommand c = ParseUtilityCommandLine(QString::fromLatin1(GetParam().line));
    EXPECT_EQ(c.keyword, QString::fromLatin1(GetParam().keyword));
    EXPECT_EQ(c.arg2, QString::fromLatin1(GetParam().arg2));
    EXPECT_EQ(c.runMode, GetParam().runMode);
}

// A bare path of a convertible type is given the keyword FileConv and run mode 0. A path of
// another type stays whole as the keyword with an empty argument. The argument of FileConv still
// ends in its digit: "C:\\d\\a.xyz 1" gives run mode 1 and keeps the " 1", which ParseFileConvArg
// takes off later. "updtmol" ends in the letters of a file type but has no dot, so it remains a
// keyword.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(CommandCase{"FileConv C:\\d\\a.xyz 1", "FileConv", "C:\\d\\a.xyz 1", 1},
                      CommandCase{"FileConv C:\\d\\a.xyz 0", "FileConv", "C:\\d\\a.xyz 0", 0},
                      CommandCase{"C:\\d\\b.mol2", "FileConv", "C:\\d\\b.mol2", 0},
                      CommandCase{"qlbdelfile 5", "qlbdelfile", "5", 5},
                      // Keywords come first, and a type is an exact extension.
                      CommandCase{"updtmol", "updtmol", "", 0}, CommandCase{"C:\\d\\x.dfm", "C:\\d\\x.dfm", "", 0},
                      CommandCase{"ZADUDOV", "ZADUDOV", "", 0}, CommandCase{"  ", "", "", 0},
                      // Every foreign format and the crystal coordinate file, in any case; not the
                      // converter's own kept copy of an incomplete crystal file, nor a structure file.
                      CommandCase{"C:\\d\\c.XCC", "FileConv", "C:\\d\\c.XCC", 0},
                      CommandCase{"C:\\d\\c.inp", "FileConv", "C:\\d\\c.inp", 0},
                      CommandCase{"C:\\d\\c.Cif", "FileConv", "C:\\d\\c.Cif", 0},
                      CommandCase{"C:\\d\\c.cix", "C:\\d\\c.cix", "", 0},
                      CommandCase{"C:\\d\\c.sxs", "C:\\d\\c.sxs", "", 0},
                      CommandCase{"MakeCorvaneX checkmake", "MakeCorvaneX", "checkmake", 0}));

TEST(FileConvArgTest, TheDigitIsTakenOffTheFile)
{
    FileConvArgs a = ParseFileConvArg(QStringLiteral("C:\\d\\a.xyz 0"));
    EXPECT_EQ(a.fileArg, QStringLiteral("C:\\d\\a.xyz"));
    EXPECT_EQ(a.runMode, 0);
    // Only the last item is taken off, and only if it is the digit. The blank inside "my file.xyz"
    // belongs to the name.
    a = ParseFileConvArg(QStringLiteral("C:\\d\\my file.xyz 1"));
    EXPECT_EQ(a.fileArg, QStringLiteral("C:\\d\\my file.xyz"));
    EXPECT_EQ(a.runMode, 1);
    a = ParseFileConvArg(QStringLiteral("C:\\d\\a.xyz"));
    EXPECT_EQ(a.fileArg, QStringLiteral("C:\\d\\a.xyz"));
    EXPECT_EQ(a.runMode, 0);
}

class ToolkitFiles : public QelbrixFixture {
protected:
    void SetUp() override
    {
        QelbrixFixture::SetUp();
        // The conversion state lies outside the fixture and the drive tests below change it, so
        // each test starts again from the same drive.
        ConvertSt().DataDrive = QStringLiteral("C:");
    }
};

TEST_F(ToolkitFiles, CleaningWritesAPrivateCopyAndLeavesTheInput)
{
    WriteBytes("C:\\d\\in.txt", "a\n\nb\n");
    MakeFolder("C:\\t");
    // The copy loses the blank line and gets CRLF line ends. The input keeps its own bytes, as
    // checked below.
    CleanTextFile("C:\\d\\in.txt", "C:\\t\\copy.txt");
    EXPECT_EQ(ReadBytes("C:\\t\\copy.txt"), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(ReadBytes("C:\\d\\in.txt"), QByteArray("a\n\nb\n"));

    // Tabs, control runs, high characters, "=END" and italics; a clean text keeps its bytes.
    std::vector<int> origin;
    // The tab becomes a blank, the run of control characters breaks the line in two, and the high
    // character, the "=" and the italics marks are dropped. origin gives for each cleaned line the
    // index of its source line, so both "x y" and "z" point to 0.
    const QStringList lines = CleanLines("x\ty\x01\x02z\xe9\r\n=END<i>q</i>\r\n", &origin);
    EXPECT_EQ(lines, (QStringList{"x y", "z", "ENDq"}));
    EXPECT_EQ(origin, (std::vector<int>{0, 0, 1}));
    // Nothing in this text calls for cleaning, so the high character that was dropped above is
    // kept here.
    EXPECT_EQ(CleanLines("caf\xe9\r\nok\r\n"), (QStringList{QString::fromLatin1("caf\xe9"), "ok"}));

    const PreparedInput in = PrepInputFile("C:\\d\\in.txt");
    EXPECT_EQ(in.raw, (QStringList{"a", "", "b"}));
    EXPECT_EQ(in.lines, (QStringList{"a", "b"}));
    EXPECT_EQ(in.origin, (std::vector<int>{0, 2}));
}

TEST_F(ToolkitFiles, AnOutputWithoutAtomsIsDeleted)
{
    struct Case {
        const char* name;
        QByteArray text;
        bool stays;
    };
    const Case cases[] = {
        {"C:\\d\\trailer.sxs", "0,0,0,\"#trailer\",1\r\n", false},
        {"C:\\d\\one.sxs", "0,0,0,\"C\",1\r\n0,0,0,\"#one\",2\r\n", true},
        {"C:\\d\\long.sxs", "0,0,0,\"Titl\",1\r\n", false},
        {"C:\\d\\cell.xcc", "10,10,10,\"cell\"\r\n90,90,90,\"+\"\r\n", false},
        {"C:\\d\\atoms.xcc", "10,10,10,\"cell\"\r\n90,90,90,\"+\"\r\n.1,.2,.3,\"C\"\r\n", true},
    };
    // A label starting with "#" is a trailer and "Titl" is no element, so neither counts as an
    // atom. In an .xcc file the first two records are the cell, and only a third one can be an
    // atom.
    for (const Case& c : cases) {
        WriteBytes(c.name, c.text);
        // Asked before CheckOutFile, which deletes a file without atoms and would leave nothing to
        // look at.
        EXPECT_EQ(qb::HoldsAtomRecord(c.name), c.stays) << c.name;
        EXPECT_EQ(CheckOutFile(c.name), c.stays) << c.name;
        EXPECT_EQ(Exists(c.name), c.stays) << c.name;
    }
}

TEST_F(ToolkitFiles, ALibraryIsSplitAtItsOwnEndRecords)
{
    // "RECOMMENDED" and "ENDMDL" contain END but must not close a part. The second structure has
    // no END of its own, so the next HEADER has to close it.
    WriteLines("C:\\d\\lib.pdb", {"HEADER    ONE", "REMARK   3 RECOMMENDED", "ATOM      1  C", "ENDMDL", "END",
                                 "HEADER    TWO", "ATOM      1  N", "HEADER    THREE", "ATOM      1  O", "END"});
    QStringList parts;
    QString shown;
    // The callback keeps only the latest message, which is the one compared below.
    const int count = SplitLibrary("C:\\d\\lib.pdb", "HEADER", ".pdb", &parts, [&](const QString& s) { shown = s; });
    EXPECT_EQ(count, 3);
    EXPECT_EQ(shown, QStringLiteral("Separating Library into 3 Files."));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(ReadLines("C:\\d\\lib_1.pdb"),
              (QStringList{"HEADER    ONE", "REMARK   3 RECOMMENDED", "ATOM      1  C", "ENDMDL", "END"}));
    // The missing END is supplied, so every part is complete by itself.
    EXPECT_EQ(ReadLines("C:\\d\\lib_2.pdb"), (QStringList{"HEADER    TWO", "ATOM      1  N", "END"}));
    EXPECT_EQ(ReadLines("C:\\d\\lib_3.pdb"), (QStringList{"HEADER    THREE", "ATOM      1  O", "END"}));
    EXPECT_TRUE(Exists("C:\\d\\lib.pdb"));
    // One structure is no library.
    WriteLines("C:\\d\\one.pdb", {"HEADER    ONE", "END"});
    // parts still holds the three names from the first call. The call has to empty it, and it
    // returns 1 without splitting.
    EXPECT_EQ(SplitLibrary("C:\\d\\one.pdb", "HEADER", ".pdb", &parts), 1);
    EXPECT_TRUE(parts.isEmpty());
}

// A damaged structure in the middle of a library is reported by its part, and the structures
// after it are converted all the same: a library of fifty never stops at its second.
TEST_F(ToolkitFiles, ALibraryConvertsEveryPartPastADamagedOne)
{
    const QByteArray cell = "_cell_length_a 10\r\n_cell_length_b 10\r\n_cell_length_c 10\r\n";
    // Builds one crystal block from its number and its atom line. Passing "C1 0.2" leaves out y
    // and z, which damages that block alone.
    const auto cifBlock = [&](int i, const char* atom) {
        return "data_s" + QByteArray::number(i) + "\r\n" + cell +
               "loop_\r\n_atom_site_label\r\n_atom_site_fract_x\r\n_atom_site_fract_y\r\n_atom_site_fract_z\r\n" +
               atom + "\r\n#END\r\n";
    };
    // The same for a PDB part. There the damage is an x coordinate that is no number.
    const auto pdbPart = [](int i, const char* atom) {
        return "HEADER    PART " + QByteArray::number(i) + "\r\n" + atom + "\r\nEND\r\n";
    };
    const char* pdbAtom = "HETATM    1  C1  LIG A   1       1.000   2.000   3.000  1.00  0.00           C";
    const struct {
        const char* ext;
        QByteArray text;
        const char* output; // extension of the parts' outputs
    } cases[] = {
        {"cif", cifBlock(1, "C1 0.1 0.5 0.75") + cifBlock(2, "C1 0.2") + cifBlock(3, "C1 0.3 0.5 0.75"), "xcc"},
        {"pdb",
         pdbPart(1, pdbAtom) + pdbPart(2, "HETATM    1  C1  LIG A   1       x.xxx   2.000   3.000") + pdbPart(3, pdbAtom),
         "xxs"},
    };
    for (const auto& c : cases) {
        const QString ext = QString::fromLatin1(c.ext);
        const QString input = "C:\\d\\lib." + ext;
        WriteBytes(input, c.text);
        // The library goes in as a single input. The reader splits it and converts the parts one
        // after the other.
        const ConvertResult r = ReaderFor(ext)->Convert({input, "C:\\d\\lib"});
        // The count takes in the damaged part, while outputs names only the two that worked. Those
        // keep their own numbers, 1 and 3, so a name still tells the place in the library.
        EXPECT_EQ(r.libCount, 3) << c.ext;
        const QString out = QString::fromLatin1(c.output);
        EXPECT_EQ(r.outputs, (QStringList{"C:\\d\\lib_1." + out, "C:\\d\\lib_3." + out})) << c.ext;
        EXPECT_FALSE(Exists("C:\\d\\lib_2." + out)) << c.ext;
        // Failed, and said of which part.
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("lib_2: "))) << r.error.toStdString();
        // The whole library is also kept under a name built from its type, such as lib_cif.lib,
        // and the input stays byte for byte.
        EXPECT_EQ(ReadBytes("C:\\d\\lib_" + ext + ".lib"), c.text) << c.ext;
        EXPECT_EQ(ReadBytes(input), c.text) << c.ext;
    }
}

TEST_F(ToolkitFiles, DataFileCheckAndFileCount)
{
    // A file of seven bytes counts as missing and is deleted. Eight bytes, further down, are
    // enough.
    WriteBytes("C:\\d\\seven.dat", "1234567");
    QString path = QStringLiteral("C:\\d\\seven.dat"), status;
    // Neither 0 nor 1, so the check below shows that the call sets it.
    int ro = 5;
    // path goes both ways: on failure the message replaces the file name, which is why it is set
    // anew before the next call.
    CheckDataFile(path, status, ro);
    EXPECT_EQ(status, QStringLiteral("F"));
    EXPECT_EQ(path, QStringLiteral("Datafile C:\\d\\seven.dat is missing."));
    EXPECT_EQ(ro, 0);
    EXPECT_FALSE(Exists("C:\\d\\seven.dat"));

    WriteBytes("C:\\d\\eight.dat", "12345678");
    // Leaves the owner the right to read only, which the call reports as ro = 1 while the status
    // stays "T".
    QFile::setPermissions(Host("C:\\d\\eight.dat"), QFileDevice::ReadOwner);
    path = QStringLiteral("C:\\d\\eight.dat");
    CheckDataFile(path, status, ro);
    EXPECT_EQ(status, QStringLiteral("T"));
    EXPECT_EQ(ro, 1);

    EXPECT_EQ(CountFiles("C:\\d\\*.sxs"), 0);
    // Only eight.dat is left to count, because the first check deleted seven.dat.
    EXPECT_EQ(CountFiles("C:\\d\\*.dat"), 1);
}

TEST_F(ToolkitFiles, TheDataDriveIsTheDriveFilesThirdItem)
{
    // The third item is taken without the blanks around it, and it may be a host path instead of a
    // drive letter.
    WriteLines(plat::DriveFilePath(), {"a", "b", "  /x/root  "});
    FindDataDrive();
    EXPECT_EQ(ConvertSt().DataDrive, QStringLiteral("/x/root"));
    WriteLines(plat::DriveFilePath(), {"drive file, line 1", "c:"});
    FindDataDrive();
    EXPECT_EQ(ConvertSt().DataDrive, QStringLiteral("c:")); // a comma separates items too
    WriteLines(plat::DriveFilePath(), {"Qelbrix drive file", "line 2", "c:"});
    EXPECT_EQ(FindDataDrive(), DriveCheck::Ok); // the built modeller stands in for "corvane.exe"
    EXPECT_EQ(ConvertSt().MainExe, QStringLiteral("Corvane.Exe"));
    EXPECT_EQ(ConvertSt().BatchInfoLabel3, QStringLiteral(" Corvane.Exe "));
    // Without the drive file the call must also empty DataDrive, so that the "c:" of the run
    // before is not used any longer.
    plat::Kill(plat::DriveFilePath());
    EXPECT_EQ(FindDataDrive(), DriveCheck::NoDriveFile);
    EXPECT_TRUE(ConvertSt().DataDrive.isEmpty());
}

TEST_F(ToolkitFiles, DelayWaitReturnsAtOnceOrOnAKey)
{
    QString key;
    // A value DelayWait does not set, so the "F" below must come from the call.
    ConvertSt().KeyFlag = QStringLiteral("x");
    DelayWait(key, 12);
    EXPECT_EQ(ConvertSt().KeyFlag, QStringLiteral("F")); // a request of 10 s or more: at once
    // A negative time is a different request from a long one: it leaves the flag at "T".
    DelayWait(key, -5);
    EXPECT_EQ(ConvertSt().KeyFlag, QStringLiteral("T"));
    DelayWait(key, 1); // scaled to nothing in tests
    // "F" says that the pause ended by itself and not by a key.
    EXPECT_EQ(key, QStringLiteral("F"));
}

// A timed pause sleeps until its end or an event: it does not spin on the event loop.
TEST_F(ToolkitFiles, DelayWaitSleepsWithoutSpinning)
{
    // The other tests scale pauses to nothing. This one needs the real time and sets the scale
    // back to 0 afterwards for the tests that follow.
    qputenv("QELBRIX_WAIT_SCALE", "1");
    QString key;
    const long before = plat::EventWaitWakeups();
    const std::uint32_t t0 = plat::timeGetTime();
    DelayWait(key, 0.3);
    // Unsigned subtraction stays right even if the millisecond counter wraps between the two
    // readings.
    const std::uint32_t took = plat::timeGetTime() - t0;
    qputenv("QELBRIX_WAIT_SCALE", "0");
    // 0.3 s is 300 ms, and 10 ms are allowed for the coarseness of timer and clock.
    EXPECT_GE(took, 290u);
    // A loop that polled for the whole 300 ms would wake far more than 20 times. A sleeping wait
    // wakes for its end and for the few events that arrive.
    EXPECT_LE(plat::EventWaitWakeups() - before, 20);
    EXPECT_EQ(key, QStringLiteral("F"));
}

} // namespace
