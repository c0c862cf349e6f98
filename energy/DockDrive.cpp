// The dock-distance moves and drives, and the distance energy profile.
#include "energy/DockDrive.h"

#include "analysis/Analyse.h"
#include "analysis/BondWindows.h"
#include "analysis/Measure.h"
#include "energy/DihedDriver.h"
#include "energy/DihedProfile.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "energy/RigidShift.h"
#include "energy/Routes.h"
#include "energy/RunObserver.h"
#include "model/Constants.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/Rounding.h"
#include "model/SettingsState.h"
#include "model/StartupState.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

int Sgn(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }


// Atom numbers of 0 or less stand for no site and draw nothing.
void Circle(int atom)
{
    if (atom > 0 && HooksSt().DrawAtomCircle)
        HooksSt().DrawAtomCircle(atom, 0.165, -1);
}

void CircleSites(const DockPanel& p)
{
    Circle(p.moveable);
    Circle(p.fixed);
}

// Copies the coordinates of atoms first to last, entry 0 belonging to atom first: for 11 to 13
// there are three entries and entry 2 is atom 13. A range that ends before it begins gives empty
// arrays.
void TakeBackups(DockPanel& p)
{
    const int n = std::max(0, p.last - p.first + 1);
    p.bx.assign(static_cast<std::size_t>(n), 0.0);
    p.by.assign(p.bx.size(), 0.0);
    p.bz.assign(p.bx.size(), 0.0);
    for (int k = 0; k < n; ++k) {
        p.bx[static_cast<std::size_t>(k)] = AtomX(p.first + k);
        p.by[static_cast<std::size_t>(k)] = AtomY(p.first + k);
        p.bz[static_cast<std::size_t>(k)] = AtomZ(p.first + k);
    }
}

// Writes the copies back by the same offset, so first must not have changed since TakeBackups. The
// analysis follows because it would otherwise still describe the moved coordinates.
void PutBackups(const DockPanel& p)
{
    for (std::size_t k = 0; k < p.bx.size(); ++k) {
        const int a = p.first + static_cast<int>(k);
        AtomX(a) = p.bx[k];
        AtomY(a) = p.by[k];
        AtomZ(a) = p.bz[k];
    }
    AnalyseStr(0);
}

// Both ends of the range count, hence the + 1.
bool FitsTables(const DockPanel& p) { return p.last - p.first + 1 <= EngTableAtoms; }

void ShowEnergy(DockPanel& p)
{
    if (p.showEnergy)
        p.showEnergy();
}

} // namespace

// Gives the largest starting distance and the smallest allowed distance for a pair. A bonded pair
// takes its bond order's bounds as they are; an unbonded one has them derived from the reference
// length.
DockWindow DockSiteWindow(int order, double ref, double upper, double lower, double radiiSum, double vdwBound,
                          double margin, bool transition)
{
    // The reference is replaced before the ratio is taken: a missing one (0) would divide by zero.
    if (ref <= 0.1)
        ref = radiiSum;
    DockWindow w;
    w.ref = ref;
    if (order != 0) {
        w.maxStart = upper;
        w.minDist = lower;
    } else {
        // With ref 1.5 and upper 1.8 the ratio is 1.2 and maxStart 5.4. The smallest distance is
        // then (0.1 + 1) * 1.5 = 1.65 for a transition, else 1.8 + vdwBound - margin. The fallback
        // ratio of 1 covers a radii sum that is itself 0.
        const double ratio = ref > 0 ? upper / ref : 1.0;
        w.maxStart = 3 * ref * ratio;
        w.minDist = transition ? ((ratio - 1) / 2 + 1) * ref : ratio * ref + vdwBound - margin;
    }
    w.maxStart = RoundedTo(w.maxStart, 4);
    w.minDist = RoundedTo(w.minDist, 4);
    return w;
}

// Refreshes distance and order after a move. The reference found on the way is dropped, so refLen
// and the window stay as SetUpDockSites left them.
void MeasureSites(DockPanel& p)
{
    double d = 0, ref = 0, frac = 0;
    p.order = 0;
    BondOrdFromDist(p.fixed, p.moveable, d, ref, frac, p.order);
    p.dist = d;
}

// Returns false with the panel's energy untouched when the molecule has more atoms than the energy
// tables hold.
bool DockEnergy(DockPanel& p, int show)
{
    if (!FitsTables(p))
        return false;
    return CalcMolEnergy(show, p.key, p.energy);
}

