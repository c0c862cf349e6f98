#pragma once
// The trials of one atom scored from flat tables: the same terms, the same roundings and the same
// order of every sum as the terms' own code, so each trial gives the same bits. The tables are made
// at the atom's first trial in a moving sweep, from the plan its plain evaluation worked out, and
// serve its trials while the bonding, the table and its non-bonded list stay as they were made.
// Anything out of the ordinary (a lone pair or lone electron, the per-term record, clashes shown,
// partial bonds, a length of 0, an energy that is no number) leaves the trial to the plain route.
#include "energy/AngleArith.h"
#include "energy/EnergyState.h"
#include "energy/Terms.h"
#include "platform/Array.h"

#include <array>
#include <vector>

namespace qb {

// Parts the plain terms and the flat trials share.
// The bending setup of a1-c-a2 asked with a ring size (-1: from the ring search of the centre).
BendSetup BendSetupOf(int a1, int c, int a2, int ringAsked);
// The valence factor of a single bond to a metal (1 otherwise) and a stretching constant at the
// anneal scale of the mode.
double BondValenceFactor(int a, int b, int order);
double AnnealedStretch(double k);
// The partial charge a steric or lone-pair pair reads for an atom.
double PairCharge(int atom);
// The same where taking it writes nothing (see AtomChargeRead): true with q.
bool PairChargeRead(int atom, double& q);

// The close contacts of the atom (near: its list found one in the band) and the sum of its terms,
// in the evaluation's order; 0 (and the fault told) for an energy that is no number.
double ContactsAndSum(int a, int near);

// Makes the flat tables of row w's atom a (n bonds) for trials at this move level (moved: the atoms
// a trial moves, the atom first; everyAtom: every atom the terms read is read afresh at each
// scoring, nothing measured once); they are in use when Plan.flat.state is 1 after it.
void MakeFlatTrial(int w, int a, int n, int level, const std::vector<int>& moved, bool everyAtom = false);
// One trial of row w's atom (already moved) scored flat: the atom terms, the bond lengths at both
// ends, the torsion atoms and the transfer value as the plain evaluation leaves them; e its
// energy and near the close-contact flag of its list. false: the plain route must score it
// (nothing it leaves differs from what the plain route then writes).
bool FlatTrialEnergy(int w, int a, int n, double& e, int& near);
// The same from the flat tables f with their steric pairs (and the atom's charge qi), wherever
// they are kept.
bool FlatTablesEnergy(FlatTrial& f, std::vector<TrialPlan::StericPair>& pairs, double qi, int w, int a, int n,
                      double& e, int& near);

// What a scoring from flat tables reads besides the tables and the coordinates: the run's factors,
// the transfer value it starts from, the count of upsets it was asked at, and whether it may ask
// the structure for what the tables lack (a partner's charge, the setup of an angle whose sides
// are short): only the thread that owns the evaluation may.
struct FlatInputs {
    double scale = 0, unit = 0;
    bool fast = false;
    BendScale bend;
    double xferIn = 0;
    long upsets = 0;
    bool mayAsk = true;
};
FlatInputs FlatInputsNow(bool mayAsk);
// Whether two scorings read the same inputs, to the last bit.
bool SameFlatInputs(const FlatInputs& x, const FlatInputs& y);
// What a scoring gives before anything is written: the terms (no close contacts yet), the partner
// the torsion atoms name (-1 none) and the transfer value it leaves.
struct FlatScore {
    RowTerms terms;
    int torsB = -1;
    double xferOut = 0;
};
// Scored; Plain: the plain route must score it; Serial: it needs what only the owning thread may ask.
enum class FlatVerdict { Scored, Plain, Serial };
// The arithmetic of one scoring from flat tables f (the atom's bond lengths and pair distances left
// in f's room): it writes nothing outside f and its pairs, and with mayAsk false reads only the
// coordinates, the work table's places and memo (a worker's own, or none).
FlatVerdict ScoreFlat(FlatTrial& f, std::vector<TrialPlan::StericPair>& pairs, double qi, int a, int n,
                      const FlatInputs& in, AngleMemo* memo, FlatScore& out);
// Coordinates of every atom kept apart from the structure's (by atom number, from 0): the place a
// scan step is scored at while the structure stays where it is.
struct StepCoords {
    std::vector<double> x, y, z;
    static plat::TableSpan<const double> Span(const std::vector<double>& v, long lo, long hi)
    {
        if (hi < lo)
            return {};
        return {v.data() + lo, lo, hi};
    }
};
// A scoring's own room for its local coordinates, lengths and distances.
struct FlatRoom {
    std::vector<double> xyz, bondR, stericD;
};
// What the first scoring of tables in use leaves for the next, left now (nothing when it has been).
void PrepareFlat(FlatTrial& f);
// The same arithmetic at the coordinates at, in the room given: it writes nothing but room and out,
// so scorings of one row's tables may run side by side. Only for tables in use and prepared by an
// earlier scoring, with mayAsk false (Serial otherwise).
FlatVerdict ScoreFlatAt(FlatTrial& f, std::vector<TrialPlan::StericPair>& pairs, double qi, int a, int n,
                        const FlatInputs& in, AngleMemo* memo, const StepCoords& at, FlatRoom& room, FlatScore& out);
// The checks that tables f serve row w's atom a (n bonds) now, with the list in place.
bool FlatTablesChecked(const FlatTrial& f, int w, int a, int n);
// What the plain route writes for a scoring (the lengths of f's room, the torsion atoms, the
// transfer value and the atom's terms), then the close contacts (near: the list found one) and
// the sum, into e.
void CommitFlat(FlatTrial& f, int w, int a, const FlatScore& score, int near, double& e);
// The lengths r (by bond) of tables f's bonds written where the plain route writes them: in row
// w and in the partner's row, at the partner's entry for the atom.
void PutFlatLengths(const FlatTrial& f, int w, const double* r);

// The farthest distance (Angstrom) at which either test of a non-bonded list can accept a
// partner, for the largest radius rmax of the range, under the settings as they are.
double NonBondReach(double rmax);
// The edge of cells over a box of extents ext holding this many atoms: at least cell, widened
// (doubled) until the cells, across[k] along each axis, are no more than eight per atom (64 at
// least), so a box spread far asks for no more cells than it has use for.
double CellsAcross(const double ext[3], std::size_t atoms, double cell, double across[3]);
// The cell of a coordinate on one axis of cells from lo, clamped before it becomes a whole number
// to one cell outside them (-1 or cells): a place far outside, or one that is no number, looks
// from the nearest edge.
int CellNear(double v, double lo, double cell, int cells);

// Row w of an evaluation sweep scored from the flat tables its last plain evaluation made (true,
// with energy e: the terms and writes are those of the plain evaluation); false: nothing but (at
// most) its non-bonded list is made, and the row must be evaluated.
struct RowAhead;
bool RowFlatEnergy(int w, double& e, RowAhead* ahead = nullptr);
// A row of a whole evaluation sweep scored ahead by a worker, before the sweep visits it in turn:
// its non-bonded list (haveList) and the scoring of its flat tables with what it read. The visit
// takes them where all it checks holds and they were made from what it would read itself; else
// it makes them as it always has.
struct RowAhead {
    bool made = false, haveList = false;
    // The worker's comparisons: the radii and list settings the tables were made under against
    // those it read, and its list against the tables' own. They stand while the sweep's inputs
    // mark and its count of plain evaluations are as they were when the rows were scored.
    bool sameRadii = false, sameList = false;
    long mark = 0, plains = 0;
    const FlatTrial* tables = nullptr;
    std::vector<int> list;
    std::vector<double> radii; // room for the radii read
    int near = 0, mvlri = 0, cutoffAdd = 0;
    FlatInputs in;
    FlatVerdict verdict = FlatVerdict::Serial;
    FlatScore score;
};
// Rows 1 .. count of a whole evaluation sweep likely to be scored from their flat tables (their
// memo cannot serve: an atom it read has moved), scored ahead on the worker pool into ahead
// (by row); nothing when the pool has one worker.
void ScoreRowsAhead(int count, std::vector<RowAhead>& ahead);
// Whether the workers should take part in a whole evaluation sweep of `rows` rows (see
// Routes::measuredHandOver).
bool WorkersPayFor(int rows);
// The sweep is done with its rows scored ahead: their slots are kept for the next sweep's.
void RowsAheadDone(std::vector<RowAhead>& ahead);

// A whole evaluation sweep scored apart, at coordinates of its own (a dihedral scan's step ahead
// of the scan): what it reads, all taken on the thread that owns the evaluation before the
// workers start (rows 1 .. count, the lists over first .. last), and what it gives.
struct StepInputs {
    int count = 0, first = 0, last = 0;
    FlatInputs flat;            // the run's factors (the sweep's scale) and the transfer value it starts from
    std::vector<double> settings; // the list settings
    bool angleMemo = false;
};
// What one worker keeps between the steps it scores: its grid, list, room and memo of angles
// (of the arc cosine form they were filled with).
struct StepRoom {
    NonBondGrid grid;
    std::vector<int> list;
    FlatRoom flat;
    AngleMemo angles;
    bool anglesFast = false;
    std::vector<double> entries, radii;
};
// ok: every row was given by its memo or scored from its flat tables, so the outcome is the one
// the evaluation sweep in turn leaves. Not ok: a row needs what only the evaluation in turn can do
// (a new list, a close contact, anything out of the ordinary).
struct StepScore : SweepOutcome {
    bool ok = false;
};
// The inputs of a whole evaluation sweep now, for steps scored ahead (false: none can be, e.g. the
// rows' memos or flat tables are off or belong to another table).
bool StepInputsNow(int count, StepInputs& in);
// One step scored at the coordinates at: it reads the rows' memos and flat tables, the work table
// and the structure's bonding, radii and settings, and writes nothing but room and out.
void ScoreStepSweep(const StepInputs& in, const StepCoords& at, StepRoom& room, StepScore& out);

// The plain evaluation of row w in an evaluation sweep (energy e), keeping the row's flat tables
// made from it for the next sweep.
void EvaluateRowKeepingFlat(int w, int level, double& e);

// A whole evaluation sweep begins (the atoms of the table's range that changed since the last one
// are marked, where the marks can be trusted, and the copies taken afresh) or ends.
// Whether evaluations keep the one-atom panel's per-term records (the command served is MINAM).
bool KeepsRecords();
// The settings a non-bonded list reads besides the coordinates and radii, as they are now.
std::vector<double> NonBondListSettings();
// Whether an evaluation now is an ordinary one: it writes nothing beyond its terms, the bond
// lengths and the lists (no per-term record, no clashes shown, no partial bond that may break).
bool EvaluationsOrdinary();
// A sweep reads these once as it begins (see EnergyState::Sweep). The arithmetic of an evaluation
// pushes, pops or replaces no command, marks no partial bond, shows no clashes and changes no run
// factor (the anneal scale is set before the hold); the user can, wherever control reaches the
// dialogue inside the sweep (the wait after a fault, a fault's prompt), and so can an upset (a
// reload, a molecule turned, the bonding made again). Both raise the state's InputsMark, past
// which each is read at its use again. A nested hold gives back the outer one's readings; so does
// an exception.
class SweepHold {
public:
    SweepHold();
    ~SweepHold();
    SweepHold(const SweepHold&) = delete;
    SweepHold& operator=(const SweepHold&) = delete;

private:
    EnergyState::SweepReadings outer_;
};
void BeginRowStamps();
void EndRowStamps();
// An evaluation sweep's row given again: where every input of row w's evaluation (its list, the
// coordinates and radii of the atoms it reads, its table entries and the run's factors) is as its memo
// holds it, the row's terms, energy e and writes are those of the memo (true); else nothing
// but (at most) its non-bonded list is made, and the row must be evaluated (false). stamped: the memo may
// be confirmed by the marks of the changed atoms alone, with no list made (not for the last row
// of a sweep, whose list its evaluation leaves in place). sweepRows: the sweep takes every row
// 1 .. sweepRows, downwards (0: not known).
bool RowFromMemo(int w, double& e, bool stamped = false, int sweepRows = 0);
// The scratch of the row RowFromMemo gave again last without writing it (see Routes::lateScratch),
// written now as that row's evaluation would have left it, the next row begun; nothing where none
// waits. And that row's share of the sweep's energy and totals (row w; zeros where w is not it).
void WriteLateScratch();
std::array<double, 8> LateRowBooking(int w);
// Keeps the evaluation of row w just made (energy e; upsets and the transfer value as they were
// before it) as the row's memo, when it was an ordinary one.
void KeepRowMemo(int w, double e, long upsets, double xferBefore);

} // namespace qb
