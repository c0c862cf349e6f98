#include "app/ShutDown.h"
#include "app/AppState.h"

#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "app/Erase.h"
#include "model/FileCheck.h"
#include "app/FileHelpers.h"
#include "app/ForeignImport.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "app/LoadStructure.h"
#include "dialogue/Prompt.h"
#include "app/QbForm1.h"
#include "app/SaveStructure.h"
#include "app/UnsavedChanges.h"
#include "display/DisplaySettings.h"
#include "environment/Environment.h"
#include "environment/EventSounds.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace qb {

namespace {



// One step of the shut-down: a run-time error in it is swallowed, so the shut-down always
// reaches the end of the process (an error report here would restart a program that is closing).
template <typename F>
void ShutDownStep(F&& f)
{
    try {
        f();
    } catch (const plat::RtError&) {
    }
}

} // namespace

void SetProgramEndHandler(ProgramEndHandler handler) { AppSt().endHandler = std::move(handler); }

void EndProgram(int code)
{
    if (AppSt().endHandler) {
        AppSt().endHandler(code);
        throw ProgramEnded{code};
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

void EndWithMessage(const QString& message)
{
    MsgBoxResult = 0;
    InfoBox(message);
    EndProgram(1);
}

void CountRun()
{
    RunCount += 1;
    int level = 0;
    for (int k = 1; k <= 5; ++k) {
        if (RunCount % (20 * k) == 0) {
            TidyFlags(k) = YeaStr;
            level = k;
        }
    }
    if (level > TidyLevel) TidyLevel = level;
    TidyFlags(3) = NewStrImage == 1 ? YeaStr : NayStr;
    if (LocStorOpt == 1) TidyFlags(6) = YeaStr;
    else if (LocStorOpt == 2) TidyFlags(6) = QStringLiteral("REX");
}

void ShutDown()
{
    QbForm1* form = Form1();
    ShutDownStep([] { UpdateCmdStack(1, QStringLiteral("ShutDown")); });
    // "No" to the rename question renames nothing; the changes are dropped only on a second,
    // explicit answer. The first answer (and O K) saves them under the structure's own name.
    if (BatchMode != Yea) ShutDownStep([] { SettleUnsavedChanges(false); });
    else if (StrUnsaved != 0) ShutDownStep([] { TempBkupStr(4); });
    if (DispChange != QLatin1String("Change")) ShutDownStep([] { PlayEventSound(QStringLiteral("ShutDown")); });
    DelocDetect = DelocDetectDef;
    // The program's own temporary files in its folder: crystal coordinates, structures converted
    // from diffraction data and downloaded crystal files; never an export or another user file.
    ShutDownStep([] {
        for (const char* p : {"\\*.xcc", "\\*.xlc", "\\*.xxs", "\\*.dxs", "\\*.cif"})
            KillFiles(ProgRoot() + QString::fromLatin1(p));
    });
    ShutDownStep([] { PlayEventSound(QStringLiteral("logoff")); });
    // No sound of this run plays on after it.
    ShutDownStep(StopEventSounds);
    if (form) form->Picture1->clear();
    plat::timeEndPeriod(1);
    ShutDownStep([] {
        if (plat::Left(plat::CurDir(), 2).compare(plat::Left(ProgDrive, 2), Qt::CaseInsensitive) != 0)
            plat::ChDrive(ProgDrive);
        plat::ChDir(ProgRoot());
    });
    if (UpdAvail > 0) {
        ShutDownStep([] {
            // Nothing downloaded is run or unpacked: the user is only told.
            Ask({.line1 = QStringLiteral("A newer version of Corvane is available.")});
        });
    }
    ShutDownStep([] { SetDisplayOption(SaveMode); });

    if (NewLogo == 1) {
        ShutDownStep([] {
            const QString file = MolFile(1);
            const QString lower = plat::LCase(file);
            if (lower.contains(QLatin1String("xxs")) || (lower.contains(QLatin1String("sxs")) && Elaborated(1) == YeaStr)) {
                const QString current = CurMol >= 1 && CurMol <= 2 && !MolFile(CurMol).isEmpty() ? MolFile(CurMol) : file;
                CopyFileOver(current, ProgRoot() + QStringLiteral("\\QbLogo.lxs"));
            }
        });
    }

    QString tidy = ProgRoot() + QStringLiteral("\\tidyqb.*");
    QString found;
    int readOnly = 0;
    ShutDownStep([&] { ChkFileExists(tidy, found, readOnly); });
    const int style = ShowTidy > 0 ? 4 : 7;
    if (TidyLevel != 0 && NoTidy == 0) {
        if (found == YeaStr && BatchMode != Yea) {
            ShutDownStep([&] {
                if (form) form->showMinimized();
                QStringList words;
                for (int i = 0; i <= 6; ++i) words << TidyFlags(i);
                ShellAndWait(tidy + QStringLiteral(" ") + words.join(QLatin1Char(' ')), style);
                plat::PauseMs(100);
            });
        }
        if (TidyLevel >= 3) ShutDownStep([] { ChkMolLog(); });
    }
    ShutDownStep([] { UpdateCmdStack(0, QString()); });
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    FormActive(1) = 0;
    ShutDownStep([] {
        const QString marker = TempDir + ProgFolder + QStringLiteral("\\QelbrixRunLog.Txt");
        if (plat::FileExists(marker)) plat::Kill(marker);
    });
    ShutDownStep([] { EraseAllData(); });
    AppSt().ExitChangesSettled = false;
    EndProgram(0);
}

void ExitProg()
{
    QbForm1* f = Form1();
    if (!f) {
        ShutDown();
        return;
    }
    f->Form_Unload();
}

void UnloadSideForms()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        const QString name = w->objectName();
        if (!w->isWindow() || !w->isVisible()) continue;
        if (!name.startsWith(QLatin1String("Qb"))) continue;
        if (name == QLatin1String("QbForm1") || name == QLatin1String("QbForm3") || name == QLatin1String("QbForm10"))
            continue;
        w->close();
    }
}

} // namespace qb
