// Whole minimisations of a decane block of about 20, 50, 200 and 500 atoms, fed in file order, in
// each mode (special, normal, anneal) at the automatic thoroughness, as a batch run does them:
// no prompts, no drawing, no waits, and a fixed seed.
#include "BenchMain.h"
#include "DecaneBlock.h"
#include "analysis/Analyse.h"
#include "app/Installation.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "platform/Random.h"
#include "model/StartupState.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace benchblock;

// plan false: every trial of an atom walks its terms afresh, as the written evaluation does.
void Minimise(benchmark::State& state, const char* mode, bool plan = true)
{
    double e = 0;
    int atoms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qb::InitGlobals();
        qb::DimAtomArrays(qb::StartAtomCapacity);
        AtomTable();
        qb::BeginnerMode = qb::Nay;
        qb::QuietAnalysis = qb::Yea;
        atoms = LoadBlock(static_cast<int>(state.range(0)));
        qb::AnalyseStr(qb::NumAtoms);
        qb::MolRange(1) = 1;
        qb::MolRange(2) = atoms;
        qb::EnergySt() = qb::EnergyState();
        qb::EnergySt().TrialPlanOn = plan;
        qb::InstallIfFirstStart();
        qb::ProgDrive = QStringLiteral("c:");
        qb::CurDrive = qb::ProgDrive;
        qb::Elaborated(1) = qb::YeaStr;
        qb::BatchMode = qb::Yea;
        qb::CmdArgs(3) = QStringLiteral("a");
        qb::CmdArgs(4) = QString::fromLatin1(mode);
        plat::SeedRandom(1);
        state.ResumeTiming();
        e = 0;
        qb::MinimizeMol(e);
    }
    state.counters["atoms"] = atoms;
    state.counters["energy"] = e;
    state.counters["cycles"] = qb::MinSt().MinTotalCycles;
}

void BM_MinimiseSpecial(benchmark::State& state) { Minimise(state, "s"); }
void BM_MinimiseNormal(benchmark::State& state) { Minimise(state, "n"); }
void BM_MinimiseAnneal(benchmark::State& state) { Minimise(state, "a"); }
void BM_MinimiseSpecialPlain(benchmark::State& state) { Minimise(state, "s", false); }
BENCHMARK(BM_MinimiseSpecialPlain)->Arg(20)->Arg(50)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseSpecial)->Arg(20)->Arg(50)->Arg(200)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseNormal)->Arg(20)->Arg(50)->Arg(200)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseAnneal)->Arg(20)->Arg(50)->Arg(200)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The run's logs go to a program folder of its own.
    QTemporaryDir root;
    setenv("QELBRIX_ROOT", root.path().toLocal8Bit().constData(), 1);
    return qb::RunBenchmarks(argc, argv);
}
