// One dihedral energy profile step, as each point of a profile makes it (the side turned by
// 10 degrees about the central bond, the dihedral measured, the molecule's energy), 36 steps a
// whole turn, on a straight alkane of about 50 and 500 atoms; beside it one molecule energy of the
// same alkane, the measure the step is held to.
#include "AlkaneWork.h"
#include "BenchMain.h"
#include "DecaneBlock.h"
#include "EveryAtom.h"
#include "analysis/Analyse.h"
#include "analysis/Measure.h"
#include "dialogue/CommandStack.h"
#include "energy/DihedDriver.h"
#include "energy/Energy.h"
#include "energy/Sweep.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace benchblock;

// About `atoms` atoms: (atoms - 2) / 3 carbons. Returns the atom count.
int Prepare(int atoms) { return AnalysedWithTable(Alkane(std::max(4, (atoms - 2) / 3))); }

// The central C-C bond's dihedral, its side collected and oriented as the panel does.
void SelectCentre()
{
    const int carbons = (qb::NumAtoms - 2) / 3, mid = carbons / 2;
    qb::UpdateCmdStack(-1, QString());
    // Under a minimisation code the energy is the work table's, with no molecule choice around it.
    qb::UpdateCmdStack(1, QStringLiteral("MINMRB"));
    qb::DihedAtoms(1) = mid - 1;
    qb::DihedAtoms(2) = mid;
    qb::DihedAtoms(3) = mid + 1;
    qb::DihedAtoms(4) = mid + 2;
    qb::DihedAtoms(5) = mid + 2;
    qb::CollectDihedSide(mid + 2, mid + 1, mid);
    int pivot = 0;
    qb::OrientDihed(QStringLiteral("A"), pivot);
}

void BM_ProfileStep(benchmark::State& state)
{
    const int n = Prepare(static_cast<int>(state.range(0)));
    SelectCentre();
    double e = 0, phi = 0;
    for (auto _ : state) {
        for (int k = 0; k < 36; ++k) {
            qb::TurnDihedSide(10);
            phi = qb::DihedAngle(qb::DihedAtoms(1), qb::DihedAtoms(2), qb::DihedAtoms(3), qb::DihedAtoms(4));
            qb::CalcMolEnergy(0, QStringLiteral("A"), e);
            benchmark::DoNotOptimize(e);
        }
    }
    state.counters["atoms"] = n;
    state.counters["energy"] = e;
    state.counters["dihedral"] = phi;
    // Time per step: the iteration makes 36.
    state.SetItemsProcessed(state.iterations() * 36);
}
BENCHMARK(BM_ProfileStep)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// One molecule energy of the same alkane: every atom evaluated once.
void BM_AlkaneMoleculeEnergy(benchmark::State& state)
{
    const int n = Prepare(static_cast<int>(state.range(0)));
    double total = 0;
    for (auto _ : state) {
        total = EvaluateEveryAtom(n);
        benchmark::DoNotOptimize(total);
    }
    state.counters["atoms"] = n;
}
BENCHMARK(BM_AlkaneMoleculeEnergy)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::RunBenchmarks(argc, argv); }
