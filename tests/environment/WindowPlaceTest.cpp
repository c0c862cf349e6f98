// Where side windows and the main window stand on a screen: wholly on its free area, the frame
// the window manager puts round them counted, and a panel that would run off the right edge of
// the screen beside the main window taken to the main window's left where there is room.
#include "environment/WindowFit.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <gtest/gtest.h>

namespace {

struct PlaceCase {
    const char* name;
    QPoint wanted;
    QSize frame;
    QRect owner; // the main window's frame; null for the main window itself
    QPoint placed;
};

TEST(WindowPlace, EveryWindowStandsWhollyOnTheScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    // The main window of level 3 framed by the window manager: 869 x 667 with its title bar.
    const QRect main(699, 333, 869, 667);
    const PlaceCase cases[] = {
        {"the movement panel beside a main window at the right edge goes to its left", QPoint(1569, 333), QSize(231, 414),
         main, QPoint(699 - (1569 - 1567) - 231, 333)},
        {"a panel beside a main window with room to its right stays there", QPoint(600, 40), QSize(231, 414),
         QRect(20, 40, 579, 500), QPoint(600, 40)},
        {"a panel with room on neither side is pushed onto the screen", QPoint(1501, 100), QSize(400, 300),
         QRect(100, 100, 1400, 800), QPoint(1200, 100)},
        {"a panel whose bottom runs off is lifted", QPoint(1000, 800), QSize(231, 414), QRect(), QPoint(1000, 586)},
        {"the main window 15 px below the bottom counting its title bar", QPoint(701, 348), QSize(869, 667), QRect(),
         QPoint(701, 333)},
        {"the main window below and past the right edge", QPoint(859, 440), QSize(869, 667), QRect(), QPoint(731, 333)},
        {"a window larger than the screen keeps its top left corner on it", QPoint(-50, -20), QSize(1700, 1100), QRect(),
         QPoint(0, 0)},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = qb::PlaceOnRoom(c.wanted, c.frame, screen, c.owner);
        EXPECT_EQ(at, c.placed);
        if (c.frame.width() <= screen.width() && c.frame.height() <= screen.height())
            EXPECT_TRUE(screen.contains(QRect(at, c.frame))) << at.x() << "," << at.y();
        if (!c.owner.isNull() && c.frame.width() <= screen.width() - c.owner.width())
            EXPECT_FALSE(QRect(at, c.frame).intersects(c.owner)) << "it covers the main window";
    }
}

} // namespace
