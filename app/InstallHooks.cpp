#include "app/InstallHooks.h"

#include "app/AppState.h"
#include "app/Erase.h"
#include "app/SaveStructure.h"
#include "app/ShutDown.h"
#include "analysis/Measure.h"
#include "analysis/PartialBonds.h"
#include "construct/BondLength.h"
#include "construct/ConstructState.h"
#include "energy/EnergyState.h"
#include "app/FileDialogue.h"
#include "app/FileHelpers.h"
#include "app/ForeignImport.h"
#include "app/LoadStructure.h"
#include "app/MainLayout.h"
#include "app/QbForm1.h"
#include "app/SaveStructure.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/Prompt.h"
#include "app/StructureFile.h"
#include "construct/Construction.h"
#include "construct/Linking.h"
#include "construct/Elaborate.h"
#include "display/AtomDraw.h"
#include "display/DisplaySettings.h"
#include "display/Picking.h"
#include "display/Redisplay.h"
#include "display/Rotate.h"
#include "energy/Energy.h"
#include "energy/ForceField.h"
#include "energy/Minimise.h"
#include "environment/Environment.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "ui/ExamPanel.h"
#include "ui/BuilderPanel.h"
#include "ui/QbForm12.h"
#include "ui/AtomicTable.h"
#include "ui/EnergyRunObserver.h"
#include "ui/MinQuestions.h"
#include "ui/MovementPanel.h"
#include "ui/QbForm7.h"

#include <QMenu>

