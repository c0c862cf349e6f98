// Where the molecule builder puts a new atom: the frame the orientation leaves, the offsets of
// each direction code, and the bond length and bond angle that come out.
#include "DialogueFixture.h"

#include "construct/BuildPlacement.h"
#include "display/Orient.h"
#include "display/Rotate.h"

#include <array>
#include <cmath>
#include <numbers>

using namespace qb;

namespace {

double Dist(const Point3& a, const Point3& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// The angle at b between a and c, degrees.
double Angle(const Point3& a, const Point3& b, const Point3& c)
{
    const double ux = a.x - b.x, uy = a.y - b.y, uz = a.z - b.z;
    const double vx = c.x - b.x, vy = c.y - b.y, vz = c.z - b.z;
    const double cosA = (ux * vx + uy * vy + uz * vz) / (std::hypot(ux, uy, uz) * std::hypot(vx, vy, vz));
    return std::acos(cosA) * 180.0 / std::numbers::pi;
}

class BuildPlacementTest : public DialogueTest {
protected:
    // A bent chain 1-2-3 with 4 on 1, placed anywhere: 3 is the bond atom, 2 the angle reference,
    // 1 the dihedral reference.
    void Chain()
    {
        SetMolecules(4, 0);
        // A model whose C-C scale equals the atom data's: lengths in Angstrom are model units.
        CCRefLen(1) = 1.532;
        ModelCCLen = 1.532;
        const std::array<Point3, 4> at = {{{0.7, -1.1, 2.3}, {1.9, 0.2, 1.4}, {3.4, 0.1, 2.2}, {-0.2, -0.4, 3.1}}};
        for (int i = 1; i <= 4; ++i) {
            AtomX(i) = at[i - 1].x;
            AtomY(i) = at[i - 1].y;
            AtomZ(i) = at[i - 1].z;
            for (int s = 0; s <= MaxLig; ++s) Ligand(i, s) = 0;
        }
        Bond(1, 2);
        Bond(2, 3);
        Bond(1, 4);
    }
    static Point3 At(int k) { return {AtomX(k), AtomY(k), AtomZ(k)}; }
};

// The builder's frame: after the orientation the angle reference lies on -X of the bond atom
// with the same Y and Z, and the dihedral reference at the bond atom's Z.
TEST_F(BuildPlacementTest, OrientationLeavesTheBuildersFrame)
{
    Chain();
    int ref = 2;
    OrientOnAxes(ref, 3, 1, 0);
    EXPECT_LT(AtomX(2), AtomX(3));
    EXPECT_NEAR(AtomY(2), AtomY(3), 1e-9);
    EXPECT_NEAR(AtomZ(2), AtomZ(3), 1e-9);
    EXPECT_NEAR(AtomZ(1), AtomZ(3), 1e-9);
}

// Offsets from the bond atom, for a reference bond along +X, in units of L.
TEST_F(BuildPlacementTest, OffsetsOfEachDirectionCode)
{
    struct Case {
        const char* dir;
        double angle, torsion;
        double dx, dy, dz;
    };
    const double s60 = std::sqrt(3.0) / 2;
    const Case cases[] = {
        {"R", 109.47, 60, 1, 0, 0},
        {"I", 109.47, 60, 0, 0, 1},
        {"O", 109.47, 60, 0, 0, -1},
        {"A", 120, 0, 0.5, s60, 0},   // t = 60 degrees: up and right
        {"C", 120, 0, 0.5, -s60, 0},  // t = -60 degrees: down and right
        {"UI", 109.47, 60, 0.3333, 0.4714, 0.8165},
        {"UO", 109.47, 60, 0.3333, 0.4714, -0.8165},
        {"DI", 109.47, 60, 0.3333, -0.4714, 0.8165},
        {"DO", 109.47, 60, 0.3333, -0.4714, -0.8165},
        {"UI", 180, 0, 1, 0, 0},
    };
    const Point3 at{1.5, -2, 0.25};
    const double L = 1.532;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        NewBond b{QString::fromLatin1(c.dir), at, L, c.angle, c.torsion, 90.0};
        const std::optional<Point3> p = NewAtomPlace(b);
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR((p->x - at.x) / L, c.dx, 5e-5);
        EXPECT_NEAR((p->y - at.y) / L, c.dy, 5e-5);
        EXPECT_NEAR((p->z - at.z) / L, c.dz, 5e-5);
    }
    for (const char* none : {"", "RESET", "VIEW", "STOP", "X"})
        EXPECT_FALSE(NewAtomPlace({QString::fromLatin1(none), at, L, 109.47, 60, 90}).has_value()) << none;
}

// On an oriented chain the new bond has the length asked for in Angstrom and the bond angle at
// the bond atom for "A", "C" and the two-letter codes.
TEST_F(BuildPlacementTest, LengthAndAngleOnTheTables)
{
    struct Case {
        const char* dir;
        double length, angle, torsion;
    };
    const Case cases[] = {
        {"A", 1.532, 120, 0}, {"C", 1.4, 120, 0},   {"A", 1.1, 109.47, 0}, {"UI", 1.532, 109.47, 60},
        {"UO", 1.2, 109.47, 60}, {"DI", 1.53, 120, 60}, {"DO", 1.33, 116, 175}, {"R", 0.96, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dir) + " " + std::to_string(c.angle));
        Chain();
        int ref = 2;
        OrientOnAxes(ref, 3, 1, 0);
        double angle = c.angle;
        int angleRef = 2;
        ASSERT_TRUE(PlaceBuiltAtom(4, 3, angleRef, QString::fromLatin1(c.dir), c.length, angle, c.torsion));
        EXPECT_NEAR(Dist(At(4), At(3)), c.length, 1e-4);
        if (std::string(c.dir) != "R") {
            EXPECT_NEAR(Angle(At(2), At(3), At(4)), c.angle, 1e-3);
        }
        EXPECT_EQ(angle, std::string(c.dir) == "C" ? 360 - c.angle : c.angle) << "only C turns the field";
    }
}

// "A" and "C" with no angle reference measure from the atom numbered one below the bond atom.
TEST_F(BuildPlacementTest, NoAngleReferenceTakesThePreviousAtom)
{
    Chain();
    int ref = 2;
    OrientOnAxes(ref, 3, 1, 0);
    double angle = 120;
    int angleRef = 0;
    ASSERT_TRUE(PlaceBuiltAtom(4, 3, angleRef, QStringLiteral("A"), 1.5, angle, 0));
    EXPECT_EQ(angleRef, 2);
    EXPECT_NEAR(Angle(At(2), At(3), At(4)), 120, 1e-3);
}

} // namespace
