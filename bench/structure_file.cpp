// Reading and writing structure data files of 50 to 10,000 atoms; reading should grow linearly
// with the file.
#include "BenchMain.h"
#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "app/StructureFile.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

// Both benchmarks fill the program's global atom arrays through MakeStructure and share one file:
// the write run rewrites it on every pass, while the read run writes it once before timing starts
// and then reads it back repeatedly. main creates the folders the paths need within a temporary
// root.
const QString kFile = QStringLiteral("C:\\qelbrix\\data\\bench.sxs");

// A chain of carbons with three hydrogens each, laid out on a helix.
void MakeStructure(int atoms)
{
    using namespace qb;
    InitGlobals();
    ProgDrive = QStringLiteral("C:");
    LogoExt.clear();
    LogBase = QStringLiteral("C:\\qelbrix\\logs\\BENCH");
    EngUnitFactor = 1.0;
    AtomCapacity = atoms + 2;
    DimAtomArrays(AtomCapacity);
    for (int i = 1; i <= atoms; ++i) {
        const double t = i * 0.37;
        // Atoms 1, 5, 9 and so on are carbons, each followed by its hydrogens; 50 atoms end on a
        // carbon at 49 with a single hydrogen.
        AtomSym(i) = (i % 4 == 1) ? QStringLiteral("C") : QStringLiteral("H");
        AtomX(i) = 3.1 * std::cos(t) + i * 0.0013;
        AtomY(i) = 3.1 * std::sin(t) - i * 0.0007;
        AtomZ(i) = i * 0.151 / 3.0;
    }
    // Atoms 1 to `atoms` form the A range; B starts past the end and ends at 0, so it is empty.
    NumAtoms = LastAtomA = atoms;
    FirstAtomB = atoms + 1;
    LastAtomB = 0;
    NumMols = 1;
    CurMol = 1;
    MolFile(1) = kFile;
    MolTitle(1) = QStringLiteral("bench");
    UpdateCmdStack(-1, QString());
    UpdateCmdStack(1, QStringLiteral("ASV"));
}

void BM_WriteStructureFile(benchmark::State& state)
{
    const int atoms = static_cast<int>(state.range(0));
    MakeStructure(atoms);
    for (auto _ : state) {
        // Index and file name are set anew each pass, so nothing the call leaves in them reaches
        // the next.
        int index = 1;
        qb::MolFile(1) = kFile;
        qb::WriteStrFile(index);
    }
    state.SetComplexityN(atoms);
}

void BM_ReadStructureFile(benchmark::State& state)
{
    const int atoms = static_cast<int>(state.range(0));
    MakeStructure(atoms);
    int index = 1;
    qb::WriteStrFile(index);
    for (auto _ : state) {
        qb::MolFile(1) = kFile;
        qb::CurMol = 1;
        int counter = 0;
        QString name = QStringLiteral("A");
        qb::ReadStrFile(counter, name);
        // A short read would look fast, so a count other than the number written fails the run.
        if (counter != atoms) state.SkipWithError("not every atom was read");
        benchmark::DoNotOptimize(counter);
    }
    state.SetComplexityN(atoms);
}

BENCHMARK(BM_WriteStructureFile)->Arg(50)->Arg(500)->Arg(2000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_ReadStructureFile)->Arg(50)->Arg(500)->Arg(2000)->Arg(10000)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a seed already set in the environment.
    setenv("QELBRIX_SEED", "12345", 0);
    return qb::RunBenchmarksInTempRoot(argc, argv, [] {
        plat::MakeFolderChain(QStringLiteral("C:\\qelbrix\\data"));
        plat::MakeFolderChain(QStringLiteral("C:\\temp"));
    });
}
