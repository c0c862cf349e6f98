// Drawing the model: atom colours and circles, bond lines, hidden atoms, charge rings, depth
// order, line widths, overlays and the redraw guard, probed on the off-screen picture.
#include "DrawFixture.h"
#include "display/DisplayState.h"
#include "dialogue/DialogueState.h"

#include "analysis/Measure.h"
#include "dialogue/NumberHelpers.h"
#include "model/SettingsState.h"

#include <QTimer>

#include <random>

namespace {

using namespace qb;
using plat::RGB;
using qtest::DrawFixture;

constexpr int Black = 0;
const int CarbonSp3 = RGB(56, 56, 56);  // type 1, pi status 1
const int Highlight = RGB(192, 192, 192);

class Drawing : public DrawFixture {
protected:
    static void SolidCopyPen()
    {
        InitDrawColours(RGB(255, 255, 153));
        pic().clear();
        pic().setDrawStyle(plat::PenSolid);
        pic().setDrawMode(plat::DrawCopyPen);
    }
    // Width in pixels of a white line on black across a vertical line at model height y: the
    // sum of the coverage of the pixels it crosses (antialiased edges count by their share).
    static int RunWidth(double y)
    {
        const QPointF c = pic().toPixel(0, y);
        double w = 0;
        for (int x = int(c.x()) - 10; x <= int(c.x()) + 10; ++x) w += plat::PackedRed(pic().pixelAt(x, int(c.y()))) / 255.0;
        return int(std::lround(w));
    }
};

TEST_F(Drawing, AtomDiscInItsColourWithAGreyHighlightAtTheCentre)
{
    const int a = AddAtom("C", 1, -1.5, 0, 0);
    const int b = AddAtom("N", 3, 1.5, 0, 0);
    Bond(a, b);
    OneMolecule();
    Draw();
    const double r = DiscRadius(a);
    // Between the half-radius circle and the rim: the atom colour; the centre: the highlight.
    EXPECT_EQ(At(-1.5, 0.75 * r), CarbonSp3);
    EXPECT_EQ(At(1.5, 0.75 * r), RGB(188, 143, 143));
    EXPECT_EQ(At(-1.5, 0), Highlight);
    EXPECT_EQ(At(0, 2), Black);
    EXPECT_EQ(DrawCount() > 0, true);
}

TEST_F(Drawing, NothingBelowTwoAtomsNotEvenAClear)
{
    struct Case {
        int atoms;
        QString cmd;
        QString showMin;
        bool drawn;
    };
    const Case cases[] = {
        {0, "", "NAY", false},     {1, "", "NAY", false},         {2, "", "NAY", true},
        {2, "MINMRB", "NAY", false}, {2, "MINMRB", "YEA", true},
    };
    for (const Case& c : cases) {
        NumAtoms = 0;
        for (int k = 0; k < c.atoms; ++k) AddAtom("C", 1, -1.5 + 3 * k, 0, 0);
        OneMolecule();
        CurCmd = c.cmd;
        ShowMinDraw = YesNo::FromText(c.showMin);
        pic().setBackColor(RGB(1, 2, 3));  // a probe colour left by an earlier picture
        pic().setBackColor(0);
        pic().setFillStyle(plat::FillSolid);
        pic().setFillColor(RGB(9, 9, 9));
        pic().circle(0, 3, 0.5, RGB(9, 9, 9));
        ReDisplay();
        EXPECT_EQ(At(0, 3) == RGB(9, 9, 9), !c.drawn) << c.atoms << " " << c.cmd.toStdString();
    }
    CurCmd.clear();
}

TEST_F(Drawing, DoubleBondShowsTwoLinesAndNoCentreLine)
{
    const int a = PairAtOrder("C", 2, 2, 2);
    ASSERT_EQ(OrderOf(a, a + 1), 2);
    Draw();
    const double spacing = ModelCCLen / 12 + MultiBondGap;
    const int lineColour = At(0, spacing);
    EXPECT_NE(lineColour, Black);
    EXPECT_EQ(At(0, -spacing), lineColour);
    EXPECT_EQ(At(0, 0), Black);
    EXPECT_EQ(At(0, 2.5 * spacing), Black);
}

TEST_F(Drawing, SingleBondIsOneCentreLineInTheDefaultColour)
{
    const double d = OrderDistance(1);
    const int a = AddAtom("C", 1, -d / 2, 0, 0);
    const int b = AddAtom("C", 1, d / 2, 0, 0);
    Bond(a, b);
    OneMolecule();
    Draw();
    EXPECT_EQ(At(0, 0), RGB(255, 255, 153));
    EXPECT_EQ(At(0, ModelCCLen / 12 + MultiBondGap), Black);
}

TEST_F(Drawing, HiddenHydrogenIsNotDrawnButItsBondIs)
{
    const double d = OrderDistance(1, 0.5);
    const int c = AddAtom("C", 1, 0, 0, 0, 1, 0.5);
    const int h = AddAtom("H", 41, d, 0, 0, 1, 0.5);
    Bond(c, h);
    OneMolecule();
    ShowHydrogens = QStringLiteral("NAY");
    Draw();
    const double r = DiscRadius(h);
    EXPECT_EQ(HideSymbols, QStringLiteral("H "));
    EXPECT_EQ(At(d, 0.75 * r), Black);
    EXPECT_EQ(At(0, 0.75 * r), CarbonSp3);
    EXPECT_NE(At(d * 0.5, 0), Black);  // the bond still runs to it
    // Shown again: the hydrogen's colour appears.
    ShowHydrogens = QStringLiteral("YEA");
    HideSymbols.clear();
    Draw();
    EXPECT_EQ(At(d, 0.75 * r), RGB(205, 133, 63));
}

TEST_F(Drawing, HiddenSymbolsAreMatchedWithTheirBlank)
{
    const int cl = AddAtom("Cl", 38, -2, 0, 0);
    const int c = AddAtom("C", 1, 2, 0, 0);
    OneMolecule();
    HideSymbols = QStringLiteral("Cl ");
    Draw();
    EXPECT_EQ(At(-2, 0.75 * DiscRadius(cl)), Black);
    EXPECT_EQ(At(2, 0.75 * DiscRadius(c)), CarbonSp3);
}

TEST_F(Drawing, ChargeRingsByCharge)
{
    struct Case {
        double q;
        int colour;
    };
    const Case cases[] = {{0.3, RGB(16, 255, 41)}, {-0.3, RGB(255, 255, 0)}, {0.0, RGB(255, 255, 255)}};
    for (const Case& k : cases) {
        NumAtoms = 0;
        const int a = AddAtom("C", 1, -2, 0, 0);
        AddAtom("C", 1, 2, 0, 0);
        PartCharge(a) = k.q;
        OneMolecule();
        ShowCharges = QStringLiteral("YEA");
        Draw();
        const double ring = AtomRadScale * DispRad(a) + 0.045;
        EXPECT_EQ(At(-2, ring), k.colour) << k.q;
        ShowCharges = QStringLiteral("NAY");
        Draw();
        EXPECT_NE(At(-2, ring), k.colour);
    }
}

TEST_F(Drawing, ChargeRingsStopAbove2048Atoms)
{
    DimAtomArrays(2100);
    for (int atoms : {2048, 2049}) {
        NumAtoms = 0;
        for (int k = 0; k < atoms; ++k) AddAtom("C", 1, -2 + (k % 2) * 4, 0, 0.001 * k);
        PartCharge(1) = 0.5;
        OneMolecule();
        ShowCharges = QStringLiteral("YEA");
        Draw();
        EXPECT_EQ(At(-2, AtomRadScale * DispRad(1) + 0.045), atoms == 2048 ? RGB(16, 255, 41) : Black) << atoms;
    }
}

TEST_F(Drawing, LabelsNumbersWinAndHiddenAtomsKeepTheirNumbers)
{
    const int a = AddAtom("H", 41, -2, 0, 0);
    AddAtom("C", 1, 2, 0, 0);
    OneMolecule();
    ShowHydrogens = QStringLiteral("NAY");
    auto yellowNear = [&](double x, double y) {
        const QPointF p = pic().toPixel(x + 0.02, y - 0.02);
        for (int dx = 0; dx < 14; ++dx)
            for (int dy = 0; dy < 14; ++dy)
                if (pic().pixelAt(int(p.x()) + dx, int(p.y()) + dy) == RGB(255, 255, 0)) return true;
        return false;
    };
    ShowNumbers = QStringLiteral("YEA");
    ShowSymbols = QStringLiteral("YEA");
    Draw();
    EXPECT_TRUE(yellowNear(AtomX(a), AtomY(a)));
    ShowNumbers = QStringLiteral("NAY");
    Draw();
    EXPECT_FALSE(yellowNear(AtomX(a), AtomY(a)));  // a hidden atom gets no symbol
    EXPECT_TRUE(yellowNear(2, 0));
}

TEST_F(Drawing, DepthOrderOfEqualDepthsIsNotStable)
{
    AddAtom("C", 1, -3, 0, 1);
    AddAtom("C", 1, 0, 0, 1);
    AddAtom("C", 1, 3, 0, 2);
    OneMolecule();
    Draw();
    EXPECT_EQ(LastDrawOrder(), (std::vector<int>{3, 2, 1}));
}

TEST(DepthOrder, FastOrderMatchesTheExchangeSort)
{
    std::mt19937 gen(12345);
    for (int n : {0, 1, 2, 3, 10, 57, 500}) {
        for (int levels : {3, 1000}) {
            std::uniform_int_distribution<int> d(0, levels);
            std::vector<double> z(static_cast<size_t>(n));
            for (double& v : z) v = d(gen) * 0.1;
            EXPECT_EQ(DepthOrder(z), DepthOrderPlain(z)) << n << " " << levels;
        }
    }
    EXPECT_EQ(DepthOrder({1, 1, 2}), (std::vector<int>{2, 1, 0}));
    // Depths of both signs with equal values among them (0 and -0 are equal depths), and a
    // structure of the size the drawing benchmark redraws.
    struct Case {
        int n, levels;
    };
    for (const Case& c : {Case{2000, 40}, Case{2000, 100000}, Case{700, 2}}) {
        std::uniform_int_distribution<int> d(-c.levels, c.levels);
        std::vector<double> z(static_cast<size_t>(c.n));
        for (double& v : z) {
            const int k = d(gen);
            v = k == 0 ? (d(gen) < 0 ? -0.0 : 0.0) : k * 0.01;
        }
        EXPECT_EQ(DepthOrder(z), DepthOrderPlain(z)) << c.n << " " << c.levels;
    }
}

// Whether an atom's symbol is in the list of hidden symbols, against the list searched for the
// symbol and its blank.
TEST(HiddenSymbols, ASymbolIsHiddenOnlyWhereTheListNamesItWhole)
{
    const char* lists[] = {"", "H ", "H Cl ", "Cl H ", "CH ", "HCl ", "H", "lp le ", " ", "C  N "};
    const char* symbols[] = {"H", "Cl", "C", "l", "N", "lp", "e", ""};
    for (const char* list : lists)
        for (const char* sym : symbols) {
            const QString l = QString::fromLatin1(list), s = QString::fromLatin1(sym);
            EXPECT_EQ(SymbolHidden(l, s), l.contains(s + QLatin1Char(' '))) << '"' << list << "\" \"" << sym << '"';
        }
    EXPECT_TRUE(SymbolHidden(QStringLiteral("Cl H "), QStringLiteral("H")));
    EXPECT_FALSE(SymbolHidden(QStringLiteral("HCl "), QStringLiteral("H")));
}

TEST(BondWidths, FarAndNearTable)
{
    struct Case {
        int atoms, zoom, adj, far, near;
    };
    const Case cases[] = {
        {200, 1, 2, 2, 6}, {2000, 1, 2, 1, 2}, {200, 13, 2, 1, 1}, {200, 20, 2, 1, 1}, {2, 1, 0, 5, 11},
    };
    for (const Case& c : cases) {
        LineWidthAdj = c.adj;
        int far = 0, near = 0;
        BondLineWidths(c.atoms, c.zoom, far, near);
        EXPECT_EQ(far, c.far) << c.atoms << "/" << c.zoom;
        EXPECT_EQ(near, c.near) << c.atoms << "/" << c.zoom;
    }
}

class BondLooks : public DrawFixture {};

TEST_F(BondLooks, ColourRules)
{
    InitDrawColours(RGB(255, 255, 153));
    const int a = AddAtom("C", 2, 0, 0, 0, 2);
    const int b = AddAtom("C", 2, 1, 0, 0, 2);
    const int s1 = AddAtom("C", 1, 2, 0, 0, 1);
    const int s2 = AddAtom("C", 1, 3, 0, 0, 1);
    const int lp = AddAtom("lp", 43, 4, 0, 0, 1);
    struct Case {
        int i, j, n;
        double f;
        bool minm, tsInUse;
        int tsFound, tsSum;
        bool alert;
        int colour, lines;
        bool partial;
    };
    const Case cases[] = {
        {s1, s2, 1, 1.0, false, false, 0, 0, false, RGB(255, 255, 153), 1, false},
        {a, b, 2, 1.5, false, false, 0, 0, false, RGB(205, 175, 149), 2, false},   // weak pi double
        {a, b, 2, 1.7, false, false, 0, 0, false, RGB(255, 255, 153), 2, false},
        {a, b, 2, 1.5, true, false, 0, 0, false, RGB(255, 255, 153), 2, false},    // minimising
        {a, b, 3, 2.5, false, false, 0, 0, false, RGB(205, 175, 149), 3, false},   // weak pi triple
        {a, b, 4, 4.0, false, false, 0, 0, false, RGB(255, 154, 70), 3, false},
        {s1, s2, 1, 0.6, false, false, 0, 0, false, RGB(153, 191, 114), 1, false}, // fractional
        {s1, s2, 1, 0.814, false, false, 0, 0, false, RGB(255, 255, 153), 1, false},
        {s1, s2, 1, 0.6, false, true, 0, 0, false, RGB(255, 255, 153), 1, false},  // list in use
        {s1, s2, 1, 0.4, false, true, 2, 2, false, RGB(124, 252, 0), 1, true},     // even sum
        {s1, s2, 1, 0.4, false, true, 2, 3, false, RGB(225, 69, 0), 1, true},      // odd sum
        {s1, s2, 1, 0.4, false, true, 2, 0, false, RGB(255, 255, 153), 1, true},   // sum 0
        {s1, s2, 1, 0.4, false, true, 3, 2, false, RGB(255, 255, 153), 1, false},  // not two ends
        {s1, lp, 1, 0.6, false, false, 0, 0, false, RGB(255, 255, 153), 1, false}, // lone pair
        {s1, s2, 1, 1.0, false, false, 0, 0, true, RGB(255, 0, 127), 1, false},    // alert
        {a, b, 4, 4.0, false, false, 0, 0, true, RGB(255, 0, 127), 3, false},      // alert, order 4
    };
    for (const Case& c : cases) {
        const BondLook look = ClassifyBond(c.i, c.j, c.n, c.f, c.minm, c.tsInUse, c.tsFound, c.tsSum, c.alert);
        EXPECT_EQ(look.colour, c.colour) << c.i << "-" << c.j << " n " << c.n << " f " << c.f;
        EXPECT_EQ(look.lines, c.lines) << c.i << "-" << c.j << " n " << c.n;
        EXPECT_EQ(look.partial, c.partial) << c.i << "-" << c.j << " f " << c.f;
    }
}

TEST_F(BondLooks, AlertPairDrawnInTheAlertColour)
{
    const double d = OrderDistance(1);
    const int a = AddAtom("C", 1, -d / 2, 0, 0);
    const int b = AddAtom("C", 1, d / 2, 0, 0);
    Bond(a, b);
    OneMolecule();
    AlertPair.ReDim(1, 4, 1, 2);
    AlertPair(1, 1) = a;
    AlertPair(1, 2) = b;
    Draw();
    EXPECT_EQ(At(0, 0), RGB(255, 0, 127));
}

TEST_F(BondLooks, PartialBondIsADashedThinLine)
{
    const double d = OrderDistance(1) * 1.12;  // long single: fractional order below one half
    const int a = AddAtom("C", 1, -d / 2, 0, 0);
    const int b = AddAtom("C", 1, d / 2, 0, 0);
    Bond(a, b);
    OneMolecule();
    double dist, ref, f;
    int n;
    BondOrdFromDist(a, b, dist, ref, f, n);
    ASSERT_EQ(n, 1);
    ASSERT_LT(f, 0.5);
    NumBondEnds = 4;
    TSBond.ReDim(1, 3, 0, 4, 0, 1);
    TSBond(1, 0, 0) = 1;
    TSBond(1, 1, 0) = a;
    TSBond(1, 1, 1) = 1;
    TSBond(1, 2, 0) = b;
    TSBond(1, 2, 1) = 1;
    Draw();
    const QPointF p1 = pic().toPixel(-d / 2 + DiscRadius(a), 0), p2 = pic().toPixel(d / 2 - DiscRadius(b), 0);
    int lit = 0, total = 0;
    // Clear of each disc: past half its outline's width (the near width, 7 here) and the
    // antialiased pixel beyond.
    int nearW = 0, farW = 0;
    BondLineWidths(NumAtoms, ZoomFactor, farW, nearW);
    const int clear = nearW / 2 + 2;
    for (int x = int(p1.x()) + clear; x < int(p2.x()) - clear; ++x, ++total) {
        const int c = pic().pixelAt(x, int(std::floor(pic().toPixel(0, 0).y())));
        if (c != Black) {
            // Dashes end in antialiased pixels: any share of the colour over black.
            EXPECT_TRUE(Shows(c, RGB(124, 252, 0), Black, 0.0)) << x;
            ++lit;
        }
    }
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, total);
    EXPECT_EQ(At(0, 0.1), Black);  // one pixel wide
}

