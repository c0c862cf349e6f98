// The whole-molecule queries on structures loaded with the installed atom data: formula, weight
// and composition, missing bonds, volume, and the coordinate listing.
#include "loading/QueryWorld.h"

#include "analysis/Formula.h"
#include "app/ErrorReport.h"
#include "app/QbForm1.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/NumberHelpers.h"
#include "model/Globals.h"
#include "ui/QueryReports.h"

#include <QAction>
#include <QRegularExpression>

#include <cmath>
#include <memory>

using namespace loadtest;

namespace {

using QueryReportsTest = QueryWorld;

std::vector<AtomLine> WaterWithLonePairs()
{
    return FromInternal({{"O"},
                         {"H", 1, 0.958},
                         {"H", 1, 0.958, 2, 104.5},
                         {"lp", 1, 0.95, 2, 109.5, 3, 120},
                         {"lp", 1, 0.95, 2, 109.5, 3, -120}});
}

// Ethanol with the oxygen's two lone pairs, as the analysis tests draw it.
std::vector<AtomLine> EthanolWithLonePairs() { return FromInternal(antest::Ethanol(true)); }

// Cyclopropane as a converter writes it: an equilateral ring of 1.51 A, two hydrogens per carbon.
std::vector<AtomLine> Cyclopropane()
{
    const double r = 1.51 / std::sqrt(3.0), pi = 3.14159265358979;
    std::vector<AtomLine> out;
    for (int k = 0; k < 3; ++k) out.push_back({r * std::cos(2 * pi * k / 3), r * std::sin(2 * pi * k / 3), 0, "C"});
    for (int k = 0; k < 3; ++k)
        for (const double z : {0.91, -0.91})
            out.push_back({(r + 0.58) * std::cos(2 * pi * k / 3), (r + 0.58) * std::sin(2 * pi * k / 3), z, "H"});
    return out;
}

// Two methanes whose carbons lie 1.85 A apart, hydrogens turned away from each other.
std::vector<AtomLine> MethanePair()
{
    std::vector<AtomLine> out{{0, 0, 0, "C"}, {1.85, 0, 0, "C"}};
    for (const double side : {-1.0, 1.0}) {
        const double cx = side < 0 ? 0 : 1.85;
        out.push_back({cx + side * 1.09, 0, 0, "H"});
        for (int k = 0; k < 3; ++k) {
            const double t = 2 * 3.14159265358979 * k / 3;
            out.push_back({cx - side * 0.363, 1.028 * std::cos(t), 1.028 * std::sin(t), "H"});
        }
    }
    return out;
}

// Formula and weight report of small molecules: the formula in type order with the system's
// spacing, marks stripped from the symbols, and the weights of the installed atom data.
struct FormulaCase {
    const char* name;
    std::vector<AtomLine> (*atoms)();
    const char* formula;
    double weight;  // as a chemist's table gives it
    bool marked;    // the carbons carry a mark in their symbols
};
class FormulaTest : public QueryReportsTest, public ::testing::WithParamInterface<FormulaCase> {};
TEST_P(FormulaTest, FormulaWeightAndComposition)
{
    {
        const FormulaCase& c = GetParam();
        Load(QString::fromLatin1(c.name), c.atoms());
        ASSERT_EQ(qb::NumMols, 1);
        EXPECT_EQ(qb::FormulaOf(1, qb::NumAtoms), QString::fromLatin1(c.formula));
        const std::vector<int> carbons = AtomsOf(QStringLiteral("C"));
        if (!carbons.empty()) {
            EXPECT_EQ(qb::AtomSym(carbons[0]) != QStringLiteral("C"), c.marked);
        }
        const QStringList seen = Run("mnuQuerMWC", {QString()});
        ASSERT_EQ(seen.size(), 1);
        const QString prefix = QStringLiteral("Molecular Formula is - ") + QString::fromLatin1(c.formula) +
                               QStringLiteral("    Molecular Weight is -");
        ASSERT_TRUE(seen[0].startsWith(prefix)) << seen[0].toStdString();
        const double mw = seen[0].mid(prefix.size()).section(QLatin1Char('|'), 0, 0).trimmed().toDouble();
        EXPECT_NEAR(mw, c.weight, 0.02);
        // The composition: every element but the lone pairs, adding up to 100 percent.
        const QString comp = seen[0].section(QStringLiteral(" | "), 1);
        ASSERT_TRUE(comp.startsWith(QStringLiteral("Percentage Atomic Composition - "))) << comp.toStdString();
        double total = 0;
        auto it = QRegularExpression(QStringLiteral("(\\S+) - +([0-9.]+)")).globalMatch(comp.mid(32));
        while (it.hasNext()) total += it.next().captured(2).toDouble();
        EXPECT_NEAR(total, 100, 0.02) << comp.toStdString();
        EXPECT_FALSE(comp.contains(QStringLiteral("lp")));
        EXPECT_EQ(qb::CmdDepth, 0);
    }
}
const FormulaCase kFormulaCases[] = {
    {"water", WaterWithLonePairs, "O1 H2 lp2 ", 18.015, false},
    {"benzene", Benzene, "C6 H6 ", 78.11, false},
    {"methane", Methane, "C1 H4 ", 16.04, false},
    {"ethanol", EthanolWithLonePairs, "C2 O1 H6 lp2 ", 46.07, false},
    // The three-ring mark of the carbons stays out of the formula and the weights.
    {"cyclopropane", Cyclopropane, "C3 H6 ", 42.08, true},
};
INSTANTIATE_TEST_SUITE_P(Molecules, FormulaTest, ::testing::ValuesIn(kFormulaCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryReportsTest, WaterWithLonePairsGivesTheWrittenReport)
{
    Load("water", WaterWithLonePairs());
    EXPECT_EQ(Run("mnuQuerMWC", {QString()}),
              QStringList{QStringLiteral("Molecular Formula is - O1 H2 lp2     Molecular Weight is -  18.015 | "
                                         "Percentage Atomic Composition - O -  88.81  H -  11.19  ")});
    EXPECT_EQ(Run("mnuQuerMF", {QString()}),
              QStringList{QStringLiteral("Molecule  A -> WATER.SXS - O1 H2 lp2 ") + qb::MidDotStr + QStringLiteral(" |  5 Atoms and Lone Electron/pairs in 1 logical structure.")});
}

// A structure that is not fully elaborated gets no weight report, only the status line's word.
TEST_F(QueryReportsTest, WeightNeedsAnElaboratedStructure)
{
    Load("water", Water());
    ASSERT_EQ(qb::Elaborated(1), qb::NayStr);
    EXPECT_TRUE(Run("mnuQuerMWC").isEmpty());
    EXPECT_EQ(Label1(), qb::MsgMustElaborate);
    EXPECT_EQ(qb::CmdDepth, 0);
}

// Two carbons 1.85 A apart, unbonded: the pair is offered (and logged), hydrogen pairs are not.
TEST_F(QueryReportsTest, MissingBondIsOfferedAndLogged)
{
    Load("pair", MethanePair());
    ASSERT_EQ(AtomsOf(QStringLiteral("C")), (std::vector<int>{1, 2}));
    const double lo = std::pow(qb::BondStepBase, -5) * (qb::AtomRad(1, 1) + qb::AtomRad(1, 2));
    const QString line1 = QStringLiteral("C-1 <--> C-2             ") + QStringLiteral(" Current distance:  1.85 Angstroms Bonding would begin at:") +
                          qb::NumToStr(qb::RoundedTo(lo, 4)) + QStringLiteral(" Angstroms");
    EXPECT_EQ(Run("mnuQuerMisBnd", {QStringLiteral("#1")}),
              QStringList{line1 + QStringLiteral(" | Move the molecule into a better orientation?")});
    const QStringList log = ReadLines(qb::LogBase + QStringLiteral("-DAT.log"));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), QLatin1Char('"') + line1 + QLatin1Char('"'));
    EXPECT_EQ(qb::QueryAutoLog, qb::Nay);
    EXPECT_EQ(qb::CmdDepth, 0);
}

