// Real molecules as a chemist meets them: 3-D structures made by another toolkit (with all their
// hydrogens, or only their heavy atoms), loaded through the Structure menu, completed through
// Construction > Add Atoms/H/Lp in the default mode and calculated through Energy > Calculate.
// Every atom keeps to what its element allows, every molecule is complete with the hydrogens and
// lone pairs a chemist expects, and its strain energy is finite and moderate.
#include "harness/Geometry.h"
#include "loading/ElaborateWorld.h"

#include "analysis/BondWindows.h"
#include "analysis/Charges.h"
#include "analysis/Measure.h"
#include "analysis/Delocalisation.h"
#include "energy/Energy.h"
#include "analysis/Analyse.h"
#include "app/ErrorReport.h"
#include "energy/ForceField.h"
#include "energy/EnergyState.h"
#include "energy/InteractionQuery.h"
#include "model/Globals.h"
#include "model/Hooks.h"

#include <algorithm>
#include <array>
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
    // A fixture loaded afresh and elaborated: whether it came out complete.
    bool ElaboratedComplete(const char* stem, bool hydrogens = true)
    {
        qb::ClearMem(QStringLiteral("ReNew"));
        Load(Molecule(stem, hydrogens));
        Elaborate();
        return qb::Elaborated(1) == qb::YeaStr;
    }
    // No atom has more partners than its element allows, and no hydrogen two.
    static void ExpectSoundValences()
    {
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            const QString s = Bare(a);
            EXPECT_LE(geom::PartnerCount(a), MostPartners(s)) << s.toStdString() << a;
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
            for (int s = 1; s <= geom::PartnerCount(c); ++s)
                if (qb::AtomSym(qb::Ligand(c, s)) == sym) ends.push_back(qb::Ligand(c, s));
            if (ends.size() == 2 && geom::PartnerCount(c) == 4) out.push_back(qb::HooksSt().BondAngle(ends[0], c, ends[1]));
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

struct RealMoleculesCase {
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

const std::vector<RealMoleculesCase>& RealMoleculesCases()
{
    static const std::vector<RealMoleculesCase> cases = {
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
        // Nitro groups: both N-O bonds (1.23-1.24 A from the toolkit) read as double, so no oxygen
        // gets a hydrogen and the nitrogen no lone electrons. A nitrate ester's were double already.
        {"nitromethane", true, "C1 N1 O2 H3 lp4", 200},
        {"nitromethane", false, "C1 N1 O2 H3 lp4", 200},
        {"nitrobenzene", true, "C6 N1 O2 H5 lp4", 200},
        {"nitrotoluene", true, "C7 N1 O2 H7 lp4", 200},
        {"dimethylnitramine", true, "C2 N2 O2 H6 lp5", 200},
        {"methylnitrate", true, "C1 N1 O3 H3 lp6", 200},
        // Nitroso compounds and a nitrite ester: the N=O (1.24 A from the toolkit) reads double,
        // so neither the oxygen nor the nitrogen gets a hydrogen. N-oxides: the oxygen of the
        // single N-O takes three lone pairs and no hydrogen (an aromatic N-oxide: see below).
        {"nitrosobenzene", true, "C6 N1 O1 H5 lp3", 1000},
        {"nitrosotbutane", true, "C4 N1 O1 H9 lp3", 1000},
        {"methylnitrite", true, "C1 N1 O2 H3 lp5", 1000},
        {"trimethylamineoxide", true, "C3 N1 O1 H9 lp3", 1000},
        // From the heavy atoms alone: a cyclopropyl CH, whose exocyclic angles are 118-124
        // degrees, takes one hydrogen (it was made a "+" centre and given two atoms more), and a
        // CH2 opened between two quaternary carbons takes two (the elaboration stopped at it).
        {"cyclopropylbenzene", false, "C9 H10", 400},
        {"cyclopropylacetamide", false, "C5 N1 O1 H9 lp2", 400},
        {"tetramethylpentane", false, "C9 H20", 200},
        // N-aryl pyrazoles: the ring's donor nitrogen is complete with its three partners (it was
        // given two lone electrons, five partners, and the molecule never had an energy).
        {"phenylpyrazole", true, "C9 N2 H8 lp1", 400},
        {"phenylpyrazole", false, "C9 N2 H8 lp1", 400},
        {"celecoxib", true, "C17 S1 N3 O2 F3 H14 lp15", 1000},
        {"celecoxib", false, "C17 S1 N3 O2 F3 H14 lp15", 1000},
        // A diarylamine's N-H at 126 degrees: the nitrogen gets its lone pair (it was passed
        // over, and the molecule called incomplete).
        {"diclofenac", true, "C14 N1 O2 Cl2 H11 lp11", 1000},
        // A terminal =NH of an amidine or guanidine from the heavy atoms: one hydrogen, one lone
        // pair (it got two lone pairs).
        {"methylguanidine", false, "C2 N3 H7 lp1", 400},
        {"benzamidine", false, "C7 N2 H8 lp1", 400},
        {"metformin", false, "C4 N5 H11 lp3", 400},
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
    const RealMoleculesCase& k = RealMoleculesCases()[GetParam()];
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

INSTANTIATE_TEST_SUITE_P(Molecules, RealMoleculeTable, ::testing::Range<size_t>(0, RealMoleculesCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return Name(RealMoleculesCases()[info.param].stem, RealMoleculesCases()[info.param].hydrogens);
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
            for (int s = 1; s <= geom::PartnerCount(o); ++s) {
                const int x = qb::Ligand(o, s);
                if (qb::AtomSym(x) != QLatin1String("lp") && qb::AtomSym(x) != QLatin1String("le")) centre = x, ++others;
            }
            if (others != 1 || !qb::AtomSym(centre).contains(QLatin1Char('*')) || geom::PartnerCount(centre) < 4) continue;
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

// Bonds between atoms of elements a and b (either way round) of the given order.
int BondsOf(const char* a, const char* b, int order)
{
    int n = 0;
    for (int i = 1; i <= qb::NumAtoms; ++i)
        for (int s = 1; s <= geom::PartnerCount(i); ++s) {
            const int j = qb::Ligand(i, s);
            if (j < i) continue;
            const bool ab = Bare(i) == QLatin1String(a) && Bare(j) == QLatin1String(b);
            const bool ba = Bare(i) == QLatin1String(b) && Bare(j) == QLatin1String(a);
            if ((ab || ba) && qb::BondOrderOf(i, j) == order) ++n;
        }
    return n;
}

// A nitro group's N-O bonds read as double however the group is bonded (they fell 0.01 A past the
// long end of the N-O double window and read single), while every other bond of C, N and O keeps
// its order: CO2's and ketene's C=O (1.16 A) stay double, a nitrile's and an azide's triple bond
// triple, an oxime's and an N-oxide's N-O single, a nitrate ester's O-N single.
TEST_F(RealMolecules, NitroBondsReadDoubleEveryOtherBondKeepsItsOrder)
{
    const struct {
        const char* stem;
        const char* a;
        const char* b;
        int order;
        int count;
    } cases[] = {
        {"nitromethane", "N", "O", 2, 2},      {"nitromethane", "N", "O", 1, 0},
        {"nitrobenzene", "N", "O", 2, 2},      {"nitrotoluene", "N", "O", 2, 2},
        {"dimethylnitramine", "N", "O", 2, 2}, {"dimethylnitramine", "N", "N", 1, 1},
        {"methylnitrate", "N", "O", 2, 2},     {"methylnitrate", "N", "O", 1, 1},
        {"pyridinenoxide", "N", "O", 1, 1},    {"acetaldoxime", "N", "O", 1, 1},
        {"acetaldoxime", "C", "N", 2, 1},      {"carbondioxide", "C", "O", 2, 2},
        {"ketene", "C", "O", 2, 1},            {"ketene", "C", "C", 2, 1},
        {"acetone", "C", "O", 2, 1},           {"acetonitrile", "C", "N", 3, 1},
        {"methylazide", "N", "N", 2, 1},       {"methylazide", "N", "N", 3, 1},
        {"methylisocyanate", "C", "N", 3, 1},  {"methylisocyanate", "C", "O", 2, 1},
        {"nitrosobenzene", "N", "O", 2, 1},    {"nitrosodimethylamine", "N", "O", 2, 1},
        {"methylnitrite", "N", "O", 2, 1},
        {"methylnitrite", "N", "O", 1, 1},     {"trimethylamineoxide", "N", "O", 1, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.stem) + " " + k.a + "-" + k.b);
        qb::ClearMem(QStringLiteral("ReNew"));
        Load(Molecule(k.stem));
        EXPECT_EQ(BondsOf(k.a, k.b, k.order), k.count) << "order " << k.order;
    }
}

// The oxygen of an N-oxide is given lone pairs and never a hydrogen, while the nitrogen keeps what
// its class gives it; a nitrosamine's N=O oxygen likewise takes lone pairs only. (Each oxygen got a
// hydrogen, as if the N-O were a hydroxylamine's.)
TEST_F(RealMolecules, NOxideAndNitrosoOxygensTakeNoHydrogen)
{
    for (const char* stem : {"pyridinenoxide", "trimethylamineoxide", "nitrosodimethylamine", "nitrosobenzene"}) {
        SCOPED_TRACE(stem);
        qb::ClearMem(QStringLiteral("ReNew"));
        Load(Molecule(stem));
        const int before = qb::NumAtoms;
        Elaborate();
        EXPECT_EQ(qb::Elaborated(1), qb::YeaStr);
        int oxygens = 0;
        for (int o = 1; o <= before; ++o) {
            if (Bare(o) != QLatin1String("O")) continue;
            ++oxygens;
            for (int s = 1; s <= geom::PartnerCount(o); ++s) EXPECT_NE(Bare(qb::Ligand(o, s)), QStringLiteral("H"));
        }
        EXPECT_EQ(oxygens, 1);
        // No hydrogen on any nitrogen either: none of these has an N-H.
        for (int n = 1; n <= before; ++n)
            if (Bare(n) == QLatin1String("N"))
                for (int s = 1; s <= geom::PartnerCount(n); ++s) EXPECT_NE(Bare(qb::Ligand(n, s)), QStringLiteral("H"));
    }
}

// Elaborated, a nitro group carries its charges as a nitrate ester's does: the nitrogen positive,
// each oxygen negative with its two lone pairs, and the nitrogen trigonal with no lone electron.
TEST_F(RealMolecules, NitroGroupChargesAfterElaboration)
{
    for (const char* stem : {"nitromethane", "nitrobenzene"}) {
        SCOPED_TRACE(stem);
        qb::ClearMem(QStringLiteral("ReNew"));
        Load(Molecule(stem));
        Elaborate();
        ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
        int nitrogens = 0;
        for (int n = 1; n <= qb::NumAtoms; ++n) {
            if (Bare(n) != QLatin1String("N")) continue;
            ++nitrogens;
            EXPECT_EQ(qb::PiStatus(n), 2);
            EXPECT_EQ(geom::PartnerCount(n), 3);
            double q = 0;
            qb::AtomCharge(1, n, q);
            EXPECT_GT(q, 0.3);
            for (int s = 1; s <= 3; ++s) {
                const int o = qb::Ligand(n, s);
                if (Bare(o) != QLatin1String("O")) continue;
                double qo = 0;
                qb::AtomCharge(1, o, qo);
                EXPECT_LT(qo, -0.3);
                EXPECT_EQ(geom::PartnerCount(o), 3);
                for (int t = 2; t <= 3; ++t) EXPECT_EQ(qb::AtomSym(qb::Ligand(o, t)), QStringLiteral("lp"));
            }
        }
        EXPECT_EQ(nitrogens, 1);
    }
}

// A carbon that the elaboration completes as a "+" centre is a hydrogen short, and the closing
// report says the structure is incomplete and names the carbon (diphenylmethane from its heavy
// atoms, its CH2 opened to 119 degrees between two rings, got one hydrogen and was reported
// complete).
TEST_F(RealMolecules, ACarbonLeftAHydrogenShortIsNotCalledComplete)
{
    Load(Molecule("diphenylmethane119", false));
    const QStringList shown = Elaborate();
    EXPECT_EQ(qb::Elaborated(1), qb::NayStr);
    EXPECT_EQ(qb::AlertMsg, qb::IncompleteMsg);
    int methylene = 0;
    for (int c = 1; c <= qb::NumAtoms; ++c)
        if (Bare(c) == QLatin1String("C") && qb::AromRingSize(c) == 0) methylene = c;
    ASSERT_NE(methylene, 0);
    EXPECT_TRUE(shown.join("\n").contains(QStringLiteral("C-") + QString::number(methylene).prepend(QLatin1Char(' ')) + ","))
        << shown.join("\n").toStdString();
}

// A flat carbon with three partners and single bonds to them lacks its fourth, and no analysis
// calls its molecule complete, however it came to be: left a hydrogen short by the elaboration
// (diphenylmethane from its heavy atoms, CH2 opened to 119 degrees), or drawn so with all its
// atoms (the tert-butyl cation, which was called complete). A second elaboration, a fresh analysis
// and a reload of the elaborated atoms keep the verdict.
TEST_F(RealMolecules, AFlatCarbonShortOfFourPartnersIsNeverCalledComplete)
{
    for (const auto& [stem, hydrogens] : {std::pair{"diphenylmethane119", false}, std::pair{"tbutylcation", true}}) {
        SCOPED_TRACE(stem);
        qb::ClearMem(QStringLiteral("ReNew"));
        Load(Molecule(stem, hydrogens));
        Elaborate();
        EXPECT_EQ(qb::Elaborated(1), qb::NayStr);
        EXPECT_EQ(qb::AlertMsg, qb::IncompleteMsg);
        Elaborate();
        EXPECT_EQ(qb::Elaborated(1), qb::NayStr);
        qb::AnalyseStr(qb::NumAtoms);
        EXPECT_EQ(qb::Elaborated(1), qb::NayStr);
        // The elaborated atoms (no lone pairs), loaded afresh.
        std::vector<std::string> symbols;
        std::vector<AtomLine> atoms;
        for (int a = 1; a <= qb::NumAtoms; ++a)
            if (qb::AtomType(a) <= qb::LastHLpType && !qb::AtomSym(a).startsWith(QLatin1Char('l')))
                symbols.push_back(Bare(a).toStdString());
        for (int a = 1, k = 0; a <= qb::NumAtoms; ++a)
            if (qb::AtomType(a) <= qb::LastHLpType && !qb::AtomSym(a).startsWith(QLatin1Char('l')))
                atoms.push_back({qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a), symbols[static_cast<size_t>(k++)].c_str()});
        const QString formula = Formula();
        qb::ClearMem(QStringLiteral("ReNew"));
        Load(atoms);
        Elaborate();
        EXPECT_EQ(Formula(), formula);
        EXPECT_EQ(qb::Elaborated(1), qb::NayStr);
    }
}

// Bonds between atoms a and b (0 when the same atom), counted through the partner table; 3 stands
// for "three or more".
int BondsApart(int a, int b)
{
    if (a == b) return 0;
    std::vector<int> ring = {a};
    for (int depth = 1; depth <= 2; ++depth) {
        std::vector<int> next;
        for (int x : ring)
            for (int s = 1; s <= geom::PartnerCount(x); ++s) {
                const int y = qb::Ligand(x, s);
                if (y == b) return depth;
                next.push_back(y);
            }
        ring = next;
    }
    return 3;
}

// The lone-pair energy e = w qi qj (c - d)^3 of lone pairs i and j with the weight w, from the
// charges of the work table and c = ri + rj + 2.191.
double LonePairValue(int i, int j, double w)
{
    const double c = qb::AtomRad(1, i) + qb::AtomRad(1, j) + 2.191;
    double d = 0;
    qb::AtomDist(i, j, d);
    return d >= c ? 0.0 : w * qb::EngCharge(qb::EngRow(i)) * qb::EngCharge(qb::EngRow(j)) * std::pow(c - d, 3);
}

// A lone pair stands for its parent, and like every bonded pair it leaves out the atoms within two
// bonds of its parent and their lone pairs. (It met them at full weight, with their charges' sign:
// each nitro oxygen's lone pairs pulled on their own nitrogen by some 75 kcal/mol, so nitromethane
// came out at -172 kcal/mol and nitrotoluene at -119, while an ether paid some 13 kcal/mol per lone
// pair and carbon pair.) What is left of an ether's lone-pair energy is the pair of lone pairs on
// its oxygen, at the weakened weight of one parent, and each molecule's energy is positive.
TEST_F(RealMolecules, LonePairsLeaveOutAtomsWithinTwoBondsOfTheirParent)
{
    const double kLP = 4.14401 * qb::EngScale;
    for (const char* stem : {"nitromethane", "nitrotoluene", "dimethylether", "methylbenzoate", "ethyleneglycol"}) {
        SCOPED_TRACE(stem);
        ASSERT_TRUE(ElaboratedComplete(stem));
        const double e = Calculated();
        EXPECT_TRUE(std::isfinite(e));
        EXPECT_GT(e, 0.0);
        EXPECT_LT(e, 200.0);
        EXPECT_GE(qb::EnergySt().LonePairE, 0.0);
        int pairs = 0, siblings = 0;
        for (int lp = 1; lp <= qb::NumAtoms; ++lp) {
            if (qb::AtomSym(lp) != QLatin1String("lp")) continue;
            const int p = qb::Ligand(lp, 1);
            for (const qb::InteractionPair& x : qb::LonePairPairs(lp)) {
                const int j = x.partner;
                const bool lone = qb::AtomSym(j) == QLatin1String("lp") || qb::AtomSym(j) == QLatin1String("le");
                const int q = lone ? qb::Ligand(j, 1) : j;
                if (lone && q == p) {
                    // The written weight of two lone pairs on one atom: 0.05 kLP.
                    EXPECT_NEAR(x.value, LonePairValue(lp, j, 0.05 * kLP), 1e-9);
                    ++siblings;
                    continue;
                }
                EXPECT_EQ(BondsApart(p, q), 3) << "lp " << lp << " on " << p << " meets " << j;
                ++pairs;
            }
        }
        EXPECT_GT(siblings, 0);
        if (stem == std::string("dimethylether")) {
            // Every atom lies within two bonds of the oxygen: the two lone pairs are all that is
            // left, e = 0.05 kLP qi qj (c - d)^3, half of it counted from each side.
            EXPECT_EQ(pairs, 0);
            int a = 0, b = 0;
            for (int lp = 1; lp <= qb::NumAtoms; ++lp)
                if (qb::AtomSym(lp) == QLatin1String("lp")) (a == 0 ? a : b) = lp;
            EXPECT_NEAR(qb::EnergySt().LonePairE, LonePairValue(a, b, 0.05 * kLP), 1e-6);
        }
    }
}

// Lone pairs on two geminal fluorines are five bonds apart but their parents only two, so they
// leave each other out. Beyond two bonds of the parent a lone pair meets atoms and lone pairs on
// other parents at the full constant, as the force field is written (the ethylene glycol oxygens'
// lone pairs and the hydrogens on the far carbon, O-C-C-H): e = kLP qi qj (c - d)^3 with
// kLP = 4.14401 EngScale and c = ri + rj + 2.191 for a lone pair, + 1.922 for an atom.
// Worked from the atom data file's radii (H 0.32, C 0.766, O 0.61, F 0.6; none of them adjusted):
// a lone pair's radius is 0.33 of its parent's, times 1.07 on a parent of more than two lone pairs,
// so 0.33 x 1.07 x 0.6 = 0.21186 on a fluorine and 0.33 x 0.61 = 0.2013 on an oxygen; c is then
// 0.21186 + 0.21186 + 2.191 = 2.61472 between two fluorine lone pairs, 0.2013 + 0.32 + 1.922 =
// 2.4433 from an oxygen lone pair to a hydrogen.
// A lone pair's charge is -t, t = 0.2989 R^-2.6333 of its tetrahedral parent (radius R), rounded to
// three places and held to 1 at most, times b^7 (0.96545037^7 = 0.781825) on a fluorine:
//   oxygen:   0.2989 x 0.61^-2.6333 = 1.099 -> 1, q = -1
//   fluorine: 0.2989 x 0.60^-2.6333 = 1.147 -> 1, q = -0.781825
// so an oxygen lone pair and a hydrogen of charge qH at d meet with -kLP qH (2.4433 - d)^3.
// The atoms the lone pairs meet here carry these charges, q = base + sum over the ligands of
// 0.19062 sgn(d) |d|^1.6058 (d = own en - ligand's en; a lone pair adds -0.1), with en =
// (3.44 - EN) / 2 + 0.25 from the atom data file (H 2.20 -> 0.87, O 3.44 -> 0.25) and a carbon's
// fixed 0.445 (tetrahedral) or 0.245 (trigonal) + 0.25; no base charge is met here:
//   ethylene glycol: each carbon averages once with its oxygen (single bond, no share) to
//     en (0.695 + 0.25) / 2 = 0.4725, so O = f(0.25 - 0.4725) + f(0.25 - 0.87) - 0.2 = -0.30553417
//     and its H = f(0.87 - 0.25) = 0.08846898
//   difluoroethane: the methyl carbon has no electronegative ligand and no multiple bond; its
//     carbon ligand is referred to a fluorine by a single bond (class 2), so is not followed and
//     averages in its own 0.695: en stays 0.695 and its H = f(0.87 - 0.695) = 0.01160483
//   trifluorotoluene: every ring carbon (trigonal, one Kekule double bond in the ring, so no base
//     charge) settles at its own 0.495 in the multiple-bond pass, its ring partners cancel, and
//     its H gives C-H = -f(0.87 - 0.495) = -0.03945916, H +0.03945916
TEST_F(RealMolecules, LonePairsOnDifferentParentsMeetAtFullStrengthBeyondTwoBonds)
{
    const double kLP = 4.14401 * qb::EngScale;
    const auto radius = [](int a) {
        const QString s = Bare(a);
        if (s == QLatin1String("lp")) return Bare(qb::Ligand(a, 1)) == QLatin1String("F") ? 0.21186 : 0.2013;
        return s == QLatin1String("H") ? 0.32 : s == QLatin1String("C") ? 0.766
             : s == QLatin1String("O") ? 0.61 : s == QLatin1String("F") ? 0.6 : -1.0;
    };
    const auto lpCharge = [](int lp) { return Bare(qb::Ligand(lp, 1)) == QLatin1String("F") ? -0.781825 : -1.0; };
    const auto atomCharge = [](int a) {
        const QString s = Bare(a);
        const int p = qb::Ligand(a, 1);
        if (s == QLatin1String("O")) return -0.30553417;
        if (s == QLatin1String("C") && qb::PiStatus(a) == 2) return -0.03945916;
        if (s != QLatin1String("H")) return std::nan("");
        if (Bare(p) == QLatin1String("O")) return 0.08846898;
        return qb::PiStatus(p) == 2 ? 0.03945916 : 0.01160483;
    };
    for (const char* stem : {"difluoroethane", "trifluorotoluene", "ethyleneglycol"}) {
        SCOPED_TRACE(stem);
        ASSERT_TRUE(ElaboratedComplete(stem));
        const double e = Calculated();
        EXPECT_TRUE(std::isfinite(e));
        EXPECT_LT(e, 300);
        int near = 0, far = 0;
        for (int i = 1; i <= qb::NumAtoms; ++i) {
            if (qb::AtomSym(i) != QLatin1String("lp")) continue;
            const int p = qb::Ligand(i, 1);
            const double qi = lpCharge(i);
            EXPECT_NEAR(qb::EngCharge(qb::EngRow(i)), qi, 1e-6) << "lp " << i;
            // Lone pairs on other fluorines within reach: never met.
            for (int j = 1; j <= qb::NumAtoms; ++j) {
                if (qb::AtomSym(j) != QLatin1String("lp") || qb::Ligand(j, 1) == p || Bare(p) != QLatin1String("F")) continue;
                double d = 0;
                qb::AtomDist(i, j, d);
                if (d >= 2 * 0.21186 + 2.191) continue;
                qb::XferVals(7) = j;
                qb::LonePairInteract(i);
                EXPECT_EQ(qb::XferVals(7), j) << "lp " << i << " lp " << j << ": no pair value";
                ++near;
            }
            for (const qb::InteractionPair& x : qb::LonePairPairs(i)) {
                const int j = x.partner;
                const bool lone = qb::AtomSym(j) == QLatin1String("lp");
                if (lone && qb::Ligand(j, 1) == p) continue;
                ASSERT_GT(radius(j), 0) << qb::AtomSym(j).toStdString();
                const double c = radius(i) + radius(j) + (lone ? 2.191 : 1.922);
                const double qj = lone ? lpCharge(j) : atomCharge(j);
                ASSERT_FALSE(std::isnan(qj)) << "no worked charge for " << qb::AtomSym(j).toStdString() << " " << j;
                EXPECT_NEAR(qb::EngCharge(qb::EngRow(j)), qj, 1e-8) << qb::AtomSym(j).toStdString() << " " << j;
                const double want = kLP * qi * qj * std::pow(c - x.distance, 3);
                EXPECT_NEAR(x.value, want, 1e-12 + 1e-5 * std::fabs(want)) << "lp " << i << " and " << j;
                ++far;
            }
        }
        EXPECT_GE(stem == std::string("ethyleneglycol") ? far : near, 1);
    }
}

// The tetrahedral centres of a molecule after its elaboration: a carbon or nitrogen of pi status 1,
// no "+" symbol and four partners.
std::vector<int> TetrahedralCentres()
{
    std::vector<int> out;
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        const QString s = Bare(a);
        if ((s == QLatin1String("C") || s == QLatin1String("N")) && qb::PiStatus(a) == 1 && qb::PiSymbol(a) == 0 &&
            geom::PartnerCount(a) == 4)
            out.push_back(a);
    }
    return out;
}

// A carbon two of whose partners are bonded to each other: one of a three-membered ring.
bool InThreeRing(int a)
{
    for (int s = 1; s <= geom::PartnerCount(a); ++s)
        for (int t = s + 1; t <= geom::PartnerCount(a); ++t)
            for (int u = 1; u <= geom::PartnerCount(qb::Ligand(a, s)); ++u)
                if (qb::Ligand(qb::Ligand(a, s), u) == qb::Ligand(a, t)) return true;
    return false;
}

// A centre the elaboration completed as tetrahedral keeps tetrahedral references whatever one of
// its angles says: geometry code 41, never the code 51 whose references are 90 and 120 degrees,
// unless it is a carbon of a three-ring (ciprofloxacin's cyclopropyl: see the next test).
// (Ciprofloxacin's aryl piperazine nitrogen, one angle 119 degrees, held its lone pair at 90
// degrees with the lone-pair constant; the CH2 of 2,2,4,4-tetramethylpentane, opened to 123
// degrees, held its H-C-H at 90.) Its C-N-lp angles are then bent towards 109.47 degrees with
// Kf = 0.055: e = 0.055 d^2 (1 + d^2 / 10000).
TEST_F(RealMolecules, AWideAngleAtATetrahedralCentreKeepsTetrahedralReferences)
{
    for (const char* stem : {"ciprofloxacin", "tetramethylpentane"}) {
        SCOPED_TRACE(stem);
        ASSERT_TRUE(ElaboratedComplete(stem));
        EXPECT_TRUE(std::isfinite(Calculated()));
        int wide = 0;
        for (int a : TetrahedralCentres()) {
            const int n = geom::PartnerCount(a);
            double widest = 0;
            for (int s = 1; s < n; ++s)
                for (int t = s + 1; t <= n; ++t)
                    widest = std::max(widest, qb::BondAngle(qb::Ligand(a, s), a, qb::Ligand(a, t)));
            if (widest > 117.0 && widest < 140.0) ++wide;
            EXPECT_EQ(qb::Ligand(a, 0), InThreeRing(a) ? 51 : 41) << Bare(a).toStdString() << a << " widest " << widest;
            if (Bare(a) != QLatin1String("N") || qb::AtomSym(qb::Ligand(a, 4)) != QLatin1String("lp")) continue;
            for (int s = 1; s <= 3; ++s) {
                double angle = 0, e = 0;
                int want = 1, slot = 0;
                qb::BondAngleCalc(qb::Ligand(a, s), a, qb::Ligand(a, 4), angle, want, e, slot);
                const double d = 109.47122 - angle;
                EXPECT_NEAR(e, 0.055 * d * d * (1 + d * d / 10000), 1e-9) << "N" << a << " angle " << angle;
            }
        }
        EXPECT_GE(wide, 1);
    }
}

// A carbon of a three-ring opens its exocyclic angles to 114-124 degrees by nature (H-C-H about
// 115, H-C-C 118, C-C-C 120), and they are bent towards the 120 degrees of the wide class (code
// 51) with the constant 0.055, e = 0.055 d^2 (1 + d^2 / 10000), d = 120 - theta; its ring angles
// keep their 90 degrees at half that constant. (Every exocyclic angle was held at 109.47 degrees:
// at their MMFF94 geometries cyclopropane came to 138 kcal/mol, methylcyclopropane 146,
// bicyclopropyl 286 and tranylcypromine 202.) The aryl piperazine of ciprofloxacin and the CH2 of
// tetramethylpentane keep code 41 (the test before); so does the carbon of an ordinary ring.
TEST_F(RealMolecules, AThreeRingCarbonBendsItsExocyclicAnglesTowards120Degrees)
{
    const struct {
        const char* stem;
        int carbons;  // of the three-rings
        double most;
    } cases[] = {{"cyclopropane", 3, 105}, {"methylcyclopropane", 3, 112}, {"bicyclopropyl", 6, 215}, {"tranylcypromine", 3, 175}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stem);
        ASSERT_TRUE(ElaboratedComplete(k.stem));
        EXPECT_LT(Calculated(), k.most);
        int carbons = 0, exocyclic = 0;
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            if (Bare(a) != QLatin1String("C") || geom::PartnerCount(a) != 4) continue;
            if (!InThreeRing(a)) {
                EXPECT_NE(qb::Ligand(a, 0), 51) << "C" << a;
                continue;
            }
            ++carbons;
            EXPECT_EQ(qb::Ligand(a, 0), 51) << "C" << a;
            for (int s = 1; s <= 4; ++s)
                for (int t = s + 1; t <= 4; ++t) {
                    const int x = qb::Ligand(a, s), y = qb::Ligand(a, t);
                    double angle = 0, e = 0;
                    int want = 1, slot = 0;
                    qb::BondAngleCalc(x, a, y, angle, want, e, slot);
                    const bool ring = angle < 70.0;
                    const double d = (ring ? 90.0 : 120.0) - angle;
                    EXPECT_NEAR(e, (ring ? 0.0275 : 0.055) * d * d * (1 + d * d / 10000), 1e-9)
                        << "C" << a << " angle " << angle;
                    if (!ring) ++exocyclic;
                }
        }
        EXPECT_EQ(carbons, k.carbons);
        EXPECT_EQ(exocyclic, 5 * k.carbons);
    }
}

// An azole's donor nitrogen with three atom partners (celecoxib's N-aryl pyrazole), which the
// delocalisation analysis takes into its aromatic ring, is trigonal and complete with its three
// partners: no lone pair, no lone electrons. A second run of that analysis (the Query menu's
// aromaticity) finds the same ring and leaves it trigonal.
TEST_F(RealMolecules, ASubstitutedAzoleNitrogenIsTrigonalAndComplete)
{
    for (const auto& [stem, hydrogens] : {std::pair{"celecoxib", true}, std::pair{"celecoxib", false}}) {
        SCOPED_TRACE(std::string(stem) + (hydrogens ? "" : " heavy"));
        ASSERT_TRUE(ElaboratedComplete(stem, hydrogens));
        EXPECT_TRUE(std::isfinite(Calculated()));
        int donors = 0;
        for (int n = 1; n <= qb::NumAtoms; ++n) {
            if (Bare(n) != QLatin1String("N") || qb::AromRingSize(n) != 5) continue;
            bool lone = false;
            for (int s = 1; s <= geom::PartnerCount(n); ++s) lone = lone || qb::AtomSym(qb::Ligand(n, s)).startsWith('l');
            if (lone) continue;
            ++donors;
            EXPECT_EQ(geom::PartnerCount(n), 3);
            EXPECT_EQ(qb::PiStatus(n), 2);
            QString mol = QStringLiteral("A");
            int show = 0;
            qb::DelocAromatic(mol, show);
            EXPECT_EQ(qb::AromRingSize(n), 5);
            EXPECT_EQ(qb::PiStatus(n), 2);
        }
        EXPECT_EQ(donors, 1);
    }
}

// An amine whose nitrogen opens one angle wide (a diarylamine's N-H at 126 degrees, a secondary
// amine's at 119) is listed for review and still completed with its lone pair; a molecule whose
// atoms are all there is complete whatever its angles. (Each was passed over and its molecule
// called incomplete.) From the heavy atoms alone, the secondary amine's nitrogen between two
// saturated carbons gets its hydrogen and lone pair by rule (it was read as a flat "+" centre, and
// the elaboration asked for the element of its new atom).
TEST_F(RealMolecules, AWideAmineIsListedAndStillGetsItsLonePair)
{
    for (const auto& [stem, hydrogens] :
         {std::pair{"diclofenac", true}, std::pair{"metoprolol", true}, std::pair{"metoprolol", false}}) {
        SCOPED_TRACE(std::string(stem) + (hydrogens ? "" : " heavy"));
        qb::ClearMem(QStringLiteral("ReNew"));
        Load(Molecule(stem, hydrogens));
        const int atoms = qb::NumAtoms;
        const QString shown = Elaborate().join(QLatin1Char('\n'));
        EXPECT_FALSE(shown.contains(QStringLiteral("Identify the new atom's type"))) << shown.toStdString();
        ASSERT_EQ(qb::Elaborated(1), qb::YeaStr) << shown.toStdString();
        EXPECT_TRUE(std::isfinite(Calculated()));
        int listed = 0;
        for (int n = 1; n <= atoms; ++n) {
            if (Bare(n) != QLatin1String("N")) continue;
            int pairs = 0, others = 0;
            for (int s = 1; s <= geom::PartnerCount(n); ++s)
                (qb::AtomSym(qb::Ligand(n, s)) == QLatin1String("lp") ? pairs : others)++;
            if (others != 3 || qb::PiStatus(n) != 1 || qb::PiSymbol(n) != 0) continue;
            EXPECT_EQ(pairs, 1) << "N" << n;
            if (shown.contains(QStringLiteral("N-") + QString::number(n).prepend(QLatin1Char(' ')) + ",")) ++listed;
        }
        EXPECT_GE(listed, 1) << shown.toStdString();
    }
}

// From the heavy atoms alone, the terminal =NH of an amidine or guanidine takes one lone pair and
// one hydrogen, and every other terminal nitrogen on a carbon two hydrogens: no nitrogen ends with
// two lone pairs beside one atom.
TEST_F(RealMolecules, ATerminalImineNitrogenTakesOneHydrogenAndOneLonePair)
{
    for (const char* stem : {"methylguanidine", "benzamidine", "metformin"}) {
        SCOPED_TRACE(stem);
        ASSERT_TRUE(ElaboratedComplete(stem, false));
        int imines = 0;
        for (int n = 1; n <= qb::NumAtoms; ++n) {
            if (Bare(n) != QLatin1String("N")) continue;
            int h = 0, lp = 0, heavy = 0;
            for (int s = 1; s <= geom::PartnerCount(n); ++s) {
                const QString x = qb::AtomSym(qb::Ligand(n, s));
                (x == QLatin1String("H") ? h : x == QLatin1String("lp") ? lp : heavy)++;
            }
            if (heavy != 1) continue;
            EXPECT_EQ(h + lp, 2) << "N" << n;
            EXPECT_GE(h, 1) << "N" << n;
            if (lp == 1) ++imines;
        }
        EXPECT_GE(imines, 1);
    }
}

// Cis and trans alkenes bend each C=C-C angle towards one reference, 120.5 degrees with the
// constant 0.055 (a trigonal carbon whose third partner is a hydrogen), as the force field is
// written: e = 0.055 d^2 (1 + d^2 / 10000), d = 120.5 - theta. A cis alkene's angles, opened by the
// crowding of its two chain ends, cost more. The angles measured on the fixture's coordinates
// (which the elaboration leaves in place) and the two C=C-C energies of each molecule:
//   Z-2-pentene  C3-C2-C1 127.727539, C2-C3-C4 127.647012: 2.888061 + 2.823738 = 5.711799
//   E-2-pentene  C3-C2-C1 123.969071, C2-C3-C4 123.914279: 0.662691 + 0.641899 = 1.304590
//   Z-3-hexene   C4-C3-C2 127.410085, C3-C4-C5 127.411123: 2.638750 + 2.639547 = 5.278297
//   E-3-hexene   C4-C3-C2 123.909584, C3-C4-C5 123.909584: 0.640133 + 0.640133 = 1.280266
// (e.g. d = -7.227539: 0.055 x 52.237320 x 1.0052237 = 2.888061). A reference of 120 would give
// Z-2-pentene 6.54 and E-2-pentene 1.71; the tetrahedral 109.47 six to eighteen times more.
TEST_F(RealMolecules, AlkeneAnglesBendTowardsOneReference)
{
    const struct {
        const char* stem;
        double energy;
    } cases[] = {{"zpentene", 5.711799}, {"epentene", 1.304590}, {"zhexene", 5.278297}, {"ehexene", 1.280266}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        qb::ClearMem(QStringLiteral("ReNew"));
        Load(Molecule(c.stem));
        Elaborate();
        ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
        EXPECT_TRUE(std::isfinite(Calculated()));
        int angles = 0;
        double sum = 0;
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            if (Bare(a) != QLatin1String("C") || qb::PiStatus(a) != 2) continue;
            int sp2 = 0, sp3 = 0;
            for (int s = 1; s <= geom::PartnerCount(a); ++s) {
                const int L = qb::Ligand(a, s);
                if (Bare(L) != QLatin1String("C")) continue;
                (qb::PiStatus(L) == 2 ? sp2 : sp3) = L;
            }
            if (sp2 == 0 || sp3 == 0) continue;
            double angle = 0, e = 0;
            int want = 1, slot = 0;
            qb::BondAngleCalc(sp2, a, sp3, angle, want, e, slot);
            sum += e;
            ++angles;
        }
        EXPECT_EQ(angles, 2);
        EXPECT_NEAR(sum, c.energy, 2e-6);
    }
}

