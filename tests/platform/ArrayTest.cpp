#include "harness/Sanitizers.h"
#include "platform/Array.h"

#include <QString>
#include <gtest/gtest.h>
#include <array>
#include <limits>

using plat::RtError;
using plat::VbArray;
using plat::VbArray2;

static int ErrorOf(auto&& f)
{
    try { f(); } catch (const RtError& e) { return e.number(); }
    return 0;
}

TEST(VbArray, BoundsAreCheckedWithError9)
{
    VbArray<double> a(1, 3);
    a(1) = 1.5;
    a(3) = 3.5;
    EXPECT_EQ(ErrorOf([&] { a(0) = 1; }), 9);
    EXPECT_EQ(ErrorOf([&] { (void)a(4); }), 9);
    EXPECT_EQ(a(1), 1.5);
    // The three-dimensional table (the energy work table) raises the same error, with the
    // runtime's own text.
    plat::VbArray3<int> t;
    t.ReDim(1, 2, 0, 3, 0, 1);
    t(2, 3, 1) = 7;
    EXPECT_EQ(t(2, 3, 1), 7);
    for (const auto& [i, j, k] : {std::array<long, 3>{0, 0, 0}, {3, 0, 0}, {1, 4, 0}, {1, 0, 2}, {1, -1, 0}}) {
        QString text;
        try {
            (void)t(i, j, k);
        } catch (const RtError& e) {
            text = e.description();
        }
        EXPECT_EQ(text, QStringLiteral("Subscript out of range")) << i << "," << j << "," << k;
    }
}

TEST(VbArray, SpanIsCheckedOnceAndIndexedAsTheTable)
{
    VbArray<double> a(0, 5);
    for (long i = 0; i <= 5; ++i) a(i) = double(i) + 0.5;
    // The ranges a loop may ask for: inside (checked once), empty, or reaching outside (error 9
    // before any element is touched).
    struct {
        long first, last;
        int error;
    } cases[] = {{1, 5, 0}, {0, 0, 0}, {3, 2, 0}, {0, 6, 9}, {-1, 3, 9}, {6, 6, 9}};
    for (auto c : cases) {
        EXPECT_EQ(ErrorOf([&] { (void)a.Span(c.first, c.last); }), c.error) << c.first << ".." << c.last;
        if (c.error != 0) continue;
        const auto v = a.Span(c.first, c.last);
        for (long i = c.first; i <= c.last; ++i) {
            EXPECT_EQ(&v[i], &a(i)) << i;
            v[i] *= 2;
            EXPECT_EQ(a(i), (double(i) + 0.5) * 2) << i;
            a(i) = double(i) + 0.5;
        }
    }
    const VbArray<double>& ro = a;
    EXPECT_EQ(ro.Span(2, 4)[4], 4.5);
    EXPECT_EQ(ErrorOf([&] { (void)ro.Span(1, 9); }), 9);
}

TEST(VbArray, PreserveKeepsSharedRangeAndClearsGrowth)
{
    VbArray<int> a(1, 4);
    for (long i = 1; i <= 4; ++i) a(i) = int(i * 10);
    a.ReDimPreserve(6);
    EXPECT_EQ(a(4), 40);
    EXPECT_EQ(a(6), 0);
    a.ReDimPreserve(2);
    EXPECT_EQ(a(2), 20);
    EXPECT_EQ(a.UBound(), 2);
    a.ReDim(1, 5);
    EXPECT_EQ(a(1), 0);
}

TEST(VbArray2, PreserveKeepsElementByElementWhenEitherDimensionChanges)
{
    VbArray2<int> t(1, 3, 0, 2);
    for (long i = 1; i <= 3; ++i)
        for (long j = 0; j <= 2; ++j) t(i, j) = int(i * 100 + j);
    t.ReDimPreserve(1, 5, 0, 4);
    EXPECT_EQ(t(3, 2), 302);
    EXPECT_EQ(t(5, 4), 0);
    t.ReDimPreserve(1, 2, 0, 1);
    EXPECT_EQ(t(2, 1), 201);
    EXPECT_EQ(ErrorOf([&] { (void)t(3, 0); }), 9);
    EXPECT_EQ(ErrorOf([&] { (void)t(1, 2); }), 9);
}

// A table kept at its own bounds (the atom tables are sized again for every load, mostly to the
// size they have) keeps every element as a copy through other bounds and back would.
TEST(VbArray2, PreserveToTheSameBoundsKeepsEveryElement)
{
    VbArray<QString> a(0, 5);
    VbArray2<double> t(0, 4, 0, 3);
    for (long i = 0; i <= 5; ++i) a(i) = QString::number(i * 7);
    for (long i = 0; i <= 4; ++i)
        for (long j = 0; j <= 3; ++j) t(i, j) = i * 10.5 + j;
    VbArray<QString> aCopied = a;
    VbArray2<double> tCopied = t;
    aCopied.ReDimPreserve(0, 9);
    aCopied.ReDimPreserve(0, 5);
    tCopied.ReDimPreserve(0, 7, 0, 6);
    tCopied.ReDimPreserve(0, 4, 0, 3);
    a.ReDimPreserve(0, 5);
    t.ReDimPreserve(0, 4, 0, 3);
    for (long i = 0; i <= 5; ++i) EXPECT_EQ(a(i), aCopied(i)) << i;
    for (long i = 0; i <= 4; ++i)
        for (long j = 0; j <= 3; ++j) EXPECT_EQ(t(i, j), tCopied(i, j)) << i << " " << j;
    EXPECT_EQ(ErrorOf([&] { (void)a(6); }), 9);
    EXPECT_EQ(ErrorOf([&] { (void)t(5, 0); }), 9);
}

TEST(VbArray, ZeroBasedTablesErase)
{
    VbArray<int> a(0, 2);
    a(0) = 7;
    EXPECT_EQ(a(0), 7);
    a.Erase();
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(ErrorOf([&] { (void)a(0); }), 9);
    VbArray2<int> t(0, 1, 1, 2);
    t.Erase();
    EXPECT_EQ(t.size(), 0);
    EXPECT_EQ(ErrorOf([&] { (void)t(0, 1); }), 9);
}

TEST(VbArray, AllocationFailureIsError7)
{
    QELBRIX_SKIP_UNDER_ASAN();
    // More elements than memory can address: refused as the runtime refuses it.
    VbArray<double> huge;
    EXPECT_EQ(ErrorOf([&] { huge.ReDim(1, std::numeric_limits<long>::max() / 2); }), 7);
    EXPECT_EQ(huge.size(), 0);  // the table is left as it was
}
