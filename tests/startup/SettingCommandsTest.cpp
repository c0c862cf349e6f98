// The "~" setting commands on the started program: the keyword table with its ranges and
// fallbacks, the listing "CurrSettings.Dat" with its trailer, the element query, the tidy-up run,
// and the quiet commands of the command-line file.
#include "StartupFixture.h"

#include "app/QbForm1.h"
#include "dialogue/DialogueState.h"
#include "energy/EnergyState.h"
#include "environment/Environment.h"
#include "environment/EnvironmentState.h"
#include "model/SettingsState.h"
#include "platform/PictureBox.h"
#include "platform/Process.h"

#include <functional>

namespace {

using namespace qb;

// Starts the installed program for each test, feeds "~" commands to it and compares the setting,
// the listing file, the labels and the recorded started commands with what is expected. Commands
// arrive by three ways: SetEnvVars called directly, keys typed into Text2, or a command-line file
// read at start. The listing only grows during a test, so the checks work on the lines added since
// the previous look. The first interactive command also adds trailer lines; tests that do not
// expect them look at the leading lines only. Started commands pile up as well and are cleared
// before a check that depends on a single command.
const QString kListing = QStringLiteral("C:\\qelbrix\\CurrSettings.Dat");

class SettingCommandsTest : public StartupFixture {
protected:
    // The order matters: the tree must be installed before the program can start from it, and
    // window 1 must be active because display options are ignored until then. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override
    {
        StartupFixture::SetUp();
        Install();
        ASSERT_TRUE(StartProgram());
        ASSERT_EQ(FormActive(1), 1);
    }
    // Lines the listing gained since the last call.
    QStringList NewListingLines()
    {
        // A missing listing counts as empty and sets seen_ back to 0, so the first lines written
        // later all count as new.
        const QStringList all = Exists(kListing) ? ReadLines(kListing) : QStringList();
        // mid() beyond the end gives an empty list, so a command that wrote nothing yields no
        // lines.
        const QStringList fresh = all.mid(seen_);
        seen_ = static_cast<int>(all.size());
        return fresh;
    }
    // Searches everything recorded since the last ClearStartedCommands, so a notepad start from an
    // earlier command still counts unless the record was cleared in between.
    static bool ListingShown()
    {
        for (const plat::StartedCommand& c : plat::StartedCommands())
            if (c.commandLine == QLatin1String("notepad.exe c:\\qelbrix\\CurrSettings.Dat")) return true;
        return false;
    }
    // Number of listing lines already handed out by NewListingLines.
    int seen_ = 0;
};

// A setting seen as a number, whatever its type.
struct Setting {
    // Both functions work on the live program variable, which lets one table mix floating-point,
    // whole-number and switch settings.
    std::function<double()> get;
    std::function<void(double)> set;
};

// Captures the variable by reference, so it must outlive the Setting. Writing converts back with
// static_cast, which would cut off a fraction for a whole-number type; the starting values in the
// table therefore suit their setting's type.
template <typename T>
Setting Of(T& v)
{
    return {[&v] { return static_cast<double>(v); }, [&v](double x) { v = static_cast<T>(x); }};
}

// Each row puts the setting at a known value, runs one command and checks the value, the first new
// listing line and whether the listing was opened.
TEST_F(SettingCommandsTest, EachKeyTakesItsValueItsFallbackOrAnswersItsQuery)
{
    struct Case {
        const char* command;
        Setting setting;
        double before;
        double after;
        // For a key with a value this is the value as given, not the one stored: "~ann 5.01" lists
        // 5.01 while the factor falls back to 2. A bare key lists the value in force afterwards.
        const char* listed;
        bool shown;  // a query shows the listing
    };
    // Out-of-range values take a fixed fallback, not the nearest limit: "~vdwb 2" gives 0.5022.
    // The range is tested before rounding, as "~limict 14.6" gives 30 and not 15; halves go to the
    // even neighbour, so 15.5 becomes 16 and 44.5 becomes 44. A bare key leaves a number alone but
    // flips switches such as unbonded, tooclose and musg. An unknown key is listed and changes
    // nothing.
    const Case cases[] = {
        {"~vdwb 0.6", Of(VdwBound), 0.5022, 0.6, "vdwb - 0.6", false},
        {"~vdwb 2", Of(VdwBound), 0.6, 0.5022, "vdwb - 2", false},
        {"~vdwb", Of(VdwBound), 0.7, 0.7, "vdwb - 0.7", true},
        {"~VDWB 0.6", Of(VdwBound), 0.5022, 0.6, "vdwb - 0.6", false},
        {"~ vdwb 0.6", Of(VdwBound), 0.5022, 0.6, "vdwb - 0.6", false},
        {"~ann 5", Of(AnnealFactor), 2, 5, "ann - 5", false},
        {"~ann 5.01", Of(AnnealFactor), 3, 2, "ann - 5.01", false},
        {"~ann", Of(AnnealFactor), 4, 4, "ann - 4", true},
        {"~limict 14.6", Of(MinSt().AxisMovesUser), 20, 30, "limict - 14.6", false},
        {"~limict 15.5", Of(MinSt().AxisMovesUser), 30, 16, "limict - 15.5", false},
        {"~limict 44.5", Of(MinSt().AxisMovesUser), 30, 44, "limict - 44.5", false},
        {"~craf 0.05", Of(CovRadAdjTol), 0.03, 0.05, "craf - 0.05", false},
        {"~craf 0.08", Of(CovRadAdjTol), 0.05, 0.03, "craf - 0.08", false},
        {"~jpgqual -25", Of(JpgQualAdj), 0, -25, "jpgqual - -25", false},
        {"~jpgqual 26", Of(JpgQualAdj), 5, 0, "jpgqual - 26", false},
        {"~xyzmot 0.01", Of(MinSt().InitBigStep), 0.03333, 0.01, "xyzmot - 0.01", false},
        {"~xyzmot 0.05", Of(MinSt().InitBigStep), 0.03333, 0.02, "xyzmot - 0.05", false},
        {"~brt 0.05", Of(BondRaiseAdj), 0, 0.05, "brt - 0.05", false},
        {"~brt 0.06", Of(BondRaiseAdj), 0.01, 0, "brt - 0.06", false},
        {"~disprad -0.267", Of(DispRadAdj), 0, -0.267, "disprad - -0.267", false},
        {"~dr 0.2", Of(DispRadAdj), 0.05, 0, "dr - 0.2", false},
        {"~newstrimg -2", Of(NewStrImage), 1, 2, "newstrimg - -2", false},
        {"~newstrimg 3", Of(NewStrImage), 1, 2, "newstrimg - 3", false},
        {"~newstrimg 0", Of(NewStrImage), 1, 0, "newstrimg - 0", false},
        {"~locstor 1", Of(LocStorOpt), 0, 1, "locstor - 1", false},
        {"~locstor 5", Of(LocStorOpt), 0, 2, "locstor - 5", false},
        {"~nowww 0", Of(WebAccess), 1, 0, "nowww - 0", false},
        {"~nowww 1", Of(WebAccess), 0, 1, "nowww - 1", false},
        {"~nowww", Of(WebAccess), 1, 1, "nowww - 1", true},
        {"~xu 3", Of(DelUnbonded), 0, 1, "xu - 3", false},
        {"~unbonded", Of(DelUnbonded), 1, 0, "unbonded - 0", true},
        {"~tooclose", Of(DelTooClose), 0, 1, "tooclose - 1", true},
        {"~musg", Of(MouseGesture), 1, 0, "musg - 0", true},
        {"~mg 7", Of(MouseGesture), 1, 7, "mg - 7", false},
        {"~adjbnd 0", Of(AutoAdjBonds), 1, 0, "adjbnd - 0", false},
        {"~img 1", Of(ImageAsBMP), 0, 1, "img - 1", false},
        {"~showtidy 2.5", Of(ShowTidy), 0, 2, "showtidy - 2.5", false},
        {"~strain 0", Of(ShowLocalStrain), 1, 0, "strain - 0", false},
        {"~de 1", Of(DelocEngOn), 0, 1, "de - 1", false},
        {"~impfile 1", Of(EnvironmentSt().ExplorerFirst), 0, 1, "impfile - 1", false},
        {"~mvlri 1", Of(MvlriOn), 0, 1, "mvlri - 1", false},
        {"~frobnicate 3", Of(VdwBound), 0.5022, 0.5022, "frobnicate - 3", false},
        {"~kw", Of(VdwBound), 0.5022, 0.5022, "kw - 0", true},
    };
    // Skips whatever is already in the listing, so that the first row sees only its own lines.
    NewListingLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        c.setting.set(c.before);
        // Without this, the notepad start of an earlier query row would make ListingShown true for
        // the value rows after it.
        plat::ClearStartedCommands();
        SetEnvVars(QString::fromLatin1(c.command));
        EXPECT_DOUBLE_EQ(c.setting.get(), c.after);
        QStringList lines = NewListingLines();
        ASSERT_FALSE(lines.isEmpty());
        // Only the first line is compared, because the first command of the run adds the trailer
        // behind its own line.
        EXPECT_EQ(lines.first(), QString::fromLatin1(c.listed));
        EXPECT_EQ(ListingShown(), c.shown);
    }
    EXPECT_EQ(DelUnbondedSet, DelUnbonded) << "the switch follows its command";
    EXPECT_EQ(DelTooCloseSet, DelTooClose);
}

