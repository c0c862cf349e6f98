// Bonds, orders, sorted partner rows, pi status, geometry codes and symbol marks of small real
// molecules, through the real windows of the test atom table.
#include "BondingFixture.h"

#include "analysis/BondWindows.h"
#include "analysis/Connectivity.h"
#include "analysis/PiStatus.h"
#include "model/Globals.h"

#include <functional>
#include <map>

using namespace bondtest;

namespace {

// Builds small molecules from known geometries, runs the bond perception on them and compares the
// outcome with a table. Each entry of Cases pairs a builder with the bonds and atoms expected; the
// one parameterised test calls the builder, then Perceive, and only then reads the shared qb
// state. Atom numbers in the table are those after the builder has placed and sorted its atoms, so
// a change in a builder's order has to be carried over to its entry.
struct BondCase {
    int a, b, order;
};
// In the table piStatus equals the highest bond order at the atom. A geomCode of 41 is
// tetrahedral, also for an oxygen with two partners, 31 is planar with three, 21 straight with
// two, 40 square planar, and 1 an end atom.
struct AtomCase {
    int atom;
    int piStatus;
    int geomCode;
    const char* symbol;      // AtomSym after the analysis (marks included)
    std::vector<int> row;    // partners in slot order (empty: do not check)
};
// bondCount covers the whole molecule, while bonds and atoms list only samples. An order of 0
// states that the pair must not be bonded.
struct MoleculeCase {
    const char* name;
    std::function<void(BondingFixture&)> build;
    int bondCount;
    std::vector<BondCase> bonds;
    std::vector<AtomCase> atoms;
};

using MoleculeTest = BondingFixture;

void Methane(MoleculeTest& t)
{
    // Each row gives the symbol, then the bonded atom and distance, the atom for the angle and the
    // angle, and the atom for the dihedral and its value. Hydrogens at +120 and -120 from atom 3
    // complete the tetrahedron.
    t.PutSorted({{"C"}, {"H", 1, 1.09}, {"H", 1, 1.09, 2, 109.471221}, {"H", 1, 1.09, 2, 109.471221, 3, 120},
                 {"H", 1, 1.09, 2, 109.471221, 3, -120}});
}
void Ethane(MoleculeTest& t)
{
    t.PutSorted({{"C"}, {"C", 1, 1.532}, {"H", 1, 1.09, 2, 109.47}, {"H", 1, 1.09, 2, 109.47, 3, 120},
                 {"H", 1, 1.09, 2, 109.47, 3, -120}, {"H", 2, 1.09, 1, 109.47, 3, 180},
                 {"H", 2, 1.09, 1, 109.47, 3, 60}, {"H", 2, 1.09, 1, 109.47, 3, -60}});
}
void Ethylene(MoleculeTest& t)
{
    t.PutSorted({{"C"}, {"C", 1, 1.339}, {"H", 1, 1.087, 2, 121.3}, {"H", 1, 1.087, 2, 121.3, 3, 180},
                 {"H", 2, 1.087, 1, 121.3, 3, 0}, {"H", 2, 1.087, 1, 121.3, 3, 180}});
}
void Acetylene(MoleculeTest& t)
{
    // Coordinates are given directly, as a straight molecule has no plane to count dihedrals from.
    // The carbons are 2 x 0.6015 = 1.203 apart and each hydrogen is 1.6615 - 0.6015 = 1.06 from
    // its carbon.
    t.PutAll({{"C", {0, 0, 0.6015}}, {"C", {0, 0, -0.6015}}, {"H", {0, 0, 1.6615}}, {"H", {0, 0, -1.6615}}});
}
void Benzene(MoleculeTest& t)
{
    const double pi = 3.14159265358979;
    // In a regular hexagon the side equals the radius, so 1.397 is also the C-C length; the
    // hydrogens lie 2.484 - 1.397 = 1.087 further out.
    for (int k = 0; k < 6; ++k)
        t.Put("C", 1.397 * std::cos(k * pi / 3), 1.397 * std::sin(k * pi / 3), 0);
    for (int k = 0; k < 6; ++k)
        t.Put("H", 2.484 * std::cos(k * pi / 3), 2.484 * std::sin(k * pi / 3), 0);
}
void Cyclohexane(MoleculeTest& t)
{
    // A chair: carbons lie in turn 0.25 above and below the middle plane, so neighbours differ by
    // 2h in height and by r sideways. From r² + 4h² = 1.53² follows r = 1.446.
    const double pi = 3.14159265358979, h = 0.25, r = std::sqrt(1.53 * 1.53 - 4 * h * h);
    std::vector<P3> c;
    for (int k = 0; k < 6; ++k)
        c.push_back({r * std::cos(k * pi / 3), r * std::sin(k * pi / 3), (k % 2 == 0) ? h : -h});
    for (const P3& p : c)
        t.Put(QStringLiteral("C"), p);
    // All carbons are placed first, so carbon 1 has hydrogens 7 and 8, and carbon 2 has 9 and 10,
    // as the table expects.
    for (const P3& p : c) {
        const double s = p.z > 0 ? 1.0 : -1.0;
        t.Put(QStringLiteral("H"), P3{p.x, p.y, p.z + s * 1.09});
        // The equatorial hydrogen points outward and slightly against the axial one. Unit brings
        // the direction to length 1, so that the bond is exactly 1.09.
        const P3 e = Unit(P3{p.x / r * 0.94, p.y / r * 0.94, -s * 0.33});
        t.Put(QStringLiteral("H"), P3{p.x + 1.09 * e.x, p.y + 1.09 * e.y, p.z + 1.09 * e.z});
    }
}
void Ethanol(MoleculeTest& t)
{
    t.PutSorted({{"C"}, {"C", 1, 1.52}, {"O", 2, 1.43, 1, 109.5}, {"H", 1, 1.09, 2, 109.5, 3, 180},
                 {"H", 1, 1.09, 2, 109.5, 3, 60}, {"H", 1, 1.09, 2, 109.5, 3, -60},
                 {"H", 2, 1.09, 1, 109.5, 3, 120}, {"H", 2, 1.09, 1, 109.5, 3, -120},
                 {"H", 3, 0.96, 2, 108.5, 1, 180}});
}
void AceticAcid(MoleculeTest& t)
{
    t.PutSorted({{"C"}, {"C", 1, 1.52}, {"O", 2, 1.21, 1, 123}, {"O", 2, 1.36, 1, 112, 3, 180},
                 {"H", 1, 1.09, 2, 109.5, 3, 0}, {"H", 1, 1.09, 2, 109.5, 3, 120},
                 {"H", 1, 1.09, 2, 109.5, 3, -120}, {"H", 4, 0.97, 2, 106, 3, 0}});
}
void Acetonitrile(MoleculeTest& t)
{
    // The nitrogen is in line with both carbons and cannot serve as a dihedral reference, so the
    // last two hydrogens refer to atom 4.
    t.PutSorted({{"C"}, {"C", 1, 1.46}, {"N", 2, 1.16, 1, 180}, {"H", 1, 1.09, 2, 109.5},
                 {"H", 1, 1.09, 2, 109.5, 4, 120}, {"H", 1, 1.09, 2, 109.5, 4, -120}});
}
void Dmso(MoleculeTest& t)
{
    // The rows refer to each other in the order written, sulfur first. After sorting, the carbons
    // are 1 and 2, the oxygen 3 and the sulfur 4, and these are the numbers the table uses.
    t.PutSorted({{"S"}, {"O", 1, 1.485}, {"C", 1, 1.80, 2, 106.7}, {"C", 1, 1.80, 2, 106.7, 3, -105},
                 {"H", 3, 1.09, 1, 109.5, 2, 180}, {"H", 3, 1.09, 1, 109.5, 2, 60}, {"H", 3, 1.09, 1, 109.5, 2, -60},
                 {"H", 4, 1.09, 1, 109.5, 2, 180}, {"H", 4, 1.09, 1, 109.5, 2, 60}, {"H", 4, 1.09, 1, 109.5, 2, -60}});
}
void PtCl4(MoleculeTest& t)
{
    // Platinum comes last and is atom 5. Neighbouring chlorines are 2.31 x 1.414 = 3.27 apart,
    // which the table expects to stay unbonded.
    t.PutAll({{"Cl", {2.31, 0, 0}}, {"Cl", {0, 2.31, 0}}, {"Cl", {-2.31, 0, 0}}, {"Cl", {0, -2.31, 0}}, {"Pt", {0, 0, 0}}});
}

std::vector<MoleculeCase> Cases()
{
    return {
        {"methane", [](BondingFixture& f) { Methane(f); }, 4,
         {{1, 2, 1}, {1, 5, 1}},
         {{1, 1, 41, "C", {2, 3, 4, 5}}, {2, 1, 1, "H", {1}}}},
        {"ethane", [](BondingFixture& f) { Ethane(f); }, 7,
         {{1, 2, 1}, {1, 3, 1}, {2, 6, 1}},
         {{1, 1, 41, "C", {2, 3, 4, 5}}, {2, 1, 41, "C", {1, 6, 7, 8}}}},
        {"ethylene", [](BondingFixture& f) { Ethylene(f); }, 5,
         {{1, 2, 2}, {1, 3, 1}},
         {{1, 2, 31, "C", {2, 3, 4}}, {2, 2, 31, "C", {1, 5, 6}}, {3, 1, 1, "H", {1}}}},
        {"acetylene", [](BondingFixture& f) { Acetylene(f); }, 3,
         {{1, 2, 3}, {1, 3, 1}, {2, 4, 1}},
         {{1, 3, 21, "C", {2, 3}}, {2, 3, 21, "C", {1, 4}}}},
        {"benzene", [](BondingFixture& f) { Benzene(f); }, 12,
         {{1, 2, 2}, {1, 6, 2}, {3, 4, 2}, {1, 7, 1}},
         {{1, 2, 31, "C", {2, 6, 7}}, {4, 2, 31, "C", {3, 5, 10}}}},
        {"cyclohexane", [](BondingFixture& f) { Cyclohexane(f); }, 18,
         {{1, 2, 1}, {1, 6, 1}, {1, 7, 1}, {1, 8, 1}},
         {{1, 1, 41, "C", {2, 6, 7, 8}}, {2, 1, 41, "C", {1, 3, 9, 10}}}},
        {"ethanol", [](BondingFixture& f) { Ethanol(f); }, 8,
         {{1, 2, 1}, {2, 3, 1}, {3, 9, 1}},
         {{2, 1, 41, "C", {1, 3, 7, 8}}, {3, 1, 41, "O", {2, 9}}}},
        {"acetic acid", [](BondingFixture& f) { AceticAcid(f); }, 7,
         {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 8, 1}},
         {{2, 2, 31, "C", {1, 3, 4}}, {3, 2, 1, "O", {2}}, {4, 1, 41, "O", {2, 8}}, {1, 1, 41, "C", {2, 5, 6, 7}}}},
        {"acetonitrile", [](BondingFixture& f) { Acetonitrile(f); }, 5,
         {{1, 2, 1}, {2, 3, 3}},
         {{1, 1, 41, "C", {2, 4, 5, 6}}, {2, 3, 21, "C", {1, 3}}, {3, 3, 1, "N", {2}}}},
        {"dimethyl sulfoxide", [](BondingFixture& f) { Dmso(f); }, 9,
         {{1, 4, 1}, {2, 4, 1}, {3, 4, 2}},
         {{4, 2, 41, "S*", {1, 2, 3}}, {3, 2, 1, "O", {4}}, {1, 1, 41, "C", {4, 5, 6, 7}}}},
        {"square-planar PtCl4", [](BondingFixture& f) { PtCl4(f); }, 4,
         {{1, 5, 1}, {1, 2, 0}},
         {{5, 1, 40, "Pt", {1, 2, 3, 4}}, {1, 1, 1, "Cl", {5}}}},
    };
}

