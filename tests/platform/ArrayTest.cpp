#include "harness/Sanitizers.h"
#include "platform/Array.h"

#include <QString>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>
#include <vector>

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

namespace {

// The written resize: fresh storage of the new bounds, the shared elements copied over, the rest
// default. The tables' own resize keeps its storage where it can and must read the same.
template <typename T>
std::vector<std::vector<T>> PlainResize(const std::vector<std::vector<T>>& old, long oldLb1, long oldLb2,
                                        long lb1, long ub1, long lb2, long ub2)
{
    std::vector<std::vector<T>> fresh(static_cast<size_t>(std::max(0L, ub1 - lb1 + 1)),
                                      std::vector<T>(static_cast<size_t>(std::max(0L, ub2 - lb2 + 1))));
    for (long i = lb1; i <= ub1; ++i)
        for (long j = lb2; j <= ub2; ++j) {
            const long oi = i - oldLb1, oj = j - oldLb2;
            if (oi >= 0 && oi < static_cast<long>(old.size()) && oj >= 0 && !old.empty() &&
                oj < static_cast<long>(old[0].size()))
                fresh[static_cast<size_t>(i - lb1)][static_cast<size_t>(j - lb2)] = old[static_cast<size_t>(oi)][static_cast<size_t>(oj)];
        }
    return fresh;
}

template <typename T>
T ValueOf(int k)
{
    if constexpr (std::is_same_v<T, QString>) return QString::number(k);
    else return static_cast<T>(k) + static_cast<T>(k % 3) / 4;
}

// A load's sizes and more: grown, trimmed a little (storage kept), widened, narrowed, trimmed far
// down (storage given back), grown again inside the kept storage; every element written after
// each resize so stale values would show.
template <typename T>
void ExpectResizesReadAsFreshCopies()
{
    struct Bounds {
        long lb1, ub1, lb2, ub2;
    };
    const Bounds steps[] = {{0, 20, 0, 4},  {0, 400, 0, 4}, {0, 390, 0, 4}, {0, 395, 0, 4}, {0, 380, 0, 3},
                            {0, 300, 0, 2}, {0, 310, 0, 2}, {0, 12, 0, 2},  {1, 30, 0, 2},  {1, 30, 1, 2},
                            {1, 25, 1, 5},  {1, 25, 1, 5},  {1, 0, 1, 5},   {1, 10, 1, 5}};
    VbArray2<T> t;
    VbArray<T> a;
    std::vector<std::vector<T>> expect2;
    std::vector<std::vector<T>> expect1;  // one row
    long lb1 = 0, lb2 = 0, lb = 0;
    int k = 1;
    for (const Bounds& b : steps) {
        expect2 = PlainResize(expect2, lb1, lb2, b.lb1, b.ub1, b.lb2, b.ub2);
        expect1 = PlainResize(expect1, 0, lb, 0, 0, b.lb1, b.ub1);
        t.ReDimPreserve(b.lb1, b.ub1, b.lb2, b.ub2);
        a.ReDimPreserve(b.lb1, b.ub1);
        lb1 = b.lb1;
        lb2 = b.lb2;
        lb = b.lb1;
        ASSERT_EQ(t.UBound(1), b.ub1);
        ASSERT_EQ(t.UBound(2), b.ub2);
        ASSERT_EQ(a.UBound(), b.ub1);
        for (long i = b.lb1; i <= b.ub1; ++i) {
            ASSERT_EQ(a(i), expect1[0][static_cast<size_t>(i - lb)]) << "row " << i;
            for (long j = b.lb2; j <= b.ub2; ++j)
                ASSERT_EQ(t(i, j), expect2[static_cast<size_t>(i - lb1)][static_cast<size_t>(j - lb2)]) << i << "," << j;
        }
        // Half of the elements written anew, so the next resize has fresh values to keep.
        for (long i = b.lb1; i <= b.ub1; i += 2) {
            a(i) = expect1[0][static_cast<size_t>(i - lb)] = ValueOf<T>(++k);
            for (long j = b.lb2; j <= b.ub2; ++j)
                t(i, j) = expect2[static_cast<size_t>(i - lb1)][static_cast<size_t>(j - lb2)] = ValueOf<T>(++k);
        }
        ASSERT_GE(t.Capacity(), t.size());
        ASSERT_LE(t.Capacity(), std::max<std::ptrdiff_t>(2 * t.size(), 1) + 1);
    }
}

} // namespace

TEST(VbArray, ResizesKeepingTheirStorageReadAsFreshCopies)
{
    ExpectResizesReadAsFreshCopies<int>();
    ExpectResizesReadAsFreshCopies<double>();
    ExpectResizesReadAsFreshCopies<QString>();
}

// A load sizes the atom tables for the largest structure it may meet and then trims them to the
// one it read: the trim keeps the storage (no second allocation), a trim to far less gives it back.
TEST(VbArray, ATrimKeepsTheStorageAndAFarTrimGivesItBack)
{
    VbArray<double> x(0, 40962);
    VbArray2<int> lig(0, 40962, 0, 16);
    x(40001) = 1.5;
    lig(40001, 3) = 7;
    const double* before = &x(0);
    const int* ligBefore = &lig(0, 0);
    x.ReDimPreserve(0, 40002);
    lig.ReDimPreserve(0, 40002, 0, 16);
    EXPECT_EQ(&x(0), before);
    EXPECT_EQ(&lig(0, 0), ligBefore);
    EXPECT_EQ(x(40001), 1.5);
    EXPECT_EQ(lig(40001, 3), 7);
    EXPECT_EQ(ErrorOf([&] { (void)x(40003); }), 9);
    x.ReDimPreserve(0, 40962);
    EXPECT_EQ(x(40962), 0.0) << "grown again inside its storage, the new elements are default";
    x.ReDimPreserve(0, 100);
    EXPECT_EQ(x.Capacity(), 101);
    EXPECT_EQ(ErrorOf([&] { (void)x(101); }), 9);
}

TEST(VbArray, ATableMovedFromIsEmpty)
{
    VbArray<int> a(1, 50);
    VbArray<int> b(std::move(a));
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    a.ReDimPreserve(1, 10);  // fresh storage, never the storage that moved away
    EXPECT_EQ(a(10), 0);
    VbArray2<int> t(0, 3, 0, 3);
    VbArray2<int> u;
    u = std::move(t);
    EXPECT_EQ(t.size(), 0);
    EXPECT_EQ(u.size(), 16);
}
