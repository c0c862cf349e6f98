/*
 * Shows energy results in a tool window whose texts live elsewhere, in UiSt().Panel, EnergySt()
 * and the minimiser's Progress; the widget keeps no results of its own. ShowEnergyPanel finds or
 * makes the window, and Load resets the texts before its first Repaint; later repaints come in
 * through the RefreshEnergyPanel hook. Labels and the window itself are reached by object name, so
 * a name changed in one place must be changed wherever it is looked up. FormActive(7) follows the
 * window's visibility through its show and hide events.
 */
#include "ui/QbForm7.h"
#include "environment/WindowFit.h"

#include "dialogue/Answers.h"
#include "dialogue/IOBoxControls.h"
#include "energy/Energy.h"
#include "energy/EnergyReport.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "model/Hooks.h"
#include "ui/EnergyPanelReport.h"
#include "ui/ToolPanel.h"
#include "ui/UiState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace qb {

namespace {

constexpr int kWhite = Rgb(255, 255, 255);
constexpr int kPanelLightRed = 0x8080FF;   // the MDVE caption while there are close contacts
constexpr int kLightYellow = 0xC0FFFF;
constexpr int kStopRed = 0xC0C0FF;
constexpr int kRed = 0xFF;
constexpr int kPanelGreen = 0xFF00;

// Colours here keep red in the lowest byte and blue in the third, the reverse of HTML order:
// 0xC0FFFF gives rgb(255, 255, 192), a light yellow.
QString Css(int rgb)
{
    return QStringLiteral("background-color: rgb(%1, %2, %3);").arg(rgb & 0xFF).arg((rgb >> 8) & 0xFF).arg((rgb >> 16) & 0xFF);
}

class EnergyPanelWindow : public QWidget {
public:
    explicit EnergyPanelWindow(QWidget* owner) : QWidget(owner, Qt::Tool)
    {
        setObjectName(QStringLiteral("QbForm7"));
        // The panel only shows values: the keyboard stays with the main window, where Enter in the
        // I/O BOX answers the report's wait.
        setAttribute(Qt::WA_ShowWithoutActivating);
        auto* grid = new QGridLayout(this);
        // The object name given here is the only handle Repaint has on a label; the lambda's
        // pointer is kept just for the two status labels styled below.
        const auto label = [this](const char* name, const QString& text = {}) {
            auto* l = new QLabel(text, this);
            l->setObjectName(QString::fromLatin1(name));
            l->setAutoFillBackground(true);
            return l;
        };
        grid->addWidget(label("Label1"), 0, 0);
        grid->addWidget(label("Label2"), 0, 1);
        const struct {
            const char *caption, *value, *text;
        } rows[] = {{"Label3", "Label4", "Bond Str/Comp"},     {"Label5", "Label6", "Angle Strain"},
                    {"Label7", "Label8", "Steric/Dipolar"},    {"Label9", "Label10", "Dihedral/Torsion"},
                    {"Label11", "Label12", "Lone Pair Int."},  {"Label13", "Label14", "Out-of-Plane"},
                    {"Label15", "Label16", "Current Energy"}, {"Label21", "Label17", "MDVE"}};
        // Row 0 holds the mode and best labels, so the eight term rows take 1 to 8 and leave r at
        // 9. The status lines then use rows 9 and 10, and the buttons row 11.
        int r = 1;
        for (const auto& row : rows) {
            grid->addWidget(label(row.caption, QString::fromLatin1(row.text)), r, 0);
            grid->addWidget(label(row.value), r, 1);
            ++r;
        }
        grid->addWidget(label("Label18"), r, 0);
        QLabel* status1 = label("Label19");
        QLabel* status2 = label("Label22");
        status1->setStyleSheet(Css(kWhite));
        status2->setStyleSheet(Css(kLightYellow));
        grid->addWidget(status1, r, 1);
        grid->addWidget(status2, ++r, 0, 1, 2);
        log_ = new QPushButton(QStringLiteral("LOG"), this);
        log_->setObjectName(QStringLiteral("Label20"));
        log_->setFlat(true);
        stop_ = new QPushButton(QStringLiteral("Stop"), this);
        stop_->setObjectName(QStringLiteral("Label23"));
        stop_->setFlat(true);
        grid->addWidget(log_, ++r, 0);
        grid->addWidget(stop_, r, 1);
        connect(log_, &QPushButton::clicked, this, [] { EnergyPanelLogClick(); });
        connect(stop_, &QPushButton::clicked, this, [] { EnergyPanelStopClick(); });
    }

    void Load()
    {
        // The old texts must go before Repaint runs, or the panel would open with the previous
        // run's values.
        UiSt().Panel = EnergyPanelTexts();
        EnergySt().PanelDihedral.clear();
        setWindowTitle(QStringLiteral("Stereo-electronic Energy Data -") + QLatin1Char(' ') + StrName);
        // Set before Repaint, which turns the button red for a caption other than "Stop" but never
        // restores this colour.
        stop_->setStyleSheet(Css(kStopRed));
        log_->setStyleSheet(QString());
        Repaint();
        if (QWidget* main = parentWidget()) {
            // The movement panel and the angle and distance panels stand at the same corner; the
            // energies go below them, so none hides the other's buttons.
            PlaceOnScreen(this, ClearOfCornerWindows(this, main->geometry().topRight() + QPoint(5, 0), frameGeometry().size(), 5));
        }
        show();
        WaitForUser(QString(), 100);
    }

