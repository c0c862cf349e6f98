// Loading through the real main window: which molecule a load fills, the names and files a load
// leaves, pair files, foreign files, missing and damaged files.
#include "loading/LoadingWorld.h"

#include "app/Erase.h"
#include "app/FileDialogue.h"
#include "app/FileHelpers.h"
#include "app/ForeignImport.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "app/LoadStructure.h"
#include "app/LoadSupport.h"
#include "app/QbForm1.h"
#include "app/ShutDown.h"
#include "app/StructureFile.h"
#include "platform/Process.h"
#include "platform/UiEvents.h"
#include "environment/FileExplorer.h"

#include <QWidget>

using namespace loadtest;

namespace {

// True when the file dialogue's list of recent files offers the file.
bool InRecentFiles(const QString& file)
{
    for (int i = 0; i <= qb::MaxRecent; ++i)
        if (qb::RecentFiles(i).compare(file, Qt::CaseInsensitive) == 0) return true;
    return false;
}

class LoadTest : public LoadingWorld {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        WriteStructure(kBenzene, Benzene(), QStringLiteral("benzene"));
        WriteStructure(kEthanol, Ethanol(), QStringLiteral("ethanol"));
    }
};

TEST_F(LoadTest, FirstLoadFillsANextFillsBAndExitChangesNothing)
{
    LoadByMenu(kBenzene);
    ASSERT_EQ(qb::NumMols, 1);
    EXPECT_EQ(qb::LastAtomA, 12);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzene.sxs"));

    LoadByMenu(kEthanol);
    ASSERT_EQ(qb::NumMols, 2);
    EXPECT_EQ(qb::LastAtomA, 12);
    EXPECT_EQ(qb::FirstAtomB, 13);
    EXPECT_EQ(qb::NumAtoms, 21);
    EXPECT_EQ(qb::MolFile(2), QStringLiteral("c:\\work\\ethanol.sxs"));

    // The question offers A, B and Exit; Exit (the third answer) leaves everything as it was.
    QString asked, answers;
    Do([&] {
        asked = Label1();
        answers = qb::Prompt(3) + "|" + qb::Prompt(4) + "|" + qb::Prompt(5);
    });
    Choose(3);
    const QString pairBefore = qb::MolFile(3);
    LoadByMenu(QString());
    EXPECT_TRUE(asked.startsWith("Replace molecule A or B, or exit, no change, (EXIT)")) << asked.toStdString();
    EXPECT_EQ(answers, QStringLiteral("A|B|Exit"));
    EXPECT_EQ(qb::NumMols, 2);
    EXPECT_EQ(qb::NumAtoms, 21);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzene.sxs"));
    EXPECT_EQ(qb::MolFile(2), QStringLiteral("c:\\work\\ethanol.sxs"));
    EXPECT_EQ(qb::MolFile(3), pairBefore);
}

// With A and B loaded a load asks which to replace, and O K alone takes the lit first answer: "A"
// while nothing is unsaved, "Exit" once the pair has a change that the replacement would drop.
struct ReplaceCase {
    const char* name;
    bool changed;         // an atom of A moved against the others since the load
    const char* answers;  // the answer labels in their order
    bool replaced;        // A was replaced by the file named next
};

