#include "platform/WorkPool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sched.h>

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

// Watches for ready() for `watch` nanoseconds; true when it came.
template <typename Ready>
bool SpinUntil(std::int64_t watch, Ready ready)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(watch);
    for (int k = 0;; ++k) {
        if (ready()) return true;
        if ((k & 63) == 63 && std::chrono::steady_clock::now() > until) return ready();
        SpinPause();
    }
}

// How long the threads watch before they sleep. While ranges come less than a long watch apart (a
// minimisation's sweeps, each a range and some work of the caller's between), they watch that
// long, so no range pays for a wake; after a longer pause only briefly, so a program idle between
// two commands does not burn its cores (on a busy machine a watching worker takes a core from
// another program, but only while the user's own run has its ranges coming).
constexpr std::int64_t kShortWatch = 20'000;
constexpr std::int64_t kLongWatch = 1'000'000;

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
        if (span.compare_exchange_weak(s, rest, std::memory_order_relaxed)) {
            first = static_cast<int>(fromFront ? front : end - take);
            last = first + static_cast<int>(take);
            return true;
        }
    }
}
} // namespace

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
    // Every core the program was given: a minimisation's wall time is what the chemist waits for.
    // On a shared 8-core machine a 452-atom alkane took 211 s on eight threads and 255 s on two,
    // against 281 to 289 s on one; the workers watch for the next range between sweeps (see Run),
    // so the processor time grows several times over (eight threads: 1081 s of user time). Eight
    // at most: that is as far as it was measured, and the rows of one evaluation are a few hundred,
    // the owning thread still taking each in turn.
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
    stopping_ = false;
    blockCount_ = std::max(1, threads);
    blocks_ = std::make_unique<Block[]>(static_cast<std::size_t>(blockCount_));
    watch_.store(kShortWatch);
    // A worker counts ranges from the one before its start: read inside the new thread, the count
    // could already include a range that the new worker would then never join.
    const std::uint64_t seen = state_.load();
    for (int k = 1; k < threads; ++k) workers_.emplace_back([this, seen, k] { WorkerLoop(seen, k); });
}

void WorkPool::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
    workers_.clear();
}

void WorkPool::RunInOrder(int count, Call call, void* context)
{
    int failedAt = -1;
    std::exception_ptr failure;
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
    if (failure) std::rethrow_exception(failure);
}

void WorkPool::Run(int count, Call call, void* context)
{
    if (count <= 0) return;
    if (workers_.empty() || count == 1 || t_runningFor == this) return RunInOrder(count, call, context);
    std::unique_lock<std::mutex> hold(busy_, std::try_to_lock);
    if (!hold.owns_lock()) return RunInOrder(count, call, context);

    call_ = call;
    context_ = context;
    // Pieces of a few indices each: few enough claims to keep the blocks quiet, small enough that
    // a thread left with a slow piece does not keep the others waiting long.
    const int threads = blockCount_;
    grain_ = std::max(1, count / (threads * 8));
    for (int t = 0; t < threads; ++t) {
        const auto from = static_cast<std::uint32_t>(static_cast<long>(count) * t / threads);
        const auto to = static_cast<std::uint32_t>(static_cast<long>(count) * (t + 1) / threads);
        blocks_[static_cast<std::size_t>(t)].span.store(Span(from, to), std::memory_order_relaxed);
    }
    failedAt_ = -1;
    failure_ = nullptr;
    const auto opened = std::chrono::steady_clock::now();
    const std::int64_t watch = opened - closed_ < std::chrono::nanoseconds(kLongWatch) ? kLongWatch : kShortWatch;
    watch_.store(watch, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(m_);
        state_.fetch_add(1);   // open
        if (sleepers_ > 0) wake_.notify_all();
    }
    {
        RunningFor running(this);
        Work(0);
    }
    // Every index is claimed: close the range, then wait for the workers still inside it. A worker
    // that arrives after the close finds it closed and touches nothing, so the caller never waits
    // for a worker that was too late to help (on a busy machine that can be many a range).
    state_.fetch_add(1);
    if (!SpinUntil(watch, [this] { return active_.load() == 0; })) {
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [this] { return active_.load() == 0; });
    }
    closed_ = std::chrono::steady_clock::now();
    call_ = nullptr;
    context_ = nullptr;
    std::exception_ptr failure = std::move(failure_);
    failure_ = nullptr;
    if (failure) std::rethrow_exception(failure);
}

void WorkPool::RunPieces(int first, int last)
{
    for (int i = first; i < last; ++i) {
        try {
            call_(context_, i);
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureLock_);
            if (failedAt_ < 0 || i < failedAt_) {
                failedAt_ = i;
                failure_ = std::current_exception();
            }
        }
    }
}

void WorkPool::Work(int self)
{
    // Its own block first, from the front; then the ends of the others', the next thread's first.
    const int threads = blockCount_;
    int first = 0, last = 0;
    while (Claim(blocks_[static_cast<std::size_t>(self)].span, true, grain_, first, last)) RunPieces(first, last);
    for (int k = 1; k < threads; ++k) {
        auto& span = blocks_[static_cast<std::size_t>((self + k) % threads)].span;
        while (Claim(span, false, grain_, first, last)) RunPieces(first, last);
    }
}

void WorkPool::WorkerLoop(std::uint64_t seen, int self)
{
    RunningFor running(this);
    const auto moved = [&] { return state_.load(std::memory_order_acquire) != seen; };
    for (;;) {
        if (!SpinUntil(watch_.load(std::memory_order_relaxed), moved)) {
            std::unique_lock<std::mutex> lock(m_);
            ++sleepers_;
            wake_.wait(lock, [&] { return stopping_ || moved(); });
            --sleepers_;
            if (stopping_) return;
        }
        seen = state_.load();
        if (seen % 2 == 0) continue;   // closed before this worker came
        // Counted in first, then sure the range is still open: the caller closes it first, then
        // reads the count, so either it waits for this worker or this worker sees it closed.
        active_.fetch_add(1);
        if (state_.load() == seen) Work(self);
        if (active_.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> lock(m_);
            done_.notify_one();
        }
    }
}

} // namespace plat
