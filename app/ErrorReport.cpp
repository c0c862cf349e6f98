#include "app/ErrorReport.h"
#include "model/StructureError.h"
#include "analysis/AnalysisState.h"
#include "app/AppState.h"

#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "app/Erase.h"
#include "app/FileDialogue.h"
#include "app/FileHelpers.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "app/LoadStructure.h"
#include "app/LoadSupport.h"
#include "dialogue/Prompt.h"
#include "app/QbForm1.h"
#include "app/StructureFile.h"
#include "app/ShutDown.h"
#include "app/StartUp.h"
#include "display/Redisplay.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/Text.h"
#include "model/PathNames.h"

#include <QCoreApplication>
#include <QTimer>

#include <new>

namespace qb {

using plat::Left;
using plat::Mid;

namespace {

constexpr QLatin1String kContact("Note the error number and description, and contact support");

void DefaultErrorEnd(const QString& message)
{
    plat::MsgBox(message, plat::vbOKOnly, ProgName + QStringLiteral(" - ERROR Report"));
    EndProgram(1);
}

ErrorEndHandler& EndHandler()
{
    // Empty until a test sets its own: then the report's own ending.
    ErrorEndHandler& handler = AppSt().errorEndHandler;
    if (!handler) handler = DefaultErrorEnd;
    return handler;
}

bool NoRestartNumber(int n) { return n == 52 || n == 53 || n == 68 || n == 71 || n == 75 || n == 76; }

QString NumberText(int n) { return plat::Str(n); }

void ScheduleRestart()
{
    if (AppSt().restartPending) return;
    AppSt().restartPending = true;
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { RunPendingRestart(); });
}

} // namespace

QString ErrMessage(int number, const QString& f)
{
    switch (number) {
    case 7:
    case 14: return QStringLiteral("Out of memory, or string space");
    case 5:
    case 6:
    case 8:
    case 9:
    case 10:
    case 11: return QStringLiteral("Program error. ") + kContact;
    case 52: return QStringLiteral("Bad file name, or number - ") + f;
    case 57: return QStringLiteral("I/O error.  Check the computer and peripherals");
    case 61: return QStringLiteral("Disk full");
    case 62: return QStringLiteral("The structure data file has blank lines or bad format - ") + f;
    case 68:
    case 69:
    case 70:
    case 71: return QStringLiteral("The disk/device is unavailable");
    case 53:
    case 75:
    case 76: return QStringLiteral("Path/File access error. Path not found, or file Read/Write issues - ") + f;
    default: return QStringLiteral("System error. ") + kContact;
    }
}

QString ErrorCopyName(const QString& f)
{
    const int dot = ExtDotPos(f);
    if (dot <= 0) return f;
    return Left(f, dot - 1) + QStringLiteral("Error") + Mid(f, dot);
}

QString RecoveryCopyName(const QString& f)
{
    // The recovery copy lives in the program's temp folder, where the file dialogue looks for
    // every ".rxs" name, so the restart finds what it saved; a structure without a name gets a
    // fixed one there.
    QString fileName, base;
    SplitFileName(f, fileName, base);
    const int dot = ExtDotPos(fileName);
    QString stem = dot > 0 ? Left(fileName, dot - 1) : fileName;
    if (plat::Trim(stem).isEmpty()) stem = QStringLiteral("recovery");
    return plat::LCase(ProgDrive + ProgFolder + QStringLiteral("\\temp\\") + stem + QStringLiteral(".rxs"));
}

namespace {

// Writes the recovery copy: one file that holds what is in memory (molecule index 1, or 3 for
// the pair), under the recovery name only; no molecule's own file and no second copy is written.
void WriteRecoveryCopy(int index, const QString& copy)
{
    if (NumAtoms < 2) return; // a single atom is never saved
    UpdateCmdStack(1, AsvMode);
    const int keep = CurMol;
    SetLogName(index);
    MolFile(index) = copy;
    SecondCopy.clear();
    int k = index;
    WriteStrFile(k);
    CurMol = keep;
    UpdateCmdStack(0, QString());
}

} // namespace

