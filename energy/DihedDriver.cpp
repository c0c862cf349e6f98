// The dihedral driver, its orientation and its adaptive drive, the dihedral loop of the
// minimiser's rounds, and the two menu entries.
#include "energy/DihedDriver.h"

#include "analysis/Analyse.h"
#include "analysis/BondWindows.h"
#include "analysis/Measure.h"
#include "analysis/Rings.h"
#include "energy/DihedArray.h"
#include "energy/Energy.h"
#include "energy/EnergyReport.h"
#include "energy/Minimise.h"
#include "energy/RunObserver.h"
#include "energy/ScanAhead.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/RunStop.h"
#include "model/Rounding.h"

#include <QScopeGuard>

#include <cmath>
#include <vector>

namespace qb {

namespace {

const QString HaltedStr = QStringLiteral("The routine was halted.");

int Sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

double Rounded4(double x) { return RoundedTo(x, 4); }

// The energy data panel's Label18 names the dihedral being turned while the panel is up, and is
// emptied when the driver ends.
void ShowDihedOnEnergyPanel(const QString& atoms)
{
    const Hooks& h = HooksSt();
    const bool shown = h.EnergyPanelShown && h.EnergyPanelShown();
    if (!shown && !atoms.isEmpty())
        return;
    EnergySt().PanelDihedral = atoms;
    if (shown && h.RefreshEnergyPanel && !UnseenBatchRun())
        h.RefreshEnergyPanel();
}

// The 1-5 distance and its bond order.
double Distance15(int& order)
{
    double d = 0, ref = 0, frac = 0;
    order = 0;
    BondOrdFromDist(DihedAtoms(1), DihedAtoms(5), d, ref, frac, order);
    return d;
}

// The unsigned dihedral (1)-(2)-(3)-(4), or the bond angle (1)-(2)-(4) when (2) = (3).
double RawAngle()
{
    if (DihedAtoms(2) == DihedAtoms(3))
        return Rounded4(BondAngle(DihedAtoms(1), DihedAtoms(2), DihedAtoms(4)));
    return Rounded4(DihedAngle(DihedAtoms(1), DihedAtoms(2), DihedAtoms(3), DihedAtoms(4)));
}

std::vector<double> TakeCoords(int first, int last)
{
    std::vector<double> c;
    c.reserve(static_cast<std::size_t>(std::max(0, last - first + 1)) * 3);
    for (int a = first; a <= last; ++a)
        c.insert(c.end(), {AtomX(a), AtomY(a), AtomZ(a)});
    return c;
}

void PutCoords(int first, const std::vector<double>& c)
{
    for (std::size_t k = 0; k + 2 < c.size(); k += 3) {
        const int a = first + static_cast<int>(k / 3);
        AtomX(a) = c[k];
        AtomY(a) = c[k + 1];
        AtomZ(a) = c[k + 2];
    }
}

void SaveBest(double e)
{
    int n = 0, mode = 0;
    KeepBestCoords(n, mode, e);
}

void RestoreBest(double& e)
{
    int n = 0, mode = 1;
    KeepBestCoords(n, mode, e);
}


void Redraw()
{
    if (ShowMinDraw != Yea)
        return;
    MarkDihed = Yea;
    Observer().Redraw();
}

bool OnPath(int atom)
{
    int pos = 0;
    RingPathPos(atom, pos);
    return pos > 0;
}

// A double bond is left alone in the global command, unless its far atom carries the "*" mark
// with a fourth partner and its near atom is an oxygen.
bool DoubleBondKept(int a2, int a3)
{
    if (!(PiStatus(a3) >= 2 && PiStatus(a2) > 1))
        return false;
    double d = 0, ref = 0, frac = 0;
    int order = 0;
    BondOrdFromDist(a2, a3, d, ref, frac, order);
    if (order < 2)
        return false;
    const bool exception = AtomSym(a3).contains(QLatin1Char('*')) && MaxLig >= 4 && Ligand(a3, 4) != 0 &&
                           AtomSym(a2) == QLatin1String("O");
    return !exception;
}

} // namespace

double SweptAngleNow()
{
    if (DihedAtoms(2) == DihedAtoms(3))
        return RawAngle();
    // A positive turn about the bond from (3) towards (2) raises the dihedral taken with the
    // opposite sign to SignedDihedAngle's.
    double a = -SignedDihedAngle(DihedAtoms(1), DihedAtoms(2), DihedAtoms(3), DihedAtoms(4));
    if (a < 0)
        a += 360;
    return Rounded4(a);
}

bool DihedScanStopped()
{
    return RunStopped() || StopReq == StopRequest::Yea;
}

void CollectDihedSide(int x, int fixed, int moved)
{
    HooksSt().CollectSide(x, fixed, moved, QStringLiteral("1"), 1.0);
    // The collection starts from both bond atoms, so the fixed atom's own terminal partners come
    // with it; turned about the bond they would bend the fixed atom's angles. The side keeps what
    // the moved atom reaches without passing the fixed one.
    std::vector<int> side;
    for (long k = 1; k <= SideList.UBound() && SideList(k) != 0; ++k)
        side.push_back(SideList(k));
    std::vector<char> inSide(static_cast<std::size_t>(NumAtoms) + 2, 0), kept(inSide.size(), 0);
    for (int a : side)
        if (a > 0 && a <= NumAtoms)
            inSide[static_cast<std::size_t>(a)] = 1;
    std::vector<int> order{moved};
    if (moved > 0 && moved <= NumAtoms)
        kept[static_cast<std::size_t>(moved)] = 1;
    for (std::size_t t = 0; t < order.size(); ++t) {
        const int a = order[t];
        for (int s = 1; s <= MaxLig; ++s) {
            const int l = Ligand(a, s);
            if (l == 0)
                break;
            if (l == fixed || l > NumAtoms || !inSide[static_cast<std::size_t>(l)] || kept[static_cast<std::size_t>(l)])
                continue;
            kept[static_cast<std::size_t>(l)] = 1;
            order.push_back(l);
        }
    }
    for (long k = 0; k <= SideList.UBound(); ++k)
        SideList(k) = 0;
    long n = 0;
    for (int a : side)
        if (a == fixed || (a > 0 && a <= NumAtoms && kept[static_cast<std::size_t>(a)]))
            SideList(++n) = a;
}

namespace {

// The turn about the bond (or the bend of the angle) of the coordinates X, Y, Z (each a table by
// atom number): the structure's own or a copy.
template <typename Table>
void TurnSide(double angle, Table& X, Table& Y, Table& Z)
{
    const int a1 = DihedAtoms(1), a2 = DihedAtoms(2), a3 = DihedAtoms(3), a4 = DihedAtoms(4);
    if (a2 == 0 || MovList.size() == 0)
        return;
    double ox = X(a2), oy = Y(a2), oz = Z(a2);
    double ux = 0, uy = 0, uz = 0;
    if (a3 != a2 && a3 != 0) {
        // About the bond, from the fixed atom towards the rotating one.
        ux = X(a2) - X(a3);
        uy = Y(a2) - Y(a3);
        uz = Z(a2) - Z(a3);
    } else if (a1 != 0 && a4 != 0) {
        // A bond angle bends in its own plane, about the plane's normal through the vertex.
        const double px = X(a1) - ox, py = Y(a1) - oy, pz = Z(a1) - oz;
        const double qx = X(a4) - ox, qy = Y(a4) - oy, qz = Z(a4) - oz;
        ux = py * qz - pz * qy;
        uy = pz * qx - px * qz;
        uz = px * qy - py * qx;
    }
    const double len = std::sqrt(ux * ux + uy * uy + uz * uz);
    if (!(len > 0))
        return;
    ux /= len;
    uy /= len;
    uz /= len;
    const double t = angle * M_PI / 180.0, c = std::cos(t), s = std::sin(t), k = 1 - c;
    const double r00 = c + ux * ux * k, r01 = ux * uy * k - uz * s, r02 = ux * uz * k + uy * s;
    const double r10 = uy * ux * k + uz * s, r11 = c + uy * uy * k, r12 = uy * uz * k - ux * s;
    const double r20 = uz * ux * k - uy * s, r21 = uz * uy * k + ux * s, r22 = c + uz * uz * k;
    const long count = MovList(0);
    for (long i = 1; i <= count && i <= MovList.UBound(); ++i) {
        const int a = MovList(i);
        if (a <= 0 || a > NumAtoms || a == a2 || (a == a3 && a3 != a2))
            continue;
        const double x = X(a) - ox, y = Y(a) - oy, z = Z(a) - oz;
        X(a) = ox + r00 * x + r01 * y + r02 * z;
        Y(a) = oy + r10 * x + r11 * y + r12 * z;
        Z(a) = oz + r20 * x + r21 * y + r22 * z;
    }
}

} // namespace

void TurnDihedSide(double angle) { TurnSide(angle, AtomX, AtomY, AtomZ); }

void TurnDihedSideOf(double angle, StepCoords& c)
{
    struct Column {
        std::vector<double>& v;
        double& operator()(long a) { return v.at(static_cast<std::size_t>(a)); }
    };
    Column x{c.x}, y{c.y}, z{c.z};
    TurnSide(angle, x, y, z);
}

void OrientDihed(const QString& name, int& pivot)
{
    int a3 = DihedAtoms(3);
    const int a2 = DihedAtoms(2);
    const RunObserver& o = Observer();
    if (a2 == a3) {
        // A bond angle: its two bonds lie in the picture's plane, not along its line of sight,
        // whichever round turns it; the turn takes the range of the atom's own molecule.
        CallerFacts facts = EnergySt().Caller;
        facts.turnsIntoPicture = facts.quickMeasure = false;
        const CallerScope plane(EnergySt().Caller, facts);
        OrientMolecule(DihedAtoms(1), a2, DihedAtoms(4));
    } else {
        OrientMolecule(a3, a2, 0);
    }
    AnchorMolecule(name, a2);
    pivot = a2;
    long n = 0;
    while (n < SideList.UBound() && SideList(n + 1) != 0)
        ++n;
    if (MovList.UBound() < n + 1)
        MovList.ReDim(0, n + 1);
    for (long k = 0; k <= MovList.UBound(); ++k)
        MovList(k) = 0;
    MovList(0) = static_cast<int>(n);
    for (long k = 1; k <= n; ++k)
        MovList(k) = SideList(k);
    o.Redraw();
}

void DihedRotScan(const QString& mode, double& step, const QString& view, int first, int last, int pivot,
                  double& dist, double& angle, double& energy)
{
    (void)pivot;
    const bool round = EnergySt().Caller.round == CallerFacts::Round::Dihedral;
    const QString name = first > LastAtomA ? QStringLiteral("B") : QStringLiteral("A");
    for (long k = 0; k <= DihedStepSign.UBound(); ++k)
        DihedStepSign(k) = 0;
    if (EnergySt().MinModeCode == QLatin1String("DG"))
        EnergySt().MinModeCaption = QStringLiteral("Dihedral Mode");
    double e = energy;
    CalcMolEnergy(0, name, e);
    energy = e;
    std::vector<double> kept;
    double best = e;
    if (!round)
        kept = TakeCoords(first, last);
    else if (e < EnergySt().StrainE)
        SaveBest(e);
    // The best coordinates of the scan back in place, with their energy.
    const auto putBestBack = [&] {
        if (round) {
            RestoreBest(energy);
        } else {
            PutCoords(first, kept);
            CalcMolEnergy(0, name, energy);
        }
    };
    const double target = angle, targetDist = dist;
    double swept = SweptAngleNow();
    double prevE = e, prevChange = 0, prevDiff = 0;
    int tally = 0, order = 0;
    const bool energyMode = mode == QLatin1String("E");
    const int cap = energyMode ? 90 : 360;
    ScanAhead ahead;
    for (int i = 0;; ++i) {
        TurnDihedSide(step);
        const bool panel = HooksSt().ExamPanelShown && HooksSt().ExamPanelShown() && HooksSt().ExamPanelEnergy;
        if (view == QLatin1String("Y") || energyMode) {
            const int show = view == QLatin1String("Y") ? 1 : 0;
            // A drive down the energy turns by the same step again and again: its next steps are
            // scored ahead on the workers.
            if (!(energyMode && ahead.Take(step, show, e)))
                CalcMolEnergy(show, name, e);
            energy = e;
            if (panel)
                HooksSt().ExamPanelEnergy(e);
        } else if (panel) {
            // The panel shows the conformer's energy as it turns; a drive to an angle or a distance
            // does not steer by it, so it is computed apart and the drive's own results stay as
            // they were.
            double shown = e;
            if (CalcMolEnergy(0, name, shown))
                HooksSt().ExamPanelEnergy(shown);
        }
        // Drawn once the panel shows this conformer's energy, so picture and value change together.
        Redraw();
        dist = Distance15(order);
        // The swept angle from the signed dihedral (a reading exactly on 0 or 180 is no tie).
        swept = SweptAngleNow();
        angle = swept;
        if (energyMode) {
            if (i >= 1) {
                const double ref = round ? EnergySt().StrainE : best;
                double gain = ref - e;
                if (std::fabs(gain) < TolE8)
                    gain = 0;
                DihedStepSign(std::min(i, 364)) = Sign(gain);
                const double change = e - prevE;
                const bool rise = change > TolE8;
                if (rise && i >= 6) {
                    for (int k = i - 5; k <= i; ++k)
                        tally += DihedStepSign(std::min(k, 364)) > 0 ? 1 : -1;
                }
                if (i >= cap || tally <= -5) {
                    putBestBack();
                    break;
                }
                if (gain > 0) {
                    if (round)
                        SaveBest(e);
                    else {
                        kept = TakeCoords(first, last);
                        best = e;
                    }
                }
                if (!rise)
                    ++DihedStepSign(365);
                if (rise && change > std::fabs(prevChange))
                    step = -step / 10;
                prevChange = change;
            }
            prevE = e;
        } else {
            const bool toAngle = mode == QLatin1String("A");
            // Towards the target by the shorter way round.
            const bool dihedral = DihedAtoms(2) != DihedAtoms(3);
            const double diff = toAngle ? (dihedral ? std::remainder(target - swept, 360.0) : target - swept)
                                        : dist - targetDist;
            if (std::fabs(diff) <= (toAngle ? 0.1 : 0.001) || i >= cap)
                break;
            if (toAngle && std::fabs(diff) < 5 && std::fabs(step) > 0.1)
                step /= 2;
            if (!toAngle && std::fabs(step) > 0.02 && std::fabs(diff) < 0.05)
                step /= 10;
            if (i > 0 && Sign(diff) != Sign(prevDiff) && Sign(diff) != 0)
                step = -step / 2;
            else if (i > 0 && std::fabs(diff) > std::fabs(prevDiff))
                step = -step;
            prevDiff = diff;
        }
        // Paced for the eye, never held for a click: a drive runs to its end unless stopped.
        if (ShowMinDraw == Yea || !round)
            Observer().Pause(10);
        if (DihedScanStopped()) {
            if (energyMode)
                putBestBack();
            break;
        }
    }
    MarkDihed = Nay;
}

void DihedDriver(const QString& name)
{
    // A diffraction structure keeps its measured dihedrals, also when its user declined the
    // hydrogens-only restriction (2): that answer frees the atoms, not the bonds' turns.
    if (XrayHLpOnly != 0)
        return;
    const RunObserver& o = Observer();
    int sel = 0, first = 0, last = 0;
    QString mol = name;
    RunMolecule(sel, mol, first, last, 0);
    const bool round = EnergySt().Caller.round == CallerFacts::Round::Dihedral;
    double e = 0;
    if (!round)
        CalcMolEnergy(1, mol, e);
    else
        RestoreBest(e);
    RotBondScan = Nay;
    DihedAutoOn = Nay;
    if (EnergySt().Caller.round == CallerFacts::Round::DriverGlobalStart) {
        o.RunStep(RunObserver::Step::Leave, QString());
        o.RunStep(RunObserver::Step::Enter, QStringLiteral("MINMDH"));
    }
    const bool global = EnergySt().Caller.round == CallerFacts::Round::DriverGlobal;
    bool halted = false;
    for (int j = 1; DihedTab.size() > 0 && j <= NumDiheds && j <= DihedTab.UBound(1) && DihedTab(j, 1) != 0; ++j) {
        int at[5] = {0, DihedTab(j, 1), DihedTab(j, 2), DihedTab(j, 3), DihedTab(j, 4)};
        if (global && DoubleBondKept(at[2], at[3]))
            continue;
        DihedScanOn = Yea;
        int ring = global ? 2 : -1;
        RingSearch(at[3], ring);
        bool on[5] = {false, false, false, false, false};
        if (ring > 0)
            for (int k = 1; k <= 4; ++k)
                on[k] = OnPath(at[k]);
        if (ring == 3 && on[2])
            continue;
        // The name as asked for: the pair drives nothing, even with one molecule loaded.
        const bool inA = at[1] <= LastAtomA, inB = at[1] >= FirstAtomB && NumMols == 2;
        if (!((name == QLatin1String("A") && inA) || (name == QLatin1String("B") && inB)))
            continue;
        for (int k = 1; k <= 4; ++k)
            DihedAtoms(k) = at[k];
        DihedAtoms(5) = at[4];
        // Inside a ring the flap of atom 2 across its ring neighbours is what turns.
        if (ring >= 4 && on[1] && on[2] && on[3])
            std::swap(DihedAtoms(1), DihedAtoms(2));
        ShowDihedOnEnergyPanel(QStringLiteral("%1-%2-%3-%4")
                                   .arg(DihedAtoms(1))
                                   .arg(DihedAtoms(2))
                                   .arg(DihedAtoms(3))
                                   .arg(DihedAtoms(4)));
        CollectDihedSide(DihedAtoms(4), DihedAtoms(3), DihedAtoms(2));
        DihedAutoOn = Yea;
        if (global) {
            if (HooksSt().ActivatAutoMin)
                HooksSt().ActivatAutoMin(mol, 1);
            if (DihedScanStopped()) {
                halted = true;
                DihedAutoOn = Nay;
                break;
            }
        } else {
            int pivot = 0;
            OrientDihed(mol, pivot);
            double step = 10, dist = 0, angle = 0, scanE = 0;
            DihedRotScan(QStringLiteral("E"), step, QStringLiteral("Y"), first, last, pivot, dist, angle, scanE);
            if (round) {
                if (scanE > EnergySt().StrainE)
                    RestoreBest(scanE);
                else
                    SaveBest(scanE);
            }
            if (DihedScanStopped()) {
                if (round)
                    RestoreBest(scanE);
                halted = true;
                DihedAutoOn = Nay;
                break;
            }
        }
        DihedAutoOn = Nay;
        o.Pause(10);
        if (DihedScanStopped()) {
            halted = true;
            break;
        }
    }
    for (int k = 1; k <= 4; ++k)
        DihedAtoms(k) = 0;
    o.Redraw();
    DihedScanOn = Nay;
    o.Progress(1, halted ? HaltedStr : QString());
    ShowDihedOnEnergyPanel(QString());
    if (HooksSt().ClearExamPanel)
        HooksSt().ClearExamPanel();
}

void DihedRound(const QString& name)
{
    MinimiserState& m = MinSt();
    EnergyState& st = EnergySt();
    const RunObserver& o = Observer();
    if (st.Caller.round != CallerFacts::Round::Dihedral || XrayHLpOnly != 0 || m.MinRounds > m.MaxMinCycles)
        return;
    const QString keptMode = st.MinModeCode;
    st.MinModeCode = QStringLiteral("DG");
    // A pass that gains less than the convergence threshold keeps its gain and ends the loop; ten
    // passes end it in any case.
    for (int pass = 1; pass <= 10; ++pass) {
        // The driver keeps each better conformation as the best as it goes, so the pass's gain
        // is measured from the energy it started at.
        const double start = st.StrainE;
        DihedDriver(name);
        double e = 0;
        CalcMolEnergy(1, name, e);
        const double gain = start - e;
        if (gain <= 0) {
            if (-gain >= TolE8)
                RestoreBest(e);
            break;
        }
        ++m.DihedGains;
        SaveBest(e);
        if (gain < m.ConvThresh || DihedScanStopped())
            break;
    }
    st.MinModeCode = keptMode;
    // The driver's turns may have left another step on top: the round's own comes back.
    if (st.Caller.round != CallerFacts::Round::Dihedral) {
        o.RunStep(RunObserver::Step::Leave, QString());
        o.RunStep(RunObserver::Step::Enter, QStringLiteral("MINMRB"));
    }
}

} // namespace qb
