// The worker pool's own cost: ranges of as many pieces as a whole-molecule evaluation has rows,
// each piece a small fixed sum written into its own slot and the slots added in order afterwards,
// at one thread and at every core. The time a piece takes is about that of one row's evaluation,
// so the difference shows what sharing the rows of one evaluation can gain and what waking the
// workers costs.
#include "BenchMain.h"
#include "PoolThreads.h"

#include <benchmark/benchmark.h>

#include <cmath>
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

// Ranges of state.range(0) pieces on a pool of state.range(1) threads, each range followed by
// `apart` pieces' worth of the caller's own work.
void Ranges(benchmark::State& state, int apart)
{
    const int rows = static_cast<int>(state.range(0));
    PoolThreads threads(static_cast<int>(state.range(1)));
    std::vector<double> slot(static_cast<std::size_t>(rows));
    double total = 0;
    for (auto _ : state) {
        qb::Workers().For(rows, [&](int i) { slot[static_cast<std::size_t>(i)] = Piece(i); });
        total = 0;
        for (const double v : slot) total += v;
        for (int k = 0; k < apart; ++k) total += Piece(k) * 1e-9;
        benchmark::DoNotOptimize(total);
    }
    state.counters["total"] = total;
    state.counters["threads"] = qb::Workers().Threads();
}

void BM_PoolRange(benchmark::State& state) { Ranges(state, 0); }
BENCHMARK(BM_PoolRange)
    ->Apply([](benchmark::internal::Benchmark* b) { SizesByThreads(b, {113, 452, 2048}); })
    ->Unit(benchmark::kMicrosecond);

// Ranges as a minimisation runs them: each followed by about 200 microseconds of the caller's own
// work (taking the results in turn), so the workers must still be at hand when the next comes.
void BM_PoolRangesApart(benchmark::State& state) { Ranges(state, 200); }
BENCHMARK(BM_PoolRangesApart)
    ->Apply([](benchmark::internal::Benchmark* b) { SizesByThreads(b, {113, 452}); })
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return qb::RunBenchmarks(argc, argv); }
