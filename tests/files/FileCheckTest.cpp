// Plausibility test and the recent-file list.
#include "FilesFixture.h"

#include "model/FileCheck.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "platform/Paths.h"

#include <algorithm>

using namespace qb;

namespace {
// Each line is bytesEach letters plus CR LF: Lines(3, 8) gives 30 bytes in three lines, Lines(4,
// 2) only 16 bytes in four. The smaller file is the one that passes as .xcc, so the table shows
// that the line count decides there, not the size.
QByteArray Lines(int count, int bytesEach)
{
    QByteArray b;
    for (int i = 0; i < count; ++i) b += QByteArray(bytesEach, 'a') + "\r\n";
    return b;
}
} // namespace

TEST_F(FilesFixture, PlausibilityBySizeAndLines)
{
    struct Case {
        QString path;
        QByteArray bytes;
        bool found;
    };
    // The two a.sxs rows hold the same 7 bytes and differ only in folder, so the different answers
    // come from the TEMP rule alone.
    const QString tempFolder = TempDir + QStringLiteral("\\");
    const Case cases[] = {
        {DataPath("a.sxs"), "1\r\n2\r\n3", false},          // 7 bytes, two lines: below 8
        {tempFolder + "a.sxs", "1\r\n2\r\n3", true},        // in TEMP: 1 byte is enough
        {DataPath("b.sxs"), QByteArray(500, 'x'), false},   // one line: taken as 1 byte
        {DataPath("c.lxs"), QByteArray(20, 'x'), true},     // logo: no line test
        {DataPath("d.xcc"), Lines(3, 8), false},            // three lines
        {DataPath("e.xcc"), Lines(4, 2), true},             // four lines, 16 bytes
        {DataPath("f.pdb"), QByteArray(19, 'x'), false},    // foreign: 20 bytes
        {DataPath("g.pdb"), QByteArray(20, 'x'), true},
        {DataPath("h.sxs"), "1,2,3,\"C\",1\n1,0,0,\"#t\",0\n", true},  // LF-only lines count
        {DataPath("i.txt"), "12345678", true},
        {DataPath("j.txt"), "1234567", false},
    };
    for (const Case& c : cases) {
        WriteBytes(c.path, c.bytes);
        // ChkFileExists writes its result back into the path argument, so it gets a copy and
        // c.path stays usable for the checks below.
        QString path = c.path;
        QString found;
        // 5 is neither of the flag's two values, so the later check for 0 proves that the call set
        // it.
        int ro = 5;
        ChkFileExists(path, found, ro);
        EXPECT_EQ(found, c.found ? QStringLiteral("YEA") : QStringLiteral("NAY")) << c.path.toStdString();
        if (c.found) {
            EXPECT_EQ(path.toLower(), c.path.toLower());
            EXPECT_EQ(ro, 0);
        } else {
            // A file that exists but is implausible gives the same "is missing" text as one that
            // is absent; path then holds that message and can no longer be used as a file name.
            EXPECT_EQ(path, QStringLiteral("Datafile ") + c.path + QStringLiteral(" is missing"));
            EXPECT_EQ(ro, 0);
        }
        // An implausible file is reported, never deleted: it may be the user's own data.
        EXPECT_TRUE(Exists(c.path)) << c.path.toStdString();
    }
}

TEST_F(FilesFixture, PlausibilityPatternsMissingFilesAndReadOnly)
{
    // zeta is written before alpha, so getting alpha back for the pattern can't be explained by
    // the order of creation.
    WriteLines(DataPath("zeta.sxs"), {"1,2,3,\"C\",1", "1,0,0,\"#t\",0"});
    WriteLines(DataPath("alpha.sxs"), {"1,2,3,\"C\",1", "1,0,0,\"#t\",0"});
    QString path = DataPath("*.sxs");
    QString found;
    int ro = 0;
    ChkFileExists(path, found, ro);
    EXPECT_EQ(found, QStringLiteral("YEA"));
    // The pattern is replaced by the full path of the one file chosen, ready for opening.
    EXPECT_EQ(path, DataPath("alpha.sxs"));

    plat::SetAttr(DataPath("zeta.sxs"), plat::AttrReadOnly);
    path = DataPath("zeta.sxs");
    ChkFileExists(path, found, ro);
    EXPECT_EQ(found, QStringLiteral("YEA"));
    EXPECT_EQ(ro, 1);

    path = DataPath("none.sxs");
    // Preset to 1, so the 0 below shows that a failed check resets the flag instead of leaving the
    // earlier file's answer.
    ro = 1;
    ChkFileExists(path, found, ro);
    EXPECT_EQ(found, QStringLiteral("NAY"));
    EXPECT_EQ(path, QStringLiteral("Datafile C:\\qelbrix\\data\\none.sxs is missing"));
    EXPECT_EQ(ro, 0);

    // An empty path is answered NAY without the "Datafile ..." message, and path stays empty.
    // found starts as YEA so that a stale answer would show.
    path.clear();
    found = "YEA";
    ChkFileExists(path, found, ro);
    EXPECT_EQ(found, QStringLiteral("NAY"));
    EXPECT_TRUE(path.isEmpty());
}

