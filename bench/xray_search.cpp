// The search over the xray folder's source files: 1,000 CIF files whose long atom tables follow
// "_atom_site_aniso". The search reads each file's head only, so it should run far faster than a
// full read of the same files (the second benchmark, the plain read it is measured against).
#include "BenchMain.h"
#include "environment/XraySearch.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const QString kFolder = QStringLiteral("C:\\qelbrix\\xray\\cif\\");

// A head of about 40 lines, then an anisotropic table of `rows` lines.
void MakeFiles(int files, int rows)
{
    QDir(plat::HostPath(kFolder)).removeRecursively();
    plat::MakeFolderChain(kFolder);
    for (int f = 0; f < files; ++f) {
        QStringList lines;
        lines << QStringLiteral("data_c%1").arg(f);
        lines << QStringLiteral("_chemical_name_systematic 'compound %1 %2'").arg(f).arg(f % 7 == 0 ? "benzene" : "hexane");
        for (int i = 0; i < 38; ++i) lines << QStringLiteral("_cell_item_%1 %2").arg(i).arg(i * 1.5);
        lines << QStringLiteral("loop_") << QStringLiteral("_atom_site_aniso_label");
        for (int r = 0; r < rows; ++r) lines << QStringLiteral("C%1 0.0123 0.0234 0.0345 0.0011 0.0022 0.0033 chloro").arg(r);
        plat::WriteAllLines(kFolder + QStringLiteral("c%1.cif").arg(f, 4, 10, QLatin1Char('0')), lines);
    }
}

void BM_XraySearchHeads(benchmark::State& state)
{
    const int files = static_cast<int>(state.range(0));
    MakeFiles(files, 300);
    const std::vector<qb::XrayTerm> terms = qb::ParseXrayTerms(QStringLiteral("benzene -chloro"));
    const QStringList markers = qb::XrayStopMarkers(QStringLiteral("CIF"));
    const QStringList names = plat::DirList(kFolder + QStringLiteral("*.cif"));
    const QString host = plat::HostPath(kFolder);
    for (auto _ : state) {
        int hits = 0;
        for (const QString& n : names) hits += qb::XrayFolderFileMatches(host, n, terms, markers) ? 1 : 0;
        if (hits != (files + 6) / 7) state.SkipWithError("wrong number of hits");
        benchmark::DoNotOptimize(hits);
    }
    state.SetComplexityN(files);
}

void BM_XrayFullRead(benchmark::State& state)
{
    const int files = static_cast<int>(state.range(0));
    MakeFiles(files, 300);
    const QStringList names = plat::DirList(kFolder + QStringLiteral("*.cif"));
    for (auto _ : state) {
        qsizetype lines = 0;
        for (const QString& n : names) lines += plat::ReadAllLines(kFolder + n).size();
        benchmark::DoNotOptimize(lines);
    }
    state.SetComplexityN(files);
}

BENCHMARK(BM_XraySearchHeads)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XrayFullRead)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QELBRIX_SEED", "12345", 0);
    return qb::RunBenchmarksInTempRoot(argc, argv, [] { plat::MakeFolderChain(QStringLiteral("C:\\temp")); });
}
