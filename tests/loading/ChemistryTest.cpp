// Whole structures a chemist knows, loaded through the Structure menu with the atom data file the
// program installs, as a user's run does: their bond orders, the analysis summary, the partial
// charges of the rings and groups (signs and rough sizes as a chemist expects them), and that the
// analysis moves no atom unless its summary says so.
#include "harness/Geometry.h"
#include "loading/LoadingWorld.h"
#include "loading/ZLines.h"

#include "analysis/AnalysisFixture.h"

#include "analysis/Analyse.h"
#include "analysis/BondWindows.h"
#include "analysis/Charges.h"
#include "analysis/DataAlerts.h"
#include "analysis/FuncGroups.h"
#include "display/AtomDraw.h"
#include "analysis/Measure.h"
#include "model/Globals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>

using namespace loadtest;
using bondtest::P3;
using bondtest::Z;

namespace {

// A six-ring of atoms r1..r6 (first one `first`), given bond lengths r12, r23, r34 (mirrored for the
// other half) and interior angles at r2, r3, r4; each carbon carries H at 1.08 A outwards.
std::vector<Z> SixRing(const char* first, double r12, double r23, double r34, double a2, double a3, double a4)
{
    return {{first},
            {"C", 1, r12},
            {"C", 2, r23, 1, a2},
            {"C", 3, r34, 2, a3, 1, 0},
            {"C", 4, r34, 3, a4, 2, 0},
            {"C", 5, r23, 4, a3, 3, 0},
            {"H", 2, 1.08, 1, 180 - a2 / 2, 6, 180},
            {"H", 3, 1.08, 2, 180 - a3 / 2, 1, 180},
            {"H", 4, 1.08, 3, 180 - a4 / 2, 2, 180},
            {"H", 5, 1.08, 4, 180 - a3 / 2, 3, 180},
            {"H", 6, 1.08, 5, 180 - a2 / 2, 4, 180}};
}

// Pyridine as measured (C-N 1.338, C2-C3 1.394, C3-C4 1.392 A), with the nitrogen's lone pair
// (0.95 A: nearer than 0.885 A the load's first analysis repairs a lone pair's length).
std::vector<Z> ChemistryPyridine()
{
    std::vector<Z> z = SixRing("N", 1.338, 1.394, 1.392, 123.8, 118.5, 118.6);
    z.push_back({"lp", 1, 0.95, 2, 180 - 116.8 / 2, 3, 180});
    return z;
}

// Pyridine drawn as a regular hexagon of 1.39 A sides.
std::vector<Z> PyridineHexagon()
{
    std::vector<Z> z = SixRing("N", 1.39, 1.39, 1.39, 120, 120, 120);
    z.push_back({"lp", 1, 0.95, 2, 120, 3, 180});
    return z;
}

// Benzene ring (1.39 A) whose atom 1 carries the substituent rows given (ring atom 1 is a carbon).
std::vector<Z> Phenyl(std::vector<Z> substituent)
{
    std::vector<Z> z = SixRing("C", 1.39, 1.39, 1.39, 120, 120, 120);
    z.insert(z.end(), substituent.begin(), substituent.end());
    return z;
}

// Aniline: C-N 1.40 A, a pyramidal NH2 and the nitrogen's lone pair.
std::vector<Z> Aniline()
{
    return Phenyl({{"N", 1, 1.40, 2, 120, 3, 180},
                   {"H", 12, 1.01, 1, 114, 2, 25},
                   {"H", 12, 1.01, 1, 114, 6, -25},
                   {"lp", 12, 0.95, 1, 109, 2, -100}});
}

// Nitrobenzene: C-N 1.47, N-O 1.22 A, each oxygen with two lone pairs in the plane.
std::vector<Z> Nitrobenzene()
{
    return Phenyl({{"N", 1, 1.47, 2, 120, 3, 180},
                   {"O", 12, 1.22, 1, 118, 2, 0},
                   {"O", 12, 1.22, 1, 118, 6, 0},
                   {"lp", 13, 0.88, 12, 120, 1, 0},
                   {"lp", 13, 0.88, 12, 120, 1, 180},
                   {"lp", 14, 0.88, 12, 120, 1, 0},
                   {"lp", 14, 0.88, 12, 120, 1, 180}});
}

// Acetic acid, with or without the oxygens' lone pairs (the analysis tests' geometry).
std::vector<Z> AceticAcid(bool lonePairs)
{
    std::vector<Z> z = antest::AceticAcid();
    if (!lonePairs)
        z.erase(std::remove_if(z.begin(), z.end(), [](const Z& r) { return std::string_view(r.sym) == "lp"; }), z.end());
    return z;
}

// Dimethyl sulfoxide drawn as S=O (the analysis tests' geometry: S=O 1.50, S-C 1.80 A) with the
// sulfur's lone pair and two on the oxygen.
std::vector<Z> Dmso()
{
    std::vector<Z> z = antest::Dmso();
    z.push_back({"lp", 1, 1.35, 2, 115, 3, -130});
    z.push_back({"lp", 2, 0.88, 1, 120, 3, 0});
    z.push_back({"lp", 2, 0.88, 1, 120, 3, 180});
    return z;
}

// Ferrocene, eclipsed: Cp rings 1.66 A above and below the iron, C-C 1.42, C-H 1.08 A.
std::vector<AtomLine> ChemistryFerrocene()
{
    const double pi = 3.14159265358979;
    const double R = 1.42 / (2 * std::sin(pi / 5));
    std::vector<AtomLine> out{{0, 0, 0, "Fe"}};
    for (const double h : {1.66, -1.66})
        for (int k = 0; k < 5; ++k) {
            const double t = 2 * pi * k / 5;
            out.push_back({R * std::cos(t), R * std::sin(t), h, "C"});
            out.push_back({(R + 1.08) * std::cos(t), (R + 1.08) * std::sin(t), h, "H"});
        }
    return out;
}

class ChemistryTest : public LoadingWorld {
protected:
    // Writes the molecule and loads it through the Structure menu.
    void Load(const QString& stem, const std::vector<AtomLine>& atoms)
    {
        input_ = atoms;
        const QString path = QStringLiteral("C:\\work\\") + stem + QStringLiteral(".sxs");
        WriteStructure(path, atoms, stem);
        LoadByMenu(path);
    }
    static std::vector<int> All(const QString& sym)
    {
        std::vector<int> r;
        for (int a = 1; a <= qb::NumAtoms; ++a)
            if (Bare(a) == sym) r.push_back(a);
        return r;
    }
    static QString Bare(int a)
    {
        QString s = qb::AtomSym(a);
        return qb::StripPiMark(s);
    }
    static int One(const QString& sym)
    {
        const auto r = All(sym);
        return r.size() == 1 ? r[0] : 0;
    }
    static std::vector<int> Partners(int a) { return geom::Partners(a); }
    static int Order(int i, int j)
    {
        double d = 0, r = 0, f = 0;
        int o = 0;
        qb::BondOrdFromDist(i, j, d, r, f, o);
        return o;
    }
    static double Charge(int a)
    {
        double q = 0;
        qb::AtomCharge(1, a, q);
        return q;
    }
    static double ChargeSum()
    {
        double s = 0;
        for (int a = 1; a <= qb::NumAtoms; ++a) s += Charge(a);
        return s;
    }
    // Every interatomic distance of the loaded structure, sorted, against those of the file: equal
    // when no atom was moved (the sort and the picture's placing move the whole molecule only).
    bool NothingMoved() const
    {
        std::vector<double> was, now;
        for (size_t i = 0; i < input_.size(); ++i)
            for (size_t j = i + 1; j < input_.size(); ++j)
                was.push_back(std::hypot(input_[i].x - input_[j].x, input_[i].y - input_[j].y, input_[i].z - input_[j].z));
        for (int i = 1; i <= qb::NumAtoms; ++i)
            for (int j = i + 1; j <= qb::NumAtoms; ++j) now.push_back(qb::AtomDist(i, j));
        if (was.size() != now.size()) return false;
        std::sort(was.begin(), was.end());
        std::sort(now.begin(), now.end());
        for (size_t k = 0; k < was.size(); ++k)
            if (std::fabs(was[k] - now[k]) > 1e-4) return false;
        return true;
    }
    static std::string Dump()
    {
        std::string s = "summary [" + qb::AlertMsg.toStdString() + "] [" + qb::AlertMsg2.toStdString() + "]\n";
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            s += std::to_string(a) + " " + qb::AtomSym(a).toLatin1().toStdString() + " t" + std::to_string(qb::AtomType(a)) +
                 " pi" + std::to_string(qb::PiStatus(a)) + " ar" + std::to_string(qb::AromRingSize(a)) + " ps" + std::to_string(qb::PiSymbol(a)) +" q=" + std::to_string(Charge(a)) + " :";
            for (int p : Partners(a)) s += " " + std::to_string(p) + "(" + std::to_string(Order(a, p)) + ")";
            s += "\n";
        }
        s += "sum " + std::to_string(ChargeSum()) + "\n";
        return s;
    }

