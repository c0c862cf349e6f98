#pragma once
// The main window and the screen: the largest window-size level whose window the screen's free
// area holds, and placing a window wholly on that area.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace qb {

// The level the settings window's defaults come back to, and the one every screen keeps even
// when it is too small for it.
inline constexpr int DefaultWinSizeLevel = 3;

// The largest level (at most 12, never below the default) whose main window, with its frame and
// menu bar, fits an area of that many pixels.
int LargestWinSizeLevelFor(const QSize& room);
// The same for the available area of the screen; every level on a headless platform, which has
// no screen that a window could run off.
int LargestFittingWinSizeLevel();

// Moves the window so that its frame lies on the available area of its screen (its top left
// corner first, when it is larger than that area).
void PlaceWhollyOnScreen(QWidget* window);

// Where a frame of that size, wanted with its top left at `at`, stands wholly on `room`: a place
// right of `owner` (the owner's frame) that runs off goes to the owner's left when there is room
// there; otherwise it is pushed onto the area, its top left corner first.
QPoint PlaceOnRoom(QPoint at, QSize frame, const QRect& room, const QRect& owner);
// Moves a side window's frame to `at`, wholly on the available area of the screen its owner (the
// window it belongs to: `owner`, else its parent's window) stands on, counting the frame the window manager puts round it; the place
// is checked again once the manager has framed the window.
void PlaceOnScreen(QWidget* window, QPoint at, const QWidget* owner = nullptr);

} // namespace qb
