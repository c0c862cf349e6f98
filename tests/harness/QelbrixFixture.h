#pragma once
// Test fixture for everything that touches files, prompts or message boxes: each test gets its own
// temporary root for the virtual drives (drive C: is `<root>/c`), TEMP inside it (C:\temp), the
// fixed random seed, an empty scripted answer queue, and no recorded commands or messages.
#include "harness/QtPrinters.h"
#include "platform/ScriptedAnswers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

class QWidget;
#include <memory>

namespace qtest {

class QelbrixFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Host folder of the virtual drives, and of drive C:.
    QString Root() const;
    QString DriveC() const;
    // Host path of a virtual path ("C:\qelbrix\data\x.sxs").
    static QString Host(const QString& virtualPath);

    // Files under the virtual drives, Latin-1, as the programs write them.
    static bool Exists(const QString& virtualPath);
    static QByteArray ReadBytes(const QString& virtualPath);
    static QString ReadText(const QString& virtualPath);
    // Lines split at CR LF, LF or CR.
    static QStringList ReadLines(const QString& virtualPath);
    // Writes the bytes as they are (folders created); for fixtures with odd line ends.
    static void WriteBytes(const QString& virtualPath, const QByteArray& bytes);
    // Each line ended by CR LF.
    static void WriteLines(const QString& virtualPath, const QStringList& lines);
    static void MakeFolder(const QString& virtualPath);

    // Scripted answers, performed by the program's wait routine in order.
    static void Type(const QString& text) { plat::QueueTypedLine(text); }
    static void Answer(const QString& text) { plat::QueueAnswer(text); }
    static void ClickLabel(int index) { plat::QueueLabelClick(index); }
    static void Enter() { plat::QueueEnter(); }
    static void OK() { plat::QueueOK(); }
    static void Continue() { plat::QueueContinue(); }
    static void ClickAtom(double x, double y, int button = 1) { plat::QueueAtomClick(x, y, button); }
    static void Key(int keyCode) { plat::QueueKey(keyCode); }
    static void MsgBoxAnswer(int answer) { plat::QueueMsgBoxAnswer(answer); }
    static void Do(std::function<void()> action) { plat::QueueCall(std::move(action)); }
    // A left click (press and release at its centre) delivered to a widget of a window, as the
    // user's mouse would deliver it.
    static void ClickWidget(QWidget* w);
    // Keys typed into a widget that has the keyboard (no click first), one press and release per
    // character, as the user's keyboard delivers them; and the Enter key.
    static void TypeKeys(QWidget* w, const QString& text);
    static void PressEnter(QWidget* w);

private:
    std::unique_ptr<QTemporaryDir> root_;
    QByteArray savedRoot_, savedTemp_;
    bool hadRoot_ = false, hadTemp_ = false;
};

} // namespace qtest

using qtest::QelbrixFixture;
