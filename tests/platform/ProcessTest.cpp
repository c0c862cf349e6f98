/*
 * Checks how command lines written for Windows are carried out on the host. Shell performs copies,
 * deletes and listings itself, hands documents to an opener, starts companion programs or does
 * nothing, and records each command in StartedCommands. The tests read that record for the action
 * chosen, then look at the files or wait on the returned id for the effect. Further tests cover
 * the end of the program and the window style, which passes to a started program through its
 * environment. Variables changed in the test's own environment are put back, since they belong to
 * the whole process.
 */
#include "harness/QelbrixFixture.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/UiEvents.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

using namespace plat;

namespace {
class Process : public QelbrixFixture {
protected:
    // Call it only after a Shell, as back() of an empty list is undefined.
    const StartedCommand& Last() { return StartedCommands().back(); }
};

// Compares the whole file name in lower case and without its folder, so "/bin/SH" counts as a
// shell but "shfoo" does not.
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

    // The rows run in order and share files: the second makes copy.sxs, which the listing in the
    // fourth must then contain. StartedCommands()[4] below is the notepad row, counted from 0, so
    // a row added above it moves that index.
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
        // Only a program that cannot be found gives id 0. A command that is deliberately not run
        // still gets a usable id, so a caller that waits on it goes on as if it had ended.
        if (c.action == "failed") {
            EXPECT_EQ(id, 0);
        } else {
            EXPECT_GT(id, 0);
            EXPECT_EQ(WaitForProcess(id, 1000), WaitObject0) << c.line.toStdString();
        }
    }
    // Every line leaves one record, including those that ran nothing.
    EXPECT_EQ(StartedCommands().size(), std::size(cases));
    for (const auto& rec : StartedCommands()) EXPECT_FALSE(IsShell(rec.program)) << rec.commandLine.toStdString();

    EXPECT_EQ(ReadLines("C:\\new\\folder\\check.dat"), QStringList({"x"}));
    EXPECT_EQ(ReadLines("C:\\src\\copy.sxs"), QStringList({"k"}));
    EXPECT_FALSE(Exists("C:\\src\\a.tmp"));
    // The "/s" switch took the delete into the folder below as well.
    EXPECT_FALSE(Exists("C:\\src\\deep\\b.tmp"));
    EXPECT_TRUE(Exists("C:\\src\\keep.sxs"));
    // The redirected listing holds full paths in sorted order.
    EXPECT_EQ(ReadLines("C:\\list.txt"), QStringList({"C:\\src\\copy.sxs", "C:\\src\\keep.sxs"}));
    // A command that is not run must not create the file its output was meant for.
    EXPECT_FALSE(Exists("C:\\ver.txt"));
    EXPECT_FALSE(Exists("C:\\tasks.txt"));
    // The opener gets the host path of the document.
    EXPECT_EQ(StartedCommands()[4].arguments, QStringList({Host("C:\\notes.txt")}));
}

TEST_F(Process, QuotedPathsWithBlanksStayOneWord)
{
    // The quotes group the words and are then removed, so the copy below receives a plain path.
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
    // Has to be set before Shell, which looks for the companion in this folder.
    qputenv("QELBRIX_BIN_DIR", bin.toLocal8Bit());
    MakeFolder("C:\\qelbrix");
    const int id = Shell("C:\\qelbrix\\QelbrixUtils.Exe fileconv C:\\qelbrix\\data\\x.pdb 1", 6);
    EXPECT_GT(id, 0);
    EXPECT_EQ(Last().action, "program");
    // The companion is started under its host name, without the ".Exe" of the command line.
    EXPECT_EQ(Last().program, bin + "/QelbrixUtils");
    // Arguments reach a companion as virtual paths, unchanged, whereas the document opener is
    // given a host path.
    EXPECT_EQ(Last().arguments, QStringList({"fileconv", "C:\\qelbrix\\data\\x.pdb", "1"}));
    // The figure is an upper limit: the wait returns as soon as the program ends.
    EXPECT_EQ(WaitForProcess(id, 20000), WaitObject0);
    EXPECT_FALSE(ProcessRunning(id));
    if (had) qputenv("QELBRIX_BIN_DIR", saved);
    else qunsetenv("QELBRIX_BIN_DIR");
}

