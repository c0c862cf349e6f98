// Setting a bond's length: the moved end carries its terminal atoms; both ends can share the move.
#include "BondingFixture.h"

#include "analysis/Measure.h"
#include "construct/BondLength.h"
#include "model/Globals.h"

using namespace bondtest;

namespace {

class BondLength : public BondingFixture {};

TEST_F(BondLength, SingleBondToReferenceCarriesTerminals)
{
    Put("C", 0, 0, 0);
    Put("O", 1.60, 0, 0);
    Put("H", 1.60, 0.96, 0);  // on the oxygen
    Put("C", 3.10, 0, 0);     // a heavy partner of the oxygen stays
    qb::Ligand(2, 1) = 1;
    qb::Ligand(2, 2) = 4;
    qb::Ligand(2, 3) = 3;
    qb::SetBondLen(1, 2, QStringLiteral("1"), 1.0);
    EXPECT_NEAR(qb::AtomDist(1, 2), 0.766 + 0.664, 1e-12);
    EXPECT_NEAR(qb::AtomX(3), 0.766 + 0.664, 1e-12); // moved with O
    EXPECT_NEAR(qb::AtomY(3), 0.96, 1e-12);
    EXPECT_DOUBLE_EQ(qb::AtomX(4), 3.10);
    EXPECT_DOUBLE_EQ(qb::AtomX(1), 0.0);

    qb::SetBondLen(1, 2, QStringLiteral("2"), 0.97);
    EXPECT_NEAR(qb::AtomDist(1, 2), 0.97 * qb::BondLenFac(2) * 1.43, 1e-12);
}

TEST_F(BondLength, FixedEndStaysEvenWhenItIsTerminal)
{
    // Setting O-H from the hydrogen's side: the oxygen moves, and its terminal partner H is the
    // fixed end itself, which must not travel along (the length would never change).
    Put("H", 0, 0, 0);
    Put("O", 1.30, 0, 0);
    Put("H", 1.30, 0.96, 0);
    qb::Ligand(1, 1) = 2;
    qb::Ligand(2, 1) = 1;
    qb::Ligand(2, 2) = 3;
    qb::SetBondLen(1, 2, QStringLiteral("1"), 1.0);
    EXPECT_DOUBLE_EQ(qb::AtomX(1), 0.0);
    EXPECT_NEAR(qb::AtomDist(1, 2), 0.330 + 0.664, 1e-12);
    EXPECT_NEAR(qb::AtomX(3), 0.330 + 0.664, 1e-12); // the other hydrogen goes with the oxygen
}

TEST_F(BondLength, BothEndsShareTheChange)
{
    Put("C", 0, 0, 0);
    Put("C", 1.2, 0, 0);
    Put("H", -0.5, 0.9, 0);
    Put("H", 1.7, 0.9, 0);
    qb::Ligand(1, 1) = 2;
    qb::Ligand(1, 2) = 3;
    qb::Ligand(2, 1) = 1;
    qb::Ligand(2, 2) = 4;
    qb::AtomRad(1, 1) = qb::AtomRad(1, 2) = 0.75; // reference 1.5
    qb::SetBondLen2(1, 2, 1.0, 1);
    EXPECT_NEAR(qb::AtomDist(1, 2), 1.5, 1e-12);
    EXPECT_NEAR(qb::AtomX(1), -0.15, 1e-12);
    EXPECT_NEAR(qb::AtomX(2), 1.35, 1e-12);
    EXPECT_NEAR(qb::AtomX(3), -0.65, 1e-12);
    EXPECT_NEAR(qb::AtomX(4), 1.85, 1e-12);
}

TEST_F(BondLength, NoDirectionOrNoReferenceMovesNothing)
{
    Put("C", 1, 1, 1);
    Put("C", 1, 1, 1);
    qb::SetBondLen(1, 2, QStringLiteral("1"), 1.0);
    qb::SetBondLen2(1, 2, 1.0, 1);
    qb::MoveToDist(1, 2, 1.5);
    EXPECT_EQ(qb::AtomX(2), 1.0);
    EXPECT_EQ(qb::AtomX(1), 1.0);
    // Two lone pairs have no reference length: the pair stays as it is.
    Put("lp", 3, 1, 1);
    Put("lp", 4, 1, 1);
    qb::SetBondLen(3, 4, QStringLiteral("1"), 1.0);
    EXPECT_EQ(qb::AtomX(4), 4.0);
}

TEST_F(BondLength, MoveToDistanceMovesOnlyThatAtom)
{
    Put("C", 0, 0, 0);
    Put("C", 0, 2, 0);
    Put("H", 0, 3, 0);
    qb::Ligand(2, 1) = 3;
    qb::MoveToDist(1, 2, 3.5);
    EXPECT_DOUBLE_EQ(qb::AtomY(2), 3.5);
    EXPECT_DOUBLE_EQ(qb::AtomY(3), 3.0);
}

} // namespace
