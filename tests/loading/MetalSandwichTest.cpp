// Metal complexes whose metal sits over a ring's or an alkene's pi system, loaded as a chemist
// loads them: an XYZ file through Structure > Load and the real companion. The ring carbons then
// carry a metal as one more partner; the analysis must not take that for an over-bonded carbon and
// "repair" the ring's bonds by moving atoms. The structure stays exactly as the file draws it.
#include "loading/FileAtoms.h"
#include "loading/LoadingWorld.h"

#include "analysis/Connectivity.h"
#include "analysis/DataAlerts.h"
#include "model/Globals.h"

#include <cmath>

using namespace loadtest;

namespace {

struct SandwichCase {
    const char* name;
    const char* file;   // in sandwich/
    const char* metal;
    int atoms;
    int carbonPairs;    // C-C bonds the file draws, each of `carbonBond` Angstrom
    double carbonBond;
    int metalCarbons;   // carbons bonded to the metal
};

class MetalSandwichTest : public LoadingWorld, public ::testing::WithParamInterface<SandwichCase> {
protected:
    static double Distance(int a, int b)
    {
        return std::hypot(qb::AtomX(a) - qb::AtomX(b), qb::AtomY(a) - qb::AtomY(b), qb::AtomZ(a) - qb::AtomZ(b));
    }
    static bool Bonded(int a, int b) { return qb::LigandSlot(a, b) != 0; }
};

TEST_P(MetalSandwichTest, LoadsWhereTheFileDrawsIt)
{
    const SandwichCase& c = GetParam();
    const QByteArray text = FixtureText("sandwich", c.file);
    ASSERT_FALSE(text.isEmpty());
    const QString path = QStringLiteral("C:\\work\\") + QString::fromLatin1(c.file);
    WriteBytes(path, text);
    LoadByMenu(path);
    ASSERT_EQ(qb::NumAtoms, c.atoms) << Label1().toStdString();

    // Every atom where the file puts it.
    EXPECT_TRUE(LoadedAtomsAre(ColumnsOf("xyz", text), 1e-4));

    int metal = 0, carbonPairs = 0, metalCarbons = 0;
    for (int i = 1; i <= qb::NumAtoms; ++i)
        if (qb::AtomSym(i).trimmed() == QLatin1String(c.metal)) metal = i;
    ASSERT_NE(metal, 0);
    for (int i = 1; i <= qb::NumAtoms; ++i) {
        if (qb::AtomSym(i).trimmed() != QLatin1String("C")) continue;
        if (Bonded(i, metal)) ++metalCarbons;
        for (int j = i + 1; j <= qb::NumAtoms; ++j) {
            if (qb::AtomSym(j).trimmed() != QLatin1String("C") || !Bonded(i, j)) continue;
            ++carbonPairs;
            EXPECT_NEAR(Distance(i, j), c.carbonBond, 1e-4) << "C-" << i << " C-" << j;
        }
    }
    EXPECT_EQ(carbonPairs, c.carbonPairs);
    EXPECT_EQ(metalCarbons, c.metalCarbons);
    // A well-drawn complex raises no alert, and is ready for the energy commands.
    EXPECT_EQ(qb::DataAlert, QString());
    EXPECT_EQ(qb::Elaborated(1), QStringLiteral("YEA"));
    EXPECT_EQ(ReadBytes(path), text); // the user's file as it was
}

INSTANTIATE_TEST_SUITE_P(
    PiComplexes, MetalSandwichTest,
    ::testing::Values(SandwichCase{"staggeredFerrocene", "ferrocene.xyz", "Fe", 21, 10, 1.42, 10},
                      SandwichCase{"eclipsedBisBenzeneChromium", "bisbenzenechromium.xyz", "Cr", 25, 12, 1.40, 12},
                      SandwichCase{"sideOnEthylenePalladium", "pdethylene.xyz", "Pd", 7, 1, 1.37, 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
