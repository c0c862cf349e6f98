#include "app/ForeignImport.h"
#include "dialogue/Ask.h"
#include "app/AppState.h"

#include "dialogue/Answers.h"
#include "model/FileCheck.h"
#include "app/FileHelpers.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "app/LoadSupport.h"
#include "dialogue/Prompt.h"
#include "model/ConversionFiles.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "model/PathNames.h"

#include <QDateTime>

#include <cstdlib>
#include <functional>

namespace qb {

using plat::InStr;
using plat::LCase;
using plat::Right;
using plat::Trim;
using plat::UCase;

namespace {

// Result of a bounded wait for a started program.
enum class WaitEnd { Ended, TimedOut, Stopped, Failed };

bool ContinuePressed() { return KeyAnswer == YeaStr; }

// The CONTINUE button is at hand while the program waits for the companion, so the wait can be
// stopped; afterwards it is as it was.
class ContinueShown {
public:
    ContinueShown() : wasVisible_(CtlVisible(IOCtl::Command1))
    {
        SetCtlVisible(IOCtl::Command1, true);
        SetCtlEnabled(IOCtl::Command1, true);
    }
    ~ContinueShown()
    {
        if (!wasVisible_) SetCtlVisible(IOCtl::Command1, false);
    }
    ContinueShown(const ContinueShown&) = delete;
    ContinueShown& operator=(const ContinueShown&) = delete;

private:
    bool wasVisible_;
};

// Waits for the process in short slices, letting the window run in between, until it ends, its
// result is ready, the limit passes or the user presses CONTINUE. The limit is real time: a
// started program does not run faster because the program's own pauses are scaled.
WaitEnd WaitInSlices(int pid, int limitMs, const std::function<bool()>& ready)
{
    const std::uint32_t t0 = plat::timeGetTime();
    for (;;) {
        const int r = plat::WaitForProcess(pid, 20);
        if (r == plat::WaitObject0) return WaitEnd::Ended;
        if (r != plat::WaitTimeout) return WaitEnd::Failed;
        plat::DoEvents();
        if (ContinuePressed()) return WaitEnd::Stopped;
        if (ready && ready()) return WaitEnd::Ended;
        if (static_cast<int>(plat::timeGetTime() - t0) >= limitMs) return WaitEnd::TimedOut;
    }
}

QString StatusFolder() { return ConvStatusFolder(); }

bool FileThere(const QString& path)
{
    QString p = path, found;
    int ro = 0;
    ChkFileExists(p, found, ro);
    return found == YeaStr;
}

// One record of a small status file; false when it cannot be read.
template <typename T>
bool ReadOneRecord(const QString& path, T& value)
{
    try {
        plat::OpenFile f(path, plat::OpenMode::Input);
        plat::Input(f.No(), value);
        return true;
    } catch (const plat::RtError&) {
        return false;
    }
}

// The reason in an error record of the companion: the record names the file first ("C:\\work\\
// bad.xyz: Line 3: ..."), which the user knows; a record without a path is the reason itself.
QString ReasonOfRecord(const QString& record)
{
    const qsizetype colon = record.indexOf(QStringLiteral(": "));
    if (colon > 0) {
        const QString head = record.left(colon);
        if (head.contains(u'\\') || head.contains(u'/')) return Trim(record.mid(colon + 2));
    }
    return Trim(record);
}

// The conversion settings: extensions the companion converts and the flag handed to it.
void ReadConversionSettings(QString& exts, int& flag)
{
    exts = ForeignExts;
    flag = 0;
    const QString path = ProgDrive + ProgFolder + QStringLiteral("\\FileConv.dat");
    if (!FileThere(path)) return;
    QString e;
    int f = 0;
    try {
        plat::OpenFile file(path, plat::OpenMode::Input);
        plat::Input(file.No(), e, f);
    } catch (const plat::RtError&) {
        return;
    }
    exts = e;
    flag = (f > 1 || f < 0) ? 1 : f;
}

// The converted structure, found by its exact name: base & "." & an accepted extension, and for
// a library the first unpacked part base & "_1." & extension. A file without an atom record is no
// conversion result and is passed over (it is left where it is); a small one is: water converts.
// A file that this conversion wrote comes before one left by an earlier conversion of another
// file of the same stem (a structure file made from "x.xyz" before "x.cif" was converted into
// "x.xcc"): that one is another molecule. Of two of one stem written since the request, the later
// is this conversion's (the other may stem from a conversion a moment before).
QString FindConvertedFile(const QString& base, int libCount, const QDateTime& since)
{
    static const char* const exts[] = {"sxs", "xcc", "xlc", "xxs"};
    QStringList stems{base};
    // The first part that converted: a damaged first part leaves the others to load.
    for (int part = 1; part <= libCount && libCount > 1; ++part) stems << base + QStringLiteral("_") + plat::Trim(plat::Str(part));
    QString earlier;
    for (const QString& stem : stems) {
        QString fresh;
        QDateTime freshTime;
        for (const char* e : exts) {
            const QString cand = stem + QStringLiteral(".") + QLatin1String(e);
            if (!plat::FileExists(cand) || !HoldsAtomRecord(cand)) continue;
            QDateTime when;
            try {
                when = plat::FileDateTime(cand);
            } catch (const plat::RtError&) {
                continue; // gone meanwhile
            }
            if (when >= since && (fresh.isEmpty() || when > freshTime)) {
                fresh = cand;
                freshTime = when;
            }
            if (earlier.isEmpty()) earlier = cand;
        }
        if (!fresh.isEmpty()) return fresh;
    }
    return earlier;
}

// What the user learns when a started command did not do its work. An opener that did not start or
// failed (`openerFailed`): the text viewer or the file manager that did not open, with what to
// set up; any other command: the command line and the likely cause.
void TellNotDone(const QString& cmdLine, bool web, bool openerFailed)
{
    const QStringList words = plat::SplitCommandLine(cmdLine);
    const QString program = words.isEmpty() ? QString() : LCase(FileNameOf(words[0]));
    if (openerFailed && program.startsWith(QStringLiteral("explorer"))) {
        // A folder shown by the desktop's opener: the user learns where it is on the disk.
        Ask({.line1 = QStringLiteral("No file manager opened ") + plat::HostPath(words.mid(1).join(u' ')) +
                      QStringLiteral(": open it yourself."),
             .line2 = QStringLiteral("Set QELBRIX_OPENER to a file manager, or install the desktop's opener (xdg-open).")});
    } else if (openerFailed && program.startsWith(QStringLiteral("notepad"))) {
        // The text viewer is the desktop's opener: when there is none, the user learns that, not
        // the name of a program this system does not have.
        Ask({.line1 = QStringLiteral("No text viewer is set, so ") + words.mid(1).join(u' ') +
                      QStringLiteral(" cannot be shown."),
             .line2 = QStringLiteral("Set QELBRIX_OPENER to a viewer program, or install the desktop's opener (xdg-open).")});
    } else {
        Ask({.line1 = QStringLiteral("The assigned task - ") + cmdLine,
             .line2 = QStringLiteral("was not completed, ") +
                    (web ? QStringLiteral("you have no internet access. Try again later.")
                         : QStringLiteral("maybe due to an error."))});
    }
}

// Starts the command line and waits for it (see ShellAndWait); a program that produces files
// can end the wait early through `ready`, once its first result is there.
WaitEnd StartAndWait(const QString& cmdLine, int& pid, int style, const std::function<bool()>& ready)
{
    const bool quiet = style < 0;
    style = std::abs(style);
    if (style == 7) style = 0;
    pid = 0;

    const QString before = Label1Caption();
    const QString lc = LCase(cmdLine);
    const bool web = lc.contains(QStringLiteral("http"));
    QString caption;
    if (web) {
        QString word = QStringLiteral("Downloading"), subject;
        if (lc.contains(QStringLiteral("qblogo"))) {
            subject = QStringLiteral("the Corvane Molecule of Interest.");
        } else if (lc.contains(QStringLiteral("corvaneupd"))) {
            word = QStringLiteral("Checking");
            subject = QStringLiteral("update status.");
        } else {
            const int h = InStr(lc, QStringLiteral("http"));
            const int b = InStr(h, cmdLine, QStringLiteral(" "));
            if (b > 0) subject = plat::Mid(cmdLine, h, b - h + 1);
        }
        caption = word + QStringLiteral(" ") + subject;
    } else if (style == 1 && !quiet) {
        caption = QStringLiteral("Close new windows when you're done.");
    }
    if (!caption.isEmpty()) SetLabel1(caption);

    // From the start on, a CONTINUE pressed is this wait's to see.
    const QString keep = KeyAnswer;
    KeyAnswer = NayStr;
    // An opener taken as started may still fail once this wait is over: the user learns it then.
    pid = plat::Shell(cmdLine, quiet ? -style : style, [cmdLine, web] { TellNotDone(cmdLine, web, true); });
    // The window runs while the program starts (not through the common wait routine, which would
    // take a CONTINUE as the end of its own wait).
    plat::DoEvents();

    WaitEnd end = WaitEnd::Ended;
    if (pid != 0) {
        const int limit = web ? AppSt().WebWaitLimitMs : quiet ? 1000 : 5000;
        end = ContinuePressed() ? WaitEnd::Stopped : WaitInSlices(pid, limit, ready);
    }
    if (end != WaitEnd::Stopped) KeyAnswer = keep;
    // A program that outlives the wait (a viewer, a long download) counts as started.
    if (pid == 0 || end == WaitEnd::Failed)
        TellNotDone(cmdLine, web, pid == 0);
    else
        SetLabel1(before);
    return end;
}

} // namespace

void ShellAndWait(const QString& cmdLine, int& pid, int style)
{
    StartAndWait(cmdLine, pid, style, nullptr);
}

int ShellAndWait(const QString& cmdLine, int style)
{
    int pid = 0;
    ShellAndWait(cmdLine, pid, style);
    return pid;
}

void ImportForeign(QString& extFound, QString& mark, QString& status, int& libCount)
{
    status = NayStr;
    extFound.clear();
    mark.clear();
    const QString name = MolFile(CurMol);
    const QString ext = LCase(Right(name, 3));
    // What the user reads names the file's whole extension ("MOL2"), not its last three letters.
    const int extDot = ExtDotPos(name);
    const QString shownExt = extDot > 0 ? LCase(plat::Mid(name, extDot + 1)) : ext;

    QString exts;
    int flag = 0;
    ReadConversionSettings(exts, flag);
    QString answer;
    if (InStr(exts, ext) > 0) {
        answer = YesStr;
    } else {
        answer = Ask({.line1 = shownExt + QStringLiteral(" ") + QStringLiteral("files are incompatible."),
                      .line2 = QStringLiteral("Continue though a crash is possible?"),
                      .answers = {YesStr, NoStr},
                      .hint = QString()})
                     .choice;
    }
    if (answer != YesStr) {
        if (answer == NoStr) status = QStringLiteral("userabort");
        return;
    }

    SetText2(QStringLiteral("Data importation from non-native file format - ") + UCase(shownExt));
    const QString request = ProgDrive + ProgFolder + QStringLiteral("\\QelbrixUtils.Exe FileConv ") + name +
                            plat::Str(flag);
    const QString folder = StatusFolder();
    const QString statFile = folder + QLatin1String(kConvStatFile);
    const QString libFile = folder + QLatin1String(kConvLibFile);
    const QString newFile = folder + QLatin1String(kConvNewFile);
    const QString errFile = folder + QLatin1String(kConvErrFile);
    const QString keptFile = folder + QLatin1String(kConvKeptFile);
    // The status files stay behind after a conversion. Those of a job that ended within the last
    // second would pass the time test below (its second of file-time grain) and be taken for this
    // job's: they are cleared before the start. Only files written since this request count.
    ClearConvStatus();
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    const auto written = [&](const QString& f) {
        try {
            return plat::FileExists(f) && plat::FileDateTime(f) >= since;
        } catch (const plat::RtError&) {
            return false; // gone meanwhile
        }
    };
    const std::uint32_t t0 = plat::timeGetTime();
    const auto outOfTime = [&] { return static_cast<int>(plat::timeGetTime() - t0) >= ImportWaitLimitMs; };
    // The companion's first status file ends the start's own wait: from there on its progress
    // is followed through the files. The limit holds for both waits together.
    const auto statusWritten = [&] {
        for (const QString* f : {&statFile, &libFile, &newFile, &errFile})
            if (written(*f)) return true;
        return outOfTime();
    };
    const QString keepKey = KeyAnswer;
    KeyAnswer = NayStr;
    const ContinueShown button;
    int pid = 0;
    const WaitEnd started = StartAndWait(request, pid, 7, statusWritten);
    if (pid == 0) {
        KeyAnswer = keepKey;
        MolFile(CurMol).clear();
        status = QStringLiteral("filerror");
        return;
    }

    // Wait for the companion's status file: bounded, stoppable with CONTINUE, and ended at once
    // when the companion has exited without writing it.
    QString failure = started == WaitEnd::Stopped ? QStringLiteral("waitstopped") : QString();
    while (failure.isEmpty()) {
        if (plat::ProcessRunning(pid)) plat::WaitForProcess(pid, 20);
        plat::DoEvents();
        if (libCount == 0 && written(libFile)) {
            int count = 0;
            if (ReadOneRecord(libFile, count)) libCount = count;
            if (libCount > 1 && !Label1Caption().contains(plat::Str(libCount)))
                SetLabel1(PleaseWaitStr + QStringLiteral(".... This is a library of ") + plat::Str(libCount) +
                          QStringLiteral(" files"));
        }
        const auto finished = [&] { return written(statFile) && FileThere(statFile); };
        if (finished()) break;
        if (!plat::ProcessRunning(pid)) {
            if (finished()) break;
            failure = QStringLiteral("filerror");
        } else if (ContinuePressed()) {
            failure = QStringLiteral("waitstopped");
        } else if (outOfTime()) {
            failure = QStringLiteral("waittimeout");
        }
    }
    if (failure != QStringLiteral("waitstopped")) KeyAnswer = keepKey;
    if (!failure.isEmpty()) {
        status = failure;
        MolFile(CurMol) = name;
        return;
    }

    if (libCount == 0) libCount = 1;
    if (libCount > 1) SetLabel1(PleaseWaitStr + QStringLiteral(" while we set up, and read, the first file."));
    AppSt().LibraryFailures.clear();
    AppSt().ConversionKept.clear();
    AppSt().ConversionWritten.clear();
    AppSt().ImportFailure.clear();
    if (written(errFile)) {
        // A library whose damaged parts were named still loads its good ones; a single file that
        // failed is refused.
        QString failed;
        if (libCount > 1 && ReadOneRecord(errFile, failed)) {
            const QString prefix = name + QStringLiteral(": ");
            if (failed.startsWith(prefix, Qt::CaseInsensitive)) failed = failed.mid(prefix.size());
            AppSt().LibraryFailures = Trim(failed).isEmpty() ? QStringLiteral("?") : Trim(failed);
        } else {
            if (ReadOneRecord(errFile, failed)) AppSt().ImportFailure = ReasonOfRecord(failed);
            status = QStringLiteral("filerror");
            MolFile(CurMol) = name;
            return;
        }
    }
    if (written(newFile)) {
        QString newPath;
        if (ReadOneRecord(newFile, newPath) && !Trim(newPath).isEmpty()) {
            if (LCase(name).contains(QStringLiteral("0000qblogo.cif"))) KillFiles(name);
            MolFile(CurMol) = Trim(newPath) + QStringLiteral(".xcc");
        }
    }

    const QString current = MolFile(CurMol);
    const int dot = ExtDotPos(current);
    const QString base = dot > 0 ? plat::Left(current, dot - 1) : current;
    QString taken = FindConvertedFile(base, libCount, since);
    if (!taken.isEmpty() && !FileThere(taken)) taken.clear();
    if (taken.isEmpty()) {
        status = AppSt().LibraryFailures.isEmpty() ? QStringLiteral("filenotfound") : QStringLiteral("filerror");
        AppSt().LibraryFailures.clear();
        MolFile(CurMol) = name;
        return;
    }
    extFound = LCase(Right(taken, 2));
    mark = QStringLiteral("xs");
    MolFile(CurMol) = taken;
    // The structure went to a free name because a file of the user's held its own: both are told
    // once the structure is displayed.
    if (written(keptFile)) {
        QString kept, into;
        try {
            plat::OpenFile f(keptFile, plat::OpenMode::Input);
            plat::Input(f.No(), kept, into);
        } catch (const plat::RtError&) {
            kept.clear();
        }
        if (!kept.isEmpty() && into.compare(taken, Qt::CaseInsensitive) == 0) {
            AppSt().ConversionKept = kept;
            AppSt().ConversionWritten = taken;
        }
    }
}

} // namespace qb
