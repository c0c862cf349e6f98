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

const std::vector<int> ModeGroup{1, 2}, DirGroup{6, 7}, MoveGroup{5, 8}, UnitGroup{11, 12, 13, 14};
const QString LitCss = QStringLiteral("background-color: rgb(0, 255, 0);");
const QString UnlitCss = QStringLiteral("background-color: rgb(255, 224, 192);");
const QString DockCode = QStringLiteral("DOCKA");

QString Plain(double x) { return NumToStr(x).trimmed(); }

DockDistPanel* FindDockPanel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QbForm12"))
            if (auto* p = dynamic_cast<DockDistPanel*>(w))
                return p;
    return nullptr;
}

void CircleSite(int atom)
{
    if (atom > 0)
        DrawAtomCircle(atom, 0.165, -1);
}

} // namespace

DockDistPanel::DockDistPanel(QWidget* owner) : ToolPanel(owner)
{
    setObjectName(QStringLiteral("QbForm12"));
    setWindowTitle(QStringLiteral("Adjust Dock Dist."));
    auto* grid = new QGridLayout(this);
    AddButtons(grid, {{1, "Manual", 0, 0},          {2, "Automatic", 0, 1},        {3, "Molecule Energy", 1, 0},
                   {4, "Minimize Energy", 1, 1}, {5, "MOVE", 2, 0},             {8, "STOP", 2, 1},
                   {6, "L <-", 3, 0},            {7, "-> R", 3, 1},             {11, ".001", 5, 0},
                   {12, ".01", 5, 1},            {13, ".1", 6, 0},              {14, ".0001", 6, 1},
                   {15, "ReSelect Atoms", 9, 0}, {19, "Save Conformer", 10, 0}, {20, "Dist. Eng. Prof.", 10, 1},
                   {9, "E X I T", 11, 0}});
    grid->addWidget(AddLabel("Label10", QStringLiteral("Change Unit (A)")), 4, 0);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    grid->addWidget(Text1, 4, 1);
    grid->addWidget(AddLabel("Label18", QStringLiteral("Distance (Angs)")), 7, 0);
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    grid->addWidget(Text3, 7, 1);
    grid->addWidget(AddLabel("Label16", QString()), 8, 0, 1, 2);

    Button(1)->clicked = [this] { ManualClick(); };
    Button(2)->clicked = [this] { AutomaticClick(); };
    Button(3)->clicked = [this] { EnergyClick(); };
    Button(4)->clicked = [this] { MinimizeClick(); };
    Button(5)->clicked = [this] { MoveClick(); };
    Button(6)->clicked = [this] { LeftClick(); };
    Button(7)->clicked = [this] { RightClick(); };
    Button(8)->clicked = [this] { StopClick(); };
    Button(9)->clicked = [this] { Exit(); };
    for (int n : UnitGroup)
        Button(n)->clicked = [this, n] { StepClick(n); };
    Button(15)->clicked = [this] { ReSelectClick(); };
    Button(19)->clicked = [this] { SaveClick(); };
    Button(20)->clicked = [this] { ProfileClick(); };
    connect(Text1, &QLineEdit::editingFinished, this, [this] { Text1Done(); });
    Text1->installEventFilter(new ClickFilter(this, [this] { Text1Done(); }));
    Text3->installEventFilter(new ClickFilter(this, [this] { ReadTarget(); }));

    scan.showStep = [this](const QString& s) { Text1->setText(s); };
    scan.showDistance = [this](const QString& d) { Text3->setText(d); };
    scan.showEnergy = [this] { Frm12EngDisp(); };
    scan.driveTo = [this](double t) {
        AutomaticClick();
        Text3->setText(NumToStr(t));
        MoveClick();
    };
    adjustSize();
}

void DockDistPanel::Load()
{
    activated_ = false;
    scan.fixed = scan.moveable = 0;
    UpdateCmdStack(1, DockCode);
    StepClick(11);
}

DockDistPanel::~DockDistPanel()
{
    if (FormActive.InBounds(12))
        FormActive(12) = 0;
}

