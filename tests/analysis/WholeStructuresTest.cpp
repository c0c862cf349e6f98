// Whole analyses of further small real structures: their rings, marks, alerts, the exact summary
// and its analysis-log lines, the charges the rules give them, and the mode-dependent steps of the
// driver (planar hypervalent marks, tolerance calibration).
#include "AnalysisFixture.h"

#include "analysis/Charges.h"
#include "analysis/Rings.h"
#include "model/SettingsState.h"

using namespace qb;
using antest::AnalysisFixture;
using bondtest::P3;
using bondtest::Z;

namespace {

constexpr double Pi = 3.14159265358979;

// Benzene drawn with alternating 1.34 / 1.48 A bonds (all angles 120 degrees), H outwards.
void KekuleBenzene(AnalysisFixture& f)
{
    P3 p{0, 0, 0};
    std::vector<P3> ring;
    for (int k = 0; k < 6; ++k) {
        ring.push_back(p);
        const double side = k % 2 == 0 ? 1.34 : 1.48;
        p = P3{p.x + side * std::cos(k * Pi / 3), p.y + side * std::sin(k * Pi / 3), 0};
    }
    double cx = 0, cy = 0;
    for (const P3& q : ring) {
        cx += q.x / 6;
        cy += q.y / 6;
    }
    for (const P3& q : ring) f.Put("C", q.x, q.y, 0);
    for (const P3& q : ring) {
        const double dx = q.x - cx, dy = q.y - cy, r = std::hypot(dx, dy);
        f.Put("H", q.x + 1.08 * dx / r, q.y + 1.08 * dy / r, 0);
    }
}

// A chair: ring atoms alternately 0.25 A above and below the mean plane, C-C 1.53 A, one axial and
// one equatorial H on each carbon.
void CyclohexaneChair(AnalysisFixture& f)
{
    const double h = 0.25, R = std::sqrt(1.53 * 1.53 - 4 * h * h);
    std::vector<P3> ring;
    for (int k = 0; k < 6; ++k) ring.push_back({R * std::cos(k * Pi / 3), R * std::sin(k * Pi / 3), k % 2 ? h : -h});
    for (const P3& q : ring) f.Put("C", q.x, q.y, q.z);
    for (int k = 0; k < 6; ++k) {
        const P3 q = ring[static_cast<size_t>(k)];
        const double up = k % 2 ? 1 : -1, r = std::hypot(q.x, q.y);
        f.Put("H", q.x, q.y, q.z + up * 1.09);
        f.Put("H", q.x + 1.03 * q.x / r, q.y + 1.03 * q.y / r, q.z - up * 0.36);
    }
}

void Cyclopropane(AnalysisFixture& f) { f.PutAll(antest::Cyclopropane()); }

void Dmso(AnalysisFixture& f) { f.PutSorted(antest::Dmso()); }

// Square-planar FeCl4, Fe-Cl 2.2 A, optionally with three lone pairs on each chlorine pointing
// away from the metal (1.33 A, 70.5 degrees off the Cl-Fe axis).
void IronTetrachloride(AnalysisFixture& f, bool lonePairs)
{
    const P3 axes[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const P3& d : axes) f.Put("Cl", 2.2 * d.x, 2.2 * d.y, 0);
    if (lonePairs) {
        const double tilt = 70.5 * Pi / 180;
        for (const P3& d : axes) {
            const P3 u{-d.y, d.x, 0};
            for (int k = 0; k < 3; ++k) {
                const double t = 2 * Pi * k / 3;
                const double c = std::cos(tilt), s = std::sin(tilt);
                const P3 v{d.x * c + s * std::cos(t) * u.x, d.y * c + s * std::cos(t) * u.y, s * std::sin(t)};
                f.Put("lp", 2.2 * d.x + 1.33 * v.x, 2.2 * d.y + 1.33 * v.y, 1.33 * v.z);
            }
        }
    }
    f.Put("Fe", 0, 0, 0);
}

struct SummaryCase {
    const char* stem;
    void (*build)(AnalysisFixture&);
    int atoms;
    int ringMode; // ring search from atom 1 in this class ...
    int ring;     // ... finds a ring of this size (0: none)
    const char* sym1;
    int code1; // geometry code of atom 1
    const char* elaborated;
    const char* dataAlert;
    const char* summary;
    std::vector<const char*> log;
};

class SummaryTest : public AnalysisFixture, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(SummaryTest, RingsAlertsSummaryAndLog)
{
    const SummaryCase& c = GetParam();
    Name(QString::fromLatin1(c.stem));
    c.build(*this);
    Analyse();
    ASSERT_EQ(NumAtoms, c.atoms);
    int mode = c.ringMode;
    RingSearch(1, mode);
    EXPECT_EQ(mode, c.ring);
    if (c.ring > 0) {
        // The ring from atom 1 in walking order, closed by atom 1 again, each atom once.
        EXPECT_EQ(RingAtoms(1, 0), c.ring);
        EXPECT_EQ(RingAtoms(1, 1), 1);
        EXPECT_EQ(RingAtoms(1, c.ring + 1), 1);
        std::vector<int> atoms;
        for (int k = 1; k <= c.ring; ++k) atoms.push_back(RingAtoms(1, k));
        std::sort(atoms.begin(), atoms.end());
        EXPECT_EQ(std::adjacent_find(atoms.begin(), atoms.end()), atoms.end());
        for (int k = 1; k <= c.ring; ++k) EXPECT_NE(LigandSlot(RingAtoms(1, k + 1), RingAtoms(1, k)), 0) << k;
    }
    EXPECT_EQ(AtomSym(1), QString::fromLatin1(c.sym1));
    EXPECT_EQ(Ligand(1, 0), c.code1);
    EXPECT_EQ(Elaborated(1), QString::fromLatin1(c.elaborated));
    EXPECT_EQ(DataAlert, QString::fromLatin1(c.dataAlert));
    EXPECT_EQ(AlertMsg, QString::fromLatin1(c.summary));
    QStringList log;
    for (const char* line : c.log) log << QStringLiteral("\"") + QString::fromLatin1(line) + QStringLiteral("\"");
    EXPECT_EQ(LogLines(QString::fromLatin1(c.stem)), log);
    // An alert text names the log it was appended to; nothing else does.
    const QString appended = QStringLiteral(" Bad bonds. Data appended to - ") + LogPath(QString::fromLatin1(c.stem));
    EXPECT_EQ(AlertMsg2, *c.dataAlert ? appended : QString());
    EXPECT_EQ(StopReq, StopRequest::Nay);
}

const char* const Incomplete = "This structure is valence incomplete.";

INSTANTIATE_TEST_SUITE_P(
    Molecules, SummaryTest,
    ::testing::Values(
        // Each carbon has one double-bond partner: the single bonds are consistent, no alert.
        SummaryCase{"kekule", KekuleBenzene, 12, 0, 6, "C", 31, "YEA", "", "", {}},
        SummaryCase{"kekule", KekuleBenzene, 12, -1, 0, "C", 31, "YEA", "", "", {}},
        SummaryCase{"cyclohexane", CyclohexaneChair, 18, 0, 6, "C", 41, "YEA", "", "", {}},
        SummaryCase{"cyclohexane", CyclohexaneChair, 18, -1, 0, "C", 41, "YEA", "", "", {}},
        SummaryCase{"cyclopropane", Cyclopropane, 9, -2, 3, "C\xb0", 41, "YEA", "", "", {}},
        // A marked sulfur with a double bond and three partners lacks one: the alert is logged,
        // the incomplete text only shown.
        SummaryCase{"dmso", Dmso, 10, 0, 0, "C", 41, "NAY", "DATA ALERT missing bond at S*", Incomplete,
                    {"DATA ALERT missing bond at S*"}},
        SummaryCase{"fecl4", [](AnalysisFixture& f) { IronTetrachloride(f, false); }, 5, 0, 0, "Cl", 1, "NAY", "",
                    Incomplete, {Incomplete}},
        // Metals never make a molecule incomplete; chlorines with three lone pairs are complete.
        SummaryCase{"fecl4lp", [](AnalysisFixture& f) { IronTetrachloride(f, true); }, 17, 0, 0, "Cl", 41, "YEA", "",
                    "", {}}));

class WholeStructuresTest : public AnalysisFixture {
protected:
    // The first atom of symbol sym bonded to an atom of symbol partner (any partner when empty).
    static int Find(const char* sym, const char* partner = "")
    {
        for (int a = 1; a <= NumAtoms; ++a) {
            if (AtomSym(a) != QString::fromLatin1(sym)) continue;
            if (!*partner) return a;
            for (int s = 1; s <= MaxLig && Ligand(a, s) != 0; ++s)
                if (AtomSym(Ligand(a, s)) == QString::fromLatin1(partner)) return a;
        }
        return 0;
    }
    static double Charge(int atom)
    {
        double q = 0;
        AtomCharge(1, atom, q);
        return q;
    }
};

TEST_F(WholeStructuresTest, EthanolChargesFollowTheLigandTerms)
{
    PutSorted(antest::Ethanol(true));
    Analyse();
    ASSERT_EQ(Elaborated(1), YeaStr);
    const int hydroxyl = Find("H", "O");
    ASSERT_NE(hydroxyl, 0);
    // H: (3.44 - 2.20) / 2 + 0.25 = 0.87. A tetrahedral O with only single-bonded partners keeps
    // its base term (3.44 - 3.44) / 2 + 0.25 = 0.25. d = 0.62: 0.19062 x 0.62^1.6058 = 0.0884690.
    EXPECT_NEAR(Charge(hydroxyl), 0.0884690, 5e-8);
    int lonePairs = 0;
    for (int a = 1; a <= NumAtoms; ++a) {
        if (AtomSym(a) != LonePairSym) continue;
        ++lonePairs;
        // 0.2989 x 0.664^-2.6333 = 0.878626, to 3 places.
        EXPECT_DOUBLE_EQ(Charge(a), -0.879) << a;
    }
    EXPECT_EQ(lonePairs, 2);
}

TEST_F(WholeStructuresTest, AceticAcidHydroxylReadsTheCarbonylOxygen)
{
    PutSorted(antest::AceticAcid());
    Analyse();
    ASSERT_EQ(Elaborated(1), YeaStr);
    const int hydroxyl = Find("H", "O");
    ASSERT_NE(hydroxyl, 0);
    // Its partner carbon is double-bonded to an electronegative atom (score 3): the hydroxyl O's
    // term is 0.15 lower, 0.10. d = 0.87 - 0.10 = 0.77: 0.19062 x 0.77^1.6058 = 0.1252839.
    EXPECT_NEAR(Charge(hydroxyl), 0.1252839, 5e-8);
    // Lone pairs of the tetrahedral O: -0.879; of the trigonal O: b^4 x 0.878626 = 0.763362 -> -0.763.
    int trigonal = 0, tetrahedral = 0;
    for (int a = 1; a <= NumAtoms; ++a) {
        if (AtomSym(a) != LonePairSym) continue;
        const int parentStatus = PiStatus(Ligand(a, 1));
        EXPECT_DOUBLE_EQ(Charge(a), parentStatus == 2 ? -0.763 : -0.879) << a;
        (parentStatus == 2 ? trigonal : tetrahedral)++;
    }
    EXPECT_EQ(trigonal, 2);
    EXPECT_EQ(tetrahedral, 2);
}

// A metal's charge is its base charge I + A - F (whole and fractional bond-order sums; no radius
// steps here, A = 0). Each Fe-Cl bond at 2.2 A with S = 1.25 + 1.004 = 2.254: shorter than its
// reference S, so D = 2 (S - b^2 S) = 2 (2.254 - 2.1009408) = 0.3061184 and its fractional order is
// 1 - (2.2 - 2.254) / 0.3061184 = 1.1764 -> 1.176, whole order 1.
// Fe's term (3.44 - 1.83) / 2 + 0.25 = 1.055; Cl's (3.44 - 3.16) / 2 + 0.25 = 0.39.
TEST_F(WholeStructuresTest, MetalComplexCharges)
{
    const struct {
        const char* what;
        void (*build)(AnalysisFixture&);
        double fe, cl, lonePair;
    } cases[] = {
        // FeCl2: 2 - 2.352. Cl with its metal in slot 1 and nothing in slot 2: halogen rule,
        // 0.39 - 0.2 = 0.19 and base 1; d = 0.19 - 1.055: 1 - 0.19062 x 0.865^1.6058 = 0.8489819.
        {"FeCl2",
         [](AnalysisFixture& f) {
             f.Put("Cl", 2.2, 0, 0);
             f.Put("Cl", -2.2, 0, 0);
             f.Put("Fe", 0, 0, 0);
         },
         -0.352, 0.8489819, 0},
        // FeCl4 with three lone pairs on each Cl: 4 - 4.704. The lone pairs come first in Cl's
        // slots, so no halogen rule: 3 x -0.1 - 0.19062 x 0.665^1.6058 = -0.3990046. Its lone
        // pairs: 0.2989 x 1.004^-2.6333 = 0.2957744 -> -0.296.
        {"FeCl4 with lone pairs", [](AnalysisFixture& f) { IronTetrachloride(f, true); }, -0.704, -0.3990046, -0.296},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.build(*this);
        Analyse();
        const int fe = Find("Fe"), cl = Find("Cl");
        ASSERT_NE(fe, 0);
        ASSERT_NE(cl, 0);
        double en = 0, q0 = 0;
        AtomElectroneg(fe, en, q0);
        EXPECT_NEAR(q0, c.fe, 1e-12);
        EXPECT_NEAR(Charge(fe), c.fe, 1e-12);
        EXPECT_NEAR(Charge(cl), c.cl, 5e-8);
        if (c.lonePair != 0) {
            ASSERT_EQ(AtomSym(Ligand(cl, 1)), LonePairSym);
            EXPECT_DOUBLE_EQ(Charge(Ligand(cl, 1)), c.lonePair);
        }
    }
}

// A thiophene ring (S-C 1.714, C2=C3 1.370 A) with two lone pairs on S, its middle C-C bond drawn at
// `middle`, with the data defining the planar sulfur "S" + degree sign.
struct PlanarSulfurCase {
    double middle;
    const char* given;
    const char* expected;
};

class PlanarSulfurTest : public AnalysisFixture, public ::testing::WithParamInterface<PlanarSulfurCase> {};

TEST_P(PlanarSulfurTest, MarkFollowsTheRingBondOrders)
{
    const PlanarSulfurCase& c = GetParam();
    const QString planarS = QStringLiteral("S") + PiMark;
    const int row = static_cast<int>(ElemData(0, 0)) + 1;
    ElemSym.ReDimPreserve(0, row);
    ElemData.ReDimPreserve(0, 4, 0, row);
    ElemSym(row) = planarS;
    ElemData(1, row) = 1.054;
    ElemData(2, row) = 2.58;
    ElemData(4, row) = 6;
    ElemData(0, 0) = row;
    PlanarTypes = planarS;
    HypervalSyms = HypervalSymsStart + PlanarTypes;

    PutSorted({{c.given},
               {"C", 1, 1.714},
               {"C", 2, 1.370, 1, 111.5},
               {"C", 3, c.middle, 2, 112.4, 1, 0},
               {"C", 1, 1.714, 2, 92.2, 3, 0},
               {"H", 2, 1.08, 1, 120, 3, 180},
               {"H", 3, 1.08, 2, 124, 1, 180},
               {"H", 4, 1.08, 3, 124, 2, 180},
               {"H", 5, 1.08, 1, 120, 4, 180},
               {"lp", 1, 1.4, 2, 110, 3, 120},
               {"lp", 1, 1.4, 2, 110, 3, -120}});
    Analyse();
    ASSERT_EQ(NumAtoms, 11);
    const QString expected = QString::fromLatin1(c.expected);
    int s = 0;
    for (int a = 1; a <= NumAtoms; ++a)
        if (AtomSym(a).startsWith(QLatin1Char('S'))) s = a;
    ASSERT_NE(s, 0);
    EXPECT_EQ(AtomSym(s), expected);
    EXPECT_EQ(AtomType(s), expected == planarS ? 6 : 7); // fresh parameters for the new symbol
    int mode = -1;
    RingSearch(s, mode);
    EXPECT_EQ(mode, 5);
}

INSTANTIATE_TEST_SUITE_P(Rings, PlanarSulfurTest,
                         ::testing::Values(
                             // All three C-C bonds in the double window: the sulfur is planar.
                             PlanarSulfurCase{1.423, "S", "S\xb0"}, PlanarSulfurCase{1.423, "S\xb0", "S\xb0"},
                             // A single middle bond: the mark goes.
                             PlanarSulfurCase{1.47, "S\xb0", "S"}, PlanarSulfurCase{1.47, "S", "S"}));

TEST_F(WholeStructuresTest, AutoModeCalibratesTheToleranceAndSaysSo)
{
    // Ethane at C-C 1.455 A, one hydrogen drawn short, loaded in "AUTO" mode. The window-2 short
    // end of C-C is b^2 x 1.532 = 1.42797: the plain tolerance rule raises the order while
    // (1.455 - 1.42797) / 1.455 = 0.01858 <= BondTol, so it does at 0.03001 down to 0.01901; at
    // 0.01801 only the AUTO rule raises it, and the tolerance settles two steps above: 0.02001.
    Name(QStringLiteral("autoethane"));
    auto z = antest::Ethane(1.455);
    z[2].r = 0.9;
    PutSorted(z);
    DelocDetect = DelocMode::Auto;
    FixHLengths = 1;
    Analyse();
    EXPECT_NEAR(BondTol, 0.02001, 1e-12);
    // The double bond at four-partner carbons was repaired to 0.97 x the single reference.
    EXPECT_NEAR(Dist(1, 2), 0.97 * 1.532, 1e-4);
    EXPECT_EQ(Elaborated(1), YeaStr);
    const QString summary = QStringLiteral("DATA ALERT -> Fixed H/lp/le Lengths = 1; Delocalization Alert");
    EXPECT_EQ(AlertMsg, summary);
    EXPECT_EQ(LogLines(QStringLiteral("autoethane")), QStringList{QStringLiteral("\"") + summary + QStringLiteral("\"")});
}

} // namespace
