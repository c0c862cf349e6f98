// The force-field services the analysis and the reports use: bond force constants and indices,
// the angle measurement, angle constants, radius-factor adjustment, charge propagation limits,
// and the contracts of the energy stand-ins.
#include "BondingFixture.h"

#include "model/Globals.h"
#include "analysis/Charges.h"
#include "energy/Energy.h"

#include <cmath>

using namespace bondtest;

namespace {

class EnergyServices : public BondingFixture {};

TEST_F(EnergyServices, BondForceConstant)
{
    EXPECT_DOUBLE_EQ(qb::BondOrderForce(0, 1.532), 86.0);
    EXPECT_NEAR(qb::BondOrderForce(1, 1.532), 101.4235, 5e-5);
    int spare = 7;
    double f = 0;
    qb::BondOrderForce(0, 1.096, spare, f);
    EXPECT_EQ(spare, 0);
    EXPECT_NEAR(f, 96.3879, 5e-5); // C-H at the sum of the radii
    // No base length (two atoms without radius): no force, not an infinite one.
    EXPECT_EQ(qb::BondOrderForce(0, 0.0), 0.0);
}

TEST_F(EnergyServices, StretchConstantFollowsTheEnergyUnit)
{
    double kcal = 0, kj = 0;
    qb::BondStretchConst(0, 1.532, 1, kcal);
    EXPECT_NEAR(kcal, 86.0 / std::pow(0.19220307 * 1.532, 2), 1e-9);
    qb::EngUnitFactor = 4.184083;
    qb::BondStretchConst(0, 1.532, 1, kj);
    EXPECT_NEAR(kj / kcal, 4.184083, 1e-12);
}

TEST_F(EnergyServices, BondOrderIndexOfALength)
{
    struct {
        double d, base;
        int n;
    } cases[] = {{1.532, 1.532, 0}, {b * 1.532, 1.532, 1}, {1.532 / b, 1.532, -1}, {1.34, 1.532, 4},
                 {b * b * b * 1.2, 1.2, 3}};
    for (auto c : cases) {
        int n = 99;
        EXPECT_EQ(qb::BondOrderFromLen(c.d, c.base, n), c.n) << c.d;
        EXPECT_EQ(n, c.n) << c.d;
    }
}

TEST_F(EnergyServices, AngleByLawOfCosines)
{
    Put("C", 1, 0, 0);
    Put("C", 0, 0, 0);
    Put("C", 0, 1, 0);  // right angle at 2
    Put("C", -1, 0, 0); // straight run 1-2-4
    const double t = std::acos(-1.0 / 3.0);
    Put("C", std::cos(t), std::sin(t), 0); // tetrahedral with 1
    Put("C", 1, 0, 0);  // on top of atom 1
    struct {
        int e1, c, e2;
        double angle;
    } cases[] = {{1, 2, 3, 90.0}, {1, 2, 4, 180.0}, {1, 2, 5, 109.471221}, {1, 2, 1, 0.0}};
    for (auto c : cases) {
        double a = -1, e = -1;
        int want = 1, mode = 0;
        qb::BondAngleCalc(c.e1, c.c, c.e2, a, want, e, mode);
        EXPECT_DOUBLE_EQ(a, c.angle) << c.e1 << "-" << c.c << "-" << c.e2;
        EXPECT_EQ(want, 0);
        EXPECT_EQ(e, 0.0);
    }
    // Two coinciding atoms give no angle, never a division by zero.
    EXPECT_EQ(qb::BondAngle(1, 6, 3), 0.0);
}

TEST_F(EnergyServices, AngleConstants)
{
    qb::InitAngleConsts();
    EXPECT_EQ(qb::EnergySt().AngleK.Ka, 0.075);
    EXPECT_EQ(qb::EnergySt().AngleK.Kb, 0.55);
    EXPECT_GT(qb::EnergySt().AngleK.Kc, 55.0);
    EXPECT_EQ(qb::EnergySt().AngleK.Kc, 55.00000000000001);
    EXPECT_EQ(qb::EnergySt().AngleK.Kd, 0.115);
    EXPECT_EQ(qb::EnergySt().AngleK.Ke, 0.055);
    EXPECT_EQ(qb::EnergySt().AngleK.Kf, 0.055);
    EXPECT_EQ(qb::EnergySt().AngleK.Kg, 0.055);
    EXPECT_EQ(qb::EnergySt().AngleK.Kh, 0.11);
}

TEST_F(EnergyServices, RadiusFactorAdjustment)
{
    // An atom whose factor is already marked as adjusted is left alone.
    Put("S", 0, 0, 0);
    Put("C", 1.82, 0, 0);
    qb::Ligand(1, 1) = 2;
    qb::Ligand(2, 1) = 1;
    qb::AtomRad(2, 1) = qb::RadFacNonMetalSet;
    qb::AtomRad(3, 1) = 2;
    qb::AdjustAtomFactor(1);
    EXPECT_EQ(qb::AtomRad(1, 1), 1.054);
    EXPECT_EQ(qb::AtomRad(2, 1), qb::RadFacNonMetalSet);

    // With the reduced factor: fewer partners than the nominal count make the radius grow until
    // the count is met or the steps run out; the factor ends marked.
    qb::AtomRad(2, 1) = qb::RadFacNonMetal;
    qb::AtomRad(3, 1) = 2;
    qb::MetalAdjMode = 0;
    qb::AdjustAtomFactor(1);
    EXPECT_GT(qb::AtomRad(1, 1), 1.054);
    EXPECT_EQ(qb::AtomRad(2, 1), qb::RadFacNonMetalSet);
}

TEST_F(EnergyServices, RadiusAdjustmentEndsWhenTheBondCountJumpsOverTheValence)
{
    // Three partners at one distance and a nominal valence of 2: shrinking drops all three bonds
    // at once and growing brings all three back, so the count never equals 2. The adjustment
    // still ends, with its factor marked.
    Put("S", 0, 0, 0);
    Put("C", 1.82, 0, 0);
    Put("C", 1.82 * std::cos(2.0944), 1.82 * std::sin(2.0944), 0);
    Put("C", 1.82 * std::cos(4.1888), 1.82 * std::sin(4.1888), 0);
    qb::Ligand(1, 1) = 2;
    qb::Ligand(1, 2) = 3;
    qb::Ligand(1, 3) = 4;
    for (int c = 2; c <= 4; ++c)
        qb::Ligand(c, 1) = 1;
    qb::AtomRad(2, 1) = qb::RadFacNonMetal;
    qb::AtomRad(3, 1) = 2;
    qb::MetalAdjMode = 0;
    qb::AdjustAtomFactor(1);
    EXPECT_EQ(qb::AtomRad(2, 1), qb::RadFacNonMetalSet);
    EXPECT_GT(qb::AtomRad(1, 1), 0.0);
}

TEST_F(EnergyServices, ChargePropagationStopsAtDepthTen)
{
    Put("C", 0, 0, 0);
    qb::ChargeDepth = 10;
    double e = 3.25, q = -4.5;
    qb::PropagateCharge(1, e, q, 0);
    EXPECT_EQ(e, 3.25);
    EXPECT_EQ(q, -4.5);
}

class ChargePropagation : public BondingFixture {
protected:
    void Analyse()
    {
        Perceive();
        for (int a = 1; a <= qb::NumAtoms; ++a)
            qb::SetENegFlag(a);
        qb::ChargeDepth = 0;
    }
    static double En(int a)
    {
        double e = 0, q = 0;
        qb::AtomElectroneg(a, e, q);
        return e;
    }
    static double Base(int a)
    {
        double e = 0, q = 0;
        qb::AtomElectroneg(a, e, q);
        return q;
    }
};

TEST_F(ChargePropagation, CarbonThatNeverSettlesKeepsItsRunningValue)
{
    // Methane: no electronegative, multiply bonded or heavy ligand changes anything.
    PutSorted({{"C"}, {"H", 1, 1.09}, {"H", 1, 1.09, 2, 109.47}, {"H", 1, 1.09, 2, 109.47, 3, 120},
               {"H", 1, 1.09, 2, 109.47, 3, -120}});
    Analyse();
    double e = -1, q = -1;
    qb::PropagateCharge(1, e, q, 0);
    EXPECT_DOUBLE_EQ(e, En(1));
    EXPECT_EQ(q, 0.0);
    EXPECT_EQ(qb::ChargeDepth, 0);
}

TEST_F(ChargePropagation, CarbonSettledByItsElectronegativeLigandInTheFirstPass)
{
    // Formaldehyde: the carbonyl oxygen pulls the carbon's value below 1 at once; the charge is
    // the carbon's own base plus the oxygen's share for a double bond outside a ring.
    PutSorted({{"C"}, {"O", 1, 1.21}, {"H", 1, 1.10, 2, 121.5}, {"H", 1, 1.10, 2, 121.5, 3, 180}});
    Analyse();
    ASSERT_EQ(qb::ENegFlag(2), 1);
    const double t = (En(1) + En(2)) * 0.5;
    ASSERT_LE(t, 1.0);
    double e = -1, q = -1;
    qb::PropagateCharge(1, e, q, 0);
    EXPECT_DOUBLE_EQ(e, t);
    EXPECT_NEAR(q, Base(1) + std::fabs(Base(2) * t / (t + En(2))) * 0.732558, 1e-12);
}

TEST_F(ChargePropagation, ReferenceLeftByAnEarlierAtomIsNotTaken)
{
    // Ethane: the other carbon has only hydrogens beyond it, so it has no reference and the last
    // pass follows it one level deeper. A neighbour left in the reference table by an earlier
    // atom (a hydrogen bonded to that carbon) must not stand in for a reference.
    PutSorted({{"C"}, {"C", 1, 1.532}, {"H", 1, 1.09, 2, 109.47}, {"H", 1, 1.09, 2, 109.47, 3, 120},
               {"H", 1, 1.09, 2, 109.47, 3, -120}, {"H", 2, 1.09, 1, 109.47, 3, 180},
               {"H", 2, 1.09, 1, 109.47, 3, 60}, {"H", 2, 1.09, 1, 109.47, 3, -60}});
    Analyse();
    for (int k = 1; k <= qb::MaxLig; ++k)
        qb::RefAtom(k, 1, 0) = 6;
    double e = -1, q = -1;
    qb::PropagateCharge(1, e, q, 0);
    EXPECT_EQ(qb::ChargeDepth, 1);
    EXPECT_DOUBLE_EQ(e, En(1));
    EXPECT_EQ(q, 0.0);
}

TEST_F(EnergyServices, PairEnergiesOfUnelaboratedMoleculesAreZeroAndNeedNoTable)
{
    qb::NumMols = 2;
    qb::Elaborated(1) = qb::NayStr;
    qb::Elaborated(2) = qb::NayStr;
    qb::Elaborated(3) = qb::YeaStr;
    qb::MolEnergyNow(1) = 3.0;
    qb::MolEnergyNow(2) = 4.0;
    qb::MolEnergy(1, 0) = 12.5;
    qb::MolEnergy(1, 1) = 7.0;
    qb::MolPairEnergies(1);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(qb::MolEnergyNow(k), 0.0) << k;
        EXPECT_EQ(qb::MolEnergy(k, 1), 0.0) << k;
    }
    EXPECT_EQ(qb::MolEnergy(1, 0), 12.5);
    qb::MolPairEnergies(0);
    EXPECT_EQ(qb::MolEnergy(1, 0), 0.0);
    EXPECT_EQ(qb::MolEngError(1), qb::Nay);
    // Without a work table there is no strain energy: the argument stays and the caller is told.
    double e = 5;
    EXPECT_FALSE(qb::CalcMolEnergy(0, QStringLiteral("A"), e));
    EXPECT_EQ(e, 5.0);
}

