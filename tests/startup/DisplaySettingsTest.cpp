// The option letters, the display options, and the display settings file: what "Clear" and
// "Save" write and what the reader takes back, with its range repairs.
#include "StartupFixture.h"
#include "display/DisplayState.h"

#include "display/DisplaySettings.h"
#include "environment/Environment.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"

namespace {

using namespace qb;

// SetDisplayOption is given no path, so the Clear and Save tests find their result only because
// this names the place where the program itself writes.
const QString kSettings = QStringLiteral("C:\\qelbrix\\qlbdisplay.dat");

// Fixture that starts each test with the default option letters and a known display mode and start
// count. Tests then change globals or edit DefaultLines by position, run SetDisplayOption, Read or
// RepairDisplaySettings, and check both the file and the globals.
class DisplaySettingsTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        Install();
        // Sets the option flags from the default letters, so a test that saves without touching an
        // option writes the same letter string as DefaultLines holds.
        SetDispCodes(DefEnvCodes);
        DispMode(1) = QStringLiteral("3-o");
        // Differs from the 7 that ends DefaultLines, so a count saved from memory (4) can be told
        // from one taken out of a file (7).
        StartCount = 4;
    }

    // A settings file as a first start writes it, with some fields replaced.
    static QStringList DefaultLines()
    {
        // Indexes 0 to 5 are the six records, index 6 is the path for recent-file slot 0 and the
        // last line is the start count. Tests replace, insert and remove lines by these positions,
        // so a new line here shifts their edits. Fractions stand without a leading zero, as the
        // writer produces them; ClearWritesTheDefaultsFile compares the text exactly.
        return {QStringLiteral("\"3-o\",-3,.5022,\"\""),
                QStringLiteral("32,24,1,0"),
                QStringLiteral("1,0,0,0"),
                QStringLiteral(".03,1,\" -SLCHMnQTwvdZp- \",0"),
                QStringLiteral("0,1,1,0"),
                QStringLiteral("1,0,1,0"),
                QStringLiteral("\"c:\\qelbrix\\data\\tempdatabkup.sxs\""),
                QStringLiteral("7")};
    }
    // Returns the reader's own verdict. Only part of the result lands in read (record count,
    // option letters, zoom flag); the other values go straight into the globals, so tests have to
    // check both places.
    static bool Read(const QStringList& lines, DisplaySettingsRead& read)
    {
        WriteLines(kSettings, lines);
        return ReadDisplaySettings(kSettings, read);
    }
};

TEST_F(DisplaySettingsTest, DefaultLettersSetTheFlags)
{
    // Both flags are off in the default letters. Turning them on first shows that a lower-case
    // letter clears a flag and doesn't merely leave it alone.
    AudioOn = ShowNumbers = Yea;
    SetDispCodes(DefEnvCodes);
    for (const YesNo* f : {&AutoSize, &ColourStyle, &ShowHydrogens, &BeginnerMode, &StartMoveWin, &AutoTempFile,
                             &ShowCharges})
        EXPECT_EQ(*f, Yea);
    for (const YesNo* f : {&ShowNumbers, &ShowSymbols, &CovRadMode, &AudioOn}) EXPECT_EQ(*f, Nay);
    EXPECT_EQ(DelocDetect, DelocMode::Nay);
    EXPECT_EQ(BondPattern, QStringLiteral("tc"));
    EXPECT_EQ(BondPatternNum, 2);
    // Setting the codes also moves the default for this mode, not just the current value.
    EXPECT_EQ(DelocDetectDef, DelocDetect);
    // Writing the flags back as letters has to give the string they were read from; otherwise a
    // save followed by a read would change options.
    EXPECT_EQ(OptionLetterString(), DefEnvCodes);
}

