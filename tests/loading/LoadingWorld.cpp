/*
 * Starts the program inside each test, drives it through its own menus and supplies the molecules
 * and the companion process that the tests need. SetUp runs installation and start-up until the
 * program is idle; TearDown takes down the form and the handlers again. In between, a test writes
 * a structure file, queues the dialogue answers and triggers a menu item, and Settle then lets the
 * posted work finish. The companion is replaced by a program that follows a script of
 * tab-separated steps, built by the step helpers and put in place by InstallFakeCompanion.
 */
#include "loading/LoadingWorld.h"

#include "app/ErrorReport.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "app/Installation.h"
#include "dialogue/IOBoxControls.h"
#include "app/QbForm1.h"
#include "app/ShutDown.h"
#include "app/StartUp.h"
#include "platform/Clock.h"
#include "platform/Environ.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/ScriptedAnswers.h"
#include "platform/Text.h"
#include "model/SettingsState.h"
#include "ui/MovementPanel.h"

#include <QCoreApplication>
#include <QFile>

namespace loadtest {

MovementPanelCloser::MovementPanelCloser(std::function<QString(const qb::QbForm5&)> note)
{
    poll_.setInterval(5);
    // The timer keeps running after a hit, so a panel that opens again later is noted and closed
    // again.
    QObject::connect(&poll_, &QTimer::timeout, [this, note = std::move(note)] {
        qb::QbForm5* f = qb::Form5();
        if (!f || !f->isVisible()) return;
        // The note is taken before ExitClick, while the panel is still up as the user would see
        // it.
        seen_ << (note ? note(*f) : QStringLiteral("shown"));
        f->ExitClick();
    });
    poll_.start();
}

// Gives one row per atom, x,y,z,"symbol",marker, then a title row such as 1,0,0,"#water",0. The
// leading # is how FileSymbols tells the title from an atom.
QStringList StructureLines(const std::vector<AtomLine>& atoms, int marker, const QString& title)
{
    QStringList lines;
    for (const AtomLine& a : atoms)
        lines << plat::NumberText(a.x) + "," + plat::NumberText(a.y) + "," + plat::NumberText(a.z) + ",\"" +
                     QString::fromLatin1(a.sym) + "\"," + QString::number(marker);
    lines << QStringLiteral("1,0,0,\"#") + title + QStringLiteral("\",0");
    return lines;
}

// A flat ring: carbons at radius 1.397 and hydrogens at 2.481, in 60 degree steps, so the second
// carbon is at 1.397 x cos 60 = 0.6985. Row i + 6 is the hydrogen on carbon row i.
std::vector<AtomLine> Benzene()
{
    return {{1.397, 0, 0, "C"},          {0.6985, 1.2098, 0, "C"},   {-0.6985, 1.2098, 0, "C"},
            {-1.397, 0, 0, "C"},         {-0.6985, -1.2098, 0, "C"}, {0.6985, -1.2098, 0, "C"},
            {2.481, 0, 0, "H"},          {1.2405, 2.1486, 0, "H"},   {-1.2405, 2.1486, 0, "H"},
            {-2.481, 0, 0, "H"},         {-1.2405, -2.1486, 0, "H"}, {1.2405, -2.1486, 0, "H"}};
}

// The fourth row is the hydrogen on the oxygen, about 0.96 away; three on the first carbon and two
// on the second follow.
std::vector<AtomLine> Ethanol()
{
    return {{0, 0, 0, "C"},           {1.512, 0, 0, "C"},           {2.012, 1.349, 0, "O"},
            {2.972, 1.299, 0, "H"},   {-0.363, -1.028, 0, "H"},     {-0.363, 0.514, 0.89, "H"},
            {-0.363, 0.514, -0.89, "H"}, {1.875, -0.514, 0.89, "H"}, {1.875, -0.514, -0.89, "H"}};
}

// The hydrogens take alternate corners of a cube, each 0.629 x sqrt(3), about 1.09, from the
// carbon.
std::vector<AtomLine> Methane()
{
    return {{0, 0, 0, "C"},
            {0.629, 0.629, 0.629, "H"},
            {-0.629, -0.629, 0.629, "H"},
            {-0.629, 0.629, -0.629, "H"},
            {0.629, -0.629, -0.629, "H"}};
}

// Eight rows for six atoms: the two "lp" rows lie about 0.88 from the oxygen.
std::vector<AtomLine> Methanol()
{
    return {{0.0, 0.0, 0.0, "C"},          {1.43, 0.0, 0.0, "O"},          {1.7346, 0.9104, 0.0, "H"},
            {-0.3633, -1.0277, 0.0, "H"},   {-0.3633, 0.5138, -0.89, "H"},  {-0.3633, 0.5138, 0.89, "H"},
            {1.7238, -0.4148, 0.7184, "lp"}, {1.7238, -0.4148, -0.7184, "lp"}};
}

std::vector<AtomLine> Water() { return {{0, 0, 0, "O"}, {0.757, 0.586, 0, "H"}, {-0.757, 0.586, 0, "H"}}; }

void LoadingWorld::SetUp()
{
    QelbrixFixture::SetUp();
    // Throwing turns a program end into an exception that the catch below can report.
    qb::SetProgramEndHandler([](int code) { throw qb::ProgramEnded{code}; });
    qb::SetErrorEndHandler([this](const QString& m) { endMessages_ << m; });
    plat::SetCommandArguments({QStringLiteral("n")});
    plat::SetScriptActive(true);
    qb::SkipStartActions = false;
    try {
        ASSERT_TRUE(qb::InstallIfFirstStart());
        qb::DiscardForm1();
        // Cleared before Main, so that the wait below is for this start and not satisfied by an
        // earlier one.
        qb::StartUpActionsDone = false;
        qb::Main();
        // Start-up may finish in the event loop after Main returns; the limit of 200 passes keeps
        // a stalled start from hanging the test.
        for (int i = 0; i < 200 && !qb::StartUpActionsDone; ++i) QCoreApplication::processEvents();
        Settle();
    } catch (const plat::RtError& e) {
        FAIL() << "start-up failed: error " << e.number() << " " << e.source().toStdString() << " "
               << e.description().toStdString();
    } catch (const qb::ProgramEnded& e) {
        FAIL() << "start-up ended the program with code " << e.code;
    }
    // Drops what start-up itself recorded, so a test finds only its own commands and messages.
    plat::ClearStartedCommands();
    plat::ClearShownMessages();
    // These sessions keep the movements panel shut after a load (the user's "q" display letter),
    // so that a load ends idle; the panel after a load is tried on its own.
    qb::StartMoveWin = qb::Nay;
}

void LoadingWorld::TearDown()
{
    qunsetenv("QELBRIX_FAKE_COMPANION_SCRIPT");
    plat::ClearScriptedActions();
    qb::DiscardForm1();
    plat::SetScriptActive(false);
    // The handler captures this fixture, so it must go before the fixture does.
    qb::SetErrorEndHandler(nullptr);
    QelbrixFixture::TearDown();
}

void LoadingWorld::WriteStructure(const QString& virtualPath, const std::vector<AtomLine>& atoms, const QString& title)
{
    WriteLines(virtualPath, StructureLines(atoms, 1, title));
}

void LoadingWorld::RunMenu(const char* item)
{
    qb::Form1()->MenuItem(QLatin1String(item))->trigger();
    Settle();
}

void LoadingWorld::LoadByMenu(const QString& typedPath)
{
    // Queued first, because trigger() runs the menu's handler before it returns. An empty path
    // queues nothing, leaving the caller's own answers in front.
    if (!typedPath.isEmpty()) plat::QueueAnswer(typedPath);
    qb::Form1()->MenuItem(QStringLiteral("mnuStrLoad"))->trigger();
    Settle();
}

void LoadingWorld::Settle()
{
    // Several passes, since handling one event can post another.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    qb::RunPendingRestart();
}

namespace {

// Tab separates the fields and a newline ends the step, so neither may occur inside a field.
QString Step(const char* verb, const QStringList& fields)
{
    return QString::fromLatin1(verb) + QLatin1Char('\t') + fields.join(QLatin1Char('\t'));
}

} // namespace

void LoadingWorld::InstallFakeCompanion(const QStringList& steps)
{
    const QString script = Root() + QStringLiteral("/fake-companion.txt");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& s : steps) f.write((s + QStringLiteral("\n")).toLocal8Bit());
    f.close();
    qputenv("QELBRIX_FAKE_COMPANION_SCRIPT", script.toLocal8Bit());
    const QString program = Host(qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\QelbrixUtils"));
    // QFile::link fails when the name is already taken.
    QFile::remove(program);
    ASSERT_TRUE(QFile::link(QStringLiteral(QELBRIX_FAKE_COMPANION_BIN), program));
}

QString LoadingWorld::WriteStep(const QString& virtualPath, const QString& text)
{
    return Step("write", {Host(virtualPath), text});
}

QString LoadingWorld::CopyStep(const QString& fromVirtual, const QString& toVirtual)
{
    return Step("copy", {Host(fromVirtual), Host(toVirtual)});
}

QString LoadingWorld::MoveStep(const QString& fromVirtual, const QString& toVirtual)
{
    return Step("move", {Host(fromVirtual), Host(toVirtual)});
}

QString LoadingWorld::AwaitStep(const QString& virtualPath) { return Step("await", {Host(virtualPath)}); }

// Empty when the arguments file cannot be opened; empty arguments are dropped, so positions count
// only the non-empty ones.
QStringList LoadingWorld::FakeCompanionArgs() const
{
    QFile f(Root() + QStringLiteral("/fake-companion.txt.args"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString LoadingWorld::StatusFolder() { return qb::TempDir + qb::ProgFolder + QStringLiteral("\\"); }

// The load order matters: ethanol comes second and is molecule B. All five dialogue replies are
// queued, in the order they are used, before the menu item runs.
void LoadingWorld::LoadPairAndCompleteB(const QString& benzeneFile, const QString& ethanolFile)
{
    WriteStructure(benzeneFile, Benzene(), QStringLiteral("benzene"));
    WriteStructure(ethanolFile, Ethanol(), QStringLiteral("ethanol"));
    LoadByMenu(benzeneFile);
    LoadByMenu(ethanolFile);
    ASSERT_EQ(qb::NumMols, 2);
    plat::QueueLabelClick(1); // "Corva"
    plat::QueueOK();
    plat::QueueAnswer(QStringLiteral("all"));
    plat::QueueLabelClick(2); // molecule B
    plat::QueueOK();
    RunMenu("mnuConstHlp");
}

QStringList LoadingWorld::FileSymbols(const QString& virtualPath)
{
    QStringList syms;
    for (const QString& line : ReadLines(virtualPath)) {
        const QStringList f = line.split(u',');
        // The symbol keeps its quotes, so a file of water gives "O", "H", "H" with the quote marks
        // included.
        if (f.size() == 5 && !f[3].startsWith(QLatin1String("\"#"))) syms << f[3];
    }
    return syms;
}

QString LoadingWorld::Label1() { return qb::CtlText(qb::IOCtl::Label1); }
QString LoadingWorld::Label2() { return qb::CtlText(qb::IOCtl::Label2); }
QString LoadingWorld::Text2() { return qb::CtlText(qb::IOCtl::Text2); }
QString LoadingWorld::Caption() { return qb::Form1() ? qb::Form1()->windowTitle() : QString(); }

} // namespace loadtest
