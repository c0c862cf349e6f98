// The real start-up on a temporary root: first-start lay-out, display settings, start count, run
// marker, command line and command-line file, the fatal start-up messages, and shut-down.
#include "StartupFixture.h"
#include "display/DisplayState.h"
#include "dialogue/DialogueState.h"

#include "app/ErrorReport.h"
#include "app/ProgramFolders.h"
#include "app/SaveStructure.h"
#include "app/StartUp.h"
#include "display/DisplaySettings.h"
#include "environment/Environment.h"

#include "platform/Paths.h"
#include "platform/Process.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using namespace qb;

const QString kStartUpSettings = QStringLiteral("C:\\qelbrix\\qlbdisplay.dat");
// Every start appends two lines here and a regular shut-down deletes the file, so its presence
// after a run means that run was cut off.
const QString kRunMarker = QStringLiteral("C:\\temp\\qelbrix\\QelbrixRunLog.Txt");

// The program tree is absent when a test begins. Each test therefore calls InstallIfFirstStart or
// Install itself, or leaves the tree incomplete on purpose to reach one of the fatal messages.
class StartUpTest : public StartupFixture {
protected:
    // One start of the program with the given command line, up to the end of its first
    // activation. False when the program ended during start-up.
    bool Start(const QStringList& args = {QStringLiteral("n")}) { return StartProgram(args); }
    // A start whose first activation ends the program (batch runs): the activation is run here,
    // outside the event loop, so the end of the program reaches the test. True when it ended.
    bool StartAndEnd(const QStringList& args)
    {
        // The globals outlive a start because all starts of a test share one process. The old
        // window, the start count and the done flag are reset by hand so that Main meets them as a
        // new process would.
        DiscardForm1();
        plat::SetCommandArguments(args);
        StartCount = 0;
        StartUpActionsDone = false;
        try {
            Main();
            // The activation is run only while FirstActivate still says it is due, so that
            // start-up actions Main has already carried out are not run twice.
            if (Form1() && FirstActivate == Yea) Form1()->Form_Activate();
        } catch (const ProgramEnded&) {
            return true;
        }
        // Reached when neither Main nor the activation threw, which means the program is still
        // running and its window is still there.
        return false;
    }
    // The installed logo (an elaborated ethanol) as a structure file elsewhere; without its lone
    // pairs it is a chemist's file that is not elaborated.
    static void WriteEthanol(const QString& path, bool withLonePairs)
    {
        // The tests expect 11 atoms from the full file: ethanol's nine atoms plus two lone pairs,
        // which the program counts as atoms.
        QStringList lines = ReadLines(QStringLiteral("C:\\qelbrix\\QbLogo.lxs"));
        // The quotes are part of the search text, so only a line with lp as a complete quoted
        // field is dropped.
        if (!withLonePairs) lines.removeIf([](const QString& l) { return l.contains(QLatin1String("\"lp\"")); });
        WriteLines(path, lines);
    }
    // The command lines the shut-down of the Exit command started.
    static QStringList StartedAtExit()
    {
        // The record is emptied first because start-up starts commands too, the companion among
        // them, and those must not be taken for the shut-down's.
        plat::ClearStartedCommands();
        // EXPECT is needed here: gtest's ASSERT macros return without a value, which does not
        // compile in a function that returns a list.
        EXPECT_TRUE(Exit());
        QStringList started;
        for (const plat::StartedCommand& c : plat::StartedCommands()) started << c.commandLine;
        return started;
    }
    // The Exit command; true when the program ended.
    static bool Exit()
    {
        // In the tests the end of the program arrives as a ProgramEnded exception, so a normal
        // return from ExitProg means that the program did not end.
        try {
            ExitProg();
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }
};

TEST_F(StartUpTest, FirstStartLaysOutTheTreeAndWritesTheDefaultSettings)
{
    // The result tells whether a tree was laid out: true here on the empty root, false for the
    // second call further down.
    ASSERT_TRUE(InstallIfFirstStart());
    EXPECT_TRUE(Exists(QStringLiteral("C:\\programdata\\qelbrix\\qelbrixdrive.dat")));
    for (const char* f : {"qlbdata.dat", "QbLogo.lxs", "QelbrixDirs.Dat", "QelbrixDirChk.Txt", "qelbrixdrive.dat"})
        EXPECT_TRUE(Exists(QStringLiteral("C:\\qelbrix\\") + QString::fromLatin1(f))) << f;
    // The third line, index 2, names the drive. Using value() gives an empty string for a file
    // that is too short, so the comparison fails instead of stopping the test program.
    EXPECT_EQ(ReadLines(QStringLiteral("C:\\programdata\\qelbrix\\qelbrixdrive.dat")).value(2), QStringLiteral("c:"));
    // A second call finds the tree and touches nothing.
    WriteLines(QStringLiteral("C:\\qelbrix\\qlbdata.dat"), {QStringLiteral("user data")});
    EXPECT_FALSE(InstallIfFirstStart());
    // The marker text would be gone if the second call had copied the installed file again, so
    // finding it proves that user data survives later starts.
    EXPECT_EQ(ReadLines(QStringLiteral("C:\\qelbrix\\qlbdata.dat")), QStringList{QStringLiteral("user data")});
}

TEST_F(StartUpTest, RealStartAndExitOnAnEmptyRoot)
{
    ASSERT_TRUE(InstallIfFirstStart());
    ASSERT_TRUE(Start());
    ASSERT_NE(Form1(), nullptr);
    EXPECT_TRUE(Form1()->isVisible());
    EXPECT_EQ(ProgDrive, QStringLiteral("c:"));

    // The settings file exists with the defaults (start count 0 until the shut-down saves).
    const QStringList settings = ReadLines(kStartUpSettings);
    // An ASSERT, because the at() calls below may not go past the end of the list; a shorter file
    // must stop the test here.
    ASSERT_EQ(settings.size(), 8);
    EXPECT_EQ(settings.at(0), QStringLiteral("\"3-o\",-3,.5022,\"\""));
    EXPECT_EQ(settings.at(3), QStringLiteral(".03,1,\" -SLCHMnQTwvdZp- \",0"));
    EXPECT_EQ(settings.at(6), QStringLiteral("\"c:\\qelbrix\\data\\tempdatabkup.sxs\""));
    // The count in memory is already 1 while the file just read still holds 0. The two agree only
    // after the exit further down.
    EXPECT_EQ(StartCount, 1);
    EXPECT_EQ(WinSizeLevel, 3);
    EXPECT_EQ(AtomDim, 22);
    EXPECT_EQ(MaxLig, 16);
    EXPECT_DOUBLE_EQ(EngUnitFactor, 1.0);
    EXPECT_DOUBLE_EQ(BondTol, DefBondTol);
    EXPECT_GT(ElemData(0, 0), 100.0);

    // Folders of the folder list and the TEMP work folders; the molecule log.
    for (const char* d : {"C:\\qelbrix\\data", "C:\\qelbrix\\xray", "C:\\qelbrix\\logs", "C:\\temp\\qelbrix\\temp"})
        EXPECT_TRUE(plat::FolderExists(QString::fromLatin1(d))) << d;
    EXPECT_TRUE(Exists(QStringLiteral("C:\\qelbrix\\molecule.log")));

    // The run marker: a date and a time line for this start.
    const QStringList marker = ReadLines(kRunMarker);
    // One start on an empty root gives two lines, and both are indexed below, so the size has to
    // be certain first.
    ASSERT_EQ(marker.size(), 2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d\\d\\d$")).match(marker.at(0)).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(marker.at(1)).hasMatch());

    // The companion was asked for the batch starter with exactly these words.
    bool companionAsked = false;
    // Only the end of the command line is compared, which leaves the folder the companion was
    // started from open but fixes its name and both words.
    for (const plat::StartedCommand& c : plat::StartedCommands())
        if (c.commandLine.endsWith(QLatin1String("\\QelbrixUtils.Exe MakeCorvaneX checkmake"))) companionAsked = true;
    EXPECT_TRUE(companionAsked);

    ASSERT_TRUE(Exit());
    // A regular exit removes the marker. The next start then begins with a fresh one.
    EXPECT_FALSE(Exists(kRunMarker));
    EXPECT_EQ(ReadLines(kStartUpSettings).last(), QStringLiteral("1"));

    // A second start raises the start count by one.
    ASSERT_TRUE(Start());
    // The start read the 1 saved by the exit above and added one; the new value again reaches the
    // file only through Exit.
    EXPECT_EQ(StartCount, 2);
    ASSERT_TRUE(Exit());
    EXPECT_EQ(ReadLines(kStartUpSettings).last(), QStringLiteral("2"));
}

// Covers the marker across a run without a regular exit: lines pile up over such runs, and a
// single regular exit removes them all.
TEST_F(StartUpTest, TheRunMarkerGainsTwoLinesPerStart)
{
    ASSERT_TRUE(InstallIfFirstStart());
    ASSERT_TRUE(Start());
    // A start whose run was cut off leaves its lines; the next start adds its own.
    DiscardForm1();
    ASSERT_TRUE(Start());
    // Two lines from the run that was cut off and two from this start. DiscardForm1 drops the
    // window without the shut-down, so nothing had deleted the first pair.
    EXPECT_EQ(ReadLines(kRunMarker).size(), 4);
    ASSERT_TRUE(Exit());
    EXPECT_FALSE(Exists(kRunMarker));
}

TEST_F(StartUpTest, KilojoulesInTheSettingsSelectTheirFactor)
{
    ASSERT_TRUE(InstallIfFirstStart());
    // The 2 that opens the sixth line selects kilojoules, where the default file has 1. The 5 on
    // the last line is the stored start count, which this start raises to 6.
    WriteLines(kStartUpSettings, {QStringLiteral("\"3-o\",-3,.5022,\"\""), QStringLiteral("32,24,1,0"), QStringLiteral("1,0,0,0"),
                           QStringLiteral(".03,1,\" -SLCHMnQTwvdZp- \",0"), QStringLiteral("0,1,1,0"),
                           QStringLiteral("2,0,1,0"), QStringLiteral("\"c:\\qelbrix\\data\\tempdatabkup.sxs\""),
                           QStringLiteral("5")});
    ASSERT_TRUE(Start());
    EXPECT_DOUBLE_EQ(EngUnitFactor, 4.184083);
    EXPECT_EQ(EngUnitText, QStringLiteral(" kJ/mol"));
    // The scale follows the unit: 4.184083 times 25.0001 is about 104.6025. A change of the factor
    // alone would leave energies drawn at the wrong scale, so both are checked.
    EXPECT_DOUBLE_EQ(EngScale, 4.184083 * 25.0001);
    EXPECT_EQ(StartCount, 6);
    ASSERT_TRUE(Exit());
    // The unit has to survive the save, or the next start would fall back to the factor 1.0.
    EXPECT_TRUE(ReadLines(kStartUpSettings).at(5).startsWith(QStringLiteral("2,")));
}

TEST_F(StartUpTest, SettingsRepairsReachTheFileAtExit)
{
    ASSERT_TRUE(InstallIfFirstStart());
    // This file has seven lines, as the one with the energy unit is left out, and three values on
    // its first line need repair: level 15, the positive 2.5 and .3239.
    WriteLines(kStartUpSettings, {QStringLiteral("\"15-o\",2.5,.3239,\"\""), QStringLiteral("32,24,1,0"), QStringLiteral("1,0,0,0"),
                           QStringLiteral(".03,1,\" -SLCHMnQTwvdZp- \",0"), QStringLiteral("0,1,1,0"),
                           QStringLiteral("\"c:\\qelbrix\\data\\tempdatabkup.sxs\""), QStringLiteral("3")});
    ASSERT_TRUE(Start());
    EXPECT_EQ(WinSizeLevel, 3);
    // The letter after the dash is kept although the level before it was replaced, so the two
    // parts of the display code are repaired separately.
    EXPECT_EQ(DispMode(2), QStringLiteral("o"));
    ASSERT_TRUE(Exit());
    // Level 15 became 3, 2.5 became -2.5 and .3239 became .5022. The -2.5 also shows that the file
    // was read and repaired, since a reset to the defaults would have written -3.
    EXPECT_EQ(ReadLines(kStartUpSettings).at(0), QStringLiteral("\"3-o\",-2.5,.5022,\"\""));
}

TEST_F(StartUpTest, AnUnreadableSettingsFileIsReplacedByTheDefaultsOnce)
{
    ASSERT_TRUE(InstallIfFirstStart());
    // Two lines that fit no field at all, unlike the damaged single numbers tested further down,
    // so nothing in the file can be kept.
    WriteLines(kStartUpSettings, {QStringLiteral("garbage"), QStringLiteral("more garbage")});
    ASSERT_TRUE(Start());
    EXPECT_EQ(ReadLines(kStartUpSettings).at(3), QStringLiteral(".03,1,\" -SLCHMnQTwvdZp- \",0"));
    // The replacement is silent: the user gets no message as long as the defaults can be written.
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(StartUpTest, SettingsThatCanNeitherBeReadNorWrittenEndWithAMessageNamingThem)
{
    ASSERT_TRUE(InstallIfFirstStart());
    // A folder where the settings file should be: it cannot be read, and the defaults cannot be
    // written over it.
    MakeFolder(kStartUpSettings);
    // Start reports false because the program ended before its first activation was over.
    EXPECT_FALSE(Start());
    ASSERT_EQ(Messages().size(), 1);
    const QString m = Messages().at(0);
    // The message gives the folder twice, as the program's own C: path and as the host's real
    // path, so the user can find it on the disk.
    EXPECT_TRUE(m.startsWith(QStringLiteral("The display settings file qlbdisplay.dat in the folder c:\\qelbrix (") +
                             Host(QStringLiteral("C:\\qelbrix")) + QStringLiteral(") can neither be read nor written.")))
        << m.toStdString();
    EXPECT_TRUE(m.endsWith(QStringLiteral("Impossible to continue.")));
    EXPECT_EQ(Form1(), nullptr);
}

// A number beyond its field's range is damage to that field only: it takes its default, the rest
// of the file is kept, and the start goes on to load the structure it was given.
struct DamagedSettingsCase {
    // Becomes the last part of the test's name through the generator below, so it has to be unique
    // and made of letters, digits or underscores.
    const char* name;
    // Zero-based index into the settings lines built by the test.
    int line;
    // Replaces the whole line, so the undamaged fields of that line have to be repeated in it.
    const char* text;
    // The values expected after the start: the default where the damage hit that field, otherwise
    // the number from the test's base file.
    int halfW, runCount;
    double vdw;
    int level;
};

// The parameter interface is added to the existing fixture, which gives these tests the same start
// and file helpers as the plain ones.
class DamagedSettingsTest : public StartUpTest, public ::testing::WithParamInterface<DamagedSettingsCase> {};

TEST_P(DamagedSettingsTest, TheDamagedNumberIsRepairedAndTheStartGoesOn)
{
    const DamagedSettingsCase& c = GetParam();
    ASSERT_TRUE(InstallIfFirstStart());
    // The base values differ from the defaults on purpose: level 5 against 3, half width 40
    // against 32, run count 17 against 0, .9 against DefVdwBound. A reset of the whole file would
    // therefore show up in the fields that were not damaged.
    QStringList lines{QStringLiteral("\"5-o\",-2,.9,\"\""), QStringLiteral("40,30,1,17"), QStringLiteral("0,0,0,0"),
                      QStringLiteral(".05,2,\" -SLCHMnQTwvdZp- \",.02"), QStringLiteral("0,1,1,.05"),
                      QStringLiteral("1,0,1,0"), QStringLiteral("\"c:\\qelbrix\\data\\tempdatabkup.sxs\""),
                      QStringLiteral("7")};
    // Exactly one line is exchanged. For longField the half width 7e99 falls back to 32 while the
    // 30 beside it stays.
    lines[c.line] = QString::fromLatin1(c.text);
    WriteLines(kStartUpSettings, lines);
    WriteEthanol(QStringLiteral("C:\\work\\Ethanol.sxs"), true);
    ASSERT_TRUE(Start({QStringLiteral("C:\\work\\Ethanol.sxs")}));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join("|").toStdString();
    // The 7 on the last line plus this start. A file replaced by the defaults would have given 1.
    EXPECT_EQ(StartCount, 8);
    EXPECT_EQ(NumAtoms, 11);
    EXPECT_EQ(ViewHalfW, c.halfW);
    // No case damages the half height, so it must stay at 30 even when its neighbour on the same
    // line is repaired.
    EXPECT_EQ(ViewHalfH, 30);
    // In the hugeLong case 9999999990 does not fit a 32-bit integer, so the count restarts at 0;
    // the other cases keep 17.
    EXPECT_EQ(RunCount, c.runCount);
    EXPECT_DOUBLE_EQ(VdwBound, c.vdw);
    // The code 1e999-o loses its level and gets 3; the other cases keep the 5 of the base file.
    EXPECT_EQ(WinSizeLevel, c.level);
    EXPECT_DOUBLE_EQ(CovRadAdjTol, .05);
}

// A number beyond its field's range is damage to that field only: it takes its default, the rest
// of the file is kept, and the start goes on to load the structure it was given.
INSTANTIATE_TEST_SUITE_P(
    BeyondRange, DamagedSettingsTest,
    ::testing::Values(DamagedSettingsCase{"longField", 1, "7e99,30,1,17", 32, 17, .9, 5},
                      DamagedSettingsCase{"hugeLong", 1, "40,30,1,9999999990", 40, 0, .9, 5},
                      DamagedSettingsCase{"beyondDouble", 0, "\"5-o\",-2,1e999,\"\"", 40, 17, DefVdwBound, 5},
                      DamagedSettingsCase{"displayCode", 0, "\"1e999-o\",-2,.9,\"\"", 40, 17, .9, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, AnEmptyOptionStringResetsTheSettingsToTheirDefaults)
{
    ASSERT_TRUE(InstallIfFirstStart());
    // Apart from the empty option string the values are legal but not the defaults, so each number
    // that comes back as its default was changed by the reset and not by a range repair.
    WriteLines(kStartUpSettings, {QStringLiteral("\"5-o\",-2,.9,\"\""), QStringLiteral("40,30,0,17"), QStringLiteral("0,0,0,0"),
                           QStringLiteral(".05,2,\"\",.02"), QStringLiteral("1,0,0,.05"), QStringLiteral("2,0,0,1"),
                           QStringLiteral("\"c:\\qelbrix\\data\\tempdatabkup.sxs\""), QStringLiteral("9")});
    ASSERT_TRUE(Start());
    // The empty string is what triggers the reset, and it is itself replaced by the default
    // letters, so the next start does not reset again.
    EXPECT_EQ(OptionLetterString(), DefEnvCodes);
    EXPECT_DOUBLE_EQ(VdwBound, DefVdwBound);
    EXPECT_EQ(RunCount, 0);
    EXPECT_DOUBLE_EQ(EngUnitFactor, 1.0);
    EXPECT_DOUBLE_EQ(BondTol, DefBondTol);
    // The display code is kept.
    EXPECT_EQ(WinSizeLevel, 5);
    const QStringList lines = ReadLines(kStartUpSettings);
    ASSERT_EQ(lines.size(), 8);
    // The reset cuts through this line: the code 5-o stays, while -2 and .9 go back to -3 and
    // .5022.
    EXPECT_EQ(lines.at(0), QStringLiteral("\"5-o\",-3,.5022,\"\""));
    EXPECT_EQ(lines.at(1), QStringLiteral("32,24,1,0"));
    EXPECT_EQ(lines.at(3), QStringLiteral(".03,1,\" -SLCHMnQTwvdZp- \",0"));
    EXPECT_EQ(lines.at(5), QStringLiteral("1,0,1,0"));
    // No exit has run yet, so the start itself has rewritten the file, and with the raised count:
    // 9 plus 1. The start count is not part of the reset.
    EXPECT_EQ(lines.at(7), QStringLiteral("10"));
}

TEST_F(StartUpTest, AnUnwritableProgramTreeEndsWithAMessageNamingIt)
{
    // A file where the program folder should be: the first start cannot lay out its tree.
    WriteLines(QStringLiteral("C:\\qelbrix"), {QStringLiteral("not a folder")});
    // The call is made directly and not through Start, so the exception that stands for the
    // program's end reaches the test and can be checked.
    EXPECT_THROW(InstallIfFirstStart(), ProgramEnded);
    ASSERT_EQ(Messages().size(), 1);
    const QString m = Messages().at(0);
    EXPECT_TRUE(m.startsWith(QStringLiteral("The program folder could not be laid out: C:\\qelbrix ("))) << m.toStdString();
    // The host's root folder has to appear in the text, as the C: path alone would not tell the
    // user where the obstacle lies.
    EXPECT_TRUE(m.contains(plat::RootDir())) << m.toStdString();
    EXPECT_TRUE(m.endsWith(QStringLiteral("Impossible to continue.")));
    EXPECT_FALSE(Exists(QStringLiteral("C:\\programdata\\qelbrix\\qelbrixdrive.dat")));
}

TEST_F(StartUpTest, MissingDriveFileEndsWithItsMessage)
{
    // The program folder exists but holds no drive file, which is neither an empty root nor a
    // complete installation.
    MakeFolder(QStringLiteral("C:\\qelbrix"));
    EXPECT_FALSE(Start());
    ASSERT_EQ(Messages().size(), 1);
    // The message is one string with CRLF line ends; splitting it allows each line, and their
    // number, to be checked.
    const QStringList lines = Messages().at(0).split(QStringLiteral("\r\n"));
    // No web address is known before the settings are read, so no download page is named.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.at(0), QStringLiteral("The file QelbrixDrive.Dat is not in the Directory C:\\ProgramData\\Qelbrix."));
    EXPECT_EQ(lines.at(1), QStringLiteral("Copy this file from folder \\Qelbrix, to C:\\ProgramData\\Qelbrix."));
    EXPECT_EQ(lines.at(2), QStringLiteral("Line 3 must point to the correct drive/directory that hosts folder \\Qelbrix"));
    EXPECT_EQ(lines.at(3), QString());
    EXPECT_EQ(lines.at(4), QStringLiteral("Impossible to continue."));
    EXPECT_EQ(Form1(), nullptr);
}

TEST_F(StartUpTest, AMessageBoxCancelledEarlierDoesNotSilenceTheEndOfTheProgram)
{
    // A restart after an error whose report the user cancelled: message boxes are held back, but
    // the program must not end without saying why.
    MakeFolder(QStringLiteral("C:\\qelbrix"));
    // 2 is the result of the Cancel button. It stays in this global after the box is closed and
    // holds back later message boxes.
    MsgBoxResult = 2;
    EXPECT_FALSE(Start());
    // Exactly one message in spite of the cancelled state: the fatal one gets through.
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().at(0).startsWith(QStringLiteral("The file QelbrixDrive.Dat is not in the Directory")));
}

TEST_F(StartUpTest, ProgramMissingAtTheDrivesCandidateEndsWithItsMessage)
{
    ASSERT_TRUE(InstallIfFirstStart());
    // The tree was laid out on C:, but the third line now points to D:, where there is no program.
    // The drive file is readable, so it is the check of the place it names that has to fail.
    WriteLines(QStringLiteral("C:\\programdata\\qelbrix\\qelbrixdrive.dat"),
               {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("d:\\")});
    EXPECT_FALSE(Start());
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages().at(0), QStringLiteral("Start Corvane.EXE from it's installation folder, \\Qelbrix,\r\n"
                                                "by right-clicking it and selecting 'Run As Administrator'\r\n"
                                                "Ensure that there is a copy of QelbrixDrive.Dat in \\Qelbrix.\r\n"
                                                "Impossible to continue."));
}

// Line three may be edited by hand. Blanks around it, capitals, a closing backslash and a missing
// colon are all evened out.
TEST_F(StartUpTest, DriveFileLineThree)
{
    struct Case {
        const char* line;
        const char* drive;
    };
    // In the third case the blanks and capitals go and the folder stays, giving e:\apps; a bare d
    // gains its colon. The result has no closing backslash, so callers can append one.
    for (const Case& c : {Case{"d:\\", "d:"}, Case{"d", "d:"}, Case{" E:\\Apps ", "e:\\apps"}, Case{"c:", "c:"},
                          Case{"c:\\progs\\", "c:\\progs"}})
        EXPECT_EQ(DriveFromLine3(QString::fromLatin1(c.line)), QString::fromLatin1(c.drive)) << c.line;
}

TEST_F(StartUpTest, DriveFileFoundInTheCurrentProgramFolderIsCopiedAndItsDriveTaken)
{
    // An installation on drive E: started from inside its folder; the fixed place has no drive file.
    WriteLines(QStringLiteral("E:\\work\\qelbrix\\qelbrixdrive.dat"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c:")});
    MakeFolder(QStringLiteral("E:\\work\\qelbrix\\data"));
    plat::ChDrive(QStringLiteral("E"));
    // The current folder lies one level below the program folder and is written in other capitals,
    // so the search has to go upwards and ignore case.
    plat::ChDir(QStringLiteral("E:\\WORK\\Qelbrix\\data"));
    GetDriveData(QStringLiteral("GetData"));
    // The drive file found there says c: on its third line, yet the result is e:\work. The place
    // where the file was found wins over what it says.
    EXPECT_EQ(ProgDrive, QStringLiteral("e:\\work"));
    EXPECT_EQ(CurDrive, ProgDrive);
    // The copy in the fixed place lets a later start find the drive file from any current folder.
    EXPECT_TRUE(Exists(QStringLiteral("C:\\programdata\\qelbrix\\qelbrixdrive.dat")));
}

TEST_F(StartUpTest, AFolderMerelyNamedLikeTheProgramFolderIsNotTakenForIt)
{
    ASSERT_TRUE(InstallIfFirstStart());
    // The name matches but the folder holds no drive file. The name alone does not count, so the
    // drive comes from the installed file and stays c:.
    MakeFolder(QStringLiteral("E:\\src\\qelbrix\\build"));
    plat::ChDrive(QStringLiteral("E"));
    plat::ChDir(QStringLiteral("E:\\src\\qelbrix\\build"));
    GetDriveData(QStringLiteral("GetData"));
    EXPECT_EQ(ProgDrive, QStringLiteral("c:"));
}

TEST_F(StartUpTest, FolderListMakesItsFoldersAndTheTempWorkFolders)
{
    Install();
    InitTempDirs();
    // The first entry has blanks around it that must not become part of the folder's name; the
    // second needs its parent folder xray2 made as well.
    WriteLines(QStringLiteral("C:\\qelbrix\\QelbrixDirs.Dat"), {QStringLiteral(" newdata "), QStringLiteral("xray2\\cif")});
    MakeDataDirs();
    EXPECT_TRUE(plat::FolderExists(QStringLiteral("C:\\qelbrix\\newdata")));
    EXPECT_TRUE(plat::FolderExists(QStringLiteral("C:\\qelbrix\\xray2\\cif")));
    EXPECT_FALSE(Exists(QStringLiteral("C:\\qelbrix\\newdata\\QelbrixDirChk.Txt")));
    EXPECT_TRUE(plat::FolderExists(QStringLiteral("C:\\temp\\qelbrix\\temp")));
    EXPECT_TRUE(Messages().isEmpty());

    // A folder that cannot be made is named in one message.
    WriteBytes(QStringLiteral("C:\\qelbrix\\blocked"), "a file where a folder should be");
    // blocked is a file, so no folder can be made below it, whatever the rights of the user
    // running the test.
    WriteLines(QStringLiteral("C:\\qelbrix\\QelbrixDirs.Dat"), {QStringLiteral("blocked\\inner")});
    MakeDataDirs();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().at(0).contains(QStringLiteral("blocked\\inner"))) << Messages().at(0).toStdString();
}

TEST_F(StartUpTest, EmptyFolderListMakesOnlyTheTempWorkFolders)
{
    Install();
    InitTempDirs();
    // Install may have left this check file behind. It is deleted so that finding it at the end
    // proves MakeDataDirs wrote it.
    plat::Kill(QStringLiteral("C:\\qelbrix\\QelbrixDirChk.Txt"));
    WriteLines(QStringLiteral("C:\\qelbrix\\QelbrixDirs.Dat"), {});
    MakeDataDirs();
    EXPECT_TRUE(plat::FolderExists(QStringLiteral("C:\\temp\\qelbrix")));
    EXPECT_TRUE(plat::FolderExists(QStringLiteral("C:\\temp\\qelbrix\\temp")));
    EXPECT_EQ(ReadLines(QStringLiteral("C:\\qelbrix\\QelbrixDirChk.Txt")), QStringList{QStringLiteral("Directory Created/Found")});
}

struct ParseCase {
    const char* line;
    // The expected CmdArgs(0) to CmdArgs(5) in order, with an empty string where the line has
    // fewer words.
    std::array<const char*, 6> words;
};

TEST_F(StartUpTest, ParseCmdArgsSplitsTheCommandLine)
{
    // The file name may contain blanks: it ends at the first blank after its first dot. So c:\my
    // dir\mol.sxs stays whole, but in c:\my.dir\a b.sxs the dot belongs to the folder and the name
    // is cut after the a. The sixth word takes whatever remains, as in "c d e".
    const ParseCase cases[] = {
        {"StartRC c:\\x\\mol.sxs minx a n lastlog", {"startrc", "c:\\x\\mol.sxs", "minx", "a", "n", "lastlog"}},
        {"StartRC c:\\my dir\\mol.sxs", {"startrc", "c:\\my dir\\mol.sxs", "", "", "", ""}},
        {"StartRC c:\\my.dir\\a b.sxs show", {"startrc", "c:\\my.dir\\a", "b.sxs", "show", "", ""}},
        {"StartRC 12345", {"startrc", "12345", "", "", "", ""}},
        {"StartRC ~", {"startrc", "~", "", "", "", ""}},
        {"StartRC x.sxs invnt a b c d e", {"startrc", "x.sxs", "invnt", "a", "b", "c d e"}},
        {"StartRC mol.", {"startrc", "mol.", "", "", "", ""}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.line);
        QString line = QString::fromLatin1(c.line);
        ParseCmdArgs(line);
        for (int k = 0; k <= 5; ++k) EXPECT_EQ(CmdArgs(k), QString::fromLatin1(c.words[k])) << k;
    }
}

TEST_F(StartUpTest, CommandLineActions)
{
    ASSERT_TRUE(InstallIfFirstStart());
    struct Case {
        QStringList args;
        const char* envLine;  // what reaches the setting commands, nullptr for nothing
    };
    // The lines are compared exactly, so a lone ~ arrives with two blanks behind it. The number
    // 12345 and the letter n must neither reach the setting commands nor load a structure.
    const Case cases[] = {
        {{QStringLiteral("~")}, "~  "},
        {{QStringLiteral("~"), QStringLiteral("vdwb"), QStringLiteral("0.6")}, "~ vdwb 0.6"},
        {{QStringLiteral("~vdwb"), QStringLiteral("0.6")}, "~vdwb 0.6"},
        {{QStringLiteral("12345")}, nullptr},
        {{QStringLiteral("n")}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The log would otherwise carry entries over from the start before, and the size check
        // below would count them.
        SetEnvVarsLog().clear();
        ASSERT_TRUE(Start(c.args));
        if (c.envLine) {
            ASSERT_EQ(SetEnvVarsLog().size(), 1);
            EXPECT_EQ(SetEnvVarsLog().at(0), QString::fromLatin1(c.envLine));
        } else {
            EXPECT_TRUE(SetEnvVarsLog().isEmpty());
        }
        EXPECT_EQ(NumAtoms, 0);
        EXPECT_TRUE(LogoExt.isEmpty());
    }
}

TEST_F(StartUpTest, CommandLineFileRunsItsSettingLinesSilently)
{
    Install();
    // A leftover listing, there to show that a run replaces it and does not append to it.
    WriteLines(QStringLiteral("C:\\qelbrix\\CurrSettings.Dat"), {QStringLiteral("old listing")});
    // Of these four lines only the two that begin with ~ once their blanks are cut off are
    // commands. The comment and the empty line are skipped without a message.
    WriteLines(QStringLiteral("C:\\qelbrix\\CorvaneComLine.txt"),
               {QStringLiteral("~ann 3"), QStringLiteral("a comment"), QStringLiteral("   ~hint 0  "), QString()});
    SetEnvVarsLog().clear();
    FormActive(1) = 0;
    RunComLineFile(1);
    EXPECT_EQ(StartArg, 1);
    EXPECT_EQ(SetEnvVarsLog(), QStringList({QStringLiteral("~ann 3"), QStringLiteral("~hint 0")}));
    // The listing of the last run is gone; this run's commands start a new one.
    EXPECT_EQ(ReadLines(QStringLiteral("C:\\qelbrix\\CurrSettings.Dat")),
              QStringList({QStringLiteral("ann - 3"), QStringLiteral("hint -NAY")}));
}

TEST_F(StartUpTest, AStructureFileOnTheCommandLineIsLoadedAsMoleculeA)
{
    ASSERT_TRUE(InstallIfFirstStart());
    WriteEthanol(QStringLiteral("C:\\work\\Ethanol.sxs"), true);
    ASSERT_TRUE(Start({QStringLiteral("C:\\work\\Ethanol.sxs")}));
    EXPECT_EQ(NumMols, 1);
    // Molecule A is the only one loaded, so its last atom is also the last of all atoms.
    EXPECT_EQ(LastAtomA, 11);
    EXPECT_EQ(NumAtoms, 11);
    // Compared in lower case, because the test is about which file was loaded and not about how
    // its path is capitalised.
    EXPECT_EQ(MolFile(1).toLower(), QStringLiteral("c:\\work\\ethanol.sxs"));
    EXPECT_TRUE(LogoExt.isEmpty()) << "no welcome display";
    // The load has used the command line; a later Load from the menu asks for its file.
    for (int k = 0; k <= 5; ++k) EXPECT_TRUE(CmdArgs(k).isEmpty()) << k;
}

TEST_F(StartUpTest, TheMenuCopiesTheModelsImage)
{
    ASSERT_TRUE(InstallIfFirstStart());
    WriteEthanol(QStringLiteral("C:\\work\\ethanol.sxs"), true);
    ASSERT_TRUE(Start({QStringLiteral("C:\\work\\ethanol.sxs")}));
    // The image lies beside the structure file and takes its full name, with the dot of the
    // extension turned into an underscore.
    const QString image = QStringLiteral("C:\\work\\ethanol_sxs.jpg");
    // Deleted first, so that the image found below can only come from the menu command.
    plat::Kill(image);
    ClickLabel(2);  // "Inverse"
    OK();
    Form1()->MenuItem(QStringLiteral("mnuUtilCp"))->trigger();
    EXPECT_TRUE(Exists(image));
    EXPECT_EQ(JpgQualAdj, 0) << "the menu's finer quality holds for its own copy only";
    // Only the movements panel, opened after the load, keeps its code (ethanol is elaborated:
    // strain measures).
    EXPECT_EQ(CurCmd, QStringLiteral("MVMSX"));
    EXPECT_EQ(CmdDepth, 1);
}

TEST_F(StartUpTest, ABatchMinimisationRunEndsTheProgram)
{
    ASSERT_TRUE(InstallIfFirstStart());
    WriteEthanol(QStringLiteral("C:\\work\\ethanol.sxs"), true);
    // StartAndEnd is used because the program ends inside its first activation, where the
    // exception has to reach the test and not the event loop.
    ASSERT_TRUE(StartAndEnd({QStringLiteral("C:\\work\\ethanol.sxs"), QStringLiteral("minx"), QStringLiteral("1"),
                             QStringLiteral("a"), QStringLiteral("lastlog")}));
    // The batch run leaves through the regular shut-down: the marker is gone and, below, the start
    // count is saved.
    EXPECT_FALSE(Exists(kRunMarker));
    EXPECT_EQ(ReadLines(kStartUpSettings).last(), QStringLiteral("1"));
}

TEST_F(StartUpTest, MissingCompanionIsReportedAndStartUpGoesOn)
{
    ASSERT_TRUE(InstallIfFirstStart());
    // A program folder of binaries that holds the modeller but not the companion.
    QTemporaryDir bin;
    // Only the modeller is linked into the new folder, so the companion is the one program that
    // cannot be found there.
    ASSERT_TRUE(QFile::link(QStringLiteral(QELBRIX_CORVANE_BIN), bin.path() + QStringLiteral("/corvane")));
    qputenv("QELBRIX_BIN_DIR", bin.path().toLocal8Bit());
    // The result is kept and checked only after the variable is removed. A failing ASSERT returns
    // at once and would leave the changed folder in force for the tests that follow.
    const bool started = Start({QStringLiteral("abc")});
    qunsetenv("QELBRIX_BIN_DIR");
    ASSERT_TRUE(started);
    ASSERT_GE(Messages().size(), 1);
    EXPECT_EQ(Messages().at(0), QStringLiteral("QelbrixUtils.Exe, a critically important file, is missing from \\Qelbrix. "
                                                "Shut down now and restore this file."));
}

TEST_F(StartUpTest, StartUpCleanUpRemovesOnlyTemporaryFiles)
{
    ASSERT_TRUE(InstallIfFirstStart());
    // The names cover both sides of the rule: three conversion files that must go, and exports,
    // user files and the logo that must stay. They are written before the start, so its clean-up
    // meets them.
    for (const char* f : {"conv.xcc", "conv.xlc", "conv.xxs", "export.xyz", "notes.xml", "mine.sxs", "QbLogo.lxs"})
        WriteLines(QStringLiteral("C:\\qelbrix\\") + QString::fromLatin1(f), {QStringLiteral("1,2,3,\"C\",1"), QStringLiteral("0,0,0,\"#t\",0")});
    ASSERT_TRUE(Start({QStringLiteral("abc")}));
    for (const char* gone : {"conv.xcc", "conv.xlc", "conv.xxs"})
        EXPECT_FALSE(Exists(QStringLiteral("C:\\qelbrix\\") + QString::fromLatin1(gone))) << gone;
    for (const char* kept : {"export.xyz", "notes.xml", "mine.sxs", "QbLogo.lxs"})
        EXPECT_TRUE(Exists(QStringLiteral("C:\\qelbrix\\") + QString::fromLatin1(kept))) << kept;
}

TEST_F(StartUpTest, ShutDownRemovesTemporaryFilesAndKeepsTheLogo)
{
    ASSERT_TRUE(InstallIfFirstStart());
    ASSERT_TRUE(Start());
    // Written after the start, so that only the shut-down's clean-up can have removed them. The
    // downloaded .cif goes as well, while the exported .xyz stays.
    for (const char* f : {"dl.cif", "conv.xcc", "export.xyz"})
        WriteLines(QStringLiteral("C:\\qelbrix\\") + QString::fromLatin1(f), {QStringLiteral("some data line")});
    ASSERT_TRUE(Exit());
    EXPECT_FALSE(Exists(QStringLiteral("C:\\qelbrix\\dl.cif")));
    EXPECT_FALSE(Exists(QStringLiteral("C:\\qelbrix\\conv.xcc")));
    EXPECT_TRUE(Exists(QStringLiteral("C:\\qelbrix\\export.xyz")));
    EXPECT_TRUE(Exists(QStringLiteral("C:\\qelbrix\\QbLogo.lxs")));
}

TEST_F(StartUpTest, CountRunSetsTheTidyFlags)
{
    struct Case {
        // RunCount before the call. CountRun adds one first and decides by the new value, so 59
        // tests the behaviour at 60.
        int before;
        int newStrImage;
        int locStor;
        std::array<const char*, 6> flags;  // 1..6
        int level;
    };
    // The new counts 60, 100 and 120 are due, with flag 1 set and a level of 3 or 5; 5 is not, and
    // its level is 0. At 100 flag 5 joins in, at 120 flag 2. Flag 3 follows newStrImage, and flag
    // 6 is NAY, YEA or REX for locStor 0, 1 or 2.
    const Case cases[] = {
        {59, 1, 0, {"YEA", "NAY", "YEA", "NAY", "NAY", "NAY"}, 3},
        {59, 0, 1, {"YEA", "NAY", "NAY", "NAY", "NAY", "YEA"}, 3},
        {99, 1, 2, {"YEA", "NAY", "YEA", "NAY", "YEA", "REX"}, 5},
        {119, 0, 0, {"YEA", "YEA", "NAY", "NAY", "NAY", "NAY"}, 3},
        {4, 1, 0, {"NAY", "NAY", "YEA", "NAY", "NAY", "NAY"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Clears flags and level left by the case before, which could otherwise hide a value that
        // CountRun fails to set.
        InitGlobals();
        RunCount = c.before;
        NewStrImage = c.newStrImage;
        LocStorOpt = c.locStor;
        CountRun();
        EXPECT_EQ(RunCount, c.before + 1);
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(TidyFlags(k), QString::fromLatin1(c.flags[k - 1])) << k;
        EXPECT_EQ(TidyLevel, c.level);
    }
}

TEST_F(StartUpTest, TidyProgramStartsWithTheFlagWordsWhenDue)
{
    ASSERT_TRUE(InstallIfFirstStart());
    WriteLines(QStringLiteral("C:\\qelbrix\\tidyqb.bat"), {QStringLiteral("rem tidy up")});
    ASSERT_TRUE(Start());
    // Set after the start, because the start reads the run count from the settings file and would
    // overwrite it.
    RunCount = 59;
    NewStrImage = 1;
    LocStorOpt = 0;
    CountRun();
    // CountRun only sets the flags and the level; the batch file is started by the shut-down, with
    // the drive and the six flag words as its arguments.
    const QStringList started = StartedAtExit();
    EXPECT_TRUE(started.contains(QStringLiteral("c:\\qelbrix\\tidyqb.bat c: YEA NAY YEA NAY NAY NAY"), Qt::CaseInsensitive))
        << started.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(StartUpTest, ASaveUnderSaveAsCountsTowardsTheTidyProgram)
{
    ASSERT_TRUE(InstallIfFirstStart());
    WriteLines(QStringLiteral("C:\\qelbrix\\tidyqb.bat"), {QStringLiteral("rem tidy up")});
    // 59 counted events stored, pictures of new structures on, no local storage option.
    WriteLines(kStartUpSettings, {QStringLiteral("\"3-o\",-3,.5022,\"\""), QStringLiteral("32,24,1,59"), QStringLiteral("1,0,0,0"),
                           QStringLiteral(".03,1,\" -SLCHMnQTwvdZp- \",0"), QStringLiteral("0,1,1,0"),
                           QStringLiteral("1,0,1,0"), QStringLiteral("\"c:\\qelbrix\\data\\tempdatabkup.sxs\""),
                           QStringLiteral("3")});
    WriteEthanol(QStringLiteral("C:\\work\\ethanol.sxs"), true);
    ASSERT_TRUE(Start({QStringLiteral("C:\\work\\ethanol.sxs")}));
    ASSERT_EQ(NumAtoms, 11);
    // Loading the structure must not have counted, or the save below would not be the sixtieth
    // event.
    ASSERT_EQ(RunCount, 59);
    // The answer has to be in place before SaveStr asks for the file name, since nobody is there
    // to type it.
    Answer(QStringLiteral("c:\\qelbrix\\data\\saved.sxs"));
    SaveStr(SvaMode, 1);
    ASSERT_TRUE(Exists(QStringLiteral("C:\\qelbrix\\data\\saved.sxs")));
    EXPECT_EQ(RunCount, 60);
    EXPECT_EQ(TidyLevel, 3);
    const QStringList started = StartedAtExit();
    EXPECT_TRUE(started.contains(QStringLiteral("c:\\qelbrix\\tidyqb.bat c: YEA NAY YEA NAY NAY NAY"), Qt::CaseInsensitive))
        << started.join(QStringLiteral(" | ")).toStdString();
    // The 60 is stored at exit, so the counting goes on over later runs.
    EXPECT_EQ(ReadLines(kStartUpSettings).at(1), QStringLiteral("32,24,1,60"));
}

struct NewLogoCase {
    const char* file;
    bool lonePairs;  // elaborated as loaded
    // Whether the logo file must equal the loaded file after the exit, or still be the installed
    // one.
    bool becomesLogo;
};

TEST_F(StartUpTest, ANewLogoIsTheStructureLoadedAtExit)
{
    const NewLogoCase cases[] = {
        {"C:\\work\\ethanol.sxs", true, true},    // elaborated structure file
        {"C:\\work\\ethanol.xxs", false, true},   // converted from diffraction data
        {"C:\\work\\bare.sxs", false, false},     // not elaborated: the logo stays
    };
    ASSERT_TRUE(InstallIfFirstStart());
    const QString logo = QStringLiteral("C:\\qelbrix\\QbLogo.lxs");
    const QByteArray installed = ReadBytes(logo);
    for (const NewLogoCase& c : cases) {
        SCOPED_TRACE(c.file);
        // An earlier case may have replaced the logo, and WriteEthanol builds its file from the
        // logo, so the installed bytes are put back first.
        WriteBytes(logo, installed);
        const QString file = QString::fromLatin1(c.file);
        WriteEthanol(file, c.lonePairs);
        ASSERT_TRUE(Start({file}));
        ASSERT_GT(NumAtoms, 0);
        // Set after the start so that the start cannot reset it; the exit then decides by the
        // structure in memory.
        NewLogo = 1;
        ASSERT_TRUE(Exit());
        // The .xxs file becomes the logo although it has no lone pairs, while the .sxs file
        // without them does not. Comparing bytes shows that the logo is an exact copy.
        EXPECT_EQ(ReadBytes(logo), c.becomesLogo ? ReadBytes(file) : installed);
    }
}

TEST_F(StartUpTest, BatchRunNeverStartsTheTidyProgram)
{
    ASSERT_TRUE(InstallIfFirstStart());
    WriteLines(QStringLiteral("C:\\qelbrix\\tidyqb.bat"), {QStringLiteral("rem tidy up")});
    ASSERT_TRUE(Start());
    // A level above 0 makes the tidy program due, as in the tests above, so BatchMode is the only
    // thing that can hold it back.
    TidyLevel = 3;
    BatchMode = Yea;
    plat::ClearStartedCommands();
    ASSERT_TRUE(Exit());
    for (const plat::StartedCommand& c : plat::StartedCommands())
        EXPECT_FALSE(c.commandLine.contains(QLatin1String("tidyqb"), Qt::CaseInsensitive));
}

TEST_F(StartUpTest, AfterARestartTheCommandLineIsNotActedOnAgain)
{
    ASSERT_TRUE(InstallIfFirstStart());
    SetEnvVarsLog().clear();
    ASSERT_TRUE(Start({QStringLiteral("~")}));
    ASSERT_EQ(SetEnvVarsLog().size(), 1);
    // A run-time error restarts the work: start-up runs again, the start-up of the window's
    // activation included (the restart runs it itself), and must not repeat the command-line
    // action, then or at a later activation.
    SetErrorEndHandler([](const QString&) { throw ProgramEnded{1}; });
    // The report does not restart anything by itself. It leaves the restart pending, and the next
    // call carries it out.
    ErrReport(5, QStringLiteral("test"), QStringLiteral("Invalid procedure call"));
    RunPendingRestart();
    // The handler is global and would otherwise stay in place for the tests that follow.
    SetErrorEndHandler(nullptr);
    EXPECT_TRUE(SkipStartActions);
    EXPECT_EQ(FirstActivate, Nay);
    // Still the single entry from the first start, although start-up and its activation have run a
    // second time.
    EXPECT_EQ(SetEnvVarsLog().size(), 1);
    ASSERT_NE(Form1(), nullptr);
    // Stands for the user coming back to the window later; FirstActivate is Nay by now, so the
    // start-up actions stay out.
    Form1()->Form_Activate();
    EXPECT_EQ(FirstActivate, Nay);
    EXPECT_EQ(SetEnvVarsLog().size(), 1);
    EXPECT_TRUE(LogoExt.isEmpty());
}

TEST_F(StartUpTest, WelcomeDisplayShowsTheInstalledLogoAndEndsReady)
{
    ASSERT_TRUE(InstallIfFirstStart());
    // No script: the display runs its passes as for a user who watches.
    plat::SetScriptActive(false);
    // An empty command line, and one too short to name a file, both play it.
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("abc")}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // Emptied before each start, so the name checked below was set by this display and not by
        // the one before it.
        LogoFile.clear();
        ASSERT_TRUE(Start(args));
        ASSERT_NE(Form1(), nullptr);
        EXPECT_EQ(LogoFile, QStringLiteral("QbLogo.lxs"));
        EXPECT_TRUE(LogoExt.isEmpty()) << "the welcome display ends by clearing the logo mark";
        EXPECT_EQ(NumAtoms, 0) << "the logo is erased again";
        // The command field must end with the ready text and without a problem report, so a
        // display that broke off with an error does not pass.
        EXPECT_TRUE(Form1()->Text2->text().contains(QStringLiteral("ready"))) << Form1()->Text2->text().toStdString();
        EXPECT_FALSE(Form1()->Text2->text().contains(QStringLiteral("problem"))) << Form1()->Text2->text().toStdString();
    }
}

} // namespace
