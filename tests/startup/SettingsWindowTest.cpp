// The settings window through its own controls on the started program: the option letters saved
// at once, the number fields applied by "O K" (only after a click in the window), the display
// code and the size slider, the defaults, "E X I T" and the title bar's close, and the hints.
#include "StartupFixture.h"
#include "environment/WindowFit.h"

#include "app/QbForm1.h"
#include "dialogue/CommandStack.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "display/DisplaySettings.h"
#include "display/DisplayState.h"
#include "environment/EnvironmentState.h"
#include "environment/SettingsWindow.h"
#include "model/SettingsState.h"

#include "platform/Text.h"

#include <QAction>
#include <QMouseEvent>

namespace {

using namespace qb;

const QString kSettingsFile = QStringLiteral("C:\\qelbrix\\qlbdisplay.dat");

class SettingsWindowTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        Install();
        ASSERT_TRUE(StartProgram());
        Form1()->MenuItem(QStringLiteral("mnuUtilDis"))->trigger();
        Settle();
        ASSERT_NE(Form2(), nullptr);
        w = Form2();
    }
    static void TypeInto(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        field->insert(text);
    }
    QbForm2* w = nullptr;
};

TEST_F(SettingsWindowTest, OpensOverTheMainWindowWithTheMenusOff)
{
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QELBRIX Program Environment Parameters and Settings"));
    EXPECT_EQ(CurCmd, QStringLiteral("DisPar"));
    EXPECT_EQ(MenusOn, 0);
    EXPECT_FALSE(w->Command2->isVisible()) << "E X I T waits for O K";
    QString letters;
    for (int i : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17}) letters += w->Label[i]->text();
    EXPECT_EQ(QStringLiteral(" -") + letters + QStringLiteral("- "), OptionLetterString());
    EXPECT_EQ(w->Label[18]->text(), DispMode(1));
    EXPECT_EQ(w->Slider1->value(), WinSizeLevel);
    EXPECT_EQ(w->Label[16]->text(), QStringLiteral("0")) << "no structure in memory";
}

TEST_F(SettingsWindowTest, AnOptionLetterTogglesItsOptionAndIsSavedAtOnce)
{
    struct Case {
        int label;
        YesNo* flag;
        char upper;
    };
    for (const Case& c : {Case{4, &AutoSize, 'S'}, Case{9, &ShowNumbers, 'N'}, Case{15, &ShowCharges, 'Z'},
                          Case{11, &AutoTempFile, 'T'}}) {
        SCOPED_TRACE(c.label);
        const YesNo before = *c.flag;
        ClickWidget(w->Label[c.label]);
        EXPECT_NE(*c.flag, before);
        const QString letter = QString(QLatin1Char(*c.flag == Yea ? c.upper : char(c.upper + 32)));
        EXPECT_EQ(w->Label[c.label]->text(), letter);
        EXPECT_TRUE(ReadLines(kSettingsFile).at(3).contains(OptionLetterString())) << "saved at once";
    }
    EXPECT_EQ(EnvironmentSt().SettingsEdited, 1);
    // The defaults: the letters of the default string, and the defaults' label light green.
    ClickWidget(w->Label[19]);
    EXPECT_EQ(OptionLetterString(), DefEnvCodes);
    EXPECT_EQ(w->LabelColour(19), Rgb(128, 255, 128));
    ClickWidget(w->Label[4]);
    EXPECT_EQ(w->LabelColour(19), Rgb(255, 128, 0)) << "orange once it differs from the defaults";
}

