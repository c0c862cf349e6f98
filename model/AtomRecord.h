#pragma once
// One atom's own data, taken from the per-atom tables as a value: what moves with the atom when
// erasing compacts the tables, a molecule moves to another place, the atoms are sorted or
// renumbered, or a fragment goes behind molecule A. One record and one copy, so every mover carries
// the same fields.
//
// Left out by design: the partner row (`Ligand`), whose partner numbers each mover renumbers its own
// way (or the next analysis rebuilds); `AromIdx`, a flat list of ring records rather than a value
// per atom; and the working lists `MovList` and `SideList`, which hold atom numbers, not an atom's data.
#include "model/Structure.h"

#include <QString>

#include <array>

namespace qb {

struct AtomRecord {
    double x = 0, y = 0, z = 0;
    QString sym;
    int type = 0, piSymbol = 0, piStatus = 0, eNeg = 0, aromRingSize = 0;
    std::array<double, 5> rad{};
    double dispRad = 0, partCharge = 0;

    bool operator==(const AtomRecord&) const = default;
};

// The per-atom tables the record holds, and those it leaves (see above): between them, every
// per-atom table of the model state once.
inline constexpr std::array<const char*, 12> AtomRecordTables = {
    "AtomX", "AtomY", "AtomZ", "AtomSym", "AtomType", "PiSymbol", "PiStatus", "ENegFlag", "AromRingSize",
    "AtomRad", "DispRad", "PartCharge"};
inline constexpr std::array<const char*, 4> TablesBesideAtomRecord = {"Ligand", "AromIdx", "MovList", "SideList"};

AtomRecord TakeAtom(const Structure& s, int atom);
void PutAtom(Structure& s, int atom, const AtomRecord& r);
// The same on the molecules in memory.
AtomRecord TakeAtom(int atom);
void PutAtom(int atom, const AtomRecord& r);
// The record of atom `from` into slot `to` (the partner row stays).
void CopyAtom(int from, int to);
void SwapAtoms(int a, int b);

// Partner rows (slots 0 to MaxLig), for the movers whose partner numbers stay valid.
void CopyLigandRow(int from, int to);
void SwapLigandRows(int a, int b);

} // namespace qb
