// Structure > Save As with two molecules in memory, as a chemist does it: the file dialogue asks
// for molecule A's name, then B's, then the pair's. Each name goes to the molecule it was asked
// for, each file holds that molecule, and a later Save writes each molecule back under its own
// name: the pair's file is never taken over by molecule A alone.
#include "loading/LoadingWorld.h"

#include "app/QbForm1.h"
#include "model/Globals.h"

#include <QAction>

using namespace loadtest;

namespace {

struct SaveAsCase {
    const char* name;
    // Typed answers to the three file dialogues (empty: the offered name is taken).
    const char* typedA;
    const char* typedB;
    const char* typedPair;
    // The names the molecules carry afterwards.
    const char* fileA;
    const char* fileB;
    const char* filePair;
};

class SaveAsPairTest : public LoadingWorld, public ::testing::WithParamInterface<SaveAsCase> {
protected:
    static void Run(const char* item)
    {
        qb::Form1()->MenuItem(QString::fromLatin1(item))->trigger();
        Settle();
    }
    static QStringList Symbols(const QString& path) { return FileSymbols(path); }
};

TEST_P(SaveAsPairTest, EachNameGoesToItsMolecule)
{
    const SaveAsCase& c = GetParam();
    WriteStructure(QStringLiteral("C:\\work\\methanol.sxs"), Methanol(), QStringLiteral("methanol"));
    WriteStructure(QStringLiteral("C:\\work\\water.sxs"), Water(), QStringLiteral("water"));
    LoadByMenu(QStringLiteral("C:\\work\\methanol.sxs"));
    LoadByMenu(QStringLiteral("C:\\work\\water.sxs"));
    ASSERT_EQ(qb::NumMols, 2);
    const QStringList methanol = Symbols(QStringLiteral("C:\\work\\methanol.sxs"));
    const QStringList water = Symbols(QStringLiteral("C:\\work\\water.sxs"));

    // Each typed name is followed by the molecule log's question for the keywords of the structure
    // under its new name: it is not logged.
    for (const char* typed : {c.typedA, c.typedB, c.typedPair})
        if (*typed) {
            Answer(QString::fromLatin1(typed));
            Answer(QStringLiteral("omitted"));
        }
    Run("mnuStrSavas");  // any question about a file already there is answered with O K: "Yes"

    EXPECT_EQ(qb::MolFile(1), QString::fromLatin1(c.fileA));
    EXPECT_EQ(qb::MolFile(2), QString::fromLatin1(c.fileB));
    EXPECT_EQ(qb::MolFile(3), QString::fromLatin1(c.filePair));
    EXPECT_EQ(Symbols(qb::MolFile(1)), methanol);
    EXPECT_EQ(Symbols(qb::MolFile(2)), water);
    EXPECT_EQ(Symbols(qb::MolFile(3)), methanol + water);

    // Saved again under the same names: every file keeps its own molecule.
    Run("mnuStrSave");
    EXPECT_EQ(Symbols(QString::fromLatin1(c.fileA)), methanol);
    EXPECT_EQ(Symbols(QString::fromLatin1(c.fileB)), water);
    EXPECT_EQ(Symbols(QString::fromLatin1(c.filePair)), methanol + water);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveAsPairTest,
    ::testing::Values(SaveAsCase{"offeredNames", "", "", "", "c:\\work\\methanol.sxs", "c:\\work\\water.sxs",
                                 "c:\\work\\methanol_+_water.sxs"},
                      SaveAsCase{"typedNames", "C:\\work\\a2.sxs", "C:\\work\\b2.sxs", "C:\\work\\ab2.sxs",
                                 "c:\\work\\a2.sxs", "c:\\work\\b2.sxs", "c:\\work\\ab2.sxs"}),
    [](const auto& info) { return std::string(info.param.name); });

// A pair kept in one file of its own name, without "_+_" in it, is saved back whole under that
// name: molecule A no longer takes the pair's file over, and B no longer goes to "unnamed".
TEST_F(SaveAsPairTest, APairFileOfItsOwnNameIsSavedBackWhole)
{
    std::vector<AtomLine> pair = Methanol();
    const std::vector<AtomLine> water = Water();
    const int firstB = static_cast<int>(pair.size()) + 1;
    for (AtomLine a : water) {
        a.x += 8;
        pair.push_back(a);
    }
    WriteLines(QStringLiteral("C:\\work\\complex.sxs"), StructureLines(pair, firstB, QStringLiteral("complex")));
    const QStringList both = Symbols(QStringLiteral("C:\\work\\complex.sxs"));
    LoadByMenu(QStringLiteral("C:\\work\\complex.sxs"));
    ASSERT_EQ(qb::NumMols, 2);
    ASSERT_EQ(qb::FirstAtomB, firstB);
    Run("mnuStrSave");
    EXPECT_EQ(qb::MolFile(3), QStringLiteral("c:\\work\\complex.sxs"));
    EXPECT_EQ(Symbols(QStringLiteral("C:\\work\\complex.sxs")), both);
    EXPECT_EQ(Symbols(qb::MolFile(1)), both.mid(0, firstB - 1));
    EXPECT_EQ(Symbols(qb::MolFile(2)), both.mid(firstB - 1));
    EXPECT_FALSE(Exists(QStringLiteral("C:\\work\\unnamed.sxs")));
    // A second save keeps every name and every file's molecules.
    Run("mnuStrSave");
    EXPECT_EQ(qb::MolFile(3), QStringLiteral("c:\\work\\complex.sxs"));
    EXPECT_EQ(Symbols(QStringLiteral("C:\\work\\complex.sxs")), both);
}

} // namespace

namespace {

// A structure titled by its file's name (as the builder's NewDrawMol.sxs is) saved under a new
// name: the new file's title line names the new file, not the old one.
class SaveAsTitle : public LoadingWorld {};

TEST_F(SaveAsTitle, TheTitleLineNamesTheFileWritten)
{
    const QString first = QStringLiteral("C:\\work\\newdrawmol.sxs");
    const QString saved = QStringLiteral("C:\\work\\benzene_built.sxs");
    WriteStructure(first, Methanol(), QStringLiteral("newdrawmol.sxs"));
    LoadByMenu(first);
    Answer(saved);
    Answer(QStringLiteral("omitted"));
    qb::Form1()->MenuItem(QStringLiteral("mnuStrSavas"))->trigger();
    Settle();
    ASSERT_TRUE(Exists(saved));
    const QStringList trailer = ReadLines(saved).last().split(u',');
    ASSERT_EQ(trailer.size(), 5);
    EXPECT_EQ(trailer[3].toLower(), QStringLiteral("\"#benzene_built.sxs\"")) << trailer[3].toStdString();
}

} // namespace
