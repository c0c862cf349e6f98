// The steps of a dihedral scan scored ahead. Only the thread that owns the scan writes the
// structure and the energy state; while the workers score, it waits for them, so they read both
// as they stand and write only their own slots and rooms.
#include "energy/ScanAhead.h"

#include "energy/DihedDriver.h"
#include "energy/Energy.h"
#include "energy/EnergyReport.h"
#include "energy/ForceField.h"
#include "energy/Routes.h"
#include "energy/RunObserver.h"
#include "energy/Sweep.h"
#include "model/Globals.h"
#include "model/RunStop.h"
#include "model/SameBits.h"
#include "model/Workers.h"


namespace qb {

namespace {

// The rows an evaluation sweep of the current range visits (see MinAtomSweep).
int SweepRows()
{
    const int count = MolRange(2) - MolRange(1) + 1;
    return std::min(count, EnergySt().KeyCount);
}

// The scale an evaluation sweep sets before its first row, set as it sets it.
void SweepScale()
{
    const QString& mode = EnergySt().MinModeCode;
    int scale = 0;
    if (mode == QLatin1String("AH"))
        scale = -1;
    else if (mode == QLatin1String("AC"))
        scale = 1;
    AnnealScale(scale);
}

void CopyColumn(const plat::VbArray<double>& t, std::vector<double>& out)
{
    out.assign(static_cast<std::size_t>(t.UBound()) + 1, 0.0);
    for (long a = std::max(0L, t.LBound()); a <= t.UBound(); ++a)
        out[static_cast<std::size_t>(a)] = t(a);
}

// Whether the structure's atoms 1 .. NumAtoms stand where the copy has them.
bool SameColumn(const plat::VbArray<double>& t, const std::vector<double>& c)
{
    if (NumAtoms < 1)
        return true;
    if (t.UBound() < NumAtoms || c.size() <= static_cast<std::size_t>(NumAtoms))
        return false;
    const std::size_t n = static_cast<std::size_t>(NumAtoms);
    return SameBits(&t(1), &c[1], n);
}

} // namespace

bool ScanAhead::Serves(const Ahead& s, int count) const
{
    const EnergyState& st = EnergySt();
    return in_.count == count && structGen_ == st.StructGen && keyGen_ == st.KeyGen && upsets_ == st.EvalUpsets &&
           mode_ == st.MinModeCode && SameBits(in_.flat.scale, EngScale) && SameBits(in_.flat.xferIn, XferVals(7)) &&
           SameColumn(AtomX, s.at.x) && SameColumn(AtomY, s.at.y) && SameColumn(AtomZ, s.at.z);
}

bool ScanAhead::Fill(double step, int count)
{
    steps_.clear();
    next_ = 0;
    plat::WorkPool& pool = Workers();
    const int k = pool.Threads();
    if (k <= 1 || !StepInputsNow(count, in_))
        return false;
    const EnergyState& st = EnergySt();
    structGen_ = st.StructGen;
    keyGen_ = st.KeyGen;
    upsets_ = st.EvalUpsets;
    mode_ = st.MinModeCode;
    steps_.resize(static_cast<std::size_t>(k));
    if (rooms_.size() < steps_.size())
        rooms_.resize(steps_.size());
    CopyColumn(AtomX, steps_[0].at.x);
    CopyColumn(AtomY, steps_[0].at.y);
    CopyColumn(AtomZ, steps_[0].at.z);
    for (std::size_t j = 1; j < steps_.size(); ++j) {
        steps_[j].at = steps_[j - 1].at;
        TurnDihedSideOf(step, steps_[j].at);
    }
    pool.For(k, [&](int j) {
        Ahead& s = steps_[static_cast<std::size_t>(j)];
        ScoreStepSweep(in_, s.at, rooms_[static_cast<std::size_t>(j)], s.score);
    });
    return true;
}

void ScanAhead::Give(const Ahead& s, int show, double& e)
{
    EnergySt().SweepShowEng = show;
    ++EnergySt().counters.StepsAhead;
    GiveSweepOutcome(s.score, in_.count, e);
}

bool ScanAhead::Take(double step, int show, double& e)
{
    if (!EngineRoutes().scanAhead || Workers().Threads() <= 1 || RunStopped() || EngTableReady != 1 ||
        !EnergySt().Caller.minimising)
        return false;
    const int count = SweepRows();
    if (count < 2 || count < EngineRoutes().rowsAheadFrom || !WorkersPayFor(count))
        return false;
    SweepScale();
    if (next_ >= steps_.size() || !Serves(steps_[next_], count)) {
        if (!Fill(step, count) || !Serves(steps_[next_], count)) {
            steps_.clear();
            return false;
        }
    }
    const Ahead& s = steps_[next_++];
    if (!s.score.ok) {
        // The rows this one could not take are evaluated in turn, and so made ready for the next.
        steps_.clear();
        return false;
    }
    Give(s, show, e);
    return true;
}

} // namespace qb