// Prepares the panel for the moves; fixed, moveable and margin must be set already. The window
// computed here supplies the minDist at which the later steps and drives stop.
void SetUpDockSites(DockPanel& p, const DockMolecule& chosen)
{
    p.first = chosen.first;
    p.last = chosen.last;
    p.key = chosen.key.isEmpty() ? QStringLiteral("A") : chosen.key;
    double d = 0, ref = 0, frac = 0;
    int order = 0;
    BondOrdFromDist(p.fixed, p.moveable, d, ref, frac, order);
    p.dist = d;
    p.order = order;
    // An unbonded pair takes the reference length of order 1. If that lookup leaves 0,
    // DockSiteWindow falls back on the sum of the radii.
    if (order == 0) {
        ref = 0;
        RefBondLen(p.fixed, p.moveable, QStringLiteral("1"), ref);
    }
    double upper = 0, lower = 0;
    BondOrdBounds(order, p.moveable, p.fixed, upper, lower);
    const double radii = AtomRad(1, p.fixed) + AtomRad(1, p.moveable);
    const DockWindow w = DockSiteWindow(order, ref, upper, lower, radii, VdwBound, p.margin, ContactK == 4 * EngScale);
    p.refLen = w.ref;
    p.maxStart = w.maxStart;
    p.minDist = w.minDist;
    // Backups are taken only when an energy was obtained, so a failure here leaves the earlier
    // ones in place.
    if (FitsTables(p) && CalcMolEnergy(0, p.key, p.energy)) {
        ShowEnergy(p);
        TakeBackups(p);
    }
}

namespace {

// The moved side is collected from the moveable site away from the fixed one; the fixed site's
// second partner (its first when the second is the moveable site) is kept out of it. Bare: the
// side is neither analysed nor redrawn after the shift (SideList holds it).
void MoveSide(const DockPanel& p, double dist, bool bare)
{
    int x = MaxLig >= 2 ? Ligand(p.fixed, 2) : 0;
    if (x == p.moveable)
        x = Ligand(p.fixed, 1);
    // The side is shifted to a distance (not to a bond length) only under the dock code.
    const bool push = !EnergySt().Caller.dockAuto;
    // The decision is held in push so that Leave is sent exactly when Enter was, even if the
    // caller flag changes during the shift.
    if (push)
        Observer().RunStep(RunObserver::Step::Enter, DockAutoCode);
    const Hooks& h = HooksSt();
    (bare ? h.CollectSideBare : h.CollectSide)(x, p.fixed, p.moveable, QStringLiteral("1"), dist);
    if (push)
        Observer().RunStep(RunObserver::Step::Leave, DockAutoCode);
}

} // namespace

void PlaceSites(const DockPanel& p, double dist) { MoveSide(p, dist, false); }

bool DockStepMove(DockPanel& p)
{
    const double d = AtomDist(p.fixed, p.moveable);
    if (d <= p.minDist)
        return false;
    p.setDist = d + p.step;
    PlaceSites(p, p.setDist);
    CircleSites(p);
    return true;
}

