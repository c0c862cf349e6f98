// Valence elaboration of unelaborated chains: a block of decane carbon skeletons (all-anti
// zig-zags 6 A apart, no hydrogens) of about 50, 500 and 2000 carbons, fed in file order, each run
// completing every carbon with its hydrogens in the default mode; beside it the written way, which
// re-analyses after every centre it passes over.
#include "BenchMain.h"
#include "BenchStructures.h"
#include "DecaneBlock.h"
#include "analysis/Analyse.h"
#include "analysis/AnalysisState.h"
#include "construct/ConstructState.h"
#include "construct/Elaborate.h"
#include "model/AtomData.h"
#include "model/Globals.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

// The carbon skeletons of the decane block, as a structure file without hydrogens lists them.
int LoadSkeletons(int carbons)
{
    static const std::vector<benchblock::Atom> decane = benchblock::Decane();
    std::vector<benchblock::Atom> chain;
    for (const benchblock::Atom& a : decane)
        if (a.sym[0] == 'C') chain.push_back(a);
    const int molecules = std::max(1, carbons / static_cast<int>(chain.size()));
    int side = 1;
    while (side * side < molecules) ++side;
    std::vector<benchblock::Atom> all;
    for (int m = 0; m < molecules; ++m)
        for (const benchblock::Atom& a : chain)
            all.push_back({a.sym, {a.p[0], a.p[1] + 6.0 * (m % side), a.p[2] + 6.0 * (m / side)}});
    qb::DimAtomArrays(std::max(qb::StartAtomCapacity, static_cast<int>(all.size()) + 16));
    benchblock::PlaceAtoms(all);
    const int n = static_cast<int>(all.size());
    // A fresh skeleton: no bonds left from the last run.
    for (int i = 1; i <= n; ++i)
        for (int s = 0; s <= qb::MaxLig; ++s) qb::Ligand(i, s) = 0;
    return n;
}

void RunElab(benchmark::State& state, bool reanalyseAlways)
{
    qb::InitGlobals();
    qb::DimAtomArrays(qb::StartAtomCapacity);
    benchblock::AtomTable();
    qb::BeginnerMode = qb::Nay;
    qb::QuietAnalysis = qb::Yea;
    // The picture keeps its scale: fitting it would store the display settings on disk.
    qb::AutoSize = qb::Nay;
    int carbons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        carbons = LoadSkeletons(static_cast<int>(state.range(0)));
        qb::AnalysisSt().LastScan = qb::ScanRecord{};
        qb::AnalyseStr(qb::NumAtoms);
        state.ResumeTiming();
        QString mode = QStringLiteral("Corva"), scope = QStringLiteral("all"), molecule = QStringLiteral("A");
        qb::ConstructSt().ElabReanalyseAlways = reanalyseAlways;
        qb::ElabAtoms(mode, scope, molecule);
        qb::ConstructSt().ElabReanalyseAlways = false;
        benchmark::DoNotOptimize(qb::NumAtoms);
    }
    state.counters["carbons"] = carbons;
    state.counters["atoms_after"] = qb::NumAtoms;
}
// Analyses only where the run changed something since the last one.
void BM_ElabAtoms(benchmark::State& state) { RunElab(state, false); }
// The written way: an analysis after every centre passed over.
void BM_ElabAtomsPlain(benchmark::State& state) { RunElab(state, true); }
BENCHMARK(BM_ElabAtoms)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ElabAtomsPlain)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return qb::RunBenchmarks(argc, argv); }