class Molecules : public BondingFixture, public ::testing::WithParamInterface<MoleculeCase> {};

TEST_P(Molecules, BondsOrdersRowsStatusCodesAndMarks)
{
    const MoleculeCase& mc = GetParam();
    mc.build(*this);
    BondingFixture::Perceive();

    int bonds = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        bonds += static_cast<int>(BondingFixture::Row(a).size());
    // Each bond stands in the rows of both its atoms, hence the halving: methane has 4 entries at
    // carbon and 1 at each hydrogen, 8 in all, for 4 bonds.
    EXPECT_EQ(bonds / 2, mc.bondCount) << mc.name;
    for (const BondCase& b : mc.bonds) {
        EXPECT_EQ(qb::BondOrderOf(b.a, b.b), b.order) << mc.name << " " << b.a << "-" << b.b;
        // The partner row and the bond order have to agree: a slot exists exactly when the order
        // is not 0.
        EXPECT_EQ(qb::LigandSlot(b.b, b.a) != 0, b.order != 0) << mc.name << " " << b.a << "-" << b.b;
    }
    for (const AtomCase& ac : mc.atoms) {
        EXPECT_EQ(qb::PiStatus(ac.atom), ac.piStatus) << mc.name << " atom " << ac.atom;
        EXPECT_EQ(qb::Ligand(ac.atom, 0), ac.geomCode) << mc.name << " atom " << ac.atom;
        EXPECT_EQ(qb::AtomSym(ac.atom), QString::fromLatin1(ac.symbol)) << mc.name << " atom " << ac.atom;
        if (!ac.row.empty()) {
            EXPECT_EQ(BondingFixture::Row(ac.atom), ac.row) << mc.name << " atom " << ac.atom;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Real, Molecules, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "acetic acid" becomes "acetic_acid". Names in the table
                             // have to stay different after this replacement.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

} // namespace