// Besides the single move of "D", this searches for the lowest energy by stepping the distance,
// turning back and halving the step when the energy gets worse. It returns false only when the
// starting energy cannot be had.
bool DockAutoDrive(DockPanel& p, const QString& subMode, double target)
{
    const RunCaches caches;
    if (subMode == QLatin1String("D")) {
        // One move to the target, where the step-wise approach reached at most a third of an
        // Angstrom and only the way the direction buttons last chose.
        if (target <= 0)
            return true;
        p.setDist = target;
        PlaceSites(p, target);
        MeasureSites(p);
        CircleSites(p);
        if (p.energyShown == QLatin1String("Y"))
            DockEnergy(p, 0);
        return true;
    }
    if (!FitsTables(p) || !CalcMolEnergy(0, p.key, p.energy))
        return false;
    // The best structure so far is the one the drive starts from.
    TakeBackups(p);
    double best = p.energy, gPrev = 0;
    for (int c = 0; c <= 363; ++c) {
        const double d = AtomDist(p.fixed, p.moveable);
        if (d <= p.minDist)
            break;
        p.setDist = d + p.step;
        PlaceSites(p, p.setDist);
        MeasureSites(p);
        CircleSites(p);
        CalcMolEnergy(0, p.key, p.energy);
        Observer().Pause(10);
        if (DihedScanStopped())
            break;
        // The gain is measured against the best energy so far, not the previous step: positive
        // means a new best, and differences below TolE8 count as none.
        const double g = best - p.energy;
        int& sh = p.signHist[static_cast<std::size_t>(c)];
        sh = std::fabs(g) < TolE8 ? 0 : Sgn(g);
        int s = 0;
        // Sums the last six signs, counting no change as a loss. Six values of 1 or -1 give an
        // even sum, so -5 or less means that all six steps failed to gain; the earliest this can
        // happen is c = 6.
        if (sh == -1 && c > 5)
            for (int k = c - 5; k <= c; ++k)
                s += p.signHist[static_cast<std::size_t>(k)] == 0 ? -1 : p.signHist[static_cast<std::size_t>(k)];
        if (c >= 90 || s <= -5) {
            // The search is over, so the best structure is put back. Distance and energy must be
            // worked out again because the panel still holds those of the last trial.
            PutBackups(p);
            MeasureSites(p);
            CalcMolEnergy(0, p.key, p.energy);
            ShowEnergy(p);
            break;
        }
        if (g > TolE8) {
            best = p.energy;
            TakeBackups(p);
        }
        if (sh == -1) {
            // A loss on the second step reverses at full length, since the drive probably set out
            // the wrong way.
            if (c == 1) {
                p.step = -p.step;
            } else if (c > 2) {
                const int prev = p.signHist[static_cast<std::size_t>(c - 1)];
                // Reverses at half length when a loss follows a gain or a standstill, or when
                // losses grow: step 0.1 becomes -0.05, then 0.025. A shrinking loss keeps the
                // step, as the sites are then moving back towards the best energy.
                if (prev == 0 || prev == 1 || (prev == -1 && std::fabs(g) > std::fabs(gPrev)))
                    p.step = -p.step * 0.5;
            }
        }
        gPrev = g;
    }
    return true;
}

// The energy terms come from the shared energy state, so the text is only right straight after the
// energy call for the same structure.
QString ContactSummary(double dist, double minDist)
{
    const EnergyState& e = EnergySt();
    return QStringLiteral("Curr. Dist. :") + NumToStr(dist) + Blank4Str + QStringLiteral("Min. Dist. :") +
           NumToStr(minDist) + Blank4Str + QStringLiteral("Steric :") + NumToStr(e.StericDipE) + Blank4Str +
           QStringLiteral("Lone Pair :") + NumToStr(e.LonePairE) + Blank4Str + QStringLiteral("vdW :") +
           NumToStr(e.MdveE);
}

// ---- The distance energy profile ----------------------------------------------------------------

DistProfileSize DistProfileRows(double step)
{
    DistProfileSize s;
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(step > 0))
        return s;
    // The points span a distance of 1.5: step 0.05 gives 31 points and 31 rows, step 0.01 gives
    // 151 points thinned to 76 rows.
    s.n = plat::CLng(1.5 / step + 1);
    s.rows = s.n >= 101 ? plat::CLng(s.n / 2.0) : s.n;
    return s;
}

DistScan DistProfileScan(DockPanel& p, double step, int fileNo, int pauseMs)
{
    return DistProfileScan(p, step, fileNo, pauseMs, Observer());
}

