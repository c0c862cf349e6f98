#include "model/ProgramState.h"
#include "model/Workers.h"
#include "platform/WorkPool.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

using plat::WorkPool;

namespace {

// Sets QELBRIX_THREADS for the life of the object.
class ThreadsVariable {
public:
    explicit ThreadsVariable(const char* value)
    {
        if (const char* old = std::getenv("QELBRIX_THREADS")) old_ = old, had_ = true;
        if (value) setenv("QELBRIX_THREADS", value, 1);
        else unsetenv("QELBRIX_THREADS");
    }
    ~ThreadsVariable()
    {
        if (had_) setenv("QELBRIX_THREADS", old_.c_str(), 1);
        else unsetenv("QELBRIX_THREADS");
    }

private:
    bool had_ = false;
    std::string old_;
};

} // namespace

TEST(WorkPool, EveryIndexRunsOnceAndFillsItsOwnSlot)
{
    for (const int threads : {1, 2, 3, 8}) {
        WorkPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        for (const int count : {1, 2, 7, 64, 1000, 100003}) {
            std::vector<std::atomic<int>> runs(count);
            std::vector<double> slot(count, -1.0);
            pool.For(count, [&](int i) {
                runs[i].fetch_add(1);
                slot[i] = i * 0.5 + 1.0;
            });
            int wrong = 0;
            for (int i = 0; i < count; ++i)
                if (runs[i].load() != 1 || slot[i] != i * 0.5 + 1.0) ++wrong;
            EXPECT_EQ(wrong, 0) << threads << " threads, " << count << " indices";
        }
    }
}

TEST(WorkPool, OneThreadRunsEveryIndexInOrderOnTheCaller)
{
    WorkPool pool(1);
    const auto caller = std::this_thread::get_id();
    std::vector<int> order;
    bool elsewhere = false;
    pool.For(50, [&](int i) {
        order.push_back(i);
        if (std::this_thread::get_id() != caller) elsewhere = true;
    });
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    EXPECT_FALSE(elsewhere);
}