// Takes the same commands through the keyboard path: focus, typing and Enter in Text2, instead of
// a direct call of SetEnvVars.
TEST_F(SettingCommandsTest, ACommandTypedIntoTheIdleBoxRunsWhenEnterIsPressed)
{
    struct Case {
        const char* name;
        bool clickFirst;  // a click puts "~ " into the box; without one the user types it all
        const char* typed;
        double vdwBound;
        const char* listed;
    };
    const Case cases[] = {
        {"typed with the keyboard alone", false, "~vdwb 0.6", 0.6, "vdwb - 0.6"},
        {"typed after a click in the box", true, "vdwb 0.7", 0.7, "vdwb - 0.7"},
        {"a tilde typed after the one a click puts there", true, "~vdwb 0.6", 0.6, "vdwb - 0.6"},
        {"a value out of range takes the fallback", false, "~vdwb 2", 0.5022, "vdwb - 2"},
    };
    NewListingLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CurCmd.isEmpty()) << "the program idles";
        QLineEdit* box = Form1()->Text2;
        // None of the rows expects 0.5, so each one has to change the bound to pass, the fallback
        // row included.
        VdwBound = 0.5;
        // The idle box may hold a cue: the user selects it (Ctrl+A) and types over it.
        box->setFocus();
        box->selectAll();
        // The click comes after the selection and before the typing, so the typed text follows the
        // "~ " it leaves. In the third row the box thus holds two tildes, and the command must
        // still run once under its plain key.
        if (c.clickFirst) ClickWidget(box);
        TypeKeys(box, QString::fromLatin1(c.typed));
        PressEnter(box);
        Settle();
        EXPECT_DOUBLE_EQ(VdwBound, c.vdwBound);
        const QStringList lines = NewListingLines();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), QString::fromLatin1(c.listed));
        EXPECT_FALSE(box->text().contains(QLatin1Char('~'))) << "the box is emptied once the command ran";
        EXPECT_FALSE(ListingShown()) << "a value command opens no listing";
        // The message tells the value in force, unlike the listing: after "~vdwb 2" the label says
        // 0.5022 while the listing says 2.
        EXPECT_EQ(Form1()->Label1->text(), QStringLiteral("Setting vdwb is now %1.").arg(c.vdwBound))
            << "the change is told in the I/O BOX";
    }
    // Text that is no setting command runs nothing and lists nothing.
    Form1()->Text2->selectAll();
    TypeKeys(Form1()->Text2, QStringLiteral("12"));
    PressEnter(Form1()->Text2);
    Settle();
    EXPECT_TRUE(NewListingLines().isEmpty());
    // 0.5022 is what the last row left behind, so the plain "12" has not touched it.
    EXPECT_DOUBLE_EQ(VdwBound, 0.5022);
}

