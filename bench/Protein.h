#pragma once
// A protein-like structure for the benchmarks, in the order a load gives it: strands of
// poly-alanine (backbone and side chain with every hydrogen) laid side by side 4.8 A and 10 A
// apart like stacked sheets, each residue's atoms in the order of a PDB file (N, CA, C, O, CB, H,
// HA, HB1-3), so carbons, nitrogens, oxygens and hydrogens alternate all through the table; and
// the installed atom data rows of those elements.
#include <array>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace benchprot {

using Vec = std::array<double, 3>;

struct Atom {
    const char* sym;
    Vec p;
};

struct ElemRow {
    const char* sym;
    double r, en, w;
    int type;
};

// The rows of the installed atom data file that the structure needs.
inline const std::vector<ElemRow>& Rows()
{
    static const std::vector<ElemRow> rows = {{"C", 0.766, 2.55, 12.011, 1}, {"N", 0.71, 3.04, 14.007, 12},
                                              {"O", 0.61, 3.44, 15.999, 34}, {"H", 0.32, 2.2, 1.008, 41},
                                              {"lp", 0.25, 0, 0, 43}};
    return rows;
}

inline int TypeOf(const char* sym)
{
    for (const ElemRow& r : Rows())
        if (std::string_view(r.sym) == sym) return r.type;
    return 0;
}

inline double RadiusOf(const char* sym)
{
    for (const ElemRow& r : Rows())
        if (std::string_view(r.sym) == sym) return r.r;
    return 0;
}

namespace detail {
inline Vec Add(Vec a, Vec b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec Sub(Vec a, Vec b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec Scale(Vec a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }
inline Vec Cross(Vec a, Vec b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
inline Vec Unit(Vec a) { return Scale(a, 1.0 / std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])); }

// The atom at bond length r from c, angle b-c-new theta, dihedral a-b-c-new phi (degrees).
inline Vec Place(Vec a, Vec b, Vec c, double r, double theta, double phi)
{
    const double rad = 3.14159265358979 / 180.0;
    const Vec bc = Unit(Sub(c, b));
    const Vec n = Unit(Cross(Sub(b, a), bc));
    const Vec m = Cross(n, bc);
    const double th = theta * rad, ph = phi * rad;
    const Vec d = {-r * std::cos(th), r * std::sin(th) * std::cos(ph), r * std::sin(th) * std::sin(ph)};
    return Add(c, Add(Add(Scale(bc, d[0]), Scale(m, d[1])), Scale(n, d[2])));
}
} // namespace detail

// One strand of `residues` alanines in the extended conformation (phi -120, psi 130).
inline std::vector<Atom> Strand(int residues)
{
    using namespace detail;
    std::vector<Atom> out;
    Vec n{0, 0, 0}, ca{1.46, 0, 0};
    Vec c = Place({0, 1, 0}, n, ca, 1.52, 111.0, 0);
    Vec prevC{-0.8, -1.1, 0};
    for (int k = 0; k < residues; ++k) {
        if (k > 0) {
            const Vec nn = Place(n, ca, c, 1.33, 116.2, 130.0);
            const Vec nca = Place(ca, c, nn, 1.46, 121.7, 180.0);
            const Vec nc = Place(c, nn, nca, 1.52, 111.0, -120.0);
            prevC = c;
            n = nn;
            ca = nca;
            c = nc;
        }
        const Vec o = Place(n, ca, c, 1.23, 120.5, 130.0 + 180.0);
        const Vec cb = Place(c, n, ca, 1.53, 110.5, -122.0);
        const Vec h = Add(n, Scale(Unit(Add(Unit(Sub(prevC, n)), Unit(Sub(ca, n)))), -1.01));
        const Vec ha = Place(c, n, ca, 1.09, 109.5, 118.0);
        out.push_back({"N", n});
        out.push_back({"C", ca});
        out.push_back({"C", c});
        out.push_back({"O", o});
        out.push_back({"C", cb});
        out.push_back({"H", h});
        out.push_back({"H", ha});
        for (const double phi : {60.0, 180.0, -60.0}) out.push_back({"H", Place(n, ca, cb, 1.09, 109.5, phi)});
    }
    return out;
}

// About `atoms` atoms: strands of 20 residues stacked 4.8 A apart in sheets 10 A apart.
inline std::vector<Atom> Protein(int atoms)
{
    using namespace detail;
    const int perResidue = 10;
    const int residues = std::max(1, atoms / perResidue);
    const int perStrand = std::min(20, residues);
    const std::vector<Atom> strand = Strand(perStrand);
    const Vec axis = Unit(Sub(strand[strand.size() - 9].p, strand[1].p));
    const Vec side = Unit(Cross(axis, {0, 0, 1}));
    const Vec up = Cross(axis, side);
    const int strands = (residues + perStrand - 1) / perStrand;
    const int across = std::max(1, static_cast<int>(std::ceil(std::sqrt(strands))));
    std::vector<Atom> out;
    for (int s = 0; s < strands && static_cast<int>(out.size()) < atoms; ++s) {
        const Vec shift = Add(Scale(side, 4.8 * (s % across)), Scale(up, 10.0 * (s / across)));
        for (const Atom& a : strand) {
            if (static_cast<int>(out.size()) >= residues * perResidue) break;
            out.push_back({a.sym, Add(a.p, shift)});
        }
    }
    return out;
}

} // namespace benchprot
