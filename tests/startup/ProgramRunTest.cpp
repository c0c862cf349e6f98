// The built programs themselves, started as a user would on an empty root: the first start lays
// out the program tree, writes the settings and the run marker; a broken drive file ends the
// program by itself.
#include "harness/ProgramRuns.h"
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

    template <typename F>
    static bool WaitFor(QProcess& p, F&& done)
    {
        return harness::WaitWhileRunning(p, std::forward<F>(done));
    }

    // Runs the modeller to its end; its exit code (-1 when it had to be stopped) and what it wrote
    // to its error stream.
    std::pair<int, QString> RunToEnd(const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(Env());
        p.start(QStringLiteral(QELBRIX_CORVANE_BIN), args);
        if (!p.waitForStarted()) return {-1, QString()};
        const bool ended = harness::WaitForEnd(p);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        return {ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, err};
    }

    // The installed logo, an elaborated ethanol, as a user's structure file mols/ethanol.sxs.
    void WriteEthanol() const
    {
        QDir().mkpath(HostFile(QStringLiteral("mols")));
        QFile logo(QStringLiteral(QELBRIX_SOURCE_DIR "/resources/install/QbLogo.lxs"));
        ASSERT_TRUE(logo.open(QIODevice::ReadOnly));
        QFile mol(HostFile(QStringLiteral("mols/ethanol.sxs")));
        ASSERT_TRUE(mol.open(QIODevice::WriteOnly));
        mol.write(logo.readAll());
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
    // Headless, the message that ends it goes to the error stream.
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError())
                    .contains(QStringLiteral("Corvane - Information: Start Corvane.EXE from it's installation folder, \\Qelbrix,")));
    // An existing tree is left as it is: nothing was laid out over it.
    EXPECT_FALSE(QFile::exists(HostFile(QStringLiteral("c/qelbrix/qlbdata.dat"))));
    EXPECT_FALSE(QFile::exists(HostFile(QStringLiteral("c/qelbrix/qlbdisplay.dat"))));
}

TEST_F(ProgramRunTest, EachStartCountsAndEachExitRemovesTheRunMarker)
{
    // A batch inventory run loads its file and ends through the normal shut-down.
    WriteEthanol();
    for (const char* count : {"1", "2"}) {
        SCOPED_TRACE(count);
        const auto [code, err] = RunToEnd({HostFile(QStringLiteral("mols/ethanol.sxs")), QStringLiteral("invnt")});
        EXPECT_EQ(code, 0) << err.toStdString();
        EXPECT_FALSE(QFile::exists(HostFile(QStringLiteral("c/temp/qelbrix/QelbrixRunLog.Txt"))));
        const QStringList settings = Lines(QStringLiteral("c/qelbrix/qlbdisplay.dat"));
        ASSERT_GE(settings.size(), 8);
        EXPECT_EQ(settings.first(), QStringLiteral("\"3-o\",-3,.5022,\"\""));
        EXPECT_EQ(settings.last(), QString::fromLatin1(count));
    }
}

struct FatalStartCase {
    const char* name;
    const char* fileInPlace;   // a plain file made at this place below the root, or nullptr
    const char* folderInPlace; // a folder made at this place below the root, or nullptr
    const char* message;       // the start of the message that ends the program
};

TEST_F(ProgramRunTest, AStartThatCannotGoOnSaysWhyAndEnds)
{
    const FatalStartCase cases[] = {
        {"program folder without a drive file", nullptr, "c/qelbrix",
         "Corvane - Information: The file QelbrixDrive.Dat is not in the Directory C:\\ProgramData\\Qelbrix."},
        {"a file where the program folder belongs", "c/qelbrix", nullptr,
         "Corvane - Information: The program folder could not be laid out: C:\\qelbrix ("},
    };
    for (const FatalStartCase& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root_.path()).removeRecursively();
        QDir().mkpath(HostFile(QStringLiteral("c/temp")));
        if (c.folderInPlace) QDir().mkpath(HostFile(QString::fromLatin1(c.folderInPlace)));
        if (c.fileInPlace) {
            QFile f(HostFile(QString::fromLatin1(c.fileInPlace)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const auto [code, err] = RunToEnd({QStringLiteral("n")});
        EXPECT_EQ(code, 1);
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.message))) << err.toStdString();
        EXPECT_FALSE(QFile::exists(HostFile(QStringLiteral("c/programdata/qelbrix/qelbrixdrive.dat"))));
    }
}

// A machine without a screen (a server, a remote shell): no display and no platform named.
struct NoScreenCase {
    const char* name;
    bool modeller;          // the modeller, else the companion
    QStringList args;       // "FILE" stands for the structure file
    bool programFolderIsAFile; // the start cannot go on
    int status;             // the exit status
    const char* said;       // a text the error stream holds ("" for none asked)
};

TEST_F(ProgramRunTest, BatchRunsNeedNoScreenAndSayEveryFailure)
{
    const NoScreenCase cases[] = {
        {"inventory of a structure", true, {"FILE", "invnt"}, false, 0, ""},
        {"batch minimisation", true, {"FILE", "minx", "a", "s", "lastlog"}, false, 0, ""},
        {"inventory that cannot start", true, {"FILE", "invnt"}, true, 1,
         "Corvane - Information: The program folder could not be laid out"},
        {"minimisation that cannot start", true, {"FILE", "minx", "a", "s", "lastlog"}, true, 1,
         "Impossible to continue."},
        {"the companion with no job", false, {}, false, 2, "usage: QelbrixUtils"},
        {"the companion's calculator", false, {"zadudov"}, false, 2, "usage: QelbrixUtils"},
        {"the companion's batch starter request", false, {"MakeCorvaneX", "checkmake"}, false, 0, ""},
    };
    for (const NoScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root_.path()).removeRecursively();
        QDir().mkpath(HostFile(QStringLiteral("c/temp")));
        WriteEthanol();
        if (c.programFolderIsAFile) {
            QFile f(HostFile(QStringLiteral("c/qelbrix")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment env = Env();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
        QStringList args = c.args;
        args.replaceInStrings(QStringLiteral("FILE"), HostFile(QStringLiteral("mols/ethanol.sxs")));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QString::fromLatin1(c.modeller ? QELBRIX_CORVANE_BIN : QELBRIX_UTILS_BIN), args);
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(harness::WaitForEnd(p)) << "it waited for a user";
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(p.exitCode(), c.status) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.said))) << err.toStdString();
    }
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
