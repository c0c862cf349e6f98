// Crystal coordinate files and the fractional to Cartesian conversion.
#include "FilesFixture.h"

#include "core/CrystalFile.h"
#include "core/Globals.h"
#include "core/StructureFile.h"

#include <cmath>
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
    };
    for (const auto& c : typed) EXPECT_EQ(RFactorFromTyped(c.typed), c.text) << c.typed.toStdString();

    const struct {
        QString field, text;
    } fields[] = {
        {"^", "+"}, {"", "+"}, {"0.05", "R_Factor = 0.05"},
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

TEST_F(FilesFixture, TypedCrystalDataWithAZeroAxisLoadsNothing)
{
    WithWindow();
    CurMol = 1;
    ClickLabel(2);        // "New"
    OK();
    Answer("typed");      // name
    OK();                 // units notice
    Answer("none");       // R factor
    Answer("0");          // a
    Answer("5");          // b
    Answer("5");          // c
    QString line1, line2;
    Do([&] {
        line1 = Prompt(1);
        line2 = Prompt(2);
    });
    OK();                 // the serious-error notice
    int counter = 0;
    QString ext;
    QString path = "ignored";
    XrayCoords(counter, ext, path);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(line1, QStringLiteral("A SERIOUS ERROR HAS OCCURRED!"));
    EXPECT_TRUE(line2.startsWith(QStringLiteral("A unit cell axis lengths was set to Zero.")));
    EXPECT_FALSE(Exists(DataPath("typed.xcc")));
}

TEST_F(FilesFixture, TypedCrystalDataIsWrittenAndConverted)
{
    WithWindow();
    CurMol = 1;
    ClickLabel(2);         // "New"
    OK();
    Answer("typed2.abc");  // name, cut at its dot
    OK();
    Answer("r_f = 0.05");
    Answer("10");
    Answer("10");
    Answer("10");
    Answer("");            // alpha: 90
    Answer("90");
    Answer("90");
    Answer("10000");
    Answer("br");          // atom 1
    Answer("1000");
    Answer("2000");
    Answer("3000");
    ClickLabel(1);         // "Yes"
    OK();
    Answer("");            // no atom 2
    int counter = 0;
    QString ext;
    QString path;
    XrayCoords(counter, ext, path);
    ASSERT_EQ(counter, 1);
    EXPECT_EQ(AtomSym(1), QStringLiteral("C"));  // "Br" is not in this atom data table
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

TEST_F(FilesFixture, TypedCrystalDataWithoutAtomsLoadsNothing)
{
    WithWindow();
    CurMol = 1;
    ClickLabel(2);  // "New"
    OK();
    Answer("noatoms");
    OK();
    Answer("R_H = 2.0");
    for (const char* v : {"10", "10", "10", "90", "90", "90", "1"}) Answer(v);
    Answer("");     // an empty first symbol: no atoms at all
    int counter = 0;
    QString ext;
    QString path;
    XrayCoords(counter, ext, path);
    EXPECT_EQ(counter, 0);
    EXPECT_FALSE(Exists(DataPath("noatoms.xcc")));
    EXPECT_FALSE(Exists(DataPath("noatoms.xxs")));
}
