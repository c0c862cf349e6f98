#pragma once
// The force field's state: the angle constants, the per-atom terms of the atom evaluated last and
// the molecule totals, the key of the work table, the non-bonded list with its close-contact flag,
// the caches of one structure generation (rings, lone-pair radii, neighbour grid) and the run
// flags the terms read. Each member's initialiser is its start value.
#include "energy/CallerFacts.h"
#include "energy/MinimiseState.h"
#include "energy/Terms.h"
#include "model/Constants.h"
#include "model/ProgramState.h"
#include "model/Tables.h"
#include "platform/WorkPool.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qb {

// Angle-bend constants (set together by InitAngleConsts).
struct AngleConsts {
    double Ka = 0, Kb = 0, Kc = 0, Kd = 0, Ke = 0, Kf = 0, Kg = 0, Kh = 0;
};

// The smallest ring (five atoms at most) through one atom, as the ring search from it finds it:
// size 0 when there is none; atoms[1..size] the ring path from the atom.
struct CentreRing {
    int size = 0;
    std::vector<int> atoms;
};

// Cell grid over the coordinates of one atom range, with the coordinates it was made from: a
// list asked for while any of them differs makes it again.
struct NonBondGrid {
    int first = 0, last = -1;
    // The reach the cells must cover (from the largest radius and the cutoff settings), and the
    // cell edge: the reach, or wider where the range spreads too far for cells of that size.
    double reach = 0, cell = 0, rmax = 0;
    double minX = 0, minY = 0, minZ = 0;
    int nx = 0, ny = 0, nz = 0;
    std::vector<double> x, y, z;
    std::vector<int> start; // per cell, index into order; one past the end at the back
    std::vector<int> order; // atoms sorted by cell
    std::vector<int> binOf, fill; // each atom's cell (kept with the grid), room for each cell's next place
    // The cells hold every atom by its coordinates (false: they were no numbers, one cell for all).
    bool binned = false;
    // Checked against the coordinates since the hold of an evaluation sweep began (see
    // NonBondGridHold): while held, it is not compared again.
    bool checked = false;
    // Rises whenever the cells are made or mended with a move: what was read from them before is
    // read again.
    long version = 0;
};

// The non-bonded lists of the rows of whole evaluation sweeps, carried from one sweep to the next.
// Between two such sweeps of a dihedral scan one side of the molecule turns as one body and the
// other stays where it was. A pair of atoms on the still side keeps its distance to the bit, and
// so its place in a list; a pair on the turned side keeps its distance up to the rounding of the
// turn, which is measured, so the pair keeps its place where its distance lies farther than that
// from every bound the list tests (its slack); only the pairs across the two sides are tested
// afresh, from the cells of the other side. A list so carried is the list a fresh gather gives,
// atom for atom and in the same order, with the same close-contact flag.
struct KeptLists {
    long sweep = 0;           // whole evaluation sweeps begun; a row's list serves the one after its own
    bool active = false;      // a whole evaluation sweep is running: lists are carried and kept
    bool carry = false;       // this sweep may carry the lists of the last one
    int first = 0, last = -1, gen = 0;
    long gridVersion = -1;    // the grid the sides' cells were read from
    std::vector<double> settings;
    std::vector<double> x, y, z, rad; // the range as the last whole sweep found it
    double radMax = 0;        // the largest of rad (none that is no number)
    // How far each atom of the range moved since the last whole sweep (Angstrom; 0 unmoved), and
    // the farthest any moved.
    std::vector<double> step;
    double stepMax = 0;
    std::vector<char> moved;  // per atom of the range: on the side that moved since
    std::vector<char> movedBefore; // the sides of the sweep before
    long sides = 0;           // raised at every sweep whose sides are not the last one's
    // The most a distance between two moved atoms can have changed (coordinate units), and the
    // most a row's pairs may have drifted in all before its list is gathered afresh.
    double drift = 0, cap = 0;
    // Per cell of the grid, the atoms of each side (0 still, 1 moved).
    std::vector<int> cellStart[2], cellAtoms[2];
    struct Row {
        long sweep = 0;
        // The sides (their number) of the sweep that last carried the list, 0 where it was
        // gathered: while they stand, it holds an atom of the other side only where that sweep
        // found one afresh (crossFree: none).
        long sides = 0;
        bool crossFree = false;
        long sameSince = 0; // the sweep since which the list has held what it holds
        double slack = -1, drifted = 0;
        // The least margin (Angstrom) of any pair across the sides when they were last tested, its
        // atoms within reach or beyond it (-1 none known), and how far those pairs may have moved
        // since (the row's own atom where it moved, else the farthest moved atom, sweep by sweep).
        double crossRoom = -1, crossUsed = 0;
        bool crossSkipped = false; // this sweep kept the pairs across without testing them
        bool cutKnown = false;     // cut holds the atom's list cutoff
        double cut = 0;
        std::vector<int> list, nearBy; // the list, and the atoms that raised the close-contact flag
    };
    std::vector<Row> rows; // per atom of the range
    std::vector<int> fresh, nearNew; // room for the pairs tested afresh
    std::vector<int> movedRoom, fillRoom; // room for a sweep's moved atoms and its cells' next places
};
// A worker's room for the pairs it tests afresh while it carries lists.
struct ListRoom {
    std::vector<int> fresh, nearNew;
};

