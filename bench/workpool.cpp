// The worker pool's own cost: ranges of as many pieces as a whole-molecule evaluation has rows,
// each piece a small fixed sum written into its own slot and the slots added in order afterwards,
// at one thread and at the program's default. The time a piece takes is about that of one row's
// evaluation, so the difference shows what sharing the rows of one evaluation can gain and what
// waking the workers costs; the measured cases weigh each range as the program does (handed over
// only where the pool measured it to pay), on a quiet machine and beside busy programs.
#include "BenchMain.h"
#include "PoolThreads.h"

#include "platform/WorkPool.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <time.h>
#include <vector>

namespace {

using namespace benchblock;

// About a microsecond of arithmetic that depends on i.
double Piece(int i)
{
    double s = 0;
    for (int k = 1; k <= 200; ++k) s += std::sqrt(static_cast<double>(i + k));
    return s;
}

double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Other programs on the same cores: one thread a core the program may run on, each spinning
// until the object goes, their processor time kept apart from the benchmark's.
class BusyNeighbours {
public:
    explicit BusyNeighbours(int count)
    {
        for (int k = 0; k < count; ++k)
            threads_.emplace_back([this] {
                const double from = plat::ThreadSeconds();
                double x = 1;
                while (!stop_.load(std::memory_order_relaxed)) x = std::sqrt(x + 1.0);
                benchmark::DoNotOptimize(x);
                spent_.fetch_add(plat::ThreadSeconds() - from);
            });
    }
    ~BusyNeighbours() { Stop(); }
    BusyNeighbours(const BusyNeighbours&) = delete;
    BusyNeighbours& operator=(const BusyNeighbours&) = delete;
    // Stops them; the processor time they took.
    double Stop()
    {
        stop_.store(true);
        for (auto& t : threads_) t.join();
        threads_.clear();
        return spent_.load();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<double> spent_{0};
    std::vector<std::thread> threads_;
};

enum class Hand { Always, Measured };

// Ranges of state.range(0) pieces on a pool of state.range(1) threads, each range followed by
// `apart` pieces' worth of the caller's own work; `busy` busy threads beside them. Measured, each
// range goes to the workers only where the pool says it pays, else runs on the caller, timed.
void Ranges(benchmark::State& state, int apart, Hand hand, int busy)
{
    const int rows = static_cast<int>(state.range(0));
    PoolThreads threads(static_cast<int>(state.range(1)));
    plat::WorkPool& pool = qb::Workers();
    std::vector<double> slot(static_cast<std::size_t>(rows));
    const auto body = [&](int i) { slot[static_cast<std::size_t>(i)] = Piece(i); };
    plat::HandOverGauge gauge;
    double total = 0;
    long handed = 0, ranges = 0;
    BusyNeighbours neighbours(busy);
    const double cpuFrom = ProcessSeconds();
    for (auto _ : state) {
        ++ranges;
        if (hand == Hand::Always) {
            pool.For(rows, body);
        } else if (pool.Pays(gauge, rows)) {
            ++handed;
            pool.For(rows, body, gauge, rows);
        } else {
            const double from = plat::ThreadSeconds();
            for (int i = 0; i < rows; ++i) body(i);
            plat::WorkPool::NoteInTurn(gauge, rows, plat::ThreadSeconds() - from);
        }
        total = 0;
        for (const double v : slot) total += v;
        for (int k = 0; k < apart; ++k) total += Piece(k) * 1e-9;
        benchmark::DoNotOptimize(total);
    }
    const double theirs = neighbours.Stop();
    // The processor time of the benchmark's own threads (the caller and the pool's workers) a range.
    state.counters["cpu_us"] = (ProcessSeconds() - cpuFrom - theirs) * 1e6 / static_cast<double>(std::max(1L, ranges));
    state.counters["handed"] = static_cast<double>(handed) / static_cast<double>(std::max(1L, ranges));
    state.counters["total"] = total;
    state.counters["threads"] = pool.Threads();
}

void BM_PoolRange(benchmark::State& state) { Ranges(state, 0, Hand::Always, 0); }
BENCHMARK(BM_PoolRange)
    ->Apply([](benchmark::internal::Benchmark* b) { SizesByThreads(b, {113, 452, 2048}); })
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Ranges as a minimisation runs them: each followed by about 200 microseconds of the caller's own
// work (taking the results in turn), so the workers have gone to sleep when the next comes.
void BM_PoolRangesApart(benchmark::State& state) { Ranges(state, 200, Hand::Always, 0); }
BENCHMARK(BM_PoolRangesApart)
    ->Apply([](benchmark::internal::Benchmark* b) { SizesByThreads(b, {113, 452}); })
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same, each range handed over only where the pool measured it to pay, as the program does.
void BM_PoolRangesMeasured(benchmark::State& state) { Ranges(state, 200, Hand::Measured, 0); }
BENCHMARK(BM_PoolRangesMeasured)
    ->Apply([](benchmark::internal::Benchmark* b) { SizesByThreads(b, {113, 452, 2048}); })
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same beside busy programs: a spinning thread on every core the program may run on, as on a
// desktop where a build runs. The default must not end later than one thread nor take much more
// processor time (cpu_us: the benchmark's own threads, the busy ones left out).
void BM_PoolRangesBesideBusyThreads(benchmark::State& state)
{
    Ranges(state, 200, Hand::Measured, plat::UsableCores());
}
BENCHMARK(BM_PoolRangesBesideBusyThreads)
    ->Apply([](benchmark::internal::Benchmark* b) { SizesByThreads(b, {113, 452, 2048}); })
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same handing over every range, beside busy programs: what the measuring spares.
void BM_PoolRangesAlwaysBesideBusyThreads(benchmark::State& state)
{
    Ranges(state, 200, Hand::Always, plat::UsableCores());
}
BENCHMARK(BM_PoolRangesAlwaysBesideBusyThreads)
    ->Apply([](benchmark::internal::Benchmark* b) { SizesByThreads(b, {452, 2048}); })
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) { return qb::RunBenchmarks(argc, argv); }
