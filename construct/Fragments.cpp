#include "construct/Fragments.h"
#include "analysis/EraseAtoms.h"

#include "analysis/Analyse.h"
#include "construct/BondLength.h"
#include "construct/Reorient.h"
#include "dialogue/Ask.h"
#include "dialogue/CommandStack.h"
#include "dialogue/IOBoxControls.h"
#include "dialogue/NumberHelpers.h"
#include "dialogue/Prompt.h"
#include "display/DisplayState.h"
#include "display/PlaneMark.h"
#include "display/Redisplay.h"
#include "model/FileTools.h"
#include "model/AtomRecord.h"
#include "model/Globals.h"
#include "model/Hooks.h"
#include "model/PathNames.h"
#include "model/SettingsState.h"
#include "platform/Text.h"

#include <algorithm>
#include <vector>

namespace qb {

namespace {

constexpr QLatin1String kCleave("Cleave");
constexpr QLatin1String kSelect("Select");

// The atoms of the clicked atom's cluster, asked for as written; empty after "Exit" (or any
// answer that is none of the three: an earlier command's SideList must not be split off).
std::vector<int> SelectedCluster(int atom)
{
    Question q;
    q.line1 = QStringLiteral("Manually, or automatically, select each atom linked to ") + AtomSym(atom) +
              QStringLiteral("-") + QString::number(atom);
    q.answers = {QStringLiteral("Auto"), QStringLiteral("Manual"), ExitStr};
    const QString how = Ask(q).choice;
    if (how == QLatin1String("Auto"))
        CollectSide(0, 0, atom, QString(), 0.0);
    else if (how == QLatin1String("Manual"))
        PickSide(0, atom, QString(), 0.0);
    else
        return {};
    std::vector<int> cluster;
    for (int k = 1; k <= SideCount() && SideList(k) != 0; ++k) cluster.push_back(SideList(k));
    return cluster;
}

// Every atom of A at or right of the plane x = ClickX; the plane is drawn over in black.
std::vector<int> CleavedSide()
{
    const double x = ClickX;
    ClickX = 0;
    ClickY = 0;
    DrawVerticalLine(x, 0);
    std::vector<int> side;
    for (int i = 1; i <= LastAtomA; ++i)
        if (AtomType(i) != 0 && AtomX(i) >= x) side.push_back(i);
    return side;
}

// The atom's data into the slot behind A; the atom itself is erased in A.
void MoveBehindA(int atom, int slot)
{
    CopyAtom(atom, slot);
    DelAtom(atom);
}

// stem_A and stem_B with the structure's kind of extension, or the two parts of a pair name.
void NameFragments()
{
    const QString file = MolFile(1);
    // A structure built here has no file name yet: its fragments get theirs when saved.
    if (file.isEmpty()) return;
    if (file.contains(PairSepStr)) {
        MolFile(3).clear();
        SplitPairName();
    } else {
        const QString ext = file.right(3).compare(QLatin1String("xxs"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral(".dxs")
                                : QStringLiteral(".sxs");
        const int dot = ExtDotPos(file);
        const QString stem = dot > 0 ? file.left(dot - 1) : file;
        MolFile(1) = stem + QStringLiteral("_A") + ext;
        MolFile(2) = stem + QStringLiteral("_B") + ext;
    }
    SetLogName(3);
}

} // namespace

void FragmentStr()
{
    if (NumMols == 2) {
        ShowPrompt2(QStringLiteral("There can only be one logical structure in memory."),
                    QStringLiteral("Use the CONSTRUCTION Menu to link the molecules into ONE logical structure, then retry."), 1);
        return;
    }
    DisableMenus();
    if (!OfferReorientation(QStringLiteral("To terminate/end click <STOP>"), QString())) return;

    Question method;
    method.line1 = QStringLiteral("Either cleave the molecule along a vertical plane, or select the");
    method.line2 = QStringLiteral("cluster of atoms to be placed into a new fragment or structure.");
    method.answers = {kSelect, kCleave};
    FragMode = Ask(method).choice;

    QString answer = ExitStr;
    if (FragMode == kCleave || FragMode == kSelect) {
        Question click;
        if (FragMode == kCleave) {
            click.line1 = QStringLiteral("Establish the site of a vertical cleavage plane by pointing to a");
            click.line2 = QStringLiteral("suitable position between the fragments and then clicking the mouse");
            click.hint = QStringLiteral("OTHERWISE click {EXIT} to discontinue the exercise.");
        } else {
            click.line1 = QStringLiteral("Click on the first atom of the proposed fragment, the new structure B, OR double-click");
            click.line2 = QStringLiteral("on that atom to auto-select all attached atoms, OTHERWISE click {EXIT} to terminate.");
        }
        click.answers = {ExitStr};
        // The click in the picture runs the split and ends this wait.
        answer = Ask(click).choice;
    }
    if (answer.isEmpty() || answer == ExitStr) {
        EnableMenus();
        FragMode.clear();
    } else {
        MolChanged(1) = 1;
    }
}

void SplitStr(int& atom)
{
    UpdateCmdStack(1, QStringLiteral("FRX"));
    std::vector<int> moving;
    if (FragMode == kSelect) {
        if (atom >= 1 && atom <= LastAtomA) moving = SelectedCluster(atom);
        if (moving.empty()) {
            UpdateCmdStack(0, QStringLiteral("FRX"));
            FragMode.clear();
            return;
        }
    } else if (FragMode == kCleave) {
        moving = CleavedSide();
    }
    // Each atom of A once, in the order collected.
    std::vector<int> kept;
    for (int a : moving)
        if (a >= 1 && a <= LastAtomA && AtomType(a) != 0 && std::find(kept.begin(), kept.end(), a) == kept.end())
            kept.push_back(a);
    moving.swap(kept);
    int remaining = 0;
    for (int i = 1; i <= LastAtomA; ++i)
        if (AtomType(i) != 0) ++remaining;
    remaining -= static_cast<int>(moving.size());
    // Counted before anything moves: a lone atom moved out of A would belong to no molecule, and
    // the analysis erases a molecule of fewer than two atoms.
    if (moving.size() < 2 || remaining < 2) {
        ShowPrompt2(FragmentTooSmallMsg, QString(), 1);
        UpdateCmdStack(0, QStringLiteral("FRX"));
        FragMode.clear();
        return;
    }
    const int c = static_cast<int>(moving.size());
    for (int k = 1; k <= c; ++k) MoveBehindA(moving[static_cast<size_t>(k - 1)], LastAtomA + k);
    NumMols = 2;
    FirstAtomB = LastAtomA + 1;
    LastAtomB = NumAtoms = LastAtomA + c;
    Elaborated(1) = NayStr;
    Elaborated(2) = NayStr;
    UpdateCmdStack(0, QStringLiteral("FRX"));
    FragMode.clear();
    NameFragments();
    // The tables hold twice MaxAtoms slots, so the moved atoms always fit behind A; they are not
    // shrunk here, which would drop the ligand slots that a large atom has grown.
    MolChanged(1) = 1;
    AnalyseStr(1);
    ReDisplay();
}

} // namespace qb
