#include "platform/WorkPool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sched.h>
#include <time.h>

namespace plat {

namespace {
// The pool whose range this thread is running, so that a nested range of the same pool runs in
// place instead of waiting for workers that are busy with its caller.
thread_local const WorkPool* t_runningFor = nullptr;

// Makes t_runningFor name a pool for a scope and puts the previous one back.
class RunningFor {
public:
    explicit RunningFor(const WorkPool* pool) : previous_(t_runningFor) { t_runningFor = pool; }
    ~RunningFor() { t_runningFor = previous_; }
    RunningFor(const RunningFor&) = delete;
    RunningFor& operator=(const RunningFor&) = delete;

private:
    const WorkPool* previous_;
};
// A short pause inside a busy wait. Not a yield: on a busy machine a thread that yields is put
// behind every other program's threads and comes back long after the range it waited for is over.
inline void SpinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

std::int64_t NowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How long a thread watches for what it waits on before it sleeps. A wake costs a few
// microseconds of the waker and some tens before the sleeper runs; watching longer than a few
// microseconds only pays where ranges come back to back, and takes a core from whatever else
// runs on it, so every thread watches this briefly and then sleeps.
constexpr std::int64_t kWatchNanos = 4'000;

// Watches for ready() for kWatchNanos; true when it came.
template <typename Ready>
bool Watch(Ready ready)
{
    const std::int64_t until = NowNanos() + kWatchNanos;
    for (int k = 0;; ++k) {
        if (ready()) return true;
        if ((k & 15) == 15 && NowNanos() > until) return ready();
        SpinPause();
    }
}

// The hand-over rule (see Pays). A range is handed over only when its work on one thread is this
// many times the measured hand-over: with the work shared, the caller then waits a fraction of
// it plus one hand-over, and the workers' time spent waking and waiting stays a small share.
constexpr double kWorthHandOvers = 8;
// What a hand-over costs in processor time besides the caller's: each worker's wake and its watch
// for the next range before it sleeps again.
constexpr double kWorkerWakeSeconds = 10e-6;
// The most processor time the workers' wakes may add to a range's work, as a share of it.
constexpr double kMostWakeShare = 0.25;
// The hand-over cost assumed before one is measured: about a wake of a sleeping thread on a
// quiet machine and the caller's wait for the last piece.
constexpr double kFirstHandOverSeconds = 50e-6;
// A site's hand-overs must save this share of the one-thread time to be kept up: less, and the
// workers' processor time is not worth it.
constexpr double kLeastSaved = 0.05;
// A site whose hand-overs stopped saving time tries again after this many ranges kept on the
// caller (the machine may have quietened).
constexpr int kTryAgainAfter = 64;
// The weight of the newest measurement in a running mean.
constexpr double kNewest = 0.25;

// The measurements of a site's work before it is trusted: the first ranges of a run are slow.
constexpr int kLeastMeasured = 4;
// How far the time of a unit rises toward a higher measurement.
constexpr double kRise = 1.0 / 16;

double Blend(double mean, double newest) { return mean + kNewest * (newest - mean); }

// Notes a hand-over that took `wall` seconds for work measured to take `alone` on one thread.
void NoteSaving(HandOverGauge& gauge, double alone, double wall)
{
    // One held up (the caller's core taken for a while, a worker's first wake) counts as work that
    // took twice the time alone, no worse.
    gauge.saved = Blend(gauge.saved, std::clamp((alone - wall) / alone, -1.0, 1.0));
    ++gauge.handedOver;
}

// A block's unclaimed indices [front, end) in one word.
constexpr std::uint64_t Span(std::uint32_t front, std::uint32_t end)
{
    return (static_cast<std::uint64_t>(end) << 32) | front;
}
constexpr std::uint32_t Front(std::uint64_t span) { return static_cast<std::uint32_t>(span); }
constexpr std::uint32_t End(std::uint64_t span) { return static_cast<std::uint32_t>(span >> 32); }

// Claims up to `grain` indices of a block, from its front (its own thread) or from its end
// (another); false when none is left.
bool Claim(std::atomic<std::uint64_t>& span, bool fromFront, int grain, int& first, int& last)
{
    std::uint64_t s = span.load(std::memory_order_relaxed);
    for (;;) {
        const std::uint32_t front = Front(s), end = End(s);
        if (front >= end) return false;
        const std::uint32_t take = std::min<std::uint32_t>(static_cast<std::uint32_t>(grain), end - front);
        const std::uint64_t rest = fromFront ? Span(front + take, end) : Span(front, end - take);
        if (span.compare_exchange_weak(s, rest, std::memory_order_acquire, std::memory_order_relaxed)) {
            first = static_cast<int>(fromFront ? front : end - take);
            last = first + static_cast<int>(take);
            return true;
        }
    }
}
} // namespace

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int DefaultThreads(int cores) { return std::clamp(cores, 1, kMostDefaultThreads); }

int QuotaCores(long long quota, long long period)
{
    if (quota <= 0 || period <= 0) return 0;
    return static_cast<int>(std::min<long long>((quota + period - 1) / period, 1 << 20));
}

namespace {
// The whole of text as one whole number in n (nothing before or after it).
bool WholeNumber(const char* text, long long& n)
{
    char* end = nullptr;
    n = std::strtoll(text, &end, 10);
    return end != text && *end == '\0';
}
} // namespace

int QuotaCoresOfCpuMax(const std::string& text)
{
    std::istringstream in(text);
    std::string quota;
    long long period = 0;
    if (!(in >> quota >> period)) return 0;
    long long q = 0;
    return WholeNumber(quota.c_str(), q) ? QuotaCores(q, period) : 0;
}

namespace {
std::string FileText(const char* path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

long long FileNumber(const char* path, long long none)
{
    std::ifstream in(path);
    long long n = none;
    return in >> n ? n : none;
}

// A container is often held to fewer cores by a quota than its affinity names: workers beyond the
// quota would only take turns, and a watching worker would use up the owning thread's share.
int QuotaOfThisGroup()
{
    if (const int v2 = QuotaCoresOfCpuMax(FileText("/sys/fs/cgroup/cpu.max")); v2 > 0) return v2;
    return QuotaCores(FileNumber("/sys/fs/cgroup/cpu/cpu.cfs_quota_us", -1),
                      FileNumber("/sys/fs/cgroup/cpu/cpu.cfs_period_us", 0));
}
} // namespace

int UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                            : static_cast<int>(std::thread::hardware_concurrency());
    if (const int quota = QuotaOfThisGroup(); quota > 0) cores = std::min(cores, quota);
    return std::max(1, cores);
}

int ThreadsFromEnvironment()
{
    if (const char* text = std::getenv("QELBRIX_THREADS")) {
        long long n = 0;
        if (WholeNumber(text, n) && n >= 1) return static_cast<int>(std::min(n, 1024LL));
    }
    // Every core the program was given, at most eight: a range is handed to the workers only where
    // the caller measured it to pay (see Pays), and idle workers sleep, so workers beyond what a
    // range can use cost nothing but their wake. On a quiet 8-core machine a 452-atom alkane's
    // minimisation took 76-79 s at eight threads against 76-91 s on one (its sweeps stayed on the
    // owning thread); shared with other work (load about 31), 280 s against 323 s, for 138 s of
    // processor time against 134 s.
    return DefaultThreads(UsableCores());
}

WorkPool::WorkPool(int threads) { Start(threads); }

WorkPool::~WorkPool() { Stop(); }

void WorkPool::SetThreads(int threads)
{
    std::lock_guard<std::mutex> hold(busy_);
    Stop();
    Start(threads);
}

void WorkPool::Start(int threads)
{
    stopping_.store(false);
    blockCount_ = std::max(1, threads);
    blocks_ = std::make_unique<Block[]>(static_cast<std::size_t>(blockCount_));
    if (handOverSeconds_.load() <= 0) handOverSeconds_.store(kFirstHandOverSeconds);
    // A worker counts ranges from the one before its start: read inside the new thread, the count
    // could already include a range that the new worker would then never join.
    const std::uint32_t seen = opened_.load();
    for (int k = 1; k < threads; ++k) workers_.emplace_back([this, seen, k] { WorkerLoop(seen, k); });
}

void WorkPool::Stop()
{
    stopping_.store(true);
    opened_.fetch_add(1);
    opened_.notify_all();
    for (auto& w : workers_) w.join();
    workers_.clear();
}

void WorkPool::RunInOrder(int count, Call call, void* context, HandOverGauge* gauge, double units)
{
    int failedAt = -1;
    std::exception_ptr failure;
    const double began = gauge ? ThreadSeconds() : 0;
    for (int i = 0; i < count; ++i) {
        try {
            call(context, i);
        } catch (...) {
            if (failedAt < 0) {
                failedAt = i;
                failure = std::current_exception();
            }
        }
    }
    if (gauge) NoteInTurn(*gauge, units, ThreadSeconds() - began);
    if (failure) std::rethrow_exception(failure);
}

bool WorkPool::Pays(HandOverGauge& gauge, double units)
{
    if (workers_.empty() || gauge.unitSeconds <= 0 || gauge.measured < kLeastMeasured) return false;
    const double work = units * gauge.unitSeconds;
    const double wakes = static_cast<double>(workers_.size()) * kWorkerWakeSeconds / kMostWakeShare;
    const bool worth = work >= kWorthHandOvers * handOverSeconds_.load(std::memory_order_relaxed) && work >= wakes;
    const bool losing = gauge.handedOver > 0 && gauge.saved < kLeastSaved;
    // A range judged not to pay is kept on the caller, but now and then one whose work is worth
    // the workers' wakes is handed over all the same: the judgement rests on measurements that the
    // machine's load may have made stale, and only a hand-over measures them again.
    if ((!worth || losing) && (work < wakes || ++gauge.keptSince < kTryAgainAfter)) return false;
    gauge.keptSince = 0;
    return true;
}

void WorkPool::NoteInTurn(HandOverGauge& gauge, double units, double seconds)
{
    if (units <= 0 || seconds <= 0) return;
    // The time of a unit follows the quickest measurements: it falls at once to a lower one and
    // rises only slowly toward higher ones. Most of what makes a measurement high passes (the
    // first ranges of a run making what later ones reuse, a range of a few units whose fixed costs
    // loom large in it, the caller's core taken for a while); and handing over work measured too
    // small only keeps it on the caller, as before the workers.
    const double sample = seconds / units;
    ++gauge.measured;
    gauge.unitSeconds = gauge.unitSeconds <= 0 || sample < gauge.unitSeconds
                            ? sample
                            : gauge.unitSeconds + kRise * (sample - gauge.unitSeconds);
}

void WorkPool::NoteHandedOver(HandOverGauge& gauge, double units, double seconds)
{
    if (units > 0 && gauge.unitSeconds > 0) NoteSaving(gauge, units * gauge.unitSeconds, seconds);
}

void WorkPool::Measured(HandOverGauge& gauge, double units, int count, int ownPieces, double ownSeconds,
                        std::int64_t wallNanos)
{
    // What the range would have taken on the caller alone, from the processor time of the caller's
    // own pieces (a caller whose core another program took for a while then finds its range
    // slower than alone, and keeps the next ones).
    if (ownPieces <= 0 || ownSeconds <= 0 || units <= 0) return;
    const double alone = ownSeconds * 1e9 / ownPieces * count;
    NoteInTurn(gauge, units, alone * 1e-9);
    NoteSaving(gauge, alone * 1e-9, static_cast<double>(wallNanos) * 1e-9);
}

void WorkPool::Run(int count, Call call, void* context, HandOverGauge* gauge, double units)
{
    if (count <= 0) return;
    if (workers_.empty() || count == 1 || t_runningFor == this) return RunInOrder(count, call, context, gauge, units);
    std::unique_lock<std::mutex> hold(busy_, std::try_to_lock);
    if (!hold.owns_lock()) return RunInOrder(count, call, context, gauge, units);

    call_ = call;
    context_ = context;
    count_ = count;
    // Pieces of a few indices each: few enough claims to keep the blocks quiet, small enough that
    // a thread left with a slow piece does not keep the others waiting long.
    const int threads = blockCount_;
    grain_.store(std::max(1, count / (threads * 8)), std::memory_order_relaxed);
    failedAt_ = -1;
    failure_ = nullptr;
    finished_.store(0, std::memory_order_relaxed);
    firstTaken_.store(0, std::memory_order_relaxed);
    callerAsleep_.store(false, std::memory_order_relaxed);
    const std::int64_t opened = NowNanos();
    for (int t = 0; t < threads; ++t) {
        const auto from = static_cast<std::uint32_t>(static_cast<long>(count) * t / threads);
        const auto to = static_cast<std::uint32_t>(static_cast<long>(count) * (t + 1) / threads);
        blocks_[static_cast<std::size_t>(t)].span.store(Span(from, to), std::memory_order_release);
    }
    opened_.fetch_add(1);
    if (sleepers_.load() > 0) opened_.notify_all();
    int ownPieces = 0;
    const double ownFrom = gauge ? ThreadSeconds() : 0;
    {
        RunningFor running(this);
        ownPieces = Work(0);
    }
    const double ownSeconds = gauge ? ThreadSeconds() - ownFrom : 0;
    // Every piece is claimed, most likely many by the caller itself: wait only for those that
    // workers started.
    const std::int64_t ownDone = NowNanos();
    const auto allDone = [this, count] { return finished_.load(std::memory_order_acquire) == count; };
    if (!Watch(allDone)) {
        callerAsleep_.store(true);
        for (int f = finished_.load(); f != count; f = finished_.load()) finished_.wait(f);
    }
    const std::int64_t closed = NowNanos();
    call_ = nullptr;
    context_ = nullptr;
    std::exception_ptr failure = std::move(failure_);
    failure_ = nullptr;
    // The hand-over's cost: the time until a worker first took a piece (the whole range when none
    // came) and the wait for the last worker's piece.
    const std::int64_t first = firstTaken_.load(std::memory_order_relaxed);
    const std::int64_t late = first > 0 ? std::max<std::int64_t>(0, first - opened) : closed - opened;
    handOverSeconds_.store(Blend(handOverSeconds_.load(std::memory_order_relaxed),
                                 static_cast<double>(late + (closed - ownDone)) * 1e-9),
                           std::memory_order_relaxed);
    if (gauge) Measured(*gauge, units, count, ownPieces, ownSeconds, closed - opened);
    if (failure) std::rethrow_exception(failure);
}

int WorkPool::RunPieces(int first, int last)
{
    // The range the pieces belong to: read after they were claimed (see call_).
    const Call call = call_;
    void* const context = context_;
    for (int i = first; i < last; ++i) {
        try {
            call(context, i);
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureLock_);
            if (failedAt_ < 0 || i < failedAt_) {
                failedAt_ = i;
                failure_ = std::current_exception();
            }
        }
    }
    return last - first;
}

