/*
 * Turns mouse presses in the picture into picks, and picks into whatever the current command
 * needs. A press stores its point in ClickX and ClickY and raises a flag in the display state;
 * CursorAtomInfo consumes the flag, finds the atom and reports it, and AtomPicked then acts by
 * CurCmd. The atom number passes between them by reference, with 0 for no atom, and an idle press
 * that ends with 0 can start a drag, which the move and release handlers carry on.
 */
#include "display/Picking.h"

#include "analysis/Charges.h"
#include "analysis/Connectivity.h"
#include "analysis/PartialBonds.h"
#include "analysis/PiStatus.h"
#include "dialogue/Ask.h"
#include "dialogue/Prompt.h"
#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "dialogue/Idle.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "display/AtomDraw.h"
#include "display/DisplayState.h"
#include "display/Redisplay.h"
#include "display/Rotate.h"
#include "model/Globals.h"
#include "model/SettingsState.h"
#include "model/Hooks.h"
#include "platform/PictureBox.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qb {

namespace {

constexpr QLatin1String kDragTooBig("Structure too big to free-rotate, use the Main Menu > Movement option.");

void MarkPicked(int atom) { MarkPickedAtom(atom); }

QString AtomLabel(int atom) { return AtomSym(atom) + QStringLiteral("-") + LngStr(atom); }

QString Coord(double v) { return NumToStr(RoundedTo(v, 4)); }

// The information parts of an atom: T bond order sum, C charges and local strain, D delocalisation.
QString AtomDetails(int atom, int molIndex)
{
    // The parts are built in the order d, t, c but joined as t, c, d. An atom that meets none of
    // the conditions gives an empty string, so the caller shows its label alone.
    QString t, c, d;
    if (CurCmd.isEmpty() && PiStatus(atom) >= 2) {
        d = Blank4Str + QStringLiteral("Deloc. Symbol -") + plat::Str(PiSymbol(atom));
        if (PiSymbol(atom) == 2) {
            d += Blank4Str;
            if (AromRingSize(atom) != 0) d += QStringLiteral("Aromatic Ring Size -") + plat::Str(AromRingSize(atom));
        }
    }
    if (molIndex >= 1 && Elaborated(molIndex) == YeaStr) {
        int bonds = 0, weak = 0, intSum = 0;
        double orderSum = 0;
        // AtomValence has to run first: its order sum is printed here and is an input to
        // FormalCharge below.
        AtomValence(atom, bonds, orderSum, weak, intSum);
        t = Blank4Str + QStringLiteral("TBO -") + NumToStr(orderSum);
        if (ShowCharges == Yea) {
            double q = 0;
            AtomCharge(MolRange(1), atom, q);
            int formal = 0;
            FormalCharge(atom, orderSum, formal);
            const bool lone = AtomSym(atom) == QLatin1String("lp") || AtomSym(atom) == QLatin1String("le");
            c = Blank4Str + (lone ? QStringLiteral("Chrg. Den.:") : QStringLiteral("Chrg.:")) + NumToStr(RoundedTo(q, 4))
                + Blank4Str + QStringLiteral("Formal Charge:") + LngStr(formal);
        }
        // With a range that starts at atom 21, atom 25 reads row 5. If the table is not ready or
        // has no such row, the strain is shown as 0.
        if (ShowLocalStrain != 0) {
            // The atom's row of the energy work table holds its energy from the last evaluation.
            const int row = atom - MolRange(1) + 1;
            double e = 0;
            if (EngTableReady == 1 && row >= 0 && row <= EngTable.UBound(1)) e = EngTable(row, 0, 4);
            const QString l = QStringLiteral("Local Strain Energy:") + NumToStr(RoundedTo(e, 4));
            c = c.isEmpty() ? l + EngUnitText : c + Blank4Str + l + EngUnitText;
        }
    }
    return t + c + d;
}


// A pick under the transition-state review: the make/break instruction of the partial bond at the
// clicked atom changes. Entries of list m hold a bond end at (m, e, 0) and its value at (m, e, 1);
// a pair whose values sum to an even number is to be made, an odd one broken.
void ChangeTSInstruction(int atom)
{
    if (atom < 1 || TSBond.size() == 0) return;
    // Each molecule has its own list in TSBond: 1 for atoms up to LastAtomA, 2 for the rest. Cell
    // (m, 0, 0) must be 1 for the list to count, and atoms whose symbol is in LoneSyms are
    // refused.
    const int m = atom <= LastAtomA ? 1 : 2;
    if (TSBond(m, 0, 0) != 1 || LoneSyms.contains(AtomSym(atom))) return;
    const int top = std::min<int>(NumBondEnds, TSBond.UBound(2));
    auto endAtom = [m](int e) { return TSBond(m, e, 0); };
    auto value = [m](int e) -> int& { return TSBond(m, e, 1); };
    // The entry holding a partner of the atom (the last partner listed wins).
    auto entryOf = [&](int a) {
        for (int e = 1; e <= top && endAtom(e) != 0; ++e)
            if (endAtom(e) == a) return e;
        return 0;
    };
    // c ends as the entry of the last bonded partner that is listed, or 0 when no partner is; it
    // supplies the other half of the parity sum below.
    int c = 0;
    for (int s = 1; s <= MaxLig && Ligand(atom, s) != 0; ++s)
        if (const int e = entryOf(Ligand(atom, s))) c = e;
    int n = 0, t = 0, a = 0, count = 0, sum = 0;
    // One sweep finds the list's length n, the last entry t whose value is 2, and the clicked
    // atom's last entry a. sum pairs a with c: values 1 and 2 give 3, which is odd and reads as
    // Break.
    for (int e = 1; e <= top && endAtom(e) != 0; ++e) {
        n = e;
        if (value(e) == 2) t = e;
        if (endAtom(e) == atom) {
            ++count;
            a = e;
            sum = value(e) + (c > 0 ? value(c) : 0);
        }
    }
    if (count == 0) {
        // An atom on no partial bond: the list is left alone (its header cells included).
        SetCtlText(IOCtl::Label1, QStringLiteral("To change a TS bond's status, select an appropriate atom bearing only one TS bond."));
        return;
    }
    if (count == 1) {
        const QString current = sum % 2 == 0 ? QStringLiteral("Make") : QStringLiteral("Break");
        const QString other = sum % 2 == 0 ? QStringLiteral("Break") : QStringLiteral("Make");
        const Reply r = Ask({.line1 = QStringLiteral("The bond selected bears instructions to - ") + current,
                             .line2 = QStringLiteral("Select the ") + QStringLiteral("new designation, or exit"),
                             .answers = {other, current, QStringLiteral("Exit")}});
        if (r.choice != other) return;
    }
    // Lists of two, three, and four or more entries are handled apart. With two, the other end is
    // simply the other index. With three, the indices add up to 6, so 6 - a - t names the
    // remaining one: a = 1 and t = 3 leave 2.
    if (n == 2) {
        const int b = a == 1 ? 2 : 1;
        // Take ends valued 3 and 2 that the user turns from Break to Make: value(b) is 2, so
        // value(a) becomes 3 here and 4 in the next step, and 4 + 2 is even.
        value(a) = value(b) + 1;
        // One more than the other end always sums odd ("Break"): a bond the user asked to make
        // would stay a bond to break. The end takes the value that gives the asked parity.
        if (count == 1 && sum % 2 == 1) value(a) += 1;
    } else if (n == 3 && t > 0) {
        // With the clicked entry itself the value-2 entry there is no third one to exchange with.
        if (a != t) std::swap(value(a), value(6 - a - t));
    } else if (n >= 4) {
        int f = 0;
        // Unless the bonded partner c is itself the value-2 entry t, the clicked end takes its
        // first listed partner's value plus one, which makes that pair odd.
        if (t == 0 || t != c) {
            for (int s = 1; s <= MaxLig && Ligand(atom, s) != 0 && f == 0; ++s) f = entryOf(Ligand(atom, s));
            if (f > 0) value(a) = value(f) + 1;
        } else {
            // Here the partner holds the value 2. The clicked end trades values with another
            // listed atom bonded to that partner, so the instructions change places while the set
            // of values stays the same.
            const int tAtom = endAtom(t);
            for (int s = 1; s <= MaxLig && Ligand(tAtom, s) != 0 && f == 0; ++s) {
                const int e = entryOf(Ligand(tAtom, s));
                if (e > 0 && endAtom(e) != atom) f = e;
            }
            if (f > 0) std::swap(value(a), value(f));
        }
    }
}

} // namespace

