#include "companion/tools/UtilsMain.h"

#include "companion/convert/Companion.h"
#include "companion/convert/ConvertJob.h"
#include "companion/convert/ConvertState.h"
#include "companion/tools/BatStarter.h"
#include "companion/tools/BatchMin.h"
#include "companion/tools/Calculator.h"
#include "companion/tools/Inventory.h"
#include "companion/tools/LogExport.h"
#include "companion/tools/ReadUrl.h"
#include "companion/tools/SlideShow.h"
#include "companion/tools/UpdtMol.h"
#include "companion/tools/UtilsWindows.h"
#include "platform/Environ.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace qb {

using namespace qb::conv;

namespace {

int JobStatus();

// A message the user must see, or, when nobody can see it (a hidden start), the error record of
// a conversion job.
void Critical(const QString& text, bool job)
{
    const ConvertState& st = ConvertSt();
    if (job) LogConvError(text);
    if (!st.HiddenStart) plat::MsgBox(text, plat::vbOKOnly, st.MainExe + QStringLiteral(" - Critical Error"));
}

// A "FileConv" request with a file: converted from a timer once the event loop runs. Unattended
// (a hidden start or a run-mode digit) without windows or pauses; otherwise each file in its
// converter window.
int RunFileConv(QApplication& app)
{
    ConvertState& st = ConvertSt();
    const FileConvArgs args = ParseFileConvArg(st.CmdArg2);
    st.RunMode = args.runMode;
    const bool unattended = st.HiddenStart || st.RunMode != 0;
    const QStringList files = JobFiles(args.fileArg);
    if (files.isEmpty()) st.JobFailures << args.fileArg + QStringLiteral(": no file matches.");
    QTimer::singleShot(0, &app, [&app, files, unattended] {
        if (unattended) RunFileConvJob(files);
        else RunFileConvJobInWindows(files);
        app.quit();
    });
    app.exec();
    return JobStatus();
}

// A failure names its file first ("<file>: <reason>"). A file given as a host path is named as
// the script gave it, not in the "Z:" form the program keeps inside; a file of a drive below
// the root keeps the drive form it was given in.
QString NamedAsGiven(const QString& failure)
{
    const qsizetype end = failure.indexOf(QLatin1String(": "), 2);
    if (end < 0 || !plat::IsHostDrive(failure.left(end))) return failure;
    return plat::HostPath(failure.left(end)) + failure.mid(end);
}

// The status files are the modeller's; a script reads the exit status and one line on standard
// error: the failure itself, or how many files failed and the first of them.
int JobStatus()
{
    const QStringList& failed = ConvertSt().JobFailures;
    if (failed.isEmpty()) return 0;
    const QString first = NamedAsGiven(failed.first());
    const QString line = failed.size() == 1 ? first
                                            : QString::number(failed.size()) + QStringLiteral(" files not converted; the first: ") +
                                                  first;
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    return 1;
}

QString UsageLine()
{
    return QStringLiteral("usage: QelbrixUtils [FileConv <file or pattern> [0|1] | <file to convert> | qelbrixbatch | "
                          "zadudov | inventory | logtohtm | readurl <address> <file> | slideshow | updtmol | "
                          "qlbdelfile <name> | makecorvanex]");
}

} // namespace

int RunCompanion(QApplication& app)
{
    ConvertState& st = ConvertSt();
    st.HiddenStart = plat::IsHiddenStyle(plat::StartWindowStyle());
    const UtilityCommand cmd = ParseUtilityCommandLine(plat::Command());
    st.CmdKeyword = cmd.keyword;
    st.CmdArg2 = cmd.arg2;
    st.RunMode = cmd.runMode;
    const QString keyword = cmd.keyword.toLower();
    const bool job = keyword == QLatin1String("fileconv") && !cmd.arg2.isEmpty();
    if (keyword == QLatin1String("--help") || keyword == QLatin1String("-h")) {
        std::fprintf(stdout, "%s\n", UsageLine().toLocal8Bit().constData());
        return 0;
    }
    if (!keyword.isEmpty() && !IsUtilityKeyword(keyword)) {
        std::fprintf(stderr, "%s\n", UsageLine().toLocal8Bit().constData());
        return 2;
    }
    // Without a display only the jobs that need nobody run: a window would wait for ever for a
    // user who cannot see it.
    const bool windowless = job || keyword == QLatin1String("readurl") || keyword == QLatin1String("qlbdelfile") ||
                            keyword == QLatin1String("makecorvanex");
    if (plat::NoDisplay() && !windowless) {
        std::fprintf(stderr, "%s\n%s\n",
                     (keyword.isEmpty() ? QStringLiteral("No display: the launcher cannot be shown.")
                                        : QStringLiteral("No display: the window of \"") + keyword +
                                              QStringLiteral("\" cannot be shown."))
                         .toLocal8Bit()
                         .constData(),
                     UsageLine().toLocal8Bit().constData());
        return 2;
    }

    switch (FindDataDrive()) {
    case DriveCheck::NoDriveFile:
        Critical(MissingDriveFileMessage(), job);
        if (job) LogConvEnd(QString());
        std::fprintf(stderr, "%s\n", MissingDriveFileMessage().toLocal8Bit().constData());
        return 1;
    case DriveCheck::NoModeller:
        // Without the modeller beside it the companion has nothing to work for; a conversion job
        // still answers, so the modeller never waits in vain.
        if (job) {
            LogConvError(QStringLiteral("The program Corvane cannot be found in ") + ProgramFolder() +
                         QStringLiteral("."));
            LogConvEnd(QString());
            return JobStatus();
        }
        return 0;
    case DriveCheck::Ok:
        break;
    }

    if (keyword.isEmpty()) {
        ShowLauncher();
        return app.exec();
    }
    if (keyword == QLatin1String("fileconv")) {
        if (job) return RunFileConv(app);
        ShowChooser();
        return app.exec();
    }
    // A tool window keeps the program running until the user closes it.
    if (keyword == QLatin1String("qelbrixbatch")) {
        tools::BatchMinStart(cmd.arg2);
        return app.exec();
    }
    if (keyword == QLatin1String("logtohtm")) {
        tools::LogToHtmStart(cmd.arg2);
        return app.exec();
    }
    if (keyword == QLatin1String("updtmol")) {
        tools::UpdtMolStart();
        return app.exec();
    }
    if (keyword == QLatin1String("slideshow")) {
        tools::SlideShowStart(cmd.arg2);
        return app.exec();
    }
    if (keyword == QLatin1String("readurl")) {
        // No window and no pause: the modeller waits for this download and looks at the file.
        tools::ReadURLMain(cmd.arg2);
        return 0;
    }
    if (keyword == QLatin1String("zadudov")) {
        tools::ShowCalculator(true);
    } else if (keyword == QLatin1String("inventory")) {
        tools::ShowInventory(true);
    } else if (keyword == QLatin1String("qlbdelfile")) {
        DelFileCmd(cmd.arg2);
    } else if (keyword == QLatin1String("makecorvanex")) {
        return MakeBatStarter(cmd.arg2.split(u' ', Qt::SkipEmptyParts));
    }
    if (st.RunMode == 0 && !st.HiddenStart) {
        QString key;
        DelayWait(key, 1);
    }
    return 0;
}

} // namespace qb
