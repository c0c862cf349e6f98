#include "environment/WindowFit.h"

#include "display/Layout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QEvent>
#include <QMargins>
#include <QPointer>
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

namespace {

// The frame round a window that is not framed yet: the one round its owner (the same manager
// frames both), else one as wide as the usual title bar and border.
QMargins FrameOf(const QWidget* window, const QWidget* owner)
{
    const auto margins = [](const QWidget* w) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    const QMargins own = margins(window);
    if (!own.isNull()) return own;
    if (owner && owner->isVisible() && !margins(owner).isNull()) return margins(owner);
    if (Headless()) return QMargins();
    return QMargins(kFrameWidth / 2, kFrameHeight - kFrameWidth / 2, kFrameWidth / 2, kFrameWidth / 2);
}

// The window a side window belongs to: the one named, else its parent's.
const QWidget* OwnerOf(const QWidget* window, const QWidget* owner)
{
    if (owner) return owner->window();
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

void MoveOnRoom(QWidget* window, QPoint at, const QWidget* owner)
{
    const QRect room = Available(owner ? owner : window);
    // Headless there is no screen a window could run off, and no frame.
    if (room.isEmpty() || Headless()) {
        window->move(at);
        return;
    }
    const QSize frame = window->size().grownBy(FrameOf(window, owner));
    window->move(PlaceOnRoom(at, frame, room, owner ? owner->frameGeometry() : QRect()));
}

// Checks the place once more when the window manager has put its frame round the window: the
// frame's title bar and border were only guessed before.
class FramedCheck : public QObject {
public:
    FramedCheck(QWidget* window, const QWidget* owner)
        : QObject(window), owner_(owner), guessed_(FrameOf(window, owner))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* w = static_cast<QWidget*>(watched);
        if ((e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show) && w->isVisible()) {
            const QRect f = w->frameGeometry(), g = w->geometry();
            if (f != g && f.size() != g.size().grownBy(guessed_)) {
                w->removeEventFilter(this);
                MoveOnRoom(w, f.topLeft(), owner_.data());
                deleteLater();
            } else if (f != g) {
                w->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }

private:
    QPointer<const QWidget> owner_;
    QMargins guessed_;
};

} // namespace

QPoint PlaceOnRoom(QPoint at, QSize frame, const QRect& room, const QRect& owner)
{
    QPoint p = at;
    if (p.x() + frame.width() > room.right() + 1 && !owner.isNull() && p.x() >= owner.right()) {
        const int left = owner.left() - (p.x() - owner.right()) - frame.width();
        if (left >= room.left()) p.setX(left);
    }
    p.setX(std::max(room.left(), std::min(p.x(), room.right() + 1 - frame.width())));
    p.setY(std::max(room.top(), std::min(p.y(), room.bottom() + 1 - frame.height())));
    return p;
}

void PlaceOnScreen(QWidget* window, QPoint at, const QWidget* owner)
{
    if (!window) return;
    owner = OwnerOf(window, owner);
    MoveOnRoom(window, at, owner);
    // Headless no window manager frames the window, and a second move would only shift it.
    if (!Headless() && window->frameGeometry() == window->geometry()) new FramedCheck(window, owner);
}

void PlaceWhollyOnScreen(QWidget* window)
{
    if (!window) return;
    PlaceOnScreen(window, window->frameGeometry().topLeft());
}

} // namespace qb