TEST_F(SettingCommandsTest, TogglesListTheirNewFlagAndShowTheListing)
{
    NewListingLines();
    ShowHints = Yea;
    SetEnvVars(QStringLiteral("~hint"));
    EXPECT_EQ(ShowHints, Nay);
    // The trailer follows this first command, hence first(); the later "vdwi" check can compare
    // the whole list because the trailer is written once.
    EXPECT_EQ(NewListingLines().first(), QStringLiteral("hint -NAY"));
    EXPECT_TRUE(ListingShown());
    ShowClashes = Yea;
    SetEnvVars(QStringLiteral("~vdwi 1"));
    EXPECT_EQ(ShowClashes, Nay) << "a value does not set it: the key toggles";
    EXPECT_EQ(NewListingLines(), QStringList({QStringLiteral("vdwi -NAY")}));
}

TEST_F(SettingCommandsTest, DisplayOptionsActOnTheShownWindowOnly)
{
    // The command-line file runs before the window is active: its display options wait.
    FormActive(1) = 0;
    const YesNo hydrogens = ShowHydrogens;
    const YesNo charges = ShowCharges;
    SetEnvVars(QStringLiteral("~h"));
    SetEnvVars(QStringLiteral("~z"));
    EXPECT_EQ(ShowHydrogens, hydrogens);
    EXPECT_EQ(ShowCharges, charges);
    // From here the same kind of commands must take effect. Each switch is flipped once, so it has
    // to differ from the value saved above.
    FormActive(1) = 1;
    SetEnvVars(QStringLiteral("~h"));
    SetEnvVars(QStringLiteral("~charge"));
    EXPECT_NE(ShowHydrogens, hydrogens);
    EXPECT_NE(ShowCharges, charges);
    // With a value "h" hides the named symbols instead.
    SetEnvVars(QStringLiteral("~hide C O"));
    EXPECT_EQ(ShowHydrogens, Nay);
    // The symbols are kept with the blank that separated them from the key.
    EXPECT_EQ(HideSymbols, QStringLiteral(" C O"));
    // The picture's background: grey with a value, black for 0 or none.
    SetEnvVars(QStringLiteral("~mpix 1"));
    EXPECT_EQ(PicGreyBack, 1);
    EXPECT_EQ(Form1()->Picture1->backColor(), plat::RGB(128, 128, 128));
    SetEnvVars(QStringLiteral("~mpix"));
    EXPECT_EQ(PicGreyBack, 0);
    EXPECT_EQ(Form1()->Picture1->backColor(), 0);
}

