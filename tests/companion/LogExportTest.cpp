// The molecule log exported as a user exports it from its window: a fresh page's head, the records
// of a log to the page and on to the text file in "new" and "all" mode, the characters that HTML
// would take as markup surviving both steps, and a missing log reported.
#include "ToolsFixture.h"

#include "companion/tools/LogExport.h"
#include "companion/tools/UtilsWindows.h"
#include "platform/Clock.h"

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

// Exported twice, the page holds each structure once; a record whose energy changed in between
// replaces its entry where it stands. The message names the page's place on the disk.
TEST_F(LogExport, ASecondExportWritesEachRecordOnce)
{
    WriteLines("C:\\qelbrix\\molecule.log", Log(Benzene() + Second()));
    LogHtmWindow* w = LogToHtmStart(QStringLiteral("all"));
    ClickWidget(w->Label3);
    const QStringList once = ReadLines("C:\\qelbrix\\molecule.htm");
    ASSERT_EQ(once.size(), 13 + 2 * 6);
    EXPECT_TRUE(w->Label2->text().endsWith(Host("C:\\qelbrix\\molecule.htm"))) << w->Label2->text().toStdString();
    ClickWidget(w->Label3);
    EXPECT_EQ(ReadLines("C:\\qelbrix\\molecule.htm"), once);

    WriteLines("C:\\qelbrix\\molecule.log", CoolerBenzeneThenSecond());
    ClickWidget(w->Label3);
    const QStringList page = ReadLines("C:\\qelbrix\\molecule.htm");
    ASSERT_EQ(page.size(), 13 + 2 * 6);
    EXPECT_EQ(page[13 + 3], QStringLiteral("A - 11.5 kcal/mol<br>"));
    EXPECT_EQ(page.mid(19), once.mid(19)) << "the other entry stays as it was";
}

// The text file, like the page, holds each structure once, and its "new" header once: a second
// export replaces the records where they stand and adds only what is new.
TEST_F(LogExport, ASecondTextExportWritesEachRecordOnce)
{
    WriteLines("C:\\qelbrix\\molecule.log", Log(Benzene()));
    LogHtmWindow* w = LogToHtmStart(QString());
    ClickWidget(w->Label3);
    ClickWidget(w->Label4);
    const QStringList once = ReadLines("C:\\qelbrix\\molecule.txt");
    ASSERT_EQ(once.size(), 2 * 5);
    EXPECT_TRUE(w->Label2->text().endsWith(Host("C:\\qelbrix\\molecule.txt"))) << w->Label2->text().toStdString();
    ClickWidget(w->Label4);
    EXPECT_EQ(ReadLines("C:\\qelbrix\\molecule.txt"), once);

    WriteLines("C:\\qelbrix\\molecule.log", CoolerBenzeneThenSecond());
    ClickWidget(w->Label3);
    ClickWidget(w->Label4);
    const QStringList text = ReadLines("C:\\qelbrix\\molecule.txt");
    ASSERT_EQ(text.size(), 3 * 5);
    EXPECT_EQ(text.mid(0, 5), once.mid(0, 5)) << "one header";
    EXPECT_EQ(text[5 + 3], QStringLiteral("\"A - 11.5 kcal/mol\""));
    EXPECT_EQ(text[10], QStringLiteral("\"c:\\qelbrix\\data\\second.sxs\""));
}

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