// The program waits for a file that the test writes after the time-out (the test's stand-in
// companion, playing a one-line script), so nothing sleeps longer than the wait under test.
TEST_F(Process, AProgramThatOutlivesItsWaitIsLeftRunning)
{
    // Only the path is worked out here. The file must not exist yet, as its appearance is what
    // lets the companion end.
    const QString release = Host("C:\\release");
    const QString script = Host("C:\\outlive.txt");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("await\t" + release + "\n").toLocal8Bit());
    f.close();
    const QByteArray saved = qgetenv("QELBRIX_FAKE_COMPANION_SCRIPT");
    // The companion gets its environment when it starts, so the script has to be named before
    // Shell. The old value can be put back right afterwards, because a running child keeps its own
    // copy.
    qputenv("QELBRIX_FAKE_COMPANION_SCRIPT", script.toLocal8Bit());
    const QString program = QStringLiteral(QELBRIX_FAKE_COMPANION_BIN);
    // Writes the host path as a virtual one: "/a/b" becomes "Z:\a\b". The replace works on a copy,
    // so program keeps its host form for the comparison below.
    const int id = Shell("Z:" + QString(program).replace('/', '\\'), 0);
    if (saved.isEmpty()) qunsetenv("QELBRIX_FAKE_COMPANION_SCRIPT");
    else qputenv("QELBRIX_FAKE_COMPANION_SCRIPT", saved);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Last().program, program);
    EXPECT_EQ(WaitForProcess(id, 20), WaitTimeout);
    EXPECT_TRUE(ProcessRunning(id));  // the time-out does not stop it
    WriteLines("C:\\release", {"go"});
    EXPECT_EQ(WaitForProcess(id, 30000), WaitObject0);
    EXPECT_FALSE(ProcessRunning(id));
    // An id that was never given out fails at once and is not waited for.
    EXPECT_EQ(WaitForProcess(987654321, 10), WaitFailed);
}

TEST_F(Process, EndingTheProgramClosesFilesFirst)
{
    // The file is left open on purpose, so that only EndProgram can close it.
    const int n = FreeFile();
    Open("C:\\open.txt", OpenMode::Output, n);
    Print(n, {"written before the end"});
    // EndProgram leaves by throwing ProgramEnded with the exit code, which lets the test go on and
    // look at the file afterwards.
    try {
        EndProgram(3);
        FAIL() << "EndProgram returned";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code(), 3);
    }
    EXPECT_FALSE(IsOpen(n));
    EXPECT_EQ(ReadLines("C:\\open.txt"), QStringList({"written before the end"}));
}

TEST_F(Process, XcopyTakesAFolderSourceAndCopiesOnlyNewerFilesWithSwitchD)
{
    WriteLines("C:\\batch\\a.sxs", {"minimised a"});
    WriteLines("C:\\batch\\b.sxs", {"minimised b"});
    WriteLines("C:\\src\\a.sxs", {"original a"});
    WriteLines("C:\\src\\b.sxs", {"edited b"});
    // One moment serves for all four files, so the gaps between their times are exact.
    const QDateTime now = QDateTime::currentDateTime();
    // Call it after the files are written, since writing renews the time. ReadWrite opens the file
    // without emptying it. A failed ASSERT in here leaves only the lambda: the failure is
    // recorded, but the test runs on.
    const auto age = [&](const char* path, int seconds) {
        QFile f(Host(path));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(now.addSecs(seconds), QFileDevice::FileModificationTime));
    };
    age("C:\\src\\a.sxs", -600);   // older than its minimised copy: replaced
    age("C:\\batch\\a.sxs", -60);
    age("C:\\batch\\b.sxs", -600);  // older than the source's edited file: kept out
    age("C:\\src\\b.sxs", -60);
    // For a.sxs the batch copy is 60 seconds old against 600 for the one in src, so it is newer
    // and gets copied. For b.sxs the ages are the other way round, and the edited file stays.
    Shell("xcopy C:\\batch\\*.sxs C:\\src /y /d /r /v", 0);
    EXPECT_EQ(Last().action, "copy");
    EXPECT_EQ(ReadLines("C:\\src\\a.sxs"), QStringList({"minimised a"}));
    EXPECT_EQ(ReadLines("C:\\src\\b.sxs"), QStringList({"edited b"}));
    // Without "/d" everything is copied; a folder as source gives its files.
    Shell("xcopy C:\\batch C:\\all\\ /y", 0);
    EXPECT_EQ(Last().action, "copy");
    EXPECT_EQ(DirList("C:\\all\\*.*"), QStringList({"a.sxs", "b.sxs"}));
}

TEST_F(Process, ARecursiveDeleteFromADriveRootIsRefused)
{
    WriteLines("C:\\keep\\x.tmp", {"x"});
    // The root is written in three ways: with C:, with no drive, so that the current one counts,
    // and with Z:, which is the whole host file system.
    for (const char* line : {"cmd /c del C:\\*.tmp /s", "cmd /c del \\*.* /s", "cmd /c del Z:\\*.tmp /s"}) {
        // The refusal shows only in the recorded action. The id is still above 0, unlike that of a
        // program not found.
        EXPECT_GT(Shell(line, 0), 0);
        EXPECT_EQ(Last().action, "delete failed") << line;
    }
    EXPECT_TRUE(Exists("C:\\keep\\x.tmp"));
    // The same command one folder further down is carried out, so it is the root that is refused
    // and not the "/s".
    Shell("cmd /c del C:\\keep\\*.tmp /s", 0);
    EXPECT_EQ(Last().action, "delete");
    EXPECT_FALSE(Exists("C:\\keep\\x.tmp"));
}

