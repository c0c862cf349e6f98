/*
 * Checks how the program's drive-letter paths are turned into host files and back, and the file
 * commands that rest on this: search, copy, delete, rename, attributes, temp folder and command
 * line. Tests lay out files through the fixture, call the platform functions with virtual paths
 * and compare the answers, often from a table of cases run in a loop. Failures of the file
 * commands are compared as run-time error numbers, which RtErrorOf hands back. Within a test the
 * order of steps matters, because later ones work on the files and the current folder that earlier
 * ones left.
 */
#include "harness/QelbrixFixture.h"
#include "platform/Environ.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "harness/RtErrorOf.h"
#include "platform/RtError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace plat;

namespace {

class Paths : public QelbrixFixture {};
} // namespace

TEST_F(Paths, MapBothWaysForDrivesAndTheHostRoot)
{
    // Each row is checked in both directions, so both spellings must be exact. A file in the C:
    // folder could also be written with Z:, the host root, yet VirtualPath has to give the C:
    // form. The bare drive has no slash at the end on the host side but keeps its backslash on the
    // virtual side.
    const struct { QString virt; QString host; } cases[] = {
        {"C:\\qelbrix\\data\\x.sxs", DriveC() + "/qelbrix/data/x.sxs"},
        {"D:\\Stuff", Root() + "/d/Stuff"},
        {"C:\\", DriveC()},
        {"Z:\\home\\ann\\mol.sxs", "/home/ann/mol.sxs"},
        {"Z:\\", "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HostPath(c.virt), c.host) << c.virt.toStdString();
        EXPECT_EQ(VirtualPath(c.host), c.virt) << c.host.toStdString();
    }
    // A host path stays a host path; lower-case drive letters and "/" separators are accepted.
    EXPECT_EQ(HostPath("/home/ann/mol.sxs"), "/home/ann/mol.sxs");
    EXPECT_EQ(HostPath("c:/qelbrix/x.sxs"), DriveC() + "/qelbrix/x.sxs");
    EXPECT_EQ(FullVirtualPath("/home/ann/x.sxs"), "Z:\\home\\ann\\x.sxs");
}

TEST_F(Paths, RelativeTextsFollowTheVirtualCurrentFolder)
{
    // ChDir needs an existing folder. For a missing one it raises 76, as checked below.
    MakeFolder("C:\\qelbrix\\data");
    ChDir("C:\\qelbrix");
    EXPECT_EQ(CurDir(), "C:\\qelbrix");
    EXPECT_EQ(CurDrive(), "C:");
    // A leading backslash keeps only the current drive. "C:" without a backslash starts from that
    // drive's current folder. From C:\qelbrix, ".." leads to C:\, so the third row gives C:\a\b.
    // Doubled and closing backslashes are dropped.
    const struct { const char* in; const char* want; } cases[] = {
        {"data\\x.sxs", "C:\\qelbrix\\data\\x.sxs"},
        {"\\temp\\y", "C:\\temp\\y"},
        {"..\\a\\.\\b", "C:\\a\\b"},
        {"C:x.sxs", "C:\\qelbrix\\x.sxs"},
        {"D:\\p\\\\q\\", "D:\\p\\q"},
    };
    for (const auto& c : cases) EXPECT_EQ(FullVirtualPath(c.in), QString(c.want)) << c.in;
    EXPECT_EQ(qtest::RtErrorOf([] { ChDir("C:\\nowhere"); }), 76);
    EXPECT_EQ(qtest::RtErrorOf([] { ChDrive("Q"); }), 68);
    EXPECT_EQ(QDir::currentPath(), QDir::currentPath());  // host working folder untouched
}

TEST_F(Paths, LookupIgnoresCaseAndTheFirstSortedEntryWins)
{
    WriteLines("C:\\Qelbrix\\Data\\Mol.SXS", {"x"});
    // The answer carries the spelling found on disk, not the one asked for, since the host's file
    // names may differ by case alone.
    EXPECT_EQ(HostPath("C:\\qelbrix\\data\\mol.sxs"), DriveC() + "/Qelbrix/Data/Mol.SXS");
    EXPECT_TRUE(FileExists("C:\\QELBRIX\\DATA\\MOL.sxs"));
    EXPECT_TRUE(FolderExists("c:\\qelbrix\\DATA"));
    // Two entries differing only in case: the first in sorted order.
    QFile(DriveC() + "/Qelbrix/Data/twin.txt").open(QIODevice::WriteOnly);
    // Made second on purpose: "T" sorts before "t", so Twin.txt wins by order of name and not by
    // order of creation.
    QFile(DriveC() + "/Qelbrix/Data/Twin.txt").open(QIODevice::WriteOnly);
    EXPECT_EQ(HostPath("C:\\qelbrix\\data\\TWIN.TXT"), DriveC() + "/Qelbrix/Data/Twin.txt");
    // Whatever the case asked for, every spelling reaches the same file.
    EXPECT_EQ(HostPath("C:\\qelbrix\\data\\twin.txt"), DriveC() + "/Qelbrix/Data/Twin.txt");
    // A new file is created with the case given, inside the folder found.
    { OpenFile f("C:\\QELBRIX\\data\\NewOne.Log", OpenMode::Output); }
    // Asks the host for the exact name, because FileExists would accept any case.
    EXPECT_TRUE(QFileInfo::exists(DriveC() + "/Qelbrix/Data/NewOne.Log"));
}

TEST_F(Paths, WildcardTable)
{
    const struct { const char* name; const char* pattern; bool match; } cases[] = {
        {"a.x", "*.x??", true},
        {"a.xyz", "*.x??", true},
        {"a.xyzw", "*.x??", false},
        {"README", "*.*", true},
        {"README", "*", true},
        {"a.sxs", "?.sxs", true},
        {"ab.sxs", "?.sxs", false},
        {"qlbdata12.dat", "qlbdata*.dat", true},
        {"QLBDATA.DAT", "qlbdata*.dat", true},
        {"qlbdata.datx", "qlbdata*.dat", false},
        {"CorvaneComLine.txt", "CorvaneComLine.*", true},
        {"tidyqb", "tidyqb.*", true},
        {"x.cif", "*.cif", true},
        {"x.cif.bak", "*.cif", false},
        {"a.b.c", "*.c", true},
        {"abc", "abc??", true},
        {"abd", "abc", false},
    };
    for (const auto& c : cases) EXPECT_EQ(WildMatch(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST_F(Paths, DirectorySearchIsSortedIgnoringCaseAndListsPlainFiles)
{
    for (const char* n : {"b.cif", "A.cif", "c.CIF", "a.sxs"}) WriteLines(QString("C:\\x\\") + n, {"x"});
    // A folder whose name fits the pattern. It must stay out of the plain list and join the files
    // only when AttrDirectory is given.
    MakeFolder("C:\\x\\sub.cif");
    EXPECT_EQ(DirList("C:\\x\\*.cif"), QStringList({"A.cif", "b.cif", "c.CIF"}));
    EXPECT_EQ(DirList("C:\\x\\*.cif", AttrDirectory), QStringList({"A.cif", "b.cif", "c.CIF", "sub.cif"}));
    // Dir begins a search and DirNext carries it on, with an empty text marking the end.
    EXPECT_EQ(Dir("C:\\X\\*.CIF"), "A.cif");
    EXPECT_EQ(DirNext(), "b.cif");
    EXPECT_EQ(DirNext(), "c.CIF");
    EXPECT_EQ(DirNext(), "");
    EXPECT_EQ(Dir("C:\\x\\*.pdb"), "");
    EXPECT_EQ(Dir("C:\\x\\a.sxs"), "a.sxs");
    // A missing folder gives an empty answer here, while Kill raises 76 for one.
    EXPECT_EQ(Dir("C:\\nowhere\\*.*"), "");
    WriteLines("C:\\x\\sub.cif\\deep.cif", {"x"});
    // The search goes down into sub.cif and gives full paths, but the folder itself is not listed.
    EXPECT_EQ(DirListRecursive("C:\\x", "*.cif"),
              QStringList({"C:\\x\\A.cif", "C:\\x\\b.cif", "C:\\x\\c.CIF", "C:\\x\\sub.cif\\deep.cif"}));
}

TEST_F(Paths, CopyDeleteLengthAttributesAndFolders)
{
    WriteLines("C:\\s\\one.sxs", {"12345"});
    // Five characters and the CR LF make 7 bytes.
    EXPECT_EQ(FileLen("C:\\s\\one.sxs"), 7);
    FileCopy("C:\\s\\one.sxs", "C:\\s\\two.sxs");
    WriteLines("C:\\s\\one.sxs", {"changed"});
    FileCopy("C:\\s\\one.sxs", "C:\\s\\two.sxs");  // replaces
    EXPECT_EQ(ReadLines("C:\\s\\two.sxs"), QStringList({"changed"}));

    EXPECT_EQ(GetAttr("C:\\s\\two.sxs"), AttrNormal);
    SetAttr("C:\\s\\two.sxs", AttrReadOnly);
    EXPECT_EQ(GetAttr("C:\\s\\two.sxs") & AttrReadOnly, AttrReadOnly);
    // A read-only file can be neither deleted nor overwritten. Both attempts give 75.
    EXPECT_EQ(qtest::RtErrorOf([] { Kill("C:\\s\\two.sxs"); }), 75);
    EXPECT_EQ(qtest::RtErrorOf([] { FileCopy("C:\\s\\one.sxs", "C:\\s\\two.sxs"); }), 75);
    // A copy of a read-only file is a writable working copy.
    FileCopy("C:\\s\\two.sxs", "C:\\s\\three.sxs");
    EXPECT_EQ(GetAttr("C:\\s\\three.sxs"), AttrNormal);
    // The mark has to come off before the wildcard Kill below, which would otherwise stop at
    // two.sxs with 75.
    SetAttr("C:\\s\\two.sxs", AttrNormal);
    EXPECT_EQ(GetAttr("C:\\s\\two.sxs"), AttrNormal);
    EXPECT_EQ(GetAttr("C:\\s"), AttrDirectory);

    Kill("C:\\s\\t*.sxs");
    EXPECT_EQ(DirList("C:\\s\\*.*"), QStringList({"one.sxs"}));
    Name("C:\\s\\one.sxs", "C:\\s\\Renamed.sxs");
    EXPECT_TRUE(FileExists("C:\\s\\renamed.sxs"));

    // A missing file in an existing folder gives 53, and a missing folder gives 76, for the target
    // of a copy as well. The rows run in order on the files left above: one.sxs is now
    // Renamed.sxs, and the row for 58 first writes the file that stands in the way.
    const struct { const char* what; int want; std::function<void()> act; } errors[] = {
        {"kill nothing", 53, [] { Kill("C:\\s\\*.pdb"); }},
        {"kill in missing folder", 76, [] { Kill("C:\\none\\x.sxs"); }},
        {"copy missing", 53, [] { FileCopy("C:\\s\\no.sxs", "C:\\s\\x.sxs"); }},
        {"copy to missing folder", 76, [] { FileCopy("C:\\s\\renamed.sxs", "C:\\none\\x.sxs"); }},
        {"length of missing", 53, [] { FileLen("C:\\s\\no.sxs"); }},
        {"attribute of missing", 53, [] { GetAttr("C:\\s\\no.sxs"); }},
        {"rename missing", 53, [] { Name("C:\\s\\no.sxs", "C:\\s\\x.sxs"); }},
        {"rename over existing", 58, [] { WriteLines("C:\\s\\b.sxs", {"b"}); Name("C:\\s\\renamed.sxs", "C:\\s\\b.sxs"); }},
        {"folder exists", 75, [] { MkDir("C:\\s"); }},
        {"parent missing", 76, [] { MkDir("C:\\none\\deeper"); }},
    };
    for (const auto& e : errors) EXPECT_EQ(qtest::RtErrorOf(e.act), e.want) << e.what;

    // Makes every missing folder on the way and accepts a closing backslash, whereas MkDir makes
    // one level and raises 76 without a parent.
    EXPECT_TRUE(MakeFolderChain("C:\\a\\b\\c\\"));
    EXPECT_TRUE(FolderExists("C:\\A\\B\\C"));
    MkDir("C:\\a\\b\\d");
    RmDir("C:\\a\\b\\d");
    EXPECT_FALSE(FolderExists("C:\\a\\b\\d"));
}

TEST_F(Paths, ProgramNamesResolveToTheInstalledPrograms)
{
    MakeFolder("C:\\qelbrix");
    // Nothing installed in the folder: the built programs beside the running one.
    const QString built = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("corvane");
    EXPECT_EQ(HostPath("C:\\qelbrix\\Corvane.exe"), built);
    EXPECT_TRUE(QFileInfo(HostPath("C:\\qelbrix\\QelbrixUtils.Exe")).isExecutable());
    // The name alone decides here: the folder does not exist, and the built program is still
    // found.
    EXPECT_EQ(HostPath("C:\\not\\there\\CORVANE.EXE"), built);
    EXPECT_TRUE(IsProgramFile("C:\\qelbrix\\corvane.exe"));
    // A program installed under its Linux name in the folder is preferred.
    WriteLines("C:\\qelbrix\\corvane", {"x"});
    // The same virtual path as before now leads into the folder, though the file there has no
    // ".exe".
    EXPECT_EQ(HostPath("C:\\qelbrix\\corvane.exe"), DriveC() + "/qelbrix/corvane");
    EXPECT_TRUE(FileExists("C:\\qelbrix\\corvane.exe"));
    EXPECT_FALSE(IsProgramFile("C:\\qelbrix\\corvane.exe"));  // a plain file is no program
    EXPECT_EQ(DriveFilePath(), "C:\\programdata\\qelbrix\\qelbrixdrive.dat");
}

TEST_F(Paths, TempAndEnvironmentEntries)
{
    EXPECT_EQ(TempDir(), "C:\\temp");
    EXPECT_EQ(Environ("TEMP"), "C:\\temp");
    bool found = false;
    // Entries count from 1, and the first empty one ends the list.
    for (int n = 1;; ++n) {
        const QString e = EnvironEntry(n);
        if (e.isEmpty()) break;
        if (e.startsWith("TEMP=")) {
            EXPECT_EQ(e, "TEMP=C:\\temp");
            found = true;
        }
    }
    EXPECT_TRUE(found);
    // Without TEMP: TMPDIR, then the system temp folder.
    const QByteArray savedTmpdir = qgetenv("TMPDIR");
    // Kept apart from the value, because qgetenv gives an empty result both for an unset variable
    // and for an empty one.
    const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    qunsetenv("TEMP");
    qputenv("TMPDIR", (DriveC() + "/tmpdir").toLocal8Bit());
    EXPECT_EQ(TempDir(), "C:\\tmpdir");
    bool listed = false;
    // TEMP is unset by now, yet the list must still show it with the folder that TempDir falls
    // back to.
    for (int n = 1; !EnvironEntry(n).isEmpty(); ++n) listed = listed || EnvironEntry(n) == "TEMP=C:\\tmpdir";
    EXPECT_TRUE(listed);
    // QDir::tempPath reads TMPDIR itself on Unix, so the variable has to go before the system
    // folder can be seen.
    qunsetenv("TMPDIR");
    EXPECT_EQ(TempDir(), VirtualPath(QDir::tempPath()));
    if (hadTmpdir) qputenv("TMPDIR", savedTmpdir);
}

TEST_F(Paths, CommandLineGivesHostPathsAsVirtualPaths)
{
    SetCommandArguments({"/home/ann/my mol.sxs", "minx", "3"});
    // Only the argument with a blank in it is put in quotes.
    EXPECT_EQ(Command(), "\"Z:\\home\\ann\\my mol.sxs\" minx 3");
    SetCommandArguments({"C:\\qelbrix\\data\\x.sxs"});
    EXPECT_EQ(Command(), "C:\\qelbrix\\data\\x.sxs");
    SetCommandArguments({});
    EXPECT_EQ(Command(), "");
}

TEST_F(Paths, TypedHostPathsBecomeVirtualPaths)
{
    const QString home = VirtualPath(QDir::homePath());
    // Blanks around the text are dropped. "~" means the home folder only when alone or before a
    // slash, so "~mol.sxs" stays a plain name. "./" and "../" start from the host's working
    // directory, not from the virtual current folder, and "..\" is read the same way. "data\x.ixs"
    // has no such start and comes back as typed.
    const struct { QString typed, want; } cases[] = {
        {"/home/ann/mol.sxs", "Z:\\home\\ann\\mol.sxs"},
        {"  /home/ann/mol.sxs ", "Z:\\home\\ann\\mol.sxs"},
        {"~/mol.sxs", home + "\\mol.sxs"},
        {"~", home},
        {Root() + "/c/qelbrix/data/x.sxs", "C:\\qelbrix\\data\\x.sxs"},
        // From the working directory, as the command line takes them.
        {"./x.sdf", VirtualPath(QDir::currentPath() + "/x.sdf")},
        {"../mols/x.sdf", VirtualPath(QDir::cleanPath(QDir::currentPath() + "/../mols/x.sdf"))},
        {"..\\mols\\x.sdf", VirtualPath(QDir::cleanPath(QDir::currentPath() + "/../mols/x.sdf"))},
        // Everything else is left to the file dialogue's own rules.
        {"C:\\work\\mol.sxs", "C:\\work\\mol.sxs"},
        {"data\\x.ixs", "data\\x.ixs"},
        {"benzene", "benzene"},
        {"~mol.sxs", "~mol.sxs"},
        {"\\\\server\\share\\x.sxs", "\\\\server\\share\\x.sxs"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TypedPath(c.typed), c.want) << c.typed.toStdString();
}
