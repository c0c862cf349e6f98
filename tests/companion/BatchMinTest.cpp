// The batch minimiser's window as a user runs it: options, designations and folder chosen, START,
// GO, and the modeller started once (or three times) per matching file, in order, with its
// arguments whole; a run that hangs or ends without its record is recorded as aborted; a repeat
// run gathers the files whose energy fell and puts each result back in its own folder.
#include "ToolsFixture.h"

#include "companion/tools/BatchMin.h"
#include "platform/Files.h"

#include <QDate>
#include <QDir>
#include <QListWidget>

#include "platform/Paths.h"
#include "platform/UiEvents.h"

using namespace qb::tools;

namespace {

const QByteArray kStructure = "0,0,0,\"C\",1\r\n1,0,0,\"#x\",0\r\n";

class BatchMin : public ToolsFixture {
protected:
    BatchMinWindow* Open(const QString& folder)
    {
        BatchMinWindow* w = BatchMinStart(QStringLiteral("0"));
        w->Dir1->SetPath(folder);
        return w;
    }
    static QString TodayLog()
    {
        // The day the test programs fix (QELBRIX_TODAY), whatever the clock says.
        return QStringLiteral("C:\\qelbrix\\qlbxmin03142026.log");
    }
};

TEST_F(BatchMin, EachMatchingFileIsMinimisedInOrderWithTheChosenOptions)
{
    const struct Case {
        const char* name;
        const char* designations;
        int cyclesOption;   // 0: the default
        int modeOption;     // 0: the default
        const char* log;    // custom log typed, or nullptr
        QStringList expected; // "<file> <cycles> <mode> <log>"
        const char* summary;  // the status line at the end (the stand-in modeller writes no record)
    } cases[] = {
        {"defaults", "a* b*", 0, 0, nullptr, {"a1 a s newlog", "a2 a s newlog", "b1 a s newlog"},
         "Files minimised: 0, aborted: 3. The log is "},
        {"rigorous", "b*", 4, 0, nullptr, {"b1 a s newlog", "b1 a n newlog", "b1 t s newlog"},
         "Files minimised: 0, aborted: 1. The log is "},
        {"no zz file ends the run", "zz* a*", 0, 0, nullptr, {}, "No .sxs file matched in "},
        {"custom log without its extension", "b1", 0, 0, "mylog.log", {"b1 a s mylog"},
         "Files minimised: 0, aborted: 1. The log is "},
        // Each mode option and cycles option gives its own letter.
        {"quick anneal", "b1", 1, 5, nullptr, {"b1 q a newlog"}, "Files minimised: 0, aborted: 1. The log is "},
        {"thorough normal", "b1", 3, 6, nullptr, {"b1 t n newlog"}, "Files minimised: 0, aborted: 1. The log is "},
        {"static", "b1", 0, 8, nullptr, {"b1 a t newlog"}, "Files minimised: 0, aborted: 1. The log is "},
        // "Rigorous (10)" keeps its own three runs whatever the mode.
        {"rigorous static", "b1", 4, 8, nullptr, {"b1 a s newlog", "b1 a n newlog", "b1 t s newlog"},
         "Files minimised: 0, aborted: 1. The log is "},
    };
    for (const char* f : {"a1", "a2", "b1"})
        WriteBytes(QStringLiteral("C:\\run 1.d\\%1.sxs").arg(QLatin1String(f)), kStructure);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeModeller();
        BatchMinWindow* w = Open(QStringLiteral("C:\\run 1.d"));
        if (c.cyclesOption) w->Option[c.cyclesOption]->setChecked(true);
        if (c.modeOption) w->Option[c.modeOption]->setChecked(true);
        if (c.log) {
            w->Option[11]->setChecked(true);
            EXPECT_TRUE(w->Text2->isVisibleTo(w));
            w->Text2->setText(QString::fromLatin1(c.log));
        }
        w->Text1->setText(QString::fromLatin1(c.designations));
        w->Command1->click();
        EXPECT_EQ(w->Label1->text(), QStringLiteral("All the options are valid.  Now, click GO"));
        EXPECT_EQ(w->Command1->text(), QStringLiteral("GO"));
        w->Command1->click();
        QStringList got;
        for (const QStringList& run : Runs()) {
            ASSERT_EQ(run.size(), 5) << run.join('|').toStdString();
            EXPECT_EQ(run[1], QStringLiteral("minx"));
            const QString file = run[0];
            EXPECT_TRUE(file.startsWith(QStringLiteral("C:\\run 1.d\\"))) << file.toStdString();
            got << file.mid(11).chopped(4) + ' ' + run.mid(2).join(' ');
        }
        EXPECT_EQ(got, c.expected);
        // Back at the start state.
        EXPECT_TRUE(w->Option[2]->isChecked());
        EXPECT_TRUE(w->Option[7]->isChecked());
        EXPECT_TRUE(w->Option[10]->isChecked());
        EXPECT_TRUE(w->Label1->text().startsWith(QString::fromLatin1(c.summary))) << w->Label1->text().toStdString();
        if (!c.expected.isEmpty()) {
            const QString log = c.log ? QStringLiteral("C:\\qelbrix\\mylog.log") : TodayLog();
            EXPECT_TRUE(w->Label1->text().endsWith(Host(log.toLower()))) << w->Label1->text().toStdString();
        }
        EXPECT_EQ(w->Command1->text(), QStringLiteral("START"));
        w->close();
        QFile::remove(Script() + ".argv");
    }
}

