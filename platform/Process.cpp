#include "platform/Process.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/RtError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <set>
#include <cerrno>
#include <sys/types.h>

#include "platform/Clock.h"
#include "platform/ScriptedAnswers.h"

#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {

std::vector<StartedCommand>& Record()
{
    static std::vector<StartedCommand> r;
    return r;
}

// In-process commands get ids far above any host process id; they have ended at once.
constexpr int kInternalBase = 1 << 30;
int g_nextInternal = kInternalBase;

int InternalId() { return ++g_nextInternal; }

// Host processes started here; waiting on any other id fails as waiting on a foreign id would.
std::set<int>& StartedIds()
{
    static std::set<int> ids;
    return ids;
}

QString BaseName(const QString& word)
{
    QString w = word;
    w.replace(u'/', u'\\');
    QString b = w.mid(w.lastIndexOf(u'\\') + 1).toLower();
    for (const char* ext : {".exe", ".bat", ".com", ".cmd"})
        if (b.endsWith(QLatin1String(ext))) b.chop(4);
    return b;
}

bool IsUrl(const QString& w)
{
    const QString l = w.toLower();
    return l.startsWith(QLatin1String("http://")) || l.startsWith(QLatin1String("https://")) ||
           l.startsWith(QLatin1String("www.")) || l.startsWith(QLatin1String("file://"));
}

bool IsSwitch(const QString& w) { return w.startsWith(u'/') && w.size() <= 3; }

// Copy as the xcopy command line asks: the source may hold wildcards or name a folder (its plain
// files are copied); a target ending in "\" (or an existing folder) receives the files under their
// own names, its folder chain created. With `newerOnly` ("/d") a file is copied only when the
// target is missing or older.
bool CopyFiles(const QString& source, const QString& target, bool newerOnly)
{
    QString fullSource = FullVirtualPath(source);
    if (FolderExists(fullSource)) fullSource += QStringLiteral("\\*");
    const QString folder = fullSource.left(fullSource.lastIndexOf(u'\\'));
    const QStringList names = DirList(fullSource);
    const bool intoFolder = target.endsWith(u'\\') || target.endsWith(u'/') || FolderExists(target);
    if (intoFolder && !MakeFolderChain(target)) return false;
    bool ok = !names.isEmpty();
    for (const QString& n : names) {
        const QString from = folder + u'\\' + n;
        const QString to = intoFolder ? FullVirtualPath(target) + u'\\' + n : target;
        try {
            if (newerOnly && FileExists(to) &&
                QFileInfo(HostPath(to)).lastModified() >= QFileInfo(HostPath(from)).lastModified())
                continue;
            // The "/r" switch overwrites read-only targets.
            if (FileExists(to) && (GetAttr(to) & AttrReadOnly)) SetAttr(to, AttrNormal);
            FileCopy(from, to);
        } catch (const RtError&) {
            ok = false;
        }
    }
    return ok;
}

bool DeleteFiles(const QString& pattern, bool subFolders)
{
    const QString full = FullVirtualPath(pattern);
    const int cut = full.lastIndexOf(u'\\');
    const QString folder = full.left(cut == 2 ? 3 : cut);
    const QString name = full.mid(cut + 1);
    // A recursive delete from the root of a drive would reach every file of it ("Z:" is the
    // host's whole file system); no command of the programs asks for that.
    if (subFolders && cut == 2) return false;
    QStringList targets;
    if (subFolders) {
        targets = DirListRecursive(folder, name);
    } else {
        for (const QString& n : DirList(full)) targets << FullVirtualPath(folder + u'\\' + n);
    }
    bool ok = true;
    for (const QString& t : targets) {
        if (!QFile::remove(HostPath(t))) ok = false;
    }
    return ok;
}

bool ListFiles(const QString& pattern, const QString& listFile, bool append)
{
    const QString full = FullVirtualPath(pattern);
    const int cut = full.lastIndexOf(u'\\');
    const QString folder = full.left(cut == 2 ? 3 : cut);
    QString name = full.mid(cut + 1);
    QStringList found;
    if (FolderExists(full)) found = DirListRecursive(full, QStringLiteral("*"));
    else found = DirListRecursive(folder, name);
    try {
        OpenFile f(listFile, append ? OpenMode::Append : OpenMode::Output);
        for (const QString& p : found) Print(f, {p});
    } catch (const RtError&) {
        return false;
    }
    return true;
}