TEST_F(Drawing, TaperedBondSegmentsFromTheNearerEnd)
{
    EXPECT_EQ(TaperWidth(5, 1), 5);
    EXPECT_EQ(TaperWidth(5, 0.75), 4);
    EXPECT_EQ(TaperWidth(5, 0.5), 3);
    OneMolecule(); // the fixture's known scale, whatever ran before
    SolidCopyPen();
    struct Case {
        double z1, z2;
        int nearEnd, mid, farEnd;
    };
    // End 1 at y = -3, end 2 at y = +3; the widest segment sits at the nearer (smaller z) end.
    const Case cases[] = {{0, 1, 5, 4, 3}, {1, 0, 3, 4, 5}, {0, 0.05, 3, 3, 3}};
    for (const Case& c : cases) {
        pic().clear();
        DrawBondSegs(0, -3, c.z1, 0, 3, c.z2, 5, RGB(255, 255, 255));
        EXPECT_EQ(RunWidth(-2), c.nearEnd);
        EXPECT_EQ(RunWidth(0), c.mid);
        EXPECT_EQ(RunWidth(2), c.farEnd);
    }
}

TEST_F(Drawing, AtomColoursByType)
{
    const int a = AddAtom("C", 1, 0, 0, 0, 1);
    struct Case {
        int atom, code, pi, plus, colour;
    };
    const Case cases[] = {
        {0, 34, 0, 0, RGB(255, 20, 20)},   {0, 35, 0, 0, RGB(247, 20, 28)},   {0, 72, 0, 0, RGB(126, 170, 164)},
        {0, 73, 0, 0, RGB(124, 170, 166)}, {0, 2, 0, 0, RGB(72, 72, 72)},     {0, 27, 0, 0, RGB(179, 136, 133)},
        {0, 200, 0, 0, RGB(0, 170, 255)},  {a, 1, 2, 0, RGB(40, 40, 40)},     {a, 1, 1, 0, RGB(56, 56, 56)},
        {a, 8, 1, 1, RGB(255, 125, 255)},  {a, 8, 1, 0, RGB(255, 0, 255)},    {a, 8, 2, 0, RGB(255, 125, 255)},
        {a, 12, 1, 0, RGB(0, 0, 255)},     {a, 12, 3, 0, RGB(125, 125, 255)},
    };
    for (const Case& c : cases) {
        if (c.atom) {
            AtomType(a) = c.code;
            PiStatus(a) = c.pi;
            PiSymbol(a) = c.plus;
        }
        int colour = c.code;
        SetAtomColour(1, c.atom, colour);
        EXPECT_EQ(colour, c.colour) << c.code;
        EXPECT_EQ(pic().foreColor(), c.colour);
    }
    EXPECT_EQ(TypeColour(34), RGB(255, 20, 20));
    EXPECT_GE(TypeColour.UBound(), 200);
    EXPECT_EQ(TypeColour(8), 0);  // never cached
    SetAtomColour(0, 0, 14);
    EXPECT_EQ(pic().foreColor(), RGB(255, 255, 0));
}

