#pragma once
// The companion's tool windows driven in this process as a user drives them, with the modeller a
// fake that records its arguments and does what the test's script says (see fakecompanion), or the
// real one where a test says so.
#include "companion/convert/ConvertState.h"
#include "companion/tools/ToolsState.h"
#include "harness/QelbrixFixture.h"
#include "model/ProgramState.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

class ToolsFixture : public QelbrixFixture {
protected:
    void SetUp() override
    {
        QelbrixFixture::SetUp();
        qb::conv::ConvertSt() = {};
        qb::tools::ToolsSt() = {};
        qb::conv::ConvertSt().DataDrive = QStringLiteral("C:");
        qb::conv::ConvertSt().MainExe = QStringLiteral("Corvane.Exe");
        qb::conv::ConvertSt().WinStyle = 0;
        MakeFolder("C:\\qelbrix");
        qputenv("QELBRIX_FAKE_COMPANION_SCRIPT", Script().toLocal8Bit());
    }
    void TearDown() override
    {
        checks_.clear();
        if (user_) user_->stop();
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
        qunsetenv("QELBRIX_FAKE_COMPANION_SCRIPT");
        QelbrixFixture::TearDown();
    }
    // The fake takes the modeller's place in the program folder, with its script's lines.
    void FakeModeller(const QStringList& script = {})
    {
        const QString exe = Host("C:\\qelbrix\\corvane");
        QFile::remove(exe);
        ASSERT_TRUE(QFile::copy(QStringLiteral(QELBRIX_FAKE_COMPANION_BIN), exe));
        QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);
        QFile f(Script());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& l : script) f.write(l.toLocal8Bit() + "\n");
    }
    QString Script() const { return Root() + QStringLiteral("/fake.script"); }
    // The fake's runs: one argument list each.
    QList<QStringList> Runs() const
    {
        QList<QStringList> runs;
        QFile f(Script() + QStringLiteral(".argv"));
        if (!f.open(QIODevice::ReadOnly)) return runs;
        QStringList cur;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            if (raw == "--") {
                runs << cur;
                cur.clear();
            } else if (!raw.isEmpty()) {
                cur << QString::fromLocal8Bit(raw);
            }
        }
        return runs;
    }
    // Runs `check` at the first moment the window's work yields to events. The check belongs to
    // this test: one that never ran is dropped with it, so it cannot touch a later test's windows.
    void WhileRunning(std::function<void()> check)
    {
        auto timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &QTimer::timeout, std::move(check));
        timer->start(0);
        checks_.push_back(std::move(timer));
    }
    // A user who acts when the window asks: each step's action runs once its condition holds (the
    // steps in order) while the window's work yields to events.
    void WhenAsked(std::function<bool()> ready, std::function<void()> act)
    {
        steps_.push_back({std::move(ready), std::move(act)});
        if (!user_) {
            user_ = std::make_unique<QTimer>();
            user_->setInterval(1);
            QObject::connect(user_.get(), &QTimer::timeout, [this] {
                if (!steps_.empty() && steps_.front().first()) {
                    auto act = std::move(steps_.front().second);
                    steps_.erase(steps_.begin());
                    act();
                }
            });
        }
        user_->start();
    }
    bool AllAsked() const { return steps_.empty(); }

private:
    std::vector<std::pair<std::function<bool()>, std::function<void()>>> steps_;
    std::unique_ptr<QTimer> user_;
    std::vector<std::unique_ptr<QTimer>> checks_;
};
