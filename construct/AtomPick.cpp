#include "construct/AtomPick.h"

#include "model/Globals.h"

namespace qb {

int AskAtom(const Question& q, int other)
{
    for (;;) {
        const int a = PickedAtom(Ask(q).typed);
        if (a == 0) return 0;
        // A number beyond the tables, a negative one or the bond's other end names no atom to take.
        if (a >= 1 && a <= NumAtoms && a != other && AtomType(a) != 0) return a;
    }
}

} // namespace qb