void MarkPickedAtom(int atom)
{
    int colour = PickMarkColour();
    DrawAtomCircle(atom, 0.145, colour);
}

int PickMarkColour() { return plat::PaletteColour(12); }

// The windows are squares tried from small to large, so closeness comes before atom number: atom 9
// off by 0.04 is found in the first round, before atom 3 off by 0.12 can qualify in the third.
int AtomNearPoint(double x, double y)
{
    for (int k = 1; k <= 4; ++k) {
        const double w = 0.05 * k;
        for (int i = 1; i <= NumAtoms; ++i) {
            // An erased slot keeps coordinates 0 until compaction: it is no atom to pick.
            if (AtomType(i) == 0) continue;
            if (std::fabs(AtomX(i) - x) <= w && std::fabs(AtomY(i) - y) <= w) return i;
        }
    }
    return 0;
}

// A pending click outranks a typed number and uses up both flags, so the same click cannot be read
// twice. When both flags are up, as after an idle right click, the sign ends as minus because that
// test comes second.
void CursorAtomInfo(int& atom)
{
    DisplayState& st = DisplaySt();
    QString sign;
    double markX = 0, markY = 0;
    int found = 0;
    if (st.ClickLeftFlag == 1 || st.ClickRightFlag == 2) {
        markX = ClickX;
        markY = ClickY;
        if (st.ClickLeftFlag == 1) sign = QStringLiteral("+");
        if (st.ClickRightFlag == 2) sign = QStringLiteral("-");
        st.ClickLeftFlag = 0;
        st.ClickRightFlag = 0;
        found = AtomNearPoint(markX, markY);
    } else if (atom >= 1 && atom <= NumAtoms) {
        found = atom;
        sign = QStringLiteral("+");
        // Cleared first, then set again below for commands that take the atom; under FND it stays
        // 0, as that command merely reports the position.
        atom = 0;
    }
    if (found > 0) {
        int sel = 0, first = -1, last = 0;
        QString name;
        SelectMolAB(sel, name, first, last, found);
        if (HooksSt().PlayEventSound) HooksSt().PlayEventSound(QStringLiteral("beep"));
        const QString n = AtomLabel(found);
        if (CurCmd.isEmpty() && sign == QLatin1String("-")) {
            // The hook gets a copy, so whatever it does to its argument, the caller's atom stays
            // as it was.
            int a = found;
            if (HooksSt().AtomStatus) HooksSt().AtomStatus(a);
            AtomX(0) = AtomY(0) = AtomZ(0) = 0;
            return;
        }
        QString a;
        if (sign == QLatin1String("+")) {
            if (CurCmd == QLatin1String("FND")) {
                a = n + QStringLiteral(" at") + Coord(AtomX(found)) + QStringLiteral(",") + Coord(AtomY(found))
                    + QStringLiteral(",") + Coord(AtomZ(found));
            } else if (CurCmd.isEmpty() || CurCmd == QLatin1String("MVMSX")) {
                a = n;
                atom = found;
            } else {
                a = plat::Str(found) + QStringLiteral(" ") + AtomSym(found);
                atom = found;
            }
        }
        const QString details = AtomDetails(found, sel);
        MarkPicked(found);
        DialogueSt().programBoxText = a + details;
        // PictureMouseMove does not call ShowCues while this box holds text.
        SetCtlText(IOCtl::Text2, a + details);
    } else if (CurCmd == QLatin1String("FND") && !sign.isEmpty()) {
        SetCtlText(IOCtl::Text2, QStringLiteral("Current Cursor Coordinates ->") + Coord(markX) + QStringLiteral(",") + Coord(markY));
    }
    AtomX(0) = AtomY(0) = AtomZ(0) = 0;
}

