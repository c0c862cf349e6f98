// A run nobody watches: the dihedral profile's scan with an observer that tells nothing and an
// empty hooks table, against the same scan watched; and the placing arithmetic a run centres and
// turns its molecule with, against the geometry it must give and against the picture's own calls.
#include "energy/EnergyFixture.h"

#include "dialogue/CommandStack.h"
#include "display/Orient.h"
#include "energy/DihedDriver.h"
#include "energy/DihedProfile.h"
#include "energy/RunObserver.h"
#include "model/Hooks.h"
#include "model/Placement.h"
#include "model/SettingsState.h"
#include "ui/EnergyRunObserver.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace quietrun {

// An observer of the force field alone: it keeps its own command stack, and tells, draws and waits
// for nothing.
class Alone final : public qb::RunObserver {
public:
    void RunStep(Step step, const QString& code) const override
    {
        if (step == Step::Enter)
            stack_.push_back(code);
        else if (step == Step::Leave && !stack_.empty())
            stack_.pop_back();
        else if (step == Step::Switch && !stack_.empty())
            stack_.back() = code;
        TellTop();
    }
    int Frame(const qb::RunFrame& f) const override
    {
        while (f.unwindTo && static_cast<int>(stack_.size()) > *f.unwindTo) {
            stack_.pop_back();
            TellTop();
        }
        return static_cast<int>(stack_.size());
    }
    void Progress(int, const QString&, Show) const override {}
    bool Pause(int) const override { return false; }
    void Wait(int) const override {}
    void Redraw(const std::optional<QString>&) const override {}
    void CycleEnergies() const override {}
    void Energies(double) const override {}
    bool Unwatched() const override { return true; }
    void Fault(const QString&, const QString&) const override {}
    void FaultNotice(const QString&, const QString&) const override {}
    qb::RunReply Ask(const qb::RunQuestion&) const override { return {}; }

private:
    // As every observer that stacks commands, it keeps the force field's facts of the code on top.
    void TellTop() const
    {
        qb::EnergySt().Caller = qb::CallerFactsOf(stack_.empty() ? QString() : stack_.back());
        qb::OutsideTurn();
    }
    mutable std::vector<QString> stack_{QStringLiteral("RB")};
};

// The hooks table emptied (as if the application never installed it) but for the observer given;
// the installed table comes back at the end of the scope.
class WithoutInstallation {
public:
    explicit WithoutInstallation(const qb::RunObserver& o) : kept_(qb::HooksSt())
    {
        qb::HooksSt() = qb::Hooks{};
        qb::HooksSt().EnergyObserver = &o;
    }
    ~WithoutInstallation() { qb::HooksSt() = kept_; }
    WithoutInstallation(const WithoutInstallation&) = delete;
    WithoutInstallation& operator=(const WithoutInstallation&) = delete;

private:
    qb::Hooks kept_;
};

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

struct ScanRecord {
    qb::ProfileOutcome out;
    std::vector<qb::ChartPoint> chart;
    std::vector<double> coords;
};

class QuietProfileTest : public entest::SweepFixture {
protected:
    // Staggered ethane's H3-C1-C2-H6, C1's side turning, under the bond-examining command.
    static void SelectEthane()
    {
        SelectEthaneDihedral();
        qb::ShowMinDraw = qb::Nay;
        int pivot = 0;
        qb::OrientDihed(QStringLiteral("A"), pivot);
    }
    static ScanRecord Scan(const qb::RunObserver& o)
    {
        qb::ProfileOptions options;
        options.unitAngle = 10;
        qb::AngleScanPanel panel;
        ScanRecord r;
        r.out = qb::ScanDihedProfile(panel, 0, options, o);
        r.chart = qb::EnergySt().ChartData;
        r.coords = Coords();
        qb::MarkDihed = qb::Nay;
        return r;
    }
};

