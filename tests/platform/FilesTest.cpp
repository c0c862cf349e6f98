/*
 * Checks the numbered-file layer by writing files and reading them back: records, printed lines,
 * open modes, file numbers and error numbers. Most tests write inside an inner scope, whose end
 * closes the OpenFile, and only then look at the bytes or open the file again. Failures are
 * compared as numbers through qtest::RtErrorOf. Some tests list the whole of C: and expect just
 * their own file there, so each test has to start with an empty drive.
 */
#include "harness/QelbrixFixture.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "harness/RtErrorOf.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <QFileInfo>

using namespace plat;

namespace {
class Files : public QelbrixFixture {};
} // namespace

// Texts are written in quotes and numbers bare, which is how the comma and the outer blanks in the
// first two items survive the trip.
TEST_F(Files, RecordsRoundTripWithCommasBlanksAndNumberForms)
{
    {
        OpenFile f("C:\\rec.dat", OpenMode::Output);
        Write(f, {"a, b", "  lead and trail  ", 0.5, -0.5, 1E+20, 12, "C"});
        Write(f, {QString(), 0.0, 3.25f});
    }
    EXPECT_EQ(ReadText("C:\\rec.dat"),
              "\"a, b\",\"  lead and trail  \",.5,-.5,1E+20,12,\"C\"\r\n\"\",0,3.25\r\n");
    OpenFile f("C:\\rec.dat", OpenMode::Input);
    QString s1, s2, s3, s4;
    // d is only a target for the read past the end. e starts at 1 so that the 0 read into it shows
    // as an assignment.
    double a = 0, b = 0, c = 0, d = 0, e = 1;
    int n = 0;
    float g = 0;
    // One call reads across the record boundary: the first line supplies seven items, up to s3,
    // and the second line the last three.
    Input(f.No(), s1, s2, a, b, c, n, s3, s4, e, g);
    EXPECT_EQ(s1, "a, b");
    EXPECT_EQ(s2, "  lead and trail  ");
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, -0.5);
    EXPECT_EQ(c, 1E+20);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(s3, "C");
    EXPECT_EQ(s4, "");
    EXPECT_EQ(e, 0.0);
    EXPECT_EQ(g, 3.25f);
    EXPECT_TRUE(Eof(f));
    EXPECT_EQ(qtest::RtErrorOf([&] { InputItem(f, d); }), 62);  // past the end
}

// In kinds each letter asks for one item, n for a number and s for a text, so the same bytes can
// be read differently. Numbers are compared in the form NumberText prints, which is why 0.5 is
// expected as ".5".
TEST_F(Files, InputReaderTable)
{
    // Each case: file bytes, then the items read as text (numbers read as numbers, then printed).
    const struct { QByteArray bytes; const char* kinds; QStringList want; } cases[] = {
        // a record spanning lines, and a line holding two records
        {"1,2\r\n3,\"x\"\r\n", "nnns", {"1", "2", "3", "x"}},
        {"1,2,3,4\r\n", "nnnn", {"1", "2", "3", "4"}},
        // the reader accepts the zero before the point as well as ".5"
        {"0.5,.5,-0.25\n", "nnn", {".5", ".5", "-.25"}},
        // unquoted text runs to the comma, trimmed; a number ends at a blank
        {"  abc  ,def\r\n", "ss", {"abc", "def"}},
        {"1 2\r\n", "nn", {"1", "2"}},
        // empty items
        {",,\"z\"\r\n", "nss", {"0", "", "z"}},
        // text after a closing quote is dropped up to the comma
        {"\"say \"hi\" now\",7\r\n", "sn", {"say ", "7"}},
        // a lone CR and a lone LF end lines too
        {"1\r2\n3", "nnn", {"1", "2", "3"}},
        // an empty line is an empty text item
        {"\r\n\"b\"\r\n", "ss", {"", "b"}},
    };
    for (const auto& c : cases) {
        WriteBytes("C:\\in.dat", c.bytes);
        OpenFile f("C:\\in.dat", OpenMode::Input);
        QStringList got;
        for (const char* k = c.kinds; *k; ++k) {
            if (*k == 'n') {
                // No case holds -99, so an item the reader left untouched would show. The empty
                // first item of ",,\"z\"" must overwrite it with 0.
                double v = -99;
                InputItem(f, v);
                got << NumberText(v);
            } else {
                QString s;
                InputItem(f, s);
                got << s;
            }
        }
        EXPECT_EQ(got, c.want) << c.bytes.toStdString();
    }
}