// With no command running, no branch applies and the atom goes back untouched, which
// PictureMouseDown relies on to tell a hit from a miss.
void AtomPicked(int button, int& atom)
{
    if (CmdHas(QStringLiteral("MS"))) {
        IOWaiting = YesNo::Of(button == 1);
        DisplayState& st = DisplaySt();
        // A raised PickRestart makes the next pick the first of a new measurement.
        if (st.PickRestart == 1) {
            NumSel = 0;
            st.PickRestart = 0;
        }
        QString aim;
        bool added = false;
        if (atom < 1) {
            SetCtlText(IOCtl::Label1, QStringLiteral("NO ATOM SELECTED"));
            aim = QStringLiteral("aim more carefully and ");
        } else {
            if (CurCmd == QLatin1String("MVMSX")) {
                if (NonBondMol.isEmpty()) {
                    if (HooksSt().RefreshNonBond) HooksSt().RefreshNonBond(atom);
                } else if (NumMols == 2) {
                    const QString mol = atom > LastAtomA ? MolName(2) : MolName(1);
                    if (mol != NonBondMol) {
                        // Strain measures stay within the molecule of the first atom picked.
                        if (NumSel >= 1 && SelAtoms(1) != 0) return;
                        if (HooksSt().RefreshNonBond) HooksSt().RefreshNonBond(atom);
                    }
                }
            }
            // Picking the last atom again adds nothing, so a repeated click cannot measure an atom
            // against itself; an atom may still return later, as in A, B, A.
            if (NumSel == 0) {
                NumSel = 1;
                added = true;
            } else if (atom != SelAtoms(NumSel) && SelAtoms(NumSel) != 0) {
                ++NumSel;
                added = true;
            }
            if (added) {
                // A fifth atom opens a new measurement in place 1. Slots 2 to 4 are zeroed so that
                // the finished dihedral's atoms do not linger in it.
                if (NumSel == 5) {
                    NumSel = 1;
                    for (int i = 2; i <= 4; ++i) SelAtoms(i) = 0;
                }
                SelAtoms(NumSel) = atom;
                MarkSelAtoms();
                MarkPicked(atom);
            }
        }
        const QString resume = QStringLiteral(".  ") + ClickOKStr + QStringLiteral(" to resume.");
        const QString advice = QStringLiteral(" Or, ") + aim + QStringLiteral("left-click on the next atom.");
        if (added) {
            const QString label = AtomLabel(SelAtoms(NumSel));
            // The text restarts with the first atom and grows by one label per added pick, so this
            // has to follow the wrap of NumSel above.
            MeasAtomsText = NumSel == 1 ? label : MeasAtomsText + SpDashSpStr + label;
        }
        switch (NumSel) {
        case 1: MeasTitle = QStringLiteral("ATOM TYPE/CHARGE") + resume + advice; break;
        case 2: MeasTitle = QStringLiteral("INTER-ATOMIC DISTANCE") + resume + advice; break;
        case 3: MeasTitle = QStringLiteral("BOND ANGLE") + resume + advice; break;
        case 4:
            MeasTitle = QStringLiteral("DIHEDRAL ANGLE") + resume;
            StoreDiheds = Yea;
            break;
        default: break;
        }
        if (added) atom = 0;
        // A click that missed still reports and redraws when earlier atoms are selected.
        if (NumSel >= 1) {
            TakeIOEntry(0);
            ReDisplay();
            StoreDiheds = Yea;
        }
    } else if (CurCmd == QLatin1String("MVJMP")) {
        if (atom > 0) {
            // A picked atom gives the jump an exact position and a depth; a click beside every
            // atom leaves the mouse's x and y in place.
            ClickX = AtomX(atom);
            ClickY = AtomY(atom);
            ClickZ = AtomZ(atom);
        }
        MovStr(1);
    } else if (CurCmd == QLatin1String("FixTS")) {
        ChangeTSInstruction(atom);
        // The redraw reads the list again, so a changed parity can show in the bond's colour.
        ReDisplay();
        if (TSBond.size() > 0) TSBond(1, 0, 1) = 1;
    } else if (CurCmd == QLatin1String("FR")) {
        const bool select = FragMode == QLatin1String("Select");
        const bool cleave = FragMode == QLatin1String("Cleave");
        // Select needs an atom, Cleave just a position, so a click in empty space will do. ClickX
        // still holds the press here because PictureMouseDown zeroes it after this call.
        if ((select && atom >= 1) || (cleave && ClickX != 0)) {
            TakeIOEntry(0);
            HooksSt().SplitStr(atom);
            UpdateCmdStack(0, QString());
            EnableMenus();
        } else if (select || cleave) {
            SetCtlText(IOCtl::Label1, select ? QStringLiteral("No atom has been selected.  Left-Click on a suitable atom.")
                                             : QStringLiteral("No cleavage plane/position has been selected.  Click at a suitable site."));
            SetCtlText(IOCtl::Label2, QString());
        }
        // Before a method is chosen the click leaves the question on the screen as it stands.
    } else if (CurCmd == QLatin1String("MVPIV")) {
        if (HooksSt().PivotPicked) HooksSt().PivotPicked(atom > 0 ? atom : 0);
        // Removes the atom line that CursorAtomInfo has just written for the same click.
        SetCtlText(IOCtl::Text2, QString());
    }
}

