// The atom data file: energy unit, bond-length error, derived constants, the reader, its failures,
// and the installed file's element data and type classes.
#include "StartupFixture.h"

#include "model/AtomData.h"
#include "harness/ReferenceBonds.h"

#include "platform/Paths.h"

#include "platform/Text.h"
#include "model/SettingsState.h"

#include <QSet>

#include <cmath>

namespace {

using namespace qb;

// Gives each test the installed data file and known starting values for the globals that
// LoadAtomData both reads and rewrites. The helpers look elements up by symbol in the tables it
// fills, so they mean something only after a load.
class AtomDataTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        Install();
        // These globals outlive a single test, so they are put back here. A WeakBondOrder of 0
        // asks the loader to compute it, 0.02 is a bond-length error it accepts unchanged, and 1.0
        // selects kcal/mol.
        WeakBondOrder = 0.0;
        BondTol = 0.02;
        EngUnitFactor = 1.0;
    }

    // Linear search from row 1, so the first of two equal symbols wins. An absent symbol gives 0,
    // which is no element's row: ElemData(0, 0) holds the entry count. Tests that depend on a
    // symbol being present check for a result above 0.
    int Row(const QString& sym) const
    {
        for (int k = 1; k <= ElemSym.UBound(); ++k)
            if (ElemSym(k) == sym) return k;
        return 0;
    }
    // Column 1 holds the radius, 2 the electronegativity, 3 the atomic mass and 4 the type number.
    double Radius(const QString& sym) const { return ElemData(1, Row(sym)); }
    int Type(const QString& sym) const { return static_cast<int>(ElemData(4, Row(sym))); }
};

TEST_F(AtomDataTest, EnergyUnitFollowsTheStoredCode)
{
    struct Case {
        double stored;
        double factor;
        const char* text;
    };
    // The setting may hold a code or the factor itself. Code 2 becomes 4.184083, and that factor
    // must come through another load unchanged, otherwise a second load would alter the unit.
    for (const Case& c : {Case{0.0, 1.0, " kcal/mol"}, Case{1.0, 1.0, " kcal/mol"}, Case{2.0, 4.184083, " kJ/mol"},
                          Case{4.184083, 4.184083, " kJ/mol"}}) {
        SCOPED_TRACE(c.stored);
        EngUnitFactor = c.stored;
        // The previous pass left a computed value here, which the next load would keep; 0 makes
        // each case start alike.
        WeakBondOrder = 0.0;
        LoadAtomData();
        EXPECT_DOUBLE_EQ(EngUnitFactor, c.factor);
        EXPECT_EQ(EngUnitText, QString::fromLatin1(c.text));
        // For kJ/mol this is 4.184083 * 25.0001, about 104.6025, and ContactK is 40 times that,
        // about 4184.1.
        EXPECT_DOUBLE_EQ(EngScale, c.factor * 25.0001);
        EXPECT_DOUBLE_EQ(ContactK, 40.0 * EngScale);
    }
}

TEST_F(AtomDataTest, BondLengthErrorOutsideItsRangeIsRepaired)
{
    struct Case {
        double in;
        double out;
    };
    // The upper limit 0.03001 is itself accepted, while 0.030011, zero and negative values are
    // replaced by 0.015001.
    for (const Case& c : {Case{0.03001, 0.03001}, Case{0.030011, 0.015001}, Case{0.0, 0.015001},
                          Case{-0.01, 0.015001}, Case{0.02, 0.02}}) {
        SCOPED_TRACE(c.in);
        BondTol = c.in;
        // Both copies start with the same bad value, so a repair that reached only one of them
        // would show.
        BondTolSet = c.in;
        LoadAtomData();
        EXPECT_DOUBLE_EQ(BondTol, c.out);
        EXPECT_DOUBLE_EQ(BondTolSet, c.out);
    }
}

