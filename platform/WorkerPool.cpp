// The worker pool: threads that wait for a batch of indices, take them one at a time from a
// shared counter, and report when the batch is done. One batch runs at a time.
#include "platform/WorkerPool.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

namespace {

int CountFromEnvironment()
{
    const QByteArray text = qgetenv("QELBRIX_THREADS").trimmed();
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && n >= 1)
        return std::min(n, 256);
    const unsigned cores = std::thread::hardware_concurrency();
    return cores >= 1 ? static_cast<int>(std::min(cores, 256u)) : 1;
}

// One batch of indices: taken one at a time, counted when done. A worker that wakes late holds
// the batch it woke for and finds nothing left to take; it never reads the work of another.
struct Batch {
    const std::function<void(int, int)>* job = nullptr;
    int size = 0, workers = 0;
    std::atomic<int> next{0}, done{0};
};

class Pool {
public:
    ~Pool() { Stop(); }

    int Count()
    {
        std::lock_guard lock(setup_);
        if (count_ == 0)
            count_ = CountFromEnvironment();
        return count_;
    }

    void SetCount(int n)
    {
        std::lock_guard batchLock(batchRun_);
        std::lock_guard lock(setup_);
        Stop();
        count_ = n >= 1 ? std::min(n, 256) : 0;
    }

    void Run(int count, int most, const std::function<void(int, int)>& f)
    {
        if (count <= 0)
            return;
        // Work handed out from inside a batch is done where it is asked for.
        if (inBatch_) {
            for (int i = 0; i < count; ++i)
                f(i, worker_);
            return;
        }
        std::lock_guard batchLock(batchRun_);
        const int workers = std::min(Count(), most >= 1 ? most : Count());
        if (workers <= 1 || count == 1) {
            Within within(0);
            for (int i = 0; i < count; ++i)
                f(i, 0);
            return;
        }
        Start(Count());
        auto batch = std::make_shared<Batch>();
        batch->job = &f;
        batch->size = count;
        batch->workers = workers;
        bool sleepers = false;
        {
            std::lock_guard lock(m_);
            batch_ = batch;
            round_.fetch_add(1, std::memory_order_release);
            sleepers = sleepers_ > 0;
        }
        if (sleepers)
            wake_.notify_all();
        Take(*batch, 0);
        // The indices taken by workers are waited for (a worker still asleep has taken none): a
        // short while by looking, then asleep.
        for (int spin = 0; spin < kSpins && batch->done.load(std::memory_order_acquire) < count; ++spin)
            Relax();
        if (batch->done.load(std::memory_order_acquire) < count) {
            std::unique_lock lock(m_);
            finished_.wait(lock, [&] { return batch->done.load(std::memory_order_acquire) >= count; });
        }
        std::lock_guard lock(m_);
        batch_.reset();
    }

private:
    struct Within {
        explicit Within(int worker)
        {
            inBatch_ = true;
            worker_ = worker;
        }
        ~Within() { inBatch_ = false; }
    };

    // Batches come close together in a run: a worker looks for the next one a short while before
    // it sleeps, and so does the caller for the end of its batch.
    static constexpr int kSpins = 4000;
    static void Relax()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }

    void Take(Batch& b, int worker)
    {
        Within within(worker);
        for (;;) {
            const int i = b.next.fetch_add(1, std::memory_order_relaxed);
            if (i >= b.size)
                break;
            (*b.job)(i, worker);
            if (b.done.fetch_add(1, std::memory_order_acq_rel) + 1 == b.size) {
                std::lock_guard lock(m_);
                finished_.notify_all();
            }

        }
    }

    void Start(int workers)
    {
        if (static_cast<int>(threads_.size()) == workers - 1)
            return;
        Stop();
        quit_ = false;
        for (int w = 1; w < workers; ++w)
            threads_.emplace_back([this, w] { Loop(w); });
    }

    void Stop()
    {
        {
            std::lock_guard lock(m_);
            quit_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
        threads_.clear();
    }

    void Loop(int worker)
    {
        long seen = 0;
        for (;;) {
            for (int spin = 0; spin < kSpins && round_.load(std::memory_order_acquire) == seen; ++spin)
                Relax();
            std::shared_ptr<Batch> batch;
            {
                std::unique_lock lock(m_);
                ++sleepers_;
                wake_.wait(lock, [&] { return quit_ || round_.load(std::memory_order_relaxed) != seen; });
                --sleepers_;
                if (quit_)
                    return;
                seen = round_.load(std::memory_order_relaxed);
                batch = batch_;
            }
            if (batch && worker < batch->workers)
                Take(*batch, worker);
        }
    }

    static thread_local bool inBatch_;
    static thread_local int worker_;

    std::mutex setup_, batchRun_, m_;
    std::condition_variable wake_, finished_;
    std::vector<std::thread> threads_;
    std::shared_ptr<Batch> batch_;
    int count_ = 0, sleepers_ = 0;
    std::atomic<long> round_{0};
    bool quit_ = false;
};

thread_local bool Pool::inBatch_ = false;
thread_local int Pool::worker_ = 0;

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

} // namespace

int WorkerCount() { return ThePool().Count(); }

void SetWorkerCount(int count) { ThePool().SetCount(count); }

void ForEachIndex(int count, const std::function<void(int index, int worker)>& f) { ThePool().Run(count, 0, f); }

void ForEachIndex(int count, int most, const std::function<void(int index, int worker)>& f)
{
    ThePool().Run(count, most, f);
}

} // namespace plat
