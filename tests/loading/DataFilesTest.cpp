// A chemist manages structure files through the real main window: chooses them in the file
// explorer (by typing, with the mouse, with the keyboard, from the recent list), deletes them from
// their folder or from every data folder, moves them, protects them and reads their logs. Every
// check reads the files on disk.
#include "loading/LoadingWorld.h"

#include "app/ErrorReport.h"
#include "app/QbForm1.h"
#include "dialogue/DialogueState.h"
#include "environment/FileExplorer.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/UiEvents.h"

#include <QAction>
#include <QMap>

using namespace loadtest;

namespace {

const QString kRoot = QStringLiteral("C:\\qelbrix");

QString InRoot(const char* rel) { return kRoot + QStringLiteral("\\") + QLatin1String(rel); }

class DataFilesTest : public LoadingWorld {
protected:
    static void Menu(const char* item)
    {
        qb::Form1()->MenuItem(QLatin1String(item))->trigger();
        Settle();
    }
    // The explorer's list of that name ("File1", "Dir1", "List1") as the user sees it.
    static QStringList Entries(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    static void DoubleClickEntry(QListWidget* list, const QString& text)
    {
        const auto items = list->findItems(text, Qt::MatchFixedString);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        plat::DoubleClickWidget(list->viewport(), Qt::LeftButton, list->visualItemRect(items[0]).center());
    }
    static qb::QbForm8& Explorer() { return *qb::Form8(); }
};

// ---- Deleting ----

struct DeleteCase {
    const char* name;
    const char* loaded;        // the structure in memory
    int mode;                  // answer label: 1 "Local", 2 "Total", 3 "Exit"
    QStringList beside;        // other files on disk
    QStringList readOnly;      // files made read-only
    QStringList gone;
    QStringList kept;          // still there, byte for byte
    QStringList copies;        // copies made before anything was deleted
    const char* message;       // first line of the report ("" for none)
    int sources = 0;           // the answer to the question on foreign source files: 0 not asked, 1 "No", 2 "Yes"
};

class DeleteTest : public DataFilesTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, TheStructuresOwnFilesGoAndNothingElse)
{
    const DeleteCase& c = GetParam();
    const QString loaded = QLatin1String(c.loaded);
    WriteStructure(loaded, Water(), QStringLiteral("water"));
    LoadByMenu(loaded);
    ASSERT_EQ(qb::NumAtoms, 3);
    QMap<QString, QByteArray> before;
    for (const QString& f : c.beside) WriteLines(f, {f});
    for (const QString& f : c.beside + QStringList{loaded}) before[f] = ReadBytes(f);
    for (const QString& f : c.readOnly) plat::SetAttr(f, plat::AttrReadOnly);

    QString asked, hint, answers, report;
    Do([&] {
        asked = Label1() + "|" + Label2();
        hint = Text2();
        answers = qb::Prompt(3) + "|" + qb::Prompt(4) + "|" + qb::Prompt(5);
    });
    Choose(c.mode);
    if (c.mode != 3) {
        Do([&] { EXPECT_EQ(Explorer().Text1->text(), loaded.toLower()); });
        Enter(); // the explorer offers the structure's file: confirmed
        if (c.sources > 0) Choose(c.sources);
        Do([&] { report = Label1(); });
        OK();
    }
    Menu("mnuStrDelFile");

