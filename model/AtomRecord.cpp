/*
 * Moves an atom's data between slots of a Structure by lifting it out as an AtomRecord value and
 * writing it back. TakeAtom and PutAtom list the same fields, so a field added to one has to be
 * added to the other or it is lost in a copy; the shorter overloads, CopyAtom and SwapAtoms all go
 * through them on ModelSt().
 */
#include "model/AtomRecord.h"

#include "model/Globals.h"

#include <utility>

namespace qb {

AtomRecord TakeAtom(const Structure& s, int atom)
{
    AtomRecord r;
    r.x = s.AtomX(atom);
    r.y = s.AtomY(atom);
    r.z = s.AtomZ(atom);
    r.sym = s.AtomSym(atom);
    r.type = s.AtomType(atom);
    r.piSymbol = s.PiSymbol(atom);
    r.piStatus = s.PiStatus(atom);
    r.eNeg = s.ENegFlag(atom);
    r.aromRingSize = s.AromRingSize(atom);
    for (int v = 0; v <= 4; ++v) r.rad[static_cast<size_t>(v)] = s.AtomRad(v, atom);
    r.dispRad = s.DispRad(atom);
    r.partCharge = s.PartCharge(atom);
    return r;
}

void PutAtom(Structure& s, int atom, const AtomRecord& r)
{
    s.AtomX(atom) = r.x;
    s.AtomY(atom) = r.y;
    s.AtomZ(atom) = r.z;
    s.AtomSym(atom) = r.sym;
    s.AtomType(atom) = r.type;
    s.PiSymbol(atom) = r.piSymbol;
    s.PiStatus(atom) = r.piStatus;
    s.ENegFlag(atom) = r.eNeg;
    s.AromRingSize(atom) = r.aromRingSize;
    for (int v = 0; v <= 4; ++v) s.AtomRad(v, atom) = r.rad[static_cast<size_t>(v)];
    s.DispRad(atom) = r.dispRad;
    s.PartCharge(atom) = r.partCharge;
}

AtomRecord TakeAtom(int atom) { return TakeAtom(ModelSt(), atom); }

void PutAtom(int atom, const AtomRecord& r) { PutAtom(ModelSt(), atom, r); }

void CopyAtom(int from, int to)
{
    if (from != to) PutAtom(to, TakeAtom(from));
}

void SwapAtoms(int a, int b)
{
    if (a == b) return;
    // Atom a is held by value here, because CopyAtom overwrites its slot before b receives it.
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
    // Slot 0 is swapped too, so each row moves whole.
    for (int s = 0; s <= MaxLig; ++s) std::swap(Ligand(a, s), Ligand(b, s));
}

} // namespace qb