TEST_F(Drawing, CircleRadiiAndHighlight)
{
    const int a = AddAtom("C", 1, 0, 0, 0);
    AddAtom("C", 1, 5, 0, 0);
    OneMolecule(1);
    InitDrawColours(RGB(255, 255, 153));
    const double base = AtomRadScale * DispRad(a);
    struct Case {
        double inc, r;
    };
    const Case cases[] = {{0, base + 0.005}, {0.015, base + 0.045}, {0.145, base + 0.15}};
    for (const Case& c : cases) {
        pic().clear();
        pic().setDrawWidth(1);
        pic().setFillStyle(plat::FillTransparent);
        pic().setFillColor(0);
        DrawAtomCircle(a, c.inc, RGB(255, 255, 255));
        bool rim = false;
        for (double dr = -0.015; dr <= 0.015; dr += 0.005) rim = rim || ShowsNear(0, c.r + dr, RGB(255, 255, 255));
        EXPECT_TRUE(rim) << c.inc;
        EXPECT_EQ(At(0, c.r - 0.05), Black) << c.inc;
        EXPECT_EQ(At(0, c.r + 0.05), Black) << c.inc;
        EXPECT_EQ(pic().fillColor(), 0);  // black fill: no highlight
    }
    pic().clear();
    pic().setFillStyle(plat::FillSolid);
    pic().setFillColor(RGB(0, 0, 255));
    DrawAtomCircle(a, 0, RGB(0, 0, 255));
    EXPECT_EQ(At(0, 0), Highlight);
    EXPECT_EQ(pic().fillColor(), Highlight);
    EXPECT_EQ(At(0, 0.7 * base), RGB(0, 0, 255));
}

