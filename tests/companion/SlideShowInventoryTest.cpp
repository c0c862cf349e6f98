// The slide show and the inventory as a user runs them, with a fake modeller that records its
// arguments: the order of the files shown, the converted structure shown in place of a crystal
// file, the list of a folder tree and one inventory run per listed file.
#include "ToolsFixture.h"

#include "companion/tools/Inventory.h"
#include "companion/tools/SlideShow.h"
#include "platform/Environ.h"

using namespace qb::tools;

namespace {

// One carbon atom record and a "#x" trailer. Nearly every test file here holds the same bytes, so
// only names and folders tell the files apart.
const QByteArray kSlideShowInventoryStructure = "0,0,0,\"C\",1\r\n1,0,0,\"#x\",0\r\n";

class SlideShow : public ToolsFixture {
protected:
    // Plays one whole show through the window and returns the file names the modeller was started
    // with, in order, without their folder. With watch set it also keeps, in duringShow_, the text
    // box as it stood during a run.
    QStringList Show(const QString& designations, bool watch = false)
    {
        // Drops the arguments recorded by an earlier call, so that Runs() below covers this show
        // only.
        QFile::remove(Script() + ".argv");
        SlideShowWindow* w = SlideShowStart(QString());
        w->Dir1->SetPath(QStringLiteral("C:\\show"));
        w->Text1->setText(designations);
        // The first click only puts folder and designations together for the user to check. The
        // second click, further down, runs the show.
        w->Command1->click();
        EXPECT_EQ(w->Label1->text(), QStringLiteral("Check the file name for validity, then click GO"));
        EXPECT_EQ(w->Label3->text(), QStringLiteral("C:\\show\\") + designations);
        // Has to be set up before the second click, because that click returns only when the show
        // is over and the texts are back at their defaults.
        if (watch) WhileRunning([this, w] { duringShow_ = w->Text1->text(); });
        w->Command1->click();
        EXPECT_EQ(w->Label1->text(), QStringLiteral("Supply the path data needed and then click START"));
        EXPECT_EQ(w->Text1->text(), QStringLiteral("*.?xs"));
        QStringList shown;
        for (const QStringList& r : Runs()) {
            EXPECT_EQ(r.size(), 2);
            EXPECT_EQ(r.value(1), QStringLiteral("show"));
            shown << r[0].mid(QStringLiteral("C:\\show\\").size());
        }
        w->close();
        return shown;
    }
    QString duringShow_;
};

TEST_F(SlideShow, ShowsTheMatchesInOrderAndACrystalFileAsItsStructure)
{
    // c.cif and m.ccp each have an .xxs file of the same stem beside them. That neighbour is what
    // can be shown in place of a crystal file.
    for (const char* f : {"a.sxs", "b.dxs", "c.cif", "c.xxs", "m.ccp", "m.xxs"})
        WriteBytes(QStringLiteral("C:\\show\\") + QLatin1String(f), kSlideShowInventoryStructure);
    FakeModeller();
    const struct {
        const char* designations;
        QStringList shown;
    } cases[] = {
        {"*.?xs", {"a.sxs", "b.dxs", "c.xxs", "m.xxs"}},
        {"*.cif", {"c.xxs"}},
        {"*.dxs *.sxs", {"b.dxs", "a.sxs"}},
        {"*.ccp", {"m.ccp"}},   // only whole extensions name a crystal file
        {"zz* *.sxs", {}},      // a designation without a match ends the show
    };
    // With "*.dxs *.sxs" the designations keep their typed order, so b.dxs comes before a.sxs.
    // Within one pattern the order is by name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.designations);
        EXPECT_EQ(Show(QString::fromLatin1(c.designations)), c.shown);
    }
    EXPECT_EQ(Show("*.?xs", true).size(), 4);
    EXPECT_EQ(duringShow_, QStringLiteral("No. *.?xs Files - 4  Processing - 1"));
    // With the structure beside it gone, the same pattern shows the crystal file itself.
    QFile::remove(Host("C:\\show\\c.xxs"));
    EXPECT_EQ(Show("*.cif"), QStringList{"c.cif"});
}

using Inventory = ToolsFixture;