// A structure whose every near pair is bonded: the query says that it found none.
TEST_F(QueryReportsTest, MissingBondsSaysWhenThereAreNone)
{
    struct Case {
        const char* name;
        std::vector<AtomLine> atoms;
    };
    const Case cases[] = {{"benzene", Benzene()}, {"water", WaterWithLonePairs()}, {"cyclopropane", Cyclopropane()}};
    for (const Case& c : cases) {
        qb::ClearMem(qb::SaveMode);
        Settle();
        Load(QString::fromLatin1(c.name), c.atoms);
        ASSERT_EQ(qb::NumMols, 1) << c.name;
        EXPECT_EQ(Run("mnuQuerMisBnd", {QString()}), QStringList{QStringLiteral("No missing bonds. | ")}) << c.name;
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << c.name;
        EXPECT_EQ(qb::CmdDepth, 0) << c.name;
    }
}

// The volume report leaves its note in the I/O BOX; the missing-bond questions that follow show
// their own lines only, whether a pair is offered or none is found.
TEST_F(QueryReportsTest, MissingBondsShowNoNoteOfTheVolumeReport)
{
    struct Case {
        const char* name;
        std::vector<AtomLine> atoms;
        const char* answer;
    };
    const Case cases[] = {{"pair", MethanePair(), "#1"}, {"benzene", Benzene(), ""}};
    for (const Case& c : cases) {
        qb::ClearMem(qb::SaveMode);
        Settle();
        Load(QString::fromLatin1(c.name), c.atoms);
        Run("mnuQuerMVol");
        ASSERT_TRUE(Text2().contains(QStringLiteral("smallest regular objects"))) << c.name;
        QString box;
        Do([&] { box = Text2(); });
        EXPECT_EQ(Run("mnuQuerMisBnd", {QString::fromLatin1(c.answer)}).size(), 1) << c.name;
        EXPECT_FALSE(box.contains(QStringLiteral("smallest regular objects"))) << c.name << ": " << box.toStdString();
        EXPECT_EQ(qb::CmdDepth, 0) << c.name;
    }
}

