// The modeller on the desktop (menu entries, launchers, file types and their defaults, all in the
// user's XDG folders) and the Utilities, Tools and Help items reaching their routines.
#include "EnvironmentFixture.h"

#include "analysis/Measure.h"
#include "app/MenuCommands.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "environment/Desktop.h"
#include "model/AtomData.h"
#include "model/SettingsState.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Tools.h"

#include <QDir>
#include <QFile>

namespace {

using namespace qb;

// The XDG folders of a user whose home is a temporary folder (a blank in its path when asked).
class DesktopTest : public EnvironmentFixture {
protected:
    void SetUp() override
    {
        EnvironmentFixture::SetUp();
        for (const char* v : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CURRENT_DESKTOP"}) saved_.push_back({v, qgetenv(v)});
        Home(QStringLiteral("home"));
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved_) {
            if (value.isNull()) qunsetenv(name);
            else qputenv(name, value);
        }
        StartupFixture::TearDown();
    }
    void Home(const QString& name)
    {
        home_ = Root() + QStringLiteral("/") + name;
        QDir().mkpath(home_ + QStringLiteral("/Desktop"));
        QDir().mkpath(home_ + QStringLiteral("/.config"));
        qputenv("HOME", home_.toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home_ + QStringLiteral("/.local/share")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home_ + QStringLiteral("/.config")).toLocal8Bit());
        qunsetenv("XDG_CURRENT_DESKTOP");
        QFile dirs(home_ + QStringLiteral("/.config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
    }
    static QString Validate(const QString& file)
    {
        const plat::ToolRun r = plat::RunTool(QStringLiteral("desktop-file-validate"), {file});
        return r.found ? (r.exitCode == 0 ? r.output : QStringLiteral("failed: ") + r.output) : QStringLiteral("missing");
    }
    QString home_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

TEST_F(DesktopTest, ShortcutsPassTheValidatorAlsoUnderARootWithABlank)
{
    for (const char* home : {"home", "my home"}) {
        SCOPED_TRACE(home);
        Home(QString::fromLatin1(home));
        OK();
        RunMenuCommand(QStringLiteral("mnuHlpShortcut"));
        const QString apps = home_ + QStringLiteral("/.local/share/applications/");
        for (const QString& f : {apps + QStringLiteral("corvane.desktop"), apps + QStringLiteral("corvanex.desktop"),
                                 home_ + QStringLiteral("/Desktop/corvane.desktop")}) {
            ASSERT_TRUE(QFile::exists(f)) << f.toStdString();
            EXPECT_EQ(Validate(f), QString()) << f.toStdString();
        }
        EXPECT_TRUE(QFileInfo(home_ + QStringLiteral("/Desktop/corvane.desktop")).isExecutable());
        EXPECT_FALSE(QFile::exists(home_ + QStringLiteral("/.config/autostart/corvane.desktop")));
        const QString entry = CorvaneDesktopEntry();
        EXPECT_TRUE(entry.contains(QStringLiteral("Comment=Corvane Shortcut\n")));
        EXPECT_TRUE(entry.contains(QStringLiteral("Path=") + DesktopStringValue(Host(QStringLiteral("C:\\qelbrix"))) + QLatin1Char('\n')));
        EXPECT_TRUE(QFile::exists(Host(QStringLiteral("C:\\qelbrix\\corvane.svg"))));
    }
    // No desktop folder: the menu entries alone.
    QDir(home_ + QStringLiteral("/Desktop")).removeRecursively();
    OK();
    RunMenuCommand(QStringLiteral("mnuHlpShortcut"));
    EXPECT_FALSE(QFile::exists(home_ + QStringLiteral("/Desktop/corvane.desktop")));
    EXPECT_TRUE(CurCmd.isEmpty());
}

// The entries start their programs under the user's root, and CorvaneX is the batch starter in
// the program folder (which hands its arguments to the modeller), not a companion's window.
TEST_F(DesktopTest, EntriesStartTheirProgramsUnderTheUsersRoot)
{
    Home(QStringLiteral("home"));
    OK();
    RunMenuCommand(QStringLiteral("mnuHlpShortcut"));
    const QString apps = home_ + QStringLiteral("/.local/share/applications/");
    const auto execOf = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("Exec=")) return QString::fromUtf8(line.mid(5));
        return QString();
    };
    const QString root = DesktopStringValue(DesktopExecArg(QStringLiteral("QELBRIX_ROOT=") + plat::RootDir()));
    const QString starter = DesktopStringValue(DesktopExecArg(Host(QStringLiteral("C:\\qelbrix\\corvanex"))));
    EXPECT_EQ(execOf(apps + QStringLiteral("corvanex.desktop")), QStringLiteral("env ") + root + u' ' + starter);
    const QString corvane = execOf(apps + QStringLiteral("corvane.desktop"));
    EXPECT_TRUE(corvane.startsWith(QStringLiteral("env ") + root + u' ')) << corvane.toStdString();
    EXPECT_TRUE(corvane.endsWith(QStringLiteral(" %f"))) << corvane.toStdString();
}

TEST_F(DesktopTest, ExecArgumentsAreQuotedAsTheRulesAsk)
{
    struct Case {
        const char* arg;
        const char* quoted;
    };
    for (const Case& c : {Case{"/opt/q/corvane", "/opt/q/corvane"}, Case{"/my home/corvane", "\"/my home/corvane\""},
                          Case{"/a$b", "\"/a\\$b\""}, Case{"%f", "%f"}}) {
        EXPECT_EQ(DesktopExecArg(QString::fromLatin1(c.arg)), QString::fromLatin1(c.quoted)) << c.arg;
    }
    EXPECT_EQ(DesktopStringValue(QStringLiteral("\"/a\\$b\"")), QStringLiteral("\"/a\\\\$b\""));
}

TEST_F(DesktopTest, AssociationKeepsOtherProgramsDefaults)
{
    QFile apps(home_ + QStringLiteral("/.config/mimeapps.list"));
    ASSERT_TRUE(apps.open(QIODevice::WriteOnly));
    apps.write("[Default Applications]\napplication/x-qelbrix-xcc=othereditor.desktop\ntext/plain=gedit.desktop\n");
    apps.close();
    OK();
    RunMenuCommand(QStringLiteral("mnuHlpAssoc"));
    EXPECT_TRUE(QFile::exists(home_ + QStringLiteral("/.local/share/mime/packages/qelbrix.xml")));
    EXPECT_EQ(Validate(home_ + QStringLiteral("/.local/share/applications/corvane.desktop")), QString());
    ASSERT_TRUE(apps.open(QIODevice::ReadOnly));
    const QString list = QString::fromUtf8(apps.readAll());
    EXPECT_TRUE(list.contains(QStringLiteral("application/x-qelbrix-xcc=othereditor.desktop"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("text/plain=gedit.desktop")));
    if (plat::RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("--version")}).found) {
        EXPECT_TRUE(list.contains(QStringLiteral("application/x-qelbrix-sxs=corvane.desktop"))) << list.toStdString();
    }
    EXPECT_TRUE(CurCmd.isEmpty());
}

