// The batch starter "corvanex": its exact bytes and mode, kept by "checkmake" while current,
// replaced (the old one kept as corvanex.old) otherwise, written by the launcher's label, and every
// argument reaching the modeller verbatim through it.
#include "ToolsFixture.h"

#include "companion/tools/BatStarter.h"
#include "companion/tools/UtilsWindows.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace qb;

namespace {

class BatStarter : public ToolsFixture {
protected:
    static QString Modeller() { return QFileInfo(plat::HostPath("C:\\qelbrix\\corvane.exe")).absoluteFilePath(); }
};

TEST_F(BatStarter, TheTextQuotesTheProgramPath)
{
    EXPECT_EQ(StarterText("/opt/q b/corvane"), QByteArray("#!/bin/sh\nexec '/opt/q b/corvane' \"$@\"\n"));
    EXPECT_EQ(StarterText("/a/it's/$(x)"), QByteArray("#!/bin/sh\nexec '/a/it'\\''s/$(x)' \"$@\"\n"));
}

TEST_F(BatStarter, WrittenWithItsModeKeptWhileCurrentReplacedOtherwise)
{
    FakeModeller();
    MakeBatStarter({});
    const QString host = Host("C:\\qelbrix\\corvanex");
    EXPECT_EQ(ReadBytes("C:\\qelbrix\\corvanex"), StarterText(Modeller()));
    EXPECT_EQ(QFileInfo(host).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                  QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);

    // "checkmake" keeps a current starter untouched. Its time is set back a day first, so any
    // rewrite shows however coarse the file system's clock is.
    const QDateTime dayOld = QDateTime::currentDateTime().addDays(-1);
    {
        QFile f(host);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(dayOld, QFileDevice::FileModificationTime));
    }
    const QDateTime written = QFileInfo(host).lastModified();
    ASSERT_LT(written, QDateTime::currentDateTime().addSecs(-3600));
    MakeBatStarter({"checkmake"});
    EXPECT_EQ(QFileInfo(host).lastModified(), written);
    EXPECT_EQ(ReadBytes("C:\\qelbrix\\corvanex"), StarterText(Modeller()));
    EXPECT_FALSE(Exists("C:\\qelbrix\\corvanex.old"));

    // An edited one is replaced, the edited text kept as corvanex.old.
    WriteBytes("C:\\qelbrix\\corvanex", "#!/bin/sh\nexec /elsewhere \"$@\"\n");
    MakeBatStarter({"checkmake"});
    EXPECT_EQ(ReadBytes("C:\\qelbrix\\corvanex"), StarterText(Modeller()));
    EXPECT_EQ(ReadBytes("C:\\qelbrix\\corvanex.old"), QByteArray("#!/bin/sh\nexec /elsewhere \"$@\"\n"));

    // The launcher always writes it anew.
    ShowLauncher();
    LauncherWindow* l = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* w = dynamic_cast<LauncherWindow*>(t)) l = w;
    ASSERT_NE(l, nullptr);
    QFile::remove(Host("C:\\qelbrix\\corvanex"));
    l->Tools[5]->onClick();
    EXPECT_EQ(ReadBytes("C:\\qelbrix\\corvanex"), StarterText(Modeller()));
}

TEST_F(BatStarter, NothingWithoutADriveLetter)
{
    conv::ConvertSt().DataDrive = QStringLiteral("\\\\server\\share");
    MakeBatStarter({});
    conv::ConvertSt().DataDrive = QStringLiteral("C:");
    EXPECT_FALSE(Exists("C:\\qelbrix\\corvanex"));
}

TEST_F(BatStarter, EveryArgumentReachesTheModellerVerbatim)
{
    FakeModeller();
    MakeBatStarter({});
    QProcess p;
    p.start(Host("C:\\qelbrix\\corvanex"), {"a b", "'", "$(x)", "\"q\""});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(Runs(), (QList<QStringList>{{"a b", "'", "$(x)", "\"q\""}}));
}

} // namespace