TEST_F(SettingsWindowTest, TheNumberFieldsAreAppliedByOKAfterAClickInTheWindow)
{
    const double bondTol = BondTol;
    // Typed without any click in the window: O K changes nothing but shows E X I T.
    TypeInto(w->Text3, QStringLiteral("2"));
    ClickWidget(w->Command1);
    EXPECT_DOUBLE_EQ(BondTol, bondTol);
    EXPECT_TRUE(w->Command2->isVisible());

    struct Case {
        const char* bond;
        const char* slice;
        double bondTol;
        const char* bondShown;
        double sliceThick;
    };
    // The diffraction data's bond-length error is taken from just above 0 up to 3.001 percent;
    // anything else gives the default 1.5001.
    for (const Case& c : {Case{"3.5", "2", 0.015001, "1.5001", -2.0}, Case{"2.5", "0", 0.025, "2.5", -3.0},
                          Case{"x", "-4.5", 0.015001, "1.5001", -4.5}, Case{"3", "abc", 0.03, "3", -3.0},
                          Case{"3.0011", "1", 0.015001, "1.5001", -1.0}, Case{"3.0009", "1", 0.030009, "3.0009", -1.0},
                          Case{"0", "1", 0.015001, "1.5001", -1.0}, Case{"-1", "1", 0.015001, "1.5001", -1.0},
                          Case{"0.01", "1", 0.0001, "0.01", -1.0}}) {
        SCOPED_TRACE(c.bond);
        ClickWidget(w->Text3);
        TypeInto(w->Text3, QString::fromLatin1(c.bond));
        TypeInto(w->Text4, QString::fromLatin1(c.slice));
        ClickWidget(w->Command1);
        EXPECT_DOUBLE_EQ(BondTol, c.bondTol);
        EXPECT_EQ(w->Text3->text().trimmed(), QString::fromLatin1(c.bondShown));
        EXPECT_DOUBLE_EQ(SliceThick, c.sliceThick);
        EXPECT_DOUBLE_EQ(plat::Val(w->Text4->text()), c.sliceThick) << "the stored value is shown";
    }
}

TEST_F(SettingsWindowTest, TheDisplayCodeFlipsAndExitLaysTheWindowOutAgain)
{
    const QString code = DispMode(1);
    ClickWidget(w->Label[18]);
    EXPECT_NE(w->Label[18]->text(), code);
    EXPECT_EQ(DispMode(2), w->Label[18]->text().right(1));
    ClickWidget(w->Label[18]);
    EXPECT_EQ(w->Label[18]->text(), code) << "two clicks bring the code back";
    EXPECT_EQ(DispChange, QStringLiteral("Change")) << "each click compares with the code before it";

    w->Slider1->setValue(5);
    EXPECT_EQ(WinSizeLevel, 5);
    EXPECT_EQ(w->Label[18]->text(), QStringLiteral("5-") + DispMode(2));
    ClickWidget(w->Command1);
    ClickWidget(w->Command2);
    Settle();
    EXPECT_EQ(Form2(), nullptr);
    EXPECT_EQ(ViewHalfW, 40);
    EXPECT_EQ(ViewHalfH, 30);
    EXPECT_TRUE(DispChange.isEmpty());
    EXPECT_EQ(MenusOn, 1);
    EXPECT_NE(CurCmd, QStringLiteral("DisPar"));
    EXPECT_EQ(FormActive(2), 0);
}

TEST_F(SettingsWindowTest, ClosingByTheTitleBarLeavesAsExitDoes)
{
    w->close();
    Settle();
    EXPECT_EQ(Form2(), nullptr);
    EXPECT_EQ(MenusOn, 1);
    EXPECT_NE(CurCmd, QStringLiteral("DisPar"));
}

