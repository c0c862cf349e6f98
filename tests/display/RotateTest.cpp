// The movement kernel: turns about an axis through a pivot, the molecule turns each command
// selects, the direction angles the orientation relies on, one panel step and the drag mapping.
#include "DrawFixture.h"

#include "dialogue/CommandStack.h"
#include "display/DisplayState.h"
#include "display/Rotate.h"
#include "platform/Random.h"

#include <array>

namespace {

using namespace qb;
using qtest::DrawFixture;

using Point = std::array<double, 3>;

Point PointOf(int k) { return {AtomX(k), AtomY(k), AtomZ(k)}; }
void Put(int k, const Point& p)
{
    AtomX(k) = p[0];
    AtomY(k) = p[1];
    AtomZ(k) = p[2];
}

void ExpectNear(const Point& got, const Point& want, const std::string& what, double tol = 1e-9)
{
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tol) << what << " coordinate " << c;
}

class RotateTest : public DrawFixture {
protected:
    // An irregular molecule A of four atoms, and B of two; the pair's centre point at the origin.
    void SetUp() override
    {
        DrawFixture::SetUp();
        AddAtom("C", 1, 0.3, -0.2, 0.9);
        AddAtom("C", 1, 1.4, 0.7, -0.4);
        AddAtom("O", 6, -0.8, 1.1, 0.2);
        AddAtom("N", 8, 0.1, -1.3, -1.2);
        AddAtom("C", 1, 5.0, 0.5, 0.5);
        AddAtom("C", 1, 6.2, -0.4, 0.1);
        OneMolecule();
        TwoMoleculesAt(4);
        for (int k = 1; k <= 3; ++k) Put(CentrePt(k), {0, 0, 0});
    }
    std::vector<Point> All() const
    {
        std::vector<Point> v;
        for (int i = 1; i <= NumAtoms; ++i) v.push_back(PointOf(i));
        return v;
    }
    void ExpectAll(const std::vector<Point>& want, const std::string& what, double tol = 1e-9)
    {
        for (int i = 1; i <= NumAtoms; ++i) ExpectNear(PointOf(i), want[i - 1], what + " atom " + std::to_string(i), tol);
    }
};

TEST_F(RotateTest, QuarterTurnsAboutEachAxisThroughThePivot)
{
    struct Case {
        const char* axis;
        Point start, end;
    };
    // Pivot (1, 1, 1); a point one unit along each axis from it, turned by +90.
    const Case cases[] = {
        {"Z", {2, 1, 1}, {1, 2, 1}}, {"Z", {1, 2, 1}, {0, 1, 1}},
        {"Y", {2, 1, 1}, {1, 1, 2}}, {"Y", {1, 1, 2}, {0, 1, 1}},
        {"X", {1, 2, 1}, {1, 1, 2}}, {"X", {1, 1, 2}, {1, 0, 1}},
        {"Q", {2, 1, 1}, {2, 1, 1}},  // an unknown axis moves nothing
    };
    for (const Case& c : cases) {
        Put(1, {1, 1, 1});
        Put(2, c.start);
        SetMoveRange(1, 2);  // the pivot itself is in the list
        RotateAtoms(1, 90, QString::fromLatin1(c.axis));
        ExpectNear(PointOf(2), c.end, c.axis);
        ExpectNear(PointOf(1), {1, 1, 1}, std::string("pivot ") + c.axis);
    }
}

TEST_F(RotateTest, FullTurnIsIdentityAndOnlyTheListMoves)
{
    const auto before = All();
    SetMoveRange(1, 4);
    for (const char* axis : {"X", "Y", "Z"}) RotateAtoms(CentrePt(3), 360, QString::fromLatin1(axis));
    ExpectAll(before, "360", 1e-12);
    RotateAtoms(CentrePt(3), 33, QStringLiteral("Z"));
    for (int i = 5; i <= 6; ++i) ExpectNear(PointOf(i), before[i - 1], "outside the list");
    EXPECT_NE(PointOf(1)[0], before[0][0]);
}

