#pragma once
// The common frame of the member tests: a data drive for the companion, and one conversion of a
// written input checked record by record, with the input left as it was.
#include "companion/convert/ConvertState.h"
#include "companion/convert/Reader.h"
#include "harness/QelbrixFixture.h"

#include <gtest/gtest.h>

// One input of a table of cases: its type, its text, and the output's lines (empty: an error and
// no output).
struct ConvertCase {
    const char* name;
    const char* ext;
    QByteArray text;
    QStringList records;
};

class ConverterTest : public QelbrixFixture {
protected:
    void SetUp() override
    {
        QelbrixFixture::SetUp();
        qb::conv::ConvertSt().DataDrive = QStringLiteral("C:");
    }
    // Converts C:\d\m.<ext> holding `text` with the member of that extension, named `member`.
    // `records` empty: an error and no output; one entry without a comma: only the number of
    // output lines; else the output's lines. Returns the result.
    qb::conv::ConvertResult ExpectConversion(const char* ext, const char* member, const QByteArray& text,
                                             const QStringList& records, const char* output = "sxs")
    {
        using namespace qb::conv;
        const QString input = QStringLiteral("C:\\d\\m.") + QString::fromLatin1(ext);
        const QString out = QStringLiteral("C:\\d\\m.") + QString::fromLatin1(output);
        WriteBytes(input, text);
        const Reader* reader = ReaderFor(QString::fromLatin1(ext));
        EXPECT_NE(reader, nullptr);
        if (!reader) return {};
        EXPECT_EQ(reader->Name(), QString::fromLatin1(member));
        const ConvertResult r = reader->Convert({input, QStringLiteral("C:\\d\\m")});
        EXPECT_EQ(ReadBytes(input), text);
        if (records.isEmpty()) {
            EXPECT_FALSE(r.Ok());
            EXPECT_FALSE(Exists(out));
            return r;
        }
        EXPECT_TRUE(r.Ok()) << r.error.toStdString();
        EXPECT_EQ(r.outputs, QStringList{out});
        const QStringList lines = ReadLines(out);
        if (records.size() == 1 && !records[0].contains(u','))
            EXPECT_EQ(lines.size(), records[0].toInt());
        else
            EXPECT_EQ(lines, records);
        return r;
    }
};
