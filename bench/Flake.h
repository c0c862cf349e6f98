#pragma once
// A flat flake of fused hexagons (1.40 A sides) in rows, each row shifted by half a ring, rimmed
// with hydrogens at 1.08 A: carbons first, then hydrogens, as a converter writes them.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace benchflake {

struct Atom {
    double x, y, z;
    const char* sym;
};

inline std::vector<Atom> Hexagons(const std::vector<std::pair<double, double>>& centres)
{
    const double s = 1.40, pi = 3.14159265358979;
    std::vector<std::pair<double, double>> carbons;
    auto known = [&](double x, double y) {
        return std::any_of(carbons.begin(), carbons.end(),
                           [&](const auto& c) { return std::hypot(c.first - x, c.second - y) < 0.1; });
    };
    for (const auto& [cx, cy] : centres)
        for (int v = 0; v < 6; ++v) {
            const double t = pi / 6 + v * pi / 3;
            const double x = cx + s * std::cos(t), y = cy + s * std::sin(t);
            if (!known(x, y)) carbons.emplace_back(x, y);
        }
    std::vector<Atom> out;
    for (const auto& [x, y] : carbons) out.push_back({x, y, 0, "C"});
    for (const auto& [x, y] : carbons) {
        double sx = 0, sy = 0;
        int n = 0;
        for (const auto& [u, v] : carbons)
            if (const double d = std::hypot(u - x, v - y); d > 0.1 && d < 1.5) {
                sx += u - x;
                sy += v - y;
                ++n;
            }
        if (n != 2) continue;
        const double len = std::hypot(sx, sy);
        out.push_back({x - 1.08 * sx / len, y - 1.08 * sy / len, 0, "H"});
    }
    return out;
}

// A flake of `rings` hexagons in rows of about the square root of the count.
inline std::vector<Atom> Flake(int rings)
{
    const double s = 1.40, w = s * std::sqrt(3.0);
    const int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rings)))));
    std::vector<std::pair<double, double>> c;
    for (int k = 0; k < rings; ++k) {
        const int row = k / perRow, col = k % perRow;
        c.emplace_back(col * w + (row % 2) * w / 2, row * 1.5 * s);
    }
    return Hexagons(c);
}

// The smallest flake of at least n atoms.
inline std::vector<Atom> FlakeOfAtoms(int n)
{
    for (int rings = 1;; ++rings) {
        std::vector<Atom> f = Flake(rings);
        if (static_cast<int>(f.size()) >= n) return f;
    }
}

} // namespace benchflake
