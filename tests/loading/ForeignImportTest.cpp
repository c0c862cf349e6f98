// Starting other programs and importing foreign files: the bounded wait, the failure message,
// the status files of the companion and the result found by its exact name.
#include "loading/LoadingWorld.h"

#include "app/ForeignImport.h"
#include "model/Globals.h"
#include "model/StartupState.h"
#include "app/LoadSupport.h"
#include "app/QbForm1.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/Text.h"

#include <QDateTime>
#include <QFile>
#include <QPushButton>
#include <QTimer>

using namespace loadtest;

namespace {

class ForeignImportTest : public LoadingWorld {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        WriteLines("C:\\work\\x.pdb", {"HEADER    TEST", "ATOM      1  C   MOL     1       0.000   0.000   0.000"});
        WriteStructure(kFixture, Benzene(), "converted");
        qb::CurMol = 1;
        qb::MolFile(1) = "c:\\work\\x.pdb";
    }
    void TearDown() override
    {
        qb::ImportWaitLimitMs = 60000;
        LoadingWorld::TearDown();
    }
    // The last step of every conversion: the companion says it has ended.
    static QString Finished() { return WriteStep(StatusFolder() + "QelbrixFilConvStat.Txt", "\"pdb terminated\""); }
    static QString Result(const QString& path) { return CopyStep(kFixture, path); }
    void Import() { qb::ImportForeign(ext_, mark_, stat_, lib_); }

    static inline const QString kFixture = QStringLiteral("C:\\fixtures\\benzene.sxs");
    QString ext_, mark_, stat_;
    int lib_ = 0;
};

TEST_F(ForeignImportTest, ResultIsFoundByItsExactName)
{
    WriteStructure("C:\\work\\xylene.sxs", Benzene(), "xylene"); // begins like the input: another structure
    InstallFakeCompanion({Result("C:\\work\\x.xxs"), Finished()});
    Import();
    EXPECT_EQ(mark_, QStringLiteral("xs"));
    EXPECT_EQ(stat_, QStringLiteral("NAY"));
    EXPECT_EQ(ext_, QStringLiteral("xs"));
    EXPECT_EQ(lib_, 1);
    EXPECT_EQ(qb::MolFile(1).toLower(), QStringLiteral("c:\\work\\x.xxs"));
    EXPECT_EQ(Text2(), QStringLiteral("Data importation from non-native file format - PDB"));
    EXPECT_EQ(FakeCompanionArgs(), QStringList{"FileConv c:\\work\\x.pdb 0"});
}

// A structure file left by an earlier conversion of another file of the same stem ("x.xyz" made
// "x.sxs" an hour ago, or a moment ago) is another molecule: the file this conversion wrote is
// the one loaded.
struct EarlierResultCase {
    const char* name;
    const char* earlier;  // left by an earlier conversion
    int ageMs;            // that long ago
    const char* result;   // written by this one
};
class EarlierResultTest : public ForeignImportTest, public ::testing::WithParamInterface<EarlierResultCase> {};

TEST_P(EarlierResultTest, TheFileThisConversionWroteIsTaken)
{
    const EarlierResultCase& c = GetParam();
    const QString earlier = QString::fromLatin1(c.earlier);
    WriteStructure(earlier, Water(), "an earlier conversion");
    QFile old(Host(earlier));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addMSecs(-c.ageMs), QFileDevice::FileModificationTime));
    old.close();
    const QString result = QString::fromLatin1(c.result);
    InstallFakeCompanion({Result(result), Finished()});
    Import();
    EXPECT_EQ(mark_, QStringLiteral("xs"));
    EXPECT_EQ(qb::MolFile(1).toLower(), result.toLower());
    EXPECT_EQ(ext_, result.right(2).toLower());
    EXPECT_TRUE(Exists(earlier)); // left as it was
}

INSTANTIATE_TEST_SUITE_P(
    StaleBeside, EarlierResultTest,
    ::testing::Values(EarlierResultCase{"structureBesideProteinResult", "C:\\work\\x.sxs", 3600000, "C:\\work\\x.xxs"},
                      EarlierResultCase{"crystalResultBesideStructure", "C:\\work\\x.sxs", 3600000, "C:\\work\\x.xcc"},
                      EarlierResultCase{"structureResultBesideCrystal", "C:\\work\\x.xcc", 3600000, "C:\\work\\x.sxs"},
                      EarlierResultCase{"structureOfAMomentAgo", "C:\\work\\x.sxs", 500, "C:\\work\\x.xcc"}),
    [](const auto& info) { return std::string(info.param.name); });

// The status line names the file's whole extension, however long; a file of an unknown kind is
// named the same way when the user is asked about it.
struct ShownExtCase {
    const char* name;
    const char* file;
    const char* shown;
};
class ShownExtensionTest : public ForeignImportTest, public ::testing::WithParamInterface<ShownExtCase> {};

