// The companion's tools with the real programs: the batch minimiser running the built modeller over
// a folder whose name holds a blank, and a tool keyword from the command line keeping the program
// until its window is closed.
#include "ToolsFixture.h"

#include "app/Installation.h"
#include "companion/convert/Companion.h"
#include "companion/tools/BatchMin.h"
#include "companion/tools/UtilsMain.h"
#include "platform/Environ.h"

#include <QDir>

using namespace qb::tools;

namespace {

const char* const kEthane =
    "0,0,0,\"C\",1\r\n1.532,0,0,\"C\",1\r\n-0.363,-1.028,0,\"H\",1\r\n-0.363,0.514,0.89,\"H\",1\r\n"
    "-0.363,0.514,-0.89,\"H\",1\r\n1.895,1.028,0,\"H\",1\r\n1.895,-0.514,0.89,\"H\",1\r\n"
    "1.895,-0.514,-0.89,\"H\",1\r\n1,0,0,\"#ethane\",0\r\n";

class ToolsRun : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        QDir(Host("C:\\qelbrix")).removeRecursively();
        ASSERT_TRUE(qb::InstallIfFirstStart());
    }
    void TearDown() override
    {
        plat::SetCommandArguments({});
        ToolsFixture::TearDown();
    }
};

// Two ethanes and a damaged file: three records, the damaged one aborted; each structure gets
// its picture.
TEST_F(ToolsRun, TheRealModellerMinimisesAFolderWithABlankInItsName)
{
    WriteBytes("C:\\run 1.d\\eth1.sxs", kEthane);
    WriteBytes("C:\\run 1.d\\eth2.sxs", kEthane);
    WriteBytes("C:\\run 1.d\\eth3.sxs", "this is no structure\r\nat all\r\n");
    BatchMinWindow* w = BatchMinStart(QStringLiteral("0"));
    w->Dir1->SetPath(QStringLiteral("C:\\run 1.d"));
    w->Text1->setText(QStringLiteral("eth*"));
    w->Option[11]->setChecked(true);
    w->Text2->setText(QStringLiteral("runlog"));
    w->Command1->click();
    w->Command1->click();
    const QStringList log = ReadLines("C:\\qelbrix\\runlog.log");
    ASSERT_EQ(log.size(), 3) << log.join('\n').toStdString();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(log[i].startsWith(QStringLiteral("\"c:\\run 1.d\\eth%1.sxs\",").arg(i + 1), Qt::CaseInsensitive))
            << log[i].toStdString();
        EXPECT_TRUE(log[i].contains(" Cycles\"")) << log[i].toStdString();
        EXPECT_TRUE(Exists(QStringLiteral("C:\\run 1.d\\eth%1_sxs.jpg").arg(i + 1)));
    }
    EXPECT_TRUE(log[2].startsWith("\"C:\\run 1.d\\eth3.sxs\",0,0,0,\"\",\" 0 Cycles Aborted\"", Qt::CaseInsensitive))
        << log[2].toStdString();
}

// Heptane bent at one bond (the drug fixtures' heptane119) as a structure file of the modeller's
// own: a start that every mode minimises, and whose internal dihedrals the normal mode leaves out.
QByteArray Heptane()
{
    QFile xyz(QStringLiteral(QELBRIX_SOURCE_DIR "/tests/loading/drugs/heptane119.xyz"));
    if (!xyz.open(QIODevice::ReadOnly)) return {};
    QByteArray text;
    const QList<QByteArray> lines = xyz.readAll().split('\n');
    for (int i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].simplified().split(' ');
        if (f.size() == 4) text += f[1] + ',' + f[2] + ',' + f[3] + ",\"" + f[0] + "\",1\r\n";
    }
    return text + "1,0,0,\"#heptane\",0\r\n";
}