int StartProgram(StartedCommand& rec, const QString& host, const QStringList& args, int style)
{
    QProcess p;
    p.setProgram(host);
    p.setArguments(args);
    p.setProcessEnvironment(ChildEnvironment(QProcessEnvironment::systemEnvironment(), style));
    p.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    rec.program = host;
    rec.arguments = args;
    if (!p.startDetached(&pid) || pid <= 0) {
        rec.action = QStringLiteral("failed");
        return 0;
    }
    rec.action = QStringLiteral("program");
    StartedIds().insert(static_cast<int>(pid));
    return static_cast<int>(pid);
}

// The opener hands the target to its viewer and ends; one that ends at once with a failure (no
// viewer for the type, a target it cannot show) failed to open it, which the caller can tell the
// user. One still running after a moment is taken as showing it and is left to run; when it ends
// with a failure after all, `lateFailure` runs.
bool RunOpener(const QString& program, const QString& what, std::function<void()> lateFailure)
{
    auto* p = new QProcess;
    p->setProgram(program);
    p->setArguments({what});
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start();
    if (!p->waitForStarted(5000)) {
        delete p;
        return false;
    }
    EventWait wait(1500);
    while (p->state() != QProcess::NotRunning && wait.next()) {
    }
    if (p->state() == QProcess::NotRunning) {
        const bool ok = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
        delete p;
        return ok;
    }
    QObject::connect(p, &QProcess::finished, p,
                     [p, late = std::move(lateFailure)](int exitCode, QProcess::ExitStatus status) {
                         // The report may wait for the user: it runs on its own copy.
                         const std::function<void()> tell = late;
                         p->deleteLater();
                         if ((status != QProcess::NormalExit || exitCode != 0) && tell) tell();
                     });
    return true;
}

int Open(StartedCommand& rec, const QString& target, const std::function<void()>& lateFailure)
{
    rec.action = QStringLiteral("open");
    const QString what = IsUrl(target) ? target : HostPath(target);
    // QELBRIX_OPENER names another opener than the desktop's own.
    const QString named = qEnvironmentVariable("QELBRIX_OPENER");
    rec.program = named.isEmpty() ? QStringLiteral("xdg-open") : named;
    rec.arguments = {what};
    // The headless platform has no desktop to open anything on; a named opener is still looked
    // up there, so one that is missing fails as it would on a desktop.
    bool started = true;
    if (!WithoutScreen() || !named.isEmpty()) started = RunOpener(rec.program, what, lateFailure);
    if (!started) {
        rec.action = QStringLiteral("failed");
        return 0;
    }
    return InternalId();
}

int NoOp(StartedCommand& rec)
{
    rec.action = QStringLiteral("none");
    return InternalId();
}

int Internal(StartedCommand& rec, const QString& action, bool ok)
{
    rec.action = ok ? action : action + QStringLiteral(" failed");
    return InternalId();
}

