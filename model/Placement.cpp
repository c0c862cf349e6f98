#include "model/Placement.h"

#include "model/Constants.h"
#include "model/Coords.h"
#include "model/Globals.h"
#include "model/SettingsState.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace qb {

namespace {

int BoxRound(double v) { return static_cast<int>(std::nearbyint(v)); }

// Atom range of a molecule name, as the tables hold them.
void MolRangeOfName(const QString& name, int& first, int& last)
{
    first = 1;
    last = NumAtoms;
    MolIndexRange(name, first, last);
}

constexpr double PairAnchorX = 4.62006, PairAnchorY = 2.00646, PairAnchorZ = 0.00046;
constexpr double PairAnchorScale = -3.46316;

// Indices of the coordinate tables: atoms, the pseudo-atom 0 and the centre points above AtomDim.
[[maybe_unused]] bool PointIndexOk(int k) { return k >= 0 && k <= AtomDim + 5; }

double Degrees(double radians) { return radians / DegToRad; }

} // namespace

void StrExtents(QString& name, double& xMin, double& xMax, double& yMin, double& yMax, double& zMax, double& zMin,
                int& keep)
{
    int first = 0, last = 0;
    MolRangeOfName(name, first, last);
    // The box starts empty: a fixed start of +-10000 took a molecule lying beyond 10000 Angstrom
    // (a file in a far frame) for one reaching back to 10000, so it was never centred and was
    // drawn as a dot. Without atoms the bounds stay at those values.
    const bool any = first <= last;
    xMin = yMin = zMin = any ? std::numeric_limits<double>::infinity() : 10000;
    xMax = yMax = zMax = any ? -std::numeric_limits<double>::infinity() : -10000;
    // Every atom is measured, whatever the size: a fit on every second atom left end atoms of a
    // large structure outside the picture, and one pass over the coordinates is cheap.
    for (int i = first; i <= last; ++i) {
        xMin = std::min(xMin, AtomX(i));
        xMax = std::max(xMax, AtomX(i));
        yMin = std::min(yMin, AtomY(i));
        yMax = std::max(yMax, AtomY(i));
        zMin = std::min(zMin, AtomZ(i));
        zMax = std::max(zMax, AtomZ(i));
    }
    // Halves first: the sum of two huge coordinates would overflow and move every atom to infinity.
    const double cx = xMin / 2 + xMax / 2, cy = yMin / 2 + yMax / 2, cz = zMax / 2 + zMin / 2;
    if (keep == 0) {
        for (int k = 1; k <= 3; ++k) {
            if (name == MolName(k)) {
                const int c = CentrePt(k);
                AtomX(c) = cx;
                AtomY(c) = cy;
                AtomZ(c) = cz;
                break;
            }
        }
    }
    xMin -= 0.5;
    yMin -= 0.5;
    zMin -= 0.5;
    xMax += 0.5;
    yMax += 0.5;
    zMax += 0.5;
    if (name == MolName(1)) MolAXMax = xMax;
    if (NumMols == 1)
        MolBHalfWidth = 0;
    else if (name == MolName(2))
        MolBHalfWidth = cx - xMin;
    const double width = xMax - xMin, height = yMax - yMin;
    // A box that reaches beyond the picture is never "small": a small structure lying off the
    // centre must be re-centred, not shrunk for ever. And at factor 1 nothing smaller exists.
    const bool outside = yMax > PicHalfH || xMin < -PicHalfW || xMax > PicHalfW || yMin < -PicHalfH;
    if (outside)
        AutoFitMode = 1;
    else if (BoxRound(std::abs(PicHalfW * 0.5)) > width && BoxRound(std::abs(PicHalfH * 0.5)) > height &&
             std::abs(PicHalfW) > ScaleUnitW)
        AutoFitMode = 2;
    else
        AutoFitMode = 0;
    keep = 0;
}

void StrExtents(const QString& name, int keep)
{
    QString n = name;
    double a, b, c, d, e, f;
    StrExtents(n, a, b, c, d, e, f, keep);
}

bool ExtentDrawable(QString& notice)
{
    double lo[2] = {0, 0}, hi[2] = {0, 0};
    for (int i = 1; i <= NumAtoms; ++i) {
        const double v[2] = {AtomX(i), AtomY(i)};
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(AtomZ(i))) {
            notice = QStringLiteral("Atom ") + QString::number(i) + QStringLiteral(" has a coordinate that is not a number.");
            return false;
        }
        for (int k = 0; k < 2; ++k) {
            lo[k] = i == 1 ? v[k] : std::min(lo[k], v[k]);
            hi[k] = i == 1 ? v[k] : std::max(hi[k], v[k]);
        }
    }
    // Halves first: the difference of two opposite huge values would overflow.
    const double span = 2 * std::max(hi[0] / 2 - lo[0] / 2, hi[1] / 2 - lo[1] / 2);
    if (span <= MaxDrawableExtent) return true;
    notice = QStringLiteral("The atoms lie ") + QString::number(span, 'g', 3) +
             QStringLiteral(" units apart, more than the picture can hold (") +
             QString::number(MaxDrawableExtent, 'f', 0) + QStringLiteral(").");
    return false;
}

