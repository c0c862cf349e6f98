#pragma once
// Energy minimisation of the structure in memory. The minimiser is derivative-free: the atom sweep
// moves one atom at a time by small trial steps and keeps a move when that atom's energy falls.
// Around it:
// - the cycle loop (MinCycleLoop) runs sweeps in alternating directions, keeps the best
//   coordinates, shrinks the step or turns the molecule when the energy rises, widens the set of
//   trial directions when gains stop, and decides when a phase has converged (three phases in
//   the anneal mode: heat, cool, special);
// - the driver (MinimizeMol) checks the structure, applies the mode and thoroughness its options
//   bring (the answers to the prompts, the batch command line, or a short follow-up run's fixed
//   settings), and runs passes of rounds of the cycle loop, restoring the best structure found at
//   the end of each pass;
// - the pre-minimisation check (PreMinCheck) is the gate every energy command passes before its
//   first energy: it chooses the molecule, refuses what cannot be minimised sensibly and builds
//   the molecule's work table.
// The questions are the commands' (ui/): the driver and the check only apply the answers.
// Every loop here is bounded (iteration caps, restarts, round and cycle caps), and every early
// return of the driver leaves the command stack and the menus as it found them.
#include "energy/EnergyState.h"
#include "energy/MinOptions.h"
#include "energy/Sweep.h"

#include <QString>

namespace qb {

class RunObserver;
struct Routes;

// Thrown by the recovery reload after an energy failure: the evaluation that failed is abandoned
// up to the command that started it, which then reloads the structure.
struct EnergyRecovery {};

// Applies the thoroughness table for MinThoro ("Auto" 4/2/0, "Quick" 1/1/2 with half the axis
// moves, "Thoro" 8/3/1, "Rigor" 10/4/1: round cap, passes, threshold mode); any other value
// leaves the settings as they were.
void SetMinThoroughness();
// Mode 0 saves the coordinates of rows 1..count as the best when energy is no higher than the best
// so far; mode 1 puts the best back and re-evaluates the molecule into energy. count 0 is replaced
// by the atom count of the molecule range.
void KeepBestCoords(int& count, int& mode, double& energy);
// How a round's cycle loop ended: a stop of its run ended it, a phase converged, or its phases
// ran out (an iteration cap, the restarts, a short run's ten cycles).
enum class CycleEnd { Ended, Converged, Stopped };
// The cycle loop of one round (atom 0: the whole molecule). mode may change between anneal
// phases; energy returns the energy of the best coordinates, which are put back.
CycleEnd MinCycleLoop(const QString& name, int atom, QString& mode, double& energy);
// What a minimisation came to: its result ("Successful", "Searching", "Aborted"; empty when it
// never began its passes), its final strain energy, its seconds and its cycles, whether a stop
// ended it, and whether the pre-minimisation check turned the molecule away before it began. The
// energy panel and the batch log show the same values (MinResult, StrainE, MinSeconds,
// MinTotalCycles in the energy state). energy is what the run leaves: its final energy, or the
// start energy when it never began.
struct MinOutcome {
    QString result;
    double energy = 0;
    double strainE = 0;
    double seconds = 0;
    int cycles = 0;
    bool stopped = false;
    bool refused = false;
};
// Minimises the structure in memory as the options ask, telling the observer and taking the
// routes given (both stand for the engine's own for the length of the run). The run owns its
// stop (model/RunStop.h), begun as its passes begin: a stop pressed in an earlier run, during its
// questions, or left standing by another command, does not reach it.
MinOutcome MinimizeMol(const MinOptions& options, const RunObserver& observer, const Routes& routes);
// The atoms of the one-electron and ionic partial bonds that only an attended minimisation
// settles (it asks about them), as "4,12"; empty when there are none. An unattended run refuses
// a structure that holds any.
QString UnsettledPartialBondAtoms();
// Chooses and checks the molecule and builds its work table; msgFlag 1 tells the user when the
// molecule is too large. The verdict is returned, and only returned: false when the molecule is
// refused. A stop request standing from earlier work does not turn a molecule whose table is ready
// away, and a refusal leaves none standing for the next command.
// The check's options for the command served (CallerFacts), asking through ask.
PreMinOptions PreMinOptionsFor(const CallerFacts& caller, const MinQuestions* ask);
bool PreMinCheck(const PreMinOptions& options, QString& name, int& mol, int& first, int& last, int msgFlag);
// In a batch run, one line on the error stream naming the structure file and why it is not
// minimised (its record only says that the run was aborted).
void TellBatchRefusal(const QString& reason);

// The sweep the cycle loop and the best-coordinate store run: the atom sweep, or the one a caller
// put in MinSt().Sweep.
void MinSweep(int& count, int& start, int& direction, double& energy);

} // namespace qb
