#pragma once
// What the structure data get wrong: bad, missing and short bonds (with repairs of the lengths
// when allowed), and whether a molecule carries every partner its pi status needs.
#include "analysis/AnalysisState.h"
#include "model/Globals.h"

#include <QString>

namespace qb {

// Empty when there is no alert, else "DATA ALERT", " **" per short bond found, then the items.
inline QString& DataAlert = AnalysisSt().DataAlert;
// Short bonds listed by the last DataAlerts, and their atom pairs (k, 1), (k, 2); the rows after
// the last pair hold 0. The table grows with the short bonds found, never overruns.
inline int& NumDataAlerts = AnalysisSt().NumDataAlerts;
inline VbArray2<int>& AlertPair = AnalysisSt().AlertPair;


// molecule: "A", "B", "A_+_B", or "C" (replaced in the caller's variable by "A_+_B"); any other
// text examines nothing. Sets DataAlert, NumDataAlerts and AlertPair.
void DataAlerts(QString& molecule);

// A hypervalent atom with a pi bond (its symbol starred, not carbon) that still lacks a partner:
// fewer than three, or three when it is not delocalised (a sulfoxide's sulfur before its lone
// pair). The data alerts call it a missing bond, and elaboration gives it its partner.
bool LacksHypervalentPartner(int atom);

// Sets Elaborated of the molecule named (as SelectMolAB takes it).
void CheckElab(QString& molecule);

} // namespace qb
