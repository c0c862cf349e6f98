#include "harness/QelbrixFixture.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Today.h"

#include <QDate>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <random>
#include <set>

using namespace plat;

namespace {
// Sets an environment variable for the life of the object.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        if (value) qputenv(name, value);
        else qunsetenv(name);
    }
    ~EnvOverride()
    {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

class ClockRandom : public QelbrixFixture {};
} // namespace

TEST_F(ClockRandom, WaitScaleComesFromTheEnvironment)
{
    const struct { const char* value; double scale; int scaled1000; } cases[] = {
        {"0", 0.0, 0}, {"0.5", 0.5, 500}, {"2", 2.0, 2000}, {nullptr, 1.0, 1000}, {"fast", 1.0, 1000}, {"-1", 1.0, 1000},
    };
    for (const auto& c : cases) {
        EnvOverride e("QELBRIX_WAIT_SCALE", c.value);
        EXPECT_EQ(WaitScale(), c.scale) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(ScaledMs(1000), c.scaled1000);
    }
}

TEST_F(ClockRandom, PausesAndYieldsStillRunPendingEvents)
{
    EnvOverride e("QELBRIX_WAIT_SCALE", "0");
    int ran = 0;
    QTimer::singleShot(0, [&] { ++ran; });
    PauseMs(5000);  // scaled to nothing, yet the pending event runs
    EXPECT_EQ(ran, 1);
    QTimer::singleShot(0, [&] { ++ran; });
    const std::uint32_t t0 = timeGetTime();
    DoEvents();
    EXPECT_EQ(ran, 2);
    EXPECT_LE(t0, timeGetTime());  // monotonic
    EXPECT_TRUE(QRegularExpression("^\\d\\d-\\d\\d-\\d{4}$").match(DateText()).hasMatch()) << DateText().toStdString();
    EXPECT_TRUE(QRegularExpression("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$").match(TimeText()).hasMatch());
}

// QELBRIX_TODAY fixes the day the program sees; unset or unreadable, the calendar's today holds.
TEST_F(ClockRandom, TheDateCanBeFixed)
{
    {
        EnvOverride e("QELBRIX_TODAY", "2031-12-31");
        EXPECT_EQ(Today(), QDate(2031, 12, 31));
        EXPECT_EQ(DateText(), QStringLiteral("12-31-2031"));
    }
    for (const char* value : {static_cast<const char*>(nullptr), "", "31.12.2031", "2031-02-30"}) {
        EnvOverride e("QELBRIX_TODAY", value);
        const QDate before = QDate::currentDate();
        const QDate seen = Today();
        EXPECT_TRUE(seen == before || seen == QDate::currentDate()) << (value ? value : "unset");
    }
}

TEST_F(ClockRandom, TheFixedSeedRepeatsAndRandomizeDoesNotReseed)
{
    EXPECT_EQ(CurrentSeed(), 12345u);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Rnd());
    Randomize();  // once seeded, never again
    const float sixth = Rnd();
    SeedRandom(12345);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Rnd(), first[i]);
    EXPECT_EQ(Rnd(), sixth);
    // Draws are the engine's top 24 bits, the same numbers on every standard library.
    std::mt19937 reference(12345);
    SeedRandom(12345);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Rnd(), float(reference() >> 8) / 16777216.0f);
}

TEST_F(ClockRandom, DrawsStayInsideTheUnitInterval)
{
    std::set<float> seen;
    for (int i = 0; i < 10000; ++i) {
        const float r = Rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        seen.insert(r);
    }
    EXPECT_GT(seen.size(), 9900u);
}

TEST_F(ClockRandom, TheSeedComesFromQelbrixSeedElseFromTheClock)
{
    {
        EnvOverride e("QELBRIX_SEED", "777");
        ReseedFromEnvironment();
        EXPECT_EQ(CurrentSeed(), 777u);
        const float first = Rnd();
        ReseedFromEnvironment();
        EXPECT_EQ(Rnd(), first);
    }
    // Not a number, or unset: a clock seed; two runs a moment apart do not share it.
    for (const char* value : {"seven", static_cast<const char*>(nullptr)}) {
        EnvOverride e("QELBRIX_SEED", value);
        ReseedFromEnvironment();
        const std::uint32_t one = CurrentSeed();
        const std::uint32_t t0 = timeGetTime();
        while (timeGetTime() == t0) DoEvents();
        ReseedFromEnvironment();
        EXPECT_NE(CurrentSeed(), one) << (value ? value : "(unset)");
    }
}

// Long work yields between atoms; with nothing pending a yield must cost next to nothing, or a
// pass over a large structure waits a millisecond per atom.
TEST_F(ClockRandom, AYieldWithNothingPendingReturnsAtOnce)
{
    QTimer::singleShot(0, [] {});
    DoEvents();
    const std::uint32_t t0 = timeGetTime();
    for (int i = 0; i < 500; ++i) DoEvents();
    EXPECT_LT(timeGetTime() - t0, 100u);
    int ran = 0;
    QTimer::singleShot(0, [&] { ++ran; });
    DoEvents();
    EXPECT_EQ(ran, 1);
}

// A loop over every atom yields through a paced yield: the first yield runs what is pending, the
// next ones within the interval do not poll the window system again, and once the interval has
// passed the events run again, so the window still answers within milliseconds.
TEST_F(ClockRandom, APacedYieldRunsTheEventsOncePerInterval)
{
    // Long enough that a loaded machine still makes many calls inside it; each call is judged by
    // the clock read after it returns, so no check depends on how fast the machine is.
    const std::uint32_t interval = 200;
    PacedYield yield(static_cast<int>(interval));
    int ran = 0;
    QTimer::singleShot(0, [&] { ++ran; });
    const std::uint32_t t0 = timeGetTime();
    yield();
    EXPECT_EQ(ran, 1) << "the first yield runs what is pending";
    QTimer::singleShot(0, [&] { ++ran; });
    // As a pass over 20,000 atoms would call it. A call that returned before the interval was
    // over began inside it: it must not have run the events.
    int inside = 0;
    for (int call = 0; call < 20000; ++call) {
        yield();
        if (timeGetTime() - t0 >= interval)
            break;
        ++inside;
        ASSERT_EQ(ran, 1) << "no event pass inside the interval, call " << call;
        ASSERT_EQ(yield.Runs(), 1) << call;
    }
    ASSERT_GT(inside, 0) << "no call was made inside the interval";
    // The clock is what the pace follows: once it has passed the interval, the next yield runs.
    while (timeGetTime() - t0 <= interval) QThread::msleep(1);
    yield();
    EXPECT_EQ(ran, 2) << "the event waiting through the interval runs at the next yield after it";
    EXPECT_EQ(yield.Runs(), 2);
}