// One chain of a torsion taken by an atom over a partner: a-b-c-d, or a-b-d-dd across an extended
// pi run (end the chain's far atom), with the bond orders and end factors of the bonding.
struct TorsionChain {
    int c = 0, d = 0, end = 0, dd = 0, oBC = 0;
    bool extended = false;
    double fa = 0, fd = 0;
};

// What the bending of one angle takes from the bonding alone: no bending at all, or a reference
// angle (fixed, or picked from the angle by a ladder of ranges: 0 none) with its constant, and
// the corrections of a five-partner hypervalent centre and of a small ring.
struct BendSetup {
    bool none = false, fiveHyper = false, smallRing = false;
    int ladder = 0;
    double ref = 0, kk = 0;
};

// The trials of one atom compiled to flat tables once its plain evaluation has worked out its plan:
// the atoms its terms read get local numbers and one contiguous x, y, z array (a trial refreshes
// the atoms it moves), and each term is a row of local numbers and constants, checked when it is
// made, so a trial reads no checked table, compares no text and calls through no function object.
struct FlatTrial {
    int state = 0; // 0 not made yet, 1 in use, -1 the atom's trials take the plain route
    int w = 0, level = -1;
    long upsets = 0, list = 0;
    std::vector<int> atoms;  // local number -> atom (the atom itself is 0)
    std::vector<double> xyz; // x, y, z of each local atom
    std::vector<int> moved;  // local numbers of the atoms a trial moves
    struct Bond {
        int l = 0, pw = 0, ps = 0;
        double r0 = 0, kk = 0, f = 0;
        int steric = -1; // the partner's place among the steric partners, -1 none (see prepared)
    };
    struct Angle {
        int k = 0, m = 0; // bond indices of its two ends
        int a1 = 0, a2 = 0;
        BendSetup table, fresh; // asked with the table's ring size, or (ends close) with none
        bool haveFresh = false;
        double d = -1; // the side facing the atom when no trial moves either end (see prepared)
        int slot = -1;  // its slot in the memo of angles (see AngleSlotOfPlaces)
    };
    // Lengths and vectors between atoms a trial does not move are taken once, when the tables are
    // made (by the same arithmetic): rBC (b-c of a chain, -1 when it moves), W (the normal of the
    // plane c-b-d of a chain's dihedral, with its square; fixedW false when it moves) and r1 (x-b
    // of an end angle, -1 when it moves).
    struct Chain {
        int c = 0, lc = 0, ld = 0, lend = 0, ldd = 0, oBC = 0;
        bool extended = false, fixedW = false;
        double fa = 0, fd = 0, rBC = -1, W[3] = {0, 0, 0}, WW = 0;
        int endSteric = -1; // the far end's place among the steric partners, -1 none (see prepared)
    };
    struct Side {
        int lx = 0, ly = 0;
    };
    struct End {
        int lx = 0;
        BendSetup setup;
        double r1 = -1;
        int steric = -1; // the far end's place among the steric partners, -1 none (see prepared)
        int slot = -1;   // its slot in the memo of angles (see AngleSlotOfPlaces)
    };
    struct Partner {
        int b = 0, lb = 0, pb = 0, nb = 0;
        bool skip = false;
        std::size_t chain0 = 0, chain1 = 0, side0 = 0, side1 = 0, end0 = 0, end1 = 0;
    };
    // Set at the first trial: the facing sides no trial changes measured, and each chain's end,
    // each bond's partner and each end angle's far end found among the steric partners, whose
    // distance from the atom every trial takes anyway (by the same arithmetic, so the same bits);
    // shared counts the lengths a scoring so takes from them.
    bool prepared = false;
    long shared = 0;
    // Also found then: the span of atom numbers the moved atoms lie in, and where each bond's length
    // goes in the work table (its own row's place, then its partner row's, null for none), for the
    // table as it was then: the table's storage and bounds tell whether it still is.
    int movedLo = 0, movedHi = -1;
    std::vector<double*> lengthAt;
    const double* tableAt = nullptr;
    long tableBounds[6] = {};
    bool terminal = false;
    int ringTable = 0, piA = 0;
    std::vector<Bond> bonds;
    std::vector<Angle> angles;
    std::vector<Partner> partners;
    std::vector<Chain> chains;
    // Each chain's dihedral as a whole evaluation last took it: its cosine, its rounded angle, the
    // cosine of that angle where the eclipsing term took it (cosSet), and how far the cosine may
    // move with the rounded angle provably the same (RoundedAngleSpan; 0 none). A side a dihedral
    // scan turns keeps its chains' angles to the last digit that counts, though not its cosines'
    // bits (see Routes::chainSpans).
    struct ChainSpan {
        double cs = 0, phi = 0, cosPhi = 0, span = 0;
        bool cosSet = false;
    };
    std::vector<ChainSpan> spans;
    long spansHeld = 0; // chains whose angle a span gave, since the last commit of a scoring
    std::vector<Side> sides;
    std::vector<End> ends;
    std::vector<int> stericLocal; // the local number of each steric pair's partner
    std::vector<double> bondR, stericD; // room for one trial's lengths (stericD whole lanes long)
    // Also set at the first trial, where a trial moves few of the steric partners: their places as
    // made, axis by axis, for the distances from the atom taken several at once (stericLanes: how
    // many; 0 one at a time). A partner a trial moves, and the lanes past the last, are no number
    // there: the moved are measured alone (stericMoved: the place, then the local number, of each).
    int stericLanes = 0;
    std::vector<double> stericX, stericY, stericZ;
    std::vector<int> stericMoved;

