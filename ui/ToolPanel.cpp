#include "ui/ToolPanel.h"
#include "environment/WindowFit.h"

#include <algorithm>

#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "dialogue/NumberHelpers.h"
#include "display/DisplayState.h"
#include "display/Layout.h"
#include "energy/DihedProfile.h"
#include "energy/EnergyState.h"
#include "energy/Minimise.h"
#include "energy/ShortMinimise.h"
#include "model/Constants.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/PathNames.h"
#include "model/RunStop.h"
#include "dialogue/IOBoxControls.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/LabelButtons.h"
#include "ui/MinQuestions.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

namespace qb {

namespace {
constexpr int ModeGroup[] = {1, 2}, DirGroup[] = {6, 7}, MoveGroup[] = {5, 8}, UnitGroup[] = {11, 12, 13, 14};
} // namespace

void PanelButton::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    if (isEnabled() && clicked)
        clicked();
}

bool ClickFilter::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && action_)
        action_();
    return QObject::eventFilter(o, e);
}

ToolPanel::ToolPanel(QWidget* owner, const PanelCaptions& c)
    : QWidget(owner, Qt::Tool), formName_(QString::fromLatin1(c.formName)), formIndex_(c.formIndex)
{
    setObjectName(QString::fromLatin1(c.formName));
    setWindowTitle(QString::fromLatin1(c.title));
    grid_ = new QGridLayout(this);
    const struct {
        int n;
        const char* caption;
        int row, col;
    } places[] = {{1, "Manual", 0, 0},      {2, "Automatic", 0, 1},      {3, "Molecule Energy", 1, 0},
                  {4, "Minimize Energy", 1, 1}, {5, "MOVE", 2, 0},       {8, "STOP", 2, 1},
                  {6, "L <-", 3, 0},        {7, "-> R", 3, 1},           {11, c.steps[0], 5, 0},
                  {12, c.steps[1], 5, 1},   {13, c.steps[2], 6, 0},      {14, c.steps[3], 6, 1},
                  {19, "Save Conformer", 10, 0}, {20, c.profile, 10, 1}, {9, "E X I T", 11, 0}};
    for (const auto& b : places)
        grid_->addWidget(AddButton(b.n, QString::fromLatin1(b.caption)), b.row, b.col);
    grid_->addWidget(AddLabel("Label10", QString::fromLatin1(c.stepBox)), 4, 0);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    grid_->addWidget(Text1, 4, 1);
    grid_->addWidget(AddLabel("Label18", QString::fromLatin1(c.distanceBox)), 8, 0);
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    grid_->addWidget(Text3, 8, 1);
    grid_->addWidget(AddLabel("Label16", QString()), 9, 0, 1, 2);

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
    Button(19)->clicked = [this] { SaveClick(); };
    Button(20)->clicked = [this] { ProfileClick(); };
    connect(Text1, &QLineEdit::editingFinished, this, [this] { Text1Done(); });
}

ToolPanel::~ToolPanel()
{
    // A panel set aside by its unload no longer stands for the window.
    if (objectName() == formName_ && FormActive.InBounds(formIndex_))
        FormActive(formIndex_) = 0;
}

PanelButton* ToolPanel::AddButton(int n, const QString& caption)
{
    auto* b = new PanelButton(caption, this);
    b->setObjectName(QStringLiteral("Label%1").arg(n));
    b->setStyleSheet(UnlitStyle);
    b->setAlignment(Qt::AlignCenter);
    buttons_[n] = b;
    return b;
}

QLabel* ToolPanel::AddLabel(const char* name, const QString& text)
{
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

void ToolPanel::StopAction()
{
    Light(MoveGroup, 8);
    if (running_)
        StopPanelRun();
}

void ToolPanel::StopClick() { StopAction(); }

void ToolPanel::StopPanelRun()
{
    // The drive or profile the panel started stops, with the drive or quick minimisation running
    // inside it now.
    StopRun();
    if (run_)
        run_->Stop();
}

PanelButton* ToolPanel::Button(int n) const
{
    const auto it = buttons_.find(n);
    return it == buttons_.end() ? nullptr : it->second;
}

void ToolPanel::Light(std::span<const int> group, int n)
{
    for (int k : group)
        if (PanelButton* b = Button(k))
            b->setStyleSheet(k == n ? LitStyle : UnlitStyle);
}

void ToolPanel::Place()
{
    QWidget* main = parentWidget();
    if (!main)
        return;
    const QRect m = main->frameGeometry();
    const int gap = WinGap / TwipsPerPixel + 1;
    QPoint at(DispMode(2) == QLatin1String("i") ? m.right() - width() : m.right() + gap, m.top());
    PlaceOnScreen(this, ClearOfCornerWindows(this, at, frameGeometry().size(), gap));
}

QPoint ClearOfCornerWindows(const QWidget* self, QPoint at, QSize size, int gap)
{
    // Below any of them the window would cover, not only one holding its corner (a panel two
    // pixels off the corner was covered whole), in line with it. A window moved down may meet
    // another one.
    static const char* const corner[] = {"QbForm3", "QbForm5", "QbForm7", "QbForm10", "QbForm12"};
    for (int pass = 0; pass < 5; ++pass)
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == self || !w->isVisible()) continue;
            const bool cornerWindow =
                std::any_of(std::begin(corner), std::end(corner), [w](const char* n) { return w->objectName() == QLatin1String(n); });
            if (cornerWindow && w->frameGeometry().intersects(QRect(at, size)))
                at = QPoint(w->frameGeometry().left(), w->frameGeometry().bottom() + gap);
        }
    return at;
}

void ToolPanel::LightStepBox()
{
    Light(UnitGroup, 0);
    Text1->setStyleSheet(LitStyle);
}

