// Coordinates far beyond any molecule (a damaged file, 1e308): the load and every redraw stay
// defined, no coordinate overflows, and the picture says that it cannot draw the structure.
#include "loading/LoadingWorld.h"

#include "app/ErrorReport.h"
#include "display/Redisplay.h"
#include "display/Scale.h"
#include "model/Globals.h"
#include "platform/PictureBox.h"

#include <algorithm>
#include <cmath>

using namespace loadtest;

namespace {

struct HugeCoordinatesCase {
    const char* name;
    double far;
    bool drawable;
};

class HugeCoordinatesTest : public LoadingWorld, public ::testing::WithParamInterface<HugeCoordinatesCase> {};

bool AllFinite()
{
    for (int i = 1; i <= qb::NumAtoms; ++i)
        if (!std::isfinite(qb::AtomX(i)) || !std::isfinite(qb::AtomY(i)) || !std::isfinite(qb::AtomZ(i))) return false;
    return true;
}

// Yellow text pixels in the picture's top-left corner, where the notice stands.
int NoticePixels()
{
    plat::PictureBox& pic = qb::MainPicture();
    int yellow = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 400; ++x) yellow += pic.pixelAt(x, y) == plat::RGB(255, 255, 0);
    return yellow;
}

TEST_P(HugeCoordinatesTest, AStructureTooLargeToDrawSaysSoAndNothingOverflows)
{
    const HugeCoordinatesCase c = GetParam();
    std::vector<AtomLine> atoms = Methane();
    atoms.push_back({c.far, c.far, 0, "C"});
    if (c.far < 0) atoms.push_back({-c.far, -c.far, 0, "C"});
    WriteStructure(QString::fromLatin1(c.name), atoms, QStringLiteral("far"));
    const long before = qb::DrawCount();
    LoadByMenu(QString::fromLatin1(c.name));
    // (the far carbons get their hydrogens)
    ASSERT_GE(qb::NumAtoms, static_cast<int>(atoms.size()));
    EXPECT_GT(qb::DrawCount(), before);
    EXPECT_TRUE(AllFinite());
    if (c.drawable) {
        EXPECT_TRUE(qb::LastDrawNotice().isEmpty()) << qb::LastDrawNotice().toStdString();
        EXPECT_EQ(NoticePixels(), 0);
    } else {
        EXPECT_TRUE(qb::LastDrawNotice().contains("more than the picture can hold")) << qb::LastDrawNotice().toStdString();
        EXPECT_GT(NoticePixels(), 20);
        // The methane keeps its geometry: the structure is not shifted by the huge distance.
        int c0 = 0, h = 0;
        for (int i = 1; i <= qb::NumAtoms; ++i) {
            if (!c0 && qb::AtomSym(i).startsWith('C') && std::abs(qb::AtomX(i)) < 10) c0 = i;
            if (!h && qb::AtomSym(i).startsWith('H')) h = i;
        }
        ASSERT_TRUE(c0 && h);
        const double ch = std::hypot(qb::AtomX(h) - qb::AtomX(c0), qb::AtomY(h) - qb::AtomY(c0), qb::AtomZ(h) - qb::AtomZ(c0));
        EXPECT_NEAR(ch, std::sqrt(3.0) * 0.629, 0.001);
        // A redraw (a display option, a movement) says it again and still changes nothing.
        qb::ReDisplay();
        EXPECT_FALSE(qb::LastDrawNotice().isEmpty());
        EXPECT_TRUE(AllFinite());
    }
}

// Apart by 5,000 units the structure is drawn (clipped); by 1e200 or 1e308 it cannot be, nor with two
// atoms at opposite ends of the range of numbers (their difference overflows a double).
INSTANTIATE_TEST_SUITE_P(Extents, HugeCoordinatesTest,
                         ::testing::Values(HugeCoordinatesCase{"C:\\work\\wide.sxs", 5000, true},
                                           HugeCoordinatesCase{"C:\\work\\far.sxs", 1e200, false},
                                           HugeCoordinatesCase{"C:\\work\\huge.sxs", 1e308, false},
                                           HugeCoordinatesCase{"C:\\work\\opposite.sxs", -1e308, false}));

// A molecule whose file puts it far from the origin (another program's frame, tens of thousands
// of Angstrom out) is brought to the middle of the picture and fitted there, as the same molecule
// at the origin is: not left off the centre and drawn as a dot.
struct FarMoleculeCase {
    const char* name;
    double dx, dy, dz;
};

class FarMoleculeTest : public LoadingWorld, public ::testing::WithParamInterface<FarMoleculeCase> {
protected:
    // Loads ethanol shifted by the offset; returns the zoom factor of the fitted picture and the
    // centre of the atoms' box afterwards.
    static int LoadShifted(const QString& file, double dx, double dy, double dz, double centre[3])
    {
        std::vector<AtomLine> atoms = Ethanol();
        for (AtomLine& a : atoms) {
            a.x += dx;
            a.y += dy;
            a.z += dz;
        }
        WriteStructure(file, atoms, QStringLiteral("far"));
        LoadByMenu(file);
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        for (int i = 1; i <= qb::NumAtoms; ++i) {
            const double v[3] = {qb::AtomX(i), qb::AtomY(i), qb::AtomZ(i)};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
        }
        for (int k = 0; k < 3; ++k) centre[k] = (lo[k] + hi[k]) / 2;
        return qb::CurrentZoomFactor();
    }
};

TEST_P(FarMoleculeTest, IsCentredAndFittedLikeTheSameMoleculeAtTheOrigin)
{
    const FarMoleculeCase c = GetParam();
    double home[3], far[3];
    const int homeZoom = LoadShifted(QStringLiteral("C:\\work\\home.sxs"), 0, 0, 0, home);
    ASSERT_EQ(qb::NumAtoms, 9);
    qb::ClearMem(QString());
    Settle();
    const int farZoom = LoadShifted(QStringLiteral("C:\\work\\far.sxs"), c.dx, c.dy, c.dz, far);
    ASSERT_EQ(qb::NumAtoms, 9);
    EXPECT_EQ(farZoom, homeZoom);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(far[k], home[k], 0.1) << "axis " << k;
    EXPECT_TRUE(qb::LastDrawNotice().isEmpty()) << qb::LastDrawNotice().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Offsets, FarMoleculeTest,
                         ::testing::Values(FarMoleculeCase{"within", 9000, -9000, 900},
                                           FarMoleculeCase{"beyond", 98765.4321, -45678.9, 12345.6},
                                           FarMoleculeCase{"farNegative", -20000, -30000, -15000},
                                           FarMoleculeCase{"oneAxis", 0, 0, 25000}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
