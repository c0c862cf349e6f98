#pragma once
// The stop of one run (a minimisation, a drive, a profile, a panel's run, and every loop the main
// button ends: a turning, an approach, a review, the welcome display). A run holds its token
// while it lasts; STOP, TERMINATE and CONTINUE stop the run in progress, a panel's STOP its own
// run, and the run's loops ask only whether their run (or a run around it) was stopped. The token
// dies with its run: a stop pressed in one run, or with no run at all, cannot turn the next one
// away.
namespace qb {

class RunStop {
public:
    // The run begins: it is the run in progress, inside the one that was. A run begun afresh
    // (inherit false) is not reached by a stop of the runs around it pressed before or while it
    // runs; only a stop of its own ends it.
    explicit RunStop(bool inherit = true);
    // The run ends, on every way out: the run around it is in progress again.
    ~RunStop();
    RunStop(const RunStop&) = delete;
    RunStop& operator=(const RunStop&) = delete;

    void Stop() { stopped_ = true; }
    // This run, or a run around it, was stopped.
    bool Stopped() const;

private:
    bool stopped_ = false;
    bool inherit_ = true;
    RunStop* outer_ = nullptr;
};

// STOP and TERMINATE: the run in progress stops (a stop with none is dropped). False with none.
bool StopRun();
// Whether the run in progress, or one around it, was stopped; false with none.
bool RunStopped();

} // namespace qb
