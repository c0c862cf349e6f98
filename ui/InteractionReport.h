#pragma once
// The Query menu's interaction reports: the steric and dipolar interactions of an atom or of the
// whole molecule ("ST", into "-STI.log"), and the interactions of the lone pairs and lone electrons
// ("LP", into "-LPI.log"), each listed, drawn and logged as the user asks.
namespace qb {

// The interactive query: lonePairs false for "ST", true for "LP". The form ("Auto-Log Data" or
// "View Onscreen") is QueryAutoLog.
void InteractionQuery(bool lonePairs);

} // namespace qb
