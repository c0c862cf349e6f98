#pragma once
// A block of decane molecules in their all-anti zig-zag, elaborated with hydrogens, 6 A apart, laid
// out as molecule A in the loader's order, and the small atom table they need: the structure the
// analysis and energy benchmarks are fed.
#include "ModelTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace benchblock {

using Vec = std::array<double, 3>;

struct Atom {
    const char* sym;
    Vec p;
};

inline Vec Add(Vec a, Vec b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec Sub(Vec a, Vec b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec Scale(Vec a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }
inline Vec Unit(Vec a) { return Scale(a, 1.0 / std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])); }

// CnH(2n+2) in its all-anti zig-zag: carbons in the xy plane (C-C 1.53 A, C-C-C 111 degrees), two
// hydrogens per carbon above and below the plane, a third on each end carbon.
inline std::vector<Atom> Alkane(int carbons)
{
    const double pi = 3.14159265358979;
    const double dx = 1.53 * std::sin(55.5 * pi / 180), dy = 1.53 * std::cos(55.5 * pi / 180);
    const double hy = 1.09 * std::cos(54.75 * pi / 180), hz = 1.09 * std::sin(54.75 * pi / 180);
    std::vector<Vec> c;
    for (int k = 0; k < carbons; ++k) c.push_back({k * dx, (k % 2) * dy, 0});
    std::vector<Atom> out;
    for (const Vec& p : c) out.push_back({"C", p});
    for (int k = 0; k < carbons; ++k) {
        const double side = k % 2 == 0 ? -1 : 1;
        const Vec h1 = Add(c[k], {0, side * hy, hz});
        const Vec h2 = Add(c[k], {0, side * hy, -hz});
        out.push_back({"H", h1});
        out.push_back({"H", h2});
        if (k == 0 || k == carbons - 1) {
            const Vec nb = c[k == 0 ? 1 : carbons - 2];
            const Vec sum = Add(Add(Unit(Sub(nb, c[k])), Unit(Sub(h1, c[k]))), Unit(Sub(h2, c[k])));
            out.push_back({"H", Add(c[k], Scale(Unit(sum), -1.09))});
        }
    }
    return out;
}

// Decane, C10H22.
inline std::vector<Atom> Decane() { return Alkane(10); }

inline void AtomTable()
{
    const struct {
        const char* sym;
        double r, en, w;
        int type;
    } rows[] = {{"C", 0.766, 2.55, 12.011, 1}, {"H", 0.33, 2.2, 1.008, 41}, {"lp", 0.25, 0, 0, 43}};
    benchtables::ElementTable(rows);
}

// The atoms as molecule A, as the structure reader leaves them: symbols and coordinates only.
inline void PlaceAtoms(const std::vector<Atom>& all) { benchtables::PlaceAtomList(all); }

// Lays out about `atoms` atoms (whole molecules) as molecule A; returns the atom count.
inline int LoadBlock(int atoms)
{
    static const std::vector<Atom> mol = Decane();
    const int molecules = std::max(1, static_cast<int>(std::lround(atoms / static_cast<double>(mol.size()))));
    const int side = static_cast<int>(std::ceil(std::sqrt(molecules)));
    std::vector<Atom> all;
    for (int m = 0; m < molecules; ++m) {
        const Vec shift = {0, 6.0 * (m % side), 6.0 * (m / side)};
        for (const Atom& a : mol) all.push_back({a.sym, Add(a.p, shift)});
    }
    // Carbons first, as the loader's sort leaves them.
    std::stable_partition(all.begin(), all.end(), [](const Atom& a) { return a.sym[0] == 'C'; });
    PlaceAtoms(all);
    const int n = static_cast<int>(all.size());
    return n;
}

} // namespace benchblock