// Which coordinates a turn under each command changes (Y-only keeps Y, X-only keeps X, ...),
// and that -a under the same command undoes +a.
TEST_F(RotateTest, MoleculeTurnsByCommandAndUndoes)
{
    struct Case {
        const char* cmd;
        bool keepsX, keepsY, keepsZ;
    };
    const Case cases[] = {
        {"", false, true, false},       {"VIEWY", false, true, false}, {"DR", false, true, false},
        {"FRCD", false, true, false},   {"VIEWX", true, false, false}, {"VIEWZ", false, false, true},
        {"VIEWALL", false, false, false}, {"ELAB", false, false, false}, {"RB", false, false, false},
        {"MINM", false, false, false},  {"OS", true, true, true},      {"SZ", true, true, true},
    };
    for (const Case& c : cases) {
        UpdateCmdStack(-1, QString());
        UpdateCmdStack(1, QString::fromLatin1(c.cmd));
        const auto before = All();
        int counter = 7;  // not 0: no random orientation under the "MIN" codes
        RotateMol(MolName(1), counter, CentrePt(3), 40);
        EXPECT_EQ(counter, 47) << c.cmd;
        for (int i = 1; i <= 4; ++i) {
            const Point p = PointOf(i);
            const Point b = before[i - 1];
            EXPECT_EQ(std::fabs(p[0] - b[0]) < 1e-12, c.keepsX) << c.cmd << " atom " << i;
            EXPECT_EQ(std::fabs(p[1] - b[1]) < 1e-12, c.keepsY) << c.cmd << " atom " << i;
            EXPECT_EQ(std::fabs(p[2] - b[2]) < 1e-12, c.keepsZ) << c.cmd << " atom " << i;
        }
        for (int i = 5; i <= 6; ++i) ExpectNear(PointOf(i), before[i - 1], std::string(c.cmd) + " molecule B");
        RotateMol(MolName(1), counter, CentrePt(3), -40);
        EXPECT_EQ(counter, 7) << c.cmd;
        ExpectAll(before, std::string("round trip ") + c.cmd, 1e-12);
    }
    UpdateCmdStack(-1, QString());
}

TEST_F(RotateTest, MoleculeRangeByNameAndCounterRounding)
{
    const auto before = All();
    int counter = 0;
    RotateMol(MolName(2), counter, CentrePt(3), 0.5);  // no command: about Y
    EXPECT_EQ(MovFirst, 5);
    EXPECT_EQ(MovLast, 6);
    EXPECT_EQ(MovList(0), 2);
    EXPECT_EQ(counter, 0) << "0.5 rounds to the even 0";
    for (int i = 1; i <= 4; ++i) ExpectNear(PointOf(i), before[i - 1], "A stays");
    counter = 3;
    RotateMol(QStringLiteral("Z?"), counter, CentrePt(3), 0.5);  // an unknown name keeps B
    EXPECT_EQ(counter, 4) << "3.5 rounds to the even 4";
    EXPECT_EQ(MovFirst, 5);
    RotateMol(MolName(3), counter, CentrePt(3), 10);
    EXPECT_EQ(MovList(0), 6);
}

