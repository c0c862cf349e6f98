// Every test program runs the real forms without a display, with no pauses and a fixed seed.
#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QELBRIX_WAIT_SCALE", "0", 0);
    setenv("QELBRIX_SEED", "12345", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
