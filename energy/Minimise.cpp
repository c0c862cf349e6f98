// The minimisation driver, the thoroughness table, the best-coordinate store and the end of an
// energy session. The cycle loop is in CycleLoop.cpp, the pre-minimisation check in
// PreMinCheck.cpp.
#include "energy/Minimise.h"

#include "analysis/Analyse.h"
#include "analysis/Delocalisation.h"
#include "analysis/PartialBonds.h"
#include "energy/DihedDriver.h"
#include "energy/Energy.h"
#include "energy/EnergyReport.h"
#include "energy/DihedArray.h"
#include "energy/ForceField.h"
#include "energy/Routes.h"
#include "energy/RunObserver.h"
#include "energy/SweepAgain.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/RunStop.h"
#include "model/Rounding.h"
#include "platform/Clock.h"

#include <cmath>
#include <optional>

namespace qb {

namespace {

bool InUse(int list) { return TSBond.size() > 0 && TSBond.InBounds(list, 0, 1) && TSBond(list, 0, 0) != 0; }

// Whatever the driver pushed and switched off is put back on every way out, early returns and an
// abandoned evaluation included.
class RunGuard {
public:
    RunGuard() : depth_(Observer().Frame({})) {}
    ~RunGuard() { Observer().Frame({.unwindTo = depth_, .menus = RunFrame::Menus::On}); }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    int depth_;
};

double FinalRounded(double e)
{
    return RoundedTo(e, e <= 1000 ? 6 : EnergyDecimals(e));
}

// Runs nobody watches (special, anneal, short): automatic thoroughness, nothing drawn, every
// dihedral, and a diffraction structure moves only its hydrogens and lone pairs.
void UnattendedSettings()
{
    MinSt().MinThoro = QStringLiteral("Auto");
    ShowMinDraw = ShowClashes = Nay;
    ViewMinFlag = 0;
    SetDihedArray(QStringLiteral("All"));
    if (XrayHLpOnly != 0)
        XrayHLpOnly = 1;
}

bool KnownMode(const QString& code)
{
    return code == QLatin1String("N") || code == QLatin1String("S") || code == QLatin1String("AH");
}

// The answers to the mode prompt and its follow-up prompts put in place. Returns the mode code.
QString ApplyChoice(const MinChoice& c)
{
    if (!KnownMode(c.mode))
        return c.mode;
    if (c.mode != QLatin1String("N")) {
        UnattendedSettings();
        return c.mode;
    }
    if (!c.thoroughness.isEmpty())
        MinSt().MinThoro = c.thoroughness;
    ShowMinDraw = ShowClashes = YesNo::Of(c.watch);
    ViewMinFlag = c.watch ? 1 : 0;
    if (c.dihedralSet)
        SetDihedArray(*c.dihedralSet);
    // "No" is remembered as 2: the user declined the restriction, and nothing restricts.
    if (c.hydrogensOnly)
        XrayHLpOnly = *c.hydrogensOnly ? 1 : 2;
    return c.mode;
}

// A batch command line's choice: nothing drawn, every dihedral, and the thoroughness and mode it
// names (the normal mode with the terminal dihedrals).
void ApplyBatchChoice(const MinChoice& c)
{
    ShowMinDraw = ShowClashes = Nay;
    ViewMinFlag = 0;
    SetDihedArray(QStringLiteral("All"));
    if (!c.thoroughness.isEmpty())
        MinSt().MinThoro = c.thoroughness;
    if (c.mode.isEmpty())
        return;
    EnergySt().MinModeCode = c.mode;
    if (c.mode == QLatin1String("N"))
        LoadTermDiheds();
}

// The observer and the routes a run was given stand for the engine's own while it runs, and the
// run's own caches serve its evaluations.
class RunSetting {
public:
    RunSetting(const RunObserver& observer, const Routes& routes)
        : observer_(HooksSt().EnergyObserver), routes_(&routes == &EngineRoutes() ? std::nullopt : std::optional(EngineRoutes()))
    {
        HooksSt().EnergyObserver = &observer;
        if (routes_)
            EngineRoutes() = routes;
    }
    ~RunSetting()
    {
        HooksSt().EnergyObserver = observer_;
        if (routes_)
            EngineRoutes() = *routes_;
    }
    RunSetting(const RunSetting&) = delete;
    RunSetting& operator=(const RunSetting&) = delete;

private:
    const RunObserver* observer_;
    std::optional<Routes> routes_;
    RunCaches caches_;
};

// The analysis between passes starts a new structure generation, and it ends by recomputing
// every molecule's energy, which leaves the last molecule's range selected (B's, with a pair).
// The run goes on over its own molecule: its table and its range again, or its sweeps and its
// best coordinates would cover only the first rows of the pair's table while the whole pair is
// turned at random, drifting B into A.
void AnalyseForRun(int mol, const QString& name, int first, int last)
{
    AnalyseStr(NumAtoms);
    BuildEnergyTable(mol, first, last - first + 1);
    int sel = mol, from = -1, to = 0;
    QString chosen = name;
    RunMolecule(sel, chosen, from, to, 0);
}

} // namespace

void SetMinThoroughness()
{
    MinimiserState& m = MinSt();
    struct Row {
        const char* name;
        int rounds, passes, thresh;
        bool halfMoves;
    };
    static constexpr Row table[] = {{"Auto", 4, 2, 0, false},
                                    {"Quick", 1, 1, 2, true},
                                    {"Thoro", 8, 3, 1, false},
                                    {"Rigor", 10, 4, 1, false}};
    for (const Row& r : table) {
        if (m.MinThoro != QLatin1String(r.name))
            continue;
        m.MaxMinCycles = r.rounds;
        m.MinPasses = r.passes;
        m.ThreshMode = r.thresh;
        // Half the moves, rounded to the nearest whole number with halves to even.
        EnergySt().AxisMoves = r.halfMoves ? static_cast<int>(std::nearbyint(m.AxisMovesUser / 2.0)) : m.AxisMovesUser;
        return;
    }
}

void KeepBestCoords(int& count, int& mode, double& energy)
{
    MinimiserState& m = MinSt();
    if (count == 0)
        count = MolRange(2) - MolRange(1) + 1;
    const int rows = std::min<int>(count, static_cast<int>(EngTable.size() > 0 ? EngTable.UBound(1) : 0));
    if (mode == 0) {
        if (energy > m.BestStrainE)
            return;
        if (m.BestStrainE - energy >= m.ConvThresh)
            m.StallCount = 0;
        m.BestStrainE = EnergySt().StrainE = energy;
        m.BestX.assign(rows + 1, 0.0);
        m.BestY.assign(rows + 1, 0.0);
        m.BestZ.assign(rows + 1, 0.0);
        for (int w = 1; w <= rows; ++w) {
            const int a = static_cast<int>(EngTable(w, 0, 0));
            m.BestX[w] = AtomX(a);
            m.BestY[w] = AtomY(a);
            m.BestZ[w] = AtomZ(a);
        }
        KeptSweepIsBest(energy);
    } else if (mode == 1) {
        const int kept = std::min<int>(rows, static_cast<int>(m.BestX.size()) - 1);
        for (int w = 1; w <= kept; ++w) {
            const int a = static_cast<int>(EngTable(w, 0, 0));
            AtomX(a) = m.BestX[w];
            AtomY(a) = m.BestY[w];
            AtomZ(a) = m.BestZ[w];
        }
        // The molecule's energy at the restored coordinates: one evaluation sweep.
        if (EngTableReady == 1) {
            int n = EnergySt().KeyCount, start = 0, direction = 0;
            MinSweep(n, start, direction, energy);
        }
    }
}

void MinSweep(int& count, int& start, int& direction, double& energy)
{
    if (MinSt().Sweep)
        MinSt().Sweep(count, start, direction, energy);
    else
        MinAtomSweep(count, start, direction, energy);
}

void EndEnergySession(int mode)
{
    MinimiserState& m = MinSt();
    if (mode == 0) {
        if (HooksSt().UnloadEnergyPanel)
            HooksSt().UnloadEnergyPanel();
        if (HooksSt().UnloadExamPanel)
            HooksSt().UnloadExamPanel();
        EngFormUp = Nay;
    }
    m.MinRoundsM = 0;
    m.MinRounds = 0;
    // A cleared session is reset as a run: the reset puts the mode and the stop flags back only
    // while a run counts as active, so the run is active for the reset alone. A normal end resets
    // the atom terms only and keeps the molecule totals: the energy data panel stays open after
    // the command, and its LOG writes the close-contact total (MDVE) afresh from them, so a
    // molecule with close contacts zeroed here would be logged as having none. Either way the
    // session ends with nothing active.
    const bool cleared = StopReq == StopRequest::Clear;
    MinActive = cleared ? 1 : 0;
    int level = cleared ? 2 : 0;
    ResetEnergyTerms(level);
    MinActive = 0;
    Observer().Frame({.menus = RunFrame::Menus::On});
    // One pass of the event loop; the energy lines in the I/O BOX stay for the user to read, and
    // the run's TERMINATE button goes: nothing is left to stop.
    plat::YieldEvents();
    Observer().Frame({.stopButtonAway = true});
    DihedScanOn = Nay;
}

QString UnsettledPartialBondAtoms()
{
    QString atoms;
    if (!InUse(3))
        return atoms;
    for (long e = 1; TSBond.InBounds(3, e, 0) && TSBond(3, e, 0) != 0; ++e)
        atoms += (atoms.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(TSBond(3, e, 0));
    return atoms;
}

MinOutcome MinimizeMol(const MinOptions& options, const RunObserver& observer, const Routes& routes)
{
    MinimiserState& m = MinSt();
    EnergyState& st = EnergySt();
    double energy = options.startEnergy;
    if (NumAtoms == 0) {
        NumMols = StrLoaded = CurMol = 0;
        return {.energy = energy};
    }
    const RunSetting setting(observer, routes);
    RunGuard guard;
    const RunObserver& o = Observer();
    o.RunStep(RunObserver::Step::Enter, QStringLiteral("MinmMolE"));
    const bool batch = options.batch;

    // One-electron and ionic bonds are settled before anything is measured.
    if (InUse(3)) {
        if (batch) {
            TellBatchRefusal(QStringLiteral("partial bonds at atoms ") + UnsettledPartialBondAtoms());
            return {.energy = energy};
        }
        if (TSBond.InBounds(3, 0, 1) && TSBond(3, 0, 1) == 0 && options.ask)
            options.ask->SettlePartialBonds();
        if (TSBond.InBounds(3, 0, 1) && TSBond(3, 0, 1) == 2)
            FixTSBonds();
    }

    QString name = batch ? QStringLiteral("A") : QString();
    int mol = 0, first = 0, last = 0;
    if (!PreMinCheck({.ask = options.ask, .molecule = options.molecule}, name, mol, first, last, 1)) {
        StopReq = StopRequest::Clear;
        return {.energy = energy, .refused = true};
    }
    // The redraw and the re-centring hand back the name of the molecule they handled last ("B"
    // after drawing a pair); the run's own name must survive them, or its rounds and its final
    // energy would be one molecule's.
    const auto redraw = [&name, &o] { o.Redraw(name); };

    o.Progress(3, Blank4Str);
    if (ShortMinRun != 1) {
        o.Frame({.caption = QStringLiteral("CONTINUE")});
        EnergySt().MinResult.clear();
        double e = 0;
        QuickMolEnergy(QStringLiteral("MINQPRE"), name, e);
    }
    o.Frame({.caption = QStringLiteral("TERMINATE")});
    StopReq = StopRequest::Nay;
    MinActive = 1;
    LoadAllDiheds();

    if (batch) {
        ApplyBatchChoice(options.batchChoice);
    } else if (ShortMinRun == 1) {
        st.MinModeCode = QStringLiteral("N");
        UnattendedSettings();
    } else {
        st.MinModeCode = ApplyChoice(options.ask ? options.ask->ChooseMode() : MinChoice{});
        if (!KnownMode(st.MinModeCode)) {
            st.MinModeCode = QStringLiteral("N");
            EndEnergySession(0);
            return {.energy = energy};
        }
    }

    SetMinThoroughness();
    ShowDihedGraph = Nay;
    const QString keptMode = st.MinModeCode, keptDihedMode = DihedSetMode;
    const YesNo keptDraw = ShowMinDraw;
    const int keptShort = ShortMinRun, keptXray = XrayHLpOnly;
    o.Frame({.menus = RunFrame::Menus::Off});
    // The run's own stop: STOP and TERMINATE reach it while its passes go on, and it ends with
    // them, before the final energy, whose sweeps a stop must not cut short.
    std::optional<RunStop> run;
    run.emplace();
    EnergySt().StartStrainE = 0;
    const int keptDeloc = DelocEngOn;
    DelocEngOn = 0;
    m.MinTotalCycles = 0;
    const bool keepBondsAtStart = KeepBonds == Yea;
    const std::uint32_t started = plat::timeGetTime();

    for (int pass = 1; pass <= m.MinPasses; ++pass) {
        st.MinModeCode = keptMode;
        DihedSetMode = keptDihedMode;
        ShortMinRun = keptShort;
        XrayHLpOnly = keptXray;
        ShowMinDraw = keptDraw;
        MinActive = 1;

        // The dihedral round needs dihedrals to turn; until the table holds one, rounds are plain.
        const bool dihedRound = DihedTab.size() > 0 && DihedTab(DihedTab.LBound(1), 1) != 0 &&
                                DihedSetMode != QLatin1String("none") && XrayHLpOnly != 1 && ShortMinRun != 1;
        o.RunStep(RunObserver::Step::Enter, dihedRound ? QStringLiteral("MINMRB") : QStringLiteral("MINM"));
        CentreMolecule(name);

        EnergySt().StrainE = energy != 0 ? energy : NoEnergyYet + 2;
        m.BestStrainE = EnergySt().StrainE;
        m.ConvThresh = TolE5;
        int count = st.KeyCount, save = 0;
        double below = EnergySt().StrainE - 1e-6;
        KeepBestCoords(count, save, below);
        redraw();

        m.MinRounds = m.MinRoundsM = m.DihedGains = m.LastGainCycle = m.FailCount = 0;
        m.LastGainE = 0;
        MinCycles = 0;
        EnergySt().AxisLevel = 0;
        int round = 0;
        EnergySt().MinResult = QStringLiteral("NOK");
        m.MinStatusMsg.clear();
        StopReq = StopRequest::Nay;
        const int cycleCap = m.MinThoro == QLatin1String("Quick") ? 90 : 360;
        o.Pause(10);

        while (StopReq != StopRequest::Yea && !run->Stopped()) {
            o.Progress(2, QStringLiteral("Working..."), RunObserver::Show::IfBlank);
            energy = 0;
            if (m.DihedGains == 0) {
                ++m.MinRoundsM;
                ++m.MinRounds;
            } else {
                m.DihedGains = 0;
            }
            if (++round == 3 && keepBondsAtStart) {
                // The analysis may have removed or re-sorted atoms, and it starts a new structure
                // generation: the table is built again, and the coordinates as they now stand are
                // the best, so that no restore scatters them over the old rows.
                AnalyseForRun(mol, name, first, last);
                KeepBonds = Nay;
                double now = m.BestStrainE - 1e-6;
                int n = 0, mode0 = 0;
                KeepBestCoords(n, mode0, now);
            }
            redraw();
            if (!m.MinStatusMsg.isEmpty())
                o.Progress(1, m.MinStatusMsg);
            if (MolEngReady(mol) == Yea && EngTableReady == 1)
                MinCycleLoop(name, 0, st.MinModeCode, energy);
            // The round and cycle caps end the passes' rounds as a halt, not as a stop.
            if (m.MinRounds > m.MaxMinCycles || MinCycles >= cycleCap)
                break;
            if (StopReq == StopRequest::Yea || run->Stopped())
                break;
            if (st.Caller.round == CallerFacts::Round::Plain) {
                if (m.MinRoundsM >= m.MaxMinCycles || MinCycles >= cycleCap)
                    break;
                if (ShortMinRun == 1 && MinCycles >= 10)
                    break;
            }
            DihedRound(name);
            redraw();
            o.Pause(5);
        }

        const bool stopped = StopReq == StopRequest::Yea || run->Stopped();
        o.Progress(2, QStringLiteral("Working..."), RunObserver::Show::ClearIf);
        ViewMinFlag = 1;
        const bool lastPass = stopped || pass == m.MinPasses;
        if (lastPass)
            EnergySt().MinSeconds = static_cast<double>(plat::timeGetTime() - started) * 0.001;
        int n = 0, restore = 1;
        KeepBestCoords(n, restore, EnergySt().StrainE);
        // The pass's own step ("MinmMolE", the driver's, holds no "MIN") goes.
        if (st.Caller.minimising)
            o.RunStep(RunObserver::Step::Leave, QString());
        ShowMinDraw = Yea;
        if (run->Stopped())
            EnergySt().MinResult = QStringLiteral("Aborted");
        // The next pass and the final energy need the molecule's table again.
        AnalyseForRun(mol, name, first, last);
        redraw();
        m.BestX.clear();
        m.BestY.clear();
        m.BestZ.clear();
        m.MinTotalCycles += MinCycles;
        StopReq = StopRequest::Nay;
        if (lastPass)
            break;
    }

    const bool stopped = run->Stopped();
    run.reset();
    DelocEngOn = keptDeloc;
    st.AnnealPhases = 0;
    st.MinModeCode = QStringLiteral("N");
    NonBondMol.clear();
    ShowMinDraw = Yea;
    const bool listMarked = TSBond.size() > 0 && TSBond.InBounds(1, 0, 1) && InUse(1) && TSBond(1, 0, 1) != 0;
    if (ShortMinRun != 1 && (Elaborated(mol) == YeaStr || listMarked)) {
        StopReq = StopRequest::Nay;
        double e = 0;
        // Nothing is left to terminate: the button that ends the final energy's wait says so.
        o.Frame({.caption = ContinueStr});
        if (batch) {
            QuickMolEnergy(QStringLiteral("MINQMBE"), name, e);
            m.FinalStrainE = FinalRounded(e);
        } else {
            QuickMolEnergy(QStringLiteral("MINQMME"), name, e);
        }
        energy = e;
    } else {
        energy = EnergySt().StrainE;
    }
    if (listMarked)
        TSBond(1, 0, 1) = 0;
    return {.result = EnergySt().MinResult,
            .energy = energy,
            .strainE = energy,
            .seconds = EnergySt().MinSeconds,
            .cycles = m.MinTotalCycles,
            .stopped = stopped};
}

} // namespace qb
