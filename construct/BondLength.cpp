// Changing one bond's length: the moved end carries its terminal atoms (H, D, lp, le) along.
#include "construct/BondLength.h"

#include "analysis/BondWindows.h"
#include "analysis/Measure.h"
#include "model/Globals.h"
#include "dialogue/NumberHelpers.h"

namespace qb {

namespace {

// Moves atom a by (dx, dy, dz) and every terminal partner of a except `keep` with it.
void ShiftWithTerminals(int a, double dx, double dy, double dz, int keep)
{
    AtomX(a) += dx;
    AtomY(a) += dy;
    AtomZ(a) += dz;
    for (int s = 1; s <= MaxLig; ++s) {
        const int k = Ligand(a, s);
        if (k == 0)
            break;
        // The fixed end of the bond never travels with the moved end, even when it is terminal.
        if (k == keep || !TermSyms.contains(AtomSym(k)) || AtomSym(k).isEmpty())
            continue;
        AtomX(k) += dx;
        AtomY(k) += dy;
        AtomZ(k) += dz;
    }
}

// Moves `moved` along the line from `fixed` to f times its present offset, with its terminals.
void ScaleFrom(int fixed, int moved, double f)
{
    const double nx = AtomX(fixed) + (AtomX(moved) - AtomX(fixed)) * f;
    const double ny = AtomY(fixed) + (AtomY(moved) - AtomY(fixed)) * f;
    const double nz = AtomZ(fixed) + (AtomZ(moved) - AtomZ(fixed)) * f;
    ShiftWithTerminals(moved, nx - AtomX(moved), ny - AtomY(moved), nz - AtomZ(moved), fixed);
}

} // namespace

void SetBondLen(int i, int j, const QString& code, double factor)
{
    double d = 0;
    AtomDist(i, j, d);
    const double len = PlainRefBondLen(i, j, code);
    // Two atoms on one spot give no direction, and a pair without a reference length has no
    // target: both leave the atoms where they are rather than stacking j onto i.
    if (d == 0.0 || len == 0.0)
        return;
    ScaleFrom(i, j, len * factor / d);
}

void SetBondLen2(int i, int j, double factor, int order)
{
    const double len = PlainRefBondLen(i, j, LngStr(order)) * factor;
    double d = 0;
    AtomDist(i, j, d);
    if (d == 0.0 || len == 0.0)
        return;
    ScaleFrom(i, j, 1.0 + 0.5 * (len - d) / d);
    double d2 = 0;
    AtomDist(i, j, d2);
    if (d2 == 0.0)
        return;
    ScaleFrom(j, i, 1.0 + 0.5 * (len - d) / d2);
}

void MoveToDist(int i, int j, double dist)
{
    double d = 0;
    AtomDist(i, j, d);
    if (d == 0.0)
        return;
    const double f = dist / d;
    AtomX(j) = AtomX(i) + (AtomX(j) - AtomX(i)) * f;
    AtomY(j) = AtomY(i) + (AtomY(j) - AtomY(i)) * f;
    AtomZ(j) = AtomZ(i) + (AtomZ(j) - AtomZ(i)) * f;
}

} // namespace qb
