// The picture as image files, clipboard and print; the chart's copy; the main window layout for a
// size level; the option codes and the option-letter string.
#include "dialogue/IOBoxControls.h"
#include "DrawFixture.h"
#include "dialogue/DialogueState.h"
#include "harness/QelbrixFixture.h"

#include "dialogue/CommandStack.h"
#include "app/QbForm1.h"
#include "display/DisplaySettings.h"
#include "display/ImageExport.h"
#include "app/MainLayout.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"

#include <QLabel>
#include <QDateTime>
#include <QImageReader>

namespace {

using namespace qb;
using plat::RGB;

// LayoutTest and SettingsSave derive from this fixture, so a change to the state prepared here
// reaches those suites as well.
class ExportTest : public qtest::QelbrixFixture {
protected:
    // Order matters. InitGlobals runs before the assignments below so that it can't overwrite
    // them, and the old form is discarded before a new one is loaded, so each test starts with its
    // own window.
    void SetUp() override
    {
        QelbrixFixture::SetUp();
        InitGlobals();
        DimAtomArrays(200);
        DiscardForm1();
        LoadForm1();
        UpdateCmdStack(-1, QStringLiteral(""));
        EnableMenus();
        ProgDrive = QStringLiteral("C:");
        // C:\missing is left out on purpose: UnwritableFolderIsAFileError needs a folder that
        // isn't there.
        for (const char* f : {"C:\\qelbrix\\data", "C:\\qelbrix\\xray", "C:\\qelbrix\\graphics", "C:\\models",
                              "C:\\my.models"})
            MakeFolder(QString::fromLatin1(f));
        // The level must be set before LayoutForm1 reads it. Level 3 makes the picture 13000 x
        // 8300 twips; at 15 twips per pixel that is 867 x 553, the image size the export tests
        // expect.
        WinSizeLevel = 3;
        PicGreyBack = 0;
        LayoutForm1();
        // Two atoms drawn: one red disc at the centre of the picture.
        NumAtoms = 2;
        NumMols = 1;
        LastAtomA = 2;
        FirstAtomB = 3;
        CurMol = 1;
        AtomX(1) = 0;
        AtomY(1) = 0;
        AtomX(2) = 5;
        AtomY(2) = 0;
        // The loop includes slot MaxLig itself, so every slot from 0 up is cleared for both atoms.
        for (int s = 0; s <= MaxLig; ++s) Ligand(1, s) = Ligand(2, s) = 0;
        BeginnerMode = Nay;
        ImageAsBMP = 0;
        JpgQualAdj = 0;
        plat::PictureBox& pic = MainPicture();
        // This has to follow LayoutForm1, which sets the scale itself. Left -8, top 6, right 8,
        // bottom -6 puts the origin in the middle with y pointing up. One unit is about 54 pixels
        // across, so the disc of radius 1 covers the centre and leaves the corners in the
        // background colour.
        pic.setScale(-8, 6, 8, -6);
        pic.clear();
        // The solid fill gives the disc a coloured interior. The tests sample its centre, which an
        // outline alone would leave as background.
        pic.setFillStyle(plat::FillSolid);
        pic.setFillColor(RGB(200, 10, 20));
        pic.circle(0, 0, 1, RGB(200, 10, 20));
        pic.refresh();
    }
    // Teardown runs in the reverse order of SetUp: the form goes while the base fixture is still
    // in place.
    void TearDown() override
    {
        DiscardForm1();
        QelbrixFixture::TearDown();
    }
    // Host turns the virtual path into a real one. QImageReader gives an invalid size for a
    // missing or unreadable file, so comparing sizes also proves that the image exists.
    static QSize ImageSize(const QString& virtualPath) { return QImageReader(Host(virtualPath)).size(); }
    // The pixel under the origin, worked out from the picture's current scale. It also serves for
    // the exported images, since they have the same pixel size as the picture.
    static QPoint Centre() { return MainPicture().toPixel(0, 0).toPoint(); }
};

TEST_F(ExportTest, JpegBesideTheStructureWithCopiesInDataAndGraphics)
{
    MolFile(1) = QStringLiteral("C:\\models\\test.sxs");
    // A real structure file is written first, so that finding it afterwards shows the export left
    // it in place.
    WriteLines(MolFile(1), {"0,0,0,\"C\",1"});
    CopyPrintImage(QStringLiteral("Normal"));
    EXPECT_TRUE(Exists("C:\\models\\test_sxs.jpg"));
    EXPECT_FALSE(Exists("C:\\models\\test_sxs.bmp"));
    EXPECT_EQ(ImageSize("C:\\models\\test_sxs.jpg"), QSize(867, 553));
    EXPECT_TRUE(Exists("C:\\qelbrix\\data\\test_sxs.JPG"));
    EXPECT_TRUE(Exists("C:\\qelbrix\\graphics\\test_sxs.JPG"));
    EXPECT_TRUE(Exists("C:\\models\\test.sxs"));  // the structure itself is never touched
    const QImage clip = plat::ClipboardImage();
    // A fatal check, because reading a pixel from an empty clipboard image below would be
    // meaningless.
    ASSERT_EQ(clip.size(), QSize(867, 553));
    // JPEG is lossy, so the exact colour is checked on the clipboard image and not on the file.
    EXPECT_EQ(plat::ColorToPacked(QColor(clip.pixel(Centre()))), RGB(200, 10, 20));
    EXPECT_EQ(CurCmd, QString());
}

// Inverting takes each channel from 255: the disc's (200, 10, 20) becomes (55, 245, 235) and the
// black background becomes white. BMP is lossless, so here the file's own pixels can be compared
// exactly. An .xxs structure has its copy in xray where an .sxs one has it in data.
TEST_F(ExportTest, BmpKeptWhenChosenAndInvertedColours)
{
    MolFile(1) = QStringLiteral("C:\\models\\test.xxs");
    ImageAsBMP = 1;
    CopyPrintImage(QStringLiteral("Inverse"));
    EXPECT_EQ(ImageSize("C:\\models\\test_xxs.bmp"), QSize(867, 553));
    EXPECT_FALSE(Exists("C:\\models\\test_xxs.jpg"));
    EXPECT_TRUE(Exists("C:\\qelbrix\\xray\\test_xxs.BMP"));
    EXPECT_TRUE(Exists("C:\\qelbrix\\graphics\\test_xxs.BMP"));
    const QImage bmp(Host("C:\\models\\test_xxs.bmp"));
    EXPECT_EQ(plat::ColorToPacked(QColor(bmp.pixel(0, 0))), RGB(255, 255, 255));
    EXPECT_EQ(plat::ColorToPacked(QColor(bmp.pixel(Centre()))), RGB(55, 245, 235));
    const QImage clip = plat::ClipboardImage();
    EXPECT_EQ(plat::ColorToPacked(QColor(clip.pixel(0, 0))), RGB(255, 255, 255));
}

TEST_F(ExportTest, CopiesFollowTheStructureKind)
{
    struct Case {
        const char* structure;
        const char* image;
        // Whether a copy is expected in the data and graphics folders. The data flag isn't read
        // for the structure that already lies in data, which has its own check below.
        bool data, graphics;
    };
    const Case cases[] = {
        {"C:\\qelbrix\\data\\own.sxs", "C:\\qelbrix\\data\\own_sxs.jpg", false, true},  // already in data
        {"C:\\models\\rec.rxs", "C:\\models\\rec_rxs.jpg", false, false},               // recovery copy
        {"C:\\models\\odd.abc", "C:\\models\\odd_abc.jpg", false, true},                // neither list
        {"C:\\my.models\\dot.sxs", "C:\\my.models\\dot_sxs.jpg", true, true},           // dot in a folder
    };
    for (const Case& c : cases) {
        MolFile(1) = QString::fromLatin1(c.structure);
        CopyPrintImage(QStringLiteral("Normal"));
        const QString image = QString::fromLatin1(c.image);
        EXPECT_TRUE(Exists(image)) << c.structure;
        // The name keeps its leading backslash so that it can be appended straight to a folder,
        // and the copies carry a capital extension: \dot_sxs.jpg is looked up as \dot_sxs.JPG.
        const QString name = image.mid(image.lastIndexOf('\\'));
        const QString upper = name.left(name.size() - 3) + "JPG";
        if (QString(c.structure).startsWith("C:\\qelbrix\\data")) {
            // Here the image itself already lies in data, and a lookup that ignores case could
            // take it for the copy. Counting the own_sxs files shows that just one exists.
            EXPECT_EQ(QDir(Host("C:\\qelbrix\\data")).entryList({"own_sxs.*"}, QDir::Files).size(), 1);
        } else {
            EXPECT_EQ(Exists("C:\\qelbrix\\data" + upper), c.data) << c.structure;
        }
        EXPECT_EQ(Exists("C:\\qelbrix\\graphics" + upper), c.graphics) << c.structure;
    }
}

// Two early exits: without a file name no image reaches graphics, and with no atoms the molecule
// count and current molecule go back to 0. Both are set to 1 before the second call so that the
// zeros can only come from it.
TEST_F(ExportTest, NoFileNameNoImageAndNoAtomsResetsTheCounters)
{
    MolFile(1).clear();
    CopyPrintImage(QStringLiteral("Normal"));
    EXPECT_TRUE(QDir(Host("C:\\qelbrix\\graphics")).isEmpty());
    NumAtoms = 0;
    NumMols = 1;
    CurMol = 1;
    CopyPrintImage(QStringLiteral("Normal"));
    EXPECT_EQ(NumMols, 0);
    EXPECT_EQ(CurMol, 0);
}

// An empty mode makes CopyPrintImage ask. The replies are queued before the call and used up while
// the question is open, so they must come first.
TEST_F(ExportTest, AskedModeAndOnlyImageFilesReplaced)
{
    MolFile(1) = QStringLiteral("C:\\models\\ask.sxs");
    WriteLines("C:\\models\\ask_sxs.txt", {"keep me"});
    // The old image has the same base name but the other format. It has to go although a JPG is
    // being written, while the .txt file of the same name stays.
    WriteLines("C:\\models\\ask_sxs.bmp", {"old"});
    ClickLabel(2);  // "Inverse"
    OK();
    CopyPrintImage(QString());
    EXPECT_TRUE(Exists("C:\\models\\ask_sxs.txt"));
    EXPECT_FALSE(Exists("C:\\models\\ask_sxs.bmp"));
    EXPECT_EQ(plat::ColorToPacked(QColor(plat::ClipboardImage().pixel(0, 0))), RGB(255, 255, 255));
}

TEST_F(ExportTest, QuestionAndBeginnersNotice)
{
    struct Case {
        int imageAsBmp;
        int label;  // 1 Normal, 2 Inverse
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {0, 1, "The model's image is now in the clipboard in Normal colours.",
         "The .JPG file is in the current working directory and in \\Graphics."},
        {1, 2, "The model's image is now in the clipboard in Inverse colours.",
         "The .BMP file is in the current working directory and in \\Graphics."},
    };
    for (const Case& c : cases) {
        MolFile(1) = QStringLiteral("C:\\models\\note.sxs");
        BeginnerMode = Yea;
        ImageAsBMP = c.imageAsBmp;
        QString asked1, asked2, answers, command;
        // This action is queued ahead of the click and OK, so it reads the labels and CurCmd while
        // the question is still open. After the call the same labels hold the notice.
        Do([&] {
            asked1 = Form1()->Label1->text();
            asked2 = Form1()->Label2->text();
            answers = Form1()->Label3->text() + "|" + Form1()->Label4->text();
            command = CurCmd;
        });
        ClickLabel(c.label);
        OK();
        // A named variable, so that the test can see that the chosen mode isn't written back into
        // the caller's string.
        QString mode;
        CopyPrintImage(mode);
        EXPECT_EQ(asked1, QStringLiteral("Copy the image in Normal or Inverted colors. Select a format."));
        EXPECT_EQ(asked2, QStringLiteral("JPG/BMP files are also stored in the current working directory."));
        EXPECT_EQ(answers, QStringLiteral("Normal|Inverse"));
        EXPECT_EQ(command, QStringLiteral("ClpBd"));
        EXPECT_EQ(Form1()->Label1->text(), QString(c.line1));
        EXPECT_EQ(Form1()->Label2->text(), QString(c.line2));
        EXPECT_TRUE(mode.isEmpty());
        EXPECT_EQ(CurCmd, QString());
    }
}

// The quality is 75 plus the adjustment, so -25 gives 50 and 25 gives 100.
TEST_F(ExportTest, JpegQualityFollowsTheAdjustment)
{
    struct Case {
        int adj, quality;
    };
    for (const Case c : {Case{-25, 50}, Case{0, 75}, Case{25, 100}}) {
        JpgQualAdj = c.adj;
        EXPECT_EQ(JpegQuality(), c.quality);
    }
    MolFile(1) = QStringLiteral("C:\\models\\q.sxs");
    JpgQualAdj = -25;
    CopyPrintImage(QStringLiteral("Normal"));
    // The size must be read before the second export, which writes to the same file name.
    const qint64 low = QFileInfo(Host("C:\\models\\q_sxs.jpg")).size();
    JpgQualAdj = 25;
    CopyPrintImage(QStringLiteral("Normal"));
    EXPECT_LT(low, QFileInfo(Host("C:\\models\\q_sxs.jpg")).size());
}

TEST_F(ExportTest, UnwritableFolderIsAFileError)
{
    MolFile(1) = QStringLiteral("C:\\missing\\x.sxs");
    try {
        CopyPrintImage(QStringLiteral("Normal"));
        // FAIL leaves the test at once, so the check of CurCmd below is reached only after the
        // expected error.
        FAIL() << "no error";
    } catch (const plat::RtError& e) {
        EXPECT_EQ(e.number(), 75);
    }
    // The command must be cleared even when the copy ends in an exception.
    EXPECT_EQ(CurCmd, QString());
}

// With no chart window shown nothing is asked and nothing is written.
TEST_F(ExportTest, NoChartShownCopiesNothing)
{
    SetChartWidget(nullptr);
    QString name = QStringLiteral("C:\\models\\benzene.sxs");
    QString asked;
    // The action is queued as if the question would come. If nothing is asked it doesn't run, and
    // the string stays empty.
    Do([&] { asked = qb::CtlText(qb::IOCtl::Label1); });
    ClickLabel(1);  // "Copy"
    OK();
    CopyPrintChart(name);
    // The unused replies have to be dropped, or they would still be queued for a later question.
    plat::ClearScriptedActions();
    EXPECT_TRUE(asked.isEmpty()) << asked.toStdString();
    EXPECT_FALSE(Exists("C:\\qelbrix\\Graphics\\benzene_DihedEngChart.jpg"));
}

// Three replies in turn. "Copy" takes the structure's name without folder and extension and adds
// _DihedEngChart, a typed name replaces that whole name, and "No" writes nothing. The dot in
// my.models must not be taken for the start of the extension.
TEST_F(ExportTest, ChartCopySavesUnderTheChartName)
{
    QLabel chart(QStringLiteral("Energy profile"));
    chart.resize(600, 400);
    SetChartWidget(&chart);
    QString name = QStringLiteral("C:\\my.models\\benzene.sxs");
    ClickLabel(1);  // "Copy"
    OK();
    CopyPrintChart(name);
    EXPECT_TRUE(Exists("C:\\qelbrix\\Graphics\\benzene_DihedEngChart.jpg"));
    EXPECT_FALSE(Exists("C:\\qelbrix\\Graphics\\benzene_DihedEngChart.BMP"));
    Answer(QStringLiteral("mychart"));
    CopyPrintChart(name);
    EXPECT_TRUE(Exists("C:\\qelbrix\\Graphics\\mychart.jpg"));
    ClickLabel(3);  // "No"
    OK();
    // The earlier calls have already left files here, so the number of files is compared before
    // and after.
    const int before = QDir(Host("C:\\qelbrix\\Graphics")).entryList(QDir::Files).size();
    CopyPrintChart(name);
    EXPECT_EQ(QDir(Host("C:\\qelbrix\\Graphics")).entryList(QDir::Files).size(), before);
    // The chart is a local variable, so its address must be withdrawn before the test ends.
    SetChartWidget(nullptr);
}

TEST_F(ExportTest, ChartPrintGoesToThePrinterOnly)
{
    const QString pdf = Host("C:\\temp") + "/chart.pdf";
    // Printing is sent to a PDF file so that the result can be checked. The setting outlasts the
    // call and is reset below.
    plat::SetPrintToFile(pdf);
    QLabel chart(QStringLiteral("Energy profile"));
    chart.resize(600, 400);
    SetChartWidget(&chart);
    QString name = QStringLiteral("C:\\models\\x.sxs");
    ClickLabel(2);  // "Print"
    OK();
    CopyPrintChart(name);
    SetChartWidget(nullptr);
    plat::SetPrintToFile({});
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(QDir(Host("C:\\qelbrix\\graphics")).isEmpty());
}

// Adds nothing but a suite name. Its tests start with the window already laid out at level 3.
class LayoutTest : public ExportTest {};

TEST_F(LayoutTest, LevelThreeWindow)
{
    QbForm1& f = *Form1();
    EXPECT_EQ(f.Picture1->size(), QSize(867, 553));
    EXPECT_EQ(f.Picture1->pixelWidth(), 867);
    struct Case {
        QWidget* w;
        int l, t, wd, h;  // twips
    };
    // The positions hang together. The left-hand strip is 13000 - 1515 = 11485 wide, which Label6
    // and Text2 share as 1205 + 10280. Label3 to Label5 start 15 twips, one pixel, before its
    // right edge, at 11470.
    const Case cases[] = {
        {f.Label1, 0, 8300, 11485, 325},     {f.Label2, 0, 8625, 11485, 325}, {f.Label6, 0, 8950, 1205, 330},
        {f.Text2, 1205, 8950, 10280, 330},   {f.Label3, 11470, 8300, 855, 325}, {f.Label4, 11470, 8625, 855, 325},
        {f.Label5, 11470, 8950, 855, 325},
    };
    // 1440 twips per inch at 96 dots per inch makes 15 twips per pixel. Each edge and length is
    // rounded separately: 11485 gives 766 and 11470 gives 765.
    auto px = [](int twips) { return int(std::nearbyint(twips / 15.0)); };
    for (const Case& c : cases)
        EXPECT_EQ(c.w->geometry(), QRect(px(c.l), px(c.t), px(c.wd), px(c.h))) << c.w->objectName().toStdString();
    EXPECT_EQ(f.Command1->geometry().topLeft(), QPoint(px(11470), px(8300)));
    EXPECT_EQ(f.Command2->geometry().topLeft(), QPoint(px(12290), px(8300)));
    EXPECT_EQ(f.Command1->height(), px(1050));
    EXPECT_EQ(f.Label1->font().pointSize(), 8);
    EXPECT_EQ(f.Label6->palette().color(QPalette::Window), QColor(255, 224, 192));
    WinSizeLevel = 5;
    LayoutForm1();
    EXPECT_EQ(f.Label1->font().pointSize(), 10);
    EXPECT_EQ(f.Picture1->width(), px(15000));
}

// The window grows by 1000 twips of width per level; everything below the picture moves with
// the picture's height.
TEST_F(LayoutTest, LevelsMoveEverythingBelowThePicture)
{
    struct Case {
        int level, width, pictureHeight, font;
    };
    // The picture height grows by 770 twips per level from 5990, so level 3 gives 5990 + 2310 =
    // 8300. The font is 5 points plus the level but stops at 10, which is why levels 5 and 8 share
    // a size.
    const Case cases[] = {{0, 10000, 5990, 5}, {3, 13000, 8300, 8}, {5, 15000, 9840, 10}, {8, 18000, 12150, 10}};
    auto px = [](double twips) { return int(std::nearbyint(twips / 15.0)); };
    QbForm1& f = *Form1();
    for (const Case& c : cases) {
        WinSizeLevel = c.level;
        // The same form is laid out again for each level, so the layout must depend on the level
        // alone and not build on the previous positions.
        LayoutForm1();
        // t is the width of the strip below the picture, from which the right-hand controls are
        // placed. At level 3 it is 11485, which puts Command2 at 11485 + 805 = 12290.
        const int h = c.pictureHeight, t = c.width - 1515;
        EXPECT_EQ(f.Picture1->size(), QSize(px(c.width), px(h))) << c.level;
        EXPECT_EQ(f.Label1->geometry(), QRect(px(0), px(h), px(t), px(325))) << c.level;
        EXPECT_EQ(f.Text2->geometry(), QRect(px(1205), px(h + 650), px(t - 1205), px(330))) << c.level;
        EXPECT_EQ(f.Label5->geometry(), QRect(px(t - 15), px(h + 650), px(855), px(325))) << c.level;
        EXPECT_EQ(f.Command2->geometry().topLeft(), QPoint(px(t + 805), px(h))) << c.level;
        EXPECT_EQ(f.Text2->font().pointSize(), c.font) << c.level;
    }
}

TEST_F(LayoutTest, GreyBackgroundOptionShowsAfterARedraw)
{
    for (int grey : {0, 1}) {
        PicGreyBack = grey;
        LayoutForm1();
        AtomX(2) = 2;
        // SetUp painted its disc by hand, but ReDisplay draws from the atom arrays, so radii and
        // types have to be filled in first.
        AtomRadScale = 0.5;
        DispRad(1) = DispRad(2) = 0.8;
        AtomType(1) = AtomType(2) = 1;
        AutoSize = Nay;
        ReDisplay();
        // The point lies near the corner, away from the atoms, so it shows the background: grey
        // with the option on, black (0) with it off.
        EXPECT_EQ(MainPicture().pixelAt(3, 3), grey ? RGB(128, 128, 128) : 0);
    }
}

// The layout centres the origin and takes half the width and height from PicHalfW and PicHalfH. 12
// and 9 give a width of 24 and a height of -18, negative because y points up.
TEST_F(LayoutTest, ScaleAfterLayoutFollowsTheZoom)
{
    PicHalfW = 12;
    PicHalfH = 9;
    LayoutForm1();
    const plat::PictureBox& p = *Form1()->Picture1;
    EXPECT_EQ(p.scaleLeft(), -12);
    EXPECT_EQ(p.scaleTop(), 9);
    EXPECT_EQ(p.scaleWidth(), 24);
    EXPECT_EQ(p.scaleHeight(), -18);
}

class SettingsSave : public ExportTest {};

// The file is rewritten only when what it would hold differs from what it holds.
TEST_F(SettingsSave, UnchangedSettingsLeaveTheFileAlone)
{
    const QString file = DisplaySettingsFile();
    SetDisplayOption(SaveMode);
    ASSERT_TRUE(Exists(file));
    // A time far in the past, so that any rewrite shows up however quickly it follows.
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
    // A new QFileInfo is made on each call because one object may keep returning the time it has
    // cached.
    auto stamp = [&] { return QFileInfo(Host(file)).lastModified(); };
    {
        // QFile can set the time only on an open file, and ReadWrite doesn't truncate, so the
        // contents stay as saved. The block closes the file before the next save.
        QFile f(Host(file));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    SetDisplayOption(SaveMode);
    EXPECT_EQ(stamp(), old);
    ZoomFactor = 6;
    SetDisplayOption(SaveMode);
    EXPECT_NE(stamp(), old);
    EXPECT_EQ(ReadLines(file).at(3).section(QLatin1Char(','), 1, 1), QStringLiteral("6"));  // the zoom factor
}

// Needs neither the form nor the virtual folders, so it starts from the plain gtest class and
// resets only the globals.
class OptionCodes : public ::testing::Test {
protected:
    void SetUp() override { InitGlobals(); }
};

TEST_F(OptionCodes, CyclesAndLetterString)
{
    DelocDetect = DelocMode::Nay;
    AudioOn = Nay;
    AutoSize = Yea;
    BondPattern = QStringLiteral("tc");
    ColourStyle = Yea;
    ShowHydrogens = Yea;
    BeginnerMode = Yea;
    ShowNumbers = Nay;
    StartMoveWin = Yea;
    AutoTempFile = Yea;
    ShowSymbols = Nay;
    CovRadMode = Nay;
    ShowCharges = Yea;
    // Each option has a fixed place in the string, counted from 0 with the leading space included:
    // the bond pattern is at 3 and delocalisation at 12. Symbols and numbers, both off here, show
    // as small w and n. These settings are also the ones that DefEnvCodes stands for.
    EXPECT_EQ(OptionLetterString(), QStringLiteral(" -SLCHMnQTwvdZp- "));
    EXPECT_EQ(OptionLetterString(), DefEnvCodes);

    // Delocalisation: three states, back to the first.
    NumAtoms = 0;
    DelocDetect = DelocMode::Yea;
    const QStringList deloc{"NAY", "AUTO", "YEA"};
    const QStringList delocLetter{"d", "#", "D"};
    for (int k = 0; k < 3; ++k) {
        // SetDisplayOption replaces the code passed in with the new letter string, so the code has
        // to be set afresh on each round.
        QString code = QStringLiteral("D");
        SetDisplayOption(code);
        EXPECT_EQ(DelocText(DelocDetect), deloc[k]);
        EXPECT_EQ(code.mid(12, 1), delocLetter[k]);
    }
    // Bond pattern: ta -> tc (L) -> tb (l) -> ta (1).
    BondPattern = QStringLiteral("ta");
    const QStringList pattern{"tc", "tb", "ta"};
    const QStringList patternLetter{"L", "l", "1"};
    // The numbers stand for ta = 0, tb = 1 and tc = 2, so the cycle starting from ta wraps to 2
    // and then counts down.
    const int patternNum[] = {2, 1, 0};
    for (int k = 0; k < 3; ++k) {
        QString code = QStringLiteral("1");
        SetDisplayOption(code);
        EXPECT_EQ(BondPattern, pattern[k]);
        EXPECT_EQ(BondPatternNum, patternNum[k]);
        EXPECT_EQ(code.mid(3, 1), patternLetter[k]);
    }
}

// Turning symbols or numbers on turns the other off, but turning one off doesn't bring the other
// back. Both may be off, yet no case ends with both on.
TEST_F(OptionCodes, SymbolsAndNumbersMirror)
{
    struct Case {
        const char* code;
        const char* symbolsBefore;
        const char* numbersBefore;
        const char* symbolsAfter;
        const char* numbersAfter;
    };
    const Case cases[] = {
        {"W", "NAY", "YEA", "YEA", "NAY"},
        {"W", "YEA", "NAY", "NAY", "NAY"},
        {"N", "YEA", "NAY", "NAY", "YEA"},
        {"N", "NAY", "YEA", "NAY", "NAY"},
    };
    for (const Case& c : cases) {
        ShowSymbols = YesNo::FromText(c.symbolsBefore);
        ShowNumbers = YesNo::FromText(c.numbersBefore);
        SetDisplayOption(QString::fromLatin1(c.code));
        EXPECT_EQ(ShowSymbols.Text(), QString::fromLatin1(c.symbolsAfter)) << c.code << c.symbolsBefore;
        EXPECT_EQ(ShowNumbers.Text(), QString::fromLatin1(c.numbersAfter)) << c.code << c.symbolsBefore;
    }
    AutoSize = Yea;
    // A value other than zero, so that the check below shows that switching AutoSize off also
    // resets it.
    AutoFitDone = 5;
    SetDisplayOption(QStringLiteral("S"));
    EXPECT_EQ(AutoSize, Nay);
    EXPECT_EQ(AutoFitDone, 0);
}

} // namespace
