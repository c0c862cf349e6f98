// Erasing atoms and molecules, sorting by atom type, and clearing the memory.
#include "loading/LoadingWorld.h"

#include "app/Erase.h"
#include "app/ErrorReport.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "app/LoadStructure.h"
#include "app/QbForm1.h"
#include "environment/InfoList.h"
#include "model/TypeSort.h"

#include <algorithm>
#include <random>

using namespace loadtest;

namespace {


class EraseTest : public LoadingWorld {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        WriteStructure(kBenzene, Benzene(), QStringLiteral("benzene"));
        WriteStructure(kEthanol, Ethanol(), QStringLiteral("ethanol"));
    }
    // A plain table of n atoms of molecule A, atom i at x = i, with the given types.
    static void MakeAtoms(const std::vector<int>& types)
    {
        const int n = static_cast<int>(types.size());
        qb::DimAtomArrays(n + 1);
        qb::NumAtoms = n;
        qb::LastAtomA = n;
        qb::FirstAtomB = n + 1;
        qb::LastAtomB = 0;
        qb::NumMols = 1;
        for (int i = 1; i <= n; ++i) {
            qb::AtomX(i) = i;
            qb::AtomY(i) = 0;
            qb::AtomZ(i) = 0;
            qb::AtomType(i) = types[i - 1];
            qb::AtomSym(i) = QStringLiteral("C");
            for (int s = 0; s <= qb::MaxLig; ++s) qb::Ligand(i, s) = 0;
        }
    }
};

TEST_F(EraseTest, CompactionMovesTheLaterAtomsDown)
{
    MakeAtoms({1, 1, 1, 1, 1, 1});
    qb::DelAtom(3);
    qb::DelAtom(4);
    EXPECT_EQ(qb::AtomsErased, qb::Yea);
    qb::DelAtom(0);
    EXPECT_EQ(qb::NumAtoms, 4);
    EXPECT_EQ(qb::LastAtomA, 4);
    EXPECT_EQ(qb::FirstAtomB, 5);
    EXPECT_DOUBLE_EQ(qb::AtomX(3), 5.0);
    EXPECT_DOUBLE_EQ(qb::AtomX(4), 6.0);
    for (int i = 1; i <= qb::NumAtoms; ++i) EXPECT_NE(qb::AtomType(i), 0) << i;
    EXPECT_EQ(qb::AtomsErased, qb::Nay);
}

TEST_F(EraseTest, CompactionOfTheLastAtom)
{
    MakeAtoms(std::vector<int>(10, 1));
    qb::DelAtom(10);
    qb::DelAtom(0);
    EXPECT_EQ(qb::NumAtoms, 9);
    EXPECT_EQ(qb::LastAtomA, 9);
    EXPECT_EQ(qb::FirstAtomB, 10);
}

TEST_F(EraseTest, CompactionWithTwoMoleculesKeepsBBehindA)
{
    MakeAtoms({1, 1, 1, 2, 2, 2});
    qb::LastAtomA = 3;
    qb::FirstAtomB = 4;
    qb::LastAtomB = 6;
    qb::NumMols = 2;
    qb::DelAtom(2);
    qb::DelAtom(5);
    qb::DelAtom(0);
    EXPECT_EQ(qb::NumAtoms, 4);
    EXPECT_EQ(qb::LastAtomA, 2);
    EXPECT_EQ(qb::FirstAtomB, 3);
    EXPECT_EQ(qb::LastAtomB, 4);
    EXPECT_DOUBLE_EQ(qb::AtomX(2), 3.0);
    EXPECT_DOUBLE_EQ(qb::AtomX(3), 4.0);
    EXPECT_DOUBLE_EQ(qb::AtomX(4), 6.0);
}

struct SortCase {
    std::vector<int> types;
    std::vector<int> sorted;
    std::vector<double> xs; // where each original atom ends
};

