#pragma once
// The distance between two sites of a docked pair, one atom (or lone pair) in each molecule of one
// logical structure: the sites' distance window, the move that shifts the moveable side rigidly
// along the line between the sites, the automatic drives to a target distance or to the energy
// minimum, the contact summary, and the distance energy profile ("<LogBase>-DIEP.log" and the
// chart table). The adjust-dock-distance window works its fields through these and asks their
// settings (ui/DriveQuestions); nothing here needs the window or asks.
#include <QString>

#include <functional>
#include <vector>

namespace qb {

// The fields of the dock-distance window the moves and the profile work on, and the window's
// actions they call (each may be empty: nothing is shown, and the profile's closing drive runs
// here).
struct DockPanel {
    QString key = QStringLiteral("A");  // "A", "B" or "A_+_B"
    int first = 1, last = 0;
    int fixed = 0, moveable = 0;
    double refLen = 0, maxStart = 0, minDist = 0, margin = 0.2, setDist = 1.0;
    double step = 0.001;                // Angstrom, signed by the direction
    int sign = 1;                       // -1 the sites approach, +1 they separate
    double dist = 0, energy = 0;
    int order = 0;
    QString energyShown = QStringLiteral("N");
    bool draw = true;  // the picture redrawn and the sites circled at each point
    std::vector<int> signHist = std::vector<int>(366, 0);
    // The best structure of the energy drive, entry k for atom first + k.
    std::vector<double> bx, by, bz;

    std::function<void(const QString&)> showStep;      // Text1
    std::function<void(const QString&)> showDistance;  // Text3
    std::function<void()> showEnergy;                  // the energy field in Label16
    std::function<void(double target)> driveTo;        // Automatic, Text3 = target, MOVE
};

// The maximum starting and the minimum distance of two sites. Bonded sites (order not 0) take
// their order's window (upper, lower); non-bonded sites 3 x ref x ratio and ratio x ref +
// vdwBound - margin, or for a transition-state complex ((ratio - 1) / 2 + 1) x ref, where ratio =
// upper / ref. A reference of 0.1 or less is replaced by the bonding radii's sum before the ratio
// is taken. Both rounded to 4 decimals.
struct DockWindow {
    double maxStart = 0, minDist = 0, ref = 0;
};
DockWindow DockSiteWindow(int order, double ref, double upper, double lower, double radiiSum, double vdwBound,
                          double margin, bool transition);

class RunObserver;

// The molecule the sites belong to ("A", "B" or "A_+_B"; empty reads "A") and its atom range, as
// the asking side chose it for the fixed site.
struct DockMolecule {
    QString key;
    int first = 1, last = 0;
};

// The sites' distance, bond order and window measured into the panel for the molecule chosen;
// with the molecule inside the energy tables its energy and the coordinate backups.
void SetUpDockSites(DockPanel& p, const DockMolecule& chosen);
// Distance and bond order of the sites now.
void MeasureSites(DockPanel& p);
// The moveable side shifted rigidly so that the sites lie dist apart (the window's manual move).
void PlaceSites(const DockPanel& p, double dist);
// One manual step: nothing while the sites are at or inside the minimum distance. Returns whether
// it moved.
bool DockStepMove(DockPanel& p);
// The automatic drive: "D" places the sites at the target in one move; "E" walks the distance
// down the energy in small steps (at most 364 cycles) and ends on the best structure found.
// Returns false (nothing done) for "E" when the molecule has no energies (beyond the tables); the
// caller tells the user so.
bool DockAutoDrive(DockPanel& p, const QString& subMode, double target);
// "Curr. Dist. :" d, "Min. Dist. :" m, "Steric :", "Lone Pair :", "vdW :" of the last evaluation.
QString ContactSummary(double dist, double minDist);
// The panel's energy (show flag as CalcMolEnergy takes it); false without a work table.
bool DockEnergy(DockPanel& p, int show);

// The distance profile's point count N = CLng(1.5 / step + 1) and chart rows R (half of N, odd
// points only, from 101 points on).
struct DistProfileSize {
    int n = 0, rows = 0;
};
DistProfileSize DistProfileRows(double step);
// The profile's scan from the set distance where the sites stand: N points step apart, each
// evaluated, written to the log file fileNo (0: none) and to the chart table, paced by pauseMs;
// it ends at the minimum distance, at the second close contact (MdveE above 50), or on STOP.
struct DistScan {
    int points = 0;
    double minPos = 0, maxPos = 0;  // set distances of the strictly lowest and highest points
};
DistScan DistProfileScan(DockPanel& p, double step, int fileNo, int pauseMs, const RunObserver& observer);
// The same, told to the program's observer.
DistScan DistProfileScan(DockPanel& p, double step, int fileNo, int pauseMs);
// A distance profile's settings: the points logged in the molecule's log file (store), the
// distance change per point (Angstrom, above 0) and the starting distance (beyond the minimum
// distance). The asking side refuses other values before a profile runs.
struct DockDriveOptions {
    bool store = false;
    double unitDistance = 0;
    double startDistance = 0;
};
// The set distances of the scan's strictly lowest and highest points.
struct DockProfileOutcome {
    double minPos = 0, maxPos = 0;
};
// The distance energy profile up to its chart: the sites placed at the starting distance, the
// scan (logged when stored), the chart. The closing reset is the caller's (below).
DockProfileOutcome ScanDistProfile(DockPanel& p, const DockDriveOptions& options, const RunObserver& observer);

} // namespace qb
