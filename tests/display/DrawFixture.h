#pragma once
// A small model set up directly in the tables (no atom data file, no loader): atoms with their
// types, radii and partners, one or two molecules, and the off-screen picture at the level-3 size
// with a fixed zoom factor so that pixel positions are known.
#include "analysis/BondWindows.h"
#include "analysis/Connectivity.h"
#include "analysis/DataAlerts.h"
#include "analysis/PartialBonds.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "display/DisplayState.h"
#include "dialogue/DialogueState.h"
#include "display/AtomDraw.h"
#include "display/Redisplay.h"
#include "display/Scale.h"
#include "harness/QelbrixFixture.h"
#include "platform/PictureBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace qtest {

class DrawFixture : public QelbrixFixture {
protected:
    void SetUp() override
    {
        using namespace qb;
        QelbrixFixture::SetUp();
        InitGlobals();
        DimAtomArrays(200);
        // The settings file that a fit saves lands in the test's own drive.
        ProgDrive = QStringLiteral("C:");
        MakeFolder(ProgDrive + ProgFolder);
        NumAtoms = 0;
        NumMols = 0;
        LastAtomA = 0;
        FirstAtomB = 1;
        LastAtomB = 0;
        WinSizeLevel = 3;
        AngToUnit = 1.0;
        AtomRadScale = 0.5;
        ModelCCLen = 1.532;
        SliceThick = -3;
        ViewHalfW = 32;
        ViewHalfH = 24;
        ScaleUnitW = 4;
        ScaleUnitH = 3;
        PicHalfW = 32;
        PicHalfH = 24;
        ZoomFactor = 2;
        AutoFitDone = 0;
        AutoSize = QStringLiteral("NAY");
        ShowCharges = QStringLiteral("NAY");
        ShowHydrogens = QStringLiteral("YEA");
        ShowNumbers = QStringLiteral("NAY");
        ShowSymbols = QStringLiteral("NAY");
        ShowMinDraw = Nay;
        LayerView = Nay;
        HideSymbols.clear();
        MarkDihed = QStringLiteral("NAY");
        BondPattern = QStringLiteral("tc");
        BondPatternNum = 2;
        DispMode(0) = QStringLiteral("Zoom");
        CurCmd.clear();
        for (int m = 1; m <= 2; ++m) {
            MolDrawStyle(1, m) = QStringLiteral("v");
            MolDrawStyle(2, m) = QStringLiteral("O");
        }
        // Reference lengths in the middle of each order's window (the atom data file sets them).
        static const int lo[6] = {0, -5, 2, 5, 8, 11};
        static const int hi[6] = {0, 2, 5, 8, 11, 14};
        for (int k = 1; k <= 10; ++k) BondLenFac(k) = std::pow(BondStepBase, (lo[std::min(k, 5)] + hi[std::min(k, 5)]) / 2.0);
        for (int k = 1; k <= 5; ++k) PiLenFac(k) = BondLenFac(1);
        AlertPair.ReDim(1, 2, 1, 2);
        TSBond = VbArray3<int>();
        BondColDefault = 0;
        pic().setBackColor(0);
        pic().setDrawMode(plat::DrawCopyPen);
    }

    static plat::PictureBox& pic() { return qb::MainPicture(); }

    // Adds an atom; returns its number.
    static int AddAtom(const QString& sym, int type, double x, double y, double z, int pi = 1, double radius = 0.75)
    {
        using namespace qb;
        const int i = ++NumAtoms;
        AtomX(i) = x;
        AtomY(i) = y;
        AtomZ(i) = z;
        AtomSym(i) = sym;
        AtomType(i) = type;
        PiStatus(i) = pi;
        PiSymbol(i) = 0;
        DispRad(i) = 0.8;
        AtomRad(1, i) = radius;
        PartCharge(i) = 0;
        for (int s = 0; s <= MaxLig; ++s) Ligand(i, s) = 0;
        return i;
    }