TEST_F(Drawing, ArcLeavesTheQuarterFacingItsOnlyPartnerOpen)
{
    const int a = AddAtom("H", 41, 0, 1.5, 0);
    const int p = AddAtom("C", 1, 0, 0, 0);
    Bond(a, p);
    const int lone = AddAtom("C", 1, 5, 5, 0);
    OneMolecule(1);
    InitDrawColours(RGB(255, 255, 153));
    pic().clear();
    pic().setFillStyle(plat::FillTransparent);
    pic().setFillColor(0);
    int code = -2 - RGB(255, 255, 255);
    DrawAtomCircle(a, 0.3, code);
    EXPECT_EQ(code, RGB(255, 255, 255));
    const double r = AtomRadScale * DispRad(a) + 0.305;
    auto litNear = [&](double x, double y) {
        const QPointF c = pic().toPixel(x, y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (pic().pixelAt(int(c.x()) + dx, int(c.y()) + dy) != Black) return true;
        return false;
    };
    EXPECT_TRUE(litNear(0, 1.5 + r));
    EXPECT_FALSE(litNear(0, 1.5 - r));  // towards the partner below
    // No partner at all: the whole circle.
    int full = -2 - RGB(255, 255, 255);
    DrawAtomCircle(lone, 0.3, full);
    EXPECT_TRUE(litNear(5, 5 - r));
}

TEST_F(Drawing, OverlayMarksInTheirCodeColours)
{
    for (int k = 0; k < 5; ++k) AddAtom("C", 1, -6 + 3 * k, 0, 0);
    OneMolecule();
    const double mark = AtomRadScale * 0.8 + 0.005 + 0.165;
    MarkDihed = QStringLiteral("YEA");
    for (int k = 1; k <= 4; ++k) DihedAtoms(k) = k;
    DihedAtoms(5) = 0;
    Draw();
    EXPECT_TRUE(ShowsNear(-6, mark, RGB(255, 20, 20)));
    EXPECT_EQ(At(6, mark), Black);
    MarkDihed = QStringLiteral("NAY");
    for (int k = 1; k <= 4; ++k) DockAtoms(k) = k + 1;
    Draw();
    EXPECT_TRUE(ShowsNear(6, mark, RGB(247, 20, 28)));
    for (int k = 1; k <= 4; ++k) DockAtoms(k) = 0;
    for (int k = 0; k <= 4; ++k) MarkAtoms(k) = 0;
    MarkAtoms(1) = 1;
    MarkAtoms(2) = 2;
    Draw();
    EXPECT_TRUE(ShowsNear(-3, mark, RGB(124, 170, 166)));
    MarkAtoms(1) = 0;
    MarkAtoms(2) = 0;
}

TEST_F(Drawing, SubstructureClashAndDottedMarkOverlays)
{
    const int a = AddAtom("C", 1, -6, 0, 0);
    const int b = AddAtom("C", 1, 0, 0, 0);
    const int h = AddAtom("H", 41, 4, 0, 0);
    const int c = AddAtom("C", 1, 2.5, 0, 0);
    Bond(h, c);
    OneMolecule();
    const double disc = AtomRadScale * 0.8 + 0.005;
    // Sub-structure hits: two circles, at the disc's radius and 0.2 beyond.
    SubStrMode = QStringLiteral("AB");
    for (int k = 0; k <= 4; ++k) SubStrMatch(k) = 0;
    SubStrMatch(1) = a;
    Draw();
    EXPECT_TRUE(ShowsNear(-6, disc + 0.2, RGB(126, 170, 164)));
    SubStrMode = QStringLiteral("AUTO");
    Draw();
    EXPECT_EQ(At(-6, disc + 0.2), Black);
    SubStrMatch(1) = 0;

    // Clash atoms: their type colour, an arc open towards a single partner.
    for (int k = 0; k <= ClashAtoms.UBound(); ++k) ClashAtoms(k) = 0;
    ClashAtoms(1) = h;
    ClashAtoms(2) = b;
    ClashAtoms(ClashAtoms.UBound()) = 2;
    Draw();
    const double r = disc + (VdwBound + 0.8) * 0.6;
    const int hColour = RGB(205, 133, 63);
    auto litNear = [&](double x, double y, int colour) {
        const QPointF p = pic().toPixel(x, y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (Shows(pic().pixelAt(int(p.x()) + dx, int(p.y()) + dy), colour)) return true;
        return false;
    };
    EXPECT_TRUE(litNear(4 + r, 0, hColour));                       // away from the partner
    EXPECT_FALSE(litNear(4 - r * 0.866, r * 0.5, hColour));        // the quarter facing it
    EXPECT_TRUE(litNear(0, -r, CarbonSp3));                        // no partner: a full circle
    EXPECT_TRUE(litNear(0, r, CarbonSp3));
    ClashAtoms(ClashAtoms.UBound()) = 1;  // one atom is no clash
    Draw();
    EXPECT_FALSE(litNear(4 + r, 0, hColour));
    ClashAtoms(ClashAtoms.UBound()) = 0;

    // Marks joined by a dotted line when asked for.
    for (int k = 0; k <= 4; ++k) MarkAtoms(k) = 0;
    MarkAtoms(1) = a;
    MarkAtoms(2) = b;
    MarkAtoms(0) = 1;
    Draw();
    const int y = int(std::floor(pic().toPixel(0, 0).y()));
    const int x0 = int(pic().toPixel(-4.5, 0).x()), x1 = int(pic().toPixel(-1.5, 0).x());
    int lit = 0;
    for (int x = x0; x <= x1; ++x) lit += pic().pixelAt(x, y) == RGB(124, 170, 166);
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, x1 - x0 + 1);
    MarkAtoms(0) = 0;
    Draw();
    EXPECT_EQ(pic().pixelAt((x0 + x1) / 2, y), Black);
    for (int k = 0; k <= 4; ++k) MarkAtoms(k) = 0;
}

TEST_F(Drawing, LayerViewDrawsOnlyTheSlice)
{
    const int a = AddAtom("C", 1, -3, 0, -1);
    const int b = AddAtom("C", 1, 3, 0, 0);
    const int c = AddAtom("C", 1, 0, 3, -10);
    OneMolecule();
    LayerView = Yea;
    Draw();
    EXPECT_EQ(At(-3, 0.75 * DiscRadius(a)), CarbonSp3);
    EXPECT_EQ(At(3, 0.75 * DiscRadius(b)), Black);  // Z = 0 lies outside the open slice
    EXPECT_EQ(At(0, 3 + 0.75 * DiscRadius(c)), Black);
    // Covalent-radius spheres include Z = 0.
    MolDrawStyle(1, 1) = QStringLiteral("V");
    Draw();
    EXPECT_NE(At(3, 0.1), Black);
    EXPECT_EQ(At(0, 3.1), Black);
    LayerView = Nay;
}

// Covalent-radius spheres: opaque ones paint over each other, translucent ones merge their colours.
TEST_F(Drawing, OpaqueAndTranslucentSpheres)
{
    AddAtom("Br", 39, -0.4, 0, 0);
    AddAtom("C", 16, 0.4, 0, -1);  // nearer: drawn last
    OneMolecule();
    MolDrawStyle(1, 1) = QStringLiteral("V");
    struct Case {
        const char* style;
        int overlap;
    };
    for (const Case& c : {Case{"O", RGB(0, 255, 0)}, Case{"T", RGB(128, 255, 0)}}) {
        MolDrawStyle(2, 1) = QString::fromLatin1(c.style);
        Draw();
        EXPECT_EQ(At(0, 0.5), c.overlap) << c.style;
        EXPECT_EQ(At(-0.9, 0), RGB(128, 0, 0)) << c.style;
    }
    EXPECT_EQ(AtomRadScale, SavedRadScale);  // the sphere scale is given back
}

TEST_F(Drawing, NeighbourhoodViewDrawsEveryListedAtom)
{
    for (int k = 0; k < 5; ++k) AddAtom("C", 1, -6 + 3 * k, 0, 0);
    OneMolecule();
    NbrViewAtoms(0) = 1;
    NbrViewAtoms(1) = 3;
    NbrViewAtoms(2) = 2;  // the count equals atom 2's number
    NbrViewAtoms(NbrViewDim) = 2;
    Draw();
    std::vector<int> drawn = LastDrawOrder();
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3}));
    for (int k = 0; k <= NbrViewDim; ++k) NbrViewAtoms(k) = 0;
}

