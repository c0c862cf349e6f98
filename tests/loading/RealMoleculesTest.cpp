// Real molecules as a chemist meets them: 3-D structures made by another toolkit (with all their
// hydrogens, or only their heavy atoms), loaded through the Structure menu, completed through
// Construction > Add Atoms/H/Lp in the default mode and calculated through Energy > Calculate.
// Every atom keeps to what its element allows, every molecule is complete with the hydrogens and
// lone pairs a chemist expects, and its strain energy is finite and moderate.
#include "loading/ElaborateWorld.h"

#include "analysis/Charges.h"
#include "app/ErrorReport.h"
#include "energy/ForceField.h"
#include "model/Globals.h"
#include "model/Hooks.h"

#include <cmath>
#include <string>

using namespace loadtest;

namespace {

// A fixture of tests/loading/drugs, with or without its hydrogens.
std::vector<AtomLine> Molecule(const char* stem, bool hydrogens = true)
{
    const std::string file = std::string(stem) + ".xyz";
    return FixtureAtoms("drugs", "xyz", file.c_str(), hydrogens);
}

QString Bare(int a)
{
    QString s = qb::AtomSym(a);
    s = qb::StripPiMark(s);
    if (s.endsWith(QLatin1Char('*'))) s.chop(1);
    return s;
}

int Partners(int a)
{
    int n = 0;
    while (n < qb::MaxLig && qb::Ligand(a, n + 1) != 0) ++n;
    return n;
}

// The most partners (atoms, lone pairs and lone electrons) an element takes.
int MostPartners(const QString& sym)
{
    if (sym == QLatin1String("H") || sym == QLatin1String("lp") || sym == QLatin1String("le")) return 1;
    if (sym == QLatin1String("S")) return 6;
    if (sym == QLatin1String("P")) return 5;
    return 4;
}

class RealMolecules : public ElaborateWorld {
protected:
    // No atom has more partners than its element allows, and no hydrogen two.
    static void ExpectSoundValences()
    {
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            const QString s = Bare(a);
            EXPECT_LE(Partners(a), MostPartners(s)) << s.toStdString() << a;
        }
    }
    // The angles between the two lone pairs (or hydrogens, `sym`) on each atom of element `centre`
    // that has two other partners besides them.
    static std::vector<double> AnglesBetween(const QString& centre, const QString& sym)
    {
        std::vector<double> out;
        for (int c = 1; c <= qb::NumAtoms; ++c) {
            if (Bare(c) != centre) continue;
            std::vector<int> ends;
            for (int s = 1; s <= Partners(c); ++s)
                if (qb::AtomSym(qb::Ligand(c, s)) == sym) ends.push_back(qb::Ligand(c, s));
            if (ends.size() == 2 && Partners(c) == 4) out.push_back(qb::HooksSt().BondAngle(ends[0], c, ends[1]));
        }
        return out;
    }
};

// A flat sketch of a six-ring of carbons with sides of `side` Angstrom, as a 2-D drawing gives it.
std::vector<AtomLine> FlatHexagon(double side)
{
    std::vector<AtomLine> out;
    for (int k = 0; k < 6; ++k) out.push_back({side * std::cos(k * 1.0471975512), side * std::sin(k * 1.0471975512), 0, "C"});
    return out;
}

struct Case {
    const char* stem;
    bool hydrogens;
    const char* formula;  // after elaboration
    double most;          // the strain energy stays below this
};

std::string Name(const char* stem, bool hydrogens)
{
    std::string n = stem;
    if (!hydrogens) n += "_heavy";
    return n;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        // Four-partner carbons with one wide angle to a trigonal partner.
        {"cyclopropylbenzene", true, "C9 H10", 200},
        {"cyclopropylacetamide", true, "C5 N1 O1 H9 lp2", 200},
        {"tbutylbenzene119", true, "C10 H14", 200},
        // A chain carbon opened to 119 degrees, from the heavy atoms alone: two hydrogens.
        {"heptane119", false, "C7 H16", 200},
        // Sulfoxides: the sulfur gets its lone pair (it was passed over as saturated while the
        // data alerts wanted a fourth partner, so the molecule was never complete).
        {"methylphenylsulfoxide", true, "C7 S1 O1 H8 lp3", 400},
        {"tetramethylenesulfoxide", true, "C4 S1 O1 H8 lp3", 200},
        {"tetramethylenesulfoxide", false, "C4 S1 O1 H8 lp3", 200},
        // A sulfonate: no torsion runs across the hypervalent centre.
        {"methylmesylate", true, "C2 S1 O3 H6 lp6", 200},
        // Flat 2-D sketches: single bonds at 120 degrees are cyclohexane (strained as drawn),
        // 1.395 A bonds benzene.
        {"flatcyclohexane", false, "C6 H12", 1000},
        {"flatbenzene", false, "C6 H6", 200},
    };
    return cases;
}