// "Use the current log" hands the modeller "lastlog": the log it listed last in QlbxMinLog.dat,
// whatever its day, takes the records (here the window's own for runs that left none); with no
// log listed yet the modeller starts today's, and so does the window.
TEST_F(BatchMin, TheCurrentLogIsTheLastLogTheModellerListed)
{
    const QString list = QStringLiteral("C:\\qelbrix\\QlbxMinLog.dat");
    const QString earlier = QStringLiteral("C:\\qelbrix\\qlbxmin01022026.log");
    const QString alkanes = QStringLiteral("C:\\qelbrix\\alkanes.log");
    const QString kept = QStringLiteral("\"C:\\old\\x.sxs\",5,4,-1,\" - \",\" 3 Cycles\",1,\"C\"");
    for (const char* f : {"a1", "a2"}) WriteBytes(QStringLiteral("C:\\d\\%1.sxs").arg(QLatin1String(f)), kStructure);
    const struct {
        const char* name;
        QStringList listed;
        QString log; // where the records go
    } cases[] = {
        {"listed", {earlier.toLower(), alkanes.toLower()}, alkanes},
        {"none listed", {}, TodayLog()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Host(list));
        QFile::remove(Host(TodayLog()));
        if (!c.listed.isEmpty()) WriteLines(list, c.listed);
        WriteLines(alkanes, {kept});
        FakeModeller();
        BatchMinWindow* w = Open(QStringLiteral("C:\\d"));
        w->Option[11]->setChecked(true);
        ASSERT_TRUE(w->Text2->isVisibleTo(w));
        w->Option[9]->setChecked(true);
        EXPECT_FALSE(w->Text2->isVisibleTo(w));
        w->Text1->setText(QStringLiteral("a*"));
        w->Command1->click();
        ASSERT_EQ(w->Command1->text(), QStringLiteral("GO"));
        w->Command1->click();
        QStringList args;
        for (const QStringList& run : Runs()) args << run.mid(1).join(' ');
        EXPECT_EQ(args, (QStringList{"minx a s lastlog", "minx a s lastlog"}));
        const QStringList records = ReadLines(c.log);
        ASSERT_EQ(records.size(), c.log == alkanes ? 3 : 2) << records.join('\n').toStdString();
        EXPECT_TRUE(records.last().startsWith(QStringLiteral("\"C:\\d\\a2.sxs\",0,0,0,"))) << records.last().toStdString();
        EXPECT_EQ(ReadLines(alkanes).first(), kept);
        EXPECT_FALSE(Exists(earlier));
        if (c.log == alkanes) EXPECT_FALSE(Exists(TodayLog()));
        EXPECT_TRUE(w->Label1->text().endsWith(Host(c.log.toLower()))) << w->Label1->text().toStdString();
        // Back at the start state: a new, dated, log.
        EXPECT_TRUE(w->Option[10]->isChecked());
        w->close();
        QFile::remove(Script() + ".argv");
    }
}