TEST_F(Drawing, MeasurementStateSurvivesARedraw)
{
    const double d = OrderDistance(1);
    const int a = AddAtom("C", 1, -d / 2, 0, 0);
    const int b = AddAtom("C", 1, d / 2, 0, 0);
    Bond(a, b);
    OneMolecule();
    MeasDetail(0) = 123.25;
    BondTolState = 7;
    Draw();
    EXPECT_EQ(MeasDetail(0), 123.25);
    EXPECT_EQ(BondTolState, 7);
}

// Multiple bonds seen nearly end-on: below 0.05 units of projected length a double bond shows no
// line and a triple bond only its centre line; up to 0.2 the side lines run centre to centre.
// The atoms are hidden so that their discs do not cover what is probed.
TEST_F(Drawing, MultipleBondsSeenEndOn)
{
    struct Case {
        double dx;
        int order;
        bool centre, sides;
    };
    const Case cases[] = {
        {0.03, 2, false, false}, {0.03, 3, true, false}, {0.15, 2, false, true}, {0.15, 3, true, true},
    };
    for (const Case& c : cases) {
        NumAtoms = 0;
        const double d = OrderDistance(c.order);
        const int a = AddAtom("C", 2, 0, 0, 0, c.order);
        const int b = AddAtom("C", 2, c.dx, 0, std::sqrt(d * d - c.dx * c.dx), c.order);
        Bond(a, b);
        OneMolecule();
        HideSymbols = QStringLiteral("C ");
        ASSERT_EQ(OrderOf(a, b), c.order);
        Draw();
        const double spacing = ModelCCLen / (c.order == 2 ? 12 : 8) + MultiBondGap;
        const double mid = c.dx / 2;
        EXPECT_EQ(At(mid, 0) != Black, c.centre) << c.dx << " order " << c.order;
        EXPECT_EQ(At(mid, spacing) != Black, c.sides) << c.dx << " order " << c.order;
        EXPECT_EQ(At(mid, -spacing) != Black, c.sides) << c.dx << " order " << c.order;
    }
}