    // Atoms of the ring through `start` by their bond distance from it (0 = start), heavy atoms only.
    static std::map<int, int> RingDistance(int start)
    {
        std::map<int, int> dist{{start, 0}};
        std::vector<int> todo{start};
        for (size_t k = 0; k < todo.size(); ++k)
            for (const int p : Partners(todo[k]))
                if (qb::AtomType(p) <= qb::LastHeavyType && !dist.count(p) && Partners(p).size() >= 2 &&
                    (todo[k] != start || Bare(p) == QStringLiteral("C"))) {
                    dist[p] = dist[todo[k]] + 1;
                    todo.push_back(p);
                }
        return dist;
    }
    // Every bond once as "A-B order" with the symbols in alphabetical order, counted.
    static std::map<std::string, int> Bonds()
    {
        std::map<std::string, int> m;
        for (int a = 1; a <= qb::NumAtoms; ++a)
            for (const int b : Partners(a)) {
                if (b < a) continue;
                QString x = Bare(a), y = Bare(b);
                if (y < x) std::swap(x, y);
                ++m[(x + "-" + y + " " + QString::number(Order(a, b))).toStdString()];
            }
        return m;
    }

    std::vector<AtomLine> input_;
};


// Pyridine's ring as a chemist sees it: a negative nitrogen, a positive para carbon (the inductive
// shares of the nitrogen reach it once along each side of the ring: +2.6 before the running sum
// was mended), and small charges on the other carbons.
TEST_F(ChemistryTest, PyridineRingCharges)
{
    Load("pyridine", Lines(ChemistryPyridine()));
    const int n = One("N");
    ASSERT_NE(n, 0) << Dump();
    const auto ring = RingDistance(n);
    ASSERT_EQ(ring.size(), 6u) << Dump();
    for (const auto& [a, d] : ring) {
        const double q = Charge(a);
        if (d == 0) {
            EXPECT_LT(q, 0) << Dump();
            EXPECT_GT(q, -0.5) << Dump();
        } else if (d == 3) {
            EXPECT_GT(q, 0.0) << Dump();
            EXPECT_LT(q, 1.0) << Dump();
        } else {
            EXPECT_LT(std::fabs(q), 0.15) << "ring place " << d << "\n" << Dump();
        }
    }
}

