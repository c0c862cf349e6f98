// Turning the model: one drag step of the picture (a 1-degree turn of every atom about the pair's
// centre point, then the full redraw) and the turn alone, at 50, 500, 2,000, 5,000 and 20,000
// atoms; and a held button of the movement panel. A drag step is meant to fit one 60 Hz frame
// (16.7 ms).
#include "BenchStructures.h"
#include "display/Redisplay.h"
#include "display/Rotate.h"
#include "display/Scale.h"
#include "model/Globals.h"
#include "ui/MovementPanel.h"

#include <benchmark/benchmark.h>


namespace {

using namespace qb;

void BM_DragStep(benchmark::State& state)
{
    BuildStructure(static_cast<int>(state.range(0)));
    StrExtents(MolName(1), 0);
    SetMoveRange(1, NumAtoms);
    double x = 0;
    for (auto _ : state) {
        // Rightwards along the picture's x: one turn about Y and the redraw.
        MouseRotate(x, x + 0.05, 0, 0, 0, 0.01, 1);
        x += 0.05;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DragStep)->Arg(50)->Arg(500)->Arg(2000)->Arg(3000)->Arg(4000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_RotateMol(benchmark::State& state)
{
    BuildStructure(static_cast<int>(state.range(0)));
    StrExtents(MolName(1), 0);
    int counter = 0;
    for (auto _ : state) {
        RotateMol(MolName(1), counter, CentrePt(1), 1.0);
        benchmark::DoNotOptimize(AtomX(1));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RotateMol)->Arg(50)->Arg(500)->Arg(2000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// One repetition of a held "Up" button of the movement panel in continuous rotation: the panel's
// step preparation, the turn about X and the full redraw.
void BM_PanelHeldStep(benchmark::State& state)
{
    BuildStructure(static_cast<int>(state.range(0)));
    BeginnerMode = Nay;
    QbForm5 panel;
    panel.Form_Load();
    panel.DirectionDown(16);
    for (auto _ : state) panel.HoldTick();
    panel.DirectionUp();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PanelHeldStep)->Arg(50)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::RunBenchmarks(argc, argv); }
