// Aromatic rings and open delocalised systems of structures a chemist knows, loaded through the
// Structure menu with the installed atom data, as a user's run analyses them; the Query menu's
// aromaticity and delocalisation reports on them.
#include "loading/QueryWorld.h"

#include "analysis/Delocalisation.h"
#include "analysis/LigandSites.h"
#include "analysis/Measure.h"
#include "app/QbForm1.h"
#include "display/AtomDraw.h"
#include "display/Redisplay.h"
#include "platform/PictureBox.h"
#include "dialogue/CommandStack.h"
#include "dialogue/NumberHelpers.h"
#include "model/Globals.h"
#include "platform/Text.h"

#include <QAction>
#include <QColor>
#include <QLabel>

#include <cmath>

#include <algorithm>
#include <memory>
#include <set>

using namespace loadtest;

namespace {

// s-trans butadiene with outer C-C 1.38 A and the middle bond given.
std::vector<AtomLine> Butadiene(double middle)
{
    return FromInternal({{"C"},
                         {"C", 1, 1.38},
                         {"C", 2, middle, 1, 123},
                         {"C", 3, 1.38, 2, 123, 1, 180},
                         {"H", 1, 1.08, 2, 120, 3, 0},
                         {"H", 1, 1.08, 2, 120, 3, 180},
                         {"H", 2, 1.08, 1, 118, 3, 180},
                         {"H", 3, 1.08, 2, 118, 4, 180},
                         {"H", 4, 1.08, 3, 120, 2, 0},
                         {"H", 4, 1.08, 3, 120, 2, 180}});
}

class AromaticityTest : public QueryWorld {
protected:
    // The ring records of AromIdx: each ring's atoms in walking order and its code.
    struct Ring {
        std::vector<int> atoms;
        int code = 0;
    };
    static std::vector<Ring> Rings()
    {
        std::vector<Ring> r;
        long k = 1;
        while (k <= qb::AromIdx.UBound() && qb::AromIdx(k) < 0) {
            const int n = -qb::AromIdx(k);
            Ring ring;
            for (int i = 1; i <= n; ++i) ring.atoms.push_back(qb::AromIdx(k + i));
            ring.code = qb::AromIdx(k + n + 1);
            r.push_back(ring);
            k += n + 2;
        }
        return r;
    }
    // The open system's entries (atom, multiple-bond partners) and its code entry.
    static std::vector<std::pair<int, int>> OpenSystem()
    {
        std::vector<std::pair<int, int>> s;
        for (int k = 1; k <= qb::DelocEntryCount(); ++k) s.emplace_back(qb::DelocIdx(k, 1), qb::DelocIdx(k, 2));
        return s;
    }
    static std::vector<QString> Symbols(const std::vector<int>& atoms)
    {
        std::vector<QString> s;
        for (const int a : atoms) {
            QString sym = qb::AtomSym(a);
            s.push_back(sym);
        }
        return s;
    }
};

// Each ring the analysis finds, with the ring size on its atoms, the delocalised symbol state and
// the Hueckel class the aromaticity report names. Furan's oxygen and thiophene's sulfur have no
// multiple bond and furan's middle C-C bond measures single, yet both rings are found: the lone
// pair of the ring's hetero atom closes them, as the N-H of pyrrole does.
struct RingCase {
    const char* name;
    std::vector<AtomLine> (*atoms)();
    int ringSize;        // 0: no ring found
    const char* hetero;  // the ring's hetero atom, "" for none
    const char* klass;   // the class text of the report
    int openAtoms;       // atoms of the open system
};
const RingCase kRingCases[] = {
    {"benzene", Benzene, 6, "", "Huckel system", 0},
    {"pyridine", Pyridine, 6, "N", "Huckel system", 0},
    {"pyrrole", Pyrrole, 5, "N", "Huckel system", 0},
    {"furan", Furan, 5, "O", "Huckel system", 0},
    {"thiophene", Thiophene, 5, "S", "Huckel system", 0},
};
class RingsTest : public AromaticityTest, public ::testing::WithParamInterface<RingCase> {};
TEST_P(RingsTest, RingsOfAromaticMoleculesAndTheirClasses)
{
    {
        const RingCase& c = GetParam();
        Load(QString::fromLatin1(c.name), c.atoms());
        ASSERT_GT(qb::NumAtoms, 0);
        const std::vector<Ring> rings = Rings();
        ASSERT_EQ(rings.size(), c.ringSize ? 1u : 0u);
        EXPECT_EQ(static_cast<int>(OpenSystem().size()), c.openAtoms);
        if (!c.ringSize) {
            for (int a = 1; a <= qb::NumAtoms; ++a) EXPECT_EQ(qb::AromRingSize(a), 0) << a;
            return;
        }
        const Ring& ring = rings[0];
        ASSERT_EQ(static_cast<int>(ring.atoms.size()), c.ringSize);
        // Every heavy atom of the molecule lies in the ring once, and only they.
        std::set<int> heavy, inRing(ring.atoms.begin(), ring.atoms.end());
        for (int a = 1; a <= qb::NumAtoms; ++a)
            if (qb::AtomType(a) <= qb::LastHeavyType) heavy.insert(a);
        EXPECT_EQ(inRing, heavy);
        for (const int a : ring.atoms) {
            EXPECT_EQ(qb::AromRingSize(a), c.ringSize) << a;
            EXPECT_EQ(qb::PiSymbol(a), 2) << a;
        }
        const auto symbols = Symbols(ring.atoms);
        EXPECT_EQ(std::count(symbols.begin(), symbols.end(), QString::fromLatin1(c.hetero)), *c.hetero ? 1 : 0);
        EXPECT_EQ(qb::HuckelClass(symbols), QString::fromLatin1(c.klass));
        // The code keeps the index's four places: between -10000 (a perfect ring) and -1000.
        EXPECT_LE(ring.code, -1000);
        EXPECT_GE(ring.code, -10000);
        EXPECT_EQ(ring.code, qb::AromIdx(1 + c.ringSize + 1));
        EXPECT_EQ(qb::AromIdx(1 + c.ringSize + 2), 0) << "the list ends after the ring";
        // The Query menu's report names the same ring, index and class.
        const QStringList seen = Run("mnuQuerFaR", {QString()});
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0], QStringLiteral("Cyclic delocalized pi-system found. Delocalization Index =") +
                               qb::NumToStr(-ring.code / 100.0) + QStringLiteral("%. | This ") +
                               QString::fromLatin1(c.klass) + QStringLiteral(" will be Aromatic."));
        EXPECT_EQ(Rings().size(), 1u);
        EXPECT_EQ(qb::CmdDepth, 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Molecules, RingsTest, ::testing::ValuesIn(kRingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The Hueckel classes by ring size and hetero atoms, one row per line of the class table.
TEST(HuckelClassTest, ClassesBySizeAndHeteroAtoms)
{
    const std::vector<std::pair<std::vector<QString>, const char*>> cases = {
        {{"C", "C", "C", "C", "C", "C"}, "Huckel system"},
        {{"C", "C", "C", "C", "C", "C", "C"}, "mono-cation"},
        {{"C", "C", "C", "C", "C", "C", "C", "C"}, "di-anion or di-cation"},
        {{"C", "C", "C", "C", "C"}, "mono-anion"},
        {{"N", "C", "C", "C", "C"}, "Huckel system"},
        {{"S", "C", "C", "C", "C"}, "Huckel system"},
        {{"N", "C", "C"}, "mono-cation"},
        {{"O", "C", "C", "C", "C", "C"}, "mono-cation"},
        {{"C", "C", "S", "C", "C", "C"}, "mono-cation"},
        {{"N", "C", "C", "C", "C", "C"}, "Huckel system"},
        {{"N", "C", "C", "C"}, "mono-anion"},
        // A carbon carrying a mark in its symbol counts as a hetero atom.
        {{"C\xb0", "C", "C", "C", "C"}, "Huckel system"},
    };
    for (const auto& [symbols, klass] : cases) EXPECT_EQ(qb::HuckelClass(symbols), QString::fromLatin1(klass));
}

// Naphthalene: both rings are found, each holding both fusion carbons, which keep ring size 6.
TEST_F(AromaticityTest, NaphthaleneHasTwoRingsSharingTheFusionCarbons)
{
    Load(QStringLiteral("naphthalene"), Naphthalene());
    const std::vector<Ring> rings = Rings();
    ASSERT_EQ(rings.size(), 2u);
    std::vector<int> shared;
    for (const int a : rings[0].atoms)
        if (std::count(rings[1].atoms.begin(), rings[1].atoms.end(), a)) shared.push_back(a);
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_LT(qb::AtomDist(shared[0], shared[1]), 1.5) << "the shared atoms are the fusion bond";
    for (const int a : AtomsOf(QStringLiteral("C"))) EXPECT_EQ(qb::AromRingSize(a), 6) << a;
    EXPECT_TRUE(OpenSystem().empty());
}

// The report of "Aromaticity": one box per ring with its index and class, waiting for O K.
// Benzene's index worked by hand: C 0.766 (installed), S = 1.532; its ring bonds measure 1.3969675
// (four) and 1.397 (two), all in the order-2 window, whose long end is b^2 S = 1.4279686; the
// delocalised reference is b^3 S = 1.3786329. Each bond gives 1 - |d - ref| / (1.4279686 - ref):
// 0.6283697 and 0.6277116; (4 x 0.6283697 + 2 x 0.6277116) / 6 = 0.6281503 -> 0.6282, code -6282.
TEST_F(AromaticityTest, AromaticityReportsEachRing)
{
    Load(QStringLiteral("benzene"), Benzene());
    ASSERT_EQ(Rings().size(), 1u);
    EXPECT_EQ(Rings().at(0).code, -6282);
    const QStringList seen = Run("mnuQuerFaR", {QString()});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], QStringLiteral("Cyclic delocalized pi-system found. Delocalization Index =") + qb::NumToStr(62.82) +
                           QStringLiteral("%. | This Huckel system will be Aromatic."));
    EXPECT_EQ(qb::CmdDepth, 0);
    EXPECT_EQ(Rings().size(), 1u) << "the query's run finds the same ring";
}

// A fully delocalised butadiene (all three C-C bonds in the order-2 window): no ring, and the open
// system holds the four carbons in chain order from one end; the query counts one pi system.
// With the middle bond single there is no open system and the query says so.
TEST_F(AromaticityTest, OpenSystemOfAButadieneInChainOrder)
{
    Load(QStringLiteral("butadiene"), Butadiene(1.40));
    EXPECT_TRUE(Rings().empty());
    const auto open = OpenSystem();
    ASSERT_EQ(open.size(), 4u);
    std::vector<int> partners;
    for (size_t k = 0; k < open.size(); ++k) {
        partners.push_back(open[k].second);
        if (k > 0) {
            EXPECT_LT(qb::AtomDist(open[k - 1].first, open[k].first), 1.5) << "chain order";
        }
        EXPECT_EQ(qb::PiSymbol(open[k].first), 2);
    }
    EXPECT_EQ(partners, (std::vector<int>{1, 2, 2, 1}));
    EXPECT_EQ(qb::DelocIdx(5, 2), 4);
    EXPECT_EQ(qb::DelocIdx(5, 1), plat::CInt(qb::DelocIndex * -10000));
    EXPECT_GT(qb::DelocIndex, 0);
    const QStringList seen = Run("mnuQuerFaD", {QString()});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("The global delocalized pi-system's Delocalization Index =")));
    EXPECT_TRUE(seen[0].endsWith(QStringLiteral("% | 1 pi-system") + QStringLiteral("(s). Any pi-system can be examined."))) << seen[0].toStdString();
    EXPECT_EQ(qb::CmdDepth, 0);
}

