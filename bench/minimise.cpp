// Whole minimisations of a decane block of about 20, 50, 200 and 500 atoms, fed in file order, in
// each mode (special, normal, anneal) at the automatic thoroughness, as a batch run does them:
// no prompts, no drawing, no waits, and a fixed seed.
#include "BenchMain.h"
#include "DecaneBlock.h"
#include "PoolThreads.h"
#include "analysis/Analyse.h"
#include "analysis/AnalysisState.h"
#include "app/Installation.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "ui/MinQuestions.h"
#include "energy/Routes.h"
#include "platform/Random.h"
#include "model/StartupState.h"

#include "app/InstallHooks.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace benchblock;

// One batch minimisation per iteration of the atoms load(range) places, in mode ("s", "n", "a")
// at the automatic thoroughness, from seed; set(Routes) picks the evaluation's routes.
template <typename Load, typename Set>
void Run(benchmark::State& state, Load load, const char* mode, int seed, Set set)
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
        atoms = load(static_cast<int>(state.range(0)));
        if (atoms < 2) {
            // A start file not found (the program moved away from its build folder) would time nothing.
            state.SkipWithError("no structure to minimise: the start file was not read");
            break;
        }
        qb::AnalyseStr(qb::NumAtoms);
        qb::MolRange(1) = 1;
        qb::MolRange(2) = atoms;
        qb::EnergySt() = qb::EnergyState();
        qb::EngineRoutes() = qb::Routes();
        set(qb::EngineRoutes());
        qb::InstallIfFirstStart();
        qb::ProgDrive = QStringLiteral("c:");
        qb::CurDrive = qb::ProgDrive;
        qb::Elaborated(1) = qb::YeaStr;
        qb::BatchMode = qb::Yea;
        qb::CmdArgs(3) = QStringLiteral("a");
        qb::CmdArgs(4) = QString::fromLatin1(mode);
        plat::SeedRandom(seed);
        state.ResumeTiming();
        e = 0;
        qb::MinimiseHere(e);
    }
    state.counters["atoms"] = atoms;
    state.counters["energy"] = e;
    state.counters["cycles"] = qb::MinSt().MinTotalCycles;
    // Rows of evaluation sweeps given again from their memo (0 while the memo is off), and those of
    // them confirmed by the marks of the changed atoms alone; the rows' lists carried from the
    // last whole evaluation sweep.
    state.counters["memo_hits"] = static_cast<double>(qb::EnergySt().counters.RowMemoHits);
    state.counters["stamp_hits"] = static_cast<double>(qb::EnergySt().counters.RowStampHits);
    state.counters["row_flats"] = static_cast<double>(qb::EnergySt().counters.RowFlats);
    state.counters["lists_carried"] = static_cast<double>(qb::EnergySt().counters.ListsCarried);
    // Rows taken from a worker's scoring, and scan steps taken from a worker's scoring.
    state.counters["rows_ahead"] = static_cast<double>(qb::EnergySt().counters.RowsAhead);
    state.counters["steps_ahead"] = static_cast<double>(qb::EnergySt().counters.StepsAhead);
}

// plan false: every trial of an atom walks its terms afresh, as the written evaluation does.
void Minimise(benchmark::State& state, const char* mode, bool plan = true)
{
    Run(state, LoadBlock, mode, 1, [&](qb::Routes& routes) { routes.trialPlan = plan; });
}

// The atoms of a committed alkane start file beside this source (bench/alkanes), in file order:
// carbons first, as its maker wrote them and the loader's sort leaves them.
int LoadAlkane(int atoms)
{
    // A relative source path is relative to the build folder, where this program is made.
    const QString here = QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(__FILE__))).path();
    const std::string file = (here + QStringLiteral("/alkanes/") +
                              QString::fromLatin1(atoms == 20    ? "c6h14.sxs"
                                                  : atoms == 50  ? "c16h34.sxs"
                                                  : atoms == 113 ? "c37h76.sxs"
                                                                 : "c150h302.sxs"))
                                 .toStdString();
    struct Row {
        std::string sym;
        double x, y, z;
    };
    std::vector<Row> rows;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        Row r{};
        char comma = 0;
        f >> r.x >> comma >> r.y >> comma >> r.z >> comma;
        std::getline(f, r.sym, ',');
        if (r.sym.size() < 3 || r.sym[1] == '#')
            break;
        r.sym = r.sym.substr(1, r.sym.size() - 2);
        rows.push_back(r);
    }
    benchtables::PlaceAtoms(static_cast<int>(rows.size()), [&](int i, QString& sym, double& x, double& y, double& z) {
        const Row& r = rows[static_cast<std::size_t>(i - 1)];
        sym = QString::fromStdString(r.sym);
        x = r.x;
        y = r.y;
        z = r.z;
    });
    return static_cast<int>(rows.size());
}

