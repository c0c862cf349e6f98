#pragma once
// The movement panel "Molecular Movements": a tool window beside the main window that moves the
// molecule in focus (A, B or both) step by step while a direction button is held, turns it by
// dragging on its pad, and chooses the pivot, a jump target and the measuring mode of the picture.
// The panel keeps the settings and paints its label-buttons; every step is one MovStr.
//
// A held button repeats through a timer started on the press and stopped on the release, so the
// event loop runs between steps as it does everywhere else, and EXIT during a hold finds no loop
// running inside the window it closes. Every way of closing the window runs EXIT, so the panel's
// command code never stays on the stack behind it (callers that show the panel wait for their
// own code to come back on top).
#include "display/DisplayState.h"

#include "ui/LabelButtons.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>

namespace qb {

class QbForm5 : public QWidget {
    Q_OBJECT
public:
    explicit QbForm5(QWidget* owner = nullptr);
    ~QbForm5() override;

    // The label-buttons by number (Label1 .. Label34; 0 for a number the panel does not have).
    QLabel* Label(int n) const;
    QLineEdit* Text1 = nullptr;  // pivot atom, or "C.o.M."
    QLineEdit* Text2 = nullptr;  // free unit
    QTimer* HoldTimer = nullptr;

    // The packed colour (red + 256 green + 65536 blue) a label-button was last painted in.
    int BackColour(int label) const;

    void Form_Load();
    void StartFrm5();
    void Form_Activate();
    void MotionMode();
    void ShowMotionState();
    void SetLabels();
    void PrepMoveStep();
    void RefStr(const QString& name);
    int MvmsxChk();
    void SecondStr();
    QString TransRotStr() const;

    // The label-buttons' actions, as their clicks and presses run them.
    void MoveTypeClick(const QString& type);  // "R" Rotate, "T" Translate
    void UnitClick(int label);                // a unit label, or 0 for the unit field
    void FocusClick(const QString& mol);      // "A", "B", "A_+_B"
    void DirectionDown(int label);
    void DirectionUp();
    // One repetition of the held button (the hold timer's tick).
    void HoldTick();
    void PivotClick();
    void PivotTextChanged();
    void FocusOnPivotClick();
    void QueryClick();
    void StrainEnergyClick();
    void JumpClick();
    void StateClick();
    void BackgroundClick();
    void PadDown();
    void PadMove(double x, double y, bool leftHeld);
    void PadUp();
    void CaptureDown();
    void CaptureUp();
    // EXIT: the panel's code popped, the menus as they were at load, the window unloaded.
    void ExitClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool Gone() const { return orphaned_ || exiting_; }
    void Paint(int label, int rgb);
    void ShowMoveType();
    void ShowZButtons();
    void ShowFocusMol();
    void ShowMotionUnit();
    void ShowDirButtons();
    void ShowEnergy(int k);
    void PivotIdle();
    void OneStep(const QString& axis, int sign, int redraw);
    void RunSteps(int label);
    void HoldStep();

    QPointer<QWidget> owner_;
    LabelButtons buttons_;
    int heldLabel_ = 0;
    bool exiting_ = false;
    bool stepping_ = false;
    bool orphaned_ = false;  // the owner has gone: the panel is leaving
};

// The panel while it is loaded, else null.
QbForm5* Form5();
// Shows the panel modeless (loading it first when it is not loaded). Nothing without atoms.
void ShowMovementPanel();
// Shows it modal and returns when it has been closed (the builder and the fragmentation).
void ShowMovementPanelModal();
// A picture click under "MVPIV": the atom (0 for none) goes into the pivot box as a number with a
// leading blank, and the panel takes the focus.
void PanelPivotPicked(int atom);

} // namespace qb
