// The file dialogue's rules, one request at a time, with the real main window and explorer: where
// a name resolves under each command, the second copy a save also writes, the notices, and the
// file view a pattern opens.
#include "loading/LoadingWorld.h"

#include "app/FileDialogue.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "environment/FileExplorer.h"
#include "model/Globals.h"
#include "platform/Paths.h"

using namespace loadtest;

namespace {

// Drives GetDataFile through a table of requests, then checks the folders those requests reach. A
// row puts its files on disk, sets the command, queues the user's answers and only then makes the
// request, because a dialogue opened inside GetDataFile is answered by steps queued beforehand.
// Results come back by three routes: the path argument, MolFile(1) and the global SecondCopy. The
// enum picks which answers are queued: none, OK, No followed by OK, or leaving the file view.
enum class Then { Nothing, OK, No, Close };

// Rows are filled by position, so a field added or moved here shifts the meaning of the values in
// the table below.
struct RuleCase {
    // Becomes the test's name through the generator at the end of the table, so it must be unique
    // and hold only letters, digits and underscores.
    const char* name;
    const char* cmd;
    const char* request;
    QStringList present;     // files on disk before
    const char* molFile;     // MolFile(CurMol) afterwards (or, for a pattern, while the file view shows)
    // The request argument after the call. It can differ from molFile: loading "mol.xcc", which is
    // not on disk, sets MolFile to the X-ray folder's path but leaves this empty, while the
    // unreachable folder does the reverse and hands the request back unchanged.
    const char* pathOut;
    // Expected SecondCopy. Saving C:\work\a2.sxs gives c:\qelbrix\data\a2.sxs; saving a3.sxs when
    // the data folder already holds that name gives c:\qelbrix\temp\a3.sxs instead. Empty means no
    // second copy.
    const char* secondCopy;
    Then then;               // what the user does when asked
    const char* shown;       // first line asked, or the file view's pattern
};

class FileDialogueTest : public LoadingWorld, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(FileDialogueTest, TheRequestResolvesAsTheRulesSay)
{
    const RuleCase& c = GetParam();
    for (const QString& f : c.present) WriteStructure(f, Water());
    // The bytes are taken before the request so that the end of the test can show that resolving a
    // name, or declining an overwrite, changed no file already present.
    QMap<QString, QByteArray> before;
    for (const QString& f : c.present) before[f] = ReadBytes(f);
    qb::CurMol = 1;
    qb::MolFile(1).clear();
    // The command has to be set before the request, since it decides the rules: benzene.sxs exists
    // and loads under RC without a question, while an existing ex.sxs under SVA brings up the
    // overwrite question.
    qb::UpdateCmdStack(1, QLatin1String(c.cmd));
    // Filled by the queued steps while GetDataFile is still running, so they are declared outside
    // the lambdas that capture them by reference.
    QString shown, fileWhileShown;
    if (c.then == Then::Close) {
        Do([&] {
            shown = qb::Form8()->Pattern1->text();
            fileWhileShown = qb::MolFile(1);
        });
        Continue();
    } else if (c.then != Then::Nothing) {
        // Queued ahead of the answer, as the question's text must be read before OK dismisses it.
        Do([&] { shown = Label1(); });
        if (c.then == Then::No) ClickLabel(1);  // "No", offered first
        OK();
    }
    QString path = QLatin1String(c.request);
    int attr = 0, mode = 0;
    qb::GetDataFile(path, attr, mode);
    qb::UpdateCmdStack(0, QString());

