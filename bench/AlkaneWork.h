#pragma once
// Alkanes laid out as molecule A from fresh tables, analysed, and the work table of the whole
// structure built: where the dihedral and distance-profile benchmarks start.
#include "DecaneBlock.h"
#include "analysis/Analyse.h"
#include "energy/Energy.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <vector>

namespace benchblock {

// Returns the atom count.
inline int AnalysedWithTable(const std::vector<Atom>& all)
{
    qb::InitGlobals();
    qb::DimAtomArrays(qb::StartAtomCapacity);
    AtomTable();
    qb::BeginnerMode = qb::Nay;
    qb::QuietAnalysis = qb::Yea;
    qb::ShowMinDraw = qb::Nay;
    PlaceAtoms(all);
    qb::AnalyseStr(qb::NumAtoms);
    const int n = qb::NumAtoms;
    qb::MolRange(1) = 1;
    qb::MolRange(2) = n;
    qb::EnergySt() = qb::EnergyState();
    qb::BuildEnergyTable(1, 1, n);
    return n;
}

} // namespace benchblock
