#pragma once
// Small hand-made bond graphs for the routines that only walk the ligand table: atoms get a symbol
// and a type, bonds go into Ligand sorted by ascending partner type (then number), as the
// connectivity scan leaves them.
#include "model/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace qbtest {

class GraphFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qb::InitGlobals();
        qb::DimAtomArrays(64);
    }

    // Symbol and type per atom, atoms numbered from 1 in the order given.
    void Atoms(const std::vector<std::pair<QString, int>>& atoms)
    {
        const int n = static_cast<int>(atoms.size());
        qb::NumAtoms = qb::LastAtomA = n;
        qb::FirstAtomB = n + 1;
        qb::LastAtomB = 0;
        qb::NumMols = 1;
        for (int i = 1; i <= n; ++i) {
            qb::AtomSym(i) = atoms[i - 1].first;
            qb::AtomType(i) = atoms[i - 1].second;
            qb::PiStatus(i) = 1;
        }
    }

    void Bonds(const std::vector<std::pair<int, int>>& bonds)
    {
        std::vector<std::vector<int>> rows(qb::NumAtoms + 1);
        for (auto [i, j] : bonds) {
            rows[i].push_back(j);
            rows[j].push_back(i);
        }
        for (int a = 1; a <= qb::NumAtoms; ++a) {
            auto& r = rows[a];
            std::sort(r.begin(), r.end(), [](int x, int y) {
                return std::make_pair(qb::AtomType(x), x) < std::make_pair(qb::AtomType(y), y);
            });
            for (int s = 1; s <= qb::MaxLig; ++s) qb::Ligand(a, s) = s <= static_cast<int>(r.size()) ? r[s - 1] : 0;
        }
    }

    // A ring of n carbons 1..n (bonds i-(i+1) and n-1), each with `hydrogens` H atoms after them.
    void CarbonRing(int n, int hydrogens)
    {
        std::vector<std::pair<QString, int>> atoms(n, {QStringLiteral("C"), 1});
        for (int k = 0; k < n * hydrogens; ++k) atoms.push_back({QStringLiteral("H"), 41});
        Atoms(atoms);
        std::vector<std::pair<int, int>> bonds;
        for (int i = 1; i <= n; ++i) bonds.push_back({i, i % n + 1});
        int h = n;
        for (int i = 1; i <= n; ++i)
            for (int k = 0; k < hydrogens; ++k) bonds.push_back({i, ++h});
        Bonds(bonds);
    }
};

} // namespace qbtest
