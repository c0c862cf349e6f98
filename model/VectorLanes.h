#pragma once
// W doubles side by side in the lanes of one vector, for arithmetic written once over a lane type:
// each lane runs the scalar expression's additions, subtractions, multiplications, divisions and
// square roots in its order, and IEEE arithmetic rounds each of them to the same double in a lane
// as in a scalar register (the build forbids fused multiply-adds), so a lane gives the scalar
// expression's bits by construction.
//
// Only for files whose every helper is inlined into a function compiled for the lanes' width (see
// the target attributes where they are used): no vector crosses a call.
#include <cstdint>

namespace qb::lanes {

// Declared by typedef: g++ drops an attribute on an alias of a type that depends on W, and would
// make both plain scalars.
template <int W>
struct Of {
    typedef double V __attribute__((vector_size(8 * W)));
    typedef std::int64_t M __attribute__((vector_size(8 * W)));
};

// The lanes of a where m is set, of b elsewhere.
template <typename V, typename M>
[[gnu::always_inline]] inline V Pick(M m, V a, V b)
{
    return __builtin_bit_cast(V, (m & __builtin_bit_cast(M, a)) | (~m & __builtin_bit_cast(M, b)));
}

// The lanes of m and-ed together, one after another.
template <typename M>
[[gnu::always_inline]] inline std::int64_t AndOfLanesInTurn(M m)
{
    std::int64_t all = m[0];
    for (unsigned i = 1; i < sizeof(M) / sizeof(all); ++i)
        all &= m[i];
    return all;
}

// The lanes of m and-ed together: nonzero for a comparison's mask where it held in every lane. By
// clang's reduction, without taking the lanes apart; by the lanes in turn where the compiler has
// no such reduction (g++).
template <typename M>
[[gnu::always_inline]] inline std::int64_t AndOfLanes(M m)
{
#if __has_builtin(__builtin_reduce_and)
    return __builtin_reduce_and(m);
#else
    return AndOfLanesInTurn(m);
#endif
}

// The square root of each lane of v into s, two lanes at a time (every x86-64 has them; a wider
// processor joins them): no lane calls the library's square root, which a negative value would.
// The lanes go by reference both ways: a vector wider than the file's own width passed or returned
// by value would change the calling convention between files built for different widths.
template <int W>
[[gnu::always_inline]] inline void Sqrt(const typename Of<W>::V& v, typename Of<W>::V& s)
{
    using V2 = typename Of<2>::V;
    for (int i = 0; i < W; i += 2) {
        const V2 r = __builtin_ia32_sqrtpd(V2{v[i], v[i + 1]});
        s[i] = r[0];
        s[i + 1] = r[1];
    }
}

} // namespace qb::lanes
