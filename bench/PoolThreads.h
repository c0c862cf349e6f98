#pragma once
// Thread counts for the benchmarks that compare one thread against every core: the second
// argument of such a benchmark is the size of the program's worker pool for its run, 0 standing
// for the program's default (what it takes when QELBRIX_THREADS is unset).
#include "model/Workers.h"

#include <benchmark/benchmark.h>

#include <initializer_list>

namespace benchblock {

// The program's pool at `threads` (0: one a core) for the life of the object, then back.
class PoolThreads {
public:
    explicit PoolThreads(int threads) : before_(qb::Workers().Threads())
    {
        qb::Workers().SetThreads(threads > 0 ? threads : plat::DefaultThreads(plat::UsableCores()));
    }
    ~PoolThreads() { qb::Workers().SetThreads(before_); }
    PoolThreads(const PoolThreads&) = delete;
    PoolThreads& operator=(const PoolThreads&) = delete;

private:
    int before_;
};

// Each size at one thread and at every core, smallest size first (the smoke run takes the first).
inline void SizesByThreads(benchmark::internal::Benchmark* b, std::initializer_list<int> sizes)
{
    b->ArgNames({"atoms", "threads"});
    for (const int size : sizes)
        for (const int threads : {1, 0}) b->Args({size, threads});
}

} // namespace benchblock
