#include "model/AtomRecord.h"

#include "model/Globals.h"

#include <utility>

namespace qb {

AtomRecord TakeAtom(int atom)
{
    AtomRecord r;
    r.x = AtomX(atom);
    r.y = AtomY(atom);
    r.z = AtomZ(atom);
    r.sym = AtomSym(atom);
    r.type = AtomType(atom);
    r.piSymbol = PiSymbol(atom);
    r.piStatus = PiStatus(atom);
    r.eNeg = ENegFlag(atom);
    r.aromRingSize = AromRingSize(atom);
    for (int v = 0; v <= 4; ++v) r.rad[static_cast<size_t>(v)] = AtomRad(v, atom);
    r.dispRad = DispRad(atom);
    r.partCharge = PartCharge(atom);
    return r;
}

void PutAtom(int atom, const AtomRecord& r)
{
    AtomX(atom) = r.x;
    AtomY(atom) = r.y;
    AtomZ(atom) = r.z;
    AtomSym(atom) = r.sym;
    AtomType(atom) = r.type;
    PiSymbol(atom) = r.piSymbol;
    PiStatus(atom) = r.piStatus;
    ENegFlag(atom) = r.eNeg;
    AromRingSize(atom) = r.aromRingSize;
    for (int v = 0; v <= 4; ++v) AtomRad(v, atom) = r.rad[static_cast<size_t>(v)];
    DispRad(atom) = r.dispRad;
    PartCharge(atom) = r.partCharge;
}

void CopyAtom(int from, int to)
{
    if (from != to) PutAtom(to, TakeAtom(from));
}

void SwapAtoms(int a, int b)
{
    if (a == b) return;
    AtomRecord first = TakeAtom(a);
    CopyAtom(b, a);
    PutAtom(b, first);
}

void CopyLigandRow(int from, int to)
{
    for (int s = 0; s <= MaxLig; ++s) Ligand(to, s) = Ligand(from, s);
}

void SwapLigandRows(int a, int b)
{
    for (int s = 0; s <= MaxLig; ++s) std::swap(Ligand(a, s), Ligand(b, s));
}

} // namespace qb
