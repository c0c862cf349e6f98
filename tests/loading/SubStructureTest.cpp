// The sub-structure search of the Query menu on small structures loaded with the installed atom
// data: every instance found once from each end, the measured values in the analysis log of an
// AutoSearch, and a symbol the atom data do not know asked for again.
#include "loading/QueryWorld.h"

#include "analysis/Measure.h"
#include "app/ErrorReport.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "model/Globals.h"
#include "platform/ScriptedAnswers.h"
#include "ui/MovementPanel.h"

#include <memory>

using namespace loadtest;
using bondtest::Z;

namespace {

std::vector<AtomLine> Butanol()
{
    std::vector<Z> z = {{"C"}, {"C", 1, 1.53}, {"C", 2, 1.53, 1, 112}, {"C", 3, 1.53, 2, 112, 1, 180},
                        {"O", 4, 1.43, 3, 109, 2, 180}, {"H", 5, 0.96, 4, 108, 3, 180}};
    for (const double phi : {60.0, 180.0, -60.0}) z.push_back({"H", 1, 1.09, 2, 109.5, 3, phi});
    for (int k = 2; k <= 4; ++k) {
        z.push_back({"H", k, 1.09, k - 1, 109.5, k + 1, 121});
        z.push_back({"H", k, 1.09, k - 1, 109.5, k + 1, -121});
    }
    z.push_back({"lp", 5, 0.88, 4, 109.5, 6, 120});
    z.push_back({"lp", 5, 0.88, 4, 109.5, 6, -120});
    return FromInternal(z);
}

class SubStructureTest : public QueryWorld {
protected:
    // The query's atoms, each a symbol and a pi status, ended by an empty answer when shorter
    // than four.
    static void Query(const std::vector<std::pair<QString, QString>>& atoms)
    {
        for (const auto& [sym, pi] : atoms) {
            Answer(sym);
            Answer(pi);
        }
        if (atoms.size() < 4) Answer(QString());
    }
    static QStringList LogLines() { return ReadLines(qb::LogBase + QStringLiteral("-DAT.log")); }
    static QString Sym(int a) { return qb::AtomSym(a); }
};

// Ethane searched for C-C: the bond is found once from each end, first atom in number order, each
// instance measured and offered; the search ends after the last with the query cleared.
TEST_F(SubStructureTest, EachBondFromBothEnds)
{
    Load(QStringLiteral("ethane"), FromInternal(antest::Ethane(1.53)));
    auto seen = std::make_shared<std::vector<std::pair<int, int>>>();
    Query({{"C", "1"}, {"C", "1"}});
    Choose(2);  // no AutoSearch
    for (int k = 0; k < 2; ++k) {
        OK();  // the bond report
        Do([seen] { seen->emplace_back(qb::SubStrMatch(1), qb::SubStrMatch(2)); });
        Choose(1);  // Seek
    }
    Run("mnuQuerFs");
    EXPECT_EQ(*seen, (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}}));
    EXPECT_EQ(qb::SubStrMatch(1), 0) << "the query is cleared";
    EXPECT_TRUE(qb::SubStrMode.isEmpty());
    EXPECT_EQ(qb::CmdDepth, 0);
}

// "View" rests the search at an instance while the movement panel is open; leaving the panel asks
// the question again, and each answer there does what it does after a report: "Seek" reports the
// next instance, "Exit" (or the end of the structure) clears the query and its highlight.
TEST_F(SubStructureTest, LeavingThePanelOfAViewAsksAgain)
{
    struct Case {
        const char* name;
        // After the panel's EXIT: the answer label chosen (1 Seek, 3 Exit) and whether a Seek
        // finds another instance (whose bond report is then confirmed).
        std::vector<std::pair<int, bool>> choices;
        std::vector<std::pair<int, int>> seen;
    };
    const Case cases[] = {
        {"exit", {{3, false}}, {{1, 2}}},
        {"seek then exit", {{1, true}, {3, false}}, {{1, 2}, {2, 1}}},
        {"seek to the end", {{1, true}, {1, false}}, {{1, 2}, {2, 1}}},
    };
    for (const Case& c : cases) {
        Load(QStringLiteral("ethane"), FromInternal(antest::Ethane(1.53)));
        Settle();
        if (qb::QbForm5* open = qb::Form5()) open->ExitClick();
        Settle();
        auto seen = std::make_shared<std::vector<std::pair<int, int>>>();
        Query({{"C", "1"}, {"C", "1"}});
        Choose(2);  // no AutoSearch
        OK();       // the bond report
        Do([seen] { seen->emplace_back(qb::SubStrMatch(1), qb::SubStrMatch(2)); });
        Choose(2);  // View
        Run("mnuQuerFs");
        qb::QbForm5* panel = qb::Form5();
        ASSERT_NE(panel, nullptr) << c.name;
        EXPECT_EQ(qb::SubStrMode, QStringLiteral("NORMAL")) << c.name << ": the search rests at the instance";

        auto asked = std::make_shared<QStringList>();
        for (const auto& [choice, found] : c.choices) {
            Do([asked] { *asked << Label1(); });
            Choose(choice);
            if (found) {
                OK();  // the next bond report
                Do([seen] { seen->emplace_back(qb::SubStrMatch(1), qb::SubStrMatch(2)); });
            }
        }
        panel->ExitClick();
        Settle();
        EXPECT_EQ(asked->value(0), QStringLiteral("Seek - Search for other instances of the sub-structure,  Exit - terminate"))
            << c.name;
        EXPECT_EQ(*seen, c.seen) << c.name;
        EXPECT_TRUE(qb::SubStrMode.isEmpty()) << c.name;
        EXPECT_EQ(qb::SubStrMatch(1), 0) << c.name << ": the query and its highlight are cleared";
        EXPECT_EQ(qb::Form5(), nullptr) << c.name;
    }
}