// A line is worked through tilde by tilde, each command listing its own line in order.
TEST_F(SettingCommandsTest, SeveralCommandsOnOneLineRunInTurnUntilAnElementQuery)
{
    NewListingLines();
    SetEnvVars(QStringLiteral("~vdwb 0.6 ~ann 3"));
    EXPECT_DOUBLE_EQ(VdwBound, 0.6);
    EXPECT_DOUBLE_EQ(AnnealFactor, 3.0);
    const QStringList lines = NewListingLines();
    ASSERT_GE(lines.size(), 2);
    // Only the first two lines are compared, since the trailer comes after both commands.
    EXPECT_EQ(lines.mid(0, 2), QStringList({QStringLiteral("vdwb - 0.6"), QStringLiteral("ann - 3")}));

    struct Case {
        const char* command;
        const char* line1;
        const char* line2;
    };
    // Symbols are matched with their case: "Cl" is found, "cl" is not. The first row carries "~ann
    // 4" behind the query to show that the rest of the line is dropped.
    for (const Case& c : {Case{"~el Cl ~ann 4", "Elemental Symbol - Cl    Cov. Rad. - 1    Electroneg. - 3.16",
                               "    At. Wt. - 35.45"},
                          Case{"~el cl", "No data", ""}, Case{"~el Xq", "No data", ""}, Case{"~el", "No data", ""}}) {
        SCOPED_TRACE(c.command);
        QString line1, line2;
        // The label reader and the OK are lined up before the command is given, because the query
        // shows its answer while it waits for {OK}, and the labels must be read at that moment.
        Do([&] {
            line1 = Form1()->Label1->text();
            line2 = Form1()->Label2->text();
        });
        OK();
        SetEnvVars(QString::fromLatin1(c.command));
        EXPECT_EQ(line1, QString::fromLatin1(c.line1));
        // Takes the prompt off the second label, which leaves an empty text when there is no data.
        EXPECT_EQ(line2.remove(QStringLiteral("  Click {OK}")), QString::fromLatin1(c.line2));
        EXPECT_TRUE(NewListingLines().isEmpty()) << "a query lists nothing";
    }
    // Still the 3 set at the top of the test; had the first row run on, it would be 4.
    EXPECT_DOUBLE_EQ(AnnealFactor, 3.0) << "commands behind the element query do not run";
}

