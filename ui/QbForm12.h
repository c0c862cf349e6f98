#pragma once
// The adjust-dock-distance window "Adjust Dock Dist.": two sites of a docked pair, one in each
// molecule, are chosen; the moveable molecule is moved along the line between them by hand, or
// driven to a typed distance or to the energy minimum; the energies and the contact summary are
// shown, the structure minimised briefly, the conformer saved, and the distance energy profile
// run.
#include "ui/DriveQuestions.h"
#include "ui/ToolPanel.h"


namespace qb {

class DockDistPanel : public ToolPanel {
public:
    explicit DockDistPanel(QWidget* owner);

    // Each opening: the dock code pushed, the step ".001", the sites asked for once it shows.
    void Load();
    // The distance profile and the energy display (the window's public methods).
    void DistEngProf();
    void Frm12EngDisp();

    // The buttons' actions, as a click runs them.
    void ManualClick() override;
    void AutomaticClick() override;
    void MinimizeClick() override;
    void MoveClick() override;
    void LeftClick() override;
    void RightClick() override;
    void ReSelectClick();
    void ProfileClick() override;
    void Exit() override;

    DockPanel scan;

protected:
    double& Step() override { return scan.step; }
    int& Sign() override { return scan.sign; }
    QString& EnergyShown() override { return scan.energyShown; }
    bool ComputeEnergy() override;
    void FirstActivation() override { SelSites(); }
    void Text1Done() override;

private:
    void SelSites();
    void SetMotion();
    void ReadTarget();
    void ShowDistance();
    // A site typed or clicked: 0 for "exit" or an empty answer.
    int AskSite(const QString& which);

    double targetDist_ = 0;
    bool moving_ = false;
};

// The window while it is shown (nullptr otherwise).
DockDistPanel* DockPanelWindow();
// Loads and shows it modeless, as the manual docking dialogue opens it.
DockDistPanel* ShowDockDistancePanel();
void UnloadDockDistancePanel();

} // namespace qb