    // Back to tables not made yet, as a fresh value, keeping the room of its rows for the next
    // atom's (a moving sweep makes them at every row).
    void Restart();
};

// What the evaluations of one atom under trial moves share: everything in its terms that depends
// on the bonding alone, made at its first evaluation and used by every trial after it. Only the
// moving sweep sets the atom (0: no plan), for one row at a time.
struct TrialPlan {
    int atom = 0, gen = 0, keyGen = 0;
    struct Torsions {
        int b = 0;
        double orderAB = 0;
        std::vector<TorsionChain> chains;
    };
    std::vector<Torsions> torsions;
    // The steric pairs of the atom's list (kept with the list they were made from): the partner,
    // the interaction distance, the softening, the partner's charge once read, and whether the
    // pair is a near one (bonded or one atom apart). The numbers lead and the partner follows them
    // with the flags, so that a pair takes 32 bytes, not 40: a row's scoring reads every pair.
    struct StericPair {
        double c = 0, g = 0, qj = 0;
        int j = 0;
        bool near = false, haveQ = false;
    };
    bool stericMade = false;
    double qi = 0;
    std::vector<int> stericList;
    std::vector<StericPair> steric;
    // Positions already scored in these trials (the atom with whatever moves along with it), each
    // with everything its scoring left behind. A step that reverses and comes back lands on one of
    // them bit for bit, and nothing else has moved since: its score is the one already taken.
    struct Scored {
        std::vector<double> at; // x, y, z of each moved atom, in the order they move
        long list = 0;          // the non-bonded list the scoring used (and left in place)
        std::uint64_t key = 0;  // at's bits and list folded into one number: a place whose key differs is another
        double xferBefore = 0, xferAfter = 0;
        std::array<double, 10> terms{};
        std::array<int, 4> tors{};
        std::vector<double> bondLen; // each bond's length as the work table got it
        double e = 0;
    };
    // The angles of the atom's evaluation in the order it bends them, each with its ends, centre,
    // the ring size it was asked with and its setup; next: the one the evaluation asks for next.
    struct Bend {
        int a1 = 0, c = 0, a2 = 0, ringAsked = 0;
        BendSetup setup;
        bool made = false;
    };
    std::vector<Bend> bends;
    std::size_t nextBend = 0;
    std::vector<int> moved; // the atoms a trial moves at movedLevel, the atom first
    int movedLevel = -1;
    std::vector<double> atNow; // room for where a trial has put them
    // While flat tables are made: each atom's local number + 1 by atom number (0: none given);
    // all 0 again once they are made.
    std::vector<int> localOf;
    // The places kept, each in the slot its key names (see kScoredSlots): a trial looks in that one
    // slot only. A slot whose bit is set in scoredMask is this atom's; the rest is room an earlier
    // atom left.
    static constexpr std::size_t kScoredSlots = 16;
    static std::size_t ScoredSlot(std::uint64_t key) { return static_cast<std::size_t>(key >> 60); }
    std::vector<Scored> scored;
    std::uint32_t scoredMask = 0;
    // The last scoring, kept among the places above only as the next evaluation begins (nothing
    // comes between them): a trial that steps back along the same direction shows the last one
    // was a rise, whose place no later step comes back on, and it is not kept.
    struct Pending {
        bool on = false;
        int w = 0, n = 0, direction = 0;
        double step = 0, xferBefore = 0, e = 0;
        long upsets = 0, listUsed = 0, keyList = -1;
        std::uint64_t key = 0;
        bool flatLengths = false;
    } pending;
    FlatTrial flat;