void DockDistPanel::showEvent(QShowEvent* e)
{
    ToolPanel::showEvent(e);
    FormActive(12) = 1;
    if (activated_)
        return;
    activated_ = true;
    // The selection opens waits of its own: it runs once the window is up, not inside its showing.
    QTimer::singleShot(0, this, [this] { SelSites(); });
}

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
    scan.fixed = AskSite(QStringLiteral("the FIXED molecule's atom/site."));
    if (scan.fixed > 0)
        scan.moveable = AskSite(QStringLiteral("the MOVEABLE molecule's atom/site."));
    setEnabled(true);
    if (scan.fixed == 0 || scan.moveable == 0) {
        scan.fixed = scan.moveable = 0;
        Exit();
        return;
    }
    SetUpDockSites(scan);
    scan.step = 0.0001;
    Text1->setText(NumToStr(scan.step));
    ShowDistance();
}

void DockDistPanel::ShowDistance()
{
    Text3->setText(Plain(RoundedTo(scan.dist, 4)) + QStringLiteral(" -") + QString::number(scan.order));
}

void DockDistPanel::Frm12EngDisp()
{
    WaitForUser(QStringLiteral("Show"), 10);
    if (auto* l = findChild<QLabel*>(QStringLiteral("Label16")))
        l->setText(PanelEnergyText(scan.energy));
}

void DockDistPanel::ManualClick()
{
    Light(ModeGroup, 1);
    Light(UnitGroup, 0);
    mode = QStringLiteral("M");
    scan.step = 0.001;
    Text1->setStyleSheet(LitCss);
    RightClick();
    Text1Done();
    scan.energyShown = QStringLiteral("N");
    EnergyClick();
    Text3->clear();
}

void DockDistPanel::AutomaticClick()
{
    Light(ModeGroup, 2);
    Light(UnitGroup, 0);
    mode = QStringLiteral("A");
    scan.energyShown = QStringLiteral("Y");
    EnergyClick();
    scan.step = 0.001;
    Text1->setStyleSheet(LitCss);
    RightClick();
    Text1Done();
    Text3->clear();
    target = QStringLiteral("D");
}

void DockDistPanel::EnergyClick()
{
    if (scan.energyShown == QLatin1String("Y")) {
        scan.energyShown = QStringLiteral("N");
        Button(3)->setStyleSheet(UnlitCss);
        return;
    }
    if (scan.fixed == 0 || !DockEnergy(scan, 1))
        return;
    scan.energyShown = QStringLiteral("Y");
    Button(3)->setStyleSheet(LitCss);
}

void DockDistPanel::LeftClick()
{
    Light(DirGroup, 6);
    scan.step = -std::fabs(scan.step);
    scan.sign = -1;
    Text1->setText(NumToStr(scan.step));
}

void DockDistPanel::RightClick()
{
    Light(DirGroup, 7);
    scan.step = std::fabs(scan.step);
    scan.sign = 1;
    Text1->setText(NumToStr(scan.step));
}

void DockDistPanel::StepClick(int n)
{
    Light(UnitGroup, n);
    Text1->setStyleSheet(UnlitCss);
    scan.step = plat::Val(Button(n)->text()) * scan.sign;
    Text1->setText(NumToStr(scan.step));
}

void DockDistPanel::Text1Done()
{
    // The box shows the signed step: its size takes the direction the buttons chose, so a shown
    // "-.1" read back does not turn the direction round.
    scan.step = RoundedTo(std::fabs(plat::Val(Text1->text())) * scan.sign, 4);
}

void DockDistPanel::ReadTarget()
{
    targetDist_ = plat::Val(Text3->text());
    if (CurCmd != QLatin1String("MINMRB") && mode == QLatin1String("A") && moving_ && targetDist_ > 0)
        target = QStringLiteral("D");
}

void DockDistPanel::StopClick() { StopAction(); }

