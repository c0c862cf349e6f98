#pragma once
// Which molecule a command works on (A, B or the pair) and its atom range, worked out from the
// structure and the request alone. Nothing here asks: where two molecules leave the choice open,
// the caller puts the user's answer (or, unattended, the pair) in the request's name and resolves
// again. What a choice leaves behind (the selected range, the log name, the energy table) is
// SettleMolecule's (model/SettleMolecule.h).
#include "model/Structure.h"

#include <QString>

namespace qb {

// A request: sel 1, 2, 3 names A, B, the pair by its index (0 leaves it to the rest); molecule the
// name asked for ("A", "B", "A_+_B"; anything else, such as "C1", "C2" or nothing, leaves the
// choice open when two molecules are in memory); atom a clicked atom (0: none), whose molecule is
// the one meant.
struct MoleculeRequest {
    int sel = 0;
    QString molecule;
    int atom = 0;
};

// The molecule chosen: its index (1 A, 2 B, 3 the pair), its name and its atoms first..last. A
// request nothing resolves keeps its sel and its name, with first and last 0.
struct MoleculeChoice {
    int sel = 0;
    QString molecule;
    int first = 0, last = 0;

    bool Resolved() const { return first != 0; }
    bool operator==(const MoleculeChoice&) const = default;
};

// True when the structure holds two molecules and neither the request's index, its atom nor its
// name decides between them: the user is asked (a batch run takes the pair).
bool MoleculeOpen(const Structure& s, const MoleculeRequest& r);

// The molecule the request names: by its index; with one molecule, A whatever the name; with two,
// the atom's molecule, else the name as it stands (an open request's answer goes there); with any
// other count, the name itself. No atom in memory, or a name that is none of A, B and the pair,
// gives an unresolved choice.
MoleculeChoice ResolveMolecule(const Structure& s, const MoleculeRequest& r);

} // namespace qb
