// The molecule log's shared module: the record write with its renumbering and replacement rules,
// the lookup by whole path or file name, the check for vanished files, the old one-line header,
// and the locked rewrite (a busy lock, a lock left by an ended process, two writers at once).
#include "harness/ProgramRuns.h"
#include "harness/QelbrixFixture.h"

#include "environment/MoleculeLog.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSet>
#include <QSysInfo>
#include <QProcess>

namespace {

using namespace qb::mollog;

// Checks the molecule log as plain lists of lines first, then as a file that several processes may
// rewrite. The log is a five-line header followed by five-line records, so record n begins at
// index 5 * n, and the helpers below build such lists for comparison. The format tests hand a list
// to WriteRecord, FindRecord or MarkMissing and compare what comes back, with no file involved.
// The file tests pass the same WriteRecord to Rewrite, which reads the log, applies it and
// replaces the file while holding a lock file beside the log. Its result tells a finished write
// from a busy lock and from a log that does not exist.
const QString kLog = QStringLiteral("C:\\qelbrix\\molecule.log");
const QString kDate = QStringLiteral("03-04-2026");

// The header's date differs from kDate, so a header line that a write dated anew would show up in
// the comparison.
QStringList Header() { return HeaderLines(QStringLiteral("01-01-2026")); }

// A record as the modeller writes it.
QStringList Record(const QString& path, const QString& desc, int number, const QString& mark = QString())
{
    // Energy 1.5 and the January date set an old record apart from one written by the test, which
    // has 2.5 and kDate. The mark follows the number inside the quotes: number 1 with "*" ends in
    // "# - 1*".
    return {Quoted(path), Quoted(desc), Quoted(QStringLiteral("C2 H6 O1")), Quoted(QStringLiteral("A - 1.5 kcal/mol")),
            Quoted(QStringLiteral("01-01-2026,  # - ") + QString::number(number) + mark)};
}

// The five lines expected for a record just written from Ethanol(). The energy, formula and date
// here must stay equal to those in Ethanol(), or the comparisons fail for the wrong reason.
QStringList NewLines(const QString& path, const QString& desc, int number)
{
    return {Quoted(path), Quoted(desc), Quoted(QStringLiteral("C2 H6 O1")), Quoted(QStringLiteral("A - 2.5 kcal/mol")),
            Quoted(kDate + QStringLiteral(",  # - ") + QString::number(number))};
}

// Callers keep the result in a variable because WriteRecord can change the record it is given: it
// merges earlier keywords into the description.
NewRecord Ethanol(const QString& desc = QStringLiteral("Alcohol"))
{
    return {.path = QStringLiteral("c:\\work\\ethanol.sxs"), .description = desc,
            .formula = QStringLiteral("C2 H6 O1"), .energy = QStringLiteral("A - 2.5 kcal/mol"), .date = kDate};
}

TEST(MoleculeLogFormat, TheHeaderIsFiveQuotedLines)
{
    EXPECT_EQ(HeaderLines(kDate), QStringList({QStringLiteral("\"File path/Name\""), QStringLiteral("\"Molecule Description\""),
                                               QStringLiteral("\"Molecular Formula\""), QStringLiteral("\"Molecular Energy\""),
                                               QStringLiteral("\"03-04-2026\"")}));
}

TEST(MoleculeLogFormat, RecordWritesFollowThePlacesOfTheRecords)
{
    // The path that Ethanol() carries; the other two belong to bystanders, whose records must come
    // through a write with their places respected.
    const QString own = QStringLiteral("c:\\work\\ethanol.sxs");
    const QString other = QStringLiteral("c:\\work\\benzene.sxs");
    const QString third = QStringLiteral("c:\\work\\water.sxs");
    struct Case {
        const char* name;
        QStringList before;
        QStringList after;
    };
    // Each case is one write of Ethanol() into `before`. A record's number is held against its
    // place in the log as it was read: in the case logged twice, water stands fourth with number 4
    // and keeps it, although dropping ethanol's second record makes it third. A number that
    // disagrees with the place, such as 7 on the first record, has its fifth line rewritten. A
    // cut-short record still counts as a place, so the new one after it gets 3.
    const Case cases[] = {
        {"a log holding only the header gets record 1", Header(), Header() + NewLines(own, "Alcohol", 1)},
        {"a new structure is appended with the next number", Header() + Record(other, "b", 1),
         Header() + Record(other, "b", 1) + NewLines(own, "Alcohol", 2)},
        {"the structure's record is replaced where it stands",
         Header() + Record(other, "b", 1) + Record(own, "Alcohol", 2) + Record(third, "w", 3),
         Header() + Record(other, "b", 1) + NewLines(own, "Alcohol", 2) + Record(third, "w", 3)},
        {"logged twice: one record remains, in the first place; the next write closes the gap",
         Header() + Record(own, "x", 1) + Record(other, "b", 2) + Record(own, "y", 3) + Record(third, "w", 4),
         Header() + NewLines(own, "Alcohol", 1) + Record(other, "b", 2) + Record(third, "w", 4)},
        {"a vanished file's record gives its place",
         Header() + Record(QStringLiteral("Datafile c:\\work\\gone.sxs is missing"), "Pending", 1) + Record(own, "x", 2),
         Header() + NewLines(own, "Alcohol", 1)},
        {"a wrong number is renumbered with today's date, unquoted",
         Header() + Record(other, "b", 7),
         Header() + Record(other, "b", 7).mid(0, 4) + QStringList{kDate + QStringLiteral(",  # - 1")} +
             NewLines(own, "Alcohol", 2)},
        {"record 1 is not taken for record 17", Header() + Record(other, "b", 17),
         Header() + Record(other, "b", 17).mid(0, 4) + QStringList{kDate + QStringLiteral(",  # - 1")} +
             NewLines(own, "Alcohol", 2)},
        {"the transfer mark stays on a record that keeps its number", Header() + Record(other, "b", 1, "*"),
         Header() + Record(other, "b", 1, "*") + NewLines(own, "Alcohol", 2)},
        {"a record cut short by the end of the file is kept as it stands",
         Header() + Record(other, "b", 1) + Record(third, "w", 2).mid(0, 3),
         Header() + Record(other, "b", 1) + Record(third, "w", 2).mid(0, 3) + NewLines(own, "Alcohol", 3)},
        {"an old one-line header becomes five lines",
         QStringList{QStringLiteral("\"File path/Name\",\"Molecule Description\",\"Molecular Formula\",\"Molecular Energy\",\"01-01-2026\"")},
         Header() + NewLines(own, "Alcohol", 1)},
        {"\"run 1.sxs\" beside \"run 2.sxs\" is a structure of its own",
         Header() + Record(QStringLiteral("c:\\work\\run 2.sxs"), "b", 1),
         Header() + Record(QStringLiteral("c:\\work\\run 2.sxs"), "b", 1) + NewLines(own, "Alcohol", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each case, so that a description merged in one case cannot leak into
        // the next.
        NewRecord r = Ethanol();
        EXPECT_EQ(WriteRecord(c.before, r), c.after);
    }
}

TEST(MoleculeLogFormat, AnUpdateWithoutKeywordsKeepsTheEarlierKeywords)
{
    // The part before "#" holds the keywords. The new description has no "#", so "Grain spirit #"
    // is put in front of "Alcohol; Ether", while the old "Alcohol" after the mark is dropped
    // rather than repeated.
    const QStringList before = Header() + Record(QStringLiteral("c:\\work\\ethanol.sxs"), "Grain spirit #; Alcohol", 1);
    NewRecord r = Ethanol(QStringLiteral("Alcohol; Ether"));
    const QStringList after = WriteRecord(before, r);
    EXPECT_EQ(r.description, QStringLiteral("Grain spirit #; Alcohol; Ether"));
    // Index 6 is the second line of record 1, its description: five header lines, then the path at
    // 5.
    EXPECT_EQ(after.at(6), QStringLiteral("\"Grain spirit #; Alcohol; Ether\""));
    // New keywords replace the old ones.
    NewRecord k = Ethanol(QStringLiteral("ethanol #; Alcohol"));
    EXPECT_EQ(WriteRecord(before, k).at(6), QStringLiteral("\"ethanol #; Alcohol\""));
}

TEST(MoleculeLogFormat, TheLookupComparesWholePathsOrWholeFileNames)
{
    // The paths are chosen to catch loose matching: "run 2.sxs" has a space and a digit, and
    // "data.sxs" ends in "a.sxs", which must not count as a hit for a file of that name.
    const QStringList log = Header() + Record(QStringLiteral("c:\\work\\run 2.sxs"), "second run #; Alkane", 1) +
                            Record(QStringLiteral("c:\\work\\data.sxs"), "Alkane", 2) +
                            Record(QStringLiteral("c:\\old\\ethanol.sxs"), "Spirit #; Alcohol", 3);
    struct Case {
        const char* path;
        bool full;
        int hits;
        const char* desc;
    };
    // With `full` set the whole path must agree, without regard to case; otherwise the file name
    // is enough, so an ethanol.sxs in c:\new finds the one in c:\old. The description returned is
    // the keyword part in lower case ("Spirit #; Alcohol" gives "spirit"), "omitted" for a hit
    // without keywords, and empty when there is no hit.
    for (const Case& c : {Case{"C:\\work\\run 2.sxs", true, 1, "second run"}, Case{"c:\\work\\run 1.sxs", true, 0, ""},
                          Case{"c:\\work\\run 1.sxs", false, 0, ""}, Case{"c:\\work\\a.sxs", false, 0, ""},
                          Case{"c:\\work\\data.sxs", true, 1, "omitted"}, Case{"c:\\new\\ethanol.sxs", true, 0, ""},
                          Case{"c:\\new\\ethanol.sxs", false, 1, "spirit"}}) {
        SCOPED_TRACE(c.path);
        const Lookup l = FindRecord(log, QString::fromLatin1(c.path), c.full);
        EXPECT_EQ(l.hits, c.hits);
        EXPECT_EQ(l.description, QString::fromLatin1(c.desc));
    }
    EXPECT_EQ(FindRecord(Header(), QStringLiteral("c:\\work\\run 2.sxs"), true).hits, 0) << "the header is no record";
}

TEST(MoleculeLogFormat, TheCheckMarksVanishedFilesAndKeepsTheOthers)
{
    const QStringList log = Header() + Record(QStringLiteral("c:\\work\\here.sxs"), "h", 1) +
                            Record(QStringLiteral("c:\\work\\gone.sxs"), "g", 2);
    // The function passed in takes the place of the look on the disk, so the test needs no
    // molecule files.
    const QStringList after =
        MarkMissing(log, [](const QString& path) { return path == QLatin1String("c:\\work\\here.sxs"); });
    QStringList expected = Header() + Record(QStringLiteral("c:\\work\\here.sxs"), "h", 1);
    // A vanished file's record keeps its five lines: the first names the file and the other four
    // become "Pending". Keeping the length leaves the places of the later records as they were.
    expected << Quoted(QStringLiteral("Datafile c:\\work\\gone.sxs is missing"));
    for (int k = 0; k < 4; ++k) expected << Quoted(QStringLiteral("Pending"));
    EXPECT_EQ(after, expected);
    // This time each path is reported as present, so the record stays marked because of its own
    // text and not because of the lookup.
    EXPECT_EQ(MarkMissing(after, [](const QString&) { return true; }), expected) << "a marked record stays marked";
}

class MoleculeLogFileTest : public QelbrixFixture {};

TEST_F(MoleculeLogFileTest, ARewriteReplacesTheLogAndLeavesNoWorkFiles)
{
    WriteLines(kLog, Header());
    NewRecord r = Ethanol();
    ASSERT_EQ(Rewrite(kLog, [&](const QStringList& l) { return WriteRecord(l, r); }), RewriteResult::Written);
    EXPECT_EQ(ReadLines(kLog), Header() + NewLines(r.path, "Alcohol", 1));
    EXPECT_TRUE(ReadBytes(kLog).endsWith("\r\n"));
    // The whole folder is listed and compared exactly, so a lock file or a half-written copy left
    // beside the log would fail the test.
    const QStringList left = QDir(Host(QStringLiteral("C:\\qelbrix"))).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList({QStringLiteral("molecule.log")}));
    // A log that does not exist is reported as Missing, which a caller can tell apart from a log
    // that is only Busy.
    EXPECT_EQ(Rewrite(QStringLiteral("C:\\qelbrix\\none.log"), [](const QStringList& l) { return l; }),
              RewriteResult::Missing);
}

TEST_F(MoleculeLogFileTest, AWriterThatFindsTheLogLockedWaitsThenChangesNothing)
{
    WriteLines(kLog, Header());
    // The lock's name must be built as Rewrite builds it, from the host path and kLockSuffix.
    // QLockFile refuses a second lock object even inside one process, so the test can play both
    // the holder and the waiting writer.
    QLockFile held(Host(kLog) + kLockSuffix);
    ASSERT_TRUE(held.tryLock(0));
    int yields = 0;
    NewRecord r = Ethanol();
    // With the lock held throughout, Rewrite gives up once 300 ms have passed, calling `yield` in
    // the meantime.
    EXPECT_EQ(Rewrite(kLog, [&](const QStringList& l) { return WriteRecord(l, r); },
                      {.waitMs = 300, .yield = [&] { ++yields; }}),
              RewriteResult::Busy);
    EXPECT_GT(yields, 0) << "the window stays alive while it waits";
    EXPECT_EQ(ReadLines(kLog), Header());
    // Releasing the lock and repeating the same write shows that nothing but the lock stood in the
    // way.
    held.unlock();
    EXPECT_EQ(Rewrite(kLog, [&](const QStringList& l) { return WriteRecord(l, r); }, {.waitMs = 300}),
              RewriteResult::Written);
}

TEST_F(MoleculeLogFileTest, ALockLeftByAnEndedProcessIsTakenOver)
{
    WriteLines(kLog, Header());
    // A process that held the lock and has ended since. The id of an ended process may be handed
    // to a new one at any time, so the lock names an id that no process can have: the kernel
    // hands out ids below its maximum only.
    QFile pidMax(QStringLiteral("/proc/sys/kernel/pid_max"));
    ASSERT_TRUE(pidMax.open(QIODevice::ReadOnly));
    bool known = false;
    // The file ends in a line break, which has to be trimmed before the number can be converted.
    const qint64 pid = pidMax.readAll().trimmed().toLongLong(&known);
    ASSERT_TRUE(known);
    // The lock file's form: process id, program name, host name.
    WriteBytes(kLog + kLockSuffix,
               QByteArray::number(pid) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    NewRecord r = Ethanol();
    // QLockFile treats a lock as stale when it names this host and a process id that is not
    // running, so the write goes through instead of ending as Busy. With another host's name in
    // the lock, the id could not be judged this way.
    EXPECT_EQ(Rewrite(kLog, [&](const QStringList& l) { return WriteRecord(l, r); }, {.waitMs = 2000}),
              RewriteResult::Written);
    // Five header lines and the five of record 1.
    EXPECT_EQ(ReadLines(kLog).size(), 10);
}

TEST_F(MoleculeLogFileTest, TwoWritersAtOnceLoseNoRecord)
{
    WriteLines(kLog, Header());
    // Two separate processes, as with two running programs, each told to add 50 records under its
    // own name. Reading, changing and replacing must all happen under one lock: if both read the
    // log before either wrote, the later write would wipe out the earlier record.
    QProcess a, b;
    a.start(QStringLiteral(QELBRIX_MOLLOG_WRITER_BIN), {kLog, QStringLiteral("a"), QStringLiteral("50")});
    b.start(QStringLiteral(QELBRIX_MOLLOG_WRITER_BIN), {kLog, QStringLiteral("b"), QStringLiteral("50")});
    ASSERT_TRUE(harness::WaitForEnd(a));
    ASSERT_TRUE(harness::WaitForEnd(b));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);
    const QStringList lines = ReadLines(kLog);
    // 5 header lines and 100 records of 5 lines make 505; a lost record would leave fewer.
    ASSERT_EQ(lines.size(), 5 + 5 * 100);
    QSet<QString> paths;
    for (int n = 1; n <= 100; ++n) {
        const QString line5 = lines.at(5 * n + 4);
        EXPECT_TRUE(CarriesNumber(line5, n)) << line5.toStdString();
        paths.insert(lines.at(5 * n));
    }
    EXPECT_EQ(paths.size(), 100) << "every writer's every record is there once";
}

} // namespace