// A first batch writes its records into a custom log; "Use the current log" then sends every
// later run's record there (the modeller is given "lastlog"), and no dated log is started. Each
// mode option reaches the modeller: "Static" minimises as "Special" does (the same record, cycle
// for cycle, from the same start and seed), "Normal" drives only the terminal dihedrals and ends
// elsewhere, and "Anneal/Special" spends more cycles on its heating and cooling phases first.
TEST_F(ToolsRun, TheCurrentLogTakesEveryModesRecord)
{
    const QByteArray heptane = Heptane();
    ASSERT_FALSE(heptane.isEmpty());
    const struct {
        const char* file;
        int modeOption;
        bool currentLog;
    } runs[] = {{"hs", 7, false}, {"ht", 8, true}, {"hn", 6, true}, {"ha", 5, true}};
    for (const auto& r : runs) WriteBytes(QStringLiteral("C:\\batch\\%1.sxs").arg(QLatin1String(r.file)), heptane);
    const QString alkanes = QStringLiteral("C:\\qelbrix\\alkanes.log");
    for (const auto& r : runs) {
        SCOPED_TRACE(r.file);
        BatchMinWindow* w = BatchMinStart(QStringLiteral("0"));
        w->Dir1->SetPath(QStringLiteral("C:\\batch"));
        w->Text1->setText(QString::fromLatin1(r.file));
        w->Option[1]->setChecked(true); // "Quick (1)"
        w->Option[r.modeOption]->setChecked(true);
        if (r.currentLog) {
            w->Option[9]->setChecked(true);
        } else {
            w->Option[11]->setChecked(true);
            w->Text2->setText(QStringLiteral("alkanes"));
        }
        w->Command1->click();
        ASSERT_EQ(w->Command1->text(), QStringLiteral("GO"));
        w->Command1->click();
        EXPECT_TRUE(w->Label1->text().startsWith(QStringLiteral("Files minimised: 1, aborted: 0. The log is ")))
            << w->Label1->text().toStdString();
        EXPECT_TRUE(w->Label1->text().endsWith(Host(alkanes.toLower()))) << w->Label1->text().toStdString();
        w->close();
    }
    EXPECT_EQ(ReadLines("C:\\qelbrix\\QlbxMinLog.dat"), QStringList{alkanes.toLower()});
    EXPECT_FALSE(Exists("C:\\qelbrix\\QlbxMin03142026.log"));
    const QStringList records = ReadLines(alkanes);
    ASSERT_EQ(records.size(), 4) << records.join('\n').toStdString();
    // Each record's start, final, change, sign and cycles (the file and the seconds aside).
    std::vector<QStringList> got;
    for (int i = 0; i < 4; ++i) {
        const QStringList f = records[i].split(',');
        ASSERT_EQ(f.size(), 8) << records[i].toStdString();
        EXPECT_EQ(f[0].toLower(), QStringLiteral("\"c:\\batch\\%1.sxs\"").arg(QLatin1String(runs[i].file)));
        // The energy fell; a quick run ends at its cycle cap still searching, so no sign is given.
        EXPECT_LT(f[3].toDouble(), -1.0) << records[i].toStdString();
        EXPECT_NEAR(f[3].toDouble(), f[2].toDouble() - f[1].toDouble(), 1e-4);
        EXPECT_EQ(f[7], QStringLiteral("\"C7 H16 \""));
        got.push_back(f.mid(1, 5));
    }
    const auto cycles = [&](int i) { return got[i][4].mid(1).split(' ', Qt::SkipEmptyParts).value(0).toInt(); };
    for (int i = 1; i < 4; ++i) EXPECT_EQ(got[i][0], got[0][0]) << "the same start " << runs[i].file;
    EXPECT_EQ(got[1], got[0]);                                       // Static as Special
    EXPECT_NE(got[2][1], got[0][1]);                                 // Normal ends elsewhere
    EXPECT_GT(cycles(3), cycles(0)) << got[3][4].toStdString();      // Anneal's phases first
}

TEST_F(ToolsRun, AToolKeywordKeepsTheProgramUntilItsWindowCloses)
{
    plat::SetCommandArguments({"qelbrixbatch", "0"});
    bool open = false;
    QTimer::singleShot(1500, [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String("QLBXBatchForm1") && t->isVisible()) {
                open = true;
                t->close();
            }
    });
    // Never a hang: the program is ended after a minute whatever happened.
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, qApp, &QCoreApplication::quit);
    stop.start(60000);
    EXPECT_EQ(qb::RunCompanion(*qApp), 0);
    EXPECT_TRUE(open);
}

} // namespace
