// Every test program runs the real forms without a display, with no pauses, a fixed seed and a
// fixed date (a run that crosses midnight names its dated logs as its checks do).
#include "app/InstallHooks.h"
#include "model/Workers.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The leak check passes over one block that belongs to Qt itself: the 16-byte weak-reference count
// Qt allocates the first time a QPointer or an event filter refers to a top-level tool window.
// Under the offscreen platform a tool window that is shown and later deleted leaves Qt's own
// bookkeeping holding that block until the process ends; the window itself is freed.
extern "C" const char* __lsan_default_suppressions() { return "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"; }
#endif
#endif

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QELBRIX_WAIT_SCALE", "0", 0);
    setenv("QELBRIX_SEED", "12345", 0);
    setenv("QELBRIX_TODAY", "2026-03-14", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    qb::InstallHooks();
    const int status = RUN_ALL_TESTS();
    qb::StopWorkers();
    return status;
}