void PictureMouseDown(int button, int, double x, double y)
{
    DisplayState& st = DisplaySt();
    st.ClickLeftFlag = 0;
    st.ClickRightFlag = 0;
    ClickX = x;
    ClickY = y;
    const bool right = button == 2;
    if (button == 1) {
        st.ClickLeftFlag = 1;
    } else if (right) {
        // A command that matches both MS and MV counts as a measurement, since this test comes
        // first. Under a plain MV command button stays 2 and just the right flag goes up, so
        // CursorAtomInfo shows the details without handing the atom on.
        if (CmdHas(QStringLiteral("MS"))) {
            // A measuring command picks on a right click as on a left one, then confirms.
            st.ClickLeftFlag = 1;
            button = 1;
        } else if (CmdHas(QStringLiteral("MV"))) {
            st.ClickRightFlag = 2;
        } else {
            if (CurCmd.isEmpty()) st.ClickRightFlag = 2;
            st.ClickLeftFlag = 1;
            button = 1;
        }
    }
    // Clicks are ignored while a long operation shows its CONTINUE button; the transition-state
    // review shows it too, as the way out of its wait for the pick it asks for.
    if (CtlVisible(IOCtl::Command1) && CurCmd != QLatin1String("FixTS")) {
        st.ClickLeftFlag = 0;
        st.ClickRightFlag = 0;
        return;
    }
    // Under a measuring command a pick answers the measurement's report; a question with answers
    // of its own (Exit's Save / Discard / Cancel) is left to them, its box untouched, so no pick
    // is taken as its first answer.
    if (CmdHas(QStringLiteral("MS")) && !AtomPickAnswersWaitingQuestion()) {
        st.ClickLeftFlag = 0;
        st.ClickRightFlag = 0;
        ClickX = ClickY = ClickZ = 0;
        return;
    }
    int atom = 0;
    // CursorAtomInfo goes first, as it turns the click point into the atom number that AtomPicked
    // acts on.
    CursorAtomInfo(atom);
    AtomPicked(button, atom);
    // After an idle left press atom is nonzero if one was hit, so such a drag has to start beside
    // the atoms.
    if (CurCmd.isEmpty() && atom == 0 && MouseGesture == 1) {
        if (NumAtoms > MaxDragAtoms) {
            SetCtlText(IOCtl::Label1, kDragTooBig);
        } else {
            st.DragRotate = Yea;
            SetMoveRange(1, NumAtoms);
            st.DragLastX = x;
            st.DragLastY = y;
        }
    }
    if (right) TakeIOEntry(0);
    // Zeroed so that this point cannot pass for a new click later.
    ClickX = ClickY = ClickZ = 0;
}

