/*
 * Moves two molecules side by side under one command entry, calling StrExtents for each just
 * before PosMol places it.
 */
#include "display/Position.h"

#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "model/Placement.h"

namespace qb {

void RePosMols()
{
    if (NumAtoms == 0 || NumMols == 1) return;
    UpdateCmdStack(1, QStringLiteral("RePOT"));
    StrExtents(MolName(1), 0);
    PosMol(MolName(1), 2, CentrePt(1) + 1);
    StrExtents(MolName(2), 0);
    PosMol(MolName(2), 3, CentrePt(2) + FirstAtomB);
    UpdateCmdStack(0, QStringLiteral(""));
}

} // namespace qb