// Brings the sites together by a positive step per point. The caller must have placed them at
// setDist already, because point 0 is recorded without a move and the reference energy is taken
// there. If the sites start at or below minDist, no point is counted and both positions stay at
// setDist.
DistScan DistProfileScan(DockPanel& p, double step, int fileNo, int pauseMs, const RunObserver& o)
{
    const RunCaches caches;
    EnergyState& st = EnergySt();
    double e0 = 0;
    CalcMolEnergy(1, p.key, e0);
    int contacts = 0, chartRow = 0;
    DistScan out;
    out.minPos = out.maxPos = p.setDist;
    double minE = 0, maxE = 0;
    const DistProfileSize size = DistProfileRows(step);
    st.ChartData.assign(static_cast<std::size_t>(size.rows) + 1, ChartPoint{});
    // Without a window nothing is drawn, and a point whose rigid shift provably leaves the
    // analysis as it was keeps the last one (the structure stands as last analysed here).
    const bool fast = EngineRoutes().fastDistScan && !p.draw;
    std::vector<int> orders;
    // The bond orders of the last analysis are the measure against which each bare shift is
    // judged.
    if (fast)
        orders = BondOrdersNow();
    bool kept = false;
    for (int i = 0; i < size.n; ++i) {
        p.step = -step;
        const double d = AtomDist(p.fixed, p.moveable);
        p.dist = d;
        if (d <= p.minDist)
            break;
        if (i > 0) {
            // The next distance is taken from the measured one, so small errors of earlier shifts
            // do not add up.
            p.setDist = d - step;
            if (fast) {
                MoveSide(p, p.setDist, true);
                if (RigidShiftKeepsAnalysis(orders)) {
                    kept = true;
                } else {
                    // The shift may have altered the bonding, so the structure is analysed and the
                    // orders taken anew; later shifts must be compared with this state.
                    AnalyseStr(0);
                    orders = BondOrdersNow();
                }
            } else {
                PlaceSites(p, p.setDist);
            }
        } else {
            p.step = 0;
        }
        MeasureSites(p);
        if (p.draw) {
            o.Redraw();
            CircleSites(p);
        }
        double e = 0;
        CalcMolEnergy(1, p.key, e);
        p.energy = e;
        o.Progress(1, ContactSummary(RoundedTo(p.dist, 4), p.minDist));
        const double rel = e - e0;
        // Counts points whose vdW term exceeds 50. The count is never reset, so the second such
        // point ends the scan even if others lie between.
        if (st.MdveE > 50)
            ++contacts;
        // The lowest point is the one of strictly lowest energy, the highest likewise.
        if (i == 0 || e < minE) {
            minE = e;
            out.minPos = p.setDist;
        }
        if (i == 0 || e > maxE) {
            maxE = e;
            out.maxPos = p.setDist;
        }
        ++out.points;
        if (fileNo != 0)
            plat::Write(fileNo, {p.setDist, RoundedTo(rel, 4)});
        int row = -1;
        // From 101 points on, only odd ones are charted, starting at row 1; below that the row is
        // the point index.
        if (size.n >= 101) {
            if (i % 2 != 0)
                row = ++chartRow;
        } else {
            row = i;
        }
        if (row >= 0 && row <= size.rows)
            st.ChartData[static_cast<std::size_t>(row)] =
                ChartPoint{QString::number(RoundedTo(p.setDist, 2), 'g', 15), RoundedTo(rel, 2), true};
        o.Progress(3, WorkingStr);
        if (p.showDistance)
            p.showDistance(NumToStr(RoundedTo(p.dist, 4)));
        ShowEnergy(p);
        o.Pause(pauseMs);
        if (contacts >= 2 || DihedScanStopped())
            break;
    }
    // What comes after the scan finds the structure analysed where it stands, as every point
    // leaves it in the plain run.
    if (kept)
        AnalyseStr(0);
    return out;
}

// Sets the starting distance, runs the scan and reports where the extremes lie. The sites stay at
// the last point reached; moving them to the lowest or highest position is left to the caller.
DockProfileOutcome ScanDistProfile(DockPanel& p, const DockDriveOptions& opts, const RunObserver& o)
{
    const RunCaches caches;
    EnergyState& st = EnergySt();
    st.CeilingHit = 0;
    const QString logPath = LogBase + QStringLiteral("-DIEP.log");
    const int logState = opts.store ? 1 : 2;
    const double step = opts.unitDistance;
    p.setDist = opts.startDistance;
    // Must come before the scan, which takes its reference energy and its first point from this
    // placement.
    PlaceSites(p, p.setDist);
    if (p.showStep)
        p.showStep(NumToStr(step));

    int fileNo = 0;
    if (logState == 1) {
        fileNo = plat::FreeFile();
        plat::Open(logPath, plat::OpenMode::Append, fileNo);
        plat::Write(fileNo, {QStringLiteral("Distance Energy Profile data, ")});
        plat::Write(fileNo, {QStringLiteral("Distance, Energy")});
    }

    const DistScan scan = DistProfileScan(p, step, fileNo, logState == 1 ? 500 : 100, o);
    if (logState == 1)
        plat::Close(fileNo);

    // Shown after a stopped scan too, with the points gathered up to then.
    if (HooksSt().ShowProfileChart)
        HooksSt().ShowProfileChart();
    o.Progress(3, QString());
    o.Pause(-1);
    DockProfileOutcome out;
    out.minPos = scan.minPos;
    out.maxPos = scan.maxPos;
    return out;
}

} // namespace qb