int Translate(StartedCommand& rec, const QStringList& words, int style, const std::function<void()>& lateFailure)
{
    if (words.isEmpty()) {
        rec.action = QStringLiteral("failed");
        return 0;
    }
    const QString base = BaseName(words[0]);
    const QStringList rest = words.mid(1);
    if (IsUrl(words[0])) return Open(rec, words[0], lateFailure);
    if (base == QLatin1String("qelbrixutils") || base == QLatin1String("corvane")) {
        const QString host = HostPath(words[0].endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)
                                          ? words[0]
                                          : words[0] + QStringLiteral(".exe"));
        if (!QFileInfo(host).isExecutable()) {
            rec.action = QStringLiteral("failed");
            return 0;
        }
        return StartProgram(rec, host, rest, style);
    }
    if (base == QLatin1String("xcopy")) {
        QStringList paths;
        bool newerOnly = false;
        for (const QString& w : rest) {
            if (!IsSwitch(w)) paths << w;
            else if (w.compare(QLatin1String("/d"), Qt::CaseInsensitive) == 0) newerOnly = true;
        }
        if (paths.size() < 2) return Internal(rec, QStringLiteral("copy"), false);
        return Internal(rec, QStringLiteral("copy"), CopyFiles(paths[0], paths[1], newerOnly));
    }
    if (base == QLatin1String("cmd") || base == QLatin1String("command")) {
        QStringList sub = rest;
        while (!sub.isEmpty() && IsSwitch(sub[0])) sub.removeFirst();  // "/c", "/k"
        if (sub.isEmpty()) return NoOp(rec);
        const QString verb = sub[0].toLower();
        QStringList paths;
        QString redirect;
        bool append = false;
        bool recursive = false;
        for (int i = 1; i < sub.size(); ++i) {
            const QString& w = sub[i];
            if (w.startsWith(u'>')) {
                append = w.startsWith(QLatin1String(">>"));
                const QString attached = w.mid(append ? 2 : 1);
                if (!attached.isEmpty()) redirect = attached;
                else if (i + 1 < sub.size()) redirect = sub[++i];
            } else if (w.compare(QLatin1String("/s"), Qt::CaseInsensitive) == 0) {
                recursive = true;
            } else if (!IsSwitch(w)) {
                paths << w;
            }
        }
        if (verb == QLatin1String("del") || verb == QLatin1String("erase")) {
            bool ok = !paths.isEmpty();
            for (const QString& p : paths) ok = DeleteFiles(p, recursive) && ok;
            return Internal(rec, QStringLiteral("delete"), ok);
        }
        if (verb == QLatin1String("dir") && !redirect.isEmpty() && !paths.isEmpty())
            return Internal(rec, QStringLiteral("list"), ListFiles(paths[0], redirect, append));
        if (verb == QLatin1String("start") && !paths.isEmpty()) return Open(rec, paths.last(), lateFailure);
        return NoOp(rec);  // "ver", "schtasks" and the like have no counterpart here
    }
    // The word processor ("Write") opens a text as the viewer does.
    if (base == QLatin1String("notepad") || base == QLatin1String("write") || base == QLatin1String("explorer") ||
        base == QLatin1String("start"))
        return rest.isEmpty() ? NoOp(rec) : Open(rec, rest.join(u' '), lateFailure);
    // The tidy-up batch file's cleaning lies outside this system: its command line is recorded only.
    if (base == QLatin1String("makecorvanetask") || base == QLatin1String("coolplayer") ||
        base == QLatin1String("tidyqb"))
        return NoOp(rec);
    const QString host = HostPath(words[0]);
    const QFileInfo fi(host);
    if (fi.isFile() && fi.isExecutable()) return StartProgram(rec, host, rest, style);
    if (!rest.isEmpty() && IsUrl(rest.last())) return Open(rec, rest.last(), lateFailure);
    if (fi.isFile()) return NoOp(rec);
    rec.action = QStringLiteral("failed");
    return 0;
}

bool HostProcessAlive(int pid)
{
    if (pid <= 0) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
    // A process that has ended but was not yet reaped (no reaper in a container) counts as ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray s = stat.readAll();
        const qsizetype close = s.lastIndexOf(')');
        if (close >= 0 && close + 2 < s.size() && (s[close + 2] == 'Z' || s[close + 2] == 'X')) return false;
    }
    return true;
}

} // namespace

bool IsHiddenStyle(int windowStyle) { return windowStyle == 0 || windowStyle == 7 || windowStyle < 0; }

QProcessEnvironment ChildEnvironment(const QProcessEnvironment& own, int windowStyle)
{
    const QString platform = QStringLiteral("QT_QPA_PLATFORM");
    // Set beside the offscreen platform of a hidden start: the platform that was there before
    // ("" when none was), so a visible grandchild appears on the user's display again.
    const QString display = QStringLiteral("QELBRIX_DISPLAY_QPA");
    QProcessEnvironment env = own;
    if (IsHiddenStyle(windowStyle)) {
        if (!env.contains(display)) env.insert(display, env.value(platform));
        env.insert(platform, QStringLiteral("offscreen"));
    } else if (env.contains(display)) {
        const QString before = env.value(display);
        env.remove(display);
        if (before.isEmpty()) env.remove(platform);
        else env.insert(platform, before);
    }
    env.insert(QStringLiteral("QELBRIX_WINDOW_STYLE"), QString::number(windowStyle));
    return env;
}

