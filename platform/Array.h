#pragma once
// Tables with explicit bounds, as the model is written: AtomX(1) is the first atom, Ligand(i, 0)
// is slot 0 of atom i. Every access is checked; a bad index raises run-time error 9 instead of
// touching memory outside the table. ReDim clears, ReDimPreserve keeps what both sizes share.
//
// ReDimPreserve keeps a table's storage when the new bounds fit in it and still fill at least
// half of it (same lower bounds, a two-dimensional row no wider than before): a load sizes the
// atom tables for the largest structure it may meet, then trims them to the one it read, and
// fresh storage each time cost a 20,000-atom load a tenth of a second in zeroing and first
// touches of new pages. Storage past the elements in use always holds default values, so a
// table grown inside its storage reads exactly as a freshly allocated one.
#include "platform/RtError.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace plat {

namespace detail {

// Numbers start as zero bits, so their tables come zeroed from the allocator: the pages of a
// large table are then first touched when an element is written, and the part of a table sized
// for the largest structure that a smaller one never reaches costs nothing.
template <typename T>
inline constexpr bool kZeroBitsDefault = std::is_arithmetic_v<T>;

template <typename T>
struct TableDeleter {
    void operator()(T* p) const noexcept
    {
        if constexpr (kZeroBitsDefault<T>) std::free(p);
        else delete[] p;
    }
};

template <typename T>
using TablePtr = std::unique_ptr<T[], TableDeleter<T>>;

template <typename T>
TablePtr<T> AllocTable(std::ptrdiff_t count)
{
    const auto n = static_cast<std::size_t>(std::max<std::ptrdiff_t>(count, 0));
    if constexpr (kZeroBitsDefault<T>) {
        void* p = std::calloc(std::max<std::size_t>(n, 1), sizeof(T));
        if (!p) RaiseRt(7, "ReDim");
        return TablePtr<T>(static_cast<T*>(p));
    } else {
        try {
            return TablePtr<T>(new T[n]());
        } catch (const std::bad_alloc&) {
            RaiseRt(7, "ReDim");
        }
    }
}

// Whether `count` elements may stay in storage of `capacity`: they fit, and do not leave more
// than half of it idle (a table trimmed far down gives its memory back).
inline bool KeepStorage(std::ptrdiff_t count, std::ptrdiff_t capacity)
{
    return count <= capacity && 2 * count >= capacity;
}

template <typename T>
void ResetRange(T* first, T* last)
{
    std::fill(first, last, T());
}

// The assignments of a table with a non-throwing swap: a copy is made whole before it replaces
// anything, and a table moved from is left empty (its old contents freed at once, not handed over).
template <typename Table>
Table& CopyAssign(Table& self, const Table& o)
{
    if (&self != &o) {
        Table c(o);
        self.swap(c);
    }
    return self;
}
template <typename Table>
Table& MoveAssign(Table& self, Table& o) noexcept
{
    if (&self != &o) {
        Table empty;
        self.swap(empty);
        self.swap(o);
    }
    return self;
}
} // namespace detail

// Elements first..last of a table, bounds checked once when the view is made: a hot loop then
// reads and writes them without a check per element. Indices stay the table's own (AtomX's
// first atom is [1]). The view lives no longer than the loop: a ReDim of its table ends it.
template <typename T>
class TableSpan {
public:
    TableSpan() = default;
    TableSpan(T* first, long lo, long hi) : first_(first), lo_(lo), hi_(hi) {}
    T& operator[](long i) const noexcept { return first_[i - lo_]; }
    long First() const noexcept { return lo_; }
    long Last() const noexcept { return hi_; }

private:
    T* first_ = nullptr;
    long lo_ = 1, hi_ = 0;
};