// The user reaches the host's file system through drive Z: (the home folder opens), and a folder
// selected by one click in the folder list is the one processed.
TEST_F(BatchMin, TheHostDriveIsOfferedAndAFolderSelectedByOneClickIsTaken)
{
    BatchMinWindow* w = Open(QStringLiteral("C:\\qelbrix"));
    const int z = w->Drive1->findText(QStringLiteral("Z:"));
    ASSERT_GE(z, 0);
    w->Drive1->setCurrentIndex(z);
    EXPECT_EQ(w->Dir1->Path(), plat::VirtualPath(QDir::homePath()));
    w->close();

    for (const char* f : {"m1", "m2"}) WriteBytes(QStringLiteral("C:\\mols\\%1.sxs").arg(QLatin1String(f)), kStructure);
    FakeModeller();
    w = Open(QStringLiteral("C:\\"));
    QListWidgetItem* mols = nullptr;
    for (int i = 0; i < w->Dir1->count(); ++i)
        if (w->Dir1->item(i)->text().trimmed() == QLatin1String("mols")) mols = w->Dir1->item(i);
    ASSERT_NE(mols, nullptr);
    plat::ClickWidget(w->Dir1->viewport(), Qt::LeftButton, w->Dir1->visualItemRect(mols).center());
    w->Command1->click();
    ASSERT_EQ(w->Command1->text(), QStringLiteral("GO")) << w->Label1->text().toStdString();
    w->Command1->click();
    EXPECT_EQ(Runs().size(), 2u);
    EXPECT_TRUE(w->Label1->text().startsWith(QStringLiteral("Files minimised: 0, aborted: 2. The log is ")))
        << w->Label1->text().toStdString();
    w->close();
}

TEST_F(BatchMin, TheWindowTellsWhichFileRuns)
{
    for (const char* f : {"a1", "a2"}) WriteBytes(QStringLiteral("C:\\d\\%1.sxs").arg(QLatin1String(f)), kStructure);
    FakeModeller();
    BatchMinWindow* w = Open(QStringLiteral("C:\\d"));
    w->Text1->setText(QStringLiteral("a*"));
    w->Command1->click();
    QString text1, label3, button;
    WhileRunning([&] {
        text1 = w->Text1->text();
        label3 = w->Label3->text();
        button = w->Command1->text();
        w->Command1->click(); // a click on "WAIT" does nothing
    });
    w->Command1->click();
    EXPECT_EQ(text1, QStringLiteral("No. a*.sxs Files - 2  Processing - 1"));
    EXPECT_EQ(label3, QStringLiteral("C:\\d\\a1.sxs"));
    EXPECT_EQ(button, QStringLiteral("WAIT"));
    EXPECT_EQ(Runs().size(), 2);
    EXPECT_TRUE(w->Label3->text().isEmpty());
}

