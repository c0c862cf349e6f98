// The test that lets the distance profile keep the last analysis after a rigid shift.
#include "energy/RigidShift.h"

#include "analysis/BondWindows.h"
#include "model/Constants.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qb {

std::vector<int> BondOrdersNow()
{
    std::vector<int> orders;
    for (int a = 1; a <= NumAtoms; ++a)
        for (int s = 1; s <= MaxLig; ++s) {
            const int l = Ligand(a, s);
            if (l == 0)
                break;
            if (l < a)
                continue;
            double d = 0, ref = 0, frac = 0;
            int order = 0;
            BondOrdFromDist(a, l, d, ref, frac, order);
            orders.push_back(order);
        }
    return orders;
}

bool RigidShiftKeepsAnalysis(const std::vector<int>& ordersThen)
{
    const int n = NumAtoms;
    if (n < 1)
        return false;
    std::vector<char> inSide(static_cast<std::size_t>(n) + 1, 0);
    std::vector<int> side, rest;
    for (long k = 1; k <= SideList.UBound() && SideList(k) != 0; ++k) {
        const int a = SideList(k);
        if (a < 1 || a > n)
            return false;
        inSide[static_cast<std::size_t>(a)] = 1;
    }
    for (int a = 1; a <= n; ++a)
        (inSide[static_cast<std::size_t>(a)] ? side : rest).push_back(a);
    if (side.empty())
        return false;

    // No bond across: the side is a whole piece of the structure.
    for (int a = 1; a <= n; ++a)
        for (int s = 1; s <= MaxLig; ++s) {
            const int l = Ligand(a, s);
            if (l == 0)
                break;
            if (l < 1 || l > n || inSide[static_cast<std::size_t>(a)] != inSide[static_cast<std::size_t>(l)])
                return false;
        }

    // The reach: no working radius of the analysis exceeds the largest table or working radius of
    // the structure (factors only shrink them; a lone pair's is a third of its atom's), and no
    // bond window is wider than (1 + CovRadAdj) x the radii's sum x (1 + BondTol), with the bond
    // tolerance at the most its calibration can raise it to. Five percent and a thousandth of an
    // Angstrom more keep the rounding of any of these far inside.
    double rmax = 0;
    for (int a = 1; a <= n; ++a)
        rmax = std::max({rmax, AtomRad(0, a), AtomRad(1, a)});
    const double covAdj = std::max({CovRadAdj, CovRadAdjScan, 0.0});
    const double cutAng =
        ((1.0 + covAdj) * 2.0 * rmax + 0.0001) * (1.0 + std::max({BondTol, MaxBondTol, 0.0})) * 1.05 + 0.001;
    if (!std::isfinite(cutAng) || !(UnitToAng > 0.0) || !std::isfinite(UnitToAng))
        return false;
    const double cut = cutAng / UnitToAng, cut2 = cut * cut;
    if (!rest.empty()) {
        std::array<double, 3> lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
        for (const int b : rest) {
            const std::array<double, 3> p{AtomX(b), AtomY(b), AtomZ(b)};
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], p[c]);
                hi[c] = std::max(hi[c], p[c]);
            }
        }
        for (const int a : side) {
            const double ax = AtomX(a), ay = AtomY(a), az = AtomZ(a);
            if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(az))
                return false;
            // Outside the rest's box widened by the reach: no partner near.
            if (ax < lo[0] - cut || ax > hi[0] + cut || ay < lo[1] - cut || ay > hi[1] + cut || az < lo[2] - cut ||
                az > hi[2] + cut)
                continue;
            for (const int b : rest) {
                const double dx = ax - AtomX(b), dy = ay - AtomY(b), dz = az - AtomZ(b);
                // Written so that a coordinate that is no number fails the test too.
                if (!(dx * dx + dy * dy + dz * dz >= cut2))
                    return false;
            }
        }
    }

    return BondOrdersNow() == ordersThen;
}

} // namespace qb
