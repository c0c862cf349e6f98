// The delocalisation walk (pi candidates, multiple-bond partners, pruning, ring walks, the open
// system's chain order and indices) on flat flakes of fused hexagons of about 50, 500 and 2000
// atoms, rimmed with hydrogens and fed in file order; the analysis before it is not timed.
#include "Flake.h"
#include "Protein.h"
#include "analysis/Analyse.h"
#include "analysis/AnalysisState.h"
#include "analysis/Delocalisation.h"
#include "model/AtomData.h"
#include "model/Globals.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

void AtomTable()
{
    const std::vector<benchprot::ElemRow>& rows = benchprot::Rows();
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

void LoadFlake(const std::vector<benchflake::Atom>& atoms)
{
    const int n = static_cast<int>(atoms.size());
    if (qb::MaxAtoms < n + 16) qb::DimAtomArrays(n + 16);
    for (int i = 1; i <= n; ++i) {
        const benchflake::Atom& a = atoms[static_cast<size_t>(i - 1)];
        qb::AtomSym(i) = QString::fromLatin1(a.sym);
        qb::AtomX(i) = a.x;
        qb::AtomY(i) = a.y;
        qb::AtomZ(i) = a.z;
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

void BM_DelocAromatic(benchmark::State& state)
{
    qb::InitGlobals();
    qb::DimAtomArrays(qb::StartAtomCapacity);
    AtomTable();
    qb::BeginnerMode = qb::NayStr;
    qb::QuietAnalysis = qb::YeaStr;
    LoadFlake(benchflake::FlakeOfAtoms(static_cast<int>(state.range(0))));
    qb::AnalysisSt().LastScan = qb::ScanRecord{};
    qb::AnalyseStr(qb::NumAtoms);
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