using MenusTest = DesktopTest;

TEST_F(MenusTest, ToolsAndUtilitiesReachTheirRoutines)
{
    LayerView = Nay;
    RunMenuCommand(QStringLiteral("mnuUtilLayVw"));
    EXPECT_EQ(LayerView, Yea);
    RunMenuCommand(QStringLiteral("mnuUtilLayVw"));
    EXPECT_EQ(LayerView, Nay);

    // The calculator is the companion's window, open until its user closes it: here the stand-in
    // companion takes the program's place, notes what it was started with and ends.
    const QString script = Root() + QStringLiteral("/companion-script.txt");
    QFile(script).open(QIODevice::WriteOnly | QIODevice::Truncate);
    qputenv("QELBRIX_FAKE_COMPANION_SCRIPT", script.toLocal8Bit());
    const QString companion = Host(ProgDrive + ProgFolder + QStringLiteral("\\QelbrixUtils"));
    QFile::remove(companion);
    ASSERT_TRUE(QFile::link(QStringLiteral(QELBRIX_FAKE_COMPANION_BIN), companion));
    RunMenuCommand(QStringLiteral("mnuToolsCalcx"));
    ASSERT_EQ(plat::StartedCommands().size(), 1u);
    EXPECT_EQ(plat::StartedCommands().at(0).commandLine, ProgDrive + ProgFolder + QStringLiteral("\\QelbrixUtils.Exe Zadudov 0"));
    EXPECT_EQ(plat::WaitForProcess(plat::StartedCommands().at(0).processId, 10000), plat::WaitObject0);
    QFile args(script + QStringLiteral(".args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), QByteArray("Zadudov 0\n"));
    qunsetenv("QELBRIX_FAKE_COMPANION_SCRIPT");

    // The web searches open the browser only while web access is on. The opener named here always
    // starts, so a run with a screen (where the desktop's own opener is really called) reads the
    // same as a headless one.
    qputenv("QELBRIX_OPENER", "true");
    struct Case {
        const char* item;
        const char* host;
    };
    for (const Case& c : {Case{"mnuToolsWWWg", "google"}, Case{"mnuToolsWWWi", "iucr"}, Case{"mnuToolsWWWc", "ccdc"}}) {
        plat::ClearStartedCommands();
        BrowserExe = QStringLiteral("xdg-open ");
        WebAccess = 0;
        RunMenuCommand(QString::fromLatin1(c.item));
        EXPECT_TRUE(plat::StartedCommands().empty()) << c.item;
        WebAccess = 1;
        RunMenuCommand(QString::fromLatin1(c.item));
        ASSERT_EQ(plat::StartedCommands().size(), 1u) << c.item;
        EXPECT_TRUE(plat::StartedCommands().at(0).commandLine.startsWith(QStringLiteral("xdg-open https://")));
        EXPECT_TRUE(plat::StartedCommands().at(0).commandLine.contains(QLatin1String(c.host)));
        EXPECT_EQ(plat::StartedCommands().at(0).action, QStringLiteral("open"));
    }
    qunsetenv("QELBRIX_OPENER");
}

TEST_F(MenusTest, PrintGraphicsTellsBeginnersWhereTheCopyGoes)
{
    BeginnerMode = Yea;
    QString told;
    Do([&] { told = CtlText(IOCtl::Label1); });
    OK();
    RunMenuCommand(QStringLiteral("mnuUtilGd"));
    EXPECT_EQ(told, QStringLiteral("'Utilities/Copy Structure Image' also puts the graphics (a BMP file) onto the clipboard."));
}

} // namespace

namespace {

TEST_F(MenusTest, TypedXrayDataAreWrittenAndConverted)
{
    LoadAtomData();
    // "New", the data set's name, the units notice, the R factor; the cell; the multiplier; two
    // chlorine atoms 2 A apart, each with its coordinates and "OK"; no third atom.
    ClickLabel(2);
    OK();
    Answer(QStringLiteral("typedxr"));
    OK();
    Answer(QStringLiteral("none"));
    for (const char* a : {"10", "10", "10", "", "90", "90", "10000", "cL", "1000", "2000", "3000"}) Answer(QString::fromLatin1(a));
    ClickLabel(1);
    OK();
    for (const char* a : {"cL", "1000", "2000", "5000"}) Answer(QString::fromLatin1(a));
    ClickLabel(1);
    OK();
    Answer(QString());
    RunMenuCommand(QStringLiteral("mnuUtilXr"));
    EXPECT_EQ(AtomSym(1), QStringLiteral("Cl"));
    EXPECT_TRUE(Exists(QStringLiteral("C:\\qelbrix\\data\\typedxr.xcc")));
    EXPECT_TRUE(Exists(QStringLiteral("C:\\qelbrix\\data\\typedxr.xxs")));
    EXPECT_TRUE(MolFile(1).endsWith(QStringLiteral("typedxr.xxs"), Qt::CaseInsensitive)) << MolFile(1).toStdString();
    EXPECT_TRUE(CurCmd.isEmpty()) << CurCmd.toStdString();
    // The written structure is loaded as molecule A: both atoms, its name in the title.
    EXPECT_EQ(NumAtoms, 2);
    EXPECT_EQ(NumMols, 1);
    EXPECT_EQ(AtomSym(2), QStringLiteral("Cl"));
    EXPECT_NEAR(AtomDist(1, 2), 2.0, 1e-4);
    EXPECT_EQ(Form1()->windowTitle(), QStringLiteral("Corvane - TYPEDXR.XXS"));
}

} // namespace
