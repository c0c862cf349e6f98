#pragma once
// Tests that start the built programs wait for the event they need (the program's end, a file it
// has written), never for a span picked on a quiet machine: the sanitizer build on two loaded
// cores runs a program many times slower, and a fixed limit there failed a test that was right.
// The one bound left is for a program that hangs, and it is far beyond any run's length.
#include <QProcess>

namespace harness {

constexpr int kHangMs = 10 * 60 * 1000;

// The environment of the built modeller run on a temporary root: no display, no waits, a fixed
// seed, TEMP inside the root.
inline QProcessEnvironment RunEnvironment(const QString& root, const QString& seed)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QELBRIX_ROOT", root);
    env.insert("TEMP", root + "/c/temp");
    env.insert("QELBRIX_WAIT_SCALE", "0");
    env.insert("QELBRIX_SEED", seed);
    return env;
}

// True once the program has ended; false only when it hung (it is then killed).
inline bool WaitForEnd(QProcess& p)
{
    if (p.waitForFinished(kHangMs) || p.state() == QProcess::NotRunning) return true;
    p.kill();
    p.waitForFinished();
    return false;
}

// Waits, with this process's events running, until `done` holds or the program has ended; the
// result is `done` then. The condition is looked at every 50 ms and at the program's end.
template <typename F>
bool WaitWhileRunning(QProcess& p, F&& done)
{
    for (int waited = 0; waited < kHangMs; waited += 50) {
        if (done()) return true;
        if (p.state() == QProcess::NotRunning) return done();
        p.waitForFinished(50);
    }
    return done();
}

} // namespace harness
