/*
 * Measures time and keeps the event loop served while a caller works or waits. A plain yield runs
 * what is pending and returns, a paced one does so only when its interval has passed, and a wait
 * blocks in the loop until an event or its own timer arrives. Qt events are run only on the
 * application's thread, and yields and waits add to one shared wake-up counter. The wait factor
 * and the fixed date come from environment variables that are read afresh at each call.
 */
#include "platform/Clock.h"
#include "platform/Today.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace plat {

namespace {
// Counted from the start of the process, so the 32-bit count wraps only after 49 days of running.
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();
} // namespace

std::uint32_t timeGetTime()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now() - g_start).count());
}

double SecondsSinceMidnight()
{
    const QTime t = QTime::currentTime();
    return t.msecsSinceStartOfDay() / 1000.0;
}

namespace {
// Runs events for at most `ms`, blocking (not spinning) while none arrive.
void RunEventsFor(int ms)
{
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

namespace {
long g_wakeups = 0;
} // namespace

void DoEvents()
{
    ++g_wakeups;
    RunEventsFor(0);
}

void YieldEvents() { DoEvents(); }

void PacedYield::operator()()
{
    const std::uint32_t now = timeGetTime();
    // Unsigned subtraction stays right when the clock wraps: with last_ at 4294967290 and now at
    // 4, the difference is 10 ms. A negative interval counts as 0, so the events then run on every
    // call.
    if (ran_ && now - last_ < static_cast<std::uint32_t>(std::max(0, ms_))) return;
    ran_ = true;
    // Stored before the events run, so a handler that calls this same yield measures from this run
    // and not from the one before.
    last_ = now;
    ++runs_;
    DoEvents();
}

namespace {

bool OnEventThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}
} // namespace

long EventWaitWakeups() { return g_wakeups; }

EventWait::EventWait(int ms)
{
    if (ms == 0) {
        expired_ = true;
        return;
    }
    if (ms < 0 || !OnEventThread()) return;
    timer_ = std::make_unique<QTimer>();
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    // The lambda keeps a pointer to this object, which is why the object must stay where it is
    // while the timer lives.
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { expired_ = true; });
    timer_->start(ms);
}

EventWait::~EventWait() = default;

bool EventWait::next()
{
    if (expired_) return false;
    if (!OnEventThread()) {
        // No event loop to block on: a short sleep keeps the caller from spinning.
        QThread::msleep(10);
        ++g_wakeups;
        return true;
    }
    // The timer's timeout is itself an event, so it ends the block and sets expired_ before the
    // result is read.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ++g_wakeups;
    return !expired_;
}

double WaitScale()
{
    const char* s = std::getenv("QELBRIX_WAIT_SCALE");
    if (!s || !*s) return 1.0;
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    // The whole text must be a finite number of at least 0: "0.5" halves the waits, while "2x",
    // "-1" and "inf" all give 1.
    if (!end || *end != '\0' || !std::isfinite(v) || v < 0) return 1.0;
    return v;
}

int ScaledMs(int ms)
{
    if (ms <= 0) return 0;
    // Rounds to the nearest millisecond, so 15 ms at 0.5 becomes 8, and 40 ms at 0.01 becomes 0,
    // which PauseMs treats as no wait.
    return static_cast<int>(std::lround(ms * WaitScale()));
}

void PauseMs(int ms)
{
    const int scaled = ScaledMs(ms);
    RunEventsFor(0);
    if (scaled <= 0) return;
    EventWait wait(scaled);
    while (wait.next()) {
    }
}

QDate Today()
{
    const char* s = std::getenv("QELBRIX_TODAY");
    if (s && *s) {
        const QDate fixed = QDate::fromString(QString::fromLatin1(s), Qt::ISODate);
        if (fixed.isValid()) return fixed;
    }
    return QDate::currentDate();
}

QString DateText() { return Today().toString(QStringLiteral("MM-dd-yyyy")); }
QString TimeText() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }

} // namespace plat
