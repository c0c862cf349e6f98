/*
 * Connects the hooks table to the picture's functions, so that callers holding only Hooks can
 * reach them.
 */
#include "display/DisplayEntries.h"

#include "display/AtomDraw.h"
#include "display/Picking.h"
#include "display/Redisplay.h"
#include "display/Rotate.h"
#include "model/Hooks.h"

namespace qb {

void InstallDisplayEntries(Hooks& h)
{
    h.CursorAtomInfo = [](int& atom) { CursorAtomInfo(atom); };
    // The ring code is decoded in the lambda's own copy, so the caller's colour stays unchanged.
    h.DrawAtomCircle = [](int atom, double increment, int colour) { DrawAtomCircle(atom, increment, colour); };
    h.ReDisplay = [] { ReDisplay(); };
    h.ReDisplayMol = [](QString& molName) { ReDisplay(molName); };
    h.TurnMolecule = [](const QString& name, double angle) {
        int counter = 0;
        RotateMol(name, counter, 0, angle);
    };
}

} // namespace qb