// Each instance is reported under no heading of its own: one that the movement panel's last click
// measurement left (a distance, with its advice to click the next atom) never heads the search's
// distance, angle or dihedral report.
TEST_F(SubStructureTest, ReportsCarryNoHeadingLeftByTheMovementPanel)
{
    struct Case {
        std::vector<std::pair<QString, QString>> query;
        const char* report;  // how the report's second line begins
    };
    const Case cases[] = {
        {{{"C", "1"}, {"C", "1"}}, "C 1 - C 2   Distance ->"},
        {{{"H", "1"}, {"C", "1"}, {"C", "1"}}, "The angle is"},
        {{{"H", "1"}, {"C", "1"}, {"C", "1"}, {"H", "1"}}, "The dihedral angle is"},
    };
    Load(QStringLiteral("ethane"), FromInternal(antest::Ethane(1.53)));
    Settle();
    if (qb::QbForm5* open = qb::Form5()) open->ExitClick();
    Settle();
    for (const Case& c : cases) {
        // What a distance measured by clicks in the movement panel leaves behind.
        qb::MeasTitle = QStringLiteral("INTER-ATOMIC DISTANCE.  Click {OK} to resume. Or, left-click on the next atom.");
        auto lines = std::make_shared<QStringList>();
        Query(c.query);
        if (c.query.size() == 4) Answer(QStringLiteral("3"));  // atom 4 on atom 3
        Choose(2);                                             // no AutoSearch
        if (c.query.size() == 4) Choose(2);                    // no dihedral storage
        Do([lines] { *lines << Label1() << Label2(); });
        OK();       // the report
        Choose(3);  // Exit
        Run("mnuQuerFs");
        ASSERT_EQ(lines->size(), 2) << c.report;
        EXPECT_EQ(lines->at(0), QString()) << c.report;
        EXPECT_TRUE(lines->at(1).startsWith(QString::fromLatin1(c.report))) << lines->at(1).toStdString();
        EXPECT_TRUE(qb::SubStrMode.isEmpty()) << c.report;
    }
}

// AutoSearch in butanol: "C-O" logs its one bond, "C-C-C-C" the butyl chain from each end, with
// the header once and no question or wait on the way.
TEST_F(SubStructureTest, AutoSearchLogsEveryInstance)
{
    Load(QStringLiteral("butanol"), Butanol());
    const std::vector<int> carbons = AtomsOf(QStringLiteral("C"));
    const int oxygen = AtomsOf(QStringLiteral("O")).at(0);
    ASSERT_EQ(carbons.size(), 4u);
    Query({{"C", "1"}, {"O", "1"}});
    Choose(1);  // AutoSearch
    Run("mnuQuerFs");
    QStringList log = LogLines();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[log.size() - 2], QStringLiteral("\"substructure search - distance data, atom # data\""));
    const QStringList bond = log.last().split(QLatin1Char(','));
    ASSERT_EQ(bond.size(), 5) << log.last().toStdString();
    EXPECT_TRUE(bond[0].contains(QStringLiteral(" - O"))) << bond[0].toStdString();
    EXPECT_EQ(bond[1], QStringLiteral("1")) << "a single bond";
    EXPECT_NEAR(bond[2].toDouble(), 1.43, 0.001) << "the C-O distance";

    const int before = static_cast<int>(LogLines().size());
    Query({{"C", "1"}, {"C", "1"}, {"C", "1"}, {"C", "1"}});
    Answer(QStringLiteral("3"));  // atom 4 on atom 3
    Choose(1);                    // AutoSearch
    Choose(2);                    // no dihedral storage
    // A wait during the search would take this action while the search runs.
    auto waitedIn = std::make_shared<QString>(QStringLiteral("no wait"));
    Do([waitedIn] { *waitedIn = qb::SubStrMode.isEmpty() ? QStringLiteral("no wait") : qb::SubStrMode; });
    Run("mnuQuerFs");
    EXPECT_EQ(*waitedIn, QStringLiteral("no wait"));
    log = LogLines();
    ASSERT_EQ(log.size(), before + 3) << log.join('\n').toStdString();
    EXPECT_EQ(log[before], QStringLiteral("\"substructure search - dihedral angle data, atom # data\""));
    for (int k = before + 1; k <= before + 2; ++k) {
        const QStringList d = log[k].split(QLatin1Char(','));
        ASSERT_EQ(d.size(), 5) << log[k].toStdString();
        EXPECT_NEAR(std::abs(d[4].toDouble()), 180, 0.1) << "the anti chain";
        EXPECT_NE(d[0].toInt(), oxygen);
    }
    EXPECT_EQ(qb::CmdDepth, 0);
    EXPECT_TRUE(qb::SubStrMode.isEmpty());
}

