// The energy terms on small molecules: exact values of the parameters, the bond, angle, torsion,
// steric, lone-pair and contact terms, their error paths, and the per-atom evaluation.
#include "energy/AngleArith.h"
#include "energy/EnergyFixture.h"
#include "energy/Sweep.h"

#include "analysis/Connectivity.h"
#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace entest;

namespace {

class Terms : public EnergyFixture {
protected:
    // Atom number of the k-th atom (from 1) of the element, with or without a planar or "*" mark.
    static int Nth(const char* sym, int k = 1)
    {
        const QString s = QString::fromLatin1(sym);
        for (int a = 1; a <= qb::NumAtoms; ++a)
            if ((qb::AtomSym(a) == s || qb::AtomSym(a) == s + qb::PiMark || qb::AtomSym(a) == s + qb::StarStr) && --k == 0)
                return a;
        return 0;
    }
    static double SingleRef(int a, int b)
    {
        double x = qb::EngRow(a);
        qb::BondOrderAdjust(a, b, x);
        return x;
    }
    static double Bond(int a, int b)
    {
        const int w = qb::EngRow(a);
        double r = 0, e = 0;
        qb::BondEnergy(w, Slot(w, b), r, e);
        return e;
    }
    static void Unit(double factor)
    {
        qb::EngUnitFactor = factor;
        qb::LoadAtomData();
        qb::StructureChanged();
    }
};

TEST_F(Terms, ParameterValues)
{
    EXPECT_EQ(qb::BondOrderForce(0, 1.532), 86.0);
    struct {
        double unit;
        int kind;
        double k;
    } cases[] = {{1.0, 1, 991.8826192}, {1.0, 2, 7148.4302019}, {4.184083, 1, 4150.1192050}};
    for (const auto& c : cases) {
        qb::EngUnitFactor = c.unit;
        double k = 0;
        qb::BondStretchConst(0, 1.532, c.kind, k);
        EXPECT_NEAR(k, c.k, 5e-8) << c.unit << " " << c.kind;
    }
    qb::EngUnitFactor = 1.0;
    EXPECT_DOUBLE_EQ(qb::EngScale, 25.0001);
    EXPECT_DOUBLE_EQ(qb::ContactK, 1000.004);
}

TEST_F(Terms, SingleBondReferenceLengths)
{
    struct Case {
        const char* what;
        std::vector<Z> mol;
        const char* symA;
        const char* symB;
        int kA, kB;
        double r0;
    };
    const std::vector<Case> cases = {
        {"three-ring",
         {{"C"}, {"C", 1, 1.51}, {"C", 2, 1.51, 1, 60}, {"H", 1, 1.09, 2, 118, 3, 105}, {"H", 1, 1.09, 2, 118, 3, -105},
          {"H", 2, 1.09, 3, 118, 1, 105}, {"H", 2, 1.09, 3, 118, 1, -105}, {"H", 3, 1.09, 1, 118, 2, 105},
          {"H", 3, 1.09, 1, 118, 2, -105}},
         "C", "C", 1, 2, 1.5031},
        {"sp3-sp3", Ethane(1.532), "C", "C", 1, 2, 1.532},
        {"sp2-sp3 (propene)",
         {{"C"}, {"C", 1, 1.337}, {"C", 2, 1.50, 1, 124}, {"H", 1, 1.08, 2, 121.5, 3, 0}, {"H", 1, 1.08, 2, 121.5, 3, 180},
          {"H", 2, 1.08, 1, 119, 3, 180}, {"H", 3, 1.09, 2, 109.5, 1, 0}, {"H", 3, 1.09, 2, 109.5, 1, 120},
          {"H", 3, 1.09, 2, 109.5, 1, -120}},
         "C", "C", 2, 3, 1.5055350},
        {"sp-sp3 (propyne)",
         {{"C"}, {"C", 1, 1.20}, {"C", 2, 1.46, 1, 180}, {"H", 1, 1.06, 2, 180}, {"H", 3, 1.09, 2, 109.5},
          {"H", 3, 1.09, 2, 109.5, 5, 120}, {"H", 3, 1.09, 2, 109.5, 5, -120}},
         "C", "C", 2, 3, 1.4870},
        {"HO-CH2-CH2-OH",
         {{"C"}, {"C", 1, 1.532}, {"O", 1, 1.43, 2, 109.5}, {"O", 2, 1.43, 1, 109.5, 3, 180},
          {"H", 1, 1.09, 2, 109.5, 3, 120}, {"H", 1, 1.09, 2, 109.5, 3, -120}, {"H", 2, 1.09, 1, 109.5, 4, 120},
          {"H", 2, 1.09, 1, 109.5, 4, -120}, {"H", 3, 0.96, 1, 109.5, 2, 180}, {"H", 4, 0.96, 2, 109.5, 1, 180}},
         "C", "C", 1, 2, 1.532 * (1 - 2 * 0.0248 * std::exp(-1.2674))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Load(c.mol);
        const int a = Nth(c.symA, c.kA), b = Nth(c.symB, c.kB);
        ASSERT_NE(qb::LigandSlot(b, a), 0);
        EXPECT_NEAR(SingleRef(a, b), c.r0, 5e-8);
    }
}

TEST_F(Terms, BondStretchAtAndBeyondItsReference)
{
    Load(Ethane(1.542));
    EXPECT_NEAR(Bond(1, 2), 0.0991883, 5e-8);
    const double kcal = Bond(1, 2);
    // Heating divides, cooling multiplies; the constant cached at the first evaluation stays.
    qb::AnnealFactor = 2.0;
    qb::EnergySt().MinModeCode = QStringLiteral("AH");
    EXPECT_DOUBLE_EQ(Bond(1, 2), kcal / 2);
    qb::EnergySt().MinModeCode = QStringLiteral("AC");
    EXPECT_DOUBLE_EQ(Bond(1, 2), kcal * 2);
    qb::EnergySt().MinModeCode = QStringLiteral("N");

    SetUp();
    Load(Ethane(1.532));
    EXPECT_EQ(Bond(1, 2), 0.0);

    SetUp();
    Unit(2.0);
    Load(Ethane(1.542));
    EXPECT_NEAR(Bond(1, 2) / kcal, 4.184083, 1e-12);
}

TEST_F(Terms, SingleBondToAMetalCarriesItsValenceFactor)
{
    Load({{"C"}, {"Be", 1, 1.70}, {"H", 1, 1.09, 2, 109.5}, {"H", 1, 1.09, 2, 109.5, 3, 120},
          {"H", 1, 1.09, 2, 109.5, 3, -120}});
    const int c = Nth("C"), be = Nth("Be");
    ASSERT_EQ(qb::AtomType(be), 51);
    qb::AtomRad(3, be) = 0;
    const double plain = Bond(c, be);
    ASSERT_GT(plain, 0.0);
    qb::AtomRad(3, be) = 4;
    EXPECT_DOUBLE_EQ(Bond(c, be), plain / 2);
}

TEST_F(Terms, ReferenceOfZeroIsAnErrorOnlyMarkedUnderLoadAndView)
{
    Load(Ethane(1.542));
    const int w = qb::EngRow(1), s = Slot(w, 2);
    qb::EngTable(w, s, 3) = -1;
    qb::EngTable(w, s, 4) = 1;
    qb::MolEngError(1) = qb::Nay;
    double r = 0, e = 5;
    qb::UpdateCmdStack(-1, QString());
    qb::UpdateCmdStack(1, QStringLiteral("RC"));
    ASSERT_EQ(qb::CurCmd, QStringLiteral("RC"));
    qb::BondEnergy(w, s, r, e);
    qb::UpdateCmdStack(0, QString());
    EXPECT_EQ(e, 0.0);
    EXPECT_EQ(qb::MolEngError(1), qb::Yea);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\qelbrix\\data\\mol.sxs"));

    // Inside a minimisation the user is told once, and the error copy's name is the file's own.
    qb::UpdateCmdStack(1, QStringLiteral("MINM"));
    QString line1, line2;
    Do([&] {
        line1 = qb::Prompt(1);
        line2 = qb::Prompt(2);
        qb::TakeIOEntry(); // the user's O K
    });
    int reloads = 0;
    qb::HooksSt().RecoveryReload = [&] { ++reloads; };
    qb::BondEnergy(w, s, r, e);
    qb::BondEnergy(w, s, r, e);
    qb::UpdateCmdStack(0, QString());
    EXPECT_EQ(line1, QStringLiteral("The energy minimization process has encountered unexpected errors."));
    EXPECT_TRUE(line2.startsWith(QStringLiteral("The stucture data will be saved as c:\\qelbrix\\data\\molMinError.sxs")))
        << line2.toStdString();
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\qelbrix\\data\\molMinError.sxs"));
    EXPECT_EQ(reloads, 1);
}

TEST_F(Terms, AngleReferencesAndConstants)
{
    // Methane's carbon with its hydrogens as ends, and ethylene's first carbon.
    Load({{"C"}, {"H", 1, 1.09}, {"H", 1, 1.09, 2, 109.47}, {"H", 1, 1.09, 2, 109.47, 3, 120},
          {"H", 1, 1.09, 2, 109.47, 3, -120}});
    struct {
        int pi, code;
        double theta, e;
    } tetra[] = {{1, 41, 112, 0.3519350}, {1, 41, 109.47122, 0.0}, {1, 71, 170, 0.0}, {1, 71, 170.5, 5.0085478},
                 {1, 31, 150, 0.0}, {3, 41, 178, 0.075 * 4 * (1 + 4 / 10000.0)}, {4, 41, 100, 0.0}};
    for (const auto& c : tetra) {
        qb::PiStatus(1) = c.pi;
        qb::Ligand(1, 0) = c.code;
        EXPECT_NEAR(qb::AngleBendEnergy(2, 1, 3, c.theta, 0), c.e, 5e-8) << c.pi << " " << c.code << " " << c.theta;
    }
    // A hypervalent-marked centre is bent as a tetrahedral one; its marks come back.
    qb::AtomSym(1) = QStringLiteral("C*");
    qb::PiStatus(1) = 2;
    qb::PiSymbol(1) = 2;
    qb::Ligand(1, 0) = 41;
    EXPECT_NEAR(qb::AngleBendEnergy(2, 1, 3, 112, 0), 0.3519350, 5e-8);
    EXPECT_EQ(qb::PiStatus(1), 2);
    EXPECT_EQ(qb::PiSymbol(1), 2);
    qb::AtomSym(1) = QStringLiteral("C");

    SetUp();
    Load(Ethylene(0));
    ASSERT_EQ(qb::PiStatus(1), 2);
    EXPECT_NEAR(qb::AngleBendEnergy(3, 1, 4, 120, 0), 0.6745753, 5e-8);
    // The angle alone touches no pi status.
    qb::PiStatus(1) = 2;
    double angle = 0, e = 0;
    int want = 0, slot = 0;
    qb::BondAngleCalc(3, 1, 4, angle, want, e, slot);
    EXPECT_EQ(e, 0.0);
    EXPECT_EQ(qb::PiStatus(1), 2);

    SetUp();
    Unit(2.0);
    Load({{"C"}, {"H", 1, 1.09}, {"H", 1, 1.09, 2, 109.47}, {"H", 1, 1.09, 2, 109.47, 3, 120},
          {"H", 1, 1.09, 2, 109.47, 3, -120}});
    qb::PiStatus(1) = 1;
    qb::Ligand(1, 0) = 41;
    EXPECT_NEAR(qb::AngleBendEnergy(2, 1, 3, 112, 0), 1.4725251, 5e-7);
}

TEST_F(Terms, ButaneEclipsingTerm)
{
    for (double phi : {180.0, 60.0}) {
        SCOPED_TRACE(phi);
        SetUp();
        Load(Butane(phi));
        qb::MeasDetail(3) = 3;
        qb::MeasDetail(4) = 4;
        double et = 0, ep = 0;
        qb::TorsionEnergy(1, 2, 1, et, ep);
        EXPECT_NEAR(qb::MeasDetail(5), phi, 1e-5);
        const double rm = (Dist(1, 4) + Dist(2, 3)) / 2;
        EXPECT_NEAR(qb::MeasDetail(6), phi == 180 ? 0.0 : 0.0547655 * 4 / (rm * rm), 5e-8);
        EXPECT_EQ(qb::MeasDetail(7), 0.0);
    }
    // No torsion about a triple bond's end.
    double et = 1, ep = 1;
    qb::TorsionEnergy(1, 2, 3, et, ep);
    EXPECT_EQ(et, 0.0);
    EXPECT_EQ(ep, 0.0);
}

// The eclipsing term's cosine read back from the memo of angles is the one taken afresh, to the
// bit: at the first meeting, at every meeting again, and after more dihedrals than the memo has
// room for have pushed one another out (those met again then are taken afresh once more).
TEST_F(Terms, ADihedralsCosineFromTheMemoIsTheOneTakenAfresh)
{
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    std::vector<double> angles = {0.0, 1e-6, 30.0, 45.123457, 60.0, 89.999999};
    for (int k = 0; k < 9000; ++k)
        angles.push_back(k * 0.01 + 0.000123);
    qb::AngleMemo memo;
    for (int round = 0; round < 2; ++round)
        for (const double phi : angles) {
            SCOPED_TRACE(phi);
            ASSERT_EQ(bits(qb::MemoCosOfDegrees(&memo, phi)), bits(std::cos(phi * qb::DegToRad)));
            ASSERT_EQ(bits(qb::MemoCosOfDegrees(&memo, phi)), bits(std::cos(phi * qb::DegToRad)));
        }
    // Each second asking in a row is read back; some of the second round's first ones are too.
    const long again = 2 * static_cast<long>(angles.size());
    EXPECT_GT(memo.cosineHits, again);
    EXPECT_LT(memo.cosineHits, again + static_cast<long>(angles.size()));
    // No memo: taken afresh.
    EXPECT_EQ(bits(qb::MemoCosOfDegrees(nullptr, 45.123457)), bits(std::cos(45.123457 * qb::DegToRad)));
}

// An angle's slot is named by its centre and the unordered pair of its ends' places among the
// centre's first four partners: each of the six pairs has a slot of its own next to the centre's
// others, and anything else has none.
TEST_F(Terms, EachAngleOfACentreHasASlotOfItsOwn)
{
    struct Case {
        int centre, place1, place2, slot;
    };
    const int k = qb::kAngleSlotsPerCentre;
    for (const Case& c : {Case{7, 0, 1, 7 * k}, Case{7, 1, 0, 7 * k}, Case{7, 0, 2, 7 * k + 1}, Case{7, 2, 1, 7 * k + 2},
                          Case{7, 3, 0, 7 * k + 3}, Case{7, 1, 3, 7 * k + 4}, Case{7, 3, 2, 7 * k + 5},
                          Case{0, 0, 1, 0}, Case{7, 0, 4, -1}, Case{7, 2, 2, -1}, Case{7, -1, 2, -1},
                          Case{-3, 0, 1, -1}}) {
        SCOPED_TRACE(testing::Message() << c.centre << " " << c.place1 << " " << c.place2);
        EXPECT_EQ(qb::AngleSlotOfPlaces(c.centre, c.place1, c.place2), c.slot);
    }
}

// An angle read back from its slot is the one taken afresh from its sides, to the bit: at its first
// meeting, again from the sides in the other order (the centre's row and a partner's row measure
// them so), and where another angle's sides have taken the slot since (a slot named wrongly only
// misses). Sides a slot cannot compare (no number, too long to double) and no slot at all go the
// table's way, and leave nothing a later angle could read (a side of no number used to leave its
// angle of no number under the other side's bits); a slot past the memo's end makes room.
TEST_F(Terms, AnAngleFromItsSlotIsTheOneTakenAfresh)
{
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Sides {
        double r1, r2, d;
    };
    const std::vector<Sides> sides = {{1.09, 1.53, 2.1645}, {1.53, 1.09, 2.1645}, {1.5, 1.5, 2.4494897},
                                      {1.0, 1.0, 2.0},      {1.0, 1.0, 1e-9},     {1e301, 1e301, 1e301},
                                      {nan, 1.0, 1.0},      {1.0, nan, 1.0},      {1.0, 1.0, 1.0},
                                      {1.0, 1.0, inf}};
    for (const bool fast : {true, false}) {
        qb::AngleMemo memo;
        for (const int slot : {40, 40, -1, 4000}) {
            for (const Sides& t : sides) {
                SCOPED_TRACE(testing::Message() << fast << " " << slot << " " << t.r1 << " " << t.r2 << " " << t.d);
                const double afresh = qb::TakeAngleOfSides(t.r1, t.r2, t.d, fast);
                EXPECT_EQ(bits(qb::SlotAngleOfSides(&memo, slot, t.r1, t.r2, t.d, fast)), bits(afresh));
                EXPECT_EQ(bits(qb::SlotAngleOfSides(&memo, slot, t.r2, t.r1, t.d, fast)), bits(afresh));
                EXPECT_EQ(bits(qb::SlotAngleOfSides(nullptr, slot, t.r1, t.r2, t.d, fast)), bits(afresh));
            }
        }
        EXPECT_GT(memo.bySlot.size(), 4000u);
        // The slot holds the last sides it compared: those of the last angle it could take.
        EXPECT_EQ(memo.bySlot[40].lo, 1.0);
        EXPECT_EQ(memo.bySlot[40].d, 1.0);
        // The same through the table.
        for (const Sides& t : sides) {
            SCOPED_TRACE(testing::Message() << fast << " " << t.r1 << " " << t.r2 << " " << t.d);
            const double afresh = qb::TakeAngleOfSides(t.r1, t.r2, t.d, fast);
            EXPECT_EQ(bits(qb::MemoAngleOfSides(&memo, t.r1, t.r2, t.d, fast)), bits(afresh));
            EXPECT_EQ(bits(qb::MemoAngleOfSides(&memo, t.r2, t.r1, t.d, fast)), bits(afresh));
        }
    }
}

// The transfer value names an atom exactly where it compares equal to that atom's number as the
// steric loops compare a double with an int: whole numbers within int's range (a negative zero
// among them), and nothing else (fractions, the edges just outside the range, infinities, no number).
TEST_F(Terms, TheTransferValueNamesTheAtomItComparesEqualTo)
{
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const double values[] = {0.0,  -0.0,       7.0,        -3.0, 7.5,  1e-300, -1e-300, 12.000000000000002,
                             hi,   hi + 1.0,   hi + 0.5,   lo,   lo - 1.0, lo - 0.5, 1e300, -1e300,
                             std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                             -0.35817};
    const int atoms[] = {0, 1, 3, -3, 7, 12, hi, hi - 1, lo, lo + 1};
    for (const double v : values) {
        SCOPED_TRACE(v);
        int j = 0;
        const bool names = qb::TransferNamesAtom(v, j);
        for (const int atom : atoms)
            EXPECT_EQ(names && j == atom, v == atom) << atom;
    }
}

TEST_F(Terms, TwistedEthylenePiTerm)
{
    struct {
        double twist, ep;
    } cases[] = {{90, 175.4282992}, {0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twist);
        SetUp();
        Load(Ethylene(c.twist));
        qb::MeasDetail(3) = 2;
        qb::MeasDetail(4) = 5;
        double et = 0, ep = 0;
        qb::TorsionEnergy(3, 1, 1, et, ep);
        EXPECT_NEAR(qb::MeasDetail(7), c.ep, 5e-7);
    }
}

TEST_F(Terms, StericPairs)
{
    // kst = 25.0001 x 0.28001 = 7.000278001. No pair below carries a charge, so each value is the
    // steric part kst (c - d)^2 g d / c with c = r + 1.68 + r.
    struct Case {
        const char* sym;
        double d;
        double radius; // given in place of the installed one (0: the installed radius)
        double want;
    } cases[] = {
        // Two carbons of radius 0.77, no pi: c = 3.22, g = 1, 7.000278 x 0.22^2 x 3.0 / 3.22.
        {"C", 3.0, 0.77, 0.3156647},
        // Neon, r 0.58: c = 2.84, g = 1; at 2.5: 7.000278 x 0.34^2 x 2.5 / 2.84.
        {"Ne", 2.5, 0, 0.7123522},
        // At c and beyond it: nothing.
        {"Ne", 2.84, 0, 0.0},
        {"Ne", 3.0, 0, 0.0},
        // Xenon, r 1.4: c = 4.48, g = 0.6187 x 1.4^-4.6228 = 0.1306049; 7.000278 x 0.98^2 x g x 3.5 / 4.48.
        {"Xe", 3.5, 0, 0.6859886},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sym) + " " + std::to_string(c.d));
        SetUp();
        Put(c.sym, P3{0, 0, 0});
        Put(c.sym, P3{c.d, 0, 0});
        Analyse();
        if (c.radius > 0)
            for (int a = 1; a <= 2; ++a) {
                qb::AtomRad(1, a) = c.radius;
                qb::PiStatus(a) = 1;
            }
        Table();
        qb::EngCharge(1) = qb::EngCharge(2) = 0;
        qb::XferVals(7) = 2;
        qb::StericInteract(1);
        EXPECT_NEAR(qb::EnergySt().AtStericE, c.want, 5e-8);
        // The pair value is handed back in place of the partner's number; with no pair the
        // number stays.
        EXPECT_NEAR(qb::XferVals(7), c.want > 0 ? c.want : 2.0, 5e-8) << "the pair value handed back";
    }
    // A 1-3 pair keeps only its dipolar part: with charges 0.1 and -0.2 and C1...C3 of butane
    // 2 x 1.532 x sin(109.47 / 2) = 2.5017267 apart, 7.000278 x 0.1 x -0.2 x 0.3 / 2.5017267^2.
    SetUp();
    Load(Butane(180));
    qb::EngCharge(1) = 0.1;
    qb::EngCharge(3) = -0.2;
    qb::XferVals(7) = 3;
    qb::StericInteract(1);
    EXPECT_NEAR(Dist(1, 3), 2.5017267, 5e-7);
    EXPECT_NEAR(qb::XferVals(7), -0.0067110, 5e-8);
}