    // Back to no plan, as a fresh value, keeping the room of its tables for the next row's atom.
    void Restart();
};

// Angles already taken from three side lengths: the angle at a vertex is a function of the two
// sides at it (in either order, the arithmetic giving the same bits) and the side facing it, so an
// angle met again (the centre angle of an atom, then the end angle of each of its partners) is
// read back instead of taken again (see Routes).
struct AngleMemo {
    struct Entry {
        // No number: an empty slot matches no sides.
        double lo = std::numeric_limits<double>::quiet_NaN(), hi = lo, d = lo, angle = 0;
    };
    std::vector<Entry> table;
    // The same by the angle's own slot (see AngleSlotOfPlaces), which flat tables name as they
    // are made: the centre row and its partners' rows meet one angle in one place, next to the
    // centre's other angles, with no sum worked out to find it.
    std::vector<Entry> bySlot;
    // The cosines of dihedrals (degrees, as the eclipsing term takes them) by the dihedral's bits:
    // a dihedral is scored from the rows at both its ends, and a row scored again unmoved meets
    // its own again. hits counts those read back.
    struct Cosine {
        double phi = std::numeric_limits<double>::quiet_NaN(), cos = 0;
    };
    std::vector<Cosine> cosines;
    long cosineHits = 0;
};

// A row of an energy profile's chart table: the x value as its text (the angle or distance) and
// the relative energy; a row never written is not filled.
struct ChartPoint {
    QString x;
    double y = 0;
    bool filled = false;
};

// The range of a table cut in at most 512 runs of consecutive atoms (see StampShift), a bit for
// each run: the runs holding an atom of a set of atoms. Up to 512 atoms each run is one atom, so
// two sets meet in a run only where they share an atom.
struct StampBlocks {
    static constexpr int Words = 8;
    std::array<std::uint64_t, Words> bits{};
    void Clear() { bits.fill(0); }
    void Set(int block) { bits[static_cast<std::size_t>(block >> 6)] |= std::uint64_t{1} << (block & 63); }
    bool Meets(const StampBlocks& o) const
    {
        std::uint64_t any = 0;
        for (std::size_t k = 0; k < bits.size(); ++k)
            any |= bits[k] & o.bits[k];
        return any != 0;
    }
};

