#pragma once
// The helpers the per-atom evaluation (AtomEnergy.cpp), the rows' memos and stamps (RowMemos.cpp)
// and the rows scored from their flat tables (RowsAhead.cpp) share; nothing outside these three
// includes it. Each is described where it is defined; those asked for every row or trial are
// defined here, in line.
#include "energy/EnergyState.h"
#include "energy/Routes.h"
#include "energy/TrialFlat.h"

#include <array>
#include <cstddef>
#include <vector>

namespace qb {

// ---- Defined in AtomEnergy.cpp: the bond lengths, terms and scratch an evaluation writes ----

std::array<int, 2> PartnerSlot(int w, int k, int a);
void PutBondLength(int w, int k, int a, double r);
void PutBondLengthAt(int w, int k, int a, double r, const std::array<int, 2>& slot);
bool OrdinaryEvaluation();
std::array<double, 10> TermsNow();
void GiveLengths(int w, int a, int n, const std::vector<double>& bondLen, const FlatTrial* flat,
                 const std::vector<std::array<int, 2>>* atPartners);
void GiveScratch(const std::array<double, 10>& terms, const std::array<int, 4>& tors, double xferAfter);
void GiveAgain(int w, int a, int n, const std::vector<double>& bondLen, const std::array<double, 10>& terms,
               const std::array<int, 4>& tors, double xferAfter, double e, const FlatTrial* flat = nullptr,
               const std::vector<std::array<int, 2>>* atPartners = nullptr);

// ---- Defined in RowMemos.cpp: the memos, what they compare and the marks of the changed atoms ----

// Where a row's partners' counts of partners are read: as a memo of this bonding kept them, or
// from flat tables of this bonding (the counts they were made with are those walking the bonding
// again gives); neither given (or not one a partner), by walking the bonding.
struct CountsFrom {
    const std::vector<int>* kept = nullptr;
    const FlatTrial* flat = nullptr;
};

// What the marks tell of row a's memo: whether nothing it read has changed since the sweep that
// confirmed it and no changed atom has come within the reach of a's list (so its list is the same
// too), whether something it read has changed (it cannot serve), or neither.
enum class StampVerdict { Unknown, Unchanged, Changed };

void RenewRowMemos(EnergyState& st);
bool CoordsAsKept(const std::vector<int>& atoms, const std::vector<double>& xyz);
bool EntriesAsKept(int w, int n, const std::vector<double>& kept, bool energyAside = false);
bool SameRun(const RowMemo& m);
void StartRow(int w, int a, int n, CountsFrom from);
std::vector<double> ListSettings();
StampVerdict ByStamps(const RowMemo& m, int a);
void RadiiOf(const std::vector<int>& atoms, std::vector<double>& out);
bool RadiiAsStamped(const std::vector<int>& atoms, const std::vector<double>& radii);
void FlatEntries(int w, int n, std::vector<double>& out);
const std::vector<double>& SettingsNow(std::vector<double>& room);

// ---- In line: asked for every row of a sweep ----

[[gnu::always_inline]] inline bool RowFlatsOn()
{
    return EngineRoutes().rowFlat && EngineRoutes().flatTrial && EngineRoutes().trialPlan;
}


// Whether a whole evaluation sweep runs and what it took as it began still stands: nobody has
// had the chance to move an atom or type a setting since, and no upset has moved or rebuilt.
[[gnu::always_inline]] inline bool StampsStand(const RowStamps& s)
{
    return s.inSweep && s.mark == EnergySt().InputsMark();
}

// The memo of row w of the current work table, the memos of another table dropped; null where
// none may serve (a table of an older generation, a row outside it).
// Asked up to three times for each row of every sweep: in line, the memos made afresh apart.
[[gnu::always_inline]] inline RowMemo* MemoOfRow(int w)
{
    EnergyState& st = EnergySt();
    if (!EngineRoutes().rowMemo || st.KeyGen != st.StructGen || w < 1 || w > st.KeyCount)
        return nullptr;
    if (st.Caches().RowMemoGen != st.StructGen || st.Caches().RowMemoKeyFirst != st.KeyFirst || st.Caches().RowMemoKeyCount != st.KeyCount ||
        st.Caches().RowMemos.size() != static_cast<std::size_t>(st.KeyCount) + 1) {
        // A row's scratch still to be written is written from its memo before the memos go.
        WriteLateScratch();
        RenewRowMemos(st);
    }
    return &st.Caches().RowMemos[static_cast<std::size_t>(w)];
}

} // namespace qb
