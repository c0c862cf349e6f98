// Whole analyses of small real structures: ring lists, marks, elaboration and summaries.
#include "AnalysisFixture.h"

#include "analysis/Rings.h"

using namespace qb;
using antest::AnalysisFixture;
using bondtest::P3;
using bondtest::Z;

namespace {

class StructuresTest : public AnalysisFixture {
protected:
    // Flat rings of carbons (side `side`) centred at the given x offsets in the xy plane; shared
    // vertices are one atom. Atoms whose symbol is given in `hetero` (by ring vertex order of the
    // first ring) replace carbons; every atom with two ring partners gets an H 1.08 A outwards.
    void FlatRings(const std::vector<double>& centres, double side, const std::vector<std::pair<int, const char*>>& hetero)
    {
        const double pi = 3.14159265358979;
        std::vector<P3> ring;
        std::vector<int> partners;
        for (double cx : centres) {
            for (int k = 0; k < 6; ++k) {
                const double t = pi / 6 + k * pi / 3;
                const P3 p{cx + side * std::cos(t), side * std::sin(t), 0};
                bool seen = false;
                for (size_t q = 0; q < ring.size(); ++q)
                    if (std::hypot(ring[q].x - p.x, ring[q].y - p.y) < 0.01) {
                        seen = true;
                        ++partners[q];
                    }
                if (!seen) {
                    ring.push_back(p);
                    partners.push_back(1);
                }
            }
        }
        std::vector<std::pair<const char*, P3>> atoms;
        std::vector<std::pair<const char*, P3>> hydrogens;
        for (size_t q = 0; q < ring.size(); ++q) {
            const char* sym = "C";
            for (const auto& [index, s] : hetero)
                if (static_cast<size_t>(index) == q) sym = s;
            atoms.push_back({sym, ring[q]});
            if (partners[q] == 1 && std::string(sym) == "C") {
                // Outwards from the centre of the ring the vertex belongs to.
                double best = 1e9, cx = 0;
                for (double c : centres)
                    if (std::fabs(ring[q].x - c) < best) {
                        best = std::fabs(ring[q].x - c);
                        cx = c;
                    }
                const double dx = ring[q].x - cx, dy = ring[q].y, r = std::hypot(dx, dy);
                hydrogens.push_back({"H", P3{ring[q].x + 1.08 * dx / r, ring[q].y + 1.08 * dy / r, 0}});
            }
        }
        std::stable_sort(atoms.begin(), atoms.end(), [](const auto& a, const auto& b) {
            return std::string(a.first) == "C" && std::string(b.first) != "C";
        });
        PutAll(atoms);
        PutAll(hydrogens);
    }
    int Find(const char* sym) const
    {
        for (int a = 1; a <= NumAtoms; ++a)
            if (AtomSym(a) == QString::fromLatin1(sym)) return a;
        return 0;
    }
    static int Ring(int start, int mode)
    {
        RingSearch(start, mode);
        return mode;
    }
};

TEST_F(StructuresTest, PyridineIsCompleteWithoutLonePair)
{
    Name(QStringLiteral("pyridine"));
    FlatRings({0.0}, 1.36, {{0, "N"}});
    Analyse();
    ASSERT_EQ(NumAtoms, 11);
    const int n = Find("N");
    ASSERT_NE(n, 0);
    EXPECT_EQ(PiStatus(n), 2);
    EXPECT_EQ(Ring(n, 0), 6);
    EXPECT_EQ(RingSyms(1).count(QLatin1Char('N')), 1);
    EXPECT_EQ(Elaborated(1), YeaStr);
    EXPECT_EQ(AlertMsg, QString());
    EXPECT_TRUE(LogLines(QStringLiteral("pyridine")).isEmpty());
}

TEST_F(StructuresTest, NaphthaleneRingsFromTheFusionCarbon)
{
    Name(QStringLiteral("naphthalene"));
    FlatRings({-1.2124, 1.2124}, 1.40, {});
    Analyse();
    ASSERT_EQ(NumAtoms, 18);
    // The fusion carbons are the two with three carbon partners.
    std::vector<int> fusion;
    for (int a = 1; a <= NumAtoms; ++a)
        if (AtomSym(a) == ElemSymbolC && Ligand(a, 3) != 0 && AtomSym(Ligand(a, 3)) == ElemSymbolC) fusion.push_back(a);
    ASSERT_EQ(fusion.size(), 2u);
    EXPECT_EQ(Ring(fusion[0], -1), 0);
    EXPECT_EQ(Ring(fusion[0], 2), 10);
    EXPECT_EQ(Ring(fusion[0], 3), 6);
    int i = fusion[0], j = fusion[1];
    QString flag;
    BondInRing(i, j, flag);
    EXPECT_EQ(flag, YeaStr);
    EXPECT_EQ(Elaborated(1), YeaStr);
    EXPECT_EQ(AlertMsg, QString());
}

// Acetic acid with both oxygens' lone pairs is complete; its twin that lacks one lone pair of
// the hydroxyl oxygen is the same molecule otherwise, and is not.
TEST_F(StructuresTest, AceticAcidWithLonePairsIsComplete)
{
    for (const bool complete : {true, false}) {
        std::vector<Z> atoms = antest::AceticAcid();
        if (!complete) atoms.pop_back();
        ClearAtoms();
        Name(QStringLiteral("acetic"));
        PutSorted(atoms);
        Analyse();
        ASSERT_EQ(NumAtoms, complete ? 12 : 11);
        int carbonyl = 0;
        for (int a = 1; a <= NumAtoms; ++a)
            if (AtomSym(a) == ElemSymbolC && PiStatus(a) == 2) carbonyl = a;
        ASSERT_NE(carbonyl, 0) << complete;
        EXPECT_EQ(Elaborated(1), complete ? YeaStr : NayStr) << complete;
        if (complete) {
            EXPECT_EQ(DataAlert, QString());
            EXPECT_EQ(AlertMsg, QString());
        }
    }
}

TEST_F(StructuresTest, MethylacetamideNitrogenIsTrigonal)
{
    Name(QStringLiteral("nma"));
    PutSorted({{"C"},
               {"C", 1, 1.51},
               {"O", 2, 1.23, 1, 121},
               {"N", 2, 1.33, 1, 115, 3, 180},
               {"C", 4, 1.45, 2, 121, 1, 180},
               {"H", 4, 1.01, 2, 119, 5, 180},
               {"H", 1, 1.09, 2, 109.5, 3, 0},
               {"H", 1, 1.09, 2, 109.5, 3, 120},
               {"H", 1, 1.09, 2, 109.5, 3, -120},
               {"H", 5, 1.09, 4, 109.5, 2, 0},
               {"H", 5, 1.09, 4, 109.5, 2, 120},
               {"H", 5, 1.09, 4, 109.5, 2, -120},
               {"lp", 3, 0.88, 2, 120, 1, 0},
               {"lp", 3, 0.88, 2, 120, 1, 180}});
    Analyse();
    const int n = Find("N");
    ASSERT_NE(n, 0);
    EXPECT_EQ(PiStatus(n), 2);
    EXPECT_EQ(DataAlert, QString());
    EXPECT_EQ(Elaborated(1), YeaStr);
}

TEST_F(StructuresTest, DimethylSulfoxideSulfurIsMarkedHypervalent)
{
    Name(QStringLiteral("dmso"));
    PutSorted(antest::Dmso());
    Analyse();
    EXPECT_EQ(Count(QStringLiteral("S*")), 1);
    EXPECT_EQ(Count(QStringLiteral("S")), 0);
    const int s = Find("S*");
    ASSERT_NE(s, 0);
    EXPECT_EQ(PiStatus(s), 2);
    EXPECT_EQ(Elaborated(1), NayStr); // the oxygen has no lone pairs
}

TEST_F(StructuresTest, MetalComplexIsBookedInTheRadiusTable)
{
    Name(QStringLiteral("fecl"));
    Put("Cl", 2.2, 0, 0);
    Put("Cl", -2.2, 0, 0);
    Put("Cl", 0, 2.2, 0);
    Put("Cl", 0, -2.2, 0);
    Put("Fe", 0, 0, 0);
    Analyse();
    ASSERT_EQ(NumAtoms, 5);
    const int fe = Find("Fe");
    EXPECT_EQ(Ligand(fe, 4) != 0, true);
    EXPECT_EQ(RadAdj(0, 1), 2); // one metal entry and the empty closing entry
    EXPECT_EQ(Ligand(fe, 0), 40); // four partners in a plane
}

TEST_F(StructuresTest, LargeStructureSkipsDelocalisationAndIsNeverElaborated)
{
    Name(QStringLiteral("big"));
    // 410 methanes on a grid: 2050 atoms, one more than the energy tables hold in full.
    const auto m = bondtest::FromZ(antest::Methane(1.09));
    std::vector<std::pair<const char*, P3>> carbons, hydrogens;
    for (int k = 0; k < 410; ++k) {
        const double x = 5.0 * (k % 20), y = 5.0 * (k / 20);
        for (size_t q = 0; q < m.size(); ++q)
            (q == 0 ? carbons : hydrogens).push_back({q == 0 ? "C" : "H", P3{m[q].x + x, m[q].y + y, m[q].z}});
    }
    DimAtomArrays(2100);
    PutAll(carbons);
    PutAll(hydrogens);
    ASSERT_EQ(NumAtoms, 2050);
    Analyse();
    EXPECT_EQ(NumAtoms, 2050);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Elaborated(k), NayStr);
    // The summary says what was not checked (never that a complete structure is incomplete), and
    // is logged as one line.
    const QString summary = QStringLiteral("Over 2048 atoms: delocalization and valence elaboration are not analysed.");
    EXPECT_EQ(AlertMsg, summary);
    EXPECT_EQ(LogLines(QStringLiteral("big")), QStringList{QStringLiteral("\"") + summary + QStringLiteral("\"")});
    EXPECT_EQ(AtomCapacity, NumAtoms + 1024);
}

} // namespace