// What the evaluation of one row gave in an evaluation sweep, with everything it read: the
// non-bonded list and the coordinates of every atom within four bonds of the row's atom and of
// each listed partner and its neighbours. A later evaluation sweep that finds all of it as it
// was takes the row's terms, energy and writes from here (the rows of a fragment a dihedral
// drive does not turn).
struct RowMemo {
    bool filled = false;
    // near4's first atom, asked of every row before anything else is read (beside the flag, not
    // behind near4's pointer).
    int atom = 0;
    // The run's factors it was evaluated under: the scale, the length unit and the mode (the
    // anneal phases scale the stretching).
    double scale = 0, unitToAng = 0;
    QString mode;
    std::vector<int> near4;       // the atoms within four bonds (the row's atom first)
    std::vector<int> list;        // the non-bonded list it was evaluated with
    std::vector<int> read;        // near4, then each listed partner and its neighbours
    // The blocks of the range (see RowStamps::movedBlocks) that hold an atom of read, for the
    // range readFirst .. readFirst + readCount - 1; readCount 0 where read reaches beyond it.
    StampBlocks readBlocks;
    int readFirst = 0, readCount = 0;
    std::vector<double> xyz;      // their coordinates
    std::vector<double> entries;  // the row's table entries it read (partners, orders, constants)
    std::array<double, 10> terms{};
    std::array<int, 4> tors{};
    std::vector<double> bondLen;
    // Where each bond's length is written at the partner's end: the partner's row and the slot
    // holding the row's atom there ({0, 0} none), found once for the bonding and checked as read.
    std::vector<std::array<int, 2>> partnerSlots;
    // Each partner's count of partners, as the bonding gave them when the memo was last kept (the
    // partners those of entries; the bonding that of the table's generation).
    std::vector<int> counts;
    double xferBefore = 0, xferAfter = 0, e = 0;
    // The whole evaluation sweep whose coordinates it was made or confirmed with (see RowStamps);
    // 0: made outside one, so only a comparison of its coordinates can confirm it.
    long serial = 0;
    // The row's flat tables, made from its last plain evaluation in an evaluation sweep, with all
    // they were made under. A row whose atoms have moved is scored from them (every atom read
    // afresh) while its atom, table entries, the radii of the atoms it reads, the list settings,
    // the run's factors and its non-bonded list are as they were: none of the constants can then
    // differ, since the bonding is that of one generation.
    struct Flat {
        bool made = false;
        int a = 0;
        double scale = 0, unitToAng = 0;
        QString mode;
        std::vector<double> entries, settings, radii;
        // The settings' number (see RowStamps) when they were those of a whole evaluation sweep.
        long settingsSerial = 0;
        // The whole evaluation sweep whose kept list of the row was the list, 0 none known.
        long listSweep = 0;
        // The radii's number (see RowStamps) when they were those of a whole evaluation sweep.
        long radiiSerial = 0;
        std::vector<int> list;
        FlatTrial tables;
        std::vector<TrialPlan::StericPair> steric;
        double qi = 0;
    } flat;
};

// The coordinates and radii of the table's range as the last whole evaluation sweep found them,
// with the settings the non-bonded lists read; the next such sweep marks the atoms that have
// changed since. A row whose memo that sweep confirmed, which reads no marked atom and has no
// marked atom within the lists' reach, is given again without comparing a coordinate or making
// its list: neither can have changed.
struct RowStamps {
    long serial = 0;     // the sweep the copies were taken at; it only ever rises
    bool copies = false; // xyzr holds the copies of the last whole evaluation sweep
    bool usable = false; // this sweep may trust the marks
    bool inSweep = false; // a whole evaluation sweep is running
    long mark = 0;        // the energy state's InputsMark as the sweep began: past another, the
                          // marks and the settings' copy are no longer trusted
    int first = 0, count = 0, gen = 0;
    std::vector<double> xyzr;  // x, y, z and radius of each atom of the range
    std::vector<double> settings;
    // Raised at every whole evaluation sweep whose settings differ from the last one's copy (the
    // first included): two sweeps with one number read the same settings, to the last bit.
    long settingsSerial = 0;
    // Raised likewise at every such sweep that finds a radius of the range other than the last
    // one's copy (or has no copy to compare): two sweeps with one number read the same radii.
    long radiiSerial = 0;
    std::vector<char> moved;   // per atom of the range: changed since the last sweep
    std::vector<int> movedAtoms;
    // The range cut in blocks of consecutive atoms (see StampShift, whose shift it is): a bit set
    // for each block holding a changed atom. A memo whose atoms read lie in no such block reads
    // none; where blocks are single atoms, one whose atoms read lie in such a block reads one.
    StampBlocks movedBlocks;
    int shift = 0;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0}; // the box of the changed atoms
    double reach = 0;          // no list reaches farther (in coordinate units)
    // The changed atoms binned in cells no narrower than the reach (widened where they spread far),
    // so a row looks only at those in the 27 cells around its atom; loose: those that could not
    // be binned (a coordinate that is no number), looked at by every row.
    double cell = 0;
    int nx = 0, ny = 0, nz = 0;
    std::vector<int> cellStart, cellAtoms, loose;
    std::vector<int> cellOfRoom, fillRoom; // room for binning: each changed atom's cell, each cell's next place
};

// What a whole evaluation sweep leaves besides its rows' memos and lists and the table's bond
// lengths: each row's energy and share (by row, 0 unused and zero), the shares' sums in row order
// (the energy first), the terms of the row visited last, the torsion atoms (where torsSet) and the
// transfer value.
struct SweepOutcome {
    std::vector<double> rowE;
    std::vector<std::array<double, 8>> shares;
    std::array<double, 8> sum{};
    RowTerms last;
    bool torsSet = false;
    std::array<int, 4> tors{};
    double xferOut = 0;
};