// A batch "a s" minimisation of the committed 20-, 50-, 113- and 452-atom alkanes from their rough start
// (the smallest for the smoke run, the others for measuring), with
// the benchmark's atom table (so its path is not the one of a `minx` run of the same file); flat
// false scores every trial through the terms' own code; mend false makes the neighbour grid afresh
// for every atom of a moving sweep; memo false evaluates every row of an evaluation sweep, where
// it gives a row whose inputs are as they were from its memo; stamps false confirms each memo by
// comparing what it read, where the marks of the atoms changed since the last sweep do it;
// rowFlat false evaluates a row whose atoms moved through the terms' own code, where it is scored
// from the flat tables its last evaluation made.
void MinimiseAlkane(benchmark::State& state, bool flat, bool mend = true, bool memo = true, bool stamps = true,
                    bool rowFlat = true)
{
    Run(state, LoadAlkane, "s", 7, [&](qb::Routes& routes) {
        routes.flatTrial = flat;
        routes.gridMend = mend;
        routes.rowMemo = memo;
        routes.rowStamp = stamps;
        routes.rowFlat = rowFlat;
    });
}

void BM_MinimiseAlkane(benchmark::State& state) { MinimiseAlkane(state, true); }
void BM_MinimiseAlkaneNoFlat(benchmark::State& state) { MinimiseAlkane(state, false); }
void BM_MinimiseAlkaneNoGridMend(benchmark::State& state) { MinimiseAlkane(state, true, false); }
void BM_MinimiseAlkaneNoRowMemo(benchmark::State& state) { MinimiseAlkane(state, true, true, false); }
void BM_MinimiseAlkaneNoStamps(benchmark::State& state) { MinimiseAlkane(state, true, true, true, false); }
void BM_MinimiseAlkaneNoRowFlat(benchmark::State& state) { MinimiseAlkane(state, true, true, true, true, false); }
// Every row's non-bonded list gathered afresh from the grid at every whole evaluation sweep, where
// the lists are carried from the last sweep.
void BM_MinimiseAlkaneNoListCarry(benchmark::State& state)
{
    Run(state, LoadAlkane, "s", 7, [&](qb::Routes& routes) { routes.listCarry = false; });
}
// Every eclipsed dihedral's cosine taken afresh, where a row's flat scoring reads it back from the
// memo of angles.
void BM_MinimiseAlkaneNoCosineMemo(benchmark::State& state)
{
    Run(state, LoadAlkane, "s", 7, [&](qb::Routes& routes) { routes.cosineMemo = false; });
}
// Every angle a row's flat scoring reads from the memo found by its sides' bits in the memo's
// table, where it is found in the angle's own slot.
void BM_MinimiseAlkaneNoAngleSlots(benchmark::State& state)
{
    Run(state, LoadAlkane, "s", 7, [&](qb::Routes& routes) { routes.angleSlots = false; });
}
// Every whole evaluation sweep visiting its rows, where one that finds everything as the kept
// sweep of the lowest energy found it (a scan's best conformer put back) is given its outcome.
void BM_MinimiseAlkaneNoSweepAgain(benchmark::State& state)
{
    Run(state, LoadAlkane, "s", 7, [&](qb::Routes& routes) { routes.sweepAgain = false; });
}
// Every row given again by the marks writing its scratch at once, where a run of them leaves it to
// the last (the next row would overwrite it).
void BM_MinimiseAlkaneNoLateScratch(benchmark::State& state)
{
    Run(state, LoadAlkane, "s", 7, [&](qb::Routes& routes) { routes.lateScratch = false; });
}
// Every evaluation as written, with none of the fast routes (the same records, bit for bit): the
// measure of what they save together, in one program and one sitting.
void BM_MinimiseAlkaneWritten(benchmark::State& state)
{
    qb::AnalysisSt().FastAngles = false;
    Run(state, LoadAlkane, "s", 7, [&](qb::Routes& routes) {
        routes = qb::Routes::Plain();
    });
    qb::AnalysisSt().FastAngles = true;
}
BENCHMARK(BM_MinimiseAlkane)->Arg(20)->Arg(50)->Arg(113)->Arg(452)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseAlkaneNoFlat)->Arg(20)->Arg(50)->Arg(113)->Arg(452)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseAlkaneNoGridMend)->Arg(20)->Arg(50)->Arg(113)->Arg(452)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseAlkaneNoRowMemo)->Arg(20)->Arg(50)->Arg(113)->Arg(452)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseAlkaneNoStamps)->Arg(20)->Arg(50)->Arg(113)->Arg(452)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseAlkaneNoRowFlat)->Arg(20)->Arg(50)->Arg(113)->Arg(452)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseAlkaneNoListCarry)->Arg(20)->Arg(50)->Arg(113)->Arg(452)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseAlkaneNoCosineMemo)->Arg(20)->Arg(50)->Arg(113)->Arg(452)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseAlkaneNoAngleSlots)->Arg(20)->Arg(50)->Arg(113)->Arg(452)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseAlkaneNoSweepAgain)->Arg(20)->Arg(50)->Arg(113)->Arg(452)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseAlkaneNoLateScratch)->Arg(20)->Arg(50)->Arg(113)->Arg(452)->Iterations(1)->Unit(benchmark::kMillisecond);
// The written route takes several times as long: not run at 452 atoms.
BENCHMARK(BM_MinimiseAlkaneWritten)->Arg(20)->Arg(50)->Arg(113)->Iterations(1)->Unit(benchmark::kMillisecond);