TEST_F(AromaticityTest, NoOpenSystemInAButadieneWithASingleMiddleBond)
{
    Load(QStringLiteral("butadiene"), Butadiene(1.48));
    EXPECT_TRUE(OpenSystem().empty());
    EXPECT_EQ(Run("mnuQuerFaD", {QString()}),
              QStringList{QStringLiteral("There is no delocalized, non-aromatic, pi-system. | ")});
}

// A clicked atom outside the open system is refused, never used as a place in it.
TEST_F(AromaticityTest, DelocalisationRefusesAnAtomOutsideTheSystem)
{
    Load(QStringLiteral("butadiene"), Butadiene(1.40));
    ASSERT_EQ(OpenSystem().size(), 4u);
    const int hydrogen = AtomsOf(QStringLiteral("H")).at(0);
    const QString s = QString::number(hydrogen), end = QString::number(OpenSystem()[0].first);
    const QStringList seen = Run("mnuQuerFaD", {s, end, QString(), QStringLiteral("0")});
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[2], QStringLiteral("Both terminal atoms must be different atoms of the delocalized pi-system. | "));
    EXPECT_EQ(OpenSystem().size(), 4u);
    EXPECT_EQ(qb::CmdDepth, 0);
}

// Benzene as the user sees it after loading: its six ring bonds all drawn alike, one line with a
// dashed line just inside the ring and never a second line outside it, and the bond report of
// each saying the same.
TEST_F(AromaticityTest, BenzeneShowsSixIdenticalRingBonds)
{
    Load(QStringLiteral("benzene"), Benzene());
    const std::vector<Ring> rings = Rings();
    ASSERT_EQ(rings.size(), 1u);
    const std::vector<int>& ring = rings[0].atoms;
    ASSERT_EQ(ring.size(), 6u);
    qb::ReDisplay();
    plat::PictureBox& pic = qb::MainPicture();
    const auto lit = [&](double x, double y) {
        const int p = pic.pixel(x, y);
        return p >= 0 && qGray(QRgb(p)) > 60;
    };
    double cx = 0, cy = 0;
    for (const int a : ring) {
        cx += qb::AtomX(a) / 6;
        cy += qb::AtomY(a) / 6;
    }
    const double spacing = qb::ModelCCLen / 12 + qb::MultiBondGap;
    std::set<int> centreColours;
    std::set<QString> reports;
    for (size_t k = 0; k < ring.size(); ++k) {
        const int i = ring[k], j = ring[(k + 1) % ring.size()];
        SCOPED_TRACE(std::to_string(i) + "-" + std::to_string(j));
        const double xi = qb::AtomX(i), yi = qb::AtomY(i), xj = qb::AtomX(j), yj = qb::AtomY(j);
        const double mx = (xi + xj) / 2, my = (yi + yj) / 2, len = std::hypot(xj - xi, yj - yi);
        // The unit normal of the bond pointing into the ring.
        double nx = -(yj - yi) / len, ny = (xj - xi) / len;
        if (nx * (cx - mx) + ny * (cy - my) < 0) {
            nx = -nx;
            ny = -ny;
        }
        EXPECT_TRUE(lit(mx, my)) << "the bond's own line";
        centreColours.insert(pic.pixel(mx, my));
        EXPECT_FALSE(lit(mx - spacing * nx, my - spacing * ny)) << "no second line outside the ring";
        int inner = 0, gaps = 0;
        for (double t = 0.25; t <= 0.75; t += 0.01) {
            const bool on = lit(xi + t * (xj - xi) + 2 * spacing * nx, yi + t * (yj - yi) + 2 * spacing * ny);
            inner += on;
            gaps += !on;
        }
        EXPECT_GT(inner, 0) << "the dashed inner line";
        EXPECT_GT(gaps, 0) << "the inner line is dashed";
        // The bond report, without the pair's own atom numbers.
        Do([&reports] { reports.insert(Label2().section(QStringLiteral("Distance"), 1)); });
        OK();
        double d = 0;
        qb::BondReport(i, j, d);
    }
    EXPECT_EQ(centreColours.size(), 1u) << "all six in one colour";
    EXPECT_EQ(reports.size(), 1u) << "one report for all six";
    EXPECT_NE(reports.begin()->indexOf(QStringLiteral("Bond Type")), -1);
}

} // namespace