    EXPECT_EQ(asked, "The file, and associated data, can be deleted from the current folder, or totally.|"
                     "The model will continue to be displayed. Be careful. Continue?");
    EXPECT_EQ(hint, "Deleting model.sxs will also delete model_1.sxs, but not vice versa.");
    EXPECT_EQ(answers, "Local|Total|Exit");
    if (QLatin1String(c.message).isEmpty())
        EXPECT_FALSE(Label1().contains(QLatin1String("deleted"))) << Label1().toStdString();
    else
        EXPECT_TRUE(report.startsWith(QLatin1String(c.message))) << report.toStdString();
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    for (const QString& f : c.gone) EXPECT_FALSE(Exists(f)) << f.toStdString();
    for (const QString& f : c.kept) {
        ASSERT_TRUE(Exists(f)) << f.toStdString();
        EXPECT_EQ(ReadBytes(f), before.value(f)) << f.toStdString();
    }
    for (const QString& f : c.copies) ASSERT_TRUE(Exists(f)) << f.toStdString();
    // The kept copy of the file that was loaded is that file, whatever else of its name went.
    const QString keptCopy = InRoot("deleted") + loaded.mid(loaded.lastIndexOf('\\'));
    if (c.copies.contains(keptCopy)) {
        EXPECT_EQ(ReadBytes(keptCopy), before.value(loaded));
    }
    // The model stays on display under its own name.
    EXPECT_EQ(qb::NumAtoms, 3);
    EXPECT_EQ(qb::MolFile(1), loaded.toLower());
    for (const QString& f : c.readOnly) plat::SetAttr(f, plat::AttrNormal);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DeleteTest,
    ::testing::Values(
        DeleteCase{"totalTakesPartsLogsAndSourcesOnly", "C:\\qelbrix\\data\\ab.sxs", 2,
                   {InRoot("data\\ab_1.sxs"), InRoot("xray\\cif\\ab.cif"), InRoot("logs\\AB-SED.log"), InRoot("data\\abc.sxs"),
                    InRoot("logs\\ABC-DAT.log"), InRoot("ab.sxs"), InRoot("data\\ab.txt"), "C:\\work\\ab.sxs",
                    InRoot("data\\ab_c.sxs")},
                   {},
                   {InRoot("data\\ab.sxs"), InRoot("data\\ab_1.sxs"), InRoot("xray\\cif\\ab.cif"), InRoot("logs\\AB-SED.log")},
                   {InRoot("data\\abc.sxs"), InRoot("logs\\ABC-DAT.log"), InRoot("ab.sxs"), InRoot("data\\ab.txt"),
                    "C:\\work\\ab.sxs", InRoot("data\\ab_c.sxs")},
                   {InRoot("deleted\\ab.sxs"), InRoot("deleted\\ab_1.sxs"), InRoot("deleted\\ab.cif")},
                   "The file has been deleted. Delete Mode - Total", 2},
        DeleteCase{"totalTakesItsOwnFolderToo", "C:\\work\\wt.sxs", 2,
                   {"C:\\work\\wt_1.sxs", InRoot("data\\wt.sxs"), "C:\\work\\wtx.sxs"}, {},
                   {"C:\\work\\wt.sxs", "C:\\work\\wt_1.sxs", InRoot("data\\wt.sxs")}, {"C:\\work\\wtx.sxs"},
                   {InRoot("deleted\\wt.sxs"), InRoot("deleted\\wt_1.sxs"), InRoot("deleted\\data\\wt.sxs")},
                   "The file has been deleted. Delete Mode - Total"},
        DeleteCase{"aOneLetterNameIsRefused", "C:\\qelbrix\\data\\a.sxs", 2, {InRoot("data\\ab.sxs")}, {}, {},
                   {InRoot("data\\a.sxs"), InRoot("data\\ab.sxs")}, {},
                   "Nothing has been deleted. The name is too short or not a plain file name."},
        DeleteCase{"aPartLeavesItsLibrary", "C:\\qelbrix\\data\\model_1.sxs", 2, {InRoot("data\\model.sxs")}, {},
                   {InRoot("data\\model_1.sxs")}, {InRoot("data\\model.sxs")}, {InRoot("deleted\\model_1.sxs")},
                   "The file has been deleted. Delete Mode - Total"},
        DeleteCase{"localStaysInItsFolderAndLeavesACopy", "C:\\work\\mo.sxs", 1,
                   {"C:\\work\\mo_2.sxs", "C:\\work\\mol.sxs", InRoot("data\\mo.sxs")}, {},
                   {"C:\\work\\mo.sxs", "C:\\work\\mo_2.sxs"}, {"C:\\work\\mol.sxs", InRoot("data\\mo.sxs")},
                   {InRoot("deleted\\mo.sxs"), InRoot("deleted\\mo_2.sxs"), InRoot("data\\mo_2.sxs")},
                   "The file has been deleted. Delete Mode - Local"},
        DeleteCase{"aReadOnlyFileIsRefused", "C:\\work\\ro.sxs", 1, {}, {"C:\\work\\ro.sxs"}, {}, {"C:\\work\\ro.sxs"},
                   {InRoot("deleted\\ro.sxs")}, "Not deleted (read-only or in use): ro.sxs"},
        DeleteCase{"exitDeletesNothing", "C:\\qelbrix\\data\\ex.sxs", 3, {InRoot("data\\ex_1.sxs")}, {}, {},
                   {InRoot("data\\ex.sxs"), InRoot("data\\ex_1.sxs")}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A structure converted from eth.xyz: deleting it locally takes its own files (the structure
// file and its picture); the XYZ file, which other programs read, goes only when the question
// names it and the user confirms. The report lists what went and where the copies are.
TEST_F(DataFilesTest, AForeignSourceGoesOnlyWhenTheUserConfirmsIt)
{
    struct SourceCase {
        int answer; // 1 "No", 2 "Yes"
        bool sourceGone;
        const char* deleted;
    };
    const SourceCase cases[] = {
        {1, false, "Deleted: eth.sxs, eth_sxs.jpg. Copies are kept in c:\\qelbrix\\deleted"},
        {2, true, "Deleted: eth.sxs, eth_sxs.jpg, eth.xyz. Copies are kept in c:\\qelbrix\\deleted"},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.answer);
        qb::ClearMem(qb::SaveMode);
        Settle();
        const QString loaded = QStringLiteral("C:\\work\\eth.sxs");
        WriteStructure(loaded, Water(), QStringLiteral("water"));
        LoadByMenu(loaded);
        ASSERT_EQ(qb::NumAtoms, 3);
        WriteLines("C:\\work\\eth.xyz", {"3", "water", "O 0 0 0", "H 1 0 0", "H 0 1 0"});
        WriteLines("C:\\work\\eth_sxs.jpg", {"picture"});
        WriteLines("C:\\work\\ethyl.xyz", {"neighbour"});
        QString question, answers, report1, report2;
        Choose(1); // "Local"
        Enter();   // the explorer's offer confirmed
        Do([&] {
            question = Label1();
            answers = qb::Prompt(3) + "|" + qb::Prompt(4);
        });
        Choose(c.answer);
        Do([&] {
            report1 = Label1();
            report2 = Label2();
        });
        OK();
        Menu("mnuStrDelFile");
        EXPECT_EQ(question, "Delete the source file eth.xyz as well? It is not a Corvane file; other programs read it.");
        EXPECT_EQ(answers, "No|Yes");
        EXPECT_EQ(report1, "The file has been deleted. Delete Mode - Local");
        EXPECT_EQ(report2.section(QStringLiteral("  Click {OK}"), 0, 0), c.deleted);
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        EXPECT_FALSE(Exists(loaded));
        EXPECT_FALSE(Exists("C:\\work\\eth_sxs.jpg"));
        EXPECT_EQ(Exists("C:\\work\\eth.xyz"), !c.sourceGone);
        EXPECT_EQ(Exists(InRoot("deleted\\eth.xyz")), c.sourceGone);
        EXPECT_TRUE(Exists("C:\\work\\ethyl.xyz"));
        EXPECT_TRUE(Exists(InRoot("deleted\\eth.sxs")));
    }
}

// A temporary copy is deleted without the explorer: locally only the copy's own files, totally
// also the files of the structure it was taken from.
TEST_F(DataFilesTest, ATemporaryCopyIsDeletedWithoutTheExplorer)
{
    struct TempCase {
        int mode;
        QStringList gone;
        QStringList kept;
        QString message;
    };
    const QString copy = InRoot("temp\\tt_temp.sxs");
    const TempCase cases[] = {
        {1, {copy}, {InRoot("data\\tt.sxs"), InRoot("data\\tt_1.sxs"), InRoot("data\\ttt.sxs")},
         "The file has been deleted. Delete Mode - Local"},
        {2, {copy, InRoot("data\\tt.sxs"), InRoot("data\\tt_1.sxs")}, {InRoot("data\\ttt.sxs")},
         "The file has been deleted. Delete Mode - Total"},
    };
    for (const TempCase& c : cases) {
        SCOPED_TRACE(c.mode);
        qb::ClearMem(qb::SaveMode);
        Settle();
        WriteStructure(copy, Water());
        LoadByMenu(copy);
        ASSERT_EQ(qb::MolFile(1), copy.toLower());
        for (const char* f : {"data\\tt.sxs", "data\\tt_1.sxs", "data\\ttt.sxs"}) WriteLines(InRoot(f), {"x"});
        qb::StrUnsaved = 1;
        QString report;
        Choose(c.mode);
        Do([&] { report = Label1(); });
        OK();
        Menu("mnuStrDelFile");
        EXPECT_EQ(report, c.message);
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
        for (const QString& f : c.gone) EXPECT_FALSE(Exists(f)) << f.toStdString();
        for (const QString& f : c.kept) EXPECT_TRUE(Exists(f)) << f.toStdString();
        EXPECT_TRUE(Exists(InRoot("deleted\\tt_temp.sxs")));
        EXPECT_EQ(qb::StrUnsaved, 0);
        EXPECT_EQ(qb::MolFile(1), copy.toLower());
    }
}

// Without a structure in memory the mode is still asked, and the file is named in the explorer.
TEST_F(DataFilesTest, WithoutAStructureTheFileIsNamedInTheExplorer)
{
    WriteStructure("C:\\work\\zz.sxs", Water());
    WriteLines("C:\\work\\zz_1.sxs", {"x"});
    WriteLines("C:\\work\\zzz.sxs", {"x"});
    QString asked, report;
    Do([&] { asked = Label1(); });
    Choose(1);
    Answer("C:\\work\\zz.sxs");
    Do([&] { report = Label1(); });
    OK();
    Menu("mnuStrDelFile");
    EXPECT_EQ(asked, "The file, and associated data, can be deleted from the current folder, or totally.");
    EXPECT_EQ(report, "The file has been deleted. Delete Mode - Local");
    EXPECT_FALSE(Exists("C:\\work\\zz.sxs"));
    EXPECT_FALSE(Exists("C:\\work\\zz_1.sxs"));
    EXPECT_TRUE(Exists("C:\\work\\zzz.sxs"));
    EXPECT_TRUE(Exists(InRoot("deleted\\zz.sxs")));
    EXPECT_TRUE(Exists(InRoot("data\\zz_1.sxs")));
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

// A file too short to load is still there to delete, in either mode, and its copy is kept as it
// was.
TEST_F(DataFilesTest, ADamagedFileCanBeChosenForDeletion)
{
    struct Damaged {
        int mode;  // 1 "Local", 2 "Total"
        const char* file;
        const char* report;
    };
    const Damaged cases[] = {{1, "C:\\work\\bad.sxs", "The file has been deleted. Delete Mode - Local"},
                             {2, "C:\\qelbrix\\data\\worse.sxs", "The file has been deleted. Delete Mode - Total"}};
    for (const Damaged& c : cases) {
        const QString file = QLatin1String(c.file);
        WriteBytes(file, "abc");
        QString report;
        Choose(c.mode);
        Answer(file);
        Do([&] { report = Label1(); });
        OK();
        Menu("mnuStrDelFile");
        EXPECT_EQ(report, QLatin1String(c.report)) << c.file;
        EXPECT_FALSE(Exists(file)) << c.file;
        EXPECT_EQ(ReadBytes(InRoot("deleted") + file.mid(file.lastIndexOf('\\'))), QByteArray("abc")) << c.file;
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << c.file;
    }
}

// ---- Protecting ----

struct ProtectCase {
    const char* name;
    int answer;       // 1 "(N)", 2 "(R)", 3 "Exit"
    bool before;      // read-only before
    bool after;
};

class ProtectTest : public DataFilesTest, public ::testing::WithParamInterface<ProtectCase> {};

TEST_P(ProtectTest, TheFileTakesTheChosenStatus)
{
    const ProtectCase& c = GetParam();
    const QString file = QStringLiteral("C:\\work\\p.sxs");
    WriteStructure(file, Water());
    if (c.before) plat::SetAttr(file, plat::AttrReadOnly);
    QString asked;
    Do([&] { asked = Label1() + "|" + Label2() + "|" + qb::Prompt(3) + qb::Prompt(4) + qb::Prompt(5); });
    Choose(c.answer);
    if (c.answer != 3) Answer(file); // typed in the explorer's path field
    Menu("mnuStrPrt");
    EXPECT_EQ(asked, "Alter the read/write status of a structure datafile to (R)ead-only, or (N)ormal.|"
                     "(N)ormal is the default. Corvane will not process/use some (R)ead-only files.|(N)(R)Exit");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    EXPECT_EQ((plat::GetAttr(file) & plat::AttrReadOnly) != 0, c.after);
    EXPECT_EQ(qb::CurCmd, QString());
    plat::SetAttr(file, plat::AttrNormal);
}

INSTANTIATE_TEST_SUITE_P(Status, ProtectTest,
                         ::testing::Values(ProtectCase{"readOnly", 2, false, true}, ProtectCase{"normalAgain", 1, true, false},
                                           ProtectCase{"exitLeavesIt", 3, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A protect request for a file that is not there brings the explorer back with that name; leaving
// it changes nothing and records nothing.
TEST_F(DataFilesTest, ProtectingAMissingFileComesBackToTheExplorer)
{
    QString offeredAgain;
    Choose(2);
    Answer("C:\\work\\nothere.sxs");
    Do([&] {
        offeredAgain = Explorer().Text1->text();
        EXPECT_EQ(qb::ExplorerNoPath, qb::Nay);
        EXPECT_EQ(Explorer().ListGap->height(), 0);
    });
    Answer("Escape");
    Menu("mnuStrPrt");
    EXPECT_EQ(offeredAgain, "c:\\work\\nothere.sxs");
    EXPECT_FALSE(Exists("C:\\work\\nothere.sxs"));
    for (int i = 0; i <= qb::MaxRecent; ++i) EXPECT_NE(qb::RecentFiles(i), "c:\\work\\nothere.sxs");
}

// ---- Moving ----

TEST_F(DataFilesTest, MovingTakesEveryFileOfTheStructureIntoTheChosenFolder)
{
    const QString m = QStringLiteral("C:\\work\\mo.sxs");
    WriteStructure(m, Water());
    LoadByMenu(m);
    ASSERT_EQ(qb::NumAtoms, 3);
    WriteLines("C:\\work\\mo_1.sxs", {"part"});
    WriteLines("C:\\work\\mol.sxs", {"neighbour"});
    const QByteArray content = ReadBytes(m);

    QString asked, okCaption;
    Do([&] { asked = Label1() + "|" + Label2(); });
    Choose(1);                 // "Yes"
    Answer("C:\\dest\\");      // a folder: the explorer's file view opens on it
    Do([&] {
        okCaption = Explorer().Command[1]->text();
        EXPECT_EQ(Explorer().DirPath(), "c:\\dest");
    });
    OK();                      // the destination is the folder shown
    Menu("mnuStrMovFile");

    EXPECT_EQ(asked, "Move all the data files for the displayed structure to another folder?|"
                     "The model will continue to be displayed.");
    EXPECT_EQ(okCaption, "OK");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    ASSERT_TRUE(Exists("C:\\dest\\mo.sxs"));
    EXPECT_EQ(ReadBytes("C:\\dest\\mo.sxs"), content);
    EXPECT_TRUE(Exists("C:\\dest\\mo_1.sxs"));
    EXPECT_FALSE(Exists(m));
    EXPECT_FALSE(Exists("C:\\work\\mo_1.sxs"));
    EXPECT_TRUE(Exists("C:\\work\\mol.sxs"));
    EXPECT_FALSE(Exists("C:\\dest\\mol.sxs"));
    EXPECT_EQ(qb::MolFile(1), "c:\\dest\\mo.sxs");
    EXPECT_TRUE(qb::MolFile(4).isEmpty());
    EXPECT_EQ(qb::NumAtoms, 3);
}

// Moving a structure into the folder it is in leaves every file where it is.
TEST_F(DataFilesTest, MovingIntoItsOwnFolderKeepsEveryFile)
{
    const QString m = QStringLiteral("C:\\work\\mo.sxs");
    WriteStructure(m, Water());
    LoadByMenu(m);
    WriteLines("C:\\work\\mo_1.sxs", {"part"});
    const QByteArray content = ReadBytes(m);
    Choose(1);
    Answer("C:\\work\\");
    OK();
    Menu("mnuStrMovFile");
    EXPECT_EQ(ReadBytes(m), content);
    EXPECT_EQ(ReadLines("C:\\work\\mo_1.sxs"), QStringList{"part"});
    EXPECT_EQ(qb::MolFile(1), "c:\\work\\mo.sxs");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

// A destination that already holds a file of the structure's names takes nothing: no file there is
// replaced and the structure stays where it was.
TEST_F(DataFilesTest, MovingNeverReplacesAFileInTheDestination)
{
    const QString m = QStringLiteral("C:\\work\\mo.sxs");
    WriteStructure(m, Water());
    LoadByMenu(m);
    WriteLines("C:\\work\\mo_1.sxs", {"part"});
    WriteLines("C:\\dest\\mo_1.sxs", {"another structure's part"});
    QString report;
    Choose(1);
    Answer("C:\\dest\\");
    OK();
    Do([&] { report = Label1(); });
    OK();
    Menu("mnuStrMovFile");
    EXPECT_TRUE(report.startsWith("Nothing has been moved: ")) << report.toStdString();
    EXPECT_TRUE(report.endsWith("already holds mo_1.sxs")) << report.toStdString();
    EXPECT_TRUE(Exists(m));
    EXPECT_EQ(ReadLines("C:\\work\\mo_1.sxs"), QStringList{"part"});
    EXPECT_EQ(ReadLines("C:\\dest\\mo_1.sxs"), QStringList{"another structure's part"});
    EXPECT_FALSE(Exists("C:\\dest\\mo.sxs"));
    EXPECT_EQ(qb::MolFile(1), "c:\\work\\mo.sxs");
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

// ---- Choosing a file ----

class ExplorerTest : public DataFilesTest {
protected:
    void SetUp() override
    {
        DataFilesTest::SetUp();
        WriteStructure("C:\\work\\benzene.sxs", Benzene(), "benzene");
        WriteStructure("C:\\work\\ethanol.sxs", Ethanol(), "ethanol");
        WriteStructure("C:\\work\\sub\\methane.sxs", Methane(), "methane");
        WriteBytes("C:\\work\\benzene.sxs.bmp", QByteArray(64, 'p'));
        WriteStructure(InRoot("data\\water.sxs"), Water(), "water");
    }
};

// Names typed in the explorer's path field: a full path, a bare name (the data folder, the default
// extension), a relative path, a host path.
TEST_F(ExplorerTest, TypedNamesResolveAsTheDialogueSays)
{
    struct Typed {
        QString text;
        QString file;
    };
    const Typed cases[] = {
        {"C:\\work\\benzene.sxs", "c:\\work\\benzene.sxs"},
        {"water", "c:\\qelbrix\\data\\water.sxs"},
        {"WATER.SXS", "c:\\qelbrix\\data\\water.sxs"},
        {"data\\water.sxs", "c:\\qelbrix\\data\\water.sxs"},
    };
    for (const Typed& t : cases) {
        SCOPED_TRACE(t.text.toStdString());
        qb::ClearMem(qb::SaveMode);
        Settle();
        LoadByMenu(t.text);
        EXPECT_GT(qb::NumAtoms, 0);
        EXPECT_EQ(qb::MolFile(1).toLower(), t.file);
    }
}

// A bare name whose extension points to no standard folder gets the notice and loads nothing.
TEST_F(ExplorerTest, ABareForeignNameGetsTheNotice)
{
    QStringList notice;
    Answer("x.pdb");
    Do([&] {
        for (int i : {2, 4, 5, 6}) notice << Explorer().Label[i]->text();
        EXPECT_FALSE(Explorer().Text1->isVisible());
    });
    OK();
    LoadByMenu(QString());
    EXPECT_EQ(notice, QStringList({"x.pdb", "The file name suggests that it is not stored in one of Corvane's",
                                   "standard folders. Corvane needs the FULL path and file name in",
                                   "order to locate and import this structure's data."}));
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}

// The list view for an empty request, then the file view with the mouse: the pattern box shows
// the request's pattern, "*.*" shows every file, and a picture picked stands for its structure.
TEST_F(ExplorerTest, TheMousePicksAFileAndAPictureTakesItsStructure)
{
    QString offered, dataLine, folderLabel;
    QStringList structures, everything;
    Do([&] {
        offered = Explorer().Text1->text();
        dataLine = Explorer().Label[2]->text();
        folderLabel = Explorer().Label[9]->text();
        EXPECT_FALSE(Explorer().File1->isVisible());
        // Nothing is picked before the user picks: the path field and its OK wait for a name.
        EXPECT_TRUE(Explorer().Text1->isVisible());
        EXPECT_TRUE(Explorer().Text1->hasFocus());
        EXPECT_TRUE(Explorer().Command[2]->isVisible());
        EXPECT_FALSE(Explorer().Command[1]->isVisible());
        EXPECT_TRUE(Explorer().pick.isEmpty());
        // An empty request: the recent list stands lower.
        EXPECT_EQ(Explorer().ListGap->height(), (2400 - 120) / 15);
        EXPECT_EQ(qb::FormActive(8), 1);
    });
    Answer("C:\\work\\*");
    Do([&] {
        EXPECT_EQ(Explorer().Command[1]->text(), "Escape");
        structures = Entries(Explorer().File1);
        Explorer().Pattern1->setText("*.*");
        everything = Entries(Explorer().File1);
    });
    Do([&] { DoubleClickEntry(Explorer().File1, "benzene.sxs.bmp"); });
    LoadByMenu(QString());

    EXPECT_EQ(offered, qb::ProgDrive.toUpper() + "\\qelbrix\\Data\\*.*");
    EXPECT_EQ(qb::ExplorerNoPath, qb::Yea);
    EXPECT_TRUE(dataLine.startsWith("The data DRIVE\\DIRECTORY is - ")) << dataLine.toStdString();
    EXPECT_EQ(folderLabel, "File names (normally DRIVE\\DIRECTORY\\FILENAME.EXT) can contain valid wildcard symbols (* ?).");
    EXPECT_EQ(structures, QStringList({"benzene.sxs", "ethanol.sxs"}));
    // The pattern request proved the folder without leaving the program's check file in it.
    EXPECT_EQ(everything, QStringList({"benzene.sxs", "benzene.sxs.bmp", "ethanol.sxs"}));
    EXPECT_EQ(qb::NumAtoms, 12);
    EXPECT_EQ(qb::MolFile(1), "c:\\work\\benzene.sxs");
}

// The keyboard alone: arrows through the folder tree and the file list, Enter to take a file.
TEST_F(ExplorerTest, TheKeyboardPicksAFolderAndAFile)
{
    QString folderField;
    Answer("C:\\work\\");
    Do([&] {
        // The folder tree shows the folder's sub-folders; Down moves onto "sub".
        QTreeWidget* dir = Explorer().Dir1;
        EXPECT_EQ(dir->currentItem()->text(0), "work");
        dir->setFocus();
        plat::PressKey(dir, Qt::Key_Down);
        EXPECT_EQ(dir->currentItem()->text(0), "sub");
        folderField = Explorer().Text1->text();
        EXPECT_EQ(Entries(Explorer().File1), QStringList{"methane.sxs"});
        QListWidget* files = Explorer().File1;
        files->setFocus();
        plat::PressKey(files, Qt::Key_Down);
        plat::PressKey(files, Qt::Key_Return);
    });
    LoadByMenu(QString());
    EXPECT_EQ(folderField, "c:\\work\\sub\\");
    EXPECT_EQ(qb::NumAtoms, 5);
    EXPECT_EQ(qb::MolFile(1), "c:\\work\\sub\\methane.sxs");
}

// A folder picked in the tree and confirmed in the path field opens that folder's files.
TEST_F(ExplorerTest, AFolderPickedInTheTreeOpensItsFiles)
{
    Answer("C:\\work\\");
    Do([&] {
        QTreeWidget* dir = Explorer().Dir1;
        QTreeWidgetItem* sub = dir->currentItem()->child(0);
        ASSERT_NE(sub, nullptr);
        plat::ClickWidget(dir->viewport(), Qt::LeftButton, dir->visualItemRect(sub).center());
    });
    Enter();
    Do([&] { DoubleClickEntry(Explorer().File1, "methane.sxs"); });
    LoadByMenu(QString());
    EXPECT_EQ(qb::MolFile(1), "c:\\work\\sub\\methane.sxs");
}

// The drive list opens a drive's root; its folders lead on from there.
TEST_F(ExplorerTest, TheDriveListOpensADrivesRoot)
{
    QStringList drives;
    QString root, field;
    Answer("C:\\work\\sub\\");
    Do([&] {
        QComboBox* drive = Explorer().Drive1;
        for (int i = 0; i < drive->count(); ++i) drives << drive->itemText(i);
        emit drive->textActivated(QStringLiteral("C:"));
        root = Explorer().DirPath();
        QTreeWidget* dir = Explorer().Dir1;
        QTreeWidgetItem* work = nullptr;
        for (int i = 0; i < dir->topLevelItem(0)->childCount(); ++i)
            if (dir->topLevelItem(0)->child(i)->text(0) == "work") work = dir->topLevelItem(0)->child(i);
        ASSERT_NE(work, nullptr);
        plat::ClickWidget(dir->viewport(), Qt::LeftButton, dir->visualItemRect(work).center());
        field = Explorer().Text1->text();
    });
    Do([&] { DoubleClickEntry(Explorer().File1, "ethanol.sxs"); });
    LoadByMenu(QString());
    EXPECT_TRUE(drives.contains("C:"));
    EXPECT_EQ(drives.last(), "Z:");
    EXPECT_EQ(root, "C:\\");
    EXPECT_EQ(field, "C:\\work\\");
    EXPECT_EQ(qb::MolFile(1), "c:\\work\\ethanol.sxs");
}

// The recent list offers the files loaded before; a click and OK take one.
TEST_F(ExplorerTest, ARecentEntryIsTaken)
{
    LoadByMenu("C:\\work\\ethanol.sxs");
    ASSERT_EQ(qb::NumMols, 1);
    QStringList recent;
    Do([&] {
        recent = Entries(Explorer().List1);
        const auto hit = Explorer().List1->findItems("c:\\work\\ethanol.sxs", Qt::MatchFixedString);
        ASSERT_EQ(hit.size(), 1);
        plat::ClickWidget(Explorer().List1->viewport(), Qt::LeftButton, Explorer().List1->visualItemRect(hit[0]).center());
        EXPECT_FALSE(Explorer().Text1->isVisible());
    });
    OK();
    LoadByMenu(QString());
    EXPECT_TRUE(recent.contains("c:\\work\\ethanol.sxs"));
    ASSERT_EQ(qb::NumMols, 2);
    EXPECT_EQ(qb::MolFile(2), "c:\\work\\ethanol.sxs");
}

// A folder button fills the path field; closing the window answers "Escape" and loads nothing.
TEST_F(ExplorerTest, FolderButtonsAndClosingTheWindow)
{
    QString xray, data;
    Do([&] {
        plat::ClickWidget(Explorer().Command[5]);
        xray = Explorer().Text1->text();
        plat::ClickWidget(Explorer().Command[7]);
        data = Explorer().Text1->text();
        Explorer().close();
    });
    LoadByMenu(QString());
    EXPECT_EQ(xray, qb::ProgDrive.toUpper() + "\\qelbrix\\Xray\\*.*");
    // The data folder the dialogue works in, as it holds it.
    EXPECT_EQ(data.toLower(), (qb::ProgDrive + "\\qelbrix\\data\\*.*").toLower());
    EXPECT_EQ(qb::NumAtoms, 0);
    EXPECT_TRUE(qb::MolFile(1).isEmpty());
    EXPECT_EQ(qb::Form8(), nullptr);
    EXPECT_EQ(qb::FormActive(8), 0);
}

// ---- Viewing logs and sources ----

TEST_F(DataFilesTest, TheLogsOfTheStructureAreOpenedAndAnEmptyOneIsNot)
{
    const QString a = InRoot("data\\a.sxs");
    WriteStructure(a, Water());
    LoadByMenu(a);
    ASSERT_EQ(qb::NumAtoms, 3);
    WriteLines(InRoot("logs\\A-SED.log"), {"\"energy\",1.5"});
    WriteBytes(InRoot("logs\\A-XYZ.log"), "abc");
    WriteLines(InRoot("logs\\AB-SED.log"), {"\"another structure\""});
    plat::ClearStartedCommands();
    QString asked;
    Do([&] { asked = Label1() + "|" + Label2() + "|" + qb::Prompt(3) + "|" + qb::Prompt(4); });
    Choose(1);
    Menu("mnuUtilVwLog");
    QStringList opened;
    for (const plat::StartedCommand& sc : plat::StartedCommands()) opened << sc.commandLine;
    EXPECT_EQ(asked, "View all of the LOG files||LOG|");
    EXPECT_TRUE(opened.contains("notepad.exe " + qb::ProgDrive + "\\qelbrix\\logs\\A-SED.log")) << opened.join(";").toStdString();
    for (const QString& o : opened) {
        EXPECT_FALSE(o.contains("A-XYZ")) << "a log shorter than 9 bytes is not opened";
        EXPECT_FALSE(o.contains("AB-")) << "another structure's log";
    }
    EXPECT_EQ(Label1(), "No more logs.");
}

// A viewer that cannot start is told to the user, plainly, and the viewing goes on; one that
// starts asks nothing.
TEST_F(DataFilesTest, AViewerThatCannotStartIsReported)
{
    const QString a = InRoot("data\\a.sxs");
    WriteStructure(a, Water());
    LoadByMenu(a);
    ASSERT_EQ(qb::NumAtoms, 3);
    // Two logs to view, so a failed start is seen to be told once only.
    WriteLines(InRoot("logs\\A-SED.log"), {"\"energy\",1.5"});
    WriteLines(InRoot("logs\\A-XYZ.log"), {"\"coords\",1.5"});
    struct Viewer {
        const char* opener;
        bool told;
    };
    const Viewer cases[] = {{"no-such-viewer-qelbrix", true}, {"true", false}};
    for (const Viewer& c : cases) {
        qputenv("QELBRIX_OPENER", c.opener);
        QString line1, line2;
        Choose(1);
        if (c.told) {
            Do([&] {
                line1 = Label1();
                line2 = Label2();
            });
            OK();
        }
        Menu("mnuUtilVwLog");
        qunsetenv("QELBRIX_OPENER");
        if (c.told) {
            const QString logs = (qb::ProgDrive + "\\qelbrix\\logs\\a-").toLower();
            // No Windows program is named: the user learns that no viewer is set.
            EXPECT_TRUE(line1.toLower().startsWith("no text viewer is set, so " + logs)) << line1.toStdString();
            EXPECT_TRUE(line2.startsWith("Set QELBRIX_OPENER to a viewer program")) << line2.toStdString();
        }
        EXPECT_EQ(plat::PendingScriptedActions(), 0) << c.opener;
        EXPECT_EQ(Label1(), "No more logs.") << c.opener;
    }
}

TEST_F(DataFilesTest, TheSourceInTheXrayFolderIsOfferedFirst)
{
    const QString a = InRoot("data\\a.sxs");
    WriteStructure(a, Water());
    LoadByMenu(a);
    qb::XtalData = 1;
    WriteLines(InRoot("xray\\cif\\a.cif"), {"data_a", "_cell_length_a 5.0"});
    WriteLines(InRoot("data\\a.cif"), {"data_a", "_cell_length_a 5.0"});
    plat::ClearStartedCommands();
    QString asked;
    Do([&] { asked = Label2() + "|" + qb::Prompt(3) + "|" + qb::Prompt(4); });
    Choose(2);
    Menu("mnuUtilVwLog");
    EXPECT_EQ(asked, "or the CIF/CIX/PDB source file|LOG|.CIF");
    ASSERT_EQ(plat::StartedCommands().size(), 1u);
    EXPECT_EQ(plat::StartedCommands()[0].commandLine.toLower(), "notepad.exe c:\\qelbrix\\xray\\cif\\a.cif");
}

} // namespace