// The profile's scan needs neither the dialogue, the picture nor the application's hooks: run
// with an observer of its own and an empty hooks table it gives, to the last bit, the chart,
// the lowest and highest points and the coordinates of the same scan watched through the dialogue.
TEST_F(QuietProfileTest, ScanWithoutInstallationMatchesTheWatchedScan)
{
    SelectEthane();
    const std::vector<double> start = Coords();
    ScanRecord watched;
    {
        // The watched scan's chart window is not opened: it would wait for its copy question.
        const auto chart = qb::HooksSt().ShowProfileChart;
        qb::HooksSt().ShowProfileChart = nullptr;
        watched = Scan(qb::DialogueRunObserver());
        qb::HooksSt().ShowProfileChart = chart;
    }
    PutBack(start);
    qb::StructureChanged();
    const Alone alone;
    ScanRecord quiet;
    {
        const WithoutInstallation bare(alone);
        quiet = Scan(alone);
    }
    // A whole turn in 10-degree steps: 37 points, none below the staggered start, the eclipsed
    // point (60 degrees on, the scan having turned one step before its first point) higher, the
    // 36th (a whole turn) back at the start's energy.
    ASSERT_EQ(quiet.chart.size(), 38u);
    int filled = 0;
    for (const qb::ChartPoint& c : quiet.chart)
        filled += c.filled ? 1 : 0;
    EXPECT_EQ(filled, 37);
    for (const qb::ChartPoint& c : quiet.chart)
        EXPECT_GE(c.y, -1e-9);
    EXPECT_NEAR(quiet.chart[35].y, 0.0, 1e-9);
    EXPECT_GT(quiet.chart[5].y, 0.5);

    EXPECT_EQ(Bits(quiet.out.minAngle), Bits(watched.out.minAngle));
    EXPECT_EQ(Bits(quiet.out.maxAngle), Bits(watched.out.maxAngle));
    EXPECT_EQ(quiet.out.halted, watched.out.halted);
    ASSERT_EQ(quiet.chart.size(), watched.chart.size());
    for (std::size_t k = 0; k < quiet.chart.size(); ++k) {
        EXPECT_EQ(quiet.chart[k].x, watched.chart[k].x) << k;
        EXPECT_EQ(Bits(quiet.chart[k].y), Bits(watched.chart[k].y)) << k;
        EXPECT_EQ(quiet.chart[k].filled, watched.chart[k].filled) << k;
    }
    ASSERT_EQ(quiet.coords.size(), watched.coords.size());
    for (std::size_t k = 0; k < quiet.coords.size(); ++k)
        EXPECT_EQ(Bits(quiet.coords[k]), Bits(watched.coords[k])) << k;
}

// ---- The placing arithmetic --------------------------------------------------------------------

using Point = std::array<double, 3>;

