// The cycle loop of a minimisation round. Each iteration ("cycle") sweeps the atoms once in one
// direction (the first only evaluates), then decides from the energy gained or lost whether to
// keep the coordinates, put the best ones back, shrink the step and turn the molecule, try more
// directions, or call the phase converged. Counters of the pass (stalls, rises, the last gain)
// live in the run state so that the next round of the same pass goes on from them.
//
// Annealing runs three phases: heat (force constants divided by the anneal factor), cool
// (multiplied) and special (base scale, with the dihedral round command). Energies of two scales
// are never compared: each phase starts from the best coordinates evaluated at its own scale, and
// the start energy of the run is an evaluation at the base scale.
#include "energy/Minimise.h"

#include "energy/EnergyReport.h"
#include "energy/ForceField.h"
#include "energy/RunObserver.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/RunStop.h"
#include "model/Rounding.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Text.h"

namespace qb {

namespace {

// Runs one minimisation round from its first evaluation to a CycleEnd verdict. MinCycleLoop has an
// outer loop over the phases and an inner one over the cycles; a cycle sweeps, measures the gain
// against StrainE, saves or restores the best coordinates, updates the stop counters and only then
// changes the step for the next sweep. The helpers before it turn that state into the progress
// record and notify the observer. State is shared through MinSt(), EnergySt() and the global
// MinCycles.
constexpr int kGreen = 0x00FF00, kYellow = 0xFFFF00, kLightRed = 0xFF8080, kPaleRed = 0xFFC0C0;

QString CaptionOf(const QString& mode)
{
    if (mode == QLatin1String("AH"))
        return QStringLiteral("Anneal heat");
    if (mode == QLatin1String("AC"))
        return QStringLiteral("Anneal Cool");
    if (mode == QLatin1String("N"))
        return QStringLiteral("Normal Mode");
    if (mode == QLatin1String("S"))
        return QStringLiteral("Special Mode");
    if (mode == QLatin1String("DG"))
        return QStringLiteral("Dihedral Mode");
    return QString();
}

// Numbers as the standard conversion writes them, each blank then a "-", the first without its
// leading blank: 5, 3, 2 give "5-3-2".
QString ProgressText(std::initializer_list<long> numbers)
{
    QString text;
    for (long n : numbers)
        text += plat::Str(n);
    text = text.mid(1);
    text.replace(QLatin1Char(' '), QLatin1Char('-'));
    return text;
}

void ShowProgress()
{
    if (!UnseenBatchRun())
        Observer().CycleEnergies();
}

// Fills the record even in an unseen batch run; only the call to the observer is skipped there.
// WaitMode is shown until StrainE drops below NoEnergyYet.
void ShowCaptionAndEnergy()
{
    MinimiserState& m = MinSt();
    m.Progress.caption = EnergySt().MinModeCaption;
    if (EnergySt().StrainE < NoEnergyYet) {
        m.Progress.energy = NumToStr(RoundedTo(EnergySt().StrainE, EnergySt().StrainE <= 1000 ? 6 : EnergyDecimals(EnergySt().StrainE)));
    } else {
        m.Progress.energy = WaitMode;
    }
    ShowProgress();
}

void Sweep(int count, int direction, double& e)
{
    int start = 0;
    MinSweep(count, start, direction, e);
}

} // namespace

CycleEnd MinCycleLoop(const QString& name, int /*atom*/, QString& mode, double& energy)
{
    MinimiserState& m = MinSt();
    EnergyState& st = EnergySt();
    int level = 1;
    ResetEnergyTerms(level);
    const int count = st.KeyCount;

    if (st.Caller.moleculeRun && EngFormUp != Yea) {
        if (HooksSt().ShowEnergyPanel)
            HooksSt().ShowEnergyPanel();
        EngFormUp = Yea;
    }
    // The count is lowered on entry to each phase, so an anneal runs its phases with 2, 1 and 0
    // left and a single-phase run with 0. The last phase is therefore the one that sees 0, and it
    // alone gets a restart limit of 2.
    st.AnnealPhases = mode.contains(QLatin1Char('A')) ? 3 : 1;
    EnergySt().MinModeCaption = CaptionOf(mode);
    ShowCaptionAndEnergy();
    const int gainWindow = m.MinPasses * 12;
    plat::Randomize();

    int noGainRun = 0, smallRiseCount = 0, riseCount = 0;
    bool firstPhase = true;
    // The round's own verdict: once a phase has converged, no later phase of this round runs.
    bool converged = false;
    do {
        --st.AnnealPhases;
        const int restartLimit = st.AnnealPhases <= 0 ? 2 : 1;
        EnergySt().BigStep = m.InitBigStep;
        EnergySt().SmallStep = 0.1 * EnergySt().BigStep;
        int tryCount = 1, restartCount = 0, iterCap = 48;
        if (!firstPhase) {
            // The new phase's scale applies to the best coordinates as well.
            int n = 0, restore = 1;
            double e = 0;
            KeepBestCoords(n, restore, e);
            EnergySt().StrainE = m.BestStrainE = e;
        }
        firstPhase = false;

        bool pauseStopped = false;
        for (EnergySt().MinIter = 0;; ++EnergySt().MinIter) {
            int direction = EnergySt().MinIter == 0 ? 0 : (EnergySt().MinIter % 2 == 1 ? -1 : 1);
            ++MinCycles;
            const std::uint32_t began = plat::timeGetTime();
            bool counted = true;
            if (m.ThreshMode == 2) {
                m.ConvThresh = TolE4;
            } else {
                m.ConvThresh = TolE5;
                // With ThreshMode 0, cycles without gain do not count towards a stall while
                // annealing, nor in the first 16 cycles. The test looks for the letter A, so the
                // special phase, whose code is S, is judged by cycle number alone.
                if (m.ThreshMode == 0)
                    counted = !(mode.contains(QLatin1Char('A')) || MinCycles <= 16);
            }

            double e = 0;
            Sweep(count, direction, e);
            double gain = EnergySt().StrainE - e;
            if (EnergySt().MinIter != 0) {
                // A sweep that raised the energy is followed by one the other way. The evaluation
                // after it makes the gain that of the coordinates as they now stand, whichever
                // sweep came last.
                if (gain < 0) {
                    direction = -direction;
                    Sweep(count, direction, e);
                }
                Sweep(count, 0, e);
                gain = EnergySt().StrainE - e;
            }
            if (MinCycles == 1 && EnergySt().StartStrainE == 0) {
                if (mode.contains(QLatin1Char('A'))) {
                    // The start energy is the structure's energy at the base scale.
                    const QString kept = st.MinModeCode;
                    st.MinModeCode = QStringLiteral("N");
                    double base = 0;
                    // The result goes to base and not to e, so the gain and the energy saved below
                    // stay on the phase's own scale. MinModeCode has to be put back before the
                    // next sweep.
                    Sweep(count, 0, base);
                    st.MinModeCode = kept;
                    EnergySt().StartStrainE = base;
                } else {
                    EnergySt().StartStrainE = e;
                }
            }
            Observer().Redraw();

            bool reduce = false;
            if (EnergySt().MinIter == 0 && gain < 0 && MinCycles > 1) {
                int n = 0, restore = 1;
                double back = 0;
                KeepBestCoords(n, restore, back);
            }
            m.Progress.light = kGreen;
            if (gain < 0) {
                if (-gain > 0.001) {
                    int n = 0, restore = 1;
                    double back = 0;
                    KeepBestCoords(n, restore, back);
                }
                ++riseCount;
                reduce = true;
                if (EnergySt().MinIter > 0 && -gain < m.ConvThresh) {
                    ++smallRiseCount;
                    m.Progress.light = kYellow;
                }
            } else {
                int n = 0, save = 0;
                KeepBestCoords(n, save, e);
                // Cycle 0 moves nothing, so it neither clears the rises nor moves LastGainCycle.
                // From cycle 1 on, a cycle that does not rise also wipes the rises of earlier
                // rounds, so the limit of 14 below counts only those since the last such cycle.
                if (EnergySt().MinIter > 0) {
                    riseCount = 0;
                    m.FailCount = 0;
                    if (gain > m.ConvThresh) {
                        m.LastGainCycle = MinCycles;
                        m.LastGainE = EnergySt().StrainE;
                    }
                    if (gain < TolE8)
                        gain = 0;
                }
                if (gain >= m.ConvThresh) {
                    m.Progress.light = kLightRed;
                    noGainRun = smallRiseCount = 0;
                    ++m.DihedGains;
                } else {
                    m.Progress.light = kPaleRed;
                    if (!counted && m.ThreshMode == 0)
                        noGainRun = 0;
                    else
                        ++noGainRun;
                    // Counts 2 and 4 shrink the step and 5 converges. An uncounted cycle leaves
                    // the count at 0, which is even, so it shrinks the step as well, as long as
                    // tryCount is at most 3.
                    if (noGainRun >= 5)
                        converged = true;
                    else if (noGainRun % 2 == 0 && tryCount <= 3)
                        reduce = true;
                }
                // A phase that is still not rising near its cap gets one extension. A cycle 38
                // without a rise lifts the cap from 48 to 96; a cycle 86 without one would lift it
                // to 144, which falls back to 48 and so ends the phase at once.
                if (EnergySt().MinIter >= iterCap - 10)
                    iterCap += 48;
                if (iterCap > 96)
                    iterCap = 48;
            }

            if (m.StallCount + noGainRun + smallRiseCount >= 10)
                converged = true;
            if (m.FailCount + riseCount >= 14)
                converged = true;
            // MinPasses sets the patience: with 2 passes the window is 24 cycles. After 5 cycles
            // without a gain above ConvThresh the axis level goes to 2, after 8 the status message
            // is set, and at 24 the phase converges.
            const int sinceGain = MinCycles - m.LastGainCycle;
            if (sinceGain >= gainWindow) {
                converged = true;
            } else if (sinceGain >= 5) {
                EnergySt().AxisLevel = 2;
                if (sinceGain >= 8)
                    m.MinStatusMsg = QStringLiteral("It's safe to stop now") + NumToStr(ShownEnergy(EnergySt().StrainE)) +
                                      EngUnitText;
            }

            m.Progress.counts = ProgressText({EnergySt().MinIter, m.FailCount + riseCount, m.StallCount + noGainRun + smallRiseCount});
            m.Progress.cycles = ProgressText({MinCycles, m.LastGainCycle, EnergySt().AxisLevel,
                                              static_cast<long>(plat::timeGetTime() - began)});
            m.Progress.restarts = ProgressText({restartCount + 1, m.MinRoundsM, tryCount});
            ShowCaptionAndEnergy();

            if (Observer().Pause(50))
                pauseStopped = true;

            // Six reductions make one restart. tryCount 2 to 5 cut BigStep to 0.1, 0.01, 0.001 and
            // 0.0001 of InitBigStep, 6 leaves it, and 7 goes back to 1 with the full step.
            // SmallStep is recomputed each time to stay a tenth of BigStep.
            if (reduce) {
                ++tryCount;
                if (tryCount >= 2 && tryCount <= 5) {
                    EnergySt().BigStep *= 0.1;
                } else if (tryCount >= 7) {
                    tryCount = 1;
                    ++restartCount;
                    EnergySt().BigStep = m.InitBigStep;
                }
                EnergySt().SmallStep = 0.1 * EnergySt().BigStep;
                HooksSt().TurnMolecule(name, static_cast<double>(plat::Rnd()) * 10 + 10);
            }

            if (RunStopped() || converged || pauseStopped)
                break;
            if (EnergySt().MinIter >= iterCap || restartCount >= restartLimit)
                break;
            if (ShortMinRun == 1 && MinCycles >= 10)
                break;
        }

        if (RunStopped() || pauseStopped) {
            Observer().Wait(-1);
            // The check after the restore looks only at RunStopped and converged; the zero here is
            // what ends the phase loop when the stop came from a pause.
            st.AnnealPhases = 0;
            EnergySt().MinResult = QStringLiteral("Aborted");
        } else if (EnergySt().MinIter < iterCap && restartCount < restartLimit) {
            // A phase that converged lands here too, unless it met a limit in the same cycle; then
            // it reads Searching although the verdict returned is still Converged.
            EnergySt().MinResult = QStringLiteral("Successful");
        } else {
            EnergySt().MinResult = QStringLiteral("Searching");
        }
        int n = 0, restore = 1;
        KeepBestCoords(n, restore, energy);
        if (RunStopped() || converged)
            break;
        if (mode == QLatin1String("AH") && st.AnnealPhases == 2) {
            mode = QStringLiteral("AC");
        } else if (mode == QLatin1String("AC") && st.AnnealPhases == 1) {
            mode = QStringLiteral("S");
            Observer().RunStep(RunObserver::Step::Switch, QStringLiteral("MINMRB"));
        }
        EnergySt().MinModeCaption = CaptionOf(mode);
        ShowCaptionAndEnergy();
    } while (st.AnnealPhases > 0);

    // Added once, after the phases, because the tests inside the loop sum the stored and the local
    // counts; adding earlier would count these twice.
    m.StallCount += noGainRun + smallRiseCount;
    m.FailCount += riseCount;
    Observer().Pause(5);
    MinActive = 0;
    if (EnergySt().MinResult == QLatin1String("Aborted")) {
        if (st.Caller.round == CallerFacts::Round::Dihedral)
            Observer().RunStep(RunObserver::Step::Switch, QStringLiteral("MINM"));
        if (st.Caller.round == CallerFacts::Round::Plain)
            m.MinRoundsM = m.MaxMinCycles;
    }
    // A stopped run outranks convergence. A pause stop alone returns Ended or Converged, and
    // MinResult tells that it was aborted.
    if (RunStopped())
        return CycleEnd::Stopped;
    return converged ? CycleEnd::Converged : CycleEnd::Ended;
}

} // namespace qb