// One thread against every core: the batch "a s" minimisation of the decane block and of the
// alkane start files, with the program's own routes. The records are the same at any count; the
// energy counter shows it.
void BM_MinimiseThreads(benchmark::State& state)
{
    PoolThreads threads(static_cast<int>(state.range(1)));
    Run(state, LoadBlock, "s", 1, [](qb::Routes&) {});
    state.counters["threads"] = qb::Workers().Threads();
}
void BM_MinimiseAlkaneThreads(benchmark::State& state)
{
    PoolThreads threads(static_cast<int>(state.range(1)));
    Run(state, LoadAlkane, "s", 7, [](qb::Routes&) {});
    state.counters["threads"] = qb::Workers().Threads();
}
// Which parallel route pays: the alkanes at a thread count (second argument, 0 one a core) with
// the program's routes (the rows of each evaluation sweep on the workers) are measured above; here
// with the scan's steps scored ahead as well, and with those steps alone (no rows ahead).
void BM_MinimiseAlkaneThreadsWithSteps(benchmark::State& state)
{
    PoolThreads threads(static_cast<int>(state.range(1)));
    Run(state, LoadAlkane, "s", 7, [](qb::Routes& routes) { routes.scanAhead = true; });
    state.counters["threads"] = qb::Workers().Threads();
}
void BM_MinimiseAlkaneThreadsStepsOnly(benchmark::State& state)
{
    PoolThreads threads(static_cast<int>(state.range(1)));
    Run(state, LoadAlkane, "s", 7, [](qb::Routes& routes) {
        routes.scanAhead = true;
        routes.rowsPerWorker = 1 << 20;
    });
    state.counters["threads"] = qb::Workers().Threads();
}
// The 20-atom alkane first: the smallest instance is the one the test run's smoke check runs.
BENCHMARK(BM_MinimiseAlkaneThreadsWithSteps)
    ->ArgNames({"atoms", "threads"})
    ->ArgsProduct({{20, 113, 452}, {2, 6}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseAlkaneThreadsStepsOnly)
    ->ArgNames({"atoms", "threads"})
    ->ArgsProduct({{20, 113, 452}, {2, 6}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The 20-atom block is the smoke run's (the 50-atom one takes most of a minute); the 2,000-atom
// one runs for a long time at one thread.
BENCHMARK(BM_MinimiseThreads)
    ->Apply([](benchmark::internal::Benchmark* b) { SizesByThreads(b, {20, 50, 500, 2000}); })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The 20-atom one is the smoke run's; the 113- and 452-atom ones are measured.
BENCHMARK(BM_MinimiseAlkaneThreads)
    ->Apply([](benchmark::internal::Benchmark* b) { SizesByThreads(b, {20, 113, 452}); })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