// StartArg guards the trailer: it is 1 after the start and 0 once the trailer has been written.
TEST_F(SettingCommandsTest, TheFirstInteractiveCommandWritesTheTrailerOnce)
{
    ASSERT_EQ(StartArg, 1);
    NewListingLines();
    // Fixes the "Show vdWI = NAY" part of the expected trailer.
    ShowClashes = Nay;
    SetEnvVars(QStringLiteral("~ann 2.5"));
    // The trailer already shows ANNEAL = 2.5, so it is written after the command has taken effect.
    EXPECT_EQ(NewListingLines(),
              QStringList({QStringLiteral("ann - 2.5"),
                           QStringLiteral("NewStrImg =1    ANNEAL = 2.5    MVLRI =0    MUSG =1    Show vdWI = NAY - 0.5022"),
                           QStringLiteral("AutoAdjust bad bonds =1    Delete Unbonded =0    Delete Too Close =0"),
                           QStringLiteral("Default Environmental Variables -SLCHMnQTwvdZp-")}));
    EXPECT_EQ(StartArg, 0);
    SetEnvVars(QStringLiteral("~ann 3"));
    EXPECT_EQ(NewListingLines(), QStringList({QStringLiteral("ann - 3")}));
    // "~" alone shows everything collected since the start and adds nothing: it is no setting.
    plat::ClearStartedCommands();
    SetEnvVars(QStringLiteral("~"));
    EXPECT_TRUE(NewListingLines().isEmpty());
    EXPECT_TRUE(ListingShown());
}

// The user asks for the listing at the idle box: a click there gives "~ ", and Enter (or "~"
// typed without the click) opens the listing once, invents no setting called "current_settings"
// and writes nothing into the listing.
TEST_F(SettingCommandsTest, TildeAloneAtTheIdleBoxShowsTheListingOnceAndWritesNothing)
{
    // Gives the run a listing, trailer included, so that any line added later by "~" shows up as a
    // difference from this copy.
    SetEnvVars(QStringLiteral("~ann 3"));
    const QStringList listing = ReadLines(kListing);
    ASSERT_FALSE(listing.isEmpty());
    QbForm1* f = Form1();
    struct Case {
        const char* name;
        bool click;         // a click into the idle box first
        const char* typed;  // then typed
    };
    for (const Case& c : {Case{"a click, then Enter", true, ""}, Case{"\"~\" typed, then Enter", false, "~"},
                          Case{"a click, \"~\" typed over it", true, "~"}}) {
        SCOPED_TRACE(c.name);
        plat::ClearStartedCommands();
        if (c.click) {
            ClickWidget(f->Text2);
            EXPECT_EQ(f->Text2->text(), QStringLiteral("~ "));
        } else {
            // Empties the box of any cue, so that only the typed tilde is in it.
            f->Text2->clear();
        }
        // Removes the "~ " the click left, so this row ends with a single typed tilde.
        if (c.click && *c.typed) f->Text2->clear();
        TypeKeys(f->Text2, QString::fromLatin1(c.typed));
        PressEnter(f->Text2);
        int shown = 0;
        // Counts the starts instead of using ListingShown, which could not tell one opening from
        // two.
        for (const plat::StartedCommand& s : plat::StartedCommands())
            if (s.commandLine.contains(QLatin1String("CurrSettings.Dat"))) ++shown;
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(ReadLines(kListing), listing);
        EXPECT_FALSE(f->Label1->text().contains(QLatin1String("not a setting"))) << f->Label1->text().toStdString();
    }
}

