// The web routines, Help and the update item: no host at all while no web address is set, the
// address setting, the daily check through a companion that the test scripts (a newer version, the
// same one, damaged atom data, a download that outlives the wait), and Help's offline branch with
// the guide, also while another command waits for its answer.
#include "EnvironmentFixture.h"

#include "app/AppState.h"
#include "app/MenuCommands.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/Idle.h"
#include "environment/AboutBox.h"
#include "environment/Environment.h"
#include "environment/UserGuide.h"
#include "environment/WebDesktopState.h"
#include "environment/WebUpdate.h"
#include "model/AtomData.h"
#include "platform/Clock.h"
#include "platform/Process.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>

namespace {

using namespace qb;

const QString kRoot = QStringLiteral("C:\\qelbrix");

class WebHelpTest : public EnvironmentFixture {
protected:
    // These settings are global to the program and would carry over from one test to the next.
    // LastChkDate is emptied because a check already made today would keep the next one from
    // downloading.
    void SetUp() override
    {
        EnvironmentFixture::SetUp();
        WebAccess = 1;
        WebBase.clear();
        WebLog().clear();
        LastChkDate.clear();
    }
    void TearDown() override
    {
        // The variable belongs to the whole test process and is inherited by each program it
        // starts, so it must not outlast the test.
        qunsetenv("QELBRIX_FAKE_COMPANION_SCRIPT");
        WebBase.clear();
        StartupFixture::TearDown();
    }

