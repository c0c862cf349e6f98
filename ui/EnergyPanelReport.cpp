// The energy report and its log record. The panel's texts are the rounded values; the molecule
// totals themselves stay as the sweep summed them, so a report never changes the next energy.
#include "ui/EnergyPanelReport.h"
#include "ui/UiState.h"

#include "analysis/Delocalisation.h"
#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "display/Redisplay.h"
#include "energy/Energy.h"
#include "energy/EnergyReport.h"
#include "energy/Routes.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/RunStop.h"
#include "model/StartupState.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QWidget>

#include <cmath>

namespace qb {

namespace {

bool EnergyPanelUp() { return HooksSt().EnergyPanelShown && HooksSt().EnergyPanelShown(); }

QString EnergyText(double x) { return NumToStr(x); }

} // namespace

const QString& EnergyLogHeader()
{
    static const QString header = QStringLiteral(
        "Molecule - Enthalpy - Bond Strain - Angle Strain - Steric/Dipolar Int. - Dihedral Torsional Int. - Lone "
        "El/Pr Int. - OOP Strain - MDVE");
    return header;
}

void SettleEnergyTexts()
{
    EnergyPanelTexts& p = UiSt().Panel;
    if (p.unread) {
        const std::array<double, 8>& v = *p.unread;
        QString* texts[] = {&p.bond, &p.angle, &p.steric, &p.torsion, &p.lonePair, &p.oop, &p.current, &p.mdve};
        for (std::size_t k = 0; k < v.size(); ++k)
            *texts[k] = EnergyText(v[k]);
        p.unread.reset();
    }
    if (p.bestUnread) {
        p.best = EnergyText(*p.bestUnread);
        p.bestUnread.reset();
    }
}

void ShowEnergies(double e)
{
    EnergyState& st = EnergySt();
    const double cur = ShownEnergy(e);
    const double best = st.StrainE < NoEnergyYet ? ShownEnergy(st.StrainE, 6) : cur;
    EnergyPanelTexts& p = UiSt().Panel;
    const bool shown = EnergyPanelUp();
    // While a minimisation runs (its cycles and its dihedral rounds), the panel shows the sweeps'
    // energies no faster than the eye follows, and its pause comes with the showing: the texts
    // are always set, so the next showing (at the latest the cycle's own) shows the last of them.
    const bool minimising = CmdHas(QStringLiteral("MINM"));
    const bool due = !EngineRoutes().pacedView || !minimising || ShowingDue(PanelShownAt(), EyePaceMs);
    const bool redraw = shown && !UnseenBatchRun() && due;
    if (redraw)
        MarkShown(PanelShownAt());
    p.mdveLit = st.MdveE != 0;
    if (shown) {
        p.unread = std::array<double, 8>{RoundedTo(st.BondStrainE, 4), RoundedTo(st.AngleStrainE, 4),
                                         RoundedTo(st.StericDipE, 4),  RoundedTo(st.TorsionE, 4),
                                         RoundedTo(st.LonePairE, 4),   RoundedTo(st.OopStrainE, 4),
                                         cur,                          RoundedTo(st.MdveE, 4)};
        if (redraw) {
            if (HooksSt().RefreshEnergyPanel)
                HooksSt().RefreshEnergyPanel();
            WaitForUser(QString(), 5);
        }
    }
    if (CmdHas(QStringLiteral("MINM"))) {
        p.bestUnread = best;
        if (redraw && HooksSt().RefreshEnergyPanel)
            HooksSt().RefreshEnergyPanel();
        return;
    }
    if (!CmdHas(QStringLiteral("MINQ")) || QStringLiteral("SVARBMINMDH").contains(CurCmd))
        return;
    double total = cur, deloc = 0;
    if (DelocEngOn == 1) {
        QString mol = MolName(CurMol >= 1 && CurMol <= 3 ? CurMol : 1);
        int show = 0;
        DelocAromatic(mol, show);
        DelocAromEnergy(0, deloc);
        total = cur - deloc;
    }
    if (total > 1000)
        total = RoundedTo(total, EnergyDecimals(total));
    if (BatchMode == Yea) {
        if (CurCmd == QLatin1String("MINQPRE"))
            WaitForUser(QString(), 2000);
        else if (shown && HooksSt().RecordEnergyData)
            HooksSt().RecordEnergyData();
        return;
    }
    const double start = ShownEnergy(st.StartStrainE);
    if (CurCmd == QLatin1String("MINQMME")) {
        p.seconds = EnergyText(st.MinSeconds);
        if (HooksSt().RefreshEnergyPanel)
            HooksSt().RefreshEnergyPanel();
    }
    const QString startText = QStringLiteral("The starting molecular strain energy :") + EnergyText(start) + QStringLiteral("  ");
    QString line1;
    if (st.MinResult == QLatin1String("Successful"))
        line1 = startText + QStringLiteral("The minimum molecular strain energy :") + EnergyText(cur);
    else if (st.MinResult == QLatin1String("Searching") || st.MinResult == QLatin1String("Aborted"))
        line1 = startText + QStringLiteral("The current molecular strain energy :") + EnergyText(cur);
    else
        line1 = QStringLiteral("The current molecular strain energy :") + EnergyText(cur);
    SetCtlText(IOCtl::Label1, line1);
    if (CurCmd == QLatin1String("MINQPRE"))
        SetCtlText(IOCtl::Label2, QStringLiteral("     Click {OK}"));
    else
        SetCtlText(IOCtl::Label2, QStringLiteral("The total stereo-electronic energy :") + EnergyText(total) +
                                      QStringLiteral("    The strain energy :") + EnergyText(cur) +
                                      QStringLiteral("    The delocalization energy :") + EnergyText(-deloc));
    // The report waits for O K or Enter, so both are at hand here, whatever the command before (a
    // rename-and-save, a foreign file's load) left hidden or wherever the keyboard went.
    SetCtlText(IOCtl::Command2, OKStr);
    SetCtlVisible(IOCtl::Command2, true);
    SetCtlEnabled(IOCtl::Command2, true);
    // A window manager may still have made a side panel the active window. The box takes the
    // focus before its window is active again, so the O K button's focus is not passed through.
    FocusCtl(IOCtl::Text2);
    if (QWidget* box = IOWidget(IOCtl::Text2); box && !box->isActiveWindow())
        box->window()->activateWindow();
    WaitForUser(QString(), 0);
}

void LogEnergyData()
{
    SettleEnergyTexts();
    const EnergyState& st = EnergySt();
    const EnergyPanelTexts& p = UiSt().Panel;
    const auto record = [&](int fileNo) {
        plat::Write(fileNo, {StrName, p.current, p.bond, p.angle, p.steric, p.torsion, p.lonePair, p.oop,
                             EnergyText(RoundedTo(st.MdveE, 4))});
    };
    try {
        if (BatchMode == Nay) {
            QString log = LogBase + QStringLiteral("-SED.log");
            if (HooksSt().LogLineOnce)
                HooksSt().LogLineOnce(EnergyLogHeader(), log);
            plat::OpenFile out(log, plat::OpenMode::Append);
            plat::Print(out, {});
            record(out);
        } else {
            plat::OpenFile out(ProgDrive + ProgFolder + QStringLiteral("\\EnergyData.log"), plat::OpenMode::Append);
            if (plat::Lof(out) < 8)
                plat::Write(out, {EnergyLogHeader()});
            record(out);
        }
    } catch (const plat::RtError&) {
        // A log that cannot be written loses this record; the energy stands.
    }
    WaitForUser(QString(), 5);
}

void EnergyPanelStop()
{
    if (!CmdHas(QStringLiteral("MIN")) || MinCycles < 2)
        return;
    StopRun();
    UiSt().Panel.stopCaption = QStringLiteral("Done");
    if (HooksSt().RefreshEnergyPanel)
        HooksSt().RefreshEnergyPanel();
}

} // namespace qb
