// The parts of a load and of the molecule-log record that grow with the structure, for 50, 500,
// 2,000 and 20,000 atoms of a protein in file order: the cleaning pass over the file's text, the
// atom tables sized as a load sizes them (for the structure in memory, then for the largest
// structure the file's heavy atoms allow, then trimmed to the atoms read), and the functional-group
// pass of the record over the analysed protein. `corvane FILE invnt` of a 20,000-atom file should cost at most a quarter of a second
// more than that of a 20-atom one.
#include "BenchMain.h"
#include "ModelTables.h"
#include "Protein.h"
#include "analysis/Analyse.h"
#include "analysis/AnalysisState.h"
#include "analysis/FuncGroups.h"
#include "app/StructureFile.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void BM_LoadTableSizing(benchmark::State& state)
{
    const std::vector<benchprot::Atom> protein = benchprot::Protein(static_cast<int>(state.range(0)));
    const int n = static_cast<int>(protein.size());
    int heavy = 0;
    for (const benchprot::Atom& a : protein)
        if (std::strcmp(a.sym, "H") != 0) ++heavy;
    for (auto _ : state) {
        state.PauseTiming();
        // As the program stands after its start, before the first load.
        qb::InitGlobals();
        qb::AtomCapacity = qb::StartAtomCapacity;
        qb::DimAtomArrays(qb::AtomCapacity);
        qb::DimAtomArrays(11);
        state.ResumeTiming();
        qb::DimAtomArrays(qb::AtomCapacity);
        if (!qb::EnsureAtomRoom(std::max(std::min(3 * heavy + 10, qb::MaxAtomCap), n + 1)))
            state.SkipWithError("the structure does not fit");
        for (int i = 1; i <= n; ++i) {
            const benchprot::Atom& a = protein[static_cast<size_t>(i - 1)];
            qb::AtomX(i) = a.p[0];
            qb::AtomY(i) = a.p[1];
            qb::AtomZ(i) = a.p[2];
            qb::AtomSym(i) = QString::fromLatin1(a.sym);
        }
        qb::DimAtomArrays(n + 1);
        benchmark::DoNotOptimize(qb::AtomX(n));
    }
    state.counters["atoms"] = n;
}
BENCHMARK(BM_LoadTableSizing)->Arg(50)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_FuncGroups(benchmark::State& state)
{
    benchtables::FreshQuietTables(benchprot::Rows());
    const std::vector<benchprot::Atom> protein = benchprot::Protein(static_cast<int>(state.range(0)));
    benchtables::PlaceAtomList(protein);
    qb::AnalysisSt().LastScan = qb::ScanRecord{};
    qb::AnalyseStr(qb::NumAtoms);
    qb::MolFile(1) = QStringLiteral("C:\\qelbrix\\data\\protein.sxs");
    qb::CurMol = 1;
    QString groups;
    for (auto _ : state) {
        groups.clear();
        qb::FindFuncGroups(groups);
        benchmark::DoNotOptimize(groups);
    }
    state.counters["atoms"] = qb::NumAtoms;
    if (groups.isEmpty()) state.SkipWithError("no functional group found");
}
BENCHMARK(BM_FuncGroups)->Arg(50)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The cleaning pass over a protein's file text as a user's file holds it (CR LF lines, one atom a
// line, the trailer last).
void BM_CleanStructureText(benchmark::State& state)
{
    QByteArray text;
    for (const benchprot::Atom& a : benchprot::Protein(static_cast<int>(state.range(0))))
        text += QByteArray::number(a.p[0], 'f', 4) + ',' + QByteArray::number(a.p[1], 'f', 4) + ',' +
                QByteArray::number(a.p[2], 'f', 4) + ",\"" + a.sym + "\",1\r\n";
    text += "1,0,0,\"#protein\",0\r\n";
    bool changed = false;
    for (auto _ : state) benchmark::DoNotOptimize(qb::CleanStructureText(text, changed));
    if (changed) state.SkipWithError("a clean file was found in need of cleaning");
}
BENCHMARK(BM_CleanStructureText)->Arg(50)->Arg(500)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return qb::RunBenchmarksInTempRoot(argc, argv); }
