#include "display/Rotate.h"

#include "dialogue/CommandStack.h"
#include "model/Globals.h"
#include "model/Placement.h"
#include "display/AtomDraw.h"
#include "display/DisplayState.h"
#include "display/Redisplay.h"
#include "platform/Random.h"
#include "platform/Text.h"

#include <cassert>
#include <cmath>

namespace qb {

namespace {

// Indices of the coordinate tables: atoms, the pseudo-atom 0 and the centre points above AtomDim.
[[maybe_unused]] bool PointIndexOk(int k) { return k >= 0 && k <= AtomDim + 5; }

// The sign (-1, 0 or +1) of 1 - 2r for a uniform draw r: the random turn direction of one axis.
int RandomSign()
{
    const double v = 1.0 - 2.0 * static_cast<double>(plat::Rnd());
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool IsCentrePoint(int k) { return k == CentrePt(1) || k == CentrePt(2) || k == CentrePt(3); }

// The marker of a panel step: the colour of type code 72, a small ring on a centre point.
void MarkStepPoint(int k)
{
    int colour = 72;
    SetAtomColour(1, 0, colour);
    DrawAtomCircle(k, IsCentrePoint(k) ? 0.025 : 0.155, colour);
}

} // namespace

void RotateMol(const QString& name, int& counter, int pivot, double angle)
{
    // Both flags are read before anything changes.
    const bool flagA = CmdIn(QStringLiteral("ELABMINMRBMINA"));
    const bool flagR = CmdHas(QStringLiteral("MIN")) && counter == 0;
    counter = plat::CLng(counter + angle);
    // Any other name keeps the present range.
    int first = MovFirst, last = MovLast;
    MolIndexRange(name, first, last);
    SetMoveRange(first, last);

    double ax = 0, ay = 0, az = 0;
    if (CmdIn(QStringLiteral("VIEWYDR")) || CmdHas(QStringLiteral("FRC"))) {
        ay = angle;
    } else if (CurCmd == QLatin1String("VIEWX")) {
        ax = angle;
    } else if (CurCmd == QLatin1String("VIEWZ")) {
        az = angle;
    } else if (flagR) {
        plat::Randomize();
        ax = RandomSign() * angle;
        ay = angle;
        az = RandomSign() * angle;
    } else if (CurCmd == QLatin1String("VIEWALL") || flagA) {
        ax = ay = angle;
    } else {
        return;
    }
    // Every axis is applied, a zero turn included; the order reverses with the sign of the angle.
    if (angle > 0) {
        RotateAtoms(pivot, ax, QStringLiteral("X"));
        RotateAtoms(pivot, ay, QStringLiteral("Y"));
        RotateAtoms(pivot, az, QStringLiteral("Z"));
    } else {
        RotateAtoms(pivot, az, QStringLiteral("Z"));
        RotateAtoms(pivot, ay, QStringLiteral("Y"));
        RotateAtoms(pivot, ax, QStringLiteral("X"));
    }
}

void RotateAxis(double angle, const QString& axis, int pivot) { RotateAtoms(pivot, angle, axis); }

void MovStr(int redraw)
{
    UpdateCmdStack(1, QStringLiteral("MovStr"));
    const QString type = CmdArgs(4);
    QString axis = CmdArgs(5);
    const int k = plat::CLng(XferVals(9));
    const double step = XferVals(10);
    assert(PointIndexOk(k));
    const double kx = AtomX(k), ky = AtomY(k), kz = AtomZ(k);
    MarkStepPoint(k);
    if (type == QLatin1String("R") && axis == QLatin1String("J")) axis = QStringLiteral("V");
    if (axis == QStringLiteral("\r") || axis == QLatin1String("Exit")) {
        ReDisplay();
    } else if (axis == QLatin1String("X") || axis == QLatin1String("Y") || axis == QLatin1String("Z")
               || axis == QLatin1String("J")) {
        if (type == QLatin1String("T")) {
            double dx = 0, dy = 0, dz = 0;
            if (axis == QLatin1String("X")) {
                dx = step;
            } else if (axis == QLatin1String("Y")) {
                dy = step;
            } else if (axis == QLatin1String("Z")) {
                dz = step;
            } else {
                const double tz = ClickZ == 0 ? AtomZ(0) : ClickZ;
                dx = ClickX - kx;
                dy = ClickY - ky;
                dz = tz - kz;
            }
            for (int i = MovFirst; i <= MovLast; ++i) {
                AtomX(i) += dx;
                AtomY(i) += dy;
                AtomZ(i) += dz;
            }
            // The point moves with the range even when it lies outside it (a centre point).
            AtomX(k) = kx + dx;
            AtomY(k) = ky + dy;
            AtomZ(k) = kz + dz;
        } else if (type == QLatin1String("R")) {
            RotateAtoms(k, step, axis);
        }
        if (redraw != 0) ReDisplay();
        MarkStepPoint(k);
    }
    UpdateCmdStack(0, QString());
}

void MouseRotate(double prevX, double curX, double prevY, double curY, int deadZone, double threshold, int xSign)
{
    const double dx = curX - prevX, dy = curY - prevY, d = deadZone;
    if (std::fabs(dx) + std::fabs(dy) <= threshold) return;
    const int pivot = CentrePt(3) != 0 ? CentrePt(3) : CentrePt(1);
    const QString X = QStringLiteral("X"), Y = QStringLiteral("Y");
    if (dy >= -d && dy <= d && dx > 0) {
        RotateAxis(1, Y, pivot);
    } else if (dy >= -d && dy <= d && dx < 0) {
        RotateAxis(-1, Y, pivot);
    } else if (dx >= -d && dx <= d && dy > 0) {
        RotateAxis(xSign, X, pivot);
    } else if (dx >= -d && dx <= d && dy < 0) {
        RotateAxis(-xSign, X, pivot);
    } else {
        if (dx != 0) RotateAxis(dx > 0 ? 1 : -1, Y, pivot);
        if (dy != 0) RotateAxis(dy > 0 ? xSign : -xSign, X, pivot);
    }
    ReDisplay();
}

} // namespace qb