// Under a "MIN" code with the counter at 0 the turn is random about X and Z (sign -1, 0 or +1 of
// the angle) and always +angle about Y; the generator is the program's one generator.
TEST_F(RotateTest, RandomOrientationTurnsYByTheAngle)
{
    UpdateCmdStack(1, QStringLiteral("MINM"));
    plat::SeedRandom(777);
    const auto before = All();
    int counter = 0;
    RotateMol(MolName(1), counter, CentrePt(3), 30);
    const auto turned = All();
    bool matched = false;
    for (int sx = -1; sx <= 1 && !matched; ++sx)
        for (int sz = -1; sz <= 1 && !matched; ++sz) {
            for (int i = 1; i <= 4; ++i) Put(i, before[i - 1]);
            SetMoveRange(1, 4);
            RotateAtoms(CentrePt(3), sx * 30.0, QStringLiteral("X"));
            RotateAtoms(CentrePt(3), 30.0, QStringLiteral("Y"));
            RotateAtoms(CentrePt(3), sz * 30.0, QStringLiteral("Z"));
            bool same = true;
            for (int i = 1; i <= 4; ++i)
                for (int c = 0; c < 3; ++c) same = same && std::fabs(PointOf(i)[c] - turned[i - 1][c]) < 1e-12;
            matched = same;
        }
    EXPECT_TRUE(matched);
    // Under "ELAB" the turn is the fixed X = Y one, whatever the counter.
    UpdateCmdStack(2, QStringLiteral("ELAB"));
    for (int i = 1; i <= 4; ++i) Put(i, before[i - 1]);
    counter = 0;
    RotateMol(MolName(1), counter, CentrePt(3), 30);
    const auto elab = All();
    for (int i = 1; i <= 4; ++i) Put(i, before[i - 1]);
    RotateAtoms(CentrePt(3), 30.0, QStringLiteral("X"));
    RotateAtoms(CentrePt(3), 30.0, QStringLiteral("Y"));
    ExpectAll(elab, "ELAB");
    UpdateCmdStack(-1, QString());
}

