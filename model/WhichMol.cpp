/*
 * Finds a molecule's index and name from two atom numbers, or from the name when atom1 is below 1.
 */
#include "model/WhichMol.h"

#include "model/Globals.h"

namespace qb {

void WhichMol(int atom1, int atom2, QString& name, int& index)
{
    if (atom1 < 1) {
        if (name.isEmpty()) {
            if (NumMols == 1) {
                index = 1;
            } else {
                index = 3;
                name = MolName(3);
            }
        } else {
            // A name matching none of the three leaves index as the caller set it.
            for (int k = 1; k <= 3; ++k)
                if (MolName(k) == name) {
                    index = k;
                    break;
                }
        }
        return;
    }
    if (atom1 <= LastAtomA) {
        if (atom2 <= LastAtomA) index = 1;
        else if (atom2 >= FirstAtomB) index = 3;
    } else if (atom1 >= FirstAtomB) {
        // Zero is tested first: it is also below FirstAtomB and would give 3.
        if (atom2 == 0) index = 2;
        else if (atom2 < FirstAtomB) index = 3;
        else index = 2;
    }
    if (index >= 1 && index <= 3) name = MolName(index);
}

} // namespace qb