// Before any setting command of the run there is no listing: "~" says so and opens nothing.
TEST_F(SettingCommandsTest, TildeAloneWithoutAListingSaysThereIsNone)
{
    ASSERT_FALSE(Exists(kListing));
    plat::ClearStartedCommands();
    SetEnvVars(QStringLiteral("~"));
    EXPECT_FALSE(ListingShown());
    // Asking must not create the file either.
    EXPECT_FALSE(Exists(kListing));
    EXPECT_EQ(Form1()->Label1->text(),
              QStringLiteral("No setting command has been given in this run: there is no listing to show."));
}

// The level decides flags 1 to 6 of the batch file's command line, while flag 0 is passed on as it
// was.
TEST_F(SettingCommandsTest, TheTidyUpRunsItsBatchFileWithTheLevelsFlags)
{
    struct Case {
        const char* command;
        int level;
        const char* flags;  // flags 1 to 6
    };
    // Levels are held between 1 and 5, so 9 becomes 5 and 0 becomes 1. A minus sign is dropped:
    // -2.5 gives 2, not the lowest level.
    for (const Case& c : {Case{"~tidy 9", 5, "YEA YEA NAY YEA YEA NAY"}, Case{"~tidy 0", 1, "YEA NAY NAY NAY NAY NAY"},
                          Case{"~itidy -2.5", 2, "YEA YEA NAY NAY NAY NAY"}}) {
        SCOPED_TRACE(c.command);
        const VbArray<QString> before = TidyFlags;
        // Set to 1 so that the check for 0 below proves the command cleared it.
        NoTidy = 1;
        plat::ClearStartedCommands();
        SetEnvVars(QString::fromLatin1(c.command));
        EXPECT_EQ(TidyLevel, c.level);
        ASSERT_EQ(plat::StartedCommands().size(), 1u);
        const plat::StartedCommand& run = plat::StartedCommands().front();
        EXPECT_EQ(run.commandLine, QStringLiteral("c:\\qelbrix\\tidyqb.bat ") + before(0) + QStringLiteral(" ") +
                                       QString::fromLatin1(c.flags));
        EXPECT_EQ(run.windowStyle, 4);
        EXPECT_EQ(run.action, QStringLiteral("none")) << "recorded, no failed start";
        EXPECT_EQ(NoTidy, 0);
        // The level's flags go into the command line only; afterwards the stored flags are as
        // before, except flag 3, which ends as NAY.
        for (int i = 0; i <= 6; ++i) EXPECT_EQ(TidyFlags(i), i == 3 ? NayStr : before(i)) << i;
        EXPECT_EQ(Form1()->Label1->text(), QStringLiteral("The tidy-up ran at level %1.").arg(c.level))
            << "no failure reported";
    }
}

TEST_F(SettingCommandsTest, TheCommandLineFileSetsQuietlyAndTheAnnealFactorIsResetAfterIt)
{
    // The file must exist before the second StartProgram, which reads it; the start in SetUp ran
    // without it.
    WriteLines(QStringLiteral("C:\\qelbrix\\CorvaneComLine.txt"),
               {QStringLiteral("~ann 3"), QStringLiteral("~vdwb 0.8"), QStringLiteral("~h")});
    const YesNo hydrogens = ShowHydrogens;
    plat::ClearStartedCommands();
    ASSERT_TRUE(StartProgram());
    // The file's 3 was accepted, as the listing shows, but the factor is back at 2 after the
    // start, while the bound of 0.8 stays.
    EXPECT_DOUBLE_EQ(AnnealFactor, 2.0);
    EXPECT_DOUBLE_EQ(VdwBound, 0.8);
    EXPECT_EQ(ShowHydrogens, hydrogens);
    EXPECT_FALSE(ListingShown());
    // The whole listing is compared: commands from the file write no trailer, and "h" is listed
    // although it had no effect on the display.
    EXPECT_EQ(ReadLines(kListing), QStringList({QStringLiteral("ann - 3"), QStringLiteral("vdwb - 0.8"), QStringLiteral("h - 0")}));
}

} // namespace