TEST_F(Terms, LonePairsOfOneParent)
{
    Load(Water());
    const int lp1 = Nth("lp"), lp2 = Nth("lp", 2), o = Nth("O");
    // Worked by hand from the installed atom data (O 0.61) and the drawn geometry:
    // - each lone pair's charge: 0.2989 x 0.61^-2.6333 = 1.0985, held to 1, so q = -1;
    // - each lone pair's radius: 0.33 x 0.61 = 0.2013, so c = 0.2013 + 0.2013 + 2.191 = 2.5936;
    // - lp...lp: both 0.88 from O at 109.5 degrees from O-H, 120 degrees apart about it:
    //   cos = cos^2 109.5 + sin^2 109.5 cos 120 = -0.3328595, d = 0.88 sqrt(2 (1 - cos)) = 1.4367786;
    // - same parent: w = 0.05 kLP, kLP = 25.0001 x 4.14401 = 103.6006644;
    //   e = 0.05 x 103.6006644 x (-1)(-1) x (2.5936 - 1.4367786)^3 = 8.0192081, half of it shared.
    EXPECT_NEAR(qb::EngCharge(qb::EngRow(lp1)), -1.0, 1e-12);
    EXPECT_NEAR(qb::AtomRad(1, lp1), 0.2013, 1e-12);
    EXPECT_NEAR(Dist(lp1, lp2), 1.4367786, 5e-7);
    qb::XferVals(7) = lp2;
    qb::LonePairInteract(lp1);
    EXPECT_NEAR(qb::XferVals(7), 8.0192081, 5e-6);
    EXPECT_NEAR(qb::EnergySt().AtLpShareE, 8.0192081 / 2, 5e-6);
    // The parent is never a partner.
    qb::XferVals(7) = o;
    qb::LonePairInteract(lp1);
    EXPECT_EQ(qb::XferVals(7), o);
}

