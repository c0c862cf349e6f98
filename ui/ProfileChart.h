#pragma once
// The energy profile chart "Qelbrix Chart": the relative energy of a profile against its scanned
// angle or distance, drawn from the force field's chart table as a line through evenly spaced
// rows, each labelled with its text.
#include "energy/EnergyState.h"

#include <QString>

#include <vector>

class QWidget;

namespace qb {

// The chart table cleaned and sorted: rows sorted by the value of their x text (equal values keep
// their order), zero rows (x and y both 0, or never filled) moved behind the points, and the
// points kept (rows 1 to n'). width is CLng(9000 / n') x n' twips; 0 for a table without points.
struct ChartRows {
    std::vector<ChartPoint> points;
    int width = 0;
};
ChartRows FixChartData(std::vector<ChartPoint> data);

// The line colour: RGB(8, 0, 255) after a ceiling hit, else black (0xRRGGBB).
int ChartPenColour(int ceilingHit);

// Shows the chart window modeless with the x axis titled xTitle ("Dihedral angle (deg)" and the
// like); the table is read now and erased when the window unloads.
QWidget* ShowProfileChart(const QString& xTitle);
void UnloadProfileChart();
QWidget* ProfileChart();
// The chart shown, offered for copying or printing (the structure's name), and unloaded.
void ChartAndOffer(const QString& xTitle);

} // namespace qb
