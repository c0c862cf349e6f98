// Two molecules saved the ways a chemist saves them: renamed and saved when the idle check finds a
// changed structure, and with Save As. Each file dialogue names the molecule it saves; each file
// holds that molecule's own atoms under its own title, the pair file holds both, a file of the
// user's is replaced only after its question, and a name typed for the pair is the name used.
#include "loading/LoadingWorld.h"

#include "app/LoadStructure.h"
#include "app/QbForm1.h"
#include "environment/FileExplorer.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "platform/Paths.h"

#include <QTemporaryDir>

using namespace loadtest;

namespace {

enum class Route { RenameAndSave, SaveAs };

struct PairSaveCase {
    const char* name;
    Route route;
    // Names typed for A, B and the pair, as bare names (the user's folder is put in front).
    const char* typedA;
    const char* typedB;
    const char* typedPair;
};

class PairSaveRoutesTest : public LoadingWorld, public ::testing::WithParamInterface<PairSaveCase> {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        ASSERT_TRUE(host_.isValid());
        folder_ = plat::VirtualPath(host_.path()) + QStringLiteral("\\");
    }
    static QStringList Symbols(const QString& path) { return FileSymbols(path); }
    static QString Title(const QString& path)
    {
        const QStringList f = ReadLines(path).value(ReadLines(path).size() - 1).split(u',');
        return f.size() == 5 ? f[3] : QString();
    }
    QTemporaryDir host_;
    QString folder_;
};

TEST_P(PairSaveRoutesTest, EachFileHoldsItsOwnMoleculeUnderItsOwnName)
{
    const PairSaveCase& c = GetParam();
    const QString bz = folder_ + QStringLiteral("benzene.sxs"), et = folder_ + QStringLiteral("ethanol.sxs");
    // Add Atoms on B: its formula changes, so the idle check has a changed structure to offer.
    LoadPairAndCompleteB(bz, et);
    ASSERT_EQ(qb::NumMols, 2);
    const QStringList symA = Symbols(bz);
    QStringList symB;
    for (int i = qb::FirstAtomB; i <= qb::LastAtomB; ++i) symB << "\"" + qb::AtomSym(i) + "\"";
    ASSERT_GT(symB.size(), Symbols(et).size());

    // Each file dialogue: what it says it saves, then the typed name. A file that is there is
    // replaced only after its question, which is answered "Yes" (and its text noted).
    QStringList saying, asked;
    const auto name = [&](const char* typed) {
        const QString path = folder_ + QString::fromLatin1(typed);
        Do([&] { saying << qb::Form8()->Label[1]->text(); });
        Answer(path);
        if (Exists(path)) {
            Do([&asked] { asked << Label1(); });
            Choose(2);  // "Yes": the question lights "No", which keeps the file
        }
        if (c.route == Route::SaveAs) Answer(QStringLiteral("omitted"));
    };
    if (c.route == Route::RenameAndSave) {
        Choose(1);  // "Yes" to "Rename and save the structure temporarily now?"
        name(c.typedA);
        name(c.typedB);
        name(c.typedPair);
        qb::TempBkupChk();
    } else {
        name(c.typedA);
        name(c.typedB);
        name(c.typedPair);
        RunMenu("mnuStrSavas");
    }
    ASSERT_EQ(saying.size(), 3);
    // Only the user's own files, benzene.sxs and ethanol.sxs, were there to be asked about.
    QStringList expectedAsked;
    for (const char* typed : {c.typedA, c.typedB, c.typedPair})
        if (QString::fromLatin1(typed) == QLatin1String("benzene.sxs") || QString::fromLatin1(typed) == QLatin1String("ethanol.sxs"))
            expectedAsked << QStringLiteral("That structure's data file already exists, still proceed?");
    EXPECT_EQ(asked, expectedAsked);
    EXPECT_TRUE(saying[0].contains(QStringLiteral("molecule A"))) << saying[0].toStdString();
    EXPECT_TRUE(saying[1].contains(QStringLiteral("molecule B"))) << saying[1].toStdString();
    EXPECT_TRUE(saying[2].contains(QStringLiteral("pair A_+_B"))) << saying[2].toStdString();

    const QString fileA = (folder_ + c.typedA).toLower(), fileB = (folder_ + c.typedB).toLower(),
                  filePair = (folder_ + c.typedPair).toLower();
    EXPECT_EQ(qb::MolFile(1), fileA);
    EXPECT_EQ(qb::MolFile(2), fileB);
    EXPECT_EQ(qb::MolFile(3), filePair);
    EXPECT_EQ(Symbols(fileA), symA);
    EXPECT_EQ(Symbols(fileB), symB);
    EXPECT_EQ(Symbols(filePair), symA + symB);
    // A molecule's title is its own (from its file, old or new), never the other molecule's.
    EXPECT_FALSE(Title(fileA).contains(QStringLiteral("ethanol"))) << Title(fileA).toStdString();
    EXPECT_FALSE(Title(fileB).contains(QStringLiteral("benzene"))) << Title(fileB).toStdString();
    EXPECT_EQ(Title(filePair).toLower(), "\"#" + QString::fromLatin1(c.typedPair) + "\"");
    // The copies in the data folder are copies of the same molecule.
    const QString data = qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\data\\");
    EXPECT_EQ(Symbols(data + c.typedA), symA);
    EXPECT_EQ(Symbols(data + c.typedB), symB);
}