void ClearMem(const QString& mode)
{
    DisableMenus();
    QString f;
    if (NumAtoms > 0) {
        if (mode == ReLoadMode || mode == SaveMode) {
            // Everything in memory is kept, two molecules as their pair file.
            const int index = NumMols == 2 ? 3 : 1;
            if (index == 3 && MolFile(3).isEmpty() && !MolFile(1).isEmpty()) {
                const int keep = CurMol;
                SetLogName(3);
                CurMol = keep;
            }
            f = MolFile(index);
            QString answer;
            if (mode != SaveMode || f.isEmpty()) {
                Ask({.line1 = QStringLiteral("Recovering. Reload") + QStringLiteral("ing."), .hint = QString()});
                answer = YesStr;
            } else {
                answer = Ask({.line1 = QStringLiteral("Recovering. Reload") + QStringLiteral(" the existing structure also?"),
                              .answers = {NoStr, YesStr},
                              .hint = QString()})
                             .choice;
            }
            RecoveryPath.clear();
            if (answer == YesStr) {
                const QString copy = RecoveryCopyName(f);
                WriteRecoveryCopy(index, copy);
                if (plat::FileExists(copy)) RecoveryPath = copy;
            }
        }
        EraseMolData(NumMols <= 1 ? MolName(1) : MolName(3));
    }
    MainPicture().clear();
    StopReq = StopRequest::Clear;
    EndEnergySession(0);
    NumMols = 0;
    StrLoaded = 0;
    CurMol = 0;
    NumAtoms = 0;
    StrUnsaved = 0;
    LastAtomA = 0;
    LastAtomB = 0;
    for (int i = 1; i <= 3; ++i) MolFile(i).clear();
    // The label named the foreign format of the structure just cleared away.
    SetCtlText(IOCtl::Label6, QStringLiteral("I/O BOX ->"));
    SetBackColour(IOCtl::Label6, Rgb(255, 224, 192));
    UpdateCmdStack(-1, QString());
    BkupFormula.clear();
    SetDihedArray(QStringLiteral("none"));
    for (int i = 1; i <= 3; ++i) MolTitle(i).clear();
    if (CurDrive != HomeDrive && !HomeDrive.isEmpty()) {
        plat::ChDrive(Left(HomeDrive, 1));
        CurDrive = HomeDrive;
    }
    SaveDisplaySettings();
    SetMainCaption(ProgName);
    if (mode == ReLoadMode) Main();
    StopReq = StopRequest::Yea;
    if (!RecoveryPath.isEmpty()) {
        UpdateCmdStack(1, QStringLiteral("RC"));
        NumMols = 1;
        QString p = RecoveryPath;
        GetStrCoords(p);
        if (NumAtoms > 0 && !f.isEmpty()) {
            // The structure keeps the names it had (its error copy names after an error).
            MolFile(1) = f;
            MolFile(3).clear();
            if (NumMols == 2) {
                MolFile(2).clear();
                SplitPairName();
            }
            LogBase.clear();
            SetLogName(NumMols == 2 ? 3 : 1);
            if (NumMols == 2) MolFile(3) = f;
            SetMainCaption(ProgName + QStringLiteral(" - ") + StrName);
        }
        UpdateCmdStack(0, QString());
    }
    EnableMenus();
}

