// The built programs themselves, started as a user would on an empty root: the first start lays
// out the program tree, writes the settings and the run marker; a broken drive file ends the
// program by itself.
#include "harness/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        QDir().mkpath(root_.path() + QStringLiteral("/c/temp"));
    }

    QProcessEnvironment Env() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QELBRIX_ROOT"), root_.path());
        env.insert(QStringLiteral("TEMP"), root_.path() + QStringLiteral("/c/temp"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QELBRIX_WAIT_SCALE"), QStringLiteral("0"));
        return env;
    }

    QString HostFile(const QString& rel) const { return root_.path() + QLatin1Char('/') + rel; }

    QStringList Lines(const QString& rel) const
    {
        QFile f(HostFile(rel));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // Waits (events of this process keep running) until the condition holds or the program ends.
    template <typename F>
    static bool WaitFor(QProcess& p, F&& done)
    {
        for (int i = 0; i < 600; ++i) {
            if (done()) return true;
            if (p.state() == QProcess::NotRunning) return done();
            p.waitForFinished(50);
        }
        return done();
    }

    QTemporaryDir root_;
};

TEST_F(ProgramRunTest, FirstStartOfTheModellerOnAnEmptyRoot)
{
    QProcess p;
    p.setProcessEnvironment(Env());
    p.start(QStringLiteral(QELBRIX_CORVANE_BIN), {QStringLiteral("n")});
    ASSERT_TRUE(p.waitForStarted());
    const bool ready = WaitFor(p, [&] {
        return Lines(QStringLiteral("c/temp/qelbrix/QelbrixRunLog.Txt")).size() == 2 &&
               Lines(QStringLiteral("c/qelbrix/qlbdisplay.dat")).size() == 8;
    });
    const bool stillRunning = p.state() == QProcess::Running;
    p.kill();
    p.waitForFinished();
    ASSERT_TRUE(ready) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(stillRunning) << "the program waits for its user";
    EXPECT_TRUE(QFile::exists(HostFile(QStringLiteral("c/programdata/qelbrix/qelbrixdrive.dat"))));
    EXPECT_TRUE(QFile::exists(HostFile(QStringLiteral("c/qelbrix/qlbdata.dat"))));
    EXPECT_TRUE(QFile::exists(HostFile(QStringLiteral("c/qelbrix/molecule.log"))));
    EXPECT_TRUE(QDir(HostFile(QStringLiteral("c/qelbrix/data"))).exists());
    const QStringList settings = Lines(QStringLiteral("c/qelbrix/qlbdisplay.dat"));
    EXPECT_EQ(settings.value(0), QStringLiteral("\"3-o\",-3,.5022,\"\""));
    EXPECT_EQ(settings.value(3), QStringLiteral(".03,1,\" -SLCHMnQTwvdZp- \",0"));
    EXPECT_EQ(settings.value(7), QStringLiteral("0"));
}

TEST_F(ProgramRunTest, ADriveFileNamingNoProgramEndsTheModeller)
{
    QDir().mkpath(HostFile(QStringLiteral("c/programdata/qelbrix")));
    QDir().mkpath(HostFile(QStringLiteral("c/qelbrix")));
    QFile f(HostFile(QStringLiteral("c/programdata/qelbrix/qelbrixdrive.dat")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("one\r\ntwo\r\nq:\\nowhere\r\n");
    f.close();
    QProcess p;
    p.setProcessEnvironment(Env());
    p.start(QStringLiteral(QELBRIX_CORVANE_BIN), {QStringLiteral("n")});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(WaitFor(p, [&] { return p.state() == QProcess::NotRunning; }));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    // An existing tree is left as it is: nothing was laid out over it.
    EXPECT_FALSE(QFile::exists(HostFile(QStringLiteral("c/qelbrix/qlbdata.dat"))));
    EXPECT_FALSE(QFile::exists(HostFile(QStringLiteral("c/qelbrix/qlbdisplay.dat"))));
}

TEST_F(ProgramRunTest, TheCompanionAnswersTheBatchStarterRequestAndEnds)
{
    QProcess p;
    p.setProcessEnvironment(Env());
    p.start(QStringLiteral(QELBRIX_UTILS_BIN), {QStringLiteral("MakeCorvaneX"), QStringLiteral("checkmake")});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(WaitFor(p, [&] { return p.state() == QProcess::NotRunning; }));
    EXPECT_EQ(p.exitCode(), 0);
    // The companion lays out a fresh installation too, and writes no Windows batch starter here.
    EXPECT_TRUE(QFile::exists(HostFile(QStringLiteral("c/qelbrix/qlbdata.dat"))));
    EXPECT_FALSE(QFile::exists(HostFile(QStringLiteral("c/qelbrix/CorvaneX.Bat"))));
}

} // namespace