// The error number is the same as for reading past the end, so a caller cannot tell the two apart
// by number alone.
TEST_F(Files, TextWhereANumberBelongsIsError62)
{
    WriteBytes("C:\\bad.dat", "1.5,C,2\r\n");
    OpenFile f("C:\\bad.dat", OpenMode::Input);
    double x = 0, y = 0;
    InputItem(f, x);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(qtest::RtErrorOf([&] { InputItem(f, y); }), 62);
}

// A line end closes a line and does not open another: "a\r\nb\r\n" is two lines, the same as
// without the last CR LF. Two line ends in a row do give an empty line, and an empty file has no
// lines.
TEST_F(Files, LineInputAcceptsEveryLineEnd)
{
    const struct { QByteArray bytes; QStringList want; } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n\r\nd", {"a", "b", "c", "", "d"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        WriteBytes("C:\\lines.txt", c.bytes);
        OpenFile f("C:\\lines.txt", OpenMode::Input);
        QStringList got;
        while (!Eof(f)) got << LineInput(f);
        EXPECT_EQ(got, c.want) << c.bytes.toStdString();
        EXPECT_EQ(qtest::RtErrorOf([&] { LineInput(f); }), 62);
        // f is still open here, so a file being read can be opened for reading a second time.
        EXPECT_EQ(ReadAllLines("C:\\lines.txt"), c.want);
    }
}

TEST_F(Files, PrintWritesPrintedNumbersLatin1AndCrLf)
{
    {
        OpenFile f("C:\\p.txt", OpenMode::Output);
        // A printed number has a blank or a minus in front and a blank behind. 1.5 gives " 1.5 ",
        // -2 gives "-2 " and 0.25 gives " .25 ", hence the two blanks before .25.
        Print(f, {"C", 1.5, -2, 0.25});
        Print(f, {Chr(176) + Chr(183)});
    }
    EXPECT_EQ(ReadBytes("C:\\p.txt"), QByteArray("C 1.5 -2  .25 \r\n\xB0\xB7\r\n"));
    OpenFile f("C:\\p.txt", OpenMode::Input);
    LineInput(f);
    EXPECT_EQ(LineInput(f), Chr(176) + Chr(183));
}

TEST_F(Files, OpenModesCreateTruncateAndAppend)
{
    { OpenFile f("C:\\m.txt", OpenMode::Append); }  // open for appending creates the file
    EXPECT_TRUE(Exists("C:\\m.txt"));
    { OpenFile f("C:\\m.txt", OpenMode::Append); Print(f, {"one"}); }
    { OpenFile f("C:\\m.txt", OpenMode::Append); Print(f, {"two"}); }
    EXPECT_EQ(ReadLines("C:\\m.txt"), QStringList({"one", "two"}));
    { OpenFile f("C:\\m.txt", OpenMode::Output); Print(f, {"three"}); }
    EXPECT_EQ(ReadLines("C:\\m.txt"), QStringList({"three"}));
}

TEST_F(Files, ReplaceKeepsTheEarlierVersionUntilClosed)
{
    WriteLines("C:\\keep.dat", {"old"});
    // Opened by number, not through OpenFile, so that the test itself can end the file with
    // Abandon.
    const int n = FreeFile();
    Open("C:\\keep.dat", OpenMode::Replace, n);
    Print(n, {"new"});
    // While the replacement is open, a reader of the name still gets the earlier content.
    EXPECT_EQ(ReadLines("C:\\keep.dat"), QStringList({"old"}));
    Abandon(n);
    EXPECT_EQ(ReadLines("C:\\keep.dat"), QStringList({"old"}));
    WriteAllLines("C:\\keep.dat", {"new", "lines"});
    EXPECT_EQ(ReadBytes("C:\\keep.dat"), QByteArray("new\r\nlines\r\n"));
    EXPECT_EQ(DirList("C:\\*"), QStringList({"keep.dat"}));  // no temporary left behind
}

