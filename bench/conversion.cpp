// Converting XYZ files of 50 to 100,000 atoms and PDB files of 50 to 10,000 atoms into structure
// data files: the conversion should grow linearly with the file, and 20,000 atoms convert in well
// under a second.
#include "companion/convert/ConvertState.h"
#include "companion/convert/Reader.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

// A chain of carbons with three hydrogens each on a helix, in file order, six decimals as
// quantum-chemistry programs write them.
void WriteXyz(const QString& path, int atoms)
{
    QByteArray text = QByteArray::number(atoms) + "\r\nhelix of " + QByteArray::number(atoms) + " atoms\r\n";
    for (int i = 1; i <= atoms; ++i) {
        const double t = i * 0.37;
        text += (i % 4 == 1 ? "C " : "H ") + QByteArray::number(3.1 * std::cos(t) + i * 0.0013, 'f', 6) + " " +
                QByteArray::number(3.1 * std::sin(t) - i * 0.0007, 'f', 6) + " " +
                QByteArray::number(i * 0.151 / 3.0, 'f', 6) + "\r\n";
    }
    plat::WriteAllBytes(path, text);
}

void BM_ConvertXyz(benchmark::State& state)
{
    const int atoms = static_cast<int>(state.range(0));
    const QString stem = QStringLiteral("C:\\bench\\helix");
    WriteXyz(stem + QStringLiteral(".xyz"), atoms);
    const qb::conv::Reader* xyz = qb::conv::ReaderFor(QStringLiteral("xyz"));
    for (auto _ : state) {
        // Each run replaces the last output, as a user converting the file again does.
        const qb::conv::ConvertResult r = xyz->Convert({stem + QStringLiteral(".xyz"), stem});
        if (!r.Ok()) state.SkipWithError(r.error.toLocal8Bit().constData());
        benchmark::DoNotOptimize(r.outputs);
    }
    state.SetComplexityN(atoms);
}

// The same helix as a PDB file: HETATM records in their columns, element columns filled.
void BM_ConvertPdb(benchmark::State& state)
{
    const int atoms = static_cast<int>(state.range(0));
    const QString stem = QStringLiteral("C:\\bench\\helixpdb");
    QByteArray text = "HEADER    HELIX\r\n";
    for (int i = 1; i <= atoms; ++i) {
        const double t = i * 0.37;
        const char* el = i % 4 == 1 ? "C" : "H";
        text += QString::asprintf("HETATM%5d  %-3s HLX A   1    %8.3f%8.3f%8.3f  1.00  0.00          %2s\r\n", i % 100000,
                                  el, 3.1 * std::cos(t) + i * 0.0013, 3.1 * std::sin(t) - i * 0.0007, i * 0.151 / 3.0, el)
                    .toLatin1();
    }
    plat::WriteAllBytes(stem + QStringLiteral(".pdb"), text + "END\r\n");
    const qb::conv::Reader* pdb = qb::conv::ReaderFor(QStringLiteral("pdb"));
    for (auto _ : state) {
        const qb::conv::ConvertResult r = pdb->Convert({stem + QStringLiteral(".pdb"), stem});
        if (!r.Ok()) state.SkipWithError(r.error.toLocal8Bit().constData());
        benchmark::DoNotOptimize(r.outputs);
    }
    state.SetComplexityN(atoms);
}

BENCHMARK(BM_ConvertPdb)->Arg(50)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK(BM_ConvertXyz)
    ->Arg(50)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QELBRIX_WAIT_SCALE", "0", 0);
    QTemporaryDir root;
    qputenv("QELBRIX_ROOT", root.path().toLocal8Bit());
    qputenv("TEMP", (root.path() + QStringLiteral("/c/temp")).toLocal8Bit());
    QApplication app(argc, argv);
    plat::ResetPathState();
    plat::MakeFolderChain(QStringLiteral("C:\\bench"));
    plat::MakeFolderChain(QStringLiteral("C:\\qelbrix\\deleted"));
    qb::conv::ConvertSt().DataDrive = QStringLiteral("C:");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