// What a sweep reads once as it begins (held false outside a sweep, where each is read at its
// use): whether the command it serves keeps the one-atom panel's per-term records (MINAM),
// whether its evaluations are ordinary (no records, no clashes shown, no partial bonds), and
// the flat scorings' run factors. Only the user (at a wait, a question, a fault told) or an
// upset (a reload, a molecule turned, the bonding made again) can change them while the sweep
// runs: past either, the mark differs and each is read at its use again.
struct SweepReadings {
    bool held = false;
    long mark = 0;
    bool records = false, ordinary = false;
    double scale = 0, unit = 0, bendUnit = 0, bendRatio = 1;
    bool fast = false;
};

// The whole evaluation sweep of the lowest energy yet, with everything it read that its rows do
// not compare for themselves: the table's key and generation, the count of upsets, the readings
// its hold took, the mode, the transfer value it began with, every atom's place and radii, the
// list settings and the work table's rows as it left them (their entries, bond lengths and
// energies). A later whole evaluation sweep that finds all of it as it was is given its outcome.
struct KeptSweep {
    bool kept = false;
    int count = 0, keyFirst = 0, keyCount = 0, keyGen = 0, structGen = 0, atoms = 0;
    long upsets = 0;
    SweepReadings readings; // as its hold took them (held and mark aside)
    double xferIn = 0;
    QString mode;
    std::vector<double> xyz, radii, settings, table;
    long tableSlots = 0;
    SweepOutcome outcome;
};

// How often each shortcut was taken (see Routes). Nothing in the program reads them: the tests
// do, to know that a route they compare with the plain one was taken at all. Each only rises
// (a test may set one back).
struct EnergyCounters {
    // The grids mended by moving a few atoms between cells instead of being made again.
    long GridMends = 0;
    // The rows' lists carried between whole evaluation sweeps.
    long ListsCarried = 0;
    long ListsCrossKept = 0; // of those carried in turn, lists whose pairs across were not tested
    // Evaluations that found their terms' chains or pairs already worked out in the plan.
    long TrialPlanReuses = 0;
    // Bending setups made once for an atom's trials and read again; trials answered by a score
    // of the same position; trials scored from the flat tables.
    long BendPlanReuses = 0;
    long RevisitHits = 0;
    long FlatTrials = 0;
    // Bond lengths and end angles' sides that scorings from flat tables (trials and rows) took
    // from the distances of their steric pairs.
    long SharedLengths = 0;
    // Rows taken from their memos, and those of them the marks of the changed atoms confirmed.
    long RowMemoHits = 0;
    long RowStampHits = 0;
    // Rows given again with their scratch left to be written late (see EnergyState::Late).
    long RowsScratchLate = 0;
    // Dihedrals of flat scorings whose rounded angle their span gave (see Routes::chainSpans).
    long ChainSpansHeld = 0;
    // Bond lengths such rows left to the rows below them (see Routes::lengthsBelow).
    long LengthsLeftBelow = 0;
    // Rows of an evaluation sweep scored from their flat tables.
    long RowFlats = 0;
    // Rows of an evaluation sweep scored ahead by the workers and taken.
    long RowsAhead = 0;
    // Rows scored ahead taken on their worker's comparisons (see Routes::checksAhead).
    long RowsJudgedAhead = 0;
    // Steps of the dihedral scans taken from their scoring ahead on the workers.
    long StepsAhead = 0;
    // Whole evaluation sweeps given the outcome of a kept one.
    long SweepsGivenAgain = 0;
};

// The caches of evaluation: data derived from the structure and the settings that any evaluation
// could make again, kept only because making them again costs time. Each is checked against what
// it was made from before it serves (the structure generation, the work table's key, the
// coordinates, radii and settings it read, InputsMark), so none changes a result (see
// docs/HOUSE.md, memos and stamps). A set is dropped whole only as a run begins: a minimisation,
// a profile scan and a dock drive each begin with a fresh set of their own (RunCaches) and hand it
// to the program as they end. Within a set, a new generation drops the rings, the exclusions and
// the grid (SyncGenerationCaches), a work table of another key or generation the row memos
// (MemoOfRow), an outside turn or upset the stamps' trust; a row's scratch left to be written late
// is written before its set is put aside.
struct EvalCaches {
    NonBondGrid Grid;
    // The rows' lists carried between whole evaluation sweeps.
    KeptLists Kept;