TEST_F(Files, AnErrorWhileReplacingLeavesTheEarlierVersionWhole)
{
    WriteLines("C:\\settings.dat", {"\"old\",1"});
    // The error leaves the lambda after a record was written, so f is destroyed by unwinding. That
    // must discard the new text, while the ordinary scope end further down must put it in place.
    EXPECT_EQ(qtest::RtErrorOf([] {
                  OpenFile f("C:\\settings.dat", OpenMode::Replace);
                  Write(f, {"new", 2});
                  RaiseRt(61, "test");  // e.g. the disk filled up part way
              }),
              61);
    EXPECT_EQ(ReadLines("C:\\settings.dat"), QStringList({"\"old\",1"}));
    EXPECT_EQ(DirList("C:\\*.*"), QStringList({"settings.dat"}));
    {
        OpenFile f("C:\\settings.dat", OpenMode::Replace);
        Write(f, {"new", 2});
    }
    EXPECT_EQ(ReadLines("C:\\settings.dat"), QStringList({"\"new\",2"}));
}

TEST_F(Files, HostFailuresBecomeNumberedErrors)
{
    MakeFolder("C:\\ro");
    WriteLines("C:\\ro\\locked.dat", {"x"});
    // Set after the content is written, since opening the file for output is refused from here on.
    SetAttr("C:\\ro\\locked.dat", AttrReadOnly);
    // A missing file in an existing folder is 53, but a missing folder is 76, for reading and for
    // output alike.
    const struct { const char* what; int want; std::function<void()> act; } cases[] = {
        {"missing file", 53, [] { OpenFile f("C:\\nothere.dat", OpenMode::Input); }},
        {"missing folder", 76, [] { OpenFile f("C:\\nofolder\\x.dat", OpenMode::Input); }},
        {"missing folder for output", 76, [] { OpenFile f("C:\\nofolder\\x.dat", OpenMode::Output); }},
        {"read-only output", 75, [] { OpenFile f("C:\\ro\\locked.dat", OpenMode::Output); }},
        {"folder opened as file", 75, [] { OpenFile f("C:\\ro", OpenMode::Input); }},
        {"number not open", 52, [] { LineInput(77); }},
        {"bad number", 52, [] { Open("C:\\a.dat", OpenMode::Output, 0); }},
    };
    for (const auto& c : cases) EXPECT_EQ(qtest::RtErrorOf(c.act), c.want) << c.what;
    const int n = FreeFile();
    Open("C:\\a.dat", OpenMode::Output, n);
    // The number decides, not the name: b.dat is free, but n still belongs to a.dat.
    EXPECT_EQ(qtest::RtErrorOf([&] { Open("C:\\b.dat", OpenMode::Output, n); }), 55);
    // A read-only file can still be read.
    OpenFile r("C:\\ro\\locked.dat", OpenMode::Input);
    EXPECT_EQ(LineInput(r), "x");
}

TEST_F(Files, FreeFileGivesTheLowestAndCloseAllClosesEverything)
{
    const int a = FreeFile();
    Open("C:\\a.txt", OpenMode::Output, a);
    // Asked for only after a is open, because FreeFile gives the lowest number not in use.
    const int b = FreeFile();
    EXPECT_EQ(b, a + 1);
    Open("C:\\b.txt", OpenMode::Output, b);
    Print(b, {"kept"});
    Close(a);
    EXPECT_EQ(FreeFile(), a);
    // b was never closed by itself, so its printed line reaching the disk is the work of CloseAll.
    CloseAll();
    EXPECT_FALSE(IsOpen(b));
    EXPECT_EQ(ReadLines("C:\\b.txt"), QStringList({"kept"}));
}

