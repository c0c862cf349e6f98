#pragma once
// The routes the force field takes to its results. Each switch picks a faster way to the same bits
// as the plain way; the program runs with all of them on but the scan's steps ahead, and never
// turns one off. Tests turn them off to run the plain algorithm beside the fast one and compare the
// two bit for bit, and the benchmarks to measure what each one gains. A test's fresh start puts
// them back to their defaults.
#include "model/ProgramState.h"

#include <concepts>
#include <cstddef>
#include <utility>

namespace qb {

struct Routes {
    // The non-bonded lists are made from a cell grid over the range (off: every atom is compared).
    bool grid = true;
    // An evaluation sweep holds the grid (no atom moves while it runs); off, no sweep holds it.
    bool gridHold = true;
    // A grid whose range moved in a few atoms is mended by moving those atoms between cells (off:
    // it is made again).
    bool gridMend = true;
    // The smallest ring through a centre is kept for the structure generation (off: searched at
    // every angle).
    bool ringCache = true;
    // An angle met again from the same three side lengths is read back (off: taken afresh).
    bool angleMemo = true;
    // The plan of the atom under trial moves; off, every trial walks its terms afresh.
    bool trialPlan = true;
    // The bending setups of the atom under trial moves are made once for its trials (off: at
    // every angle).
    bool bendPlan = true;
    // A trial back on a position its atom was scored at gives that score again (off: every trial
    // is scored afresh).
    bool revisit = true;
    // The trials of an atom are scored from its flat tables (off: through the terms' own code).
    bool flatTrial = true;
    // An evaluation sweep takes a row whose inputs are all as they were from its memo (off: every
    // row is evaluated). In a dihedral round's scan about half the rows read no atom of the turned
    // side.
    bool rowMemo = true;
    // A row given again from its memo writes each bond's length at the partner's end in the slot
    // its memo found there (off: each partner's row is searched).
    bool memoSlots = true;
    // A row given again from its memo writes its partners' counts of partners as its memo kept
    // them (off: from its flat tables, or counted again in the bonding).
    bool memoCounts = true;
    // A whole evaluation sweep starts loading the memos of the rows it takes next into the cache
    // while it takes a row (off: each memo is loaded as it is read).
    bool memoPrefetch = true;
    // Memos confirmed by the marks of the atoms changed since the last whole evaluation sweep
    // (off: each memo is confirmed by comparing its coordinates and making its list).
    bool rowStamp = true;
    // A row of an evaluation sweep that must be evaluated is scored from the flat tables its last
    // plain evaluation made (off: through the terms' own code).
    bool rowFlat = true;
    // A batch minimisation started without a window does not redraw the energy panel after each
    // sweep (off: it does, as a watched run).
    bool unseenQuiet = true;
    // A distance profile run without a window moves the side without the analysis and the redraw
    // wherever the rigid shift provably leaves the analysis as it was (off: every point is
    // analysed).
    bool fastDistScan = true;
    // A run the user watches shows its picture and energy panel no faster than the eye follows,
    // and pauses only when it shows them (off: drawn, refreshed and paused for after every step).
    bool pacedView = true;
    // The steps of a dihedral scan are scored ahead on the worker pool, side by side, from the
    // rows' memos and flat tables at coordinates of their own, and taken in turn where a step
    // lands on the very coordinates scored (off: each step is evaluated in turn). With one worker
    // there is nothing to gain and nothing is scored ahead. Off unless asked: each step ahead
    // gathers every row's list afresh at its own coordinates and about a quarter of them are
    // thrown away when the scan changes its step, so on a 452-atom alkane the workers scoring the
    // rows of each sweep (below) load the owning thread less and finish sooner.
    bool scanAhead = false;
    // A row's non-bonded list is carried from one whole evaluation sweep to the next where the
    // atoms that moved in between moved as one body: only the pairs across the moved and the still
    // atoms are tested again (off: every list is gathered afresh from the grid).
    bool listCarry = true;
    // The workers that score the rows of a whole evaluation sweep ahead carry those rows' lists from
    // the last sweep, as the sweep in turn carries them (off: they gather each list afresh).
    bool keptListsAhead = true;
    // The workers that score rows ahead also compare each row's radii, list settings and list
    // against those its flat tables were made under, and the sweep takes their verdict while
    // nothing can have changed since (off: the sweep compares them again as it takes the row).
    bool checksAhead = true;
    // A scoring from flat tables takes the length of each bond, and the side of each end angle
    // facing the partner, from the distance of the same two atoms among its steric pairs (the
    // bonded atoms and those one apart are listed there with the pairs they exclude), which it
    // measures anyway by the same arithmetic (off: each is measured again).
    bool sharedLengths = true;
    // A carried list whose pairs across the moved and the still atoms all lay farther from every
    // bound of the list's tests than those pairs can have moved since they were last tested (the
    // still atoms unmoved, each moved one no farther than its step) keeps them untested (off: they
    // are tested at every sweep).
    bool crossKeep = true;
    // A flat scoring gathers the cosines of the angles it takes afresh and takes them to rounded
    // angles several at a time, in the lanes of one vector (off: one at a time, as it meets them).
    bool gatheredAngles = true;
    // A flat scoring takes the distances of the steric partners its trials do not move from the
    // atom several at a time, in the lanes of one vector; one that moves most of them (a whole
    // evaluation moves them all) takes every distance so, each lane gathering its partner's place
    // (off: one at a time).
    bool stericLanes = true;
    // A flat scoring that reads the memo of angles (not a trial that moves the atom) reads the
    // cosine of each eclipsed dihedral back from it where that dihedral was met before, to the bit
    // (off: taken afresh).
    bool cosineMemo = true;
    // A flat scoring that reads the memo of angles finds each angle of its tables in the angle's
    // own slot (by its centre and the places of its ends among the centre's partners), where the
    // centre's row and its partners' rows meet it (off: by the sides' bits, in the memo's table).
    bool angleSlots = true;
    // A whole evaluation sweep that finds every input as the kept sweep of the lowest energy yet
    // found them (a scan putting its best conformer back, the next scan starting from it) gives
    // that sweep's outcome without visiting a row (off: every sweep visits its rows).
    bool sweepAgain = true;
    // A row of a whole evaluation sweep given again by the marks writes its bond lengths and its
    // energy at once, and the scratch every row's evaluation overwrites (its terms, its partners'
    // counts, the torsion atoms and the transfer value) only where the next row does not give
    // them again as well: in a dihedral scan about half the rows of each sweep are given again,
    // one after another (off: each writes them).
    bool lateScratch = true;
    // Such a row leaves the lengths of its bonds to rows below it to those rows, which the sweep
    // takes after it and which write each of their bonds' lengths at both ends, the same bits (its
    // atoms have not moved): each bond is written once, by the later of its two rows (off: by both).
    bool lengthsBelow = true;
    // A flat scoring of a whole evaluation keeps, for each dihedral its chains take, the cosine,
    // the rounded angle and the cosine of that angle, with the span within which the cosine may
    // move and the rounded angle provably stay (RoundedAngleSpan): a cosine met again within it
    // takes them back. A side a dihedral scan turns moves its cosines' last bits, not its angles
    // (off: every dihedral's angle and its cosine are taken afresh).
    bool chainSpans = true;
    // The workers take part in a whole evaluation sweep (its rows, or its scan's steps ahead) only
    // where the program measured it to pay: the sweep's measured time on the owning thread alone
    // many times the pool's measured hand-over, and the recent sweeps handed to the workers done
    // sooner, whole, than that time (on a busy machine, where other programs hold the cores, or
    // where what the owning thread adds to hand the rows over outweighs what the workers take
    // from it, they are not, and the sweeps stay on the owning thread, trying the workers again
    // now and then). Off: every sweep of at least rowsAheadFrom rows
    // goes to the workers, as tests ask to spread their small molecules over them.
    bool measuredHandOver = true;