TEST_F(DisplaySettingsTest, SingleLetterCodes)
{
    struct Case {
        const char* code;
        const char* value;
        const char* pattern;
        int patternNum;
    };
    // The third letter place takes L, l or 1 for patterns tc, tb and ta, numbered 2, 1 and 0. The
    // D place has three states: D is YEA, d is NAY and # is AUTO. The last row turns every switch
    // on, and each string must come back unchanged from OptionLetterString.
    const Case cases[] = {
        {" -SLCHMnQTwv#Zp- ", "AUTO", "tc", 2},
        {" -S1CHMnQTwvdZp- ", "NAY", "ta", 0},
        {" -SlCHMnQTwvdZp- ", "NAY", "tb", 1},
        {" -SLCHMNQTWVDZP- ", "YEA", "tc", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SetDispCodes(QString::fromLatin1(c.code));
        EXPECT_EQ(DelocText(DelocDetect), QString::fromLatin1(c.value));
        EXPECT_EQ(BondPattern, QString::fromLatin1(c.pattern));
        EXPECT_EQ(BondPatternNum, c.patternNum);
        EXPECT_EQ(OptionLetterString(), QString::fromLatin1(c.code));
    }
}

TEST_F(DisplaySettingsTest, OptionCodesToggleAndCycle)
{
    ShowNumbers = Yea;
    ShowSymbols = Nay;
    // W flips the symbols, and turning them on turns the numbers off. The second W only turns the
    // symbols off; it doesn't bring the numbers back.
    SetDisplayOption(QStringLiteral("W"));
    EXPECT_EQ(ShowSymbols, Yea);
    EXPECT_EQ(ShowNumbers, Nay);
    SetDisplayOption(QStringLiteral("W"));
    EXPECT_EQ(ShowSymbols, Nay);
    EXPECT_EQ(ShowNumbers, Nay);
    SetDisplayOption(QStringLiteral("N"));
    EXPECT_EQ(ShowNumbers, Yea);

    DelocDetect = DelocMode::Yea;
    QStringList seen;
    // Three steps make one full cycle: from YEA to NAY, to AUTO and back to YEA.
    for (int i = 0; i < 3; ++i) {
        SetDisplayOption(QStringLiteral("D"));
        seen << DelocText(DelocDetect);
    }
    EXPECT_EQ(seen, QStringList({"NAY", "AUTO", "YEA"}));

    BondPattern = QStringLiteral("ta");
    // The code is held in a variable because SetDisplayOption overwrites it with the full letter
    // string, whose index 3 is the pattern letter. Code 1 switches to ta, or to tc when ta is
    // already set, so here ta becomes tc and the letter is L.
    QString code = QStringLiteral("1");
    SetDisplayOption(code);
    EXPECT_EQ(BondPattern, QStringLiteral("tc"));
    EXPECT_EQ(code.mid(3, 1), QStringLiteral("L"));
    // L works the same way with tb: starting from tc it gives tb, and the following 1 then gives
    // ta.
    SetDisplayOption(QStringLiteral("L"));
    EXPECT_EQ(BondPattern, QStringLiteral("tb"));
    code = QStringLiteral("1");
    SetDisplayOption(code);
    EXPECT_EQ(BondPattern, QStringLiteral("ta"));
    EXPECT_EQ(code.mid(3, 1), QStringLiteral("1"));

    // Toggling automatic sizing also clears the mark of a finished fit, so the test sets that mark
    // first.
    AutoFitDone = 1;
    SetDisplayOption(QStringLiteral("S"));
    EXPECT_EQ(AutoSize, Nay);
    EXPECT_EQ(AutoFitDone, 0);

    code = QStringLiteral("unknown");
    // A code that matches no option still has its text replaced by the current letters.
    SetDisplayOption(code);
    EXPECT_EQ(code, OptionLetterString());
}

TEST_F(DisplaySettingsTest, ClearWritesTheDefaultsFile)
{
    // Every value here is moved off its default before Clear, so the checks below can't pass on
    // what SetUp left behind.
    StartCount = 0;
    DispMode(1).clear();
    VdwBound = 0.9;
    EngUnitFactor = 4.184083;
    BondTolSet = 0.0;
    QString code = ClearMode;
    SetDisplayOption(code);
    EXPECT_EQ(code, DefEnvCodes);
    QStringList expected = DefaultLines();
    // The template ends in 7, but the count in memory was set to 0 above, and that is what the
    // file must show.
    expected.last() = QStringLiteral("0");
    EXPECT_EQ(ReadLines(kSettings), expected);
    EXPECT_EQ(DispMode(1), QStringLiteral("3-o"));
    EXPECT_EQ(DispMode(2), QStringLiteral("o"));
    EXPECT_DOUBLE_EQ(EngUnitFactor, 1.0);
    EXPECT_DOUBLE_EQ(BondTol, DefBondTol);
}

TEST_F(DisplaySettingsTest, SaveKeepsTheEnergyUnitFactor)
{
    EngUnitFactor = 4.184083;
    SetDisplayOption(SaveMode);
    const QStringList lines = ReadLines(kSettings);
    ASSERT_GE(lines.size(), 6);
    // The sixth record holds 2 for this unit, not the factor 4.184083, while the global keeps the
    // real factor after the save. The reader test below gets 2.0 back, so reading alone doesn't
    // turn the stored number into a factor.
    EXPECT_TRUE(lines.at(5).startsWith(QStringLiteral("2,"))) << lines.at(5).toStdString();
    EXPECT_DOUBLE_EQ(EngUnitFactor, 4.184083);
    EXPECT_EQ(lines.last(), QStringLiteral("4"));
}

TEST_F(DisplaySettingsTest, RecentFilesWrittenOnlyWhenTheyAreRealStructures)
{
    // These three files exist on disk, yet only keep.sxs may be listed. Existence alone is
    // therefore not enough: the one in the deleted folder and the logo are left out as well.
    WriteLines(QStringLiteral("C:\\qelbrix\\data\\keep.sxs"), {QStringLiteral("1,2,3,\"C\",1")});
    WriteLines(QStringLiteral("C:\\qelbrix\\data\\deleted\\gone.sxs"), {QStringLiteral("1,2,3,\"C\",1")});
    WriteLines(QStringLiteral("C:\\qelbrix\\QbLogo2.lxs"), {QStringLiteral("1,2,3,\"C\",1")});
    RecentFiles(1) = QStringLiteral("c:\\qelbrix\\data\\keep.sxs");
    RecentFiles(2) = QStringLiteral("c:\\qelbrix\\data\\deleted\\gone.sxs");
    RecentFiles(3) = QStringLiteral("c:\\qelbrix\\QbLogo2.lxs");
    RecentFiles(4) = QStringLiteral("c:\\qelbrix\\data\\missing.sxs");
    RecentFiles(5) = QStringLiteral("  ");
    RecentFiles(6) = QStringLiteral("c:\\qelbrix\\temp\\tempdatabkup.sxs");
    SetDisplayOption(SaveMode);
    const QStringList lines = ReadLines(kSettings);
    // Nine lines are six records, the slot 0 path, one recent file and the start count.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.at(6), QStringLiteral("\"c:\\qelbrix\\data\\tempdatabkup.sxs\""));
    EXPECT_EQ(lines.at(7), QStringLiteral("\"c:\\qelbrix\\data\\keep.sxs\""));
    EXPECT_EQ(lines.at(8), QStringLiteral("4"));
    EXPECT_EQ(RecentFiles(0), QStringLiteral("c:\\qelbrix\\data\\tempdatabkup.sxs"));
    // The existence test reads nothing and deletes nothing.
    EXPECT_TRUE(Exists(QStringLiteral("C:\\qelbrix\\data\\deleted\\gone.sxs")));
}

TEST_F(DisplaySettingsTest, ZoomFlagIsTheUsersChoiceNotACommandsTemporaryState)
{
    ZoomSetting = QStringLiteral("Zoom");
    DispMode(0) = QStringLiteral("NoZoom");  // a command switched zooming off for a while
    SetDisplayOption(SaveMode);
    EXPECT_EQ(ReadLines(kSettings).at(4), QStringLiteral("0,1,1,0"));
    // Puts the momentary state back in step with ZoomSetting before the toggle, so that ZOOM
    // switches zooming off. The second save then writes 0, which shows that the option changes the
    // user's choice too.
    DispMode(0) = QStringLiteral("Zoom");
    SetDisplayOption(QStringLiteral("ZOOM"));
    EXPECT_EQ(DispMode(0), QStringLiteral("NoZoom"));
    SetDisplayOption(SaveMode);
    EXPECT_EQ(ReadLines(kSettings).at(4), QStringLiteral("0,0,1,0"));
}

TEST_F(DisplaySettingsTest, ReaderTakesRecordsFileListAndStartCount)
{
    QStringList lines = DefaultLines();
    lines[0] = QStringLiteral("\"5-i\",-2,0.6,\"12-11-2026\"");
    lines[5] = QStringLiteral("2,.01,0,1");
    // The list goes between the slot 0 path and the count. The blank line takes no slot, so a.sxs
    // and b.sxs become entries 1 and 2.
    lines.insert(7, QStringLiteral("\"c:\\qelbrix\\data\\a.sxs\""));
    lines.insert(8, QStringLiteral(""));
    lines.insert(9, QStringLiteral("\"c:\\qelbrix\\data\\b.sxs\""));
    DisplaySettingsRead read;
    ASSERT_TRUE(Read(lines, read));
    EXPECT_EQ(read.records, 6);
    EXPECT_EQ(read.optionString, DefEnvCodes);
    EXPECT_EQ(read.zoomFlag, 1);
    EXPECT_EQ(DispMode(1), QStringLiteral("5-i"));
    EXPECT_DOUBLE_EQ(VdwBound, 0.6);
    EXPECT_EQ(LastChkDate, QStringLiteral("12-11-2026"));
    EXPECT_DOUBLE_EQ(EngUnitFactor, 2.0);
    EXPECT_DOUBLE_EQ(BondRaiseAdj, 0.01);
    EXPECT_EQ(NewStrImage, 0);
    EXPECT_EQ(LocStorOpt, 1);
    EXPECT_EQ(RecentFiles(0), QStringLiteral("c:\\qelbrix\\data\\tempdatabkup.sxs"));
    EXPECT_EQ(RecentFiles(1), QStringLiteral("c:\\qelbrix\\data\\a.sxs"));
    EXPECT_EQ(RecentFiles(2), QStringLiteral("c:\\qelbrix\\data\\b.sxs"));
    EXPECT_EQ(StartCount, 7);
}

TEST_F(DisplaySettingsTest, FiveRecordsLeaveTheSixthRecordsValuesAlone)
{
    QStringList lines = DefaultLines();
    lines.removeAt(5);
    // Neither value matches the 1 that the removed record held for it, so any write to these
    // globals would show.
    EngUnitFactor = 0.0;
    NewStrImage = 2;
    DisplaySettingsRead read;
    ASSERT_TRUE(Read(lines, read));
    EXPECT_EQ(read.records, 5);
    EXPECT_DOUBLE_EQ(EngUnitFactor, 0.0);
    EXPECT_EQ(NewStrImage, 2);
}

TEST_F(DisplaySettingsTest, UnreadableFilesAreRefused)
{
    DisplaySettingsRead read;
    // Without the path, six records run straight into the count. The first path line is what ends
    // the records, so the reader never finds their end.
    QStringList noPath = DefaultLines();
    noPath.removeAt(6);
    EXPECT_FALSE(Read(noPath, read)) << "records that never end";
    QStringList short4 = DefaultLines().mid(0, 4);
    short4 << QStringLiteral("\"c:\\x.sxs\"") << QStringLiteral("3");
    EXPECT_FALSE(Read(short4, read)) << "four records";
    QStringList shortRecord = DefaultLines();
    shortRecord[1] = QStringLiteral("32,24");
    EXPECT_FALSE(Read(shortRecord, read)) << "a record of two items";
    EXPECT_FALSE(ReadDisplaySettings(QStringLiteral("C:\\qelbrix\\nothing.dat"), read));
}

TEST_F(DisplaySettingsTest, RangeRepairs)
{
    struct Case {
        const char* code;
        double slice, vdw, tol;
        int gesture, zoom;
        double dispRad;
        const char* codeOut;
        int level;
        double sliceOut, vdwOut, tolOut;
        int gestureOut, zoomOut;
        double dispRadOut;
    };
    // Limits are inclusive: 0.324 and 1.5 stay, while 0.3239 and 1.5001 become 0.5022. A positive
    // slice only changes sign, 2.5 to -2.5, but 0.0 becomes -3.0. Levels 0 and 12 are kept; 15 and
    // -1 fall back to 3-o.
    const Case cases[] = {
        {"15-o", 2.5, 0.3239, 0.02, 2, 0, 0.2, "3-o", 3, -2.5, 0.5022, 0.03, 1, 1, 0.0},
        {"12-o", 0.0, 1.5001, 0.071, -1, -3, -0.3, "12-o", 12, -3.0, 0.5022, 0.03, 1, 1, 0.0},
        {"0-i", -1.0, 0.324, 0.03, 0, 2, -0.267, "0-i", 0, -1.0, 0.324, 0.03, 0, 2, -0.267},
        {"-1-o", -4.0, 1.5, 0.07, 1, 1, 0.1, "3-o", 3, -4.0, 1.5, 0.07, 1, 1, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        DispMode(1) = QString::fromLatin1(c.code);
        SliceThick = c.slice;
        VdwBound = c.vdw;
        CovRadAdjTol = c.tol;
        MouseGesture = c.gesture;
        ZoomFactor = c.zoom;
        DispRadAdj = c.dispRad;
        AutoAdjBonds = 5;
        RepairDisplaySettings();
        EXPECT_EQ(DispMode(1), QString::fromLatin1(c.codeOut));
        EXPECT_EQ(WinSizeLevel, c.level);
        EXPECT_EQ(DispMode(2), DispMode(1).right(1));
        EXPECT_DOUBLE_EQ(SliceThick, c.sliceOut);
        EXPECT_DOUBLE_EQ(VdwBound, c.vdwOut);
        EXPECT_DOUBLE_EQ(CovRadAdjTol, c.tolOut);
        EXPECT_EQ(MouseGesture, c.gestureOut);
        EXPECT_EQ(ZoomFactor, c.zoomOut);
        EXPECT_DOUBLE_EQ(DispRadAdj, c.dispRadOut);
        EXPECT_EQ(AutoAdjBonds, 1);
    }
}

TEST_F(DisplaySettingsTest, ReadingAcceptsBothNumberForms)
{
    QStringList lines = DefaultLines();
    lines[0] = QStringLiteral("\"3-o\",-3,0.5022,\"\"");
    lines[3] = QStringLiteral("0.04,1,\" -SLCHMnQTwvdZp- \",.02");
    DisplaySettingsRead read;
    ASSERT_TRUE(Read(lines, read));
    EXPECT_DOUBLE_EQ(VdwBound, 0.5022);
    EXPECT_DOUBLE_EQ(CovRadAdjTol, 0.04);
    EXPECT_DOUBLE_EQ(BondTol, 0.02);
}

} // namespace