TEST_P(ShownExtensionTest, NamesTheWholeExtension)
{
    const QString file = QStringLiteral("C:\\work\\") + QString::fromLatin1(GetParam().file);
    WriteLines(file, {"3", "water", "O 0 0 0", "H 0.757 0.586 0", "H -0.757 0.586 0"});
    qb::MolFile(1) = file.toLower();
    InstallFakeCompanion({Result("C:\\work\\x.sxs"), Finished()});
    Import();
    EXPECT_EQ(Text2(), QStringLiteral("Data importation from non-native file format - ") + GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShownExtensionTest,
                         ::testing::Values(ShownExtCase{"threeLetters", "x.pdb", "PDB"},
                                           ShownExtCase{"fourLetters", "x.mol2", "MOL2"},
                                           ShownExtCase{"dotInFolder", "v1.2\\x.mm3", "MM3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForeignImportTest, ALongUnknownExtensionIsAskedAboutByItsWholeName)
{
    qb::MolFile(1) = "c:\\work\\x.qqqq";
    QString l1;
    Do([&] { l1 = Label1(); });
    Choose(2);
    Import();
    EXPECT_EQ(l1, QStringLiteral("qqqq files are incompatible."));
    EXPECT_EQ(stat_, QStringLiteral("userabort"));
}

TEST_F(ForeignImportTest, ANameThatOnlyBeginsLikeTheInputIsNotTaken)
{
    WriteStructure("C:\\work\\xylene.sxs", Benzene(), "xylene");
    // Too small to be a conversion result.
    InstallFakeCompanion({WriteStep("C:\\work\\x.sxs", "1,2,3,\"C\",1"), Finished()});
    Import();
    EXPECT_EQ(stat_, QStringLiteral("filenotfound"));
    EXPECT_TRUE(mark_.isEmpty());
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\x.pdb"));
    EXPECT_TRUE(Exists("C:\\work\\xylene.sxs"));
    EXPECT_TRUE(Exists("C:\\work\\x.sxs")); // left where it is
}

// A library input: while the companion still works, the status line names the count (two blanks
// before it); then the first part is taken, under the new name the companion gave.
TEST_F(ForeignImportTest, LibraryCountAndRenamedInput)
{
    const QString release = QStringLiteral("C:\\work\\release");
    InstallFakeCompanion({WriteStep(StatusFolder() + "QelbrixFilConvLib.Txt", "5"), AwaitStep(release),
                          WriteStep(StatusFolder() + "QelbrixFilConvN.Txt", "\"C:\\work\\sub\\abc\""),
                          Result("C:\\work\\sub\\abc.xcc"), Finished()});
    QString duringTheWait;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (duringTheWait.isEmpty() && Label1().contains("library")) {
            duringTheWait = Label1();
            WriteLines(release, {"go"});
        }
    });
    watch.start(5);
    Import();
    watch.stop();
    EXPECT_EQ(duringTheWait, QStringLiteral("Please Wait.... This is a library of  5 files"));
    EXPECT_EQ(lib_, 5);
    EXPECT_EQ(Label1(), QStringLiteral("Please Wait while we set up, and read, the first file."));
    EXPECT_EQ(mark_, QStringLiteral("xs"));
    EXPECT_EQ(ext_, QStringLiteral("cc"));
    EXPECT_EQ(qb::MolFile(1).toLower(), QStringLiteral("c:\\work\\sub\\abc.xcc"));
}

TEST_F(ForeignImportTest, ErrorMarkerGivesFilerror)
{
    InstallFakeCompanion(
        {WriteStep(StatusFolder() + "QelbrixFilConvE.Txt", "\"error\""), Result("C:\\work\\x.sxs"), Finished()});
    Import();
    EXPECT_EQ(stat_, QStringLiteral("filerror"));
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\x.pdb"));
}

// A companion that ends without converting anything or saying so: a failure, at once.
TEST_F(ForeignImportTest, CompanionEndingWithoutStatusIsAFailureNotAHang)
{
    InstallFakeCompanion({});
    Import();
    EXPECT_EQ(stat_, QStringLiteral("filerror"));
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\x.pdb"));
    ASSERT_FALSE(plat::StartedCommands().empty());
    EXPECT_EQ(plat::StartedCommands().front().commandLine,
              qb::ProgDrive + qb::ProgFolder + "\\QelbrixUtils.Exe FileConv c:\\work\\x.pdb 0");
}

// Status files of an earlier conversion stay until the companion's next start clears them; a
// companion that ends without writing new ones has converted nothing, whatever lies about.
TEST_F(ForeignImportTest, StatusFilesOfAnEarlierConversionDoNotCount)
{
    const QString stat = StatusFolder() + "QelbrixFilConvStat.Txt";
    WriteLines(stat, {"\"pdb terminated\""});
    WriteStructure("C:\\work\\x.sxs", Benzene(), "earlier conversion");
    QFile old(Host(stat));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    InstallFakeCompanion({});
    Import();
    EXPECT_EQ(stat_, QStringLiteral("filerror"));
    EXPECT_TRUE(mark_.isEmpty());
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\x.pdb"));
}

// An earlier job of the same file ended a moment ago: its status files are within the file-time
// grain of this request, and its result lies where this job's will. The new job fails; its
// failure is what counts, not the earlier job's end record and result.
TEST_F(ForeignImportTest, AJobThatEndedAMomentAgoIsNotTakenForThisOne)
{
    WriteLines(StatusFolder() + "QelbrixFilConvStat.Txt", {"\"pdb terminated\""});
    WriteStructure("C:\\work\\x.xxs", Benzene(), "the earlier job's");
    const QString release = QStringLiteral("C:\\work\\release");
    InstallFakeCompanion(
        {AwaitStep(release), WriteStep(StatusFolder() + "QelbrixFilConvE.Txt", "\"error\""), Finished()});
    QTimer::singleShot(100, [&] { WriteLines(release, {"go"}); });
    Import();
    EXPECT_EQ(stat_, QStringLiteral("filerror"));
    EXPECT_TRUE(mark_.isEmpty());
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\x.pdb"));
}

TEST_F(ForeignImportTest, SettingsFileChoosesExtensionsAndFlag)
{
    WriteLines(qb::ProgDrive + qb::ProgFolder + "\\FileConv.dat", {"\"pdb xyz\",7"});
    InstallFakeCompanion({Result("C:\\work\\x.sxs"), Finished()});
    Import();
    EXPECT_EQ(FakeCompanionArgs(), QStringList{"FileConv c:\\work\\x.pdb 1"});
    EXPECT_EQ(mark_, QStringLiteral("xs"));
}

// A companion that never finishes: the wait ends on CONTINUE, or at its limit, as a failure.
struct StuckCase {
    const char* name;
    bool pressContinue;
    const char* status;
};

class StuckCompanionTest : public ForeignImportTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckCompanionTest, TheWaitEndsAsAFailure)
{
    const QString release = QStringLiteral("C:\\work\\release");
    InstallFakeCompanion({AwaitStep(release)});
    QTimer user;
    bool buttonShown = false;
    if (GetParam().pressContinue) {
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (plat::StartedCommands().empty() || buttonShown) return;
            buttonShown = qb::Form1()->Command1->isVisible() && qb::Form1()->Command1->isEnabled();
            qb::Form1()->Command1->click();
        });
        user.start(5);
    } else {
        qb::ImportWaitLimitMs = 200;
    }
    Import();
    user.stop();
    WriteLines(release, {"go"});
    EXPECT_EQ(stat_, QString::fromLatin1(GetParam().status));
    EXPECT_TRUE(mark_.isEmpty());
    EXPECT_EQ(qb::MolFile(1), QStringLiteral("c:\\work\\x.pdb"));
    EXPECT_EQ(buttonShown, GetParam().pressContinue);
}