// Structure > Save right after loading a pair from the user's folder: the copy that the loading
// of B named in the data folder (B's own name) receives B and nothing else; A and the pair are
// never written under it.
TEST_F(PairSaveRoutesTest, SaveWritesNoMoleculeUnderAnotherOnesName)
{
    const QString bz = folder_ + QStringLiteral("benzene.sxs"), et = folder_ + QStringLiteral("ethanol.sxs");
    WriteStructure(bz, Benzene(), QStringLiteral("benzene"));
    WriteStructure(et, Ethanol(), QStringLiteral("ethanol"));
    LoadByMenu(bz);
    LoadByMenu(et);
    ASSERT_EQ(qb::NumMols, 2);
    const QStringList symA = Symbols(bz), symB = Symbols(et);
    RunMenu("mnuStrSave");
    EXPECT_EQ(Symbols(bz), symA);
    EXPECT_EQ(Symbols(et), symB);
    EXPECT_EQ(Symbols(qb::MolFile(3)), symA + symB);
    const QString data = qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\data\\");
    for (const auto& [name, syms] : {std::pair{QStringLiteral("benzene.sxs"), symA}, std::pair{QStringLiteral("ethanol.sxs"), symB}})
        if (Exists(data + name)) {
            EXPECT_EQ(Symbols(data + name), syms) << name.toStdString();
            EXPECT_FALSE(Title(data + name).contains(name == QLatin1String("benzene.sxs") ? QStringLiteral("ethanol") : QStringLiteral("benzene")))
                << Title(data + name).toStdString();
        }
}

// Structure > Save asks nothing, so its status line names every file it wrote: one for a single
// molecule, A, B and the pair for two.
TEST_F(PairSaveRoutesTest, SaveNamesTheFilesItWrote)
{
    const QString bz = folder_ + QStringLiteral("benzene.sxs"), et = folder_ + QStringLiteral("ethanol.sxs");
    WriteStructure(bz, Benzene(), QStringLiteral("benzene"));
    WriteStructure(et, Ethanol(), QStringLiteral("ethanol"));
    LoadByMenu(bz);
    ASSERT_EQ(qb::NumMols, 1);
    RunMenu("mnuStrSave");
    EXPECT_EQ(Label1(), QStringLiteral("Saved to ") + qb::MolFile(1) + QStringLiteral("."));
    EXPECT_TRUE(Label1().contains(QStringLiteral("benzene.sxs"), Qt::CaseInsensitive)) << Label1().toStdString();

    LoadByMenu(et);
    ASSERT_EQ(qb::NumMols, 2);
    RunMenu("mnuStrSave");
    const QString told = Label1();
    EXPECT_EQ(told, QStringLiteral("Saved to ") + qb::MolFile(1) + QStringLiteral(", ") + qb::MolFile(2) +
                        QStringLiteral(", ") + qb::MolFile(3) + QStringLiteral("."));
    for (int m = 1; m <= 3; ++m) EXPECT_TRUE(Exists(qb::MolFile(m))) << qb::MolFile(m).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Routes, PairSaveRoutesTest,
    ::testing::Values(PairSaveCase{"renameOwnNames", Route::RenameAndSave, "benzene.sxs", "ethanol.sxs", "benzene_+_ethanol.sxs"},
                      PairSaveCase{"renameNewNames", Route::RenameAndSave, "bz.sxs", "et.sxs", "bz_+_et.sxs"},
                      PairSaveCase{"renamePairOfItsOwn", Route::RenameAndSave, "bz.sxs", "et.sxs", "complex.sxs"},
                      PairSaveCase{"saveAsNewNames", Route::SaveAs, "pm.sxs", "et2.sxs", "bz_+_et.sxs"},
                      PairSaveCase{"saveAsSameStems", Route::SaveAs, "pm.sxs", "ethanol.sxs", "bz_+_et.sxs"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