namespace qb {

void InstallHooks()
{
    Hooks& h = HooksSt();
    h.EnergyObserver = &DialogueRunObserver();
    h.MinAsk = &DialogueMinQuestions();
    h.CommandOnTop = [](const QString& code) { EnergySt().Caller = CallerFactsOf(code); };
    h.TurnMolecule = [](const QString& name, double angle) {
        int counter = 0;
        RotateMol(name, counter, 0, angle);
    };
    h.CursorAtomInfo = [](int& atom) { CursorAtomInfo(atom); };
    h.AtomStatus = [](int& atom) { AtomStatus(atom); };
    h.SplitStr = [](int& atom) { SplitStr(atom); };
    h.PlayEventSound = [](const QString& event) { PlayEventSound(event); };
    h.RefreshNonBond = [](int atom) { RefreshNonBond(atom); };
    h.DockedThroughBond = [] { return DockType == QLatin1String("TT"); };
    h.PivotPicked = [](int atom) { PanelPivotPicked(atom); };
    h.ShowMovementPanel = [](bool modal) { modal ? ShowMovementPanelModal() : ShowMovementPanel(); };
    h.LogLineOnce = [](const QString& text, QString& path) { LogLineOnce(text, path); };
    h.KillFiles = [](const QString& pattern) { KillFiles(pattern); };
    InstallEnergyPanelHooks();
    h.DrawAtomCircle = [](int atom, double increment, int colour) { DrawAtomCircle(atom, increment, colour); };
    h.ReDisplay = [] { ReDisplay(); };
    h.DelocAromEnergy = [](int count) {
        double unused = 0;
        DelocAromEnergy(count, unused);
    };
    h.ApplyDisplayOption = [](const QString& code) {
        SetDisplayOption(code);
        SetDispCodes(OptionLetterString());
    };
    h.ReviewStr = [](int& count) { ReviewStr(count); };
    h.MolPairEnergies = [](int slot) { MolPairEnergies(slot); };
    h.RelocateMolB = [] { RelocateMolB(); };
    h.TooManyAtoms = [] { return TooManyAtoms == Yea; };
    h.LinkMols = [] { LinkMols(); };
    h.ElementIndex = [](QString& sym, int& idx) { ElementIndex(sym, idx); };
    h.ShowAtomicTable = [] { ShowAtomicTable(); };
    h.UnloadAtomicTable = [] { UnloadAtomicTable(); };
    h.SaveStructure = [](const QString& mode, int index) { SaveStr(mode, index); };
    h.GetDataFile = [](QString& path, int& attr, int& mode) { GetDataFile(path, attr, mode); };
    h.ShellAndWait = [](const QString& cmdLine, int style) { return ShellAndWait(cmdLine, style); };
    // Inside a command the failed evaluation is abandoned, and the command's boundary reloads.
    h.RecoveryReload = [] {
        if (AppSt().RecoveryBoundary > 0)
            throw EnergyRecovery{};
    };
    h.MolSummaryView = [](const QString& axis) { MolSummaryView(axis); };
    h.DelAtom = [](int n) { DelAtom(n); };
    h.SortAtoms = [](int withLigands) { SortAtoms(withLigands); };
    h.EraseMolData = [](const QString& name) { EraseMolData(name); };
    h.SetBondLen = [](int i, int j, const QString& code, double factor) { SetBondLen(i, j, code, factor); };
    h.SetBondLen2 = [](int i, int j, double factor, int order) { SetBondLen2(i, j, factor, order); };
    h.BondAngleCalc = [](int end1, int centre, int end2, double& angle, int& wantE, double& e, int& slotMode) {
        BondAngleCalc(end1, centre, end2, angle, wantE, e, slotMode);
    };
    h.BondAngle = [](int end1, int centre, int end2) { return BondAngle(end1, centre, end2); };
    h.NonBondTotal = [](int atom) {
        EnergyState& est = EnergySt();
        est.AtStericE = 0;
        est.AtLonePairE = 0;
        est.AtLpShareE = 0;
        if (LoneSyms.contains(AtomSym(atom))) {
            LonePairInteract(atom);
            return est.AtLonePairE - est.AtLpShareE;
        }
        StericInteract(atom);
        return est.AtStericE;
    };
    h.BondEnergy = [](int w, int s, double& r, double& e) { BondEnergy(w, s, r, e); };
    h.TorsionEnergy = [](int a, int b, double orderAB, double& et, double& ep) { TorsionEnergy(a, b, orderAB, et, ep); };
    h.StructureChanged = [] { StructureChanged(); };
    h.AnalysisEnergies = [](int slot) { MolPairEnergies(slot); };
    h.RefreshEnergyTable = [](int mol, int first, int count) { RefreshEnergyTable(mol, first, count); };
    h.BuildEnergyTable = [](int mol, int first, int count) { BuildEnergyTable(mol, first, count); };
    h.MinimizeMol = [](double& energy) { MinimiseHere(energy); };
    h.AutoSaveChanged = [] { AutoSaveChanged(); };
    h.ReDisplayMol = [](QString& molName) { ReDisplay(molName); };
    h.MeasureSel = [](int count) { MeasureSel(count); };
    h.UnloadSideForms = [] { UnloadSideForms(); };
    h.TempBkupChk = [] { TempBkupChk(); };
    h.ShowSourceFile = [] {
        if (ReadSrcFile.isEmpty()) return;
        int pid = 0;
        ShellAndWait(QStringLiteral("notepad.exe ") + ReadSrcFile, pid, -1);
    };
    h.SetEnvVars = [](const QString& line) { SetEnvVars(line); };
    h.UpdtMolLogKW = [] { UpdtMolLogKW(); };
    h.FindSourceFile = [] { FindSourceFile(); };
    h.SourceTag = [](QString& title, const QString& path) { SourceTag(title, path); };
    h.LayoutForm1 = [] { LayoutForm1(); };
    h.TsBondingUncertain = [] { return PartialBondsUnreviewed(); };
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
                const bool enabled = on && !(held && changes);
                m->menuAction()->setEnabled(enabled);
                m->setEnabled(enabled);
            }
    };
    h.EndWithMessage = [](const QString& message) { EndWithMessage(message); };
    h.Inform = [](const QString& message) { InfoBox(message); };
    h.CollectSide = [](int x, int fixed, int moved, const QString& code, double value) {
        CollectSide(x, fixed, moved, code, value);
    };
    h.CollectSideBare = [](int x, int fixed, int moved, const QString& code, double value) {
        ConstructSt().SideShiftBare = true;
        CollectSide(x, fixed, moved, code, value);
        ConstructSt().SideShiftBare = false;
    };
    h.PickSide = [](int fixed, int moved, const QString& code, double value) { PickSide(fixed, moved, code, value); };
    h.ElabAtoms = [](QString& mode, QString& scope, QString& molecule) { ElabAtoms(mode, scope, molecule); };
    h.WriteStrFile = [](int mol) { WriteStrFile(mol); };
    InstallExamPanelHooks(h);
}

} // namespace qb
