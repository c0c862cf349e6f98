// The text members read headless: Tripos mol2, Alchemy, M3D, MOPAC and Schakal files as other
// programs write them, and the structure records they give.
#include "companion/ConverterTest.h"

using namespace qb::conv;

namespace {

// One input text and what its reader must make of it. The name becomes the last part of the test's
// name, so it may hold only letters, digits and underscores and must be unique in the suite.
struct TextCase {
    const char* name;
    const char* member;
    const char* ext;
    QByteArray text;
    QStringList records; // empty: an error and no output
};

// Takes the conversion helpers from ConverterTest and the case from WithParamInterface.
// TestWithParam would bring in a second ::testing::Test base.
class TextReadersTest : public ConverterTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextReadersTest, WritesTheStructureRecords)
{
    const TextCase& c = GetParam();
    // An empty record list asks for the opposite result, a reported error and no output file, so
    // good and damaged inputs share this one body.
    ExpectConversion(c.ext, c.member, c.text, c.records);
}

// The MOPAC cases use the same geometry, so one set of expected atoms serves both formats. The
// bond section comes last, which lets a case below cut it off.
const QByteArray kMol2Water = "@<TRIPOS>MOLECULE\r\nwater\r\n 3 2 0 0 0\r\nSMALL\r\nGASTEIGER\r\n\r\n@<TRIPOS>ATOM\r\n"
                              "      1 O           0.0000    0.0000    0.1173 O.3     1  UNL1       -0.4105\r\n"
                              "      2 H1          0.0000    0.7572   -0.4692 H       1  UNL1        0.2052\r\n"
                              "      3 H2          0.0000   -0.7572   -0.4692 H       1  UNL1        0.2052\r\n"
                              "@<TRIPOS>BOND\r\n     1     1     2    1\r\n     2     1     3    1\r\n";
// Numbers are written in their shortest form, without trailing zeros or a zero before the point:
// 0.1173 becomes .1173 and 0.0000 becomes 0. The last field is the atom's number, counted from 1.
const QStringList kWater = {"0,0,.1173,\"O\",1", "0,.7572,-.4692,\"H\",2", "0,-.7572,-.4692,\"H\",3"};

// The list is taken by value, so adding the trailer leaves the shared kWater as it was.
QStringList With(QStringList atoms, const char* trailer)
{
    return atoms << QString::fromLatin1(trailer);
}

// A MOPAC listing block as the program prints it: a title, blank lines around the column header.
QByteArray MopacBlock(double z)
{
    // Only the oxygen's z differs from block to block. In the listing of three blocks it is 0.5,
    // 0.25 and then 0.1173, so the z in the output tells which block was read.
    return "\r\n          CARTESIAN COORDINATES\r\n\r\n    NO.       ATOM         X         Y         Z\r\n\r\n" +
           QString::asprintf("     1         O          0.0000    0.0000  %8.4f\r\n", z).toLatin1() +
           "     2         H          0.0000    0.7572   -0.4692\r\n     3         H          0.0000   -0.7572   -0.4692\r\n\r\n";
}