TEST_F(Terms, CloseContactBand)
{
    qb::VdwBound = 0.5022;
    const double m = (1 + 0.19220307) * (0.58 + 0.58) + 0.0001;
    struct {
        double d, e;
        QString show;
        int collected;
    } cases[] = {{m + 0.5022 - 0.1, 100.0004, qb::YeaStr, 2}, {m + 0.5022, 0.0, qb::YeaStr, 0},
                 {m + 0.5022 - 0.1, 100.0004, qb::NayStr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        SetUp();
        qb::VdwBound = 0.5022;
        qb::ShowClashes = qb::YesNo::FromText(c.show);
        Put("Ne", P3{0, 0, 0});
        Put("Ne", P3{c.d, 0, 0});
        Analyse();
        Table();
        QString clash;
        qb::CloseContactEnergy(1, clash);
        EXPECT_NEAR(qb::EnergySt().AtContactE, c.e, 1e-9);
        EXPECT_EQ(clash, c.e > 0 ? qb::YeaStr : qb::NayStr);
        const int n = qb::NumClash > 0 && qb::ClashAtoms.InBounds(qb::NumClash) ? qb::ClashAtoms(qb::NumClash) : 0;
        EXPECT_EQ(n, c.collected);
    }
}

TEST_F(Terms, TrialMovesAndWhatMovesAlong)
{
    Load(Ethane(1.532));
    const double s = 0.1;
    struct {
        int atom, level;
        const char* axis;
        double dx, dy, dz;
        bool hydrogensMove;
    } cases[] = {{1, 0, "X", 0, 0, 0, false},
                 {3, 1, "xZ", -s / std::sqrt(2.0), 0, s / std::sqrt(2.0), false},
                 {1, 2, "XyZ", s / std::sqrt(3.0), -s / std::sqrt(3.0), s / std::sqrt(3.0), true},
                 {1, 3, "Y", 0, s, 0, true},
                 {1, 2, "Q", 0, 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        std::vector<P3> before;
        for (int a = 1; a <= qb::NumAtoms; ++a)
            before.push_back(P3{qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
        double e = 0;
        qb::AtomMoveEnergy(qb::EngRow(c.atom), c.level == 0 ? 0.0 : s, QString::fromLatin1(c.axis), c.level, e);
        EXPECT_NEAR(qb::AtomX(c.atom) - before[c.atom - 1].x, c.dx, 1e-15);
        EXPECT_NEAR(qb::AtomY(c.atom) - before[c.atom - 1].y, c.dy, 1e-15);
        EXPECT_NEAR(qb::AtomZ(c.atom) - before[c.atom - 1].z, c.dz, 1e-15);
        EXPECT_EQ(qb::AtomY(4) != before[3].y, c.hydrogensMove) << "a hydrogen of the moved carbon";
        EXPECT_EQ(qb::AtomX(2), before[1].x); // the other carbon never moves
        EXPECT_EQ(qb::EngTable(qb::EngRow(c.atom), 0, 4), e);
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            qb::AtomX(a) = before[a - 1].x;
            qb::AtomY(a) = before[a - 1].y;
            qb::AtomZ(a) = before[a - 1].z;
        }
    }
}

// The sweep names its directions by their place in its order; a trial so named moves the atom
// and scores it exactly as a trial named by the direction's code, and each code moves by the
// written table: s on one axis, s/sqrt 3 on each of three, s/sqrt 2 on each of two, a small letter
// the negative sense.
TEST_F(Terms, ADirectionByItsPlaceIsTheDirectionByItsCode)
{
    Load(Ethane(1.532));
    const double s = 0.07;
    std::vector<P3> start;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        start.push_back(P3{qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
    const auto restore = [&] {
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            qb::AtomX(a) = start[a - 1].x;
            qb::AtomY(a) = start[a - 1].y;
            qb::AtomZ(a) = start[a - 1].z;
        }
    };
    // Each trial at level 2: the carbon and its hydrogens move; the energy and every place after it.
    const auto trial = [&](auto move) {
        restore();
        double e = 0;
        move(e);
        std::vector<double> seen{e};
        for (int a = 1; a <= qb::NumAtoms; ++a)
            seen.insert(seen.end(), {qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
        return seen;
    };
    const int w = qb::EngRow(1);
    for (int k = -1; k <= qb::SweepDirections(2); ++k) {
        const bool named = k >= 0 && k < qb::SweepDirections(2);
        const QString code = named ? qb::SweepDirection(k) : QStringLiteral("Q");
        SCOPED_TRACE(code.toStdString());
        const auto byCode = trial([&](double& e) { qb::AtomMoveEnergy(w, s, code, 2, e); });
        const auto byPlace = trial([&](double& e) { qb::AtomMoveEnergyAlong(w, s, named ? k : 99, 2, e); });
        EXPECT_EQ(byPlace, byCode);
        double d[3] = {0, 0, 0};
        const double part = s / std::sqrt(static_cast<double>(named ? code.size() : 1));
        for (const QChar c : code)
            if (QStringLiteral("XYZ").contains(c.toUpper()) && named)
                d[QStringLiteral("XYZ").indexOf(c.toUpper())] = c.isUpper() ? part : -part;
        EXPECT_NEAR(byCode[1] - start[0].x, d[0], 1e-15);
        EXPECT_NEAR(byCode[2] - start[0].y, d[1], 1e-15);
        EXPECT_NEAR(byCode[3] - start[0].z, d[2], 1e-15);
    }
    restore();
}

TEST_F(Terms, EvaluationOfEachKindOfAtom)
{
    Load(Ethylene(0));
    Evaluate(1);
    // A planar trigonal carbon has no out-of-plane term of its own nor at its partner.
    EXPECT_NEAR(qb::EnergySt().AtOopE, 0.0, 1e-6);
    EXPECT_GT(qb::EnergySt().AtAngleE, 0.0);

    SetUp();
    Load(Water());
    const int lp = Nth("lp");
    Evaluate(lp);
    EXPECT_EQ(qb::EnergySt().AtStericE, 0.0);
    EXPECT_EQ(qb::EnergySt().AtAngleE, 0.0);
    EXPECT_NE(qb::EnergySt().AtLonePairE, 0.0);
}

TEST_F(Terms, KilojoulesAreTheFactorTimesEveryTerm)
{
    std::vector<std::vector<double>> runs;
    for (double unit : {1.0, 2.0}) {
        SetUp();
        Unit(unit);
        Load(Butane(65));
        std::vector<double> terms;
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            terms.push_back(Evaluate(a));
            const qb::EnergyState& st = qb::EnergySt();
            for (double t : {st.AtBondE, st.AtAngleE, st.AtEndAngleE, st.AtOopE, st.AtTorsionE, st.AtPiTorsionE,
                             st.AtStericE, st.AtContactE})
                terms.push_back(t);
        }
        runs.push_back(terms);
    }
    for (std::size_t k = 0; k < runs[0].size(); ++k)
        if (runs[0][k] != 0)
            EXPECT_NEAR(runs[1][k] / runs[0][k], 4.184083, 4.184083 * 1e-12) << k;
        else
            EXPECT_EQ(runs[1][k], 0.0) << k;
}

TEST_F(Terms, RigidTurnLeavesTheEnergy)
{
    Load(Butane(65));
    const double before = EvaluateAll();
    const double t = 0.7;
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        const double x = qb::AtomX(a), y = qb::AtomY(a);
        qb::AtomX(a) = x * std::cos(t) - y * std::sin(t) + 3.0;
        qb::AtomY(a) = x * std::sin(t) + y * std::cos(t) - 1.0;
    }
    qb::StructureChanged();
    Table();
    EXPECT_NEAR(EvaluateAll(), before, 1e-4);
    EXPECT_GT(before, 0.0);
}

} // namespace

namespace {

class PairTerms : public Terms {};

TEST_F(PairTerms, StretchedBondEntersBothAtoms)
{
    Load(Ethane(1.532, 1.20));
    const int h = 3;
    ASSERT_EQ(qb::AtomSym(h), QStringLiteral("H"));
    Evaluate(h);
    const double atH = qb::EnergySt().AtBondE;
    EXPECT_GT(atH, 0.0);
    EXPECT_DOUBLE_EQ(atH, Bond(1, h));
    Evaluate(1);
    EXPECT_GE(qb::EnergySt().AtBondE, atH);
}

TEST_F(PairTerms, DockedPairSeesTheOtherMoleculeOnlyInThePairTable)
{
    qb::VdwBound = 0.5022;
    // Two neon atoms analysed together, then taken as molecules A and B docked 1.8 A apart.
    Put("Ne", P3{0, 0, 0});
    Put("Ne", P3{1.8, 0, 0});
    Analyse();
    qb::LastAtomA = 1;
    qb::FirstAtomB = 2;
    qb::LastAtomB = 2;
    qb::NumMols = 2;
    ASSERT_EQ(qb::LigandSlot(2, 1), 0);
    const double limit = (1 + 0.19220307) * (0.58 + 0.58) + 0.0001 + 0.5022;
    qb::BuildEnergyTable(1, 1, 1);
    Evaluate(1);
    EXPECT_EQ(qb::EnergySt().AtContactE, 0.0);
    qb::BuildEnergyTable(3, 1, 2);
    ASSERT_EQ(qb::EngTableReady, 1);
    Evaluate(1);
    EXPECT_NEAR(qb::EnergySt().AtContactE, 1000.004 * (limit - 1.8), 1e-9);
}

} // namespace
