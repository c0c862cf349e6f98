// The whole structure analysis (connectivity passes, pi status, ring tests, partial bonds, data
// alerts, final parameter pass, elaboration check) for about 50, 500, 2000 and 10,000 atoms: a
// block of decane molecules in their all-anti zig-zag, elaborated with hydrogens, 6 A apart; and a
// protein of the same sizes with its atoms in file order, as a load gives them. And the rounded
// angle of a cosine (every bond angle and dihedral) by the polynomial route and the written one.
#include "BenchMain.h"
#include "DecaneBlock.h"
#include "ModelTables.h"
#include "Protein.h"
#include "analysis/Analyse.h"
#include "analysis/AnalysisState.h"
#include "model/AtomData.h"
#include "model/Globals.h"
#include "model/RoundedAngle.h"
#include "model/SettingsState.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

void BM_AnalyseStr(benchmark::State& state)
{
    qb::InitGlobals();
    qb::DimAtomArrays(qb::StartAtomCapacity);
    benchblock::AtomTable();
    qb::BeginnerMode = qb::Nay;
    qb::QuietAnalysis = qb::Yea;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        n = benchblock::LoadBlock(static_cast<int>(state.range(0)));
        qb::AnalysisSt().LastScan = qb::ScanRecord{}; // a load brings atoms no scan has seen
        state.ResumeTiming();
        qb::AnalyseStr(qb::NumAtoms);
        benchmark::DoNotOptimize(qb::Ligand(1, 1));
    }
    state.counters["atoms"] = n;
    state.counters["elaborated"] = qb::Elaborated(1) == qb::YeaStr ? 1 : 0;
}
BENCHMARK(BM_AnalyseStr)->Arg(50)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AnalyseProteinFileOrder(benchmark::State& state)
{
    benchtables::FreshQuietTables(benchprot::Rows());
    const std::vector<benchprot::Atom> protein = benchprot::Protein(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        benchtables::PlaceAtomList(protein);
        qb::AnalysisSt().LastScan = qb::ScanRecord{};
        state.ResumeTiming();
        qb::AnalyseStr(qb::NumAtoms);
        benchmark::DoNotOptimize(qb::Ligand(1, 1));
    }
    state.counters["atoms"] = static_cast<double>(protein.size());
    state.counters["left"] = qb::NumAtoms;
    state.counters["unbonded"] = qb::NumUnbonded;
}
BENCHMARK(BM_AnalyseProteinFileOrder)->Arg(50)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The angles of 50, 500 and 2000 cosines spread over 0 to 180 degrees, each set taken whole.
void RoundedAngles(benchmark::State& state, bool fast)
{
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> degrees(0.0, 180.0);
    std::vector<double> cosines(static_cast<std::size_t>(state.range(0)));
    for (double& c : cosines)
        c = std::cos(degrees(gen) * qb::DegToRad);
    for (auto _ : state)
        for (const double c : cosines)
            benchmark::DoNotOptimize(qb::RoundedAngleOfCos(c, fast));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_RoundedAngleOfCos(benchmark::State& state) { RoundedAngles(state, true); }
void BM_RoundedAngleOfCosPlain(benchmark::State& state) { RoundedAngles(state, false); }
BENCHMARK(BM_RoundedAngleOfCos)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundedAngleOfCosPlain)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return qb::RunBenchmarks(argc, argv); }