// Missing bonds with nothing loaded shows nothing and leaves the counters at 0.
TEST_F(QueryReportsTest, MissingBondsWithNothingLoaded)
{
    qb::NumMols = 2;
    EXPECT_TRUE(Run("mnuQuerMisBnd").isEmpty());
    EXPECT_EQ(qb::NumMols, 0);
    EXPECT_EQ(qb::CmdDepth, 0);
}

// Carbon dioxide along X, energies in kJ/mol: the report is in nanometres, the cube's side at
// least the molecule's length, and the molecule is back where it was.
TEST_F(QueryReportsTest, VolumeInNanometres)
{
    Load("co2", {{-1.16, 0, 0, "O"}, {0, 0, 0, "C"}, {1.16, 0, 0, "O"}});
    std::vector<double> before;
    for (int a = 1; a <= qb::NumAtoms; ++a) before.insert(before.end(), {qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
    qb::EngUnitFactor = 4.184;
    Run("mnuQuerMVol");
    const QString l1 = Label1(), l2 = Label2();
    ASSERT_TRUE(l1.startsWith(QStringLiteral("Aprox. Spherical Volume -"))) << l1.toStdString();
    EXPECT_TRUE(l1.contains(QStringLiteral(" cubic nanometers, of radius -")));
    EXPECT_TRUE(l1.endsWith(QStringLiteral(" nm")));
    ASSERT_TRUE(l2.startsWith(QStringLiteral("Approx. Cubical Volume -"))) << l2.toStdString();
    const double cube = l2.section(QLatin1Char('-'), 1).section(QStringLiteral(" cubic"), 0, 0).trimmed().toDouble();
    const double side = l2.section(QStringLiteral("of side -"), 1).section(QStringLiteral(" nm"), 0, 0).trimmed().toDouble();
    const double radius = l1.section(QStringLiteral("of radius -"), 1).section(QStringLiteral(" nm"), 0, 0).trimmed().toDouble();
    EXPECT_GE(side, 0.232) << "the molecule's length in nm";
    EXPECT_NEAR(radius, side / 2, 0.001);
    EXPECT_NEAR(cube, side * side * side, 0.001);
    size_t p = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        for (const double v : {qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)}) EXPECT_EQ(v, before[p++]);
    EXPECT_EQ(qb::CmdDepth, 0);
}

// The coordinate listing: header, one line per atom and per bond at their columns.
TEST_F(QueryReportsTest, CoordinateListingColumns)
{
    Load("water", WaterWithLonePairs());
    const QStringList seen = Run("mnuUtilHc", {QString()});
    const QString path = qb::LogBase + QStringLiteral("-CRD.log");
    ASSERT_EQ(seen, QStringList{QStringLiteral("The coordinate data are now stored in ") + path + QStringLiteral(" | ")});
    const QStringList lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 4 + 5 + 3 + 4);
    EXPECT_EQ(lines[0], QString());
    EXPECT_EQ(lines[1], QStringLiteral("\"NAME OF COMPOUND - Coordinate Data") + qb::MolFile(1) + QLatin1Char('"'));
    EXPECT_EQ(lines[2].indexOf(QStringLiteral("\"ATOM\"")), 0);
    for (const auto& [text, column] : {std::pair{"\"X\"", 17}, {"\"Y\"", 37}, {"\"Z\"", 57}, {"\"ATOM TYPE\"", 70}})
        EXPECT_EQ(lines[2].indexOf(QString::fromLatin1(text)), column - 1) << text;
    const QString o = lines[4];
    EXPECT_EQ(o.indexOf(QLatin1Char('1')), 1);
    EXPECT_EQ(o.mid(74), QStringLiteral("\"O\""));
    EXPECT_EQ(lines[9], QString());
    EXPECT_EQ(lines[10], QStringLiteral("\"BOND LENGTHS (in Angstroms)\""));
    EXPECT_EQ(lines[11].indexOf(QStringLiteral("\"Bond Length\"")), 19);
    for (int k = 12; k < 16; ++k) {
        EXPECT_TRUE(lines[k].startsWith(QStringLiteral("\"O-1 - "))) << lines[k].toStdString();
        EXPECT_EQ(lines[k].mid(34), QStringLiteral("1")) << lines[k].toStdString();
    }
}

} // namespace