class ReplaceAtLoad : public LoadTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceAtLoad, OKAloneKeepsUnsavedWork)
{
    const ReplaceCase& c = GetParam();
    LoadByMenu(kBenzene);
    LoadByMenu(kEthanol);
    ASSERT_EQ(qb::NumMols, 2);
    WriteStructure("C:\\work\\water.sxs", Water(), "water");
    if (c.changed) qb::AtomX(1) += 0.5;
    const double movedX = qb::AtomX(1);
    QString answers;
    Do([&] { answers = qb::Form1()->Label3->text() + "|" + qb::Form1()->Label4->text() + "|" + qb::Form1()->Label5->text(); });
    OK();
    LoadByMenu(c.replaced ? QStringLiteral("C:\\work\\water.sxs") : QString());
    EXPECT_EQ(answers, QString::fromLatin1(c.answers));
    EXPECT_EQ(qb::MolFile(1), c.replaced ? QStringLiteral("c:\\work\\water.sxs") : QStringLiteral("c:\\work\\benzene.sxs"));
    EXPECT_EQ(qb::NumAtoms, c.replaced ? 3 + 9 : 12 + 9);
    if (!c.replaced) EXPECT_EQ(qb::AtomX(1), movedX) << "the moved atom stays where the user put it";
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pair, ReplaceAtLoad,
                         ::testing::Values(ReplaceCase{"nothingUnsaved", false, "A|B|Exit", true},
                                           ReplaceCase{"unsavedChange", true, "Exit|A|B", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The file window's path field offers the data folder's pattern with the caret at its end: a path
// the user types there at once replaces the pattern, a file path loads that file and a folder opens
// its file list. The recent list offers the user's files, never the program's own backup.
TEST_F(LoadTest, APathTypedOverTheOfferedPatternGoesThere)
{
    const auto typeInPathField = [](const QString& text) {
        Do([text] {
            plat::TypeText(qb::Form8()->Text1, text, false);
            plat::PressKey(qb::Form8()->Text1, Qt::Key_Return);
        });
    };
    QString offered;
    Do([&] { offered = qb::Form8()->Text1->text(); });
    typeInPathField(QStringLiteral("C:\\work\\benzene.sxs"));
    LoadByMenu(QString());
    EXPECT_TRUE(offered.endsWith(QStringLiteral("\\Data\\*.*"))) << offered.toStdString();
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzene.sxs"));
    EXPECT_EQ(qb::NumAtoms, 12);

    QStringList recent;
    QString folder, pattern;
    Do([&] {
        for (int i = 0; i < qb::Form8()->List1->count(); ++i) recent << qb::Form8()->List1->item(i)->text();
    });
    typeInPathField(QStringLiteral("C:\\work"));
    Do([&] {
        folder = qb::Form8()->DirPath();
        pattern = qb::Form8()->Pattern1->text();
    });
    Answer(QStringLiteral("Escape"));
    LoadByMenu(QString());
    EXPECT_EQ(recent, QStringList({QStringLiteral("c:\\work\\benzene.sxs")}));
    EXPECT_EQ(folder.toLower(), QStringLiteral("c:\\work"));
    EXPECT_EQ(pattern, QStringLiteral("*.*"));
    EXPECT_EQ(qb::NumMols, 1) << "nothing more was loaded";
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

TEST_F(LoadTest, ReplacingBKeepsA)
{
    LoadByMenu(kBenzene);
    LoadByMenu(kEthanol);
    WriteStructure("C:\\work\\water.sxs", Water(), "water");
    Choose(2); // "B"
    LoadByMenu("C:\\work\\water.sxs");
    EXPECT_EQ(qb::NumMols, 2);
    EXPECT_EQ(qb::LastAtomA, 12);
    EXPECT_EQ(qb::NumAtoms, 15);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzene.sxs"));
    EXPECT_EQ(qb::MolFile(2), QStringLiteral("c:\\work\\water.sxs"));
}

TEST_F(LoadTest, LoadLeavesCaptionLogBaseBackupAndSummary)
{
    QString summary1, summary2;
    Answer(kBenzene);
    Do([&] {
        summary1 = Label1();
        summary2 = Label2();
    });
    qb::Form1()->MenuItem(QStringLiteral("mnuStrLoad"))->trigger();
    Settle();

    EXPECT_EQ(Caption(), QStringLiteral("Corvane - BENZENE.SXS"));
    EXPECT_EQ(qb::StrName, QStringLiteral("BENZENE.SXS"));
    EXPECT_TRUE(qb::LogBase.endsWith("\\logs\\BENZENE")) << qb::LogBase.toStdString();
    EXPECT_TRUE(Exists(qb::ProgDrive + qb::ProgFolder + "\\data\\tempdatabkup.sxs"));
    EXPECT_EQ(qb::TempCopyName(1), qb::ProgDrive + qb::ProgFolder + "\\Temp\\BENZENE_temp.sxs");
    EXPECT_TRUE(summary1.contains("A -> BENZENE.SXS - ")) << summary1.toStdString();
    EXPECT_TRUE(summary1.contains("C6 ")) << summary1.toStdString();
    EXPECT_TRUE(summary2.startsWith(" 12 Atoms")) << summary2.toStdString();
    EXPECT_TRUE(summary2.contains("in 1 logical structure.")) << summary2.toStdString();
    EXPECT_EQ(qb::StrLoaded, 1);
    EXPECT_EQ(qb::LoadedMolInfo(1, 1), QStringLiteral("c:\\work\\benzene.sxs"));
    // A new structure gets its picture beside it, and a copy in the graphics folder.
    EXPECT_TRUE(Exists("C:\\work\\benzene_sxs.jpg"));
    EXPECT_FALSE(Exists("C:\\work\\benzene_sxs.bmp"));
    EXPECT_TRUE(Exists(qb::ProgDrive + qb::ProgFolder + "\\graphics\\benzene_sxs.JPG"));
}

TEST_F(LoadTest, LoadingBNeverCopiesOverAFileBesideA)
{
    // A different structure of the same name already lies in A's folder.
    WriteStructure("C:\\other\\ethanol.sxs", Ethanol(), "ethanol");
    WriteStructure("C:\\work\\ethanol.sxs", Water(), "not ethanol");
    const QByteArray before = ReadBytes("C:\\work\\ethanol.sxs");
    LoadByMenu(kBenzene);
    LoadByMenu("C:\\other\\ethanol.sxs");
    ASSERT_EQ(qb::NumMols, 2);
    EXPECT_EQ(ReadBytes("C:\\work\\ethanol.sxs"), before);
}

TEST_F(LoadTest, PairFileReplacesAAndFillsB)
{
    LoadByMenu(kBenzene);
    std::vector<AtomLine> pair = Ethanol();
    for (AtomLine a : Water()) {
        a.x += 8;
        pair.push_back(a);
    }
    WriteLines("C:\\work\\ab_+_cd.sxs", StructureLines(pair, 10, "pair"));
    LoadByMenu("C:\\work\\ab_+_cd.sxs");
    ASSERT_EQ(qb::NumMols, 2);
    EXPECT_EQ(qb::CurMol, 3);
    EXPECT_EQ(qb::LastAtomA, 9);
    EXPECT_EQ(qb::FirstAtomB, 10);
    EXPECT_EQ(qb::NumAtoms, 12);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\ab.sxs"));
    EXPECT_EQ(qb::MolFile(2), QStringLiteral("c:\\work\\cd.sxs"));
    EXPECT_EQ(Caption(), QStringLiteral("Corvane - AB.SXS_+_CD.SXS"));
}

// Clearing the memory while two molecules are held leaves the molecule names as they were: a pair
// file loaded afterwards is the pair again, and so is one saved afterwards.
TEST_F(LoadTest, APairLoadsAsAPairAfterClearingAPair)
{
    std::vector<AtomLine> pair = Ethanol();
    for (AtomLine a : Water()) {
        a.x += 8;
        pair.push_back(a);
    }
    WriteLines("C:\\work\\ab_+_cd.sxs", StructureLines(pair, 10, "pair"));
    LoadByMenu(kBenzene);
    LoadByMenu(kEthanol);
    ASSERT_EQ(qb::NumMols, 2);
    Choose(1); // "No": the structure is not loaded again
    qb::Form1()->MenuItem(QStringLiteral("mnuStrClr"))->trigger();
    Settle();
    ASSERT_EQ(qb::NumAtoms, 0);
    EXPECT_EQ(qb::MolName(1), QStringLiteral("A"));
    EXPECT_EQ(qb::MolName(2), QStringLiteral("B"));
    EXPECT_EQ(qb::MolName(3), QStringLiteral("A_+_B"));

    LoadByMenu("C:\\work\\ab_+_cd.sxs");
    EXPECT_EQ(qb::NumMols, 2);
    EXPECT_EQ(qb::LastAtomA, 9);
    EXPECT_EQ(qb::FirstAtomB, 10);
    EXPECT_EQ(qb::NumAtoms, 12);

    // Saved and read back, the pair stays a pair.
    qb::Form1()->MenuItem(QStringLiteral("mnuStrSave"))->trigger();
    Settle();
    const QStringList saved = ReadLines("C:\\work\\ab_+_cd.sxs");
    ASSERT_EQ(saved.size(), 13);
    EXPECT_TRUE(saved.first().endsWith(",10")) << saved.first().toStdString();
    Choose(1);
    qb::Form1()->MenuItem(QStringLiteral("mnuStrClr"))->trigger();
    Settle();
    LoadByMenu("C:\\work\\ab_+_cd.sxs");
    EXPECT_EQ(qb::NumMols, 2);
    EXPECT_EQ(qb::LastAtomA, 9);
    EXPECT_EQ(qb::NumAtoms, 12);
}

// Symbols written padded to a fixed width are the elements they name: every atom of the file
// loads, none is dropped after the padded one.
struct PaddedSymbolCase {
    const char* name;
    const char* padded;  // the second atom's symbol as the file writes it
};
class PaddedSymbolTest : public LoadTest, public ::testing::WithParamInterface<PaddedSymbolCase> {};

TEST_P(PaddedSymbolTest, EveryAtomOfTheFileLoads)
{
    const PaddedSymbolCase& c = GetParam();
    const QString file = QStringLiteral("C:\\work\\ccl4.sxs");
    WriteLines(file, {"0,0,0,\"C\",1", QStringLiteral("1.767,0,0,\"") + QLatin1String(c.padded) + "\",1",
                      "-.589,1.666,0,\"Cl\",1", "-.589,-.833,1.443,\"Cl\",1", "-.589,-.833,-1.443,\"Cl\",1",
                      "1,0,0,\"#carbon tetrachloride\",0"});
    LoadByMenu(file);
    ASSERT_EQ(qb::NumAtoms, 5) << Label1().toStdString();
    int chlorines = 0;
    for (int i = 1; i <= qb::NumAtoms; ++i) chlorines += qb::AtomSym(i) == QLatin1String("Cl");
    EXPECT_EQ(chlorines, 4);
}

INSTANTIATE_TEST_SUITE_P(Widths, PaddedSymbolTest,
                         ::testing::Values(PaddedSymbolCase{"asWritten", "Cl"}, PaddedSymbolCase{"trailingBlank", "Cl "},
                                           PaddedSymbolCase{"leadingBlank", " Cl"}, PaddedSymbolCase{"bothSides", " Cl "}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadFileCase {
    const char* name;
    const char* file;
    bool write;
    const char* content;
    const char* message;
};

class BadFileTest : public LoadTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, IsToldAndChangesNothing)
{
    const BadFileCase& c = GetParam();
    LoadByMenu(kBenzene);
    // No content given: one line of a megabyte.
    const QByteArray content = c.content ? QByteArray(c.content) : QByteArray(1 << 20, '7');
    if (c.write) WriteBytes(c.file, content);
    QString told;
    Do([&] { told = Label1(); });
    qb::CmdArgs(1) = QString::fromLatin1(c.file).toLower();
    LoadByMenu(QString());
    EXPECT_TRUE(told.contains(QString::fromLatin1(c.message))) << told.toStdString();
    EXPECT_EQ(qb::NumMols, 1);
    EXPECT_EQ(qb::NumAtoms, 12);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzene.sxs"));
    EXPECT_EQ(qb::CurMol, 1);
    EXPECT_EQ(qb::StrName, QStringLiteral("BENZENE.SXS"));
    // The user's file stays where it is, as it was, and a file that did not load is not offered
    // again among the recent files.
    if (c.write) {
        EXPECT_EQ(ReadBytes(c.file), content);
    }
    EXPECT_FALSE(InRecentFiles(QString::fromLatin1(c.file)));
    EXPECT_TRUE(InRecentFiles(kBenzene));
}

// Started with a file the plausibility test refuses, the program says why and goes back to idle.
TEST_F(LoadTest, AnImplausibleFileIntoEmptyMemoryIsToldAndLeavesIdle)
{
    WriteBytes("C:\\work\\short.sxs", "1,0,0,\"#t\",0\r\n");
    qb::SetLabel1(QStringLiteral("Loading the requested structure data."));
    QString told;
    Do([&] { told = Label1(); });
    qb::CmdArgs(1) = "c:\\work\\short.sxs";
    LoadByMenu(QString());
    EXPECT_EQ(told, QStringLiteral("Datafile c:\\work\\short.sxs holds 1 line; a file of its kind holds at least 2"));
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_TRUE(qb::CurCmd.isEmpty());
    EXPECT_NE(Label1(), QStringLiteral("Loading the requested structure data."));
    EXPECT_TRUE(Exists("C:\\work\\short.sxs"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(BadFileCase{"missing", "C:\\work\\missing.sxs", false, "", " is missing"},
                      BadFileCase{"damaged", "C:\\work\\damaged.sxs", true,
                                  "1.0,2.0,abc,\"C\",1\r\n\r\nrubbish\r\nmore rubbish\r\n",
                                  "The structure data file has blank lines or bad format - "},
                      // Files the plausibility test refuses say why.
                      BadFileCase{"empty", "C:\\work\\empty.sxs", true, "", "Datafile c:\\work\\empty.sxs is empty"},
                      BadFileCase{"oneField", "C:\\work\\field.sxs", true, "1",
                                  "Datafile c:\\work\\field.sxs holds 1 line; a file of its kind holds at least 2"},
                      BadFileCase{"trailerOnly", "C:\\work\\trailer.sxs", true, "1,0,0,\"#t\",0\r\n",
                                  "Datafile c:\\work\\trailer.sxs holds 1 line; a file of its kind holds at least 2"},
                      BadFileCase{"oneLongLine", "C:\\work\\long.sxs", true, nullptr,
                                  "Datafile c:\\work\\long.sxs holds 1 line; a file of its kind holds at least 2"},
                      BadFileCase{"shortCrystal", "C:\\work\\cell.xcc", true, "5,6,7,\"t\"\r\n90,90,90,\"\"\r\n",
                                  "Datafile c:\\work\\cell.xcc holds 2 lines; a file of its kind holds at least 4"}),
    [](const auto& info) { return std::string(info.param.name); });

// A lone atom cannot be modelled: the analysis erases it, and the user is told instead of being
// left with "Establishing Connectivity" over an empty picture.
TEST_F(LoadTest, ALoneAtomIsToldAndLoadsNothing)
{
    WriteStructure("C:\\work\\oxygen.sxs", {{0.0, 0.0, 0.0, "O"}}, QStringLiteral("oxygen"));
    QString told1, told2;
    Do([&] {
        told1 = Label1();
        told2 = Label2();
    });
    qb::CmdArgs(1) = "c:\\work\\oxygen.sxs";
    LoadByMenu(QString());
    EXPECT_EQ(told1, QStringLiteral("The structure has fewer than two atoms; nothing was loaded."));
    EXPECT_TRUE(told2.startsWith(QStringLiteral("Check the coordinate data source file."))) << told2.toStdString();
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_EQ(qb::NumMols, 0);
    EXPECT_NE(Label1(), QStringLiteral("Establishing Connectivity"));
    EXPECT_EQ(Caption(), QStringLiteral("Corvane"));
    EXPECT_TRUE(Exists("C:\\work\\oxygen.sxs"));
}

TEST_F(LoadTest, MissingFileIntoEmptyMemoryLoadsNothing)
{
    qb::CmdArgs(1) = "c:\\work\\missing.sxs";
    LoadByMenu(QString());
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_EQ(qb::NumMols, 0);
    EXPECT_EQ(qb::StrLoaded, 0);
    EXPECT_EQ(Caption(), QStringLiteral("Corvane"));
}

// Foreign files go to the companion program; a deck it cannot read (a damaged MOPAC deck) is
// told to the user and nothing is loaded (never a hang).
TEST_F(LoadTest, ForeignFileStartsTheCompanionAndReportsItsFailure)
{
    // A damaged input deck: its second atom line has lost a coordinate.
    WriteLines("C:\\work\\x.mop", {"PM7 XYZ", "water", "", "O 0.0 1 0.0 1 0.0 1", "H 0.96 1 0.0 1"});
    QStringList told;
    Answer("C:\\work\\x.mop");
    Do([&] { told << Label1() << Label2(); });
    LoadByMenu(QString());
    bool started = false;
    for (const auto& c : plat::StartedCommands())
        if (c.commandLine == qb::ProgDrive + qb::ProgFolder + "\\QelbrixUtils.Exe FileConv c:\\work\\x.mop 0") started = true;
    EXPECT_TRUE(started);
    // The converter reads the damaged deck and reports it: the format error and its line, not a missing file.
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0], QStringLiteral("Content or Format Errors."));
    EXPECT_EQ(told[1], QStringLiteral("Line 5 is not an atom line: H 0.96 1 0.0 1  Click {OK}")) << "the converter's own reason";
    EXPECT_EQ(qb::NumAtoms, 0);
}

// A file of a type the conversion settings do not list: the user is asked once; "No" leaves the
// file unread and says nothing more (it is not missing, and no viewer opens on it).
TEST_F(LoadTest, IncompatibleExtensionAnsweredNoStartsNothing)
{
    WriteLines("C:\\work\\x.qqq", {"something", "else", "here"});
    QStringList asked, after;
    Answer("C:\\work\\x.qqq");
    Do([&] {
        asked << Label1() << Label2() << qb::CtlText(qb::IOCtl::Label3) << qb::CtlText(qb::IOCtl::Label4);
    });
    Choose(2); // "No"
    Do([&] { after << Label1(); });
    LoadByMenu(QString());
    EXPECT_EQ(asked, (QStringList{"qqq files are incompatible.", "Continue though a crash is possible?", "Yes", "No"}));
    EXPECT_TRUE(after.isEmpty()) << "a prompt followed the answer: " << after.join("|").toStdString();
    EXPECT_TRUE(plat::StartedCommands().empty()) << plat::StartedCommands().front().commandLine.toStdString();
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_EQ(ReadLines("C:\\work\\x.qqq"), (QStringList{"something", "else", "here"}));
}

// A batch run from the command line ends the program after its load, also when the file could
// not be loaded: the program that started it waits for it to end, and nobody is there to read a
// message.
struct BatchCase {
    const char* name;
    const char* file;
    const char* keyword;
    int atoms;
};

class BatchLoadTest : public LoadTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchLoadTest, EndsTheProgram)
{
    const BatchCase& c = GetParam();
    WriteBytes("C:\\work\\damaged.sxs", "1.0,2.0,abc,\"C\",1\r\n\r\nrubbish\r\n");
    qb::CmdArgs(1) = QString::fromLatin1(c.file);
    qb::CmdArgs(2) = QString::fromLatin1(c.keyword);
    int atomsAtEnd = -1;
    qb::SetProgramEndHandler([&](int code) {
        atomsAtEnd = qb::NumAtoms;
        throw qb::ProgramEnded{code};
    });
    EXPECT_THROW(qb::LoadStr(), qb::ProgramEnded);
    EXPECT_EQ(atomsAtEnd, c.atoms);
}

INSTANTIATE_TEST_SUITE_P(Runs, BatchLoadTest,
                         ::testing::Values(BatchCase{"inventory", "c:\\work\\benzene.sxs", "invnt", 12},
                                           BatchCase{"inventoryMissing", "c:\\work\\missing.sxs", "invnt", 0},
                                           BatchCase{"inventoryDamaged", "c:\\work\\damaged.sxs", "invnt", 0},
                                           BatchCase{"minimisationMissing", "c:\\work\\missing.sxs", "minx", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a load takes over from the structure loaded before it starts afresh: the R-factor of a
// crystal structure is not handed on to the next file.
TEST_F(LoadTest, TheRFactorOfAnEarlierStructureIsNotHandedOn)
{
    QStringList lines = StructureLines(Benzene(), 1, "crystal");
    lines << QStringLiteral("\"R_Factor = 0.0451\"");
    WriteLines("C:\\work\\crystal.xxs", lines);
    LoadByMenu("C:\\work\\crystal.xxs");
    ASSERT_EQ(qb::NumAtoms, 12);
    EXPECT_EQ(qb::RFactorText, QStringLiteral("R_Factor = 0.0451"));
    LoadByMenu(kEthanol);
    ASSERT_EQ(qb::NumMols, 2);
    EXPECT_TRUE(qb::RFactorText.isEmpty()) << qb::RFactorText.toStdString();
}

// Foreign files through the companion program, played by a stand-in that converts as told.
class ForeignLoadTest : public LoadTest {
protected:
    static QString Finished()
    {
        return WriteStep(StatusFolder() + "QelbrixFilConvStat.Txt", "\"pdb terminated\"");
    }
    void SetUp() override
    {
        LoadTest::SetUp();
        WriteLines("C:\\work\\x.pdb", {"HEADER    TEST", "ATOM      1  C   MOL     1       0.000   0.000   0.000"});
    }
};

TEST_F(ForeignLoadTest, TheConvertedFileIsLoaded)
{
    InstallFakeCompanion({CopyStep(kEthanol, "C:\\work\\x.sxs"), Finished()});
    LoadByMenu("C:\\work\\x.pdb");
    ASSERT_EQ(qb::NumAtoms, 9);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\x.sxs"));
    EXPECT_EQ(qb::ForeignSource, qb::Yea);
    EXPECT_EQ(Caption(), QStringLiteral("Corvane - X.SXS"));
    EXPECT_EQ(FakeCompanionArgs(), QStringList{"FileConv c:\\work\\x.pdb 0"});
}

// A library of three structures: the first part is loaded, the library file moves to the x-ray
// folder, and the idle prompt is left the two lines that say where the parts are.
TEST_F(ForeignLoadTest, ALibraryLoadsItsFirstStructureAndLeavesTheNotice)
{
    InstallFakeCompanion({WriteStep(StatusFolder() + "QelbrixFilConvLib.Txt", "3"),
                          CopyStep(kEthanol, "C:\\work\\x_1.sxs"), CopyStep(kBenzene, "C:\\work\\x_2.sxs"),
                          CopyStep(kBenzene, "C:\\work\\x_3.sxs"), MoveStep("C:\\work\\x.pdb", "C:\\work\\x_pdb.lib"),
                          Finished()});
    plat::QueueAnswer("C:\\work\\x.pdb");
    qb::Form1()->MenuItem(QStringLiteral("mnuStrLoad"))->trigger(); // no Settle: the idle routine would show the notice at once
    ASSERT_EQ(qb::NumAtoms, 9);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\x_1.sxs"));
    // The notice names the files the parts became (here structure files), and finds them.
    EXPECT_EQ(qb::PendingMsg(1), QStringLiteral("The library of 3 files has been unpacked into .SXS files,"));
    EXPECT_EQ(qb::PendingMsg(2), QStringLiteral("in folder c:\\work. The first file is displayed."));
    EXPECT_EQ(qb::PendingFile, QStringLiteral("c:\\work\\*.sxs"));
    EXPECT_TRUE(Exists(qb::ProgDrive + qb::ProgFolder + "\\xray\\x_pdb.lib"));
    EXPECT_FALSE(Exists("C:\\work\\x_pdb.lib"));
}

// A failed import is explained and changes nothing: molecule A and its name stay.
enum class Companion { Missing, EndsWithoutStatus, ConvertsNothing };

struct ImportFailureCase {
    const char* name;
    Companion companion;
    const char* line1; // the first message the user sees
    const char* line2;
};

class ImportFailureTest : public ForeignLoadTest, public ::testing::WithParamInterface<ImportFailureCase> {};

TEST_P(ImportFailureTest, IsToldAndKeepsWhatWasLoaded)
{
    const ImportFailureCase& c = GetParam();
    LoadByMenu(kBenzene);
    if (c.companion == Companion::Missing)
        WriteLines(qb::ProgDrive + qb::ProgFolder + "\\QelbrixUtils", {"not a program"});
    else
        InstallFakeCompanion(c.companion == Companion::ConvertsNothing ? QStringList{Finished()} : QStringList{});
    QString l1, l2;
    Answer("C:\\work\\x.pdb");
    Do([&] {
        l1 = Label1();
        l2 = Label2();
    });
    LoadByMenu(QString());
    EXPECT_EQ(l1, QString::fromLatin1(c.line1).replace("%P", qb::ProgDrive + qb::ProgFolder));
    EXPECT_TRUE(l2.startsWith(QString::fromLatin1(c.line2))) << l2.toStdString();
    EXPECT_EQ(qb::NumMols, 1);
    EXPECT_EQ(qb::NumAtoms, 12);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzene.sxs"));
    EXPECT_TRUE(qb::MolFile(2).isEmpty());
    EXPECT_EQ(Caption(), QStringLiteral("Corvane - BENZENE.SXS"));
    EXPECT_FALSE(InRecentFiles("C:\\work\\x.pdb"));
    bool shown = false;
    for (const auto& started : plat::StartedCommands())
        if (started.commandLine == QStringLiteral("notepad.exe c:\\work\\x.pdb")) shown = true;
    EXPECT_FALSE(shown) << "the user's file is not opened unasked";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ImportFailureTest,
    ::testing::Values(ImportFailureCase{"companionMissing", Companion::Missing,
                                        "The assigned task - %P\\QelbrixUtils.Exe FileConv c:\\work\\x.pdb 0",
                                        "was not completed, maybe due to an error."},
                      ImportFailureCase{"companionFailed", Companion::EndsWithoutStatus, "Content or Format Errors.",
                                        "Check the coordinate data source file."},
                      ImportFailureCase{"nothingConverted", Companion::ConvertsNothing,
                                        "The working file is missing.", "Check the coordinate data source file."}),
    [](const auto& info) { return std::string(info.param.name); });

// The energy data window shows the structure loaded before: a load closes it.
TEST_F(LoadTest, ALoadClosesTheEnergyDataWindow)
{
    LoadByMenu(kBenzene);
    QWidget energyData;
    energyData.setObjectName(QStringLiteral("QbForm7"));
    energyData.show();
    qb::FormActive(7) = 1;
    LoadByMenu(kEthanol);
    ASSERT_EQ(qb::NumMols, 2);
    EXPECT_FALSE(energyData.isVisible());
}

// The names a structure's logs, temporary copy and pair file are built from, per molecule index.
struct LoadNameCase {
    int index;
    int curMol;
    const char* logBase;   // below the program folder
    const char* tempCopy;  // below the program folder, for the index built
};

class LogNameTest : public LoadTest, public ::testing::WithParamInterface<LoadNameCase> {};

TEST_P(LogNameTest, BuildsTheNamesOfTheIndex)
{
    LoadByMenu(kBenzene);
    LoadByMenu(kEthanol);
    ASSERT_EQ(qb::NumMols, 2);
    const LoadNameCase& c = GetParam();
    qb::LogBase = QStringLiteral("before");
    qb::SetLogName(c.index);
    const QString prog = qb::ProgDrive + qb::ProgFolder;
    EXPECT_EQ(qb::CurMol, c.curMol);
    EXPECT_EQ(qb::StrName, QStringLiteral("BENZENE.SXS_+_ETHANOL.SXS"));
    EXPECT_EQ(qb::MolFile(3), (qb::CurDrive + qb::CurFolder + "\\benzene_+_ethanol.sxs").toLower());
    if (*c.logBase) {
        EXPECT_EQ(qb::LogBase, prog + QString::fromLatin1(c.logBase));
        EXPECT_EQ(qb::TempCopyName(c.curMol), prog + QString::fromLatin1(c.tempCopy));
    } else {
        EXPECT_EQ(qb::LogBase, QStringLiteral("before")); // index 4 only sets the current molecule
    }
}

INSTANTIATE_TEST_SUITE_P(
    Indexes, LogNameTest,
    ::testing::Values(LoadNameCase{1, 1, "\\logs\\BENZENE", "\\Temp\\BENZENE_temp.sxs"},
                      LoadNameCase{2, 2, "\\logs\\ETHANOL", "\\Temp\\ETHANOL_temp.sxs"},
                      LoadNameCase{3, 3, "\\logs\\BENZENE_+_ETHANOL", "\\Temp\\BENZENE_+_ETHANOL_temp.sxs"},
                      LoadNameCase{0, 3, "\\logs\\BENZENE_+_ETHANOL", "\\Temp\\BENZENE_+_ETHANOL_temp.sxs"},
                      LoadNameCase{4, 4, "", ""}));

TEST_F(LoadTest, ATemporaryStructureGetsNoSecondTempMark)
{
    const QString temp = qb::ProgDrive + qb::ProgFolder + "\\temp\\mol_temp.sxs";
    WriteStructure(temp, Benzene(), "temporary");
    LoadByMenu(temp);
    ASSERT_EQ(qb::NumAtoms, 12);
    EXPECT_EQ(qb::TempCopyName(1), qb::ProgDrive + qb::ProgFolder + "\\Temp\\MOL_TEMP.sxs");
    EXPECT_TRUE(qb::LogBase.endsWith("\\logs\\MOL_TEMP")) << qb::LogBase.toStdString();
}

// The backup check of the idle time: a structure whose formula changed since its backup is
// offered a temporary save under a new name; either answer settles it until the next change.
class BackupCheckTest : public LoadTest {
protected:
    void LoadAndLoseAnAtom()
    {
        LoadByMenu(kBenzene);
        ASSERT_EQ(qb::NumAtoms, 12);
        ASSERT_TRUE(Exists(qb::TempBackupFile()));
        qb::DelAtom(12);
        qb::DelAtom(0);
        ASSERT_EQ(qb::NumAtoms, 11);
    }
    QString asked1_, asked2_, answers_;
    void Watch()
    {
        Do([this] {
            asked1_ = Label1();
            asked2_ = Label2();
            answers_ = qb::Prompt(3) + "|" + qb::Prompt(4);
        });
    }
};

TEST_F(BackupCheckTest, AnsweredNoKeepsTheNameAndAsksNoMore)
{
    LoadAndLoseAnAtom();
    Watch();
    Choose(2); // "No"
    qb::TempBkupChk();
    EXPECT_EQ(asked1_, QStringLiteral("The molecular structure was changed.  C6 H5  C6 H6"));
    EXPECT_TRUE(asked2_.startsWith("The current name might be invalid. Rename and save the structure temporarily now?"));
    EXPECT_EQ(answers_, QStringLiteral("Yes|No"));
    EXPECT_NE(qb::StrUnsaved, 0) << "nothing was saved: the changes stay unsaved";
    EXPECT_EQ(qb::BkupFormula, QStringLiteral("C6 H5"));
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\benzene.sxs"));
    // Settled: the next check finds nothing to ask.
    asked1_.clear();
    Watch();
    qb::TempBkupChk();
    EXPECT_TRUE(asked1_.isEmpty()) << asked1_.toStdString();
    plat::ClearScriptedActions();
}

TEST_F(BackupCheckTest, AnsweredYesSavesUnderTheNewNameAndKeepsATemporaryCopy)
{
    LoadAndLoseAnAtom();
    const QByteArray original = ReadBytes(kBenzene);
    Choose(1); // "Yes"
    Answer("C:\\work\\phenyl.sxs");
    qb::TempBkupChk();
    EXPECT_EQ(qb::StrUnsaved, 0);
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\phenyl.sxs"));
    ASSERT_TRUE(Exists("C:\\work\\phenyl.sxs"));
    EXPECT_EQ(ReadLines("C:\\work\\phenyl.sxs").size(), 12); // 11 atoms and the trailer
    EXPECT_TRUE(Exists(qb::ProgDrive + qb::ProgFolder + "\\Temp\\BENZENE_temp.sxs"));
    EXPECT_EQ(ReadBytes(kBenzene), original);
    // The window title and Query > File/Structure Name agree on the new name.
    EXPECT_EQ(Caption(), QStringLiteral("Corvane - PHENYL.SXS"));
    QString named;
    Do([&] { named = Label1(); });
    OK();
    qb::Form1()->MenuItem(QStringLiteral("mnuQuerFilnam"))->trigger();
    Settle();
    EXPECT_EQ(named, QStringLiteral("c:\\work\\phenyl.sxs"));
}

// Replacing A while B is held: B is parked while the new A is read and comes back right behind it;
// a file that yields nothing leaves both molecules as they were.
struct ReplaceACase {
    const char* name;
    const char* content; // of the new file for A: "water", "damaged", or none
    int lastAtomA;
    const char* fileA;
};

class ReplaceATest : public LoadTest, public ::testing::WithParamInterface<ReplaceACase> {};

TEST_P(ReplaceATest, KeepsBWhole)
{
    const ReplaceACase& c = GetParam();
    LoadByMenu(kBenzene);
    LoadByMenu(kEthanol);
    ASSERT_EQ(qb::NumMols, 2);
    QStringList symbolsB;
    for (int i = qb::FirstAtomB; i <= qb::LastAtomB; ++i) symbolsB << qb::AtomSym(i);
    if (QByteArray(c.content) == "water") WriteStructure("C:\\work\\water.sxs", Water(), "water");
    if (QByteArray(c.content) == "damaged") WriteBytes("C:\\work\\water.sxs", "0,0,abc,\"O\",1\r\n\r\nnot a structure\r\n");
    Choose(1); // "A"
    LoadByMenu("C:\\work\\water.sxs");
    EXPECT_EQ(qb::NumMols, 2);
    EXPECT_EQ(qb::LastAtomA, c.lastAtomA);
    EXPECT_EQ(qb::FirstAtomB, c.lastAtomA + 1);
    EXPECT_EQ(qb::NumAtoms, c.lastAtomA + 9);
    EXPECT_EQ(qb::MolFile(1), QString::fromLatin1(c.fileA));
    EXPECT_EQ(qb::MolFile(2), QStringLiteral("c:\\work\\ethanol.sxs"));
    QStringList nowB;
    for (int i = qb::FirstAtomB; i <= qb::LastAtomB; ++i) nowB << qb::AtomSym(i);
    EXPECT_EQ(nowB, symbolsB);
}

INSTANTIATE_TEST_SUITE_P(Files, ReplaceATest,
                         ::testing::Values(ReplaceACase{"read", "water", 3, "c:\\work\\water.sxs"},
                                           ReplaceACase{"missing", "", 12, "c:\\work\\benzene.sxs"},
                                           ReplaceACase{"damaged", "damaged", 12, "c:\\work\\benzene.sxs"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
