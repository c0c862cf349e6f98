// Crystal coordinate files and the fractional to Cartesian conversion.
#include "FilesFixture.h"

#include "app/CrystalFile.h"
#include "model/Globals.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "app/StructureFile.h"
#include "platform/Paths.h"
#include "platform/RtError.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

using namespace qb;

namespace {
double Deg(double d) { return d * std::numbers::pi / 180.0; }

void Cart(const UnitCell& c, double fx, double fy, double fz, double out[3])
{
    FracToCart(c, fx, fy, fz, out[0], out[1], out[2]);
}
} // namespace

TEST(CrystalCell, CubicAndMonoclinicCells)
{
    UnitCell cubic{10, 10, 10, 90, 90, 90};
    double p[3];
    Cart(cubic, 0.1, 0.2, 0.3, p);
    EXPECT_NEAR(p[0], 1.0, 1e-12);
    EXPECT_NEAR(p[1], 2.0, 1e-12);
    EXPECT_NEAR(p[2], 3.0, 1e-12);

    UnitCell mono{6, 7, 8, 90, 100, 90};
    Cart(mono, 0.25, 0.5, 0.75, p);
    EXPECT_NEAR(p[0], 6 * 0.25 + 8 * 0.75 * std::cos(Deg(100)), 1e-12);
    EXPECT_NEAR(p[1], 7 * 0.5, 1e-12);
    EXPECT_NEAR(p[2], 8 * 0.75 * std::sin(Deg(100)), 1e-12);
}