void ErrReport(int number, const QString& source, const QString& description)
{
    plat::CloseAll();
    PlaySound(QStringLiteral("error"));
    const bool hasStructure = CurMol >= 1 && CurMol <= 3;
    const QString f = hasStructure ? MolFile(CurMol) : QString();
    CloseSideWindows();
    const QString message = ErrMessage(number, f);

    if (AppSt().restartRunning) {
        // The error came back while the work was being restarted: no second restart.
        const QString line = QStringLiteral("Error #") + NumberText(number) + QStringLiteral(" - ") + message;
        SetLabel1(line);
        EndHandler()(line);
        return;
    }

    if (number != 7 && number != 14 && number != 57 && number != 61 && hasStructure && !f.isEmpty()) {
        if (NumMols == 2) {
            // Both molecules take their error copy names and the pair name follows them, so that
            // no later save of either writes over the file it came from.
            MolFile(1) = ErrorCopyName(MolFile(1));
            MolFile(2) = ErrorCopyName(MolFile(2));
            const int keep = CurMol;
            SetLogName(CurMol);
            CurMol = keep;
        } else {
            MolFile(CurMol) = ErrorCopyName(f);
        }
        // A restart saves the structure as its recovery copy in the program's temp folder: that is
        // the file named. Without a restart nothing is saved now; a later save writes the error
        // copy name.
        const bool restarts = !NoRestartNumber(number) && BatchMode != Yea;
        const QString saved = restarts ? RecoveryCopyName(MolFile(NumMols == 2 ? 3 : 1)) : MolFile(CurMol);
        SetText2(QStringLiteral("The structure data will be saved as ") + saved);
    }
    SetLabel1(QStringLiteral("Error #") + NumberText(number) + QStringLiteral(" - ") + message);
    InfoBox(QStringLiteral("Error #") + NumberText(number) + CrLf + QStringLiteral("Generated by ") + source + CrLf +
                description + CrLf + QStringLiteral("Contact Brenlow software support for solutions."),
            0, ProgName + QStringLiteral(" - ERROR Report"));
    if (BatchMode == Yea) {
        StopReq = StopRequest::Yea;
        return;
    }
    if (!NoRestartNumber(number)) {
        ScheduleRestart();
    }
}

void ErrReport(const plat::RtError& e)
{
    ErrReport(e.number(), e.source().isEmpty() ? ProgName : e.source(), e.description());
}

namespace {

// The commands that the failing routine and its callees pushed never reach their own pops: they
// are taken off here, so the program is not left inside a dead command with its menus off.
void UnwindCommands(int depth)
{
    while (CmdDepth > depth) {
        const int before = CmdDepth;
        UpdateCmdStack(0, QString());
        if (CmdDepth == before) break;
    }
    if (CmdDepth == 0) EnableMenus();
}

} // namespace

bool TrapErrors(const QString& routine, const std::function<void()>& body)
{
    const int depth = CmdDepth;
    struct Boundary {
        Boundary() { ++AppSt().RecoveryBoundary; }
        ~Boundary() { --AppSt().RecoveryBoundary; }
    };
    try {
        Boundary inside;
        body();
        return true;
    } catch (const EnergyRecovery&) {
        // The user has been told; what the failed evaluation left behind goes with the reload.
        UnwindCommands(depth);
        ClearMem(ReLoadMode);
    } catch (const plat::RtError& e) {
        UnwindCommands(depth);
        ErrReport(e.number(), e.source().isEmpty() ? routine : e.source(),
                  e.description().isEmpty() ? plat::RtErrorText(e.number()) : e.description());
    } catch (const StructureError& e) {
        UnwindCommands(depth);
        // The written message, then the same clear and reload the error restart does, with the
        // structure kept through its recovery copy. An error in the reload goes to the report.
        InfoBox(e.message());
        struct Guard {
            Guard() { AnalysisSt().OverlapRestartRunning = true; }
            ~Guard() { AnalysisSt().OverlapRestartRunning = false; }
        } reloading;
        TrapErrors(QStringLiteral("ClearMem"), [] { ClearMem(ReLoadMode); });
    } catch (const std::bad_alloc&) {
        UnwindCommands(depth);
        ErrReport(7, routine, plat::RtErrorText(7));
    } catch (const ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        UnwindCommands(depth);
        ErrReport(999, routine, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

bool RestartRunning() { return AppSt().restartRunning; }
bool RestartPending() { return AppSt().restartPending; }

void RunPendingRestart()
{
    if (!AppSt().restartPending || AppSt().restartRunning) return;
    AppSt().restartPending = false;
    AppSt().restartRunning = true;
    // The restart is not over before the start-up that follows the main window's activation has
    // run as well: the window is showing already and may not be activated again for a long
    // time, so that start-up runs here. An error in any of it ends the program instead of
    // restarting once more.
    TrapErrors(QStringLiteral("ClearMem"), [] {
        ClearMem(ReLoadMode);
        QbForm1* f = Form1();
        if (FirstActivate == Yea && f && f->isVisible()) f->Form_Activate();
    });
    AppSt().restartRunning = false;
}

void SetErrorEndHandler(ErrorEndHandler handler)
{
    EndHandler() = handler ? std::move(handler) : ErrorEndHandler(DefaultErrorEnd);
}

} // namespace qb
