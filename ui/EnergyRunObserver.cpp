#include "ui/EnergyRunObserver.h"

#include "dialogue/Answers.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "display/Redisplay.h"
#include "display/Scale.h"
#include "energy/EnergyState.h"
#include "model/Constants.h"
#include "energy/Routes.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/StartupState.h"
#include "platform/Process.h"
#include "ui/EnergyPanelReport.h"

namespace qb {

namespace {

// What the results depend on, shared by both observers. Whatever changes what a run reads (the
// command, the molecule's place) or may wait for the user tells the run so (OutsideTurn).
class EngineContext : public RunObserver {
public:
    void RunStep(Step step, const QString& code) const override
    {
        UpdateCmdStack(step == Step::Enter ? 1 : step == Step::Leave ? 0 : 2, code);
        Restacked();
    }

protected:
    // The stack taken back pops one entry at a time, as a run's own steps leave, and stops where
    // a pop takes nothing off (a push the full stack refused is owed a pop first).
    static void Unwind(int depth)
    {
        while (CmdDepth > depth) {
            const int before = CmdDepth;
            UpdateCmdStack(0, QString());
            Restacked();
            if (CmdDepth >= before)
                break;
        }
    }

private:
    // A new code on top: the force field's facts follow it, and what the run read is read again.
    static void Restacked()
    {
        EnergySt().Caller = CallerFactsOf(CurCmd);
        OutsideTurn();
    }
};

class DialogueObserver final : public EngineContext {
public:
    int Frame(const RunFrame& f) const override
    {
        if (f.unwindTo)
            Unwind(*f.unwindTo);
        // Off as every command puts them off, so that the end of the energy command, which puts
        // back menus that are off, finds them so: switched off behind the gating's back, they
        // stayed off at idle after Energy > Calculate.
        if (f.menus == RunFrame::Menus::Off)
            DisableMenus();
        else if (f.menus == RunFrame::Menus::On && MenusOn == 0)
            EnableMenus();
        if (f.caption)
            SetCtlText(IOCtl::Command1, *f.caption);
        if (f.stopButtonAway)
            PutAwayStopButton();
        if (!f.fitTo.isEmpty()) {
            StrExtents(f.fitTo, 1);
            OutsideTurn();
        }
        return CmdDepth;
    }
    void Progress(int line, const QString& text, Show how) const override
    {
        const IOCtl ctl = line == 1 ? IOCtl::Label1 : line == 2 ? IOCtl::Label2 : IOCtl::Text2;
        const QString shown = CtlText(ctl);
        if (how == Show::IfBlank && !shown.isEmpty())
            return;
        if (how == Show::ClearIf && shown != text)
            return;
        SetCtlText(ctl, how == Show::ClearIf ? QString() : how == Show::Append ? shown + text : text);
    }
    bool Pause(int ms) const override
    {
        const bool stopped = WaitForUser(QStringLiteral("Show"), ms) == YeaStr;
        OutsideTurn();
        return stopped;
    }
    void Wait(int ms) const override
    {
        WaitForUser(QString(), ms);
        OutsideTurn();
    }
    void Redraw(const std::optional<QString>& molecule) const override
    {
        if (molecule) {
            QString name = *molecule;
            ReDisplay(name);
        } else if (EngineRoutes().pacedView) {
            ReDisplayPaced(EyePaceMs);
        } else {
            ReDisplay();
        }
        OutsideTurn();
    }
    RunReply Ask(const RunQuestion& q) const override
    {
        const Reply r = qb::Ask({.line1 = q.line1, .line2 = q.line2, .answers = q.answers, .hint = q.hint, .mode = q.mode});
        OutsideTurn();
        return {.choice = r.choice, .typed = r.typed};
    }
    void CycleEnergies() const override
    {
        if (HooksSt().RefreshEnergyPanel)
            HooksSt().RefreshEnergyPanel();
        OutsideTurn();
    }
    void Energies(double e) const override
    {
        ShowEnergies(e);
        OutsideTurn();
    }
    bool Unwatched() const override
    {
        return BatchMode == Yea && CmdArgs(2) == QLatin1String("minx") && plat::WithoutScreen();
    }
    void Fault(const QString& line1, const QString& line2) const override
    {
        SetCtlText(IOCtl::Label1, line1);
        SetCtlText(IOCtl::Label2, line2);
        WaitForUser(QString(), 5000);
        OutsideTurn();
    }
    void FaultNotice(const QString& line1, const QString& line2) const override
    {
        Prompt(1) = line1;
        Prompt(2) = line2;
        DataIO(0, 1);
        OutsideTurn();
    }
};

class QuietObserver final : public EngineContext {
public:
    int Frame(const RunFrame& f) const override
    {
        if (f.unwindTo)
            Unwind(*f.unwindTo);
        return CmdDepth;
    }
    void Progress(int, const QString&, Show) const override {}
    bool Pause(int) const override { return false; }
    void Wait(int) const override {}
    void Redraw(const std::optional<QString>&) const override {}
    RunReply Ask(const RunQuestion&) const override { return {}; }
    void CycleEnergies() const override {}
    void Energies(double) const override {}
    bool Unwatched() const override { return true; }
    void Fault(const QString&, const QString&) const override {}
    void FaultNotice(const QString&, const QString&) const override {}
};

const DialogueObserver kDialogueObserver;
const QuietObserver kQuietObserver;

} // namespace

CallerFacts CallerFactsOf(const QString& code)
{
    const auto has = [&code](const char* fragment) { return !code.isEmpty() && code.contains(QLatin1String(fragment)); };
    CallerFacts f;
    f.minimising = has("MIN");
    f.recordsOneAtom = code == QLatin1String("MINAM");
    f.faultsQuiet = QStringLiteral("VRCg").contains(code);
    f.moleculeRun = has("MINM");
    f.atomRun = has("MINA");
    f.valencesAsked = !QStringLiteral("ACDRBMINA").contains(code);
    f.marksPartialBonds = !code.isEmpty() && QStringLiteral("MINMRB").contains(code);
    using R = CallerFacts::Round;
    f.round = code == QLatin1String("MINM")         ? R::Plain
              : code == QLatin1String("MINMRB")     ? R::Dihedral
              : code == QLatin1String("MINMDH")     ? R::DriverGlobal
              : code == QLatin1String("MINMDHGlob") ? R::DriverGlobalStart
                                                    : R::None;
    f.quickMeasure = code == QLatin1String("MINQMS");
    f.turnsIntoPicture = has("RB") || code == QLatin1String("MINMDH");
    f.dockAuto = code == DockAutoCode;
    return f;
}

const RunObserver& DialogueRunObserver()
{
    return kDialogueObserver;
}

const RunObserver& QuietRunObserver()
{
    return kQuietObserver;
}

} // namespace qb