TEST_F(RotateTest, PlaneAngles)
{
    struct Case {
        const char* plane;
        Point b;
        double angle;
    };
    const Case cases[] = {
        {"XY", {0, 1, 0}, 360},  {"XY", {0, -1, 0}, 180}, {"XY", {1, 0, 0}, 90},   {"XY", {-1, 0, 0}, 270},
        {"XY", {1, 1, 0}, 405},  {"XY", {-1, -1, 0}, 225}, {"XY", {0, 0, 0}, 0},   {"XY", {0, 0, 5}, 0},
        {"XZ", {0, 0, 1}, 180},  {"XZ", {0, 0, -1}, 360}, {"XZ", {1, 0, 0}, 90},   {"XZ", {-1, 0, 0}, 270},
        {"XZ", {1, 0, -1}, 405}, {"XZ", {1, 0, 1}, 135},
        {"YZ", {0, 0, 1}, 90},   {"YZ", {0, 0, -1}, -90}, {"YZ", {0, 1, 0}, 360},  {"YZ", {0, -1, 0}, 180},
        {"YZ", {0, 1, 1}, 315},  {"YZ", {0, 1, -1}, 45},
        {"ZZ", {1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        Put(1, {2, 3, 4});
        Put(2, {2 + c.b[0], 3 + c.b[1], 4 + c.b[2]});
        double r = -1;
        PlaneAngle(QString::fromLatin1(c.plane), 1, 2, r);
        EXPECT_NEAR(r, c.angle, 1e-9) << c.plane << " " << c.b[0] << "," << c.b[1] << "," << c.b[2];
    }
}

// One panel step: the move type and axis, the point and the step as the panel hands them over.
TEST_F(RotateTest, PanelStepTranslatesJumpsAndTurns)
{
    auto step = [](const char* type, const char* axis, int point, double by) {
        CmdArgs(4) = QString::fromLatin1(type);
        CmdArgs(5) = QString::fromLatin1(axis);
        XferVals(9) = point;
        XferVals(10) = by;
        MovStr(0);
    };
    SetMoveRange(1, 4);
    Put(CentrePt(1), {0.5, 0.5, 0.5});
    auto before = All();
    step("T", "X", CentrePt(1), 0.05);
    for (int i = 1; i <= 4; ++i) ExpectNear(PointOf(i), {before[i - 1][0] + 0.05, before[i - 1][1], before[i - 1][2]}, "T X");
    for (int i = 5; i <= 6; ++i) ExpectNear(PointOf(i), before[i - 1], "B stays");
    ExpectNear(PointOf(CentrePt(1)), {0.55, 0.5, 0.5}, "the centre point moves with the range");
    EXPECT_TRUE(CurCmd.isEmpty()) << "the step's own code is popped";

    // A jump brings the point onto the clicked target; a ClickZ of 0 takes AtomZ(0).
    before = All();
    ClickX = 3;
    ClickY = -2;
    ClickZ = 0;
    AtomZ(0) = 0;
    step("T", "J", 2, 0.5);
    ExpectNear(PointOf(2), {3, -2, 0}, "jumped point");
    const Point d = {3 - before[1][0], -2 - before[1][1], 0 - before[1][2]};
    ExpectNear(PointOf(4), {before[3][0] + d[0], before[3][1] + d[1], before[3][2] + d[2]}, "range follows");

    // A rotation about the point; a rotation cannot jump; an unknown axis does nothing.
    before = All();
    step("R", "Z", 1, 90);
    ExpectNear(PointOf(1), before[0], "pivot");
    ExpectNear(PointOf(2), {before[0][0] - (before[1][1] - before[0][1]), before[0][1] + (before[1][0] - before[0][0]), before[1][2]}, "R Z");
    before = All();
    step("R", "J", 1, 90);
    step("T", "W", 1, 1);
    ExpectAll(before, "no motion");
    EXPECT_TRUE(CurCmd.isEmpty());
}

// A drag turns the near side of the model (smaller Z, in front) the way the pointer goes, in the
// main picture (y up) and on the panel's pad (y down) alike.
TEST_F(RotateTest, DragDirections)
{
    NumAtoms = 0;
    const int nearAtom = AddAtom("C", 1, 0, 0, -1);
    const int farAtom = AddAtom("C", 1, 0, 0, 1);
    OneMolecule();
    SetMoveRange(1, 2);
    struct Case {
        const char* what;
        double dx, dy;
        int deadZone;
        double threshold;
        int xSign;
        int moveX, moveY;  // the near atom's expected direction on screen (y up)
    };
    const Case cases[] = {
        {"right", 0.5, 0, 0, 0.01, 1, 1, 0},       {"left", -0.5, 0, 0, 0.01, 1, -1, 0},
        {"up", 0, 0.5, 0, 0.01, 1, 0, 1},          {"down", 0, -0.5, 0, 0.01, 1, 0, -1},
        {"down-right", 0.3, -0.2, 0, 0.01, 1, 1, -1},
        {"pad right", 30, 4, 10, 1.0, -1, 1, 0},   {"pad down", 3, 25, 10, 1.0, -1, 0, -1},
        {"pad up-left", -20, -20, 10, 1.0, -1, -1, 1},
        {"at the threshold", 0.01, 0, 0, 0.01, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Put(nearAtom, {0, 0, -1});
        Put(farAtom, {0, 0, 1});
        const long draws = DrawCount();
        MouseRotate(0.0, c.dx, 0.0, c.dy, c.deadZone, c.threshold, c.xSign);
        const Point n = PointOf(nearAtom), f = PointOf(farAtom);
        auto sign = [](double v) { return v > 1e-9 ? 1 : (v < -1e-9 ? -1 : 0); };
        EXPECT_EQ(sign(n[0]), c.moveX) << c.what;
        EXPECT_EQ(sign(n[1]), c.moveY) << c.what;
        EXPECT_EQ(sign(f[0]), -c.moveX) << c.what;
        // One degree per axis turned.
        if (c.moveX != 0) {
            EXPECT_NEAR(std::fabs(n[0]), std::sin(DegToRad), 1e-9) << c.what;
        }
        EXPECT_EQ(DrawCount() - draws, (c.moveX || c.moveY) ? 1 : 0) << c.what;
    }
}

} // namespace
