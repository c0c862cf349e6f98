// Both drives of the type ordering. The fast one keeps, for every type above 0, the places after
// the current one that hold it in a min-heap: the first place of the smallest type is then the top
// of the lowest non-empty heap. A place leaves its heap when the walk reaches it, and an exchange
// moves the displaced type to place m, so the heaps always hold exactly the places after the
// current one with their present types.
#include "model/TypeSort.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace qb {

void TypeSortPlain(std::vector<long>& t, const TypeSwapFn& swap)
{
    const int n = static_cast<int>(t.size());
    for (int i = 0; i + 1 < n; ++i) {
        if (i != 0 && t[i] == t[i - 1])
            continue;
        int m = i + 1;
        for (int j = i + 1; j < n; ++j)
            if (t[j] > 0 && t[m] > 0 && t[j] < t[m])
                m = j;
        if (t[i] > t[m]) {
            swap(i, m);
            std::swap(t[i], t[m]);
        }
    }
}

void TypeSortFast(std::vector<long>& t, const TypeSwapFn& swap)
{
    const int n = static_cast<int>(t.size());
    if (n < 2)
        return;
    std::vector<long> values;
    for (const long v : t)
        if (v > 0)
            values.push_back(v);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    const auto slot = [&](long v) {
        return static_cast<size_t>(std::lower_bound(values.begin(), values.end(), v) - values.begin());
    };
    using MinHeap = std::priority_queue<int, std::vector<int>, std::greater<int>>;
    std::vector<std::vector<int>> initial(values.size());
    for (int p = 0; p < n; ++p)
        if (t[p] > 0)
            initial[slot(t[p])].push_back(p); // ascending: already a valid min-heap
    std::vector<MinHeap> later;
    later.reserve(values.size());
    for (auto& v : initial)
        later.emplace_back(std::greater<int>(), std::move(v));
    // Every heap below `lowest` is empty.
    size_t lowest = 0;

    for (int i = 0; i + 1 < n; ++i) {
        if (t[i] > 0)
            later[slot(t[i])].pop(); // place i is the first of its type still ahead
        if (i != 0 && t[i] == t[i - 1])
            continue;
        int m = i + 1;
        if (t[m] > 0) {
            while (later[lowest].empty())
                ++lowest;
            m = later[lowest].top();
        }
        if (t[i] > t[m]) {
            swap(i, m);
            const long moved = t[i], taken = t[m];
            if (taken > 0)
                later[slot(taken)].pop(); // m was the top of its heap
            t[i] = taken;
            t[m] = moved;
            if (moved > 0) {
                const size_t s = slot(moved);
                later[s].push(m);
                lowest = std::min(lowest, s);
            }
        }
    }
}

} // namespace qb