TEST_F(AtomDataTest, DerivedConstants)
{
    LoadAtomData();
    // The expected numbers hang together: 1.532 / 0.8688 gives the 1.7633517 of CCRefLen(6), and
    // 40 * 25.0001 gives the 1000.004 of ContactK.
    EXPECT_NEAR(BondLenFac(2), 0.8688000, 5e-8);
    EXPECT_NEAR(CCRefLen(6), 1.7633517, 5e-8);
    EXPECT_DOUBLE_EQ(WeakBondOrder, 0.214306);
    EXPECT_DOUBLE_EQ(EngScale, 25.0001);
    EXPECT_NEAR(ContactK, 1000.004, 1e-9);
    EXPECT_DOUBLE_EQ(CCRefLen(1), 1.532);
    EXPECT_DOUBLE_EQ(ModelCCLen, 1.532);
    EXPECT_EQ(BondLenFac(10), 0.0);
    EXPECT_DOUBLE_EQ(PiLenFac(2), BondStepBase);
    EXPECT_DOUBLE_EQ(PiLenFac(3), 1.442 / 1.532);
    EXPECT_DOUBLE_EQ(AngToUnit, 1.0);
    // Computed only when it is 0 on entry.
    WeakBondOrder = 0.3;
    LoadAtomData();
    EXPECT_DOUBLE_EQ(WeakBondOrder, 0.3);
}

TEST_F(AtomDataTest, PlanarSymbolsGetTheDegreeSignAndExtendTheHypervalentSet)
{
    // The first line is the entry count and each further line one element: symbol, radius,
    // electronegativity, mass, type. A trailing # marks a planar form and is replaced by PiMark.
    // The blanks inside the quotes around N# must be dropped, or the symbol would never match.
    WriteLines(QStringLiteral("C:\\qelbrix\\qlbdata.dat"),
               {QStringLiteral("4"), QStringLiteral("\"C#\",0.766,2.55,12.011,2"), QStringLiteral("\" N# \",0.71,3.04,14.007,7"),
                QStringLiteral("\"H\",0.32,2.2,1.008,41"), QStringLiteral("\"Xx\",abc,2.5")});
    LoadAtomData();
    EXPECT_EQ(ElemData(0, 0), 4.0);
    EXPECT_EQ(ElemSym(1), QStringLiteral("C") + PiMark);
    EXPECT_EQ(ElemSym(2), QStringLiteral("N") + PiMark);
    // Of the two marked rows only the nitrogen joins these lists; the planar carbon stays out.
    EXPECT_EQ(PlanarTypes, QStringLiteral("N") + PiMark);
    EXPECT_EQ(HypervalSyms, HypervalSymsStart + QStringLiteral("N") + PiMark);
    EXPECT_EQ(HyperHaloSyms, QStringLiteral("P*S*Se*Ge*As*Sb*Cl*Br*I*"));
    // Fields that do not read as numbers, and missing ones, count as 0.
    EXPECT_EQ(ElemSym(4), QStringLiteral("Xx"));
    EXPECT_EQ(ElemData(1, 4), 0.0);
    EXPECT_EQ(ElemData(2, 4), 2.5);
    EXPECT_EQ(ElemData(3, 4), 0.0);
    EXPECT_EQ(ElemData(4, 4), 0.0);
    // The colour table is sized to the entry count, here 4.
    EXPECT_EQ(TypeColour.UBound(), 4);
}

TEST_F(AtomDataTest, MissingFileEndsTheProgramWithItsMessage)
{
    plat::Kill(QStringLiteral("C:\\qelbrix\\qlbdata.dat"));
    // The message has to be shown before ProgramEnded leaves the loader, since the exception ends
    // the load and the test reads the text afterwards.
    EXPECT_THROW(LoadAtomData(), ProgramEnded);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages().at(0), QStringLiteral("The critical file QLBDATA.DAT is not in the \\Qelbrix directory.\r\n"
                                                "Locate, then copy this file to the \\Qelbrix directory.\r\n\r\n"
                                                "It is not possible to continue."));
}

TEST_F(AtomDataTest, ACountBeyondTheEntriesIsReportedOnceAndEndsTheProgram)
{
    // The count promises five entries but two follow. The loader must stop with one message rather
    // than carry on with a partly filled table.
    WriteLines(QStringLiteral("C:\\qelbrix\\qlbdata.dat"),
               {QStringLiteral("5"), QStringLiteral("\"C\",0.766,2.55,12.011,1"), QStringLiteral("\"H\",0.32,2.2,1.008,41")});
    EXPECT_THROW(LoadAtomData(), ProgramEnded);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().at(0).contains(QStringLiteral("lists 5 entries but holds 2"))) << Messages().at(0).toStdString();
    EXPECT_TRUE(Messages().at(0).contains(QStringLiteral("It is not possible to continue.")));
}

