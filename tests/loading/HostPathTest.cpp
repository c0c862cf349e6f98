// A user who keeps structures in a folder of the host ("/home/ann/mol.sxs") types that path in
// the load dialogue, takes every default the dialogue offers, saves and exports: the program
// reads and writes only its own tree and, beside the user's file, what belongs to that file.
#include "loading/LoadingWorld.h"

#include "dialogue/DialogueState.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "app/FileDialogue.h"
#include "app/QbForm1.h"
#include "environment/FileExplorer.h"
#include "dialogue/DialogueState.h"
#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace loadtest;

namespace {

// Every entry below a host folder, as paths relative to it.
QStringList TreeOf(const QString& hostFolder)
{
    QStringList out;
    QDirIterator it(hostFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(hostFolder).relativeFilePath(it.next());
    out.sort();
    return out;
}

QStringList HostTopLevel() { return QDir(QStringLiteral("/")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

class HostPathTest : public LoadingWorld {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        ASSERT_TRUE(host_.isValid());
        userFolder_ = host_.path() + QStringLiteral("/Ann Structures");
        ASSERT_TRUE(QDir().mkpath(userFolder_));
        // The user's file is written with the host's own name; the program sees it on drive Z:.
        WriteStructure(plat::VirtualPath(userFolder_ + QStringLiteral("/Benzene.sxs")), Benzene(), "benzene");
    }
    QTemporaryDir host_;
    QString userFolder_;
};

// After a structure from a host folder, Clear the Memory takes the data drive home: the next file
// window names the folder its path field offers, never the host folder as if it were on C:.
TEST_F(HostPathTest, TheFileWindowNamesAFolderThatExistsAfterClearingTheMemory)
{
    LoadByMenu(userFolder_ + QStringLiteral("/Benzene.sxs"));
    ASSERT_EQ(qb::NumAtoms, 12);
    Choose(1); // "No": no recovery copy
    qb::Form1()->MenuItem(QStringLiteral("mnuStrClr"))->trigger();
    Settle();
    ASSERT_EQ(qb::NumAtoms, 0);
    QString offered, dataLine;
    Do([&] {
        offered = qb::Form8()->Text1->text();
        dataLine = qb::Form8()->Label[2]->text();
    });
    Answer(QStringLiteral("Escape"));
    LoadByMenu(QString());
    EXPECT_TRUE(offered.startsWith(qb::ProgDrive.toUpper() + qb::ProgFolder + QStringLiteral("\\Data\\"))) << offered.toStdString();
    EXPECT_EQ(dataLine, "The data DRIVE\\DIRECTORY is - " + (qb::ProgDrive + qb::ProgFolder + "\\Data").toUpper());
}

TEST_F(HostPathTest, TypedHostPathsLoadAndTheDefaultsStayInTheProgramTree)
{
    const QStringList topBefore = HostTopLevel();
    ASSERT_FALSE(QFileInfo::exists(QStringLiteral("/qelbrix")));

    // 1. The path as the shell shows it, typed in the load dialogue.
    LoadByMenu(userFolder_ + QStringLiteral("/Benzene.sxs"));
    ASSERT_EQ(qb::NumAtoms, 12);
    EXPECT_EQ(qb::MolFile(1).toLower(), plat::VirtualPath(userFolder_ + QStringLiteral("/benzene.sxs")).toLower());
    EXPECT_EQ(qb::CurDrive, QStringLiteral("Z:"));

    // 2. The load dialogue's default names the program's data folder on the program's drive:
    // Enter takes it, and the file list it opens is left with "Escape".
    QString offered, dataLine;
    Do([&] {
        offered = qb::Form8()->Text1->text();
        dataLine = qb::Form8()->Label[2]->text();
    });
    Enter();
    Answer(QStringLiteral("Escape"));
    LoadByMenu(QString());
    EXPECT_TRUE(offered.startsWith(qb::ProgDrive.toUpper() + qb::ProgFolder + QStringLiteral("\\Data\\*.*")))
        << offered.toStdString();
    // The data drive and folder it names are one folder that exists (never the host folder's
    // path on the program's drive).
    EXPECT_EQ(dataLine, "The data DRIVE\\DIRECTORY is - " + (qb::ProgDrive + qb::ProgFolder + "\\Data").toUpper());
    EXPECT_EQ(qb::NumMols, 1);

    // 3. Save As with a bare name: the data folder of the program tree.
    Answer(QStringLiteral("copy1"));
    qb::Form1()->MenuItem(QStringLiteral("mnuStrSavas"))->trigger();
    Settle();
    const QString saved = qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\data\\copy1.sxs");
    EXPECT_TRUE(Exists(saved));
    EXPECT_EQ(qb::MolFile(1), saved.toLower());

    // 4. The XYZ export lies beside the structure file it came from.
    OK();
    qb::Form1()->MenuItem(QStringLiteral("mnuUtilWXYZ"))->trigger();
    Settle();
    EXPECT_TRUE(Exists(qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\data\\copy1.xyz")));

    // A typed "~/..." path names the same file as its host path.
    EXPECT_EQ(plat::TypedPath(QStringLiteral("~/x.sxs")), plat::VirtualPath(QDir::homePath() + QStringLiteral("/x.sxs")));

    // Nothing was made on the host outside the structure's own folder.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/qelbrix")));
    EXPECT_EQ(HostTopLevel(), topBefore);
    for (const QString& entry : TreeOf(host_.path()))
        EXPECT_TRUE(entry.startsWith(QStringLiteral("Ann Structures"))) << entry.toStdString();
}

} // namespace
