#pragma once
// Time: the millisecond clock, the yield to the event loop, scaled pauses, date and time texts.
#include <QString>
#include <cstdint>
#include <memory>

class QTimer;

namespace plat {

// Monotonic milliseconds (wraps like the 32-bit original).
std::uint32_t timeGetTime();
// The 1 ms timer resolution needs nothing on this platform.
inline int timeBeginPeriod(int) { return 0; }
inline int timeEndPeriod(int) { return 0; }

// Seconds since midnight, local time (the runtime's Timer).
double SecondsSinceMidnight();

// Runs every pending event (handlers may start nested dialogues inside it) and returns at once:
// long work calls it often, so it must cost nothing when nothing is pending. A loop that waits for
// something blocks in an EventWait (or on the process it waits for), never on repeated calls.
void DoEvents();
void YieldEvents();

// The yield of a loop over every atom: the pending events run when `ms` have passed since this
// yield last ran them (the first call runs them), so the window answers within a few
// milliseconds however long the loop, while a pass over 20,000 atoms no longer pays 20,000 event
// passes (each a poll of the window system, 40 ms together).
class PacedYield {
public:
    explicit PacedYield(int ms = 4) : ms_(ms) {}
    void operator()();
    // How many times it has run the events.
    long Runs() const { return runs_; }

private:
    int ms_;
    bool ran_ = false;
    std::uint32_t last_ = 0;
    long runs_ = 0;
};

// One wait that sleeps until something happens: each next() blocks until the event loop has
// handled at least one event or the deadline has passed. The deadline is a single timer, armed
// once for the whole wait, so an idle wait wakes for its own end and nothing else.
class EventWait {
public:
    // ms < 0: no deadline.
    explicit EventWait(int ms);
    ~EventWait();
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;
    // False once the deadline has passed (without blocking again).
    bool next();
    bool expired() const { return expired_; }

private:
    std::unique_ptr<QTimer> timer_;
    bool expired_ = false;
};
// How many times waits and yields have run the event loop so far (tests count them).
long EventWaitWakeups();

// Factor on every pause and pacing wait: QELBRIX_WAIT_SCALE, default 1; tests set 0.
double WaitScale();
int ScaledMs(int ms);
// A pause of ms x WaitScale() during which events keep running; with scale 0 it only runs the
// pending events.
void PauseMs(int ms);

// Today as "mm-dd-yyyy" and the time as "hh:mm:ss" (24-hour), local time.
QString DateText();
QString TimeText();

} // namespace plat
