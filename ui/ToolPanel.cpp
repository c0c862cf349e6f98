#include "ui/ToolPanel.h"

#include "display/DisplayState.h"
#include "display/Layout.h"
#include "energy/EnergyState.h"
#include "model/Constants.h"
#include "model/Globals.h"
#include "dialogue/CommandStack.h"
#include "energy/Minimise.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>

namespace qb {

namespace {
const QString Lit = QStringLiteral("background-color: rgb(0, 255, 0);");
const QString Unlit = QStringLiteral("background-color: rgb(255, 224, 192);");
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

ToolPanel::ToolPanel(QWidget* owner) : QWidget(owner, Qt::Tool) {}

PanelButton* ToolPanel::AddButton(int n, const QString& caption)
{
    auto* b = new PanelButton(caption, this);
    b->setObjectName(QStringLiteral("Label%1").arg(n));
    b->setStyleSheet(Unlit);
    b->setAlignment(Qt::AlignCenter);
    buttons_[n] = b;
    return b;
}

void ToolPanel::AddButtons(QGridLayout* grid, std::initializer_list<ButtonPlace> places)
{
    for (const ButtonPlace& b : places)
        grid->addWidget(AddButton(b.n, QString::fromLatin1(b.caption)), b.row, b.col);
}

QLabel* ToolPanel::AddLabel(const char* name, const QString& text)
{
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

void ToolPanel::StopAction()
{
    Light({5, 8}, 8);
    if (running_) {
        EnergySt().ScanStop = true;
        if (MinActive == 1 && CurCmd == QLatin1String("MINMSEXR"))
            MinLoopStatus = MinLoop::Stop;
    }
}

PanelButton* ToolPanel::Button(int n) const
{
    const auto it = buttons_.find(n);
    return it == buttons_.end() ? nullptr : it->second;
}

void ToolPanel::Light(const std::vector<int>& group, int n)
{
    for (int k : group)
        if (PanelButton* b = Button(k))
            b->setStyleSheet(k == n ? Lit : Unlit);
}

void ToolPanel::Place()
{
    QWidget* main = parentWidget();
    if (!main)
        return;
    const QRect m = main->frameGeometry();
    const int gap = WinGap / TwipsPerPixel + 1;
    QPoint at(DispMode(2) == QLatin1String("i") ? m.right() - width() : m.right() + gap, m.top());
    // The movement panel, the energy data panel and the information list stand at the same
    // corner: go below them.
    for (int pass = 0; pass < 3; ++pass)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() &&
                (w->objectName() == QLatin1String("QbForm5") || w->objectName() == QLatin1String("QbForm7") ||
                 w->objectName() == QLatin1String("QbForm10")) &&
                w->frameGeometry().contains(at))
                at = w->frameGeometry().bottomLeft() + QPoint(0, gap);
    move(at);
}

void ToolPanel::BeginRun()
{
    running_ = true;
    closeAsked_ = false;
    EnergySt().ScanStop = false;
    for (auto& [n, b] : buttons_) {
        enabledBefore_[n] = b->isEnabled();
        if (n != stopButton_)
            b->setEnabled(false);
    }
}

void ToolPanel::EndRun()
{
    running_ = false;
    for (auto& [n, b] : buttons_)
        b->setEnabled(enabledBefore_.count(n) ? enabledBefore_[n] : true);
    EnergySt().ScanStop = false;
    if (closeAsked_) {
        closeAsked_ = false;
        // The run's loop has returned: the panel closes as EXIT closes it.
        Exit();
    }
}

void ToolPanel::closeEvent(QCloseEvent* e)
{
    e->ignore();
    if (running_) {
        closeAsked_ = true;
        EnergySt().ScanStop = true;
        return;
    }
    Exit();
}

} // namespace qb