// Every control's hint, the number fields' among them, goes to the main window's cue line when
// the pointer comes over it; "O K", "E X I T" and the window's background empty the line; while an
// option is being applied from the window (its dialogue marker set) no hint is shown.
TEST_F(SettingsWindowTest, HintsGoToTheMainWindowsCueLine)
{
    struct HintCase {
        QWidget* control;
        const char* hint;
    };
    const HintCase cases[] = {
        {w->Label[4], "Click here to toggle the program's molecular autosize display feature"},
        {w->Label[5], "Click here to toggle bond line pattern selection"},
        {w->Label[6], "Click here to toggle the structure's colour style for bonds dominant, or atoms dominant, display"},
        {w->Label[7], "Click here to toggle the writing of 'H', for hydrogens, onto the displayed structure"},
        {w->Label[8], "Click here to toggle the display of beginner's informational menus and prompts"},
        {w->Label[9], "Click here to toggle the writing of atom numbers onto the displayed structure"},
        {w->Label[10], "Click here to toggle the display of the move/measure window during startup"},
        {w->Label[11], "Click here to toggle automatic temporary file writing, if the structure changes"},
        {w->Label[12], "Click here to toggle the writing of atom symbols onto the displayed structure"},
        {w->Label[13], "Click here to toggle the Covalent Radius Display Mode structure representation of the molecule"},
        {w->Label[14], "Click here to toggle the routine to compensate for atomic diffraction coordinate errors, and to "
                       "enhance delocalization detection"},
        {w->Label[15], "Click here to toggle the displaying of partial charges on atoms, when requested"},
        {w->Label[16], "Shows the actual number of structure atoms/lone-pairs of displayed molecule"},
        {w->Label[17], "Click here to toggle, turn on or off, the Corvane's audio features"},
        {w->Label[18], "Click here to toggle program's screen size and the auxilliary windows positions"},
        {w->Label[19], "Click here to reset all of the environmental paramaters to the defaults"},
        {w->Text3, "Specify the estimated experimental error bond length error range for the diffraction data - BE VERY "
                   "CAREFUL"},
        {w->Text4, "Change this value to adjust the 'slice thickness' of the structure to show when in the 'Layer View' "
                   "mode"},
        {w->Command1, ""},
        {w->Command2, ""},
    };
    QEvent enter(QEvent::Enter);
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString() + " " + c.hint);
        Form1()->Label1->setText(QStringLiteral("before"));
        QCoreApplication::sendEvent(c.control, &enter);
        EXPECT_EQ(Form1()->Label1->text(), QString::fromLatin1(c.hint));
    }
    // The pointer moved onto the window where no control lies.
    QPoint bare(-1, -1);
    for (int y = 2; y < w->height() && bare.x() < 0; y += 3)
        for (int x = 2; x < w->width() && bare.x() < 0; x += 3)
            if (w->childAt(x, y) == nullptr) bare = QPoint(x, y);
    ASSERT_GE(bare.x(), 0);
    Form1()->Label1->setText(QStringLiteral("before"));
    QMouseEvent move(QEvent::MouseMove, QPointF(bare), w->mapToGlobal(QPointF(bare)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    EXPECT_TRUE(Form1()->Label1->text().isEmpty()) << Form1()->Label1->text().toStdString();
    // While an option is applied from the window, the cue line is the option's own.
    EnvironmentSt().DialogueMarker = QStringLiteral("T");
    Form1()->Label1->setText(QStringLiteral("applying"));
    QCoreApplication::sendEvent(w->Text3, &enter);
    EXPECT_EQ(Form1()->Label1->text(), QStringLiteral("applying"));
    EnvironmentSt().DialogueMarker = QStringLiteral("F");
}

} // namespace

namespace {

// The largest window-size level is the one whose window the screen holds (the 1000-pixel
// screen took level 12 as a 1467 x 1104 window); a screen too small for the default keeps it.
TEST(WindowSizeLevelTest, TheLargestLevelFitsTheScreen)
{
    struct Case {
        QSize room;
        int level;
    };
    for (const Case& c : {Case{QSize(1920, 1000), 8}, Case{QSize(1280, 720), 3}, Case{QSize(2560, 1600), 12},
                          Case{QSize(640, 480), 3}}) {
        SCOPED_TRACE(c.room.height());
        EXPECT_EQ(qb::LargestWinSizeLevelFor(c.room), c.level);
    }
}

} // namespace

TEST_F(SettingsWindowTest, TheDefaultsBringTheWindowSizeBack)
{
    w->Slider1->setValue(7);
    ASSERT_EQ(WinSizeLevel, 7);
    ClickWidget(w->Label[19]); // "Default Environment Values"
    EXPECT_EQ(WinSizeLevel, 3);
    EXPECT_EQ(w->Slider1->value(), 3);
    EXPECT_EQ(w->Label[18]->text(), QStringLiteral("3-") + DispMode(2));
    ClickWidget(w->Command1);
    ClickWidget(w->Command2);
    Settle();
    EXPECT_EQ(Form1()->Picture1->width(), 867) << "the main window is laid out at level 3 again";
}
