#include "environment/WindowFit.h"

#include "display/Layout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace qb {

namespace {

// Room the window manager's frame and the menu bar take, in pixels: the layout sizes the client
// area only.
constexpr int kFrameWidth = 12, kFrameHeight = 40, kMenuHeight = 30;

QRect Available(const QWidget* w)
{
    const QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

bool Headless()
{
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

} // namespace

int LargestFittingWinSizeLevel()
{
    const QRect room = Available(nullptr);
    if (Headless() || room.isEmpty()) return 12;
    return LargestWinSizeLevelFor(room.size());
}

int LargestWinSizeLevelFor(const QSize& room)
{
    int best = DefaultWinSizeLevel;
    for (int level = 0; level <= 12; ++level) {
        // As the layout makes it: (5 level + 50) x 200 twips wide, the picture 0.77 of that less
        // 1710 twips high, and the I/O BOX rows of 1050 twips below it.
        const double width = (level * 5.0 + 50.0) * 200.0;
        const double height = width * 0.77 - 1710.0 + 1050.0;
        const int w = static_cast<int>(width / TwipsPerPixel) + kFrameWidth;
        const int h = static_cast<int>(height / TwipsPerPixel) + kMenuHeight + kFrameHeight;
        if (w <= room.width() && h <= room.height()) best = std::max(best, level);
    }
    return best;
}

void PlaceWhollyOnScreen(QWidget* window)
{
    if (!window || Headless()) return;
    const QRect room = Available(window);
    if (room.isEmpty()) return;
    const QRect frame = window->frameGeometry();
    const int x = std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width()));
    const int y = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top()) window->move(x, y);
}

} // namespace qb
