/*
 * Pins the plat text and number functions to fixed results: printing numbers, reading them
 * leniently, rounding to whole numbers, searching and cutting strings, and checked division.
 * Larger sets of cases sit in a local array whose loop names the failing input. Failures go
 * through qtest::RtErrorOf, which runs a lambda and gives back the runtime error number, or 0 when
 * nothing was raised: 5 for a bad argument, 6 for overflow, 11 for division by zero.
 */
#include "harness/QtPrinters.h"
#include "harness/RtErrorOf.h"
#include "platform/RtError.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace plat;


TEST(PrintedForm, DoublesAsTheRuntimePrintsThem)
{
    // Fifteen significant digits are kept, so 0.1 + 0.2, held as 0.30000000000000004, prints as
    // .3. A blank holds the place of the minus sign, and negative zero gets that blank too.
    const struct { double x; const char* want; } cases[] = {
        {0.0, " 0"},
        {0.5, " .5"},
        {-0.5, "-.5"},
        {1E+20, " 1E+20"},
        {1E-05, " 1E-05"},
        {0.1 + 0.2, " .3"},
        {12.5, " 12.5"},
        {-12.5, "-12.5"},
        {-7.0, "-7"},
        {100.0, " 100"},
        {0.0001, " .0001"},                 // last fixed form below 1
        {0.000123, " .000123"},
        {0.0000999, " 9.99E-05"},          // below 1E-4 the exponent form
        {999999999999999.0, " 999999999999999"},  // fifteen digits stay fixed
        {1E15, " 1E+15"},
        {1234567890123456.0, " 1.23456789012346E+15"},
        {3.14159265358979323, " 3.14159265358979"},
        {1.0 / 3.0, " .333333333333333"},
        {-2.5E+100, "-2.5E+100"},
        {1.5E-7, " 1.5E-07"},
        {-0.0, " 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Str(c.x), QString(c.want)) << c.x;
}

TEST(PrintedForm, SinglesCarrySevenDigitsAndCountsKeepTheirBlank)
{
    EXPECT_EQ(Str(0.1f), " .1");
    EXPECT_EQ(Str(1.0f / 3.0f), " .3333333");
    // Eight digits are one more than a single keeps, so the exponent form takes over here, as it
    // does at 1E15 for doubles.
    EXPECT_EQ(Str(10000000.0f), " 1E+07");
    EXPECT_EQ(Str(5), " 5");
    EXPECT_EQ(Str(-3), "-3");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(Str(2147483647L), " 2147483647");
    // NumberText gives the same digits without the leading blank.
    EXPECT_EQ(NumberText(0.5), ".5");
    EXPECT_EQ(NumberText(-0.5), "-.5");
    EXPECT_EQ(NumberText(12.0), "12");
    EXPECT_EQ(NumberText(1E+20), "1E+20");
}

TEST(Val, LenientReaderTable)
{
    // Blanks, tabs and line breaks are skipped even between digits, and reading stops at the first
    // character that cannot continue the number. D works as an exponent letter, and an exponent
    // without digits is dropped. &HFFFF reads as a signed 16-bit value, hence -1, while &H10000
    // needs more bits and stays 65536. A bare & means octal: &17 is 8 + 7 = 15.
    const struct { const char* text; double want; } cases[] = {
        {"1 2", 12},     {".5", 0.5},        {"3.", 3},        {"1D2", 100},
        {"&H1F", 31},    {"12abc", 12},      {"1,5", 1},       {"", 0},
        {"abc", 0},      {" \t\n7", 7},      {"-4.5E+1x", -45}, {"&O17", 15},
        {"&HFFFF", -1},  {"&H10000", 65536}, {"1e", 1},        {"- 3", -3},
        {"+2.5", 2.5},   {"1.2.3", 1.2},     {"2E-3", 0.002},  {"  12  34  ", 1234},
        {"&17", 15},     {"&H1G", 1},        {"&", 0},         {"-.5D-1", -0.05},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.want) << c.text;
    EXPECT_EQ(qtest::RtErrorOf([] { Val("1E999"); }), 6);
}

TEST(Val, IsNumericRefusesTrailingText)
{
    EXPECT_TRUE(IsNumeric(" 1.5 "));
    EXPECT_TRUE(IsNumeric("-.5"));
    EXPECT_TRUE(IsNumeric("0.5"));
    EXPECT_FALSE(IsNumeric("12abc"));
    // Empty text is not numeric, although Val reads it as 0.
    EXPECT_FALSE(IsNumeric(""));
    EXPECT_FALSE(IsNumeric("C"));
}

TEST(Rounding, HalvesGoToTheEvenNeighbourAndOverflowIsError6)
{
    // The range is tested after rounding: -2147483648.5 lies halfway, goes to the even -2147483648
    // and still fits.
    const struct { double x; int want; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {-1.5, -2}, {2.4999, 2}, {-0.4, 0},
        {2147483647.4, 2147483647}, {-2147483648.5, -2147483648},
    };
    for (const auto& c : cases) EXPECT_EQ(CLng(c.x), c.want) << c.x;
    // 2147483647.5 rounds to the even 2147483648, one past the largest value.
    for (double bad : {2147483647.5, -2147483649.0, 1E10, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(qtest::RtErrorOf([&] { CLng(bad); }), 6) << bad;
    EXPECT_EQ(CInt(6.5), 6);
    EXPECT_EQ(RoundHalfEven(1234.5), 1234.0);
}

TEST(Rounding, FitsLongTakesTheNumberAsItStandsAndRefusesNotANumber)
{
    // Unlike CLng, this refuses -2147483648.5: both limits lie half a unit outside the range and
    // are themselves excluded.
    const struct { double x; bool fits; } cases[] = {
        {0.0, true}, {2147483647.4, true}, {-2147483648.4, true}, {2147483647.5, false},
        {-2147483648.5, false}, {1E10, false}, {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(FitsLong(c.x), c.fits) << c.x;
}

TEST(TextHelpers, InStrIsOneBasedAndFindsTheEmptyText)
{
    // The result counts from the start of the text, not from the start position: searching
    // "abcabc" from 3 gives 4. Empty search text is found at the start position, unless that lies
    // past the end or the text itself is empty.
    const struct { int start; const char* s; const char* find; int want; } cases[] = {
        {1, "RCgRMRV", "", 1},   // no command active: the "in" test is true
        {1, "RCgRMRV", "RM", 4},
        {1, "RCgRMRV", "rm", 0}, // case-sensitive
        {1, "abc", "d", 0},
        {1, "", "", 0},
        {3, "abcabc", "a", 4},
        {7, "abcabc", "", 0},
        {1, "HDlelp", "lp", 5},
    };
    for (const auto& c : cases) EXPECT_EQ(InStr(c.start, c.s, c.find), c.want) << c.s << " / " << c.find;
    EXPECT_EQ(InStrRev("C:\\a\\b.sxs", "\\"), 5);
    EXPECT_EQ(InStrRev("abc", "x"), 0);
    EXPECT_EQ(qtest::RtErrorOf([] { InStr(0, "a", "a"); }), 5);
}

TEST(TextHelpers, ExtractionClampsAtTheEnds)
{
    // Counts and starts past the end are cut to the text; only a start below 1 or a negative count
    // is an error.
    EXPECT_EQ(Left("abc", 5), "abc");
    EXPECT_EQ(Left("abc", 0), "");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(Right("abc", 9), "abc");
    EXPECT_EQ(Mid("abc", 2), "bc");
    EXPECT_EQ(Mid("abc", 5), "");
    EXPECT_EQ(Mid("abc", 2, 10), "bc");
    EXPECT_EQ(Mid("abc", 1, 0), "");
    EXPECT_EQ(qtest::RtErrorOf([] { Mid("abc", 0); }), 5);
    EXPECT_EQ(qtest::RtErrorOf([] { Left("abc", -1); }), 5);
}

TEST(TextHelpers, TrimOnlyBlanksAndCaseOverLatin1)
{
    EXPECT_EQ(Trim(" \ta\t "), "\ta\t");
    EXPECT_EQ(LTrim("  x "), "x ");
    EXPECT_EQ(RTrim("  x "), "  x");
    // 0xFF keeps its form because its capital lies outside Latin-1; the signs 176 and 183 have no
    // case.
    const QString mixed = QString("a") + QChar(0xE9) + Chr(176) + Chr(183) + QChar(0xFF);
    EXPECT_EQ(UCase(mixed), QString("A") + QChar(0xC9) + Chr(176) + Chr(183) + QChar(0xFF));
    EXPECT_EQ(LCase("ABC" + QString(QChar(0xC9))), "abc" + QString(QChar(0xE9)));
    EXPECT_EQ(Chr(176), QString(QChar(0x00B0)));
    EXPECT_EQ(Asc(Chr(183)), 183);
    EXPECT_EQ(qtest::RtErrorOf([] { Chr(256); }), 5);
    EXPECT_EQ(qtest::RtErrorOf([] { Asc(""); }), 5);
    EXPECT_EQ(Space(3), "   ");
}

TEST(Arithmetic, DivisionByZeroIsError11AndOverflowError6)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Zero over zero is error 6, not 11. An infinite operand is an overflow as well.
    const struct { double a, b; int error; double want; } cases[] = {
        {1, 4, 0, 0.25}, {-3, 0.5, 0, -6}, {1, 0, 11, 0}, {-1, -0.0, 11, 0}, {0, 0, 6, 0},
        {1E300, 1E-300, 6, 0}, {inf, 2, 6, 0},
    };
    for (const auto& c : cases) {
        double got = 0;
        EXPECT_EQ(qtest::RtErrorOf([&] { got = Divide(c.a, c.b); }), c.error) << c.a << " / " << c.b;
        // After an error got still holds its initial 0, so only successful divisions are compared.
        if (c.error == 0) {
            EXPECT_EQ(got, c.want);
        }
    }
    EXPECT_EQ(Checked(2.5), 2.5);
    EXPECT_EQ(qtest::RtErrorOf([] { Checked(std::numeric_limits<double>::quiet_NaN()); }), 6);
}
