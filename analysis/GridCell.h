#pragma once
// The cell of a neighbour grid: three whole-number coordinates, and a hash for keeping cells in a map.
#include <cstddef>
#include <cstdint>

namespace qb {

struct CellKey {
    std::int64_t x, y, z;
    bool operator==(const CellKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct CellHash {
    size_t operator()(const CellKey& k) const
    {
        return static_cast<size_t>((k.x * 73856093) ^ (k.y * 19349663) ^ (k.z * 83492791));
    }
};

} // namespace qb
