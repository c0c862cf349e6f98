// The force field on a decane block of about 50, 500 and 2,048 atoms (the largest molecule that
// gets a work table): the table build, one evaluation of every atom at step 0 (a whole-molecule
// energy) with the fast searches and with the plain ones, and one atom's trial moves.
#include "BenchMain.h"
#include "DecaneBlock.h"
#include "EveryAtom.h"
#include "PoolThreads.h"
#include "analysis/Analyse.h"
#include "analysis/AnalysisState.h"
#include "energy/Energy.h"
#include "energy/Routes.h"
#include "energy/Sweep.h"
#include "model/SettingsState.h"
#include "platform/Random.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace benchblock;

int Prepare(int atoms)
{
    qb::InitGlobals();
    qb::DimAtomArrays(qb::StartAtomCapacity);
    AtomTable();
    qb::BeginnerMode = qb::Nay;
    qb::QuietAnalysis = qb::Yea;
    const int n = LoadBlock(atoms);
    qb::AnalyseStr(qb::NumAtoms);
    qb::MolRange(1) = 1;
    qb::MolRange(2) = n;
    qb::EnergySt() = qb::EnergyState();
    return n;
}

void BM_BuildEnergyTable(benchmark::State& state)
{
    const int n = Prepare(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        qb::StructureChanged();
        qb::BuildEnergyTable(1, 1, n);
        benchmark::DoNotOptimize(qb::EngTable(1, 0, 0));
    }
    state.counters["atoms"] = n;
}
BENCHMARK(BM_BuildEnergyTable)->Arg(50)->Arg(500)->Arg(2048)->Unit(benchmark::kMillisecond);

void EvaluateAll(benchmark::State& state, bool fast)
{
    const int n = Prepare(static_cast<int>(state.range(0)));
    qb::EngineRoutes().grid = fast;
    qb::EngineRoutes().ringCache = fast;
    qb::AnalysisSt().FastAngles = fast;
    qb::BuildEnergyTable(1, 1, n);
    double total = 0;
    for (auto _ : state) {
        total = EvaluateEveryAtom(n);
        benchmark::DoNotOptimize(total);
    }
    state.counters["atoms"] = n;
    state.counters["energy"] = total;
}
void BM_MoleculeEnergy(benchmark::State& state) { EvaluateAll(state, true); }
void BM_MoleculeEnergyPlain(benchmark::State& state) { EvaluateAll(state, false); }
BENCHMARK(BM_MoleculeEnergy)->Arg(50)->Arg(500)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoleculeEnergyPlain)->Arg(50)->Arg(500)->Arg(2048)->Unit(benchmark::kMillisecond);

// Evaluation sweeps of the n atoms Prepare laid out, one an iteration.
void EvaluationSweeps(benchmark::State& state, int n)
{
    qb::ViewMinFlag = 0;
    qb::BuildEnergyTable(1, 1, n);
    double e = 0;
    for (auto _ : state) {
        int count = 0, start = 0, direction = 0;
        qb::MinAtomSweep(count, start, direction, e);
        benchmark::DoNotOptimize(e);
    }
    state.counters["atoms"] = n;
    state.counters["energy"] = e;
}

