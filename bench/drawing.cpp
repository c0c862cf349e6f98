// Redrawing the whole model: structures of 50, 500, 2,000 and 20,000 atoms in ball-and-stick
// mode with charge rings (up to 2,048 atoms), on the off-screen level-3 picture, antialiased,
// the atoms in file order (chains as a file lists them, oxygens among the carbons); the same with
// the round shapes' masks made anew; and the depth order alone.
#include "BenchStructures.h"
#include "model/Globals.h"
#include "display/DisplayState.h"
#include "display/AtomDraw.h"
#include "display/Redisplay.h"
#include "display/Scale.h"
#include "platform/PictureBox.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using namespace qb;

void BM_DrawStructure(benchmark::State& state)
{
    BuildStructure(static_cast<int>(state.range(0)));
    QString name;
    for (auto _ : state) {
        DrawStructure(name);
        benchmark::DoNotOptimize(MainPicture().pixelAt(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawStructure)->Arg(50)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same drawing with every round shape's masks made anew (the plain path beside the cache).
void BM_DrawStructurePlainShapes(benchmark::State& state)
{
    BuildStructure(static_cast<int>(state.range(0)));
    MainPicture().setShapeCache(false);
    QString name;
    for (auto _ : state) {
        DrawStructure(name);
        benchmark::DoNotOptimize(MainPicture().pixelAt(0, 0));
    }
    MainPicture().setShapeCache(true);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawStructurePlainShapes)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_DepthOrder(benchmark::State& state)
{
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> d(-20, 20);
    std::vector<double> z(static_cast<size_t>(state.range(0)));
    for (double& v : z) v = d(gen);
    for (auto _ : state) benchmark::DoNotOptimize(DepthOrder(z));
}
BENCHMARK(BM_DepthOrder)->Arg(50)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return qb::RunBenchmarks(argc, argv); }