// A four-atom search offers to store the dihedrals it finds for the minimiser: "Yes" puts butanol's
// C-C-C-C dihedral in the emptied dihedral table, "No" leaves the table empty.
TEST_F(SubStructureTest, AFourAtomSearchStoresItsDihedralsWhenAsked)
{
    // Entries of the dihedral table naming the four atoms, in either direction.
    const auto entries = [](const std::vector<int>& c) {
        int n = 0;
        if (qb::DihedTab.size() == 0) return n;
        for (long e = std::max(1L, qb::DihedTab.LBound(1)); e <= qb::DihedTab.UBound(1) && qb::DihedTab(e, 1) != 0; ++e) {
            const bool forward = qb::DihedTab(e, 1) == c[0] && qb::DihedTab(e, 2) == c[1] && qb::DihedTab(e, 3) == c[2] &&
                                 qb::DihedTab(e, 4) == c[3];
            const bool back = qb::DihedTab(e, 1) == c[3] && qb::DihedTab(e, 2) == c[2] && qb::DihedTab(e, 3) == c[1] &&
                              qb::DihedTab(e, 4) == c[0];
            n += forward || back;
        }
        return n;
    };
    const struct {
        const char* name;
        int choice;
        bool stored;
    } cases[] = {{"Yes", 1, true}, {"No", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (qb::NumAtoms > 0) qb::ClearMem(QStringLiteral("ReNew"));
        Load(QStringLiteral("butanol"), Butanol());
        // The table made and emptied through the Utilities menu: a table never made has no
        // entry to store into.
        Run("mnuUtilLdTerDihedArr");
        Run("mnuUtilFlush");
        ASSERT_GT(qb::DihedTab.size(), 0u);
        std::vector<int> chain = AtomsOf(QStringLiteral("C"));
        ASSERT_EQ(chain.size(), 4u);
        // The carbons stand in chain order, each bonded to the one before it.
        ASSERT_LT(qb::AtomDist(chain[0], chain[1]), 1.6);
        ASSERT_LT(qb::AtomDist(chain[1], chain[2]), 1.6);
        ASSERT_LT(qb::AtomDist(chain[2], chain[3]), 1.6);
        const int before = entries(chain);
        QString asked;
        Query({{"C", "1"}, {"C", "1"}, {"C", "1"}, {"C", "1"}});
        Answer(QStringLiteral("3"));  // atom 4 on atom 3
        Choose(1);                    // AutoSearch
        Do([&asked] { asked = qb::Prompt(1); });
        Choose(c.choice);
        Run("mnuQuerFs");
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        EXPECT_EQ(asked, QStringLiteral("Store the dihedral atoms in the DihedralArray for use in energy minimizations?"));
        ASSERT_EQ(before, 0);
        EXPECT_EQ(entries(chain), c.stored ? 1 : 0) << "tidied: one entry for the bond";
        EXPECT_TRUE(qb::SubStrMode.isEmpty());
    }
}

// A symbol the atom data do not know is refused and asked for again; an empty answer then ends
// the query with nothing searched.
TEST_F(SubStructureTest, UnknownSymbolIsAskedAgain)
{
    Load(QStringLiteral("ethane"), FromInternal(antest::Ethane(1.53)));
    auto seen = std::make_shared<QStringList>();
    Answer(QStringLiteral("xyz"));
    Do([seen] { *seen << Label1(); });
    OK();
    Do([seen] { *seen << Label1(); });
    Answer(QString());
    Run("mnuQuerFs");
    EXPECT_EQ(*seen, (QStringList{QStringLiteral("\"Xyz\" is not an element symbol of the atom data file."),
                                 QStringLiteral("Identify the atom type for the sub-structure atom number 1")}));
    EXPECT_TRUE(qb::SubStrAtoms(1, 0).isEmpty());
    EXPECT_TRUE(qb::SubStrMode.isEmpty());
    EXPECT_EQ(qb::CmdDepth, 0);
}

} // namespace
