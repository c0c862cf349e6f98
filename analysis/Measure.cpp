// Distances, dihedral angles and the measurement reports of two, three or four picked atoms.
#include "analysis/Measure.h"
#include "analysis/AnalysisState.h"
#include "analysis/DihedralFan.h"

#include "analysis/BondWindows.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "model/StructureError.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/RoundedAngle.h"
#include "model/StartupState.h"
#include "dialogue/DialogueState.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "analysis/BondRules.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <cmath>

namespace qb {

namespace {

// Blank-led number text: the printed form, a blank before non-negative values.
QString BlankLed(int n) { return plat::Str(n); }
QString BlankLed(double x) { return plat::Str(x); }

// RoundTo changes its argument in place; taking x by value leaves the caller's number at full
// precision.
double RoundedAt(double x, int places)
{
    RoundTo(x, places);
    return x;
}

// A measurement's result, told under the measurement's title (the caller has put the picked atoms
// in the box); returns the answer chosen.
QString Report(const QString& line2, std::vector<QString> answers = {})
{
    // The next atom picked is the next measurement: it answers this report.
    return Ask({.line1 = MeasTitle, .line2 = line2, .answers = std::move(answers), .takes = {.takesAtomPick = true}}).choice;
}

// Either setting is enough to write the log, but only SubStrMode also suppresses the questions in
// the reports below.
bool AutoLogging() { return XrayAutoLog == AutoStr || SubStrMode == AutoStr; }

void AppendDataLog(std::initializer_list<plat::WriteItem> items)
{
    plat::OpenFile f(LogBase + QStringLiteral("-DAT.log"), plat::OpenMode::Append);
    plat::Write(f, items);
}

struct Vec3 {
    double x, y, z;
};
Vec3 AtomPoint(int a) { return {AtomX(a), AtomY(a), AtomZ(a)}; }
Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

// Gives the distance in Angstroms, scaling the stored coordinates by UnitToAng. A negative index
// leaves d as the caller set it, so d needs a value beforehand.
void AtomDist(int i, int j, double& d)
{
    if (i < 0 || j < 0)
        return;
    const double dx = AtomX(i) - AtomX(j), dy = AtomY(i) - AtomY(j), dz = AtomZ(i) - AtomZ(j);
    d = std::sqrt(dx * dx + dy * dy + dz * dz) * UnitToAng;
    // Only an exact zero between two different atoms during a MIN command throws; in other
    // commands the zero is simply returned. Callers reached from a minimisation must therefore
    // expect this function to unwind them.
    if (d == 0.0 && i != j && CmdHas(QStringLiteral("MIN")) && !AnalysisSt().OverlapRestartRunning) {
        // Two atoms on one spot cannot be minimised: the minimisation unwinds and its trap
        // clears and reloads. The reload's analysis erases the second atom of the pair (it lies
        // inside the shortest bond distance), so the restart does not meet the same pair again;
        // the guard (set by the trap while it reloads) stops a nested second restart.
        SetCtlText(IOCtl::Text2, QString());
        SetBackColour(IOCtl::Text2, 255);
        throw StructureError(QStringLiteral("Overlapping atoms? -") + QStringLiteral(" ") + AtomSym(i) + BlankLed(i) +
                             Blank4Str + AtomSym(j) + BlankLed(j) + QStringLiteral(".") + CrLf +
                             QStringLiteral("This is a fatal structure error. Will try to restart with the current data."));
    }
}

double AtomDist(int i, int j)
{
    // The zero start is what a negative index returns, since the call below then leaves d alone.
    double d = 0;
    AtomDist(i, j, d);
    return d;
}

// Does the part of a dihedral that depends on a1, a2 and a3 alone, so that many fourth atoms can
// be tried against one fan. It keeps the normal of the plane a1-a2-a3 and its squared length. The
// points are copied, so a fan must be built again once one of these three atoms has moved.
DihedralFan::DihedralFan(int a1, int a2, int a3)
{
    const Vec3 p2 = AtomPoint(a2);
    const Vec3 u = Sub(AtomPoint(a1), p2), v = Sub(AtomPoint(a3), p2);
    const Vec3 U = Cross(u, v);
    p2_[0] = p2.x, p2_[1] = p2.y, p2_[2] = p2.z;
    v_[0] = v.x, v_[1] = v.y, v_[2] = v.z;
    n_[0] = U.x, n_[1] = U.y, n_[2] = U.z;
    nn_ = Dot(U, U);
}

// The dihedral is the angle between two plane normals, both formed with the a2->a3 axis. Measuring
// a4 from a2 instead of a3 changes nothing, as the part along the axis drops out of the cross
// product. With a2 at the origin, a3 (0,0,1), a1 (1,0,0) and a4 (1,0,1), both normals are
// (0,-1,0), the cosine is 1 and the angle 0.
double DihedralFan::To(int a4) const
{
    const Vec3 p2{p2_[0], p2_[1], p2_[2]}, v{v_[0], v_[1], v_[2]}, U{n_[0], n_[1], n_[2]};
    const Vec3 w = Sub(AtomPoint(a4), p2);
    const Vec3 W = Cross(w, v);
    const double dot = Dot(U, W);
    const double norm = std::sqrt(nn_ * Dot(W, W));
    // When a1 or a4 lies in line with the axis its normal vanishes and no dihedral exists. The
    // fixed value just above 1 then avoids a division by almost zero.
    const double c = (norm >= TolE8) ? dot / norm : 1.000001;
    return RoundedAngleOfCos(c, AnalysisSt().FastAngles);
}

void DihedAngle(int a1, int a2, int a3, int a4, double& phi) { phi = DihedralFan(a1, a2, a3).To(a4); }

double DihedAngle(int a1, int a2, int a3, int a4)
{
    double phi = 0;
    DihedAngle(a1, a2, a3, a4, phi);
    return phi;
}

double SignedDihedAngle(int a1, int a2, int a3, int a4)
{
    const double phi = DihedAngle(a1, a2, a3, a4);
    // Sign by the handedness of the run: positive when a4 lies clockwise of a1 seen along a2->a3.
    const Vec3 b1 = Sub(AtomPoint(a2), AtomPoint(a1)), b2 = Sub(AtomPoint(a3), AtomPoint(a2)), b3 = Sub(AtomPoint(a4), AtomPoint(a3));
    const double triple = Dot(Cross(b1, b3), b2);
    return (triple < 0.0) ? -phi : phi;
}

// A Karplus-type estimate, larger on the trans side: 0 degrees gives 8.5 - 0.28 = 8.22 and 180
// gives 9.5 - 0.28 = 9.22. Near 90 the result goes below zero, down to -0.28. It expects the
// unsigned angle, since a negative phi would take the 8.5 branch whatever its size.
double CouplingJ(double phi)
{
    const double a = (phi < 90.0) ? 8.5 : 9.5;
    const double c = std::cos(phi * DegToRad);
    return RoundedAt(a * c * c - 0.28, 2);
}

// Measures one pair, logs it if asked, and shows it with bond order, energy and strain. The strain
// lookup goes by SelAtoms(1) and SelAtoms(2), not by i and j, so the caller must pass the selected
// atoms in that order, as MeasureSel does.
void BondReport(int i, int j, double& d)
{
    const QString pair = AtomSym(i) + BlankLed(i) + QStringLiteral(" - ") + AtomSym(j) + BlankLed(j);

    // Strain energy of the bond from the work table, when the table holds both atoms.
    bool haveStrain = false;
    double e = 0;
    if (EngTableReady == 1 && EngTable.size() > 0) {
        // A row of the table holds its atom at (row, 0, 0), the number of partners at (row, 0, 1)
        // and the partners from slot 1 on. Both loops are also capped by the array's bounds, so a
        // count larger than the table cannot run past its end.
        const long rows = std::min<long>(MolRange(2) - MolRange(1) + 1, EngTable.UBound(1));
        for (long row = 1; row <= rows && !haveStrain; ++row) {
            if (static_cast<int>(EngTable(row, 0, 0)) != SelAtoms(1))
                continue;
            const long count = std::min<long>(static_cast<long>(EngTable(row, 0, 1)), EngTable.UBound(2));
            for (long s = 1; s <= count; ++s) {
                if (static_cast<int>(EngTable(row, s, 0)) == SelAtoms(2)) {
                    HooksSt().BondEnergy(static_cast<int>(row), static_cast<int>(s), d, e);
                    RoundTo(e, 4);
                    haveStrain = true;
                    break;
                }
            }
            break; // first matching row only
        }
    }

    double reflen = 0, f = 0;
    int k = 0;
    BondOrdFromDist(i, j, d, reflen, f, k);
    double p = MeasDetail(0);
    QString orderText;
    if (f != 0.0) {
        orderText = QStringLiteral("Corvane Bond Order ->") + NumToStr(f);
        if (p != 0.0)
            orderText += QStringLiteral(" (P.B.O. ->") + NumToStr(p) + QStringLiteral(")");
    } else {
        f = 0;
        // Without a bond order the value from MeasDetail(0) has no meaning for this pair, so the
        // log gets 0 for both.
        p = 0;
    }
    QString quantumText, forceText;
    if (k != 0) {
        const double rs = AtomRad(1, i) + AtomRad(1, j);
        const int q = BondOrderFromLen(d, rs);
        const double force = RoundedAt(BondOrderForce(q, rs), 4);
        quantumText = QStringLiteral("Bond State Quantum No. ->") + BlankLed(q);
        forceText = QStringLiteral("Bond Energy ->") + BlankLed(force);
    }
    // Rounded only now, because the quantum number above is worked out from the full distance. The
    // caller and the log get the rounded value.
    RoundTo(d, 4);
    if (AutoLogging())
        AppendDataLog({pair, k, d, f, p});
    if (SubStrMode == AutoStr) {
        if (HooksSt().ReDisplay) HooksSt().ReDisplay();
        return;
    }
    const QString typeText = (k >= 6) ? QStringLiteral("Alert - Bond type is ") + LngStr(k) : LngStr(k);
    const QString strainText = haveStrain ? StrainLabel + QStringLiteral(" ") + NumToStr(e) + EngUnitText : QString();
    const QString line2 = pair + QStringLiteral("   ") + QStringLiteral("Distance ->") + NumToStr(d) + QStringLiteral(" ") +
                          QStringLiteral("Angs.  Bond Type ->") + QStringLiteral(" ") + typeText + QStringLiteral("  ") +
                          quantumText + QStringLiteral("  ") + forceText;
    IOHint = orderText + QStringLiteral("  ") + strainText;
    if (k >= 1 && k <= 5) {
        Report(line2);
    } else {
        // XferVals(7) carries j into the hook and the selected pair's energy back out. If it still
        // holds j afterwards, no energy was put there and it is shown as 0: with j = 12, a
        // returned 12 becomes 0, while -0.03127 becomes -0.0313.
        XferVals(7) = j;
        double total = HooksSt().NonBondTotal(i);
        RoundTo(total, 4);
        if (XferVals(7) != j)
            XferVals(7) = RoundedAt(XferVals(7), 4);
        else
            XferVals(7) = 0;
        if (Report(line2, {OKStr, QStringLiteral("MORE")}) == QStringLiteral("MORE")) {
            Ask({.line1 = line2,
                 .line2 = AtomSym(i) + BlankLed(i) + QStringLiteral("'s Total Non-Bonding Interactions ->") + NumToStr(total) +
                          Blank4Str + QStringLiteral("Selected Non-Bonding Int. ->") + NumToStr(XferVals(7))});
        }
    }
    if (HooksSt().ReDisplay) HooksSt().ReDisplay();
}

void AngleReport(double& angle)
{
    const int a1 = SelAtoms(1), a2 = SelAtoms(2), a3 = SelAtoms(3);
    double e = 0;
    angle = 0;
    // With the same atom picked at both ends there is no angle to work out, and 0 is reported.
    if (a1 != a3) {
        int row = 0, s1 = 0, s3 = 0;
        if (EngTableReady == 1 && EngTable.size() > 0) {
            const long rows = std::min<long>(MolRange(2) - MolRange(1) + 1, EngTable.UBound(1));
            for (long r = 1; r <= rows; ++r) {
                if (static_cast<int>(EngTable(r, 0, 0)) != a2)
                    continue;
                row = static_cast<int>(r);
                for (long s = 1; s <= EngTable.UBound(2); ++s) {
                    const int partner = static_cast<int>(EngTable(r, s, 0));
                    if (partner == 0)
                        break;
                    if (partner == a1 && s1 == 0)
                        s1 = static_cast<int>(s);
                    if (partner == a3 && s3 == 0)
                        s3 = static_cast<int>(s);
                }
                break;
            }
        }
        int want = 1, mode = 0;
        // The hook takes two kinds of arguments, told apart by mode. With mode 1 they are table
        // positions: a2 in row 4 with a1 in slot 1 and a3 in slot 3 is passed as 1, 4, 3. If the
        // row or either partner was not found, mode 0 passes the atom numbers themselves.
        if (row != 0 && s1 != 0 && s3 != 0) {
            mode = 1;
            HooksSt().BondAngleCalc(s1, row, s3, angle, want, e, mode);
        } else {
            HooksSt().BondAngleCalc(a1, a2, a3, angle, want, e, mode);
        }
    }
    RoundTo(angle, 2);
    RoundTo(e, 3);
    if (AutoLogging())
        AppendDataLog({a1, a2, a3, angle});
    if (SubStrMode == AutoStr)
        return;
    Report(QStringLiteral("The angle is") + NumToStr(angle) + QStringLiteral(" ") + QStringLiteral("degrees.") +
           QStringLiteral(" ") + StrainLabel + NumToStr(e) + EngUnitText);
    if (HooksSt().ReDisplay) HooksSt().ReDisplay();
}

// Measures the dihedral of the four selected atoms, with torsion energy when the table is ready
// and all three bonds exist. phi is returned unrounded; only the text shows three decimals.
void MeasureDihedJ(double& phi)
{
    const int s1 = SelAtoms(1), s2 = SelAtoms(2), s3 = SelAtoms(3), s4 = SelAtoms(4);
    MarkDihed = Yea;
    phi = 0;
    if (s1 == s3 || s1 == s4 || s2 == s4) {
        // Nothing was measured, so nothing is left marked for the drawing either.
        MarkDihed = Nay;
        Report(QStringLiteral("Error in atom selection. No dihedral angle was selected."));
        return;
    }
    const int k12 = BondOrderOf(s1, s2), k23 = BondOrderOf(s2, s3), k34 = BondOrderOf(s3, s4);
    bool withEnergy = false;
    double e = 0;
    // One missing bond makes the product 0, as in 1 x 0 x 1, and the angle then comes from the
    // geometry alone.
    if (EngTableReady != 1 || k12 * k23 * k34 < 1) {
        DihedAngle(s1, s2, s3, s4, phi);
    } else {
        // MeasDetail is the exchange area with TorsionEnergy: slots 3 and 4 must hold the far
        // atoms before the call, and slots 5, 6 and 7 are read after it as the angle and two
        // energy parts.
        MeasDetail(3) = s3;
        MeasDetail(4) = s4;
        MarkMeasDetail();
        double t1 = 0, t2 = 0;
        HooksSt().TorsionEnergy(s1, s2, k12, t1, t2);
        phi = MeasDetail(5);
        e = RoundedAt(MeasDetail(6) + MeasDetail(7), 3);
        withEnergy = true;
    }
    const double shown = RoundedAt(phi, 3);
    QString jText;
    // The coupling is offered only for two hydrogens at the ends, no more than 3.5 Angstroms
    // apart.
    if (AtomSym(s1) == ElemSymbolH && AtomSym(s4) == ElemSymbolH && AtomDist(s1, s4) <= 3.5)
        jText = QStringLiteral(".   P.M.R. - J(approx.) =") + NumToStr(CouplingJ(phi)) + QStringLiteral(" ") + QStringLiteral("Hz");
    const QString energyText = withEnergy ? Blank4Str + StrainLabel + NumToStr(e) + EngUnitText : QString();
    if (AutoLogging())
        AppendDataLog({s1, s2, s3, s4, phi});
    // An AutoSearch logs every instance without questions: it does not stop at each dihedral.
    if (SubStrMode != AutoStr)
        Report(QStringLiteral("The dihedral angle is") + NumToStr(shown) + QStringLiteral(" ") + QStringLiteral("degrees.") +
               energyText + jText);
    // Cleared before the redraw, so that the picture is drawn without the mark.
    MarkDihed = Nay;
    if (HooksSt().ReDisplay) HooksSt().ReDisplay();
    if (StoreDiheds == Yea) {
        const int k = BondOrderOf(s2, s3);
        const int p2 = PiStatus(s2), p3 = PiStatus(s3);
        // Keeps dihedrals about bonds of limited pi character: pi statuses 2 and 2 over a single
        // bond give 5 and pass, over a double bond 6 and fail.
        if (p2 + p3 + k <= 5 && p2 != 3 && p3 != 3 && DihedTab.size() > 0) {
            const long top = std::min<long>(DihedTabSize, DihedTab.UBound(1));
            for (long entry = std::max(1L, DihedTab.LBound(1)); entry <= top; ++entry) {
                // A 0 in column 1 marks a free row. The first one is filled, and when the table is
                // full the dihedral is not stored.
                if (DihedTab(entry, 1) != 0)
                    continue;
                DihedTab(entry, 1) = s1;
                DihedTab(entry, 2) = s2;
                DihedTab(entry, 3) = s3;
                DihedTab(entry, 4) = s4;
                break;
            }
        }
    }
    // BondReport reads slot 0 as a bond order, so values left here would show up in a later
    // measurement.
    for (int n = 0; n <= 10; ++n)
        MeasDetail(n) = 0;
}

// Chooses the report by the number of picked atoms, which must already stand in SelAtoms from 1 to
// n. The measured values are dropped here, and other counts do nothing.
void MeasureSel(int n)
{
    switch (n) {
    case 1:
        Report(QString());
        if (HooksSt().ReDisplay) HooksSt().ReDisplay();
        break;
    case 2: {
        double d = 0;
        BondReport(SelAtoms(1), SelAtoms(2), d);
        break;
    }
    case 3: {
        double a = 0;
        AngleReport(a);
        break;
    }
    case 4: {
        double phi = 0;
        MeasureDihedJ(phi);
        break;
    }
    default:
        break;
    }
}

} // namespace qb
