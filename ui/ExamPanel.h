#pragma once
// The examine-angles panel "Examine Angles": the user picks a dihedral (or a bond angle), turns
// the moving side by hand or drives it to a target angle, a target distance or the energy
// minimum, shows the molecule's energy, minimises briefly, saves the conformer and runs the
// energy profile. The global dihedral command hands it one dihedral after another.
#include "energy/DihedProfile.h"
#include "ui/ToolPanel.h"

#include <QLineEdit>

namespace qb {

struct Hooks;

class ExamAnglesPanel : public ToolPanel {
public:
    explicit ExamAnglesPanel(QWidget* owner);
    ~ExamAnglesPanel() override;

    // The driver's entry: the molecule key, and the profile for the dihedral in DihedAtoms.
    void ActivatAutoMin(const QString& key, int ceiling);
    void AutoMinDihed(int ceiling);
    void DihedEngProf(int ceiling);
    // The energy field shown in Label16.
    void Frm3EngDisp();

    // The buttons' actions, as a click runs them.
    void ManualClick();
    void AutomaticClick();
    void EnergyClick();
    void MinimizeClick();
    void MoveClick();
    void LeftClick();
    void RightClick();
    void StopClick();
    void StepClick(int n);
    void SaveClick();
    void ProfileClick();
    void Exit() override;

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    AngleScanPanel scan;
    QString mode = QStringLiteral("M"), target = QStringLiteral("E");
    QString energyShown = QStringLiteral("N");
    int sign = 1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void SelAtoms();
    void SetMotion();
    void StepMove();
    void ShowDistance();
    void Text1Done();
    void ReadTargets();
    int AskAtom(const QString& what, bool orExit, bool once, const QString& hint = {});

    double targetAngle_ = 0, targetDist_ = 0;
    bool moving_ = false;
    bool activated_ = false;
    int first_ = 1, last_ = 0;
};

// The panel when it is loaded (nullptr otherwise).
ExamAnglesPanel* ExamPanel();
// Loads and shows it.
ExamAnglesPanel* ShowExamPanel();
void UnloadExamPanel();
// Fills the hooks of the force field for the panel and the chart.
void InstallExamPanelHooks(Hooks& h);

} // namespace qb
