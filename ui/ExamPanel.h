#pragma once
// The examine-angles panel "Examine Angles": the user picks a dihedral (or a bond angle), turns
// the moving side by hand or drives it to a target angle, a target distance or the energy
// minimum, shows the molecule's energy, minimises briefly, saves the conformer and runs the
// energy profile. The global dihedral command hands it one dihedral after another.
#include "ui/DriveQuestions.h"
#include "ui/ToolPanel.h"

#include <QLineEdit>

namespace qb {

struct Hooks;

class ExamAnglesPanel : public ToolPanel {
public:
    explicit ExamAnglesPanel(QWidget* owner);

    // The driver's entry: the molecule key, and the profile for the dihedral in DihedAtoms.
    void ActivatAutoMin(const QString& key, int ceiling);
    void AutoMinDihed(int ceiling);
    void DihedEngProf(int ceiling);
    // The energy field shown in Label16.
    void Frm3EngDisp();

    // The buttons' actions, as a click runs them.
    void ManualClick() override;
    void AutomaticClick() override;
    void MinimizeClick() override;
    void MoveClick() override;
    void LeftClick() override;
    void RightClick() override;
    void ProfileClick() override;
    void Exit() override;

    QLineEdit* Text2 = nullptr;
    AngleScanPanel scan;
    QString energyShown = QStringLiteral("N");
    int sign = 1;

protected:
    double& Step() override { return scan.step; }
    int& Sign() override { return sign; }
    QString& EnergyShown() override { return energyShown; }
    bool ComputeEnergy() override;
    void FirstActivation() override;
    void Text1Done() override;

private:
    void SelAtoms();
    void SetMotion();
    void StepMove();
    void ShowDistance();
    void ReadTargets();
    int AskAtom(const QString& what, bool orExit, bool once, const QString& hint = {});

    double targetAngle_ = 0, targetDist_ = 0;
    bool moving_ = false;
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
