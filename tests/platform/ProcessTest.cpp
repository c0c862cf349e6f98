#include "harness/QelbrixFixture.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace plat;

namespace {
class Process : public QelbrixFixture {
protected:
    const StartedCommand& Last() { return StartedCommands().back(); }
};

bool IsShell(const QString& program)
{
    const QString base = QFileInfo(program).fileName().toLower();
    for (const char* sh : {"sh", "bash", "dash", "zsh", "cmd", "cmd.exe", "command.com"})
        if (base == QLatin1String(sh)) return true;
    return false;
}
} // namespace

TEST_F(Process, TranslationTableActsInProcessAndNeverStartsAShell)
{
    WriteLines("C:\\src\\check.dat", {"x"});
    WriteLines("C:\\src\\a.tmp", {"a"});
    WriteLines("C:\\src\\deep\\b.tmp", {"b"});
    WriteLines("C:\\src\\keep.sxs", {"k"});
    WriteLines("C:\\notes.txt", {"n"});

    const struct { QString line; QString action; } cases[] = {
        {"xcopy C:\\src\\check.dat C:\\new\\folder\\ /v /y /r", "copy"},
        {"xcopy C:\\src\\keep.sxs C:\\src\\copy.sxs /v /y /r", "copy"},
        {"cmd /c del C:\\src\\*.tmp /s", "delete"},
        {"CMD /c Dir C:\\src\\*.sxs /s /b >> C:\\list.txt", "list"},
        {"notepad.exe C:\\notes.txt", "open"},
        {"Explorer.Exe C:\\src", "open"},
        {"cmd /c ver >> C:\\ver.txt", "none"},
        {"cmd /c schtasks /query >> C:\\tasks.txt", "none"},
        {"C:\\qelbrix\\MakeCorvaneTask.Bat", "none"},
        {"C:\\qelbrix\\coolplayer.exe C:\\qelbrix\\sound.mp3", "none"},
        {"C:\\notes.txt", "none"},  // exists but is no program: nothing to run
        {"C:\\nothing\\here.exe arg", "failed"},
    };
    for (const auto& c : cases) {
        const int id = Shell(c.line, 0);
        EXPECT_EQ(Last().commandLine, c.line);
        EXPECT_EQ(Last().action, c.action) << c.line.toStdString();
        if (c.action == "failed") {
            EXPECT_EQ(id, 0);
        } else {
            EXPECT_GT(id, 0);
            EXPECT_EQ(WaitForProcess(id, 1000), WaitObject0) << c.line.toStdString();
        }
    }
    EXPECT_EQ(StartedCommands().size(), std::size(cases));
    for (const auto& rec : StartedCommands()) EXPECT_FALSE(IsShell(rec.program)) << rec.commandLine.toStdString();

    EXPECT_EQ(ReadLines("C:\\new\\folder\\check.dat"), QStringList({"x"}));
    EXPECT_EQ(ReadLines("C:\\src\\copy.sxs"), QStringList({"k"}));
    EXPECT_FALSE(Exists("C:\\src\\a.tmp"));
    EXPECT_FALSE(Exists("C:\\src\\deep\\b.tmp"));
    EXPECT_TRUE(Exists("C:\\src\\keep.sxs"));
    EXPECT_EQ(ReadLines("C:\\list.txt"), QStringList({"C:\\src\\copy.sxs", "C:\\src\\keep.sxs"}));
    EXPECT_FALSE(Exists("C:\\ver.txt"));
    EXPECT_FALSE(Exists("C:\\tasks.txt"));
    // The opener gets the host path of the document.
    EXPECT_EQ(StartedCommands()[4].arguments, QStringList({Host("C:\\notes.txt")}));
}

TEST_F(Process, QuotedPathsWithBlanksStayOneWord)
{
    EXPECT_EQ(SplitCommandLine("xcopy \"C:\\my files\\a b.sxs\" C:\\t\\ /y"),
              QStringList({"xcopy", "C:\\my files\\a b.sxs", "C:\\t\\", "/y"}));
    WriteLines("C:\\my files\\a b.sxs", {"q"});
    Shell("xcopy \"C:\\my files\\a b.sxs\" C:\\t\\ /y", 0);
    EXPECT_EQ(ReadLines("C:\\t\\a b.sxs"), QStringList({"q"}));
}

TEST_F(Process, CompanionCommandLineStartsTheInstalledProgramWithItsArguments)
{
    // A stand-in companion that ends at once: the host's "true" under the companion's name.
    const QString bin = Root() + "/bin";
    QDir().mkpath(bin);
    ASSERT_TRUE(QFile::copy("/bin/true", bin + "/QelbrixUtils"));
    const QByteArray saved = qgetenv("QELBRIX_BIN_DIR");
    const bool had = qEnvironmentVariableIsSet("QELBRIX_BIN_DIR");
    qputenv("QELBRIX_BIN_DIR", bin.toLocal8Bit());
    MakeFolder("C:\\qelbrix");
    const int id = Shell("C:\\qelbrix\\QelbrixUtils.Exe fileconv C:\\qelbrix\\data\\x.pdb 1", 6);
    EXPECT_GT(id, 0);
    EXPECT_EQ(Last().action, "program");
    EXPECT_EQ(Last().program, bin + "/QelbrixUtils");
    EXPECT_EQ(Last().arguments, QStringList({"fileconv", "C:\\qelbrix\\data\\x.pdb", "1"}));
    EXPECT_EQ(WaitForProcess(id, 20000), WaitObject0);
    EXPECT_FALSE(ProcessRunning(id));
    if (had) qputenv("QELBRIX_BIN_DIR", saved);
    else qunsetenv("QELBRIX_BIN_DIR");
}

TEST_F(Process, AProgramThatOutlivesItsWaitIsLeftRunning)
{
    const int id = Shell("Z:\\bin\\sleep 2", 0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Last().program, "/bin/sleep");
    EXPECT_EQ(WaitForProcess(id, 20), WaitTimeout);
    EXPECT_TRUE(ProcessRunning(id));  // the time-out does not stop it
    EXPECT_EQ(WaitForProcess(id, 30000), WaitObject0);
    EXPECT_EQ(WaitForProcess(987654321, 10), WaitFailed);
}

TEST_F(Process, EndingTheProgramClosesFilesFirst)
{
    const int n = FreeFile();
    Open("C:\\open.txt", OpenMode::Output, n);
    Print(n, {"written before the end"});
    try {
        EndProgram(3);
        FAIL() << "EndProgram returned";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code(), 3);
    }
    EXPECT_FALSE(IsOpen(n));
    EXPECT_EQ(ReadLines("C:\\open.txt"), QStringList({"written before the end"}));
}