template <typename T>
class VbArray {
public:
    VbArray() = default;
    VbArray(long lb, long ub) { ReDim(lb, ub); }
    VbArray(const VbArray& o)
        : lb_(o.lb_), ub_(o.ub_), cap_(o.size()), data_(detail::AllocTable<T>(o.size()))
    {
        std::copy(o.data_.get(), o.data_.get() + o.size(), data_.get());
    }
    VbArray& operator=(const VbArray& o) { return detail::CopyAssign(*this, o); }
    // A table moved from is left empty.
    VbArray(VbArray&& o) noexcept { swap(o); }
    VbArray& operator=(VbArray&& o) noexcept { return detail::MoveAssign(*this, o); }

    // New bounds, every element reset to its default value.
    void ReDim(long lb, long ub)
    {
        const std::ptrdiff_t count = Extent(lb, ub);
        data_ = detail::AllocTable<T>(count);
        cap_ = count;
        lb_ = lb;
        ub_ = ub;
    }
    void ReDim(long ub) { ReDim(lb_, ub); }
    // New bounds, keeping the elements whose index lies inside both the old and the new bounds.
    void ReDimPreserve(long lb, long ub)
    {
        // The same bounds keep every element where it is: nothing to copy.
        if (lb == lb_ && ub == ub_) return;
        const std::ptrdiff_t count = Extent(lb, ub);
        if (lb == lb_ && detail::KeepStorage(count, cap_)) {
            // Trimmed: the elements let go are reset; grown: the storage past them is default.
            if (count < size()) detail::ResetRange(data_.get() + count, data_.get() + size());
            ub_ = ub;
            return;
        }
        auto fresh = detail::AllocTable<T>(count);
        for (long i = std::max(lb, lb_); i <= std::min(ub, ub_); ++i)
            fresh[i - lb] = std::move(data_[i - lb_]);
        data_ = std::move(fresh);
        cap_ = count;
        lb_ = lb;
        ub_ = ub;
    }
    void ReDimPreserve(long ub) { ReDimPreserve(lb_, ub); }
    void Erase() { ReDim(lb_, lb_ - 1); }
    void Fill(const T& v) { std::fill(data_.get(), data_.get() + size(), v); }

    T& operator()(long i)
    {
        if (i < lb_ || i > ub_) RaiseSubscriptOutOfRange();
        return data_[i - lb_];
    }
    const T& operator()(long i) const
    {
        if (i < lb_ || i > ub_) RaiseSubscriptOutOfRange();
        return data_[i - lb_];
    }
    // The view of elements first..last (none when last < first); a range reaching outside the
    // table raises error 9 here, as its first bad element would.
    TableSpan<T> Span(long first, long last)
    {
        if (last < first) return {};
        if (first < lb_ || last > ub_) RaiseSubscriptOutOfRange();
        return {data_.get() + (first - lb_), first, last};
    }
    TableSpan<const T> Span(long first, long last) const
    {
        if (last < first) return {};
        if (first < lb_ || last > ub_) RaiseSubscriptOutOfRange();
        return {data_.get() + (first - lb_), first, last};
    }
    long LBound() const noexcept { return lb_; }
    long UBound() const noexcept { return ub_; }
    std::ptrdiff_t size() const noexcept { return Extent(lb_, ub_); }
    // Elements the storage holds (at least size()).
    std::ptrdiff_t Capacity() const noexcept { return cap_; }
    bool InBounds(long i) const noexcept { return i >= lb_ && i <= ub_; }
    void swap(VbArray& o) noexcept
    {
        std::swap(lb_, o.lb_);
        std::swap(ub_, o.ub_);
        std::swap(cap_, o.cap_);
        std::swap(data_, o.data_);
    }

private:
    static std::ptrdiff_t Extent(long lb, long ub) { return ub >= lb ? ub - lb + 1 : 0; }

    long lb_ = 0;
    long ub_ = -1;
    std::ptrdiff_t cap_ = 0;
    detail::TablePtr<T> data_;
};

