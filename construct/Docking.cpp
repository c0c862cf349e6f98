#include "analysis/Connectivity.h"
#include "construct/Docking.h"

#include "analysis/BondWindows.h"
#include "analysis/Measure.h"
#include "construct/Construction.h"
#include "construct/Reorient.h"
#include "dialogue/Answers.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/Prompt.h"
#include "display/DisplayState.h"
#include "display/Orient.h"
#include "display/Position.h"
#include "display/Redisplay.h"
#include "display/Rotate.h"
#include "display/Scale.h"
#include "model/Globals.h"
#include "model/RunStop.h"
#include "model/SettingsState.h"

#include <cmath>
#include <vector>

namespace qb {

namespace {

constexpr QLatin1String kDock("DOCK");

double Dist(int a, int b)
{
    const double dx = AtomX(a) - AtomX(b), dy = AtomY(a) - AtomY(b), dz = AtomZ(a) - AtomZ(b);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void DockPause(int ms) { WaitForUser(QStringLiteral("NAY"), ms); }

// The attached atom that turns with the contact atom: asked for when the atom has two partners or
// more, else its only partner (the atom itself when it has none, so nothing turns about a slot
// that holds no atom).
int AttachedAtom(int contact, int first, int last, const QString& line1)
{
    if (PartnerCount(contact) >= 2)
        return PickMarkedAtom(first, last, line1, ClickEnterStr + QStringLiteral("the relocatable attached atom."));
    return Ligand(contact, 1) != 0 ? Ligand(contact, 1) : contact;
}

// The picture holds both molecules, with one step to spare for their turns, at the largest size
// that shows them whole, so an atom stays big enough for a click to hit while the molecules are
// placed, turned and brought together.
void FitPair()
{
    SetPicScale(FactorHolding(MolName(3)) + 1);
    ReDisplay();
}

// Orients one molecule on its contact and turns it about Z through the attached atom, by -4
// degree steps that reverse (and later halve) whenever the contact atom draws away from the
// centre point, until the contact atom lies beside the attached atom (right of it for A, left for
// B) within 0.1 in Y; at most 60 steps.
void OrientAndTurn(int index, int contact, int other, int attached)
{
    DockType = contact == other ? QStringLiteral("T") : QStringLiteral("TT");
    int reference = DockType == QLatin1String("T") ? attached : other;
    OrientOnAxes(reference, contact, 0, 1);
    StrExtents(MolName(index), 0);
    PosMol(MolName(index), index == 1 ? 2 : 3, CentrePt(index) + (index == 1 ? 1 : FirstAtomB));
    FitPair();
    DockPause(10);
    const int centre = CentrePt(0);
    double d0 = Dist(contact, centre);
    double s = -4;
    int counter = 0;
    for (int step = 1; step <= 60; ++step) {
        RotateMol(MolName(index), counter, attached, s);
        DockPause(10);
        ReDisplay();
        const double d = Dist(contact, centre);
        if (d > d0) s *= step <= 3 ? -1 : -0.5;
        d0 = d;
        const bool beside = index == 1 ? AtomX(contact) > AtomX(attached) : AtomX(contact) < AtomX(attached);
        if (beside && std::fabs(AtomY(contact) - AtomY(attached)) < 0.1) break;
    }
}

// The contact point of a molecule: its atom, or the midpoint of its bond.
void ContactPoint(int a, int b, double& x, double& y, double& z)
{
    x = 0.5 * (AtomX(a) + AtomX(b));
    y = 0.5 * (AtomY(a) + AtomY(b));
    z = 0.5 * (AtomZ(a) + AtomZ(b));
}

// Moves B along X until atoms 1 and 3 are at the target distance; false when the step cap or the
// stop button ends it first.
bool Approach(int a, int b)
{
    double target = 0;
    MaxBondDist(a, b, target);
    target += VdwBound + 0.005;
    double s = 0.004;
    // The approach owns its stop, which ends with it.
    const RunStop run(false);
    bool reached = false;
    for (int step = 0; step < DockApproachCap; ++step) {
        const double d = Dist(a, b);
        if (std::fabs(target - d) <= 0.0005) {
            reached = true;
            break;
        }
        if ((d > target && s > 0) || (d < target && s < 0)) s = -s / 2;
        ShiftB(s, 0, 0);
        ReDisplay();
        // The CONTINUE button stops the approach.
        if (WaitForUser(QStringLiteral("Show"), 1) == YeaStr || run.Stopped()) break;
    }
    PutAwayStopButton();
    return reached;
}

struct Saved {
    std::vector<double> x, y, z;
};

Saved SaveCoords()
{
    Saved s;
    for (int i = 1; i <= NumAtoms; ++i) {
        s.x.push_back(AtomX(i));
        s.y.push_back(AtomY(i));
        s.z.push_back(AtomZ(i));
    }
    return s;
}

void RestoreCoords(const Saved& s)
{
    for (int i = 1; i <= NumAtoms && i <= static_cast<int>(s.x.size()); ++i) {
        AtomX(i) = s.x[static_cast<size_t>(i - 1)];
        AtomY(i) = s.y[static_cast<size_t>(i - 1)];
        AtomZ(i) = s.z[static_cast<size_t>(i - 1)];
    }
}

void ForgetContactOfB()
{
    for (int i = 3; i <= 6; ++i) DockAtoms(i) = 0;
}

// The docking's picks; false at a zero pick.
bool PickContacts()
{
    const QString b1 = ClickEnterStr;
    if (!(DockAtoms(1) = PickMarkedAtom(1, LastAtomA, b1 + QStringLiteral("the first atom, Atom 1, of Molecule A")))) return false;
    if (!(DockAtoms(2) = PickMarkedAtom(1, LastAtomA, b1 + QStringLiteral("the second atom, Atom 2, of Molecule A")))) return false;
    if (!(DockAtoms(5) = AttachedAtom(DockAtoms(1), 1, LastAtomA,
                                      QStringLiteral("Select the atom (attached to atom 1) to be oriented with atom 1 along the XY-axis."))))
        return false;
    if (!(DockAtoms(3) = PickMarkedAtom(FirstAtomB, LastAtomB, b1 + QStringLiteral("the first atom, Atom 3, of Molecule B")))) return false;
    if (!(DockAtoms(4) = PickMarkedAtom(FirstAtomB, LastAtomB, b1 + QStringLiteral("the second atom, Atom 4, of Molecule B")))) return false;
    return (DockAtoms(6) = AttachedAtom(DockAtoms(3), FirstAtomB, LastAtomB,
                                        QStringLiteral("Select the atom (attached to atom 3) to be oriented with atom 3 along the XY-axis."))) != 0;
}

} // namespace

void DockStr()
{
    // The picks are made at the size the user has: no zoom before them.
    const bool zoomed = DispMode(0) == QLatin1String("Zoom");
    if (zoomed) DispMode(0) = QStringLiteral("NoZoom");
    // However the command ends: the zoom mode as it was, and "T", since a "TT" left behind would
    // turn every later standard orientation a further 90 degrees.
    struct Restore {
        bool zoomed;
        ~Restore()
        {
            if (zoomed) DispMode(0) = QStringLiteral("Zoom");
            DockType = QStringLiteral("T");
        }
    } restore{zoomed};
    for (int i = 1; i <= 6; ++i) DockAtoms(i) = 0;

    if (!OfferReorientation(AbortByStopStr, kDock)) return;
    if (BeginnerMode == Yea)
        ShowPrompt2(QStringLiteral("Select two atoms in each molecule - A and B. You can select the same atom twice."),
                    QStringLiteral("Atoms 1 and 2 of Molecule A will dock with Atoms 3 and 4 of Molecule B, respectively."), 1);
    if (!PickContacts()) {
        ForgetContactOfB();
        return;
    }

    const Saved before = SaveCoords();
    UpdateCmdStack(1, QStringLiteral("VIEWZ"));
    SetCtlText(IOCtl::Command2, QStringLiteral("WAIT"));
    OrientAndTurn(1, DockAtoms(1), DockAtoms(2), DockAtoms(5));
    OrientAndTurn(2, DockAtoms(3), DockAtoms(4), DockAtoms(6));
    UpdateCmdStack(0, QStringLiteral("VIEWZ"));

    double ax, ay, az, bx, by, bz;
    ContactPoint(DockAtoms(1), DockAtoms(2), ax, ay, az);
    ContactPoint(DockAtoms(3), DockAtoms(4), bx, by, bz);
    ShiftB(ax - bx, ay - by, az - bz);
    FitPair();
    DockPause(1000);

    if (!Approach(DockAtoms(1), DockAtoms(3))) {
        RestoreCoords(before);
        ForgetContactOfB();
        SetCtlText(IOCtl::Command2, OKStr);
        ReDisplay();
        ShowPrompt2(DockNotReachedMsg, QString(), 1);
        return;
    }

    UpdateCmdStack(1, QStringLiteral("VIEWX"));
    int counter = 0;
    RotateMol(MolName(3), counter, DockAtoms(5), 90);
    FitPair();
    UpdateCmdStack(0, QStringLiteral("VIEWX"));
    SetCtlText(IOCtl::Command2, OKStr);

    Question last;
    last.line1 = QStringLiteral("Before linking, ") + MsgReorient;
    last.answers = {NoStr, YesStr};
    if (Ask(last).choice == YesStr)
        ReorientAndWait(kDock);
    else
        EnableMenus();
}

void ShiftB(double dx, double dy, double dz)
{
    for (int i = FirstAtomB; i <= LastAtomB; ++i) {
        AtomX(i) += dx;
        AtomY(i) += dy;
        AtomZ(i) += dz;
    }
}

} // namespace qb
