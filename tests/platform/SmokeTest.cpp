#include <gtest/gtest.h>
#include <QApplication>

TEST(Smoke, OffscreenApplicationRuns)
{
    ASSERT_NE(qApp, nullptr);
    EXPECT_EQ(QGuiApplication::platformName(), QString("offscreen"));
}