    // The companion in the program folder is the scripted stand-in; each line of `steps` is a step
    // of its script (host paths, tab-separated), run at every start.
    void ScriptCompanion(const QStringList& steps)
    {
        const QString script = Root() + QStringLiteral("/companion-script.txt");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& s : steps) f.write((s + QLatin1Char('\n')).toLocal8Bit());
        f.close();
        qputenv("QELBRIX_FAKE_COMPANION_SCRIPT", script.toLocal8Bit());
        const QString program = Host(kRoot + QStringLiteral("\\QelbrixUtils"));
        // QFile::link does not replace an existing file, so whatever stands under the companion's
        // name has to go before the link is made.
        QFile::remove(program);
        ASSERT_TRUE(QFile::link(QStringLiteral(QELBRIX_FAKE_COMPANION_BIN), program));
    }
    QStringList CompanionRuns() const
    {
        QFile f(Root() + QStringLiteral("/companion-script.txt.args"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // A step that puts a prepared file where the companion delivers a download.
    static QString Deliver(const QString& sourceVirtual, const QString& target)
    {
        // The copy goes to the scratch name of the target, not to the target itself: moving a
        // finished download to its final name is the modeller's part, and the tests check exactly
        // that step.
        return QStringLiteral("copy\t") + Host(sourceVirtual) + QLatin1Char('\t') +
               Host(DownloadScratch(kRoot + QStringLiteral("\\") + target));
    }
    // The probe is a one-line text file holding a version number, which the modeller compares with
    // its own.
    static QString ProbeSource(const QString& version)
    {
        const QString path = QStringLiteral("C:\\server\\probe.txt");
        WriteLines(path, {version});
        return path;
    }
};

TEST_F(WebHelpTest, WithoutAWebAddressNoHostIsContacted)
{
    for (const char* mode : {"W", "V", "L"}) {
        QString m = QString::fromLatin1(mode);
        ChkWebUpdate(m);
        EXPECT_EQ(m.isEmpty(), m != QLatin1String("W") && m != QLatin1String("V")) << "\"L\" is emptied";
    }
    EXPECT_TRUE(plat::StartedCommands().empty()) << "no download started";
    EXPECT_EQ(WebAccess, 1) << "web access keeps its value";
    // One line for each of the three modes: every call says why it did nothing.
    ASSERT_EQ(WebLog().size(), 3);
    EXPECT_TRUE(WebLog().at(0).startsWith(QStringLiteral("No web address for updates is set")));
    EXPECT_EQ(ReadLines(kRoot + QStringLiteral("\\backup\\Corvaneupd.Exe")), QStringList({ProgramVersion()}))
        << "the version record is this build's";
    // With web access off nothing is even looked at.
    WebAccess = 0;
    WebLog().clear();
    ChkWebUpdate(QStringLiteral("V"));
    EXPECT_TRUE(WebLog().isEmpty());
}

TEST_F(WebHelpTest, TheWebAddressSettingTakesOnlySafeAddresses)
{
    struct Case {
        const char* line;
        const char* base;
    };
    const Case cases[] = {
        {"~webbase https://qelbrix.example/corvane", "https://qelbrix.example/corvane/"},
        {"~WEBBASE  https://qelbrix.example/", "https://qelbrix.example/"},
        {"~webbase http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
        {"~webbase http://localhost:9000/x/", "http://localhost:9000/x/"},
        {"~webbase http://[::1]:9000", "http://[::1]:9000/"},
        {"~webbase http://qelbrix.example", ""},
        {"~webbase http://10.0.0.1", ""},
        {"~webbase ftp://qelbrix.example", ""},
        {"~webbase qelbrix.example", ""},
        {"~webbase", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // An earlier address is in force before each line, so the empty results show that a
        // refused line clears the setting instead of leaving the old address in use.
        WebBase = QStringLiteral("https://before.example/");
        SetEnvVars(QString::fromLatin1(c.line));
        EXPECT_EQ(WebBase, QString::fromLatin1(c.base));
    }
    // Another key's line must be answered with false, as it is not the web address setting.
    EXPECT_FALSE(WebBaseSetting(QStringLiteral("~vdwb 0.6")));
}

TEST_F(WebHelpTest, ANewerVersionIsFoundAndItsAtomDataSwappedIn)
{
    const QString data = kRoot + QStringLiteral("\\qlbdata.dat");
    const QString served = QStringLiteral("C:\\server\\Qlbdata.dat");
    // The served file is the installed one with a line added: it still reads as atom data, yet can
    // be told from the old file once swapped in.
    QStringList lines = ReadLines(data);
    lines << QStringLiteral("# served");
    WriteLines(served, lines);
    // The script runs in full at each start, so both files are delivered at both downloads. Only
    // the recorded arguments below tell which address each start was for.
    ScriptCompanion({Deliver(ProbeSource(QStringLiteral("9.9.9")), QStringLiteral("Corvaneupd.Exe")),
                     Deliver(served, QStringLiteral("Qlbdata.dat"))});
    SetWebBase(QStringLiteral("http://127.0.0.1:1/"));
    // Read before the check, since the check replaces this file.
    const QStringList before = ReadLines(data);
    ChkWebUpdate(QStringLiteral("V"));
    EXPECT_EQ(UpdAvail, 1);
    EXPECT_EQ(RefreshDataFile, 1);
    EXPECT_EQ(ReadLines(kRoot + QStringLiteral("\\Corvaneupd.Exe")), QStringList({QStringLiteral("9.9.9")}))
        << "the probe stays while an update is available";
    EXPECT_EQ(ReadLines(kRoot + QStringLiteral("\\Qlbdata.old")), before) << "the old atom data are kept";
    EXPECT_EQ(ReadLines(data), lines);
    const QStringList runs = CompanionRuns();
    // One start for the probe and one for the atom data, in that order: the data are asked for
    // only after the probe has shown a newer version.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs.at(0).startsWith(QStringLiteral("ReadURL http://127.0.0.1:1/Corvaneupd.Exe ")));
    EXPECT_TRUE(runs.at(1).startsWith(QStringLiteral("ReadURL http://127.0.0.1:1/Qlbdata.dat ")));
    // The scratch file has been moved or removed, so a later check cannot take it for a new
    // download.
    EXPECT_FALSE(Exists(DownloadScratch(data)));
    // A second check on the same day downloads nothing.
    ChkWebUpdate(QStringLiteral("V"));
    EXPECT_EQ(CompanionRuns().size(), 2);
}

TEST_F(WebHelpTest, TheSameVersionFetchesNothingFurther)
{
    // The probe carries this build's own version, taken from ProgramVersion() so that the test
    // holds when the version changes.
    ScriptCompanion({Deliver(ProbeSource(ProgramVersion()), QStringLiteral("Corvaneupd.Exe"))});
    SetWebBase(QStringLiteral("https://qelbrix.example/"));
    ChkWebUpdate(QStringLiteral("V"));
    EXPECT_EQ(UpdAvail, 0);
    EXPECT_EQ(RefreshDataFile, 0);
    // WebOk ends as Nay although the probe arrived; after mode "W" with the same version it is
    // Yea.
    EXPECT_EQ(WebOk, Nay);
    EXPECT_FALSE(Exists(kRoot + QStringLiteral("\\Corvaneupd.Exe"))) << "the probe is deleted";
    EXPECT_EQ(CompanionRuns().size(), 1) << "no atom data fetched";
    // The day is recorded even when nothing new was found.
    EXPECT_EQ(LastChkDate, plat::DateText());
}

TEST_F(WebHelpTest, DamagedAtomDataLeaveTheOldFileInUse)
{
    const QString data = kRoot + QStringLiteral("\\qlbdata.dat");
    const QString served = QStringLiteral("C:\\server\\Qlbdata.dat");
    // A web page in place of the data, as a server may send for an address it does not know: the
    // download itself succeeds, and only reading the contents shows that it is unusable.
    WriteLines(served, {QStringLiteral("<html>not found</html>")});
    ScriptCompanion({Deliver(ProbeSource(QStringLiteral("9.9.9")), QStringLiteral("Corvaneupd.Exe")),
                     Deliver(served, QStringLiteral("Qlbdata.dat"))});
    SetWebBase(QStringLiteral("https://qelbrix.example/"));
    const QStringList before = ReadLines(data);
    // The tables are filled and carbon's row noted beforehand. Trying out the new file may go
    // through the same tables, so the row is compared again afterwards.
    LoadAtomData();
    const int carbon = AtomDataRow(QStringLiteral("C"));
    ASSERT_GT(carbon, 0);
    ChkWebUpdate(QStringLiteral("V"));
    // The two results are independent: the newer program version is still announced although its
    // atom data were turned down.
    EXPECT_EQ(UpdAvail, 1);
    EXPECT_EQ(ReadLines(data), before) << "the atom data file stays";
    EXPECT_EQ(AtomDataRow(QStringLiteral("C")), carbon) << "the tables hold the file in use";
    EXPECT_FALSE(Exists(DownloadScratch(data)));
    EXPECT_TRUE(WebLog().join(QLatin1Char('\n')).contains(QStringLiteral("cannot be read")));
}

TEST_F(WebHelpTest, ADownloadThatOutlivesTheWaitIsNeverUsed)
{
    // The companion delivers only once the test lets it, after the modeller stopped waiting.
    const QString go = QStringLiteral("C:\\server\\go");
    ScriptCompanion({QStringLiteral("await\t") + Host(go), Deliver(ProbeSource(QStringLiteral("9.9.9")), QStringLiteral("Corvaneupd.Exe"))});
    SetWebBase(QStringLiteral("https://qelbrix.example/"));
    // The modeller's wait for a download, shortened: the companion outlives it all the same.
    AppSt().WebWaitLimitMs = 300;
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    ChkWebUpdate(QStringLiteral("W"));
    // The bound is far above 300 ms to allow for a slow machine, and still low enough to show that
    // the shortened limit was used.
    EXPECT_LT(QDateTime::currentMSecsSinceEpoch() - started, 5000) << "the wait took its shortened limit";
    // A probe that gets no answer in time turns web access off, unlike a missing address, which
    // leaves it at 1.
    EXPECT_EQ(WebAccess, 0);
    EXPECT_EQ(WebOk, Nay);
    const QString scratch = DownloadScratch(kRoot + QStringLiteral("\\Corvaneupd.Exe"));
    // Written only after ChkWebUpdate has returned, which makes the delivery late by construction
    // and not by timing.
    WriteLines(go, {QStringLiteral("go")});
    // Looks every 10 ms, up to 500 times, so about 5 seconds at most for the other process to
    // deliver.
    for (int i = 0; i < 500 && !Exists(scratch); ++i) QThread::msleep(10);
    ASSERT_TRUE(Exists(scratch)) << "the late download arrived";
    // Clears away what arrived after its wait was over. The check after it, on the final name,
    // shows that the late file was not put to use on the way.
    DeleteLateDownloads();
    EXPECT_FALSE(Exists(scratch));
    EXPECT_FALSE(Exists(kRoot + QStringLiteral("\\Corvaneupd.Exe")));
}

TEST_F(WebHelpTest, TheProbeSetsWebAccessAndTheMoleculeOfInterestArrives)
{
    const QString cif = QStringLiteral("C:\\server\\logo.cif");
    WriteLines(cif, {QStringLiteral("data_logo")});
    ScriptCompanion({Deliver(ProbeSource(ProgramVersion()), QStringLiteral("Corvaneupd.Exe")),
                     Deliver(cif, QStringLiteral("0000QbLogo.cif"))});
    SetWebBase(QStringLiteral("https://qelbrix.example/"));
    // The script is ready and an address is set, so web access is the one thing that holds the
    // probe back here.
    WebAccess = 0;
    ChkWebUpdate(QStringLiteral("W"));
    EXPECT_EQ(WebAccess, 0) << "web access off: nothing is probed";
    WebAccess = 1;
    ChkWebUpdate(QStringLiteral("W"));
    EXPECT_EQ(WebOk, Yea);
    // Needs a variable because the mode can be changed by the call: "L" is kept when the file has
    // arrived and emptied when no address is set.
    QString mode = QStringLiteral("L");
    ChkWebUpdate(mode);
    EXPECT_EQ(mode, QStringLiteral("L"));
    // The extension of the delivered file is remembered for the start-up show.
    EXPECT_EQ(StartShowExt, QStringLiteral(".cif"));
    EXPECT_TRUE(Exists(kRoot + QStringLiteral("\\0000QbLogo.cif")));
}

TEST_F(WebHelpTest, BrowserCommandFromARegistryCommand)
{
    struct Case {
        const char* command;
        const char* browser;
    };
    // The program is taken from the command with its quotes and arguments dropped, in lower case
    // and with a space after it, ready for an address to be appended. Quoted and bare forms give
    // the same result; a command that names no .exe file gives an empty text.
    const Case cases[] = {
        {"\"C:\\Apps\\Browser.exe\" --single-argument %1", "c:\\apps\\browser.exe "},
        {"c:\\apps\\browser.exe -osint -url \"%1\"", "c:\\apps\\browser.exe "},
        {"rundll32 url.dll", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BrowserFromRegistryCommand(QString::fromLatin1(c.command)), QString::fromLatin1(c.browser)) << c.command;
    // On this platform no registry is read, and the desktop's own opener is used, with the same
    // space at its end.
    DefaultBrowser();
    EXPECT_EQ(BrowserExe, QStringLiteral("xdg-open "));
}

// The elevation tasks of the start-up have no counterpart on Linux: their two queries are recorded
// as asked, translate to nothing, and leave no scratch file and no task behind.
TEST_F(WebHelpTest, TheElevationTasksAreRecordedAndDoNothing)
{
    plat::ClearStartedCommands();
    MakeUacTasks();
    const auto& started = plat::StartedCommands();
    // Checked with ASSERT because the two entries are read by index next.
    ASSERT_EQ(started.size(), 2u);
    const QString scratch = ProgDrive + ProgFolder + QStringLiteral("\\corvaneuacstat.txt");
    EXPECT_EQ(started[0].commandLine, QStringLiteral("cmd /c ver >> ") + scratch);
    EXPECT_EQ(started[1].commandLine, QStringLiteral("cmd /c schtasks /query >> ") + scratch);
    for (const plat::StartedCommand& c : started) {
        EXPECT_EQ(c.action, QStringLiteral("none")) << c.commandLine.toStdString();
        EXPECT_EQ(c.windowStyle, 0);
    }
    EXPECT_FALSE(Exists(scratch));
}

TEST_F(WebHelpTest, UpdateVersionOfflineTellsWhy)
{
    struct Case {
        int webAccess;
        const char* base;
        const char* why;
    };
    // Web access off is the first reason given; a missing address is named only when access is on.
    for (const Case& c : {Case{0, "", "There is no Internet access."}, Case{1, "", "No web address for updates is set."}}) {
        WebAccess = c.webAccess;
        WebBase = QString::fromLatin1(c.base);
        QString l1, l2, answer;
        // Queued, not run here: it reads the labels while the question of UpdateVersion is on the
        // screen. It stands before the click and OK because these end the question.
        Do([&] {
            l1 = CtlText(IOCtl::Label1);
            l2 = CtlText(IOCtl::Label2);
            answer = CtlText(IOCtl::Label3);
        });
        ClickLabel(1);
        OK();
        UpdateVersion();
        EXPECT_EQ(l1, QStringLiteral("This is ") + ProgramVersionLine() + QStringLiteral(" of Corvane"));
        EXPECT_EQ(l2, QString::fromLatin1(c.why));
        EXPECT_EQ(answer, QStringLiteral("Exit"));
    }
    EXPECT_TRUE(plat::StartedCommands().empty());
}

TEST_F(WebHelpTest, HelpOfflineShowsTheGuideAndTheCommandFile)
{
    WebAccess = 0;
    QString l1, l2;
    Do([&] {
        l1 = CtlText(IOCtl::Label1);
        l2 = CtlText(IOCtl::Label2);
    });
    // The typed answer is queued after the reading step, so the labels are copied before the
    // question closes.
    Answer(QStringLiteral("EXIT"));
    RunMenuCommand(QStringLiteral("mnuHlpCall"));
    EXPECT_EQ(l1, QStringLiteral("Help is built in: the USER's Guide (UG)."));
    EXPECT_EQ(l2, QStringLiteral("Also get help with the I/O BOX Commands (IBC). Enter EXIT otherwise."));
    EXPECT_EQ(UserGuideView(), nullptr) << "EXIT opens nothing";
    EXPECT_TRUE(plat::StartedCommands().empty());

    ClickLabel(1);  // "UG"
    OK();
    RunMenuCommand(QStringLiteral("mnuHlpCall"));
    ASSERT_NE(UserGuideView(), nullptr);
    EXPECT_TRUE(UserGuideView()->toPlainText().contains(QStringLiteral("Corvane User's Guide")));
    EXPECT_TRUE(plat::StartedCommands().empty());

    // The command file is written before the choice, so that there is a file to open. "IBC" has
    // two effects: the guide turns to its section on the I/O BOX, and a text editor is started
    // with this file.
    WriteLines(kRoot + QStringLiteral("\\CorvaneComLine.dat"), {QStringLiteral("~vdwb 0.6")});
    ClickLabel(2);  // "IBC"
    OK();
    RunMenuCommand(QStringLiteral("mnuHlpCall"));
    EXPECT_EQ(UserGuideSection(), QStringLiteral("iobox"));
    // Nothing had been started up to this point, so the single entry comes from the "IBC" choice.
    ASSERT_EQ(plat::StartedCommands().size(), 1u);
    EXPECT_EQ(plat::StartedCommands().at(0).commandLine,
              QStringLiteral("Write ") + ProgDrive + ProgFolder + QStringLiteral("\\CorvaneComLine.dat"));
    EXPECT_EQ(plat::StartedCommands().at(0).action, QStringLiteral("open"));
}

// The user picks Help > "Help using Corvane" in the main window with no web address set, reads
// the question and answers UG: the guide's window is shown, in front, wholly on the screen, and
// the question claimed nothing untrue (no lost connection, no program path).
TEST_F(WebHelpTest, HelpFromTheMenuShowsTheGuideAndSaysOnlyWhatIsTrue)
{
    WebBase.clear();
    QString l1;
    Do([&] { l1 = CtlText(IOCtl::Label1); });
    ClickLabel(1); // "UG"
    OK();
    // Triggers the menu item itself and not RunMenuCommand, so the link between menu and command
    // is tested as well.
    Form1()->MenuItem(QStringLiteral("mnuHlpCall"))->trigger();
    EXPECT_FALSE(l1.contains(QStringLiteral("internet"), Qt::CaseInsensitive)) << l1.toStdString();
    EXPECT_FALSE(l1.contains(QLatin1Char('\\'))) << l1.toStdString();
    ASSERT_NE(UserGuideView(), nullptr);
    // UserGuideView() is the text view inside; place and visibility belong to the window around
    // it.
    QWidget* guide = UserGuideView()->window();
    EXPECT_TRUE(guide->isVisible());
    // availableGeometry leaves out panels and task bars, so a guide partly behind one of them
    // fails too.
    EXPECT_TRUE(guide->screen()->availableGeometry().contains(guide->geometry()));
}

// The guide and the command section stay open once the command is over: back at idle (the user
// moves the mouse over the I/O BOX) the idle routine closes the side windows, and the guide is
// none of them.
TEST_F(WebHelpTest, TheGuideStaysOpenBackAtIdle)
{
    WebBase.clear();
    const struct {
        int label;
        const char* choice;
    } choices[] = {{1, "UG"}, {2, "IBC"}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.choice);
        ClickLabel(c.label);
        OK();
        Form1()->MenuItem(QStringLiteral("mnuHlpCall"))->trigger();
        ASSERT_NE(UserGuideView(), nullptr);
        // SetIdle is meant for the state with no command running, so the Help command must have
        // ended by now.
        ASSERT_TRUE(CurCmd.isEmpty());
        SetIdle();
        // Lets closings and other events posted by the idle routine take effect before the guide
        // is looked for again.
        QCoreApplication::processEvents();
        ASSERT_NE(UserGuideView(), nullptr) << "the idle routine closed the guide";
        EXPECT_TRUE(UserGuideView()->window()->isVisible());
        UserGuideView()->window()->close();
        // processEvents does not carry out deferred deletions at this level, so they are sent
        // explicitly. Otherwise the second round could find the first round's guide and pass
        // without opening its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WebHelpTest, HelpDuringAWaitingCommandGivesItsQuestionBack)
{
    WebAccess = 0;
    QString duringHelp, afterHelp, afterHint;
    // The user opens Help while the question waits, reads it, and leaves it with "exit".
    Do([&] {
        // Help runs inside the wait of the question below, so its own question lies on top. The
        // next two lines run only when Help has ended and must find the first question's texts
        // restored.
        RunMenuCommand(QStringLiteral("mnuHlpCall"));
        afterHelp = CtlText(IOCtl::Label1);
        afterHint = CtlText(IOCtl::Text2);
    });
    // The queue is used up in order across both questions: the first step opens Help, this one and
    // "exit" go to Help's question, and "12" is left for the number of atoms.
    Do([&] { duringHelp = CtlText(IOCtl::Label1); });
    Answer(QStringLiteral("exit"));
    Answer(QStringLiteral("12"));
    // Enters a command as running, so that Help meets a command that is waiting; the matching call
    // with 0 after the question takes it off again.
    UpdateCmdStack(1, QStringLiteral("TEST"));
    const Reply r = Ask({.line1 = QStringLiteral("How many atoms?"), .line2 = QStringLiteral("Type a number."),
                         .hint = QStringLiteral("6"), .mode = 1});
    UpdateCmdStack(0, QString());
    EXPECT_TRUE(duringHelp.startsWith(QStringLiteral("Help is built in")));
    EXPECT_EQ(afterHelp, QStringLiteral("How many atoms?"));
    EXPECT_TRUE(afterHint.startsWith(QStringLiteral("6"))) << afterHint.toStdString();
    EXPECT_EQ(r.typed, QStringLiteral("12")) << "the command gets its own answer";
}

TEST_F(WebHelpTest, TheGuideNamesEveryMenuCaptionAndSettingKey)
{
    const QString guide = UserGuidePlainText();
    for (const MenuCommand& row : MenuCommands().Rows()) {
        // Separator lines of the menu have no caption to look for.
        if (row.kind == MenuKind::Rule) continue;
        QString caption = row.caption;
        // "&" marks the shortcut letter in a caption and is not shown to the user, so the guide
        // has the caption without it.
        caption.remove(QLatin1Char('&'));
        EXPECT_TRUE(guide.contains(caption)) << caption.toStdString();
    }
    // This list is kept by hand, so a new setting key is checked against the guide only once it
    // has been added here.
    const char* const keys[] = {
        "h", "hide", "q", "query", "bond", "bondline", "l", "color", "atomcolor", "c", "number", "numbers", "n",
        "deloc", "delocal", "d", "z", "charge", "xu", "unbonded", "xc", "tooclose", "menu", "v", "crdm", "moreinfo",
        "morehelp", "m", "hint", "phon", "sound", "p", "audio", "smdr", "s", "size", "zoom", "vdwi", "adjbnd", "tidy",
        "itidy", "mpix", "mpixbcol", "img", "imgformat", "craf", "limict", "lpledom", "jpgqual", "showtidy", "notidy",
        "ndiag", "impfile", "strain", "localstrain", "locstor", "ndelelocstor", "cde", "deloceng", "de", "kw",
        "keywords", "nowww", "refrcr", "newlogo", "newstrimg", "nmacvr", "nonmetatomcvr", "oxid", "ox", "brt", "musg",
        "musgesture", "mg", "xyzmot", "vdwb", "disprad", "dr", "mvlri", "ann", "el", "webbase"};
    for (const char* k : keys)
        EXPECT_TRUE(guide.contains(QLatin1Char('"') + QLatin1String(k) + QLatin1Char('"'))) << k;
}

TEST_F(WebHelpTest, TheAboutBoxShowsThisBuildsVersion)
{
    // The version the build declares.
    QFile cmake(QStringLiteral(QELBRIX_SOURCE_DIR "/CMakeLists.txt"));
    ASSERT_TRUE(cmake.open(QIODevice::ReadOnly));
    // Reads the number from the build's own project line, so the expected text follows a version
    // change without an edit here.
    const auto m = QRegularExpression(QStringLiteral("project\\(Qelbrix VERSION ([0-9.]+)")).match(QString::fromLatin1(cmake.readAll()));
    ASSERT_TRUE(m.hasMatch());
    QString caption, version, ok;
    // The command does not return while the box is open, so the checks are set up beforehand and
    // run from the box's own event loop.
    QTimer::singleShot(0, [&] {
        QbForm9* box = Form9();
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        version = box->Label[3]->text();
        ok = box->Command1->text();
        EXPECT_EQ(FormActive(9), 1);
        // Closes the box and lets RunMenuCommand return; the texts were copied first because the
        // box is gone afterwards.
        box->Command1->click();
    });
    RunMenuCommand(QStringLiteral("mnuHlpCopyRight"));
    EXPECT_EQ(caption, QStringLiteral("About  Corvane and Halvex"));
    EXPECT_EQ(version, QStringLiteral("Version ") + m.captured(1));
    EXPECT_EQ(ok, QStringLiteral("OK"));
    // After closing, both the box and its active flag must be reset, or the program would go on
    // treating the form as open.
    EXPECT_EQ(Form9(), nullptr);
    EXPECT_EQ(FormActive(9), 0);
}

} // namespace