    // Caches of one generation.
    int CacheGen = 0;
    std::unordered_map<int, CentreRing> Rings;
    AngleMemo Angles;
    // 1-2 and 1-3 partners of the atom whose list was made last (sorted).
    int ExclOwner = 0, ExclGen = 0;
    std::vector<int> Excl;

    // The plan of the atom under trial moves.
    TrialPlan Plan;
    // The rows' memos of the evaluation sweeps; they belong to one work table (key and
    // generation).
    std::vector<RowMemo> RowMemos;
    int RowMemoGen = 0, RowMemoKeyFirst = 0, RowMemoKeyCount = 0;
    // The marks of the atoms changed since the last whole evaluation sweep.
    RowStamps Stamps;
    // A row given again by the marks whose scratch (its terms, its partners' counts, the torsion
    // atoms and the transfer value) is not yet written: a run of such rows would each only
    // overwrite the last one's, so only the last is written, before anything else reads or writes
    // them (see Routes::lateScratch). w 0: none.
    struct LateScratch {
        int w = 0, a = 0, n = 0;
        RowMemo* m = nullptr;
    } Late;
    std::vector<double> RowMemoScratch;
    // The whole evaluation sweeps kept to be given again (that of the best coordinates a run
    // saved, and the last one of an energy as low as the molecule's).
    KeptSweep KeptEval, KeptLast;
    // The memos of angles of the runs of rows the workers take (for the arc cosine form they were
    // filled with).
    std::vector<AngleMemo> WorkerAngles;
    bool WorkerAnglesFast = false;
    // The room of each run of rows for the lists it carries.
    std::vector<ListRoom> WorkerLists;
    // The rows a whole evaluation sweep scores ahead, and where each run's rows begin among them.
    std::vector<int> RowsAheadChosen;
    std::vector<std::size_t> RowsAheadBounds;

    // Back to a fresh set, as a run begins with.
    void Reset() { *this = EvalCaches(); }
};

// The force field's state: what the user set and the run takes as its inputs (the angle
// constants, the caller's facts, the run's mode and steps, the work table's key), the marks that
// only rise (the generation, the lists made, upsets, outside turns), the list in place, the
// results the program shows afterwards (the terms and totals, the run's result and seconds, the
// chart), the counters only tests read, and the caches of evaluation (EvalCaches): the set the
// program keeps for the structure between commands, or a run's own while one runs.
struct EnergyState {
    AngleConsts AngleK;
    // What the command served asks of the terms and loops, kept by the observer that stacks it.
    CallerFacts Caller;

    // Terms of the atom evaluated last (each counted in full).
    double AtBondE = 0, AtAngleE = 0, AtEndAngleE = 0, AtStericE = 0, AtLonePairE = 0, AtLpShareE = 0,
           AtContactE = 0, AtOopE = 0, AtTorsionE = 0, AtPiTorsionE = 0;
    // Molecule totals.
    double MdveE = 0, BondStrainE = 0, AngleStrainE = 0, StericDipE = 0, TorsionE = 0, LonePairE = 0,
           OopStrainE = 0;

    // Rises with every analysis and erasure; a work table of another generation is never reused.
    int StructGen = 1;
    // Key of the built work table: molecule index, first atom, atom count, generation.
    int KeyMol = 0, KeyFirst = 0, KeyCount = 0, KeyGen = 0;

    // Non-bonded list of one atom, its close-contact flag and the range it was made from.
    int NbOwner = 0, NbNear = 0, NbFirst = 0, NbLast = 0;
    std::vector<int> NbList;
    // An evaluation sweep holds the grid (no atom moves while it runs).
    bool GridHeld = false;
    // While it holds it, the partners of the list in place wait to be copied into the fixed table
    // (NonBondAtoms) until the hold ends: every row puts its own list there, nothing inside the
    // sweep reads the partners back, and only the last row's stay. The atom whose partners wait
    // (0: none).
    int NbFixedLate = 0;

    // A shared lone pair's radius before the work table halved it, for the generation LpBaseGen:
    // a second build of the generation halves the radius as first found, not the halved one. It
    // guards a model table, not a copy of one, so no run drops it.
    int LpBaseGen = 0;
    std::unordered_map<int, double> LpBaseRad;

    // The caches the program keeps for the structure between commands, and those of the run in
    // progress (null outside any run: evaluations use the program's).
    EvalCaches ProgramCaches;
    EvalCaches* RunOwned = nullptr;
    EvalCaches& Caches() { return RunOwned ? *RunOwned : ProgramCaches; }
    const EvalCaches& Caches() const { return RunOwned ? *RunOwned : ProgramCaches; }