class SortAtomsTest : public EraseTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortAtomsTest, AscendingTypesByTheSelectionSteps)
{
    MakeAtoms(GetParam().types);
    qb::SortAtoms(1);
    for (std::size_t i = 0; i < GetParam().sorted.size(); ++i) {
        EXPECT_EQ(qb::AtomType(static_cast<int>(i) + 1), GetParam().sorted[i]) << i;
        EXPECT_DOUBLE_EQ(qb::AtomX(static_cast<int>(i) + 1), GetParam().xs[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, SortAtomsTest,
                         ::testing::Values(SortCase{{5, 5, 3}, {3, 5, 5}, {3, 2, 1}},
                                           SortCase{{2, 2, 1}, {1, 2, 2}, {3, 2, 1}},
                                           SortCase{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}));

// The fast ordering makes exactly the plain selection steps' order, records and partner rows
// moved with it: two molecules, equal types, type-0 atoms (which the steps treat apart).
TEST_F(EraseTest, FastSortGivesThePlainSortsOrder)
{
    const std::vector<int> types = {8, 1, 41, 0, 1, 8, 41, 1, 0, 6, 1, 43, /* B: */ 41, 0, 0, 8, 1, 1, 41, 6};
    const auto setUp = [&] {
        MakeAtoms(types);
        qb::LastAtomA = 12;
        qb::FirstAtomB = 13;
        qb::LastAtomB = 20;
        qb::NumMols = 2;
        for (int i = 1; i <= qb::NumAtoms; ++i) qb::Ligand(i, 1) = 100 + i;
    };
    const auto order = [] {
        std::vector<std::pair<double, int>> o;
        for (int i = 1; i <= qb::NumAtoms; ++i) o.emplace_back(qb::AtomX(i), qb::Ligand(i, 1));
        return o;
    };
    setUp();
    qb::SortAtomsPlain(1);
    const auto plain = order();
    setUp();
    qb::SortAtoms(1);
    EXPECT_EQ(order(), plain);
    // Each molecule keeps its own atoms.
    for (int i = 1; i <= 12; ++i) EXPECT_LE(qb::AtomX(i), 12.0) << i;
    // The steps are no plain sort: a type-0 atom stays between typed ones.
    std::vector<long> a;
    for (int i = 1; i <= 12; ++i) a.push_back(qb::AtomType(i));
    EXPECT_FALSE(std::is_sorted(a.begin(), a.end()));
}

// Random tables of every length up to 40, many equal types, zeros and a negative type: the two
// drives make the same exchanges in the same order.
TEST(TypeSort, FastDriveMakesThePlainExchanges)
{
    std::mt19937 rng(20261212);
    const long pool[] = {-1, 0, 1, 1, 2, 3, 6, 8, 8, 12, 41, 41, 43};
    for (int round = 0; round < 3000; ++round) {
        std::vector<long> t(static_cast<size_t>(rng() % 41));
        for (long& v : t) v = pool[rng() % std::size(pool)];
        std::vector<long> p = t, f = t;
        std::vector<std::pair<int, int>> ps, fs;
        qb::TypeSortPlain(p, [&](int i, int m) { ps.emplace_back(i, m); });
        qb::TypeSortFast(f, [&](int i, int m) { fs.emplace_back(i, m); });
        ASSERT_EQ(fs, ps) << "round " << round;
        ASSERT_EQ(f, p) << "round " << round;
    }
}

TEST_F(EraseTest, ErasingAWhileBIsHeldMakesBTheOnlyMolecule)
{
    LoadByMenu(kBenzene);
    LoadByMenu(kEthanol);
    ASSERT_EQ(qb::NumMols, 2);
    const QString titleB = qb::MolTitle(2);
    ASSERT_FALSE(titleB.isEmpty());
    ASSERT_NE(qb::MolTitle(1), titleB);
    Choose(2); // "A", after the way out "Exit"
    qb::Form1()->MenuItem(QStringLiteral("mnuStrEras"))->trigger();
    Settle();
    EXPECT_EQ(qb::NumMols, 1);
    EXPECT_EQ(qb::NumAtoms, 9);
    EXPECT_EQ(qb::LastAtomA, 9);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\ethanol.sxs"));
    EXPECT_TRUE(qb::MolFile(2).isEmpty());
    EXPECT_EQ(Caption(), QStringLiteral("Corvane - ETHANOL.SXS"));
    EXPECT_EQ(qb::MolTitle(1), titleB);
}

TEST_F(EraseTest, ErasingBLeavesAUntouched)
{
    LoadByMenu(kBenzene);
    LoadByMenu(kEthanol);
    const double dx = qb::AtomX(2) - qb::AtomX(1);
    Choose(3); // "B"
    qb::Form1()->MenuItem(QStringLiteral("mnuStrEras"))->trigger();
    Settle();
    EXPECT_EQ(qb::NumMols, 1);
    EXPECT_EQ(qb::NumAtoms, 12);
    EXPECT_EQ(qb::FirstAtomB, qb::LastAtomA + 1);
    EXPECT_NEAR(qb::AtomX(2) - qb::AtomX(1), dx, 1e-9); // placed again, not changed
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzene.sxs"));
    EXPECT_EQ(Caption(), QStringLiteral("Corvane - BENZENE.SXS"));
}

// "Select molecule A, or B" answered by typing: the named molecule goes; a text that names
// neither is refused and nothing is erased until the user names one.
TEST_F(EraseTest, ATypedAnswerErasesTheMoleculeItNames)
{
    struct Case {
        const char* name;
        std::vector<const char*> typed;
        int atomsLeft;     // benzene 12, ethanol 9
        const char* kept;
    };
    const Case cases[] = {
        {"B", {"B"}, 12, "c:\\work\\benzene.sxs"},
        {"b in lower case", {"b"}, 12, "c:\\work\\benzene.sxs"},
        {"a", {"a"}, 9, "c:\\work\\ethanol.sxs"},
        {"x refused, then B", {"x", "B"}, 12, "c:\\work\\benzene.sxs"},
        {"a path refused, then B", {"/home/ann/x.sxs", "B"}, 12, "c:\\work\\benzene.sxs"},
    };
    for (const Case& c : cases) {
        qb::ClearMem(qb::SaveMode);
        Settle();
        LoadByMenu(kBenzene);
        LoadByMenu(kEthanol);
        ASSERT_EQ(qb::NumMols, 2) << c.name;
        QString asked;
        Do([&] { asked = Label1(); });
        for (const char* t : c.typed) Answer(QString::fromLatin1(t));
        qb::Form1()->MenuItem(QStringLiteral("mnuStrEras"))->trigger();
        Settle();
        EXPECT_EQ(asked, QStringLiteral("Select molecule A, or B")) << c.name;
        EXPECT_EQ(qb::NumMols, 1) << c.name;
        EXPECT_EQ(qb::NumAtoms, c.atomsLeft) << c.name;
        EXPECT_EQ(qb::MolFile(1), QString::fromLatin1(c.kept)) << c.name;
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << c.name;
    }
}

TEST_F(EraseTest, ErasingTheOnlyMoleculeClearsTheMemory)
{
    LoadByMenu(kBenzene);
    qb::Form1()->MenuItem(QStringLiteral("mnuStrEras"))->trigger();
    Settle();
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_EQ(qb::NumMols, 0);
    EXPECT_EQ(qb::MaxAtoms, 11);
    EXPECT_EQ(Caption(), QStringLiteral("Corvane"));
}

TEST_F(EraseTest, EraseWithEmptyMemoryOnlyResetsCounts)
{
    // Counts left standing with no atom behind them, as an emptied table leaves them: the erase
    // must put them back to nothing, not merely find them there.
    ASSERT_EQ(qb::NumAtoms, 0);
    qb::NumMols = 2;
    qb::CurMol = 2;
    qb::StrLoaded = 1;
    qb::Form1()->MenuItem(QStringLiteral("mnuStrEras"))->trigger();
    Settle();
    EXPECT_EQ(qb::NumMols, 0);
    EXPECT_EQ(qb::CurMol, 0);
    EXPECT_EQ(qb::StrLoaded, 0);
}

TEST_F(EraseTest, ClearAnsweredNoEmptiesTheModel)
{
    LoadByMenu(kBenzene);
    Choose(1); // "No"
    qb::Form1()->MenuItem(QStringLiteral("mnuStrClr"))->trigger();
    Settle();
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_EQ(qb::NumMols, 0);
    EXPECT_TRUE(qb::MolFile(1).isEmpty());
    EXPECT_EQ(Caption(), QStringLiteral("Corvane"));
}

TEST_F(EraseTest, ClearAnsweredYesReloadsUnderTheOldName)
{
    LoadByMenu(kBenzene);
    QString asked;
    Do([&] { asked = Label1(); });
    Choose(2); // "Yes"
    qb::Form1()->MenuItem(QStringLiteral("mnuStrClr"))->trigger();
    Settle();
    EXPECT_EQ(asked, QStringLiteral("Recovering. Reload the existing structure also?"));
    EXPECT_EQ(qb::NumAtoms, 12);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzene.sxs"));
    EXPECT_TRUE(Exists(qb::ProgDrive + qb::ProgFolder + "\\temp\\benzene.rxs"));
    EXPECT_FALSE(Exists("C:\\work\\benzene.rxs"));
    EXPECT_EQ(Caption(), QStringLiteral("Corvane - BENZENE.SXS"));
}

// At the end of the program every window goes, the ones an error report leaves open included.
TEST_F(EraseTest, FreeingTheTablesClosesEveryWindow)
{
    qb::QbForm10& info = qb::ShowInfoList();
    ASSERT_TRUE(info.isVisible());
    qb::EraseAllData();
    EXPECT_FALSE(info.isVisible());
    EXPECT_EQ(qb::AtomX.UBound(), qb::AtomX.LBound() - 1);
}

// A structure that was never saved has no name to ask about: the notice is shown instead of the
// question, and the structure is kept through a recovery copy under a fixed name in the program's
// temp folder, never under a bare "rxs" wherever the current folder happens to be.
TEST_F(EraseTest, ClearingANeverSavedStructureKeepsItUnderAFixedName)
{
    LoadByMenu(kBenzene);
    qb::MolFile(1).clear();
    QString told, offered;
    Do([&] {
        told = Label1();
        offered = qb::Prompt(3) + "|" + qb::Prompt(4) + "|" + qb::Prompt(5);
    });
    OK();
    qb::Form1()->MenuItem(QStringLiteral("mnuStrClr"))->trigger();
    Settle();
    EXPECT_EQ(told, QStringLiteral("Recovering. Reloading."));
    EXPECT_FALSE(offered.contains("Yes") || offered.contains("No")) << offered.toStdString();
    EXPECT_TRUE(Exists(qb::ProgDrive + qb::ProgFolder + "\\temp\\recovery.rxs"));
    EXPECT_EQ(qb::NumAtoms, 12);
}

} // namespace
