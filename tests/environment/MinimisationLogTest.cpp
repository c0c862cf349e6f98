// The minimisation logs' shared module: the record of a run as the log keeps it, the selectors and
// the list of logs, a log written and read back, and the companion reading the log the real
// modeller wrote at the end of a batch run.
#include "harness/ProgramRuns.h"
#include "harness/QelbrixFixture.h"

#include "companion/convert/ConvertState.h"
#include "companion/tools/BatchMin.h"
#include "environment/MinimisationLog.h"

#include <QProcess>

namespace {

using namespace qb::minlog;

const QString kFolder = QStringLiteral("C:\\qelbrix");

TEST(MinimisationLogFormat, ARunsRecordCarriesItsChangeSignAndStatus)
{
    const QString file = QStringLiteral("c:\\qelbrix\\data\\ethane.sxs");
    struct Case {
        const char* name;
        double start, final;
        int cycles;
        bool successful, aborted;
        const char* text;
    } cases[] = {
        {"fell", 1.23456789, 0.5, 12, true, false,
         "\"c:\\qelbrix\\data\\ethane.sxs\",1.2346,.5,-.73457,\" - \",\" 12 Cycles\",2.5,\"C2 H6 \""},
        {"rose", 0.5, 0.75, 3, true, false,
         "\"c:\\qelbrix\\data\\ethane.sxs\",.5,.75,.25,\" + \",\" 3 Cycles\",2.5,\"C2 H6 \""},
        // A change within 1e-5 is no change.
        {"within the tolerance", 2, 2.000004, 40, true, false,
         "\"c:\\qelbrix\\data\\ethane.sxs\",2,2,0,\" = \",\" 40 Cycles\",2.5,\"C2 H6 \""},
        // Only a successful run has a sign; an aborted one says so in its status.
        {"aborted", 4, 3, 7, false, true,
         "\"c:\\qelbrix\\data\\ethane.sxs\",4,3,-1,\"\",\" 7 Cycles Aborted\",2.5,\"C2 H6 \""},
    };
    for (const Case& c : cases) {
        const Record r = RunRecord(file, c.start, c.final, c.cycles, c.successful, c.aborted, 2.5,
                                   QStringLiteral("C2 H6 "));
        EXPECT_EQ(RecordText(r), QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(r.Aborted(), c.aborted) << c.name;
        EXPECT_EQ(r.Fell(), QString::fromLatin1(c.name) == QLatin1String("fell")) << c.name;
    }
    EXPECT_EQ(RecordText(AbortedRecord(file)),
              QStringLiteral("\"c:\\qelbrix\\data\\ethane.sxs\",0,0,0,\"\",\" 0 Cycles Aborted\",0,\"\""));
}

class MinimisationLogFileTest : public QelbrixFixture {};

TEST_F(MinimisationLogFileTest, RecordsAreReadBackAsWritten)
{
    const QString log = LogPath(kFolder, QStringLiteral("alkanes"));
    ASSERT_EQ(log, QStringLiteral("C:\\qelbrix\\alkanes.log"));
    MakeFolder(kFolder);
    const std::vector<Record> written = {
        RunRecord(QStringLiteral("c:\\m\\a, b.sxs"), 10, 9.5, 12, true, false, 1.25, QStringLiteral("C3 H8 ")),
        AbortedRecord(QStringLiteral("c:\\m\\c.sxs"))};
    for (const Record& r : written)
        ASSERT_TRUE(AppendRecord(log, r));
    EXPECT_EQ(ReadLines(log).size(), 2);
    const std::vector<Record> read = ReadRecords(log);
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t k = 0; k < read.size(); ++k) {
        EXPECT_EQ(RecordText(read[k]), RecordText(written[k])) << k;
        EXPECT_EQ(read[k].file, written[k].file) << k;
    }
    EXPECT_TRUE(read[0].Fell());
    EXPECT_TRUE(read[1].Aborted());
    // A damaged record ends the reading; the records before it stand.
    WriteBytes(log, ReadBytes(log) + "\"c:\\m\\d.sxs\",x,1\r\n");
    EXPECT_EQ(ReadRecords(log).size(), 2u);
    EXPECT_TRUE(ReadRecords(QStringLiteral("C:\\qelbrix\\none.log")).empty());
}

TEST_F(MinimisationLogFileTest, TheListNamesEachLogOnceAndLastLogFollowsIt)
{
    MakeFolder(kFolder);
    const QString today = LogPath(kFolder, QStringLiteral("newlog"));
    EXPECT_EQ(today, QStringLiteral("C:\\qelbrix\\QlbxMin03142026.log"));
    // Nothing listed: the last log is the day's.
    EXPECT_EQ(LogPath(kFolder, QStringLiteral("lastlog")), today);
    const QString alkanes = LogPath(kFolder, QStringLiteral("alkanes"));
    for (const QString& log : {alkanes, alkanes, today, today, alkanes})
        ASSERT_TRUE(ListLog(kFolder, log));
    EXPECT_EQ(ReadLines(ListPath(kFolder)), QStringList({alkanes, today, alkanes}));
    EXPECT_EQ(LastListedLog(kFolder), alkanes);
    EXPECT_EQ(LogPath(kFolder, QStringLiteral("LastLog")), alkanes);
    // A listed path outside the program folder is passed over.
    WriteLines(ListPath(kFolder), {alkanes, QStringLiteral("d:\\elsewhere\\x.log")});
    EXPECT_EQ(LastListedLog(kFolder), alkanes);
    for (const char* refused : {"../x", "a/b", "a\\b", "d:x", "..", ""})
        EXPECT_TRUE(LogPath(kFolder, QString::fromLatin1(refused)).isEmpty()) << refused;
}

// The real modeller ends a batch run with its record; the companion finds that log as the last
// listed one and reads the record the modeller wrote.
TEST_F(MinimisationLogFileTest, TheCompanionReadsTheRecordTheModellerWrote)
{
    const QString file = QStringLiteral("C:\\mols\\ethane.sxs");
    WriteBytes(file, "0,0,0,\"C\",1\r\n1.532,0,0,\"C\",1\r\n-0.363,-1.028,0,\"H\",1\r\n-0.363,0.514,0.89,\"H\",1\r\n"
                     "-0.363,0.514,-0.89,\"H\",1\r\n1.895,1.028,0,\"H\",1\r\n1.895,-0.514,0.89,\"H\",1\r\n"
                     "1.895,-0.514,-0.89,\"H\",1\r\n1,0,0,\"#ethane\",0\r\n");
    QProcess corvane;
    corvane.setProcessEnvironment(harness::RunEnvironment(Root(), QStringLiteral("7")));
    corvane.start(QStringLiteral(QELBRIX_CORVANE_BIN), {Host(file), "minx", "a", "s", "alkanes"});
    ASSERT_TRUE(harness::WaitForEnd(corvane));
    ASSERT_EQ(corvane.exitCode(), 0) << corvane.readAllStandardError().toStdString();

    qb::conv::ConvertSt().DataDrive = QStringLiteral("C:");
    const QString log = qb::tools::MinLogFile(QStringLiteral("lastlog"));
    EXPECT_EQ(log.toLower(), QStringLiteral("c:\\qelbrix\\alkanes.log"));
    const std::vector<Record> records = ReadRecords(log);
    ASSERT_EQ(records.size(), 1u);
    const Record& r = records[0];
    EXPECT_TRUE(r.file.endsWith(QStringLiteral("\\mols\\ethane.sxs"))) << r.file.toStdString();
    EXPECT_FALSE(r.Aborted());
    EXPECT_TRUE(r.Fell());
    EXPECT_LT(r.final, r.start);
    EXPECT_EQ(r.formula, QStringLiteral("C2 H6 "));
    // The record read is the line written, item for item.
    EXPECT_EQ(RecordText(r), ReadLines(log).value(0));
}

} // namespace
