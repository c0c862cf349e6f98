#pragma once
// The atom sweep of the minimiser: every row of the work table visited once, each atom either only
// evaluated (direction 0) or moved by trial steps along a fixed sequence of directions, a move
// kept while the atom's energy falls. While it goes it books each atom's share of the molecule's
// energy and of the seven term totals, so after the sweep the energy and its breakdown are known.
//
// An atom's share counts each term once over the molecule: a bond, a steric pair or a contact is
// seen from both of its atoms and booked half from each; an end angle is booked at its centre
// (where it is a centre angle), a lone-pair pair shared between two lone pseudo-atoms once, an
// out-of-plane sum a quarter from the centre's own evaluation (where it is seen from the centre and
// its three partners), and a pi torsion an eighth.
#include "energy/EnergyState.h"
#include "energy/Terms.h"
#include "model/Constants.h"

#include <QString>

#include <array>
#include <cmath>
#include <functional>

namespace qb {

// mode 1 multiplies the scale of the force constants by the anneal factor, -1 divides by it,
// 0 returns to the base scale; other values change nothing.
void AnnealScale(int& mode);

// The first row visited by a whole-molecule sweep of count rows for the draw r in [0, 1):
// CLng((count - 3) * r + 2), rounding half to even.
int SweepStartRow(int count, float r);

// The direction names in the order a sweep tries them: 3 at axis level 0, 7 at 1, 13 at 2.
int SweepDirections(int axisLevel);
const QString& SweepDirection(int k);

// The trial moves of one atom from its energy e0: along each direction of the axis level, two
// rounds (the big step, then the small one), a trial kept while the energy falls, the step doubled
// after five gains of at least 1e-4 in a row, a rise answered by a trial back past the last kept
// position and then onto it. eval(step, axis) moves the atom by step along axis (it stays there)
// and returns its energy. direction (+1 or -1) gives the first step's sign. Returns the energy of
// the last trial.
using TrialEval = std::function<double(double step, const QString& axis)>;
double TrialMoves(const TrialEval& eval, double e0, int direction);
// The same trial moves, with eval(step, k) given the direction's place k in the sweep's order:
// the sweep's own trials, without a call through a function object or a direction's text.
template <typename Eval>
double TrialMovesAlong(Eval&& eval, double e0, int direction);

// The members of the energy state holding the terms of the atom evaluated last, in the order a
// kept scoring holds them.
inline constexpr std::array<double EnergyState::*, 10> kAtomTerms = {
    &EnergyState::AtBondE,     &EnergyState::AtAngleE,   &EnergyState::AtEndAngleE, &EnergyState::AtStericE,
    &EnergyState::AtLonePairE, &EnergyState::AtLpShareE, &EnergyState::AtContactE,  &EnergyState::AtOopE,
    &EnergyState::AtTorsionE,  &EnergyState::AtPiTorsionE};

// A row's share of the molecule's energy e and of the seven totals (bond, angle, steric/dipolar,
// torsion, lone pair, out-of-plane, close contact), from the terms of its evaluation.
std::array<double, 8> RowBooking(double e, const RowTerms& t);
// The terms of the atom evaluated last (the energy state's), read or set as a row's terms, and a
// row's terms from the ten a kept scoring holds (bond, angle, end angle, steric, lone pair, its
// shared part, contact, out-of-plane, torsion, pi torsion).
RowTerms AtomTermsNow();
void SetAtomTerms(const RowTerms& t);
RowTerms RowTermsOf(const std::array<double, 10>& kept);
// The seven molecule totals of the energy state from a sweep's sums of the shares (sum[1..7]).
void SetSweepTotals(const std::array<double, 8>& sum);
// A whole evaluation sweep of count rows left as it leaves its outcome o, without visiting a row:
// its terms reset and its clashes cleared first, each row's energy and share, no list in place and
// no plan, the last row's terms, the torsion atoms and the transfer value, then the totals; e its
// energy, shown where the sweep shows it.
void GiveSweepOutcome(const SweepOutcome& o, int count, double& e);

// count: rows to visit (start 0: forced to the range's atom count); start: 0 for a whole-molecule
// sweep from a random row, else the row before the single row to treat; direction: 0 evaluate,
// +1 or -1 move; energy: the molecule's energy (sum of the treated atoms' shares).
void MinAtomSweep(int& count, int& start, int& direction, double& energy);

template <typename Eval>
double TrialMovesAlong(Eval&& eval, double e0, int direction)
{
    const EnergyState& st = EnergySt();
    double step = direction * st.BigStep;
    double last = e0;
    const int dirs = SweepDirections(st.AxisLevel);
    for (int round = 1; round <= 2; ++round) {
        if (round == 2)
            step = (step < 0 ? -1.0 : 1.0) * st.SmallStep;
        for (int k = 0; k < dirs; ++k) {
            double trial = step;
            int moves = 0, rises = 0, gains = 0, mult = 1;
            for (;;) {
                ++moves;
                const double e = eval(trial, k);
                last = e;
                const double gain = e0 - e;
                if (std::abs(gain) <= TolE6)
                    break;
                if (gain < -TolE6) {
                    // A rise: back past the last kept position (twice the step), then back onto it.
                    ++rises;
                    step = -step;
                    mult = 3 - rises;
                    if (mult < 1)
                        break;
                    gains = 0;
                } else {
                    e0 = e;
                    rises = 0;
                    mult = 1;
                    if (gain >= TolE4) {
                        if (++gains >= 5)
                            mult = 2;
                    } else {
                        gains = 0;
                    }
                }
                if (moves >= st.AxisMoves)
                    break;
                trial = mult * step;
            }
        }
    }
    return last;
}

} // namespace qb
