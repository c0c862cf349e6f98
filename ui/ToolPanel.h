#pragma once
// The panel the energy tool windows share (the examine-angles panel and the dock-distance panel):
// labels that act as push buttons, lit green in their group while the last pressed; the mode,
// direction, step, STOP, Molecule Energy, Minimize Energy, Save Conformer and profile buttons with
// the step box, the distance box and the energy value; the placement beside the main window where
// no other panel stands; the first activation; and the run state, in which only STOP answers and
// the close box ends the run before it closes the panel. Each window adds what is its own.
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "model/RunStop.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace qb {

// A label that runs its action when clicked.
class PanelButton : public QLabel {
public:
    PanelButton(const QString& text, QWidget* parent) : QLabel(text, parent) { setAutoFillBackground(true); }
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// Runs an action when a watched widget (a text box) is clicked.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<void()> action_;
};

// What differs between the windows in the common controls.
struct PanelCaptions {
    const char* formName;            // "QbForm3"
    int formIndex;                   // its FormActive entry
    const char* title;               // the window caption
    const char* steps[4];            // the step buttons Label11 to Label14
    const char* stepBox;             // Label10, the caption of the step box
    const char* distanceBox;         // Label18, the caption of the distance box
    const char* profile;             // Label20
};

class ToolPanel : public QWidget {
public:
    ToolPanel(QWidget* owner, const PanelCaptions& captions);
    ~ToolPanel() override;

    // Button label number n (caption given), kept in the panel's table.
    PanelButton* Button(int n) const;
    // Lights button n of its group and unlights the rest of the group.
    void Light(std::span<const int> group, int n);
    void Light(std::initializer_list<int> group, int n) { Light(std::span<const int>(group.begin(), group.size()), n); }
    // Beside the main window, at its top ("o": outside its right edge, "i": inside it), below
    // the movement and energy data panels when they stand there.
    void Place();

    // While a run goes on every button but STOP is disabled; STOP or the close box end the run
    // after its current step, and a close asked for during the run closes the panel after it.
    bool Running() const { return running_; }
    void BeginRun();
    void EndRun();
    // The energy value shown at once, for a drive that paces its own steps.
    void SetEnergyLabel(double e);

    // The buttons' actions, as a click runs them.
    virtual void ManualClick() = 0;
    virtual void AutomaticClick() = 0;
    virtual void MinimizeClick() = 0;
    virtual void MoveClick() = 0;
    virtual void LeftClick() = 0;
    virtual void RightClick() = 0;
    virtual void ProfileClick() = 0;
    // The panel's EXIT.
    virtual void Exit() = 0;
    // Molecule Energy: switches the energy display off, or on when the molecule has an energy.
    void EnergyClick();
    // STOP: lit (MOVE unlit); a run ends after its current step, a short minimisation after its
    // current cycle.
    void StopClick();
    // A step button: lit; the step its caption times the direction's sign.
    void StepClick(int n);
    // Save Conformer: the structure written under a name the user gives, except in Automatic.
    void SaveClick();

    QLineEdit* Text1 = nullptr;  // the step
    QLineEdit* Text3 = nullptr;  // the distance, and a typed target distance
    QString mode = QStringLiteral("M");
    QString target = QStringLiteral("E");

protected:
    // The fields the common buttons work on: the step (signed by the direction), the direction's
    // sign, the energy and whether it is shown ("Y"/"N").
    virtual double& Step() = 0;
    virtual int& Sign() = 0;
    virtual QString& EnergyShown() = 0;
    // Computes the energy for the display; false when the molecule has none (beyond the tables).
    virtual bool ComputeEnergy() = 0;
    // The first activation (the selection), run once the window is up.
    virtual void FirstActivation() = 0;
    // The step box left: its value taken with the direction's sign.
    virtual void Text1Done() = 0;

    // The grid the common controls stand in; a window's own rows go to row 7 and from row 12 on.
    QGridLayout* grid() const { return grid_; }
    // Button label number n, kept in the panel's table.
    PanelButton* AddButton(int n, const QString& caption);
    // A plain label (a caption or a value) named `name`.
    QLabel* AddLabel(const char* name, const QString& text);
    // Lights mode button n (1 Manual, 2 Automatic), unlights the step buttons, lights the step
    // box; the mode and step as given.
    void SetMode(int n, const QString& m, double step);
    // Lights the step box (the step buttons unlit): its typed value is the step.
    void LightStepBox();
    // Lights direction button n; the step takes the sign given, and the box shows it.
    void SetDirection(int n, int sign);
    // The energy value shown (after the panel's 10 ms pause), or emptied.
    void ShowEnergyValue(double e);
    void ClearEnergyValue();
    // Minimize Energy's short run of the molecule `key` (lit while it runs); false when the
    // panel was closed during it.
    bool ShortMinimise(const QString& key, int endMode);
    // Runs an automatic drive as a run of the panel (unless one runs already); false when the
    // panel was closed during it.
    bool RunDrive(const std::function<void()>& drive);
    // The profile button: lit while the profile runs as a run of the panel.
    void RunProfile(const std::function<void()>& profile);
    // The end of a MOVE: STOP lit, and the stop button that the move's pauses showed put away
    // with its line, since nothing is left running for it to stop.
    void MoveEnded();

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    bool activated_ = false;

private:
    void StopAction();
    // STOP or the close box while the panel runs: its run ends after its current step.
    void StopPanelRun();

    QGridLayout* grid_ = nullptr;
    QString formName_;
    int formIndex_ = 0;
    // The number of the STOP button.
    int stopButton_ = 8;
    std::map<int, PanelButton*> buttons_;
    std::map<int, bool> enabledBefore_;
    bool running_ = false;
    std::optional<RunStop> run_;
    bool closeAsked_ = false;
};

// The side windows that stand at the main window's top right corner (the movement panel, the
// energy data panel, the information list and the two angle and distance panels) share it: a
// window of the given size placed at `at` goes below every visible one of them it would cover.
QPoint ClearOfCornerWindows(const QWidget* self, QPoint at, QSize size, int gap);

// The panel of class P whose object name is `name` among the top-level windows (nullptr when none
// is loaded).
template <class P>
P* FindToolPanel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            if (auto* p = dynamic_cast<P*>(w))
                return p;
    return nullptr;
}

} // namespace qb