void DockDistPanel::SetMotion()
{
    scan.dist = 0;
    MeasureSites(scan);
    if (scan.energyShown != QLatin1String("Y")) {
        if (auto* l = findChild<QLabel*>(QStringLiteral("Label16")))
            l->clear();
    } else {
        DockEnergy(scan, 0);
        Frm12EngDisp();
    }
    if (mode == QLatin1String("M")) {
        if (scan.step == 0)
            scan.step = 0.0001;
    } else {
        scan.step = 0.001;
        if (target == QLatin1String("D")) {
            scan.signHist[0] = targetDist_ > scan.dist ? 1 : (targetDist_ < scan.dist ? -1 : 0);
        } else {
            scan.energyShown = QStringLiteral("N");
            EnergyClick();
            if (scan.energyShown == QLatin1String("Y"))
                DockEnergy(scan, 1);
            scan.signHist[0] = scan.energy > 0 ? 1 : (scan.energy < 0 ? -1 : 0);
        }
    }
    Text1->setText(NumToStr(std::fabs(scan.step)));
    Text1Done();
}

void DockDistPanel::MoveClick()
{
    moving_ = true;
    WaitForUser(QStringLiteral("Show"), 10);
    Light(MoveGroup, 5);
    if (scan.fixed == 0 || scan.moveable == 0) {
        SelSites();
        Light(MoveGroup, 8);
        moving_ = false;
        return;
    }
    ReadTarget();
    if (targetDist_ <= 0)
        target = QStringLiteral("E");
    SetMotion();
    if (mode == QLatin1String("M")) {
        DockStepMove(scan);
    } else {
        const bool own = !Running();
        if (own)
            BeginRun();
        DockAutoDrive(scan, target, targetDist_);
        if (own)
            EndRun();
        if (!isVisible())
            return;
    }
    MeasureSites(scan);
    ReDisplay();
    CircleSite(scan.moveable);
    CircleSite(scan.fixed);
    if (scan.energyShown != QLatin1String("Y") && mode != QLatin1String("A")) {
        if (auto* l = findChild<QLabel*>(QStringLiteral("Label16")))
            l->clear();
    } else if (DockEnergy(scan, 1)) {
        SetCtlText(IOCtl::Label1, ContactSummary(RoundedTo(scan.dist, 4), scan.minDist));
        Frm12EngDisp();
    }
    moving_ = false;
    Text1->setText(NumToStr(scan.step));
    ShowDistance();
    StopClick();
    MolChanged(1) = 1;
}

void DockDistPanel::MinimizeClick()
{
    Button(4)->setStyleSheet(LitCss);
    EngFormUp = Nay;
    QString key = scan.key;
    int mol = 0, f = 0, l = 0;
    PreMinCheck(key, mol, f, l, 1);
    if (StopReq == StopRequest::Yea)
        StopReq = StopRequest::Nay;
    if (mol > 0 && MolEngReady(mol) == Yea) {
        BeginRun();
        ShortMinimizeMol(0);
        EndRun();
        if (!isVisible())
            return;
    }
    // The structure moved: the sites are measured again where they now stand.
    ManualClick();
    MeasureSites(scan);
    ShowDistance();
    scan.step = 0.001;
    Text1->setText(NumToStr(scan.step));
    Button(4)->setStyleSheet(UnlitCss);
}

void DockDistPanel::ReSelectClick()
{
    StepClick(11);
    SelSites();
}

void DockDistPanel::SaveClick()
{
    if (mode == QLatin1String("A"))
        return;
    Button(19)->setStyleSheet(LitCss);
    UpdateCmdStack(1, QStringLiteral("SVA"));
    if (HooksSt().WriteStrFile)
        HooksSt().WriteStrFile(CurMol);
    UpdateCmdStack(0, QString());
    Button(19)->setStyleSheet(UnlitCss);
}

void DockDistPanel::ProfileClick()
{
    if (scan.fixed == 0 || scan.moveable == 0)
        return;
    Button(20)->setStyleSheet(LitCss);
    BeginRun();
    DistEngProf();
    EndRun();
    if (Button(20))
        Button(20)->setStyleSheet(UnlitCss);
}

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
    if (CurCmd == DockCode)
        UpdateCmdStack(0, DockCode);
    if (QWidget* main = parentWidget())
        main->activateWindow();
    UnloadDockDistancePanel();
}

DockDistPanel* DockPanelWindow()
{
    DockDistPanel* p = FindDockPanel();
    return p && p->isVisible() ? p : nullptr;
}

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
}

} // namespace qb
