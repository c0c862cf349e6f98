#pragma once
// The benchmark program's main: the off-screen picture platform, no pauses, and a Qt application
// and the application's hooks before the first benchmark runs.
#include "app/InstallHooks.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace qb {

inline int RunBenchmarks(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QELBRIX_WAIT_SCALE", "0", 0);
    QApplication app(argc, argv);
    InstallHooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace qb