TEST_F(EnergyServices, NonBondedListCutOff)
{
    // The list holds every atom of the range within the cutoff plus the partner's radius, bonded
    // partners too (each term leaves those out itself).
    Put("C", 0, 0, 0);
    const double cut = 1.68 + 0.766 + 0.309 + 0.766;
    Put("C", cut - 0.001, 0, 0);
    Put("C", 0, cut + 0.001, 0);
    Put("C", 0, 0, 1.5);
    qb::Ligand(1, 1) = 4;
    qb::NonBondAtoms(0) = 0;
    int near = -1;
    qb::NonBondList(1, 1, 4, near);
    EXPECT_EQ(qb::NonBondAtomsList(), (std::vector<int>{2, 4}));
    EXPECT_EQ(qb::NonBondAtoms(qb::NonBondDim), 2);
    EXPECT_EQ(qb::NonBondAtoms(1), 2);
    EXPECT_EQ(qb::NonBondAtoms(0), 1);
    // The movement panel widens it by whole Angstroms; an atom already listed returns unchanged.
    qb::NbCutoffAdd = 2;
    qb::NonBondList(1, 1, 4, near);
    EXPECT_EQ(qb::NonBondAtomsList().size(), 2u);
    qb::NonBondAtoms(0) = 0;
    qb::NonBondList(1, 1, 4, near);
    EXPECT_EQ(qb::NonBondAtomsList(), (std::vector<int>{2, 3, 4}));
}

