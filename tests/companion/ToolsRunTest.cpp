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
