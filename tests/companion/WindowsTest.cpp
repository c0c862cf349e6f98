// The companion's windows as a user meets them: the launcher's tools, the chooser converting the
// file picked in it, and a converter window used by hand.
#include "companion/convert/ConvertState.h"
#include "companion/convert/Reader.h"
#include "companion/convert/Toolkit.h"
#include "companion/tools/UtilsWindows.h"
#include "harness/QelbrixFixture.h"
#include "model/ConversionFiles.h"
#include "platform/MsgBox.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace qb;
using qb::conv::SplitPathName;

namespace {

// Drives the launcher, the chooser and the converter windows through their own controls, then
// checks captions, visibility and the files written. The fixture sets the data drive and writes a
// three-atom water file, which the chooser and converter tests turn into C:\d\w.sxs. The picked
// file reaches the chooser through the shared ConvertSt().ConvFile, so a test sets that before it
// calls ProcessChosen. Windows are looked up among the application's top-level widgets, so one
// left open by a test could be counted in the next; TearDown deletes them.
class CompanionWindows : public QelbrixFixture {
protected:
    void SetUp() override
    {
        QelbrixFixture::SetUp();
        conv::ConvertSt().DataDrive = QStringLiteral("C:");
        WriteBytes("C:\\d\\w.xyz", "3\r\nwater\r\nO 0 0 0.1173\r\nH 0 0.7572 -0.4692\r\nH 0 -0.7572 -0.4692\r\n");
    }
    void TearDown() override
    {
        // Qt returns this list by value, so deleting while looping does not disturb it. The
        // ConverterWindow objects of the test bodies live on the stack and are already gone here,
        // so the loop cannot delete them a second time.
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
        QelbrixFixture::TearDown();
    }
    // Counts by object name and only what is visible, so a window that was closed but not yet
    // deleted counts as none.
    static int OpenWindows(const QString& name)
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) ++n;
        return n;
    }
};

TEST_F(CompanionWindows, TheLauncherOffersItsToolsAndExitCloses)
{
    ShowLauncher();
    LauncherWindow* w = nullptr;
    // The launcher is searched for by type among the open windows; if there is none, w stays null
    // and the assertion ends the test before w is used.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* l = dynamic_cast<LauncherWindow*>(t)) w = l;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Qelbrix Utilities"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("The Qelbrix Suite of Utilities"));
    QStringList captions;
    for (ToolLabel* l : w->Tools) captions << l->text();
    // The order matters as well as the wording: the indexes used below rest on it, with Tools[2]
    // being " File Converter", its leading blank included.
    EXPECT_EQ(captions, (QStringList{"Batch Structure Energy Minimizer", "Zadudov", " File Converter",
                                     "Molecular Inventory", "Clone Molecule.Log into Molecule.Htm",
                                     "Make CorvaneX.Bat", "Molecular Slide Show", "Update Ostrel Molecular Log"}));
    // Each tool label opens its tool's window.
    const struct {
        // Index into Tools, paired with the object name of the window it must open: 7, the Ostrel
        // log update, opens "UpdtMolForm1". Index 2 is left to the chooser checks below, and 5 is
        // not clicked in this test.
        int label;
        const char* window;
    } tools[] = {{0, "QLBXBatchForm1"}, {1, "CalcxForm"},   {3, "QLBXInvForm1"},
                 {4, "LogHtmForm1"},    {6, "CorvaneSlideShowForm1"}, {7, "UpdtMolForm1"}};
    for (const auto& t : tools) {
        w->Tools[t.label]->onClick();
        // Exactly one, so a click that opened the tool's window twice would fail too.
        EXPECT_EQ(OpenWindows(t.window), 1) << t.window;
    }
    w->Tools[2]->onClick();
    ASSERT_NE(OpenChooser(), nullptr);
    EXPECT_EQ(OpenChooser()->windowTitle(), QStringLiteral(" Convert Files to Corvane Format"));
    EXPECT_EQ(OpenChooser()->Label2->text(), ExplorerMsg);
    EXPECT_EQ(OpenChooser()->Command1->text(), QStringLiteral("Select a File Above to Process"));
    w->Command1->click();
    EXPECT_EQ(OpenWindows("QelbrixUtils"), 0);
}

TEST_F(CompanionWindows, TheChooserConvertsThePickedFileAndEndsItsJobWhenClosed)
{
    ChooserWindow* c = ShowChooser();
    // Setting the shared path stands in for picking the file in the chooser's list.
    conv::ConvertSt().ConvFile = QStringLiteral("C:\\d\\w.xyz");
    c->ProcessChosen();
    // Three atom records and the trailer.
    EXPECT_EQ(ReadLines("C:\\d\\w.sxs").size(), 4);
    EXPECT_EQ(c->Command1->text(), QStringLiteral("Select a File Above to Process"));
    EXPECT_EQ(OpenWindows("XYZ"), 0); // the converter window closed itself

    // A type no member reads: the chooser says so and goes back to its instruction.
    WriteBytes("C:\\d\\x.abc", "whatever it holds");
    conv::ConvertSt().ConvFile = QStringLiteral("C:\\d\\x.abc");
    c->ProcessChosen();
    EXPECT_EQ(c->Label2->text(), ExplorerMsg);
    EXPECT_FALSE(Exists("C:\\d\\x.sxs"));

    // Closing the chooser this way ends its job in the status file. The record names the type of
    // the last file processed, "abc", although that one was not converted and the xyz file before
    // it was.
    c->Command6->click();
    EXPECT_EQ(ReadLines(ConvStatusFolder() + kConvStatFile), QStringList{"\"abc terminated\""});
}

