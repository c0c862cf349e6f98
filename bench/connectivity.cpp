// Connectivity scan timings: the neighbour-grid scan for 50 to 20,000 atoms, and the plain
// all-pairs scan it replaces for the sizes where that is still bearable; the scan of a protein
// whose atoms come in file order, as a load gives them (the scan first orders them by type); and
// that ordering alone, the written selection steps beside the fast drive.
#include "BenchMain.h"
#include "Protein.h"
#include "analysis/AnalysisState.h"
#include "analysis/Connectivity.h"
#include "app/Erase.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// A saturated hydrocarbon-like block: carbons on a slightly distorted cubic lattice at C-C bond
// distance, two hydrogens on each, so every atom has a handful of partners as in real molecules.
void MakeStructure(int atoms)
{
    qb::InitGlobals();
    qb::DimAtomArrays(atoms + 16);
    const double b = qb::BondStepBase;
    const double fac[10] = {1, std::pow(b, 4), std::pow(b, 7), std::pow(b, 10), std::pow(b, 14),
                            std::pow(b, -4), std::pow(b, 3), std::pow(b, 6), 1.249 / 1.532, 0};
    for (int k = 1; k <= 10; ++k)
        qb::BondLenFac(k) = fac[k - 1];
    const double pf[5] = {1, b, 1.442 / 1.532, 1, 1};
    for (int k = 1; k <= 5; ++k)
        qb::PiLenFac(k) = pf[k - 1];
    qb::CovRadAdj = qb::CovRadAdjScan = 0.19220307;
    qb::BondTol = qb::DefBondTol;
    qb::UnitToAng = 1.0;
    // Each run times a real scan, never the record of the one before.
    qb::AnalysisSt().ReuseScans = false;

    const int carbons = atoms / 3;
    const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(carbons))));
    const double a = 2.6; // lattice step: carbons two bonds apart are not bonded
    int n = 0;
    const auto put = [&](const char* sym, int type, double r, double x, double y, double z) {
        ++n;
        qb::AtomSym(n) = QString::fromLatin1(sym);
        qb::AtomType(n) = type;
        qb::AtomRad(0, n) = qb::AtomRad(1, n) = r;
        qb::AtomRad(2, n) = 1.0;
        qb::AtomX(n) = x;
        qb::AtomY(n) = y;
        qb::AtomZ(n) = z;
    };
    std::vector<std::array<double, 3>> cpos;
    for (int i = 0; i < side && static_cast<int>(cpos.size()) < carbons; ++i)
        for (int j = 0; j < side && static_cast<int>(cpos.size()) < carbons; ++j)
            for (int k = 0; k < side && static_cast<int>(cpos.size()) < carbons; ++k) {
                // Pairs along x sit at a bond's distance: chains of bonded carbons.
                const double x = (i / 2) * 2 * a + (i % 2) * 1.53;
                cpos.push_back({x, j * a, k * a});
            }
    for (const auto& p : cpos)
        put("C", 1, 0.766, p[0], p[1], p[2]);
    for (const auto& p : cpos) {
        if (n >= atoms)
            break;
        put("H", 41, 0.33, p[0], p[1] + 1.09, p[2]);
        if (n >= atoms)
            break;
        put("H", 41, 0.33, p[0], p[1], p[2] + 1.09);
    }
    while (n < atoms)
        put("H", 41, 0.33, 1000.0 + n * 3.0, 0, 0);
    qb::NumAtoms = qb::LastAtomA = n;
    qb::FirstAtomB = n + 1;
    qb::LastAtomB = 0;
    qb::NumMols = 1;
}

void BM_ConnectByDistGrid(benchmark::State& state)
{
    MakeStructure(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int count = 1;
        qb::ConnectByDist(0, count);
        benchmark::DoNotOptimize(qb::Ligand(1, 1));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConnectByDistGrid)->Arg(50)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ConnectByDistAllPairs(benchmark::State& state)
{
    MakeStructure(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int count = 1;
        qb::ConnectByDistAllPairs(0, count);
        benchmark::DoNotOptimize(qb::Ligand(1, 1));
    }
}
BENCHMARK(BM_ConnectByDistAllPairs)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// The protein's atoms in file order, with the types and radii the parameter pass gives them.
void LoadProteinInFileOrder(const std::vector<benchprot::Atom>& atoms)
{
    const int n = static_cast<int>(atoms.size());
    for (int i = 1; i <= n; ++i) {
        const benchprot::Atom& a = atoms[static_cast<size_t>(i - 1)];
        qb::AtomSym(i) = QString::fromLatin1(a.sym);
        qb::AtomType(i) = benchprot::TypeOf(a.sym);
        qb::AtomRad(0, i) = qb::AtomRad(1, i) = benchprot::RadiusOf(a.sym);
        qb::AtomRad(2, i) = 1.0;
        qb::PiStatus(i) = 0;
        qb::AtomX(i) = a.p[0];
        qb::AtomY(i) = a.p[1];
        qb::AtomZ(i) = a.p[2];
    }
    qb::NumAtoms = qb::LastAtomA = n;
    qb::FirstAtomB = n + 1;
    qb::LastAtomB = 0;
    qb::NumMols = 1;
}

std::vector<benchprot::Atom> ProteinSetUp(int atoms)
{
    MakeStructure(16); // tables and length factors
    const std::vector<benchprot::Atom> p = benchprot::Protein(atoms);
    qb::DimAtomArrays(static_cast<int>(p.size()) + 16);
    return p;
}

void BM_ConnectByDistFileOrder(benchmark::State& state)
{
    const std::vector<benchprot::Atom> p = ProteinSetUp(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        LoadProteinInFileOrder(p);
        state.ResumeTiming();
        int count = 1;
        qb::ConnectByDist(0, count);
        benchmark::DoNotOptimize(qb::Ligand(1, 1));
    }
    state.counters["atoms"] = static_cast<double>(p.size());
}
BENCHMARK(BM_ConnectByDistFileOrder)->Arg(50)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

template <void (*Sort)(int)>
void BM_SortFileOrder(benchmark::State& state)
{
    const std::vector<benchprot::Atom> p = ProteinSetUp(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        LoadProteinInFileOrder(p);
        state.ResumeTiming();
        Sort(0);
        benchmark::DoNotOptimize(qb::AtomType(1));
    }
}
BENCHMARK(BM_SortFileOrder<qb::SortAtoms>)->Arg(50)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortFileOrder<qb::SortAtomsPlain>)->Arg(50)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::RunBenchmarks(argc, argv); }