TEST_F(BatchMin, StartNeedsAFolderBelowTheDriveRoot)
{
    FakeModeller();
    BatchMinWindow* w = Open(QStringLiteral("C:\\"));
    w->Command1->click();
    EXPECT_EQ(w->Command1->text(), QStringLiteral("START"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Select the desired options and then click START"));
    w->Dir1->SetPath(QStringLiteral("C:\\qelbrix"));
    w->Text1->clear();
    w->Command1->click();
    EXPECT_EQ(w->Command1->text(), QStringLiteral("START"));
}

// A modeller that hangs is ended at the limit, and one that ends without writing its record gets
// the record of an aborted run; the batch goes on with the next file.
TEST_F(BatchMin, ARunThatHangsOrLeavesNoRecordIsRecordedAsAborted)
{
    for (const char* f : {"a1", "a2"}) WriteBytes(QStringLiteral("C:\\d\\%1.sxs").arg(QLatin1String(f)), kStructure);
    FakeModeller({"sleep\t600000"});
    ToolsSt().MinxLimitMs = 200;
    BatchMinWindow* w = Open(QStringLiteral("C:\\d"));
    w->Command1->click();
    w->Command1->click();
    EXPECT_EQ(Runs().size(), 2);
    const QStringList log = ReadLines(TodayLog());
    EXPECT_EQ(log, (QStringList{"\"C:\\d\\a1.sxs\",0,0,0,\"\",\" 0 Cycles Aborted\",0,\"\"",
                                "\"C:\\d\\a2.sxs\",0,0,0,\"\",\" 0 Cycles Aborted\",0,\"\""}));

    // A modeller that writes its record is not recorded twice.
    FakeModeller({QStringLiteral("write\t%1\t\"C:\\d\\a1.sxs\",5,4,-1,\" - \",\" 3 Cycles\",1,\"C\"").arg(Host(TodayLog()))});
    w->Text1->setText(QStringLiteral("a1"));
    w->Command1->click();
    w->Command1->click();
    EXPECT_EQ(ReadLines(TodayLog()).size(), 3);
}

// The named log's files whose energy fell (" - ") are gathered, run again and copied back, each
// into the folder it came from; the gathering folder is removed.
TEST_F(BatchMin, ARepeatRunPutsEachResultBackInItsOwnFolder)
{
    WriteBytes("C:\\f1\\x.sxs", kStructure);
    WriteBytes("C:\\f1\\y.sxs", kStructure);
    WriteBytes("C:\\f2 b\\z.sxs", kStructure);
    WriteLines("C:\\qelbrix\\rep.log", {"\"C:\\f1\\x.sxs\",5,4,-1,\" - \",\" 3 Cycles\",1,\"C\"",
                                        "\"C:\\f1\\y.sxs\",5,6,1,\" + \",\" 3 Cycles\",1,\"C\"",
                                        "\"C:\\f1\\gone.sxs\",5,4,-1,\" - \",\" 3 Cycles\",1,\"C\"",
                                        "\"C:\\f2 b\\z.sxs\",5,4,-1,\" - \",\" 3 Cycles\",1,\"C\""});
    const QString tmp = QStringLiteral("C:\\qelbrix\\Data\\BatchTmp\\");
    // The fake "minimises" by adding a line to the gathered files.
    FakeModeller({QStringLiteral("write\t%1\tmin").arg(Host(tmp + "x.sxs")),
                  QStringLiteral("write\t%1\tmin").arg(Host(tmp + "z.sxs"))});
    BatchMinWindow* w = Open(QStringLiteral("C:\\qelbrix"));
    w->Option[11]->setChecked(true);
    w->Text2->setText(QStringLiteral("REP"));
    w->Command1->click();
    w->Command1->click();
    QStringList files;
    for (const QStringList& r : Runs()) files << r[0] + ' ' + r.mid(1).join(' ');
    EXPECT_EQ(files, (QStringList{tmp + "x.sxs minx a s REP", tmp + "z.sxs minx a s REP"}));
    EXPECT_TRUE(ReadLines("C:\\f1\\x.sxs").contains("min"));
    EXPECT_TRUE(ReadLines("C:\\f2 b\\z.sxs").contains("min"));
    EXPECT_FALSE(ReadLines("C:\\f1\\y.sxs").contains("min"));
    EXPECT_FALSE(Exists("C:\\f1\\z.sxs"));
    EXPECT_FALSE(Exists("C:\\f1\\gone.sxs")); // a missing file is not made
    EXPECT_FALSE(Exists("C:\\qelbrix\\Data\\BatchTmp"));
}

} // namespace