TEST(WorkPool, EveryThreadTakesPartInALongRange)
{
    // Each of the first indices waits until as many threads as the pool has are inside a body at
    // once: that happens only when the workers really share the range with the caller.
    WorkPool pool(4);
    std::atomic<int> inside{0};
    std::mutex lock;
    std::set<std::thread::id> ids;
    pool.For(64, [&](int) {
        {
            std::lock_guard<std::mutex> hold(lock);
            if (!ids.insert(std::this_thread::get_id()).second) return;
        }
        inside.fetch_add(1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (inside.load() < 4 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    });
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(inside.load(), 4);
}

TEST(WorkPool, EachThreadStartsOnItsOwnBlockAfterAnyPause)
{
    // The first index each thread takes waits until every thread is inside a body, so no thread
    // can be done with its block and take another's before all have started: each starts at the
    // front of its own block, the caller at 0, and the same thread at the same block from range to
    // range, whether the range came at once (the workers still watching) or after they slept.
    constexpr int threads = 4, count = 32, block = count / threads;
    WorkPool pool(threads);
    std::vector<std::thread::id> starter(threads);
    for (const int pauseUs : {0, 300, 5'000, 50'000, 0}) {
        SCOPED_TRACE(pauseUs);
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs));
        std::mutex lock;
        std::set<std::thread::id> ids;
        std::atomic<int> inside{0};
        std::vector<std::thread::id> ran(count);
        std::vector<std::atomic<int>> runs(count);
        pool.For(count, [&](int i) {
            ran[i] = std::this_thread::get_id();
            runs[i].fetch_add(1);
            {
                std::lock_guard<std::mutex> hold(lock);
                if (!ids.insert(ran[i]).second) return;
            }
            inside.fetch_add(1);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (inside.load() < threads && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        });
        ASSERT_EQ(ids.size(), static_cast<std::size_t>(threads));
        for (int i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << "index " << i;
        EXPECT_EQ(ran[0], std::this_thread::get_id());
        const std::set<std::thread::id> fronts{ran[0], ran[block], ran[2 * block], ran[3 * block]};
        EXPECT_EQ(fronts.size(), static_cast<std::size_t>(threads));
        for (int t = 0; t < threads; ++t) {
            if (starter[t] == std::thread::id()) starter[t] = ran[t * block];
            EXPECT_EQ(ran[t * block], starter[t]) << "block " << t;
        }
    }
}

TEST(WorkPool, AnIdlePoolBurnsNoCore)
{
    // After a burst of ranges as close as a minimisation's the workers watch for the next one, but
    // not for long: idle, the process takes next to no processor time, though the pool has three
    // workers that would take a core each if they kept watching.
    WorkPool pool(4);
    std::vector<double> slot(400);
    for (int round = 0; round < 3000; ++round)
        pool.For(400, [&](int i) { slot[i] = round * 0.25 + i; });
    EXPECT_EQ(slot[399], 2999 * 0.25 + 399);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
    };
    const double before = cpu();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(cpu() - before, 60.0) << "milliseconds of processor time in 300 ms idle";
}

// Process processor time, in milliseconds.
double ProcessMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

TEST(WorkPool, WorkersSleepBetweenRangesThatComeApart)
{
    // Ranges a minimisation's sweep apart (the caller busy elsewhere, here asleep, for half a
    // millisecond): a worker watches for the next range a few microseconds and then sleeps, so the
    // three workers take a small share of one core, not a core each while they wait.
    WorkPool pool(4);
    std::vector<double> slot(64);
    const double before = ProcessMs();
    const auto from = std::chrono::steady_clock::now();
    for (int round = 0; round < 300; ++round) {
        pool.For(64, [&](int i) { slot[i] = round + i * 0.5; });
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
    EXPECT_EQ(slot[63], 299 + 31.5);
    EXPECT_LT(ProcessMs() - before, 0.5 * wallMs) << "milliseconds of processor time in " << wallMs << " ms";
}

TEST(WorkPool, WorkersHeldUpLeaveTheRestOfTheRangeToTheCaller)
{
    // A worker's first piece waits until every piece no worker holds has run: the range ends only
    // because the caller takes back every piece of the workers' blocks that no worker started.
    constexpr int threads = 4, count = 32;
    WorkPool pool(threads);
    const auto caller = std::this_thread::get_id();
    std::atomic<int> done{0}, held{0}, byCaller{0};
    std::vector<std::atomic<int>> runs(count);
    pool.For(count, [&](int i) {
        runs[i].fetch_add(1);
        if (std::this_thread::get_id() == caller) {
            byCaller.fetch_add(1);
        } else {
            held.fetch_add(1);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (done.load() + held.load() < count && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            held.fetch_sub(1);
        }
        done.fetch_add(1);
    });
    for (int i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << "index " << i;
    EXPECT_EQ(done.load(), count);
    // Each worker held at most its first piece (one index here): the caller ran all the rest.
    EXPECT_GE(byCaller.load(), count - (threads - 1));
}

TEST(WorkPool, ARangeIsHandedOverOnlyWhereItsMeasuredWorkRepaysTheWakes)
{
    WorkPool one(1), four(4);
    const struct { const char* name; WorkPool& pool; double unitSeconds, units; bool pays; } cases[] = {
        {"one thread: no workers to hand to", one, 1e-3, 1000, false},
        {"nothing measured yet", four, 0, 1000, false},
        {"measured too few times", four, -1e-3, 1000, false},
        {"a few rows of a microsecond", four, 1e-6, 10, false},
        {"a second of work", four, 1e-3, 1000, true},
    };
    for (const auto& c : cases) {
        plat::HandOverGauge gauge;
        gauge.unitSeconds = std::abs(c.unitSeconds);
        gauge.measured = c.unitSeconds < 0 ? 1 : 10;
        EXPECT_EQ(c.pool.Pays(gauge, c.units), c.pays) << c.name;
    }
    // Work too small to repay the workers' wakes is never handed over, however long it is kept.
    plat::HandOverGauge small;
    small.unitSeconds = 1e-6;
    small.measured = 10;
    int handed = 0;
    for (int k = 0; k < 1000; ++k) handed += four.Pays(small, 10) ? 1 : 0;
    EXPECT_EQ(handed, 0);
}

TEST(WorkPool, ASiteWhoseHandOversLostKeepsItsWorkAndNowAndThenTriesAgain)
{
    WorkPool pool(4);
    plat::HandOverGauge gauge;
    gauge.unitSeconds = 1e-3;
    gauge.measured = 10;
    gauge.handedOver = 5;
    gauge.saved = -0.5;   // the workers made its ranges slower
    std::vector<int> handedAt;
    for (int k = 0; k < 1000; ++k)
        if (pool.Pays(gauge, 1000)) handedAt.push_back(k);
    ASSERT_GE(handedAt.size(), 2u);
    // Mostly kept on the caller, and tried at even spacing.
    EXPECT_LT(handedAt.size(), 100u);
    EXPECT_GT(handedAt[0], 0);
    for (std::size_t k = 1; k < handedAt.size(); ++k) EXPECT_EQ(handedAt[k] - handedAt[k - 1], handedAt[0] + 1);
    // Once its hand-overs save time again, every range is handed over.
    gauge.saved = 0.5;
    int handed = 0;
    for (int k = 0; k < 100; ++k) handed += pool.Pays(gauge, 1000) ? 1 : 0;
    EXPECT_EQ(handed, 100);
}

TEST(WorkPool, ASiteMeasuringItsHandOversWholeKeepsTheWorkWhereTheyCostItTime)
{
    // A site whose work takes a second on one thread (a thousand units of a millisecond) and that
    // measured its stretches of work handed over: half the time alone, the same time, twice it.
    const struct { const char* name; double seconds; bool keepsHanding; } cases[] = {
        {"done in half the time alone", 0.5, true},
        {"done in the time alone", 1.0, false},
        {"done in twice the time alone: the work the caller adds for the workers costs more than they save", 2.0, false},
    };
    for (const auto& c : cases) {
        WorkPool pool(4);
        plat::HandOverGauge gauge;
        gauge.unitSeconds = 1e-3;
        gauge.measured = 10;
        ASSERT_TRUE(pool.Pays(gauge, 1000)) << c.name;
        for (int k = 0; k < 8; ++k) WorkPool::NoteHandedOver(gauge, 1000, c.seconds);
        EXPECT_EQ(gauge.handedOver, 8) << c.name;
        EXPECT_EQ(gauge.unitSeconds, 1e-3) << c.name;   // the time alone stays what was measured alone
        int handed = 0;
        for (int k = 0; k < 10; ++k) handed += pool.Pays(gauge, 1000) ? 1 : 0;
        EXPECT_EQ(handed, c.keepsHanding ? 10 : 0) << c.name;
    }
    // Nothing measured alone yet: nothing to weigh the stretch against, nothing noted.
    plat::HandOverGauge unmeasured;
    WorkPool::NoteHandedOver(unmeasured, 1000, 2.0);
    EXPECT_EQ(unmeasured.handedOver, 0);
    EXPECT_EQ(unmeasured.saved, 0);
}

TEST(WorkPool, AMeasuredRangeNotesItsWorkWhereverItRuns)
{
    for (const int threads : {1, 4}) {
        WorkPool pool(threads);
        plat::HandOverGauge gauge;
        std::vector<double> slot(2000);
        const auto range = [&] {
            pool.For(2000, [&](int i) {
                double s = 0;
                for (int k = 1; k <= 100; ++k) s += std::sqrt(static_cast<double>(i + k));
                slot[i] = s;
            }, gauge, 4000);
        };
        range();
        // A handed-over range is weighed by the caller's own pieces. On a loaded machine the caller
        // can be put aside long enough for the workers to take every piece, and such a range
        // measures nothing; one of the next few does.
        for (int more = 0; threads > 1 && gauge.measured == 0 && more < 50; ++more) range();
        EXPECT_GT(gauge.unitSeconds, 0) << threads << " threads";
        EXPECT_GT(gauge.measured, 0) << threads << " threads";
        // On one thread the ranges ran in turn; on four each measured range was handed over and
        // its saving noted.
        EXPECT_EQ(gauge.handedOver, threads > 1 ? gauge.measured : 0) << threads << " threads";
        EXPECT_GE(gauge.saved, threads > 1 ? -1.0 : 0.0);
        EXPECT_LE(gauge.saved, 1.0);
        EXPECT_GT(pool.HandOverSeconds(), 0);
    }
}

TEST(WorkPool, EmptyRangesRunNothing)
{
    for (const int threads : {1, 4}) {
        WorkPool pool(threads);
        int runs = 0;
        pool.For(0, [&](int) { ++runs; });
        pool.For(-3, [&](int) { ++runs; });
        EXPECT_EQ(runs, 0);
    }
}

TEST(WorkPool, ARangeInsideARangeRunsInPlace)
{
    for (const int threads : {1, 4}) {
        WorkPool pool(threads);
        constexpr int outer = 40, inner = 30;
        std::vector<int> cell(outer * inner, 0);
        std::vector<int> sameThread(outer, 1);
        pool.For(outer, [&](int i) {
            const auto mine = std::this_thread::get_id();
            pool.For(inner, [&](int j) {
                cell[i * inner + j] += i + j;
                if (std::this_thread::get_id() != mine) sameThread[i] = 0;
            });
        });
        int wrong = 0;
        for (int i = 0; i < outer; ++i)
            for (int j = 0; j < inner; ++j)
                if (cell[i * inner + j] != i + j) ++wrong;
        EXPECT_EQ(wrong, 0) << threads << " threads";
        for (int i = 0; i < outer; ++i) EXPECT_EQ(sameThread[i], 1) << "outer index " << i;
    }
}

TEST(WorkPool, TheLowestIndexThatThrewIsThrownAfterEveryIndexRan)
{
    for (const int threads : {1, 2, 4}) {
        WorkPool pool(threads);
        std::vector<std::atomic<int>> runs(200);
        std::string caught;
        try {
            pool.For(200, [&](int i) {
                runs[i].fetch_add(1);
                if (i == 137 || i == 5 || i == 90) throw std::runtime_error("index " + std::to_string(i));
            });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        EXPECT_EQ(caught, "index 5") << threads << " threads";
        int missed = 0;
        for (auto& r : runs)
            if (r.load() != 1) ++missed;
        EXPECT_EQ(missed, 0) << threads << " threads";
        // The pool is whole after a fault: the next range runs as usual.
        std::vector<int> slot(100, 0);
        pool.For(100, [&](int i) { slot[i] = i; });
        for (int i = 0; i < 100; ++i) ASSERT_EQ(slot[i], i);
    }
}

TEST(WorkPool, ManyShortRangesAndANewThreadCount)
{
    WorkPool pool(3);
    std::vector<long> slot(17);
    long total = 0;
    for (int round = 0; round < 2000; ++round) {
        pool.For(17, [&](int i) { slot[i] = round + i; });
        for (long v : slot) total += v;
    }
    EXPECT_EQ(total, 17L * (1999L * 2000L / 2) + 2000L * (16L * 17L / 2));
    pool.SetThreads(5);
    EXPECT_EQ(pool.Threads(), 5);
    std::vector<std::atomic<int>> runs(500);
    pool.For(500, [&](int i) { runs[i].fetch_add(1); });
    for (auto& r : runs) EXPECT_EQ(r.load(), 1);
    pool.SetThreads(1);
    EXPECT_EQ(pool.Threads(), 1);
}

TEST(WorkPool, TwoCallersAtOnceBothGetTheirRangeDone)
{
    // While one thread's range holds the workers, another caller runs its own range in place.
    WorkPool pool(4);
    std::vector<int> a(5000, 0), b(5000, 0);
    std::thread other([&] {
        for (int round = 0; round < 50; ++round) pool.For(5000, [&](int i) { b[i] += 1; });
    });
    for (int round = 0; round < 50; ++round) pool.For(5000, [&](int i) { a[i] += 1; });
    other.join();
    int wrong = 0;
    for (int i = 0; i < 5000; ++i)
        if (a[i] != 50 || b[i] != 50) ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST(WorkPool, TheThreadCountComesFromTheEnvironmentElseOneACore)
{
    // Anything but a whole number of at least 1 is no count: the program takes its cores.
    const int cores = plat::DefaultThreads(plat::UsableCores());
    const struct { const char* value; int threads; } cases[] = {
        {"1", 1}, {"3", 3}, {"16", 16}, {"0", cores}, {"-2", cores}, {"many", cores}, {"2x", cores}, {"", cores},
        {nullptr, cores},
    };
    for (const auto& c : cases) {
        ThreadsVariable v(c.value);
        EXPECT_EQ(plat::ThreadsFromEnvironment(), c.threads) << (c.value ? c.value : "(unset)");
    }
}

TEST(WorkPool, TheDefaultIsOneThreadACoreUpToEight)
{
    const struct { int cores, threads; } cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 5}, {8, 8}, {9, 8}, {64, 8}};
    for (const auto& c : cases) EXPECT_EQ(plat::DefaultThreads(c.cores), c.threads) << c.cores;
}

TEST(WorkPool, AProcessorQuotaCountsItsWholeCoresRoundedUp)
{
    const struct { long long quota, period; int cores; } numbers[] = {
        {200000, 100000, 2}, {150000, 100000, 2}, {50000, 100000, 1}, {800000, 100000, 8},
        {-1, 100000, 0}, {0, 100000, 0}, {100000, 0, 0},
    };
    for (const auto& c : numbers) EXPECT_EQ(plat::QuotaCores(c.quota, c.period), c.cores) << c.quota << "/" << c.period;
    const struct { const char* text; int cores; } texts[] = {
        {"max 100000\n", 0}, {"200000 100000\n", 2}, {"250000 100000", 3}, {"", 0}, {"200000", 0}, {"2e5 100000", 0},
    };
    for (const auto& c : texts) EXPECT_EQ(plat::QuotaCoresOfCpuMax(c.text), c.cores) << c.text;
}

TEST(WorkPool, AProgramHeldToOneCoreCountsOne)
{
    // As under "taskset -c 0": the cores counted are those the program was given, not the machine's.
    cpu_set_t was;
    CPU_ZERO(&was);
    ASSERT_EQ(sched_getaffinity(0, sizeof was, &was), 0);
    int cpu = 0;
    while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &was)) ++cpu;
    ASSERT_LT(cpu, CPU_SETSIZE);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int counted = plat::UsableCores();
    ASSERT_EQ(sched_setaffinity(0, sizeof was, &was), 0);
    EXPECT_EQ(counted, 1);
    // Given its cores back, it counts them again (fewer only where a processor quota holds it).
    EXPECT_GE(plat::UsableCores(), 1);
    EXPECT_LE(plat::UsableCores(), CPU_COUNT(&was));
}

TEST(WorkPool, TheProgramHasOnePoolThatAFreshStartKeeps)
{
    plat::WorkPool& pool = qb::Workers();
    EXPECT_EQ(&qb::Workers(), &pool);
    EXPECT_GE(pool.Threads(), 1);
    qb::ProgramState::Instance().Reset();
    EXPECT_EQ(&qb::Workers(), &pool);
    std::vector<int> slot(300, 0);
    pool.For(300, [&](int i) { slot[i] = 2 * i; });
    for (int i = 0; i < 300; ++i) ASSERT_EQ(slot[i], 2 * i);
}