INSTANTIATE_TEST_SUITE_P(Ends, StuckCompanionTest,
                         ::testing::Values(StuckCase{"continuePressed", true, "waitstopped"},
                                           StuckCase{"limitReached", false, "waittimeout"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForeignImportTest, IncompatibleExtensionAsksAndNoAborts)
{
    qb::MolFile(1) = "c:\\work\\x.qqq";
    QString l1, l2;
    Do([&] {
        l1 = Label1();
        l2 = Label2();
    });
    Choose(2);
    Import();
    EXPECT_EQ(l1, QStringLiteral("qqq files are incompatible."));
    EXPECT_TRUE(l2.startsWith("Continue though a crash is possible?"));
    EXPECT_EQ(stat_, QStringLiteral("userabort"));
    EXPECT_TRUE(plat::StartedCommands().empty());
}

struct ShellCase {
    const char* name;
    const char* command;
    const char* line2;
};

class ShellFailureTest : public LoadingWorld, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(ShellFailureTest, AFailedStartIsTold)
{
    QString l1, l2;
    Do([&] {
        l1 = Label1();
        l2 = Label2();
    });
    int pid = 1;
    qb::ShellAndWait(QString::fromLatin1(GetParam().command), pid, 0);
    EXPECT_EQ(pid, 0);
    EXPECT_EQ(l1, QStringLiteral("The assigned task - ") + QString::fromLatin1(GetParam().command));
    EXPECT_TRUE(l2.startsWith(QString::fromLatin1(GetParam().line2))) << l2.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ShellFailureTest,
    ::testing::Values(ShellCase{"plain", "C:\\nowhere\\noprogram.exe a b", "was not completed, maybe due to an error."},
                      ShellCase{"web", "C:\\nowhere\\getter.exe http://example.org/x.cif out",
                                "was not completed, you have no internet access. Try again later."}),
    [](const auto& info) { return std::string(info.param.name); });

// A file to show in the text viewer when no viewer can be started: the user is told that no
// viewer is set, never the name of a Windows program.
TEST_F(LoadingWorld, WithoutAViewerTheUserIsToldSoNotAWindowsProgram)
{
    qputenv("QELBRIX_OPENER", "no-such-viewer-program");
    const char* const commands[] = {"notepad.exe C:\\work\\bad.xyz", "NOTEPAD.EXE C:\\work\\bad.xyz"};
    for (const char* command : commands) {
        QString l1, l2;
        Do([&] {
            l1 = Label1();
            l2 = Label2();
        });
        int pid = 1;
        qb::ShellAndWait(QString::fromLatin1(command), pid, 1);
        EXPECT_EQ(pid, 0);
        EXPECT_EQ(l1, QStringLiteral("No text viewer is set, so C:\\work\\bad.xyz cannot be shown.")) << command;
        EXPECT_EQ(l2, QStringLiteral("Set QELBRIX_OPENER to a viewer program, or install the desktop's opener (xdg-open).  Click {OK}"));
        EXPECT_FALSE(l1.contains(QLatin1String("notepad"), Qt::CaseInsensitive));
    }
    qunsetenv("QELBRIX_OPENER");
}

// The started program waits for a file the test writes once the quiet wait has given up on it, so
// the test takes only that wait, and the program is seen to end after its release.
TEST_F(LoadingWorld, AProgramThatOutlivesTheWaitCountsAsStarted)
{
    const QString release = QStringLiteral("C:\\work\\release");
    InstallFakeCompanion({AwaitStep(release)});
    qb::SetLabel1(QStringLiteral("before"));
    int pid = 0;
    qb::ShellAndWait(qb::ProgDrive + qb::ProgFolder + QStringLiteral("\\QelbrixUtils.Exe outlive"), pid, -1);
    EXPECT_NE(pid, 0);
    EXPECT_TRUE(plat::ProcessRunning(pid)) << "the wait ended before the program";
    EXPECT_EQ(Label1(), QStringLiteral("before"));
    EXPECT_TRUE(plat::ShownMessages().empty());
    WriteLines(release, {"go"});
    EXPECT_EQ(plat::WaitForProcess(pid, 20000), plat::WaitObject0);
    EXPECT_EQ(FakeCompanionArgs(), QStringList{"outlive"});
}

// While a started program runs, the status line says what is being waited for; afterwards it
// shows again what it showed before.
struct CaptionCase {
    const char* name;
    const char* arguments; // after the companion's name
    int style;
    const char* caption;   // empty: none is shown
};

class ShellCaptionTest : public LoadingWorld, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(ShellCaptionTest, TellsWhatIsWaitedFor)
{
    const QString release = QStringLiteral("C:\\work\\release");
    InstallFakeCompanion({AwaitStep(release)});
    qb::SetLabel1(QStringLiteral("before"));
    QString during;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!during.isEmpty() || plat::StartedCommands().empty()) return;
        during = Label1();
        WriteLines(release, {"go"});
    });
    watch.start(5);
    int pid = 0;
    qb::ShellAndWait(qb::ProgDrive + qb::ProgFolder + "\\QelbrixUtils.Exe " + GetParam().arguments, pid,
                     GetParam().style);
    watch.stop();
    EXPECT_NE(pid, 0);
    const QString caption = QString::fromLatin1(GetParam().caption);
    EXPECT_EQ(during, caption.isEmpty() ? QStringLiteral("before") : caption);
    EXPECT_EQ(Label1(), QStringLiteral("before"));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ShellCaptionTest,
    ::testing::Values(
        CaptionCase{"download", "ReadURL http://example.org/x.cif C:\\x.cif", 0, "Downloading http://example.org/x.cif "},
        CaptionCase{"logo", "ReadURL http://example.org/qblogo.cif C:\\q.cif", 0,
                    "Downloading the Corvane Molecule of Interest."},
        CaptionCase{"update", "ReadURL http://example.org/corvaneupd.txt C:\\u.txt", 0, "Checking update status."},
        CaptionCase{"window", "Zadudov", 1, "Close new windows when you're done."},
        CaptionCase{"hidden", "MakeCorvaneX checkmake", 0, ""},
        CaptionCase{"quietWindow", "Zadudov", -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
