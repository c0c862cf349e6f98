// The molecule log exported as a user exports it from its window: a fresh page's head, the records
// of a log to the page and on to the text file in "new" and "all" mode, the characters that HTML
// would take as markup surviving both steps, and a missing log reported.
#include "ToolsFixture.h"

#include "companion/tools/LogExport.h"
#include "companion/tools/UtilsWindows.h"
#include "platform/Clock.h"

#include <QFontMetrics>
#include <QLayout>

using namespace qb::tools;

namespace {

class LogExport : public ToolsFixture {
protected:
    static QStringList Log(const QStringList& records)
    {
        return QStringList{"\"File path/Name\"", "\"Molecule Description\"", "\"Molecular Formula\"",
                           "\"Molecular Energy\"", "\"01-02-2025\""} +
               records;
    }
    static QStringList Benzene(const char* description = "aromatic #; Benzene ring")
    {
        return {"\"c:\\qelbrix\\data\\benzene.sxs\"", QStringLiteral("\"%1\"").arg(QLatin1String(description)), "\"C6H6\"",
                "\"A - 12.3456 kcal/mol\"", "\"01-02-2025,  # - 1\""};
    }
    static QStringList Second()
    {
        QStringList second = Benzene();
        second[0] = "\"c:\\qelbrix\\data\\second.sxs\"";
        return second;
    }
    // The log after benzene was minimised further, with a second structure after it.
    static QStringList CoolerBenzeneThenSecond()
    {
        QStringList cooler = Benzene();
        cooler[3] = "\"A - 11.5 kcal/mol\"";
        return Log(cooler + Second());
    }
};

TEST_F(LogExport, ANewExportAppendsTheRecordsToThePageAndTheTextFile)
{
    WriteLines("C:\\qelbrix\\molecule.log", Log(Benzene()));
    LogHtmWindow* w = LogToHtmStart(QString());
    EXPECT_EQ(w->LogMode, QStringLiteral("new"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QELBRIX - molecule.log <> molecule.htm"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Ready to proceed"));
    const QStringList head = ReadLines("C:\\qelbrix\\molecule.htm");
    ASSERT_EQ(head.size(), 13);
    EXPECT_EQ(head[5], QStringLiteral("<body bgcolor=#ffffd8>"));
    EXPECT_EQ(head[11], QStringLiteral("<i>Setup Date - 03-14-2026</i>"));
    EXPECT_EQ(ReadLines("C:\\qelbrix\\MolSrchData.htm").size(), 7);

    w->Label3->onClick();
    EXPECT_EQ(w->Label2->text(),
              QStringLiteral("The task was completed successfully: ") + Host("C:\\qelbrix\\molecule.htm"));
    EXPECT_EQ(ReadLines("C:\\qelbrix\\molecule.htm").mid(13),
              (QStringList{"<a href=\"c:\\qelbrix\\data\\benzene.sxs\">c:\\qelbrix\\data\\benzene.sxs</a><br>",
                           "aromatic #; Benzene ring<br>", "C6H6<br>", "A - 12.3456 kcal/mol<br>",
                           "01-02-2025,  # - 1<br>", "<hr size=1>"}));
    w->Label4->onClick();
    EXPECT_EQ(ReadLines("C:\\qelbrix\\molecule.txt"),
              (QStringList{"\"File path/Name\"", "\"Molecule Description\"", "\"Molecular Formula\"",
                           "\"Molecular Energy\"", "\"Date*\"", "\"c:\\qelbrix\\data\\benzene.sxs\"",
                           "\"aromatic #; Benzene ring\"", "\"C6H6\"", "\"A - 12.3456 kcal/mol\"", "01-02-2025,  # - 1"}));
}

// Exported twice, the page and the text file hold each structure once, and the text file its
// "new" header once; a record whose energy changed in between replaces its entry where it stands,
// the others stay as they were and only what is new is added. The message names the file's place
// on the disk.
struct SecondExportCase {
    const char* name;
    const char* mode;  // the export's mode
    bool text;         // the text file, exported after the page; else the page alone
    const char* file;
    int head, entry;   // lines of the file's head and of one entry
    int first, after;  // entries after the first export and after the log changed
    const char* cooler;     // the changed energy's line as the file holds it
    const char* secondAt;   // the second structure's first line
};

class SecondExport : public LogExport, public ::testing::WithParamInterface<SecondExportCase> {};

TEST_P(SecondExport, WritesEachRecordOnce)
{
    const SecondExportCase& c = GetParam();
    const QString file = QString::fromLatin1(c.file);
    WriteLines("C:\\qelbrix\\molecule.log", Log(c.first == 2 ? Benzene() + Second() : Benzene()));
    LogHtmWindow* w = LogToHtmStart(QString::fromLatin1(c.mode));
    auto exportNow = [&] {
        ClickWidget(w->Label3);
        if (c.text) ClickWidget(w->Label4);
    };
    exportNow();
    const QStringList once = ReadLines(file);
    ASSERT_EQ(once.size(), c.head + c.first * c.entry);
    EXPECT_TRUE(w->Label2->text().endsWith(Host(file))) << w->Label2->text().toStdString();
    if (c.text) ClickWidget(w->Label4);
    else ClickWidget(w->Label3);
    EXPECT_EQ(ReadLines(file), once);

    WriteLines("C:\\qelbrix\\molecule.log", CoolerBenzeneThenSecond());
    exportNow();
    const QStringList now = ReadLines(file);
    ASSERT_EQ(now.size(), c.head + c.after * c.entry);
    EXPECT_EQ(now.mid(0, c.head), once.mid(0, c.head)) << "one header";
    EXPECT_EQ(now[c.head + 3], QString::fromLatin1(c.cooler));
    EXPECT_EQ(now[c.head + c.entry], QString::fromLatin1(c.secondAt));
    if (c.first == 2)
        EXPECT_EQ(now.mid(c.head + c.entry), once.mid(c.head + c.entry)) << "the other entry stays as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Files, SecondExport,
    ::testing::Values(SecondExportCase{"Page", "all", false, "C:\\qelbrix\\molecule.htm", 13, 6, 2, 2,
                                       "A - 11.5 kcal/mol<br>",
                                       "<a href=\"c:\\qelbrix\\data\\second.sxs\">c:\\qelbrix\\data\\second.sxs</a><br>"},
                      SecondExportCase{"Text", "", true, "C:\\qelbrix\\molecule.txt", 5, 5, 1, 2,
                                       "\"A - 11.5 kcal/mol\"", "\"c:\\qelbrix\\data\\second.sxs\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogExport, MarkupCharactersSurviveLogToPageToText)
{
    QStringList rec = Benzene("a<b> & c #; Benzene ring");
    rec[0] = "\"c:\\qelbrix\\data\\r&d\\x<1>.sxs\"";
    WriteLines("C:\\qelbrix\\molecule.log", Log(rec));
    ASSERT_TRUE(ExportLogToHtm("new"));
    const QStringList page = ReadLines("C:\\qelbrix\\molecule.htm").mid(13);
    EXPECT_EQ(page.value(0),
              QStringLiteral("<a href=\"c:\\qelbrix\\data\\r&amp;d\\x&lt;1&gt;.sxs\">c:\\qelbrix\\data\\r&amp;d\\x&lt;1&gt;.sxs</a><br>"));
    EXPECT_EQ(page.value(1), QStringLiteral("a&lt;b&gt; &amp; c #; Benzene ring<br>"));
    ASSERT_TRUE(ExportHtmToTxt("all"));
    const QStringList text = ReadLines("C:\\qelbrix\\molecule.txt");
    EXPECT_EQ(text.value(0), QStringLiteral("\"c:\\qelbrix\\data\\r&d\\x<1>.sxs\""));
    EXPECT_EQ(text.value(1), QStringLiteral("\"a<b> & c #; Benzene ring\""));
}

TEST_F(LogExport, WhereTheExportStarts)
{
    QStringList second = Benzene("keywords update");
    second[0] = "\"c:\\qelbrix\\data\\second.sxs\"";
    QStringList third = Benzene();
    third[0] = "\"c:\\qelbrix\\data\\third.sxs\"";
    QStringList marked = Benzene();
    marked[4] += '*';
    const struct {
        const char* mode;
        QStringList log;
        int records;
    } cases[] = {
        {"new", Log(Benzene() + second + third), 3},   // no mark: everything
        {"new", Log(marked + second + third), 2},      // after the first marked line
        {"all", Log(Benzene() + second + third), 1},   // after the line holding "date" ("update")
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        QFile::remove(Host("C:\\qelbrix\\molecule.htm"));
        WriteLines("C:\\qelbrix\\molecule.log", c.log);
        ASSERT_TRUE(ExportLogToHtm(QString::fromLatin1(c.mode)));
        EXPECT_EQ(ReadLines("C:\\qelbrix\\molecule.htm").size(), 13 + 6 * c.records);
    }
}

// The success line names a full path, longer than the window's widest line: it is broken into
// lines within the window, and the window keeps its width.
TEST_F(LogExport, TheSuccessLineStaysWithinTheWindow)
{
    WriteLines("C:\\qelbrix\\molecule.log", Log(Benzene()));
    LogHtmWindow* w = LogToHtmStart(QString());
    w->layout()->activate();
    const int width = w->width();
    w->Label3->onClick();
    w->layout()->activate();
    const QString told = w->Label2->text();
    ASSERT_TRUE(told.endsWith(Host("C:\\qelbrix\\molecule.htm"))) << told.toStdString();
    const QFontMetrics fm(w->Label2->font());
    // Not a line that fits anyway: on one line it is wider than the window.
    ASSERT_GT(fm.horizontalAdvance(told), width);
    EXPECT_TRUE(w->Label2->wordWrap());
    EXPECT_EQ(w->width(), width);
    const int room = w->Label2->contentsRect().width();
    EXPECT_LE(fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, told).width(), room);
    EXPECT_LE(w->Label2->geometry().right(), w->contentsRect().right());
}

TEST_F(LogExport, AMissingLogIsReported)
{
    LogHtmWindow* w = LogToHtmStart(QStringLiteral("ALL"));
    EXPECT_EQ(w->LogMode, QStringLiteral("all"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("The file MOLECULE.LOG is missing.  End the program."));
    w->Label3->onClick();
    EXPECT_EQ(w->Label2->text(), QStringLiteral("The file MOLECULE.LOG is missing.  End the program."));
    EXPECT_TRUE(w->isVisible());
}

} // namespace
