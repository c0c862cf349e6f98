// The delocalisation walk (pi candidates, multiple-bond partners, pruning, ring walks, the open
// system's chain order and indices) on flat flakes of fused hexagons of about 50, 500 and 2000
// atoms (the analysis runs it up to 2048 atoms), rimmed with hydrogens and fed in file order; the analysis before it is not timed.
#include "BenchMain.h"
#include "Flake.h"
#include "ModelTables.h"
#include "Protein.h"
#include "analysis/Analyse.h"
#include "analysis/AnalysisState.h"
#include "analysis/Delocalisation.h"
#include "model/AtomData.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

void LoadFlake(const std::vector<benchflake::Atom>& atoms)
{
    benchtables::PlaceAtoms(static_cast<int>(atoms.size()), [&](int i, QString& sym, double& x, double& y, double& z) {
        const benchflake::Atom& a = atoms[static_cast<size_t>(i - 1)];
        sym = QString::fromLatin1(a.sym);
        x = a.x;
        y = a.y;
        z = a.z;
    });
}

// A flake of about n atoms, loaded and analysed as a user's run does.
void AnalysedFlake(int n)
{
    qb::InitGlobals();
    qb::DimAtomArrays(qb::StartAtomCapacity);
    benchtables::ElementTable(benchprot::Rows());
    qb::BeginnerMode = qb::NayStr;
    qb::QuietAnalysis = qb::Yea;
    LoadFlake(benchflake::FlakeOfAtoms(n));
    qb::AnalysisSt().LastScan = qb::ScanRecord{};
    qb::AnalyseStr(qb::NumAtoms);
}

void BM_DelocAromatic(benchmark::State& state)
{
    AnalysedFlake(static_cast<int>(state.range(0)));
    std::vector<int> symbols;
    for (int a = 1; a <= qb::NumAtoms; ++a) symbols.push_back(qb::PiSymbol(a));
    int rings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int a = 1; a <= qb::NumAtoms; ++a) qb::PiSymbol(a) = symbols[static_cast<size_t>(a - 1)];
        state.ResumeTiming();
        QString molecule = QStringLiteral("A");
        int show = 0;
        qb::DelocAromatic(molecule, show);
        benchmark::DoNotOptimize(qb::AromIdx(1));
    }
    for (long k = 1; k <= qb::AromIdx.UBound() && qb::AromIdx(k) < 0; k += 2 - qb::AromIdx(k)) ++rings;
    int candidates = 0;
    for (int a = 1; a <= qb::NumAtoms; ++a) candidates += qb::PiStatus(a) > 1 ? 1 : 0;
    state.counters["atoms"] = qb::NumAtoms;
    state.counters["pi"] = candidates;
    state.counters["rings"] = rings;
}
BENCHMARK(BM_DelocAromatic)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// The multiple-bond partner search of the pi atoms, measuring only atoms close enough to bond
// (fast) or every pair (plain), on the same analysed flake.
void PartnerSearch(benchmark::State& state, bool fast)
{
    AnalysedFlake(static_cast<int>(state.range(0)));
    std::vector<int> pi;
    for (int a = 1; a <= qb::NumAtoms; ++a)
        if (qb::AtomType(a) <= qb::LastHeavyType && qb::PiStatus(a) > 1) pi.push_back(a);
    for (auto _ : state) {
        auto partners = fast ? qb::MultiBondPartners(pi, {}) : qb::MultiBondPartnersAllPairs(pi, {});
        benchmark::DoNotOptimize(partners.data());
    }
    state.counters["atoms"] = qb::NumAtoms;
    state.counters["pi"] = static_cast<double>(pi.size());
}
void BM_PartnersFast(benchmark::State& state) { PartnerSearch(state, true); }
void BM_PartnersPlain(benchmark::State& state) { PartnerSearch(state, false); }
BENCHMARK(BM_PartnersFast)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartnersPlain)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::RunBenchmarks(argc, argv); }