    // A step left over means that an expected dialogue never opened.
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
    // For rows without a dialogue both sides are empty, as nothing was queued to fill in the text.
    EXPECT_EQ(shown, QLatin1String(c.shown));
    EXPECT_EQ(c.then == Then::Close ? fileWhileShown : qb::MolFile(1), QLatin1String(c.molFile));
    EXPECT_EQ(path, QLatin1String(c.pathOut));
    EXPECT_EQ(qb::SecondCopy, QLatin1String(c.secondCopy));
    for (const QString& f : c.present) EXPECT_EQ(ReadBytes(f), before.value(f)) << f.toStdString();
    EXPECT_EQ(qb::Form8(), nullptr);
}

// Matched in full against the first label, so a change of wording in the dialogue must be repeated
// here.
const char* const kOverwrite = "That structure's data file already exists, still proceed?";

INSTANTIATE_TEST_SUITE_P(
    Requests, FileDialogueTest,
    ::testing::Values(
        RuleCase{"bareNameLoadsFromTheDataFolder", "RC", "benzene", {"C:\\qelbrix\\data\\benzene.sxs"},
                 "c:\\qelbrix\\data\\benzene.sxs", "c:\\qelbrix\\data\\benzene.sxs", "c:\\qelbrix\\data\\benzene.sxs",
                 Then::Nothing, ""},
        RuleCase{"xccSelectsTheXrayFolder", "RC", "mol.xcc", {}, "c:\\qelbrix\\xray\\mol.xcc", "", "", Then::Nothing, ""},
        RuleCase{"dxsSelectsTheXrayFolder", "RC", "mol.dxs", {}, "c:\\qelbrix\\xray\\mol.dxs", "", "", Then::Nothing, ""},
        // An extension that only begins like a crystal file's is not one: an XYZ file is data.
        RuleCase{"xyzSelectsTheDataFolder", "RC", "mol.xyz", {}, "c:\\qelbrix\\data\\mol.xyz", "", "c:\\qelbrix\\data\\mol.xyz",
                 Then::Nothing, ""},
        RuleCase{"txsSelectsTheDataFolder", "RC", "mol.txs", {}, "c:\\qelbrix\\data\\mol.txs", "", "c:\\qelbrix\\data\\mol.txs",
                 Then::Nothing, ""},
        RuleCase{"relativePathIsBelowTheProgramFolder", "RC", "data\\x.ixs", {"C:\\qelbrix\\data\\x.ixs"},
                 "c:\\qelbrix\\data\\x.ixs", "c:\\qelbrix\\data\\x.ixs", "c:\\qelbrix\\data\\x.ixs", Then::Nothing, ""},
        RuleCase{"recoveryCopyLivesInTemp", "RC", "C:\\work\\x.rxs", {}, "c:\\qelbrix\\temp\\x.rxs", "", "", Then::Nothing, ""},
        RuleCase{"tempNameLivesInTemp", "RC", "C:\\work\\y_temp.sxs", {}, "c:\\qelbrix\\temp\\y_temp.sxs", "", "",
                 Then::Nothing, ""},
        RuleCase{"saveIntoAUserFolderCopiesIntoData", "SVA", "C:\\work\\a2.sxs", {}, "c:\\work\\a2.sxs", "c:\\work\\a2.sxs",
                 "c:\\qelbrix\\data\\a2.sxs", Then::Nothing, ""},
        RuleCase{"saveBesideADataFileCopiesIntoTemp", "SVAST", "C:\\work\\a3.sxs", {"C:\\qelbrix\\data\\a3.sxs"},
                 "c:\\work\\a3.sxs", "c:\\work\\a3.sxs", "c:\\qelbrix\\temp\\a3.sxs", Then::Nothing, ""},
        RuleCase{"crystalFileInTheXrayFolderHasNoSecondCopy", "SVA", "C:\\qelbrix\\xray\\a4.cif", {},
                 "c:\\qelbrix\\xray\\a4.cif", "c:\\qelbrix\\xray\\a4.cif", "", Then::Nothing, ""},
        RuleCase{"templatesAreSavedIntoData", "SVA", "C:\\qelbrix\\templates\\t1.sxs", {}, "c:\\qelbrix\\data\\t1.sxs",
                 "c:\\qelbrix\\data\\t1.sxs", "", Then::OK, "The Templates folder is read-only while Corvane is in use."},
        RuleCase{"overwriteDeclinedKeepsTheFile", "SVA", "C:\\work\\ex.sxs", {"C:\\work\\ex.sxs"}, "c:\\work\\ex.sxs", "",
                 "c:\\qelbrix\\data\\ex.sxs", Then::No, kOverwrite},
        RuleCase{"pictureWithoutItsStructure", "RC", "C:\\work\\gone.sxs.bmp", {}, "", "", "", Then::OK,
                 "That graphics file's linked structure is missing. Renamed?"},
        RuleCase{"pictureTakesItsStructureFromData", "RC", "C:\\pics\\benzene.sxs.bmp", {"C:\\qelbrix\\data\\benzene.sxs"},
                 "c:\\pics\\benzene.sxs", "c:\\pics\\benzene.sxs", "c:\\qelbrix\\data\\benzene.sxs", Then::Nothing, ""},
        RuleCase{"unreachableFolder", "RC", "C:\\work\\f.sxs\\x.sxs", {"C:\\work\\f.sxs"}, "", "C:\\work\\f.sxs\\x.sxs", "",
                 Then::OK, "Path Error. The given path, drive/directory, does not exist."},
        RuleCase{"escapeInAnyCase", "RC", "ESCAPE", {}, "", "", "", Then::Nothing, ""},
        RuleCase{"bareDotAsksForAnyExtension", "RC", "x.", {}, "c:\\qelbrix\\data\\x.???", "", "", Then::Close, "*.*"},
        RuleCase{"starExtensionAsksForAnyExtension", "RC", "x.*", {}, "c:\\qelbrix\\data\\x.???", "", "", Then::Close, "*.*"},
        RuleCase{"folderStarListsStructureFiles", "RC", "c:\\work\\*", {}, "c:\\work\\*.sxs", "", "", Then::Close, "*.sxs"},
        RuleCase{"folderListsStructureFiles", "RC", "c:\\work\\", {}, "c:\\work\\*.sxs", "", "", Then::Close, "*.sxs"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Every folder a request reaches is made when it is missing, and is proven with the program's check
// file, which is removed again: the user's folder holds only what the user keeps there. A check file
// that a folder held before stays.
TEST_F(LoadingWorld, FoldersARequestReachesAreMadeAndKeepNoCheckFile)
{
    struct Reach {
        const char* cmd;
        const char* request;
        const char* folder;
    };
    const Reach cases[] = {
        {"SVA", "C:\\work\\new\\a2.sxs", "C:\\work\\new"},
        {"RC", "mol.xcc", "C:\\qelbrix\\xray"},
        {"RC", "D:\\elsewhere\\b.sxs", "D:\\elsewhere"},
    };
    // Lies in C:\work itself, which the loop's requests do not name as their folder; the request
    // after the loop does.
    const QString kept = QStringLiteral("C:\\work\\QelbrixDirChk.Txt");
    WriteBytes(kept, "the user's own\r\n");
    for (const Reach& c : cases) {
        const QString check = QLatin1String(c.folder) + QStringLiteral("\\QelbrixDirChk.Txt");
        qb::CurMol = 1;
        qb::MolFile(1).clear();
        qb::UpdateCmdStack(1, QLatin1String(c.cmd));
        QString path = QLatin1String(c.request);
        int attr = 0, mode = 0;
        qb::GetDataFile(path, attr, mode);
        qb::UpdateCmdStack(0, QString());
        EXPECT_TRUE(plat::FolderExists(QLatin1String(c.folder))) << c.request;
        EXPECT_FALSE(Exists(check)) << c.request;
    }
    // This request reaches the folder that already holds a check file, the case in which clearing
    // up must leave the file alone.
    qb::UpdateCmdStack(1, QStringLiteral("RC"));
    QString path = QStringLiteral("C:\\work\\x.sxs");
    int attr = 0, mode = 0;
    qb::GetDataFile(path, attr, mode);
    qb::UpdateCmdStack(0, QString());
    // Comparing the content, not just the presence, also catches a check file that was overwritten
    // or was deleted and made again.
    EXPECT_EQ(ReadBytes(kept), QByteArray("the user's own\r\n"));
    // The program's own folder is the exception: its check file stays, with this single line in
    // it.
    EXPECT_EQ(ReadLines(QStringLiteral("C:\\qelbrix\\QelbrixDirChk.Txt")), QStringList{QStringLiteral("Directory Created/Found")});
    EXPECT_EQ(plat::PendingScriptedActions(), 0);
}