// Aniline: the amino nitrogen is negative, its ring carbons carry small charges, and the carbons
// ortho and para to the donor are no more positive than the others.
TEST_F(ChemistryTest, AnilineRingCharges)
{
    Load("aniline", Lines(Aniline()));
    const int n = One("N");
    ASSERT_NE(n, 0) << Dump();
    EXPECT_LT(Charge(n), 0) << Dump();
    EXPECT_GT(Charge(n), -0.5) << Dump();
    const int ipso = Partners(n)[0];
    ASSERT_EQ(Bare(ipso), QStringLiteral("C"));
    const auto ring = RingDistance(ipso);
    ASSERT_EQ(ring.size(), 6u) << Dump();
    for (const auto& [a, d] : ring) {
        EXPECT_LT(std::fabs(Charge(a)), 0.1) << "ring place " << d << "\n" << Dump();
        if (d == 1 || d == 3) {
            EXPECT_LE(Charge(a), 0.0) << "ring place " << d << "\n" << Dump();
        }
    }
}

// Nitrobenzene: a positive nitro nitrogen between two negative oxygens, small ring charges.
TEST_F(ChemistryTest, NitrobenzeneRingCharges)
{
    Load("nitrobenzene", Lines(Nitrobenzene()));
    const int n = One("N");
    ASSERT_NE(n, 0) << Dump();
    EXPECT_GT(Charge(n), 0.3) << Dump();
    EXPECT_LT(Charge(n), 1.0) << Dump();
    for (const int o : All("O")) {
        EXPECT_LT(Charge(o), 0) << Dump();
        EXPECT_GT(Charge(o), -1.0) << Dump();
    }
    const auto ring = RingDistance(Partners(n)[0]);
    ASSERT_EQ(ring.size(), 6u) << Dump();
    for (const auto& [a, d] : ring) EXPECT_LT(std::fabs(Charge(a)), 0.1) << "ring place " << d << "\n" << Dump();
}

