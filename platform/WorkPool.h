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
// pieces of another's.
//
// Every index runs, even when one of them throws; the exception of the lowest index that threw is
// then thrown again on the caller's thread, so a fault is the same at any thread count.
//
// A body that starts a parallel-for of the same pool (a nested range), or a second thread calling
// while the pool is busy, gets its range run on its own thread, in order: the pool never waits on
// itself.
#include <atomic>
#include <chrono>
#include <condition_variable>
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
        using B = std::remove_reference_t<Body>;
        Run(count, [](void* b, int i) { (*static_cast<B*>(b))(i); }, const_cast<void*>(static_cast<const void*>(&body)));
    }

private:
    using Call = void (*)(void*, int);
    void Run(int count, Call call, void* context);
    void RunInOrder(int count, Call call, void* context);
    void Work(int self);
    void RunPieces(int first, int last);
    void WorkerLoop(std::uint64_t seen, int self);
    void Start(int threads);
    void Stop();

    std::vector<std::thread> workers_;
    std::mutex busy_;   // held by the one range the workers share

    // The range's state: odd while a range is open to the workers, even while none is; each
    // range adds two. Workers that finished a range watch for the next one for a while before
    // they sleep, and the caller watches for the last worker before it sleeps: a minimisation
    // runs thousands of short ranges a second, and waking a sleeping thread costs about as much
    // as one of them. How long they watch follows how the ranges come (see Run).
    std::mutex m_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::atomic<std::uint64_t> state_{0};
    std::atomic<int> active_{0};    // workers inside the open range
    int sleepers_ = 0;              // workers asleep on wake_ (under m_)
    bool stopping_ = false;         // under m_

    // The range being run, written before its generation is announced.
    Call call_ = nullptr;
    void* context_ = nullptr;
    int grain_ = 1;
    // The indices of thread t's block not yet claimed, [front, end), in one word so that its
    // thread takes from the front and the others from the end without a lock.
    struct alignas(64) Block {
        std::atomic<std::uint64_t> span{0};
    };
    std::unique_ptr<Block[]> blocks_;   // one a thread
    int blockCount_ = 1;
    // How long a thread watches before it sleeps, in nanoseconds (see Run); and when the last
    // range closed (the caller's, under busy_).
    std::atomic<std::int64_t> watch_{0};
    std::chrono::steady_clock::time_point closed_{};
    std::mutex failureLock_;
    int failedAt_ = -1;          // the lowest index that threw, -1 for none
    std::exception_ptr failure_;
};

} // namespace plat