TEST_F(Drawing, OrderFourAlertKeepsItsCentreLineColour)
{
    // Metal atoms: their distance windows reach down to the quadruple bond.
    const int a = PairAtOrder("Mo", 70, 4, 3), b = a + 1;
    ASSERT_EQ(OrderOf(a, b), 4);
    AlertPair.ReDim(1, 4, 1, 2);
    AlertPair(1, 1) = a;
    AlertPair(1, 2) = b;
    Draw();
    const double spacing = ModelCCLen / 8 + MultiBondGap;
    EXPECT_EQ(At(0, 0), RGB(255, 154, 70));
    EXPECT_EQ(At(0, spacing), RGB(255, 0, 127));
    EXPECT_EQ(At(0, -spacing), RGB(255, 0, 127));
}

// Each molecule is depth-sorted on its own: the molecule holding the farthest atom is drawn first,
// so the other one paints over it, even over atoms nearer than its own.
TEST_F(Drawing, SecondMoleculePaintsOverNearerAtomsOfTheFirst)
{
    AddAtom("C", 1, -3, 0, 5);
    const int nearA = AddAtom("C", 1, 0, 0, -5);
    AddAtom("O", 6, 0, 0, 0);
    AddAtom("O", 6, 3, 0, 0);
    TwoMoleculesAt(2);
    FixedScale();
    QString name;
    DrawStructure(name);
    EXPECT_EQ(name, MolName(2));  // the molecule drawn last
    EXPECT_EQ(At(0, 0.75 * DiscRadius(nearA)), RGB(255, 160, 122));
    // Farthest atom in B: B first, A's near atom on top.
    AtomZ(4) = 9;
    DrawStructure(name);
    EXPECT_EQ(name, MolName(1));
    EXPECT_EQ(At(0, 0.75 * DiscRadius(nearA)), CarbonSp3);
}

