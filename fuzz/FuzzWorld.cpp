#include "fuzz/FuzzWorld.h"

#include "app/InstallHooks.h"
#include "app/Installation.h"
#include "app/ShutDown.h"
#include "companion/convert/ConvertState.h"
#include "companion/convert/Reader.h"
#include "model/AtomData.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "model/ProgramState.h"
#include "platform/Environ.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/Paths.h"
#include "platform/RtError.h"
#include "platform/ScriptedAnswers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace qfuzz {

namespace {

// Lives for the whole process. The application is never destroyed: libFuzzer ends the process
// from inside its own loop, after which Qt's teardown would run on a half-finished exit. The
// temporary root is removed at exit.
struct World {
    QApplication* app = nullptr;
    std::unique_ptr<QTemporaryDir> root;
};

World& TheWorld()
{
    static World w;
    return w;
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz world: %s\n", what);
    std::abort();
}

QString HostDataFolder() { return plat::HostPath(qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\data")); }

// What start-up sets before anything is read: the start values, the program drive, no logo,
// kcal/mol, no molecule loaded.
void SetStartValues()
{
    qb::InitGlobals();
    qb::ProgDrive = QStringLiteral("c:");
    qb::CurDrive = qb::ProgDrive;
    qb::TempDir = plat::TempDir();
    qb::LogoExt.clear();
    qb::EngUnitFactor = 1.0;
    qb::CurMol = 1;
    // A reader that ends the program (a damaged atom data file) ends only the run of its input.
    qb::SetProgramEndHandler([](int) {});
}

} // namespace

void StartWorld(int* argc, char*** argv)
{
    World& w = TheWorld();
    if (w.app) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QELBRIX_WAIT_SCALE", "0", 1);
    setenv("QELBRIX_SEED", "12345", 1);
    // Every input is written and read as a file: a memory-backed folder keeps that from being
    // the slowest part of a run.
    const QString shm = QStringLiteral("/dev/shm");
    w.root = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable()
                 ? std::make_unique<QTemporaryDir>(shm + QStringLiteral("/qelbrix-fuzz-XXXXXX"))
                 : std::make_unique<QTemporaryDir>();
    if (!w.root->isValid()) Fail("no temporary folder for the program root");
    const QString root = w.root->path();
    QDir().mkpath(root + QStringLiteral("/c/temp"));
    qputenv("QELBRIX_ROOT", root.toLocal8Bit());
    qputenv("TEMP", (root + QStringLiteral("/c/temp")).toLocal8Bit());
    w.app = new QApplication(*argc, *argv);
    // The hooks survive every fresh model, so the routes are laid once.
    qb::InstallHooks();

    plat::ResetPathState();
    plat::ChDrive(QStringLiteral("C"));
    plat::ChDir(QStringLiteral("C:\\"));
    plat::SetScriptActive(true);
    qb::InitGlobals();
    if (!qb::InstallIfFirstStart()) Fail("the program tree could not be laid out");
    FreshModel();
}

void FreshModel()
{
    // Every input meets the same program: whatever an earlier input left behind is gone, so a
    // finding replays from its input alone.
    plat::CloseAll();
    plat::ClearScriptedActions();
    plat::ClearShownMessages();
    qb::ProgramState::Instance().Reset();
    SetStartValues();
    qb::LoadAtomData();
    // The smallest tables: sizing them is cheap, and every structure of more than a few atoms
    // takes the reader's path that grows them.
    qb::DimAtomArrays(11);
}

void PutFile(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QFile f(plat::HostPath(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail("an input file could not be written");
    if (size > 0 && f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        Fail("an input file could not be written");
}

QString PutDataFile(const QString& name, const std::uint8_t* data, std::size_t size)
{
    QDir folder(HostDataFolder());
    for (const QString& f : folder.entryList(QDir::Files)) folder.remove(f);
    const QString path = qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\data\\") + name;
    PutFile(path, data, size);
    return path;
}

QString PutMoleculeFile(const QString& name, const std::uint8_t* data, std::size_t size)
{
    FreshModel();
    const QString path = PutDataFile(name, data, size);
    qb::CurMol = 1;
    qb::MolFile(1) = path;
    return path;
}

void RestoreInstalledFile(const QString& name)
{
    const QByteArray bytes = qb::InstallationFile(name);
    PutFile(qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\") + name,
            reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

void RunReader(const std::function<void()>& reader)
{
    try {
        reader();
    } catch (const plat::RtError&) {
    } catch (const qb::ProgramEnded&) {
    } catch (const plat::ProgramEnded&) {
    }
    plat::CloseAll();
}

int ConvertInput(const char* ext, const std::uint8_t* data, std::size_t size)
{
    const QString e = QString::fromLatin1(ext);
    const QString path = PutDataFile(QStringLiteral("fuzz.") + e, data, size);
    RunReader([&] {
        qb::conv::ConvertSt().DataDrive = QStringLiteral("C:");
        // A converter answers bad input with its error, never by throwing.
        qb::conv::ReaderFor(e)->Convert({path, path.left(path.size() - e.size() - 1)});
    });
    return 0;
}

} // namespace qfuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qfuzz::StartWorld(argc, argv);
    return 0;
}
