/*
 * Fetches files from the maker's web site through the companion program and works out whether
 * another version is offered there. ChkWebUpdate is the entry: it clears old scratch files and
 * records the program's own version before it looks at the mode. Its downloads go through Fetch,
 * which has DownloadFile run the companion, checks the scratch file and only then replaces the
 * target. Outcomes are left in shared globals such as WebAccess, WebOk and UpdAvail, and in the
 * web log. UpdateVersion and HelpMenu are the dialogues; they build their browser addresses from
 * the same WebBase.
 */
#include "environment/WebUpdate.h"
#include "environment/AboutBox.h"
#include "environment/WebDesktopState.h"
#include "environment/UserGuide.h"

#include "dialogue/Ask.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/Prompt.h"
#include "model/AtomData.h"
#include "model/FileTools.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/StartupState.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <QHostAddress>
#include <QUrl>

#include <cstdio>

namespace qb {

namespace {


// Despite its extension this file is read here as text, a version string, and is compared with the
// copy in the backup folder.
constexpr QLatin1String kProbe("Corvaneupd.Exe");
constexpr QLatin1String kAtomData("Qlbdata.dat");

// The site's pages below the base address.
constexpr QLatin1String kFaqPage("faq.html");
constexpr QLatin1String kGuidePage("guide.html");
constexpr QLatin1String kLatestPage("download.html");

void Log(const QString& line)
{
    WebLog() << line;
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

// Says that contact is allowed and an address is set, not that the host answers.
bool Online() { return WebAccess != 0 && !WebBase.isEmpty(); }

// Gives 0 when no hook is installed. Fetch takes 0 as "no process to look at" and then reports
// that nothing arrived.
int Shell(const QString& cmdLine, int style)
{
    return HooksSt().ShellAndWait ? HooksSt().ShellAndWait(cmdLine, style) : 0;
}

// An empty file counts as absent, so a download that created its file but wrote nothing is a
// failure.
bool Present(const QString& path) { return plat::FileExists(path) && plat::FileLen(path) > 0; }

// Trimming drops the line end that RecordOwnVersion appends, so the stored text compares equal to
// the bare version. A file that cannot be read gives the same empty string as an empty one.
QString ReadText(const QString& path)
{
    try {
        return QString::fromLatin1(plat::ReadAllBytes(path)).trimmed();
    } catch (const plat::RtError&) {
        return {};
    }
}

void Delete(const QString& path)
{
    try {
        if (plat::FileExists(path)) plat::Kill(path);
    } catch (const plat::RtError&) {
        // A file that cannot be removed stays; the next start tries again.
    }
}

// The backup probe holds this program's own version, so that the probe is compared with it.
void RecordOwnVersion()
{
    const QString backup = ProgRoot() + QStringLiteral("\\backup\\") + kProbe;
    if (ReadText(backup) == ProgramVersion()) return;
    try {
        plat::MakeFolderChain(ProgRoot() + QStringLiteral("\\backup"));
        plat::WriteAllBytes(backup, ProgramVersion().toLatin1() + "\r\n");
    } catch (const plat::RtError&) {
        Log(QStringLiteral("The version record ") + backup + QStringLiteral(" cannot be written."));
    }
}

// Downloads one file and moves what arrived onto the target when `accept` passes it. A scratch
// file that fails the check is deleted; the target stays as it was.
bool Fetch(const QString& name, const QString& target, const std::function<bool(const QString&)>& accept = {})
{
    // Copies, because DownloadFile turns both arguments into the full address and the full path.
    QString address = name, local = target;
    int pid = 0;
    DownloadFile(address, local, pid);
    const QString scratch = DownloadScratch(local);
    if (pid != 0 && plat::ProcessRunning(pid)) {
        // The companion outlived the wait: whatever it writes later is never used.
        WebDesktopSt().lateDownloads << scratch;
        Log(QStringLiteral("The download of ") + address + QStringLiteral(" did not finish in time."));
        return false;
    }
    if (!Present(scratch)) {
        Delete(scratch);
        Log(QStringLiteral("Nothing arrived from ") + address + QStringLiteral("."));
        return false;
    }
    if (accept && !accept(scratch)) {
        Delete(scratch);
        Log(QStringLiteral("What arrived from ") + address + QStringLiteral(" was not usable; the old file stays."));
        return false;
    }
    // Reached only by a file that has arrived and passed its check. An error in either step counts
    // as a failed download, and the scratch file is dropped.
    try {
        if (plat::FileExists(local)) plat::Kill(local);
        plat::Name(scratch, local);
    } catch (const plat::RtError&) {
        Delete(scratch);
        return false;
    }
    return true;
}

// The daily check: the probe compared with this version, and a newer version's atom data.
void DailyCheck()
{
    // Runs once per date. The date is stored at the end whether or not anything arrived, so a
    // failed download is not tried again until the date changes.
    if (plat::DateText() == LastChkDate) return;
    const QString probe = ProgRoot() + QStringLiteral("\\") + kProbe;
    // A probe that mode "W" has already fetched is used again instead of being downloaded twice.
    bool arrived = WebOk == Yea && Present(probe);
    if (!arrived) arrived = Fetch(kProbe, kProbe);
    const QString backup = ProgRoot() + QStringLiteral("\\backup\\") + kProbe;
    // No probe means no update, and a probe with no backup to compare counts as one. Otherwise the
    // texts are compared for difference, not for order: "5.2" against "5.1" gives 1, "5.1" against
    // "5.1" gives 0.
    if (!arrived) UpdAvail = 0;
    else if (!Present(backup)) UpdAvail = 1;
    else UpdAvail = ReadText(probe) != ReadText(backup) ? 1 : 0;
    if (UpdAvail == 1) {
        RefreshDataFile = 1;
        Log(QStringLiteral("A newer version of Corvane is available: ") + ReadText(probe));
    } else {
        // With the probe gone and WebOk reset, the next check has to download a fresh one. When an
        // update is found, the probe stays in the folder.
        Delete(probe);
        WebOk = Nay;
        RefreshDataFile = 0;
    }
    if (RefreshDataFile == 1) {
        const QString data = ProgRoot() + QStringLiteral("\\") + kAtomData;
        const QString old = ProgRoot() + QStringLiteral("\\Qlbdata.old");
        // What arrived must read as atom data; the tables are read again from the file in use
        // when it does not.
        const auto readable = [&](const QString& scratch) {
            // An empty string means the file was read without a problem; that answer decides in
            // Fetch whether the scratch file replaces the data file.
            const QString problem = ReadAtomDataFile(scratch);
            if (!problem.isEmpty()) {
                ReadAtomDataFile(data);
                Log(QStringLiteral("The downloaded atom data cannot be read: ") + problem);
            }
            return problem.isEmpty();
        };
        // Copied before Fetch, which may replace the data file in use.
        if (plat::FileExists(data)) XCopyFile(data, old);
        if (Fetch(kAtomData, kAtomData, readable)) LoadAtomData();
    }
    LastChkDate = plat::DateText();
}

} // namespace

QStringList& WebLog() { return WebDesktopSt().webLog; }

bool AcceptableWebBase(const QString& address)
{
    // Strict mode refuses a malformed address instead of repairing it. A value without a scheme
    // parses as a relative path, has no host and fails the next test.
    const QUrl url(plat::Trim(address), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost")) return true;
    // Only a literal IP address is recognised; a host name is not looked up, gives a null address
    // and is refused.
    const QHostAddress ip(host);
    return !ip.isNull() && ip.isLoopback();
}

void SetWebBase(const QString& address)
{
    QString a = plat::Trim(address);
    // A refused value also clears the address set before. An empty value does so without a log
    // line, so "~webbase" alone ends web contact.
    if (!AcceptableWebBase(a)) {
        if (!a.isEmpty()) Log(QStringLiteral("The web address ") + a + QStringLiteral(" is not an https address; none is set."));
        WebBase.clear();
        return;
    }
    // File and page names are appended directly to the base, so it has to end in a slash.
    if (!a.endsWith(QLatin1Char('/'))) a += QLatin1Char('/');
    WebBase = a;
}

bool WebBaseSetting(const QString& line)
{
    QString t = plat::Trim(line);
    if (!t.startsWith(QLatin1Char('~'))) return false;
    t = plat::Trim(t.mid(1));
    const int blank = t.indexOf(QLatin1Char(' '));
    const QString key = plat::LCase(blank < 0 ? t : t.left(blank));
    if (key != QLatin1String("webbase")) return false;
    SetWebBase(blank < 0 ? QString() : t.mid(blank + 1));
    // True means the line was recognised, even when SetWebBase refused the address. "~ WebBase x"
    // is accepted too: the blank after "~" is trimmed and the key is compared in lower case.
    return true;
}

QString BrowserFromRegistryCommand(const QString& command)
{
    const QString lower = plat::LCase(command);
    const int exe = lower.indexOf(QLatin1String(".exe"));
    if (exe < 0) return {};
    // ".exe" has four characters; the fifth takes in the closing quote of a quoted path, or the
    // blank after a bare one. For "c:\b\web.exe" in quotes, ".exe" is found at 9, so 14 characters
    // are kept, and removing the quotes leaves the path. The result is in lower case.
    QString browser = lower.left(exe + 5);
    browser.remove(QLatin1Char('"'));
    return plat::Trim(browser) + QLatin1Char(' ');
}

void DefaultBrowser()
{
    AltBrowserExe.clear();
    // The desktop opener starts the user's own browser for a web address.
    BrowserExe = QStringLiteral("xdg-open ");
}

QString DownloadScratch(const QString& target) { return target + QStringLiteral(".part"); }

void DeleteLateDownloads()
{
    QStringList& late = WebDesktopSt().lateDownloads;
    for (const QString& s : late) Delete(s);
    late.clear();
    if (ProgDrive.isEmpty()) return;
    // The list knows only this run's late downloads; the sweep also takes scratch files left by
    // earlier runs.
    for (const QString& name : plat::DirList(ProgRoot() + QStringLiteral("\\*.part"))) Delete(ProgRoot() + QStringLiteral("\\") + name);
}

void DownloadFile(QString& name, QString& target, int& processId)
{
    name = WebBase + name;
    target = ProgRoot() + QStringLiteral("\\") + target;
    const QString scratch = DownloadScratch(target);
    // Removed first, so that a scratch file found afterwards comes from this download and not from
    // an earlier attempt.
    Delete(scratch);
    processId = Shell(ProgRoot() + QStringLiteral("\\QelbrixUtils.Exe ReadURL ") + name + QStringLiteral(" ") + scratch, 0);
}

void ChkWebUpdate(QString& mode)
{
    if (WebAccess == 0) return;
    DeleteLateDownloads();
    RecordOwnVersion();
    if (WebBase.isEmpty()) {
        Log(QStringLiteral("No web address for updates is set: the web check \"") + mode + QStringLiteral("\" is skipped."));
        // An emptied mode tells the caller of "L" that there is no molecule to show.
        if (mode == QLatin1String("L")) mode.clear();
        return;
    }
    if (mode == QLatin1String("W")) {
        const QString probe = ProgRoot() + QStringLiteral("\\") + kProbe;
        // Fetch leaves an old target in place when it fails, so the old probe is deleted first.
        Delete(probe);
        const bool arrived = Fetch(kProbe, kProbe);
        // A failed probe sets WebAccess to 0, which makes later ChkWebUpdate calls return at once
        // and Online() false until it is set again.
        WebAccess = arrived ? 1 : 0;
        WebOk = arrived ? Yea : Nay;
    } else if (mode == QLatin1String("V")) {
        DailyCheck();
    } else if (mode == QLatin1String("L")) {
        // The first extension that arrives wins; StartShowExt then names it and the mode stays
        // "L".
        for (const char* ext : {".cif", ".xxs"}) {
            const QString name = QStringLiteral("0000QbLogo") + QLatin1String(ext);
            if (Fetch(name, name)) {
                StartShowExt = QLatin1String(ext);
                return;
            }
        }
        mode.clear();
    }
}

// For callers that do not need the changed mode. The local copy is not const, so the call picks
// the other overload and does not recurse.
void ChkWebUpdate(const QString& mode)
{
    QString m = mode;
    ChkWebUpdate(m);
}

void UpdateVersion()
{
    Reply r;
    if (Online()) {
        r = Ask({.line1 = QStringLiteral("Use the auto-update feature, or"),
                 .line2 = QStringLiteral("visit the Corvane web site for the latest version."),
                 .answers = {QStringLiteral("Auto"), QStringLiteral("Visit")}});
    } else {
        const QString why = WebAccess == 0 ? QStringLiteral("There is no Internet access.")
                                           : QStringLiteral("No web address for updates is set.");
        // Offline the one answer offered is "Exit", which matches neither branch below.
        r = Ask({.line1 = QStringLiteral("This is ") + ProgramVersionLine() + QStringLiteral(" of Corvane"),
                 .line2 = why,
                 .answers = {QStringLiteral("Exit")}});
    }
    if (r.choice == QLatin1String("Auto")) {
        // The daily check returns at once when it has already run on this date.
        ChkWebUpdate(QStringLiteral("V"));
        Ask({.line1 = QStringLiteral("Auto-update has been initiated")});
    } else if (r.choice == QLatin1String("Visit")) {
        Shell(BrowserExe + WebBase + kLatestPage, 1);
    }
}

void HelpMenu()
{
    // A command that waits for its answer gets its question back afterwards.
    const bool waiting = IOWaiting == Yea;
    // Saved before Ask puts its own question into the I/O BOX.
    VbArray<QString> prompt = Prompt;
    const QString hint = IOHint, answer = IOAnswer, choice = IOChoice;

    const bool online = Online();
    std::vector<QString> answers = {QStringLiteral("UG"), QStringLiteral("IBC")};
    if (online) answers.push_back(QStringLiteral("FAQ"));
    // Offline the guide is the one built into the program: the line names nothing else (no web
    // connection was tried, and no file in the program folder is involved).
    const Reply r = Ask({.line1 = online ? QStringLiteral("Get online help from the FAQ, or the USER's Guide (UG).")
                                         : QStringLiteral("Help is built in: the USER's Guide (UG)."),
                         .line2 = QStringLiteral("Also get help with the I/O BOX Commands (IBC). Enter EXIT otherwise."),
                         .answers = answers,
                         .hint = QString(),
                         .mode = 1});
    // "exit" counts in upper or lower case and anywhere in the typed text; an empty choice also
    // leaves without help.
    if (!plat::LCase(r.typed).contains(QLatin1String("exit")) && !r.choice.isEmpty()) {
        SetCtlText(IOCtl::Label1, QStringLiteral("Loading the help file, ") + QStringLiteral("Please Wait"));
        if (r.choice == QLatin1String("FAQ")) {
            Shell(BrowserExe + WebBase + kFaqPage, 1);
        } else if (r.choice == QLatin1String("UG")) {
            if (online) Shell(BrowserExe + WebBase + kGuidePage, 1);
            else ShowUserGuide(QString());
        } else if (r.choice == QLatin1String("IBC")) {
            // The commands are explained in the built-in guide, online as well as offline.
            ShowUserGuide(QStringLiteral("iobox"));
            const QString comLine = ProgRoot() + QStringLiteral("\\CorvaneComLine.dat");
            if (plat::FileExists(comLine)) Shell(QStringLiteral("Write ") + comLine, 1);
        }
        if (!online) SetCtlText(IOCtl::Label1, QString());
    }
    if (waiting) {
        Prompt = prompt;
        IOHint = hint;
        // The prompt and hint are put back before this call, which takes up the earlier question
        // again; the answer, the choice and the waiting flag follow it, so that the saved values
        // stand whatever the call leaves in them.
        DataIO(-1, 0);
        IOAnswer = answer;
        IOChoice = choice;
        IOWaiting = Yea;
    }
}

} // namespace qb