// Atoms in two of the four corners beyond the view half extents are not drawn; the other two are.
TEST_F(Drawing, OnlyTwoCornersBeyondTheViewHideAnAtom)
{
    struct Case {
        double x, y;
        bool drawn;
    };
    const Case cases[] = {{33, 25, false}, {-33, -25, false}, {33, -25, true}, {-33, 25, true}, {32, 24, false}};
    for (const Case& c : cases) {
        NumAtoms = 0;
        const int a = AddAtom("C", 1, c.x, c.y, 0);
        AddAtom("C", 1, 0, 0, 0);
        OneMolecule(10);
        Draw();
        EXPECT_EQ(At(c.x, c.y + 0.75 * DiscRadius(a)) == CarbonSp3, c.drawn) << c.x << "," << c.y;
    }
}

// The label is the text a reference picture prints at the same point: ":" for a lone pair, "."
// for a lone electron, the symbol otherwise, the number when numbers are shown.
TEST_F(Drawing, LabelTexts)
{
    struct Case {
        const char* sym;
        bool numbers;
        const char* text;
    };
    const Case cases[] = {{"lp", false, ":"}, {"le", false, "."}, {"Cl", false, "Cl"}, {"lp", true, "1"}};
    for (const Case& c : cases) {
        NumAtoms = 0;
        AddAtom(c.sym, 2, -2, 0, 0);
        AddAtom("C", 2, 2, 0, 0);
        OneMolecule();
        ShowSymbols = c.numbers ? QStringLiteral("NAY") : QStringLiteral("YEA");
        ShowNumbers = c.numbers ? QStringLiteral("YEA") : QStringLiteral("NAY");
        Draw();
        plat::PictureBox ref;
        ref.setPictureSize(pic().pixelWidth(), pic().pixelHeight());
        ref.setScale(pic().scaleLeft(), pic().scaleTop(), pic().scaleLeft() + pic().scaleWidth(),
                     pic().scaleTop() + pic().scaleHeight());
        ref.setBackColor(0);
        ref.setForeColor(RGB(255, 255, 0));
        ref.setCurrentX(-2 + 0.02);
        ref.setCurrentY(-0.02);
        ref.print(QString::fromLatin1(c.text));
        const QPoint at = pic().toPixel(-2 + 0.02, -0.02).toPoint();
        int yellow = 0;
        for (int x = at.x() - 2; x < at.x() + 24; ++x)
            for (int y = at.y() - 2; y < at.y() + 20; ++y) {
                const bool want = ref.pixelAt(x, y) == RGB(255, 255, 0);
                yellow += want;
                EXPECT_EQ(pic().pixelAt(x, y) == RGB(255, 255, 0), want) << c.sym << " at " << x << "," << y;
            }
        EXPECT_GT(yellow, 0) << c.sym;
    }
}