// A number beyond the number range is damage like any other: the message names the file, never a
// program error.
TEST_F(AtomDataTest, ANumberBeyondItsRangeIsReportedAsADamagedFile)
{
    // 1e999 is too large for a double. In the radius case the bad row is the file's third line but
    // is reported as entry 2, because entries are counted after the count line.
    const struct {
        const char* name;
        QStringList lines;
        const char* reason;
    } cases[] = {
        {"count", {"1e999", "\"C\",0.766,2.55,12.011,1"}, "its first line holds no entry count"},
        {"radius", {"2", "\"C\",0.766,2.55,12.011,1", "\"H\",1e999,2.2,1.008,41"}, "entry 2 holds a number beyond"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one test and so one message list; without clearing it the second case
        // would find two messages.
        plat::ClearShownMessages();
        WriteLines(QStringLiteral("C:\\qelbrix\\qlbdata.dat"), c.lines);
        EXPECT_THROW(LoadAtomData(), ProgramEnded);
        ASSERT_EQ(Messages().size(), 1);
        const QString m = Messages().at(0);
        // The path is compared without regard to case, so the message may spell it in capitals.
        EXPECT_TRUE(m.startsWith(QStringLiteral("The critical file C:\\qelbrix\\qlbdata.dat cannot be read: "),
                                 Qt::CaseInsensitive))
            << m.toStdString();
        EXPECT_TRUE(m.contains(QString::fromLatin1(c.reason))) << m.toStdString();
    }
}

TEST_F(AtomDataTest, InstalledFileFollowsTheTypeClasses)
{
    LoadAtomData();
    const int n = static_cast<int>(ElemData(0, 0));
    ASSERT_GT(n, 100);
    // Types 1 to 5: carbon and its marked forms only.
    for (int k = 1; k <= n; ++k) {
        const int t = static_cast<int>(ElemData(4, k));
        SCOPED_TRACE(ElemSym(k).toStdString());
        EXPECT_GE(t, 1);
        EXPECT_LE(t, 100) << "types above 100 could never bond";
        // Cl and Ca would also pass this name check; the table below pins them to their own types.
        if (t <= 5) {
            EXPECT_TRUE(ElemSym(k).startsWith(QLatin1Char('C')) && ElemSym(k).size() <= 2);
        }
        // The entries lp and le are exempt from the radius and mass bounds that the element rows
        // must meet.
        if (ElemSym(k) != QLatin1String("lp") && ElemSym(k) != QLatin1String("le")) {
            EXPECT_GT(ElemData(1, k), 0.2);
            EXPECT_GT(ElemData(3, k), 0.9);
        }
    }
    struct Typed {
        const char* sym;
        int lo, hi;
    };
    // Bounds are inclusive, and equal bounds demand one exact type. A starred halogen shares the
    // type of its plain form, for example 38 for both Cl and Cl*.
    const Typed classes[] = {
        {"C", 1, 2},   {"N", 6, 36},  {"O", 6, 36},   {"S", 6, 36},  {"P", 6, 36},  {"Si", 6, 36},
        {"F", 37, 37}, {"Cl", 38, 38}, {"Br", 39, 39}, {"I", 40, 40}, {"Cl*", 38, 38}, {"Br*", 39, 39}, {"I*", 40, 40},
        {"H", 41, 41}, {"D", 42, 42}, {"lp", 43, 43}, {"le", 44, 44},
        {"Li", 45, 50}, {"Na", 45, 50}, {"K", 45, 50}, {"Mg", 51, 55}, {"Ca", 51, 55},
        {"Fe", 56, 100}, {"Cu", 56, 100}, {"Pt", 56, 100},
    };
    for (const Typed& c : classes) {
        SCOPED_TRACE(c.sym);
        // Stops the test here, because Type would otherwise read row 0 and judge a number that
        // belongs to no element.
        ASSERT_GT(Row(QString::fromLatin1(c.sym)), 0) << "missing row";
        EXPECT_GE(Type(QString::fromLatin1(c.sym)), c.lo);
        EXPECT_LE(Type(QString::fromLatin1(c.sym)), c.hi);
    }
    EXPECT_EQ(Type(PlanarCSym), 2) << "the planar carbon is a carbon class for the charges";
}

TEST_F(AtomDataTest, EverySymbolTheAnalysisMarksHasARow)
{
    LoadAtomData();
    // The "*" marks of the hypervalent and halogen symbols, and the degree-sign forms the file
    // declares planar.
    for (const QString& part : HyperHaloSyms.split(QLatin1Char('*'), Qt::SkipEmptyParts)) {
        EXPECT_GT(Row(part + QStringLiteral("*")), 0) << part.toStdString();
        EXPECT_GT(Row(part), 0) << part.toStdString();
    }
    for (const QString& sym : {PlanarCSym, QStringLiteral("S") + PiMark, QStringLiteral("Se") + PiMark,
                               QStringLiteral("N") + PiMark})
        EXPECT_GT(Row(sym), 0) << sym.toStdString();
    // Row returns the first match, so a repeated symbol would leave its later row unreachable
    // without any other sign.
    QSet<QString> seen;
    for (int k = 1; k <= ElemSym.UBound(); ++k) {
        EXPECT_FALSE(seen.contains(ElemSym(k))) << "duplicate " << ElemSym(k).toStdString();
        seen.insert(ElemSym(k));
    }
}

TEST_F(AtomDataTest, ElectronegativeElementsAreFlaggedByTheirData)
{
    LoadAtomData();
    // The dividing value 2.55 belongs to the lower group: an element counts as electronegative
    // only above it.
    for (const char* sym : {"N", "O", "F", "Cl", "Br"}) EXPECT_GT(ElemData(2, Row(QString::fromLatin1(sym))), 2.55) << sym;
    for (const char* sym : {"C", "H", "P", "Si", "B"}) EXPECT_LE(ElemData(2, Row(QString::fromLatin1(sym))), 2.55) << sym;
    EXPECT_NEAR(ElemData(3, Row(QStringLiteral("C"))), 12.011, 1e-9);
    EXPECT_NEAR(ElemData(3, Row(QStringLiteral("Cl"))), 35.45, 1e-9);
}

// Distance windows as the bond analysis draws them: order k when b^hi(k) S <= d <= b^lo(k) S with
// S the sum of the radii (a distance on a bound belongs to the lower order). The bond-window
// tests run the same table through the analysis itself.
int WindowOrder(double d, double s)
{
    // The bounds are powers of b times s, and the loop relies on b being below 1, so that each
    // bound is shorter than the one before. A distance equal to s has ratio 1, which lies between
    // b^2 and b^-5 and gives order 1.
    const double b = BondStepBase;
    if (d > std::pow(b, -5) * s) return 0;
    // Lower bounds of orders 1 to 5 as exponents, three steps apart. Order 2, for instance, runs
    // from b^5 s up to but not including b^2 s.
    const int hi[] = {2, 5, 8, 11, 14};
    for (int k = 1; k <= 5; ++k)
        if (d >= std::pow(b, hi[k - 1]) * s) return k;
    // Shorter than b^14 s, the lower bound of order 5.
    return 6;
}

TEST_F(AtomDataTest, InstalledRadiiClassifyTheReferenceBonds)
{
    LoadAtomData();
    for (const auto& bond : testdata::kReferenceBonds) {
        SCOPED_TRACE(bond.what);
        const double s = Radius(QString::fromLatin1(bond.symbolA)) + Radius(QString::fromLatin1(bond.symbolB));
        const int order = WindowOrder(bond.length, s);
        // An order of 0 in the reference table does not mean unbonded: it marks a bond that may
        // fall in the window of order 1 or 2.
        if (bond.order == 0) {
            EXPECT_TRUE(order == 1 || order == 2) << order;
        } else {
            EXPECT_EQ(order, bond.order);
        }
    }
    // The reference single C-C length is the carbon radius doubled.
    EXPECT_DOUBLE_EQ(2 * Radius(QStringLiteral("C")), CCRefLen(1));
}

} // namespace