// The installed type numbers keep the classes every rule relies on (carbon lowest, heavy atoms
// other than carbon from 6 up, halogens 37 to 40 in the order F, Cl, Br, I, then H, D, lp, le and
// the metals from 45), order sulfur before nitrogen before oxygen as the functional-group keys
// read them ("CSN" thioamide, "CSO" thioester), and give each element the colour a chemist
// expects: grey carbon, blue nitrogen, red oxygen, yellow sulfur, orange phosphorus.
TEST_F(ChemistryTest, InstalledTypesKeepTheClassesAndGiveTheExpectedColours)
{
    std::map<QString, int> type;
    for (int k = 1; k <= static_cast<int>(qb::ElemData(0, 0)); ++k)
        if (!type.count(qb::ElemSym(k))) type[qb::ElemSym(k)] = static_cast<int>(qb::ElemData(4, k));
    const auto t = [&](const char* sym) { return type.at(QString::fromLatin1(sym)); };
    for (const auto& [sym, ty] : type) {
        const bool carbon = sym == "C" || (sym.size() == 2 && sym[0] == QLatin1Char('C') && !sym[1].isLetter());
        if (carbon) {
            EXPECT_LE(ty, 3) << sym.toStdString();
        } else if (ty <= qb::LastHeavyType) {
            EXPECT_GE(ty, 6) << sym.toStdString();
        }
    }
    EXPECT_EQ(t("C"), 1);
    EXPECT_EQ(std::vector<int>({t("F"), t("Cl"), t("Br"), t("I"), t("H"), t("D"), t("lp"), t("le")}),
              std::vector<int>({37, 38, 39, 40, 41, 42, 43, 44}));
    for (const char* metal : {"Li", "Fe", "Pt", "U"}) EXPECT_GE(t(metal), qb::FirstMetalType) << metal;
    EXPECT_LT(t("S"), t("N"));
    EXPECT_LT(t("N"), t("O"));

    const auto rgb = [&](const char* sym) {
        int c = t(sym);
        qb::SetAtomColour(1, 0, c);
        return std::array<int, 3>{c & 255, (c >> 8) & 255, (c >> 16) & 255};
    };
    const auto c = rgb("C"), n = rgb("N"), o = rgb("O"), sul = rgb("S"), p = rgb("P");
    EXPECT_TRUE(c[0] == c[1] && c[1] == c[2] && c[0] < 100) << c[0];
    EXPECT_TRUE(n[2] >= 200 && n[0] <= 130 && n[1] <= 130) << n[0] << "," << n[1] << "," << n[2];
    EXPECT_TRUE(o[0] >= 200 && o[1] <= 60 && o[2] <= 60) << o[0] << "," << o[1] << "," << o[2];
    EXPECT_TRUE(sul[0] >= 140 && sul[1] >= 140 && sul[2] <= 60) << sul[0] << "," << sul[1] << "," << sul[2];
    EXPECT_TRUE(p[0] >= 200 && p[1] >= 60 && p[1] <= 170 && p[2] <= 100) << p[0] << "," << p[1] << "," << p[2];
}

