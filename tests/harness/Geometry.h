#pragma once
// The geometry tests read off the atom tables: where an atom stands, every atom's position at one
// moment, distances, an atom's partners, and the checks that a command moved a part of the
// structure as one rigid body and left the rest where it stood.
#include "model/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace geom {

struct Point {
    double x = 0, y = 0, z = 0;
};
inline bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline std::ostream& operator<<(std::ostream& o, const Point& p)
{
    return o << '(' << p.x << ", " << p.y << ", " << p.z << ')';
}

inline Point At(int a) { return {qb::AtomX(a), qb::AtomY(a), qb::AtomZ(a)}; }
inline Point Mid(int a, int b)
{
    return {(qb::AtomX(a) + qb::AtomX(b)) / 2, (qb::AtomY(a) + qb::AtomY(b)) / 2, (qb::AtomZ(a) + qb::AtomZ(b)) / 2};
}

// Every atom's position, atom a at index a - 1.
inline std::vector<Point> Coords()
{
    std::vector<Point> c;
    for (int a = 1; a <= qb::NumAtoms; ++a) c.push_back(At(a));
    return c;
}

// Between any two things with x, y and z (atoms read here, atoms read from a file).
template <typename P>
double Dist(const P& a, const P& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
inline double Dist(int a, int b) { return Dist(At(a), At(b)); }

// The partners of an atom in slot order, up to the first empty slot.
inline std::vector<int> Partners(int a)
{
    std::vector<int> r;
    for (int s = 1; s <= qb::MaxLig && qb::Ligand(a, s) != 0; ++s) r.push_back(qb::Ligand(a, s));
    return r;
}
// Its filled slots, wherever they stand.
inline int PartnerCount(int a)
{
    int n = 0;
    for (int s = 1; s <= qb::MaxLig; ++s) n += qb::Ligand(a, s) != 0;
    return n;
}

// The atoms first to last.
inline std::vector<int> Range(int first, int last)
{
    std::vector<int> r;
    for (int a = first; a <= last; ++a) r.push_back(a);
    return r;
}

// The atoms given (every atom when none is given) stand where they stood in `before`.
inline void ExpectInPlace(const std::vector<Point>& before, std::vector<int> atoms = {}, double tol = 1e-12)
{
    const std::vector<Point> now = Coords();
    ASSERT_EQ(now.size(), before.size());
    if (atoms.empty()) atoms = Range(1, static_cast<int>(before.size()));
    for (int a : atoms) EXPECT_NEAR(Dist(now[a - 1], before[a - 1]), 0.0, tol) << "atom " << a;
}

// The atoms given kept every distance among themselves: they moved, if at all, as one body.
inline void ExpectRigid(const std::vector<Point>& before, const std::vector<int>& atoms, double tol = 1e-9)
{
    const std::vector<Point> now = Coords();
    ASSERT_EQ(now.size(), before.size());
    for (int a : atoms)
        for (int b : atoms)
            if (a < b)
                EXPECT_NEAR(Dist(now[a - 1], now[b - 1]), Dist(before[a - 1], before[b - 1]), tol) << a << "-" << b;
}

// Every atom in `moved` shifted by the moved atom's displacement and every other one in place,
// both measured from the fixed atom (the picture may re-centre the whole structure); the moved
// atom did move.
template <typename Atoms>
void ExpectShiftedTogether(const std::vector<Point>& before, const Atoms& moved, int fixedAtom, int movedAtom)
{
    const auto shift = [&](int a, int axis) {
        const Point& b = before[a - 1];
        const Point& f = before[fixedAtom - 1];
        const double now[3] = {qb::AtomX(a) - qb::AtomX(fixedAtom), qb::AtomY(a) - qb::AtomY(fixedAtom),
                               qb::AtomZ(a) - qb::AtomZ(fixedAtom)};
        const double was[3] = {b.x - f.x, b.y - f.y, b.z - f.z};
        return now[axis] - was[axis];
    };
    double d[3];
    for (int k = 0; k < 3; ++k) d[k] = shift(movedAtom, k);
    EXPECT_GT(std::abs(d[0]) + std::abs(d[1]) + std::abs(d[2]), 0.01);
    for (int a = 1; a <= qb::NumAtoms; ++a) {
        const bool in = std::find(moved.begin(), moved.end(), a) != moved.end();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(shift(a, k), in ? d[k] : 0.0, 1e-9) << a << " axis " << k;
    }
}

} // namespace geom