// The hydroxyl oxygen of a molecule with one: its atom partner, hydrogen and two lone pairs.
struct Hydroxyl {
    int o = 0, atom = 0, h = 0;
    std::array<int, 2> lps{};
};

Hydroxyl FindHydroxyl()
{
    for (int o = 1; o <= qb::NumAtoms; ++o) {
        if (Bare(o) != QLatin1String("O") || geom::PartnerCount(o) != 4) continue;
        Hydroxyl x;
        x.o = o;
        int pairs = 0, atoms = 0;
        for (int s = 1; s <= 4; ++s) {
            const int L = qb::Ligand(o, s);
            const QString sym = qb::AtomSym(L);
            if (sym == QLatin1String("H")) x.h = L;
            else if (sym == QLatin1String("lp") && pairs < 2) x.lps[static_cast<size_t>(pairs++)] = L;
            else x.atom = L, ++atoms;
        }
        if (x.h != 0 && pairs == 2 && atoms == 1) return x;
    }
    return {};
}

// A terminal atom's group free to turn about its one bond: the atom partner, and the hydrogens and
// lone pairs that turn with it.
struct FreeGroup {
    int end = 0, atom = 0;
    std::vector<int> moved, lps;
};

FreeGroup GroupOf(int x)
{
    FreeGroup g;
    g.end = x;
    for (int s = 1; s <= geom::PartnerCount(x); ++s) {
        const int y = qb::Ligand(x, s);
        const QString sym = qb::AtomSym(y);
        if (sym == QLatin1String("lp")) g.lps.push_back(y);
        if (sym == QLatin1String("H") || sym == QLatin1String("lp")) g.moved.push_back(y);
        else g.atom = y;
    }
    return g;
}

