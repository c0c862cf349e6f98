#pragma once
// The structures the drawing and movement benchmarks work on, fed atoms in file order.
#include "BenchMain.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "display/Scale.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <random>

namespace qb {

// A slab of chains: atoms 1.5 apart along x, bonded to their chain neighbours; chains stacked in
// y and z, so the structure keeps a sensible box whatever its size.
inline void BuildStructure(int n)
{
    InitGlobals();
    DimAtomArrays(n + 16);
    const int perChain = 20;
    const int chainsPerLayer = std::max(1, static_cast<int>(std::sqrt(n / perChain)));
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> jitter(-0.05, 0.05);
    for (int i = 1; i <= n; ++i) {
        const int k = i - 1;
        const int chain = k / perChain, pos = k % perChain;
        AtomX(i) = (pos - perChain / 2) * 1.5;
        AtomY(i) = (chain % chainsPerLayer - chainsPerLayer / 2) * 1.6 + jitter(gen);
        AtomZ(i) = (chain / chainsPerLayer) * 1.6 + jitter(gen);
        AtomSym(i) = pos % 7 == 3 ? QStringLiteral("O") : QStringLiteral("C");
        AtomType(i) = pos % 7 == 3 ? 6 : 1;
        PiStatus(i) = pos % 5 == 0 ? 2 : 1;
        DispRad(i) = 0.8;
        AtomRad(1, i) = 0.76;
        PartCharge(i) = pos % 3 == 0 ? 0.1 : -0.05;
        for (int s = 0; s <= MaxLig; ++s) Ligand(i, s) = 0;
    }
    for (int i = 1; i <= n; ++i) {
        int slot = 1;
        if ((i - 1) % perChain != 0) Ligand(i, slot++) = i - 1;
        if (i < n && i % perChain != 0) Ligand(i, slot++) = i + 1;
    }
    for (int k = 1; k <= 10; ++k) BondLenFac(k) = std::pow(BondStepBase, 1.5);
    for (int k = 1; k <= 5; ++k) PiLenFac(k) = BondLenFac(1);
    NumAtoms = n;
    NumMols = 1;
    LastAtomA = n;
    FirstAtomB = n + 1;
    LastAtomB = 0;
    AtomRadScale = 0.51;
    WinSizeLevel = 3;
    ShowCharges = Yea;
    AutoSize = Nay;
    for (int m = 1; m <= 2; ++m) {
        MolDrawStyle(1, m) = QStringLiteral("v");
        MolDrawStyle(2, m) = QStringLiteral("O");
    }
    ProgDrive.clear();
    // The factor that holds the structure, found the way the automatic fit finds it.
    SetPicScale(0);
    for (int f = 1; f <= MaxZoomFactor; ++f) {
        SetPicScale(f < 2 ? 2 : f);
        StrExtents(MolName(1), 1);
        if (AutoFitMode != 1) break;
    }
    ZoomFactor = CurrentZoomFactor();
}

} // namespace qb
