/*
 * Runs the "Examine Angles" panel: it collects the atoms of a dihedral or bond angle, turns the
 * moving side by hand or by a drive, and shows angle, distance and energy. The atom slots in
 * DihedAtoms and the panel's scan record are the shared state, so SelAtoms, or the command that
 * hands over a dihedral, must fill them before a move. MoveClick is the centre: it reads the
 * targets, lets SetMotion choose step and direction, then turns by StepMove or DihedRotScan and
 * writes the results back. The profile works on the scan record alone and reaches the fields
 * through its callbacks. Exit undoes the command and atom state, and the hooks at the end let the
 * force field find the panel without holding a pointer to it.
 */
#include "ui/ExamPanel.h"

#include "analysis/Analyse.h"
#include "analysis/BondWindows.h"
#include "analysis/Measure.h"
#include "construct/BondLength.h"
#include "dialogue/Answers.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "display/AtomDraw.h"
#include "display/Picking.h"
#include "display/Redisplay.h"
#include "energy/DihedDriver.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "energy/ShortMinimise.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "platform/Text.h"
#include "ui/ProfileChart.h"
#include "ui/QbForm12.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

namespace qb {

namespace {

// Zero gives 0, so a drive that starts exactly on its target gets no direction from this.
int SignOf(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
// Mirrors an angle above 180 into the half turn: 250 becomes 110, while 110 and negative values
// pass unchanged.
double Fold(double a) { return a > 180 ? 360 - a : a; }

// The angle a drive reached, in the convention of its target: a target above 180 degrees was
// given on the full turn (as the profile counts), so the angle reached is read on it too, where
// folding it would show 110 for a drive that reached 250.
double ReachedAngle(double swept, bool towardsTarget, double target)
{
    // With a target of 250, a swept 250 folds to 110 and returns as 360 - 110 = 250; with a target
    // of 90 the 110 stays. A target of exactly 360 is left out, so a drive to syn reads near 0
    // instead of near 360.
    const double folded = Fold(swept);
    return towardsTarget && target > 180 && target < 360 ? 360 - folded : folded;
}


// Given to a hidden panel in place of "QbForm3", so that FindExamPanel no longer finds it and
// ShowExamPanel can pick it out for deletion.
constexpr QLatin1String UnloadedName("QbForm3Unloaded");

ExamAnglesPanel* FindExamPanel() { return FindToolPanel<ExamAnglesPanel>("QbForm3"); }

} // namespace

ExamAnglesPanel::ExamAnglesPanel(QWidget* owner)
    : ToolPanel(owner, {.formName = "QbForm3",
                        .formIndex = 3,
                        .title = "Examine Angles",
                        .steps = {"0.01", "0.1", "1.0", "10"},
                        .stepBox = "Rotation Angle",
                        .distanceBox = "Distance",
                        .profile = "Dihed. Eng. Prof."})
{
    grid()->addWidget(AddLabel("Label17", QStringLiteral("Dihedral Angle")), 7, 0);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    grid()->addWidget(Text2, 7, 1);
    // Clicks on the angle and distance boxes read their targets.
    auto* clicks = new ClickFilter(this, [this] { ReadTargets(); });
    Text2->installEventFilter(clicks);
    Text3->installEventFilter(clicks);

    // The profile is handed the scan record and not the panel, so these callbacks are its way to
    // the panel's boxes, energy field and drive.
    scan.showFields = [this](const QString& s, const QString& a, const QString& d) {
        Text1->setText(s);
        Text2->setText(a);
        Text3->setText(d);
    };
    scan.showEnergy = [this] { Frm3EngDisp(); };
    // AutomaticClick must come first because it clears the angle box and sets the target to the
    // energy minimum; the angle is written after it, and MoveClick then reads it back from the
    // box.
    scan.driveTo = [this](double t) {
        AutomaticClick();
        // The drive reads a target of 0 or below from the box as none and turns to the nearest
        // energy minimum instead: a profile's highest point at syn (0 degrees) or a typed -60
        // ended in a minimum. The same conformation is asked for as an angle above 0.
        t = std::fmod(t, 360.0);
        // After the remainder, -60 becomes 300, -420 also 300, and 0 or 360 becomes 360.
        if (t <= 0)
            t += 360;
        Text2->setText(NumToStr(t));
        MoveClick();
    };
    adjustSize();
}

// Opened with no command running, the panel becomes the command "RB" itself and asks for its
// atoms; Exit takes that entry off again. Under the global dihedral command the atoms come from
// the driver, so nothing is asked and several buttons are withdrawn.
void ExamAnglesPanel::FirstActivation()
{
    if (CurCmd.isEmpty()) {
        UpdateCmdStack(1, QStringLiteral("RB"));
        SelAtoms();
    } else if (CurCmd == QLatin1String("MINMDH") || CurCmd == QLatin1String("MINMDHGlob")) {
        for (int n : {4, 5, 8, 9, 19, 20})
            Button(n)->hide();
        Button(6)->setEnabled(false);
        Button(7)->setEnabled(false);
    }
}

// Returns an atom number from 1 to NumAtoms, -1 when orExit is set and the answer is blank or
// "exit", or 0 when once is set and no atom was named. Other answers repeat the question.
int ExamAnglesPanel::AskAtom(const QString& what, bool orExit, bool once, const QString& hint)
{
    for (;;) {
        Question q{.line2 = ClickEnterStr + what, .mode = 1};
        if (!hint.isEmpty())
            q.hint = hint;
        const Reply r = Ask(q);
        const QString text = r.typed.trimmed();
        if (orExit && (text.isEmpty() || text.compare(QLatin1String("exit"), Qt::CaseInsensitive) == 0))
            return -1;
        // A click puts " 5 C" into the box: the leading number names the atom.
        const int a = plat::CLng(plat::Val(text));
        // A number outside the molecule's atoms is asked for again even when once is set.
        if (a < 0 || a > NumAtoms)
            continue;
        if (a == 0 && !once)
            continue;
        if (a > 0)
            MarkPickedAtom(a);
        return a;
    }
}

// Asks for the atoms, then for the side that moves, and leaves the first readings in the scan
// record. The panel is disabled while the questions run, so each way out after that point has to
// enable it again.
void ExamAnglesPanel::SelAtoms()
{
    // Commands with MIN in their code supply the dihedral themselves; asking here would wipe their
    // atoms.
    if (CurCmd.contains(QLatin1String("MIN")))
        return;
    setEnabled(false);
    // Emptied slots also make MoveClick ask again if the selection is abandoned.
    for (int k = 1; k <= 6; ++k)
        DihedAtoms(k) = 0;
    StopClick();
    ManualClick();
    const int ref = AskAtom(QStringLiteral("the REFERENCE, non-rotating, ATOM for the DIHEDRAL or BOND angle."), false,
                            true, QStringLiteral("If no atom is selected then the routine will be terminated."));
    if (ref <= 0) {
        setEnabled(true);
        Exit();
        return;
    }
    // The slots run from the moving end to the fixed end: 1 moving reference, 2 rotating axis, 3
    // fixed axis, 4 fixed reference. The questions come in the opposite order, and slot 5 serves
    // the distance alone.
    DihedAtoms(4) = ref;
    const struct {
        int slot;
        const char* what;
    } axis[] = {{3, "the FIXED AXIS atom."}, {2, "the ROTATING AXIS atom."}, {1, "the MOVING REFERENCE atom."}};
    for (const auto& a : axis) {
        const int atom = AskAtom(QString::fromLatin1(a.what), true, false);
        if (atom < 0) {
            setEnabled(true);
            Exit();
            return;
        }
        DihedAtoms(a.slot) = atom;
    }
    int five = AskAtom(QStringLiteral("the FIXED REFERENCE ATOM for MEASURING DISTANCES to the MOVING REFERENCE atom."),
                       false, true);
    // Without an atom of its own, the distance is measured from the dihedral's fixed reference.
    DihedAtoms(5) = five > 0 ? five : DihedAtoms(4);
    if (DihedAtoms(2) * DihedAtoms(3) * DihedAtoms(4) * DihedAtoms(5) == 0) {
        setEnabled(true);
        Exit();
        return;
    }
    int sel = 0;
    QString key;
    // Besides the key, this sets first_ and last_, the atom range that the energy limit and the
    // drive use later.
    SelectMolAB(sel, key, first_, last_, DihedAtoms(2));
    scan.key = key.isEmpty() ? QStringLiteral("A") : key;
    // Naming the same atom for both axis slots asks for a bond angle. With slots 1 to 4 as 7, 5,
    // 5, 9 the angle measured is 7-5-9, and the moving side is then picked by hand without the
    // Auto question.
    const bool bondAngle = DihedAtoms(3) == DihedAtoms(2);
    QString side = QStringLiteral("Manual");
    if (bondAngle) {
        scan.angleName = QStringLiteral("Bond Angle");
        Button(2)->hide();
        Button(20)->setText(QStringLiteral("Angle Eng. Prof."));
        scan.step = 1;
    } else {
        scan.angleName = QStringLiteral("Dihedral Angle");
        Button(2)->show();
        Button(20)->setText(QStringLiteral("Dihedr. Eng. Prof."));
        side = Ask({.line1 = SelectTheStr + QStringLiteral("other atoms to be moved in concert with the movable atom, or"),
                    .line2 = QStringLiteral("allow Corvane to auto-select them. Use auto-select cautiously for ring "
                                            "atoms."),
                    .answers = {QStringLiteral("Auto"), QStringLiteral("Manual")}})
                   .choice;
    }
    if (auto* l = findChild<QLabel*>(QStringLiteral("Label17")))
        l->setText(scan.angleName);
    sign = -1;
    if (side == QLatin1String("Auto"))
        CollectDihedSide(DihedAtoms(4), DihedAtoms(3), DihedAtoms(2));
    else
        PickSide(DihedAtoms(3), DihedAtoms(2), QStringLiteral("1"), 1.0);
    if (DihedAtoms(1) == 0)
        DihedAtoms(1) = SideList(2);
    OrientDihed(scan.key, scan.pivot);
    // The range is inclusive, so atoms 11 to 50 count as 40. Above EngTableAtoms the first energy
    // is skipped.
    if (last_ - first_ + 1 <= EngTableAtoms) {
        CalcMolEnergy(0, scan.key, scan.energy);
        Frm3EngDisp();
    }
    MarkDihed = Yea;
    ReDisplay();
    scan.raw = bondAngle ? BondAngle(DihedAtoms(1), DihedAtoms(2), DihedAtoms(4))
                         : DihedAngle(DihedAtoms(1), DihedAtoms(2), DihedAtoms(3), DihedAtoms(4));
    scan.swept = RoundedTo(scan.raw, 4);
    Text2->setText(PlainNum(RoundedTo(scan.raw, 4)));
    Text1->setText(NumToStr(scan.step));
    ShowDistance();
    setEnabled(true);
    WaitForUser(QString(), -1);
}

// Keeps the full distance in scan.dist and shows it rounded to four places, followed by the bond
// order. It overwrites the box where a target distance is typed.
void ExamAnglesPanel::ShowDistance()
{
    double d = 0, ref = 0, frac = 0;
    BondOrdFromDist(DihedAtoms(1), DihedAtoms(5), d, ref, frac, scan.order);
    scan.dist = d;
    Text3->setText(PlainNum(RoundedTo(d, 4)) + QStringLiteral(" -") + QString::number(scan.order));
}

void ExamAnglesPanel::Frm3EngDisp() { ShowEnergyValue(scan.energy); }

// LeftClick comes before Text1Done because the latter signs the step by the current direction.
// energyShown is set before EnergyClick so that the click starts from a known state, not from what
// the user left.
void ExamAnglesPanel::ManualClick()
{
    SetMode(1, QStringLiteral("M"), 5);
    LeftClick();
    Text1Done();
    energyShown = QStringLiteral("N");
    EnergyClick();
    Text2->clear();
    Text3->clear();
}

// Clearing both boxes keeps old readings from being taken as targets. The target then stands at
// "E", the energy minimum, until ReadTargets finds a typed angle or distance.
void ExamAnglesPanel::AutomaticClick()
{
    SetMode(2, QStringLiteral("A"), scan.step);
    energyShown = QStringLiteral("Y");
    EnergyClick();
    scan.step = 1;
    RightClick();
    Text1Done();
    Text2->clear();
    Text3->clear();
    target = QStringLiteral("E");
}

// Returns false without calculating when the molecule's atom range exceeds EngTableAtoms.
bool ExamAnglesPanel::ComputeEnergy()
{
    if (last_ - first_ + 1 > EngTableAtoms)
        return false;
    CalcMolEnergy(1, scan.key, scan.energy);
    return true;
}

// A positive step turns the moving side the way "L <-" points.
void ExamAnglesPanel::LeftClick() { SetDirection(6, 1); }
void ExamAnglesPanel::RightClick() { SetDirection(7, -1); }

void ExamAnglesPanel::Text1Done()
{
    LightStepBox();
    // The box gives the size and the direction button the sign: a typed -5 with sign 1 becomes 5,
    // and with sign -1 it becomes -5.
    scan.step = RoundedTo(std::fabs(plat::Val(Text1->text())) * sign, 4);
}

// An angle above 0 wins over a distance: with 120 and 2.5 typed, the target is "A" and the
// distance box is cleared. Outside an automatic move the numbers are read but the boxes and the
// target stay as they are.
void ExamAnglesPanel::ReadTargets()
{
    targetAngle_ = plat::Val(Text2->text());
    targetDist_ = plat::Val(Text3->text());
    if (mode != QLatin1String("A") || !moving_)
        return;
    if (targetAngle_ > 0) {
        Text3->clear();
        target = QStringLiteral("A");
    } else if (targetDist_ > 0) {
        Text2->clear();
        target = QStringLiteral("D");
    }
}

// Prepares a move from the current mode and target: the energy display, the step and, for a drive,
// the starting direction in DihedStepSign(0). It relies on ReadTargets having run.
void ExamAnglesPanel::SetMotion()
{
    scan.dist = 0;
    scan.raw = 0;
    if (energyShown != QLatin1String("Y")) {
        ClearEnergyValue();
    } else {
        CalcMolEnergy(0, scan.key, scan.energy);
        Frm3EngDisp();
    }
    if (mode == QLatin1String("M")) {
        if (scan.step == 0)
            scan.step = 0.000001;
    } else {
        scan.step = 3;
        if (target == QLatin1String("D")) {
            // The typed target is already held in targetDist_, so the box can be overwritten with
            // the present distance.
            ShowDistance();
            // Positive when the atoms must move apart: target 4.0 at a present 3.2 gives 1.
            DihedStepSign(0) = SignOf(targetDist_ - scan.dist);
        } else if (target == QLatin1String("E")) {
            energyShown = QStringLiteral("N");
            EnergyClick();
            if (energyShown == QLatin1String("Y"))
                CalcMolEnergy(1, scan.key, scan.energy);
            DihedStepSign(0) = SignOf(scan.energy);
        } else {
            // Keeps the target off the two exact limits: 0 becomes 0.02 and 180 becomes 179.98.
            if (targetAngle_ == 0 || targetAngle_ == 180)
                targetAngle_ = std::fabs(targetAngle_ - 0.02);
            scan.raw = DihedAngle(DihedAtoms(1), DihedAtoms(2), DihedAtoms(3), DihedAtoms(4));
            // At 170 degrees, a target of 60 gives 1 and a target of 179 gives -1.
            DihedStepSign(0) = SignOf(scan.raw - targetAngle_);
        }
    }
    // The box shows the size without its sign; Text1Done then puts the sign of the direction back
    // on the step.
    Text1->setText(NumToStr(std::fabs(scan.step)));
    Text1Done();
}

// Turns one manual step in two halves with a redraw after each, so a step of 5 goes as 2.5 and
// 2.5. For a dihedral, the halfway angle gives DihedSweepAdj a reading on each side of the second
// half; a bond angle goes straight into scan.swept.
void ExamAnglesPanel::StepMove()
{
    const bool bondAngle = DihedAtoms(3) == DihedAtoms(2);
    double prev = 0;
    for (int half = 1; half <= 2; ++half) {
        TurnDihedSide(scan.step / 2);
        ReDisplay();
        scan.raw = 0;
        if (bondAngle) {
            scan.swept = BondAngle(DihedAtoms(1), DihedAtoms(2), DihedAtoms(4));
            continue;
        }
        scan.raw = DihedAngle(DihedAtoms(1), DihedAtoms(2), DihedAtoms(3), DihedAtoms(4));
        if (half == 1) {
            scan.swept = scan.raw;
            prev = scan.raw;
        } else {
            DihedSweepAdj(scan.step, scan.raw, prev, scan.swept);
        }
    }
    ShowDistance();
}

// Carries out one move, by hand or as a drive, and then refreshes energy, angle, distance and
// picture. If an atom slot is empty, the click is spent on selecting atoms and nothing turns.
void ExamAnglesPanel::MoveClick()
{
    moving_ = true;
    ShowPause(10);
    Light({5, 8}, 5);
    for (int k = 1; k <= 5; ++k)
        if (DihedAtoms(k) == 0) {
            SelAtoms();
            Light({5, 8}, 8);
            moving_ = false;
            return;
        }
    // Must precede SetMotion, which uses the targets and may overwrite the distance box.
    ReadTargets();
    if (targetAngle_ + targetDist_ == 0)
        target = QStringLiteral("E");
    SetMotion();
    if (mode == QLatin1String("M")) {
        StepMove();
    } else {
        scan.step = 2;
        // scan.swept goes into the drive as the target angle and is read afterwards as the angle
        // reached.
        scan.swept = targetAngle_;
        const bool open = RunDrive([this] {
            // A local copy, so that the distance handed back by the drive goes to scan.dist and
            // leaves targetDist_ alone.
            double dist = targetDist_;
            DihedRotScan(target, scan.step, energyShown, first_, last_, scan.pivot, dist, scan.swept, scan.energy);
            scan.dist = dist;
        });
        // The panel may have been closed during the drive, so none of its fields are touched after
        // this.
        if (!open)
            return;
    }
    // After a drive the energy is calculated and shown even if its display is switched off; a
    // manual move respects the switch.
    if (energyShown != QLatin1String("Y") && mode != QLatin1String("A")) {
        ClearEnergyValue();
    } else {
        CalcMolEnergy(0, scan.key, scan.energy);
        Frm3EngDisp();
    }
    moving_ = false;
    Text1->setText(NumToStr(scan.step));
    Text2->setText(PlainNum(
        RoundedTo(ReachedAngle(scan.swept, mode == QLatin1String("A") && target == QLatin1String("A"), targetAngle_), 4)));
    double d = 0, ref = 0, frac = 0;
    BondOrdFromDist(DihedAtoms(1), DihedAtoms(5), d, ref, frac, scan.order);
    // A manual move shows the distance measured just now, a drive the one it reported; the bond
    // order comes from the fresh measurement in both cases.
    Text3->setText(PlainNum(RoundedTo(mode == QLatin1String("M") ? d : scan.dist, 4)) + QStringLiteral(" -") +
                   QString::number(scan.order));
    MarkDihed = Yea;
    ReDisplay();
    MarkDihed = Nay;
    MoveEnded();
    MolChanged(1) = 1;
}

// Does nothing further when the short minimisation reports failure. Otherwise the atoms have
// moved, so the orientation and pivot are renewed before the readings.
void ExamAnglesPanel::MinimizeClick()
{
    if (!ShortMinimise(scan.key, 1))
        return;
    OrientDihed(scan.key, scan.pivot);
    ManualClick();
    // A move with a step of 0 serves to refresh the energy, angle and distance for the new
    // geometry; the usual manual step of 5 is put back afterwards.
    scan.step = 0;
    Text1->setText(NumToStr(0));
    MoveClick();
    scan.step = 5;
    Text1->setText(NumToStr(5));
    Light({4}, 0);
}

void ExamAnglesPanel::ProfileClick()
{
    RunProfile([this] { DihedEngProf(0); });
}

// The qb:: prefix reaches the free function, which this member of the same name would otherwise
// hide.
void ExamAnglesPanel::DihedEngProf(int ceiling) { qb::DihedEngProf(scan, ceiling); }

// The key is stored even when the conditions for the automatic run are not met.
void ExamAnglesPanel::ActivatAutoMin(const QString& key, int ceiling)
{
    scan.key = key;
    if (DihedAutoOn == Yea && CurCmd == QLatin1String("MINMDH"))
        AutoMinDihed(ceiling);
}

// Profiles the dihedral already in DihedAtoms, without questions. A bond angle, with equal axis
// atoms, is left alone.
void ExamAnglesPanel::AutoMinDihed(int ceiling)
{
    if (DihedAtoms(3) == DihedAtoms(2))
        return;
    int sel = 0;
    // SelectMolAB works on a copy, so the key given by the driver stays in scan.key while first_
    // and last_ are set.
    QString key = scan.key;
    SelectMolAB(sel, key, first_, last_, 0);
    ShowPause(10);
    CalcMolEnergy(0, scan.key, scan.energy);
    Frm3EngDisp();
    DihedStepSign(0) = SignOf(scan.energy);
    OrientDihed(scan.key, scan.pivot);
    if (CurCmd == QLatin1String("MINMDH")) {
        ManualClick();
        DihedEngProf(ceiling);
    }
    // Written after the profile because ManualClick clears the angle and distance boxes.
    Text1->setText(NumToStr(RoundedTo(scan.step, 4)));
    Text2->setText(NumToStr(RoundedTo(scan.raw, 4)));
    ShowDistance();
    ShowPause(10);
}

// Ends the examination: clears the atoms, gives back the menus and sets the panel aside.
void ExamAnglesPanel::Exit()
{
    if (Running()) {
        // The run ends after its step; the panel closes once it has returned.
        close();
        return;
    }
    WaitForUser(QString(), -1);
    AnalyseStr(0);
    ReDisplay();
    for (int k = 1; k <= 6; ++k)
        DihedAtoms(k) = 0;
    EngFormUp = Nay;
    activated_ = false;
    // Takes off the entry that FirstActivation pushed; an entry of another command is left for
    // that command to remove.
    if (CurCmd == QLatin1String("RB"))
        UpdateCmdStack(0, QString());
    EnableMenus();
    if (QWidget* main = parentWidget())
        main->activateWindow();
    UnloadExamPanel();
}

ExamAnglesPanel* ExamPanel() { return FindExamPanel(); }

// Reuses the loaded panel if there is one; otherwise builds it with the window that holds the
// message line as owner, or with no owner if that widget is absent.
ExamAnglesPanel* ShowExamPanel()
{
    ExamAnglesPanel* p = FindExamPanel();
    if (!p) {
        // The window unloaded before goes now, long after the window system last reported it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == UnloadedName)
                w->deleteLater();
        QWidget* anchor = IOWidget(IOCtl::Label1);
        p = new ExamAnglesPanel(anchor ? anchor->window() : nullptr);
        p->Place();
    }
    p->show();
    return p;
}

void UnloadExamPanel()
{
    if (ExamAnglesPanel* p = FindExamPanel()) {
        // Hidden and set aside, not deleted: the window system still reports its deactivation
        // (EXIT hands the activation back to the main window), and a window deleted before that
        // takes the application down. The next opening deletes it.
        p->hide();
        p->setObjectName(UnloadedName);
    }
    // Done even when no panel was found, so the mark and the menus are brought up to date in
    // either case.
    FormActive(3) = 0;
    RefreshWorkingMenus();
}

// Each hook looks the panel up anew when called, so it keeps working across unloading and
// reopening, and the panel hooks do nothing when none is loaded.
void InstallExamPanelHooks(Hooks& h)
{
    h.ShowExamPanel = [] { ShowExamPanel(); };
    // A drive asks at every step. The panel's showing marks its form active and its unload or end
    // clears the mark: while it is clear no panel can be shown, and the windows are not walked.
    h.ExamPanelShown = [] {
        // The bounds test must come first, since the element may not exist yet.
        if (!FormActive.InBounds(3) || FormActive(3) == 0)
            return false;
        ExamAnglesPanel* p = FindExamPanel();
        return p && p->isVisible();
    };
    h.ActivatAutoMin = [](const QString& key, int ceiling) {
        if (ExamAnglesPanel* p = FindExamPanel())
            p->ActivatAutoMin(key, ceiling);
    };
    // Shown at once: the drive's own pause after the step is the pacing.
    h.ExamPanelEnergy = [](double e) {
        if (ExamAnglesPanel* p = FindExamPanel())
            p->SetEnergyLabel(e);
    };
    h.ClearExamPanel = [] {
        if (ExamAnglesPanel* p = FindExamPanel()) {
            p->Text3->clear();
            p->Text2->clear();
            if (p->Button(6))
                p->Button(6)->update();
        }
    };
    h.UnloadExamPanel = [] { UnloadExamPanel(); };
    h.ShowProfileChart = [] {
        // The dock-distance window's profile is one of distances.
        if (DockPanelWindow()) {
            ChartAndOffer(QStringLiteral("Distance (Angs)"));
            return;
        }
        const ExamAnglesPanel* p = FindExamPanel();
        // Without a panel the axis is titled as a dihedral angle.
        const bool bond = p && p->scan.angleName == QLatin1String("Bond Angle");
        ChartAndOffer(bond ? QStringLiteral("Bond angle (deg)") : QStringLiteral("Dihedral angle (deg)"));
    };
}

} // namespace qb
