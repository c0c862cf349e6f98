// Heteroatom chemistry as a chemist meets it: a molecule drawn (or read from another toolkit's file)
// with or without its hydrogens is loaded through the Structure menu, completed through
// Construction > Elaborate in the default mode, and read back as a formula and, for each nitrogen,
// its pi status and what it carries. Amide and imide nitrogens are trigonal and keep their
// hydrogen, an azole's second nitrogen carries a lone pair, an amine's nitrogen is tetrahedral
// with its lone pair; no nitrogen of these molecules is a planar sp3 centre with lone electrons.
// Energy > Calculate then finds caffeine's angles near their references.
#include "loading/ElaborateWorld.h"
#include "loading/FileAtoms.h"
#include "loading/LoadingWorld.h"
#include "loading/QueryWorld.h"

#include "analysis/Charges.h"
#include "analysis/DataAlerts.h"
#include "analysis/Formula.h"
#include "analysis/PiStatus.h"
#include "app/ErrorReport.h"
#include "app/QbForm1.h"
#include "dialogue/DialogueState.h"
#include "energy/Energy.h"
#include "model/Globals.h"
#include "platform/ScriptedAnswers.h"

#include <QAction>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <string>

using namespace loadtest;

namespace {

// The atoms of a fixture of another toolkit, with or without its hydrogens.
std::vector<AtomLine> FromFixture(const char* kind, const char* file, bool hydrogens)
{
    return FixtureAtoms("outside", kind, file, hydrogens);
}

std::vector<AtomLine> WithoutHydrogens(std::vector<AtomLine> atoms)
{
    atoms.erase(std::remove_if(atoms.begin(), atoms.end(), [](const AtomLine& a) { return std::string(a.sym) == "H"; }),
                atoms.end());
    return atoms;
}

// N-methylacetamide's heavy atoms with the amide C-N bond drawn at `cn` Angstrom.
std::vector<AtomLine> MethylacetamideSkeleton(double cn)
{
    return FromInternal({{"C"}, {"C", 1, 1.51}, {"O", 2, 1.23, 1, 121}, {"N", 2, cn, 1, 115, 3, 180}, {"C", 4, 1.45, 2, 121, 1, 180}});
}

// Imidazole's ring atoms, flat, with its measured bond lengths; with a methyl on the first nitrogen
// when asked.
std::vector<AtomLine> ImidazoleRing(bool methyl = false)
{
    std::vector<bondtest::Z> z = {{"N"}, {"C", 1, 1.349}, {"N", 2, 1.314, 1, 111.3}, {"C", 3, 1.378, 2, 104.9, 1, 0},
                                  {"C", 4, 1.358, 3, 110.7, 2, 0}};
    if (methyl) z.push_back({"C", 1, 1.46, 2, 126, 3, 180});
    return FromInternal(z);
}

std::vector<AtomLine> DimethylamineSkeleton() { return FromInternal({{"C"}, {"N", 1, 1.46}, {"C", 2, 1.46, 1, 112.0}}); }

// One nitrogen as the chemist reads it: its pi status, "+" when it is shown as a planar sp3
// centre, then its partners' symbols in alphabetical order ("2:CClp").
QString NitrogenReading(int n)
{
    QString text = QString::number(qb::PiStatus(n));
    if (qb::PiSymbol(n) == 1) text += QLatin1Char('+');
    QStringList partners;
    for (int s = 1; s <= qb::MaxLig && qb::Ligand(n, s) != 0; ++s) {
        QString sym = qb::AtomSym(qb::Ligand(n, s));
        partners << qb::StripPiMark(sym);
    }
    partners.sort();
    return text + QLatin1Char(':') + partners.join(QString());
}

QStringList Nitrogens()
{
    QStringList out;
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        QString sym = qb::AtomSym(a);
        if (qb::StripPiMark(sym) == QLatin1String("N")) out << NitrogenReading(a);
    }
    out.sort();
    return out;
}