FreeGroup GroupOf(const Hydroxyl& x) { return {x.o, x.atom, {x.h, x.lps[0], x.lps[1]}, {x.lps[0], x.lps[1]}}; }

// The least clearance of the group's lone pairs from the other lone pseudo-atoms that the
// lone-pair term lets them meet (on atoms more than two bonds from the group's atom): the distance
// less their contact distance, the two working radii and 2.191 A. Negative when they come closer.
double LoneClearance(const FreeGroup& g)
{
    double least = 1e9;
    for (int j = 1; j <= qb::NumAtoms; ++j) {
        const QString sym = qb::AtomSym(j);
        if ((sym != QLatin1String("lp") && sym != QLatin1String("le")) || BondsApart(g.end, qb::Ligand(j, 1)) < 3) continue;
        for (const int i : g.lps) {
            double d = 0;
            qb::AtomDist(i, j, d);
            least = std::min(least, d - (qb::AtomRad(1, i) + qb::AtomRad(1, j) + 2.191));
        }
    }
    return least;
}

double LoneClearance(const Hydroxyl& x) { return LoneClearance(GroupOf(x)); }

// The best clearance any turn of the group about its bond gives (every degree); the atoms are put
// back.
double BestTurnedClearance(const FreeGroup& g)
{
    std::vector<std::array<double, 3>> from;
    for (const int a : g.moved) from.push_back({qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
    const double o[3] = {qb::AtomX(g.end), qb::AtomY(g.end), qb::AtomZ(g.end)};
    double u[3] = {o[0] - qb::AtomX(g.atom), o[1] - qb::AtomY(g.atom), o[2] - qb::AtomZ(g.atom)};
    const double nu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& c : u) c /= nu;
    double best = -1e9;
    for (int deg = 0; deg < 360; ++deg) {
        const double t = deg * 3.14159265358979323846 / 180.0, ct = std::cos(t), st = std::sin(t);
        for (size_t k = 0; k < g.moved.size(); ++k) {
            const double v[3] = {from[k][0] - o[0], from[k][1] - o[1], from[k][2] - o[2]};
            const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
            const double cr[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            qb::AtomX(g.moved[k]) = o[0] + v[0] * ct + cr[0] * st + u[0] * dot * (1 - ct);
            qb::AtomY(g.moved[k]) = o[1] + v[1] * ct + cr[1] * st + u[1] * dot * (1 - ct);
            qb::AtomZ(g.moved[k]) = o[2] + v[2] * ct + cr[2] * st + u[2] * dot * (1 - ct);
        }
        best = std::max(best, LoneClearance(g));
    }
    for (size_t k = 0; k < g.moved.size(); ++k) {
        qb::AtomX(g.moved[k]) = from[k][0];
        qb::AtomY(g.moved[k]) = from[k][1];
        qb::AtomZ(g.moved[k]) = from[k][2];
    }
    return best;
}

double BestTurnedClearance(const Hydroxyl& x) { return BestTurnedClearance(GroupOf(x)); }

// The least clearance of any two lone pseudo-atoms that the lone-pair term lets meet (on atoms
// more than two bonds apart): their distance less their contact distance. Negative when two come
// closer; the parents of the pair that comes closest are p and q.
double LeastLoneClearance(int& p, int& q)
{
    double least = 1e9;
    for (int i = 1; i <= qb::NumAtoms; ++i) {
        const QString si = qb::AtomSym(i);
        if (si != QLatin1String("lp") && si != QLatin1String("le")) continue;
        for (int j = i + 1; j <= qb::NumAtoms; ++j) {
            const QString sj = qb::AtomSym(j);
            if ((sj != QLatin1String("lp") && sj != QLatin1String("le")) || BondsApart(qb::Ligand(i, 1), qb::Ligand(j, 1)) < 3)
                continue;
            double d = 0;
            qb::AtomDist(i, j, d);
            const double clear = d - (qb::AtomRad(1, i) + qb::AtomRad(1, j) + 2.191);
            if (clear < least) {
                least = clear;
                p = qb::Ligand(i, 1);
                q = qb::Ligand(j, 1);
            }
        }
    }
    return least;
}

// Fluconazole from its heavy atoms: its hydroxyl's hydrogen and lone pairs are free to turn about
// the C-O bond, and they take a turn whose lone pairs come no nearer the ortho fluorine's than the
// best turn allows. (The hydrogen was put away from the fluorine and a lone pair 1.2 A from one of
// the fluorine's, well inside their contact distance of 2.6 A: 313 kcal/mol of lone-pair energy,
// against 47 with the file's own hydrogen, whose lone pairs stand 2.41 A from it.) The file's own
// hydrogen is never turned.
TEST_F(RealMolecules, AHydroxylsLonePairsKeepClearOfOtherLonePairs)
{
    ASSERT_TRUE(ElaboratedComplete("fluconazole", false));
    EXPECT_EQ(Formula(), QStringLiteral("C13 N6 O1 F2 H12 lp12"));
    const Hydroxyl x = FindHydroxyl();
    ASSERT_NE(x.o, 0);
    const double placed = LoneClearance(x), best = BestTurnedClearance(x);
    EXPECT_GT(placed, best - 0.05) << "best " << best;
    EXPECT_GT(placed, -0.25);
    Calculated();
    EXPECT_LT(qb::EnergySt().LonePairE, 60.0);

    // With the file's hydrogen the hydroxyl is as drawn: its H-O-C-C dihedral stays.
    qb::ClearMem(QStringLiteral("ReNew"));
    Load(Molecule("fluconazole"));
    int o = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        if (Bare(a) == QLatin1String("O")) o = a;
    ASSERT_NE(o, 0);
    const int h = qb::AtomSym(qb::Ligand(o, 1)) == QLatin1String("H") ? qb::Ligand(o, 1) : qb::Ligand(o, 2);
    const int c = qb::Ligand(o, 1) == h ? qb::Ligand(o, 2) : qb::Ligand(o, 1);
    int beyond = 0;
    for (int s = 1; s <= geom::PartnerCount(c) && beyond == 0; ++s)
        if (qb::Ligand(c, s) != o) beyond = qb::Ligand(c, s);
    const double before = qb::DihedAngle(h, o, c, beyond);
    const QString sym = qb::AtomSym(h);
    Elaborate();
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    ASSERT_EQ(qb::AtomSym(h), sym);
    EXPECT_NEAR(qb::DihedAngle(h, o, c, beyond), before, 1e-6);
}

// The lone pairs the elaboration places on a hydroxyl or a halogen turn with it about its one bond,
// together where two such groups face each other, so that no two lone pseudo-atoms stand nearer
// than their contact distance; where no turn clears, the group comes as near clear as its own
// best turn. (Fluconazole from its heavy atoms kept a hydroxyl lone pair 2.43 A from one of its
// ortho fluorine's, inside their contact distance of 2.6 A, since no turn of the hydroxyl alone
// clears the fluorine's three; with the file's hydrogen its fluorine's lone pairs stood as near.
// Celecoxib's CF3 fluorine kept a lone pair 0.32 A inside a ring nitrogen's contact distance,
// diclofenac's chlorine one 0.49 A inside its carbonyl oxygen's and ciprofloxacin's fluorine one
// 0.25 A inside a ring nitrogen's lone electron's, where a turn of each comes within 0.05 A.)
TEST_F(RealMolecules, NoTwoPlacedLonePairsWithinTheirContactDistance)
{
    const struct {
        const char* stem;
        bool hydrogens;
        const char* turned;  // the element of the group that stays inside, empty when all clear
    } cases[] = {
        {"fluconazole", false, ""}, {"fluconazole", true, ""}, {"celecoxib", false, ""},
        {"diclofenac", true, "Cl"}, {"ciprofloxacin", false, "F"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(Name(k.stem, k.hydrogens));
        ASSERT_TRUE(ElaboratedComplete(k.stem, k.hydrogens));
        int p = 0, q = 0;
        const double least = LeastLoneClearance(p, q);
        const std::string where = Bare(p).toStdString() + std::to_string(p) + " " + Bare(q).toStdString() + std::to_string(q);
        if (*k.turned == 0) {
            EXPECT_GE(least, 0.0) << where;
            continue;
        }
        const int end = Bare(p) == QLatin1String(k.turned) ? p : q;
        ASSERT_EQ(Bare(end), QLatin1String(k.turned)) << where;
        const FreeGroup g = GroupOf(end);
        ASSERT_EQ(g.lps.size(), 3U);
        EXPECT_GT(LoneClearance(g), BestTurnedClearance(g) - 0.05) << where;
    }
}

// Carbamazepine as the toolkit tidied it: its urea NH2 is pyramidal (angles adding up to about 343
// degrees). That nitrogen is trigonal here, and each trigonal atom of three partners pays
// EngScale x (360 - S)^2 for its angle sum S, counted once in the molecule total: some 7000 kcal/mol
// before a minimisation, which flattens it.
TEST_F(RealMolecules, APyramidalUreaNitrogenPaysItsFullOutOfPlaneStrain)
{
    Load(Molecule("carbamazepine"));
    Elaborate();
    ASSERT_EQ(qb::Elaborated(1), qb::YeaStr);
    Calculated();
    double expected = 0, most = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        if (qb::PiStatus(a) != 2 || geom::PartnerCount(a) != 3) continue;
        const double s = qb::BondAngle(qb::Ligand(a, 1), a, qb::Ligand(a, 2)) +
                         qb::BondAngle(qb::Ligand(a, 1), a, qb::Ligand(a, 3)) +
                         qb::BondAngle(qb::Ligand(a, 2), a, qb::Ligand(a, 3));
        const double term = qb::EngScale * (360 - s) * (360 - s);
        expected += term;
        most = std::max(most, term);
    }
    EXPECT_NEAR(qb::EnergySt().OopStrainE, expected, 1e-6 * expected);
    EXPECT_GT(most, 5000.0) << "the NH2 nitrogen";
}

} // namespace