TEST_F(Inventory, TheArgumentGivesThePatternAndWindowStyle)
{
    const struct {
        const char* arg;
        const char* pattern;
        int style;
    } cases[] = {{"", "*.?xs", 0}, {"*.sxs 3", "*.sxs", 3}, {"5", "*.?xs", 5}, {"abc.sxs", "abc.sxs", 0},
                 {"9", "*.?xs", 1}, {"a 2", "*.?xs", 2}};
    // A last digit is the window style and the rest the pattern: "*.sxs 3" gives both, and "5"
    // alone leaves the default pattern. The 9 becomes style 1, and "a 2" keeps its style but loses
    // its pattern to the default.
    for (const auto& c : cases) {
        const InventoryArgs a = ParseInventoryArg(QString::fromLatin1(c.arg));
        EXPECT_EQ(a.pattern, QString::fromLatin1(c.pattern)) << c.arg;
        EXPECT_EQ(a.windowState, c.style) << c.arg;
    }
}

TEST_F(Inventory, ListsTheTreeAndRunsTheModellerOncePerFile)
{
    WriteBytes("C:\\qelbrix\\d\\a.sxs", kSlideShowInventoryStructure);
    WriteBytes("C:\\qelbrix\\d\\sub dir\\b.xxs", kSlideShowInventoryStructure);
    // Lies in the listed tree but does not match "*.?xs", so it must appear neither in the list
    // nor among the runs.
    WriteBytes("C:\\qelbrix\\d\\sub dir\\c.txt", "not a structure");
    FakeModeller();
    InventoryWindow* w = ShowInventory(false);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvane Auto-Inventory "));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Corvane.Exe Auto-Inventory Program"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("C:\\qelbrix\\*.?xs"));
    w->Text1->setText(QStringLiteral("C:\\qelbrix\\d\\*.?xs"));
    // The one button goes through three steps, and its caption names the next: the first click
    // writes the list file, the second runs the modeller over it, the third leaves and deletes the
    // list.
    w->Command1->click();
    EXPECT_EQ(w->Command1->text(), QStringLiteral("EXECUTE"));
    EXPECT_EQ(ReadLines(InventoryListFile()),
              (QStringList{"C:\\qelbrix\\d\\a.sxs", "C:\\qelbrix\\d\\sub dir\\b.xxs"}));
    w->Command1->click();
    EXPECT_EQ(w->Command1->text(), QStringLiteral("EXIT"));
    // The last file handled and the running count, here 2.
    EXPECT_EQ(w->Label4->text(), QStringLiteral("C:\\qelbrix\\d\\sub dir\\b.xxs   2"));
    // The path with a blank in "sub dir" arrives as one argument, not two.
    EXPECT_EQ(Runs(), (QList<QStringList>{{"C:\\qelbrix\\d\\a.sxs", "invnt"}, {"C:\\qelbrix\\d\\sub dir\\b.xxs", "invnt"}}));
    w->Command1->click();
    EXPECT_FALSE(Exists(InventoryListFile()));
}

// The pattern typed as a host path lists the same files as its drive form.
TEST_F(Inventory, AHostPathTypedAsThePatternIsListed)
{
    WriteBytes("C:\\qelbrix\\d\\a.sxs", kSlideShowInventoryStructure);
    WriteBytes("C:\\qelbrix\\d\\sub dir\\b.sxs", kSlideShowInventoryStructure);
    FakeModeller();
    InventoryWindow* w = ShowInventory(false);
    w->Text1->setText(Host("C:\\qelbrix\\d") + QStringLiteral("/*.sxs"));
    w->Command1->click();
    EXPECT_EQ(w->Command1->text(), QStringLiteral("EXECUTE"));
    const QStringList listed = ReadLines(InventoryListFile());
    // Stops the test here on a wrong count, since both entries are indexed below.
    ASSERT_EQ(listed.size(), 2) << listed.join(u'|').toStdString();
    // Only the end of the path is compared, without regard to case. The backslashes show that a
    // pattern typed with host separators is still listed in drive form.
    EXPECT_TRUE(listed[0].endsWith(QStringLiteral("\\a.sxs"), Qt::CaseInsensitive)) << listed[0].toStdString();
    EXPECT_TRUE(listed[1].endsWith(QStringLiteral("\\sub dir\\b.sxs"), Qt::CaseInsensitive)) << listed[1].toStdString();
    w->Command1->click();
    EXPECT_EQ(Runs().size(), 2);
    w->Command1->click();
}

} // namespace