class RealMoleculeTable : public RealMolecules, public ::testing::WithParamInterface<size_t> {};

TEST_P(RealMoleculeTable, ElaboratedCompleteAndCalculated)
{
    const Case& k = Cases()[GetParam()];
    if (k.stem == std::string("flatcyclohexane")) Load(FlatHexagon(1.54));
    else if (k.stem == std::string("flatbenzene")) Load(FlatHexagon(1.395));
    else Load(Molecule(k.stem, k.hydrogens));
    const QStringList shown = Elaborate();
    EXPECT_EQ(Formula(), QString::fromLatin1(k.formula)) << shown.join("\n").toStdString();
    ExpectSoundValences();
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr) << shown.join("\n").toStdString();
    const double e = Calculated();
    EXPECT_TRUE(std::isfinite(e));
    EXPECT_LT(e, k.most);
}

INSTANTIATE_TEST_SUITE_P(Molecules, RealMoleculeTable, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return Name(Cases()[info.param].stem, Cases()[info.param].hydrogens);
                         });

// Two lone pairs on one atom stand at the tetrahedral angle to each other whatever the angle of
// the atom's partners: an ether opened or closed, a thiophene's sulfur, an ester's oxygen. (They
// were put at the partners' own angle to each partner: 63 degrees apart at a C-O-C of 117, 175
// at a C-S-C of 92, hundreds of kcal/mol of lone-pair energy.)
TEST_F(RealMolecules, TwoLonePairsStandAtTheTetrahedralAngle)
{
    const struct {
        const char* stem;
        const char* centre;
        int pairs;  // atoms of that element with two lone pairs and two other partners
        double most;
    } cases[] = {
        {"diethylether117", "O", 1, 200},
        {"diethylether100", "O", 1, 200},
        {"methylthiophene", "S", 1, 200},
        {"methylbenzoate", "O", 1, 200},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stem);
        qb::ClearMem(QStringLiteral("ReNew"));
        Load(Molecule(k.stem));
        Elaborate();
        ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
        const std::vector<double> angles = AnglesBetween(QString::fromLatin1(k.centre), QStringLiteral("lp"));
        ASSERT_GE(static_cast<int>(angles.size()), k.pairs);
        for (double a : angles) EXPECT_NEAR(a, 109.47, 2.0);
        EXPECT_LT(Calculated(), k.most);
    }
}

// A lone pair on the oxygen of a hypervalent S=O or P=O takes no torsion across the sulfur or
// phosphorus, as the chain from the other end takes none when the centre's partner moves. (Each
// such lone pair carried about 400 kcal/mol of pi torsion.)
TEST_F(RealMolecules, NoTorsionAcrossAHypervalentCentreFromALonePair)
{
    for (const char* stem : {"methylmesylate", "triethylphosphate"}) {
        SCOPED_TRACE(stem);
        qb::ClearMem(QStringLiteral("ReNew"));
        Load(Molecule(stem));
        Elaborate();
        ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
        int pairs = 0;
        for (int lp = 1; lp <= qb::NumAtoms; ++lp) {
            if (qb::AtomSym(lp) != QLatin1String("lp")) continue;
            // The oxygen of an S=O or P=O: its one partner other than its lone pairs is the centre.
            const int o = qb::Ligand(lp, 1);
            int centre = 0, others = 0;
            for (int s = 1; s <= Partners(o); ++s) {
                const int x = qb::Ligand(o, s);
                if (qb::AtomSym(x) != QLatin1String("lp") && qb::AtomSym(x) != QLatin1String("le")) centre = x, ++others;
            }
            if (others != 1 || !qb::AtomSym(centre).contains(QLatin1Char('*')) || Partners(centre) < 4) continue;
            ++pairs;
            double et = -1, ep = -1;
            qb::TorsionEnergy(lp, o, 1, et, ep);
            EXPECT_EQ(et, 0.0) << "lp " << lp;
            EXPECT_EQ(ep, 0.0) << "lp " << lp;
        }
        EXPECT_GE(pairs, 2);
        EXPECT_LT(Calculated(), 200);
    }
}

} // namespace