namespace {

// "An Atom's Coordinates/Location" keeps asking until "Exit"; each typed atom number is located
// in the I/O BOX meanwhile.
TEST_F(QueryReportsTest, LocationKeepsAskingUntilExit)
{
    Load("benzene", Benzene());
    auto located = std::make_shared<QStringList>();
    for (const char* atom : {"3", "8"}) {
        Answer(QString::fromLatin1(atom));
        Do([located] { *located << Text2() + QStringLiteral(" | ") + Label1(); });
    }
    Choose(2);  // Exit
    Run("mnuQuerFnd");
    ASSERT_EQ(located->size(), 2);
    for (const auto& [k, atom] : {std::pair{0, 3}, {1, 8}}) {
        EXPECT_TRUE((*located)[k].contains(QStringLiteral(" at"))) << (*located)[k].toStdString();
        EXPECT_TRUE((*located)[k].endsWith(QStringLiteral(" | Select the Atom or Site"))) << "still asking";
        EXPECT_TRUE((*located)[k].contains(QString::number(atom))) << (*located)[k].toStdString();
    }
    EXPECT_EQ(qb::CmdDepth, 0);
}

// "File/Structure Name" shows the loaded file's name.
TEST_F(QueryReportsTest, FileNameOfTheLoadedStructure)
{
    Load("benzene", Benzene());
    EXPECT_EQ(Run("mnuQuerFilnam", {QString()}), QStringList{qb::MolFile(1) + QStringLiteral(" | ")});
}

} // namespace

namespace {

// A listing that cannot be written says so; it never claims the data are stored.
TEST_F(QueryReportsTest, CoordinateListingThatCannotBeWrittenIsTold)
{
    Load("water", WaterWithLonePairs());
    qb::LogBase = QStringLiteral("C:\\no such folder\\water");
    const QStringList seen = Run("mnuUtilHc", {QString()});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("The coordinate data could not be stored in C:\\no such folder\\water-CRD.log | ")))
        << seen[0].toStdString();
    EXPECT_FALSE(Exists(QStringLiteral("C:\\no such folder\\water-CRD.log")));
    EXPECT_EQ(qb::CmdDepth, 0);
}

} // namespace
