// The scan of a distance energy profile as the adjust-dock-distance window runs it without a
// window: one structure holding two straight alkanes side by side (about 50, 500 and 2,000 atoms
// in all, each alkane's atoms in the order a structure file lists them), a hydrogen of each as the
// sites, 40 points over 1.5 Angstrom (the moveable alkane shifted, the sites measured, the
// structure's energy), no drawing, no pauses, with the fast path and with every point analysed;
// beside it one energy of the same structure, the measure a point is held to.
#include "AlkaneWork.h"
#include "BenchMain.h"
#include "DecaneBlock.h"
#include "EveryAtom.h"
#include "analysis/Analyse.h"
#include "analysis/Measure.h"
#include "dialogue/CommandStack.h"
#include "energy/DockDrive.h"
#include "energy/Energy.h"
#include "energy/EnergyState.h"
#include "energy/Routes.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "platform/Files.h"
#include "ui/DriveQuestions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace benchblock;

// The atom of symbol `sym` nearest to p.
int Nearest(const char* sym, Vec p)
{
    int best = 0;
    double bestD = 1e300;
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        if (qb::AtomSym(a) != QLatin1String(sym))
            continue;
        const double d = std::hypot(qb::AtomX(a) - p[0], qb::AtomY(a) - p[1], qb::AtomZ(a) - p[2]);
        if (d < bestD) {
            bestD = d;
            best = a;
        }
    }
    return best;
}

// The two alkanes 6 Angstrom apart along Z, as one structure file lists them (the first's atoms,
// then the second's), in the order the loader leaves them (carbons first). Returns the atom count;
// the sites are the first alkane's middle hydrogen above its plane and the second's facing it.
int Prepare(int atoms, int& fixed, int& moveable)
{
    const int carbons = std::max(4, (atoms / 2 - 2) / 3);
    const std::vector<Atom> one = Alkane(carbons);
    std::vector<Atom> both = one;
    for (const Atom& a : one)
        both.push_back({a.sym, Add(a.p, {0, 0, 6.0})});
    std::stable_partition(both.begin(), both.end(), [](const Atom& a) { return a.sym[0] == 'C'; });
    const int n = AnalysedWithTable(both);
    const Vec mid = one[static_cast<std::size_t>(carbons / 2)].p;
    fixed = Nearest("H", Add(mid, {0, 0, 1.0}));
    moveable = Nearest("H", Add(mid, {0, 0, 5.0}));
    return n;
}

double StartDist(const qb::DockPanel& p) { return std::max(p.minDist + 1.6, 4.3); }

struct Dimer {
    int n = 0;
    qb::DockPanel panel;
    std::vector<double> start;
};

Dimer SetUp(int atoms)
{
    Dimer d;
    d.n = Prepare(atoms, d.panel.fixed, d.panel.moveable);
    qb::ProgDrive = QStringLiteral("C:");
    qb::UpdateCmdStack(-1, QString());
    qb::UpdateCmdStack(1, QStringLiteral("DOCKA"));
    d.panel.draw = false;
    qb::SetUpDockSites(d.panel);
    // The scan starts where the alkanes' hydrogens face each other 4.3 Angstrom apart, so all 40
    // points are made before two close contacts end it.
    d.panel.setDist = StartDist(d.panel);
    qb::PlaceSites(d.panel, d.panel.setDist);
    for (int a = 1; a <= d.n; ++a)
        d.start.insert(d.start.end(), {qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)});
    return d;
}

void PutStart(const Dimer& d)
{
    for (int a = 1; a <= d.n; ++a) {
        qb::AtomX(a) = d.start[3 * (a - 1)];
        qb::AtomY(a) = d.start[3 * (a - 1) + 1];
        qb::AtomZ(a) = d.start[3 * (a - 1) + 2];
    }
}

// fast: points whose rigid shift provably leaves the analysis as it was keep it (the switch the
// profile has without a window); plain: every point analysed, as the window's run does.
void Scan(benchmark::State& state, bool fast)
{
    Dimer d = SetUp(static_cast<int>(state.range(0)));
    qb::EngineRoutes().fastDistScan = fast;
    const double step = 1.5 / 39;
    qb::DistScan scan;
    for (auto _ : state) {
        state.PauseTiming();
        PutStart(d);
        d.panel.setDist = StartDist(d.panel);
        state.ResumeTiming();
        // Paced as a run without the log (100 ms a point), which the wait scale 0 makes no pause.
        scan = qb::DistProfileScan(d.panel, step, 0, 100);
        benchmark::DoNotOptimize(scan);
    }
    state.counters["atoms"] = d.n;
    state.counters["points"] = scan.points;
    state.counters["energy"] = d.panel.energy;
    state.counters["minPos"] = scan.minPos;
    // Time per point: the iteration makes `points`.
    state.SetItemsProcessed(state.iterations() * scan.points);
}
void BM_DistanceProfileScan(benchmark::State& state) { Scan(state, true); }
void BM_DistanceProfileScanPlain(benchmark::State& state) { Scan(state, false); }
BENCHMARK(BM_DistanceProfileScan)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistanceProfileScanPlain)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// One energy of the same structure: every atom evaluated once.
void BM_DimerMoleculeEnergy(benchmark::State& state)
{
    Dimer d = SetUp(static_cast<int>(state.range(0)));
    double total = 0;
    for (auto _ : state) {
        total = EvaluateEveryAtom(d.n);
        benchmark::DoNotOptimize(total);
    }
    state.counters["atoms"] = d.n;
}
BENCHMARK(BM_DimerMoleculeEnergy)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Each move of the moveable side redraws the picture, and the fit after it saves the display
    // settings into the program folder.
    return qb::RunBenchmarks(argc, argv, [] { plat::MakeFolderChain(QStringLiteral("C:\\qelbrix")); });
}
