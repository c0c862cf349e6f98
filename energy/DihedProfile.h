#pragma once
// The energy profile of a dihedral (or bond) angle: the selected angle turned in whole-degree
// steps over a full turn, the energy relative to the start recorded at every point, written to
// "<LogBase>-DAEP.log" and to the chart table. The scan takes its settings as a value and asks
// nothing; the examine-angles panel (ui/DriveQuestions) asks them, and afterwards whether to turn
// the angle to the lowest or highest point found, or to a typed angle. The global dihedral command
// runs it for each dihedral without questions.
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

class RunObserver;

// A profile's settings. The global dihedral command's profile (forDriver) asks nothing: it logs
// and steps by 2 degrees when minimisation is drawn, else steps by 5 unlogged. Otherwise: store
// logs the points in the molecule's .log file, quickMinimise minimises every new conformer
// shortly (molecule, when not 0, being the molecule the pre-minimisation check chose), and the
// angle turns unitAngle degrees a step.
struct ProfileOptions {
    bool forDriver = false;
    bool store = false;
    bool quickMinimise = false;
    int molecule = 0;
    // The molecule each conformer's short minimisation takes where two molecules leave it open,
    // chosen before the scan.
    QString minMolecule;
    int unitAngle = 5;
};

// What a scan found: the swept angles of its strictly lowest and highest points, whether STOP
// (or the close box) ended it, and its log state (0 none, 1 logged, 2 the drawn driver's run,
// which turns to the lowest point without a question).
struct ProfileOutcome {
    double minAngle = 0, maxAngle = 0;
    bool halted = false;
    int logState = 0;
};

// A profile's start, before its questions: no short minimisation, below the ceiling, the panel's
// fields emptied. The scan begins with it too.
void BeginDihedProfile(AngleScanPanel& panel);
// The profile scan up to its chart; ceiling flag 0 gives the ceiling 30, any other 35 (in the unit
// energies are shown in). The closing turn is the caller's; EndDihedProfile ends the session.
ProfileOutcome ScanDihedProfile(AngleScanPanel& panel, int ceilingFlag, const ProfileOptions& options,
                                const RunObserver& observer);
// The profile's end after its closing turn: the step field back to 5, the marks cleared, the
// energy session ended.
void EndDihedProfile(AngleScanPanel& panel);

// The automatic drive of the panel to a target angle ("A"), as MOVE runs it: the swept angle, the
// distance and the energy come back in the panel's fields.
void DriveToAngle(AngleScanPanel& panel, double target, const QString& view);

// The energy decimals of the panel's display: 4 up to 1000, else EnergyDecimals.
QString PanelEnergyText(double e);

} // namespace qb
