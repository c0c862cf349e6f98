// The built modeller run from outside as a user would: a structure file on its command line.
#include "harness/ProgramRuns.h"
#include "loading/LoadingWorld.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/syscall.h>

using namespace loadtest;

namespace {

// First file below the folder whose name matches (letter case aside) and whose path holds `within`.
// The program keeps files of the same name in more than one folder (the structure's backup in the
// data folder and in the program's temporary folder), and the order a folder lists its entries in
// is the file system's own: a lookup by name alone found either.
QString FindFile(const QString& folder, const QString& nameLower, const QString& within = {})
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (it.fileName().toLower() == nameLower && p.contains(within)) return p;
    }
    return {};
}

// The program's main thread as the kernel reports it: blocked in the event loop's poll (it has
// nothing left to do until an event comes: a key, a click) and its processor time so far; -1 while
// it is at work or the record cannot be read.
long TicksWhileBlocked(qint64 pid)
{
    QFile call(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!call.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const long number = call.readAll().trimmed().split(' ').value(0).toLong(&ok);
    if (!ok || (number != SYS_poll && number != SYS_ppoll))
        return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the program's name, which is bracketed and may hold blanks: the user and
    // system times are the 12th and 13th of them.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return f.size() > 12 ? f[11].toLong() + f[12].toLong() : -1;
}

enum class FileKind { Good, Missing, Damaged };

struct RunCase {
    const char* name;
    FileKind file;
    const char* keyword;   // batch keyword after the file, or empty
    bool summaryLogged;    // "limit" keeps the analysis summary out of the log
};

class CorvaneRun : public ::testing::TestWithParam<RunCase> {};

// The program loads the file, then waits at the molecular summary for the user's O K (the
// picture is exported after it): it must still be running, with the structure's backup made and
// (unless quiet) its analysis log line. A file that cannot be loaded is told at a message that
// waits as well: the program keeps running and has loaded nothing.
TEST_P(CorvaneRun, LoadsTheCommandLineFileAndWaitsForTheUser)
{
    const RunCase& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString mols = tmp.path() + "/mols";
    QDir().mkpath(mols);
    QDir().mkpath(tmp.path() + "/root");
    if (c.file != FileKind::Missing) {
        QFile f(mols + "/ethanol.sxs");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (c.file == FileKind::Good)
            for (const QString& line : StructureLines(Ethanol(), 1, "ethanol")) f.write((line + "\r\n").toLatin1());
        else
            f.write("0,0,abc,\"C\",1\r\n\r\nnot a structure\r\n");
        f.close();
    }

    QProcess corvane;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QELBRIX_ROOT", tmp.path() + "/root");
    env.insert("TEMP", tmp.path() + "/root/c/temp");
    env.insert("QELBRIX_WAIT_SCALE", "0");
    corvane.setProcessEnvironment(env);
    QStringList args{mols + "/ethanol.sxs"};
    if (*c.keyword) args << QString::fromLatin1(c.keyword);
    corvane.start(QStringLiteral(QELBRIX_CORVANE_BIN), args);
    ASSERT_TRUE(corvane.waitForStarted(10000));

    const QString root = tmp.path() + "/root";
    // Loaded: its backup in the data folder. Not loaded: the program got as far as its start-up.
    const QString awaited = c.file == FileKind::Good ? "tempdatabkup.sxs" : "qelbrixrunlog.txt";
    const QString dataFolder = QStringLiteral("/c/qelbrix/data/");
    QString found;
    // Waiting for the user: the file is there, and the program is seen blocked in its event loop
    // twice running with no processor time spent between, so that no passing poll of a program
    // still at work is taken for it.
    long blockedAt = -1;
    const bool waits = harness::WaitWhileRunning(corvane, [&] {
        if (found.isEmpty())
            found = FindFile(root, awaited, c.file == FileKind::Good ? dataFolder : QString());
        if (found.isEmpty())
            return false;
        const long ticks = TicksWhileBlocked(corvane.processId());
        const bool settled = ticks >= 0 && ticks == blockedAt;
        blockedAt = ticks;
        return settled;
    });
    const bool stillRunning = corvane.state() == QProcess::Running;
    // Waiting at the summary (or the message), not idle after it: the picture, exported once the
    // summary is answered, is not there.
    const QString picture = FindFile(mols, "ethanol_sxs.jpg");
    const QString log = FindFile(root, "ethanol-dat.log");
    const QString backup = FindFile(root, "tempdatabkup.sxs", c.file == FileKind::Good ? dataFolder : QString());
    corvane.kill();
    corvane.waitForFinished(5000);

    EXPECT_TRUE(waits);
    EXPECT_TRUE(stillRunning) << corvane.readAllStandardError().toStdString();
    EXPECT_TRUE(picture.isEmpty()) << picture.toStdString();
    ASSERT_FALSE(found.isEmpty());
    if (c.file != FileKind::Good) {
        EXPECT_TRUE(backup.isEmpty()) << backup.toStdString();
        EXPECT_TRUE(log.isEmpty()) << log.toStdString();
        return;
    }
    QFile bf(backup);
    ASSERT_TRUE(bf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bf.readAll().contains("#ethanol"));
    if (c.summaryLogged) {
        ASSERT_FALSE(log.isEmpty());
        QFile lf(log);
        ASSERT_TRUE(lf.open(QIODevice::ReadOnly));
        EXPECT_EQ(lf.readAll().trimmed(), QByteArray("\"This structure is valence incomplete.\""));
    } else {
        EXPECT_TRUE(log.isEmpty()) << log.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Keywords, CorvaneRun,
                         ::testing::Values(RunCase{"plain", FileKind::Good, "", true},
                                           RunCase{"limit", FileKind::Good, "limit", false},
                                           RunCase{"missing", FileKind::Missing, "limit", false},
                                           RunCase{"damaged", FileKind::Damaged, "limit", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