// Charge rings are 3 px wide below zoom factor 10 and 2 px from there on.
TEST_F(Drawing, ChargeRingWidthByZoom)
{
    struct Case {
        int zoom, width;
    };
    for (const Case c : {Case{9, 3}, Case{10, 2}}) {
        NumAtoms = 0;
        const int a = AddAtom("C", 1, -20, 0, 0);
        AddAtom("C", 1, 20, 0, 0);
        DispRad(a) = 5;  // a large ring, so that its band is many pixels from the centre
        PartCharge(a) = 0.4;
        OneMolecule(c.zoom);
        ShowCharges = QStringLiteral("YEA");
        Draw();
        const QPointF centre = pic().toPixel(-20, 0);
        // The ring's share of each pixel: over the grey disc and the black background alike
        // (both neutral), green minus red is 239 times the ring's coverage.
        double band = 0;
        for (int y = int(centre.y()); y > int(centre.y()) - 60; --y) {
            const int px = pic().pixelAt(int(centre.x()), y);
            band += (plat::PackedGreen(px) - plat::PackedRed(px)) / 239.0;
        }
        EXPECT_EQ(std::lround(band), c.width) << c.zoom;
    }
}

// Bond patterns: one line; two halves, the nearer at full width; anything else draws nothing.
TEST_F(Drawing, BondPatterns)
{
    OneMolecule();
    SolidCopyPen();
    struct Case {
        int pattern;
        double z2;
        int nearHalf, farHalf;
    };
    const Case cases[] = {{0, 1, 5, 5}, {1, 1, 5, 3}, {1, 0.05, 3, 3}, {3, 1, 0, 0}, {-1, 1, 0, 0}};
    for (const Case& c : cases) {
        BondPatternNum = c.pattern;
        pic().clear();
        DrawBondSegs(0, -3, 0, 0, 3, c.z2, 5, RGB(255, 255, 255));
        EXPECT_EQ(RunWidth(-1.5), c.nearHalf) << c.pattern;
        EXPECT_EQ(RunWidth(1.5), c.farHalf) << c.pattern;
    }
    BondPatternNum = 2;
}

// The cached masks of round shapes (the fast path) against masks made for each shape (the plain
// path): with every atom centred on the quarter-pixel grid the two pictures are the same, pixel
// for pixel, in both draw modes, with charge rings, multiple bonds and overlay marks.
TEST_F(Drawing, CachedShapesGiveThePlainPicture)
{
    // 32 pixels per unit exactly, so coordinates in 128ths of a unit fall on quarter pixels.
    auto grid = [](double v) { return std::round(v * 128) / 128; };
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-5, 5);
    int prev = 0;
    for (int k = 0; k < 24; ++k) {
        const int a = AddAtom(k % 5 == 0 ? "O" : "C", k % 5 == 0 ? 6 : 1, grid(u(gen)), grid(u(gen)), u(gen), k % 3 == 0 ? 2 : 1);
        PartCharge(a) = k % 3 == 0 ? 0.2 : (k % 3 == 1 ? -0.1 : 0);
        if (prev) Bond(prev, a);
        prev = a;
    }
    OneMolecule();
    const double w = pic().pixelWidth() / 64.0, h = pic().pixelHeight() / 64.0;
    pic().setScale(-w, h, w, -h);
    ASSERT_EQ(pic().pixelsPerUnit(), 32.0);
    ShowCharges = QStringLiteral("YEA");
    MarkDihed = QStringLiteral("YEA");
    for (int k = 1; k <= 4; ++k) DihedAtoms(k) = k;
    DihedAtoms(5) = 0;
    for (const char* style : {"O", "T"}) {
        MolDrawStyle(2, 1) = QString::fromLatin1(style);
        pic().setShapeCache(true);
        Draw();
        const QImage fast = pic().image();
        pic().setShapeCache(false);
        Draw();
        const QImage plain = pic().image();
        pic().setShapeCache(true);
        ASSERT_EQ(fast.size(), plain.size());
        int differ = 0;
        for (int y = 0; y < fast.height(); ++y)
            for (int x = 0; x < fast.width(); ++x) differ += fast.pixel(x, y) != plain.pixel(x, y);
        EXPECT_EQ(differ, 0) << style;
    }
    MarkDihed = QStringLiteral("NAY");
}

TEST_F(Drawing, RedrawAskedDuringARedrawIsDoneOnceAfterIt)
{
    AddAtom("C", 1, -2, 0, 0);
    AddAtom("C", 1, 2, 0, 0);
    OneMolecule();
    const long before = DrawCount();
    int nestedCalls = 0;
    // Two requests arrive during the yield at the end of the first drawing.
    QTimer::singleShot(0, [&] {
        ++nestedCalls;
        ReDisplay();
        ReDisplay();
    });
    ReDisplay();
    EXPECT_EQ(nestedCalls, 1);
    EXPECT_EQ(DrawCount() - before, 2);
}

} // namespace