TEST(CrystalCell, TriclinicCellAgainstHandComputedCoordinates)
{
    // a = 5, b = 6, c = 7, alpha = 80, beta = 95, gamma = 110; fractional (0.2, 0.3, 0.4).
    // By hand: cos a = .173648, cos b = -.087156, cos g = -.342020, sin b = .996195,
    // sin g = .939693; t = (.173648 - (-.342020)(-.087156)) / (.939693 * .996195)
    //   = .143839 / .936118 = .153655; sqrt(1 - t^2) = .988124.
    // X = 1 + 1.8 (-.342020) + 2.8 (-.087156) = .140328
    // Y = 1.8 (.939693) + 2.8 (.996195)(.153655) = 1.691447 + .428594 = 2.120041
    // Z = 2.8 (.996195)(.988124) = 2.756220
    UnitCell tri{5, 6, 7, 80, 95, 110};
    ASSERT_TRUE(CellIsValid(tri));
    double p[3];
    Cart(tri, 0.2, 0.3, 0.4, p);
    EXPECT_NEAR(p[0], 0.140328, 1e-5);
    EXPECT_NEAR(p[1], 2.120041, 1e-5);
    EXPECT_NEAR(p[2], 2.756220, 1e-5);

    // The cell vectors reproduce the cell: their lengths and the angles between them.
    double a[3], b[3], c[3];
    Cart(tri, 1, 0, 0, a);
    Cart(tri, 0, 1, 0, b);
    Cart(tri, 0, 0, 1, c);
    auto dot = [](const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
    EXPECT_NEAR(std::sqrt(dot(a, a)), 5, 1e-12);
    EXPECT_NEAR(std::sqrt(dot(b, b)), 6, 1e-12);
    EXPECT_NEAR(std::sqrt(dot(c, c)), 7, 1e-12);
    EXPECT_NEAR(dot(b, c) / 42, std::cos(Deg(80)), 1e-12);
    EXPECT_NEAR(dot(a, c) / 35, std::cos(Deg(95)), 1e-12);
    EXPECT_NEAR(dot(a, b) / 30, std::cos(Deg(110)), 1e-12);
    // a along X, b in the XY plane.
    EXPECT_EQ(a[1], 0.0);
    EXPECT_EQ(a[2], 0.0);
    EXPECT_EQ(b[2], 0.0);
}

TEST(CrystalCell, InvalidCellsAreRefused)
{
    const UnitCell bad[] = {
        {0, 5, 5, 90, 90, 90},        {5, -5, 5, 90, 90, 90},      {5, 5, 5, 0, 90, 90},
        {5, 5, 5, 90, 180, 90},       {5, 5, 5, 90, 90, 200},      {5, 5, 5, 120, 120, 120},
        {5, 5, 5, 30, 100, 40},
    };
    for (const UnitCell& c : bad) {
        QString why;
        EXPECT_FALSE(CellIsValid(c, &why)) << c.a << " " << c.alpha << " " << c.beta << " " << c.gamma;
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_TRUE(CellIsValid({5, 5, 5, 60, 60, 60}));
}

TEST(CrystalCell, TitlesAndRFactorTexts)
{
    EXPECT_EQ(CrystalTitle("ab", ".cif"), QStringLiteral("ab.cif"));
    EXPECT_EQ(CrystalTitle("x.y", ".cif"), QStringLiteral("x.y"));
    EXPECT_EQ(CrystalTitle("x.", ".cif"), QStringLiteral("x.**"));
    EXPECT_EQ(CrystalTitle("ab", ""), QStringLiteral("ab**"));
    EXPECT_EQ(CrystalTitle("benzene", ".pdb"), QStringLiteral("benzene.pdb"));

    const struct {
        QString typed, text;
    } typed[] = {
        {"r_f = 0.05", "R_Factor = 0.05"}, {"none", "+"}, {"", "+"}, {"  ", "+"},
        {"R_H = 2.0", "Resolution_High = 2.0"},  // a value ending in 0 is still a value
        {"3.00", "3.00"},
        {"R_Factor = 0.05", "R_Factor = 0.05"},  // a full key is not spelled out twice
        {"r_h=1.8", "Resolution_High = 1.8"},
        // The keys the question offers are written as the reader's two spellings, so a reloaded
        // structure finds its value again.
        {"R_Factor_gt = 0.041", "R_Factor = 0.041"},
        {"r_factor_obs = 0.05", "R_Factor = 0.05"},
        {"Resolution_High = 1.9", "Resolution_High = 1.9"},
        {"R = 0.07", "R_Factor = 0.07"},
        {"R_F = n/a", "+"},
    };
    for (const auto& c : typed) EXPECT_EQ(RFactorFromTyped(c.typed), c.text) << c.typed.toStdString();

    const struct {
        QString field, text;
    } fields[] = {
        {"^", "+"}, {"", "+"}, {"+", "+"}, {"0.05", "R_Factor = 0.05"},
        {"R_Factor = 0.05", "R_Factor = 0.05"},  // never a second key
        {"Resolution_High = 2.0", "Resolution_High = 2.0"},
    };
    for (const auto& c : fields) EXPECT_EQ(RFactorFromField(c.field), c.text) << c.field.toStdString();
}

TEST_F(FilesFixture, StoredCrystalFileBecomesAStructureFile)
{
    const QString xcc = DataPath("cub.xcc");
    WriteLines(xcc, {"10,10,10,\"cubic test\"", "90,90,90,\"0.05\"", ".1,.2,.3,\"C\"", ".5,.5,.5,\"O\""});
    const QByteArray original = ReadBytes(xcc);
    CurMol = 1;
    int counter = 0;
    QString ext = ".xcc";
    QString path = xcc;
    XrayCoords(counter, ext, path);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(path, QStringLiteral("c:\\qelbrix\\data\\cub.xxs"));
    EXPECT_EQ(MolFile(1), path);
    EXPECT_EQ(ReadLines(path), QStringList({"1,2,3,\"C\",1", "5,5,5,\"O\",2", "0,0,0,\"#cubic test\",3",
                                             "R_Factor = 0.05"}));
    EXPECT_NEAR(AtomZ(1), 3.0, 1e-12);
    EXPECT_EQ(AtomSym(2), QStringLiteral("O"));
    // The crystal file is kept, and copied into the program's crystal folders.
    EXPECT_EQ(ReadBytes(xcc), original);
    EXPECT_TRUE(Exists("C:\\qelbrix\\xray\\xlcxcc\\cub.xcc"));
    EXPECT_TRUE(Exists("C:\\qelbrix\\xray\\cub.xcc"));
    EXPECT_TRUE(Exists("C:\\qelbrix\\xray\\cub.xxs"));
    EXPECT_EQ(RFactorText, QStringLiteral("R_Factor = 0.05"));

    // The structure file reads back as one molecule.
    int c2 = 0;
    QString name = "A";
    ReadStrFile(c2, name);
    EXPECT_EQ(c2, 2);
    EXPECT_EQ(name, QStringLiteral("A"));
    EXPECT_EQ(MolTitle(1), QStringLiteral("cubic test"));
}

TEST_F(FilesFixture, CrystalFileWithImpossibleCellLoadsNothing)
{
    const QString xcc = DataPath("bad.xcc");
    WriteLines(xcc, {"10,10,10,\"bad\"", "120,120,120,\"^\"", ".1,.2,.3,\"C\"", ".5,.5,.5,\"O\""});
    CurMol = 1;
    int counter = 0;
    QString ext = ".xcc";
    QString path = xcc;
    WithWindow();
    QString shown;
    Do([&] { shown = Prompt(1); });
    OK();
    XrayCoords(counter, ext, path);
    EXPECT_EQ(counter, 0);
    EXPECT_FALSE(Exists(DataPath("bad.xxs")));
    EXPECT_EQ(shown, QStringLiteral("A SERIOUS ERROR HAS OCCURRED!"));
}

// Typed crystal data: the script of the I/O BOX answers.
class TypedCrystalTest : public FilesFixture {
protected:
    // "New", the data set's name, the units notice and the R factor.
    static void Begin(const QString& name, const QString& rFactor)
    {
        WithWindow();
        CurMol = 1;
        ClickLabel(2);  // "New"
        OK();
        Answer(name);
        OK();           // units notice
        Answer(rFactor);
    }
    // The answers in turn; "Yes" clicks the first answer label and confirms.
    static void Then(std::initializer_list<const char*> answers)
    {
        for (const char* a : answers) {
            if (QLatin1String(a) == QLatin1String("Yes")) {
                ClickLabel(1);
                OK();
            } else {
                Answer(QString::fromLatin1(a));
            }
        }
    }
    // Runs the typed entry; returns the last atom filled, path the structure file.
    static int Run(QString& path)
    {
        int counter = 0;
        QString ext;
        XrayCoords(counter, ext, path);
        return counter;
    }
};

TEST_F(TypedCrystalTest, ZeroAxisLoadsNothing)
{
    Begin("typed", "none");
    Then({"0", "5", "5"});  // a, b, c
    QString line1, line2;
    Do([&] {
        line1 = Prompt(1);
        line2 = Prompt(2);
    });
    OK();                   // the serious-error notice
    QString path = "ignored";
    EXPECT_EQ(Run(path), 0);
    EXPECT_EQ(line1, QStringLiteral("A SERIOUS ERROR HAS OCCURRED!"));
    EXPECT_TRUE(line2.startsWith(QStringLiteral("A unit cell axis lengths was set to Zero.")));
    EXPECT_FALSE(Exists(DataPath("typed.xcc")));
}

TEST_F(TypedCrystalTest, DataIsWrittenAndConverted)
{
    Begin("typed2.abc", "r_f = 0.05");  // the name is cut at its dot
    // a, b, c; alpha empty (90), beta, gamma; multiplier; atom 1 and its coordinates; no atom 2.
    Then({"10", "10", "10", "", "90", "90", "10000", "cL", "1000", "2000", "3000", "Yes", ""});
    QString path;
    ASSERT_EQ(Run(path), 1);
    EXPECT_EQ(AtomSym(1), QStringLiteral("Cl"));  // normalised through the atom data
    EXPECT_NEAR(AtomX(1), 1.0, 1e-12);
    EXPECT_NEAR(AtomZ(1), 3.0, 1e-12);
    const QString xcc = DataPath("typed2.xcc");
    ASSERT_TRUE(Exists(xcc));
    const QStringList lines = ReadLines(xcc);
    EXPECT_EQ(lines[0], QStringLiteral("10,10,10,\"typed2.xcc\""));
    EXPECT_EQ(lines[1], QStringLiteral("90,90,90,\"R_Factor = 0.05\""));
    EXPECT_EQ(path, DataPath("typed2.xxs"));
    EXPECT_EQ(ReadLines(path).last(), QStringLiteral("R_Factor = 0.05"));
}

TEST_F(TypedCrystalTest, NoAtomsLoadsNothing)
{
    Begin("noatoms", "R_H = 2.0");
    Then({"10", "10", "10", "90", "90", "90", "1", ""});  // an empty first symbol: no atoms at all
    QString path;
    EXPECT_EQ(Run(path), 0);
    EXPECT_FALSE(Exists(DataPath("noatoms.xcc")));
    EXPECT_FALSE(Exists(DataPath("noatoms.xxs")));
}

TEST_F(TypedCrystalTest, ValuesThatAreNotNumbersAndUnknownSymbolsAreAskedAgain)
{
    Begin("typed3", "none");
    Answer("10 A");  // a: units typed behind the value
    QString refusedLine1, refusedLine2;
    Do([&] {
        refusedLine1 = Prompt(1);
        refusedLine2 = Prompt(2);
    });
    // a again, b, c; alpha "9O" (a letter O is not read as 9) then 90; beta, gamma; multiplier;
    // atom 1: "Br" is not in this atom data table, so it is refused, not made a carbon; a y
    // coordinate "abc" refused; no atom 2.
    Then({"10", "10", "10", "9O", "90", "90", "90", "1", "Br"});
    QString refusedSymbol;
    Do([&] { refusedSymbol = Prompt(1); });
    Then({"o", ".1", "abc", ".2", ".3", "Yes", ""});
    QString path;
    ASSERT_EQ(Run(path), 1);
    EXPECT_EQ(refusedSymbol, QStringLiteral("Br - is not an element symbol. Enter the symbol again."));
    EXPECT_EQ(AtomSym(1), QStringLiteral("O"));
    EXPECT_EQ(refusedLine1, QStringLiteral("10 A - is not a number. Enter the value again."));
    EXPECT_EQ(refusedLine2, QStringLiteral("What is the length of the X-axis - A"));
    EXPECT_NEAR(AtomX(1), 1.0, 1e-12);
    EXPECT_NEAR(AtomY(1), 2.0, 1e-12);
    EXPECT_NEAR(AtomZ(1), 3.0, 1e-12);
    EXPECT_EQ(ReadLines(DataPath("typed3.xcc"))[1], QStringLiteral("90,90,90,\"+\""));
}

TEST_F(TypedCrystalTest, NameKeepsOnlyAFileName)
{
    Begin("C:\\else\\we:ird*na?me", "none");
    Then({"10", "10", "10", "90", "90", "90", "1", "C", ".1", ".2", ".3", "Yes", ""});
    QString path;
    EXPECT_EQ(Run(path), 1);
    EXPECT_EQ(path, DataPath("weirdname.xxs"));
    EXPECT_TRUE(Exists(DataPath("weirdname.xcc")));
    EXPECT_EQ(CtlText(IOCtl::Label1),
              QStringLiteral("Writing literature coords - ") + DataPath("weirdname.xcc"));
}

TEST_F(FilesFixture, ExistingStructureFileIsOverwrittenOnlyWhenTheUserSaysSo)
{
    WithWindow();
    const QString xcc = DataPath("ow.xcc");
    WriteLines(xcc, {"10,10,10,\"ow\"", "90,90,90,\"^\"", ".1,.2,.3,\"C\"", ".5,.5,.5,\"O\""});
    const QString xxs = DataPath("ow.xxs");
    const QByteArray earlier = "9,9,9,\"N\",1\r\n0,0,0,\"#earlier\",2\r\n";
    for (const int answer : {1, 2}) {  // "No" (offered first, so O K alone keeps the file), then "Yes"
        WriteBytes(xxs, earlier);
        QString question;
        Do([&] { question = Prompt(1); });
        ClickLabel(answer);
        OK();
        CurMol = 1;
        int counter = 0;
        QString ext = ".xcc";
        QString path = xcc;
        XrayCoords(counter, ext, path);
        EXPECT_EQ(question, QStringLiteral("That structure data file already exists, over-write it?"));
        // The atoms are converted either way; the file only changes on "Yes".
        EXPECT_EQ(counter, 2);
        EXPECT_EQ(path, xxs.toLower());
        if (answer == 1) EXPECT_EQ(ReadBytes(xxs), earlier);
        else EXPECT_EQ(ReadLines(xxs).first(), QStringLiteral("1,2,3,\"C\",1"));
    }
}

TEST_F(FilesFixture, ReadOnlyCrystalFileIsReadAndKept)
{
    const QString xcc = DataPath("ro.xlc");
    WriteLines(xcc, {"10,10,10,\"ro\"", "90,90,90,\"^\"", ".1,.2,.3,\"C\"", ".5,.5,.5,\"O\""});
    plat::SetAttr(xcc, plat::AttrReadOnly);
    CurMol = 1;
    int counter = 0;
    QString ext = ".xlc";
    QString path = xcc;
    XrayCoords(counter, ext, path);
    EXPECT_EQ(counter, 2);
    EXPECT_TRUE(Exists(DataPath("ro.xxs")));
    EXPECT_TRUE(plat::GetAttr(xcc) & plat::AttrReadOnly);
    EXPECT_EQ(RFactorText, QStringLiteral("+"));
    EXPECT_EQ(ReadLines(DataPath("ro.xxs")).size(), 3);  // no R-factor line for "+"
}

TEST_F(FilesFixture, DamagedCrystalFileGivesItsMessageAndLoadsNothing)
{
    const QString xcc = DataPath("dmg.xcc");
    WriteLines(xcc, {"10,10,10,\"dmg\"", "90,ninety,90,\"^\"", ".1,.2,.3,\"C\"", ".5,.5,.5,\"O\""});
    PutMolecules({{"N", 9, 9, 9}});
    CurMol = 1;
    int counter = 0;
    QString ext = ".xcc";
    QString path = xcc;
    try {
        XrayCoords(counter, ext, path);
        ADD_FAILURE() << "no error";
    } catch (const plat::RtError& e) {
        EXPECT_EQ(e.number(), 62);
        EXPECT_EQ(e.description(), QStringLiteral("The structure data file has blank lines or bad format - ") +
                                       xcc.toLower());
    }
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(AtomSym(1), QStringLiteral("N"));
    EXPECT_FALSE(Exists(DataPath("dmg.xxs")));
    EXPECT_TRUE(Exists(xcc));
}

TEST_F(FilesFixture, CrystalFileLargerThanTheTablesIsReadWhole)
{
    QStringList lines = {"10,10,10,\"big\"", "90,90,90,\"^\""};
    const int atoms = 3 * MaxAtoms;
    for (int i = 1; i <= atoms; ++i) lines << QStringLiteral("%1,0,0,\"C\"").arg(i / 100.0);
    WriteLines(DataPath("big.xcc"), lines);
    CurMol = 1;
    int counter = 0;
    QString ext = ".xcc";
    QString path = DataPath("big.xcc");
    XrayCoords(counter, ext, path);
    EXPECT_EQ(counter, atoms);
    EXPECT_NEAR(AtomX(atoms), atoms / 10.0, 1e-9);
    EXPECT_EQ(ReadLines(DataPath("big.xxs")).size(), atoms + 1);
}
