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

void BM_PoolRange(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    PoolThreads threads(static_cast<int>(state.range(1)));
    std::vector<double> slot(static_cast<std::size_t>(rows));
    double total = 0;
    for (auto _ : state) {
        qb::Workers().For(rows, [&](int i) { slot[static_cast<std::size_t>(i)] = Piece(i); });
        total = 0;
        for (const double v : slot) total += v;
        benchmark::DoNotOptimize(total);
    }
    state.counters["total"] = total;
    state.counters["threads"] = qb::Workers().Threads();
}
BENCHMARK(BM_PoolRange)
    ->Apply([](benchmark::internal::Benchmark* b) { SizesByThreads(b, {113, 452, 2048}); })
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return qb::RunBenchmarks(argc, argv); }
