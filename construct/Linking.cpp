/*
 * Joins molecules in two separate ways. LinkMols works on the bookkeeping: it has B's atoms placed
 * directly behind A's, stretches A's range over them and leaves the bonds to the analysis.
 * LinkTemplates keeps two molecules: it gathers four picks and a bond order, turns each molecule
 * so that its picked bond lies along X, then slides B into place. Both rely on the shared ranges
 * ending at LastAtomA and running from FirstAtomB to LastAtomB, so these must be right on entry.
 */
#include "construct/Linking.h"
#include "construct/Docking.h"

#include "analysis/Analyse.h"
#include "construct/Reorient.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/Prompt.h"
#include "display/Orient.h"
#include "display/Position.h"
#include "display/Redisplay.h"
#include "display/Scale.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"

namespace qb {

namespace {

// A's centre to X = -6 and B beside it, to the right.
void PlaceMolecule(int index)
{
    StrExtents(MolName(index), 0);
    PosMol(MolName(index), index == 1 ? 2 : 3, CentrePt(index) + (index == 1 ? 1 : FirstAtomB));
}

} // namespace

double TemplateBondLength(int i, int j, int order)
{
    // The radii are summed before scaling. If the sum comes to 1.5 units and the factor for order
    // 2 were 0.9, a double bond would get 1.35; order 1 never looks up a factor.
    const double single = (AtomRad(1, i) + AtomRad(1, j)) * AngToUnit;
    return order >= 2 ? single * BondLenFac(order) : single;
}

void LinkMols()
{
    if (NumMols != 2) return;
    // Both ends of B's range count: with A ending at 10 and B at 21 to 25, merged is 10 + 5 = 15.
    const int merged = LastAtomA + (LastAtomB - FirstAtomB + 1);
    // Cut short at the capacity, the merged molecule would lose its last atoms unseen.
    if (merged > AtomCapacity) {
        // Refused before the command code is pushed or a range is touched, so both molecules stay
        // as they were.
        TooManyAtomsMsg();
        return;
    }
    UpdateCmdStack(1, QStringLiteral("LK"));
    // The merged molecule is atoms 1 to LastAtomB only when B follows A directly.
    if (FirstAtomB != LastAtomA + 1) {
        // The hook takes no argument; the target goes through this global. With A ending at 10, B
        // is to start at 11.
        MolBNewFirst = LastAtomA + 1;
        HooksSt().RelocateMolB();
    }
    NumMols = 1;
    CurMol = 1;
    // B's name must be taken over before the next line clears it.
    if (MolFile(1).isEmpty()) MolFile(1) = MolFile(2);
    MolFile(2).clear();
    // Uses the total computed before the relocation, since B's range may have changed by now.
    LastAtomA = NumAtoms = merged;
    // FirstAtomB above LastAtomB = 0 leaves B with an empty range.
    FirstAtomB = merged + 1;
    LastAtomB = 0;
    MolChanged(1) = 1;
    // The counts and ranges above must be final here, because the analysis and the redraw work on
    // the single molecule.
    AnalyseStr(1);
    ReDisplay();
    UpdateCmdStack(0, QStringLiteral("LK"));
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
    if (HooksSt().TooManyAtoms()) {
        TooManyAtomsMsg();
        return;
    }
    LinkMols();
    // LinkMols returns nothing; NumMols still at 2 means that it refused, and then no "Done" is
    // shown.
    if (NumMols == 1) SetCtlText(IOCtl::Label1, QStringLiteral("Done"));
}

int LinkTemplates()
{
    const QString code = QStringLiteral("LnkT");
    if (!OfferReorientation(AbortByStopStr, code)) return 0;
    if (BeginnerMode == Yea)
        ShowPrompt2(QStringLiteral("In each molecule, select the atoms in the bonds to be overlapped to create the new bond."),
                    QStringLiteral("Bonding atoms will be joined by the selected bond type. Disposable atoms will be erased."), 1);
    // Clears old picks, so that after an early end the slots not reached hold 0.
    for (int i = 1; i <= 6; ++i) DockAtoms(i) = 0;
    const char* items[] = {"the disposable atom of Molecule A", "the bonding atom of Molecule A",
                           "the disposable atom of Molecule B", "the bonding atom of Molecule B"};
    for (int k = 1; k <= 4; ++k) {
        const bool inA = k <= 2;
        DockAtoms(k) = PickMarkedAtom(inA ? 1 : FirstAtomB, inA ? LastAtomA : LastAtomB,
                                      ClickEnterStr + QString::fromLatin1(items[k - 1]));
        if (DockAtoms(k) == 0) return 0;
    }
    Question bond;
    bond.line1 = QStringLiteral("Select the desired bond type, single, double, triple.");
    bond.answers = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const QString chosen = Ask(bond).choice;
    // Any other answer becomes 0 and ends the dialogue before either molecule has been moved.
    const int order = chosen == QLatin1String("1") ? 1 : chosen == QLatin1String("2") ? 2 : chosen == QLatin1String("3") ? 3 : 0;
    if (order == 0) return 0;

    // A: the bond from its bonding atom to its disposable atom along +X; B: from its disposable
    // atom to its bonding atom along +X, so that the two disposable atoms face each other.
    int reference = DockAtoms(2);
    OrientOnAxes(reference, DockAtoms(1), 0, 1);
    PlaceMolecule(1);
    reference = DockAtoms(3);
    OrientOnAxes(reference, DockAtoms(4), 0, 1);
    PlaceMolecule(2);
    // If both picks in a molecule are the same atom there is no bond to align, and B stays where
    // PlaceMolecule put it.
    if (DockAtoms(1) != DockAtoms(2) && DockAtoms(3) != DockAtoms(4)) {
        const int a = DockAtoms(2), b = DockAtoms(4);
        // First lays B's bonding atom exactly on A's; the second shift then moves it out along X
        // alone. With a at X = -5 and b at X = 4, B moves by -9, and a length of 1.5 then puts b
        // at -3.5.
        ShiftB(AtomX(a) - AtomX(b), AtomY(a) - AtomY(b), AtomZ(a) - AtomZ(b));
        ReDisplay();
        ShiftB(TemplateBondLength(a, b, order), 0, 0);
        ReDisplay();
    }

    QString last;
    // A double bond asks no closing question, so last stays empty and the panel opens below.
    if (order == 2) {
        ShowPrompt2(QStringLiteral("Check the dihedrals to ensure that they are suitable."),
                    QStringLiteral("Click on the PIVOT button, then click a bonding atom, to set the rotation axis."), 1);
    } else {
        Question q;
        q.line1 = MsgReorient;
        q.answers = {NoStr, YesStr};
        last = Ask(q).choice;
    }
    if (last == NoStr)
        EnableMenus();
    else
        ReorientAndWait(code);
    return order;
}

} // namespace qb
