#include "construct/Construction.h"
#include "construct/ConstructState.h"

#include "dialogue/Answers.h"
#include "model/Globals.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "display/Redisplay.h"

namespace qb {

void Enantiomerize(const QString& molName, int redraw)
{
    QString molecule = molName;
    int sel = 0;
    // Mirroring is part of every file transfer: the log names and the energy table are not
    // touched by it.
    int first = -1;
    int last = 0;
    SelectMolAB(sel, molecule, first, last, 0);
    if (first < 1) return;
    for (int i = first; i <= last; ++i) AtomZ(i) = -AtomZ(i);
    if (redraw == 1) ReDisplay();
    MolChanged(1) = 1;
}

} // namespace qb
