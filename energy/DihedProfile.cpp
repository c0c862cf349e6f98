// The dihedral (or bond) angle energy profile and the panel's drive to an angle.
#include "energy/DihedProfile.h"

#include "analysis/Analyse.h"
#include "analysis/BondWindows.h"
#include "analysis/Measure.h"
#include "energy/DihedDriver.h"
#include "energy/Energy.h"
#include "energy/EnergyReport.h"
#include "energy/Minimise.h"
#include "energy/Routes.h"
#include "energy/RunObserver.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/Rounding.h"
#include "model/StartupState.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <cmath>
#include <vector>

namespace qb {

namespace {

double Rounded(double x, int n) { return RoundedTo(x, n); }

// Refreshes the distance, the bond order and the unsigned angle from the atoms as they now stand.
// The distance runs from atom (1) to (5), not across the turned bond. When (2) and (3) are the
// same atom there is no dihedral, so the bond angle (1)-(2)-(4) is read. The swept angle is left
// alone; the callers set it.
void Measure(AngleScanPanel& p)
{
    double d = 0, ref = 0, frac = 0;
    p.order = 0;
    BondOrdFromDist(DihedAtoms(1), DihedAtoms(5), d, ref, frac, p.order);
    p.dist = d;
    if (DihedAtoms(3) != DihedAtoms(2))
        p.raw = Rounded(DihedAngle(DihedAtoms(1), DihedAtoms(2), DihedAtoms(3), DihedAtoms(4)), 4);
    else
        p.raw = Rounded(BondAngle(DihedAtoms(1), DihedAtoms(2), DihedAtoms(4)), 4);
}

// The test is needed because calling an empty std::function throws; a panel without fields simply
// shows nothing.
void Show(AngleScanPanel& p, const QString& step, const QString& angle, const QString& dist)
{
    if (p.showFields)
        p.showFields(step, angle, dist);
}

void ShowEnergy(AngleScanPanel& p)
{
    if (p.showEnergy)
        p.showEnergy();
}

} // namespace

QString PanelEnergyText(double e) { return NumToStr(ShownEnergy(e)); }

// Step 0 returns zero points and zero rows, which also keeps the division below from a zero
// divisor.
ProfileSize ProfileRows(int step)
{
    ProfileSize s;
    if (step == 0)
        return s;
    // The sign of the step drops out: 5 and -5 both give 72 steps and 73 rows.
    s.n = plat::CLng(360.0 / std::abs(step));
    s.rows = s.n + 1;
    // Finer steps keep about every second point. Step 2 gives exactly 181 rows and stays whole;
    // step 1 gives 361 rows, cut to 362 / 2 = 181.
    if (s.rows > 181)
        s.rows = plat::CLng((s.n + 2) / 2.0);
    return s;
}

// Hands the drive local copies and writes the results back afterwards, then measures again so that
// order and raw angle match the final structure. The adapted step is dropped, so the panel's step
// field keeps its value.
void DriveToAngle(AngleScanPanel& p, double target, const QString& view)
{
    // A target of exactly 0 or 180 lies on the turn's fold, where the reading cannot pass it.
    if (target == 0 || target == 180)
        target = std::fabs(target - 0.02);
    int first = 1, last = LastAtomA;
    MolIndexRange(p.key, first, last);
    double step = 2, dist = p.dist, angle = target, e = p.energy;
    DihedRotScan(QStringLiteral("A"), step, view, first, last, p.pivot, dist, angle, e);
    p.swept = angle;
    p.dist = dist;
    p.energy = e;
    Measure(p);
}

void BeginDihedProfile(AngleScanPanel& p)
{
    ShortMinRun = 0;
    EnergySt().CeilingHit = 0;
    Show(p, QString(), QString(), QString());
}

// Turns the side step by step, recording energy relative to the structure as it stood on entry. It
// leaves the molecule at the last point with MarkDihed and ShortMinRun still set, so the caller
// must finish with EndDihedProfile.
ProfileOutcome ScanDihedProfile(AngleScanPanel& p, int ceilingFlag, const ProfileOptions& opts, const RunObserver& o)
{
    const RunCaches caches;
    EnergyState& st = EnergySt();
    const double ceiling = ceilingFlag == 0 ? 30 : 35;
    BeginDihedProfile(p);
    // BeginDihedProfile has just cleared ShortMinRun, so the option can only be applied after it.
    ShortMinRun = opts.quickMinimise ? 1 : 0;
    const QString logPath = LogBase + QStringLiteral("-DAEP.log");
    int first = 1, last = LastAtomA;
    int mol = MolIndexRange(p.key, first, last);
    if (mol == 0)
        mol = 1;
    // A molecule chosen beforehand overrides the index found from the key; an index of 0 has
    // already become 1.
    if (opts.molecule > 0)
        mol = opts.molecule;

    int logState = 0, step = 5;
    if (!opts.forDriver) {
        logState = opts.store ? 1 : 0;
        step = opts.unitAngle;
    } else if (ShowMinDraw == Yea) {
        logState = 2;
        step = 2;
    }
    const bool minimised = opts.quickMinimise;

    Show(p, QString::number(step), QString(), QString());
    const ProfileSize size = ProfileRows(step);
    const int n = size.n, rows = size.rows;
    // One entry more than the rows, so that the index equal to rows is still valid. The assignment
    // also wipes the points of an earlier profile.
    st.ChartData.assign(static_cast<std::size_t>(rows) + 1, ChartPoint{});

    // The zero of the relative energies, taken before the first turn.
    double e0 = 0;
    CalcMolEnergy(0, p.key, e0);

    int fileNo = 0;
    if (logState != 0) {
        fileNo = plat::FreeFile();
        plat::Open(logPath, plat::OpenMode::Append, fileNo);
        plat::Write(fileNo, {p.angleName + QStringLiteral(" Energy Profile data") +
                             (minimised ? QStringLiteral(", Minimized") : QStringLiteral(", UnMinimized"))});
        plat::Write(fileNo, {p.angleName + QStringLiteral(", Relative Energy")});
    }

    MarkDihed = Yea;
    DihedStepSign(365) = 0;
    int ceilingCount = 0, chartRow = 0;
    double turn = step;
    std::vector<double> relE(366, 0.0);
    double minE = 0, minAngle = 0, maxE = 0, maxAngle = 0;
    p.step = turn;
    // The first turn is made here, so point 0 already lies one step from the start and the loop
    // does not turn for it. With step 5 and no reversal, points 0 to 72 span a full turn between
    // them.
    TurnDihedSide(turn);
    for (int i = 0;;) {
        if (i == 0 && n > 0) {
            p.step = 0;
        } else {
            p.step = turn;
            TurnDihedSide(turn);
        }
        if (ShowMinDraw == Yea)
            o.Redraw();
        else
            o.Progress(3, WorkingStr, RunObserver::Show::Append);
        if (MolEngReady(mol) == Yea && ShortMinRun == 1) {
            o.RunStep(RunObserver::Step::Enter, QStringLiteral("MINMSEXR"));
            MinimizeMol({.batch = BatchMode == Yea, .ask = HooksSt().MinAsk, .molecule = opts.minMolecule}, o, EngineRoutes());
            // Minimising moves the atoms, so the bond must be lined up again and the move list
            // taken anew before the next turn.
            OrientDihed(p.key, p.pivot);
            o.RunStep(RunObserver::Step::Leave, QString());
        }
        double e = 0;
        CalcMolEnergy(0, p.key, e);
        p.energy = e;
        double rel = e - e0;
        relE[static_cast<std::size_t>(i)] = rel;
        if (rel > ceiling) {
            st.CeilingHit = 1;
            ++ceilingCount;
            // Above the ceiling and still climbing, the turn changes sign. With ceiling 30, a
            // point at 34 after one at 22 reverses the scan; a point at 34 after one at 40 does
            // not, but it still counts towards the two hits that end the scan.
            if (i > 0 && rel > relE[static_cast<std::size_t>(i - 1)]) {
                // The scan runs back; this point takes the counter 1.
                i = 1;
                turn = -turn;
                relE[1] = rel;
            }
        }
        Measure(p);
        if (i == 0)
            minE = e;
        // The swept angle from the signed dihedral: a point that lands exactly on 0 or 180, where
        // the continuity rule of the unsigned readings has no row, keeps its true angle.
        p.swept = SweptAngleNow();
        // The first point seeds both extremes, so the strict comparisons below keep the earlier
        // point when energies tie.
        if (i == 0) {
            minAngle = p.swept;
            maxE = e;
            maxAngle = p.swept;
        }
        // The lowest point is the one of strictly lowest energy; the highest likewise.
        if (e < minE) {
            minE = e;
            minAngle = p.swept;
        }
        if (e > maxE) {
            maxE = e;
            maxAngle = p.swept;
        }
        if (logState != 0)
            plat::Write(fileNo, {p.swept, Rounded(rel, 4)});
        const QString x = QString::number(Rounded(p.swept, 2), 'g', 15);
        const double y = Rounded(rel, 2);
        int row = -1;
        // With thinned rows only odd points are charted, from row 1 on. Otherwise the row is the
        // point's own index, so after a reversal the points overwrite rows from 1 upwards.
        if (n + 1 > 181) {
            if (i % 2 != 0)
                row = ++chartRow;
        } else {
            row = std::abs(i);
        }
        if (row >= 0 && row <= rows)
            st.ChartData[static_cast<std::size_t>(row)] = ChartPoint{x, y, true};
        Show(p, QString::number(step), NumToStr(p.swept), NumToStr(Rounded(p.dist, 4)));
        ShowEnergy(p);
        o.Pause(logState == 2 ? 100 : 500);
        if (i >= n || ceilingCount >= 2 || DihedScanStopped())
            break;
        // relE has 366 entries, so 365 is the last index that may be written.
        if (++i > 365)
            break;
    }
    if (logState != 0)
        plat::Close(fileNo);

    // The global command charts only a drawn, unstopped run with the graph switched on; the
    // panel's run needs only not to have been stopped.
    const bool halted = DihedScanStopped();
    // The panel's own profile shows its chart too, unless STOP or the close box ended it: the
    // points are the result the user asked for.
    const bool chart = opts.forDriver ? ShowDihedGraph == Yea && ShowMinDraw == Yea && !halted : !DihedScanStopped();
    if (chart && HooksSt().ShowProfileChart)
        HooksSt().ShowProfileChart();
    o.Progress(3, QString());
    o.Pause(-1);

    ProfileOutcome out;
    out.minAngle = minAngle;
    out.maxAngle = maxAngle;
    out.halted = halted;
    out.logState = logState;
    return out;
}

void EndDihedProfile(AngleScanPanel& p)
{
    p.step = 5;
    ShortMinRun = 0;
    MarkDihed = Nay;
    EndEnergySession(1);
}

} // namespace qb