Point At(int k) { return {qb::AtomX(k), qb::AtomY(k), qb::AtomZ(k)}; }
Point Minus(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Length(const Point& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

class PlacementTest : public entest::EnergyFixture {
protected:
    // Molecule A of four irregular atoms at the offset given, B of two beyond it when two.
    static void Put(const Point& offset, bool two)
    {
        const Point a[6] = {{0.3, -0.2, 0.9}, {1.4, 0.7, -0.4}, {-0.8, 1.1, 0.2},
                            {0.1, -1.3, -1.2}, {5.0, 0.5, 0.5}, {6.2, -0.4, 0.1}};
        const int n = two ? 6 : 4;
        for (int k = 1; k <= n; ++k) {
            qb::AtomSym(k) = QStringLiteral("C");
            qb::AtomX(k) = a[k - 1][0] + offset[0];
            qb::AtomY(k) = a[k - 1][1] + offset[1];
            qb::AtomZ(k) = a[k - 1][2] + offset[2];
        }
        qb::NumAtoms = n;
        qb::LastAtomA = 4;
        qb::FirstAtomB = 5;
        qb::LastAtomB = two ? 6 : 4;
        qb::NumMols = two ? 2 : 1;
        qb::PicHalfW = 8 * qb::ScaleUnitW;
        qb::PicHalfH = 8 * qb::ScaleUnitH;
    }
    static std::vector<Point> All()
    {
        std::vector<Point> v;
        for (int k = 1; k <= qb::NumAtoms; ++k)
            v.push_back(At(k));
        return v;
    }
    // The run's placing (its coordinates and its molecule and move ranges) bit for bit the
    // picture's, whose ranges are those now set.
    static void ExpectPictureAlike(const std::vector<Point>& run, const int (&range)[4], const std::vector<Point>& picture)
    {
        EXPECT_EQ(range[0], qb::MolRange(1));
        EXPECT_EQ(range[1], qb::MolRange(2));
        EXPECT_EQ(range[2], qb::MovFirst);
        EXPECT_EQ(range[3], qb::MovLast);
        for (std::size_t k = 0; k < run.size(); ++k)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(Bits(run[k][i]), Bits(picture[k][i])) << k << " " << i;
    }
};

// Centring measures the molecule's box: one that has left the picture is shifted rigidly until the
// box's centre lies on the origin point; one inside the picture keeps its place.
TEST_F(PlacementTest, CentringPutsABoxOutsideThePictureOnTheOriginPoint)
{
    struct Case {
        const char* name;
        Point offset;
        bool two;
        bool moves;
    } cases[] = {
        {"one molecule far away", {100, 100, 100}, false, true},
        {"a pair far away", {-250, 40, 7}, true, true},
        {"one molecule at the centre", {0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.offset, c.two);
        const std::vector<Point> before = All();
        QString name = QStringLiteral("A");
        qb::AutoCentre(name);
        EXPECT_EQ(name, c.two ? QStringLiteral("A_+_B") : QStringLiteral("A"));
        const std::vector<Point> after = All();
        Point lo = after[0], hi = after[0];
        for (const Point& p : after)
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], p[i]);
                hi[i] = std::max(hi[i], p[i]);
            }
        const Point centre = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
        if (c.moves) {
            EXPECT_NEAR(centre[0], qb::OriginX, 1e-9);
            EXPECT_NEAR(centre[1], qb::OriginY, 1e-9);
            EXPECT_NEAR(centre[2], qb::OriginZ, 1e-9);
            // A rigid shift: every atom moved by the same vector.
            const Point shift = Minus(after[0], before[0]);
            for (std::size_t k = 0; k < after.size(); ++k)
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(after[k][i] - before[k][i], shift[i], 1e-9) << k;
        } else {
            for (std::size_t k = 0; k < after.size(); ++k)
                EXPECT_EQ(after[k], before[k]) << k;
        }
        // The molecule's centre point holds its box centre as last measured.
        const Point kept = At(qb::CentrePt(c.two ? 3 : 1));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(kept[i], centre[i], 1e-9);
    }
}

// The turn onto the axes keeps b where it is and every distance, and lays a-b along +X with a-c in
// the XY plane; looking into the picture (no third atom, as the dihedral's turn asks), a-b along -Z.
TEST_F(PlacementTest, TurnLaysTheBondAlongTheViewAxis)
{
    for (const bool into : {false, true}) {
        SCOPED_TRACE(into ? "into the picture" : "in the picture's plane");
        Put({2, -1, 3}, false);
        const std::vector<Point> before = All();
        qb::MolRangeOfAtom(2, false);
        EXPECT_EQ(qb::MolRange(1), 1);
        EXPECT_EQ(qb::MolRange(2), 4);
        qb::SetMoveRange(qb::MolRange(1), qb::MolRange(2));
        int a = 1;
        qb::TurnOntoAxes(a, 2, into ? 0 : 3, 0.0, into);
        const std::vector<Point> after = All();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(after[1][i], before[1][i], 1e-12);
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                EXPECT_NEAR(Length(Minus(after[i], after[j])), Length(Minus(before[i], before[j])), 1e-9);
        const Point ab = Minus(after[1], after[0]);
        const double len = Length(ab);
        if (into) {
            EXPECT_NEAR(ab[0], 0, 1e-9);
            EXPECT_NEAR(ab[1], 0, 1e-9);
            EXPECT_NEAR(ab[2], -len, 1e-9);
        } else {
            EXPECT_NEAR(ab[0], len, 1e-9);
            EXPECT_NEAR(ab[1], 0, 1e-9);
            EXPECT_NEAR(ab[2], 0, 1e-9);
            EXPECT_NEAR(after[2][2], after[0][2], 1e-9);
        }
    }
}

