// The environment services start-up relies on: the molecule log's creation, the quiet setting
// commands of the command-line file, event sounds and the declined molecule-log keywords.
#include "StartupFixture.h"
#include "dialogue/DialogueState.h"
#include "harness/MalformedExpressions.h"

#include "environment/Environment.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/ScriptedAnswers.h"
#include "platform/Process.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"

namespace {

using namespace qb;

class EnvironmentTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        Install();
    }
};

TEST_F(EnvironmentTest, MakeMolLogWritesTheFiveHeaderLinesOnlyWhenTheLogIsMissing)
{
    // The fixture leaves no log behind, so this call creates it; the fifth header line is the
    // current date in quotes.
    MakeMolLog();
    const QStringList lines = ReadLines(QStringLiteral("C:\\qelbrix\\molecule.log"));
    EXPECT_EQ(lines, QStringList({QStringLiteral("\"File path/Name\""), QStringLiteral("\"Molecule Description\""),
                                  QStringLiteral("\"Molecular Formula\""), QStringLiteral("\"Molecular Energy\""),
                                  QStringLiteral("\"") + plat::DateText() + QStringLiteral("\"")}));
    // Two lines with two fields each can't be mistaken for the five-line header, so a second call
    // that rewrote an existing log would be noticed.
    WriteLines(QStringLiteral("C:\\qelbrix\\molecule.log"), {QStringLiteral("\"a\",\"b\""), QStringLiteral("\"c\",\"d\"")});
    MakeMolLog();
    EXPECT_EQ(ReadLines(QStringLiteral("C:\\qelbrix\\molecule.log")),
              QStringList({QStringLiteral("\"a\",\"b\""), QStringLiteral("\"c\",\"d\"")}));
}

TEST_F(EnvironmentTest, SettingCommandsAreSilentUntilTheWindowWasActivated)
{
    QbForm1& f = LoadForm1();
    f.Text2->setText(QStringLiteral("untouched"));
    // Zero stands for start-up, before the window was activated. The command must then leave the
    // text box alone but still set its value.
    FormActive(1) = 0;
    SetEnvVars(QStringLiteral("~vdwb 0.6"));
    EXPECT_EQ(f.Text2->text(), QStringLiteral("untouched"));
    EXPECT_DOUBLE_EQ(VdwBound, 0.6) << "the settings change during start-up too";
    FormActive(1) = 1;
    // A named string is needed here, because SetEnvVars empties the text it was given to mark the
    // command as handled.
    QString line = QStringLiteral("~ann 3");
    SetEnvVars(line);
    EXPECT_TRUE(line.isEmpty()) << "the command is consumed";
    EXPECT_FALSE(f.Text2->text().contains(QStringLiteral("not available")));
    EXPECT_DOUBLE_EQ(AnnealFactor, 3.0);
    // The listing collects one line per command.
    EXPECT_EQ(ReadLines(QStringLiteral("C:\\qelbrix\\CurrSettings.Dat")),
              QStringList({QStringLiteral("vdwb - 0.6"), QStringLiteral("ann - 3")}));
}

TEST_F(EnvironmentTest, CalculatorLinesShowTheExpressionWithItsValueAndListNothing)
{
    QbForm1& f = LoadForm1();
    FormActive(1) = 1;
    struct Case {
        const char* command;
        const char* shown;
    };
    // The first row gives 14 because 3*4 is worked out before 2 is added. Blanks around the tilde
    // are allowed. A setting name before a bracketed expression still makes a calculator line,
    // which is why VdwBound must keep its default below. Division by zero is shown as Infinity and
    // not reported as an error.
    for (const Case& c : {Case{"~(2+3*4)", "(2+3*4) = 14"}, Case{" ~ (2+3)", "(2+3) = 5"},
                          Case{"~vdwb (0.5)", "(0.5) = 0.5"}, Case{"~(1/0)", "(1/0) = Infinity"}}) {
        SCOPED_TRACE(c.command);
        QString line = QString::fromLatin1(c.command);
        QString shown;
        // Both actions have to be queued before SetEnvVars runs: the first copies the label while
        // the message is up, and the second closes it.
        plat::QueueCall([&] { shown = f.Label1->text(); });
        plat::QueueOK();
        SetEnvVars(line);
        EXPECT_TRUE(line.isEmpty()) << "the command is consumed";
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
    }
    EXPECT_DOUBLE_EQ(VdwBound, DefVdwBound) << "a calculator line sets nothing";
    // Setting commands create this listing, so its absence shows that no calculator line was
    // treated as one.
    EXPECT_FALSE(plat::FileExists(QStringLiteral("C:\\qelbrix\\CurrSettings.Dat")));
}