class ElaboratedChemistry : public ElaborateWorld {
protected:
    // Energy > Calculate on an elaborated molecule; the angle strain it reports.
    static double CalculatedAngleStrain()
    {
        EXPECT_EQ(qb::Elaborated(1), qb::YeaStr);
        Calculated();
        return qb::EnergySt().AngleStrainE;
    }
};

struct ChemistCase {
    const char* name;
    std::function<std::vector<AtomLine>()> atoms;
    const char* formula;    // after elaboration
    QStringList nitrogens;  // each nitrogen's reading after elaboration, sorted
};

const std::vector<ChemistCase>& ChemistCases()
{
    static const std::vector<ChemistCase> cases = {
        // Two imide nitrogens (one between both carbonyls), the methylated ring nitrogen and the
        // imine nitrogen of the five-membered ring, whose ring already has its donor.
        {"caffeine heavy atoms", [] { return FromFixture("xyz", "caffeine.xyz", false); }, "C8 N4 O2 H10 lp5",
         {"2:CCC", "2:CCC", "2:CCC", "2:CClp"}},
        {"caffeine with its hydrogens", [] { return FromFixture("xyz", "caffeine.xyz", true); }, "C8 N4 O2 H10 lp5",
         {"2:CCC", "2:CCC", "2:CCC", "2:CClp"}},
        // The peptide nitrogen (C-N 1.38 A, a little pyramidal in the file) keeps its hydrogen;
        // the amino nitrogen is tetrahedral.
        {"glyala heavy atoms", [] { return FromFixture("mol2", "glyala.mol2", false); }, "C5 N2 O3 H10 lp7",
         {"1:CHHlp", "2:CCH"}},
        {"glyala with its hydrogens", [] { return FromFixture("mol2", "glyala.mol2", true); }, "C5 N2 O3 H10 lp7",
         {"1:CHHlp", "2:CCH"}},
        // The amide C-N bond on either side of the double-bond window's long end.
        {"N-methylacetamide, C-N 1.34", [] { return MethylacetamideSkeleton(1.34); }, "C3 N1 O1 H7 lp2", {"2:CCH"}},
        {"N-methylacetamide, C-N 1.39", [] { return MethylacetamideSkeleton(1.39); }, "C3 N1 O1 H7 lp2", {"2:CCH"}},
        // A primary amide's and urea's NH2: a hydrogen first, not a lone pair.
        {"acetamide skeleton", [] { return FromInternal({{"C"}, {"C", 1, 1.51}, {"O", 2, 1.23, 1, 121}, {"N", 2, 1.34, 1, 115, 3, 180}}); },
         "C2 N1 O1 H5 lp2", {"2:CHH"}},
        {"urea skeleton", [] { return FromInternal({{"C"}, {"O", 1, 1.25}, {"N", 1, 1.37, 2, 121}, {"N", 1, 1.37, 2, 121, 3, 180}}); },
         "C1 N2 O1 H4 lp2", {"2:CHH", "2:CHH"}},
        // One C-N shorter than the other: the carbon's double bond is still the carbonyl's, and the
        // shorter side is an NH2 as well (it was read as C=NH with a lone pair, 3 H, and called
        // complete).
        {"urea skeleton, C-N 1.32 and 1.36", [] { return FromInternal({{"C"}, {"O", 1, 1.26}, {"N", 1, 1.32, 2, 120}, {"N", 1, 1.36, 2, 120, 3, 180}}); },
         "C1 N2 O1 H4 lp2", {"2:CHH", "2:CHH"}},
        // One ring nitrogen takes the hydrogen, the other then carries the lone pair; a methyl on
        // the first leaves the second its lone pair as well.
        {"imidazole ring", [] { return ImidazoleRing(); }, "C3 N2 H4 lp1", {"2:CCH", "2:CClp"}},
        {"N-methylimidazole skeleton", [] { return ImidazoleRing(true); },
         "C4 N2 H6 lp1", {"2:CCC", "2:CClp"}},
        // The ring's oxygen or sulfur is its donor: the nitrogen carries a lone pair.
        {"oxazole ring", [] { return FromInternal({{"O"}, {"C", 1, 1.36}, {"N", 2, 1.29, 1, 115}, {"C", 3, 1.39, 2, 104, 1, 0}, {"C", 4, 1.35, 3, 109, 2, 0}}); },
         "C3 N1 O1 H3 lp3", {"2:CClp"}},
        {"thiazole ring", [] { return FromInternal({{"S"}, {"C", 1, 1.72}, {"N", 2, 1.30, 1, 115}, {"C", 3, 1.37, 2, 110, 1, 0}, {"C", 4, 1.37, 3, 116, 2, 0}}); },
         "C3 S1 N1 H3 lp3", {"2:CClp"}},
        {"pyridine ring", [] { return WithoutHydrogens(Pyridine()); }, "C5 N1 H5 lp1", {"2:CClp"}},
        {"dimethylamine skeleton", DimethylamineSkeleton, "C2 N1 H7 lp1", {"1:CCHlp"}},
    };
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<size_t>& info)
{
    std::string n = ChemistCases()[info.param].name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

class ElaboratedChemistryTable : public ElaboratedChemistry, public ::testing::WithParamInterface<size_t> {};

TEST_P(ElaboratedChemistryTable, FormulaAndNitrogensAfterElaboration)
{
    const ChemistCase& k = ChemistCases()[GetParam()];
    SCOPED_TRACE(k.name);
    Load(k.atoms());
    // The load's analysis moves nothing: no bond of these molecules is taken for a bad one.
    EXPECT_EQ(qb::DataAlert, QString());
    const QStringList report = Elaborate();
    EXPECT_TRUE(report.isEmpty()) << report.join("\n").toStdString();
    EXPECT_EQ(Formula(), QString::fromLatin1(k.formula));
    EXPECT_EQ(Nitrogens(), k.nitrogens);
    EXPECT_EQ(qb::Elaborated(1), qb::YeaStr);
    EXPECT_FALSE(qb::AlertMsg.contains(QLatin1String("valence incomplete"))) << qb::AlertMsg.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Molecules, ElaboratedChemistryTable, ::testing::Range<size_t>(0, ChemistCases().size()), CaseName);

// Every bond angle's bending energy stays below `limit`.
void ExpectEachAngleBelow(double limit)
{
    for (int c = 1; c <= qb::NumAtoms; ++c) {
        for (int s1 = 1; s1 <= qb::MaxLig && qb::Ligand(c, s1) != 0; ++s1) {
            for (int s2 = s1 + 1; s2 <= qb::MaxLig && qb::Ligand(c, s2) != 0; ++s2) {
                const int a1 = qb::Ligand(c, s1), a2 = qb::Ligand(c, s2);
                double angle = 0, e = 0;
                int wantE = 1, slotMode = 0;
                qb::BondAngleCalc(a1, c, a2, angle, wantE, e, slotMode);
                EXPECT_LT(e, limit) << qb::AtomSym(a1).toStdString() << a1 << "-" << qb::AtomSym(c).toStdString() << c << "-"
                                   << qb::AtomSym(a2).toStdString() << a2 << " at " << angle;
            }
        }
    }
}

// Energy > Calculate on the elaborated caffeine: every bond angle near a reference its centre can
// take, so the angle strain is that of a molecule drawn by a toolkit, not of one bent apart.
TEST_F(ElaboratedChemistry, CaffeineAnglesAreNearTheirReferences)
{
    Load(FromFixture("xyz", "caffeine.xyz", false));
    Elaborate();
    const double angles = CalculatedAngleStrain();
    EXPECT_GT(angles, 0.0);
    EXPECT_LT(angles, 250.0);
    EXPECT_LT(qb::MolEnergy(1, 1), 500.0);
    ExpectEachAngleBelow(40.0);
}

// A planar sp3 centre as elaboration builds it: its partners flat at trigonal angles, its two lone
// electrons across that plane. Its angles are where they belong, so they cost next to nothing
// (they cost thousands of kcal/mol when every angle but a lone pair's was held to 120 degrees).
TEST_F(ElaboratedChemistry, APlanarCentresLoneElectronsCostNoStrainWhereElaborationPutsThem)
{
    struct {
        const char* name;
        std::vector<AtomLine> atoms;
    } cases[] = {
        {"flattened ammonia", [] {
             std::vector<AtomLine> out = {{0, 0, 0, "N"}};
             for (int k = 0; k < 3; ++k) out.push_back({1.01 * std::cos(2.0943951 * k), 1.01 * std::sin(2.0943951 * k), 0, "H"});
             return out;
         }()},
        {"dimethyl ether opened to 125 degrees", FromInternal({{"C"}, {"O", 1, 1.41}, {"C", 2, 1.41, 1, 125.0},
                                                               {"H", 1, 1.09, 2, 109.5, 3, 180}, {"H", 1, 1.09, 2, 109.5, 3, 60},
                                                               {"H", 1, 1.09, 2, 109.5, 3, -60}, {"H", 3, 1.09, 2, 109.5, 1, 180},
                                                               {"H", 3, 1.09, 2, 109.5, 1, 60}, {"H", 3, 1.09, 2, 109.5, 1, -60}})},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        qb::ClearMem(QStringLiteral("ReNew"));
        Load(k.atoms);
        Elaborate();
        ASSERT_TRUE(Formula().contains(QLatin1String("le2"))) << Formula().toStdString();
        // The ether's own C-O-C angle, drawn at 125 degrees, is the one angle away from its
        // reference.
        EXPECT_LT(CalculatedAngleStrain(), 40.0);
        ExpectEachAngleBelow(20.0);
    }
}

// Glyala as the toolkit wrote it, with all its hydrogens: its peptide nitrogen lies a little out of
// the plane of its partners (angles adding up to 352 degrees). It is read as the trigonal amide
// nitrogen it is, so the molecule is complete and can be minimised, which flattens it.
TEST_F(ElaboratedChemistry, GlyalaFromItsFileIsCompletedAndMinimised)
{
    Load(FromFixture("mol2", "glyala.mol2", true));
    Elaborate();
    ASSERT_EQ(Formula(), QStringLiteral("C5 N2 O3 H10 lp7"));
    CalculatedAngleStrain();
    const double start = qb::MolEnergy(1, 1);
    EXPECT_GT(qb::EnergySt().OopStrainE, 100.0);
    Do([] {});  // keeps the key from the pacing waits before the energy
    Key(13);    // the energy before the run
    Choose(1);  // "Special"
    qb::Form1()->MenuItem(QStringLiteral("mnuEngyMol"))->trigger();
    Settle();
    plat::ClearScriptedActions();
    const QString result = qb::EnergySt().MinResult;
    EXPECT_TRUE(result == QLatin1String("Successful") || result == QLatin1String("Searching")) << result.toStdString();
    CalculatedAngleStrain();
    EXPECT_LT(qb::MolEnergy(1, 1), start - 1000.0);
    EXPECT_LT(qb::EnergySt().OopStrainE, 1.0);
    EXPECT_EQ(Formula(), QStringLiteral("C5 N2 O3 H10 lp7"));
}

// Pyridine as another toolkit wrote it, with its hydrogens but without the nitrogen's lone pair, is
// taken as complete. Its nitrogen then has two partners: no plane is defined by them, so neither
// the nitrogen nor its carbons pay out-of-plane strain for the pair that is not there.
TEST_F(ElaboratedChemistry, ATrigonalAtomWithoutItsLonePairCostsNoOutOfPlaneStrain)
{
    Load(FromFixture("mol2", "pyridine.mol2", true));
    ASSERT_EQ(Formula(), QStringLiteral("C5 N1 H5"));
    CalculatedAngleStrain();
    EXPECT_LT(qb::EnergySt().OopStrainE, 5.0);
    EXPECT_LT(qb::MolEnergy(1, 1), 100.0);
}

} // namespace