namespace {

// Measuring a part of the open system between two clicked chain ends: the whole butadiene chain
// from one end to the other gives its own index, divided by the whole system's atom count.
TEST_F(AromaticityTest, DelocalisationOfAPartBetweenTwoEnds)
{
    Load(QStringLiteral("butadiene"), Butadiene(1.40));
    const auto open = OpenSystem();
    ASSERT_EQ(open.size(), 4u);
    const QString first = QString::number(open.front().first), last = QString::number(open.back().first);
    std::vector<int> chain;
    for (const auto& e : open) chain.push_back(e.first);
    const double whole = qb::DelocIndexOf(chain, 4);
    const QStringList seen = Run("mnuQuerFaD", {first, last, QString(), QStringLiteral("0")});
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[2], QStringLiteral("This delocalized pi-system's Delocalization Index =") + qb::NumToStr(whole * 100) +
                           QStringLiteral("% | "));
    EXPECT_EQ(qb::CmdDepth, 0);
}

} // namespace

// The warning before a minimisation: OFF switches the DELOCALIZATION toggle off for good (it
// becomes the default, so the final reset keeps it); STET leaves it on; with the toggle's default
// already off nothing is asked. A crystal's data mark is dropped whenever the warning runs.
TEST_F(AromaticityTest, DelocalisationWarningSwitchesTheToggle)
{
    struct Case {
        const char* before;  // the toggle and its default before the warning
        const char* answer;  // "" when no question is expected
        const char* mode;    // the mode handed back
        const char* after;   // the toggle and its default afterwards
    };
    const Case cases[] = {
        {"YEA", "#1", "OFF", "NAY"},
        {"YEA", "#2", "STET", "YEA"},
        {"NAY", "", "warn", "NAY"},
    };
    Load(QStringLiteral("benzene"), Benzene());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        qb::DelocDetect = qb::DelocDetectDef = qb::DelocFromText(QString::fromLatin1(c.before));
        qb::XtalData = 1;
        auto seen = std::make_shared<QStringList>();
        if (*c.answer) {
            Do([seen] { *seen << Label1() << Label2(); });
            Choose(c.answer[1] - '0');
        }
        QString mode = QStringLiteral("warn");
        qb::DelocWarn(mode);
        Settle();
        EXPECT_EQ(mode, QString::fromLatin1(c.mode));
        EXPECT_EQ(qb::DelocText(qb::DelocDetect), QString::fromLatin1(c.after));
        EXPECT_EQ(qb::DelocText(qb::DelocDetectDef), QString::fromLatin1(c.after));
        EXPECT_EQ(qb::XtalData, 0);
        if (*c.answer) {
            ASSERT_EQ(seen->size(), 2);
            EXPECT_EQ(seen->at(0), QStringLiteral("Energy Minimizations/measurements are best done with the "
                                                  "DELOCALIZATION toggle turned off,"));
        } else {
            EXPECT_TRUE(seen->isEmpty());
        }
    }
    // The structure is still analysed after the switch: the benzene ring stays found.
    EXPECT_EQ(Rings().size(), 1u);
}