// Two-dimensional table (row, column), both bounds explicit. ReDimPreserve keeps element by
// element wherever the old and the new bounds overlap, whichever dimension changes.
template <typename T>
class VbArray2 {
public:
    VbArray2() = default;
    VbArray2(long lb1, long ub1, long lb2, long ub2) { ReDim(lb1, ub1, lb2, ub2); }
    VbArray2(const VbArray2& o)
        : lb1_(o.lb1_), ub1_(o.ub1_), lb2_(o.lb2_), ub2_(o.ub2_), cap_(o.size()),
          data_(detail::AllocTable<T>(o.size()))
    {
        std::copy(o.data_.get(), o.data_.get() + o.size(), data_.get());
    }
    VbArray2& operator=(const VbArray2& o) { return detail::CopyAssign(*this, o); }
    // A table moved from is left empty.
    VbArray2(VbArray2&& o) noexcept { swap(o); }
    VbArray2& operator=(VbArray2&& o) noexcept { return detail::MoveAssign(*this, o); }

    void ReDim(long lb1, long ub1, long lb2, long ub2)
    {
        const std::ptrdiff_t count = Extent(lb1, ub1) * Extent(lb2, ub2);
        data_ = detail::AllocTable<T>(count);
        cap_ = count;
        lb1_ = lb1; ub1_ = ub1; lb2_ = lb2; ub2_ = ub2;
    }
    void ReDimPreserve(long lb1, long ub1, long lb2, long ub2)
    {
        if (lb1 == lb1_ && ub1 == ub1_ && lb2 == lb2_ && ub2 == ub2_) return;
        const std::ptrdiff_t count = Extent(lb1, ub1) * Extent(lb2, ub2);
        const long w = static_cast<long>(Extent(lb2, ub2));
        const long oldW = static_cast<long>(Extent(lb2_, ub2_));
        if (lb1 == lb1_ && lb2 == lb2_ && w <= oldW && w > 0 && detail::KeepStorage(count, cap_)) {
            // Rows no wider than before move towards the front, each element to an offset no
            // later than its own, so an element is always read before its place is reused; the
            // kept rows then fill the front exactly, and all behind them is reset.
            const long rows = std::max(0L, std::min(ub1, ub1_) - lb1 + 1);
            T* d = data_.get();
            if (w < oldW)
                for (long r = 1; r < rows; ++r)
                    for (long c = 0; c < w; ++c) d[r * w + c] = std::move(d[r * oldW + c]);
            const std::ptrdiff_t kept = static_cast<std::ptrdiff_t>(rows) * w;
            detail::ResetRange(d + kept, d + std::max(kept, size()));
            lb1_ = lb1; ub1_ = ub1; lb2_ = lb2; ub2_ = ub2;
            return;
        }
        auto fresh = detail::AllocTable<T>(count);
        for (long i = std::max(lb1, lb1_); i <= std::min(ub1, ub1_); ++i)
            for (long j = std::max(lb2, lb2_); j <= std::min(ub2, ub2_); ++j)
                fresh[(i - lb1) * w + (j - lb2)] = std::move(data_[Offset(i, j)]);
        data_ = std::move(fresh);
        cap_ = count;
        lb1_ = lb1; ub1_ = ub1; lb2_ = lb2; ub2_ = ub2;
    }
    void Erase() { ReDim(lb1_, lb1_ - 1, lb2_, lb2_ - 1); }
    void Fill(const T& v) { std::fill(data_.get(), data_.get() + size(), v); }

