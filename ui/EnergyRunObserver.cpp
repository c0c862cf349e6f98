#include "ui/EnergyRunObserver.h"

#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "display/Redisplay.h"
#include "energy/Routes.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/StartupState.h"
#include "platform/Process.h"
#include "ui/EnergyPanelReport.h"

namespace qb {

namespace {

// What the results depend on, shared by both observers.
class EngineContext : public RunObserver {
public:
    QString Command() const override { return CurCmd; }
    void StackCommand(int mode, const QString& code) const override { UpdateCmdStack(mode, code); }
    void ChooseMolecule(int& sel, QString& molecule, int& first, int& last, int atom) const override
    {
        SelectMolAB(sel, molecule, first, last, atom);
    }
};

class DialogueObserver final : public EngineContext {
public:
    void Progress(int line, const QString& text) const override
    {
        SetCtlText(line == 1 ? IOCtl::Label1 : IOCtl::Label2, text);
    }
    bool Pause(int ms) const override { return WaitForUser(QStringLiteral("Show"), ms) == YeaStr; }
    void Wait(int ms) const override { WaitForUser(QString(), ms); }
    void Busy() const override { SetWorkingMenusEnabled(false); }
    void Redraw() const override
    {
        if (EngineRoutes().pacedView)
            ReDisplayPaced(EyePaceMs);
        else
            ReDisplay();
    }
    void CycleEnergies() const override
    {
        if (HooksSt().RefreshEnergyPanel)
            HooksSt().RefreshEnergyPanel();
    }
    void Energies(double e) const override { ShowEnergies(e); }
    bool Unwatched() const override
    {
        return BatchMode == Yea && CmdArgs(2) == QLatin1String("minx") && plat::WithoutScreen();
    }
    void Fault(const QString& line1, const QString& line2) const override
    {
        SetCtlText(IOCtl::Label1, line1);
        SetCtlText(IOCtl::Label2, line2);
        WaitForUser(QString(), 5000);
    }
    void FaultNotice(const QString& line1, const QString& line2) const override
    {
        Prompt(1) = line1;
        Prompt(2) = line2;
        DataIO(0, 1);
    }
};

class QuietObserver final : public EngineContext {
public:
    void Progress(int, const QString&) const override {}
    bool Pause(int) const override { return false; }
    void Wait(int) const override {}
    void Busy() const override {}
    void Redraw() const override {}
    void CycleEnergies() const override {}
    void Energies(double) const override {}
    bool Unwatched() const override { return true; }
    void Fault(const QString&, const QString&) const override {}
    void FaultNotice(const QString&, const QString&) const override {}
};

const DialogueObserver kDialogueObserver;
const QuietObserver kQuietObserver;

} // namespace

const RunObserver& DialogueRunObserver()
{
    return kDialogueObserver;
}

const RunObserver& QuietRunObserver()
{
    return kQuietObserver;
}

} // namespace qb
