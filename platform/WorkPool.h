#pragma once
// A pool of worker threads for work that splits into independent pieces: a parallel-for over an
// index range whose body writes each index's result into a slot of its own, and the caller waits
// until every index has run. Sums and anything else that depends on order are made afterwards, on
// the caller's thread, in index order, so a result does not depend on how many threads took part.
//
// A pool of n threads is the calling thread and n - 1 workers. With n = 1 there are no workers at
// all: the body runs on the calling thread, index after index, as a plain loop would.
//
// The indices are dealt in as many blocks as the pool has threads, block t to thread t first (the
// caller is thread 0), so a range run again and again gives each thread the same indices each time
// and what they touch stays in that thread's cache; a thread done with its block takes the last
// pieces of another's. The caller claims pieces as the workers do: whatever no worker has claimed
// by the time it is done with its own block it takes back and runs itself, so a worker that comes
// late (asleep, or its core taken by another program) holds nothing up; the caller waits only for
// pieces a worker has started.
//
// A worker with nothing to do watches for the next range a few microseconds and then sleeps in
// the kernel (a futex wait) until a range opens: an idle pool, or one whose ranges come far apart,
// takes no processor time from other programs.
//
// Handing a range over costs a wake of the workers and a wait for the last piece; a range pays
// for it only when its work is long enough. A caller that can run its work either way keeps a
// HandOverGauge of it: what the work of one unit (a row, say) was measured to take, and how much
// of the one-thread time recent hand-overs saved. Pays() tells from it and the pool's own
// measured hand-over cost whether the next range is worth handing over; a site whose hand-overs
// stopped saving time (on a busy machine, the workers' cores taken by other programs) keeps its
// work on the caller, trying the workers again now and then.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {

// The thread count the program runs with: QELBRIX_THREADS when it holds a whole number of at least
// 1, else DefaultThreads of the cores the program may run on.
int ThreadsFromEnvironment();
// The thread count for a program allowed this many cores: one a core, at most kMostDefaultThreads.
inline constexpr int kMostDefaultThreads = 8;
int DefaultThreads(int cores);
// The cores this process may run on (its affinity: a program started under taskset counts only
// the cores it was given), no more than its control group's processor quota allows, at least 1.
int UsableCores();
// The whole cores a processor quota allows, quota over period rounded up; 0 where there is no
// quota (a quota or period of 0 or less, as "-1" or "max" read).
int QuotaCores(long long quota, long long period);
// The same from the text of a control group's "cpu.max" ("max 100000", "200000 100000").
int QuotaCoresOfCpuMax(const std::string& text);

// The processor time the calling thread has used, in seconds: what a piece of work cost it, however
// long other programs held its core meanwhile.
double ThreadSeconds();

// What handing one site's ranges to the pool has been measured to cost and save (see Pays).
struct HandOverGauge {
    double unitSeconds = 0;   // one unit of the site's work on one thread; 0 until measured
    int measured = 0;         // measurements of it so far
    long inTurn = 0;          // ranges its caller ran in turn, to measure one in so many
    double saved = 0;         // share of the one-thread time recent hand-overs saved (can be < 0)
    int handedOver = 0;       // hand-overs measured
    int keptSince = 0;        // ranges kept on the caller since the last hand-over
};

class WorkPool {
public:
    explicit WorkPool(int threads);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // Threads that take part in a range, the caller's included.
    int Threads() const { return static_cast<int>(workers_.size()) + 1; }
    // Stops the workers and starts threads - 1 new ones (at least none). Not while a range runs.
    void SetThreads(int threads);

    // body(i) for every i in [0, count), then returns. body must be callable from several threads
    // at once and must not touch what another index writes.
    template <typename Body>
    void For(int count, Body&& body)
    {
        Run(count, Caller<Body>(), BodyContext(body), nullptr, 0);
    }
    // The same, measuring the range into gauge: its count indices hold `units` units of work.
    template <typename Body>
    void For(int count, Body&& body, HandOverGauge& gauge, double units)
    {
        Run(count, Caller<Body>(), BodyContext(body), &gauge, units);
    }

    // Whether `units` units of the gauge's work are worth handing to the workers: more than one
    // thread, the work measured, long enough to repay the pool's measured hand-over many times
    // over, and the site's recent hand-overs saving time (or due to be tried again).
    bool Pays(HandOverGauge& gauge, double units);
    // Notes the site's work measured done in turn on one thread: `units` units in `seconds`.
    static void NoteInTurn(HandOverGauge& gauge, double units, double seconds);
    // Notes a stretch of the site's work that handed a range over, measured whole by its caller:
    // `units` units ended `seconds` after they began. A caller whose work around the range grows
    // when it hands over (what it prepares for the workers and takes back from them) measures
    // here what the hand-over saved it, which the range alone does not show.
    static void NoteHandedOver(HandOverGauge& gauge, double units, double seconds);
    // What handing a range to the workers has been measured to cost the caller, in seconds: the
    // time until the first worker took a piece and the wait for the last one at the end (every
    // range handed over measures it).
    double HandOverSeconds() const { return handOverSeconds_.load(std::memory_order_relaxed); }

private:
    using Call = void (*)(void*, int);
    template <typename Body>
    static Call Caller()
    {
        using B = std::remove_reference_t<Body>;
        return [](void* b, int i) { (*static_cast<B*>(b))(i); };
    }
    template <typename Body>
    static void* BodyContext(Body& body)
    {
        return const_cast<void*>(static_cast<const void*>(&body));
    }
    void Run(int count, Call call, void* context, HandOverGauge* gauge, double units);
    void RunInOrder(int count, Call call, void* context, HandOverGauge* gauge, double units);
    // Runs the pieces thread `self` can claim; how many indices it ran.
    int Work(int self);
    int RunPieces(int first, int last);
    void WorkerLoop(std::uint32_t seen, int self);
    void Start(int threads);
    void Stop();
    void Measured(HandOverGauge& gauge, double units, int count, int ownPieces, double ownSeconds,
                  std::int64_t wallNanos);

    std::vector<std::thread> workers_;
    std::mutex busy_;   // held by the one range the workers share

    // Ranges opened so far: the workers sleep on it (a futex wait) and the caller, opening a
    // range, adds one and wakes those asleep.
    std::atomic<std::uint32_t> opened_{0};
    std::atomic<int> sleepers_{0};
    std::atomic<bool> stopping_{false};
    // Indices of the open range run to their end; the caller waits on it for the pieces that
    // workers started, sleeping only when the last is slow to come.
    std::atomic<int> finished_{0};
    std::atomic<bool> callerAsleep_{false};
    // When the first worker took a piece of the open range (steady clock, nanoseconds; 0: none yet).
    std::atomic<std::int64_t> firstTaken_{0};

    // The range being run, written before its blocks are dealt; a thread reads them only after it
    // has claimed a piece of those blocks, so it reads the range the piece belongs to.
    Call call_ = nullptr;
    void* context_ = nullptr;
    int count_ = 0;
    std::atomic<int> grain_{1};
    // The indices of thread t's block not yet claimed, [front, end), in one word so that its
    // thread takes from the front and the others from the end without a lock.
    struct alignas(64) Block {
        std::atomic<std::uint64_t> span{0};
    };
    std::unique_ptr<Block[]> blocks_;   // one a thread
    int blockCount_ = 1;
    std::atomic<double> handOverSeconds_{0};
    std::mutex failureLock_;
    int failedAt_ = -1;          // the lowest index that threw, -1 for none
    std::exception_ptr failure_;
};

} // namespace plat
