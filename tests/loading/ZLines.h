#pragma once
// Structure file lines of a molecule given as internal coordinates, atoms in the order given.
#include "loading/LoadingWorld.h"

#include "bonding/BondingFixture.h"

namespace loadtest {

inline std::vector<AtomLine> Lines(const std::vector<bondtest::Z>& z)
{
    const std::vector<bondtest::P3> p = bondtest::FromZ(z);
    std::vector<AtomLine> out;
    for (size_t k = 0; k < z.size(); ++k) out.push_back({p[k].x, p[k].y, p[k].z, z[k].sym});
    return out;
}

} // namespace loadtest
