/*
 * Brings a chosen atom or bond into a standard position, or keeps a molecule turning until it is
 * stopped. AskAtom supplies checked atom numbers; OrientStr collects its atoms from its argument,
 * the bonding or the user, moves the molecule with PosNamedMol and, where a bond matters, leaves
 * the turn and the redraw to OrientOnAxes. It chooses its path by CurCmd, so the command has to be
 * current before the call. RelocateAtom calls it in a loop; AutoRotate works on its own.
 */
#include "analysis/Connectivity.h"
#include "display/Orient.h"

#include "dialogue/Answers.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Ask.h"
#include "dialogue/Prompt.h"
#include "display/AtomDraw.h"
#include "display/DisplayState.h"
#include "display/Position.h"
#include "display/Redisplay.h"
#include "display/Rotate.h"
#include "display/Scale.h"
#include "model/Globals.h"
#include "model/RunStop.h"
#include "model/SettingsState.h"
#include "model/Hooks.h"
#include "platform/Text.h"

#include <cmath>

namespace qb {

namespace {

// The molecule name and range of an atom, without the log name and energy-table follow-up.
QString MolOfAtom(int atom)
{
    int sel = 0, first = -1, last = 0;
    QString name;
    SelectMolAB(sel, name, first, last, atom);
    return name;
}

void RingAtom(int atom, double increment, int colour) { DrawAtomCircle(atom, increment, colour); }

} // namespace

int AskAtom(const QString& line1, const QString& line2)
{
    QString first = line1;
    for (;;) {
        const double v = plat::Val(Ask({.line1 = first, .line2 = line2, .hint = QString(), .mode = 1}).typed);
        if (v == 0) return 0;
        // Rounds first, then checks: with 12 atoms, 12.4 is atom 12, while 12.6 becomes 13 and is
        // asked again. The check comes before the cast, so a huge number never reaches int.
        const double n = std::nearbyint(v);
        if (n >= 1 && n <= NumAtoms) return static_cast<int>(n);
        // Built from line1, not from first, so repeated refusals do not pile up.
        first = QStringLiteral("There is no atom") + NumToStr(n) + QStringLiteral(".  ") + line1;
    }
}

void OrientOnAxes(int& a, int b, int c, int mode)
{
    const QString name = MolOfAtom(b);
    SetMoveRange(MolRange(1), MolRange(2));
    // Docking through a bond and examining a bond look along it: the bond points into the screen.
    const bool intoPicture = (HooksSt().DockedThroughBond && HooksSt().DockedThroughBond()) || CmdHas(QStringLiteral("RB")) ||
                             CurCmd == QLatin1String("MINMDH");
    TurnOntoAxes(a, b, c, mode == 2 ? 1.0 : 0.0, intoPicture);
    if (mode == 1) {
        QString n = name;
        ReDisplay(n);
    }
}

void OrientStr(int& r)
{
    if (r == 0) {
        if (BeginnerMode == Yea && CurCmd == QLatin1String("OS"))
            ShowPrompt2(SelectTheStr + QStringLiteral("'reference' atom, the 'relocatable' atom (to be oriented on the XY-axis to"),
                        QStringLiteral("the left of the 'reference' atom), and a 'dihedral reference' atom to be oriented coplanarly."), 1);
        r = AskAtom(IdentifyTheStr + QStringLiteral("'reference' atom, the target/host atom for drawing, etc."),
                    ClickEnterStr + QStringLiteral("the reference Atom."));
        if (r == 0) return;
        RingAtom(r, 0.145, -1);
    }
    QString name = MolOfAtom(r);
    if (CurCmd == QLatin1String("PO") || CurCmd == QLatin1String("MINAM") || CurCmd == QLatin1String("LO")) {
        PosNamedMol(name, r);
        ReDisplay(name);
    } else {
        int q = 0;
        // A reference atom with at most one partner leaves no choice, so that partner is taken
        // unasked; with none, q is 0. "OS" asks in every case.
        if (CurCmd != QLatin1String("OS") && PartnerCount(r) <= 1) {
            q = Ligand(r, 1);
        } else {
            q = AskAtom(IdentifyTheStr + QStringLiteral("'relocatable' atom, to be on the XY-axis with the 'reference' atom."),
                        ClickEnterStr + QStringLiteral("the relocatable atom."));
            if (q == 0) return;
            RingAtom(q, 0.145, -1);
        }
        int d = 0;
        // With exactly two partners, the one that is not r fixes the plane: if r is 2 and q is 1,
        // bonded to 2 and 3, d becomes 3.
        if (q > 0 && PartnerCount(q) == 2) {
            d = Ligand(q, 1) != r ? Ligand(q, 1) : Ligand(q, 2);
        } else if (CurCmd == QLatin1String("OS")) {
            // Unlike for the relocatable atom, an answer of 0 here does not give up: d stays 0 and
            // no third atom is laid in the plane.
            d = AskAtom(IdentifyTheStr + QStringLiteral("'dihedral reference' atom, which will also lie in the XY-plane"),
                        ClickEnterStr + QStringLiteral("the dihedral reference atom."));
            if (d > 0) RingAtom(d, 0.145, -1);
        }
        // Moved before it is turned: the turn is about r, so r keeps its place. Mode 1 makes
        // OrientOnAxes redraw.
        PosNamedMol(name, r);
        OrientOnAxes(q, r, d, 1);
        // All three places are written, with 0 where q has no such partner, so none keeps an
        // earlier atom.
        for (int i = 1; i <= 3; ++i) SelAtoms(i) = q > 0 && i <= MaxLig ? Ligand(q, i) : 0;
        MarkSelAtoms();
    }
    for (int i = 1; i <= 2; ++i) {
        int colour = 71;
        SetAtomColour(1, 0, colour);
        RingAtom(r, 0.145 + 0.02 * i, colour);
    }
}

void RelocateAtom()
{
    UpdateCmdStack(1, QStringLiteral("LO"));
    for (;;) {
        int n = AskAtom(QStringLiteral("Repositioning.  ") + ClickEnterStr + QStringLiteral("the atom to relocate."), QString());
        if (n == 0) break;
        OrientStr(n);
        auto coord = [](double v) { return NumToStr(RoundedTo(v, 4)); };
        QString partners;
        for (int s = 1; s <= MaxLig && Ligand(n, s) != 0; ++s) partners += plat::Str(Ligand(n, s)) + QStringLiteral(", ");
        ShowPrompt2(QStringLiteral("Atom - ") + AtomSym(n) + plat::Str(n) + QStringLiteral(" is at coordinates -") + coord(AtomX(n))
                        + QStringLiteral(",") + coord(AtomY(n)) + QStringLiteral(",") + coord(AtomZ(n)),
                    QStringLiteral("Bonded to Atoms - ") + partners, 1);
    }
    ReDisplay();
    UpdateCmdStack(0, QString());
}

void AutoRotate()
{
    if (NumAtoms < 2) return;
    int sel = 0, first = -1, last = 0;
    QString name = QStringLiteral("C2");
    SelectMolAB(sel, name, first, last, 0);
    const int k = sel;
    // Only VIEW commands not ending in Z go on: "VIEWX" passes, "VIEWZ" returns before the menus
    // are disabled.
    if (k < 1 || !CurCmd.startsWith(QLatin1String("VIEW")) || CurCmd.endsWith(QLatin1Char('Z'))) return;
    int pivot = plat::CLng(plat::Val(CmdArgs(2)));
    if (pivot == 0) {
        StrExtents(name, 0);
        pivot = CentrePt(k);
    }
    int pause = 300, counter = 0;
    DisableMenus();
    SetCtlText(IOCtl::Command1, QStringLiteral("TERMINATE"));
    SetCtlText(IOCtl::Label1, QStringLiteral("Press any number key to modify rotation interval"));
    // The turning is a run of its own: TERMINATE ends it, and a stop pressed before it began, or
    // in a run around it, does not.
    const RunStop run(false);
    QString mode = QStringLiteral("Show");
    int t0 = 0;
    WaitForUser(mode, t0, pause);
    for (;;) {
        SetCtlText(IOCtl::Text2, QStringLiteral("Rotation interval :") + plat::Str(pause) + QStringLiteral(" millisecond"));
        RotateMol(name, counter, pivot, 10);
        // A stop answer given during the turn is noted before the wait and put back after it, so
        // it counts even if the wait changes KeyAnswer.
        const bool keyBefore = KeyAnswer == YeaStr;
        t0 = 0;
        WaitForUser(mode, t0, pause);
        if (keyBefore || run.Stopped()) KeyAnswer = YeaStr;
        if (KeyAnswer == YeaStr) break;
        t0 = 0;
        WaitForUser(mode, t0, pause);
        ReDisplay(name);
        // Grey, not the written black: a black ring cannot be seen on the default black picture.
        RingAtom(pivot, 0.145, -1);
        // A digit typed during the pauses sets the pause; any other key is dropped.
        const double v = plat::Val(mode);
        // Val gives 0 for "0" and for a letter alike, so "0" is recognised by its text.
        if (v != 0 || mode == QLatin1String("0")) {
            // 5 gives 501 ms and 0 gives 1 ms; the added 0.01 keeps the pause for "0" from being
            // 0.
            pause = plat::CLng((v + 0.01) * 100);
            mode = NayStr;
        } else if (mode != YeaStr && mode != NayStr) {
            mode = NayStr;
        }
        // Tested again so that a stop in the second pause ends the loop before another turn.
        if (run.Stopped() || KeyAnswer == YeaStr) break;
    }
    t0 = 0;
    WaitForUser(mode, t0, pause);
    ReDisplay(name);
    EnableMenus();
}

} // namespace qb
