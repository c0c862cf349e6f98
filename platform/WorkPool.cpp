#include "platform/WorkPool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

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

// Watches for ready() for 20 microseconds; true when it came. Longer watches cost more than
// they saved: between the ranges of a minimisation the workers burnt the caller's machine.
template <typename Ready>
bool SpinUntil(Ready ready)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
    for (int k = 0;; ++k) {
        if (ready()) return true;
        if ((k & 63) == 63 && std::chrono::steady_clock::now() > until) return ready();
        SpinPause();
    }
}
} // namespace

int ThreadsFromEnvironment()
{
    if (const char* text = std::getenv("QELBRIX_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && n >= 1) return static_cast<int>(std::min(n, 1024L));
    }
    // One thread unless asked: the rows a minimisation can score side by side are still a small
    // share of its work (the owning thread keeps taking each row in turn), and on a shared 8-core
    // machine the waits for the workers cost more than they win (a 452-atom alkane took 281 s on
    // six threads against 164 s on one, with the same bits; smaller molecules do not use them).
    // On two cores it is no better: the 452-atom run scores about 315 of its 452 rows ahead at each
    // of some 240 000 sweeps, but that part is under half of its time on two threads, and the
    // owning thread takes every row in turn after it, so two threads could save a quarter at most;
    // measured, they took 112 to 128 s against 94 to 99 s on one.
    return 1;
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
    // A worker counts ranges from the one before its start: read inside the new thread, the count
    // could already include a range that the new worker would then never join.
    const std::uint64_t seen = state_.load();
    for (int k = 1; k < threads; ++k) workers_.emplace_back([this, seen] { WorkerLoop(seen); });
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
    count_ = count;
    // Pieces of a few indices each: few enough claims to keep the counter quiet, small enough
    // that a thread left with a slow piece does not keep the others waiting long.
    grain_ = std::max(1, count / (Threads() * 8));
    next_.store(0, std::memory_order_relaxed);
    failedAt_ = -1;
    failure_ = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_);
        state_.fetch_add(1);   // open
        if (sleepers_ > 0) wake_.notify_all();
    }
    {
        RunningFor running(this);
        Work();
    }
    // Every index is claimed: close the range, then wait for the workers still inside it. A worker
    // that arrives after the close finds it closed and touches nothing, so the caller never waits
    // for a worker that was too late to help (on a busy machine that can be many a range).
    state_.fetch_add(1);
    if (!SpinUntil([this] { return active_.load() == 0; })) {
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [this] { return active_.load() == 0; });
    }
    call_ = nullptr;
    context_ = nullptr;
    std::exception_ptr failure = std::move(failure_);
    failure_ = nullptr;
    if (failure) std::rethrow_exception(failure);
}

void WorkPool::Work()
{
    for (;;) {
        const int first = next_.fetch_add(grain_, std::memory_order_relaxed);
        if (first >= count_) return;
        const int last = std::min(count_, first + grain_);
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
}

void WorkPool::WorkerLoop(std::uint64_t seen)
{
    RunningFor running(this);
    const auto moved = [&] { return state_.load(std::memory_order_acquire) != seen; };
    for (;;) {
        if (!SpinUntil(moved)) {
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
        if (state_.load() == seen) Work();
        if (active_.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> lock(m_);
            done_.notify_one();
        }
    }
}

} // namespace plat