TEST_F(Process, StartedProgramsGetTheirWindowStyleAndAHiddenOneRunsOffscreen)
{
    QProcessEnvironment desktop;
    desktop.insert("QT_QPA_PLATFORM", "wayland");
    QProcessEnvironment plain;  // no platform named: Qt's own choice
    const struct { const char* what; QProcessEnvironment own; int style; QString platform; bool platformSet; } cases[] = {
        {"normal", desktop, 1, "wayland", true},
        {"hidden", desktop, 0, "offscreen", true},
        {"hidden as 7", desktop, 7, "offscreen", true},
        {"quiet", plain, -1, "offscreen", true},
        {"minimised", plain, 6, "", false},
    };
    for (const auto& c : cases) {
        const QProcessEnvironment env = ChildEnvironment(c.own, c.style);
        EXPECT_EQ(env.value("QELBRIX_WINDOW_STYLE"), QString::number(c.style)) << c.what;
        // Asked separately because value() gives an empty text both for a variable that is missing
        // and for one that is empty.
        EXPECT_EQ(env.contains("QT_QPA_PLATFORM"), c.platformSet) << c.what;
        EXPECT_EQ(env.value("QT_QPA_PLATFORM"), c.platform) << c.what;
    }
    // A hidden program that starts a visible one gives it the display its own starter had.
    for (const QProcessEnvironment& start : {desktop, plain}) {
        // Starting from wayland, the hidden child gets offscreen and its visible child wayland
        // again. Starting from no platform, the variable has to be removed again, not left empty
        // or at offscreen.
        const QProcessEnvironment hiddenChild = ChildEnvironment(start, 0);
        const QProcessEnvironment visibleGrandchild = ChildEnvironment(hiddenChild, 1);
        EXPECT_EQ(visibleGrandchild.contains("QT_QPA_PLATFORM"), start.contains("QT_QPA_PLATFORM"));
        EXPECT_EQ(visibleGrandchild.value("QT_QPA_PLATFORM"), start.value("QT_QPA_PLATFORM"));
        // ... and a hidden grandchild stays hidden, remembering the same display.
        const QProcessEnvironment hiddenGrandchild = ChildEnvironment(hiddenChild, 0);
        EXPECT_EQ(hiddenGrandchild.value("QT_QPA_PLATFORM"), "offscreen");
        // After two hidden generations the display remembered must still be the first one, not the
        // offscreen that the second was started with.
        EXPECT_EQ(ChildEnvironment(hiddenGrandchild, 4).value("QT_QPA_PLATFORM"), start.value("QT_QPA_PLATFORM"));
    }
}

TEST_F(Process, TheMainWindowTakesItsStartersStyleOnlyTheFirstTime)
{
    // The offscreen platform activates every window it shows, so "without focus" is seen as the
    // request the window carries to the platform.
    const struct { int style; Qt::WindowStates state; bool noFocus; } cases[] = {
        {1, Qt::WindowNoState, false}, {2, Qt::WindowMinimized, false}, {3, Qt::WindowMaximized, false},
        {4, Qt::WindowNoState, true},  {6, Qt::WindowMinimized, false}, {0, Qt::WindowNoState, false},
    };
    for (const auto& c : cases) {
        QWidget w;
        ShowInStyle(w, c.style);
        // Style 0 shows the window too. A hidden program stays out of sight through its offscreen
        // platform, not through a hidden widget.
        EXPECT_TRUE(w.isVisible()) << c.style;
        EXPECT_EQ(w.windowState(), c.state) << c.style;
        EXPECT_EQ(w.testAttribute(Qt::WA_ShowWithoutActivating), c.noFocus) << c.style;
    }

    const bool had = qEnvironmentVariableIsSet("QELBRIX_WINDOW_STYLE");
    const QByteArray saved = qgetenv("QELBRIX_WINDOW_STYLE");
    // Without the variable the style is 1, the normal window.
    EXPECT_EQ(StartWindowStyle(), had ? saved.toInt() : 1);
    qputenv("QELBRIX_WINDOW_STYLE", "6");
    EXPECT_EQ(StartWindowStyle(), 6);
    // Whether the main window was already shown is remembered for the whole process, so it is
    // cleared here for a true first time and again at the end for later tests.
    ResetMainWindowShown();
    QWidget main;
    ShowMainWindow(main);
    EXPECT_EQ(main.windowState(), Qt::WindowMinimized);
    main.hide();
    main.setWindowState(Qt::WindowNoState);
    // The variable still says 6, so the window can stay normal only because the first showing is
    // remembered.
    ShowMainWindow(main);  // shown again after a restart of the work: as it is
    EXPECT_EQ(main.windowState(), Qt::WindowNoState);
    ResetMainWindowShown();
    if (had) qputenv("QELBRIX_WINDOW_STYLE", saved);
    else qunsetenv("QELBRIX_WINDOW_STYLE");
}
