#pragma once
// The energy profile of a dihedral (or bond) angle: the selected angle turned in whole-degree
// steps over a full turn, the energy relative to the start recorded at every point, written to
// "<LogBase>-DAEP.log" and to the chart table, and the angle finally turned to the lowest or
// highest point found, or to a typed angle. The examine-angles panel runs it on its own fields;
// the global dihedral command runs it for each dihedral without questions.
#include <QString>

#include <functional>

namespace qb {

// The fields of the examine-angles panel the profile and the drives work on, and the panel's
// actions they call (each may be empty: nothing is shown, and the closing drive runs here).
struct AngleScanPanel {
    QString key = QStringLiteral("A");  // "A", "B" or "A_+_B"
    int pivot = 0;
    double step = 5;                    // the step field, degrees (signed)
    double swept = 0, raw = 0, dist = 0, energy = 0;
    int order = 0;
    QString angleName = QStringLiteral("Dihedral Angle");

    // Text1, Text2, Text3 of the panel shown (empty texts empty the boxes).
    std::function<void(const QString& step, const QString& angle, const QString& distance)> showFields;
    // Frm3EngDisp: the energy field shown.
    std::function<void()> showEnergy;
    // The Automatic action, then MOVE to the target angle typed into Text2.
    std::function<void(double target)> driveTo;
};

// The profile's numbers: n points over the turn and R chart rows.
struct ProfileSize {
    int n = 0, rows = 0;
};
ProfileSize ProfileRows(int step);

// The profile scan; ceiling flag 0 gives the ceiling 30, any other 35 (in the unit energies are
// shown in).
void DihedEngProf(AngleScanPanel& panel, int ceilingFlag);

// The automatic drive of the panel to a target angle ("A"), as MOVE runs it: the swept angle, the
// distance and the energy come back in the panel's fields.
void DriveToAngle(AngleScanPanel& panel, double target, const QString& view);

// A profile's closing question with the answers "Min", "Max" and "No" (or a typed value): false
// for "No"; otherwise the target, the typed value less `typedOffset` when one was typed, else
// the lowest ("Min") or highest ("Max") point's position, 0 when neither was chosen.
bool AskProfileReset(const QString& line1, const QString& line2, double minPos, double maxPos, double typedOffset,
                     double& target);

// The energy decimals of the panel's display: 4 up to 1000, else EnergyDecimals.
QString PanelEnergyText(double e);

} // namespace qb