TEST_F(FilesFixture, CountFileLinesAcceptsEveryLineEnd)
{
    // CR LF counts as one line end, a lone CR or LF as one too, and text after the last line end
    // is one more line: "a\r\nb" gives 2, while "a\r\n" gives 1.
    const struct {
        QByteArray bytes;
        int lines;
    } cases[] = {{"", 0}, {"a", 1}, {"a\r\n", 1}, {"a\r\nb", 2}, {"a\nb\n", 2}, {"a\rb\r", 2}, {"\r\n\r\n", 2}};
    for (const auto& c : cases) {
        WriteBytes(DataPath("l.txt"), c.bytes);
        // With a limit, "a\nb\n" gives 0, 1, 2, 2 for limits 0 to 3. Limit 0 therefore means no
        // lines, not "unlimited".
        EXPECT_EQ(CountFileLines(DataPath("l.txt")), c.lines) << c.bytes.toStdString();
        // A count that stops at a limit gives the whole count up to that limit.
        for (int limit = 0; limit <= 3; ++limit)
            EXPECT_EQ(CountFileLines(DataPath("l.txt"), limit), std::min(limit, c.lines)) << c.bytes.toStdString() << " " << limit;
    }
    // A missing file counts 0 like an empty one, so the count alone can't tell them apart.
    EXPECT_EQ(CountFileLines(DataPath("missing.txt")), 0);
}

TEST_F(FilesFixture, AddRecentFileShiftsTheListDown)
{
    RecentFiles(0) = "C:\\d\\zero.sxs";
    RecentFiles(1) = "C:\\d\\one.sxs";
    RecentFiles(2) = "C:\\d\\two.sxs";
    // AddRecentFile has no arguments: it takes the name from the globals, so CurMol and MolFile
    // must be set before the call.
    CurMol = 1;
    MolFile(1) = "C:\\d\\new.sxs";
    AddRecentFile();
    // Entry 0 stands outside the shifting: new names enter at 1 and push the others down.
    EXPECT_EQ(RecentFiles(0), QStringLiteral("C:\\d\\zero.sxs"));
    EXPECT_EQ(RecentFiles(1), QStringLiteral("C:\\d\\new.sxs"));
    EXPECT_EQ(RecentFiles(2), QStringLiteral("C:\\d\\one.sxs"));
    EXPECT_EQ(RecentFiles(3), QStringLiteral("C:\\d\\two.sxs"));
    EXPECT_TRUE(RecentFiles(4).isEmpty());

    // Already listed in another letter case: no change.
    MolFile(1) = "c:\\D\\ONE.SXS";
    // The match is with entry 2, which also stays where it is: a file that is already listed isn't
    // moved to the front.
    AddRecentFile();
    EXPECT_EQ(RecentFiles(1), QStringLiteral("C:\\d\\new.sxs"));
    EXPECT_EQ(RecentFiles(2), QStringLiteral("C:\\d\\one.sxs"));

    // Nothing while the logo is shown.
    LogoExt = "lxs";
    MolFile(1) = "C:\\d\\logo.sxs";
    AddRecentFile();
    EXPECT_EQ(RecentFiles(1), QStringLiteral("C:\\d\\new.sxs"));
}

TEST_F(FilesFixture, AddRecentFileWithAnEmptyFirstEntryKeepsEveryFile)
{
    // A fresh settings file leaves entry 0 empty: the list must still grow.
    for (int i = 0; i <= MaxRecent; ++i) RecentFiles(i).clear();
    // The three calls build the list from slot 1: a, then b a, then c b a. Slot 0 stays empty
    // throughout and must not be taken for the end of the list.
    CurMol = 1;
    for (const char* name : {"C:\\d\\a.sxs", "C:\\d\\b.sxs", "C:\\d\\c.sxs"}) {
        MolFile(1) = QString::fromLatin1(name);
        AddRecentFile();
    }
    EXPECT_EQ(RecentFiles(1), QStringLiteral("C:\\d\\c.sxs"));
    EXPECT_EQ(RecentFiles(2), QStringLiteral("C:\\d\\b.sxs"));
    EXPECT_EQ(RecentFiles(3), QStringLiteral("C:\\d\\a.sxs"));
    EXPECT_TRUE(RecentFiles(0).isEmpty());
}

TEST_F(FilesFixture, AddRecentFileWithAFullListDropsTheOldest)
{
    // Every slot gets a name with its own number, so each check below tells which entry moved
    // where.
    for (int i = 0; i <= MaxRecent; ++i) RecentFiles(i) = QStringLiteral("C:\\d\\f%1.sxs").arg(i);
    CurMol = 1;
    MolFile(1) = "C:\\d\\new.sxs";
    AddRecentFile();
    EXPECT_EQ(RecentFiles(1), QStringLiteral("C:\\d\\new.sxs"));
    EXPECT_EQ(RecentFiles(2), QStringLiteral("C:\\d\\f1.sxs"));
    EXPECT_EQ(RecentFiles(MaxRecent - 1), QStringLiteral("C:\\d\\f%1.sxs").arg(MaxRecent - 2));
    // The shift ends at slot MaxRecent - 1; the entry in slot MaxRecent stays in place.
    EXPECT_EQ(RecentFiles(MaxRecent), QStringLiteral("C:\\d\\f%1.sxs").arg(MaxRecent));
    EXPECT_EQ(RecentFiles(0), QStringLiteral("C:\\d\\f0.sxs"));
}