    // The rows of a whole evaluation sweep to be scored are scored ahead on the worker pool in
    // runs of this many rows at least; tests give it one so that their small molecules are spread
    // over the workers too. The pool's worker count (QELBRIX_THREADS) says how many there are;
    // one is the single thread of before.
    int rowsPerWorker = 16;
    // The least rows a whole evaluation sweep must score before the workers may take part, in its
    // rows or in its scan's steps ahead (measuredHandOver decides above it). Tests give it one, as
    // rowsPerWorker.
    int rowsAheadFrom = 2;

    // Every switch off: the plain algorithm throughout. The switches are counted, not listed (below),
    // so a switch added is off here too; the counts keep their defaults.
    static Routes Plain();
};

namespace routes_fields {

// Taken by a bool field and by no other (a conversion to bool alone would reach an int through
// its promotion).
struct Switch {
    bool on = false;
    template <typename T>
        requires std::same_as<T, bool>
    constexpr operator T() const
    {
        return on;
    }
};

// Taken by a field of any type: for counting fields.
struct AnyField {
    template <typename T>
    operator T() const;
};

// Whether R's first sizeof...(I) fields each take an F.
template <typename R, typename F, std::size_t... I>
constexpr bool Take(std::index_sequence<I...>)
{
    return requires { R{(void(I), F{})...}; };
}

// How many of R's fields, from its first, each take an F.
template <typename R, typename F, std::size_t N = 0>
constexpr std::size_t Leading()
{
    if constexpr (Take<R, F>(std::make_index_sequence<N + 1>{}))
        return Leading<R, F, N + 1>();
    else
        return N;
}

template <typename R, std::size_t... I>
constexpr R AllSwitches(bool on, std::index_sequence<I...>)
{
    return R{(void(I), Switch{on})...};
}

} // namespace routes_fields

// The switches of Routes: its bools, which lead it.
inline constexpr std::size_t kRouteSwitches = routes_fields::Leading<Routes, routes_fields::Switch>();
static_assert(routes_fields::Leading<Routes, routes_fields::AnyField>() == kRouteSwitches + 2,
              "Routes: every switch (bool) stands before the two counts, which close it");

inline Routes Routes::Plain()
{
    return routes_fields::AllSwitches<Routes>(false, std::make_index_sequence<kRouteSwitches>{});
}

// The routes of the running program (its default), or those a test or benchmark has set; read
// per trial, so inline.
[[gnu::always_inline]] inline Routes& EngineRoutes() { return ProgramState::Get<Routes>(); }

} // namespace qb