    // Writes the report's texts into the labels.
    void Repaint()
    {
        SettleEnergyTexts();
        const EnergyState& st = EnergySt();
        const EnergyPanelTexts& p = UiSt().Panel;
        Set("Label1", st.MinModeCaption.isEmpty() ? QStringLiteral("Display Mode") : st.MinModeCaption);
        Set("Label2", p.best);
        Set("Label4", p.bond);
        Set("Label6", p.angle);
        Set("Label8", p.steric);
        Set("Label10", p.torsion);
        Set("Label12", p.lonePair);
        Set("Label14", p.oop);
        Set("Label16", p.current);
        Set("Label17", p.mdve);
        // Label18 has up to three writers in this method, and the last one wins: the seconds, then
        // the cycle count of a running minimisation, then the dihedral text if there is one.
        Set("Label18", p.seconds);
        // A running minimisation's progress: the gain light and the cycle counts.
        const MinProgress& run = MinSt().Progress;
        if (MinActive != 0 && !run.counts.isEmpty()) {
            Set("Label18", run.cycles);
            Set("Label19", run.restarts);
            Set("Label22", run.counts);
            // The number is written as six hex digits, red first, so 0xFF00 becomes #00ff00. Css
            // reads its bytes the other way round, so the two kinds of value can't be exchanged. A
            // negative light leaves the label's colour as it was.
            if (auto* light = findChild<QLabel*>(QStringLiteral("Label16")); light && run.light >= 0)
                light->setStyleSheet(QStringLiteral("background-color: #%1").arg(run.light, 6, 16, QLatin1Char('0')));
        }
        if (!st.PanelDihedral.isEmpty())
            Set("Label18", st.PanelDihedral);
        if (auto* mdve = findChild<QLabel*>(QStringLiteral("Label21")))
            mdve->setStyleSheet(Css(p.mdveLit ? kPanelLightRed : kWhite));
        stop_->setText(p.stopCaption);
        if (p.stopCaption != QLatin1String("Stop"))
            stop_->setStyleSheet(Css(kRed));
    }

    void MarkLog(int rgb) { log_->setStyleSheet(Css(rgb)); }

protected:
    void showEvent(QShowEvent* e) override
    {
        FormActive(7) = 1;
        QWidget::showEvent(e);
    }
    void hideEvent(QHideEvent* e) override
    {
        FormActive(7) = 0;
        QWidget::hideEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Keys that carry no text, such as Shift alone, must not overwrite an answer already
        // stored.
        if (!e->text().isEmpty())
            KeyAnswer = e->text().toUpper();
        QWidget::keyPressEvent(e);
    }
    // The panel has no EXIT: its close box only hides it, and a running minimisation goes on.
    void closeEvent(QCloseEvent* e) override
    {
        // Ignoring the event keeps the widget alive, so FindPanel still finds it and repaints go
        // on reaching its labels while it is hidden.
        e->ignore();
        hide();
    }

private:
    void Set(const char* name, const QString& text)
    {
        // A name that matches no label is passed over silently, so a misspelt one shows up only as
        // a label that stays unchanged.
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
            l->setText(text);
    }

    QPushButton* log_ = nullptr;
    QPushButton* stop_ = nullptr;
};

// The panel is found among the main window's children (or the top-level windows when there is no
// main window), so no pointer to it outlives it.
EnergyPanelWindow* FindPanel()
{
    const QString name = QStringLiteral("QbForm7");
    if (QWidget* anchor = IOWidget(IOCtl::Label1))
        return anchor->window()->findChild<EnergyPanelWindow*>(name, Qt::FindDirectChildrenOnly);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return dynamic_cast<EnergyPanelWindow*>(w);
    return nullptr;
}

// With make false the result may be null, and callers must test it; with make true a missing panel
// is created under the main window, or without a parent when there is none.
EnergyPanelWindow* Panel(bool make)
{
    EnergyPanelWindow* p = FindPanel();
    if (!p && make) {
        QWidget* anchor = IOWidget(IOCtl::Label1);
        p = new EnergyPanelWindow(anchor ? anchor->window() : nullptr);
    }
    return p;
}

bool PanelShown()
{
    EnergyPanelWindow* p = Panel(false);
    return p && p->isVisible();
}

} // namespace

QWidget* EnergyPanel() { return Panel(false); }

void ShowEnergyPanel()
{
    if (EnergyPanelWindow* p = Panel(true))
        p->Load();
}

void UnloadEnergyPanel()
{
    if (EnergyPanelWindow* p = Panel(false)) {
        p->hide();
        // deleteLater leaves the object in place until the event loop gets to it. Without its name
        // FindPanel can't return it, so a ShowEnergyPanel in the meantime makes a new panel.
        p->setObjectName(QString());
        p->deleteLater();
    }
    // Also clears the flag when no panel exists and no hide event could do it.
    FormActive(7) = 0;
}

// The button is red while the data are being logged and green afterwards, until the next Load
// clears it. Logging goes ahead even without a panel.
void EnergyPanelLogClick()
{
    EnergyPanelWindow* p = Panel(false);
    if (p)
        p->MarkLog(kRed);
    LogEnergyData();
    if (p)
        p->MarkLog(kPanelGreen);
}

void EnergyPanelStopClick() { EnergyPanelStop(); }

void InstallEnergyPanelHooks(Hooks& h)
{
    h.EnergyPanelShown = [] { return PanelShown(); };
    h.ShowEnergyPanel = [] { ShowEnergyPanel(); };
    h.UnloadEnergyPanel = [] { UnloadEnergyPanel(); };
    // Uses Panel(false), so a refresh never creates the window.
    h.RefreshEnergyPanel = [] {
        if (EnergyPanelWindow* p = Panel(false))
            p->Repaint();
    };
    // Logs first and stops second, just as clicks on LOG and then Stop would.
    h.RecordEnergyData = [] {
        EnergyPanelLogClick();
        EnergyPanelStopClick();
    };
}

} // namespace qb
