#include "construct/Construction.h"
#include "construct/ConstructState.h"

#include "dialogue/Answers.h"
#include "model/Globals.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "display/Redisplay.h"

namespace qb {

void AtomStatus(int& /*atom*/)
{
    // The atom review window is part of the construction tools; until it is built the review
    // ends at once with nothing changed.
}

void DockStr()
{
    // No docking yet: no atoms are recorded, so the Movement menu does not link afterwards.
    for (int i = 1; i <= 6; ++i) DockAtoms(i) = 0;
}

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

void mnuConstLk_Click()
{
    if (NumAtoms == 0) {
        NumMols = 0;
        StrLoaded = 0;
        CurMol = 0;
        return;
    }
    if (NumMols != 2) return;
    // B follows A directly, so one molecule of all atoms is A alone.
    LastAtomA = NumAtoms;
    FirstAtomB = LastAtomA + 1;
    LastAtomB = 0;
    NumMols = 1;
    CurMol = 1;
    SetCtlText(IOCtl::Label1, QStringLiteral("Done"));
}

void ReviewStr(int& count)
{
    if (NumAtoms == 0) return;
    count = NumAtoms;
}

void SplitStr(int& /*atom*/)
{
    // Fragmentation is part of the construction tools; nothing is split yet.
}

} // namespace qb
