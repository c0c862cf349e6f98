/*
 * Gives each test a program in its start state, with a temporary folder as the root its files live
 * under, and drives widgets with made-up mouse and key events. SetUp stores the environment
 * variables it replaces, points them into the new root and then resets the path state; TearDown
 * undoes this and deletes the root. In between, the file helpers take virtual paths and turn them
 * into host paths, so they need the root that SetUp made. The input helpers send their events
 * straight to the widget, which has handled them by the time the call returns.
 */
#include "harness/QelbrixFixture.h"

#include "app/InstallHooks.h"
#include "model/ProgramState.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Random.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace qtest {

namespace {
void SetEnv(const char* name, const QString& value) { qputenv(name, value.toLocal8Bit()); }

// An unset variable and an empty one both read back as an empty value, so the flag decides whether
// the variable is set again or removed.
void Restore(const char* name, bool had, const QByteArray& value)
{
    if (had) qputenv(name, value);
    else qunsetenv(name);
}
} // namespace

void QelbrixFixture::SetUp()
{
    // Every test starts from the program's start values, whatever the one before it left.
    qb::ProgramState::Instance().Reset();
    // The reset keeps the hooks table; filling it again puts back any entry a test replaced.
    qb::InstallHooks();
    // Saved ahead of the assertion below: TearDown runs even when SetUp stops there, and it
    // restores from these fields.
    hadRoot_ = qEnvironmentVariableIsSet("QELBRIX_ROOT");
    savedRoot_ = qgetenv("QELBRIX_ROOT");
    hadTemp_ = qEnvironmentVariableIsSet("TEMP");
    savedTemp_ = qgetenv("TEMP");

    root_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(root_->isValid());
    // One call makes both the folder DriveC() names and the temp folder inside it.
    QDir().mkpath(root_->path() + QStringLiteral("/c/temp"));
    SetEnv("QELBRIX_ROOT", root_->path());
    SetEnv("TEMP", root_->path() + QStringLiteral("/c/temp"));
    plat::ResetPathState();
    plat::ChDrive(QStringLiteral("C"));
    plat::ChDir(QStringLiteral("C:\\"));

    // Without a seed in the environment every test starts from 12345, so its random numbers
    // repeat; text that is not a number gives seed 0.
    const QByteArray seed = qgetenv("QELBRIX_SEED");
    plat::SeedRandom(seed.isEmpty() ? 12345u : static_cast<std::uint32_t>(seed.toULong()));

    plat::CloseAll();
    plat::ClearScriptedActions();
    plat::SetScriptActive(true);
    plat::ClearShownMessages();
    plat::ClearStartedCommands();
}

void QelbrixFixture::TearDown()
{
    // Files are closed before the root that holds them is deleted.
    plat::CloseAll();
    plat::ClearScriptedActions();
    plat::SetActionPerformer(nullptr);
    plat::SetScriptActive(false);
    Restore("QELBRIX_ROOT", hadRoot_, savedRoot_);
    Restore("TEMP", hadTemp_, savedTemp_);
    plat::ResetPathState();
    // Read-only files would keep the temporary root from being removed.
    if (root_) {
        const QString path = root_->path();
        QDir(path).removeRecursively();
        if (QDir(path).exists()) {
            // Give the owner write permission back everywhere, then try again.
            std::function<void(const QString&)> unlock = [&](const QString& dir) {
                // The folder's own rights come before its listing: it must be readable to be
                // listed, and writable and searchable for its entries to be removed.
                QFile::setPermissions(dir, QFile::permissions(dir) | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadOwner);
                for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                    // Links to folders are not descended into, as they could lead out of the root
                    // or round in a circle.
                    if (fi.isDir() && !fi.isSymLink()) unlock(fi.filePath());
                    else QFile::setPermissions(fi.filePath(), fi.permissions() | QFileDevice::WriteOwner);
                }
            };
            unlock(path);
            QDir(path).removeRecursively();
        }
    }
    root_.reset();
}

QString QelbrixFixture::Root() const { return root_ ? root_->path() : QString(); }
QString QelbrixFixture::DriveC() const { return Root() + QStringLiteral("/c"); }
QString QelbrixFixture::Host(const QString& virtualPath) { return plat::HostPath(virtualPath); }

bool QelbrixFixture::Exists(const QString& virtualPath) { return plat::FileExists(virtualPath); }

// Failure is recorded without ending the test, and the caller gets an empty array, the same as for
// an empty file.
QByteArray QelbrixFixture::ReadBytes(const QString& virtualPath)
{
    QFile f(Host(virtualPath));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << virtualPath.toStdString();
        return {};
    }
    return f.readAll();
}

// Latin-1 maps each byte to one character, so line ends and bytes above 127 come through
// unchanged.
QString QelbrixFixture::ReadText(const QString& virtualPath) { return QString::fromLatin1(ReadBytes(virtualPath)); }

QStringList QelbrixFixture::ReadLines(const QString& virtualPath)
{
    if (!Exists(virtualPath)) {
        ADD_FAILURE() << "missing " << virtualPath.toStdString();
        return {};
    }
    return plat::ReadAllLines(virtualPath);
}

void QelbrixFixture::WriteBytes(const QString& virtualPath, const QByteArray& bytes)
{
    const QString host = Host(virtualPath);
    QDir().mkpath(QFileInfo(host).path());
    QFile f(host);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << host.toStdString();
    f.write(bytes);
}

// Every line gets its ending, the last one too: "a", "b" becomes the six bytes a, CR, LF, b, CR,
// LF. An empty list writes an empty file.
void QelbrixFixture::WriteLines(const QString& virtualPath, const QStringList& lines)
{
    QByteArray b;
    for (const QString& l : lines) b += l.toLatin1() + "\r\n";
    WriteBytes(virtualPath, b);
}

void QelbrixFixture::MakeFolder(const QString& virtualPath) { plat::MakeFolderChain(virtualPath); }

} // namespace qtest

namespace qtest {

void QelbrixFixture::ClickWidget(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    // The buttons argument is the state after the event, hence the left button on the press and
    // none on the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

namespace {
void SendKey(QWidget* w, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
}
} // namespace

namespace {
// The keyboard speaks to the active window only: on a real screen a window the program showed is
// not active until the window system says so, and till then no widget of it holds the keyboard,
// whatever asked for it. The offscreen platform activates a shown window at once.
void KeyboardTo(QWidget* w)
{
    QWidget* window = w->window();
    // A hidden window cannot become active, so waiting for it would only use up the time limit.
    if (window->isActiveWindow() || !window->isVisible()) return;
    window->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!window->isActiveWindow() && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
} // namespace

void QelbrixFixture::TypeKeys(QWidget* w, const QString& text)
{
    ASSERT_NE(w, nullptr);
    KeyboardTo(w);
    // Qt's codes for letter keys are the capitals' codes: "a" is sent as key 65 (Key_A) with the
    // text "a", so the case typed survives in the text.
    for (const QChar ch : text) SendKey(w, ch.toUpper().unicode(), QString(ch));
}

void QelbrixFixture::PressEnter(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    KeyboardTo(w);
    SendKey(w, Qt::Key_Return, QStringLiteral("\r"));
}

} // namespace qtest