    // Plain evaluations of rows: one may change what a row's flat tables were compared against
    // (the radii of a shared lone pair).
    long RowsPlain = 0;
    // What scoring a whole evaluation sweep's rows was measured to cost, in turn and on the workers,
    // and what the workers saved: whether the next sweep goes to them.
    plat::HandOverGauge RowsAheadGauge;
    // Non-bonded lists made so far, and the evaluations that met something out of the ordinary
    // (a fault, a bond or side of no length): what such an evaluation did is never given again.
    long NbListsMade = 0;
    long EvalUpsets = 0;
    // Raised each time control leaves a run for the user or the picture (see RunObserver.h): a
    // wait, a question, a fault told, a redraw, the panel shown, the command stack changed, the
    // molecule moved from outside. There the user may have typed a setting, pressed STOP or moved
    // atoms, so what a sweep took as it began is read afresh after it.
    long OutsideTurns = 0;
    // The two counts together: both only rise, so one sum marks a stretch of a run in which
    // neither the user nor an upset can have changed what the run reads.
    long InputsMark() const { return OutsideTurns + EvalUpsets; }

    // Run state.
    QString MinModeCode = QStringLiteral("N");
    // The sweep's steps (Angstrom; the small one a tenth of the big one), trials per direction,
    // which diagonals it tries (0 to 2) and the cycle count that picks the move level.
    double BigStep = InitBigStep, SmallStep = 0.1 * InitBigStep;
    int AxisMoves = AxisMovesSet, AxisLevel = 0, MinIter = 0;
    // 1 when an evaluation sweep shows its energies at its end.
    int SweepShowEng = 0;
    // The molecule's energy now (the best of a run once saved) and at the run's first sweep.
    double StrainE = NoEnergyYet, StartStrainE = 0;
    // "NOK", "Successful", "Searching" or "Aborted"; empty before the first run.
    QString MinResult;
    // The mode's caption on the energy data panel ("Display Mode" when empty).
    QString MinModeCaption;
    // Elapsed seconds of the last run.
    double MinSeconds = 0;
    // Each row's share of the last evaluation sweep and of its seven totals, added in row order
    // so one geometry always gives one energy to the last bit.
    std::vector<std::array<double, 8>> RowShares;
    // The dihedral the driver is turning, its four atoms joined by "-": the energy data panel
    // shows it in place of the seconds while it is set (set only while the panel is up, emptied
    // when the driver ends and when the panel loads).
    QString PanelDihedral;
    int AnnealPhases = 0;
    int TsBondBroken = 0;
    using SweepReadings = qb::SweepReadings;
    SweepReadings Sweep;
    // Whether the sweep's readings stand.
    bool SweepHeld() const { return Sweep.held && Sweep.mark == InputsMark(); }
    // An evaluation failure is told once per energy command, not once per failing bond.
    bool FaultTold = false;

    // The minimisation run.
    MinimiserState Min;

    // How often each shortcut was taken (only the tests read them).
    EnergyCounters counters;

    // The energy profile's chart table, rows 1 to R (element 0 unused), erased by the chart
    // window; CeilingHit 1 once the profile passed its energy ceiling.
    std::vector<ChartPoint> ChartData;
    int CeilingHit = 0;
};

// Inline (forced: the compiler weighs the first use's making and keeps it a call): the terms and
// trials read it per pair and per trial, where a call cost more than the read.
[[gnu::always_inline]] inline EnergyState& EnergySt() { return ProgramState::Get<EnergyState>(); }
inline MinimiserState& MinSt() { return EnergySt().Min; }

// A run's own caches of evaluation (a minimisation, a profile scan, a dock drive): made fresh as
// the run begins, so nothing an earlier run or command left serves it, and in use by every
// evaluation inside it for its length (EnergyState::Caches). A run begun inside another (a
// profile's short minimisations, a scan's closing drive) is part of that one and uses its caches.
// As the run ends, its caches become the program's: they describe the structure as it left it.
class RunCaches {
public:
    RunCaches();
    ~RunCaches();
    RunCaches(const RunCaches&) = delete;
    RunCaches& operator=(const RunCaches&) = delete;
    // Whether this run made the caches in use (false inside another run).
    bool Owns() const { return own_ != nullptr; }

private:
    std::unique_ptr<EvalCaches> own_;
};

} // namespace qb