// A file a member cannot read is never reported as done: the chooser's message line and the
// converter window's second line say why it was not converted, until the next file works.
TEST_F(CompanionWindows, AFileThatCannotBeConvertedIsSaidToBeSo)
{
    const struct {
        const char* file;
        QByteArray text;
        const char* reason;
    } cases[] = {{"C:\\d\\cut.xyz", "3\r\nwater\r\nO 0 0 0.1173\r\nH 0 0.7572\r\n", "Line 4 is not an atom line"},
                 {"C:\\d\\none.mol2", "not a Tripos file\r\n", "no @<TRIPOS>ATOM section"},
                 {"C:\\d\\empty.mm3", "", "No atom lines were found"}};
    ChooserWindow* c = ShowChooser();
    for (const auto& k : cases) {
        WriteBytes(k.file, k.text);
        conv::ConvertSt().ConvFile = QString::fromLatin1(k.file);
        c->ProcessChosen();
        // The message must open with the full path; the reason may stand anywhere after it, so its
        // surrounding words are left free.
        EXPECT_TRUE(c->Label2->text().startsWith(QStringLiteral("Not converted. ") + QString::fromLatin1(k.file)))
            << c->Label2->text().toStdString();
        EXPECT_TRUE(c->Label2->text().contains(QString::fromLatin1(k.reason))) << c->Label2->text().toStdString();
        // The button is back at its instruction, so a failure leaves the chooser ready for another
        // file.
        EXPECT_EQ(c->Command1->text(), SelectMsg);

        // Typed into a converter window by hand.
        const conv::Reader* member = conv::ReaderFor(SplitPathName(QString::fromLatin1(k.file)).ext);
        ASSERT_NE(member, nullptr);
        // A fresh window for each case, destroyed at the end of the turn, so no message from one
        // case can satisfy the next.
        ConverterWindow w(*member);
        w.show();
        // An empty name converts nothing yet: the window waits for a name in Text1 and a click on
        // Command1.
        w.StartConv(QString());
        w.Text1->setText(QString::fromLatin1(k.file));
        w.Command1->click();
        EXPECT_TRUE(w.Labels[1]->text().contains(QString::fromLatin1(k.reason))) << w.Labels[1]->text().toStdString();
    }
    // The next file that converts clears the message.
    conv::ConvertSt().ConvFile = QStringLiteral("C:\\d\\w.xyz");
    c->ProcessChosen();
    EXPECT_EQ(c->Label2->text(), ExplorerMsg);
    EXPECT_TRUE(Exists("C:\\d\\w.sxs"));
}

TEST_F(CompanionWindows, AConverterWindowUsedByHandAsksForAnother)
{
    const conv::Reader* xyz = conv::ReaderFor(QStringLiteral("xyz"));
    ASSERT_NE(xyz, nullptr);
    ConverterWindow w(*xyz);
    w.show();
    w.StartConv(QString());
    EXPECT_EQ(w.Labels[0]->text(), QStringLiteral("XYZ Structural Data Files => Corvane's Data Files"));
    EXPECT_EQ(w.Labels[2]->text(), QStringLiteral("Enter the XYZ file's Name"));
    EXPECT_TRUE(w.Command1->isVisible());
    EXPECT_FALSE(w.Command3->isVisible());
    w.Text1->setText(QStringLiteral("C:\\d\\w.xyz"));
    w.Command1->click();
    EXPECT_TRUE(Exists("C:\\d\\w.sxs"));
    // After a conversion the question takes over: the YES button and Command4 appear and Command1
    // goes, until YES brings back the first prompt.
    EXPECT_EQ(w.Labels[4]->text(), QStringLiteral("Convert another XYZ file?"));
    EXPECT_TRUE(w.Command3->isVisible());
    EXPECT_TRUE(w.Command4->isVisible());
    EXPECT_FALSE(w.Command1->isVisible());
    w.Command3->click(); // "YES": ready for the next name
    EXPECT_EQ(w.Labels[2]->text(), QStringLiteral("Enter the XYZ file's Name"));
    EXPECT_TRUE(w.Labels[4]->text().isEmpty());

    // Given a file, the window converts it and asks nothing.
    ConverterWindow given(*xyz);
    given.show();
    const conv::FileOutcome o = given.StartConv(QStringLiteral("C:\\d\\w.xyz"));
    // w.sxs already exists from the first window, so it is the returned list, not the file's
    // presence, that shows this run's output.
    EXPECT_EQ(o.outputs, QStringList{"C:\\d\\w.sxs"});
    EXPECT_TRUE(given.Labels[4]->text().isEmpty());
    EXPECT_FALSE(given.Command3->isVisible());
}

} // namespace