    T& operator()(long i, long j)
    {
        Check(i, j);
        return data_[Offset(i, j)];
    }
    const T& operator()(long i, long j) const
    {
        Check(i, j);
        return data_[Offset(i, j)];
    }
    // Row i as a view indexed by column, checked once.
    TableSpan<T> Row(long i)
    {
        if (i < lb1_ || i > ub1_) RaiseSubscriptOutOfRange();
        if (ub2_ < lb2_) return {};
        return {data_.get() + Offset(i, lb2_), lb2_, ub2_};
    }
    long LBound(int dim = 1) const noexcept { return dim == 1 ? lb1_ : lb2_; }
    long UBound(int dim = 1) const noexcept { return dim == 1 ? ub1_ : ub2_; }
    std::ptrdiff_t size() const noexcept { return Extent(lb1_, ub1_) * Extent(lb2_, ub2_); }
    // Elements the storage holds (at least size()).
    std::ptrdiff_t Capacity() const noexcept { return cap_; }
    bool InBounds(long i, long j) const noexcept { return i >= lb1_ && i <= ub1_ && j >= lb2_ && j <= ub2_; }
    void swap(VbArray2& o) noexcept
    {
        std::swap(lb1_, o.lb1_); std::swap(ub1_, o.ub1_);
        std::swap(lb2_, o.lb2_); std::swap(ub2_, o.ub2_);
        std::swap(cap_, o.cap_);
        std::swap(data_, o.data_);
    }

private:
    static std::ptrdiff_t Extent(long lb, long ub) { return ub >= lb ? ub - lb + 1 : 0; }
    void Check(long i, long j) const
    {
        if (i < lb1_ || i > ub1_ || j < lb2_ || j > ub2_) RaiseSubscriptOutOfRange();
    }
    std::ptrdiff_t Offset(long i, long j) const { return (i - lb1_) * Extent(lb2_, ub2_) + (j - lb2_); }

    long lb1_ = 0, ub1_ = -1, lb2_ = 0, ub2_ = -1;
    std::ptrdiff_t cap_ = 0;
    detail::TablePtr<T> data_;
};

// Three-dimensional checked table (energy work table, reference second neighbours).
template <typename T>
class VbArray3 {
public:
    VbArray3() = default;
    VbArray3(long lb1, long ub1, long lb2, long ub2, long lb3, long ub3) { ReDim(lb1, ub1, lb2, ub2, lb3, ub3); }
    void ReDim(long lb1, long ub1, long lb2, long ub2, long lb3, long ub3)
    {
        const long n1 = Ext(lb1, ub1), n2 = Ext(lb2, ub2), n3 = Ext(lb3, ub3);
        data_ = detail::AllocTable<T>(n1 * n2 * n3);
        lb1_ = lb1; ub1_ = ub1; lb2_ = lb2; ub2_ = ub2; lb3_ = lb3; ub3_ = ub3;
    }
    void Fill(const T& v)
    {
        for (long i = 0, n = size(); i < n; ++i) data_[i] = v;
    }
    void Erase() { ReDim(lb1_, lb1_ - 1, lb2_, lb2_ - 1, lb3_, lb3_ - 1); }
    T& operator()(long i, long j, long k)
    {
        Check(i, j, k);
        return data_[Off(i, j, k)];
    }
    const T& operator()(long i, long j, long k) const
    {
        Check(i, j, k);
        return data_[Off(i, j, k)];
    }
    long LBound(int dim = 1) const noexcept { return dim == 1 ? lb1_ : dim == 2 ? lb2_ : lb3_; }
    long UBound(int dim = 1) const noexcept { return dim == 1 ? ub1_ : dim == 2 ? ub2_ : ub3_; }
    long size() const noexcept { return Ext(lb1_, ub1_) * Ext(lb2_, ub2_) * Ext(lb3_, ub3_); }
    bool InBounds(long i, long j, long k) const noexcept
    {
        return i >= lb1_ && i <= ub1_ && j >= lb2_ && j <= ub2_ && k >= lb3_ && k <= ub3_;
    }
    // The storage: with the bounds, it tells whether the table is still the one addresses were taken in.
    const T* Storage() const noexcept { return data_.get(); }

private:
    static long Ext(long lb, long ub) { return ub >= lb ? ub - lb + 1 : 0; }
    void Check(long i, long j, long k) const
    {
        if (!InBounds(i, j, k)) RaiseSubscriptOutOfRange();
    }
    long Off(long i, long j, long k) const
    {
        return ((i - lb1_) * Ext(lb2_, ub2_) + (j - lb2_)) * Ext(lb3_, ub3_) + (k - lb3_);
    }
    long lb1_ = 0, ub1_ = -1, lb2_ = 0, ub2_ = -1, lb3_ = 0, ub3_ = -1;
    detail::TablePtr<T> data_;
};


} // namespace plat