TEST_F(Files, TextsAreWrittenAsTheyAreAndAnInnerQuoteEndsTheTextOnReading)
{
    // No escaping: a quote inside a text ends it for the reader, which drops the rest of the item.
    // Writers that keep titles replace such a quote before writing.
    {
        OpenFile f("C:\\q.dat", OpenMode::Output);
        Write(f, {"he said \"no\", twice", 2.5, " , "});
    }
    EXPECT_EQ(ReadText("C:\\q.dat"), "\"he said \"no\", twice\",2.5,\" , \"\r\n");
    OpenFile f("C:\\q.dat", OpenMode::Input);
    QString a, b, c;
    double x = 0;
    // Three items were written but four are read. The inner quote ends the first, no" is dropped
    // up to the comma, and the blank before twice is trimmed.
    Input(f.No(), a, b, x, c);
    EXPECT_EQ(a, "he said ");
    EXPECT_EQ(b, "twice\"");  // unquoted from here on: runs to the comma
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(c, " , ");
}

TEST_F(Files, NamesNoFileMayHaveAreRefusedWithError52)
{
    WriteLines("C:\\ok.dat", {"x"});
    const struct { const char* what; std::function<void()> act; } cases[] = {
        {"wildcard in an output name", [] { OpenFile f("C:\\a*b.dat", OpenMode::Output); }},
        {"question mark in an input name", [] { OpenFile f("C:\\ok?.dat", OpenMode::Input); }},
        {"quote in an appended name", [] { OpenFile f("C:\\\"ok.dat", OpenMode::Append); }},
        {"second colon", [] { OpenFile f("C:\\x:y.dat", OpenMode::Output); }},
        {"pipe in a replaced name", [] { OpenFile f("C:\\a|b.dat", OpenMode::Replace); }},
        {"control character", [] { OpenFile f("C:\\a\tb.dat", OpenMode::Output); }},
        {"copy to a pattern", [] { FileCopy("C:\\ok.dat", "C:\\*.dat"); }},
        {"rename to a pattern", [] { Name("C:\\ok.dat", "C:\\o?.dat"); }},
        {"folder with a pattern", [] { MkDir("C:\\new<dir>"); }},
        {"name longer than a folder entry", [] { OpenFile f(QStringLiteral("C:\\") + QString(256, u'n'), OpenMode::Replace); }},
        {"folder name longer than a folder entry", [] { OpenFile f(QStringLiteral("C:\\") + QString(300, u'f') + "\\a.dat", OpenMode::Output); }},
        // 128 accented letters are 256 bytes in the host's encoding.
        {"accented name longer than a folder entry", [] { OpenFile f(QStringLiteral("C:\\") + QString(128, QChar(0xE9)), OpenMode::Output); }},
    };
    // Hosts such as Linux allow *, ? and | in names, so the refusal has to come from this layer
    // before the host is asked.
    for (const auto& c : cases) EXPECT_EQ(qtest::RtErrorOf(c.act), 52) << c.what;
    EXPECT_EQ(DirList("C:\\*.*"), QStringList({"ok.dat"}));  // nothing was made
    // The check looks at the name alone; none of these files exists. The colon after the drive
    // letter is allowed, and 255 characters is the longest entry, one less than the refused 256.
    EXPECT_FALSE(IsBadFileName("C:\\qelbrix\\data\\x y.sxs"));
    EXPECT_FALSE(IsBadFileName("/home/ann/mol.sxs"));
    EXPECT_FALSE(IsBadFileName(QStringLiteral("C:\\") + QString(255, u'n')));
}

TEST_F(Files, AFullDeviceIsReportedByTheStatementThatWrote)
{
    // The host's always-full device: the write statement itself reports error 61, so a file
    // closed as it goes out of scope cannot lose the failure.
    if (!QFileInfo("/dev/full").exists()) GTEST_SKIP() << "the host has no /dev/full";
    // Z: leads to the root of the host's file system, so this opens /dev/full.
    OpenFile f("Z:\\dev\\full", OpenMode::Output);
    // Opening succeeds and only writing fails, so each statement has to hand its text to the host
    // at once; text held back until the close would report nothing here.
    EXPECT_EQ(qtest::RtErrorOf([&] { Print(f, {"lost"}); }), 61);
    EXPECT_EQ(qtest::RtErrorOf([&] { Write(f, {"lost", 1}); }), 61);
}