TEST_F(EnergyServices, DihedralTableTidyAndEmpty)
{
    // Entries are equal when their four atoms are, in the same or the reversed order; a shared
    // central bond alone makes no repeat. The last entry, incomplete, goes too.
    qb::DihedTabSize = 6;
    qb::DihedTab.ReDim(1, 6, 0, 4);
    const int rows[6][4] = {{1, 2, 3, 4}, {4, 3, 2, 1}, {1, 3, 4, 7}, {8, 2, 3, 9}, {1, 2, 3, 4}, {5, 6, 7, 0}};
    for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 4; ++k)
            qb::DihedTab(r + 1, k + 1) = rows[r][k];
    qb::TidyDihedTab();
    const int kept[3][4] = {{1, 2, 3, 4}, {1, 3, 4, 7}, {8, 2, 3, 9}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(qb::DihedTab(r + 1, k + 1), kept[r][k]) << r << "," << k;
    for (int r = 4; r <= 6; ++r)
        EXPECT_EQ(qb::DihedTab(r, 1), 0) << r;
    EXPECT_EQ(qb::NumDiheds, 3);
    qb::SetDihedArray(QStringLiteral("none"));
    EXPECT_EQ(qb::DihedTab(1, 1), 0);
    EXPECT_EQ(qb::DihedSetMode, QStringLiteral("none"));
}

} // namespace
