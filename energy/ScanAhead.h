#pragma once
// The steps of a dihedral scan scored ahead on the worker pool. Where the scan turns its side by
// one step after another, the next few steps are turned on copies of the coordinates (by the
// turn's own arithmetic) and each is scored by a worker as a whole evaluation sweep would score
// it, from the rows' memos and flat tables, into a slot of its own. The scan then takes them in
// its own order: a step whose coordinates are, to the last bit, the ones a slot was scored at is
// given that slot's energy and totals; any other step (the scan changed its step, a row needed
// the evaluation in turn) is evaluated in turn, as without workers. The scan's course, its
// energies and everything it leaves for the runs after it are those of the scan in turn.
#include "energy/TrialFlat.h"

#include <QString>

#include <vector>

namespace qb {

class ScanAhead {
public:
    // step: the turn the scan is stepping by now; show: the evaluation's show flag. True: the
    // structure's current coordinates were scored ahead, and the evaluation sweep's energy e and
    // what the sweep leaves are in place; false: the step is to be evaluated in turn.
    bool Take(double step, int show, double& e);

private:
    struct Ahead {
        StepCoords at;
        StepScore score;
    };
    bool Serves(const Ahead& s, int count) const;
    bool Fill(double step, int count);
    void Give(const Ahead& s, int show, double& e);

    StepInputs in_;
    std::vector<Ahead> steps_;
    std::vector<StepRoom> rooms_;
    std::size_t next_ = 0;
    int structGen_ = 0, keyGen_ = 0;
    long upsets_ = 0;
    QString mode_;
};

} // namespace qb
