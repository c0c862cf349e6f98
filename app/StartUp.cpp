#include "app/StartUp.h"
#include "environment/WindowFit.h"
#include "app/AppState.h"

#include "model/AtomData.h"
#include "dialogue/CommandStack.h"
#include "app/ErrorReport.h"
#include "model/FileCheck.h"
#include "app/FileHelpers.h"
#include "app/ForeignImport.h"
#include "app/MenuCommands.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "display/DisplayState.h"
#include "dialogue/DialogueState.h"
#include "app/ProgramFolders.h"
#include "dialogue/Prompt.h"
#include "app/QbForm1.h"
#include "app/ShutDown.h"
#include "app/Welcome.h"
#include "display/DisplaySettings.h"
#include "app/MainLayout.h"
#include "environment/Environment.h"

#include "platform/Clock.h"
#include "platform/Environ.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"
#include "platform/UiEvents.h"

#include <QGuiApplication>

namespace qb {

namespace {


QString SettingsUnusableMessage()
{
    return QStringLiteral("The display settings file qlbdisplay.dat in the folder ") + ProgRoot() + QStringLiteral(" (") +
           plat::HostPath(ProgRoot()) + QStringLiteral(") can neither be read nor written.") + CrLf +
           QStringLiteral("Check that this folder may be written to.") + CrLf + CrLf +
           QStringLiteral("Impossible to continue.");
}

// Reads the display settings; a missing or unreadable file is replaced by the defaults once.
DisplaySettingsRead ReadOrCreateDisplaySettings()
{
    DisplaySettingsRead read;
    const QString file = DisplaySettingsFile();
    if (ReadDisplaySettings(file, read)) return read;
    try {
        SetDisplayOption(ClearMode);
    } catch (const plat::RtError&) {
        // Reported below: the file is still not readable.
    }
    if (ReadDisplaySettings(file, read)) return read;
    EndWithMessage(SettingsUnusableMessage());
}

void MainSteps()
{
    plat::timeBeginPeriod(1);
    InitGlobals();
    InitDialogueGlobals();
    DisplaySt().DispMode.ReDim(0, 2);
    SkipStartActions = RestartRunning();
    GetDriveData(QStringLiteral("GetData"));

    DisplaySettingsRead read = ReadOrCreateDisplaySettings();
    StartCount += 1;
    if (read.optionString.isEmpty()) {
        read.optionString = ClearMode;
        SetDisplayOption(read.optionString);
    }
    SetDispCodes(read.optionString);

    DispChange.clear();
    PicHalfW = ViewHalfW;
    PicHalfH = ViewHalfH;
    ScaleUnitW = 4;
    ScaleUnitH = 3;
    DispMode(0) = read.zoomFlag >= 1 ? QStringLiteral("Zoom") : QStringLiteral("NoZoom");
    ZoomSetting = DispMode(0);
    RepairDisplaySettings();

    TidyFlags(0) = ProgDrive;
    WavesDir = ProgRoot() + QStringLiteral("\\Waves\\");
    SoundPlayer = ProgRoot() + QStringLiteral("\\waves\\coolplayer.exe");

    MolDrawStyle.ReDim(0, 2, 0, 2);
    for (int m = 1; m <= 2; ++m) {
        MolDrawStyle(1, m) = CovRadMode != Nay ? QStringLiteral("V") : QStringLiteral("v");
        MolDrawStyle(2, m) = ColourStyle != Nay ? QStringLiteral("O") : QStringLiteral("T");
    }
    WeakBondOrder = 0.0;
    DelUnbondedSet = DelTooCloseSet = DelUnbonded = DelTooClose = 0;

    DimAtomArrays(AtomCapacity);
    DimAtomArrays(11);
    HomeDrive = ProgDrive;
    RunComLineFile(1);
    BondTolSet = BondTol;
    LoadAtomData();

    AnnealFactor = 2.0;
    if (DispRadAdj < -0.267 || DispRadAdj > 0.1) DispRadAdj = 0.0;
    AtomRadScale = AngToUnit * 0.766 * (DispRadAdj + 0.666667);

    UpdateCmdStack(-1, QString());
    InitTempDirs();
    MakeDataDirs();
    if (BrowserExe.isEmpty()) DefaultBrowser();
    MakeMolLog();
    FirstActivate = Yea;

    QbForm1& f = LoadForm1();
    plat::ShowMainWindow(f);
}

// Temporary files the program itself leaves in its folder: crystal coordinate files and the
// structures converted from diffraction data. Exported or other user files are not touched.
void KillTemporaryFiles(bool withCif)
{
    QStringList patterns{QStringLiteral("\\*.xcc"), QStringLiteral("\\*.xlc"), QStringLiteral("\\*.xxs"),
                         QStringLiteral("\\*.dxs")};
    if (withCif) patterns << QStringLiteral("\\*.cif");
    for (const QString& p : patterns) KillFiles(ProgRoot() + p);
}

} // namespace

void Main()
{
    try {
        MainSteps();
    } catch (const plat::RtError& e) {
        ErrReport(e);
    }
}

void ParseCmdArgs(QString& line)
{
    QString s = plat::LCase(plat::Trim(line));
    for (int i = 0; i <= 5; ++i) CmdArgs(i).clear();
    for (int k = 0; k <= 5; ++k) {
        // Six words at most: whatever follows the fifth argument stays with the sixth.
        if (k == 5) {
            CmdArgs(k) = plat::Trim(s);
            break;
        }
        const QString sep = k == 1 ? QStringLiteral(".") : QStringLiteral(" ");
        int p = plat::InStr(s, sep);
        if (p >= 2 && p < plat::Len(s)) {
            if (k == 1) {
                const int blank = plat::InStr(p, s, QStringLiteral(" "));
                p = blank > 0 ? blank : plat::Len(s);
            }
            CmdArgs(k) = plat::Left(s, p);
            s = p >= plat::Len(s) ? QString() : plat::Trim(plat::Mid(s, p + 1));
        } else {
            // The rest is this word; it is not handed on to the next word as well.
            CmdArgs(k) = s;
            s.clear();
        }
        CmdArgs(k) = plat::Trim(CmdArgs(k));
        if (p == 0 || s.isEmpty()) break;
    }
    line = s;
}

void RunComLineFile(int mode)
{
    KillFiles(ProgRoot() + QStringLiteral("\\CurrSettings.Dat"));
    StartArg = mode;
    QString path = ProgRoot() + QStringLiteral("\\CorvaneComLine.*");
    QString found;
    int readOnly = 0;
    ChkFileExists(path, found, readOnly);
    if (found != YeaStr) return;
    QStringList lines;
    try {
        lines = plat::ReadAllLines(path);
    } catch (const plat::RtError&) {
        return;
    }
    for (const QString& raw : lines) {
        QString line = plat::Trim(raw);
        if (line.startsWith(QLatin1Char('~'))) SetEnvVars(line);
    }
}

namespace {

// A command line that names a batch keyword ("minx", "invnt") after its file: the run ends by itself.
bool BatchCommandLine(const QString& cmd)
{
    const QStringList words = cmd.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.contains(QLatin1String("minx")) || words.contains(QLatin1String("invnt"));
}

} // namespace

void QbForm1::StartUpForm1()
{
    FormActive(1) = 1;
    UpdateCmdStack(1, QStringLiteral("StartUp"));
    // A level chosen on a larger screen (or before the slider was bounded) would put the I/O BOX
    // off this one: the largest level that fits takes its place, also in the stored settings.
    if (const int fit = LargestFittingWinSizeLevel(); WinSizeLevel > fit) {
        WinSizeLevel = fit;
        DispMode(1) = QString::number(fit) + QStringLiteral("-") + DispMode(2);
    }
    LayoutForm1();
    PlaceWhollyOnScreen(this);
    if (!QGuiApplication::overrideCursor()) QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    const QString cmd = plat::LCase(plat::Trim(plat::Command()));

    try {
        plat::OpenFile marker(TempDir + ProgFolder + QStringLiteral("\\QelbrixRunLog.Txt"), plat::OpenMode::Append);
        plat::Print(marker, {plat::DateText()});
        plat::Print(marker, {plat::TimeText()});
    } catch (const plat::RtError&) {
        // The marker only tells the batch starter that the program runs; start-up goes on.
    }

    if (cmd.isEmpty()) PlayEventSound(QStringLiteral("StartUp"));
    Picture1->clear();
    if (StartCount >= 1) ChkWebUpdate(QStringLiteral("W"));
    MakeUacTasks();
    const QString utils = ProgRoot() + QStringLiteral("\\QelbrixUtils.Exe");
    if (BatchCommandLine(cmd) && !plat::FileExists(utils)) {
        // A batch run has nobody to confirm the failed start's message, so it would wait for
        // ever: the run goes on without the companion's check, and says why on the error stream.
        const QString note = QStringLiteral("QelbrixUtils.Exe, a critically important file, is missing from \\Qelbrix.");
        Label1->setText(note);
        plat::ErrorStreamNote(QStringLiteral("Corvane - Information"), note);
    } else {
        ShellAndWait(utils + QStringLiteral(" MakeCorvaneX checkmake"), 0);
    }
    UpdateCmdStack(0, QString());

    if (SkipStartActions) {
        // After a restart the recovered structure stays; neither the logo nor the command line
        // may replace it.
    } else if (plat::Len(cmd) < 5 && !cmd.startsWith(QLatin1Char('~'))) {
        if (cmd != QLatin1String("n")) {
            LogoFile = QStringLiteral("QbLogo.lxs");
            LogoExt = QStringLiteral(".lxs");
            KillTemporaryFiles(false);
            if (!plat::FileExists(ProgRoot() + QStringLiteral("\\QelbrixUtils.Exe"))) {
                InfoBox(QStringLiteral("QelbrixUtils.Exe, a critically important file, is missing from \\Qelbrix. "
                                       "Shut down now and restore this file."));
            } else if (StartCount % 2 == 0) {
                QString cif = plat::Dir(ProgRoot() + QStringLiteral("\\*.cif"));
                if (cif.isEmpty()) {
                    ChkWebUpdate(QStringLiteral("L"));
                    cif = plat::Dir(ProgRoot() + QStringLiteral("\\*.cif"));
                }
                if (!cif.isEmpty()) LogoFile = cif.mid(cif.lastIndexOf(QLatin1Char('\\')) + 1);
            }
            WelcomeFFTest();
        }
    } else {
        LogoExt.clear();
        QString c = cmd;
        // A file name in quotes followed by a batch keyword and its words ("minx a s newlog"): the
        // quoted name is the file whole, blanks included, and the words follow it.
        QString quotedFile;
        const int close = c.startsWith(QLatin1Char('"')) ? c.indexOf(QLatin1Char('"'), 1) : -1;
        if (close > 0 && close < c.size() - 1) {
            quotedFile = c.mid(1, close - 1);
            c = plat::Trim(c.mid(close + 1));
        } else if (c.startsWith(QLatin1Char('"'))) {
            c = c.mid(1, c.size() - 2);
        }
        QString line = c;
        if (plat::Mid(c, 2, 1) == QLatin1String(" ") && plat::Left(c, 1) != TildeStr) line = plat::Mid(c, 3);
        if (!quotedFile.isEmpty()) {
            for (int i = 0; i <= 5; ++i) CmdArgs(i).clear();
            CmdArgs(0) = QStringLiteral("startrc");
            CmdArgs(1) = quotedFile;
            const QStringList words = c.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (int k = 2; k <= 4; ++k) CmdArgs(k) = words.value(k - 2);
            CmdArgs(5) = words.mid(3).join(QLatin1Char(' '));
            c = quotedFile;
        } else {
            QString args = QStringLiteral("StartRC ") + line;
            ParseCmdArgs(args);
        }
        if (c.startsWith(TildeStr)) {
            // A setting command: its words are blank-separated (a value such as 0.6 is no file
            // name), and a command written without a blank after the tilde goes as it is.
            const QStringList words = c.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (int k = 1; k <= 5; ++k) CmdArgs(k) = words.value(k - 1);
            if (CmdArgs(1) != TildeStr) SetEnvVars(c);
        }
        if (!CmdArgs(1).contains(QLatin1Char('.')) || plat::Val(CmdArgs(1)) != 0 || c.startsWith(TildeStr)) {
            if (CmdArgs(1) == TildeStr)
                SetEnvVars(TildeStr + QStringLiteral(" ") + CmdArgs(2) + QStringLiteral(" ") + CmdArgs(3));
        } else {
            Label1->setText(QStringLiteral("Loading the requested structure data."));
            // The pause lets a watcher read the line; nobody watches a batch run.
            if (!BatchCommandLine(cmd)) plat::PauseMs(500);
            RunMenuCommand(QStringLiteral("mnuStrLoad"));
        }
    }
    StartUpActionsDone = true;

    ChkWebUpdate(QStringLiteral("V"));
    if (UpdAvail > 0) MenuItem(QStringLiteral("mnuHlpUpdt"))->setVisible(true);
    PlayEventSound(QStringLiteral("moodmuzic"));
}

} // namespace qb
