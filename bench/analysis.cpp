// The whole structure analysis (connectivity passes, pi status, ring tests, partial bonds, data
// alerts, final parameter pass, elaboration check) for about 50, 500, 2000 and 10,000 atoms: a
// block of decane molecules in their all-anti zig-zag, elaborated with hydrogens, 6 A apart; and a
// protein of the same sizes with its atoms in file order, as a load gives them.
#include "DecaneBlock.h"
#include "Protein.h"
#include "analysis/Analyse.h"
#include "analysis/AnalysisState.h"
#include "model/AtomData.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The atom data rows, with the constants the atom data reader derives.
void AtomTable(const std::vector<benchprot::ElemRow>& rows)
{
    qb::EngUnitFactor = 1.0;
    qb::BondTol = qb::DefBondTol;
    qb::SetDerivedConstants();
    const int n = static_cast<int>(rows.size());
    qb::ElemSym.ReDim(0, n);
    qb::ElemData.ReDim(0, 4, 0, n);
    for (int k = 1; k <= n; ++k) {
        const benchprot::ElemRow& r = rows[static_cast<size_t>(k - 1)];
        qb::ElemSym(k) = QString::fromLatin1(r.sym);
        qb::ElemData(1, k) = r.r;
        qb::ElemData(2, k) = r.en;
        qb::ElemData(3, k) = r.w;
        qb::ElemData(4, k) = r.type;
    }
    qb::ElemData(0, 0) = n;
}

// The atoms as the structure reader leaves them: symbols and coordinates, nothing derived.
void LoadAtoms(const std::vector<benchprot::Atom>& all)
{
    const int n = static_cast<int>(all.size());
    if (qb::MaxAtoms < n + 16) qb::DimAtomArrays(n + 16);
    for (int i = 1; i <= n; ++i) {
        const benchprot::Atom& a = all[static_cast<size_t>(i - 1)];
        qb::AtomSym(i) = QString::fromLatin1(a.sym);
        qb::AtomX(i) = a.p[0];
        qb::AtomY(i) = a.p[1];
        qb::AtomZ(i) = a.p[2];
        qb::AtomType(i) = 0;
        qb::PiStatus(i) = 0;
        qb::PiSymbol(i) = 0;
        for (int r = 0; r <= 4; ++r) qb::AtomRad(r, i) = 0;
    }
    qb::NumAtoms = qb::LastAtomA = n;
    qb::FirstAtomB = n + 1;
    qb::LastAtomB = 0;
    qb::NumMols = 1;
    qb::CurMol = 1;
    qb::StrLoaded = 1;
}

void BM_AnalyseStr(benchmark::State& state)
{
    qb::InitGlobals();
    qb::DimAtomArrays(qb::StartAtomCapacity);
    benchblock::AtomTable();
    qb::BeginnerMode = qb::NayStr;
    qb::QuietAnalysis = qb::YeaStr;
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
    qb::InitGlobals();
    qb::DimAtomArrays(qb::StartAtomCapacity);
    AtomTable(benchprot::Rows());
    qb::BeginnerMode = qb::NayStr;
    qb::QuietAnalysis = qb::YeaStr;
    const std::vector<benchprot::Atom> protein = benchprot::Protein(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        LoadAtoms(protein);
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
