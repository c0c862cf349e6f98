// The whole structure analysis (connectivity passes, pi status, ring tests, partial bonds, data
// alerts, final parameter pass, elaboration check) for about 50, 500, 2000 and 10,000 atoms of a
// decane block.
#include "DecaneBlock.h"
#include "analysis/Analyse.h"
#include "model/AtomData.h"
#include "model/Globals.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using namespace benchblock;

void BM_AnalyseStr(benchmark::State& state)
{
    qb::InitGlobals();
    qb::DimAtomArrays(qb::StartAtomCapacity);
    AtomTable();
    qb::BeginnerMode = qb::NayStr;
    qb::QuietAnalysis = qb::YeaStr;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        n = LoadBlock(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        qb::AnalyseStr(qb::NumAtoms);
        benchmark::DoNotOptimize(qb::Ligand(1, 1));
    }
    state.counters["atoms"] = n;
    state.counters["elaborated"] = qb::Elaborated(1) == qb::YeaStr ? 1 : 0;
}
BENCHMARK(BM_AnalyseStr)->Arg(50)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QELBRIX_WAIT_SCALE", "0", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
