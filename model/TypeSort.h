#pragma once
// The ordering of a molecule's atoms by type before each bond scan, on the types alone: the
// caller moves its atom records at each exchange reported. Two drives of the same selection
// steps: the written one, which looks at every later atom for each place (quadratic), and one
// that keeps the later atoms' places in a heap per type and so makes exactly the same exchanges,
// in the same order, in n log n. The steps are not a stable sort and treat types of 0 and below
// apart (such an atom is never chosen as the smallest, but an atom right after one is compared
// with it), so the fast drive replays them rather than sorting.
#include <functional>
#include <vector>

namespace qb {

// Called with the two places (0-based, into the types given) of each exchange, before the types
// are exchanged.
using TypeSwapFn = std::function<void(int, int)>;

// For each place i from the first to the next-to-last, unless its type equals that of the place
// before it (the first place is always taken): m is the next place when that holds a type of 0 or
// below, else the first place after i with the smallest type above 0; when the type at i exceeds
// that at m the two are exchanged.
void TypeSortPlain(std::vector<long>& types, const TypeSwapFn& swap);
// The same exchanges in n log n.
void TypeSortFast(std::vector<long>& types, const TypeSwapFn& swap);

} // namespace qb