void PictureMouseMove(int button, int, double x, double y)
{
    if (CtlText(IOCtl::Text2).contains(QLatin1Char('~'))) return;
    DisplayState& st = DisplaySt();
    if (st.DragRotate == Yea && (button & 1) != 0) {
        // Each step turns by the movement since the last one: x going 1.0, 1.2, 1.5 gives steps of
        // 0.2 and 0.3. Without the update below, the earlier part would be turned again.
        MouseRotate(st.DragLastX, x, st.DragLastY, y, 0, 0.01, 1);
        st.DragLastX = x;
        st.DragLastY = y;
    } else if (CtlText(IOCtl::Text2).isEmpty()) {
        ShowCues(0);
    }
}

void PictureMouseUp(int, int, double, double)
{
    DisplayState& st = DisplaySt();
    if (st.DragRotate == Yea && MouseGesture == 1) {
        st.DragRotate = Nay;
        SetCtlText(IOCtl::Label1, QString());
    }
}

void PictureDblClick()
{
    if (MenusOn == 0) EnableMenus();
    if (NumAtoms > 0) {
        // An idle ReDisplay skips the fit while AutoFitDone is above 0, so that is zeroed and
        // AutoSize forced on for this one redraw; the user's setting is then put back.
        const YesNo kept = AutoSize;
        AutoSize = Yea;
        AutoFitDone = 0;
        ReDisplay();
        AutoSize = kept;
    }
}

void InstallPictureHandlers(plat::PictureBox& picture)
{
    // A second set of connections would run each handler twice per event, so the picture carries a
    // property saying it is wired. The picture is also the context object, so the connections end
    // with it.
    if (picture.property("PickingWired").toBool()) return;
    picture.setProperty("PickingWired", true);
    QObject::connect(&picture, &plat::PictureBox::mouseDown, &picture,
                     [](int button, int shift, double x, double y) { PictureMouseDown(button, shift, x, y); });
    QObject::connect(&picture, &plat::PictureBox::mouseMove, &picture,
                     [](int button, int shift, double x, double y) { PictureMouseMove(button, shift, x, y); });
    QObject::connect(&picture, &plat::PictureBox::mouseUp, &picture,
                     [](int button, int shift, double x, double y) { PictureMouseUp(button, shift, x, y); });
    QObject::connect(&picture, &plat::PictureBox::dblClick, &picture, [] { PictureDblClick(); });
}

} // namespace qb
