/*
 * Sizes the per-atom tables from one shared column list, either emptied or keeping their contents,
 * while the partner table is sized apart and always emptied.
 */
#include "model/Structure.h"

namespace qb {

void Structure::SizeAtomTables(int atomDim, int maxLig)
{
    SizeAtomColumns(atomDim, false);
    Ligand.ReDim(0, atomDim, 0, maxLig);
}

void Structure::SizeAtomColumns(int atomDim, bool keep)
{
    const auto size = [keep](auto& table, auto... bounds) {
        if (keep)
            table.ReDimPreserve(bounds...);
        else
            table.ReDim(bounds...);
    };
    size(AtomX, 0, atomDim + 5);
    size(AtomY, 0, atomDim + 5);
    size(AtomZ, 0, atomDim + 5);
    size(AtomSym, 0, atomDim);
    size(AtomType, 0, atomDim);
    size(PiStatus, 0, atomDim);
    size(PiSymbol, 0, atomDim);
    size(ENegFlag, 0, atomDim);
    size(AromRingSize, 0, atomDim);
    size(AromIdx, 0, atomDim);
    // The atom number is the second index here, so a new atomDim changes the row width, not the
    // row count.
    size(AtomRad, 0, 4, 0, atomDim);
    size(DispRad, 0, atomDim);
    size(PartCharge, 0, atomDim);
    size(MovList, 0, atomDim);
    size(SideList, 0, atomDim);
}

} // namespace qb
