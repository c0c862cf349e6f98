#pragma once
// The benchmark program's main: the off-screen picture platform, no pauses, a Qt application and
// the application's hooks, and a fresh program state for every benchmark.
#include "app/InstallHooks.h"
#include "model/ProgramState.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace qb {

namespace benchdetail {

// Every benchmark starts from the program's start values, as a test does: before, a benchmark ran
// on the tables the one before it had left, and the protein analysis stopped with a subscript out
// of range after the 10,000-atom block had resized them. The display reporter is told of each
// benchmark's runs once they are over, which is where the next one's fresh start is made.
class FreshStateReporter : public benchmark::BenchmarkReporter {
public:
    FreshStateReporter(benchmark::BenchmarkReporter* shown, std::function<void()> fresh)
        : shown_(shown), fresh_(std::move(fresh))
    {
    }
    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& report) override
    {
        shown_->ReportRuns(report);
        fresh_();
    }
    void Finalize() override { shown_->Finalize(); }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown_;
    std::function<void()> fresh_;
};

} // namespace benchdetail

// prepare: what a benchmark needs beyond the start values (folders it writes to, a data drive);
// it runs again after every reset.
inline int RunBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {})
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QELBRIX_WAIT_SCALE", "0", 0);
    QApplication app(argc, argv);
    const auto fresh = [&] {
        ProgramState::Instance().Reset();
        // The reset keeps the hooks table; filling it again puts back any entry a benchmark replaced.
        InstallHooks();
        plat::ResetPathState();
        if (prepare) prepare();
    };
    fresh();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchdetail::FreshStateReporter reporter(benchmark::CreateDefaultDisplayReporter(), fresh);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The same, with the program's drives in a temporary folder (removed at the end) and its temporary
// files below drive C, for benchmarks that read and write files as a user's run does.
inline int RunBenchmarksInTempRoot(int argc, char** argv, const std::function<void()>& prepare = {})
{
    QTemporaryDir root;
    qputenv("QELBRIX_ROOT", root.path().toLocal8Bit());
    qputenv("TEMP", (root.path() + QStringLiteral("/c/temp")).toLocal8Bit());
    return RunBenchmarks(argc, argv, prepare);
}

} // namespace qb
