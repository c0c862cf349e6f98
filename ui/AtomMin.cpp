// One-atom minimisation by hand (the minimise-atom-energy window) and its short automatic form.
#include "ui/AtomMin.h"

#include "analysis/Analyse.h"
#include "dialogue/Answers.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "display/Orient.h"
#include "display/Redisplay.h"
#include "energy/Energy.h"
#include "energy/Minimise.h"
#include "energy/ShortMinimise.h"
#include "model/Constants.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/SettingsState.h"
#include "platform/Text.h"
#include "ui/MinQuestions.h"

namespace qb {

namespace {

// The atom's molecule chosen: its index (1 A, 2 B), name and range.
int SelectAtomMol(int atom, QString& name, int& first, int& last)
{
    int sel = 0;
    first = -1;
    last = 0;
    SelectMolAB(sel, name, first, last, atom);
    return sel >= 1 && sel <= 3 ? sel : 1;
}

// Pairs base+1 .. base+8 of the detail table with a positive value, each "value - energy".
void AddPairs(QStringList& lines, int base, int decimals)
{
    for (int k = base + 1; k < base + 8; k += 2)
        if (AtomEngDetail(k) > 0)
            lines << NumToStr(RoundedTo(AtomEngDetail(k), decimals)) + QStringLiteral(" -") +
                         NumToStr(RoundedTo(AtomEngDetail(k + 1), decimals));
}

struct AtomPlace {
    QString sym;
    double x, y, z;
};

// The atom found again by its place (the analysis may renumber); 0 when none stands there.
int AtomAt(const AtomPlace& p)
{
    for (int a = 1; a <= NumAtoms; ++a)
        if (AtomSym(a) == p.sym && AtomX(a) == p.x && AtomY(a) == p.y && AtomZ(a) == p.z)
            return a;
    return 0;
}

void TellUnbonded(const AtomPlace& p)
{
    const int a = AtomAt(p);
    if (a == 0 || Ligand(a, 1) != 0)
        return;
    // The picture drawn at EXIT still shows the bond the analysis has since found gone.
    ReDisplay();
    Ask({.line1 = QStringLiteral("Atom ") + AtomSym(a) + plat::Str(a) +
                  QStringLiteral(" lies beyond a bond's length of every atom: it is kept where it was moved, unbonded."),
         .line2 = QStringLiteral("Move it back, or erase it; loaded again, an unbonded atom is erased.")});
}

} // namespace

double MoveAtomRow(int row, double step, const QString& axis)
{
    double e = 0;
    AtomMoveEnergy(row, step, axis, 0, e);
    return RoundedTo(e, 4);
}

QStringList AtomReportLines(double localEnergy)
{
    QStringList lines;
    lines << QStringLiteral("    Bonds To") << QStringLiteral("Length    Energy");
    AddPairs(lines, 0, 4);
    lines << QString() << QStringLiteral("    Angles At") << QStringLiteral("Sizes     Energy");
    AddPairs(lines, 8, 2);
    lines << QString() << QStringLiteral("    Angles To") << QStringLiteral("Sizes     Energy");
    AddPairs(lines, 16, 2);
    lines << QString() << QStringLiteral("  Local Energy") << NumToStr(localEnergy);
    return lines;
}

void StartAtomMin(int& atom, const AtomMinWindow& window)
{
    if (atom < 1 || atom > NumAtoms)
        return;
    const int keptDeloc = DelocEngOn;
    DelocEngOn = 0;
    EngTableHold = 1;
    BuildEnergyTable(0, 0, 0);
    QString name;
    int first = 0, last = 0;
    int mol = SelectAtomMol(atom, name, first, last);
    if (HooksSt().ElabAtoms) {
        QString mode = QStringLiteral("Corva"), scope = QStringLiteral("ALL"), molecule = name;
        HooksSt().ElabAtoms(mode, scope, molecule);
    }
    EngTableHold = 0;
    mol = SelectAtomMol(atom, name, first, last);
    if (Elaborated(mol) != YeaStr) {
        const Reply r = Ask({.line1 = QStringLiteral("Structures must be fully elaborated before using this routine."),
                             .line2 = QStringLiteral("The outcome will be unpredictable. Do you wish to continue?"),
                             .answers = {NoStr, YesStr}});
        // "No" ends the command here; the refusal is the command's own and stays with it.
        if (r.choice != YesStr) {
            DelocEngOn = keptDeloc;
            return;
        }
    }
    AnalyseStr(0);
    mol = SelectAtomMol(atom, name, first, last);
    bool opened = false;
    if (last - first + 1 <= MaxEngAtoms && first >= 1) {
        BuildEnergyTable(mol, first, last - first + 1);
        const int row = EngRow(atom);
        int reference = atom;
        OrientStr(reference);
        XferVals(1) = row;
        XferVals(2) = 0;
        XferVals(3) = 0;
        // The window names the atom itself: the row is the atom's place in the molecule's table.
        XferVals(4) = atom;
        if (window.showPage)
            window.showPage(QStringLiteral("Data for ") + AtomSym(atom) + QStringLiteral("-") + NumToStr(atom));
        if (window.runWindow)
            window.runWindow();
        if (window.unloadPage)
            window.unloadPage();
        opened = true;
    }
    StopReq = StopRequest::Clear;
    // The atom the user has just moved stays where they put it: moved beyond a bond's length of
    // every atom it would be erased as unbonded, silently, with the user's work. It is kept, and
    // they are told that it is bonded to nothing.
    const AtomPlace moved{AtomSym(atom), AtomX(atom), AtomY(atom), AtomZ(atom)};
    const int keptDelUnbonded = DelUnbonded;
    if (opened)
        DelUnbonded = 0;
    AnalyseStr(0);
    DelUnbonded = keptDelUnbonded;
    if (opened)
        TellUnbonded(moved);
    SelectAtomMol(atom, name, first, last);
    DelocEngOn = keptDeloc;
}

void MinAtomManual(const AtomMinWindow& window)
{
    if (NumAtoms == 0) {
        NumMols = StrLoaded = CurMol = 0;
        return;
    }
    const QString code = QStringLiteral("MINAM");
    UpdateCmdStack(1, code);
    DisableMenus();
    SetCtlText(IOCtl::Command1, QStringLiteral("TERMINATE"));
    SetCtlText(IOCtl::Text2, QString());
    const Reply r =
        Ask({.line1 = QStringLiteral("Minimize the energy of which Atom?"), .hint = QString(), .mode = 1});
    // A click puts " 5 H" into the box: the leading number names the atom.
    int atom = plat::CLng(plat::Val(r.typed.trimmed()));
    if (atom > 0 && atom <= NumAtoms) {
        MinActive = 1;
        StartAtomMin(atom, window);
    }
    EndEnergySession(0);
    if (CurCmd == code)
        UpdateCmdStack(0, code);
}

void MinAtomAuto()
{
    bool wide = false;
    for (int k = 1; k <= Sp3ListDim && FixSp3Atoms.InBounds(k); ++k)
        wide = wide || FixSp3Atoms(k) != 0;
    const QString fix = QStringLiteral("FixSP3"), quit = QStringLiteral("Quit");
    Question q{.hint = QString(), .mode = 1};
    if (wide) {
        q.line1 = QStringLiteral("Some sp3 atoms have bond angles > 118 deg. Use 'FixSP3' to minimize their energies.");
        q.line2 = QStringLiteral("Or else, select/enter the number of the atom for energy minimization, then ") + ClickOKStr;
        q.answers = {quit, fix};
    } else {
        q.line1 = QStringLiteral("Left-Click, or enter the number of, the atom for energy minimization, then ") +
                  ClickOKStr;
        q.answers = {quit};
    }
    const Reply r = Ask(q);
    if (r.choice == quit)
        return;
    const int atom = plat::CLng(plat::Val(r.typed.trimmed()));
    // The "FixSP3" caption goes on by itself; otherwise an atom in memory must be named.
    const bool fixSp3 = wide && r.choice == fix;
    if (!fixSp3 && (atom < 1 || atom > NumAtoms))
        return;
    const QString code = fixSp3 ? QStringLiteral("MINASP3") : QStringLiteral("MINA");
    UpdateCmdStack(1, code);
    DisableMenus();
    SetCtlText(IOCtl::Command1, QStringLiteral("TERMINATE"));
    QString name;
    int mol = 0, first = 0, last = 0;
    if (PreMinCheckHere(name, mol, first, last, 1) && mol >= 1 && mol <= 3 && MolEngReady(mol) == Yea)
        ShortMinimizeMol(0, MinOptionsHere(0));
    StopReq = StopRequest::Clear;
    AnalyseStr(0);
    if (atom >= 1 && atom <= NumAtoms)
        SelectAtomMol(atom, name, first, last);
    if (MenusOn == 0)
        EnableMenus();
    SetCtlText(IOCtl::Command1, ContinueStr);
    if (CurCmd == code)
        UpdateCmdStack(0, code);
}

} // namespace qb