// Fused ring systems as the greedy walk meets them: it never backtracks, and atoms left walked by a
// walk that closed no ring cannot join another. Each row pins the rings found (sizes in the order
// of the ring list), the atoms left in the open system and the heavy atoms in no ring.
struct FusedCase {
    const char* name;
    std::vector<AtomLine> (*atoms)();
    std::vector<int> ringSizes;
    int openAtoms;
    int outsideRings;
};
std::vector<AtomLine> Azulene() { return FusedPair(5, 7); }
std::vector<AtomLine> Indole() { return FusedPair(5, 6, "N"); }
const FusedCase kFusedCases[] = {
    {"anthracene", Anthracene, {6, 6, 6}, 0, 0},
    {"phenanthrene", Phenanthrene, {6, 6, 6}, 0, 0},
    // Two of the four rings close; the six atoms round the other two stay an open system.
    {"pyrene", Pyrene, {6, 6}, 6, 6},
    {"azulene", Azulene, {5, 7}, 0, 0},
    // The ring nitrogen's lone pair closes the five-membered ring beside the benzene ring.
    {"indole", Indole, {5, 6}, 0, 0},
};
class FusedTest : public AromaticityTest, public ::testing::WithParamInterface<FusedCase> {};
TEST_P(FusedTest, RingsTheWalkFindsInFusedSystems)
{
    const FusedCase& c = GetParam();
    Load(QString::fromLatin1(c.name), c.atoms());
    ASSERT_GT(qb::NumAtoms, 0);
    std::vector<int> sizes;
    for (const Ring& ring : Rings()) {
        sizes.push_back(static_cast<int>(ring.atoms.size()));
        // A ring goes round bonded atoms, and each of them is marked delocalised.
        for (size_t k = 0; k < ring.atoms.size(); ++k) {
            const int a = ring.atoms[k], b = ring.atoms[(k + 1) % ring.atoms.size()];
            EXPECT_LT(qb::AtomDist(a, b), 1.5) << a << "-" << b;
            EXPECT_EQ(qb::PiSymbol(a), 2) << a;
            EXPECT_NE(qb::AromRingSize(a), 0) << a;
        }
        EXPECT_LE(ring.code, -1000);
        EXPECT_GE(ring.code, -10000);
    }
    int outside = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        if (qb::AtomType(a) <= qb::LastHeavyType && qb::AromRingSize(a) == 0) ++outside;
    EXPECT_EQ(sizes, c.ringSizes);
    EXPECT_EQ(static_cast<int>(OpenSystem().size()), c.openAtoms);
    EXPECT_EQ(outside, c.outsideRings);
}
INSTANTIATE_TEST_SUITE_P(Molecules, FusedTest, ::testing::ValuesIn(kFusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ferrocene: iron between two eclipsed cyclopentadienyl rings (C-C 1.42 A, ring planes 1.66 A
// from the iron), hydrogens in the ring planes.
std::vector<AtomLine> Ferrocene()
{
    const double pi = 3.14159265358979, r = 1.42 / (2 * std::sin(pi / 5));
    std::vector<AtomLine> out = {{0, 0, 0, "Fe"}};
    for (const double z : {1.66, -1.66})
        for (int k = 0; k < 5; ++k) out.push_back({r * std::cos(k * 2 * pi / 5), r * std::sin(k * 2 * pi / 5), z, "C"});
    for (const double z : {1.66, -1.66})
        for (int k = 0; k < 5; ++k)
            out.push_back({(r + 1.08) * std::cos(k * 2 * pi / 5), (r + 1.08) * std::sin(k * 2 * pi / 5), z, "H"});
    return out;
}

// Chromium hexacarbonyl: Cr-C 1.91 A, C-O 1.14 A along the three axes.
std::vector<AtomLine> CrHexacarbonyl()
{
    std::vector<AtomLine> out = {{0, 0, 0, "Cr"}};
    for (const double r : {1.91, 1.91 + 1.14})
        for (const double sgn : {1.0, -1.0}) {
            const char* sym = r < 2 ? "C" : "O";
            out.push_back({sgn * r, 0, 0, sym});
            out.push_back({0, sgn * r, 0, sym});
            out.push_back({0, 0, sgn * r, sym});
        }
    return out;
}

// Ethylene side-on to a palladium atom 2.10 A from both carbons (C=C 1.37 A, flat CH2 ends).
std::vector<AtomLine> PdEthylene()
{
    const double h = std::sqrt(2.10 * 2.10 - 0.685 * 0.685);
    return {{0, 0, 0, "Pd"},         {0.685, 0, h, "C"},         {-0.685, 0, h, "C"},
            {1.25, 0.93, h, "H"},    {1.25, -0.93, h, "H"},      {-1.25, 0.93, h, "H"},
            {-1.25, -0.93, h, "H"}};
}

// The ligand sites of an atom once the analysis is done: the count, the pi flag and the pairs.
// Ferrocene's ring carbons carry four partners (two ring carbons, a hydrogen and the iron), but the
// iron sits over the ring's pi system rather than taking a valence: the rings keep their double
// bonds as drawn, the walk finds both cyclopentadienyl rings, and the iron counts each ring as one
// pi site. A benzene carbon counts its two ring neighbours as pi sites. Each terminal carbonyl is
// one pi site; at 1.91 A the chromium-carbon bond is no double bond, so no carbonyl counts as a pair
// and the flag is the floor of 1. Side-on ethylene is one shared pi site of the palladium, as the
// rings are of the iron.
struct SiteCase {
    const char* name;
    std::vector<AtomLine> (*atoms)();
    const char* sym;  // the counted atom, the first of this symbol
    int total, flag, pairs;
    int ringAtoms;  // atoms the walk placed in a ring
};
const SiteCase kSiteCases[] = {
    {"ferrocene", Ferrocene, "Fe", 2, 1, 0, 10},
    {"water", Water, "O", 2, 0, 0, 0},
    {"benzene", Benzene, "C", 3, 1, 0, 6},
    {"ethanol", Ethanol, "O", 2, 0, 0, 0},
    {"hexacarbonyl", CrHexacarbonyl, "Cr", 6, 1, 0, 0},
    {"ethylene", PdEthylene, "Pd", 1, 1, 0, 0},
};
class SitesTest : public AromaticityTest, public ::testing::WithParamInterface<SiteCase> {};
TEST_P(SitesTest, LigandSitesOfAnAtom)
{
    const SiteCase& c = GetParam();
    Load(QString::fromLatin1(c.name), c.atoms());
    ASSERT_GT(qb::NumAtoms, 0);
    ASSERT_EQ(qb::AnalysisDone, 1);
    int inRings = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a) inRings += qb::AromRingSize(a) != 0;
    EXPECT_EQ(inRings, c.ringAtoms);
    const int atom = AtomsOf(QString::fromLatin1(c.sym)).at(0);
    int total = -1, flag = -1, pairs = -1;
    qb::DelocCount(atom, total, flag, pairs);
    EXPECT_EQ(total, c.total);
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(pairs, c.pairs);
    // While the analysis passes still run, the count kept with the atom's parameters is given,
    // and the flag is left as it was.
    qb::AnalysisDone = 0;
    flag = 7;
    qb::DelocCount(atom, total, flag, pairs);
    qb::AnalysisDone = 1;
    EXPECT_EQ(total, static_cast<int>(std::nearbyint(qb::AtomRad(3, atom))));
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(pairs, 0);
}
INSTANTIATE_TEST_SUITE_P(Molecules, SitesTest, ::testing::ValuesIn(kSiteCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The partner search and the index sum measure only atoms close enough to bond; every other pair
// is no bond of any order. Beside the plain versions that ask every pair, on loaded structures
// and with the DELOCALIZATION toggle's wider windows, they give the same partners in the same
// order and the same index to the last digit. Each bond touching a hetero atom is joined, as a
// ring's lone-pair donor is.
struct FastCase {
    const char* name;
    std::vector<AtomLine> (*atoms)();
    bool wide;  // the DELOCALIZATION toggle on
};
std::vector<AtomLine> Flake40() { return Flake(40); }
const FastCase kFastCases[] = {
    {"flake", Flake40, false}, {"flakewide", Flake40, true}, {"pyrene", Pyrene, false},
    {"furan", Furan, false},   {"indole", Indole, true},     {"butadiene", [] { return Butadiene(1.40); }, false},
};
class FastPartnersTest : public AromaticityTest, public ::testing::WithParamInterface<FastCase> {};
TEST_P(FastPartnersTest, SameAsEveryPair)
{
    const FastCase& c = GetParam();
    Load(QString::fromLatin1(c.name), c.atoms());
    ASSERT_GT(qb::NumAtoms, 0);
    const qb::DelocMode before = qb::DelocDetect;
    if (c.wide) qb::DelocDetect = qb::DelocMode::Yea;
    std::vector<int> all, pi;
    qb::PartnerPairs joined;
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        all.push_back(a);
        if (qb::AtomType(a) <= qb::LastHeavyType && qb::PiStatus(a) > 1) pi.push_back(a);
        for (int s = 1; s <= qb::MaxLig; ++s)
            if (const int b = qb::Ligand(a, s); b > a && (qb::AtomSym(a) != "C" || qb::AtomSym(b) != "C") &&
                                                qb::AtomType(a) <= qb::LastHeavyType && qb::AtomType(b) <= qb::LastHeavyType)
                joined.insert({a, b});
    }
    for (const std::vector<int>* atoms : {&all, &pi}) {
        const auto fast = qb::MultiBondPartners(*atoms, joined);
        const auto plain = qb::MultiBondPartnersAllPairs(*atoms, joined);
        EXPECT_EQ(fast, plain);
        size_t found = 0;
        for (const auto& p : plain) found += p.size();
        EXPECT_GE(found, 4u) << "two multiple bonds at least, each from both ends";
        const double index = qb::DelocIndexOfAllPairs(*atoms, static_cast<int>(atoms->size()));
        EXPECT_GT(index, 0);
        EXPECT_EQ(qb::DelocIndexOf(*atoms, static_cast<int>(atoms->size())), index);
    }
    qb::DelocDetect = before;
}
INSTANTIATE_TEST_SUITE_P(Molecules, FastPartnersTest, ::testing::ValuesIn(kFastCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
