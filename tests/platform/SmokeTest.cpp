#include <gtest/gtest.h>
#include <QApplication>

// The harness runs offscreen unless the caller chose a platform (a display server's, to watch the
// forms); either way the application runs on the platform the environment names.
TEST(Smoke, ApplicationRunsOnThePlatformTheHarnessSetUp)
{
    ASSERT_NE(qApp, nullptr);
    const QString chosen = QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM"));
    ASSERT_FALSE(chosen.isEmpty()) << "the harness names offscreen when the caller named nothing";
    EXPECT_EQ(QGuiApplication::platformName(), chosen.section(QLatin1Char(':'), 0, 0));
}
