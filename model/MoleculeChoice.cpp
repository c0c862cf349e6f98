/*
 * Settles a request in two steps: the molecule's name comes first, from the index, the molecule
 * count or the clicked atom, and the index and atom range then follow from that name alone.
 */
#include "model/MoleculeChoice.h"

namespace qb {

namespace {

constexpr QLatin1String kPairName("A_+_B");

bool NamedByIndex(int sel) { return sel >= 1 && sel <= 3; }

} // namespace

bool MoleculeOpen(const Structure& s, const MoleculeRequest& r)
{
    // A request contained in "A_+_B" is itself the molecule (or, as "_", names none and is told so).
    return s.NumAtoms > 0 && !NamedByIndex(r.sel) && s.NumMols == 2 && r.atom <= 0 &&
           (r.molecule.isEmpty() || !QString(kPairName).contains(r.molecule));
}

MoleculeChoice ResolveMolecule(const Structure& s, const MoleculeRequest& r)
{
    MoleculeChoice c{.sel = r.sel, .molecule = r.molecule};
    if (s.NumAtoms == 0) {
        // The index survives, but first stays 0, so Resolved() is false.
        c.molecule.clear();
        return c;
    }
    // The index outranks the clicked atom: sel 2 with an atom of A still takes molecule 2's name.
    if (NamedByIndex(r.sel))
        c.molecule = s.Mols.MolName(r.sel);
    else if (s.NumMols == 1)
        c.molecule = QStringLiteral("A");
    else if (s.NumMols == 2 && r.atom > 0)
        c.molecule = r.atom <= s.A.last ? QStringLiteral("A") : QStringLiteral("B");

    // With A ending at atom 12, clicked atom 13 gives B and sel 2.
    if (c.molecule == QLatin1String("A")) {
        c.sel = 1;
        c.first = 1;
        c.last = s.A.last;
    } else if (c.molecule == QLatin1String("B")) {
        c.sel = 2;
        c.first = s.B.first;
        c.last = s.B.last;
    } else if (c.molecule == kPairName) {
        c.sel = 3;
        c.first = 1;
        c.last = s.NumAtoms;
    }
    return c;
}

} // namespace qb