void ToolPanel::SetMode(int n, const QString& m, double step)
{
    Light(ModeGroup, n);
    mode = m;
    Step() = step;
    LightStepBox();
}

void ToolPanel::SetDirection(int n, int sign)
{
    Light(DirGroup, n);
    Step() = sign * std::fabs(Step());
    Sign() = sign;
    Text1->setText(NumToStr(Step()));
}

void ToolPanel::StepClick(int n)
{
    Light(UnitGroup, n);
    Text1->setStyleSheet(UnlitStyle);
    Step() = plat::Val(Button(n)->text()) * Sign();
    Text1->setText(NumToStr(Step()));
}

void ToolPanel::EnergyClick()
{
    if (EnergyShown() == QLatin1String("Y")) {
        EnergyShown() = QStringLiteral("N");
        Button(3)->setStyleSheet(UnlitStyle);
        return;
    }
    if (!ComputeEnergy())
        return;
    EnergyShown() = QStringLiteral("Y");
    Button(3)->setStyleSheet(LitStyle);
}

void ToolPanel::ShowEnergyValue(double e)
{
    WaitForUser(QStringLiteral("Show"), 10);
    SetEnergyLabel(e);
}

void ToolPanel::SetEnergyLabel(double e)
{
    if (auto* l = findChild<QLabel*>(QStringLiteral("Label16")))
        l->setText(PanelEnergyText(e));
}

void ToolPanel::ClearEnergyValue()
{
    if (auto* l = findChild<QLabel*>(QStringLiteral("Label16")))
        l->clear();
}

namespace {

// The first free name of the structure's own stem followed by "_" and a number, beside it.
QString ConformerFileName(const QString& structureFile)
{
    const int dot = ExtDotPos(structureFile);
    const QString stem = dot > 0 ? structureFile.left(dot - 1) : structureFile;
    const QString ext = dot > 0 ? structureFile.mid(dot - 1) : QStringLiteral(".sxs");
    for (int n = 1;; ++n) {
        const QString name = stem + QStringLiteral("_") + QString::number(n) + ext;
        if (!plat::FileExists(name)) return name;
    }
}

} // namespace

void ToolPanel::SaveClick()
{
    if (mode == QLatin1String("A")) {
        // The automatic drive moves the structure on its own; a conformer is saved by hand.
        SetCtlText(IOCtl::Label1, QStringLiteral("Save Conformer saves in Manual mode: click Manual, then Save Conformer."));
        return;
    }
    Button(19)->setStyleSheet(LitStyle);
    UpdateCmdStack(1, QStringLiteral("SVA"));
    // A conformer is a new structure: the name offered is a new file beside the structure's own,
    // which stays as it was unless the user names it.
    const int mol = CurMol;
    const QString own = MolFile.InBounds(mol) ? MolFile(mol) : QString();
    if (!own.isEmpty()) MolFile(mol) = ConformerFileName(own);
    const QString offered = own.isEmpty() ? QString() : MolFile(mol);
    if (HooksSt().WriteStrFile)
        HooksSt().WriteStrFile(mol);
    // Nothing written: the structure keeps its own name.
    if (!own.isEmpty() && MolFile(mol) == offered && !plat::FileExists(offered)) MolFile(mol) = own;
    UpdateCmdStack(0, QString());
    Button(19)->setStyleSheet(UnlitStyle);
}

bool ToolPanel::ShortMinimise(const QString& key, int endMode)
{
    Button(4)->setStyleSheet(LitStyle);
    EngFormUp = Nay;
    QString k = key;
    int mol = 0, first = 0, last = 0;
    if (PreMinCheckHere(k, mol, first, last, 1) && mol > 0 && MolEngReady(mol) == Yea) {
        BeginRun();
        ShortMinimizeMol(endMode, MinOptionsHere(0));
        EndRun();
        if (!isVisible())
            return false;
    }
    return true;
}

bool ToolPanel::RunDrive(const std::function<void()>& drive)
{
    const bool own = !Running();
    if (own)
        BeginRun();
    drive();
    if (own)
        EndRun();
    return isVisible();
}

void ToolPanel::MoveEnded()
{
    StopClick();
    PutAwayStopButton();
}

void ToolPanel::RunProfile(const std::function<void()>& profile)
{
    Button(20)->setStyleSheet(LitStyle);
    BeginRun();
    profile();
    EndRun();
    // The profile's pauses showed the stop button; with the profile done it stops nothing.
    PutAwayStopButton();
    if (Button(20))
        Button(20)->setStyleSheet(UnlitStyle);
}

void ToolPanel::BeginRun()
{
    running_ = true;
    closeAsked_ = false;
    // The panel's run owns its stop: CONTINUE clicked while the panel stood idle, or a stop that
    // ended an earlier run, cannot reach it.
    run_.emplace();
    for (auto& [n, b] : buttons_) {
        enabledBefore_[n] = b->isEnabled();
        if (n != stopButton_)
            b->setEnabled(false);
    }
}

void ToolPanel::EndRun()
{
    running_ = false;
    run_.reset();
    for (auto& [n, b] : buttons_)
        b->setEnabled(enabledBefore_.count(n) ? enabledBefore_[n] : true);
    if (closeAsked_) {
        closeAsked_ = false;
        // The run's loop has returned: the panel closes as EXIT closes it.
        Exit();
    }
}

void ToolPanel::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    FormActive(formIndex_) = 1;
    if (activated_)
        return;
    activated_ = true;
    // The selection opens waits of its own: it runs once the window is up, not inside its showing.
    QTimer::singleShot(0, this, [this] { FirstActivation(); });
}

void ToolPanel::closeEvent(QCloseEvent* e)
{
    e->ignore();
    if (running_) {
        closeAsked_ = true;
        StopPanelRun();
        return;
    }
    Exit();
}

} // namespace qb
