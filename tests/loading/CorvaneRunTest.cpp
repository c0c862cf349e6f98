// The built modeller run from outside as a user would: a structure file on its command line.
#include "loading/LoadingWorld.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace loadtest;

namespace {

// First file below the folder whose name matches (letter case aside).
QString FindFile(const QString& folder, const QString& nameLower)
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (it.fileName().toLower() == nameLower) return p;
    }
    return {};
}

struct RunCase {
    const char* name;
    const char* keyword;   // batch keyword after the file, or empty
    bool summaryLogged;    // "limit" keeps the analysis summary out of the log
};

class CorvaneRun : public ::testing::TestWithParam<RunCase> {};

// The program loads the file, then waits at the molecular summary for the user's O K: it must
// still be running, with the structure's backup made and (unless quiet) its analysis log line.
TEST_P(CorvaneRun, LoadsTheCommandLineFileAndWaitsForTheUser)
{
    const RunCase& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString mols = tmp.path() + "/mols";
    QDir().mkpath(mols);
    QDir().mkpath(tmp.path() + "/root");
    QFile f(mols + "/ethanol.sxs");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& line : StructureLines(Ethanol(), 1, "ethanol")) f.write((line + "\r\n").toLatin1());
    f.close();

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
    QString backup;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && corvane.state() == QProcess::Running) {
        backup = FindFile(root, "tempdatabkup.sxs");
        if (!backup.isEmpty() && backup.contains("/data/")) break;
        corvane.waitForFinished(200);
    }
    corvane.waitForFinished(1000); // the summary is reached and waits
    const bool stillRunning = corvane.state() == QProcess::Running;
    const QString log = FindFile(root, "ethanol-dat.log");
    corvane.kill();
    corvane.waitForFinished(5000);

    EXPECT_TRUE(stillRunning) << corvane.readAllStandardError().toStdString();
    ASSERT_FALSE(backup.isEmpty());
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
                         ::testing::Values(RunCase{"plain", "", true}, RunCase{"limit", "limit", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
