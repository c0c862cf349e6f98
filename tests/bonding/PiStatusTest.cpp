// Pi status rules, marks, geometry codes and valence sums beyond the molecule table.
#include "BondingFixture.h"

#include "analysis/Connectivity.h"
#include "analysis/Measure.h"
#include "analysis/PiStatus.h"
#include "model/Globals.h"

#include <cmath>
#include <string_view>

using namespace bondtest;

namespace {

const double b = qb::BondStepBase;

class PiStatus : public BondingFixture {
protected:
    static void Link(int a, const std::vector<int>& partners)
    {
        for (size_t s = 0; s < partners.size(); ++s)
            qb::Ligand(a, static_cast<int>(s) + 1) = partners[s];
    }
};

TEST_F(PiStatus, CarbonDioxideAtDoubleReferenceIsACumulene)
{
    const double d = std::pow(b, 4) * (0.766 + 0.664);
    Put("C", 0, 0, 0);
    Put("O", d, 0, 0);
    Put("O", -d, 0, 0);
    Perceive();
    EXPECT_EQ(qb::PiStatus(1), 3);
    EXPECT_EQ(qb::PiStatus(2), 2);
    EXPECT_EQ(qb::PiStatus(3), 2);
    EXPECT_EQ(qb::CumulAtoms(qb::CumulAtomsDim), 1);
    EXPECT_EQ(qb::CumulAtoms(1), 1);
    EXPECT_EQ(qb::Ligand(1, 0), 21);
    // Classifying the centre again does not list it twice.
    qb::SetPiStat(1);
    qb::SetPiStat(1);
    EXPECT_EQ(qb::CumulAtoms(qb::CumulAtomsDim), 1);
}

TEST_F(PiStatus, RealCarbonDioxideReadsAsDelocalisedLinearSystem)
{
    Put("C", 0, 0, 0);
    Put("O", 1.16, 0, 0);
    Put("O", -1.16, 0, 0);
    Perceive();
    EXPECT_EQ(qb::PiStatus(1), 3);
    EXPECT_EQ(qb::PiSymbol(1), 2);
    EXPECT_EQ(qb::PiSymbol(2), 2);
    EXPECT_EQ(qb::CumulAtoms(qb::CumulAtomsDim), 0);
}

TEST_F(PiStatus, BoronWithThreePartnersIsTrigonal)
{
    Put("C", 1.56, 0, 0);
    Put("C", -0.78, 1.35, 0);
    Put("C", -0.78, -1.35, 0.3);
    Put("B", 0, 0, 0);
    Perceive();
    EXPECT_EQ(qb::PiStatus(4), 2);
}

TEST_F(PiStatus, IodineIsNotTakenForGroupThirteen)
{
    Put("C", 0, 0, 0);
    Put("I", 2.10, 0, 0);
    Perceive();
    EXPECT_EQ(qb::PiStatus(2), 1);
    EXPECT_EQ(qb::PiStatus(1), 1);
}

TEST_F(PiStatus, PlanarNitrogenWithSingleBondsIsShownWithPlus)
{
    // Trimethylamine flattened: three single bonds, the nitrogen in their plane.
    const double r = 1.47;
    Put("C", r, 0, 0);
    Put("C", r * std::cos(2.0944), r * std::sin(2.0944), 0);
    Put("C", r * std::cos(4.1888), r * std::sin(4.1888), 0);
    Put("N", 0, 0, 0.05);
    Perceive();
    EXPECT_EQ(qb::PiStatus(4), 1);
    EXPECT_EQ(qb::PiSymbol(4), 1);
    EXPECT_EQ(qb::PlusAtomCount(), 1);
    EXPECT_EQ(qb::PlusAtoms(1, 1), 4);
    EXPECT_EQ(qb::Ligand(4, 0), 31);
}

TEST_F(PiStatus, PlanarCarbonWithSingleBondsIsTrigonalWithItsPartnersChargeSign)
{
    // A flat carbon with three single-bonded partners: trigonal, listed with "+", and the sign of
    // its partners' summed charge in the second column (hydrogens sum below 0.5, chlorines above).
    struct {
        const char* partner;
        double d;
        int sign;
    } cases[] = {{"H", 1.09, 0}, {"Cl", 1.77, 1}};
    for (auto c : cases) {
        SetUp();
        Put("C", 0, 0, 0);
        Put(c.partner, c.d, 0, 0);
        Put(c.partner, c.d * std::cos(2.0944), c.d * std::sin(2.0944), 0);
        Put(c.partner, c.d * std::cos(4.1888), c.d * std::sin(4.1888), 0.05);
        Perceive();
        EXPECT_EQ(qb::PiStatus(1), 2) << c.partner;
        EXPECT_EQ(qb::PiSymbol(1), 1) << c.partner;
        ASSERT_EQ(qb::PlusAtomCount(), 1) << c.partner;
        EXPECT_EQ(qb::PlusAtoms(1, 1), 1) << c.partner;
        EXPECT_EQ(qb::PlusAtoms(1, 2), c.sign) << c.partner;
    }
}

TEST_F(PiStatus, PiSymbolsOfANitrogenBesideACarbonyl)
{
    // Pyramidal N-H2 on a carbonyl carbon: "+" only when the angle from the carbonyl carbon
    // opens to 117 degrees or more.
    for (const double cnh : {108.0, 118.0}) {
        SetUp();
        PutSorted({{"C"}, {"O", 1, 1.22}, {"N", 1, 1.45, 2, 122.0}, {"H", 1, 1.10, 2, 121.0, 3, 180.0},
                   {"H", 3, 1.01, 1, cnh, 2, 60.0}, {"H", 3, 1.01, 1, cnh, 2, -60.0}});
        Perceive();
        const int n = 2; // C, N, O, H... in type order
        ASSERT_EQ(qb::AtomSym(n), QStringLiteral("N"));
        ASSERT_EQ(qb::PiStatus(1), 2);
        ASSERT_EQ(qb::PiStatus(n), 1);
        ASSERT_GE(qb::DihedAngle(qb::Ligand(n, 1), qb::Ligand(n, 2), qb::Ligand(n, 3), n), 20.0);
        int all = 0;
        qb::SetPiSymbols(all);
        EXPECT_EQ(all, qb::NumAtoms + 1);
        const bool plus = cnh >= 117.0;
        EXPECT_EQ(qb::PiSymbol(n), plus ? 1 : 0) << cnh;
        EXPECT_EQ(qb::PlusAtomCount(), plus ? 1 : 0) << cnh;
        // Asked again for the one atom, it is not listed twice.
        int one = n;
        qb::SetPiSymbols(one);
        EXPECT_EQ(qb::PlusAtomCount(), plus ? 1 : 0) << cnh;
    }
}

TEST_F(PiStatus, GroupThirteenByPartnerCount)
{
    // Borohydride-like boron with four partners is tetrahedral; with three, trigonal.
    const double t = 109.4712206 * 3.14159265358979 / 180.0;
    const P3 dirs[] = {{0, 0, 1}, {std::sin(t), 0, std::cos(t)}, {std::sin(t) * -0.5, std::sin(t) * 0.8660254, std::cos(t)},
                       {std::sin(t) * -0.5, std::sin(t) * -0.8660254, std::cos(t)}};
    for (const int partners : {3, 4}) {
        SetUp();
        for (int k = 0; k < partners; ++k)
            Put("H", dirs[k].x * 1.19, dirs[k].y * 1.19, dirs[k].z * 1.19);
        Put("B", 0, 0, 0);
        Perceive();
        ASSERT_EQ(qb::AtomSym(1), QStringLiteral("B")); // boron sorts before its hydrogens
        EXPECT_EQ(static_cast<int>(Row(1).size()), partners);
        EXPECT_EQ(qb::PiStatus(1), partners == 3 ? 2 : 1) << partners;
    }
}

TEST_F(PiStatus, StatusPassGivesTheEnergyTableBackOnlyWhenStatusesChanged)
{
    PutSorted({{"C"}, {"C", 1, 1.339}, {"H", 1, 1.087, 2, 121.3}, {"H", 1, 1.087, 2, 121.3, 3, 180},
               {"H", 2, 1.087, 1, 121.3, 3, 0}, {"H", 2, 1.087, 1, 121.3, 3, 180}});
    int count = 1;
    qb::ConnectByDist(0, count);
    for (int a = 1; a <= qb::NumAtoms; ++a)
        qb::PiStatus(a) = 1;
    qb::EngTableReady = 1;
    qb::SetPiStat(0); // the carbons become trigonal: the sum changed
    EXPECT_EQ(qb::PiStatus(1), 2);
    EXPECT_EQ(qb::EngTableReady, 1);
    qb::SetPiStat(0); // same statuses again
    EXPECT_EQ(qb::EngTableReady, 0);
}

TEST_F(PiStatus, SulfoneSulfurIsMarkedAndTrigonal)
{
    const double so = std::pow(b, 4) * (1.054 + 0.664);
    PutSorted({{"S"}, {"O", 1, so}, {"O", 1, so, 2, 119.0}, {"C", 1, 1.78, 2, 108.0, 3, 125.0},
               {"C", 1, 1.78, 2, 108.0, 3, -125.0}});
    Perceive();
    const int s = qb::NumAtoms;
    EXPECT_EQ(qb::AtomSym(s), QStringLiteral("S*"));
    EXPECT_EQ(qb::PiStatus(s), 2);
    EXPECT_EQ(qb::PiMarksChanged, qb::Yea);
    // Seen again with its mark, it keeps one mark.
    qb::SetPiStat(-1);
    EXPECT_EQ(qb::AtomSym(s), QStringLiteral("S*"));
}

TEST_F(PiStatus, FivePartnersOnMainGroupAtomDropMark)
{
    Put("P*", 0, 0, 0); // no table row: type and radius given here
    qb::AtomType(1) = 9;
    qb::AtomRad(1, 1) = 1.10;
    Put("F", 1.7, 0, 0);
    Put("F", -1.7, 0, 0);
    Put("F", 0, 1.7, 0);
    Put("F", 0, -1.7, 0);
    Put("F", 0, 0, 1.7);
    Perceive();
    EXPECT_EQ(qb::AtomSym(1), QStringLiteral("P"));
    EXPECT_EQ(qb::PiStatus(1), 1);
    EXPECT_EQ(qb::PiSymbol(1), 1);
}

struct GeomCase {
    const char* name;
    std::vector<P3> partners;
    bool metal;
    int stored;
};

TEST_F(PiStatus, GeometryCodes)
{
    const double t = 109.4712206 * 3.14159265358979 / 180.0;
    const double a100 = 100.0 * 3.14159265358979 / 180.0;
    const GeomCase cases[] = {
        {"tetrahedral", {{0, 0, 1}, {std::sin(t), 0, std::cos(t)}, {std::sin(t) * -0.5, std::sin(t) * 0.8660254, std::cos(t)},
                         {std::sin(t) * -0.5, std::sin(t) * -0.8660254, std::cos(t)}}, false, 41},
        {"trigonal", {{1, 0, 0}, {-0.5, 0.8660254, 0}, {-0.5, -0.8660254, 0}}, false, 31},
        {"linear", {{1, 0, 0}, {-1, 0, 0}}, false, 21},
        {"square planar metal", {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, true, 40},
        {"two at exactly 100", {{1, 0, 0}, {std::cos(a100), std::sin(a100), 0}}, false, 1},
        {"bent 105", {{1, 0, 0}, {std::cos(1.8326), std::sin(1.8326), 0}}, false, 41},
        {"one partner", {{1, 0, 0}}, false, 1},
        {"octahedral", {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}, true, 61},
    };
    for (const GeomCase& gc : cases) {
        SetUp();
        const int centre = Put(gc.metal ? "Fe" : "C", 0, 0, 0);
        std::vector<int> partners;
        for (const P3& p : gc.partners)
            partners.push_back(Put("H", p.x * 1.5, p.y * 1.5, p.z * 1.5));
        Link(centre, partners);
        qb::SetGeomCodes(0);
        EXPECT_EQ(qb::Ligand(centre, 0), gc.stored) << gc.name;
    }
}

TEST_F(PiStatus, FullRowStillGetsItsGeometryClass)
{
    const int centre = Put("Fe", 0, 0, 0);
    std::vector<int> partners;
    for (int k = 0; k < qb::MaxLig; ++k)
        partners.push_back(Put("H", 2 * std::cos(k * 0.4), 2 * std::sin(k * 0.4), 0.3 * k));
    Link(centre, partners);
    int code = -1;
    qb::GeomCodeAtom(centre, code);
    EXPECT_EQ(code, 9);
}

TEST_F(PiStatus, PlusListGrowsPastTwenty)
{
    for (int k = 1; k <= 25; ++k)
        EXPECT_EQ(qb::AddPlusAtom(k), k);
    EXPECT_EQ(qb::AddPlusAtom(7), 7);
    EXPECT_EQ(qb::PlusAtomCount(), 25);
    EXPECT_GE(qb::PlusAtoms.UBound(1), 25);
}

TEST_F(PiStatus, ValenceSumsStopAtLonePairs)
{
    PutSorted({{"C"}, {"O", 1, 1.43}, {"H", 1, 1.09, 2, 109.5}, {"H", 1, 1.09, 2, 109.5, 3, 120},
               {"H", 1, 1.09, 2, 109.5, 3, -120}, {"H", 2, 0.994, 1, 108.5, 3, 180},
               {"lp", 2, 0.88, 1, 109.5, 6, 120}});
    int count = 1;
    qb::ConnectByDist(0, count);
    int bonds = 0, weak = 0, intSum = 0;
    double frac = 0;
    qb::AtomValence(2, bonds, frac, weak, intSum); // O: C and H, then the lone pair ends the sum
    EXPECT_EQ(bonds, 2);
    EXPECT_EQ(intSum, 2);
    EXPECT_NEAR(frac, 2.0, 1e-9);
    EXPECT_EQ(weak, 0);
}

TEST_F(PiStatus, WeakBondFlags)
{
    // C-C at fractional orders 0.1 (weak, at most 0.214306), 0.35 (below one half) and 1.
    const double r = 1.532, dlong = std::pow(b, -5) * r;
    struct {
        double frac;
        int weak;
    } cases[] = {{0.1, 1}, {0.35, 2}, {1.0, 0}};
    for (auto c : cases) {
        SetUp();
        Put("C", 0, 0, 0);
        Put("C", r + (1.0 - c.frac) * (dlong - r), 0, 0);
        Link(1, {2});
        Link(2, {1});
        int bonds = 0, weak = 0, intSum = 0;
        double frac = 0;
        qb::AtomValence(1, bonds, frac, weak, intSum);
        EXPECT_EQ(bonds, 1) << c.frac;
        EXPECT_NEAR(frac, c.frac, 1e-9) << c.frac;
        EXPECT_EQ(weak, c.weak) << c.frac;
        EXPECT_EQ(intSum, c.frac > 0.5 ? 1 : 0) << c.frac;
    }
}

TEST_F(PiStatus, ElectronegativeFlag)
{
    Put("C", 0, 0, 0);
    Put("O", 5, 0, 0);
    Put("Xx", 9, 0, 0);
    for (int a = 1; a <= 3; ++a)
        qb::SetENegFlag(a);
    EXPECT_EQ(qb::ENegFlag(1), 0);
    EXPECT_EQ(qb::ENegFlag(2), 1);
    EXPECT_EQ(qb::ENegFlag(3), 0);
}

} // namespace

namespace {

int FindSymbol(const char* sym)
{
    for (int a = 1; a <= qb::NumAtoms; ++a)
        if (qb::AtomSym(a) == QLatin1String(sym)) return a;
    return 0;
}

TEST_F(PiStatus, ANitrogenOnACarbonylIsTrigonalWhenFlatOrNearlySo)
{
    // A flat nitrogen on a single-bonded carbonyl carbon shares its electron pair with the
    // carbonyl: trigonal, not a planar sp3 centre, on either side of the double-bond window and
    // when a little pyramidal; clearly pyramidal, it stays tetrahedral. On a C=C carbon (an
    // enamine drawn flat) it stays the planar sp3 centre it was.
    struct {
        double cn, drop;
        const char* outer;
        int status, symbol;
    } cases[] = {{1.34, 0, "O", 2, 0}, {1.39, 0, "O", 2, 0}, {1.39, 10, "O", 2, 0}, {1.39, 20, "O", 1, 0}, {1.39, 0, "C", 1, 1}};
    // Three partners, each `drop` degrees below the plane through the nitrogen: the carbon at
    // `cn` Angstrom with its double bond to the outer atom, a methyl carbon and a hydrogen. The
    // angles at the nitrogen add up to 360 degrees when flat, 351 at a drop of 10 and 327 at 20.
    const auto put = [this](double cn, double drop, const char* outer) {
        const double rad = 3.14159265358979 / 180.0, e = drop * rad;
        const auto dir = [&](double az, double len) {
            return P3{len * std::cos(e) * std::cos(az * rad), len * std::cos(e) * std::sin(az * rad), -len * std::sin(e)};
        };
        const P3 c = dir(0, cn), m = dir(120, 1.45), h = dir(240, 1.01);
        const double co = std::string_view(outer) == "O" ? 1.22 : 1.34;
        Put("N", 0, 0, 0);
        Put("C", c.x, c.y, c.z);
        Put(outer, c.x + co * 0.5, c.y - co * 0.8660254, c.z);
        Put("C", m.x, m.y, m.z);
        Put("H", h.x, h.y, h.z);
    };
    for (const auto& k : cases) {
        SetUp();
        put(k.cn, k.drop, k.outer);
        Perceive();
        const int n = FindSymbol("N");
        ASSERT_NE(n, 0);
        ASSERT_EQ(Row(n).size(), 3u);
        EXPECT_EQ(qb::PiStatus(n), k.status) << k.cn << " " << k.drop << " " << k.outer;
        EXPECT_EQ(qb::PiSymbol(n), k.symbol) << k.cn << " " << k.drop << " " << k.outer;
        EXPECT_EQ(qb::IsConjugatedFlatNitrogen(n), k.status == 2) << k.cn << " " << k.drop << " " << k.outer;
    }
}

} // namespace