int WorkPool::Work(int self)
{
    // Its own block first, from the front; then the ends of the others', the next thread's first.
    const int threads = blockCount_;
    const int grain = grain_.load(std::memory_order_relaxed);
    int first = 0, last = 0, ran = 0;
    const auto run = [&] {
        if (self != 0 && firstTaken_.load(std::memory_order_relaxed) == 0) {
            std::int64_t none = 0;
            firstTaken_.compare_exchange_strong(none, NowNanos(), std::memory_order_relaxed);
        }
        const int n = RunPieces(first, last);
        ran += n;
        if (self == 0) {
            finished_.fetch_add(n, std::memory_order_release);
            return;
        }
        // A worker: the range is the one its piece was claimed from, and count_ still its count
        // (the caller cannot close it before this piece is counted).
        const int count = count_;
        if (finished_.fetch_add(n) + n == count && callerAsleep_.load()) finished_.notify_one();
    };
    while (Claim(blocks_[static_cast<std::size_t>(self)].span, true, grain, first, last)) run();
    for (int k = 1; k < threads; ++k) {
        auto& span = blocks_[static_cast<std::size_t>((self + k) % threads)].span;
        while (Claim(span, false, grain, first, last)) run();
    }
    return ran;
}

void WorkPool::WorkerLoop(std::uint32_t seen, int self)
{
    RunningFor running(this);
    const auto moved = [&] { return opened_.load(std::memory_order_acquire) != seen; };
    for (;;) {
        if (!Watch(moved)) {
            sleepers_.fetch_add(1);
            opened_.wait(seen);
            sleepers_.fetch_sub(1);
        }
        if (stopping_.load()) return;
        seen = opened_.load(std::memory_order_acquire);
        Work(self);
    }
}

} // namespace plat