// One evaluation sweep of the whole molecule (the energy a minimisation compares), shares added in
// row order.
void BM_EvaluationSweep(benchmark::State& state) { EvaluationSweeps(state, Prepare(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_EvaluationSweep)->Arg(20)->Arg(50)->Arg(200)->Arg(500)->Arg(2048)->Unit(benchmark::kMillisecond);

// The whole-molecule evaluation a minimisation's dihedral rounds repeat: an evaluation sweep with
// every row scored (none given from its memo), on one thread and on every core.
void BM_EvaluationSweepThreads(benchmark::State& state)
{
    const int n = Prepare(static_cast<int>(state.range(0)));
    PoolThreads threads(static_cast<int>(state.range(1)));
    qb::EngineRoutes().rowMemo = false;
    EvaluationSweeps(state, n);
    state.counters["threads"] = qb::Workers().Threads();
}
BENCHMARK(BM_EvaluationSweepThreads)
    ->Apply([](benchmark::internal::Benchmark* b) { SizesByThreads(b, {50, 500, 2048}); })
    ->Unit(benchmark::kMillisecond);

// Evaluation sweeps as a dihedral scan's steps repeat them: between two sweeps the whole block moves
// rigidly by a hair (and back), so that every row is scored again from the flat tables its first
// evaluation kept, and its list is carried. With one way to the same bits turned off (none: all on),
// what that way gains.
template <bool qb::Routes::* kRoute = nullptr>
void BM_EvaluationSweepMoved(benchmark::State& state)
{
    const int n = Prepare(static_cast<int>(state.range(0)));
    PoolThreads threads(static_cast<int>(state.range(1)));
    if constexpr (kRoute != nullptr)
        qb::EngineRoutes().*kRoute = false;
    // As a minimisation evaluates: no clash shown, so each row's evaluation may be kept.
    qb::ShowClashes = qb::Nay;
    qb::ViewMinFlag = 0;
    qb::BuildEnergyTable(1, 1, n);
    double e = 0, step = 1e-6;
    const auto sweep = [&] {
        int count = 0, start = 0, direction = 0;
        qb::MinAtomSweep(count, start, direction, e);
    };
    sweep();
    const long flats = qb::EnergySt().counters.RowFlats, aheadBefore = qb::EnergySt().counters.RowsAhead;
    for (auto _ : state) {
        for (int a = 1; a <= n; ++a)
            qb::AtomX(a) += step;
        step = -step;
        sweep();
        benchmark::DoNotOptimize(e);
    }
    state.counters["atoms"] = n;
    state.counters["flat_rows"] =
        benchmark::Counter(static_cast<double>(qb::EnergySt().counters.RowFlats - flats),
                           benchmark::Counter::kAvgIterations);
    state.counters["ahead"] = benchmark::Counter(static_cast<double>(qb::EnergySt().counters.RowsAhead - aheadBefore),
                                                 benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EvaluationSweepMoved<>)
    ->Apply([](benchmark::internal::Benchmark* b) { SizesByThreads(b, {50, 500, 2048}); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluationSweepMoved<&qb::Routes::stericLanes>)
    ->ArgNames({"atoms", "threads"})
    ->Args({50, 1})
    ->Args({500, 1})
    ->Args({2048, 1})
    ->Unit(benchmark::kMillisecond);

// One moving sweep (every atom tried along Z, Y and X, big then small step) from the same start
// geometry each time, with a fixed seed.
void MovingSweeps(benchmark::State& state)
{
    const int n = Prepare(static_cast<int>(state.range(0)));
    qb::ViewMinFlag = 0;
    std::vector<double> x(n + 1), y(n + 1), z(n + 1);
    for (int a = 1; a <= n; ++a) {
        x[a] = qb::AtomX(a);
        y[a] = qb::AtomY(a);
        z[a] = qb::AtomZ(a);
    }
    double e = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int a = 1; a <= n; ++a) {
            qb::AtomX(a) = x[a];
            qb::AtomY(a) = y[a];
            qb::AtomZ(a) = z[a];
        }
        qb::StructureChanged();
        qb::BuildEnergyTable(1, 1, n);
        plat::SeedRandom(1);
        state.ResumeTiming();
        int count = 0, start = 0, direction = 1;
        qb::MinAtomSweep(count, start, direction, e);
        benchmark::DoNotOptimize(e);
    }
    state.counters["atoms"] = n;
}
void BM_MovingSweep(benchmark::State& state) { MovingSweeps(state); }
// The same with no memo of angles: the trials take their angles at the moved atom without it
// anyway, so the two differ by the memo's worth to the rest.
void BM_MovingSweepNoMemo(benchmark::State& state)
{
    qb::EngineRoutes().angleMemo = false;
    MovingSweeps(state);
    qb::EngineRoutes().angleMemo = true;
}
BENCHMARK(BM_MovingSweepNoMemo)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovingSweep)->Arg(20)->Arg(50)->Arg(200)->Arg(500)->Arg(2048)->Unit(benchmark::kMillisecond);

// Trial moves of one carbon in the middle of the block, back and forth.
void BM_AtomMoveEnergy(benchmark::State& state)
{
    const int n = Prepare(static_cast<int>(state.range(0)));
    qb::BuildEnergyTable(1, 1, n);
    const int w = n / 64 + 1;
    double step = 0.01;
    for (auto _ : state) {
        double e = 0;
        qb::AtomMoveEnergy(w, step, QStringLiteral("XYZ"), 1, e);
        step = -step;
        benchmark::DoNotOptimize(e);
    }
    state.counters["atoms"] = n;
}
BENCHMARK(BM_AtomMoveEnergy)->Arg(50)->Arg(500)->Arg(2048)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return qb::RunBenchmarks(argc, argv); }
