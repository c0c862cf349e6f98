#include "display/Position.h"

#include "dialogue/CommandStack.h"
#include "model/Coords.h"
#include "model/Globals.h"
#include "display/Scale.h"

namespace qb {

namespace {
constexpr double PairAnchorX = 4.62006, PairAnchorY = 2.00646, PairAnchorZ = 0.00046;
constexpr double PairAnchorScale = -3.46316;
} // namespace

void PosMol(QString& name, int& mode, int& anchor)
{
    if (name.isEmpty()) {
        if (NumMols == 1)
            name = MolName(1);
        else if (anchor == 0)
            name = MolName(3);
        else if (NumMols == 2)
            name = MolName(2);
    }
    int first = 0, last = 0;
    const int k = MolIndexRange(name, first, last);
    // No caller names anything else; nothing is moved.
    if (k == 0) return;
    if (anchor > CentrePt(k)) anchor = CentrePt(k);
    if (name == MolName(2)) mode = 6;
    double tx, ty, tz;
    switch (mode) {
    case 1:
    case -1: {
        const double s = (mode == 1 && NumMols == 1) ? 1.0 : PairAnchorScale;
        tx = s * PairAnchorX;
        ty = s * PairAnchorY;
        tz = s * PairAnchorZ;
        break;
    }
    case 2: tx = -6; ty = OriginY; tz = OriginZ; break;
    case 3: tx = 6; ty = OriginY; tz = OriginZ; break;
    case 5:
        tx = OriginX; ty = OriginY; tz = OriginZ;
        first = 1;
        last = NumAtoms;
        break;
    case 6: tx = MolAXMax + 6 + MolBHalfWidth; ty = OriginY; tz = OriginZ; break;
    default:
        if (mode < 0 || mode == 0) {
            StrExtents(name, 0);
            return;
        }
        tx = OriginX; ty = OriginY; tz = OriginZ;
        break;
    }
    // A structure too large to draw keeps its place: shifted by such a distance, its atoms would
    // lose their own geometry to rounding (hydrogens falling onto their carbon).
    if (!ExtentDrawable()) {
        StrExtents(name, 0);
        return;
    }
    const double dx = tx - AtomX(anchor), dy = ty - AtomY(anchor), dz = tz - AtomZ(anchor);
    const CoordSpans c = Coords(first, last);
    for (int i = first; i <= last; ++i) {
        c.x[i] += dx;
        c.y[i] += dy;
        c.z[i] += dz;
    }
    // The centre points move with their molecule (they lie outside the atom range).
    if (anchor == CentrePt(k)) {
        AtomX(anchor) = tx;
        AtomY(anchor) = ty;
        AtomZ(anchor) = tz;
    }
    StrExtents(name, 0);
}

void PosMol(const QString& name, int mode, int anchor)
{
    QString n = name;
    PosMol(n, mode, anchor);
}

void AutoCentre(QString& name)
{
    int k = 0, mode = 0;
    if (NumMols == 1) {
        name = MolName(1);
        k = 1;
        mode = 4;
    } else if (NumMols == 2) {
        name = MolName(3);
        k = 3;
        mode = 5;
    }
    StrExtents(name, 0);
    if (AutoFitMode == 1 && k > 0) {
        int anchor = CentrePt(k) + 1;
        PosMol(name, mode, anchor);
    }
}

void PosNamedMol(const QString& name, int anchor)
{
    int mode = 0;
    if (name == MolName(2) || name == MolName(3)) mode = 5;
    else if (name == MolName(1)) mode = NumMols == 2 ? 5 : 4;
    PosMol(name, mode, anchor);
}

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