// The run's turn and anchor (energy) and the picture's (display) are one arithmetic: under every
// command that changes the turn, for an atom of A and of B, the same bits, move range and molecule
// range.
TEST_F(PlacementTest, RunAndPictureOrientAlike)
{
    struct Case {
        const char* command;
        int a, b, c;
    } cases[] = {
        {"", 1, 2, 3}, {"RB", 1, 2, 3}, {"MINMDH", 3, 2, 0}, {"OS", 4, 1, 2}, {"", 6, 5, 0}, {"MINMRB", 5, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.b));
        qb::UpdateCmdStack(-1, QString());
        if (*c.command)
            qb::UpdateCmdStack(1, QString::fromLatin1(c.command));
        Put({3, 1, -2}, true);
        qb::OrientMolecule(c.a, c.b, c.c);
        qb::AnchorMolecule(QStringLiteral("A"), c.b);
        const std::vector<Point> run = All();
        const int range[4] = {qb::MolRange(1), qb::MolRange(2), qb::MovFirst, qb::MovLast};

        Put({3, 1, -2}, true);
        qb::MolRange(1) = qb::MolRange(2) = qb::MovFirst = qb::MovLast = 0;
        int a = c.a;
        qb::OrientOnAxes(a, c.b, c.c, 0);
        qb::PosNamedMol(QStringLiteral("A"), c.b);
        ExpectPictureAlike(run, range, All());
    }
    qb::UpdateCmdStack(-1, QString());
}

// A bond angle a run turns to (its middle atom twice in the dihedral) lies with both bonds in the
// picture's plane under whatever round turns it, as the picture's own orientation of a structure
// lays it; the round's facts are the run's again afterwards, its code still on top.
TEST_F(PlacementTest, ABondAngleLiesInThePicturesPlaneWhateverRoundTurnsIt)
{
    const char* rounds[] = {"", "RB", "MINM", "MINMRB", "MINMDH", "MINQMS"};
    const WithoutInstallation quiet(qb::QuietRunObserver());
    for (const char* round : rounds) {
        SCOPED_TRACE(round);
        qb::UpdateCmdStack(-1, QString());
        if (*round)
            qb::UpdateCmdStack(1, QString::fromLatin1(round));
        qb::EnergySt().Caller = qb::CallerFactsOf(qb::CurCmd);
        const int depth = qb::CmdDepth;
        Put({3, 1, -2}, true);
        const int angle[5] = {0, 1, 2, 2, 3};
        for (int k = 1; k <= 4; ++k)
            qb::DihedAtoms(k) = angle[k];
        int pivot = 0;
        qb::OrientDihed(QStringLiteral("A"), pivot);
        const std::vector<Point> run = All();
        const int range[4] = {qb::MolRange(1), qb::MolRange(2), qb::MovFirst, qb::MovLast};
        EXPECT_EQ(pivot, 2);
        EXPECT_EQ(qb::CmdDepth, depth);
        EXPECT_EQ(qb::CurCmd, QString::fromLatin1(round));
        const qb::CallerFacts own = qb::CallerFactsOf(qb::CurCmd);
        EXPECT_EQ(qb::EnergySt().Caller.turnsIntoPicture, own.turnsIntoPicture);
        EXPECT_EQ(qb::EnergySt().Caller.quickMeasure, own.quickMeasure);
        EXPECT_EQ(qb::EnergySt().Caller.round, own.round);

        qb::UpdateCmdStack(-1, QString());
        qb::UpdateCmdStack(1, QStringLiteral("OS"));
        Put({3, 1, -2}, true);
        qb::MolRange(1) = qb::MolRange(2) = qb::MovFirst = qb::MovLast = 0;
        int a = 1;
        qb::OrientOnAxes(a, 2, 3, 0);
        qb::PosNamedMol(QStringLiteral("A"), 2);
        ExpectPictureAlike(run, range, All());
    }
    qb::UpdateCmdStack(-1, QString());
}

} // namespace quietrun