// In mol2ProteinNames the LP and Du atoms are left out, yet Br9 keeps its input number 9, while
// the trailer's 8 follows the seven atoms written. Its type Hal names no element, so Br comes from
// the label. Of several molecules only the first is read. Where the reader takes no name from the
// text the trailer is "#m", even for a MOPAC deck titled water. Schakal coordinates stay as they
// stand despite the CELL line, and one line may hold two atoms. A single damaged or short atom
// fails the whole file.
INSTANTIATE_TEST_SUITE_P(
    Files, TextReadersTest,
    ::testing::Values(
        TextCase{"mol2", "Tripos", "mol2", kMol2Water, With(kWater, "0,0,0,\"#water\",4")},
        // The element comes from the type: protein names are never calcium, neon, cadmium...
        TextCase{"mol2ProteinNames", "Tripos", "mol2",
                 "@<TRIPOS>MOLECULE\r\nHIS\r\n@<TRIPOS>ATOM\r\n"
                 "  1 CA  1.0 0.0 0.0 C.3 1 HIS1 0.0\r\n  2 NE2 2.0 0.0 0.0 N.ar 1 HIS1 0.0\r\n"
                 "  3 CD  3.0 0.0 0.0 C.2 1 HIS1 0.0\r\n  4 HG  4.0 0.0 0.0 H 1 HIS1 0.0\r\n"
                 "  5 ND1 5.0 0.0 0.0 N.pl3 1 HIS1 0.0\r\n  6 CL1 6.0 0.0 0.0 Cl 1 HIS1 0.0\r\n"
                 "  7 LP1 6.5 0.0 0.0 LP 1 HIS1 0.0\r\n  8 X 7.0 0.0 0.0 Du 1 HIS1 0.0\r\n"
                 "  9 Br9 8.0 0.0 0.0 Hal 1 HIS1 0.0\r\n",
                 {"1,0,0,\"C\",1", "2,0,0,\"N\",2", "3,0,0,\"C\",3", "4,0,0,\"H\",4", "5,0,0,\"N\",5", "6,0,0,\"Cl\",6",
                  "8,0,0,\"Br\",9", "0,0,0,\"#HIS\",8"}},
        TextCase{"mol2SeveralMolecules", "Tripos", "mol2", kMol2Water + kMol2Water.mid(0, kMol2Water.indexOf("@<TRIPOS>BOND")),
                 With(kWater, "0,0,0,\"#water\",4")},
        TextCase{"mol2WithoutAtomSection", "Tripos", "mol2", "@<TRIPOS>MOLECULE\r\nwater\r\n 3 2 0 0 0\r\n", {}},
        TextCase{"mol2DamagedAtomLine", "Tripos", "mol2", "@<TRIPOS>ATOM\r\n  1 O 0.0 x.5 0.0 O.3\r\n", {}},
        TextCase{"mol2EmptyAtomSection", "Tripos", "mol2", "@<TRIPOS>ATOM\r\n@<TRIPOS>BOND\r\n", {}},
        TextCase{"alchemy", "Alchemy", "alc",
                 "    5 ATOMS,     4 BONDS,     0 CHARGES\r\n"
                 "    1 CAR     0.9954   0.0536  -0.0045     0.0000\r\n    2 NAM     1.5000   0.0000   0.0000     0.0000\r\n"
                 "    3 NPL3   -1.0000   0.0000   0.0000     0.0000\r\n    4 CL      0.0000   1.7700   0.0000     0.0000\r\n"
                 "    5 O2      0.0000   0.0000   1.2000     0.0000\r\n    1     1     2  SINGLE\r\n",
                 {".9954,.0536,-.0045,\"C\",1", "1.5,0,0,\"N\",2", "-1,0,0,\"N\",3", "0,1.77,0,\"Cl\",4", "0,0,1.2,\"O\",5",
                  "0,0,0,\"#m\",6"}},
        TextCase{"alchemyTruncated", "Alchemy", "alc",
                 "    3 ATOMS,     2 BONDS,     0 CHARGES\r\n    1 C3      0.9954   0.0536  -0.0045     0.0000\r\n", {}},
        TextCase{"alchemyWithoutCount", "Alchemy", "alc", "ATOMS\r\n    1 C3      0.9954   0.0536  -0.0045     0.0000\r\n", {}},
        TextCase{"m3d", "M3D", "m3d",
                 "m3d file\r\nname cyclohexane chair\r\n1 C 0.0000 1.0000 0.5000\r\n2 H 1.0 0 0\r\n1 2 single\r\n",
                 {"0,1,.5,\"C\",1", "1,0,0,\"H\",2", "0,0,0,\"#cyclohexane chair\",3"}},
        TextCase{"m3dDamaged", "M3D", "m3d", "m3d file\r\nname x\r\n1 C 0.0000\r\n", {}},
        // The last block of a listing, whatever blank lines surround its header.
        TextCase{"mopacListingOfManyBlocks", "MOPAC", "mop",
                 " MOPAC output\r\n" + MopacBlock(0.5) + " cycle\r\n" + MopacBlock(0.25) + MopacBlock(0.1173) + " END\r\n",
                 With(kWater, "0,0,0,\"#m\",4")},
        TextCase{"mopacListingOfOneBlock", "MOPAC", "mop", MopacBlock(0.1173), With(kWater, "0,0,0,\"#m\",4")},
        TextCase{"mopacInputDeck", "MOPAC", "mop",
                 "PUT KEYWORDS HERE\r\nwater\r\n\r\nO   0.00000 1  0.00000 1  0.11730 1\r\n"
                 "H   0.00000 1  0.75720 1 -0.46920 1\r\nH   0.00000 1 -0.75720 1 -0.46920 1\r\n\r\n",
                 With(kWater, "0,0,0,\"#m\",4")},
        TextCase{"mopacDeckWithContinuedKeywords", "MOPAC", "mop",
                 "PM7 CHARGE=0 &\r\nXYZ\r\nwater\r\ncomment\r\nO 0.0 0.0 0.1173\r\nH 0 0.7572 -0.4692\r\n"
                 "H 0 -0.7572 -0.4692\r\n",
                 With(kWater, "0,0,0,\"#m\",4")},
        TextCase{"mopacInternalCoordinates", "MOPAC", "mop",
                 "AM1\r\nwater\r\n\r\nO  0.0 0 0.0 0 0.0 0 0 0 0\r\nH  0.96 1 0.0 0 0.0 0 1 0 0\r\n"
                 "H  0.96 1 104.5 1 0.0 0 1 2 0\r\n",
                 {}},
        TextCase{"mopacNothing", "MOPAC", "mop", "just a note\r\n", {}},
        TextCase{"schakal", "Schakal", "sch",
                 "TITLE test\r\nCELL 10 10 10 90 90 90\r\nATOM C1 0.1 0.2 0.3 1\r\nATOM O 0.1 0.2 0.3\r\n"
                 "ATOM CL1,1.5,0,0, atom h1 0 0 1\r\n",
                 {".1,.2,.3,\"C\",1", ".1,.2,.3,\"O\",2", "1.5,0,0,\"Cl\",3", "0,0,1,\"H\",4", "0,0,0,\"#m\",5"}},
        TextCase{"schakalShortItem", "Schakal", "sch", "ATOM C1 0.1 0.2\r\n", {}},
        TextCase{"schakalNoAtoms", "Schakal", "sch", "TITLE none\r\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
