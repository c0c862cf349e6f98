#pragma once
// Starting other programs. The programs build Windows command lines ("xcopy a b /v /y /r",
// "cmd /c del x /s", "...\QelbrixUtils.Exe fileconv ..."); no shell is ever started for them. Each
// command line goes through one translation table:
//   - "...\QelbrixUtils.Exe <args>", "...\corvane.exe <args>": the installed programs, started with
//     an argument list;
//   - "xcopy <src> <dst> [/switches]": an in-process copy (a folder as source gives its files; a
//     target ending in "\" is a folder, created with its chain; "/d" copies only newer files);
//   - "cmd /c del <pattern> [/s]": in-process delete (with "/s" also in the sub-folders, refused
//     from the root of a drive);
//   - "cmd /c dir <pattern> /s /b >> <file>": in-process recursive listing appended to the file;
//   - "notepad.exe <file>", "explorer.exe <folder>", a web address: the desktop opener, or the
//     program QELBRIX_OPENER names (not started on the headless test platform, where a named
//     opener is only looked up); an opener that cannot start is a failed start (0);
//   - "cmd /c ver", "cmd /c schtasks ...", "MakeCorvaneTask.Bat", "tidyqb.bat", the sound player:
//     recorded no-ops;
//   - anything else: started when it names an executable host file, a recorded no-op when it names
//     an existing file that is not executable, a failed start (0) when it names nothing.
// Every command line handed in is recorded, so tests can check what was asked for.
#include <initializer_list>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <vector>

namespace plat {

// Window styles of the started program: 0 hidden (also 7), 1 normal with focus, 2 minimised,
// 3 maximised, 4 normal without focus, 6 minimised; negative: quiet (treated as hidden).
// An opener still running after the moment Shell waits for it counts as started; when it ends
// later with a failure (the desktop's opener found nothing to show it with), `lateFailure` runs
// on the event thread, so the caller can tell the user then.
int Shell(const QString& commandLine, int windowStyle = 1, std::function<void()> lateFailure = {});

// Starts one of the installed programs ("...\corvane.exe", "...\QelbrixUtils.Exe") with an
// argument list, each argument reaching it verbatim (blanks, quotes and shell characters
// included). Recorded like Shell (the command line joined with blanks); 0 when it cannot start.
int ShellArgs(const QString& program, const QStringList& arguments, int windowStyle = 1);
// Ends a program started here (at once, as the task manager would). False for any other id.
bool KillProcess(int processId);

// True for the styles that start a program without a window to see (0, 7, negative).
bool IsHiddenStyle(int windowStyle);
// The environment a started program gets: the style in QELBRIX_WINDOW_STYLE; a hidden start
// runs on Qt's offscreen platform, and a program that was itself started hidden gives a visible
// child the display its own starter had.
QProcessEnvironment ChildEnvironment(const QProcessEnvironment& own, int windowStyle);
// The style this program was started with (QELBRIX_WINDOW_STYLE; 1 when not started by the other
// program).
int StartWindowStyle();
// Before the application object exists: with no display to open (neither DISPLAY nor
// WAYLAND_DISPLAY set) and no platform chosen, the program runs on Qt's offscreen platform, so an
// unattended run needs no display instead of aborting.
void RunHeadlessWithoutDisplay();
// True when the call above found no display and chose the offscreen platform: nobody can see a
// window of this run, let alone answer it.
bool NoDisplay();
// True when the command line's second word (after the program's own name and the file) is one of
// the keywords, compared without regard to case.
bool BatchRun(int argc, const char* const* argv, std::initializer_list<const char*> keywords);
// True when the program shows nothing on a screen: no application object, or Qt's offscreen or
// minimal platform (a hidden start, or no display to open).
bool WithoutScreen();

constexpr int WaitObject0 = 0;
constexpr int WaitTimeout = 258;
constexpr int WaitFailed = -1;
// Wait at most `timeoutMs` for a started program: 0 when it has ended, 258 on time-out (the
// program is not stopped), -1 for an unknown process id. In-process commands have ended at once.
int WaitForProcess(int processId, int timeoutMs);
// True while the program runs.
bool ProcessRunning(int processId);

struct StartedCommand {
    QString commandLine;  // as handed in
    int windowStyle = 1;
    QString action;       // "program", "copy", "delete", "list", "open", "none", "failed"
    QString program;      // host program started ("" for in-process actions)
    QStringList arguments;
    int processId = 0;
};
const std::vector<StartedCommand>& StartedCommands();
void ClearStartedCommands();

// Ends the program at once (after the fatal start-up failures and at the end of shut-down): every
// open file is flushed and closed first. While a script drives the program (tests) it throws
// ProgramEnded instead, so the test sees the end without losing its own process.
class ProgramEnded : public std::exception {
public:
    explicit ProgramEnded(int code) : code_(code) {}
    int code() const noexcept { return code_; }
    const char* what() const noexcept override { return "program ended"; }

private:
    int code_;
};
[[noreturn]] void EndProgram(int exitCode = 0);

// Split a command line into words: blanks separate, double quotes group (and are removed).
QStringList SplitCommandLine(const QString& commandLine);

} // namespace plat