// Thioacetamide's thiocarbonyl carbon reads its partners in type order as "CSN", the thioamide key.
TEST_F(ChemistryTest, ThioamideKeyFollowsTheTypeOrder)
{
    Load("thioacetamide", Lines({{"C"},
                                 {"C", 1, 1.51},
                                 {"S", 2, 1.62, 1, 121},
                                 {"N", 2, 1.33, 1, 115, 3, 180},
                                 {"H", 1, 1.09, 2, 109.5, 3, 0},
                                 {"H", 1, 1.09, 2, 109.5, 3, 120},
                                 {"H", 1, 1.09, 2, 109.5, 3, -120},
                                 {"H", 4, 1.01, 2, 120, 3, 0},
                                 {"H", 4, 1.01, 2, 120, 3, 180}}));
    int thiocarbonyl = 0;
    for (const int a : All("C"))
        if (Partners(a).size() == 3) thiocarbonyl = a;
    ASSERT_NE(thiocarbonyl, 0) << Dump();
    QString key;
    int oCount = 0;
    qb::NbrSymbols(thiocarbonyl, key, oCount);
    EXPECT_EQ(key, QStringLiteral("CSN")) << Dump();
}

// Whole structures with the installed atom data: every bond with its order, the summary, and no
// atom moved unless the summary raises a data alert.
struct WholeCase {
    const char* stem;
    std::vector<AtomLine> (*atoms)();
    std::map<std::string, int> bonds;
    const char* summary;
};

std::vector<AtomLine> AceticWithLp() { return Lines(AceticAcid(true)); }
std::vector<AtomLine> AceticWithoutLp() { return Lines(AceticAcid(false)); }
std::vector<AtomLine> PyridineMeasured() { return Lines(ChemistryPyridine()); }
std::vector<AtomLine> PyridineRegular() { return Lines(PyridineHexagon()); }
std::vector<AtomLine> DmsoLines() { return Lines(Dmso()); }

class WholeStructureTest : public ChemistryTest, public ::testing::WithParamInterface<WholeCase> {};

TEST_P(WholeStructureTest, BondOrdersSummaryAndNoSilentMove)
{
    const WholeCase& c = GetParam();
    Load(c.stem, c.atoms());
    EXPECT_EQ(Bonds(), c.bonds) << Dump();
    EXPECT_EQ(qb::AlertMsg, QString::fromLatin1(c.summary)) << Dump();
    // Atoms move only where an alert names a bad bond; a summary that reports no more than the
    // radius adjustments has moved nothing.
    if (!qb::AlertMsg.startsWith(QStringLiteral("DATA ALERT")) || qb::DataAlert.isEmpty()) {
        EXPECT_TRUE(NothingMoved()) << Dump();
    }
    // Every heavy atom's charge stays within a unit.
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        if (qb::AtomType(a) <= qb::LastHLpType) {
            EXPECT_LT(std::fabs(Charge(a)), 1.0) << a << "\n" << Dump();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Installed, WholeStructureTest,
    ::testing::Values(
        WholeCase{"acetic", AceticWithLp,
                  {{"C-C 1", 1}, {"C-O 2", 1}, {"C-O 1", 1}, {"H-O 1", 1}, {"C-H 1", 3}, {"O-lp 1", 4}}, ""},
        WholeCase{"aceticnolp", AceticWithoutLp,
                  {{"C-C 1", 1}, {"C-O 2", 1}, {"C-O 1", 1}, {"H-O 1", 1}, {"C-H 1", 3}},
                  "This structure is valence incomplete."},
        // As measured, the ring's C-N bonds (1.338 A) fall in the double-bond window.
        WholeCase{"pyridine", PyridineMeasured, {{"C-C 2", 4}, {"C-N 2", 2}, {"C-H 1", 5}, {"N-lp 1", 1}}, ""},
        // Drawn as a regular 1.39 A hexagon, the C-N bonds are longer than the C-N double window.
        WholeCase{"pyridinehex", PyridineRegular, {{"C-C 2", 4}, {"C-N 1", 2}, {"C-H 1", 5}, {"N-lp 1", 1}},
                  "This structure is valence incomplete."},
        WholeCase{"dmso", DmsoLines,
                  {{"C-S 1", 2}, {"O-S 2", 1}, {"C-H 1", 6}, {"S-lp 1", 1}, {"O-lp 1", 2}}, ""},
        // The rings' 1.42 A bonds stay as drawn (the iron takes no valence of a ring carbon), in
        // the double-bond window as benzene's are.
        WholeCase{"ferrocene", ChemistryFerrocene, {{"C-C 2", 10}, {"C-H 1", 10}, {"C-Fe 1", 10}},
                  "DATA ALERT -> Cov. Rad. Adjust. = 9"}),
    [](const auto& info) { return std::string(info.param.stem); });

} // namespace