int StartWindowStyle()
{
    bool ok = false;
    const int style = qEnvironmentVariableIntValue("QELBRIX_WINDOW_STYLE", &ok);
    return ok ? style : 1;
}

namespace {
bool& ChoseNoDisplay()
{
    static bool chose = false;
    return chose;
}
} // namespace

void RunHeadlessWithoutDisplay()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ChoseNoDisplay() = true;
}

bool NoDisplay() { return ChoseNoDisplay(); }

bool BatchRun(int argc, const char* const* argv, std::initializer_list<const char*> keywords)
{
    // The keyword follows the file: the second word of the command line.
    if (argc < 3 || !argv[2]) return false;
    const QString word = QString::fromLocal8Bit(argv[2]).trimmed().toLower();
    for (const char* k : keywords)
        if (word == QLatin1String(k)) return true;
    return false;
}

QStringList SplitCommandLine(const QString& commandLine)
{
    QStringList words;
    QString cur;
    bool inQuote = false;
    bool any = false;
    for (const QChar c : commandLine) {
        if (c == u'"') {
            inQuote = !inQuote;
            any = true;
        } else if ((c == u' ' || c == u'\t') && !inQuote) {
            if (any) words << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) words << cur;
    return words;
}

int Shell(const QString& commandLine, int windowStyle, std::function<void()> lateFailure)
{
    StartedCommand rec;
    rec.commandLine = commandLine;
    rec.windowStyle = windowStyle;
    const int id = Translate(rec, SplitCommandLine(commandLine), windowStyle, lateFailure);
    rec.processId = id;
    Record().push_back(rec);
    return id;
}

int ShellArgs(const QString& program, const QStringList& arguments, int windowStyle)
{
    StartedCommand rec;
    rec.commandLine = (QStringList{program} + arguments).join(u' ');
    rec.windowStyle = windowStyle;
    const QString host =
        HostPath(program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? program : program + QStringLiteral(".exe"));
    int id = 0;
    if (QFileInfo(host).isFile() && QFileInfo(host).isExecutable()) id = StartProgram(rec, host, arguments, windowStyle);
    else rec.action = QStringLiteral("failed");
    rec.processId = id;
    Record().push_back(rec);
    return id;
}

bool KillProcess(int processId)
{
    if (processId <= 0 || processId > kInternalBase || !StartedIds().count(processId)) return false;
    return ::kill(static_cast<pid_t>(processId), SIGKILL) == 0;
}

bool ProcessRunning(int processId)
{
    if (processId > kInternalBase || !StartedIds().count(processId)) return false;
    return HostProcessAlive(processId);
}

int WaitForProcess(int processId, int timeoutMs)
{
    if (processId > kInternalBase) return processId <= g_nextInternal ? WaitObject0 : WaitFailed;
    if (processId <= 0 || !StartedIds().count(processId)) return WaitFailed;
    if (!HostProcessAlive(processId)) return WaitObject0;
    const std::uint32_t start = timeGetTime();
    for (;;) {
        if (!HostProcessAlive(processId)) return WaitObject0;
        const std::uint32_t gone = timeGetTime() - start;
        if (timeoutMs >= 0 && gone >= static_cast<std::uint32_t>(timeoutMs)) return WaitTimeout;
        // Blocks like the platform's wait on a process handle; a short sleep, never a spin.
        QThread::msleep(5);
    }
}

void EndProgram(int exitCode)
{
    CloseAll();
    if (ScriptActive()) throw ProgramEnded(exitCode);
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

const std::vector<StartedCommand>& StartedCommands() { return Record(); }
void ClearStartedCommands() { Record().clear(); }

bool WithoutScreen()
{
    return !QGuiApplication::instance() || QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QGuiApplication::platformName() == QLatin1String("minimal");
}

} // namespace plat