// A chemist types a molar mass into the idle I/O BOX: products before the sum.
TEST_F(EnvironmentTest, ACalculatorLineTypedIntoTheBoxReadsProductsBeforeSums)
{
    QbForm1& f = LoadForm1();
    FormActive(1) = 1;
    QString shown;
    Do([&] { shown = f.Label1->text(); });
    OK();
    ClickWidget(f.Text2);
    // The box needs no tilde. The products are 72.066 and 6.048, which add up to 78.114.
    TypeKeys(f.Text2, QStringLiteral("(12.011*6+1.008*6)"));
    PressEnter(f.Text2);
    EXPECT_EQ(shown, QStringLiteral("(12.011*6+1.008*6) = 78.114"));
}

// An expression typed into the idle box that cannot be worked out is answered with what is wrong
// with it, never with a value made up from the parts that could be read.
TEST_F(EnvironmentTest, AMalformedCalculatorLineSaysWhatIsWrong)
{
    QbForm1& f = LoadForm1();
    FormActive(1) = 1;
    for (const MalformedExpression& c : kMalformedExpressions) {
        SCOPED_TRACE(c.text);
        QString shown;
        Do([&] { shown = f.Label1->text(); });
        OK();
        ClickWidget(f.Text2);
        TypeKeys(f.Text2, QString::fromLatin1(c.text));
        PressEnter(f.Text2);
        // The typed text is repeated unchanged before the problem, so the user sees which
        // expression was refused.
        EXPECT_EQ(shown, QString::fromLatin1(c.text) + QStringLiteral(" cannot be worked out: ") +
                             QString::fromLatin1(c.problem) + QStringLiteral("."));
        // An action left in the queue would answer the next expression's message and spoil that
        // case, so each round must use up both.
        EXPECT_EQ(plat::PendingScriptedActions(), 0);
    }
    EXPECT_FALSE(plat::FileExists(QStringLiteral("C:\\qelbrix\\CurrSettings.Dat")));
}

TEST_F(EnvironmentTest, EventSoundsStayQuietWhereTheyMust)
{
    struct Case {
        const char* audio;
        const char* keyword;
    };
    // Sound is held back either by the audio switch or, with audio on, by minx or invnt as the
    // second command argument.
    for (const Case& c : {Case{"NAY", ""}, Case{"YEA", "minx"}, Case{"YEA", "invnt"}}) {
        SCOPED_TRACE(c.keyword);
        AudioOn = YesNo::FromText(QString::fromLatin1(c.audio));
        CmdArgs(2) = QString::fromLatin1(c.keyword);
        // Empties the record of started commands, so the check below covers this request alone.
        plat::ClearStartedCommands();
        PlayEventSound(QStringLiteral("StartUp"));
        EXPECT_EQ(AudioOn.Text(), QString::fromLatin1(c.audio)) << "a quiet request changes nothing";
        EXPECT_TRUE(plat::StartedCommands().empty());
    }
    // A sound that cannot play (here: no sound file in the waves folder) is skipped; a missing
    // sound is never taken for audio off.
    AudioOn = Yea;
    // With the keyword gone and audio on, the request passes the quiet cases and gets as far as
    // looking for the sound.
    CmdArgs(2).clear();
    PlayEventSound(QStringLiteral("StartUp"));
    EXPECT_EQ(AudioOn, Yea);
}

TEST_F(EnvironmentTest, TemporaryStructuresAreNeverLoggedSoTheIdleRoutineDoesNotAskAgain)
{
    MakeMolLog();
    const QStringList before = ReadLines(QStringLiteral("C:\\qelbrix\\molecule.log"));
    CurMol = 1;
    // The _temp in this file name marks the structure as temporary.
    MolFile(1) = QStringLiteral("c:\\qelbrix\\data\\ethanol_temp.sxs");
    MolLogDesc.clear();
    UpdtMolLogKW();
    EXPECT_EQ(MolLogDesc, QStringLiteral("omitted"));
    // Even a description already filled in is replaced by omitted, which is the mark that the
    // question is settled.
    MolLogDesc = QStringLiteral("ethanol");
    AskMolLogKW(1);
    EXPECT_EQ(MolLogDesc, QStringLiteral("omitted"));
    EXPECT_EQ(ReadLines(QStringLiteral("C:\\qelbrix\\molecule.log")), before);
}

TEST_F(EnvironmentTest, WebAndBrowserServicesDoNothingOffline)
{
    // An old value shows that the call really replaces the setting.
    BrowserExe = QStringLiteral("old");
    DefaultBrowser();
    EXPECT_EQ(BrowserExe, QStringLiteral("xdg-open ")) << "the desktop opener starts the user's browser";
    UpdAvail = 0;
    LogoExt.clear();
    // None of the three modes may report an update, set a logo extension or leave a version file
    // behind.
    for (const char* mode : {"W", "L", "V"}) ChkWebUpdate(QString::fromLatin1(mode));
    EXPECT_EQ(UpdAvail, 0);
    EXPECT_TRUE(LogoExt.isEmpty());
    EXPECT_FALSE(Exists(QStringLiteral("C:\\qelbrix\\CorvaneVer.txt")));
}

} // namespace