bool ExtentDrawable()
{
    QString notice;
    return ExtentDrawable(notice);
}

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

void SetMoveRange(int first, int last)
{
    MovFirst = first;
    MovLast = last;
    const int n = last >= first ? last - first + 1 : 0;
    if (MovList.UBound() < n) MovList.ReDimPreserve(0, n);
    MovList(0) = n;
    for (int i = 0; i < n; ++i) MovList(i + 1) = first + i;
}

void RotateAtoms(int pivot, double angle, const QString& axis)
{
    int a1, a2;  // the two coordinates that change: 0 x, 1 y, 2 z
    if (axis == QLatin1String("Z")) {
        a1 = 0;
        a2 = 1;
    } else if (axis == QLatin1String("Y")) {
        a1 = 0;
        a2 = 2;
    } else if (axis == QLatin1String("X")) {
        a1 = 1;
        a2 = 2;
    } else {
        return;  // no caller passes another axis; turning nothing is the safe reading
    }
    assert(PointIndexOk(pivot));
    VbArray<double>* tab[3] = {&AtomX, &AtomY, &AtomZ};
    VbArray<double>& u = *tab[a1];
    VbArray<double>& v = *tab[a2];
    const double r = angle * DegToRad, s = std::sin(r), c = std::cos(r);
    const int n = MovList(0);
    for (int i = 1; i <= n; ++i) {
        const int k = MovList(i);
        assert(PointIndexOk(k));
        // The pivot is read afresh for every point: it may itself be in the list.
        const double pu = u(pivot), pv = v(pivot);
        const double du = u(k) - pu, dv = v(k) - pv;
        u(k) = pu + c * du - s * dv;
        v(k) = pv + s * du + c * dv;
    }
}

void PlaneAngle(const QString& plane, int a, int b, double& result)
{
    const double dx = AtomX(b) - AtomX(a), dy = AtomY(b) - AtomY(a), dz = AtomZ(b) - AtomZ(a);
    if (plane == QLatin1String("XY")) {
        if (dx == 0 && dy == 0) result = 0;
        else if (dx == 0) result = dy > 0 ? 360 : 180;
        else if (dy == 0) result = dx > 0 ? 90 : 270;
        else result = Degrees(std::atan(dx / dy)) + (dy > 0 ? 360 : 180);
    } else if (plane == QLatin1String("XZ")) {
        if (dx == 0 && dz == 0) result = 0;
        else if (dx == 0) result = dz > 0 ? 180 : 360;
        else if (dz == 0) result = dx > 0 ? 90 : 270;
        else result = Degrees(std::atan(dx / -dz)) + (dz < 0 ? 360 : 180);
    } else if (plane == QLatin1String("YZ")) {
        if (dy == 0 && dz == 0) result = 0;
        else if (dy == 0) result = dz > 0 ? 90 : -90;
        else if (dz == 0) result = dy > 0 ? 360 : 180;
        else result = Degrees(std::atan(-dz / dy)) + (dz > 0 ? 360 : 0);
    } else {
        result = 0;
    }
}

double PlaneAngle(const QString& plane, int a, int b)
{
    double r = 0;
    PlaneAngle(plane, a, b, r);
    return r;
}

void MolRangeOfAtom(int atom, bool firstMolecule)
{
    if (NumAtoms == 0) {
        MolRange(1) = 0;
        MolRange(2) = 0;
        return;
    }
    const QString pairName = QStringLiteral("A_+_B");
    QString molecule;
    if (firstMolecule)
        molecule = MolName(1);
    else if (NumMols == 1)
        molecule = QStringLiteral("A");
    else if (NumMols == 2)
        molecule = atom <= 0 ? pairName : atom <= LastAtomA ? QStringLiteral("A") : QStringLiteral("B");
    int first = -1, last = 0;
    if (molecule == QLatin1String("A")) {
        first = 1;
        last = LastAtomA;
    } else if (molecule == QLatin1String("B")) {
        first = FirstAtomB;
        last = LastAtomB;
    } else if (molecule == pairName) {
        first = 1;
        last = NumAtoms;
    }
    if (first == 0)
        last = 0;
    MolRange(1) = first;
    MolRange(2) = last;
}

void TurnOntoAxes(int& a, int b, int c, double tol, bool intoPicture)
{
    if (a == 0) a = Ligand(b, 1);
    const double t1 = PlaneAngle(QStringLiteral("XY"), a, b);
    if (std::fabs(t1) > tol) RotateAtoms(b, t1 - 90, QStringLiteral("Z"));
    double t2 = PlaneAngle(QStringLiteral("XZ"), a, b);
    if (intoPicture) t2 += 90;
    if (std::fabs(t2) > tol) RotateAtoms(b, 90 - t2, QStringLiteral("Y"));
    if (c > 0) {
        const double t3 = PlaneAngle(QStringLiteral("YZ"), a, c);
        if (std::fabs(t3) > tol) RotateAtoms(b, t3, QStringLiteral("X"));
    }
}

} // namespace qb
