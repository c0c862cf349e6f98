#include "model/Structure.h"

namespace qb {

void Structure::SizeAtomTables(int atomDim, int maxLig)
{
    AtomX.ReDim(0, atomDim + 5);
    AtomY.ReDim(0, atomDim + 5);
    AtomZ.ReDim(0, atomDim + 5);
    AtomSym.ReDim(0, atomDim);
    AtomType.ReDim(0, atomDim);
    PiStatus.ReDim(0, atomDim);
    PiSymbol.ReDim(0, atomDim);
    ENegFlag.ReDim(0, atomDim);
    AromRingSize.ReDim(0, atomDim);
    AromIdx.ReDim(0, atomDim);
    AtomRad.ReDim(0, 4, 0, atomDim);
    DispRad.ReDim(0, atomDim);
    PartCharge.ReDim(0, atomDim);
    MovList.ReDim(0, atomDim);
    SideList.ReDim(0, atomDim);
    Ligand.ReDim(0, atomDim, 0, maxLig);
}

} // namespace qb
