#pragma once
// The state of a minimisation run (one runs at a time): the thoroughness settings, the energies of
// the run, the best coordinates of the pass, the counters the cycle loop keeps from one call to
// the next, the steps the atom sweep takes and the progress the energy data panel shows. Each
// member's initialiser is its start value.
#include "model/Constants.h"

#include <QString>

#include <functional>
#include <vector>

namespace qb {

// What the energy data panel shows of a running cycle loop: its mode caption and energy (Label1,
// Label2), the colour of the gain light (Label16, 0xRRGGBB, -1 untouched) and the three progress
// lines ("5-3-2").
struct MinProgress {
    QString caption, energy;
    int light = -1;
    QString cycles;    // Label18: cycle, last gain cycle, axis level, milliseconds
    QString restarts;  // Label19: restart, rounds, reduction try
    QString counts;    // Label22: iteration, rises, stalls
};

// The sweep of a cycle loop: count, start row, direction (0 evaluate, +1/-1 move) and the
// molecule's energy, as the atom sweep takes them.
using SweepFn = std::function<void(int& count, int& start, int& direction, double& energy)>;

struct MinimiserState {
    // Thoroughness (set together by SetMinThoroughness).
    QString MinThoro = QStringLiteral("Auto");
    int MaxMinCycles = 4, MinPasses = 2, ThreshMode = 0;
    int AxisMovesUser = AxisMovesSet;  // the user's base of the sweep's AxisMoves, 15 to 45
    double ConvThresh = TolE5;

    // Energies of the run beside the force field's current and start energies: the best of the
    // pass, and the final energy re-evaluated at the end of a batch run.
    double BestStrainE = 0, FinalStrainE = 0;
    // Best coordinates of the pass, by work-table row (element 0 unused).
    std::vector<double> BestX, BestY, BestZ;

    // Counters of a pass and of the run.
    int MinRounds = 0, MinRoundsM = 0, DihedGains = 0, MinTotalCycles = 0;
    int LastGainCycle = 0, FailCount = 0, StallCount = 0;
    double LastGainE = 0;

    // The big step each phase starts from (Angstrom).
    double InitBigStep = qb::InitBigStep;

    // The status line shown at each round.
    QString MinStatusMsg;

    MinProgress Progress;

    // The sweep the cycle loop runs: the atom sweep, unless a caller puts another in place (a
    // scripted table of energies isolates the loop from the force field).
    SweepFn Sweep;
};

} // namespace qb
