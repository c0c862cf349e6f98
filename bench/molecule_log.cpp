// The molecule log at the size of a long-kept catalogue (up to 100,000 records): the search's scan
// for a keyword and for a formula (the hit files are not copied), and the write of one record,
// which reads and rewrites the whole file under its lock.
#include "BenchMain.h"
#include "environment/MoleculeLog.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace qb::mollog;

const QString kLog = QStringLiteral("C:\\qelbrix\\molecule.log");

// A catalogue of `records` structures: every tenth a ketone, every seventh with a C6 formula.
QStringList Catalogue(int records)
{
    QStringList lines = HeaderLines(QStringLiteral("01-01-2026"));
    for (int k = 1; k <= records; ++k) {
        lines << Quoted(QStringLiteral("c:\\qelbrix\\data\\mol%1.sxs").arg(k))
              << Quoted(k % 10 == 0 ? QStringLiteral("pinacolone #; Ketone; Alkane") : QStringLiteral("Alcohol; Ether"))
              << Quoted(k % 7 == 0 ? QStringLiteral("C6 H12 O1 lp2") : QStringLiteral("C2 H6 O1 lp2"))
              << Quoted(QStringLiteral("A - %1.1234 kcal/mol").arg(k % 50))
              << Quoted(QStringLiteral("01-01-2026,  # - %1").arg(k));
    }
    return lines;
}

void BM_SearchKeyword(benchmark::State& state)
{
    const QStringList lines = Catalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SearchRecords(lines, QStringLiteral("ketone alkane")));
}
BENCHMARK(BM_SearchKeyword)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SearchFormula(benchmark::State& state)
{
    const QStringList lines = Catalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SearchRecords(lines, QStringLiteral("c6")));
}
BENCHMARK(BM_SearchFormula)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One record written into the log: read, renumber, replace, write under a temporary name, rename.
void BM_WriteRecord(benchmark::State& state)
{
    plat::WriteAllLines(kLog, Catalogue(static_cast<int>(state.range(0))));
    NewRecord record{.path = QStringLiteral("c:\\qelbrix\\data\\mol5.sxs"), .description = QStringLiteral("Alcohol"),
                     .formula = QStringLiteral("C2 H6 O1 lp2"), .energy = QStringLiteral("A - 2.5 kcal/mol"),
                     .date = QStringLiteral("01-01-2026")};
    for (auto _ : state) {
        NewRecord r = record;
        if (Rewrite(kLog, [&](const QStringList& l) { return WriteRecord(l, r); }) != RewriteResult::Written)
            state.SkipWithError("the log was not written");
    }
}
BENCHMARK(BM_WriteRecord)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qb::RunBenchmarksInTempRoot(argc, argv, [] { plat::MakeFolderChain(QStringLiteral("C:\\qelbrix")); });
}
