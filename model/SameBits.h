#pragma once
// Whether numbers are the same to the last bit: what the fast routes promise against the plain
// ones, and what the memos compare their inputs by. A comparison by value would take 0 and -0 as
// one and a number that is no number as unlike itself.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qb {

[[gnu::always_inline]] inline bool SameBits(double x, double y)
{
    return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

inline bool SameBits(const double* x, const double* y, std::size_t n)
{
    return n == 0 || std::memcmp(x, y, n * sizeof(double)) == 0;
}

inline bool SameBits(const std::vector<double>& x, const std::vector<double>& y)
{
    return x.size() == y.size() && SameBits(x.data(), y.data(), x.size());
}

} // namespace qb
