/*
 * Moves one docked molecule against the other along a pair of chosen sites, either one step per
 * press or driven until a distance or an energy target is met. The settings live in scan, which
 * the buttons and text boxes fill and the measuring, energy and stepping calls read and update. A
 * move needs both sites, so a press without them runs the selection instead. With sites present it
 * reads the target, prepares direction and step, moves, then measures again and refreshes picture
 * and boxes. Closing hides the window, so opening it again has to clear the old selection.
 */
#include "ui/QbForm12.h"

#include "analysis/Analyse.h"
#include "analysis/Measure.h"
#include "dialogue/Answers.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "display/AtomDraw.h"
#include "display/Redisplay.h"
#include "energy/DihedProfile.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "energy/ShortMinimise.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "platform/Text.h"
#include "ui/ProfileChart.h"

#include <QApplication>
#include <QGridLayout>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>

namespace qb {

namespace {

DockDistPanel* FindDockPanel() { return FindToolPanel<DockDistPanel>("QbForm12"); }

// Atom 0 stands for no site chosen and draws nothing.
void CircleSite(int atom)
{
    if (atom > 0)
        DrawAtomCircle(atom, 0.165, -1);
}

} // namespace

DockDistPanel::DockDistPanel(QWidget* owner)
    : ToolPanel(owner, {.formName = "QbForm12",
                        .formIndex = 12,
                        .title = "Adjust Dock Dist.",
                        .steps = {".001", ".01", ".1", ".0001"},
                        .stepBox = "Change Unit (A)",
                        .distanceBox = "Distance (Angs)",
                        .profile = "Dist. Eng. Prof."})
{
    target = QStringLiteral("D");
    // There is no angle box: its row holds ReSelect Atoms.
    grid()->addWidget(AddButton(15, QStringLiteral("ReSelect Atoms")), 7, 0);
    Button(15)->clicked = [this] { ReSelectClick(); };
    Text1->installEventFilter(new ClickFilter(this, [this] { Text1Done(); }));
    Text3->installEventFilter(new ClickFilter(this, [this] { ReadTarget(); }));

    scan.showStep = [this](const QString& s) { Text1->setText(s); };
    scan.showDistance = [this](const QString& d) { Text3->setText(d); };
    scan.showEnergy = [this] { Frm12EngDisp(); };
    // The order matters: AutomaticClick empties the distance box, so the target is written after
    // it, and MoveClick then reads the target from that box.
    scan.driveTo = [this](double t) {
        AutomaticClick();
        Text3->setText(NumToStr(t));
        MoveClick();
    };
    adjustSize();
}

// The window object is reused between openings, so the sites of the last docking are dropped here.
// The command code pushed here is the one Exit takes off again.
void DockDistPanel::Load()
{
    activated_ = false;
    scan.fixed = scan.moveable = 0;
    UpdateCmdStack(1, DockAutoCode);
    StepClick(11);
}

// Returns the chosen atom, or 0 when the reply does not begin with a number. A number that cannot
// be used, such as "0" or "-3", asks again instead of closing the window.
int DockDistPanel::AskSite(const QString& which)
{
    for (;;) {
        const Reply r = Ask({.line1 = QStringLiteral("Docking has juxtaposed two sites (atoms/lone pairs), one in each "
                                                     "molecule, for dipolar interaction."),
                             .line2 = QStringLiteral("One atom/site/molecule will be held fixed, and the other "
                                                     "atom/site/molecule will be moved."),
                             .hint = ClickEnterStr + which,
                             .mode = 1});
        const QString text = r.typed.trimmed();
        // No number at all ("exit", an empty box, the untouched instruction): no site is chosen,
        // and the window closes.
        const QRegularExpression leadingNumber(QStringLiteral("^[+-]?\\.?[0-9]"));
        if (!leadingNumber.match(text).hasMatch())
            return 0;
        // A click puts " 5 O" into the box: the leading number names the atom.
        const int a = plat::CLng(plat::Val(text));
        // While the second site is asked for, scan.fixed already holds the first, so one atom
        // cannot serve as both.
        if (a < 1 || a > NumAtoms || a == scan.fixed)
            continue;
        CircleSite(a);
        return a;
    }
}

void DockDistPanel::SelSites()
{
    setEnabled(false);
    scan.margin = 0.2;
    StopClick();
    ManualClick();
    scan.setDist = 1.0;
    scan.fixed = scan.moveable = 0;
    // The first answer must be stored before the second question, because AskSite compares against
    // it.
    scan.fixed = AskSite(QStringLiteral("the FIXED molecule's atom/site."));
    if (scan.fixed > 0)
        scan.moveable = AskSite(QStringLiteral("the MOVEABLE molecule's atom/site."));
    // Enabled again before the cancel branch: the window is only hidden by Exit, and the disabled
    // state would stay with it.
    setEnabled(true);
    // One site alone is no use, so cancelling either question clears both and closes the panel.
    if (scan.fixed == 0 || scan.moveable == 0) {
        scan.fixed = scan.moveable = 0;
        Exit();
        return;
    }
    SetUpDockSites(scan);
    // Replaces the step ManualClick has just set, so work on a new pair starts with the finest
    // step.
    scan.step = 0.0001;
    Text1->setText(NumToStr(scan.step));
    ShowDistance();
}

void DockDistPanel::ShowDistance()
{
    Text3->setText(PlainNum(RoundedTo(scan.dist, 4)) + QStringLiteral(" -") + QString::number(scan.order));
}

void DockDistPanel::Frm12EngDisp() { ShowEnergyValue(scan.energy); }

// Empties the distance box at the end, so a caller that wants the distance seen must call
// ShowDistance afterwards, as MinimizeClick does.
void DockDistPanel::ManualClick()
{
    SetMode(1, QStringLiteral("M"), 0.001);
    RightClick();
    Text1Done();
    scan.energyShown = QStringLiteral("N");
    EnergyClick();
    Text3->clear();
}

void DockDistPanel::AutomaticClick()
{
    SetMode(2, QStringLiteral("A"), scan.step);
    scan.energyShown = QStringLiteral("Y");
    EnergyClick();
    scan.step = 0.001;
    RightClick();
    Text1Done();
    Text3->clear();
    target = QStringLiteral("D");
}

// The test on the fixed site comes first, so DockEnergy is not run before a selection.
bool DockDistPanel::ComputeEnergy() { return scan.fixed != 0 && DockEnergy(scan, 1); }

// "L <-" brings the sites together, "-> R" sets them apart.
void DockDistPanel::LeftClick() { SetDirection(6, -1); }
void DockDistPanel::RightClick() { SetDirection(7, 1); }

// With the direction at -1, both ".1" and "-.1" give -0.1. An entry such as .00004 rounds to 0,
// which SetMotion replaces by 0.0001 in manual mode.
void DockDistPanel::Text1Done()
{
    // The box shows the signed step: its size takes the direction the buttons chose, so a shown
    // "-.1" read back does not turn the direction round.
    scan.step = RoundedTo(std::fabs(plat::Val(Text1->text())) * scan.sign, 4);
}

// The distance is read on every call, but the target switches to "D" only during an automatic move
// with a positive distance, and not under "MINMRB".
void DockDistPanel::ReadTarget()
{
    targetDist_ = plat::Val(Text3->text());
    if (CurCmd != QLatin1String("MINMRB") && mode == QLatin1String("A") && moving_ && targetDist_ > 0)
        target = QStringLiteral("D");
}

// Prepares a move from the present geometry: distance first, then the energy if it is shown, then
// step and starting direction. It must follow ReadTarget, whose target decides the direction.
void DockDistPanel::SetMotion()
{
    scan.dist = 0;
    MeasureSites(scan);
    if (scan.energyShown != QLatin1String("Y")) {
        ClearEnergyValue();
    } else {
        DockEnergy(scan, 0);
        Frm12EngDisp();
    }
    if (mode == QLatin1String("M")) {
        if (scan.step == 0)
            scan.step = 0.0001;
    } else {
        // An automatic run starts from this step whatever the step box held.
        scan.step = 0.001;
        if (target == QLatin1String("D")) {
            // The sign is the way to go: at 2.5 a target of 3 gives 1 (apart), a target of 2 gives
            // -1 (together), and an equal distance gives 0.
            scan.signHist[0] = targetDist_ > scan.dist ? 1 : (targetDist_ < scan.dist ? -1 : 0);
        } else {
            scan.energyShown = QStringLiteral("N");
            EnergyClick();
            if (scan.energyShown == QLatin1String("Y"))
                DockEnergy(scan, 1);
            // For the energy target, a positive energy starts the sites apart and a negative one
            // starts them together.
            scan.signHist[0] = scan.energy > 0 ? 1 : (scan.energy < 0 ? -1 : 0);
        }
    }
    // Only the size is shown here; Text1Done reads it back and gives scan.step the sign of the
    // chosen direction.
    Text1->setText(NumToStr(std::fabs(scan.step)));
    Text1Done();
}

// moving_ is raised before ReadTarget, which would otherwise leave the target at the "E" of an
// earlier run.
void DockDistPanel::MoveClick()
{
    moving_ = true;
    WaitForUser(QStringLiteral("Show"), 10);
    Light({5, 8}, 5);
    // Without both sites this press only selects them; moving takes another press.
    if (scan.fixed == 0 || scan.moveable == 0) {
        SelSites();
        Light({5, 8}, 8);
        moving_ = false;
        return;
    }
    ReadTarget();
    // No positive distance in the box means the run is steered by energy instead.
    if (targetDist_ <= 0)
        target = QStringLiteral("E");
    SetMotion();
    if (mode == QLatin1String("M")) {
        DockStepMove(scan);
    } else if (!RunDrive([this] { DriveDockSites(scan, target, targetDist_); })) {
        return;
    }
    MeasureSites(scan);
    ReDisplay();
    CircleSite(scan.moveable);
    CircleSite(scan.fixed);
    // An automatic move evaluates the energy even when its display is off; a manual one just
    // clears the field.
    if (scan.energyShown != QLatin1String("Y") && mode != QLatin1String("A")) {
        ClearEnergyValue();
    } else if (DockEnergy(scan, 1)) {
        SetCtlText(IOCtl::Label1, ContactSummary(RoundedTo(scan.dist, 4), scan.minDist));
        Frm12EngDisp();
    }
    moving_ = false;
    Text1->setText(NumToStr(scan.step));
    ShowDistance();
    MoveEnded();
    MolChanged(1) = 1;
}

// If the minimisation returns false, mode, step and boxes stay as they were.
void DockDistPanel::MinimizeClick()
{
    if (!ShortMinimise(scan.key, 0))
        return;
    // The structure moved: the sites are measured again where they now stand.
    ManualClick();
    MeasureSites(scan);
    ShowDistance();
    scan.step = 0.001;
    Text1->setText(NumToStr(scan.step));
    Light({4}, 0);
}

// Cancelling the new selection closes the panel, since SelSites has already dropped the old pair.
void DockDistPanel::ReSelectClick()
{
    StepClick(11);
    SelSites();
}

void DockDistPanel::ProfileClick()
{
    if (scan.fixed == 0 || scan.moveable == 0)
        return;
    RunProfile([this] { DistEngProf(); });
}

// The qb:: prefix is needed: inside the class the plain name finds this member, which takes no
// argument.
void DockDistPanel::DistEngProf() { qb::DistEngProf(scan); }

void DockDistPanel::Exit()
{
    if (Running()) {
        // The run ends after its step; the window closes once it has returned.
        close();
        return;
    }
    // The transition-state complex's weak close contacts end with the window.
    ContactK = EngScale * 40;
    AnalyseStr(0);
    scan.bx.clear();
    scan.by.clear();
    scan.bz.clear();
    EngFormUp = Nay;
    EnableMenus();
    ReDisplay();
    // The code is popped only while it is the current command, so another command's entry is not
    // removed.
    if (CurCmd == DockAutoCode)
        UpdateCmdStack(0, DockAutoCode);
    if (QWidget* main = parentWidget())
        main->activateWindow();
    UnloadDockDistancePanel();
}

// A hidden panel counts as closed and gives null, although the object still exists.
DockDistPanel* DockPanelWindow()
{
    DockDistPanel* p = FindDockPanel();
    return p && p->isVisible() ? p : nullptr;
}

// A visible panel is returned untouched, keeping its sites and settings; a hidden or new one goes
// through Load first.
DockDistPanel* ShowDockDistancePanel()
{
    DockDistPanel* p = FindDockPanel();
    if (p && p->isVisible())
        return p;
    if (!p) {
        QWidget* anchor = IOWidget(IOCtl::Label1);
        p = new DockDistPanel(anchor ? anchor->window() : nullptr);
    }
    p->Load();
    p->Place();
    p->show();
    return p;
}

void UnloadDockDistancePanel()
{
    // The window is kept hidden for the next opening: deleted while the window system still
    // reports its activation, it would take the application down.
    if (DockDistPanel* p = FindDockPanel())
        p->hide();
    FormActive(12) = 0;
    RefreshWorkingMenus();
}

} // namespace qb
