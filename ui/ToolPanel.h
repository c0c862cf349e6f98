#pragma once
// The mechanics the energy tool panels share (the examine-angles panel, and the dock-distance
// panel after it): labels that act as push buttons, lit green in their group while the last
// pressed; the placement beside the main window where no other panel stands; and the run state,
// in which only STOP answers and the close box ends the run before it closes the panel.
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <map>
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

class ToolPanel : public QWidget {
public:
    explicit ToolPanel(QWidget* owner);

    // Button label number n (caption given), kept in the panel's table.
    PanelButton* Button(int n) const;
    // Lights button n of its group and unlights the rest of the group.
    void Light(const std::vector<int>& group, int n);
    // Beside the main window, at its top ("o": outside its right edge, "i": inside it), below
    // the movement and energy data panels when they stand there.
    void Place();

    // While a run goes on every button but STOP is disabled; STOP or the close box end the run
    // after its current step, and a close asked for during the run closes the panel after it.
    bool Running() const { return running_; }
    void BeginRun();
    void EndRun();
    // The panel's EXIT.
    virtual void Exit() = 0;

protected:
    PanelButton* AddButton(int n, const QString& caption);
    // Button n captioned `caption` at (row, col) of the grid.
    struct ButtonPlace {
        int n;
        const char* caption;
        int row, col;
    };
    void AddButtons(QGridLayout* grid, std::initializer_list<ButtonPlace> places);
    // A plain label (a caption or a value) named `name`.
    QLabel* AddLabel(const char* name, const QString& text);
    // STOP: lit (MOVE unlit); a run ends after its current step, a short minimisation after its
    // current cycle.
    void StopAction();
    void closeEvent(QCloseEvent* e) override;
    // The number of the STOP button.
    int stopButton_ = 8;

private:
    std::map<int, PanelButton*> buttons_;
    std::map<int, bool> enabledBefore_;
    bool running_ = false;
    bool closeAsked_ = false;
};

} // namespace qb
