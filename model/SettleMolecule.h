#pragma once
// A molecule choice as every command makes it: the request resolved from the structure
// (model/MoleculeChoice.h), the question left to the caller, and what the choice leaves behind.
#include <QString>

#include <functional>

namespace qb {

// sel 0 decides (1, 2, 3 take A, B, the pair; with firstOfPair A is taken by its index); molecule
// is the request ("A", "B", "A_+_B"; anything else leaves the choice open with two molecules);
// first = -1 skips the log name and energy table work; atom a clicked atom or 0. Where two molecules
// leave the choice open, answer(request) names the molecule (a batch run takes the pair and calls
// nothing). A choice nothing resolves is told through report (unless first was given) and leaves
// the empty choice; else it is selected (MolRange) and, unless first was -1, the log name (a short
// or pair-named one) and the energy table (when none is ready) follow it.
// Out: sel, molecule, first..last.
void SettleMolecule(int& sel, QString& molecule, int& first, int& last, int atom, bool firstOfPair,
                    const std::function<QString(const QString&)>& answer,
                    const std::function<void(const QString&)>& report);

} // namespace qb
