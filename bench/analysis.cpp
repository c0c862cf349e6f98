// The whole structure analysis (connectivity passes, pi status, ring tests, partial bonds, data
// alerts, final parameter pass, elaboration check) for about 50, 500, 2000 and 10,000 atoms: a
// block of decane molecules in their all-anti zig-zag, elaborated with hydrogens, 6 A apart; and a
// protein of the same sizes with its atoms in file order, as a load gives them.
#include "Protein.h"
#include "analysis/Analyse.h"
#include "analysis/AnalysisState.h"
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

using benchprot::Atom;
using benchprot::Vec;

Vec Add(Vec a, Vec b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec Sub(Vec a, Vec b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Scale(Vec a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }
Vec Unit(Vec a) { return Scale(a, 1.0 / std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])); }

// Decane, C10H22: carbons in the xy plane (C-C 1.53 A, C-C-C 111 degrees), two hydrogens per
// carbon above and below the plane, a third on each end carbon.
std::vector<Atom> Decane()
{
    const double pi = 3.14159265358979;
    const double dx = 1.53 * std::sin(55.5 * pi / 180), dy = 1.53 * std::cos(55.5 * pi / 180);
    const double hy = 1.09 * std::cos(54.75 * pi / 180), hz = 1.09 * std::sin(54.75 * pi / 180);
    std::vector<Vec> c;
    for (int k = 0; k < 10; ++k) c.push_back({k * dx, (k % 2) * dy, 0});
    std::vector<Atom> out;
    for (const Vec& p : c) out.push_back({"C", p});
    for (int k = 0; k < 10; ++k) {
        const double side = k % 2 == 0 ? -1 : 1;
        const Vec h1 = Add(c[k], {0, side * hy, hz});
        const Vec h2 = Add(c[k], {0, side * hy, -hz});
        out.push_back({"H", h1});
        out.push_back({"H", h2});
        if (k == 0 || k == 9) {
            const Vec nb = c[k == 0 ? 1 : 8];
            const Vec sum = Add(Add(Unit(Sub(nb, c[k])), Unit(Sub(h1, c[k]))), Unit(Sub(h2, c[k])));
            out.push_back({"H", Add(c[k], Scale(Unit(sum), -1.09))});
        }
    }
    return out;
}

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

// Lays out about `atoms` atoms (whole molecules) as molecule A; returns the atom count.
int LoadBlock(int atoms)
{
    static const std::vector<Atom> mol = Decane();
    const int molecules = std::max(1, static_cast<int>(std::lround(atoms / static_cast<double>(mol.size()))));
    const int side = static_cast<int>(std::ceil(std::sqrt(molecules)));
    std::vector<Atom> all;
    for (int m = 0; m < molecules; ++m) {
        const Vec shift = {0, 6.0 * (m % side), 6.0 * (m / side)};
        for (const Atom& a : mol) all.push_back({a.sym, Add(a.p, shift)});
    }
    // Carbons first, as the loader's sort leaves them.
    std::stable_partition(all.begin(), all.end(), [](const Atom& a) { return a.sym[0] == 'C'; });
    LoadAtoms(all);
    return qb::NumAtoms;
}

void BM_AnalyseStr(benchmark::State& state)
{
    qb::InitGlobals();
    qb::DimAtomArrays(qb::StartAtomCapacity);
    AtomTable({{"C", 0.766, 2.55, 12.011, 1}, {"H", 0.33, 2.2, 1.008, 41}, {"lp", 0.25, 0, 0, 43}});
    qb::BeginnerMode = qb::NayStr;
    qb::QuietAnalysis = qb::YeaStr;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        n = LoadBlock(static_cast<int>(state.range(0)));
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
