// Zoom factors, the box measurement, the automatic fit and its limits, the manual size steps,
// and placing molecules.
#include "DrawFixture.h"
#include "display/DisplayState.h"
#include "dialogue/DialogueState.h"

#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "app/QbForm1.h"
#include "display/DisplaySettings.h"
#include "display/Position.h"
#include "platform/Paths.h"
#include "model/SettingsState.h"

#include <QTimer>

namespace {

using namespace qb;
using qtest::DrawFixture;

class ScaleTest : public DrawFixture {
protected:
    // Atoms at the given x positions (y alternating -+yHalf), one molecule, zoom factor 2.
    void Line(std::initializer_list<double> xs, double yHalf = 0)
    {
        int k = 0;
        for (double x : xs) AddAtom("C", 1, x, (k++ % 2 ? yHalf : -yHalf), 0);
        OneMolecule();
    }
    static QString A() { return MolName(1); }
};

TEST_F(ScaleTest, PicScaleFactorsAndSteps)
{
    Line({-1, 1});
    struct Case {
        int startHalfW, k, halfW, halfH, kBack;
    };
    const Case cases[] = {
        {32, 0, 32, 24, 0}, {32, 5, 20, 15, 5}, {32, -3, -12, -9, -3}, {32, -1, 28, 21, 7},
        {28, 1, 32, 24, 8}, {4, -1, 4, 3, 1},   {12, 1, 16, 12, 4},
    };
    for (const Case& c : cases) {
        PicHalfW = c.startHalfW;
        PicHalfH = c.startHalfW * 3 / 4;
        int k = c.k;
        SetPicScale(k);
        EXPECT_EQ(PicHalfW, c.halfW) << c.startHalfW << " " << c.k;
        EXPECT_EQ(PicHalfH, c.halfH) << c.startHalfW << " " << c.k;
        EXPECT_EQ(k, c.kBack) << c.startHalfW << " " << c.k;
        EXPECT_EQ(pic().scaleLeft(), -c.halfW);
        EXPECT_EQ(pic().scaleTop(), c.halfH);
    }
    // A mirrored picture: model +x appears on the left.
    SetPicScale(-3);
    EXPECT_LT(pic().toPixel(1, 0).x(), pic().toPixel(0, 0).x());
}

TEST_F(ScaleTest, PicScaleNeedsTwoAtomsAndSeedsFromTheView)
{
    AddAtom("C", 1, 0, 0, 0);
    PicHalfW = 8;
    SetPicScale(5);
    EXPECT_EQ(PicHalfW, 8);
    AddAtom("C", 1, 1, 0, 0);
    PicHalfW = 0;
    PicHalfH = 0;
    int k = 1;
    SetPicScale(k);
    EXPECT_EQ(k, 9);  // from the view's 32 x 24 (factor 8) one step up
}

TEST_F(ScaleTest, ExtentsWithMarginCentreAndMode)
{
    Line({-1, 1}, 0.5);  // a 3 x 2 box with its margin
    PicHalfW = 32;
    PicHalfH = 24;
    double xMin, xMax, yMin, yMax, zMax, zMin;
    int keep = 0;
    QString name = A();
    AtomZ(1) = -2;
    AtomZ(2) = 4;
    StrExtents(name, xMin, xMax, yMin, yMax, zMax, zMin, keep);
    EXPECT_DOUBLE_EQ(xMin, -1.5);
    EXPECT_DOUBLE_EQ(xMax, 1.5);
    EXPECT_DOUBLE_EQ(yMin, -1.0);
    EXPECT_DOUBLE_EQ(yMax, 1.0);
    EXPECT_DOUBLE_EQ(zMax, 4.5);
    EXPECT_DOUBLE_EQ(zMin, -2.5);
    EXPECT_EQ(AutoFitMode, 2);
    EXPECT_DOUBLE_EQ(AtomZ(CentrePt(1)), 1.0);
    EXPECT_DOUBLE_EQ(MolAXMax, 1.5);
    EXPECT_EQ(MolBHalfWidth, 0);
    // keep 1: the centre point stays; keep comes back 0.
    AtomZ(2) = 10;
    keep = 1;
    StrExtents(name, xMin, xMax, yMin, yMax, zMax, zMin, keep);
    EXPECT_DOUBLE_EQ(AtomZ(CentrePt(1)), 1.0);
    EXPECT_EQ(keep, 0);
}

TEST_F(ScaleTest, FitModesAtTheEdge)
{
    struct Case {
        double x1, x2;
        int halfW;
        int mode;
    };
    const Case cases[] = {
        {-7.5, 7.5, 8, 0},   // the margin reaches exactly the edge: fits
        {-7.6, 7.6, 8, 1},   // beyond
        {31.5, 31.6, 32, 1}, // a small molecule off the centre reaches beyond: never "small"
        {0.9, 1, 32, 2},     // small
        {0.1, 0.2, 4, 0},    // at factor 1 nothing is smaller: fits
    };
    for (const Case& c : cases) {
        NumAtoms = 0;
        Line({c.x1, c.x2});
        PicHalfW = c.halfW;
        PicHalfH = c.halfW * 3 / 4;
        StrExtents(A(), 1);
        EXPECT_EQ(AutoFitMode, c.mode) << c.x2 << " at " << c.halfW;
    }
}

TEST_F(ScaleTest, AutoFitLandsOnTheSmallestFactorThatHoldsTheBox)
{
    struct Case {
        double xHalf, yHalf;
        int factor;
    };
    const Case cases[] = {
        {10, 2, 3},   // x in [-10, 10], y in [-2, 2]
        {7.5, 0, 2},  // reaches the edge of factor 2 exactly
        {7.6, 0, 3},
        {1, 1, 1},
        {0, 11, 4},   // the height decides: 11.5 > 9 at factor 3
        {150, 0, 38},  // beyond the stepped factors: the factor that holds 150.5 (4 x 38 = 152)
    };
    for (const Case& c : cases) {
        NumAtoms = 0;
        Line({-c.xHalf, c.xHalf}, c.yHalf);
        AutoSize = Yea;
        AutoFitDone = 0;
        ReDisplay();
        EXPECT_EQ(ZoomFactor, c.factor) << c.xHalf << "," << c.yHalf;
        EXPECT_EQ(AutoFitDone, c.factor);
        EXPECT_EQ(PicHalfW, 4 * c.factor);
    }
}

// An event handled during the fit's yield that marks the fit done ends the loop at its next test.
TEST_F(ScaleTest, FitEndsWhenAnEventMarksItDone)
{
    Line({-1, 1});
    AutoSize = Yea;
    AutoFitDone = 0;
    int steps = 0;
    QTimer::singleShot(0, [&] {
        ++steps;
        AutoFitDone = 5;
    });
    ReDisplay();
    EXPECT_EQ(steps, 1);
    // One step down from factor 8 was taken before the event arrived.
    EXPECT_EQ(ZoomFactor, 7);
    EXPECT_EQ(AutoFitDone, 7);
}

// Every atom is measured at any size: above 2048 atoms an extreme atom that every second atom
// would skip still sets the box (the fit must hold the whole model).
TEST_F(ScaleTest, EveryAtomMeasuredAtAnySize)
{
    DimAtomArrays(2100);
    struct Case {
        int atoms;
        int firstB;  // 0: one molecule
        int far;     // the atom placed far out
        double xMax;
    };
    const Case cases[] = {
        {2048, 0, 2048, 30.5},
        {2050, 0, 2050, 30.5},
        {2050, 0, 2049, 30.5},
        {2050, 2041, 2042, 30.5}, // a small B after a large A
    };
    for (const Case& c : cases) {
        NumAtoms = 0;
        for (int k = 1; k <= c.atoms; ++k) AddAtom("C", 1, 1, 0, 0);
        AtomX(c.far) = 30;
        if (c.firstB)
            TwoMoleculesAt(c.firstB - 1);
        else
            OneMolecule();
        QString name = c.firstB ? MolName(2) : MolName(1);
        double xMin, xMax, yMin, yMax, zMax, zMin;
        int keep = 1;
        StrExtents(name, xMin, xMax, yMin, yMax, zMax, zMin, keep);
        EXPECT_DOUBLE_EQ(xMax, c.xMax) << c.atoms << " far " << c.far;
    }
}

TEST_F(ScaleTest, NoFitWhileMinimisingOrWithoutZoom)
{
    struct Case {
        const char* cmd;
        const char* autoSize;
        const char* zoom;
        bool fits;
    };
    const Case cases[] = {
        {"", "YEA", "Zoom", true},      {"MINM", "YEA", "Zoom", false}, {"MINMRB", "YEA", "Zoom", false},
        {"", "NAY", "Zoom", false},     {"", "YEA", "NoZoom", false},
    };
    for (const Case& c : cases) {
        NumAtoms = 0;
        Line({-10, 10}, 2);
        CurCmd = c.cmd;
        ShowMinDraw = Yea;
        AutoSize = YesNo::FromText(c.autoSize);
        DispMode(0) = c.zoom;
        AutoFitDone = 0;
        ReDisplay();
        EXPECT_EQ(PicHalfW == 12, c.fits) << c.cmd << c.autoSize << c.zoom;
    }
    CurCmd.clear();
    DispMode(0) = QStringLiteral("Zoom");
}

TEST_F(ScaleTest, SmallStructureOffCentreIsBroughtBackAndTheFitEnds)
{
    Line({9.5, 10.5}, 0.5);
    PicHalfW = 8;
    PicHalfH = 6;
    AutoSize = Yea;
    AutoFitDone = 0;
    QString name;
    ReDisplay(name);
    EXPECT_EQ(name, A());
    // Re-centred on the origin point and fitted down to factor 1.
    EXPECT_NEAR((AtomX(1) + AtomX(2)) / 2, OriginX, 1e-9);
    EXPECT_EQ(ZoomFactor, 1);
    ReDisplay();
    EXPECT_EQ(ZoomFactor, 1);
}

TEST_F(ScaleTest, TinyStructureIsNotRefittedOrSavedOnEveryRedraw)
{
    Line({-0.2, 0.2});
    AutoSize = Yea;
    AutoFitDone = 0;
    ZoomFactor = 2;
    const QString file = DisplaySettingsFile();
    ReDisplay();
    EXPECT_EQ(ZoomFactor, 1);
    EXPECT_TRUE(Exists(file));  // the new factor is saved
    plat::Kill(file);
    ReDisplay();
    ReDisplay();
    EXPECT_FALSE(Exists(file));
    EXPECT_EQ(AutoFitDone, 1);
}

TEST_F(ScaleTest, NoSaveUnderTheLoadCommands)
{
    Line({-10, 10}, 2);
    AutoSize = Yea;
    AutoFitDone = 0;
    CurCmd = QStringLiteral("RC");
    ReDisplay();
    CurCmd.clear();
    EXPECT_EQ(ZoomFactor, 3);
    EXPECT_FALSE(Exists(DisplaySettingsFile()));
}

TEST_F(ScaleTest, ManualSizeSteps)
{
    Line({-1, 1});
    PicHalfW = 32;
    PicHalfH = 24;
    AutoSize = Yea;
    struct Case {
        const char* choice;
        int k;
        int halfW;
        const char* autoSize;
    };
    const Case cases[] = {
        {"Larger", 0, 28, "NAY"},  // factor one smaller: the structure looks larger
        {"Smaller", 0, 32, "NAY"},
        {"", 5, 20, "NAY"},
    };
    for (const Case& c : cases) {
        int k = c.k;
        QString choice = QString::fromLatin1(c.choice);
        StepStrSize(k, choice);
        EXPECT_EQ(PicHalfW, c.halfW) << c.choice << c.k;
        EXPECT_EQ(AutoSize.Text(), QString::fromLatin1(c.autoSize));
        EXPECT_EQ(k, 0);
        EXPECT_EQ(ZoomFactor, c.halfW / 4);
    }
    EXPECT_TRUE(Exists(DisplaySettingsFile()));
    int k = 0;
    QString choice = QStringLiteral("AutoSZ");
    StepStrSize(k, choice);
    EXPECT_EQ(AutoSize, Yea);
    EXPECT_EQ(PicHalfW, 4);  // a fresh fit
}

TEST_F(ScaleTest, SizeDialogue)
{
    LoadForm1();
    UpdateCmdStack(-1, QStringLiteral(""));
    Line({-1, 1});
    AutoSize = Yea;
    ClickLabel(3);  // "Smaller"
    OK();
    ClickLabel(3);
    OK();
    Enter();        // the hint "Exit" confirmed
    AdjustStrSize();
    EXPECT_EQ(ZoomFactor, 3);
    EXPECT_EQ(AutoSize, Nay);
    EXPECT_EQ(CurCmd, QString());
    DiscardForm1();
}

TEST_F(ScaleTest, SizeDialogueTypedFactors)
{
    // A typed number is the factor itself, read as the answer's numeric value; one beyond what
    // the picture's scale can hold is refused with a notice and the question comes again.
    struct Case {
        const char* typed;
        int halfW;       // the picture's half width after the answer
        bool refused;
    };
    const Case cases[] = {
        {"12", 48, false},      {"-3", -12, false},    {"6 units", 24, false},
        {"10000", 40000, false}, {"1e12", 8, true},    {"-1e12", 8, true},
        {"1e400", 8, true},     {"10001", 8, true},
    };
    LoadForm1();
    Line({-1, 1});
    for (const Case& c : cases) {
        UpdateCmdStack(-1, QStringLiteral(""));
        FixedScale(2);
        QString notice;
        Answer(QString::fromLatin1(c.typed));
        if (c.refused) {
            Do([&] { notice = CtlText(IOCtl::Label1); });
            OK();
        }
        Enter();  // the hint "Exit" confirmed
        AdjustStrSize();
        EXPECT_EQ(PicHalfW, c.halfW) << c.typed;
        EXPECT_EQ(PicHalfH, c.halfW / 4 * 3) << c.typed;
        EXPECT_EQ(notice, c.refused ? QStringLiteral("A typed size factor lies between -10000 and 10000.") : QString())
            << c.typed;
        EXPECT_EQ(CurCmd, QString()) << c.typed;
    }
    DiscardForm1();
}

class PositionTest : public DrawFixture {
protected:
    void TwoMolecules()
    {
        AddAtom("C", 1, 0, 0, 0);
        AddAtom("C", 1, 2, 1, 0);
        AddAtom("C", 1, 10, 10, 1);
        AddAtom("C", 1, 13, 10, 1);
        TwoMoleculesAt(2);
        PicHalfW = 32;
        PicHalfH = 24;
    }
};

TEST_F(PositionTest, OneMoleculeCentreToTheOriginPoint)
{
    AddAtom("C", 1, 5, 7, 3);
    AddAtom("C", 1, 7, 9, 5);
    OneMolecule();
    StrExtents(MolName(1), 0);
    PosMol(MolName(1), 4, CentrePt(1) + 1);
    EXPECT_NEAR((AtomX(1) + AtomX(2)) / 2, 0.02, 1e-12);
    EXPECT_NEAR((AtomY(1) + AtomY(2)) / 2, -0.02, 1e-12);
    EXPECT_NEAR((AtomZ(1) + AtomZ(2)) / 2, -0.02, 1e-12);
    EXPECT_NEAR(AtomX(2) - AtomX(1), 2, 1e-12);
}

TEST_F(PositionTest, PairAnchorPlaces)
{
    AddAtom("C", 1, 5, 7, 3);
    AddAtom("C", 1, 7, 9, 5);
    OneMolecule();
    PosMol(MolName(1), 1, 1);
    EXPECT_NEAR(AtomX(1), 4.62006, 1e-12);
    EXPECT_NEAR(AtomY(1), 2.00646, 1e-12);
    EXPECT_NEAR(AtomZ(1), 0.00046, 1e-12);
    NumAtoms = 0;
    TwoMolecules();
    QString name = MolName(3);
    int mode = 1, anchor = 1;
    PosMol(name, mode, anchor);
    EXPECT_NEAR(AtomX(1), -16.00001, 1e-4);
    EXPECT_NEAR(AtomY(1), -6.94869, 1e-4);
    EXPECT_NEAR(AtomZ(1), -0.00159, 1e-4);
}

// Where each mode puts the anchor (here A's centre point), and which atoms move with it.
TEST_F(PositionTest, ModesPlaceTheAnchor)
{
    struct Case {
        int mode;
        bool moves;
        double x;       // the target X of A's centre
        bool pairMoves; // B moves along
    };
    const Case cases[] = {
        {2, true, -6, false}, {3, true, 6, false}, {4, true, OriginX, false}, {5, true, OriginX, true},
        {7, true, OriginX, false}, {0, false, 0, false}, {-2, false, 0, false},
    };
    for (const Case& c : cases) {
        NumAtoms = 0;
        TwoMolecules();
        StrExtents(MolName(1), 0);
        const double ax = (AtomX(1) + AtomX(2)) / 2, bx = AtomX(3);
        PosMol(MolName(1), c.mode, CentrePt(1) + 1);
        const double cx = (AtomX(1) + AtomX(2)) / 2;
        EXPECT_NEAR(cx, c.moves ? c.x : ax, 1e-12) << c.mode;
        if (c.moves) {
            EXPECT_NEAR((AtomY(1) + AtomY(2)) / 2, OriginY, 1e-12) << c.mode;
        }
        EXPECT_NEAR(AtomX(3), c.pairMoves ? bx + (cx - ax) : bx, 1e-12) << c.mode;
        // The centre point follows the molecule.
        EXPECT_NEAR(AtomX(CentrePt(1)), cx, 1e-12) << c.mode;
    }
}

// An empty name is chosen from the molecules loaded and the anchor, and comes back filled in.
TEST_F(PositionTest, EmptyNameIsChosenFromTheMoleculesAndTheAnchor)
{
    AddAtom("C", 1, 0, 0, 0);
    AddAtom("C", 1, 2, 1, 0);
    OneMolecule();
    QString name;
    int mode = 0, anchor = 1;
    PosMol(name, mode, anchor);
    EXPECT_EQ(name, MolName(1));
    NumAtoms = 0;
    TwoMolecules();
    struct Case {
        int anchor;
        QString name;
    };
    for (const Case& c : {Case{0, MolName(3)}, Case{3, MolName(2)}}) {
        name.clear();
        mode = 0;
        anchor = c.anchor;
        PosMol(name, mode, anchor);
        EXPECT_EQ(name, c.name) << c.anchor;
    }
}

TEST_F(PositionTest, MoleculeBGoesBesideA)
{
    TwoMolecules();
    StrExtents(MolName(1), 0);
    StrExtents(MolName(2), 0);
    QString name = MolName(2);
    int mode = 2, anchor = CentrePt(2) + 5;
    PosMol(name, mode, anchor);
    EXPECT_EQ(mode, 6);
    EXPECT_EQ(anchor, CentrePt(2));
    // A's box ends at 2.5; B's half width (margin included) is 2: B's centre at 2.5 + 6 + 2.
    EXPECT_NEAR((AtomX(3) + AtomX(4)) / 2, 10.5, 1e-12);
    EXPECT_NEAR(AtomY(3), OriginY, 1e-12);
}

TEST_F(PositionTest, DefaultPairPositions)
{
    TwoMolecules();
    RePosMols();
    EXPECT_NEAR((AtomX(1) + AtomX(2)) / 2, -6, 1e-12);
    EXPECT_NEAR((AtomX(3) + AtomX(4)) / 2, -6 + 1.5 + 6 + 2, 1e-12);
    EXPECT_EQ(CurCmd, QString());
    // With one molecule nothing moves.
    NumAtoms = 0;
    AddAtom("C", 1, 5, 5, 0);
    AddAtom("C", 1, 6, 5, 0);
    OneMolecule();
    RePosMols();
    EXPECT_EQ(AtomX(1), 5);
}

TEST_F(PositionTest, AutoCentreOnlyWhenTheStructureLeavesThePicture)
{
    AddAtom("C", 1, 5, 5, 0);
    AddAtom("C", 1, 6, 5, 0);
    OneMolecule();
    QString name;
    AutoCentre(name);
    EXPECT_EQ(name, MolName(1));
    EXPECT_EQ(AtomX(1), 5);  // inside the picture of factor 2 (+-8 x +-6)
    AtomY(1) = AtomY(2) = 20;
    AutoCentre(name);
    EXPECT_NEAR((AtomY(1) + AtomY(2)) / 2, OriginY, 1e-12);
    NumAtoms = 0;
    TwoMolecules();
    PicHalfW = 8;
    PicHalfH = 6;
    AutoCentre(name);
    EXPECT_EQ(name, MolName(3));
    EXPECT_NEAR((AtomX(1) + AtomX(4)) / 2, OriginX, 1e-12);
    EXPECT_NEAR(AtomX(4) - AtomX(1), 13, 1e-12);  // the pair moved as one
}

} // namespace
