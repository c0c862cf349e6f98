/*
 * Fills the shared table of callbacks through which the lower folders reach code they do not
 * include themselves. The folder installers run first on the one table, then the application
 * assigns its own entries as lambdas that capture nothing and forward to its routines. State such
 * as the main window, the open panels and the recovery depth is looked up when an entry is called,
 * not when it is installed, so the table can be laid before a window exists.
 */
#include "app/InstallHooks.h"

#include "analysis/AnalysisEntries.h"
#include "app/AppState.h"
#include "app/FileDialogue.h"
#include "app/FileHelpers.h"
#include "app/ForeignImport.h"
#include "app/LoadStructure.h"
#include "app/MainLayout.h"
#include "app/QbForm1.h"
#include "app/SaveStructure.h"
#include "app/ShutDown.h"
#include "app/StructureFile.h"
#include "construct/ConstructEntries.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/Prompt.h"
#include "display/DisplayEntries.h"
#include "energy/EnergyEntries.h"
#include "environment/EnvironmentEntries.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "ui/BuilderPanel.h"
#include "ui/ExamPanel.h"
#include "ui/QbForm12.h"
#include "ui/UiEntries.h"

#include <QMenu>

namespace qb {

void InstallHooks()
{
    // Must stay a reference: the installers and the assignments below write into the shared table
    // itself.
    Hooks& h = HooksSt();
    // Each folder below the application fills the entries it serves; the application adds its own.
    InstallModelEntries(h);
    InstallAnalysisEntries(h);
    InstallDisplayEntries(h);
    InstallEnergyEntries(h);
    InstallConstructEntries(h);
    InstallEnvironmentEntries(h);
    InstallUiEntries(h);
    // No target is passed: the load sets MolBNewFirst just before it calls this routine, and a
    // caller through the table has to do the same.
    h.RelocateMolB = [] { RelocateMolB(); };
    h.TooManyAtoms = [] { return TooManyAtoms == Yea; };
    h.ElementIndex = [](QString& sym, int& idx) { ElementIndex(sym, idx); };
    h.SaveStructure = [](const QString& mode, int index) { SaveStr(mode, index); };
    h.GetDataFile = [](QString& path, int& attr, int& mode) { GetDataFile(path, attr, mode); };
    h.ShellAndWait = [](const QString& cmdLine, int style) { return ShellAndWait(cmdLine, style); };
    // Inside a command the failed evaluation is abandoned, and the command's boundary reloads.
    h.RecoveryReload = [] {
        // At depth zero nothing is thrown and the call returns, so the caller must cope with both
        // outcomes.
        if (AppSt().RecoveryBoundary > 0)
            throw EnergyRecovery{};
    };
    h.MolSummaryView = [](const QString& axis) { MolSummaryView(axis); };
    h.StructureErased = [] {
        // With BkupFormula empty, TempBkupChk skips its comparison, so the next structure is not
        // taken for a changed form of the erased one.
        BkupFormula.clear();
        CurFormula.clear();
    };
    h.AutoSaveChanged = [] { AutoSaveChanged(); };
    h.UnloadSideForms = [] { UnloadSideForms(); };
    // More than a check: it can auto-save, write the temporary copy and ask the user about
    // renaming.
    h.TempBkupChk = [] { TempBkupChk(); };
    h.ShowSourceFile = [] {
        if (ReadSrcFile.isEmpty()) return;
        int pid = 0;
        ShellAndWait(QStringLiteral("notepad.exe ") + ReadSrcFile, pid, -1);
    };
    h.FindSourceFile = [] { FindSourceFile(); };
    h.SourceTag = [](QString& title, const QString& path) { SourceTag(title, path); };
    h.LayoutForm1 = [] { LayoutForm1(); };
    h.MainWindowPicture = []() -> plat::PictureBox* {
        QbForm1* f = Form1();
        return f ? f->Picture1 : nullptr;
    };
    h.MainWindowControl = [](int control) -> QWidget* {
        QbForm1* f = Form1();
        if (!f) return nullptr;
        switch (static_cast<IOCtl>(control)) {
        case IOCtl::Label1: return f->Label1;
        case IOCtl::Label2: return f->Label2;
        case IOCtl::Label3: return f->Label3;
        case IOCtl::Label4: return f->Label4;
        case IOCtl::Label5: return f->Label5;
        case IOCtl::Label6: return f->Label6;
        case IOCtl::Text2: return f->Text2;
        case IOCtl::Command1: return f->Command1;
        case IOCtl::Command2: return f->Command2;
        }
        // Reached by a number that matches no case; callers get the same null as when there is no
        // window.
        return nullptr;
    };
    h.MainWindow = []() -> QWidget* { return Form1(); };
    h.EnableWorkingMenus = [](bool on) {
        QbForm1* f = Form1();
        if (!f) return;
        // While the builder or a tool panel works on the structure, the menus whose commands
        // would load, clear, rebuild or move it under the panel stay off; Query, Utilities and
        // Tools only read it.
        const bool held = BuilderHoldsStructure() || (ExamPanel() && ExamPanel()->isVisible()) ||
                          DockPanelWindow() != nullptr;
        for (QMenu* m : {f->mnuStr, f->mnuConst, f->mnuEngy, f->mnuMov, f->mnuQuer, f->mnuUtil, f->mnuTools})
            if (m) {
                const bool changes = m == f->mnuStr || m == f->mnuConst || m == f->mnuEngy || m == f->mnuMov;
                // With the builder open and on true, mnuStr goes off and mnuQuer stays on; with on
                // false all seven go off. The panels are looked at once per call, so closing one
                // needs another call to bring the menus back.
                const bool enabled = on && !(held && changes);
                m->menuAction()->setEnabled(enabled);
                m->setEnabled(enabled);
            }
    };
    h.EndWithMessage = [](const QString& message) { EndWithMessage(message); };
    h.Inform = [](const QString& message) { InfoBox(message); };
    // Numbered as in TempBkupStr: 1 is molecule A, 2 is B, 3 the pair.
    h.WriteStrFile = [](int mol) { WriteStrFile(mol); };
}

} // namespace qb