    static void Bond(int a, int b)
    {
        using namespace qb;
        auto add = [](int x, int y) {
            for (int s = 1; s <= MaxLig; ++s)
                if (Ligand(x, s) == 0) {
                    Ligand(x, s) = y;
                    return;
                }
        };
        add(a, b);
        add(b, a);
    }

    // One molecule of all atoms so far, at a fixed zoom factor.
    static void OneMolecule(int factor = 2)
    {
        using namespace qb;
        NumMols = 1;
        LastAtomA = NumAtoms;
        FirstAtomB = NumAtoms + 1;
        LastAtomB = 0;
        FixedScale(factor);
    }

    // The picture at a fixed zoom factor.
    static void FixedScale(int factor = 2)
    {
        using namespace qb;
        PicHalfW = ScaleUnitW * factor;
        PicHalfH = ScaleUnitH * factor;
        ApplyPicScale();
        ZoomFactor = factor;
    }

    // Two molecules: A the atoms up to lastA, B the rest.
    static void TwoMoleculesAt(int lastA)
    {
        using namespace qb;
        NumMols = 2;
        LastAtomA = lastA;
        FirstAtomB = lastA + 1;
        LastAtomB = NumAtoms;
    }

    // The distance at which two atoms of radius r each fall in the middle of the window of order n.
    static double OrderDistance(int n, double r = 0.75)
    {
        static const int lo[6] = {0, -5, 2, 5, 8, 11};
        static const int hi[6] = {0, 2, 5, 8, 11, 14};
        return 2 * r * std::pow(qb::BondStepBase, (lo[n] + hi[n]) / 2.0);
    }

    // The bond order the distance windows give two atoms.
    static int OrderOf(int a, int b)
    {
        double dist = 0, ref = 0, f = 0;
        int n = 0;
        qb::BondOrdFromDist(a, b, dist, ref, f, n);
        return n;
    }

    // Two bonded atoms on the x axis, centred, at the middle of the window of the bond order; one
    // molecule. Returns the first atom (the second follows it).
    static int PairAtOrder(const QString& sym, int type, int order, int pi)
    {
        const double d = OrderDistance(order);
        const int a = AddAtom(sym, type, -d / 2, 0, 0, pi);
        const int b = AddAtom(sym, type, d / 2, 0, 0, pi);
        Bond(a, b);
        OneMolecule();
        return a;
    }

    static void Draw()
    {
        QString name;
        qb::DrawStructure(name);
    }

    // Packed colour at a model point.
    static int At(double x, double y) { return pic().pixel(x, y); }

    // True when a pixel shows `colour` over `under` with at least `minShare` coverage: the
    // picture is antialiased, so edges and thin lines mix the two, every channel by one share.
    static bool Shows(int pixel, int colour, int under = 0, double minShare = 0.4)
    {
        if (pixel < 0) return false;
        auto ch = [](int c, int k) { return (c >> (8 * k)) & 0xFF; };
        int widest = -1;
        double share = 0;
        for (int k = 0; k < 3; ++k) {
            const int diff = ch(colour, k) - ch(under, k);
            if (std::abs(diff) > widest) {
                widest = std::abs(diff);
                share = widest == 0 ? 1.0 : double(ch(pixel, k) - ch(under, k)) / diff;
            }
        }
        if (widest == 0) return pixel == colour;
        if (share < minShare || share > 1.01) return false;
        for (int k = 0; k < 3; ++k)
            if (std::abs(ch(pixel, k) - (ch(under, k) + share * (ch(colour, k) - ch(under, k)))) > 3) return false;
        return true;
    }
    // Shows() for some pixel within `reach` pixels of a model point.
    static bool ShowsNear(double x, double y, int colour, int under = 0, int reach = 1)
    {
        const QPointF p = pic().toPixel(x, y);
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy)
                if (Shows(pic().pixelAt(int(p.x()) + dx, int(p.y()) + dy), colour, under)) return true;
        return false;
    }
    // Radius in model units of an atom's disc as drawn.
    static double DiscRadius(int atom) { return qb::AtomRadScale * qb::DispRad(atom) + 0.005; }
};

} // namespace qtest
